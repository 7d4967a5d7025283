#include "model/SaveChecks.h"

#include <atomic>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <new>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

#include "model/FileDescriptor.h"
#include "model/FileNames.h"
#include "model/MountTable.h"
#include "model/SystemErrors.h"

namespace lumo {

namespace {

namespace fs = std::filesystem;

// The folder of the file `path` leads to, every link followed, so that the mount table (which
// knows only real paths) tells where it lies; for a name of no file yet, that of the name.
std::string realFolderOf(const std::string& path) {
    std::error_code ec;
    fs::path real = fs::weakly_canonical(path, ec);
    if (ec) real = fs::absolute(path, ec).lexically_normal();
    return real.parent_path().string();
}

// Opens the file at `path` and asks for its identity past the caches of a share: the opening
// makes sshfs ask the server, and a forced statx of the open file makes the system ask sshfs
// (a statx of the name, forced or not, and an fstat answer from what was heard before).
// Tells whether it is a regular file. -1 with errno set when it cannot.
int openAfresh(const std::string& path, FileIdentity& identity, bool& regular) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct statx st {};
    if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_BASIC_STATS, &st) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    identity = FileIdentity{static_cast<std::uint64_t>(makedev(st.stx_dev_major, st.stx_dev_minor)), st.stx_ino,
                            static_cast<std::int64_t>(st.stx_size), st.stx_mtime.tv_sec,
                            static_cast<long>(st.stx_mtime.tv_nsec)};
    regular = S_ISREG(st.stx_mode);
    return fd;
}

// The digest of the bytes of the open file `fd`, read from its start up to where the server
// says it ends; none when a read fails, or when `stop` is set before the end.
std::optional<std::string> digestOf(int fd, const std::atomic<bool>* stop = nullptr) {
    // Pages kept from an earlier opening may hold another version of the file.
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    BytesDigest digest;
    std::vector<char> buffer(1 << 20);
    for (off_t at = 0;;) {
        if (stop && *stop) return std::nullopt;
        const ssize_t n = ::pread(fd, buffer.data(), buffer.size(), at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        digest.add(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
        at += n;
    }
    return digest.finish();
}

bool isGone(int error) { return error == ENOENT || error == ENOTDIR; }

// Why the file on a share `seen` could not be looked at, for `error`. A share whose server
// stalled and then went away fails what waited for it (EIO where sshfs ended, ECONNABORTED
// where it was killed), perhaps after its mount point was left as a local folder meanwhile:
// there is no share to save to, and the save never goes on as if all were well.
FileSince unreachable(const SeenFile& seen, int error) {
    if (error == EIO || lostConnection(error, seen.folder) || shareIsGone(seen)) return FileSince::ShareGone;
    return isGone(error) ? FileSince::Gone : FileSince::Untold;
}

// Where `seen` is, and whether on a share; the file itself is looked at by the caller.
SeenFile seeFolderOf(const std::string& path) {
    SeenFile seen;
    seen.path = path;
    seen.folder = realFolderOf(path);
    struct stat st {};
    if (::stat(seen.folder.c_str(), &st) == 0) seen.folderDevice = static_cast<std::uint64_t>(st.st_dev);
    seen.onShare = isNetworkFolder(seen.folder);
    return seen;
}

// How long before this computer's clock a share's file must have been written for its time to
// tell every later write. A share keeps whole seconds (sshfs) or even two (a FAT disk shared),
// so a write within the same seconds as the one before keeps the time; and the clock of the
// computer that serves the share, which gives the time, may run behind this one's. Ten minutes
// is far beyond the difference between two clocks that keep the time at all.
constexpr std::int64_t kTimeTellsAfterSeconds = 600;

// The file at `path` as the check before a save compares it later. On a share it is seen past
// the share's caches; `written` is the digest of the bytes a save just wrote (the caller adds
// that of the bytes an opening reads).
SeenFile seeFile(const std::string& path, const std::string* written) {
    SeenFile seen = seeFolderOf(path);
    int error = 0;
    if (!seen.onShare) {
        seen.identity = identifyFile(path, error);
        return seen;
    }
    const std::int64_t now = ::time(nullptr);
    FileIdentity identity;
    bool regular = false;
    const Descriptor file(openAfresh(path, identity, regular));
    if (file.fd >= 0) seen.identity = identity;
    if (written)
        // Another user's save within the seconds of this one keeps its time: only the bytes tell.
        seen.digest = *written;
    else
        // Any write from now on gives the file a time of now, which one written that long ago
        // cannot have kept.
        seen.timeTells = file.fd >= 0 && identity.modifiedSeconds + kTimeTellsAfterSeconds < now;
    return seen;
}

}  // namespace

BytesDigest::BytesDigest() : context_(EVP_MD_CTX_new()) {
    if (!context_ || EVP_DigestInit_ex(static_cast<EVP_MD_CTX*>(context_), EVP_sha256(), nullptr) != 1) {
        EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(context_));
        throw std::bad_alloc();
    }
}

BytesDigest::~BytesDigest() { EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(context_)); }

void BytesDigest::add(std::string_view bytes) {
    EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(context_), bytes.data(), bytes.size());
}

