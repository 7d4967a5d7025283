#include "model/DocumentLock.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "model/AccessList.h"
#include "model/FileDescriptor.h"
#include "model/FileNames.h"
#include "model/MountTable.h"
#include "model/Numbers.h"
#include "model/SystemErrors.h"
#include "model/Text.h"
#include "model/UniqueFile.h"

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
// The most holders a message names one by one.
constexpr std::size_t kMaxNamedHolders = 10;

struct LockBytes {
    std::string text;
    bool whole = true;  // false: the file is longer, and `text` holds its first whole lines
};

// The bytes of the file open at `fd`, from its start, as far as a lock may reach.
LockBytes readSmall(int fd) {
    // The system is first made to ask the file's size afresh: on a share that the system
    // reaches through a program of its own (sshfs, FUSE), a read ends at the size last heard
    // of, which a copy of the program on another computer may since have outgrown; the lines
    // of the holder it added would be missing from what is read, and from what is written back.
    struct statx fresh {};
    ::statx(fd, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_SIZE, &fresh);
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

}  // namespace

std::string lockText(const std::vector<LockHolder>& holders) {
    std::string text;
    for (const LockHolder& h : holders) {
        text += std::string(kTag) + "\n" + oneLine(h.owner.user) + "\n" + oneLine(h.owner.host) + "\n" +
                std::to_string(h.owner.pid) + "\n" + oneLine(h.since) + "\n";
        if (h.owner.started != 0) text += std::string(kStarted) + std::to_string(h.owner.started) + "\n";
    }
    return text;
}

namespace {

// Whether `holder` may still have the budget open.
bool stillHolds(const LockHolder& holder) { return !hasEnded(holder.owner); }

// The holders of a lock once `self` has taken its place in it: after those still holding the
// budget, without this process's older place and those that have ended.
std::vector<LockHolder> joined(std::vector<LockHolder> holders, const LockHolder& self) {
    std::erase_if(holders, [](const LockHolder& h) { return isThisProcess(h.owner) || !stillHolds(h); });
    holders.push_back(self);
    return holders;
}

struct LockRead {
    std::vector<LockHolder> holders;
    bool whole = true;  // false: the file is longer than any lock this program writes
};

// The holders the lock names; of a lock longer than one this program writes, those of its
// first lines, so that a holder is not lost to what was added after it.
LockRead readLock(const std::string& lockFile) {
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
    return {parseLock(bytes.text), bytes.whole};
}

// The file `document` names: where a symbolic link leads (a save writes there), and for a
// name of no file yet the name itself.
std::string fileOf(const std::string& document) {
    std::error_code ec;
    const fs::path resolved = fs::weakly_canonical(document, ec);
    return ec || resolved.empty() ? document : resolved.string();
}

std::string lockBeside(const std::string& file) {
    const fs::path path(file);
    return (path.parent_path() / (".~lock." + path.filename().string() + "#")).string();
}

// Whether this process may save over the budget at `file`: the safe writer never replaces a
// file nobody may write. A file it may write in a folder that takes no new file counts: the
// person is to hear that the lock (and a save) cannot be made there. (On a share, the server
// alone knows whether the file may be written.)
bool maySave(const std::string& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode) || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
        return fileWriteError(file, isNetworkFolder(fs::path(file).parent_path().string())) == 0;
    }
    const fs::path folder = fs::path(file).parent_path();
    return ::faccessat(AT_FDCWD, folder.empty() ? "." : folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

}  // namespace

