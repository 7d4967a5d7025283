#include "model/DocumentLock.h"

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <filesystem>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace lumo {

namespace {

namespace fs = std::filesystem;

// The first line of a lock of this program; then the user, the computer, the process and
// the time, one to a line.
constexpr std::string_view kTag = "LUMO";
// A lock is a few lines; anything longer is not one of ours.
constexpr std::size_t kMaxLockBytes = 4096;

std::optional<std::string> readSmallFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    std::string bytes(kMaxLockBytes + 1, '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (got > kMaxLockBytes) return std::nullopt;
    bytes.resize(got);
    return bytes;
}

std::optional<LockHolder> parseLock(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    if (lines.size() < 5 || lines[0] != kTag) return std::nullopt;
    LockHolder holder;
    holder.owner.user = std::string(lines[1]);
    holder.owner.host = std::string(lines[2]);
    const std::string_view pid = lines[3];
    const auto [end, error] = std::from_chars(pid.data(), pid.data() + pid.size(), holder.owner.pid);
    if (error != std::errc() || end != pid.data() + pid.size() || holder.owner.pid <= 0) return std::nullopt;
    holder.since = std::string(lines[4]);
    return holder;
}

std::optional<LockHolder> readLock(const std::string& lockFile) {
    const std::optional<std::string> text = readSmallFile(lockFile);
    return text ? parseLock(*text) : std::nullopt;
}

// A line of the lock: a line break in a name would make another line.
std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

}  // namespace

std::string lockFileOf(const std::string& document) {
    const fs::path path(document);
    return (path.parent_path() / (".~lock." + path.filename().string() + "#")).string();
}

std::optional<LockHolder> otherLockHolder(const std::string& document) {
    std::optional<LockHolder> holder = readLock(lockFileOf(document));
    if (!holder || isThisProcess(holder->owner) || hasEnded(holder->owner)) return std::nullopt;
    return holder;
}

void DocumentLock::hold(const std::string& document) {
    if (document == document_) return;
    release();
    if (document.empty()) return;
    const std::string lockFile = lockFileOf(document);
    const ProcessOwner self = thisProcess();
    const std::string text = std::string(kTag) + "\n" + oneLine(self.user) + "\n" + oneLine(self.host) + "\n" +
                             std::to_string(self.pid) + "\n" + localTimeText() + "\n";
    // Never written through a link: the lock is a file of its own beside the budget.
    const int fd = ::open(lockFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) return;
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    if (!written) {
        ::unlink(lockFile.c_str());
        return;
    }
    document_ = document;
    lockFile_ = lockFile;
}

void DocumentLock::release() {
    if (lockFile_.empty()) return;
    // A lock another copy of the program took over since is that copy's to remove.
    if (std::optional<LockHolder> holder = readLock(lockFile_); holder && isThisProcess(holder->owner))
        ::unlink(lockFile_.c_str());
    document_.clear();
    lockFile_.clear();
}

}  // namespace lumo