std::string BytesDigest::finish() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(context_), digest, &size);
    return std::string(reinterpret_cast<const char*>(digest), size);
}

bool fileIsOnShare(const std::string& path) { return isNetworkFolder(realFolderOf(path)); }

SeenFile seeFileBeforeReading(const std::string& path) { return seeFile(path, nullptr); }

SeenFile seeSavedFile(const std::string& path, std::string digest) { return seeFile(path, &digest); }

bool shareIsGone(const SeenFile& seen) {
    if (!seen.onShare || isNetworkFolder(seen.folder)) return false;
    // The mount table says the folder is on the local disk now. Where the folder is still on
    // the device it was on (the table could not be read), the share is still there.
    struct stat st {};
    return ::stat(seen.folder.c_str(), &st) != 0 || static_cast<std::uint64_t>(st.st_dev) != seen.folderDevice;
}

namespace {

// What the size and the time of the file `seen` tell of it since; none where only its bytes can
// tell, and `file` is then the file opened afresh, to be read.
std::optional<FileSince> lookAt(const SeenFile& seen, Descriptor& file) {
    if (shareIsGone(seen)) return FileSince::ShareGone;
    if (!seen.identity) return FileSince::Same;
    int error = 0;
    if (!seen.onShare) {
        const std::optional<FileIdentity> now = identifyFile(seen.path, error);
        if (!now) return isGone(error) ? FileSince::Gone : FileSince::Untold;
        return *now == *seen.identity ? FileSince::Same : FileSince::Changed;
    }
    // The device and the file's number are not compared: a share mounted again numbers them
    // anew. The size and the time are the server's; where those agree, the bytes decide, unless
    // the time alone tells (SeenFile::timeTells).
    FileIdentity now;
    bool regular = false;
    file.fd = openAfresh(seen.path, now, regular);
    if (file.fd < 0) return unreachable(seen, errno);
    if (!regular || now.size != seen.identity->size || now.modifiedSeconds != seen.identity->modifiedSeconds ||
        now.modifiedNanoseconds != seen.identity->modifiedNanoseconds)
        return FileSince::Changed;
    if (seen.digest.empty() || seen.timeTells) return FileSince::Same;
    return std::nullopt;
}

// What the bytes of the file `seen`, open as `fd`, tell of it since.
FileSince compareBytes(const SeenFile& seen, int fd, const std::atomic<bool>* stop = nullptr) {
    const std::optional<std::string> digest = digestOf(fd, stop);
    if (!digest) return unreachable(seen, errno);
    return *digest == seen.digest ? FileSince::Same : FileSince::Changed;
}

}  // namespace

FileSince compareWithSeen(const SeenFile& seen) {
    Descriptor file(-1);
    if (const std::optional<FileSince> told = lookAt(seen, file)) return *told;
    return compareBytes(seen, file.fd);
}

// The bytes of the file being read for a FileCheck.
struct FileCheck::Reading {
    Reading(const SeenFile& seen, int fd) : seen(seen), file(fd) {}
    const SeenFile seen;
    Descriptor file;
    std::atomic<bool> stop{false};
    FileSince since = FileSince::Untold;
    std::thread thread;  // where none could be started, result() reads
};

FileCheck::FileCheck(const SeenFile& seen) {
    Descriptor file(-1);
    if (const std::optional<FileSince> told = lookAt(seen, file)) {
        since_ = *told;
        return;
    }
    reading_ = std::make_unique<Reading>(seen, file.fd);
    file.fd = -1;
    try {
        Reading* reading = reading_.get();
        reading_->thread =
            std::thread([reading] { reading->since = compareBytes(reading->seen, reading->file.fd, &reading->stop); });
    } catch (const std::system_error&) {
    }
}

FileCheck::~FileCheck() {
    if (!reading_ || !reading_->thread.joinable()) return;
    reading_->stop = true;
    reading_->thread.join();
}

FileSince FileCheck::result() {
    if (reading_) {
        if (reading_->thread.joinable())
            reading_->thread.join();
        else
            reading_->since = compareBytes(reading_->seen, reading_->file.fd);
        since_ = reading_->since;
        reading_.reset();
    }
    return since_;
}

std::string saveInPlaceRefusal(const std::string& path) {
    const int error = fileWriteError(path, fileIsOnShare(path));
    if (error == 0) return {};
    if (error != EACCES && error != EPERM && error != EROFS) return {};
    const std::string file = "文件[" + shownFileName(path) + "]";
    struct statvfs disk {};
    if (error == EROFS || (::statvfs(path.c_str(), &disk) == 0 && (disk.f_flag & ST_RDONLY) != 0))
        return file + "所在的磁盘是只读的（只读的光盘或U盘，或者只读挂载的文件夹），不能保存到那里；请另选一个文件名保存。";
    struct statx st {};
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS, &st) == 0 &&
        (st.stx_attributes_mask & st.stx_attributes & STATX_ATTR_IMMUTABLE) != 0)
        return file + "设置了不可更改属性（immutable），谁都不能写入它；请另选一个文件名保存。";
    return file + "的权限不允许您写入它，不能保存到这个文件；请另选一个文件名保存。";
}

}  // namespace lumo
