// The shell's dialog and control ids: the numbers of the document dialogs, the About box
// and the print view, and of their controls.
#pragma once

namespace lumo::shell {

// Dialogs and forms.
inline constexpr int IDD_VORD_FORM = 100;      // the print view's empty form
inline constexpr int IDD_ABOUTBOX = 102;       // 关于
inline constexpr int IDD_NEW_DOC = 315;        // 新建文档
inline constexpr int IDD_PASSWORD = 317;       // 密码
inline constexpr int IDD_DOC_PASSWORD = 318;   // 文档密码设置
inline constexpr int IDD_DEFAULT_LIBS = 319;   // 默认库设置
inline constexpr int IDD_WELCOME = 329;        // the welcome picture
inline constexpr int IDD_TEMPLET_SAVE = 356;   // 另存为模板
inline constexpr int IDD_CUSTOMIZE = 357;      // 自定义: the toolbars shown and what they hold
inline constexpr int IDD_CONCRETE = 354;       // 混凝土换算参数
inline constexpr int IDD_GRID_LAYOUT = 337;    // 表格布局设置

// New budget.
inline constexpr int IDC_PROJECT_NAME = 1010;
inline constexpr int IDC_VOLTAGE = 1012;
inline constexpr int IDC_COST_TYPE = 1020;
inline constexpr int IDC_SEARCH_NUMBER = 1023;
inline constexpr int IDC_DOC_TYPE = 1024;
inline constexpr int IDC_NORM_LIBRARY = 1025;
inline constexpr int IDC_MATERIAL_LIBRARY = 1026;
inline constexpr int IDC_EQUIPMENT_LIBRARY = 1027;
inline constexpr int IDC_TEMPLATE_TEXT = 1673;
inline constexpr int IDC_TEMPLATE_LIST = 1715;

// Passwords and templates.
inline constexpr int IDC_PASSWORD = 1718;
inline constexpr int IDC_PASSWORD_CONFIRM = 1720;
inline constexpr int IDC_PASSWORD_CLEAR = 4;  // 清除
inline constexpr int IDC_TEMPLATE_NAME = 1782;

// Concrete conversion: the two radios of each group.
inline constexpr int IDC_LOSSES_OTHER = 1781;
inline constexpr int IDC_LOSSES_MOUNTAIN = 1779;
inline constexpr int IDC_SAND_YELLOW = 1780;
inline constexpr int IDC_SAND_NATURAL = 1330;
inline constexpr int IDC_WATER_MIX = 1333;
inline constexpr int IDC_WATER_500 = 1332;

// Grid layout settings: the buttons beside the layout grid, the grid and the grid list.
inline constexpr int IDC_LAYOUT_MOVE_UP = 3;     // 上移
inline constexpr int IDC_LAYOUT_MOVE_DOWN = 4;   // 下移
inline constexpr int IDC_LAYOUT_RELOAD = 5;      // 重新载入布局
inline constexpr int IDC_LAYOUT_RELOAD_ALL = 6;  // 全部重新载入
inline constexpr int IDC_LAYOUT_GRID = 1757;
inline constexpr int IDC_GRID_LIST = 1758;

// About: the three links.
inline constexpr int IDC_LINK_MAIL = 1632;
inline constexpr int IDC_LINK_MAIL2 = 1633;
inline constexpr int IDC_LINK_WEB = 1634;

// Customise: one check box per toolbar from here on, and the reset button.
inline constexpr int IDC_TOOLBAR_FIRST = 1900;
inline constexpr int IDC_TOOLBAR_RESET = 1899;
// Customise, the commands page: the categories, their commands, the bars with their items,
// and the buttons 开始一组 and 删除.
inline constexpr int IDC_CUSTOMIZE_CATEGORIES = 1890;
inline constexpr int IDC_CUSTOMIZE_COMMANDS = 1891;
inline constexpr int IDC_CUSTOMIZE_BARS = 1892;
inline constexpr int IDC_CUSTOMIZE_GROUP = 1893;
inline constexpr int IDC_CUSTOMIZE_REMOVE = 1894;

// The window switch bar and its drop button.
inline constexpr int ID_SWITCHER_BAR = 88;
inline constexpr int IDC_SWITCHER_MORE = 20001;

}  // namespace lumo::shell
