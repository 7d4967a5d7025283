#include "model/SafeFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "model/Archive.h"
#include "model/Text.h"

namespace lumo {

namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kHandOnBlock = 4 * 1024 * 1024;

// Creates a new file with a name of its own in `folder`; the system applies the umask to
// `mode`. Returns the descriptor, or -1 with errno set.
int createUniqueFile(const fs::path& folder, mode_t mode, std::string& name) {
    static const char digits[] = "0123456789abcdef";
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string leaf = ".~lumo-";
        for (unsigned value = random(), i = 0; i < 8; ++i, value >>= 4) leaf += digits[value & 15];
        name = (folder / leaf).string();
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

std::string describeSystemError(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT: return "磁盘空间不足";
    case EACCES:
    case EPERM: return "没有写入权限";
    case EROFS: return "磁盘是只读的";
    case ENOENT: return "文件夹不存在";
    case ENOTDIR: return "路径中有一项不是文件夹";
    case EISDIR: return "目标是一个文件夹";
    case ENAMETOOLONG: return "文件名太长";
    case EIO: return "磁盘读写错误";
    case EFBIG: return "文件太大";
    default: return std::strerror(error);
    }
}

std::string describeReadError(int error) {
    switch (error) {
    case ENOENT: return "文件不存在";
    case EACCES:
    case EPERM: return "没有读取权限";
    default: return describeSystemError(error);
    }
}

SafeFileWriter::SafeFileWriter(const std::string& path, FileAccess access) : path_(path) {
    fs::path target(path);
    std::error_code ec;
    if (access == FileAccess::Usual && fs::is_symlink(fs::symlink_status(target, ec))) {
        fs::path resolved = fs::canonical(target, ec);
        if (!ec) target = resolved;
    }
    if (target.filename().empty()) fail(EISDIR);
    target_ = target.string();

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
    if (::lstat(target_.c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode)) {
        if ((replaced.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) failReadOnly();
        if (::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) {
            if (errno == EACCES || errno == EPERM) failReadOnly();
            if (errno == EROFS) fail(EROFS);
        }
    }

    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    std::string name;
    fd_ = createUniqueFile(folder, access == FileAccess::OwnerOnly ? 0600 : 0666, name);
    if (fd_ < 0) fail(errno);
    temp_ = name;
    // An existing file keeps its permissions.
    if (keepMode && ::fchmod(fd_, st.st_mode & 07777) != 0) fail(errno);
}

SafeFileWriter::~SafeFileWriter() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_ && !temp_.empty()) ::unlink(temp_.c_str());
}

void SafeFileWriter::fail(int error) { fail(describeSystemError(error)); }

void SafeFileWriter::failReadOnly() { fail("文件是只读的。请另存为其他文件，或者先去掉这个文件的只读属性"); }

void SafeFileWriter::fail(const std::string& reason) {
    throw FileError("保存文件[" + printableText(path_) + "]时发生错误: " + reason + "\n原来的文件没有被改动。");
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
    // A large file starts on its way to the disk while the rest is still being written, so
    // that the commit's fsync waits only for the last part. It is a request, not a promise:
    // the fsync is what makes the file safe, and a failure here is not one of the file's.
    written_ += bytes.size();
    if (written_ - handedOn_ >= kHandOnBlock) {
        ::sync_file_range(fd_, static_cast<off_t>(handedOn_), static_cast<off_t>(written_ - handedOn_),
                          SYNC_FILE_RANGE_WRITE);
        handedOn_ = written_;
    }
}

void SafeFileWriter::commit() {
    if (::fsync(fd_) != 0) fail(errno);
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) fail(errno);
    if (::rename(temp_.c_str(), target_.c_str()) != 0) fail(errno);
    committed_ = true;

    // The rename itself reaches the disk with the folder's entry.
    fs::path folder = fs::path(target_).parent_path();
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

BackgroundFileWriter::BackgroundFileWriter(SafeFileWriter& file, int blocks)
    : file_(file), blocks_(static_cast<std::size_t>(std::max(blocks, 2))), thread_([this] { run(); }) {}

BackgroundFileWriter::~BackgroundFileWriter() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void BackgroundFileWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stop_ || !full_.empty(); });
        if (stop_) return;
        std::string block = std::move(full_.front());
        full_.pop_front();
        writing_ = true;
        if (!failure_) {
            lock.unlock();
            std::exception_ptr failure;
            try {
                file_.write(block);
            } catch (...) {
                failure = std::current_exception();
            }
            lock.lock();
            if (failure) failure_ = failure;
        }
        writing_ = false;
        free_.push_back(std::move(block));
        changed_.notify_all();
    }
}

void BackgroundFileWriter::throwFailure() {
    if (failure_) std::rethrow_exception(failure_);
}

void BackgroundFileWriter::hand(std::string& block) {
    std::unique_lock lock(mutex_);
    throwFailure();
    if (made_ == 0) made_ = 1;  // the first block handed over was made by the caller
    full_.push_back(std::move(block));
    changed_.notify_all();
    if (free_.empty() && made_ < blocks_) {
        ++made_;
        block = std::string();
        return;
    }
    changed_.wait(lock, [this] { return failure_ || !free_.empty(); });
    throwFailure();
    block = std::move(free_.back());
    free_.pop_back();
}

void BackgroundFileWriter::finish() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return failure_ || (full_.empty() && !writing_); });
    throwFailure();
}

void writeFileSafely(const std::string& path, std::string_view bytes, FileAccess access) {
    SafeFileWriter file(path, access);
    file.write(bytes);
    file.commit();
}

}  // namespace lumo
