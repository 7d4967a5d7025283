#include "model/InterruptedSave.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "model/Archive.h"
#include "model/DocumentLock.h"
#include "model/FileDescriptor.h"
#include "model/FileNames.h"
#include "model/ProcessOwner.h"
#include "model/SafeFileParts.h"
#include "model/SaveTurn.h"
#include "model/SystemErrors.h"

namespace lumo {

namespace {

namespace fs = std::filesystem;

// A complete copy that a save writing into the file itself keeps until the file is written:
// the save's temporary file, renamed to "<temporary>~complete-<16 hex digits>", the digits
// those of the whole name of the file it is for (the temporary's name holds only the first
// part of a long one). The sweep of temporaries leaves such a name alone: the copy may be the
// only whole version of the file.
constexpr std::string_view kCompleteMark = "~complete-";

}  // namespace

std::string completeCopyName(const std::string& temporary, const std::string& leaf) {
    return temporary + std::string(kCompleteMark) + leafDigits(leaf);
}

namespace {

// Whether `name` is a complete copy kept for the file `leaf`, and whose save kept it.
bool isCompleteCopyOf(std::string_view name, const std::string& leaf, ProcessOwner& writer) {
    const std::size_t mark = name.rfind(kCompleteMark);
    if (mark == std::string_view::npos || name.substr(mark + kCompleteMark.size()) != leafDigits(leaf)) return false;
    std::string file;
    return parseTempName(name.substr(0, mark), file, writer) && file == tempNamePart(leaf);
}

// The complete copies kept for the file `leaf` in `folder`, with their writers.
std::vector<std::pair<fs::path, ProcessOwner>> completeCopiesOf(const fs::path& folder, const std::string& leaf) {
    std::vector<std::pair<fs::path, ProcessOwner>> copies;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        ProcessOwner writer;
        if (isCompleteCopyOf(it->path().filename().string(), leaf, writer)) copies.emplace_back(it->path(), writer);
    }
    return copies;
}

// Whether the save that kept a copy may still run: a process of this computer that has not
// ended (this one aside, which is done with its saves of the file when it asks), or one of
// another computer that the budget's lock names among those who have it open, which nothing
// here can see end. (Every copy of the program that saves a budget has it open.)
class RunningSaves {
public:
    explicit RunningSaves(const fs::path& file) : file_(file.string()) {}

    bool mayRun(const ProcessOwner& writer) {
        if (writer.host == thisProcess().host) return !isThisProcess(writer) && !ended_.hasEnded(writer);
        if (!holders_) holders_ = lockHolders(file_);
        return std::any_of(holders_->begin(), holders_->end(), [&](const LockHolder& h) {
            return tempHostPart(h.owner.host) == writer.host && h.owner.pid == writer.pid &&
                   (h.owner.started == 0 || writer.started == 0 || h.owner.started == writer.started);
        });
    }

private:
    std::string file_;
    EndedProcesses ended_;
    std::optional<std::vector<LockHolder>> holders_;  // read when first needed
};

}  // namespace

// After a save of `file` succeeded (or an interrupted one was made good): the copies that
// interrupted saves of it kept are older than the file now, which is whole; they go, except
// those of saves that may still run.
void removeCompleteCopiesOf(const fs::path& file) {
    RunningSaves running(file);
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    for (const auto& [copy, writer] : completeCopiesOf(folder, file.filename().string())) {
        std::error_code ignored;
        if (!running.mayRun(writer) && fs::is_regular_file(fs::symlink_status(copy, ignored)))
            fs::remove(copy, ignored);
    }
}