// Gives the lock file open at `fd`, just made by this process, the access of the budget at
// `budget`: whoever may save the budget may write its lock, whoever made it. Its owner can be
// given only by root; its group by a member of it. Where they cannot, the lock's access list
// names the budget's owner and group (model/AccessList.h). What cannot be given (a share
// without access lists) is left as it is.
void giveBudgetAccess(int fd, const std::string& budget) {
    struct stat st {};
    if (budget.empty() || ::stat(budget.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    if (::fchown(fd, ::geteuid() == 0 ? st.st_uid : static_cast<uid_t>(-1), st.st_gid) != 0) {
        // not a member of the budget's group: the lock keeps this user's
    }
    ::fchmod(fd, st.st_mode & 0666);
    giveAccessOf(fd, budget, st);
}

std::vector<LockHolder> lockHoldersIn(int fd) { return parseLock(readSmall(fd).text); }

namespace {

std::atomic<LockReplacementStep> g_replacementStep{nullptr};

void replacementStep(const std::string& replacement, bool written) {
    if (const LockReplacementStep step = g_replacementStep.load()) step(replacement, written);
}

// Whether the file open at `fd` still has the name `name`.
bool stillNamed(int fd, const std::string& name) {
    struct stat opened {}, named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(name.c_str(), &named) == 0 && named.st_ino == opened.st_ino &&
           named.st_dev == opened.st_dev;
}

// Puts `text` in place of the lock file as a new file, of its own: the old one is also
// another file's name (a hard link), and that file keeps every byte it has. The new file is
// held (flock) by this process until it is in place, so that one its writer left behind
// (killed on the way) is told from one being written (removeLeftReplacements). Returns 0, or
// the system's error.
// Another copy's sweep may remove the new file in the moment before this one holds it, and a
// copy on another computer at any time (what this computer holds is not seen there); the
// rename then finds nothing to put in place. Such a file is made again.
int replaceLock(const std::string& lockFile, const std::string& text, const std::string& budget) {
    for (int attempt = 0; attempt < 10; ++attempt) {
        std::string temp;
        const int fd = createUniqueFile(lockFile + "~", O_WRONLY, 0644, temp);
        if (fd < 0) return errno;
        replacementStep(temp, false);
        // Held by a sweep, it is being removed; a file system without flock holds nothing.
        if ((::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) || !stillNamed(fd, temp)) {
            ::close(fd);
            continue;
        }
        giveBudgetAccess(fd, budget);
        int error = 0;
        if (const ssize_t n = ::write(fd, text.data(), text.size()); n != static_cast<ssize_t>(text.size())) {
            error = n < 0 ? errno : ENOSPC;  // a short write: the disk is full
        } else {
            replacementStep(temp, true);
            if (::rename(temp.c_str(), lockFile.c_str()) != 0) {
                error = errno;
                if (error == ENOENT && !stillNamed(fd, temp)) {
                    ::close(fd);
                    continue;
                }
            }
        }
        if (error != 0) ::unlink(temp.c_str());
        ::close(fd);
        return error;
    }
    return EAGAIN;
}

// Removes the replacements of `lockFile` (see replaceLock) that no process holds: their
// writers ended before they were put in place, and the system let go of what they held.
void removeLeftReplacements(const std::string& lockFile) {
    const fs::path path(lockFile);
    const std::string prefix = path.filename().string() + "~";
    const auto isDigit = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
    std::error_code ec;
    for (fs::directory_iterator it(path.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != prefix.size() + 8 || name.compare(0, prefix.size(), prefix) != 0 ||
            !std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(), isDigit))
            continue;
        std::error_code kind;
        if (!it->is_regular_file(kind) || it->is_symlink(kind)) continue;  // never a device opened
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
        if (fd < 0) continue;
        struct stat opened {}, named {};
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::lstat(it->path().c_str(), &named) == 0 && named.st_ino == opened.st_ino && named.st_dev == opened.st_dev)
            ::unlink(it->path().c_str());
        ::close(fd);
    }
}

using LockChange = std::function<std::optional<std::vector<LockHolder>>(std::vector<LockHolder>)>;

struct LockWrite {
    enum Result {
        written,
        failed,   // could not be written (another user's lock, a full disk, a name too long)
        foreign,  // the name holds what this program does not write: left as it is
        full,     // longer than any lock this program writes, or no room for the change
    } result;
    int error = 0;  // why it failed
};

// Why the lock could not be opened: an entry there as something other than a file (a link,
// a pipe, a socket, a folder) is foreign, anything else the system's `error`.
LockWrite unopened(const std::string& lockFile, int error) {
    struct stat st {};
    if (::lstat(lockFile.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return {LockWrite::foreign};
    return {LockWrite::failed, error};
}

// Rewrites the lock file with the holders `change` makes of those it lists; none leaves the
// file as it is, an empty list removes it. `create` makes the file where there is none, with
// the access of `budget` (giveBudgetAccess).
// The lock is written only where it is a file of its own: a link, a pipe or a device in its
// place stays as it is, and so does a file longer than a lock (its first holder is still
// named to whoever opens the budget); a file with other names (a hard link) is replaced by a
// new one and keeps its bytes.
// On a share, what this computer knows of the folder may be a little behind: a lock another
// computer removed a moment ago may still seem to be there. Such a name is tried again for a
// second or two, until it is seen to have gone.
LockWrite changeLock(const std::string& lockFile, const std::string& budget, bool create, const LockChange& change) {
    constexpr int kFlags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    // Made under the mount point of a share that dropped, the lock would land on the local disk.
    if (create && isUnderDroppedShare(fs::path(lockFile).parent_path().string())) return {LockWrite::failed, ECONNABORTED};
    for (int attempt = 0; attempt < 200; ++attempt) {
        int fd = create ? ::open(lockFile.c_str(), kFlags | O_CREAT | O_EXCL, 0644) : -1;
        const bool made = fd >= 0;
        if (create && !made && errno != EEXIST) return unopened(lockFile, errno);
        if (!made) fd = ::open(lockFile.c_str(), kFlags);
        if (fd < 0) {
            if (errno != ENOENT || !create) return unopened(lockFile, errno);
            const timespec pause{0, 10'000'000};
            ::nanosleep(&pause, nullptr);
            continue;
        }
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(fd);
            return {LockWrite::foreign};
        }
        if (made) giveBudgetAccess(fd, budget);
        // Each copy holds the lock alone only while it rewrites a few lines; one that never
        // lets go (or a file system without flock) is waited for a second at most, and the
        // change is then made all the same.
        (void)waitForTurn(fd);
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
            return {LockWrite::full};
        }
        const std::optional<std::vector<LockHolder>> holders = change(parseLock(before.text));
        LockWrite result{LockWrite::written};
        if (holders && holders->empty()) {
            // The name alone: another file of it keeps its bytes. A folder that takes no new
            // file may keep the name too: the lock then names nobody.
            if (::unlink(lockFile.c_str()) != 0 && current.st_nlink == 1 && ::ftruncate(fd, 0) != 0)
                result = {LockWrite::failed, errno};
        } else if (holders) {
            const std::string text = lockText(*holders);
            if (text.size() > kMaxLockBytes) {
                result = {LockWrite::full};  // no more holders than a lock has room for
            } else if (current.st_nlink != 1) {
                if (const int error = replaceLock(lockFile, text, budget); error != 0) result = {LockWrite::failed, error};
            } else {
                // Written over the old lines before they are cut off, so that a reader meanwhile
                // finds the holders in the file, never an empty one.
                if (const ssize_t n = ::pwrite(fd, text.data(), text.size(), 0); n != static_cast<ssize_t>(text.size()))
                    result = {LockWrite::failed, n < 0 ? errno : ENOSPC};
                else if (::ftruncate(fd, static_cast<off_t>(text.size())) != 0)
                    result = {LockWrite::failed, errno};
            }
            if (result.result != LockWrite::written && before.text.empty() && current.st_nlink == 1)
                ::unlink(lockFile.c_str());
        }
        ::close(fd);
        return result;
    }
    return {LockWrite::failed, EAGAIN};
}

// The name of `document` in a message: as the window's caption shows it, also where its bytes
// are not UTF-8 (a name from a Windows machine).
std::string nameOf(const std::string& document) { return shownFileName(fs::path(document).filename().string()); }

// What the program says when this process may save `document` but cannot add itself to its
// lock, for the system's `error`.
std::string unwritableLockNotice(const std::string& document, int error) {
    // No lock there to write into: the folder refused a new one.
    std::error_code ec;
    const bool folderRefuses =
        (error == EACCES || error == EPERM) && !fs::exists(fs::symlink_status(lockFileOf(document), ec));
    // A reason of more than one sentence (a lost connection) brings its own full stop.
    const std::string reason = folderRefuses ? std::string("文件所在的文件夹不允许新建文件") : describeSystemError(error);
    return "LUMO不能在“" + nameOf(document) + "”的锁文件[" + shownFileName(lockFileOf(document)) + "]中记下您：" +
           reason + (reason.ends_with("。") ? "" : "。") + "\n另一个LUMO打开这个预算时不会知道您已经打开了它。";
}

bool sameFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    std::error_code ec;
    if (fs::equivalent(a, b, ec)) return true;
    return fs::absolute(a, ec).lexically_normal() == fs::absolute(b, ec).lexically_normal();
}

}  // namespace

