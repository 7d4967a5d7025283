#include "model/FileRead.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "model/MountTable.h"
#include "model/SystemErrors.h"

namespace lumo {

namespace {

std::atomic<FileReadCall> g_fileRead{nullptr};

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
    const FileReadCall read = g_fileRead.load();
    std::size_t got = 0;
    while (got < bytes) {
        const ssize_t n = read ? read(fd_, into + got, bytes - got) : ::read(fd_, into + got, bytes - got);
        if (n > 0)
            got += static_cast<std::size_t>(n);
        else if (n == 0)
            break;
        else if (errno != EINTR)
            throw FileError(readError(errno));
    }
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

std::string readRegularFile(const std::string& path, std::uint64_t maxBytes, bool followLinks) {
    return ReadableFile(path, maxBytes, followLinks).readAll();
}

}  // namespace lumo
