// The program's resources that are tables: the menus, toolbars and shortcuts of the main
// frame and of the budget windows, the texts of the commands, and the document string.
#pragma once

#include <functional>
#include <vector>

#include "fw/MenuTable.h"
#include "fw/StringTable.h"

class QMenu;
class QWidget;

namespace fw {
class MainFrameBase;
}

namespace lumo::res {

// Title of the main window (string 128).
inline constexpr const char* kMainTitle = "LUMO2006电力造价";
// The document string of the budget template (999): window title, document name, new-file
// name, filter, extension, file type id and name.
inline constexpr const char* kDocumentString =
    "\n电力造价文件\nLUMO\nLUMO电力造价文件 (*.lmo)\n.lmo\nLUMO电力造价文件\nLUMO电力造价文件";
inline constexpr int kDocumentTemplateId = 999;

// Menu 128, shown while no budget window is open, and menu 999 of the budget windows.
inline constexpr int kMainMenuId = 128;
const fw::MenuTable& mainMenu();
const fw::MenuTable& documentMenu();

// Menu 295 "Grid RClick": the right-button menu of the lists, with the row commands, import
// and export, and the images of toolbar 289.
const fw::MenuTable& gridRowMenu();
// The menu 295 as a popup, each command enabled as `enabled` says; the caller runs the
// chosen command (fw::CommandBars::commandOf).
QMenu* createGridRowMenu(QWidget* parent, const std::function<bool(int id)>& enabled);

// Toolbar 128 "常用工具栏(&N)" and toolbar 289 "维护工具栏(&E)".
inline constexpr int kStandardToolbarId = 128;
inline constexpr int kMaintenanceToolbarId = 289;
const fw::ToolbarTable& standardToolbar();
const fw::ToolbarTable& maintenanceToolbar();

// Accelerators 128.
const std::vector<fw::Accelerator>& accelerators();

// The status prompt and tooltip of every command, and the texts of the status-bar
// indicators.
const fw::StringTable& commandStrings();

// Menu 129: the categories of the customisation's commands page (its menus) and its built-in
// menus: the menus of the budget windows, which hold every command of the program.
const fw::MenuTable& commandCategories();

// Loads the main frame from resource 128: title, menu, both toolbars (the second docked
// right after the first), shortcuts, command texts, the commands' images and the
// status-bar indicators; both toolbars and both menus can be customised.
void loadMainFrame(fw::MainFrameBase& frame);

}  // namespace lumo::res
