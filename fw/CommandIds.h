// Command ids that the framework itself gives a meaning to: the file, edit, view, print and
// window commands and the status-bar indicators. The program's own commands (32771 and up)
// are defined with its resources.
#pragma once

namespace fw {

// File
inline constexpr int ID_FILE_NEW = 57600;
inline constexpr int ID_FILE_OPEN = 57601;
inline constexpr int ID_FILE_CLOSE = 57602;
inline constexpr int ID_FILE_SAVE = 57603;
inline constexpr int ID_FILE_SAVE_AS = 57604;
inline constexpr int ID_FILE_PAGE_SETUP = 57605;
inline constexpr int ID_FILE_PRINT_SETUP = 57606;
inline constexpr int ID_FILE_PRINT = 57607;
inline constexpr int ID_FILE_PRINT_DIRECT = 57608;
inline constexpr int ID_FILE_PRINT_PREVIEW = 57609;
// The recent-file entries of the File menu; the first one also marks their place in a menu table.
inline constexpr int ID_FILE_MRU_FIRST = 57616;
inline constexpr int ID_FILE_MRU_LAST = 57631;

// Edit
inline constexpr int ID_EDIT_CLEAR = 57632;
inline constexpr int ID_EDIT_COPY = 57634;
inline constexpr int ID_EDIT_CUT = 57635;
inline constexpr int ID_EDIT_PASTE = 57637;
inline constexpr int ID_EDIT_SELECT_ALL = 57642;
inline constexpr int ID_EDIT_UNDO = 57643;

// Window: the budget windows in the main frame (Ctrl+F4 closes the active one, asking to
// save its budget when modified; Ctrl+F6 and Ctrl+Shift+F6 go to the next and previous
// one), and the areas inside one (F6 and Shift+F6 go from the tree to the content view and
// on to the open panes, and back).
inline constexpr int ID_WINDOW_CLOSE = 57660;
inline constexpr int ID_WINDOW_NEXT = 57661;
inline constexpr int ID_WINDOW_PREV = 57662;
inline constexpr int ID_NEXT_PANE = 57680;
inline constexpr int ID_PREV_PANE = 57681;

// Application
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_APP_EXIT = 57665;

// The tab client: the active window into the group before or after its own, or into a new
// group below (horizontal) or beside (vertical) its own.
inline constexpr int ID_TABGROUP_MOVE_PREVIOUS = 9420;
inline constexpr int ID_TABGROUP_MOVE_NEXT = 9421;
inline constexpr int ID_TABGROUP_NEW_HORIZONTAL = 9422;
inline constexpr int ID_TABGROUP_NEW_VERTICAL = 9423;

// View
inline constexpr int ID_VIEW_TOOLBAR = 59392;
inline constexpr int ID_VIEW_STATUS_BAR = 59393;

// Status-bar indicators: their panes show their text while their update handler enables them.
inline constexpr int ID_INDICATOR_CAPS = 59137;
inline constexpr int ID_INDICATOR_NUM = 59138;
inline constexpr int ID_INDICATOR_SCRL = 59139;

// Dialog results, also the answers of message boxes.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

}  // namespace fw
