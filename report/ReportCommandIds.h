// Command and control ids of the report windows.
#pragma once

namespace report {

// The preview's toolbar, with the framework's preview command numbers.
inline constexpr int ID_PREVIEW_CLOSE = 58112;
inline constexpr int ID_PREVIEW_NUMPAGE = 58113;  // one page or two
inline constexpr int ID_PREVIEW_NEXT = 58114;
inline constexpr int ID_PREVIEW_PREV = 58115;
inline constexpr int ID_PREVIEW_PRINT = 58116;
inline constexpr int ID_PREVIEW_ZOOMIN = 58117;
inline constexpr int ID_PREVIEW_ZOOMOUT = 58118;
inline constexpr int ID_PREVIEW_FIRST = 58119;
inline constexpr int ID_PREVIEW_LAST = 58120;
inline constexpr int IDC_PREVIEW_PAGE_TEXT = 1411;

// The preview dialog and the designer dialog: the page (the designer proper), the explorer
// and the inspector; the rich-text editor of a rich-text box.
inline constexpr int IDD_REPORT_PREVIEW = 310;
inline constexpr int IDD_REPORT_DESIGNER = 324;
inline constexpr int IDD_DESIGNER_RICH_TEXT = 325;
inline constexpr int IDC_DESIGNER_PAGE = 1011;
inline constexpr int IDC_DESIGNER_EXPLORER = 1012;
inline constexpr int IDC_DESIGNER_INSPECTOR = 1013;
inline constexpr int IDC_DESIGNER_DISCARD = 1016;  // 取消: closes and leaves the report as it was
inline constexpr int IDC_DESIGNER_RICH_EDIT = 1017;

// The designer's commands.
inline constexpr int ID_DESIGNER_ADD_PARAMETER = 33201;
inline constexpr int ID_DESIGNER_ADD_FIELD = 33202;
inline constexpr int ID_DESIGNER_ADD_COLUMN = 33203;
inline constexpr int ID_DESIGNER_ADD_GROUP = 33204;
inline constexpr int ID_DESIGNER_ADD_TEXT = 33205;
inline constexpr int ID_DESIGNER_ADD_FIELD_BOX = 33206;
inline constexpr int ID_DESIGNER_ADD_PARAMETER_BOX = 33207;
inline constexpr int ID_DESIGNER_ADD_LINE = 33208;
inline constexpr int ID_DESIGNER_ADD_RICH_TEXT = 33209;
inline constexpr int ID_DESIGNER_ADD_PAGE_NUMBER = 33210;
inline constexpr int ID_DESIGNER_REMOVE = 33211;
inline constexpr int ID_DESIGNER_MOVE_LEFT = 33212;
inline constexpr int ID_DESIGNER_MOVE_RIGHT = 33213;
inline constexpr int ID_DESIGNER_ZOOM_IN = 33214;
inline constexpr int ID_DESIGNER_ZOOM_OUT = 33215;

}  // namespace report
