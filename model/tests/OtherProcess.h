// Another process for a test: a child that does one thing (starts a save, locks a budget)
// and then waits, still running, until the test ends it as a crash would, without cleaning
// up. Files it leaves name a process that is either running or gone, as the test needs.
#pragma once

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace lumo::testing {

class OtherProcess {
public:
    // Runs `work` in a child process and returns once it is done; the child then waits.
    explicit OtherProcess(const std::function<void()>& work) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(ready[0]);
            try {
                work();
            } catch (...) {
                ::_exit(1);
            }
            const char done = 'd';
            if (::write(ready[1], &done, 1) != 1) ::_exit(1);
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char done = 0;
        if (pid > 0 && ::read(ready[0], &done, 1) == 1) pid_ = pid;
        ::close(ready[0]);
        if (pid > 0 && pid_ < 0) reap(pid);
    }
    ~OtherProcess() { kill(); }
    OtherProcess(const OtherProcess&) = delete;
    OtherProcess& operator=(const OtherProcess&) = delete;

    // The child's process number; -1 when it could not be started.
    pid_t pid() const { return pid_; }
    bool running() const { return running_ && pid_ > 0; }

    // Ends the child at once, as a crash or a kill would: nothing of it cleans up.
    void kill() {
        if (!running()) return;
        running_ = false;
        reap(pid_);
    }

private:
    static void reap(pid_t pid) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }

    pid_t pid_ = -1;
    bool running_ = true;
};

}  // namespace lumo::testing
