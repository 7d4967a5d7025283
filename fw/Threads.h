// Work between threads: one worker thread for long jobs, and posting its results and
// progress to the user-interface thread, where every window lives.
#pragma once

#include <functional>
#include <thread>

class QObject;

namespace fw {

// Runs `work` on the user-interface thread once control is back in its event loop. When
// `context` (an object of that thread) is destroyed before then, the work is dropped.
void postToUiThread(QObject* context, std::function<void()> work);

// A worker thread that is always joined: the owner waits for it before it goes away.
class WorkerThread {
public:
    WorkerThread() = default;
    ~WorkerThread() { join(); }
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Starts the work; a worker that is still running is waited for first.
    void start(std::function<void()> work);
    void join();
    bool joinable() const { return thread_.joinable(); }

private:
    std::thread thread_;
};

}  // namespace fw
