// How a grid talks to its owner: the notification record, and the interface through
// which the owner receives it. The grid keeps no cell data; it asks its owner for every
// text, colour, check state and editor, and hands back every edit, click and drop, one
// record per question.
#pragma once

#include <string>
#include <vector>

#include "grid/GridTypes.h"

class QFont;
class QPainter;

namespace fw {
class TransferData;
}

namespace lumo::grid {

class CGridHeaderSection;
class CVirtualGridCtrl;

// The colours and font a cell is drawn with. The grid presets them; in a colour query
// (VGN_GETDISPINFO with VGIF_COLORS) the owner may change them, and in VGN_DRAWCELL it may
// draw the cell itself with the painter.
struct GridDC {
    virtual ~GridDC() = default;
    QPainter* painter = nullptr;  // only during painting
    QFont* font = nullptr;        // the font the cell is drawn in; null without a window
    GridColor bkColor = rgb(255, 255, 255);
    GridColor textColor = rgb(0, 0, 0);

    // Selects one of the grid's fonts into `font` (the painter's context does).
    virtual void selectFont(GridFont) {}

    void SetBkColor(GridColor c) { bkColor = c; }
    void SetTextColor(GridColor c) { textColor = c; }
    GridColor GetBkColor() const { return bkColor; }
    GridColor GetTextColor() const { return textColor; }
};

// Who sent a notification: the grid window (null for a grid without a window), its
// control id, and the code.
struct GridNotifyHeader {
    CVirtualGridCtrl* hwndFrom = nullptr;
    int idFrom = 0;
    int code = 0;
};

// One notification. Every notification is a record of its own: what an owner reads in a
// handler stays as it is even when the owner calls back into the grid and that sends
// further notifications. The grid fills the fields its code uses, presets included; the
// owner answers by changing them before its handler returns.
struct NM_VGRID {
    GridNotifyHeader hdr;
    unsigned mask = 0;              // VGN_GETDISPINFO: VGIF_TEXT, VGIF_IMAGE or VGIF_COLORS
    int col = 0;                    // column of the cell, or the number the code gives
    int row = 0;                    // row of the cell, or the number the code gives
    std::string text;               // UTF-8
    int image = -1;
    bool flag = false;              // VGN_CANFOCUSCELL, VGN_HEADERCLICKING
    bool readOnly = false;          // VGN_ISREADONLY
    bool defaultDraw = false;       // VGN_DRAWCELL
    int editStyle = VGES_SIMPLE;    // VGN_GETEDITSTYLE
    std::vector<std::string> list;  // VGN_GETEDITLIST (and VGN_GETEDITSTYLE: the column's pick list)
    int indentX = 0;                // VGN_GETTEXTINDENT, VGN_GETIMAGEINDENT
    int indentY = 0;
    GridRect rect;                  // VGN_DRAWCELL: the cell in grid client coordinates
    GridDC* pDC = nullptr;          // VGIF_COLORS and VGN_DRAWCELL
    int checkKind = VGCK_NONE;      // VGN_GETCHECKKIND
    int checkState = VGCS_UNCHECKED;  // VGN_GETCHECKSTATE
    CGridHeaderSection* pSection = nullptr;        // header codes
    const fw::TransferData* pDataObject = nullptr;  // VGN_DROP
    // VGN_SETEDITTEXT: the owner refuses the edit (after telling the person why); the
    // editor stays open with the typed text and the cursor stays on the cell.
    bool refused = false;
};

// The owner of a grid: the window the grid stands in (or the nearest one above it) that
// implements this interface. Codes it does not handle keep the grid's presets.
class GridOwner {
public:
    virtual ~GridOwner() = default;
    virtual void onGridNotify(NM_VGRID& nm) = 0;
};

}  // namespace lumo::grid
