#include "model/MountTable.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <system_error>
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

}  // namespace

// The kind of the mount whose point is the longest start of the folder's path tells.
bool isNetworkFolder(const std::string& folder, const std::string& mountInfo) {
    std::error_code ec;
    const fs::path path = fs::absolute(folder.empty() ? fs::path(".") : fs::path(folder), ec).lexically_normal();
    if (ec) return false;
    std::ifstream table;
    std::istringstream given(mountInfo);
    if (mountInfo.empty()) table.open("/proc/self/mountinfo");
    std::istream& mounts = mountInfo.empty() ? static_cast<std::istream&>(table) : given;
    std::string line, type;
    std::size_t longest = 0;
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
        auto p = point.begin();
        for (auto f = path.begin(); p != point.end() && f != path.end() && *p == *f; ++p, ++f) {
        }
        const bool inside = p == point.end();
        const std::size_t length = point.native().size();
        if (inside && length >= longest) {
            longest = length;
            type = std::string(dash[1]);
        }
    }
    return isNetworkFileSystem(type);
}

}  // namespace lumo
