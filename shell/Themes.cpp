/*
 * Maps themes between number, stored name and menu command through one table, and reads and writes
 * the chosen name in the settings file. Reading tries the user's file, then the program's, then
 * falls back to the default name; writing goes to the writable path only. The name read is
 * returned unchecked, so a caller still has to pass it through themeFromName(), which may find
 * nothing.
 */
#include "shell/Themes.h"

#include <cassert>
#include <filesystem>

#include "model/ProgramFolder.h"
#include "model/SettingsFile.h"
#include "res/CommandIds.h"

namespace lumo::shell {

namespace {

// The rows must stay in the order of their numbers, because themeInfo() uses the number as the
// index.
const ThemeInfo kThemes[kThemeCount] = {
    {kThemeOfficeXP, "OfficeXP", ID_THEME_OFFICEXP, false, 0xF7F6F3, 0xEBE8E4, 0xB6BDD2, 0xD8D5CE},
    {kThemeOffice2000, "Office2000", ID_THEME_OFFICE2000, false, 0xD4D0C8, 0xD4D0C8, 0x0A246A, 0xD4D0C8},
    {kThemeOffice2003, "Office2003", ID_THEME_OFFICE2003, false, 0xE3EFFF, 0xC3DAF9, 0xFFD68C, 0x7BA2E7},
    {kThemeNativeXP, "NativeWinXP", ID_THEME_NATIVEXP, true, 0, 0, 0, 0},
};

const char* const kSection = "interface";
const char* const kKey = "main";

// The value of the key in one file, nothing when the file or the key is missing.
std::optional<std::string> storedIn(const std::string& path) {
    std::error_code ec;
    // With the error code passed, a path that cannot be examined counts as missing instead of
    // throwing.
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    CSettingsFile file(4);
    if (file.Open(path, false, true) != 1) return std::nullopt;
    std::vector<std::string> keys;
    file.GetKeys(kSection, keys);
    if (keys.empty()) return std::nullopt;
    const std::string missing = "\n";  // no value of a settings line holds a line break
    std::string value = file.GetValue(kSection, kKey, missing);
    if (value == missing) return std::nullopt;
    return value;
}

}  // namespace

std::optional<int> themeFromName(std::string_view name) {
    for (const ThemeInfo& t : kThemes)
        if (name == t.name) return t.number;
    return std::nullopt;
}

std::optional<int> themeFromCommand(int commandId) {
    for (const ThemeInfo& t : kThemes)
        if (commandId == t.commandId) return t.number;
    return std::nullopt;
}

const ThemeInfo& themeInfo(int number) {
    assert(number >= 0 && number < kThemeCount);
    return kThemes[number];
}

std::string readStoredThemeName() {
    const std::string relative = "sysdata/sysset.dat";
    // Without a user data folder only the program's own file is asked.
    if (!GetUserDataDir().empty())
        if (auto value = storedIn(dataWritePath(relative))) return *value;
    if (auto value = storedIn(appPath(relative))) return *value;
    return kDefaultThemeName;
}

void storeTheme(int number) {
    const std::string path = dataWritePath("sysdata/sysset.dat");
    std::error_code ec;
    // An error here is not reported at this point; the write below is what tells the caller of a
    // failure.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    WriteSettingsValue(path, kSection, kKey, themeInfo(number).name);
}

}  // namespace lumo::shell
