// Another user for a test that runs as root: a child process that takes the user's ids and
// groups, does one thing, hands back what it has to say and ends. Only root may play another
// user; the tests that need one are skipped otherwise, with the reason.
#pragma once

#include <cerrno>
#include <functional>
#include <grp.h>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace lumo::testing {

// Whether this process may play other users.
inline bool canPlayOtherUsers() { return ::geteuid() == 0; }

// Makes this process the user `uid` with the group `gid` and the other groups `groups`, for
// good; false when it may not.
inline bool becomeUser(uid_t uid, gid_t gid, const std::vector<gid_t>& groups) {
    return ::setgroups(groups.size(), groups.data()) == 0 && ::setresgid(gid, gid, gid) == 0 &&
           ::setresuid(uid, uid, uid) == 0;
}

// While it lives, this process (every thread of it) is the user `uid` of the group `gid`, with
// no other groups, for every right to a file: it changes the effective ids of a process that
// runs as root, and gives root's back as it goes. For a test that must play another user in
// the test's own process (one with windows, which a child cannot go on with); ok() is false
// where it may not.
class ActingAs {
public:
    ActingAs(uid_t uid, gid_t gid) : root_(::geteuid() == 0), gid_(::getegid()) {
        if (!root_) return;
        const int count = ::getgroups(0, nullptr);
        groups_.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
        ok_ = count >= 0 && ::getgroups(count, groups_.data()) == count && ::setgroups(0, nullptr) == 0 &&
              ::setresgid(static_cast<gid_t>(-1), gid, static_cast<gid_t>(-1)) == 0 &&
              ::setresuid(static_cast<uid_t>(-1), uid, static_cast<uid_t>(-1)) == 0;
    }
    ~ActingAs() {
        // Root again: the saved user id is still root's.
        if (root_ && (::setresuid(static_cast<uid_t>(-1), 0, static_cast<uid_t>(-1)) != 0 ||
            ::setresgid(static_cast<gid_t>(-1), gid_, static_cast<gid_t>(-1)) != 0 ||
            ::setgroups(groups_.size(), groups_.data()) != 0))
            ::_exit(4);  // what follows would run as another user
    }
    ActingAs(const ActingAs&) = delete;
    ActingAs& operator=(const ActingAs&) = delete;

    bool ok() const { return ok_; }

private:
    bool root_;
    gid_t gid_;  // root's group
    std::vector<gid_t> groups_;  // and its other groups
    bool ok_ = false;
};

// In a child process: hands `said` to the parent through the pipe `to`; the child ends (2)
// where it cannot.
inline void tellParent(int to, const std::string& said) {
    for (std::size_t at = 0; at < said.size();) {
        const ssize_t n = ::write(to, said.data() + at, said.size() - at);
        if (n <= 0) ::_exit(2);
        at += static_cast<std::size_t>(n);
    }
}

// What a child handed through the pipe `from`, up to where it closed its end.
inline std::string readToEnd(int from) {
    std::string said;
    char buffer[4096];
    for (ssize_t n; (n = ::read(from, buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        said.append(buffer, static_cast<std::size_t>(n));
    }
    return said;
}

// Runs `work` as the user `uid` with the group `gid` and the other groups `groups`, in a
// child process, and returns what `work` returned (an exception's text when it threw). None
// when the child could not be started or could not become that user. This process meanwhile
// does `meanwhile` (where given), after the child has started: a thread started for it before
// would be forked in the middle of what it does.
inline std::optional<std::string> runAsUser(uid_t uid, gid_t gid, const std::vector<gid_t>& groups,
                                            const std::function<std::string()>& work,
                                            const std::function<void()>& meanwhile = {}) {
    int channel[2];
    if (::pipe(channel) != 0) return std::nullopt;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(channel[0]);
        std::string said;
        if (!becomeUser(uid, gid, groups)) ::_exit(3);
        try {
            said = work();
        } catch (const std::exception& e) {
            said = e.what();
        }
        tellParent(channel[1], said);
        ::_exit(0);
    }
    ::close(channel[1]);
    if (pid > 0 && meanwhile) meanwhile();
    const std::string said = pid > 0 ? readToEnd(channel[0]) : std::string();
    ::close(channel[0]);
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return said;
}

}  // namespace lumo::testing