void setLockReplacementStepForTesting(LockReplacementStep step) { g_replacementStep = step; }

std::string lockFileOf(const std::string& document) { return lockBeside(fileOf(document)); }

std::optional<LockHolder> otherLockHolder(const std::string& document) {
    for (LockHolder& holder : readLock(lockFileOf(document)).holders)
        if (!isThisProcess(holder.owner) && stillHolds(holder)) return std::move(holder);
    return std::nullopt;
}

std::vector<LockHolder> lockHolders(const std::string& document) {
    std::vector<LockHolder> holders = readLock(lockFileOf(document)).holders;
    EndedProcesses ended;
    std::erase_if(holders, [&ended](const LockHolder& h) { return ended.hasEnded(h.owner); });
    return holders;
}

std::vector<LockHolder> otherLockHolders(const std::string& document) {
    std::vector<LockHolder> holders = lockHolders(document);
    std::erase_if(holders, [](const LockHolder& h) { return isThisProcess(h.owner); });
    return holders;
}

std::string describeLockHolders(const std::string& document, const std::vector<LockHolder>& holders) {
    // What a lock says of its holders is read as text from a file anybody may have written.
    std::string text = "“" + nameOf(document) + "”已经在" +
                       (holders.size() == 1 ? std::string("另一个") : "另外" + formatInt(static_cast<long long>(holders.size())) + "个") +
                       "LUMO中打开：";
    // A box of more lines than a screen holds shows none of them well: copies of other computers
    // that ended without closing the budget (nothing here can see them end) stay in a lock.
    const std::size_t named = holders.size() <= kMaxNamedHolders ? holders.size() : kMaxNamedHolders - 1;
    for (std::size_t i = 0; i < named; ++i) {
        text += "\n" + describeHolder(holders[i]) + (i + 1 < named ? "；" : "。");
    }
    if (named < holders.size())
        text += "\n……另外还有" + formatInt(static_cast<long long>(holders.size() - named)) + "个。";
    return text;
}

