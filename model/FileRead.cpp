#include "model/FileRead.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "model/MountTable.h"
#include "model/SystemErrors.h"

namespace lumo {

namespace {

std::atomic<FileReadCall> g_fileRead{nullptr};

// Reads from `fd` into `into` until `bytes` are there or the file ends; the bytes read. A read
// that fails leaves `error` set to its error (else 0), with the bytes read before it.
std::size_t readUpTo(int fd, char* into, std::size_t bytes, int& error) {
    const FileReadCall read = g_fileRead.load();
    std::size_t got = 0;
    error = 0;
    while (got < bytes) {
        const ssize_t n = read ? read(fd, into + got, bytes - got) : ::read(fd, into + got, bytes - got);
        if (n > 0) {
            got += static_cast<std::size_t>(n);
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            error = errno;
            break;
        }
    }
    return got;
}

}  // namespace

void setFileReadForTesting(FileReadCall read) { g_fileRead = read; }

std::string describeFileReadError(int error, const std::string& path) {
    if (error == EIO && isNetworkFolder(std::filesystem::path(path).parent_path().string())) error = ECONNABORTED;
    return describeReadError(error);
}

ReadableFile::ReadableFile(const std::string& path, std::uint64_t maxBytes, bool followLinks)
    : path_(path), maxBytes_(maxBytes) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (followLinks ? 0 : O_NOFOLLOW));
    if (fd_ < 0) throw FileError(readError(errno));
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        const int error = errno;
        ::close(fd_);
        throw FileError(readError(error));
    }
    if (!S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        ::close(fd_);
        throw FileRefused(S_ISREG(st.st_mode));
    }
    size_ = static_cast<std::uint64_t>(st.st_size);
    // A regular file never waits; the stream is left as a plain one.
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
}

ReadableFile::~ReadableFile() {
    if (fd_ >= 0) ::close(fd_);
}

std::size_t ReadableFile::readUpTo(char* into, std::size_t bytes) {
    int error = 0;
    const std::size_t got = lumo::readUpTo(fd_, into, bytes, error);
    if (error != 0) throw FileError(readError(error));
    return got;
}

std::string ReadableFile::readAll() {
    // Read into one string of the size the file had when it was opened; its end is found by a
    // small read into a buffer of its own, so that the whole file is never moved into a
    // larger string (a budget is tens of MB). Only a file that has grown meanwhile goes on,
    // its string growing as it must, up to one byte past the bound, which tells that it is
    // too large.
    std::string data(static_cast<std::size_t>(size_), '\0');
    std::size_t filled = readUpTo(data.data(), data.size());
    if (filled < data.size()) {
        data.resize(filled);  // it has shrunk
        return data;
    }
    char probe[4096];
    const std::size_t past = readUpTo(probe, sizeof probe);
    if (past == 0) return data;
    if (data.size() + past > maxBytes_) throw FileRefused(true);
    data.append(probe, past);
    filled = data.size();
    for (;;) {
        if (filled == data.size()) {
            if (data.size() > maxBytes_) throw FileRefused(true);
            const std::uint64_t grown = data.size() + std::max<std::size_t>(65536, data.size() / 2);
            data.resize(static_cast<std::size_t>(std::min<std::uint64_t>(grown, maxBytes_ + 1)));
        }
        const std::size_t n = readUpTo(data.data() + filled, data.size() - filled);
        filled += n;
        if (filled < data.size()) break;
    }
    data.resize(filled);
    return data;
}

std::FILE* ReadableFile::releaseStream() {
    std::FILE* stream = ::fdopen(fd_, "rb");
    if (!stream) throw FileError(readError(errno));
    fd_ = -1;
    return stream;
}

int ReadableFile::releaseDescriptor() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

FileReadAhead::FileReadAhead(int fd, Seen seen) : fd_(fd), seen_(std::move(seen)) {
    try {
        if (seen_) seer_ = std::thread([this] { see(); });
        reader_ = std::thread([this] { readInto(seer_.joinable() ? read_ : pipe_); });
    } catch (const std::system_error&) {
        // Without a reader, whoever takes the bytes reads them, and sees them.
        read_.end();
        if (seer_.joinable()) seer_.join();
    }
}

FileReadAhead::~FileReadAhead() {
    pipe_.stop();
    read_.stop();
    // After a read that runs.
    if (reader_.joinable()) reader_.join();
    if (seer_.joinable()) seer_.join();
    if (fd_ >= 0) ::close(fd_);
}

bool FileReadAhead::fill(std::string& block, bool withSeen) {
    if (error_ != 0) {
        block.clear();
        return false;
    }
    block.resize(kBlockBytes);
    const std::size_t got = readUpTo(fd_, block.data(), block.size(), error_);
    block.resize(error_ != 0 ? 0 : got);
    if (block.empty()) return false;
    if (withSeen && seen_) seen_(block);
    return true;
}

void FileReadAhead::readInto(BlockPipe& to) {
    try {
        std::string block;
        while (fill(block, false) && to.put(block)) {
        }
    } catch (...) {
        // Memory for a block, say: the opening says what it says of any opening that meets it.
        readFailure_ = std::current_exception();
    }
    to.end();
}

void FileReadAhead::see() {
    try {
        std::string block;
        while (read_.take(block)) {
            seen_(block);
            if (!pipe_.put(block)) break;
        }
    } catch (...) {
        seenFailure_ = std::current_exception();
    }
    read_.stop();
    pipe_.end();
}

void FileReadAhead::throwFailure() const {
    if (seenFailure_) std::rethrow_exception(seenFailure_);
    if (readFailure_) std::rethrow_exception(readFailure_);
    if (error_ != 0) throw FileReadFailure(error_);
}

bool FileReadAhead::next() {
    taken_ = 0;
    return reader_.joinable() ? pipe_.take(current_) : fill(current_, true);
}

std::size_t FileReadAhead::read(void* into, std::size_t bytes) {
    auto* to = static_cast<char*>(into);
    std::size_t got = 0;
    while (got < bytes) {
        if (taken_ == current_.size() && !next()) {
            throwFailure();
            break;
        }
        const std::size_t n = std::min(bytes - got, current_.size() - taken_);
        std::memcpy(to + got, current_.data() + taken_, n);
        taken_ += n;
        got += n;
    }
    return got;
}

void FileReadAhead::finish() {
    while (next()) {
    }
    throwFailure();
}

std::string readRegularFile(const std::string& path, std::uint64_t maxBytes, bool followLinks) {
    return ReadableFile(path, maxBytes, followLinks).readAll();
}

}  // namespace lumo
