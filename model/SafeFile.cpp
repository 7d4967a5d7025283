#include "model/SafeFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <ctime>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <random>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "model/AccessList.h"
#include "model/Archive.h"
#include "model/FileDescriptor.h"
#include "model/FileNames.h"
#include "model/InterruptedSave.h"
#include "model/MountTable.h"
#include "model/Numbers.h"
#include "model/ProcessOwner.h"
#include "model/SafeFileParts.h"
#include "model/SaveTurn.h"
#include "model/SystemErrors.h"
#include "model/Text.h"
#include "model/UniqueFile.h"

namespace lumo {

namespace {

namespace fs = std::filesystem;

// A flush to the disk is asked for whenever this much more has been written.
constexpr std::uint64_t kFlushEvery = 4 * 1024 * 1024;
// A replaced file at least this large is let go on a thread of its own (see ReplacedFiles).
constexpr off_t kLetGoLaterBytes = 4 * 1024 * 1024;

int flushToDisk(int fd) { return ::fdatasync(fd) == 0 ? 0 : errno; }

std::atomic<FileFlush> g_fileFlush{flushToDisk};

// Called between the steps of a save into the file itself; none in the program.
std::atomic<InPlaceStepHook> g_inPlaceStep{nullptr};

void reached(InPlaceStep step) {
    if (const InPlaceStepHook hook = g_inPlaceStep.load()) hook(step);
}

}  // namespace

// A temporary file is named after the file it replaces and the process that writes it:
// ".~lumo-<file name>~<computer>-<process>.<start time>-<8 hex digits>" (the start time as
// ProcessOwner::started; without ".<start time>" where it is unknown). Whoever finds one left
// behind (a save that was killed, a crash) sees whose it is, and the next save or opening of
// the same file removes it once its writer is known to have ended; the start time tells the
// writer from a later process that was given its number. (A copy of the program that knows
// no start time takes such a name for one of another form, and leaves it alone.)
constexpr std::string_view kTempPrefix = ".~lumo-";
// Enough of the file's name to recognise it, short enough that the whole name stays within
// the 255 bytes a file name may have.
constexpr std::size_t kTempNameBytes = 100;

std::string tempNamePart(const std::string& leaf) {
    if (leaf.size() <= kTempNameBytes) return leaf;
    std::size_t cut = kTempNameBytes;
    while (cut > 0 && (static_cast<unsigned char>(leaf[cut]) & 0xC0) == 0x80) --cut;  // whole characters
    return leaf.substr(0, cut);
}

std::string tempHostPart(std::string host) {
    for (char& c : host)
        if (c == '/' || c == '~') c = '_';
    return host.substr(0, 64);
}

std::string leafDigits(std::string_view leaf) {
    std::uint64_t hash = 14695981039346656037ull;  // 64-bit FNV-1a
    for (unsigned char c : leaf) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    static const char digits[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i, hash >>= 4) text[static_cast<std::size_t>(i)] = digits[hash & 15];
    return text;
}

// The file and the writer a temporary file names; false for a name of another form (an
// older temporary file, which says nothing of its writer and is left alone).
bool parseTempName(std::string_view leaf, std::string& file, ProcessOwner& writer) {
    if (leaf.substr(0, kTempPrefix.size()) != kTempPrefix) return false;
    leaf.remove_prefix(kTempPrefix.size());
    const std::size_t tilde = leaf.rfind('~');
    if (tilde == std::string_view::npos || tilde == 0) return false;
    std::string_view owner = leaf.substr(tilde + 1);
    const std::size_t randomDash = owner.rfind('-');
    if (randomDash == std::string_view::npos || owner.size() - randomDash - 1 != 8) return false;
    const std::size_t pidDash = owner.rfind('-', randomDash - 1);
    if (pidDash == std::string_view::npos || pidDash == 0 || randomDash == 0) return false;
    std::string_view pid = owner.substr(pidDash + 1, randomDash - pidDash - 1);
    unsigned long long started = 0, number = 0;
    if (const std::size_t dot = pid.find('.'); dot != std::string_view::npos) {
        if (!parseDigits(pid.substr(dot + 1), started)) return false;
        pid = pid.substr(0, dot);
    }
    if (!parseDigits(pid, number) || number > LONG_MAX) return false;
    file = std::string(leaf.substr(0, tilde));
    writer.host = std::string(owner.substr(0, pidDash));
    writer.pid = static_cast<long>(number);
    writer.started = started;
    return true;
}

namespace {

// Removes the temporary files of `leaf` in `folder` whose writers have ended. What cannot
// be read or removed stays: it costs only space. Each writer is looked up once, however many
// names it has here.
void removeStaleTemporariesOf(const fs::path& folder, const std::string& leaf) {
    const std::string wanted = tempNamePart(leaf);
    EndedProcesses ended;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::string file;
        ProcessOwner writer;
        if (!parseTempName(name, file, writer) || file != wanted) continue;
        if (isThisProcess(writer) || !ended.hasEnded(writer)) continue;
        std::error_code ignored;
        if (fs::is_regular_file(fs::symlink_status(it->path(), ignored))) fs::remove(it->path(), ignored);
    }
}

// Creates a new temporary file for `leaf` in `folder`; the system applies the umask to
// `mode`. Returns the descriptor, or -1 with errno set.
int createTemporaryFile(const fs::path& folder, const std::string& leaf, mode_t mode, std::string& name) {
    const ProcessOwner self = thisProcess();
    const std::string stem = std::string(kTempPrefix) + tempNamePart(leaf) + "~" + tempHostPart(self.host) + "-" +
                             std::to_string(self.pid) + (self.started ? "." + std::to_string(self.started) : "") + "-";
    return createUniqueFile((folder / stem).string(), O_WRONLY, mode, name);
}

// Files replaced by saves, held until a thread of their own lets go of them: the last
// reference to a large file gives its space back to the disk, which takes about as long as
// writing a third of it, and the program need not wait for that.
class ReplacedFiles {
public:
    static ReplacedFiles& instance() {
        static ReplacedFiles files;
        return files;
    }

