// The virtual grid without its window: the columns and header, the row count, the fixed
// and frozen columns, the geometry and hit tests, scrolling, the cursor and the
// selection, and every notification to the owner. The widget (CVirtualGridCtrl) paints
// what this decides and hands it the input; tests drive it with a fake view.
//
// Rows are only a count and a height: nothing is kept per row, so a grid of a million
// rows costs what a grid of ten does, and the vertical position is a row number.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "grid/GridColumns.h"
#include "grid/GridDrop.h"
#include "grid/GridHeader.h"
#include "grid/GridNotify.h"
#include "grid/GridTypes.h"
#include "grid/GridView.h"

namespace lumo::grid {

// The system colours the grid paints with (the widget takes them from its palette).
struct GridPalette {
    GridColor window = rgb(255, 255, 255);
    GridColor windowText = rgb(0, 0, 0);
    GridColor highlight = rgb(49, 106, 197);
    GridColor highlightText = rgb(255, 255, 255);
    GridColor grayText = rgb(128, 128, 128);
    GridColor btnFace = rgb(212, 208, 200);
    GridColor btnShadow = rgb(128, 128, 128);
    GridColor btnHighlight = rgb(255, 255, 255);
    GridColor gridLine = rgb(212, 208, 200);  // the active border colour
};

// The fixed columns (drawn like buttons, never take the cursor) and the frozen columns
// (the fixed ones and maybe more, which do not scroll).
struct CGridFixed {
    int m_nCount = 0;
    GridColor m_crColor = rgb(212, 208, 200);
    bool m_bFlat = false;
    bool m_bGridColor = true;
};
using CGridFrozen = CGridFixed;

// Scroll actions of the scroll bars and the keyboard.
enum class ScrollAction { LineUp, LineDown, PageUp, PageDown, Thumb };

// The keys the grid handles; the widget maps its key codes to these.
enum class GridKey { Other, Left, Right, Up, Down, PageUp, PageDown, Home, End, Tab, Enter, Escape, Delete, Insert,
                     Space, C, X, V, A };
struct KeyModifiers {
    bool shift = false;
    bool ctrl = false;
};

class GridControl : public std::enable_shared_from_this<GridControl> {
public:
    explicit GridControl(GridView* view = nullptr);
    ~GridControl();
    GridControl(const GridControl&) = delete;
    GridControl& operator=(const GridControl&) = delete;

    // The window showing the grid; null detaches it (the window is gone: nothing is sent
    // or painted any more, while the code that was running finishes on this object).
    void setView(GridView* view) { m_pView = view; }
    GridView* view() const { return m_pView; }

    // ---------------------------------------------------------------- settings
    bool m_bShowHeader = true;
    bool m_bGridLines = true;
    int m_nGridLineWidth = 1;
    int m_nGridStyle = VGGL_HORZ | VGGL_VERT;
    int m_nOptions = 0x29;  // VGO_KEYS | VGO_MOUSE | 0x20 (no effect)
    bool m_bUseDrawText = true;
    bool m_bShowFocusRect = true;
    bool m_bAlwaysSelected = true;
    bool m_bRowSelect = false;
    bool m_bAllowSelect = true;
    int m_nTextIndentLeft = 6;
    int m_nTextIndentRight = 6;
    int m_nTextIndentTop = 2;
    int m_nImageIndentX = 2;
    int m_nImageIndentY = 1;
    bool m_bHighlightImages = false;
    bool m_bAllowColumnSizing = true;
    bool m_bLiveSizing = false;
    bool m_bHeaderClicks = true;
    bool m_bAllowEdit = false;
    bool m_bAlwaysEdit = false;
    bool m_bReadOnly = false;
    bool m_bCheckBoxes = false;
    bool m_bFlatCheckBoxes = false;
    int m_nCheckWidth = 16;
    int m_nCheckHeight = 16;
    bool m_bDoubleBuffer = true;  // Qt paints through a backing store whatever it says
    bool m_bEndEditOnFocusLoss = true;
    int m_nPageSize = 100;
    int m_nLineSize = 8;
    int m_nWheelLines = 3;  // rows per wheel notch (the window takes the desktop's); -1: a page
    int m_nScrollTimerInterval = 25;
    bool m_bMarkSelectedRows = true;
    bool m_bAllowDrag = true;
    bool m_bAllowFrozenSizing = true;
    bool m_bShowTitleTips = true;
    // Drops are taken only from a grid of the same group; one group per kind of record.
    std::string m_strDragGroup;
    // The transfer format the owner drags this grid's rows under ("Lumo_XmArray"). Rows
    // dragged from another running copy of the program have no source grid here: a drag
    // that offers this format stands for a grid of the same group. Empty: such drags are
    // refused.
    std::string m_strDragFormat;

