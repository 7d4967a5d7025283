// Another process for a test: a child that does one thing (starts a save, locks a budget)
// and then waits, still running, until the test ends it as a crash would, without cleaning
// up, or lets it close what it has open and end. Files it leaves name a process that is
// either running or gone, as the test needs.
#pragma once

#include <cerrno>
#include <csignal>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace lumo::testing {

// When process `pid` started, in clock ticks after the computer started, as the system lists
// it (the 22nd field of /proc/<pid>/stat); 0 when it cannot be read.
inline unsigned long long startTimeOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    const std::size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos) return 0;
    std::istringstream fields(line.substr(nameEnd + 1));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i) {
    }
    return field.empty() ? 0 : std::stoull(field);
}

class OtherProcess {
public:
    // Runs `work` in a child process and returns once it is done; the child then waits, and
    // runs `closing` when the test lets it end (close()).
    explicit OtherProcess(const std::function<void()>& work, const std::function<void()>& closing = {}) {
        int ready[2], go[2];
        if (::pipe(ready) != 0) return;
        if (::pipe(go) != 0) {
            ::close(ready[0]);
            ::close(ready[1]);
            return;
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(ready[0]);
            ::close(go[1]);
            try {
                work();
            } catch (...) {
                ::_exit(1);
            }
            const char done = 'd';
            if (::write(ready[1], &done, 1) != 1) ::_exit(1);
            char end = 0;
            while (::read(go[0], &end, 1) < 0 && errno == EINTR) {
            }
            if (end == 'e') {
                if (closing) closing();
                ::_exit(0);
            }
            for (;;) ::pause();
        }
        ::close(ready[1]);
        ::close(go[0]);
        go_ = go[1];
        char done = 0;
        if (pid > 0 && ::read(ready[0], &done, 1) == 1) pid_ = pid;
        ::close(ready[0]);
        if (pid > 0 && pid_ < 0) reap(pid);
    }
    ~OtherProcess() {
        kill();
        if (go_ >= 0) ::close(go_);
    }
    OtherProcess(const OtherProcess&) = delete;
    OtherProcess& operator=(const OtherProcess&) = delete;

    // The child's process number; -1 when it could not be started.
    pid_t pid() const { return pid_; }
    bool running() const { return running_ && pid_ > 0; }

    // When the child started (see startTimeOf).
    unsigned long long startTime() const { return startTimeOf(pid_); }

    // Lets the child run `closing` and end, as a person closing the program would; returns
    // once it has ended.
    void close() {
        if (!running()) return;
        running_ = false;
        const char end = 'e';
        if (::write(go_, &end, 1) == 1) {
            while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
            }
        } else {
            reap(pid_);
        }
    }

    // Ends the child at once, as a crash or a kill would: nothing of it cleans up.
    void kill() {
        if (!running()) return;
        running_ = false;
        reap(pid_);
    }

    // Ends the child as kill() does, but this process, its parent, does not wait for it yet:
    // the child stays listed as a zombie, its number taken, until the test ends.
    void killUnreaped() {
        if (!running()) return;
        ::kill(pid_, SIGKILL);
        siginfo_t info{};
        while (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
        }
    }

private:
    static void reap(pid_t pid) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }

    pid_t pid_ = -1;
    int go_ = -1;  // the child runs `closing` and ends when a byte comes
    bool running_ = true;
};

}  // namespace lumo::testing