    // Takes `fd` (a file replaced by a save) and lets go of it: a small file at once, a large
    // one on the thread.
    void letGo(int fd) {
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_size >= kLetGoLaterBytes) {
            std::lock_guard lock(mutex_);
            try {
                if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
                pending_.push_back(fd);
                changed_.notify_all();
                return;
            } catch (const std::system_error&) {  // no thread: let go here
            }
        }
        ::close(fd);
    }

    void waitUntilLetGo() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return pending_.empty() && !closing_; });
    }

private:
    ReplacedFiles() = default;
    ~ReplacedFiles() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        if (thread_.joinable()) thread_.join();
        for (int fd : pending_) ::close(fd);
    }

    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return stop_ || !pending_.empty(); });
            if (stop_) return;
            const int fd = pending_.front();
            pending_.pop_front();
            closing_ = true;
            lock.unlock();
            ::close(fd);
            lock.lock();
            closing_ = false;
            changed_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<int> pending_;
    bool closing_ = false;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace

// The file a save of `path` writes: where `path` is a symbolic link, the file it leads to
// (a private copy replaces the link itself, and is not asked for this).
fs::path fileSavedAs(const std::string& path) {
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(path, ec))) {
        fs::path resolved = fs::canonical(path, ec);
        if (!ec) return resolved;
    }
    return path;
}

namespace {

// ---------------------------------------------------------------- what a file keeps

// Whether `error` says that a file system keeps no extended attributes (sshfs, some shares):
// there is nothing to keep, and the save goes on without them. (EOPNOTSUPP is ENOTSUP.)
bool noAttributesHere(int error) { return error == ENOTSUP || error == ENOSYS; }

// Calls `get(buffer, size)` (a listxattr or a getxattr) until the whole value fits; false with
// errno set when it fails. A value that grows between the two calls is asked for again.
template <class Get>
bool readAttributeValue(Get get, std::string& value) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t size = get(nullptr, 0);
        if (size < 0) return false;
        value.resize(static_cast<std::size_t>(size));
        const ssize_t got = get(value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<std::size_t>(got));
            return true;
        }
        if (errno != ERANGE) return false;
    }
    errno = ERANGE;
    return false;
}

// The names in a list that listxattr gives (each ended by a zero byte).
std::vector<std::string> attributeNames(const std::string& list) {
    std::vector<std::string> names;
    for (std::size_t at = 0; at < list.size();) {
        const std::size_t end = list.find('\0', at);
        if (end == std::string::npos) break;
        if (end > at) names.push_back(list.substr(at, end - at));
        at = end + 1;
    }
    return names;
}