    GridPalette m_palette;

    // ---------------------------------------------------------------- structure
    CGridHeader* GetHeader() { return &m_header; }
    const CGridHeader* GetHeader() const { return &m_header; }
    CGridColumns* GetColumns() { return &m_columns; }
    const CGridColumns* GetColumns() const { return &m_columns; }
    // Null when there is no such column.
    CGridColumn* GetColumn(int index) const;
    // Appends a column with caption, width (clamped to its limits) and alignment; returns
    // its index.
    int AddColumn(const std::string& caption, int width, int alignment);

    int GetRowCount() const { return m_nRowCount; }
    // Clamped to 0 .. the largest count for the row height.
    void SetRowCount(int count);
    int GetRowHeight() const { return m_nRowHeight; }
    void SetRowHeight(int height);
    bool GetAutoRowHeight() const { return m_bAutoRowHeight; }
    void SetAutoRowHeight(bool on);
    // 0x7FFFFFFD / height - 2 (0x7FFFFFFD for a height of 0 or less).
    int GetMaxRowCount() const;

    int GetFixedCount() const { return m_fixed.m_nCount; }
    // Clamped to 0 .. the last column index; raises the frozen count to at least it.
    void SetFixedCount(int count);
    int GetFrozenCount() const { return m_frozen.m_nCount; }
    // At least the fixed count, at most the last column index.
    void SetFrozenCount(int count);
    void SetAllowFrozenSizing(bool on);
    CGridFixed& GetFixed() { return m_fixed; }
    CGridFrozen& GetFrozen() { return m_frozen; }
    const CGridFixed& GetFixed() const { return m_fixed; }
    const CGridFrozen& GetFrozen() const { return m_frozen; }

    void SetCheckBoxes(bool on);
    void SetFlatCheckBoxes(bool on);
    void SetRowSelect(bool on);
    void SetAllowSelect(bool on);
    void SetAllowEdit(bool on);
    void SetShowHeader(bool on);
    void SetGridLines(bool on);

    // Cell and header image lists: how many images and their size (the widget keeps the
    // pixels). A count of 0 means no list.
    void SetImageList(int count, int width, int height);
    void SetHeaderImageList(int count, int width, int height);
    int GetImageCount() const { return m_nImageCount; }
    int GetImageWidth() const { return m_nImageWidth; }
    int GetImageHeight() const { return m_nImageHeight; }
    int GetHeaderImageCount() const { return m_nHeaderImageCount; }
    int GetHeaderImageWidth() const { return m_nHeaderImageWidth; }
    int GetHeaderImageHeight() const { return m_nHeaderImageHeight; }

    // Painting is skipped while locked.
    void LockUpdate() { ++m_nUpdateLock; }
    void UnlockUpdate();
    bool IsUpdateLocked() const { return m_nUpdateLock > 0; }

    // The update sequences: what a change of the columns, of the rows, of the fixed or
    // frozen counts and of the header lays out again.
    void ColumnsChanged();
    void RowsChanged();
    void FixedChanged();
    void HeaderChanged();
    // The window's size changed.
    void SizeChanged();

    // ---------------------------------------------------------------- cells and owner
    // Valid: without the position check always; else column and row in range, and with
    // the visibility check the column visible and wider than 0.
    bool IsCellValid(GridCell cell, bool checkPosition = true, bool checkVisibility = true) const;
    bool IsFixedColumn(int col) const { return col >= 0 && col < m_fixed.m_nCount; }
    bool IsFrozenColumn(int col) const { return col >= 0 && col < m_frozen.m_nCount; }

