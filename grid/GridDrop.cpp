// Drag and drop of rows between grids: the drag start, the insertion mark, edge scrolling,
// the drop effect and the drop.
#include "grid/GridDrop.h"

#include <algorithm>

#include "grid/GridControl.h"

namespace lumo::grid {

GridDropEffect DecideDropEffect(bool ownGrid, bool ctrl, int dropRow, int selTop, int selBottom, int rowCount) {
    if (!ownGrid) return GridDropEffect::Copy;
    const bool afterLast = dropRow == -2;
    const int row = afterLast ? rowCount : dropRow;
    if (ctrl) return row <= selTop || row > selBottom ? GridDropEffect::Copy : GridDropEffect::None;
    if (row >= selTop && row <= selBottom + 1) return GridDropEffect::None;
    if (afterLast && selBottom >= rowCount - 1) return GridDropEffect::None;
    return GridDropEffect::Move;
}

const char* DropEffectText(GridDropEffect effect) {
    switch (effect) {
    case GridDropEffect::Move: return "DROPEFFECT_MOVE";
    case GridDropEffect::Copy: return "DROPEFFECT_COPY";
    case GridDropEffect::None: break;
    }
    return "DROPEFFECT_NONE";
}

namespace {
// The grid a drag of rows started from: one at a time in the program. A weak pointer, so
// that a grid deleted while its rows are dragged is simply no source any more.
std::weak_ptr<GridControl>& source() {
    static std::weak_ptr<GridControl> grid;
    return grid;
}
}  // namespace

std::shared_ptr<GridControl> GridControl::GetDragSource() { return source().lock(); }

void GridControl::BeginDrag() {
    if (!m_bAllowDrag || m_SelTop < 0) return;
    std::shared_ptr<GridControl> self = weak_from_this().lock();
    if (!self) return;
    source() = self;
    m_bDragging = true;
    NM_VGRID nm;
    nm.col = m_SelBottom;
    nm.row = m_SelTop;
    Notify(nm, VGN_BEGINDRAG);
    // The owner ran the whole drag inside its handler: however it ended (a drop on a grid,
    // a drop elsewhere, Esc), nothing is being dragged any more.
    m_bDragging = false;
    if (source().lock() == self) source().reset();
}

bool GridControl::isDragFromElsewhere(const std::vector<std::string>& offered) const {
    return !m_strDragFormat.empty() && !GetDragSource() &&
           std::find(offered.begin(), offered.end(), m_strDragFormat) != offered.end();
}

GridDropEffect GridControl::DragEnter(GridPoint p, bool ctrl, const std::vector<std::string>& offered) {
    const bool elsewhere = isDragFromElsewhere(offered);
    if ((!GetDragSource() && !elsewhere) || !m_bAllowDrag) return GridDropEffect::None;
    setDropCell(GetCellAtPos(p));
    return ctrl || elsewhere ? GridDropEffect::Copy : GridDropEffect::Move;
}

void GridControl::setDropCell(GridCell cell) {
    if (cell == m_dropCell) return;
    if (m_pView) m_pView->invalidate(GetDropMarkRect());
    m_dropCell = cell;
    if (m_pView) m_pView->invalidate(GetDropMarkRect());
}

GridDropEffect GridControl::DragOver(GridPoint p, bool ctrl, const std::vector<std::string>& offered) {
    const std::shared_ptr<GridControl> from = GetDragSource();
    const bool fromHere = from && from->m_bDragging && from->m_strDragGroup == m_strDragGroup;
    if (!(fromHere || isDragFromElsewhere(offered)) || !m_bAllowDrag) {
        ClearDropMark();
        return GridDropEffect::None;
    }
    GridCell cell = GetCellAtPos(p);
    if (cell.row == -1 && cell.col < 0) {
        ClearDropMark();
        dragScroll(p);
        return GridDropEffect::None;
    }
    // Below the last row means after it; a grid without rows takes the rows at row 0.
    if (cell.row == -2 && m_nRowCount == 0) cell.row = 0;
    setDropCell(cell);
    dragScroll(p);
    // Rows of another process are copied, as rows of another grid are.
    if (!fromHere) return GridDropEffect::Copy;
    return DecideDropEffect(from.get() == this, ctrl, m_dropCell.row, from->m_SelTop, from->m_SelBottom, m_nRowCount);
}

void GridControl::dragScroll(GridPoint p) {
    if (!m_pView) return;
    const GridRect cells = GetGridRect();
    const int zone = std::max(m_nRowHeight / 2, 4);
    m_lastDragPoint = p;
    bool scrolling = false;
    if (p.y < cells.top + zone && m_nFirstVisibleRow > 0) {
        VScroll(ScrollAction::LineUp);
        scrolling = true;
    } else if (p.y >= cells.bottom - zone && m_nFirstVisibleRow < GetScrollMaxV()) {
        VScroll(ScrollAction::LineDown);
        scrolling = true;
    }
    if (p.x >= cells.right - 8 && m_nScrollPosH < GetScrollMaxH()) {
        HScroll(ScrollAction::LineDown);
        scrolling = true;
    } else if (p.x < GetClientRect().left + GetFixedWidth() + 8 && m_nScrollPosH > 0) {
        HScroll(ScrollAction::LineUp);
        scrolling = true;
    }
    // The pointer resting at an edge goes on scrolling.
    if (scrolling != m_bDragScrolling && m_pView) {
        m_bDragScrolling = scrolling;
        scrolling ? m_pView->startScrollTimer(m_nScrollTimerInterval * 4) : m_pView->stopScrollTimer();
    }
    if (scrolling) {
        GridCell cell = GetCellAtPos(p);
        if (cell.row == -2 && m_nRowCount == 0) cell.row = 0;
        if (!(cell.row == -1 && cell.col < 0)) setDropCell(cell);
    }
}

void GridControl::ClearDropMark() {
    if (m_bDragScrolling && m_pView) m_pView->stopScrollTimer();
    m_bDragScrolling = false;
    setDropCell(kNoCell);
}

bool GridControl::Drop(const fw::TransferData* data, GridDropEffect effect) {
    if (const std::shared_ptr<GridControl> from = GetDragSource())
        from->m_bDragging = false;
    else if (effect == GridDropEffect::Move)
        // Without a source grid here the rows came from another process: the window system
        // may carry a move, but none of this process's rows are leaving their place, and
        // the ids the rows carry belong to another budget.
        effect = GridDropEffect::Copy;
    if (!m_bAllowDrag) {
        ClearDropMark();
        return false;
    }
    m_bDragging = false;
    const int row = m_dropCell.row;
    ClearDropMark();
    NM_VGRID nm;
    nm.row = row;
    nm.col = -1;
    nm.text = DropEffectText(effect);
    nm.pDataObject = data;
    Notify(nm, VGN_DROP);
    RepaintCursorArea();
    return true;
}

GridRect GridControl::GetDropMarkRect() const {
    if (m_dropCell.row == -1 || !m_pView) return {};
    const GridRect cells = GetGridRect();
    int y;
    if (m_dropCell.row == -2)
        y = m_nRowCount > 0 ? GetRowRect(m_nRowCount - 1).bottom : cells.top;
    else
        y = std::max(GetRowTop(m_dropCell.row), cells.top);
    if (y < cells.top || y > cells.bottom) return {};
    return {cells.left, std::max(cells.top, y - 1), cells.right, y + 2};
}

}  // namespace lumo::grid
