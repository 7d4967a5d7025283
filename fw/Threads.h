// Work between threads: one worker thread for long jobs, and posting its results and
// progress to the user-interface thread, where every window lives.
#pragma once

#include <functional>
#include <thread>

class QObject;

namespace fw {

// Runs `work` on the user-interface thread once control is back in its event loop. When
// `context` (an object of that thread) is destroyed before then, the work is dropped. While
// a modal step runs (see ModalStep), work waits for its end unless `context` is the step's
// dialog or a child of it: post a worker's progress and completion to the dialog that
// waits for it. An exception that leaves the work is shown (see Failure.h).
void postToUiThread(QObject* context, std::function<void()> work);

// Posts again the work that waited for a modal step; ModalStep calls it at each step's end.
void releaseHeldWork();

// A worker thread that is always joined: the owner waits for it before it goes away.
class WorkerThread {
public:
    WorkerThread() = default;
    ~WorkerThread() { join(); }
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Starts the work; a worker that is still running is waited for first. An exception
    // that leaves the work ends it on the worker thread; its message is shown on the
    // user-interface thread, and `failed` runs there after it (the dialog that waits for
    // the work ends with it), both only while `context` lives (nullptr: the application).
    void start(std::function<void()> work, QObject* context = nullptr, std::function<void()> failed = {});
    void join();
    bool joinable() const { return thread_.joinable(); }

    // Whether any worker was started and not yet joined: the document timer waits for it,
    // so that no document auto-saves while a worker works for it.
    static bool anyRunning();

private:
    std::thread thread_;
};

}  // namespace fw