    // Cell queries; an invalid cell is answered by the grid without asking the owner.
    bool CanFocusCell(GridCell cell);
    bool IsCellReadOnly(GridCell cell);
    // The editor style of a cell; `list` (when given) receives the pick list the owner
    // left with it (the column's list unless the owner gave the cell its own).
    int GetEditStyle(GridCell cell, std::vector<std::string>* list = nullptr);
    void GetEditList(GridCell cell, std::vector<std::string>& list);
    int GetCheckKind(GridCell cell);
    int GetCheckState(GridCell cell);
    std::string GetCellText(GridCell cell);
    int GetCellImage(GridCell cell);
    bool HasCheckBox(GridCell cell) { return m_bCheckBoxes && GetCheckKind(cell) != VGCK_NONE; }
    bool HasCellImage(GridCell cell) { return m_nImageCount > 0 && GetCellImage(cell) != -1; }
    // The colours (and font) of a cell on `dc`: fixed, selected, disabled, or what the
    // owner says for an unselected cell.
    void GetCellColors(GridCell cell, GridDC& dc);
    GridPoint GetTextIndent(GridCell cell);
    // The same when it is known whether the cell has a check box or an image.
    GridPoint GetTextIndent(GridCell cell, bool checkOrImage);
    GridPoint GetImageIndent(GridCell cell);
    // Asks the owner whether the grid draws the cell (VGN_DRAWCELL); false: the owner drew it.
    bool DrawCellNotify(GridCell cell, const GridRect& rect, GridDC& dc);
    int GetHeaderImage(CGridHeaderSection* section);
    // Whether the focus counts as shown (the cursor is drawn as a focus rectangle rather
    // than by the editor).
    bool IsFocusShown() const;
    bool IsCellSelected(GridCell cell) const {
        return cell.row >= m_SelTop && cell.row <= m_SelBottom && cell.col >= m_SelLeft && cell.col <= m_SelRight;
    }
    bool IsRowSelected(int row) const { return row >= m_SelTop && row <= m_SelBottom && m_SelTop >= 0; }

    // Sends a notification to the owner with the grid's name filled in; nothing is sent
    // while the grid has no view (its window is gone).
    void Notify(NM_VGRID& nm, int code);

    // ---------------------------------------------------------------- geometry
    GridRect GetClientRect() const;
    int GetHeaderHeight() const;
    GridRect GetHeaderRect() const;
    // The cell area: the client area below the header.
    GridRect GetGridRect() const;
    int GetColumnsWidth() const;  // all visible widths
    int GetFixedWidth() const;
    int GetFrozenWidth() const;
    GridRect GetFixedRect() const;
    GridRect GetFrozenRect() const;
    // The left edge of a column before scrolling (the sum of the widths before it).
    int GetColumnOffset(int col) const;
    // On the screen: frozen columns stay, the others move by the horizontal position.
    int GetColumnLeft(int col) const;
    GridRect GetColumnRect(int col) const;
    // The top of a row on the screen (rows outside the view lie far above or below).
    int GetRowTop(int row) const;
    GridRect GetRowRect(int row) const;
    GridRect GetCellRect(GridCell cell) const;
    // The check box, image and text areas inside a cell (the text area is what is left
    // right of the check box and the image, less the grid line).
    GridRect GetCheckRect(GridCell cell);
    GridRect GetEditRect(GridCell cell);
    // The focus area of the cursor (its cell, or the row in row selection).
    GridRect GetFocusRect();
    // -1 when no column is there.
    int GetColumnAtPos(int x) const;
    // -1 above the cells (or with no row height), -2 below the last row.
    int GetRowAtPos(int y) const;
    // The column is -1 when either index is negative; the row keeps -1 or -2.
    GridCell GetCellAtPos(GridPoint p) const;

    // ---------------------------------------------------------------- scrolling
    int GetScrollPosV() const { return m_nFirstVisibleRow; }
    int GetScrollPosH() const { return m_nScrollPosH; }
    int GetScrollMaxV() const;
    int GetScrollMaxH() const;
    int GetScrollPageV() const;  // rows wholly in view
    int GetScrollPageH() const;  // pixels
    // Sets the position (clamped) and repaints what moved.
    void SetScrollPosV(int row);
    void SetScrollPosH(int pixels);
    void VScroll(ScrollAction action, int position = 0);
    void HScroll(ScrollAction action, int position = 0);
    // A wheel turn of `delta` (120 per notch; finer steps add up).
    void Wheel(int delta);
    int m_nFirstVisibleCol = 0;
    int m_nFirstVisibleRow = 0;
    int m_nVisibleCols = 0;
    int m_nVisibleRows = 0;
    void UpdateVisibleRange();
    void UpdateScrollRange();

