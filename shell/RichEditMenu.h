// The commands of the rich-text editors and of the format bar, the editor's right-button
// menu (menu 312) and the report parameters that a note can name as placeholders.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "fw/MenuTable.h"

namespace lumo {

inline constexpr int ID_FORMAT_BOLD = 32773;        // 粗体
inline constexpr int ID_FORMAT_ITALIC = 32775;      // 斜体
inline constexpr int ID_FORMAT_UNDERLINE = 32776;   // 下划线
inline constexpr int ID_FORMAT_STRIKEOUT = 32777;   // 删除线
inline constexpr int ID_FORMAT_COLOR = 32778;       // 文字颜色
inline constexpr int ID_FORMAT_ALIGN_LEFT = 32780;  // 左对齐
inline constexpr int ID_FORMAT_ALIGN_CENTER = 32781;  // 居中
inline constexpr int ID_FORMAT_ALIGN_RIGHT = 32782;   // 右对齐
inline constexpr int ID_FORMAT_BULLET = 32783;        // 项目符号
inline constexpr int ID_FORMAT_FONT = 32869;          // 字体...
inline constexpr int ID_RTF_IMPORT = 32850;           // 导入 RTF
inline constexpr int ID_RTF_EXPORT = 32851;           // 导出 RTF

// A report parameter that the notes may name as "[#name#]"; the report fills it in.
struct MacroField {
    int id;  // its command in the 宏变量 menu
    const char* name;
};

// The 18 report parameters, in the order of the 宏变量 menu.
const std::array<MacroField, 18>& macroFields();

// "[#name#]".
std::string placeholderFor(std::string_view name);

// The name of the macro command `id`, or nullptr when it is no macro command.
const char* macroFieldName(int id);

// Menu 312 "RichText右键": its one popup.
const fw::MenuItem& richEditMenu();

// Toolbar 129 of the notes page's format bar; its last two places (32784, 32785) hold
// the font name and size boxes.
const fw::ToolbarTable& formatToolbar();

}  // namespace lumo
