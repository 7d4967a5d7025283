#include "model/ProcessOwner.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <pwd.h>
#include <string_view>
#include <unistd.h>

#include "model/Numbers.h"

namespace lumo {

namespace {

std::atomic<unsigned long long> g_processLookups{0};

std::string loginName() {
    if (const passwd* entry = ::getpwuid(::geteuid()); entry && entry->pw_name && *entry->pw_name) return entry->pw_name;
    if (const char* user = std::getenv("USER"); user && *user) return user;
    return std::to_string(::geteuid());
}

std::string hostName() {
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || !*name) return "localhost";
    return name;
}

const std::string& thisHost() {
    static const std::string host = hostName();
    return host;
}

struct ProcessState {
    char state = 0;                  // 'R', 'S', ... 'Z' once it has ended and is not yet waited for
    unsigned long long started = 0;  // clock ticks after the computer started
};

// What the system lists of process `pid` (/proc/<pid>/stat); none when it lists nothing of it.
std::optional<ProcessState> processState(long pid) {
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    char buffer[2048];
    std::size_t got = 0;
    while (got < sizeof buffer) {
        const ssize_t n = ::read(fd, buffer + got, sizeof buffer - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // "<pid> (<name>) <state> ..." where the name may hold spaces and parentheses: the fields
    // counted from the state on start after the last ')'. The start time is the 22nd field.
    std::string_view text(buffer, got);
    const std::size_t nameEnd = text.rfind(')');
    if (nameEnd == std::string_view::npos) return std::nullopt;
    text.remove_prefix(nameEnd + 1);
    ProcessState state;
    for (int field = 3; field <= 22; ++field) {
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
        const std::size_t end = std::min(text.find(' '), text.size());
        const std::string_view value = text.substr(0, end);
        if (value.empty()) return std::nullopt;
        if (field == 3) state.state = value.front();
        if (field == 22) {
            if (!parseDigits(value, state.started)) return std::nullopt;
        }
        text.remove_prefix(end);
    }
    return state;
}

}  // namespace

ProcessOwner thisProcess() {
    static const std::string user = loginName();
    // The number is read each time: a child made by fork is a process of its own.
    const long pid = static_cast<long>(::getpid());
    thread_local long startedOf = 0;
    thread_local unsigned long long started = 0;
    if (startedOf != pid) {
        const std::optional<ProcessState> state = processState(pid);
        started = state ? state->started : 0;
        startedOf = pid;
    }
    return {user, thisHost(), pid, started};
}

bool isThisProcess(const ProcessOwner& owner) {
    const ProcessOwner self = thisProcess();
    return owner.pid == self.pid && owner.host == self.host &&
           (owner.started == 0 || self.started == 0 || owner.started == self.started);
}

bool hasEnded(const ProcessOwner& owner) { return EndedProcesses().hasEnded(owner); }

bool EndedProcesses::hasEnded(const ProcessOwner& owner) {
    if (owner.host != thisHost()) return false;
    // No process here has such a number: whoever wrote it was not one of this computer's
    // processes, and it would otherwise hold its file for ever.
    if (owner.pid <= 0 || owner.pid > std::numeric_limits<pid_t>::max()) return true;
    const auto [at, added] = seen_.try_emplace(owner.pid);
    Seen& seen = at->second;
    if (added) {
        g_processLookups.fetch_add(1, std::memory_order_relaxed);
        if (const std::optional<ProcessState> state = processState(owner.pid)) {
            // A process that has ended stays listed, as a zombie, until its parent waits for
            // it; and a number is given again, to a process that started later.
            seen.listed = true;
            seen.ended = state->state == 'Z' || state->state == 'X';
            seen.started = state->started;
        } else {
            // Where the system lists no process (no /proc, or other users' processes hidden),
            // signal 0 only asks whether the process exists; EPERM means it does, under
            // another user.
            seen.ended = ::kill(static_cast<pid_t>(owner.pid), 0) != 0 && errno == ESRCH;
        }
    }
    if (seen.ended) return true;
    return seen.listed && owner.started != 0 && seen.started != owner.started;
}

unsigned long long processLookupsForTesting() { return g_processLookups.load(std::memory_order_relaxed); }

std::string localTimeText(std::int64_t secondsSince1970) {
    const std::time_t when = static_cast<std::time_t>(secondsSince1970);
    std::tm local{};
    ::localtime_r(&when, &local);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

std::string localTimeText() { return localTimeText(std::time(nullptr)); }

}  // namespace lumo