    // ---------------------------------------------------------------- cursor, selection
    // The cursor; (-1, -1) and -1 while there is none (no rows, no columns, or none set).
    GridCell GetCurrentCell() const;
    int GetCurrentColumn() const { return GetCurrentCell().col; }
    int GetCurrentRow() const { return GetCurrentCell().row; }
    // The cell becomes the selection, editing ends, the cursor moves there and is brought
    // into view; (-1, -1) leaves no current cell.
    void SetCurrentCell(GridCell cell);
    // `row` becomes current in the current column (the first column after the fixed ones
    // while there is none); a row outside the rows leaves no current cell.
    void SetCurrentRow(int row);
    void SetSelection(GridCell anchor, GridCell end);
    // The cell a direction leads to from `cell`.
    GridCell GetCursorCell(GridCell cell, int direction);
    // The cell and selected flag a cursor request ends on.
    GridCell ValidateCursorCell(GridCell cell, bool& selected);
    void SetCursorCell(GridCell cell, bool selected, bool makeVisible);
    void UpdateCursorCell();
    void MakeCellVisible(GridCell cell, bool partialOk);
    bool IsCursorSelected() const { return m_bCursorSelected; }
    bool IsRowHeaderMode() const { return m_bRowHeaderMode; }

    GridCell m_SelAnchor{0, 0};
    GridCell m_SelEnd{0, 0};
    int m_SelTop = -1;
    int m_SelLeft = -1;
    int m_SelBottom = -1;
    int m_SelRight = -1;

    // A direction scan asks the owner about at most this many cells; past that it counts
    // as having found nothing, so no key makes the grid ask about a million cells.
    static constexpr int kScanBudget = 100000;

    // ---------------------------------------------------------------- repainting
    void InvalidateCell(GridCell cell);
    void InvalidateRow(int row);
    void InvalidateRows(int first, int last);
    void InvalidateCursorCell();
    void InvalidateGrid();
    // The editor (when editing) and the cell area.
    void RepaintCursorArea();

    // ---------------------------------------------------------------- header interaction
    // What the pointer looks like at a point.
    GridPointer PointerAt(GridPoint p) const;
    // The frozen edge zone (client coordinates); empty without frozen width.
    GridRect GetFrozenEdgeRect() const;
    bool IsSizing() const { return m_sizing.active; }
    // The sizing line (client coordinates) while a column is sized without live sizing.
    bool HasSizingLine() const { return m_sizing.active && m_sizing.lineShown && !m_bLiveSizing; }
    GridRect GetSizingLineRect() const;
    bool IsFrozenDragging() const { return m_bFrozenDragging; }
    // The section shown pressed (a header that is not flat while it is clicked).
    const CGridHeaderSection* GetPressedSection() const {
        return m_header.m_bFlat ? nullptr : (m_pressed.inside ? m_pressed.section : nullptr);
    }
    // The width that fits the texts of a column's rows in view.
    int GetFitWidth(int col);

    // ---------------------------------------------------------------- title tips
    // Whether a text is cut in its cell or header section as painted.
    bool IsCellTextCut(GridCell cell, const std::string& text);
    bool IsSectionTextCut(const CGridHeaderSection* section, const std::string& text) const;
    // The space a text needs in a cell: its indent, its width and the right margin.
    int GetTextNeed(GridCell cell, const std::string& text);
    void UpdateTitleTip(GridPoint p);

    // ---------------------------------------------------------------- mouse and keys
    // A key pressed while the grid has the focus; false for a key the grid leaves alone.
    bool KeyDown(GridKey key, KeyModifiers mods);
    void LButtonDown(GridPoint p, KeyModifiers keys);
    void LButtonUp(GridPoint p);
    void LButtonDblClk(GridPoint p, KeyModifiers keys);
    void MouseMove(GridPoint p, bool leftDown);
    void RButtonDown(GridPoint p);
    void ScrollTimer();
    void CaptureLost();
    // Gives the grid the focus and says whether it (or its editor) has it.
    bool AcquireFocus();
    // Sends VGN_CHECKCLICK for a cell.
    void CheckClick(GridCell cell);

    // A typed character or committed input-method text: opens the editor with it when the
    // cell may be edited; false when the grid does not take it.
    bool Char(const std::string& text);
    // An input method starts composing text on the grid: opens the editor on the current
    // cell as a typed character would, with nothing typed yet, for the composition to show
    // in; false when the cell takes no typing.
    bool StartComposing();