// Gives the new file `fd` the owner and the group of the file it replaces, where this user
// may: root may give any, a user a group of their own. Tells whether each is now the old one.
void keepOwner(int fd, const struct stat& old, bool& ownerKept, bool& groupKept) {
    struct stat mine {};
    if (::fstat(fd, &mine) != 0) {
        ownerKept = groupKept = false;
        return;
    }
    const bool bothGiven = mine.st_uid != old.st_uid && ::fchown(fd, old.st_uid, old.st_gid) == 0;
    if (!bothGiven && mine.st_gid != old.st_gid) (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    if (::fstat(fd, &mine) != 0) {
        ownerKept = groupKept = false;
        return;
    }
    ownerKept = mine.st_uid == old.st_uid;
    groupKept = mine.st_gid == old.st_gid;
}

// Gives the new file `fd` the extended attributes of the file at `from`, its access control
// list among them, and takes away those it got that the old file has not (an access list
// the folder gives new files). False when any of them cannot be read or given; a file
// system that keeps none has nothing to give.
bool keepAttributes(int fd, const std::string& from) {
    std::string list;
    if (!readAttributeValue([&](char* buffer, std::size_t size) { return ::listxattr(from.c_str(), buffer, size); },
                            list))
        return noAttributesHere(errno);
    const std::vector<std::string> names = attributeNames(list);
    for (const std::string& name : names) {
        std::string value;
        if (!readAttributeValue(
                [&](char* buffer, std::size_t size) { return ::getxattr(from.c_str(), name.c_str(), buffer, size); },
                value)) {
            if (errno == ENODATA) continue;  // removed meanwhile
            return false;
        }
        if (::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0) return false;
    }
    std::string own;
    if (!readAttributeValue([&](char* buffer, std::size_t size) { return ::flistxattr(fd, buffer, size); }, own))
        return noAttributesHere(errno);
    for (const std::string& name : attributeNames(own))
        if (std::find(names.begin(), names.end(), name) == names.end() && ::fremovexattr(fd, name.c_str()) != 0 &&
            errno != ENODATA)
            return false;
    return true;
}

}  // namespace

// Makes the folder's entries (a rename, a new name, a removed one) reach the disk.
void syncFolder(const fs::path& folder) {
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// Makes the file `out` hold what `in` holds from its start, and syncs it to the disk. The file
// is emptied first and then written from its start, so that at every moment it holds the
// first part of `in`, or all of it: a save cut short anywhere leaves what tells, by its bytes
// alone, that it had begun (see findInterruptedSave). Returns 0, or the error of the system
// call that failed; `changed` tells whether the file was changed.
int copyIntoFile(int in, int out, bool& changed) {
    changed = false;
    // Made before the file is touched: a failure to make it leaves the file as it was.
    std::vector<char> buffer(1 << 20);
    if (::ftruncate(out, 0) != 0) return errno;
    changed = true;
    reached(InPlaceStep::FileEmptied);
    off_t at = 0;
    for (;;) {
        const ssize_t n = ::pread(in, buffer.data(), buffer.size(), at);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) break;
        for (ssize_t done = 0; done < n;) {
            const ssize_t written = ::pwrite(out, buffer.data() + done, static_cast<std::size_t>(n - done), at + done);
            if (written < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            done += written;
        }
        at += n;
        reached(InPlaceStep::PartWritten);
    }
    reached(InPlaceStep::FileWritten);
    return g_fileFlush.load()(out);
}

// Flushes the file to the disk on a thread of its own when asked: the part written so far
// goes to the disk while the writer goes on. A request while a flush runs asks for one more
// after it, which takes what was written in the meantime. Where no thread can be started,
// the writer flushes itself, waiting for the disk as it goes.
class SafeFileWriter::Flusher {
public:
    explicit Flusher(int fd) : fd_(fd), flush_(g_fileFlush.load()) {
        try {
            thread_ = std::thread([this] { run(); });
        } catch (const std::system_error&) {
        }
    }
    ~Flusher() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        if (thread_.joinable()) thread_.join();  // a flush that runs ends first: the file is closed after
    }
    Flusher(const Flusher&) = delete;
    Flusher& operator=(const Flusher&) = delete;

    // Asks for a flush; returns the error of a flush that failed before (0 if none).
    int request() {
        if (!thread_.joinable()) return flush_(fd_);
        std::lock_guard lock(mutex_);
        wanted_ = true;
        changed_.notify_all();
        return error_;
    }

    // Waits until no flush runs or is asked for; returns the error of one that failed (0 if none).
    int finish() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !wanted_ && !running_; });
        return error_;
    }

