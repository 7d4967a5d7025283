#include "model/DocumentLock.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <random>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "model/Numbers.h"

namespace lumo {

namespace {

namespace fs = std::filesystem;

// A lock lists its holders in the order they opened the budget, each as the lines
//     LUMO, the user, the computer, the process, the time it opened the budget
// and, where this computer knows it, "started <clock ticks>" (see ProcessOwner::started).
// A copy of the program that reads only the first five lines sees the first holder.
constexpr std::string_view kTag = "LUMO";
constexpr std::string_view kStarted = "started ";
// A lock is a few lines per holder; anything longer this program did not write, and never
// rewrites.
constexpr std::size_t kMaxLockBytes = 4096;

struct LockBytes {
    std::string text;
    bool whole = true;  // false: the file is longer, and `text` holds its first whole lines
};

// The bytes of the file open at `fd`, from its start, as far as a lock may reach.
LockBytes readSmall(int fd) {
    LockBytes bytes;
    bytes.text.assign(kMaxLockBytes + 1, '\0');
    std::size_t got = 0;
    while (got < bytes.text.size()) {
        const ssize_t n = ::pread(fd, bytes.text.data() + got, bytes.text.size() - got, static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > kMaxLockBytes) {
        // A line cut off would misname its holder (a start time cut short is another time).
        got = bytes.text.rfind('\n', kMaxLockBytes - 1) + 1;  // 0 when there is no line break
        bytes.whole = false;
    }
    bytes.text.resize(got);
    return bytes;
}

// The holders a lock lists, up to the first lines that do not make one.
std::vector<LockHolder> parseLock(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    std::vector<LockHolder> holders;
    std::size_t at = 0;
    while (at + 5 <= lines.size() && lines[at] == kTag) {
        LockHolder holder;
        holder.owner.user = std::string(lines[at + 1]);
        holder.owner.host = std::string(lines[at + 2]);
        unsigned long long pid = 0;
        if (!parseDigits(lines[at + 3], pid) || pid == 0 || pid > LONG_MAX) break;
        holder.owner.pid = static_cast<long>(pid);
        holder.since = std::string(lines[at + 4]);
        at += 5;
        if (at < lines.size() && lines[at].substr(0, kStarted.size()) == kStarted) {
            if (!parseDigits(lines[at].substr(kStarted.size()), holder.owner.started)) holder.owner.started = 0;
            ++at;
        }
        holders.push_back(std::move(holder));
    }
    return holders;
}

// A line of the lock: a line break in a name would make another line.
std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

std::string lockText(const std::vector<LockHolder>& holders) {
    std::string text;
    for (const LockHolder& h : holders) {
        text += std::string(kTag) + "\n" + oneLine(h.owner.user) + "\n" + oneLine(h.owner.host) + "\n" +
                std::to_string(h.owner.pid) + "\n" + oneLine(h.since) + "\n";
        if (h.owner.started != 0) text += std::string(kStarted) + std::to_string(h.owner.started) + "\n";
    }
    return text;
}

// Whether `holder` may still have the budget open.
bool stillHolds(const LockHolder& holder) { return !hasEnded(holder.owner); }

// The holders the lock names; of a lock longer than one this program writes, those of its
// first lines, so that a holder is not lost to what was added after it.
std::vector<LockHolder> readLock(const std::string& lockFile) {
    // Never read through a link, from a pipe or a device: the lock is a file of its own beside
    // the budget.
    const int fd = ::open(lockFile.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return {};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return {};
    }
    const LockBytes bytes = readSmall(fd);
    ::close(fd);
    return parseLock(bytes.text);
}

// Puts `text` in place of the lock file as a new file, of its own: the old one is also
// another file's name (a hard link), and that file keeps every byte it has.
bool replaceLock(const std::string& lockFile, const std::string& text) {
    static const char digits[] = "0123456789abcdef";
    std::random_device random;
    for (int attempt = 0; attempt < 10; ++attempt) {
        std::string temp = lockFile + "~";
        for (unsigned value = random(), i = 0; i < 8; ++i, value >>= 4) temp += digits[value & 15];
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return false;
        const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::close(fd);
        if (written && ::rename(temp.c_str(), lockFile.c_str()) == 0) return true;
        ::unlink(temp.c_str());
        return false;
    }
    return false;
}

// Waits for the right to change the lock file open at `fd` alone among the copies of the
// program. Each copy holds it only while it rewrites a few lines; one that never lets go (or
// a file system without it) is waited for a second at most, and the change is then made all
// the same.
void waitForTurn(int fd) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) return;
        const timespec pause{0, 10'000'000};
        ::nanosleep(&pause, nullptr);
    }
}

using LockChange = std::function<std::optional<std::vector<LockHolder>>(std::vector<LockHolder>)>;

enum class LockWrite {
    written,
    failed,   // could not be written (a read-only folder, a full disk)
    foreign,  // the name holds what this program does not write: left as it is
};

// Whether an entry this program cannot open as a lock is there at all, as something other
// than a file: a link, a pipe, a socket, a folder.
LockWrite unopened(const std::string& lockFile) {
    struct stat st {};
    return ::lstat(lockFile.c_str(), &st) == 0 && !S_ISREG(st.st_mode) ? LockWrite::foreign : LockWrite::failed;
}

