#include "SafeFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "Archive.h"

namespace lumo {

namespace {

namespace fs = std::filesystem;

// Closes the descriptor and removes the temporary file unless the rename made it the target.
struct TempFile {
    std::string path;
    int fd = -1;
    bool keep = false;
    ~TempFile() {
        if (fd >= 0) ::close(fd);
        if (!keep && !path.empty()) ::unlink(path.c_str());
    }
};

[[noreturn]] void fail(const std::string& target, int error) {
    throw FileError("保存文件[" + target + "]时发生错误: " + describeSystemError(error) + "\n原来的文件没有被改动。");
}

mode_t usualMode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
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

void writeFileSafely(const std::string& path, std::string_view bytes, FileAccess access) {
    fs::path target(path);
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        fs::path resolved = fs::canonical(target, ec);
        if (!ec) target = resolved;
    }
    if (target.filename().empty()) fail(path, EISDIR);

    mode_t mode = access == FileAccess::OwnerOnly ? 0600 : usualMode();
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) fail(path, EISDIR);
        if (access == FileAccess::Usual && S_ISREG(st.st_mode)) mode = st.st_mode & 07777;
    }

    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    TempFile temp;
    std::string pattern = (folder / ".~lumo-XXXXXX").string();
    temp.fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (temp.fd < 0) fail(path, errno);
    temp.path = pattern;

    if (::fchmod(temp.fd, mode) != 0) fail(path, errno);
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(temp.fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(path, errno);
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(temp.fd) != 0) fail(path, errno);
    int fd = temp.fd;
    temp.fd = -1;
    if (::close(fd) != 0) fail(path, errno);

    if (::rename(temp.path.c_str(), target.c_str()) != 0) fail(path, errno);
    temp.keep = true;

    // The rename itself reaches the disk with the folder's entry.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace lumo