private:
    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return stop_ || wanted_; });
            if (stop_) return;
            wanted_ = false;
            running_ = true;
            lock.unlock();
            const int error = flush_(fd_);
            lock.lock();
            running_ = false;
            if (error_ == 0) error_ = error;
            changed_.notify_all();
        }
    }

    const int fd_;
    const FileFlush flush_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool wanted_ = false;   // a flush is asked for and not yet begun
    bool running_ = false;  // a flush runs
    bool stop_ = false;
    int error_ = 0;         // of the first flush that failed
    std::thread thread_;
};

SafeFileWriter::SafeFileWriter(const std::string& path, FileAccess access) : path_(path) {
    const fs::path target = access == FileAccess::Usual ? fileSavedAs(path) : fs::path(path);
    if (target.filename().empty()) fail(EISDIR);
    target_ = target.string();
    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    // Under the mount point of a share that dropped, a new file would land on the local disk,
    // hidden there once the share is mounted again: whatever led here (保存, 另存为, an export),
    // nothing is written.
    if (isUnderDroppedShare(folder.string())) fail(ECONNABORTED);
    onShare_ = isNetworkFolder(folder.string());

    struct stat st {};
    bool keepMode = false;
    if (::stat(target_.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) fail(EISDIR);
        keepMode = access == FileAccess::Usual && S_ISREG(st.st_mode);
    }
    // The rename would replace a file that may not be written, as long as the folder may be:
    // a file whose owner protected it is refused as the system would refuse to write it, and
    // also for root, whom the system lets write anything. (A link that a private copy
    // replaces is not the file it points to.)
    struct stat replaced {};
    replacing_ = ::lstat(target_.c_str(), &replaced) == 0;
    // Where the system cannot tell (a share out of reach, a folder that may not be looked
    // into), whatever is there is not touched either.
    oldUntold_ = !replacing_ && errno != ENOENT && errno != ENOTDIR;
    // A pipe, a device or a socket is no place for a file: the rename would put one in its
    // place (as root, in place of /dev/null). It stays, and nothing is saved. (The link that a
    // private copy replaces, or one that leads nowhere, is a name of the file's own.)
    if (replacing_ && !S_ISREG(replaced.st_mode) && !S_ISLNK(replaced.st_mode)) {
        replacing_ = false;
        fail("目标不是普通文件。请另选一个文件名。");
    }
    if (replacing_ && S_ISREG(replaced.st_mode)) {
        if ((replaced.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) failReadOnly();
        // (A share's server alone knows whether it may be written.)
        const int refused = fileWriteError(target_, onShare_);
        if (refused == EACCES || refused == EPERM) failReadOnly();
        if (refused == EROFS) fail(EROFS);
    }

    const std::string leaf = target.filename().string();
    removeStaleTemporariesOf(folder, leaf);
    std::string name;
    fd_ = createTemporaryFile(folder, leaf, access == FileAccess::OwnerOnly ? 0600 : 0666, name);
    // The file may be written, but its folder takes no new file (another user's folder): that
    // is what stands in the way, not the file's rights.
    if (fd_ < 0 && (errno == EACCES || errno == EPERM) && replacing_ && S_ISREG(replaced.st_mode))
        fail("文件所在的文件夹不允许新建文件（保存和锁定都需要在那里新建文件）。请另存到其他文件夹，"
             "或者请这个文件夹的所有者允许您在其中新建文件。");
    if (fd_ < 0) fail(errno);
    temp_ = name;
    // An existing file keeps its permissions. A constructor that throws is not destroyed:
    // the temporary goes here.
    mode_t mode = st.st_mode & 07777;
    if (keepMode) {
        // It keeps its owner, its group and its extended attributes too; where the new file
        // cannot have them, the commit writes into the old one (see the top of SafeFile.h).
        // So it does where the file has other names (hard links), which a rename would leave
        // with the old bytes. The copy kept meanwhile is then its writer's: it gives those of
        // the group that is not the file's nothing, and lets its writer read it back; its
        // access list names the file's owner and group, who may then read it as they may read
        // the file, and make good with it a save that was cut short.
        bool ownerKept = false, groupKept = false;
        keepOwner(fd_, st, ownerKept, groupKept);
        inPlace_ = st.st_nlink > 1 || !ownerKept || !groupKept || !keepAttributes(fd_, target_);
        if (inPlace_) mode = (mode & (groupKept ? 0777 : 0707)) | S_IRUSR | S_IWUSR;
    }
    if (keepMode && ::fchmod(fd_, mode) != 0) {
        const int error = errno;
        ::close(fd_);
        ::unlink(temp_.c_str());
        fail(error);
    }
    if (inPlace_) giveAccessOf(fd_, target_, st);  // where there are no access lists, the mode is all
}

SafeFileWriter::~SafeFileWriter() {
    flusher_.reset();
    if (fd_ >= 0) ::close(fd_);
    if (!committed_ && !temp_.empty()) ::unlink(temp_.c_str());
}

std::string SafeFileWriter::describe(int error) const {
    const std::string folder = fs::path(target_).parent_path().string();
    // A share unmounted under the save leaves its mount point as a folder of the local disk,
    // which holds none of the save's files: what fails there fails for the lost connection,
    // not for a folder that is missing.
    if (onShare_ && !isNetworkFolder(folder.empty() ? "." : folder)) error = ECONNABORTED;
    return describeSaveError(error, folder);
}

void SafeFileWriter::fail(int error) { fail(describe(error)); }

void SafeFileWriter::failReadOnly() { fail("文件是只读的。请另存为其他文件，或者先去掉这个文件的只读属性。"); }

void SafeFileWriter::fail(const std::string& reason) {
    // Only a file that was there (or may be) can have been kept; of a new one there is nothing
    // to keep.
    throw FileError("保存文件[" + shownFileName(path_) + "]时发生错误: " + reason +
                    (replacing_ || oldUntold_ ? "\n原来的文件没有被改动。" : "\n文件没有保存。"));
}

void SafeFileWriter::failWrittenInPart(int error) {
    throw FileError("保存文件[" + shownFileName(path_) + "]时发生错误: " + describe(error) +
                    "\n文件只写入了一部分。要保存的完整文件保留在[" + shownFileName(temp_) +
                    "]中，再保存一次或者下次打开这个文件时会用到它。");
}

void SafeFileWriter::write(std::string_view bytes) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd_, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno);
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    written_ += bytes.size();
    if (written_ - flushAsked_ >= kFlushEvery) {
        if (!flusher_) flusher_ = std::make_unique<Flusher>(fd_);
        if (const int error = flusher_->request(); error != 0) fail(error);
        flushAsked_ = written_;
    }
}

