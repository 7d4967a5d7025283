// How every grid of the program looks on Linux, decided once for all forms.
//
// The font is Noto Sans CJK SC (Debian's fonts-noto-cjk) at 12 pixels: the 9-point UI
// font of the 96-dpi screens the grid settings were made for. Its line is 17 pixels high
// (ascent 14, descent 3).
//
// Grid.dat's heights are pixels of that screen and are used as they stand, as Qt's
// device-independent pixels (a high-density screen scales them together with the font):
// the row height 20 holds the 2-pixel top indent, the 17-pixel line and the 1-pixel grid
// line; the header level height 24 holds the line centred with 3 to 4 pixels above and
// below. A grid without settings keeps the control's own defaults (17 and 17).
#pragma once

class QFont;

namespace lumo::grid {

inline constexpr const char* kGridFontFamily = "Noto Sans CJK SC";
inline constexpr int kGridFontPixelSize = 12;
inline constexpr int kGridRowHeight = 20;     // Grid.dat's row height
inline constexpr int kGridHeaderHeight = 24;  // Grid.dat's header level height

// The grid's font: cells, fixed columns and header.
QFont gridFont();

}  // namespace lumo::grid