// Rewrites the lock file with the holders `change` makes of those it lists; none leaves the
// file as it is, an empty list removes it. `create` makes the file where there is none.
// The lock is written only where it is a file of its own: a link, a pipe or a device in its
// place stays as it is, and so does a file longer than a lock (its first holder is still
// named to whoever opens the budget); a file with other names (a hard link) is replaced by a
// new one and keeps its bytes.
LockWrite changeLock(const std::string& lockFile, bool create, const LockChange& change) {
    for (int attempt = 0; attempt < 10; ++attempt) {
        const int fd = ::open(lockFile.c_str(),
                              O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | (create ? O_CREAT : 0), 0644);
        if (fd < 0) return unopened(lockFile);
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(fd);
            return LockWrite::foreign;
        }
        waitForTurn(fd);
        // Another copy may have removed or replaced the file while this one waited: the change
        // is then made to the file there now.
        struct stat current {};
        if (::lstat(lockFile.c_str(), &current) != 0 || current.st_ino != opened.st_ino || current.st_dev != opened.st_dev) {
            ::close(fd);
            continue;
        }
        const LockBytes before = readSmall(fd);
        if (!before.whole) {
            ::close(fd);
            return LockWrite::foreign;
        }
        const std::optional<std::vector<LockHolder>> holders = change(parseLock(before.text));
        bool written = true;
        if (holders && holders->empty()) {
            ::unlink(lockFile.c_str());  // the name alone: another file of it keeps its bytes
        } else if (holders) {
            const std::string text = lockText(*holders);
            if (text.size() > kMaxLockBytes) {
                written = false;  // no more holders than a lock has room for
            } else if (current.st_nlink != 1) {
                written = replaceLock(lockFile, text);
            } else {
                // Written over the old lines before they are cut off, so that a reader meanwhile
                // finds the holders in the file, never an empty one.
                written = ::pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size()) &&
                          ::ftruncate(fd, static_cast<off_t>(text.size())) == 0;
            }
            if (!written && before.text.empty() && current.st_nlink == 1) ::unlink(lockFile.c_str());
        }
        ::close(fd);
        return written ? LockWrite::written : LockWrite::failed;
    }
    return LockWrite::failed;
}

bool sameFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    std::error_code ec;
    if (fs::equivalent(a, b, ec)) return true;
    return fs::absolute(a, ec).lexically_normal() == fs::absolute(b, ec).lexically_normal();
}

}  // namespace

std::string lockFileOf(const std::string& document) {
    const fs::path path(document);
    return (path.parent_path() / (".~lock." + path.filename().string() + "#")).string();
}

std::optional<LockHolder> otherLockHolder(const std::string& document) {
    for (LockHolder& holder : readLock(lockFileOf(document)))
        if (!isThisProcess(holder.owner) && stillHolds(holder)) return std::move(holder);
    return std::nullopt;
}

std::string describeLockHolder(const std::string& document, const LockHolder& holder) {
    return "“" + fs::path(document).filename().string() + "”已经在另一个LUMO中打开：\n用户 " + holder.owner.user +
           "，计算机 " + holder.owner.host + "（进程 " + std::to_string(holder.owner.pid) + "），自 " + holder.since + " 起。";
}

std::string lockedSaveTargetRefusal(const std::string& target, const std::string& ownFile) {
    if (sameFile(target, ownFile)) return {};
    const std::optional<LockHolder> holder = otherLockHolder(target);
    if (!holder) return {};
    return describeLockHolder(target, *holder) + "\n\n不能保存到这个文件。请另选一个文件名，或者先在那个LUMO中关闭它。";
}

std::string foreignLockNotice(const std::string& document) {
    return "“" + fs::path(document).filename().string() + "”的锁文件[" + lockFileOf(document) +
           "]不是LUMO的锁文件，LUMO没有改动它。\n另一个LUMO打开这个预算时不会知道您已经打开了它；"
           "请删除这个锁文件后重新打开预算。";
}

bool DocumentLock::hold(const std::string& document) {
    if (document == document_) return true;
    release();
    if (document.empty()) return true;
    const std::string lockFile = lockFileOf(document);
    const LockHolder self{thisProcess(), localTimeText()};
    const LockWrite held = changeLock(lockFile, true, [&self](std::vector<LockHolder> holders) {
        std::erase_if(holders, [](const LockHolder& h) { return isThisProcess(h.owner) || !stillHolds(h); });
        holders.push_back(self);
        return std::optional(std::move(holders));
    });
    if (held != LockWrite::written) return held != LockWrite::foreign;
    document_ = document;
    lockFile_ = lockFile;
    return true;
}

void DocumentLock::release() {
    if (lockFile_.empty()) return;
    // Only this process goes; a lock that no longer names it (an older copy of the program
    // took it over) is that copy's to remove.
    changeLock(lockFile_, false, [](std::vector<LockHolder> holders) -> std::optional<std::vector<LockHolder>> {
        if (std::none_of(holders.begin(), holders.end(), [](const LockHolder& h) { return isThisProcess(h.owner); }))
            return std::nullopt;
        std::erase_if(holders, [](const LockHolder& h) { return isThisProcess(h.owner) || !stillHolds(h); });
        return holders;
    });
    document_.clear();
    lockFile_.clear();
}

}  // namespace lumo