    // ---------------------------------------------------------------- in-place editing
    bool IsEditing() const { return m_bEditing; }
    GridCell GetEditCell() const { return m_EditCell; }
    // The editor may be shown: a column to edit, rows, a current cell, editing allowed,
    // and the focus in the grid (or the editor always shown).
    bool CanEditShow() const;
    bool CanEditModify(GridCell cell);
    // Opens the editor on the current cell, or commits and closes it; false when the
    // owner refused the edit (the editor stays open).
    bool SetEditing(bool open);
    // Commits the editor's text when it changed or an item was picked; false when the
    // owner refused it.
    bool CommitEditText();
    // Drops the edit without telling the owner.
    void CancelEdit();
    // Ends an open edit before the rows change under it: commits it, or drops it when the
    // owner refuses the text. A text the owner has refused already is dropped without asking
    // again: the rows may now be another record's.
    void EndEditing();
    void ShowEditChar(const std::string& text);
    // The editor lost the focus to another window. False when the owner refused the text:
    // the editor stays open with it.
    bool EndEditOnFocusLoss();
    // The editor's "..." button was released.
    void EditButtonClick();
    // The editor's style and its pick list, as the owner gave them for the cell.
    int GetEditorStyle() const { return m_nEditStyle; }
    std::vector<std::string> GetEditorList();
    bool IsEditorReadOnly() const { return m_bEditReadOnly; }
    // An item chosen from the drop list becomes the editor's text, to be committed.
    void PickFromList(const std::string& item);
    // Repositions (and with `show` shows) the editor over the current cell.
    void UpdateEditor(bool show);
    void HideEditor();

    // ---------------------------------------------------------------- clipboard
    void Copy();
    void Cut();
    void Paste();
    void SelectAll();
    // Clears the selected cells; like a paste, it ends at a cell whose owner refuses.
    void DeleteSelection();
    // The selection as text: cells separated by tabs, rows by line feeds.
    std::string CreateCopyText();
    // Pastes text from a cell on, through the owner. A value the owner refuses ends the
    // paste there, with the cursor on its cell; what was pasted before it stays.
    void PasteText(GridCell at, const std::string& text);
    // Hands a cell's new text to the owner and returns what the owner left of it.
    std::string SetEditText(GridCell cell, const std::string& text);

    // ---------------------------------------------------------------- drag and drop
    // Starts dragging the selected rows: the owner runs the drag in VGN_BEGINDRAG. The
    // grid must be held by a shared pointer (its window holds it) to be a drag source.
    void BeginDrag();
    bool IsDragging() const { return m_bDragging; }
    // The grid a drag of rows started from, while the drag runs.
    static std::shared_ptr<GridControl> GetDragSource();
    // A drag comes over the grid; `offered` are the formats its data offers.
    GridDropEffect DragEnter(GridPoint p, bool ctrl, const std::vector<std::string>& offered = {});
    GridDropEffect DragOver(GridPoint p, bool ctrl, const std::vector<std::string>& offered = {});
    void ClearDropMark();
    // Rows were dropped: VGN_DROP tells the owner the row and the effect. Rows from another
    // process arrive as a copy, whatever effect the window system carried.
    bool Drop(const fw::TransferData* data, GridDropEffect effect);
    // The cell the insertion mark is drawn at while a drag is over the grid.
    GridCell GetDropCell() const { return m_dropCell; }
    // The insertion mark (client coordinates); empty while no drag is over the grid.
    GridRect GetDropMarkRect() const;

private:
    // Hands a pasted or deleted cell's text to the owner; false when the owner refused it
    // (or failed to store it).
    bool storePastedText(GridCell cell, const std::string& text);
    // A read-only cell with a drop list: the pasted text is stored as a pick when it is an
    // entry of the list, else refused (false) with the grid's message.
    bool isPickListCell(GridCell cell);
    bool pastePick(GridCell cell, const std::string& text);
    // Ends a paste or a delete at the cell the owner refused: the cursor goes there.
    void stopAtRefusedCell(GridCell cell);
    struct Sizing {
        bool active = false;
        CGridHeaderSection* section = nullptr;
        int column = -1;
        int left = 0;          // the left edge of what is sized
        int minWidth = 0;
        int maxWidth = 10000;
        int offset = 0;        // between the right edge and the pointer at the start
        int linePos = 0;       // x of the sizing line
        int lineTop = 0;
        bool lineShown = false;
        int moves = 0;
    };
    struct Pressed {
        CGridHeaderSection* section = nullptr;
        bool inside = false;
    };

