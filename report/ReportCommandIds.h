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

// The preview dialog and the designer dialog.
inline constexpr int IDD_REPORT_PREVIEW = 310;
inline constexpr int IDD_REPORT_DESIGNER = 324;
inline constexpr int IDC_DESIGNER_TABLE = 1011;

}  // namespace report
