// The four interface themes of the main frame: their stored names (key main of section
// interface of sysset.dat), their numbers and menu commands, and the colours the window
// draws them with. The widgets apply a theme; which theme, and where it is stored, is
// decided here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumo::shell {

// The theme numbers: 0 Office XP, 1 Office 2000, 2 Office 2003, 3 native.
inline constexpr int kThemeOfficeXP = 0;
inline constexpr int kThemeOffice2000 = 1;
inline constexpr int kThemeOffice2003 = 2;
inline constexpr int kThemeNativeXP = 3;
inline constexpr int kThemeCount = 4;
// The theme in force before the stored one is applied.
inline constexpr int kInitialTheme = kThemeOffice2000;
// What an absent key reads as.
inline constexpr const char* kDefaultThemeName = "OfficeXP";

struct ThemeInfo {
    int number;
    const char* name;   // as stored: "OfficeXP", "Office2000", "Office2003", "NativeWinXP"
    int commandId;      // the menu command that chooses it
    bool nativeStyle;   // the desktop's own style and colours instead of the colours below
    // Colours as 0xRRGGBB: window background, buttons and bars, selection, menu and bar
    // gradient end.
    std::uint32_t window, button, highlight, barEnd;
};

// The theme of a stored name (exact, as the names are written); nothing for another name.
std::optional<int> themeFromName(std::string_view name);
// The theme of a menu command; nothing for another command.
std::optional<int> themeFromCommand(int commandId);
// The theme's description; `number` must be 0 to 3.
const ThemeInfo& themeInfo(int number);

// The stored theme name: the user's sysset.dat first, then the program's; "OfficeXP" when
// neither has the key or the files cannot be read.
std::string readStoredThemeName();
// Writes the theme's name to the sysset.dat the program may write; throws FileError with
// the reason when it cannot.
void storeTheme(int number);

}  // namespace lumo::shell