namespace {

// How a file stands to the complete copy of a save that writes into it.
enum class Written {
    Whole,      // the file holds the copy's bytes, all of them
    InPart,     // the file holds the first part of the copy (nothing, where it is empty or gone),
                // or the copy and more after it (what a save of an older program left)
    Not,        // the file is another: the save had not begun to write it, or a later save
                // wrote it whole
    Unreadable  // either cannot be read
};

// Opens `path` to be read, where it is a regular file (a pipe is never waited for).
int openRegular(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads up to `size` bytes at `at`; what it got, or -1.
ssize_t readAt(int fd, char* buffer, std::size_t size, off_t at) {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, buffer + got, size - got, at + static_cast<off_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

// Whether the file open at `file` was changed at or after the copy open at `copy` was last
// written. A save writes its copy whole before it empties the file: a file changed before is
// one the save had not begun to write. (Told within a tick of the file system's clock, it
// counts as changed after: a file the save had emptied must be made good.) The times are
// asked for afresh, past what a share may keep of them.
bool changedSinceWritten(int file, int copy) {
    struct statx a {}, b {};
    if (::statx(file, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_CTIME, &a) != 0 ||
        ::statx(copy, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_MTIME, &b) != 0)
        return true;  // as the bytes alone tell
    return std::pair(a.stx_ctime.tv_sec, a.stx_ctime.tv_nsec) >= std::pair(b.stx_mtime.tv_sec, b.stx_mtime.tv_nsec);
}

Written howWritten(const fs::path& file, const fs::path& copy) {
    Descriptor b(openRegular(copy));
    if (b.fd < 0) return Written::Unreadable;
    // A file that is gone, or something else in its place (a folder), holds nothing of the
    // budget: the copy is the only whole one.
    Descriptor a(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (a.fd < 0) return errno == ENOENT ? Written::InPart : Written::Unreadable;
    struct stat st {};
    if (::fstat(a.fd, &st) != 0) return Written::Unreadable;
    if (!S_ISREG(st.st_mode)) return Written::InPart;
    std::vector<char> x(1 << 16), y(1 << 16);
    for (off_t at = 0;;) {
        const ssize_t m = readAt(a.fd, x.data(), x.size(), at), n = readAt(b.fd, y.data(), y.size(), at);
        if (m < 0 || n < 0) return Written::Unreadable;
        const std::size_t common = static_cast<std::size_t>(std::min(m, n));
        if (!std::equal(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(common), y.begin())) return Written::Not;
        // One of them ends here. A copy that ends first is followed in the file by what the
        // file held past it before: a save of an older program wrote over the file and was cut
        // short before it cut the file to length. Either way, only a file changed since the
        // copy was written was written by its save: an old file may by chance be the first
        // part of a new copy (or the copy the first part of it).
        if (m != n) return (m < n || at + n > 0) && changedSinceWritten(a.fd, b.fd) ? Written::InPart : Written::Not;
        if (m == 0) return Written::Whole;
        at += m;
    }
}

}  // namespace

InterruptedSave findInterruptedSave(const std::string& path) {
    const fs::path target = fileSavedAs(path);
    if (target.filename().empty()) return {};
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    RunningSaves running(target);
    struct Found {
        std::string copy;
        timespec time{};     // when its save wrote it
        timespec changed{};  // when it took its kept name (a rename changes a file)
    } inPart, other;
    const auto later = [](const timespec& a, const timespec& b) {
        return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
    };
    const auto copies = completeCopiesOf(folder, target.filename().string());
    // While a save that may still run writes the file, what it holds says nothing of the
    // others: nothing is judged or touched until it has ended.
    if (std::any_of(copies.begin(), copies.end(), [&](const auto& copy) { return running.mayRun(copy.second); }))
        return {};
    for (const auto& [copy, writer] : copies) {
        struct stat st {};
        if (::lstat(copy.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        Found* kind = nullptr;
        switch (howWritten(target, copy)) {
        case Written::Whole: {  // the save wrote the file whole
            std::error_code ignored;
            fs::remove(copy, ignored);
            continue;
        }
        case Written::Unreadable: continue;
        case Written::InPart: kind = &inPart; break;
        case Written::Not: kind = &other; break;
        }
        // Of two saves cut short, the later one's copy is the budget as last saved.
        if (kind->copy.empty() || later(st.st_mtim, kind->time)) *kind = {copy.string(), st.st_mtim, st.st_ctim};
    }
    // A file written in part is made good with the latest copy: that of a later save cut short
    // before it began to write (the file still as the earlier one left it) where there is one.
    if (!inPart.copy.empty())
        return {(!other.copy.empty() && later(other.time, inPart.time) ? other : inPart).copy, true, false};
    if (other.copy.empty()) return {};
    // A file the save had not begun to write was last changed before the copy took its name;
    // one changed after was saved again (written into, or renamed into place).
    struct stat file {};
    const bool savedSince = ::stat(target.c_str(), &file) == 0 && later(file.st_ctim, other.changed);
    return {other.copy, false, savedSince};
}

bool saveIntoFileMayRun(const std::string& path) {
    const fs::path target = fileSavedAs(path);
    if (target.filename().empty()) return false;
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    RunningSaves running(target);
    const auto copies = completeCopiesOf(folder, target.filename().string());
    return std::any_of(copies.begin(), copies.end(), [&](const auto& copy) { return running.mayRun(copy.second); });
}

bool restoreInterruptedSave(const std::string& name, const std::string& copy) {
    const std::string path = fileSavedAs(name).string();
    const std::string folder = fs::path(path).parent_path().string();
    const auto failed = [&](const std::string& reason) {
        throw FileError("恢复文件[" + shownFileName(name) + "]时发生错误: " + reason);
    };
    Descriptor out(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    const bool gone = out.fd < 0 && errno == ENOENT;
    if (out.fd < 0 && !gone) failed(describeSaveError(errno, folder));
    struct stat st {};
    if (!gone && ::fstat(out.fd, &st) != 0) failed(describeSaveError(errno, folder));
    if (!gone && !S_ISREG(st.st_mode)) failed("目标不是普通文件");
    const SaveTurn turn(path, out.fd);
    if (!turn.taken()) failed(turn.refusal());
    // A save may have written the file, whole, since it was judged, and removed the copy or
    // not: what this writes must still be what makes it good.
    const InterruptedSave now = findInterruptedSave(name);
    if (!now.fileWritten || now.copy != copy) return false;
    Descriptor in(openRegular(copy));
    if (in.fd < 0) failed(describeReadError(errno));
    if (gone) {
        // The file is gone: the copy takes its place whole.
        if (::rename(copy.c_str(), path.c_str()) != 0) failed(describeSaveError(errno, folder));
        syncFolder(folder);
        removeCompleteCopiesOf(path);
        return true;
    }
    bool changed = false;
    int error = copyIntoFile(in.fd, out.fd, changed);
    if (out.close() != 0 && error == 0) error = errno;
    if (error != 0) failed(describeSaveError(error, folder));
    ::unlink(copy.c_str());
    syncFolder(folder);
    removeCompleteCopiesOf(path);
    return true;
}

}  // namespace lumo
