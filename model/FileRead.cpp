#include "model/FileRead.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/SystemErrors.h"

namespace lumo {

ReadableFile::ReadableFile(const std::string& path, std::uint64_t maxBytes, bool followLinks) : maxBytes_(maxBytes) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (followLinks ? 0 : O_NOFOLLOW));
    if (fd_ < 0) throw FileError(describeReadError(errno));
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        const int error = errno;
        ::close(fd_);
        throw FileError(describeReadError(error));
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

std::string ReadableFile::readAll() {
    // Read in one go into a string of the file's size; a file that grows meanwhile goes on in
    // blocks, up to one byte past the bound, which tells that it is too large.
    std::string data(static_cast<std::size_t>(size_), '\0');
    std::size_t filled = 0;
    for (;;) {
        if (filled == data.size()) {
            if (data.size() > maxBytes_) throw FileRefused(true);
            data.resize(static_cast<std::size_t>(std::min<std::uint64_t>(data.size() + 65536, maxBytes_ + 1)));
        }
        const ssize_t n = ::read(fd_, data.data() + filled, data.size() - filled);
        if (n > 0) {
            filled += static_cast<std::size_t>(n);
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            throw FileError(describeSystemError(errno));
        }
    }
    data.resize(filled);
    return data;
}

std::FILE* ReadableFile::releaseStream() {
    std::FILE* stream = ::fdopen(fd_, "rb");
    if (!stream) throw FileError(describeSystemError(errno));
    fd_ = -1;
    return stream;
}

std::string readRegularFile(const std::string& path, std::uint64_t maxBytes, bool followLinks) {
    return ReadableFile(path, maxBytes, followLinks).readAll();
}

}  // namespace lumo
