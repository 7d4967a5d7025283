/*
 * Holds the fixed tables that describe the main frame's menus, toolbars, shortcuts and command
 * texts, and hands them to a frame. The tables are tied together by command id: a menu item, a
 * toolbar button, a shortcut and a prompt belong to the same command when they carry the same id.
 * Each public table is built on first use and then kept, so callers may hold its address.
 * loadMainFrame passes them on during start-up, while createGridRowMenu turns one table into a
 * popup on request. A new command therefore usually needs an entry in several tables here.
 */
#include "res/Resources.h"

#include <QAction>
#include <QMenu>
#include <QString>

#include "fw/CommandBars.h"
#include "fw/CommandIds.h"
#include "fw/MainFrameBase.h"
#include "res/CommandIds.h"
#include "res/CommandImages.h"

namespace lumo::res {

using fw::MenuItem;
using fw::popup;
using fw::separator;

namespace {

// Returned by value, so each of the two menu tables that include it holds its own copy. The access
// keys 2, X, 3 and N differ from one another, and its own title takes T in the View menu around
// it; a new theme needs a letter not yet used here.
MenuItem themesMenu() {
    return popup("界面方案(&T)", {{ID_THEME_OFFICE2000, "Office &2000"},
                                {ID_THEME_OFFICEXP, "Office &XP"},
                                {ID_THEME_OFFICE2003, "Office 200&3"},
                                {ID_THEME_NATIVEXP, "&Native XP"}});
}

// Its title takes W in the surrounding View menu, and its items take N, T and C. T may be used
// here and by the themes title as well, because access keys need to differ only within one menu.
MenuItem tabsMenu() {
    return popup("窗口标签(&W)", {{ID_TABS_VERTICAL, "垂直(&N)"}, {ID_TABS_HORIZONTAL, "水平(&T)"}, {ID_TABS_MERGE, "合并(&C)"}});
}

// Shared by the main and the document menu, so a change here shows in both. Only the About item
// has an access key.
MenuItem helpMenu() {
    return popup("帮助(&H)", {{ID_HELP_MANUAL, "操作手册"},
                             {ID_HELP_HOME_PAGE, "产品主页"},
                             {ID_HELP_MAIL, "电子邮箱"},
                             {ID_WELCOME, "欢迎辞"},
                             separator(),
                             {fw::ID_APP_ABOUT, "关于 Lumo(&A)..."}});
}

}  // namespace

// The short menu has no save, close, print or record commands. Callers pass and compare its
// address, not its contents, so it has to stay one object that outlives the frame.
const fw::MenuTable& mainMenu() {
    // The static is filled on the first call and the same object comes back afterwards. A plain
    // local would leave the frame with a pointer to a destroyed table.
    static const fw::MenuTable menu = {
        popup("文件(&F)", {{fw::ID_FILE_NEW, "新建(&N)"},
                           {fw::ID_FILE_OPEN, "打开(&O)..."},
                           separator(),
                           {fw::ID_FILE_PRINT_SETUP, "打印设置(&R)..."},
                           separator(),
                           {fw::ID_FILE_MRU_FIRST, "最近文件"},
                           separator(),
                           {fw::ID_APP_EXIT, "退出(&X)"}}),
        popup("查看(&V)", {themesMenu(), tabsMenu(), separator(), {ID_CUSTOMIZE, "自定义(&C)..."}}),
        helpMenu(),
    };
    return menu;
}

// The full menu, which also serves as the list of command categories, so a command added here
// becomes available there too.
const fw::MenuTable& documentMenu() {
    // The View menu's own letters D, N, M, E, S, F and C must also stay clear of T and W, which
    // come in with themesMenu and tabsMenu. MainFrameTest walks the View, Record and Report menus,
    // sub-menus included, and fails on a missing or repeated key.
    static const fw::MenuTable menu = {
        popup("文件(&F)", {{fw::ID_FILE_NEW, "新建(&N)"},
                           {fw::ID_FILE_OPEN, "打开(&O)..."},
                           {fw::ID_FILE_CLOSE, "关闭(&C)"},
                           {fw::ID_FILE_SAVE, "保存(&S)"},
                           {fw::ID_FILE_SAVE_AS, "另存为(&A)..."},
                           {ID_DOC_SAVE_TEMPLATE, "另存为模板..."},
                           separator(),
                           {ID_DOC_PASSWORD, "设置密码..."},
                           {ID_DOC_DEFAULT_LIBS, "默认库..."},
                           separator(),
                           {fw::ID_FILE_PRINT, "打印(&P)..."},
                           {fw::ID_FILE_PRINT_PREVIEW, "打印预览(&V)"},
                           {fw::ID_FILE_PRINT_SETUP, "打印设置(&R)..."},
                           separator(),
                           {fw::ID_FILE_MRU_FIRST, "最近文件"},
                           separator(),
                           {fw::ID_APP_EXIT, "退出(&X)"}}),
        popup("编辑(&E)", {{fw::ID_EDIT_CUT, "剪切(&T)"}, {fw::ID_EDIT_COPY, "复制(&C)"}, {fw::ID_EDIT_PASTE, "粘贴(&P)"}}),
        popup("查看(&V)", {{ID_VIEW_TREE, "显示/隐藏目录(&D)"},
                           separator(),
                           {ID_VIEW_NORM_LIBRARY, "定额库(&N)"},
                           {ID_VIEW_MATERIAL_LIBRARY, "装材库(&M)"},
                           {ID_VIEW_NORM_EDITOR, "定额编辑器(&E)"},
                           separator(),
                           {ID_SAME_SCREEN_MATERIAL, "同屏显示[装材]窗口(&S)"},
                           {ID_SAME_SCREEN_FEE, "同屏显示[取费计算]窗口(&F)"},
                           separator(),
                           themesMenu(),
                           tabsMenu(),
                           {ID_CUSTOMIZE, "自定义(&C)..."}}),
        // Each item has its own key, so Alt+R and a letter reach the same command whatever
        // the row commands that are disabled at the moment.
        popup("记录(&R)", {{ID_RECORD_FIRST, "第一行(&F)"},
                           {ID_RECORD_PREV, "上一行(&P)"},
                           {ID_RECORD_NEXT, "下一行(&N)"},
                           {ID_RECORD_LAST, "最后一行(&L)"},
                           separator(),
                           {ID_RECORD_MOVE_UP, "上移(&U)"},
                           {ID_RECORD_MOVE_DOWN, "下移(&O)"},
                           separator(),
                           {ID_RECORD_NEW, "新增(&A)"},
                           {ID_RECORD_INSERT_BEFORE, "前插(&B)"},
                           {ID_RECORD_INSERT_AFTER, "后插(&T)"},
                           {ID_RECORD_COPY, "复制记录(&C)"},
                           separator(),
                           {ID_RECORD_DELETE, "删除记录(&D)"},
                           {ID_RECORD_DELETE_ALL, "全部删除(&E)"},
                           separator(),
                           {ID_DATA_IMPORT, "导入(&I)"},
                           {ID_DATA_EXPORT, "导出(&X)"},
                           separator(),
                           {ID_GRID_SETTINGS, "设置表格(&S)"}}),
        popup("工具(&T)", {{ID_CALCULATE, "计算"}, {ID_APPLY_NORM, "套用定额"}, {ID_SELECT_MATERIAL, "选择装材"}}),
        popup("报表(&P)", {{ID_REPORT_PRINT, "打印报表(&P)..."}, {ID_REPORT_GENERATOR, "报表生成器(&G)"}}),
        helpMenu(),
    };
    return menu;
}

// A flat table without sub-menus. It offers the Record menu's commands except the grid settings,
// in a different order and without access keys. CommandImagesTest expects a drawing for each
// command listed.
const fw::MenuTable& gridRowMenu() {
    static const fw::MenuTable items = {
        {ID_RECORD_NEW, "新增"},
        {ID_RECORD_INSERT_BEFORE, "前插"},
        {ID_RECORD_INSERT_AFTER, "后插"},
        {ID_RECORD_COPY, "复制记录"},
        separator(),
        {ID_RECORD_DELETE, "删除记录"},
        {ID_RECORD_DELETE_ALL, "全部删除"},
        separator(),
        {ID_RECORD_MOVE_UP, "上移"},
        {ID_RECORD_MOVE_DOWN, "下移"},
        separator(),
        {ID_RECORD_FIRST, "第一行"},
        {ID_RECORD_PREV, "上一行"},
        {ID_RECORD_NEXT, "下一行"},
        {ID_RECORD_LAST, "最后一行"},
        separator(),
        {ID_DATA_IMPORT, "导入"},
        {ID_DATA_EXPORT, "导出"},
    };
    return items;
}

// The caller owns the popup when `parent` is null and must then delete it, as the test does with a
// unique_ptr. `enabled` must hold a function, since calling an empty std::function throws.
QMenu* createGridRowMenu(QWidget* parent, const std::function<bool(int id)>& enabled) {
    // The images come from the same commandIcon function that loadMainFrame gives to the command
    // bars, so a command looks the same in this popup and on a toolbar.
    QMenu* menu = fw::createPopupMenu(gridRowMenu(), parent, &commandIcon);
    // An id of 0 means the action carries no command, as with a separator, so `enabled` is not
    // asked about it. The answers are taken once, here; a menu kept for later would show old
    // states, so build a new one for each showing.
    for (QAction* a : menu->actions())
        if (const int id = fw::CommandBars::commandOf(a)) a->setEnabled(enabled(id));
    return menu;
}

// Returns the very object documentMenu keeps, not a copy, so both functions give the same address.
const fw::MenuTable& commandCategories() { return documentMenu(); }

const fw::ToolbarTable& standardToolbar() {
    // A 0 in the id list is a separator: this bar has 15 commands in five groups, divided by four
    // zeros. Each id needs a drawing in CommandImages and an entry in commandStrings, because the
    // tests reject a button without an icon, tooltip or status text.
    static const fw::ToolbarTable bar = {
        "常用工具栏(&N)",
        {fw::ID_FILE_NEW, fw::ID_FILE_OPEN, fw::ID_FILE_SAVE, ID_CALCULATE, ID_REPORT_PRINT, 0,               //
         ID_APPLY_NORM, ID_SELECT_MATERIAL, ID_VIEW_NORM_EDITOR, 0,                                          //
         ID_VIEW_TREE, ID_SAME_SCREEN_FEE, ID_SAME_SCREEN_MATERIAL, 0,                                       //
         ID_TABS_VERTICAL, ID_TABS_HORIZONTAL, ID_TABS_MERGE, 0,                                             //
         fw::ID_APP_ABOUT},
        kStandardToolbarId};
    return bar;
}

const fw::ToolbarTable& maintenanceToolbar() {
    // Deleting all records stands alone in the last group, away from deleting one. The 14 commands
    // and 3 zeros make the 17 actions that MainFrameTest counts, so adding a button means changing
    // that number.
    static const fw::ToolbarTable bar = {
        "维护工具栏(&E)",
        {ID_RECORD_FIRST, ID_RECORD_PREV, ID_RECORD_NEXT, ID_RECORD_LAST, ID_RECORD_MOVE_UP, ID_RECORD_MOVE_DOWN, 0,  //
         ID_RECORD_NEW, ID_RECORD_INSERT_BEFORE, ID_RECORD_INSERT_AFTER, ID_RECORD_COPY, ID_RECORD_DELETE, 0,       //
         ID_DATA_IMPORT, ID_DATA_EXPORT, 0,                                                                      //
         ID_RECORD_DELETE_ALL},
        kMaintenanceToolbarId};
    return bar;
}

const std::vector<fw::Accelerator>& accelerators() {
    // The window and pane commands appear in neither menu nor on a toolbar, so within these tables
    // their shortcuts are the only way to reach them.
    static const std::vector<fw::Accelerator> keys = {
        {fw::ID_FILE_NEW, "Ctrl+N"},  {fw::ID_FILE_OPEN, "Ctrl+O"}, {fw::ID_FILE_SAVE, "Ctrl+S"},
        {fw::ID_FILE_PRINT, "Ctrl+P"}, {fw::ID_EDIT_CUT, "Ctrl+X"},  {fw::ID_EDIT_COPY, "Ctrl+C"},
        {fw::ID_EDIT_PASTE, "Ctrl+V"},
        // The window keys: Ctrl+F4 closes the budget window (Ctrl+W, the tab's own key, too),
        // Ctrl+F6 and Ctrl+Shift+F6 go to the next and previous one, F6 and Shift+F6 from
        // the tree to the content view and the open panes and back.
        {fw::ID_WINDOW_CLOSE, "Ctrl+F4"}, {fw::ID_WINDOW_NEXT, "Ctrl+F6"}, {fw::ID_WINDOW_PREV, "Ctrl+Shift+F6"},
        {fw::ID_NEXT_PANE, "F6"}, {fw::ID_PREV_PANE, "Shift+F6"},
    };
    return keys;
}

const fw::StringTable& commandStrings() {
    // A text is the long status prompt, a line break, then the short name: for ID_CALCULATE,
    // "计算整个预算" and "计算". The recent-file entries and the indicators have no second part. The
    // recent files use four consecutive ids, ID_FILE_MRU_FIRST to +3, each with its own entry,
    // although the menus list only the first.
    static const fw::StringTable strings = {
        {fw::ID_FILE_NEW, "建立新的预算文档\n新建"},
        {fw::ID_FILE_OPEN, "打开已有的预算文档\n打开"},
        {fw::ID_FILE_CLOSE, "关闭当前的预算文档\n关闭"},
        {fw::ID_FILE_SAVE, "保存当前的预算文档\n保存"},
        {fw::ID_FILE_SAVE_AS, "以新的文件名保存当前的预算文档\n另存为"},
        {fw::ID_FILE_PRINT_SETUP, "选择打印机和纸张\n打印设置"},
        {fw::ID_FILE_PRINT, "打印当前视图\n打印"},
        {fw::ID_FILE_PRINT_PREVIEW, "预览打印效果\n打印预览"},
        {fw::ID_WINDOW_CLOSE, "关闭当前的预算窗口\n关闭窗口"},
        {fw::ID_WINDOW_NEXT, "切换到下一个预算窗口\n下一窗口"},
        {fw::ID_WINDOW_PREV, "切换到上一个预算窗口\n上一窗口"},
        {fw::ID_NEXT_PANE, "切换到下一个窗格\n下一窗格"},
        {fw::ID_PREV_PANE, "切换到上一个窗格\n上一窗格"},
        {fw::ID_FILE_MRU_FIRST, "打开最近使用的文档"},
        {fw::ID_FILE_MRU_FIRST + 1, "打开最近使用的文档"},
        {fw::ID_FILE_MRU_FIRST + 2, "打开最近使用的文档"},
        {fw::ID_FILE_MRU_FIRST + 3, "打开最近使用的文档"},
        {fw::ID_APP_EXIT, "退出程序，并提示保存文档\n退出"},
        {fw::ID_APP_ABOUT, "显示程序信息和版本号\n关于"},
        {fw::ID_EDIT_CUT, "剪切选定内容并放到剪贴板上\n剪切"},
        {fw::ID_EDIT_COPY, "复制选定内容并放到剪贴板上\n复制"},
        {fw::ID_EDIT_PASTE, "粘贴剪贴板上的内容\n粘贴"},
        {fw::ID_INDICATOR_CAPS, "大写"},
        {fw::ID_INDICATOR_NUM, "数字"},
        {fw::ID_INDICATOR_SCRL, "滚动"},
        {ID_REPORT_GENERATOR, "设计报表的格式\n报表生成器"},
        {ID_CALCULATE, "计算整个预算\n计算"},
        {ID_VIEW_TREE, "显示或隐藏左侧的目录\n显示/隐藏目录"},
        {ID_VIEW_NORM_LIBRARY, "显示或关闭定额库\n定额库"},
        {ID_VIEW_MATERIAL_LIBRARY, "显示或关闭装材库\n装材库"},
        {ID_RECORD_FIRST, "移到第一行\n第一行"},
        {ID_RECORD_PREV, "移到上一行\n上一行"},
        {ID_RECORD_NEXT, "移到下一行\n下一行"},
        {ID_RECORD_LAST, "移到最后一行\n最后一行"},
        {ID_RECORD_MOVE_UP, "把当前行上移一行\n上移"},
        {ID_RECORD_MOVE_DOWN, "把当前行下移一行\n下移"},
        {ID_RECORD_INSERT_BEFORE, "在当前行之前插入一行\n前插"},
        {ID_RECORD_INSERT_AFTER, "在当前行之后插入一行\n后插"},
        {ID_RECORD_COPY, "复制当前记录\n复制记录"},
        {ID_RECORD_DELETE_ALL, "删除全部记录\n全部删除"},
        {ID_RECORD_DELETE, "删除当前记录\n删除记录"},
        {ID_RECORD_NEW, "在末尾增加一条记录\n新增"},
        {ID_DATA_IMPORT, "从文件导入数据\n导入"},
        {ID_DATA_EXPORT, "把数据导出到文件\n导出"},
        {ID_GRID_SETTINGS, "设置表格的列\n设置表格"},
        {ID_APPLY_NORM, "从定额库套用定额\n套用定额"},
        {ID_SELECT_MATERIAL, "从装材库选择装置性材料\n选择装材"},
        {ID_REPORT_PRINT, "打印预算报表\n打印报表"},
        {ID_SAME_SCREEN_MATERIAL, "在下方同屏显示本项目的装材表\n同屏显示[装材]窗口"},
        {ID_SAME_SCREEN_FEE, "在下方同屏显示本项目的取费计算\n同屏显示[取费计算]窗口"},
        {ID_DOC_PASSWORD, "设置或清除文档密码\n设置密码"},
        {ID_DOC_DEFAULT_LIBS, "设置文档的默认定额库和装材库\n默认库"},
        {ID_DOC_SAVE_TEMPLATE, "把当前文档保存为预算模板\n另存为模板"},
        {ID_VIEW_NORM_EDITOR, "显示或关闭定额编辑器\n定额编辑器"},
        {ID_THEME_OFFICE2000, "使用 Office 2000 界面方案\nOffice 2000"},
        {ID_THEME_OFFICEXP, "使用 Office XP 界面方案\nOffice XP"},
        {ID_THEME_OFFICE2003, "使用 Office 2003 界面方案\nOffice 2003"},
        {ID_THEME_NATIVEXP, "使用 Windows XP 界面方案\nNative XP"},
        {ID_TABS_VERTICAL, "把文档标签垂直排列\n垂直"},
        {ID_TABS_HORIZONTAL, "把文档标签水平排列\n水平"},
        {ID_TABS_MERGE, "合并文档标签组\n合并"},
        {ID_HELP_MANUAL, "打开操作手册\n操作手册"},
        {ID_HELP_HOME_PAGE, "访问产品主页\n产品主页"},
        {ID_HELP_MAIL, "给我们发送电子邮件\n电子邮箱"},
        {ID_WELCOME, "显示欢迎辞\n欢迎辞"},
        {ID_CUSTOMIZE, "自定义工具栏和菜单\n自定义"},
    };
    return strings;
}

// Expects a frame that has not been loaded before, since it adds bars to it. It attaches no
// command handlers, so commands such as ID_CALCULATE stay disabled until something else handles
// them.
void loadMainFrame(fw::MainFrameBase& frame) {
    // The title is a narrow string holding Chinese text, so it is decoded explicitly as UTF-8.
    frame.setAppTitle(QString::fromUtf8(kMainTitle));
    frame.setStrings(&commandStrings());
    frame.commandBars().setImages(&commandIcon);
    // Both menu bars are registered, each under its own id and a name for the user. Menu bar 128
    // and the standard toolbar share the number 128, so an id identifies a bar only together with
    // its kind.
    frame.commandBars().addMenuBar(kMainMenuId, "菜单栏（未打开预算时）", &mainMenu());
    frame.commandBars().addMenuBar(kDocumentTemplateId, "菜单栏（预算窗口）", &documentMenu());
    // Selects the short menu by the same address that was registered above.
    frame.setDefaultMenu(&mainMenu());
    // The order of these two calls matters: MainFrameTest expects the standard toolbar first and
    // the maintenance toolbar second.
    frame.commandBars().addToolBar(standardToolbar());
    frame.commandBars().addToolBar(maintenanceToolbar());
    frame.commandBars().setAccelerators(accelerators());
    // Three ids give three status-bar labels. They stay empty until a handler enables them.
    frame.setStatusIndicators({fw::ID_INDICATOR_CAPS, fw::ID_INDICATOR_NUM, fw::ID_INDICATOR_SCRL});
}

}  // namespace lumo::res
