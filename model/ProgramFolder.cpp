#include "ProgramFolder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace lumo {

std::string GetAppDir() {
    if (const char* home = std::getenv("LUMO_HOME"); home && *home) return home;
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path(ec).string();
    return exe.parent_path().string();
}

std::string appPath(std::string_view relative) {
    std::filesystem::path rel{std::string(relative)};
    return (std::filesystem::path(GetAppDir()) / rel.relative_path()).string();
}

}  // namespace lumo