void SafeFileWriter::commit() {
    if (flusher_) {
        const int error = flusher_->finish();
        flusher_.reset();
        if (error != 0) fail(error);
    }
    if (::fsync(fd_) != 0) fail(errno);
    if (inPlace_) {
        commitInPlace();
        return;
    }
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) fail(errno);
    // The file replaced is held across the rename, so that the rename does not also give its
    // space back to the disk: that happens when it is let go, after the save (ReplacedFiles).
    const int replaced = replacing_ ? ::open(target_.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC) : -1;
    if (::rename(temp_.c_str(), target_.c_str()) != 0) {
        const int error = errno;
        if (replaced >= 0) ::close(replaced);
        // A folder on another computer may have done the rename before the connection was
        // lost: the file may be the new one. Either is whole.
        if (lostConnection(error, fs::path(target_).parent_path().string()))
            throw FileError("保存文件[" + shownFileName(path_) + "]时发生错误: " + describeSystemError(ECONNABORTED) +
                            "\n文件可能已经保存了，也可能还是原来的文件；两者都是完整的。");
        fail(error);
    }
    committed_ = true;

    // The rename itself reaches the disk with the folder's entry.
    const fs::path folder = fs::path(target_).parent_path();
    syncFolder(folder);
    if (replaced >= 0) ReplacedFiles::instance().letGo(replaced);
    removeCompleteCopiesOf(target_);
}