std::string describeHolder(const LockHolder& holder) {
    return "用户 " + printableText(holder.owner.user) + "，计算机 " + printableText(holder.owner.host) + "（进程 " +
           std::to_string(holder.owner.pid) + "），自 " + printableText(holder.since) + " 起";
}

std::string describeLockHolder(const std::string& document, const LockHolder& holder) {
    return describeLockHolders(document, {holder});
}

std::string openedElsewhereQuestion(const std::string& document) {
    const std::vector<LockHolder> holders = otherLockHolders(document);
    if (holders.empty()) return {};
    return describeLockHolders(document, holders) +
           (lockIsFull(document) ? "\n这个预算的锁文件已满，LUMO不能在其中记下您：另一个LUMO再打开它时不会知道您也打开了它。" : "") +
           (holders.size() == 1 ? "\n\n两边都修改时" : "\n\n几处都修改时") + "，后保存的会覆盖先保存的。要仍然打开这个文件吗？";
}

std::string lockedSaveTargetRefusal(const std::string& target, const std::string& ownFile) {
    if (sameFile(target, ownFile)) return {};
    const std::vector<LockHolder> holders = otherLockHolders(target);
    if (holders.empty()) return {};
    return describeLockHolders(target, holders) + "\n\n不能保存到这个文件。请另选一个文件名，或者先在" +
           (holders.size() == 1 ? "那个" : "那些") + "LUMO中关闭它。";
}

std::string foreignLockNotice(const std::string& document) {
    return "“" + nameOf(document) + "”的锁文件[" + shownFileName(lockFileOf(document)) +
           "]不是LUMO的锁文件，LUMO没有改动它。\n另一个LUMO打开这个预算时不会知道您已经打开了它；"
           "请删除这个锁文件后重新打开预算。";
}

bool lockIsFull(const std::string& document) {
    const LockRead lock = readLock(lockFileOf(document));
    return !lock.whole || lockText(joined(lock.holders, {thisProcess(), localTimeText()})).size() > kMaxLockBytes;
}

bool DocumentLock::hold(const std::string& document) {
    // Told once for each name the budget is opened or saved under, not at every save.
    if (document == asked_) return true;
    release();
    asked_ = document;
    if (document.empty()) return true;
    const std::string budget = fileOf(document);
    if (!maySave(budget)) return true;
    const std::string lockFile = lockBeside(budget);
    removeLeftReplacements(lockFile);
    const LockHolder self{thisProcess(), localTimeText()};
    const LockWrite held = changeLock(lockFile, budget, true, [&self](std::vector<LockHolder> holders) {
        return std::optional(joined(std::move(holders), self));
    });
    switch (held.result) {
    case LockWrite::written:
        document_ = document;
        budget_ = budget;
        lockFile_ = lockFile;
        return true;
    case LockWrite::full:
        if (otherLockHolder(document)) return true;
        notice_ = foreignLockNotice(document);
        return false;
    case LockWrite::foreign:
        notice_ = foreignLockNotice(document);
        return false;
    case LockWrite::failed:
        notice_ = unwritableLockNotice(document, held.error);
        return false;
    }
    return true;
}

void DocumentLock::release() {
    asked_.clear();
    notice_.clear();
    if (lockFile_.empty()) return;
    // Only this process goes; a lock that no longer names it (an older copy of the program
    // took it over) is that copy's to remove.
    changeLock(lockFile_, budget_, false, [](std::vector<LockHolder> holders) -> std::optional<std::vector<LockHolder>> {
        if (std::none_of(holders.begin(), holders.end(), [](const LockHolder& h) { return isThisProcess(h.owner); }))
            return std::nullopt;
        std::erase_if(holders, [](const LockHolder& h) { return isThisProcess(h.owner) || !stillHolds(h); });
        return holders;
    });
    document_.clear();
    budget_.clear();
    lockFile_.clear();
}

}  // namespace lumo
