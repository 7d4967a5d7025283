/*
 * Keeps the grid's settings, works out where its rows and columns lie, scrolls them and asks the
 * owner about single cells. A setter that changes the layout stores its value and runs one of the
 * update sequences, which bring the scroll position back into range, then recount what is visible,
 * then deal with the editor. Geometry is derived on demand from the view's client rectangle, the
 * cached column offsets, the first visible row and the horizontal scroll position. Cell questions
 * go out through Notify in a record preset from the grid and column settings, and the owner's
 * changes to that record are the answer.
 */
#include "grid/GridControl.h"

#include <algorithm>
#include <climits>

namespace lumo::grid {

namespace {

// Screen coordinates of rows far outside the view are kept well inside the int range, so
// that rectangles built from them never overflow.
constexpr long long kFarAway = 1 << 29;

// Takes a 64-bit value, so callers must do their arithmetic in long long before the result is cut
// down to int.
int clampToScreen(long long v) { return int(std::clamp(v, -kFarAway, kFarAway)); }

}  // namespace

GridControl::GridControl(GridView* view) : m_pView(view), m_header(this), m_columns(this) {}

GridControl::~GridControl() {
    // Columns and sections go first, while the grid they report to still stands, and
    // report nothing on the way.
    m_pView = nullptr;
}

// ---------------------------------------------------------------- structure

CGridColumn* GridControl::GetColumn(int index) const {
    if (index < 0 || index >= m_columns.GetCount()) return nullptr;
    return m_columns.GetItem(index);
}

int GridControl::AddColumn(const std::string& caption, int width, int alignment) {
    // The column is laid out with its defaults first, and each following setter that changes
    // something lays the grid out again. The width is held to the new column's default limits, 0
    // to 10000.
    CGridColumn* column = m_columns.Add();
    column->SetCaption(caption);
    column->SetWidth(width);
    column->SetAlignment(alignment);
    return m_columns.GetLastIndex();
}

int GridControl::GetMaxRowCount() const {
    constexpr int kLimit = 0x7FFFFFFD;
    // Keeps the row count times the row height within an int. At a height of 20 the limit is
    // 2147483645 / 20 - 2 = 107374180 rows, which make 2147483600 pixels.
    return m_nRowHeight <= 0 ? kLimit : kLimit / m_nRowHeight - 2;
}

void GridControl::SetRowCount(int count) {
    count = std::clamp(count, 0, GetMaxRowCount());
    if (count == m_nRowCount) return;
    m_nRowCount = count;
    RowsChanged();
}

void GridControl::SetRowHeight(int height) {
    // With automatic height on and a view to measure fonts, the height passed in is ignored and
    // replaced by the computed one. Otherwise the caller's height is used, raised to 0 if
    // negative.
    if (m_bAutoRowHeight && m_pView) {
        // What the tallest thing a row shows needs: text, check box or image, and the lines.
        const bool fixedButtons = m_fixed.m_nCount > 0 && !m_fixed.m_bGridColor;
        const bool fixedEtched = m_fixed.m_nCount > 0 && !m_fixed.m_bFlat && m_bGridLines && m_nGridStyle != 0;
        // Extra pixels for the lines round a check box or image, the first matching case deciding.
        // A check box 16 high needs a row of at least 19 when the fixed columns are drawn as
        // buttons, and 17 when they are etched.
        const int extra = fixedButtons ? 3 : fixedEtched ? 1 : (m_fixed.m_nCount == 0 && horizontalLines()) ? 1 : 0;
        height = m_pView->textHeight(GridFont::Cells) + m_nTextIndentTop;
        height = std::max(height, m_pView->textHeight(GridFont::Fixed));
        if (m_bCheckBoxes) height = std::max(height, m_nCheckHeight + extra);
        if (m_nImageCount > 0) height = std::max(height, m_nImageIndentY + m_nImageHeight + extra);
        if (horizontalLines()) height = std::max(height, 2 * m_nGridLineWidth);
    }
    height = std::max(height, 0);
    if (height == m_nRowHeight) return;
    m_nRowHeight = height;
    // Taller rows lower the largest count allowed, so the count is cut before the layout uses it.
    // Rows cut off here do not come back when the height shrinks again.
    m_nRowCount = std::min(m_nRowCount, GetMaxRowCount());
    RowsChanged();
}

void GridControl::SetAutoRowHeight(bool on) {
    if (on == m_bAutoRowHeight) return;
    m_bAutoRowHeight = on;
    // The current height is only a placeholder argument; the automatic branch of SetRowHeight puts
    // the measured one in its place.
    if (on) SetRowHeight(m_nRowHeight);
}

void GridControl::UpdateRowHeight() {
    if (m_bAutoRowHeight) SetRowHeight(m_nRowHeight);
}

void GridControl::SetFixedCount(int count) {
    // At least one column stays outside the fixed ones: of 5 columns no more than 4 can be fixed.
    // Without columns the last index is -1 and the outer max makes the count 0.
    count = std::max(0, std::min(count, m_columns.GetLastIndex()));
    if (count == m_fixed.m_nCount) return;
    m_fixed.m_nCount = count;
    // Fixed columns count as frozen too, so the frozen count is pulled up with them. It is not
    // lowered when the fixed count falls.
    m_frozen.m_nCount = std::max(m_frozen.m_nCount, count);
    FixedChanged();
}

void GridControl::SetFrozenCount(int count) {
    // Raised to the fixed count first, then limited by the number of columns, so a request below
    // the fixed count ends at the fixed count.
    count = std::max(count, m_fixed.m_nCount);
    count = std::max(0, std::min(count, m_columns.GetLastIndex()));
    if (count == m_frozen.m_nCount) return;
    m_frozen.m_nCount = count;
    FixedChanged();
}

void GridControl::SetAllowFrozenSizing(bool on) { m_bAllowFrozenSizing = on; }

void GridControl::ValidateFixedCount() {
    // Restores both limits after columns were added or removed. With 3 columns left, a fixed count
    // of 3 and a frozen count of 4 both become 2.
    const int last = std::max(0, m_columns.GetLastIndex());
    m_fixed.m_nCount = std::min(m_fixed.m_nCount, last);
    m_frozen.m_nCount = std::max(m_fixed.m_nCount, std::min(m_frozen.m_nCount, last));
}

void GridControl::SetCheckBoxes(bool on) {
    if (on == m_bCheckBoxes) return;
    m_bCheckBoxes = on;
    UpdateRowHeight();
    UpdateEditor();
    InvalidateGrid();
}

void GridControl::SetFlatCheckBoxes(bool on) {
    if (on == m_bFlatCheckBoxes) return;
    m_bFlatCheckBoxes = on;
    InvalidateGrid();
}

void GridControl::SetRowSelect(bool on) {
    if (on == m_bRowSelect) return;
    m_bRowSelect = on;
    // Row selection and m_bAllowSelect are tied together: turning the first off turns the second
    // on, and SetAllowSelect(false) turns row selection on, so these two setters never leave both
    // off.
    if (!on) m_bAllowSelect = true;
    InvalidateCursorCell();
}

void GridControl::SetAllowSelect(bool on) {
    if (on == m_bAllowSelect) return;
    m_bAllowSelect = on;
    m_bRowSelect = m_bRowSelect || m_bRowHeaderMode || !on;
    InvalidateCursorCell();
}

void GridControl::SetShowHeader(bool on) {
    if (on == m_bShowHeader) return;
    m_bShowHeader = on;
    HeaderChanged();
}

void GridControl::SetGridLines(bool on) {
    if (on == m_bGridLines) return;
    m_bGridLines = on;
    UpdateRowHeight();
    InvalidateGrid();
}

void GridControl::SetImageList(int count, int width, int height) {
    m_nImageCount = std::max(count, 0);
    m_nImageWidth = width;
    m_nImageHeight = height;
    UpdateRowHeight();
    InvalidateGrid();
}

void GridControl::SetHeaderImageList(int count, int width, int height) {
    m_nHeaderImageCount = std::max(count, 0);
    m_nHeaderImageWidth = width;
    m_nHeaderImageHeight = height;
    if (m_header.GetAutoHeight()) m_header.SetSectionHeight(m_header.GetSectionHeight());
    InvalidateGrid();
}

void GridControl::UnlockUpdate() {
    // Locks nest: only the unlock that brings the counter to 0 repaints, and an unlock without a
    // lock is ignored.
    if (m_nUpdateLock > 0 && --m_nUpdateLock == 0) InvalidateGrid();
}

// ---------------------------------------------------------------- update sequences

void GridControl::ColumnsChanged() {
    // The order matters. The cached offsets are dropped first because all later geometry reads
    // them, and the fixed and frozen counts are corrected before anything asks for the width of
    // those columns.
    m_offsetsValid = false;
    ValidateFixedCount();
    m_header.UpdateHeader();
    UpdateScrollRange();
    UpdateVisibleRange();
    UpdateCursorCell();
    UpdateEditor();
    InvalidateGrid();
}

void GridControl::RowsChanged() {
    // The scroll position is corrected before the visible rows are counted from it. The count is
    // still needed as a separate step, because setScrollPosV returns early when the position stays
    // the same.
    UpdateScrollRange();
    UpdateVisibleRange();
    UpdateCursorCell();
    UpdateEditor();
    InvalidateGrid();
}

void GridControl::FixedChanged() {
    // The row height comes first because the extra pixels in SetRowHeight depend on the fixed
    // count. The column offsets stay valid, as no width has changed.
    UpdateRowHeight();
    UpdateScrollRange();
    UpdateVisibleRange();
    UpdateCursorCell();
    UpdateEditor();
    InvalidateGrid();
}

void GridControl::HeaderChanged() {
    UpdateScrollRange();
    UpdateVisibleRange();
    UpdateEditor();
    InvalidateGrid();
}

void GridControl::SizeChanged() {
    m_header.UpdateSectionBounds();
    UpdateScrollRange();
    UpdateVisibleRange();
    UpdateEditor();
}

// ---------------------------------------------------------------- cells and the owner

void GridControl::Notify(NM_VGRID& nm, int code) {
    nm.hdr.code = code;
    GridView* view = m_pView;
    if (!view) return;
    nm.hdr.hwndFrom = view->gridWindow();
    nm.hdr.idFrom = view->controlId();
    // While a request owner is set it alone gets the notification, and if it is null nobody does.
    // Without a receiver the record returns as the caller preset it, so the presets serve as the
    // answers.
    if (GridOwner* owner = m_bRequestOwnerSet ? m_pRequestOwner : view->owner()) owner->onGridNotify(nm);
}

bool GridControl::IsCellValid(GridCell cell, bool checkPosition, bool checkVisibility) const {
    // With checkPosition false any cell passes. Otherwise both indexes must be in range and, if
    // visibility is checked, the column must take up space; a visible column of width 0 fails as a
    // hidden one does.
    if (!checkPosition) return true;
    if (cell.col < 0 || cell.col >= m_columns.GetCount() || cell.row < 0 || cell.row >= m_nRowCount) return false;
    return !checkVisibility || m_columns.GetItem(cell.col)->GetVisibleWidth() > 0;
}

namespace {
NM_VGRID cellRecord(GridCell cell) {
    NM_VGRID nm;
    nm.col = cell.col;
    nm.row = cell.row;
    return nm;
}
}  // namespace

bool GridControl::CanFocusCell(GridCell cell) {
    if (!IsCellValid(cell)) return false;
    NM_VGRID nm = cellRecord(cell);
    // Only a preset: the owner may refuse a cell that could take the focus, or allow one in a
    // fixed column or in a column without a tab stop.
    nm.flag = !IsFixedColumn(cell.col) && m_columns.GetItem(cell.col)->GetTabStop();
    Notify(nm, VGN_CANFOCUSCELL);
    return nm.flag;
}

bool GridControl::IsCellReadOnly(GridCell cell) {
    if (!IsCellValid(cell)) return true;
    NM_VGRID nm = cellRecord(cell);
    // The grid, the fixed columns and the column setting each make the cell read-only by default,
    // but the owner has the last word and can reverse it. A cell outside the grid is read-only
    // without asking.
    nm.readOnly = m_bReadOnly || IsFixedColumn(cell.col) || m_columns.GetItem(cell.col)->GetReadOnly();
    Notify(nm, VGN_ISREADONLY);
    return nm.readOnly;
}

int GridControl::GetEditStyle(GridCell cell, std::vector<std::string>* list) {
    if (!IsCellValid(cell)) {
        if (list) list->clear();
        return VGES_SIMPLE;
    }
    NM_VGRID nm = cellRecord(cell);
    const CGridColumn* column = m_columns.GetItem(cell.col);
    nm.editStyle = column->GetEditStyle();
    // The owner works on a copy of the pick list, so what it changes for this cell does not reach
    // the column.
    nm.list = column->GetPickList();
    Notify(nm, VGN_GETEDITSTYLE);
    if (list) *list = std::move(nm.list);
    return nm.editStyle;
}

void GridControl::GetEditList(GridCell cell, std::vector<std::string>& list) {
    // For an invalid cell the caller's list stays as it was, whereas GetEditStyle empties it.
    if (!IsCellValid(cell)) return;
    NM_VGRID nm = cellRecord(cell);
    nm.list = list;
    Notify(nm, VGN_GETEDITLIST);
    list = std::move(nm.list);
}

int GridControl::GetCheckKind(GridCell cell) {
    if (!m_bCheckBoxes || !IsCellValid(cell)) return VGCK_NONE;
    NM_VGRID nm = cellRecord(cell);
    nm.checkKind = m_columns.GetItem(cell.col)->GetCheckKind();
    Notify(nm, VGN_GETCHECKKIND);
    return nm.checkKind;
}

int GridControl::GetCheckState(GridCell cell) {
    if (!IsCellValid(cell)) return VGCS_UNCHECKED;
    NM_VGRID nm = cellRecord(cell);
    nm.checkState = VGCS_UNCHECKED;
    Notify(nm, VGN_GETCHECKSTATE);
    return nm.checkState;
}

std::string GridControl::GetCellText(GridCell cell) {
    if (!IsCellValid(cell)) return {};
    NM_VGRID nm = cellRecord(cell);
    nm.mask = VGIF_TEXT;
    Notify(nm, VGN_GETDISPINFO);
    return std::move(nm.text);
}

int GridControl::GetCellImage(GridCell cell) {
    // Without an image list the owner is not asked. The index it returns is passed on without a
    // check against the image count, unlike in GetHeaderImage.
    if (m_nImageCount <= 0 || !IsCellValid(cell)) return -1;
    NM_VGRID nm = cellRecord(cell);
    nm.mask = VGIF_IMAGE;
    nm.image = -1;
    Notify(nm, VGN_GETDISPINFO);
    return nm.image;
}

// Outside row selection the highlight gives way to the editor. With m_bAllowSelect off nothing is
// shown, whatever the selection mode.
bool GridControl::IsFocusShown() const { return m_bAllowSelect && (m_bRowSelect || (!m_bEditing && !m_bAlwaysEdit)); }

void GridControl::GetCellColors(GridCell cell, GridDC& dc) {
    const bool selected = IsCellSelected(cell);
    if (IsFixedColumn(cell.col)) {
        dc.bkColor = m_fixed.m_crColor;
        dc.textColor = m_palette.windowText;
        dc.selectFont(GridFont::Fixed);
    } else {
        dc.bkColor = m_palette.window;
        dc.textColor = m_palette.windowText;
        dc.selectFont(GridFont::Cells);
        // A disabled grid takes precedence over the selection: its selected cells get grey text on
        // the plain background instead of the highlight.
        if (m_pView && !m_pView->gridEnabled()) {
            dc.textColor = m_palette.grayText;
        } else if (IsFocusShown() && m_bCursorSelected && selected) {
            dc.bkColor = m_palette.highlight;
            dc.textColor = m_palette.highlightText;
        }
    }
    // Selected cells keep the highlight: the owner is not asked for them.
    if (selected) return;
    NM_VGRID nm = cellRecord(cell);
    nm.mask = VGIF_COLORS;
    nm.pDC = &dc;
    Notify(nm, VGN_GETDISPINFO);
}

GridPoint GridControl::GetTextIndent(GridCell cell) { return GetTextIndent(cell, HasCheckBox(cell) || HasCellImage(cell)); }

GridPoint GridControl::GetTextIndent(GridCell cell, bool checkOrImage) {
    NM_VGRID nm = cellRecord(cell);
    // Next to a check box or an image the text keeps a fixed gap of 2 pixels; the configured left
    // indent applies only to cells with neither. A cell outside the grid gets these presets
    // without the owner being asked.
    nm.indentX = checkOrImage ? 2 : m_nTextIndentLeft;
    nm.indentY = m_nTextIndentTop + (m_fixed.m_nCount > 0 && !m_fixed.m_bGridColor ? 1 : 0);
    if (IsCellValid(cell)) Notify(nm, VGN_GETTEXTINDENT);
    return {nm.indentX, nm.indentY};
}

GridPoint GridControl::GetImageIndent(GridCell cell) {
    NM_VGRID nm = cellRecord(cell);
    nm.indentX = m_nImageIndentX;
    nm.indentY = m_nImageIndentY + (m_fixed.m_nCount > 0 && !m_fixed.m_bGridColor ? 1 : 0);
    if (IsCellValid(cell)) Notify(nm, VGN_GETIMAGEINDENT);
    return {nm.indentX, nm.indentY};
}

bool GridControl::DrawCellNotify(GridCell cell, const GridRect& rect, GridDC& dc) {
    NM_VGRID nm = cellRecord(cell);
    nm.rect = rect;
    nm.pDC = &dc;
    nm.defaultDraw = true;
    Notify(nm, VGN_DRAWCELL);
    return nm.defaultDraw;
}

int GridControl::GetHeaderImage(CGridHeaderSection* section) {
    if (m_nHeaderImageCount <= 0) return -1;
    NM_VGRID nm;
    nm.pSection = section;
    // The column index is the preset, so images in column order need no answer from the owner.
    // With 3 images, column 5 gets -1 unless the owner chooses 0 to 2.
    nm.image = section->GetColumnIndex();
    Notify(nm, VGN_GETHEADERIMAGE);
    return nm.image >= 0 && nm.image < m_nHeaderImageCount ? nm.image : -1;
}

// ---------------------------------------------------------------- geometry

GridRect GridControl::GetClientRect() const { return m_pView ? m_pView->clientRect() : GridRect{}; }

int GridControl::GetHeaderHeight() const { return m_bShowHeader ? m_header.GetHeight() : 0; }

GridRect GridControl::GetHeaderRect() const {
    GridRect r = GetClientRect();
    r.bottom = std::min(r.bottom, r.top + GetHeaderHeight());
    return r;
}

GridRect GridControl::GetGridRect() const {
    GridRect r = GetClientRect();
    // Stopping at the bottom leaves an empty rectangle, not an inverted one, when the header is
    // taller than the window: with a client area from 0 to 15 and a header of 20, the cells span
    // 15 to 15.
    r.top = std::min(r.bottom, r.top + GetHeaderHeight());
    return r;
}

const std::vector<int>& GridControl::offsets() const {
    if (!m_offsetsValid) {
        const int n = m_columns.GetCount();
        // Entry c is the sum of the visible widths before column c, and one more entry holds the
        // total. Widths 50, hidden, 80 give 0, 50, 50, 130. Without columns the single 0 remains,
        // so back() in GetColumnsWidth has an element to return.
        m_offsets.assign(std::size_t(n) + 1, 0);
        for (int c = 0; c < n; ++c) m_offsets[std::size_t(c) + 1] = m_offsets[std::size_t(c)] + m_columns.GetItem(c)->GetVisibleWidth();
        m_offsetsValid = true;
    }
    return m_offsets;
}

int GridControl::GetColumnsWidth() const { return offsets().back(); }

int GridControl::GetColumnOffset(int col) const {
    const std::vector<int>& o = offsets();
    // A negative index gives 0 and one past the end gives the total width, so callers may pass a
    // count as an index.
    return o[std::size_t(std::clamp(col, 0, int(o.size()) - 1))];
}

int GridControl::GetFixedWidth() const { return GetColumnOffset(m_fixed.m_nCount); }

int GridControl::GetFrozenWidth() const { return GetColumnOffset(m_frozen.m_nCount); }

GridRect GridControl::GetFixedRect() const {
    GridRect r = GetGridRect();
    r.right = std::min(r.right, r.left + GetFixedWidth());
    return r;
}

GridRect GridControl::GetFrozenRect() const {
    GridRect r = GetGridRect();
    r.right = std::min(r.right, r.left + GetFrozenWidth());
    return r;
}

int GridControl::GetColumnLeft(int col) const {
    const int left = GetClientRect().left + GetColumnOffset(col);
    // Frozen columns ignore the scroll position. A scrolling column at offset 130 with 40 pixels
    // scrolled stands 90 from the client's left edge.
    return IsFrozenColumn(col) ? left : left - m_nScrollPosH;
}

GridRect GridControl::GetColumnRect(int col) const {
    GridRect r = GetGridRect();
    r.left = GetColumnLeft(col);
    const CGridColumn* column = GetColumn(col);
    r.right = r.left + (column ? column->GetVisibleWidth() : 0);
    return r;
}

int GridControl::GetRowTop(int row) const {
    // With the cells starting at 24, rows 20 high and row 10 first, row 12 starts at 24 + 2 * 20 =
    // 64. Rows above the view get smaller or negative positions.
    return clampToScreen(GetGridRect().top + (static_cast<long long>(row) - m_nFirstVisibleRow) * m_nRowHeight);
}

GridRect GridControl::GetRowRect(int row) const {
    GridRect r = GetGridRect();
    r.top = GetRowTop(row);
    r.bottom = clampToScreen(static_cast<long long>(r.top) + m_nRowHeight);
    return r;
}

GridRect GridControl::GetCellRect(GridCell cell) const {
    const GridRect column = GetColumnRect(cell.col);
    const GridRect row = GetRowRect(cell.row);
    return {column.left, row.top, column.right, row.bottom};
}

GridRect GridControl::GetCheckRect(GridCell cell) {
    const GridRect r = GetCellRect(cell);
    return {r.left, r.top, std::min(r.right, r.left + m_nCheckWidth), r.top + m_nCheckHeight};
}

GridRect GridControl::GetEditRect(GridCell cell) {
    GridRect r = GetCellRect(cell);
    if (HasCheckBox(cell)) r.left = std::min(r.right, r.left + m_nCheckWidth);
    if (HasCellImage(cell)) r.left += m_nImageIndentX + m_nImageWidth;
    if (verticalLines()) r.right -= m_nGridLineWidth;
    if (horizontalLines()) r.bottom -= m_nGridLineWidth;
    // Box, image and line may together need more than a narrow cell has; the left edge is then put
    // back on the right one, so the editor's rectangle is empty and never has a negative width.
    r.left = std::min(r.left, r.right);
    return r;
}

GridRect GridControl::GetFocusRect() {
    const GridCell cur = GetCurrentCell();
    if (cur.isNone()) return {};
    GridRect r;
    if (m_bRowSelect) {
        r = GetRowRect(cur.row);
        // The row's frame starts after the fixed columns. If that first column has scrolled out to
        // the left, the frame starts at the client's edge.
        r.left = std::max(GetColumnLeft(m_fixed.m_nCount), GetClientRect().left);
        r.right = GetColumnLeft(m_columns.GetLastIndex()) + m_columns.GetItem(m_columns.GetLastIndex())->GetVisibleWidth();
    } else {
        r = GetCellRect(cur);
        if (!m_bHighlightImages && HasCellImage(cur)) r.left += m_nImageIndentX + m_nImageWidth;
    }
    if (verticalLines()) r.right -= m_nGridLineWidth;
    if (horizontalLines()) r.bottom -= m_nGridLineWidth;
    return r;
}

int GridControl::GetColumnAtPos(int x) const {
    const int n = m_columns.GetCount();
    const int frozen = std::min(m_frozen.m_nCount, n);
    // Frozen columns are tried first because scrolled columns pass beneath them: at the same x
    // both could match, and the frozen one is the one on top.
    for (int c = 0; c < frozen; ++c) {
        const int left = GetColumnLeft(c);
        const int width = m_columns.GetItem(c)->GetVisibleWidth();
        if (width > 0 && x >= left && x < left + width) return c;
    }
    // Points left of the client area end here, where columns scrolled out of view would otherwise
    // match.
    if (x < GetClientRect().left + GetFrozenWidth()) return -1;
    for (int c = frozen; c < n; ++c) {
        const int left = GetColumnLeft(c);
        const int width = m_columns.GetItem(c)->GetVisibleWidth();
        if (width > 0 && x >= left && x < left + width) return c;
    }
    return -1;
}

int GridControl::GetRowAtPos(int y) const {
    const GridRect cells = GetGridRect();
    // Above the cells the answer is -1, below the last row -2. With the cells starting at 24, rows
    // 20 high and row 10 first, y = 65 gives 10 + 41 / 20 = row 12.
    if (y < cells.top || m_nRowHeight <= 0) return -1;
    const long long row = m_nFirstVisibleRow + (static_cast<long long>(y) - cells.top) / m_nRowHeight;
    return row >= m_nRowCount ? -2 : int(row);
}

GridCell GridControl::GetCellAtPos(GridPoint p) const {
    const int col = GetColumnAtPos(p.x);
    const int row = GetRowAtPos(p.y);
    // A missing row also clears the column, but the row is kept as found, so -2 still tells a
    // caller that the point lies below the rows.
    return {col < 0 || row < 0 ? -1 : col, row};
}

// ---------------------------------------------------------------- scrolling

int GridControl::GetScrollPageV() const {
    if (m_nRowHeight < 1 || m_nRowCount == 0) return 0;
    return std::max(0, GetGridRect().height()) / m_nRowHeight;
}

int GridControl::GetScrollMaxV() const {
    if (m_nRowHeight < 1 || m_nRowCount == 0) return 0;
    // The page counts whole rows only: 210 pixels at 20 a row make 10, so 100 rows scroll to row
    // 90 at most. A view lower than one row counts as a page of 1, which keeps the last row as the
    // furthest first row.
    return std::max(0, m_nRowCount - std::max(GetScrollPageV(), 1));
}

int GridControl::GetScrollPageH() const {
    if (m_columns.GetCount() == 0) return 0;
    return std::max(0, GetGridRect().width() - GetFixedWidth());
}

int GridControl::GetScrollMaxH() const {
    if (m_columns.GetCount() == 0) return 0;
    // Range and page both leave out the fixed columns. Columns of 500 with 100 fixed in a view of
    // 300 give a range of 400, a page of 200 and a furthest position of 200.
    const int range = GetColumnsWidth() - GetFixedWidth();
    return std::max(0, range - GetScrollPageH());
}

void GridControl::UpdateScrollRange() {
    // Setting the present positions again clamps them to the new range; repainting is left to the
    // caller.
    setScrollPosV(m_nFirstVisibleRow, false);
    setScrollPosH(m_nScrollPosH, false);
    if (m_pView) m_pView->scrollBarsChanged();
}

void GridControl::UpdateVisibleRange() {
    const GridRect cells = GetGridRect();
    const int n = m_columns.GetCount();
    const int frozenRight = GetClientRect().left + GetFrozenWidth();
    int first = n;
    for (int c = std::min(m_frozen.m_nCount, n); c < n; ++c) {
        // The first scrolling column is the first one whose right edge shows past the frozen ones.
        // With 100 pixels frozen, columns 80 wide and 90 scrolled, the first ends at 90 and is
        // covered, while the second ends at 170 and is taken.
        if (GetColumnLeft(c) + m_columns.GetItem(c)->GetVisibleWidth() > frozenRight) {
            first = c;
            break;
        }
    }
    int visible = 0;
    for (int c = first; c < n && GetColumnLeft(c) < cells.right; ++c) ++visible;
    m_nFirstVisibleCol = first;
    m_nVisibleCols = visible;
    if (m_nRowHeight <= 0 || cells.height() <= 0) {
        m_nVisibleRows = 0;
    } else {
        // Rounded up, so a partly visible row counts: 210 pixels at 20 a row show 11 rows, though
        // the scroll page is 10.
        const int inView = (cells.height() + m_nRowHeight - 1) / m_nRowHeight;
        m_nVisibleRows = std::max(0, std::min(inView, m_nRowCount - m_nFirstVisibleRow));
    }
}

void GridControl::setScrollPosV(int row, bool repaint) {
    // Out-of-range positions are allowed from callers and end at the nearest limit, so scrolling
    // at either end changes nothing and returns below.
    row = std::clamp(row, 0, GetScrollMaxV());
    if (row == m_nFirstVisibleRow) return;
    const long long delta = static_cast<long long>(row) - m_nFirstVisibleRow;
    // Taken before UpdateVisibleRange overwrites it, since the pixels that can be moved are those
    // of the rows shown until now.
    const int visibleBefore = m_nVisibleRows;
    m_nFirstVisibleRow = row;
    UpdateVisibleRange();
    if (!repaint) return;
    UpdateEditor();
    if (!m_pView) return;
    m_pView->scrollBarsChanged();
    // A short scroll moves the pixels of the cells and paints only the rows that come
    // into view; overlays that do not move with the rows need a full repaint.
    const bool overlays = HasSizingLine() || m_dropCell.row != -1 || (m_nGridStyle & VGGL_DOTTED);
    // Some old rows must still be in view for a move to pay. With 11 rows shown, going 3 rows down
    // moves the pixels up by 60 at a height of 20, while a step of 11 repaints everything.
    if (!overlays && delta > -visibleBefore && delta < visibleBefore && m_nRowHeight > 0)
        m_pView->scrollPixels(GetGridRect(), 0, -int(delta) * m_nRowHeight);
    else
        InvalidateGrid();
}

void GridControl::setScrollPosH(int pixels, bool repaint) {
    pixels = std::clamp(pixels, 0, GetScrollMaxH());
    if (pixels == m_nScrollPosH) return;
    m_nScrollPosH = pixels;
    UpdateVisibleRange();
    if (!repaint) return;
    UpdateEditor();
    if (!m_pView) return;
    m_pView->scrollBarsChanged();
    // No pixels are moved here as in the vertical case, because the frozen columns keep their
    // place while the others shift.
    InvalidateGrid();
}

void GridControl::SetScrollPosV(int row) { setScrollPosV(row, true); }
void GridControl::SetScrollPosH(int pixels) { setScrollPosH(pixels, true); }

void GridControl::VScroll(ScrollAction action, int position) {
    if (m_pView) m_pView->hideTitleTip();
    const int pos = m_nFirstVisibleRow;
    switch (action) {
    case ScrollAction::LineUp:
        if (pos > 0) setScrollPosV(pos - 1, true);
        break;
    case ScrollAction::LineDown: setScrollPosV(pos + 1, true); break;
    case ScrollAction::PageUp:
        if (pos > 0) setScrollPosV(pos - m_nPageSize, true);
        break;
    case ScrollAction::PageDown:
        // Added in 64 bits and cut to INT_MAX, so a large page size cannot overflow before
        // setScrollPosV clamps the row.
        setScrollPosV(int(std::min<long long>(INT_MAX, static_cast<long long>(pos) + m_nPageSize)), true);
        break;
    case ScrollAction::Thumb: setScrollPosV(position, true); break;
    }
}

void GridControl::HScroll(ScrollAction action, int position) {
    if (m_pView) m_pView->hideTitleTip();
    const int pos = m_nScrollPosH;
    switch (action) {
    case ScrollAction::LineUp: setScrollPosH(std::max(0, pos - m_nLineSize), true); break;
    case ScrollAction::LineDown: setScrollPosH(pos + m_nLineSize, true); break;
    case ScrollAction::PageUp: setScrollPosH(std::max(0, pos - m_nPageSize), true); break;
    case ScrollAction::PageDown: setScrollPosH(pos + m_nPageSize, true); break;
    case ScrollAction::Thumb: setScrollPosH(position, true); break;
    }
}

void GridControl::Wheel(int delta) {
    // A setting of -1 scrolls by pages, one for each 120 units. A delta of 300 goes two pages up
    // and keeps 60 for the next message.
    if (m_nWheelLines == -1) {
        m_nWheelRest += delta;
        while (m_nWheelRest >= 120) {
            VScroll(ScrollAction::PageUp);
            m_nWheelRest -= 120;
        }
        while (m_nWheelRest <= -120) {
            VScroll(ScrollAction::PageDown);
            m_nWheelRest += 120;
        }
        return;
    }
    // Fine-grained wheels send small deltas: they add up until they make a whole row. A
    // turn the other way starts afresh.
    if ((delta > 0) != (m_nWheelRest > 0)) m_nWheelRest = 0;
    m_nWheelRest += delta * m_nWheelLines;
    // The division cuts toward zero, so both directions work alike. At 3 lines, a delta of 30
    // gives 90 and no row; the next 30 makes 180, which scrolls one row and leaves 60.
    const int lines = m_nWheelRest / 120;
    if (lines == 0) return;
    m_nWheelRest -= lines * 120;
    if (m_pView) m_pView->hideTitleTip();
    setScrollPosV(int(std::clamp<long long>(static_cast<long long>(m_nFirstVisibleRow) - lines, 0, INT_MAX)), true);
}

// ---------------------------------------------------------------- repainting

void GridControl::InvalidateCell(GridCell cell) {
    if (m_pView && IsCellValid(cell, true, false)) m_pView->invalidate(GetCellRect(cell));
}

void GridControl::InvalidateRow(int row) {
    if (m_pView && row >= 0 && row < m_nRowCount) m_pView->invalidate(GetRowRect(row));
}

void GridControl::InvalidateRows(int first, int last) {
    if (!m_pView) return;
    // Covers the whole band between the two rows. The row numbers are not checked here, but
    // GetRowTop keeps far ones within the int range.
    m_pView->invalidate(GetRowRect(first).united(GetRowRect(last)));
}

void GridControl::InvalidateCursorCell() {
    if (!m_pView) return;
    const GridCell cur = GetCurrentCell();
    // Without a current cell the keyboard's frame is round the cells' area.
    if (cur.isNone()) return m_pView->invalidate(GetGridRect());
    // The focus frame leaves out the grid lines and, in row selection, the fixed columns, so the
    // full row or cell is joined to it to repaint those parts too.
    GridRect r = GetFocusRect();
    if (m_bRowSelect || m_bRowHeaderMode)
        r = r.united(GetRowRect(cur.row));
    else
        r = r.united(GetCellRect(cur));
    m_pView->invalidate(r);
}

void GridControl::InvalidateGrid() {
    if (m_pView) m_pView->invalidateAll();
}

void GridControl::RepaintCursorArea() {
    // Only the cells' area is repainted; the header above it is left alone, unlike in
    // InvalidateGrid.
    if (m_pView) m_pView->invalidate(GetGridRect());
}

}  // namespace lumo::grid