// Writes the new bytes into the file itself, which keeps its owner, its group, its
// permissions and its attributes, in the steps the table at the top of SafeFile.h lists. The
// complete new copy is synced already; it takes a name that no sweep removes before the file
// is touched, and goes only once the file is written and synced. A failure before the file is
// touched keeps it as it was; one after keeps the copy and names it.
void SafeFileWriter::commitInPlace() {
    const fs::path folder = fs::path(target_).parent_path();
    const std::string leaf = fs::path(target_).filename().string();
    struct stat written {};
    if (::fstat(fd_, &written) != 0) fail(errno);
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) fail(errno);
    // The file is opened before anything changes; what is there now must still be a file.
    Descriptor out(::open(target_.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (out.fd < 0) fail(errno);
    struct stat target {};
    if (::fstat(out.fd, &target) != 0) fail(errno);
    if (!S_ISREG(target.st_mode)) fail("目标不是普通文件。请另选一个文件名。");
    const SaveTurn turn(target_, out.fd);
    if (!turn.taken()) fail(turn.refusal());
    reached(InPlaceStep::CopySynced);

    const std::string temporary = temp_;
    const std::string kept = completeCopyName(temp_, leaf);
    if (::rename(temp_.c_str(), kept.c_str()) != 0) fail(errno);
    temp_ = kept;
    syncFolder(folder);
    reached(InPlaceStep::CopyKept);
    // The copy is read back by its name: it must be the file this writer wrote. Whatever
    // stands there instead (put there by someone who may write the folder) is never written
    // into the file, and goes back to the temporary's name, which no opening takes for a copy.
    Descriptor in(::open(kept.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat copy {};
    if (in.fd < 0 && errno != ENOENT && errno != ELOOP) fail(errno);
    if (in.fd < 0 || ::fstat(in.fd, &copy) != 0 || copy.st_dev != written.st_dev || copy.st_ino != written.st_ino) {
        ::rename(kept.c_str(), temporary.c_str());
        temp_.clear();
        fail("保存时用的临时文件被换掉了");
    }

    // From here on the file may change, and the copy stays until it is written whole.
    committed_ = true;
    bool changed = false;
    int error = copyIntoFile(in.fd, out.fd, changed);
    // A save that renamed a new file over the name meanwhile left this one writing into the
    // file it replaced, which nobody sees any more: this save is not in the budget, and its
    // copy stays for whoever wants it. So it does where the file was moved or removed meanwhile:
    // nothing has the budget's name.
    if (error == 0) {
        const std::string keptFor = "\n要保存的完整文件保留在[" + shownFileName(temp_) + "]中，可以打开它另存为其他文件。";
        struct stat named {};
        const int looked = ::stat(target_.c_str(), &named) == 0 ? 0 : errno;
        if (looked == ENOENT || looked == ENOTDIR)
            throw FileError("保存文件[" + shownFileName(path_) + "]时发生错误: 这个文件在保存的同时被移走或删除了。" +
                            keptFor);
        if (looked == 0 && (named.st_dev != target.st_dev || named.st_ino != target.st_ino))
            throw FileError("保存文件[" + shownFileName(path_) +
                            "]时发生错误: 另一次保存同时替换了这个文件，这次保存的内容没有写进去。" + keptFor);
    }
    if (out.close() != 0 && error == 0) error = errno;
    if (error != 0 && !changed) {
        committed_ = false;  // the file is as it was: the copy goes
        fail(error);
    }
    if (error != 0) failWrittenInPart(error);
    reached(InPlaceStep::FileSynced);
    ::unlink(kept.c_str());
    syncFolder(folder);
    removeCompleteCopiesOf(target_);
}

void SafeFileWriter::waitForReplacedFiles() { ReplacedFiles::instance().waitUntilLetGo(); }

void setFileFlushForTesting(FileFlush flush) { g_fileFlush = flush ? flush : flushToDisk; }

void setInPlaceStepHookForTesting(InPlaceStepHook hook) { g_inPlaceStep = hook; }

void removeStaleTemporaries(const std::string& path) {
    const fs::path target(path);
    if (target.filename().empty()) return;
    const fs::path folder = target.parent_path();
    removeStaleTemporariesOf(folder.empty() ? fs::path(".") : folder, target.filename().string());
    removeStaleSaveTurn(path);
}

std::optional<FileIdentity> identifyFile(const std::string& path, int& error) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        error = errno;
        return std::nullopt;
    }
    error = 0;
    return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                        static_cast<std::int64_t>(st.st_size), static_cast<std::int64_t>(st.st_mtim.tv_sec),
                        st.st_mtim.tv_nsec};
}

void writeFileSafely(const std::string& path, std::string_view bytes, FileAccess access) {
    SafeFileWriter file(path, access);
    file.write(bytes);
    file.commit();
}

}  // namespace lumo
