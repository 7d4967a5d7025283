// A save into a file, in a child process that plays a user, stopped at one of the steps of a
// save that writes into the file itself (model/SafeFile.h), for the tests of what each step
// leaves: the test then kills it there, as a crash would, or lets it go on.
#pragma once

#include <cerrno>
#include <csignal>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "model/SafeFile.h"
#include "model/SaveTurn.h"
#include "model/tests/OtherUser.h"
#include "model/tests/TempFolder.h"

namespace lumo::testing {

class StoppedSave {
public:
    // Starts saving `bytes` as `path` as the user `uid` (group `gid`, groups `groups`) and
    // returns once the save stands at `step`, or has ended without reaching it.
    StoppedSave(uid_t uid, gid_t gid, const std::vector<gid_t>& groups, const std::string& path,
                const std::string& bytes, InPlaceStep step) {
        int channel[2];
        if (::pipe(channel) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(channel[0]);
            if (!becomeUser(uid, gid, groups)) ::_exit(3);
            stopAt() = step;
            setInPlaceStepHookForTesting([](InPlaceStep reached) {
                static bool once = false;  // a step reached again (each part written) goes on
                if (reached == stopAt() && !once) {
                    once = true;
                    ::raise(SIGSTOP);
                }
            });
            std::string said;
            try {
                writeFileSafely(path, bytes);
            } catch (const std::exception& e) {
                said = e.what();
            }
            tellParent(channel[1], said);
            ::_exit(0);
        }
        ::close(channel[1]);
        said_ = channel[0];
        int status = 0;
        while (pid_ > 0 && ::waitpid(pid_, &status, WUNTRACED) < 0 && errno == EINTR) {
        }
        stopped_ = pid_ > 0 && WIFSTOPPED(status);
        if (pid_ > 0 && !stopped_) pid_ = -1;  // ended: waited for already
    }
    ~StoppedSave() {
        kill();
        if (said_ >= 0) ::close(said_);
    }
    StoppedSave(const StoppedSave&) = delete;
    StoppedSave& operator=(const StoppedSave&) = delete;

    // Whether the save stands at the step.
    bool stopped() const { return stopped_; }
    pid_t pid() const { return pid_; }

    // Ends the save where it stands, as a crash or kill -9 would.
    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        stopped_ = false;
    }

    // Lets the save go on to its end; returns what it said: empty when it saved.
    std::string finish() {
        if (pid_ <= 0) return "not stopped";
        ::kill(pid_, SIGCONT);
        const std::string said = readToEnd(said_);
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        stopped_ = false;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? said : "the save did not end";
    }

private:
    static InPlaceStep& stopAt() {
        static InPlaceStep step = InPlaceStep::CopySynced;
        return step;
    }

    pid_t pid_ = -1;
    int said_ = -1;
    bool stopped_ = false;
};

// The writer that the mark of a turn to write into `path` names, as a refused save names it:
// "用户 <user>，计算机 <computer>（进程 <number>），自 <time> 起", from the mark's lines (LUMO,
// user, computer, process, time); empty where there is no mark.
inline std::string markedWriter(const std::string& path) {
    std::istringstream lines(readFile(saveTurnMarkOf(path)));
    std::string tag, user, host, pid, since;
    if (!std::getline(lines, tag) || !std::getline(lines, user) || !std::getline(lines, host) ||
        !std::getline(lines, pid) || !std::getline(lines, since))
        return {};
    return "用户 " + user + "，计算机 " + host + "（进程 " + pid + "），自 " + since + " 起";
}

}  // namespace lumo::testing
