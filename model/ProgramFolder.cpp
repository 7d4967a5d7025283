/*
 * Resolves the folders for program data and turns relative names into full paths. Reads try the
 * user's folder first and fall back to the program folder; writes go to one folder without looking
 * at the disk. The user's folder is a process-wide setting, so set it before asking for paths.
 */
#include "model/ProgramFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace lumo {

namespace {

std::string g_userDataDir;

// Dropping the root keeps "/a.dat" below the folder; joined as it stands, an absolute path would
// replace the folder.
std::string below(const std::string& folder, std::string_view relative) {
    std::filesystem::path rel{std::string(relative)};
    return (std::filesystem::path(folder) / rel.relative_path()).string();
}

}  // namespace

std::string GetAppDir() {
    if (const char* home = std::getenv("LUMO_HOME"); home && *home) return home;
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path(ec).string();
    return ProgramDataDir(exe.parent_path().string());
}

std::string ProgramDataDir(const std::string& executableFolder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path folder(executableFolder);
    if (fs::is_directory(folder / "sysdata", ec)) return executableFolder;
    // For /usr/bin the parent is /usr, giving /usr/share/lumo.
    const fs::path installed = (folder.parent_path() / "share" / "lumo").lexically_normal();
    if (fs::is_directory(installed / "sysdata", ec)) return installed.string();
    return executableFolder;
}

std::string appPath(std::string_view relative) { return below(GetAppDir(), relative); }

void SetUserDataDir(std::string folder) { g_userDataDir = std::move(folder); }

const std::string& GetUserDataDir() { return g_userDataDir; }

std::string dataReadPath(std::string_view relative) {
    if (!g_userDataDir.empty()) {
        std::string user = below(g_userDataDir, relative);
        std::error_code ec;
        // A failed check counts as no user copy, so the program folder's path is returned.
        if (std::filesystem::exists(user, ec)) return user;
    }
    return appPath(relative);
}

std::string dataWritePath(std::string_view relative) {
    return g_userDataDir.empty() ? appPath(relative) : below(g_userDataDir, relative);
}

}  // namespace lumo
