#include "model/AutoSaveCopies.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "model/FileNames.h"
#include "model/FileRead.h"
#include "model/Numbers.h"
#include "model/ProgramFolder.h"
#include "model/SafeFile.h"
#include "model/SystemErrors.h"
#include "model/Text.h"

namespace lumo {

namespace {

namespace fs = std::filesystem;

// An information file is the lines
//     LUMO自动存盘副本, the user, the computer, the process, ["started <clock ticks>"],
//     "工程名称=<name>", "文件=<budget file>"
// with the name and the file written as they are shown (a file named in GBK bytes readably),
// on one line each (printableText).
constexpr std::string_view kTag = "LUMO自动存盘副本";
constexpr std::string_view kStarted = "started ";
constexpr std::string_view kName = "工程名称=";
constexpr std::string_view kFile = "文件=";

// The information file of `copy`, as far as one may reach; empty when there is none. Never
// read through a link, from a pipe or a device: it is a small file of this program's own.
bool readInfoFile(const std::string& copy, std::string& text) {
    try {
        text = readRegularFile(copyInfoPath(copy), kMaxCopyInfoBytes, false);
        return true;
    } catch (const FileError&) {
        return false;
    }
}

bool readInfo(const std::string& copy, ProcessOwner& keeper, CopyOrigin& origin) {
    std::string text;
    return readInfoFile(copy, text) && parseCopyInfo(text, keeper, origin);
}

// A regular file of that name, not a link to one.
bool isPlainFile(const std::string& path, struct stat& st) { return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode); }

// Whether a copy is this user's own: the copy and its information file belong to this user,
// and the process the information file names ran as this user. A folder of copies may hold
// another user's (the program run with another user's home, a folder copied over): those are
// theirs to open or delete, not this user's, and are passed over without a word.
bool isOwnCopy(const struct stat& copy, const std::string& copyPath, const ProcessOwner& keeper) {
    struct stat info {};
    const uid_t self = ::geteuid();
    return copy.st_uid == self && isPlainFile(copyInfoPath(copyPath), info) && info.st_uid == self &&
           keeper.user == thisProcess().user;
}

bool sameProcess(const ProcessOwner& a, const ProcessOwner& b) {
    return a.user == b.user && a.host == b.host && a.pid == b.pid && a.started == b.started;
}

}  // namespace

std::string autoSaveFolder(const std::string& folder, bool make) {
    std::error_code ec;
    fs::path chosen = folder.empty() ? fs::path(dataWritePath("AuSave")) : fs::path(folder);
    if (make && !fs::exists(chosen, ec)) fs::create_directories(chosen, ec);
    if (!fs::is_directory(chosen, ec)) chosen = chosen.parent_path();
    return chosen.string();
}

bool isAutoSaveCopyName(std::string_view leaf) {
    // mkstemp draws letters and digits.
    if (leaf.size() != 13 || !leaf.starts_with("~xl") || !leaf.ends_with(".tmp")) return false;
    return std::all_of(leaf.begin() + 3, leaf.begin() + 9, [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
}

std::string copyInfoPath(const std::string& copy) { return copy + ".info"; }

std::string copyInfoText(const ProcessOwner& keeper, const CopyOrigin& origin) {
    std::string text;
    auto line = [&text](std::string_view key, std::string_view value) {
        text.append(key).append(value).append("\n");
    };
    line(kTag, "");
    line("", oneLine(keeper.user));
    line("", oneLine(keeper.host));
    line("", std::to_string(keeper.pid));
    if (keeper.started != 0) line(kStarted, std::to_string(keeper.started));
    line(kName, printableText(origin.projectName));
    line(kFile, shownFileName(origin.budgetFile));
    return text;
}

bool parseCopyInfo(std::string_view text, ProcessOwner& keeper, CopyOrigin& origin) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    if (lines.size() < 4 || lines[0] != kTag) return false;
    ProcessOwner read;
    read.user = std::string(lines[1]);
    read.host = std::string(lines[2]);
    unsigned long long pid = 0;
    if (!parseDigits(lines[3], pid) || pid == 0 || pid > LONG_MAX) return false;
    read.pid = static_cast<long>(pid);
    CopyOrigin named;
    for (std::size_t i = 4; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (i == 4 && line.starts_with(kStarted)) {
            if (!parseDigits(line.substr(kStarted.size()), read.started)) return false;
        } else if (line.starts_with(kName)) {
            named.projectName = printableText(line.substr(kName.size()));
        } else if (line.starts_with(kFile)) {
            named.budgetFile = printableText(line.substr(kFile.size()));
        }
    }
    keeper = std::move(read);
    origin = std::move(named);
    return true;
}

bool writeCopyInfo(const std::string& copy, const CopyOrigin& origin) {
    try {
        writeFileSafely(copyInfoPath(copy), copyInfoText(thisProcess(), origin), FileAccess::OwnerOnly);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void removeCopy(const std::string& copy) {
    ::unlink(copy.c_str());
    ::unlink(copyInfoPath(copy).c_str());
}

std::vector<LeftCopy> copiesLeftBehind(const std::string& folder) {
    std::vector<LeftCopy> copies;
    EndedProcesses ended;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!isAutoSaveCopyName(it->path().filename().string())) continue;
        const std::string copy = it->path().string();
        struct stat st {};
        if (!isPlainFile(copy, st)) continue;
        LeftCopy left;
        if (!readInfo(copy, left.keeper, left.origin) || !isOwnCopy(st, copy, left.keeper)) continue;
        if (isThisProcess(left.keeper) || !ended.hasEnded(left.keeper)) continue;
        if (st.st_size == 0) {
            removeCopy(copy);
            continue;
        }
        left.path = copy;
        left.size = static_cast<std::uint64_t>(st.st_size);
        left.savedAt = static_cast<std::int64_t>(st.st_mtime);
        copies.push_back(std::move(left));
    }
    std::sort(copies.begin(), copies.end(), [](const LeftCopy& a, const LeftCopy& b) {
        return a.savedAt != b.savedAt ? a.savedAt > b.savedAt : a.path < b.path;
    });
    return copies;
}

bool isStillLeftBehind(const LeftCopy& copy) {
    struct stat st {};
    if (!isPlainFile(copy.path, st)) return false;
    ProcessOwner keeper;
    CopyOrigin origin;
    return readInfo(copy.path, keeper, origin) && isOwnCopy(st, copy.path, keeper) && sameProcess(keeper, copy.keeper) &&
           hasEnded(keeper);
}

bool deleteLeftCopy(const LeftCopy& copy, std::string& error) {
    if (!isStillLeftBehind(copy)) {
        error = "自动存盘副本[" + shownFileName(copy.path) + "]已不在，或者已被另一个LUMO打开，没有删除。";
        return false;
    }
    if (::unlink(copy.path.c_str()) != 0 && errno != ENOENT) {
        error = "无法删除自动存盘副本[" + shownFileName(copy.path) + "]: " + describeSystemError(errno);
        return false;
    }
    ::unlink(copyInfoPath(copy.path).c_str());
    removeStaleTemporaries(copy.path);
    removeStaleTemporaries(copyInfoPath(copy.path));
    return true;
}

}  // namespace lumo
