#include "model/ProcessOwner.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <pwd.h>
#include <unistd.h>

namespace lumo {

namespace {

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

}  // namespace

ProcessOwner thisProcess() {
    static const std::string user = loginName();
    static const std::string host = hostName();
    // The number is read each time: a child made by fork is a process of its own.
    return {user, host, static_cast<long>(::getpid())};
}

bool isThisProcess(const ProcessOwner& owner) {
    const ProcessOwner self = thisProcess();
    return owner.pid == self.pid && owner.host == self.host;
}

bool hasEnded(const ProcessOwner& owner) {
    if (owner.host != thisProcess().host || owner.pid <= 0 || owner.pid > INT_MAX) return false;
    // Signal 0 only asks whether the process exists; EPERM means it does, under another user.
    return ::kill(static_cast<pid_t>(owner.pid), 0) != 0 && errno == ESRCH;
}

std::string localTimeText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

}  // namespace lumo