    bool hasCells() const { return m_nRowCount > 0 && m_columns.GetCount() > 0; }
    bool verticalLines() const { return m_bGridLines && (m_nGridStyle & VGGL_VERT); }
    bool horizontalLines() const { return m_bGridLines && (m_nGridStyle & VGGL_HORZ); }
    const std::vector<int>& offsets() const;
    void extendSelection(GridPoint p);
    void ValidateFixedCount();
    void UpdateRowHeight();
    void UpdateEditor();
    void loadEditor(GridCell cell);
    void showEditor();
    void updateEditorBounds(bool scrollCaret);
    void setDropCell(GridCell cell);
    void dragScroll(GridPoint p);
    // A drag with no source grid in this process whose data offers m_strDragFormat.
    bool isDragFromElsewhere(const std::vector<std::string>& offered) const;
    void setScrollPosV(int row, bool repaint);
    void setScrollPosH(int pixels, bool repaint);
    // Scans `cells` cells (given by `at`) and returns the first acceptable one.
    bool acceptable(GridCell cell, int& budget);
    void HideCellCursor();
    void ShowCellCursor();
    bool endEditing();
    bool endEditingForClick();

    bool HeaderMouseDown(GridPoint p);
    void BeginColumnResize(CGridHeaderSection* section, GridPoint p);
    void MoveColumnResize(GridPoint p);
    void EndColumnResize();
    void invalidateSizingLine();
    int sectionColumnRight(const CGridHeaderSection* section) const;

    GridView* m_pView = nullptr;
    // While one request asks every cell of a block (the copy of a selection), the owner
    // looked up at its start: finding the owner walks the window's parents, which costs
    // more than answering a cell, and nothing a cell's answer does moves the grid.
    class OwnerForRequest {
    public:
        explicit OwnerForRequest(GridControl& grid)
            : grid_(grid), outer_(grid.m_bRequestOwnerSet), owner_(grid.m_pRequestOwner) {
            if (outer_ || !grid.m_pView) return;
            grid.m_pRequestOwner = grid.m_pView->owner();
            grid.m_bRequestOwnerSet = true;
        }
        ~OwnerForRequest() {
            grid_.m_bRequestOwnerSet = outer_;
            grid_.m_pRequestOwner = owner_;
        }
        OwnerForRequest(const OwnerForRequest&) = delete;
        OwnerForRequest& operator=(const OwnerForRequest&) = delete;

    private:
        GridControl& grid_;
        bool outer_;
        GridOwner* owner_;
    };
    GridOwner* m_pRequestOwner = nullptr;
    bool m_bRequestOwnerSet = false;
    CGridHeader m_header;
    CGridColumns m_columns;
    CGridFixed m_fixed;
    CGridFrozen m_frozen;
    int m_nRowCount = 0;
    int m_nRowHeight = 17;
    bool m_bAutoRowHeight = false;
    int m_nScrollPosH = 0;
    int m_nWheelRest = 0;
    int m_nUpdateLock = 0;
    int m_nImageCount = 0, m_nImageWidth = 0, m_nImageHeight = 0;
    int m_nHeaderImageCount = 0, m_nHeaderImageWidth = 0, m_nHeaderImageHeight = 0;

    GridCell m_CurCell{0, 0};
    bool m_bCursorSelected = false;
    bool m_bRowHeaderMode = false;
    GridCell m_ClickCell = kNoCell;
    bool m_bEditing = false;
    GridCell m_EditCell = kNoCell;

    Sizing m_sizing;
    Pressed m_pressed;
    bool m_bFrozenDragging = false;
    bool m_bSelecting = false;  // the left button selects cells (the scroll timer runs)
    bool m_bCellPressed = false;  // the left button went down in the cell area
    bool m_bDragArmed = false;    // a click into the whole-row selection may start a drag
    GridCell m_dropCell = kNoCell;
    bool m_bDragging = false;
    bool m_bDragScrolling = false;
    GridPoint m_lastDragPoint;
    int m_nEditStyle = VGES_SIMPLE;
    std::vector<std::string> m_editList;
    std::string m_strEditOriginal;  // the text the editor was loaded with
    bool m_bEditPicked = false;     // an item was picked from the list since
    std::optional<std::string> m_editRefused;  // the text the owner last refused in this edit
    bool m_bEditReadOnly = false;
    bool m_bCommitting = false;
    mutable std::vector<int> m_offsets;  // the left edge of every column before scrolling
    mutable bool m_offsetsValid = false;
};

}  // namespace lumo::grid
