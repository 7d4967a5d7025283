// The program's command ids: menus, toolbars, the budget window's commands and the row
// commands of the lists. The framework's own ids (file, edit, print, recent files) are in
// fw/CommandIds.h; the auto-save tick (87) is the model's (model/DocTimerList.h), and so are
// the commands the budget document handles itself (model/DocumentCommands.h).
#pragma once

#include "model/DocumentCommands.h"

namespace lumo {

inline constexpr int ID_REPORT_GENERATOR = 32771;  // 报表生成器
inline constexpr int ID_CALCULATE = 32774;         // 计算
inline constexpr int ID_FORMAT_FONTNAME = 32784;
inline constexpr int ID_FORMAT_FONTSIZE = 32785;
inline constexpr int ID_VIEW_COVER = 32798;
inline constexpr int ID_VIEW_TREE = 32804;              // 显示/隐藏目录
inline constexpr int ID_VIEW_NORM_LIBRARY = 32805;      // 定额库
inline constexpr int ID_VIEW_MATERIAL_LIBRARY = 32806;  // 装材库

// Row commands of the lists and pages.
inline constexpr int ID_RECORD_FIRST = 32808;
inline constexpr int ID_RECORD_PREV = 32809;
inline constexpr int ID_RECORD_NEXT = 32810;
inline constexpr int ID_RECORD_LAST = 32811;
inline constexpr int ID_RECORD_MOVE_UP = 32812;
inline constexpr int ID_RECORD_MOVE_DOWN = 32813;
inline constexpr int ID_RECORD_INSERT_BEFORE = 32814;
inline constexpr int ID_RECORD_INSERT_AFTER = 32815;
inline constexpr int ID_RECORD_COPY = 32816;
inline constexpr int ID_RECORD_DELETE_ALL = 32817;
inline constexpr int ID_RECORD_DELETE = 32818;
inline constexpr int ID_RECORD_NEW = 32827;
inline constexpr int ID_DATA_IMPORT = 32828;
inline constexpr int ID_DATA_EXPORT = 32830;
inline constexpr int ID_GRID_SETTINGS = 32901;

inline constexpr int ID_APPLY_NORM = 32819;       // 套用定额
inline constexpr int ID_SELECT_MATERIAL = 32820;  // 选择装材
inline constexpr int ID_REPORT_PRINT = 32845;     // 打印报表...
inline constexpr int ID_SAME_SCREEN_MATERIAL = 32846;
inline constexpr int ID_SAME_SCREEN_FEE = 32849;

// The rich-text editors' commands: the right-button menu of the notes and the format bar.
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

// Document commands besides those of model/DocumentCommands.h.
inline constexpr int ID_VIEW_NORM_EDITOR = 32875;

// Main frame: interface themes, tab layout, help, customisation.
inline constexpr int ID_THEME_OFFICE2000 = 32877;
inline constexpr int ID_THEME_OFFICEXP = 32878;
inline constexpr int ID_THEME_OFFICE2003 = 32879;
inline constexpr int ID_THEME_NATIVEXP = 32880;
inline constexpr int ID_TABS_VERTICAL = 32883;
inline constexpr int ID_TABS_HORIZONTAL = 32884;
inline constexpr int ID_TABS_MERGE = 32885;
inline constexpr int ID_HELP_MANUAL = 32886;
inline constexpr int ID_HELP_HOME_PAGE = 32887;
inline constexpr int ID_HELP_MAIL = 32888;
inline constexpr int ID_WELCOME = 32898;
inline constexpr int ID_CUSTOMIZE = 35001;

}  // namespace lumo
