// The cursor and the selection: which cells may take the cursor, where each direction
// leads, how the cursor moves (and tells the owner of a new row before it moves), and
// how a cell is brought into view.
#include <algorithm>
#include <climits>

#include "grid/GridControl.h"

namespace lumo::grid {

// Turns requests for a row, a cell or a direction into a cursor position the grid accepts, and
// keeps the selection and scroll position in step with it. SetCurrentRow and SetCurrentCell set
// the selection, close the editor and go through SetCursorCell, which has ValidateCursorCell
// settle the target by a nearest-cell scan in GetCursorCell before anything moves. The cursor
// lives in m_CurCell, which keeps its value while the grid has no cells; GetCurrentCell hides it
// then. The selection is a separate anchor and end with sorted bounds, so SetCursorCell alone does
// not change it.
GridCell GridControl::GetCurrentCell() const { return hasCells() ? m_CurCell : kNoCell; }

// Each question costs one unit of the caller's budget. Once it is used up the answer is no,
// without asking CanFocusCell, so a long scan ends as if nothing had been found.
bool GridControl::acceptable(GridCell cell, int& budget) {
    if (budget <= 0) return false;
    --budget;
    return CanFocusCell(cell);
}

// The result is not proof that a cell accepts the cursor. A scan without a hit returns the cell
// passed in, or m_CurCell for NEAREST, FIRSTACCEPTABLE and NEXT, while ROWSTART and ROWEND fall
// back to the edge column of the row. One budget covers all the loops of a call.
GridCell GridControl::GetCursorCell(GridCell cell, int direction) {
    int budget = kScanBudget;
    const int first = m_fixed.m_nCount;
    const int last = m_columns.GetLastIndex();
    const int lastRow = m_nRowCount - 1;
    auto ok = [&](int c, int r) { return acceptable({c, r}, budget); };
    // Rows are scanned from a start that may lie far from the cell; long long keeps the
    // arithmetic of huge grids in range.
    const int page = std::max(m_nVisibleRows - 1, 1);
    switch (direction) {
    case VGCO_LEFT:
        for (int c = cell.col - 1; c >= first && budget > 0; --c)
            if (ok(c, cell.row)) return {c, cell.row};
        return cell;
    case VGCO_RIGHT:
        for (int c = cell.col + 1; c <= last && budget > 0; ++c)
            if (ok(c, cell.row)) return {c, cell.row};
        return cell;
    case VGCO_UP:
        for (int r = cell.row - 1; r >= 0 && budget > 0; --r)
            if (ok(cell.col, r)) return {cell.col, r};
        return cell;
    case VGCO_DOWN:
        for (int r = cell.row + 1; r <= lastRow && budget > 0; ++r)
            if (ok(cell.col, r)) return {cell.col, r};
        return cell;
    case VGCO_PAGEUP:
        // The scan starts a page away and moves further off, never back toward the cell. With 11
        // visible rows the page is 10, so from row 50 it tries 40, 39 and so on; rows 41 to 49 are
        // not tried.
        for (int r = int(std::max<long long>(static_cast<long long>(cell.row) - page, 0)); r >= 0 && budget > 0; --r)
            if (ok(cell.col, r)) return {cell.col, r};
        return cell;
    case VGCO_PAGEDOWN:
        for (int r = int(std::min<long long>(static_cast<long long>(cell.row) + page, lastRow)); r <= lastRow && budget > 0; ++r)
            if (ok(cell.col, r)) return {cell.col, r};
        return cell;
    case VGCO_ROWSTART:
        for (int c = first; c <= last && budget > 0; ++c)
            if (ok(c, cell.row)) return {c, cell.row};
        return {first, cell.row};
    case VGCO_ROWEND:
        for (int c = last; c >= first && budget > 0; --c)
            if (ok(c, cell.row)) return {c, cell.row};
        return {last, cell.row};
    case VGCO_FIRSTCELL:
        // The column is the outer loop, so an acceptable cell lower down in the first column wins
        // over one in row 0 of the next column.
        for (int c = first; c <= cell.col && budget > 0; ++c)
            for (int r = 0; r <= cell.row && budget > 0; ++r)
                if (ok(c, r)) return {c, r};
        return cell;
    case VGCO_LASTCELL:
        for (int c = last; c >= cell.col && budget > 0; --c)
            for (int r = lastRow; r >= cell.row && budget > 0; --r)
                if (ok(c, r)) return {c, r};
        return cell;
    case VGCO_NEAREST: {
        // The wanted cell comes first, then the scan works back toward the cursor, along the
        // wanted row and after that along the wanted column. With the cursor in column 2 and
        // column 5 wanted, columns 5, 4, 3 and 2 of the wanted row are tried.
        if (ok(cell.col, cell.row)) return cell;
        const GridCell cur = m_CurCell;
        if (cell.col < cur.col) {
            for (int c = std::max(cell.col, first); c <= cur.col && budget > 0; ++c)
                if (ok(c, cell.row)) return {c, cell.row};
        } else if (cell.col > cur.col) {
            for (int c = std::min(cell.col, last); c >= cur.col && budget > 0; --c)
                if (ok(c, cell.row)) return {c, cell.row};
        }
        if (cell.row < cur.row) {
            for (int r = std::max(cell.row, 0); r <= cur.row && budget > 0; ++r)
                if (ok(cell.col, r)) return {cell.col, r};
        } else if (cell.row > cur.row) {
            for (int r = std::min(cell.row, lastRow); r >= cur.row && budget > 0; --r)
                if (ok(cell.col, r)) return {cell.col, r};
        }
        return cur;
    }
    case VGCO_FIRSTACCEPTABLE:
        for (int r = 0; r <= lastRow && budget > 0; ++r)
            for (int c = first; c <= last && budget > 0; ++c)
                if (ok(c, r)) return {c, r};
        return m_CurCell;
    case VGCO_NEXT:
        // In row selection the other columns of the same row are no new place, so the search goes
        // straight to the next row.
        if (!m_bRowSelect)
            for (int c = cell.col + 1; c <= last && budget > 0; ++c)
                if (ok(c, cell.row)) return {c, cell.row};
        for (int r = cell.row + 1; r <= lastRow && budget > 0; ++r)
            for (int c = first; c <= last && budget > 0; ++c)
                if (ok(c, r)) return {c, r};
        return m_CurCell;
    case VGCO_PREV:
        if (!m_bRowSelect)
            for (int c = cell.col - 1; c >= first && budget > 0; --c)
                if (ok(c, cell.row)) return {c, cell.row};
        for (int r = std::min(cell.row - 1, lastRow); r >= 0 && budget > 0; --r)
            for (int c = last; c >= first && budget > 0; --c)
                if (ok(c, r)) return {c, r};
        return cell;
    default:
        return cell;
    }
}

// Besides choosing the cell, this sets m_bRowHeaderMode. With one fixed column and the cursor in
// column 3, a request for column 0 of row 8 becomes column 3 of row 8, with the mode on.
GridCell GridControl::ValidateCursorCell(GridCell cell, bool& selected) {
    // (-1, -1) asks for no current cell.
    if (cell == kNoCell) {
        selected = false;
        return kNoCell;
    }
    selected = (selected || m_bAlwaysSelected) && hasCells();
    const int first = m_fixed.m_nCount;
    if (cell.col < first) {
        cell.col = m_CurCell.col >= first ? m_CurCell.col : first;
        m_bRowHeaderMode = true;
    } else {
        m_bRowHeaderMode = false;
    }
    // The inner max keeps the upper bound at 0 or more, since std::clamp requires bounds in order
    // even if the last index is negative.
    cell.col = std::clamp(cell.col, 0, std::max(0, m_columns.GetLastIndex()));
    return GetCursorCell(cell, VGCO_NEAREST);
}

void GridControl::SetCursorCell(GridCell cell, bool selected, bool makeVisible) {
    cell = ValidateCursorCell(cell, selected);
    // Nothing changes here, so no editing ends and no notification goes out, but a cursor scrolled
    // out of view can still be brought back.
    if (cell == m_CurCell && selected == m_bCursorSelected) {
        if (makeVisible) MakeCellVisible(cell, false);
        return;
    }
    if (cell == m_CurCell) {
        if (m_bEditing) {
            UpdateEditor();
            if (m_bEditing) return;
        } else {
            HideCellCursor();
        }
    } else {
        // An edit the owner refuses keeps the cursor where it is.
        if (!endEditing()) return;
        HideCellCursor();
        // A move within the row sends nothing. The notification carries the target cell, with row
        // -1 when the cursor is being taken away.
        if (cell.row != m_CurCell.row) {
            // The owner hears of the new row while the old one is still current.
            NM_VGRID nm;
            nm.col = cell.col;
            nm.row = cell.row;
            Notify(nm, VGN_ROWCHANGED);
        }
        m_CurCell = cell;
    }
    m_bCursorSelected = selected;
    if (makeVisible) MakeCellVisible(cell, false);
    ShowCellCursor();
    if (m_pView) m_pView->cursorMoved();
}

void GridControl::UpdateCursorCell() {
    if (!hasCells()) {
        // The cursor's place is kept for when rows come back; meanwhile there is none.
        m_bCursorSelected = false;
        return;
    }
    if (IsCellValid(m_CurCell) && CanFocusCell(m_CurCell)) return;
    bool selected = m_bCursorSelected;
    GridCell cell = ValidateCursorCell(m_CurCell, selected);
    // Getting m_CurCell back means the nearest scan failed, as that cell was just rejected above.
    // The search then starts over from the top row.
    if (cell == m_CurCell) cell = GetCursorCell(m_CurCell, VGCO_FIRSTACCEPTABLE);
    SetCursorCell(cell, m_bCursorSelected, cell != m_CurCell);
}

void GridControl::SetCurrentCell(GridCell cell) {
    SetSelection(cell, cell);
    if (!SetEditing(false)) return;
    SetCursorCell(cell, m_bCursorSelected, true);
    // The selection is where the cursor landed: a cell it could not take must not stay
    // selected while the cursor shows another row.
    const GridCell now = GetCurrentCell();
    // In a grid without cells GetCurrentCell gives (-1, -1), so the selection is cleared as well.
    if (now != cell) SetSelection(now, now);
}

void GridControl::SetCurrentRow(int row) {
    if (row < 0 || row >= GetRowCount()) {
        SetCurrentCell(kNoCell);
        return;
    }
    const int columns = GetColumns()->GetCount();
    int col = GetCurrentColumn();
    // With three columns, one of them fixed, this picks column 1. With no columns it gives -1 and
    // the request is dropped.
    if (col < 0) col = std::min(GetFixedCount(), columns - 1);
    if (col >= 0) SetCurrentCell({col, row});
}

void GridControl::SetSelection(GridCell anchor, GridCell end) {
    m_SelAnchor = anchor;
    m_SelEnd = end;
    int top = -1, left = -1, bottom = -1, right = -1;
    // One negative index in either corner empties the selection, shown by all four bounds being
    // -1.
    if (anchor.col >= 0 && anchor.row >= 0 && end.col >= 0 && end.row >= 0) {
        top = std::min(anchor.row, end.row);
        bottom = std::max(anchor.row, end.row);
        left = std::min(anchor.col, end.col);
        right = std::max(anchor.col, end.col);
    }
    // The anchor and end are already stored by now, because swapped corners give the same bounds
    // but must still be remembered.
    if (top == m_SelTop && left == m_SelLeft && bottom == m_SelBottom && right == m_SelRight) return;
    // The rows of the old and the new selection that are in view are painted again.
    const int oldTop = m_SelTop;
    const int oldBottom = m_SelBottom;
    m_SelTop = top;
    m_SelLeft = left;
    m_SelBottom = bottom;
    m_SelRight = right;
    const int first = m_nFirstVisibleRow;
    const int last = m_nFirstVisibleRow + m_nVisibleRows - 1;
    for (auto [from, to] : {std::pair{oldTop, oldBottom}, std::pair{top, bottom}}) {
        if (from < 0) continue;
        // Clipping keeps the repaint small: for a selection of rows 5 to 900 with rows 100 to 120
        // in view, only 100 to 120 are invalidated.
        from = std::max(from, first);
        to = std::min(to, last);
        if (from <= to) InvalidateRows(from, to);
    }
}

void GridControl::MakeCellVisible(GridCell cell, bool partialOk) {
    if (!m_pView || cell.col < 0 || cell.row < 0) return;
    const GridRect cells = GetGridRect();
    const GridRect rect = GetCellRect(cell);
    GridRect area = cells;
    // Frozen columns cover the left part of the cell area, so a scrolling cell counts as visible
    // only to the right of them.
    if (!IsFrozenColumn(cell.col)) area.left = std::max(area.left, GetClientRect().left + GetFrozenWidth());
    const bool inside = partialOk ? rect.intersects(area)
                                  : rect.left >= area.left && rect.right <= area.right && rect.top >= area.top &&
                                        rect.bottom <= area.bottom;
    if (inside) return;
    if (!m_bRowSelect && !IsFrozenColumn(cell.col)) {
        int distance = 0;
        if (rect.right > area.right) distance = area.right - rect.right;
        // This comes second so that it overrides the right-edge distance: a column wider than the
        // area shows its left edge.
        if (rect.left < area.left || rect.width() > area.width()) distance = area.left - rect.left;
        if (distance != 0) setScrollPosH(m_nScrollPosH - distance, true);
    }
    if (m_nRowHeight >= 1) {
        // In rows, not pixels, and set at once: a jump to the end of a million rows is one
        // position change, not a million line steps.
        const long long h = m_nRowHeight;
        const long long top = cells.top + (static_cast<long long>(cell.row) - m_nFirstVisibleRow) * h;
        const long long bottom = top + h;
        long long distance = 0;
        if (bottom > cells.bottom) distance = cells.bottom - bottom;
        if (top < cells.top || h > cells.height()) distance = cells.top - top;
        if (distance != 0) {
            long long rows = distance / h;
            // Division truncates toward zero, so a remainder needs one more row. With 17-pixel
            // rows, an area from 20 to 195 and row 0 on top, row 12 ends at 241: the distance of
            // -46 gives -2, then -3, and the first row becomes 3.
            if (m_nVisibleRows > 1 && distance % h != 0) rows += distance > 0 ? 1 : -1;
            setScrollPosV(int(std::clamp<long long>(m_nFirstVisibleRow - rows, 0, INT_MAX)), true);
        }
    }
}

}  // namespace lumo::grid
