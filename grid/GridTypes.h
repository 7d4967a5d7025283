// The small types and the numbered constants of the virtual grid: cells, rectangles,
// colours, and the codes, styles and kinds that the grid and its owners exchange.
// Nothing here knows a window system.
#pragma once

#include <algorithm>
#include <cstdint>

namespace lumo::grid {

// A cell: column (0-based, fixed columns included) and row (0-based). (-1, -1) is no cell.
struct GridCell {
    int col = -1;
    int row = -1;

    bool isNone() const { return col < 0 && row < 0; }
    friend bool operator==(const GridCell&, const GridCell&) = default;
};

inline constexpr GridCell kNoCell{-1, -1};

struct GridPoint {
    int x = 0;
    int y = 0;
};

// A rectangle with exclusive right and bottom edges, in grid client coordinates.
struct GridRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool isEmpty() const { return right <= left || bottom <= top; }
    bool contains(GridPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    bool intersects(const GridRect& o) const {
        return !isEmpty() && !o.isEmpty() && left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
    GridRect intersected(const GridRect& o) const {
        GridRect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
        return r.isEmpty() ? GridRect{} : r;
    }
    GridRect united(const GridRect& o) const {
        if (isEmpty()) return o;
        if (o.isEmpty()) return *this;
        return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
    }
    GridRect moved(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    friend bool operator==(const GridRect&, const GridRect&) = default;
};

// A colour as the grid settings store it: red | green << 8 | blue << 16.
using GridColor = std::uint32_t;
inline constexpr GridColor rgb(int r, int g, int b) {
    return GridColor(r & 0xFF) | GridColor(g & 0xFF) << 8 | GridColor(b & 0xFF) << 16;
}
inline constexpr int redOf(GridColor c) { return int(c & 0xFF); }
inline constexpr int greenOf(GridColor c) { return int(c >> 8 & 0xFF); }
inline constexpr int blueOf(GridColor c) { return int(c >> 16 & 0xFF); }

// The fonts the grid draws with: cells, fixed columns, header.
enum class GridFont { Cells, Fixed, Header };

// Text alignment of columns and header sections.
inline constexpr int kAlignLeft = 0;
inline constexpr int kAlignRight = 1;
inline constexpr int kAlignCenter = 2;

// Notification codes.
inline constexpr int VGN_GETDISPINFO = -150;
inline constexpr int VGN_SETEDITTEXT = -151;
inline constexpr int VGN_FROZENRESIZED = -154;
inline constexpr int VGN_COLUMNRESIZED = -155;
inline constexpr int VGN_DROP = -156;
inline constexpr int VGN_BEGINDRAG = -157;
inline constexpr int VGN_RCLICK = -158;
inline constexpr int VGN_ROWCHANGED = -159;
inline constexpr int VGN_CANFOCUSCELL = -160;
inline constexpr int VGN_GETEDITSTYLE = -161;
inline constexpr int VGN_ISREADONLY = -162;
inline constexpr int VGN_EDITBUTTONCLICK = -163;
inline constexpr int VGN_GETEDITLIST = -164;
inline constexpr int VGN_GETTEXTINDENT = -167;
inline constexpr int VGN_DRAWCELL = -168;
inline constexpr int VGN_GETIMAGEINDENT = -169;
inline constexpr int VGN_HEADERCLICKING = -171;
inline constexpr int VGN_HEADERCLICK = -172;
inline constexpr int VGN_GETCHECKKIND = -174;
inline constexpr int VGN_GETCHECKSTATE = -175;
inline constexpr int VGN_GETHEADERIMAGE = -176;
inline constexpr int VGN_CHECKCLICK = -177;

// What VGN_GETDISPINFO asks for (one per notification).
inline constexpr unsigned VGIF_TEXT = 1;
inline constexpr unsigned VGIF_IMAGE = 2;
inline constexpr unsigned VGIF_COLORS = 4;

// Editor styles.
inline constexpr int VGES_SIMPLE = 0;
inline constexpr int VGES_ELLIPSIS = 1;
inline constexpr int VGES_PICKLIST = 2;
inline constexpr int VGES_DATALIST = 3;

// Check kinds.
inline constexpr int VGCK_NONE = 0;
inline constexpr int VGCK_CHECKBOX = 1;
inline constexpr int VGCK_RADIO = 2;
inline constexpr int VGCK_USER = 3;

// Check states.
inline constexpr int VGCS_UNCHECKED = 0;
inline constexpr int VGCS_CHECKED = 1;
inline constexpr int VGCS_GRAYED = 2;
inline constexpr int VGCS_NONE = 3;

// Cursor directions.
inline constexpr int VGCO_LEFT = 0;
inline constexpr int VGCO_RIGHT = 1;
inline constexpr int VGCO_UP = 2;
inline constexpr int VGCO_DOWN = 3;
inline constexpr int VGCO_PAGEUP = 4;
inline constexpr int VGCO_PAGEDOWN = 5;
inline constexpr int VGCO_ROWSTART = 6;
inline constexpr int VGCO_ROWEND = 7;
inline constexpr int VGCO_FIRSTCELL = 8;
inline constexpr int VGCO_LASTCELL = 9;
inline constexpr int VGCO_NEAREST = 10;
inline constexpr int VGCO_FIRSTACCEPTABLE = 11;
inline constexpr int VGCO_NEXT = 12;
inline constexpr int VGCO_PREV = 13;

// Grid-line style bits.
inline constexpr int VGGL_HORZ = 1;
inline constexpr int VGGL_VERT = 2;
inline constexpr int VGGL_HORZ_TO_EDGE = 4;
inline constexpr int VGGL_VERT_TO_BOTTOM = 8;
inline constexpr int VGGL_FILL = 0x10;
inline constexpr int VGGL_DOTTED = 0x20;

// Option bits.
inline constexpr int VGO_KEYS = 1;
inline constexpr int VGO_TAB = 2;
inline constexpr int VGO_MOUSE = 8;

}  // namespace lumo::grid
