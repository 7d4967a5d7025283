#include "model/MountTable.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace lumo {

namespace {

namespace fs = std::filesystem;

// The kinds of file system that reach files on another computer, as /proc/self/mountinfo
// names them: where one of them gives a read or write error (EIO), the connection was lost.
bool isNetworkFileSystem(std::string_view type) {
    static constexpr std::string_view kinds[] = {"nfs",  "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "9p",
                                                 "afs",  "ceph", "glusterfs", "lustre", "davfs", "fuse.sshfs",
                                                 "fuse.rclone", "fuse.gvfsd-fuse", "fuse.s3fs", "fuse.curlftpfs",
                                                 "fuse.davfs2", "fuse.glusterfs"};
    return std::find(std::begin(kinds), std::end(kinds), type) != std::end(kinds);
}

// A mount point as mountinfo writes it: a space, a tab, a line break and a backslash as
// three octal digits after a backslash.
std::string unescapeMountPoint(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size()) {
            const std::string_view octal = text.substr(i + 1, 3);
            if (std::all_of(octal.begin(), octal.end(), [](char c) { return c >= '0' && c <= '7'; })) {
                out += static_cast<char>((octal[0] - '0') * 64 + (octal[1] - '0') * 8 + (octal[2] - '0'));
                i += 3;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

struct Mount {
    fs::path point;
    std::string type;  // as the table names it: "ext4", "fuse.sshfs"
};

// Whether `path` is `point` or lies under it, part by part ("/mnt/shared" is not under "/mnt/share").
bool isWithin(const fs::path& path, const fs::path& point) {
    auto p = point.begin();
    for (auto f = path.begin(); p != point.end() && f != path.end() && *p == *f; ++p, ++f) {
    }
    return p == point.end();
}

// The mount in force at `path` (absolute, normal): the one whose point is the longest start of
// it, the later of two at one point (mounted over the first). None where the table lists none.
std::optional<Mount> mountAt(const fs::path& path, std::istream& mounts) {
    std::optional<Mount> found;
    std::string line;
    while (std::getline(mounts, line)) {
        // "<id> <parent> <major:minor> <root> <mount point> <options> [fields] - <type> <source> <options>"
        std::vector<std::string_view> fields;
        std::string_view rest(line);
        while (!rest.empty()) {
            const std::size_t space = rest.find(' ');
            fields.push_back(rest.substr(0, space));
            if (space == std::string_view::npos) break;
            rest.remove_prefix(space + 1);
        }
        if (fields.size() < 8) continue;
        const auto dash = std::find(fields.begin() + 6, fields.end(), std::string_view("-"));
        if (dash == fields.end() || dash + 1 == fields.end()) continue;
        const fs::path point(unescapeMountPoint(fields[4]));
        if (isWithin(path, point) && (!found || point.native().size() >= found->point.native().size()))
            found = Mount{point, std::string(dash[1])};
    }
    return found;
}

std::optional<Mount> mountAt(const fs::path& path, const std::string& mountInfo) {
    if (!mountInfo.empty()) {
        std::istringstream given(mountInfo);
        return mountAt(path, given);
    }
    std::ifstream table("/proc/self/mountinfo");
    return mountAt(path, table);
}

// The mount points of the shares this process has met, for isUnderDroppedShare.
std::mutex g_sharesMet;
std::vector<fs::path> g_shares;

void rememberShare(const fs::path& point) {
    std::lock_guard lock(g_sharesMet);
    if (std::find(g_shares.begin(), g_shares.end(), point) == g_shares.end()) g_shares.push_back(point);
}

std::vector<fs::path> sharesMet() {
    std::lock_guard lock(g_sharesMet);
    return g_shares;
}

fs::path absoluteFolder(const std::string& folder) {
    std::error_code ec;
    return fs::absolute(folder.empty() ? fs::path(".") : fs::path(folder), ec).lexically_normal();
}

}  // namespace

bool isNetworkFolder(const std::string& folder, const std::string& mountInfo) {
    const fs::path path = absoluteFolder(folder);
    if (path.empty()) return false;
    const std::optional<Mount> mount = mountAt(path, mountInfo);
    if (!mount || !isNetworkFileSystem(mount->type)) return false;
    rememberShare(mount->point);
    return true;
}

bool isUnderDroppedShare(const std::string& folder, const std::string& mountInfo) {
    const std::vector<fs::path> shares = sharesMet();
    if (shares.empty()) return false;
    const auto dropped = [&shares, &mountInfo](const fs::path& path) {
        for (const fs::path& point : shares) {
            if (!isWithin(path, point)) continue;
            // An automounter's point (autofs) mounts the share again as soon as it is entered.
            const std::optional<Mount> now = mountAt(point, mountInfo);
            if (now && !isNetworkFileSystem(now->type) && now->type != "autofs") return true;
        }
        return false;
    };
    // By the name first; then by where its links lead.
    const fs::path named = absoluteFolder(folder);
    if (dropped(named)) return true;
    std::error_code ec;
    const fs::path real = fs::weakly_canonical(named, ec);
    return !ec && real != named && dropped(real);
}

int fileWriteError(const std::string& path, bool onShare) {
    if (!onShare) return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return errno;
    ::close(fd);
    return 0;
}

}  // namespace lumo
