// The mouse: header clicks, column sizing and fitting, the frozen edge, cell clicks and
// drag selection, the scroll timer, and the title tip that shows a cut text whole.
#include <algorithm>

#include "grid/GridControl.h"

namespace lumo::grid {

// ---------------------------------------------------------------- pointer and zones

GridRect GridControl::GetFrozenEdgeRect() const {
    // The strip where a press grabs the frozen edge: 3 pixels left of it and 5 right, so a frozen
    // width of 100 from a client left of 0 gives 97 to 105. Below a width of 10 only 1 pixel is
    // taken on the left.
    const int width = GetFrozenWidth();
    if (width <= 0) return {};
    const GridRect client = GetClientRect();
    const int right = client.left + width;
    return {right - (width < 10 ? 1 : 3), client.top, right + 5, client.bottom};
}

// State comes before position: while a drag runs, the pointer keeps its shape even off the divider
// or the edge. A header divider wins over the frozen edge, whose strip crosses the header too;
// LButtonDown tests in the same order.
GridPointer GridControl::PointerAt(GridPoint p) const {
    if (m_sizing.active) return GridPointer::SizeColumn;
    if (m_bFrozenDragging) return GridPointer::SizeFrozen;
    if (m_bShowHeader && GetHeaderRect().contains(p) && m_header.GetSectionAtDivider(p)) return GridPointer::SizeColumn;
    if (m_bAllowFrozenSizing && GetFrozenEdgeRect().contains(p)) return GridPointer::SizeFrozen;
    return GridPointer::Arrow;
}

// ---------------------------------------------------------------- column sizing

GridRect GridControl::GetSizingLineRect() const {
    return {m_sizing.linePos, m_sizing.lineTop, m_sizing.linePos + 1, GetClientRect().bottom};
}

// Works on the current linePos, so a move calls it once before linePos changes, to clear the old
// line, and once after, to show the new one.
void GridControl::invalidateSizingLine() {
    if (m_pView) m_pView->invalidate(GetSizingLineRect());
}

void GridControl::BeginColumnResize(CGridHeaderSection* section, GridPoint p) {
    m_sizing = Sizing{};
    m_sizing.active = true;
    m_sizing.section = section;
    m_sizing.column = section->GetColumnIndex();
    GridRect rect;
    if (const CGridColumn* column = GetColumn(m_sizing.column)) {
        rect = GetColumnRect(m_sizing.column);
        m_sizing.minWidth = column->GetMinWidth();
        m_sizing.maxWidth = column->GetMaxWidth();
    } else {
        rect = m_header.GetSectionRect(section);
        m_sizing.minWidth = 0;
        m_sizing.maxWidth = 10000;
    }
    m_sizing.left = rect.left;
    m_sizing.linePos = rect.right;
    // Keeps the distance between press and edge, so the edge does not jump to the pointer. With a
    // column from 100 to 180 and a press at 178 the offset is 2, and a move to 200 gives the width
    // 2 + 200 - 100 = 102.
    m_sizing.offset = rect.right - p.x;
    m_sizing.lineTop = GetClientRect().top + section->GetLevel() * m_header.GetSectionHeight();
    if (m_pView) m_pView->setPointer(GridPointer::SizeColumn);
}

void GridControl::MoveColumnResize(GridPoint p) {
    // Moves that change nothing count too. EndColumnResize reports a width only after at least one
    // move, so a plain click on a divider sends no VGN_COLUMNRESIZED.
    ++m_sizing.moves;
    const int width = std::clamp(m_sizing.offset + p.x - m_sizing.left, m_sizing.minWidth, m_sizing.maxWidth);
    const int right = m_sizing.left + width;
    if (right == m_sizing.linePos) {
        if (!m_sizing.lineShown) {
            m_sizing.lineShown = true;
            if (!m_bLiveSizing) invalidateSizingLine();
        }
        return;
    }
    if (m_sizing.lineShown && !m_bLiveSizing) invalidateSizingLine();
    m_sizing.linePos = right;
    m_sizing.lineShown = true;
    CGridColumn* column = GetColumn(m_sizing.column);
    if (m_bLiveSizing && column) {
        column->SetWidth(width);
        if (m_pView) m_pView->updateNow();
    } else {
        invalidateSizingLine();
    }
}

void GridControl::EndColumnResize() {
    // Copied and cleared before Notify, so a handler that calls back into the grid finds no sizing
    // in progress. The line is then erased through the copy, because GetSizingLineRect reads
    // m_sizing.
    const Sizing sizing = m_sizing;
    m_sizing = Sizing{};
    if (sizing.moves > 0) {
        if (!m_bLiveSizing && m_pView) m_pView->invalidate({sizing.linePos, sizing.lineTop, sizing.linePos + 1, GetClientRect().bottom});
        const int width = std::clamp(sizing.linePos - sizing.left, sizing.minWidth, sizing.maxWidth);
        NM_VGRID nm;
        nm.col = sizing.column;
        // The width travels in nm.row and is not read back. The column is looked up after the
        // handler has run, since the handler may have changed the columns.
        nm.row = width;
        Notify(nm, VGN_COLUMNRESIZED);
        if (CGridColumn* column = GetColumn(sizing.column)) column->SetWidth(width);
        // The owner may have rebuilt the header while it stored the width.
        const std::vector<CGridHeaderSection*> all = m_header.AllSections();
        if (std::find(all.begin(), all.end(), sizing.section) != all.end()) sizing.section->SetWidth(width);
    }
    HeaderChanged();
}

// The widest need among the visible rows, so the result depends on the scroll position; the
// caption does not count. An unknown column gives 0, and without visible rows or a window the
// present width is returned.
int GridControl::GetFitWidth(int col) {
    const CGridColumn* column = GetColumn(col);
    if (!column) return 0;
    if (m_nVisibleRows <= 0 || !m_pView) return column->GetWidth();
    int width = 0;
    for (int r = m_nFirstVisibleRow; r < m_nFirstVisibleRow + m_nVisibleRows; ++r) {
        const GridCell cell{col, r};
        const bool check = HasCheckBox(cell);
        const bool image = HasCellImage(cell);
        int need = GetTextNeed(cell, GetCellText(cell));
        if (check) need += m_nCheckWidth;
        if (image) need += m_nImageIndentX + m_nImageWidth;
        if (verticalLines()) need += m_nGridLineWidth;
        width = std::max(width, need);
    }
    return width;
}

int GridControl::GetTextNeed(GridCell cell, const std::string& text) {
    if (!m_pView) return 0;
    const GridPoint indent = GetTextIndent(cell);
    const GridFont font = IsFixedColumn(cell.col) ? GridFont::Fixed : GridFont::Cells;
    return indent.x + m_pView->textWidth(text, font) + m_nTextIndentRight;
}

// ---------------------------------------------------------------- header clicks

bool GridControl::HeaderMouseDown(GridPoint p) {
    if (CGridHeaderSection* divider = m_header.GetSectionAtDivider(p)) {
        BeginColumnResize(divider, p);
        return true;
    }
    CGridHeaderSection* section = m_header.GetSectionAt(p);
    if (!section) return false;
    // A flat header sends the click on the press itself, without VGN_HEADERCLICKING and without
    // the leaf test.
    if (m_header.m_bFlat) {
        NM_VGRID nm;
        nm.pSection = section;
        Notify(nm, VGN_HEADERCLICK);
        return true;
    }
    NM_VGRID nm;
    nm.pSection = section;
    // The preset is yes only for a leaf section that allows clicks in a grid that takes them; the
    // owner may change it. An accepted press is just remembered, and LButtonUp sends
    // VGN_HEADERCLICK if the release is inside.
    nm.flag = m_bHeaderClicks && section->GetAllowClick() && section->IsLeaf();
    Notify(nm, VGN_HEADERCLICKING);
    if (!nm.flag) return true;
    m_pressed = {section, true};
    if (m_pView) m_pView->invalidate(m_header.GetSectionRect(section));
    return true;
}

// ---------------------------------------------------------------- title tips

bool GridControl::IsCellTextCut(GridCell cell, const std::string& text) {
    // Retraces the room a cell leaves its text: grid line, check box and image come off first,
    // then the indents. A cell 80 wide with a 1-pixel line and indents of 2 and 2 keeps 75, so a
    // text of 76 is cut.
    if (!m_pView || text.empty() || !IsCellValid(cell)) return false;
    GridRect r = GetCellRect(cell);
    if (verticalLines()) r.right -= m_nGridLineWidth;
    const bool check = HasCheckBox(cell);
    const bool image = HasCellImage(cell);
    // Only an editable column sets its check box beside the text; a read-only one has it drawn
    // over the cell.
    if (check && !m_columns.GetItem(cell.col)->GetReadOnly()) r.left = std::min(r.right, r.left + m_nCheckWidth);
    if (image) r.left += m_nImageIndentX + m_nImageWidth;
    const GridPoint indent = GetTextIndent(cell, check || image);
    const GridFont font = IsFixedColumn(cell.col) ? GridFont::Fixed : GridFont::Cells;
    return m_pView->textWidth(text, font) > r.width() - indent.x - m_nTextIndentRight;
}

bool GridControl::IsSectionTextCut(const CGridHeaderSection* section, const std::string& text) const {
    if (!m_pView || text.empty()) return false;
    int room = m_header.GetSectionRect(section).width() - 12;
    if (m_nHeaderImageCount > 0) room -= m_nHeaderImageWidth + 2 - 4;
    return m_pView->textWidth(text, GridFont::Header) > room;
}

void GridControl::UpdateTitleTip(GridPoint p) {
    if (!m_bShowTitleTips || !m_pView) return;
    if (m_bShowHeader && GetHeaderRect().contains(p)) {
        CGridHeaderSection* section = m_header.GetSectionAt(p);
        if (section && IsSectionTextCut(section, section->GetCaption())) {
            const GridRect rect = m_header.GetSectionRect(section);
            const int need = 6 + m_pView->textWidth(section->GetCaption(), GridFont::Header) + 6;
            // The tip is at least as wide as the section: 60 pixels with a caption of 90 give
            // max(60, 6 + 90 + 6) = 102.
            m_pView->showTitleTip({rect.left, rect.top, rect.left + std::max(rect.width(), need), rect.bottom},
                                  section->GetCaption(), {rect.left, rect.top, rect.right + 2, rect.bottom},
                                  GridFont::Header, 6);
        } else {
            m_pView->hideTitleTip();
        }
        return;
    }
    const GridCell cell = GetCellAtPos(p);
    if (cell.col < 0 || cell.row < 0) {
        m_pView->hideTitleTip();
        return;
    }
    const std::string text = GetCellText(cell);
    if (!m_pView || !IsCellTextCut(cell, text)) {
        if (m_pView) m_pView->hideTitleTip();
        return;
    }
    const GridRect rect = GetCellRect(cell);
    const int need = GetTextNeed(cell, text);
    const GridPoint indent = GetTextIndent(cell);
    if (!m_pView) return;
    m_pView->showTitleTip({rect.left, rect.top, rect.left + std::max(rect.width(), need), rect.bottom}, text,
                          {rect.left, rect.top, rect.right + 2, rect.bottom},
                          IsFixedColumn(cell.col) ? GridFont::Fixed : GridFont::Cells, indent.x);
}

// ---------------------------------------------------------------- mouse

bool GridControl::AcquireFocus() {
    // Asks for the focus only when neither the grid nor its editor has it, then reports whether it
    // arrived. The button handlers drop the click on false.
    if (!m_pView) return false;
    if (!m_pView->gridHasFocus() && !m_pView->editorHasFocus() && m_pView->gridVisible()) m_pView->focusGrid();
    return m_pView && (m_pView->gridHasFocus() || m_pView->editorHasFocus());
}

void GridControl::extendSelection(GridPoint p) {
    const GridRect cells = GetGridRect();
    if (m_SelAnchor.row < 0 || p.x >= cells.right || p.y >= cells.bottom) return;
    const GridCell cell = GetCellAtPos(p);
    GridCell end = cell;
    if (m_bRowHeaderMode) end = {m_columns.GetLastIndex(), cell.row};
    if (!IsCellValid(end, true, false)) return;
    if (end == m_SelEnd) return;
    SetSelection(m_SelAnchor, end);
    if (m_pView) m_pView->updateNow();
}

bool GridControl::endEditingForClick() {
    // A click elsewhere ends the edit first, once: an edit the owner refuses keeps the
    // editor (and the focus in it) and the click does nothing.
    if (!m_bEditing || endEditing()) return true;
    if (m_pView) m_pView->focusEditor();
    return false;
}

// The order matters: the open edit must end, then the focus must arrive, and either can stop the
// press. The state set here steers MouseMove until LButtonUp clears it.
void GridControl::LButtonDown(GridPoint p, KeyModifiers keys) {
    if (!m_pView) return;
    m_pView->hideTitleTip();
    if (!endEditingForClick() || !AcquireFocus()) return;
    if (m_bShowHeader && GetHeaderRect().contains(p)) {
        HeaderMouseDown(p);
        return;
    }
    if (m_bAllowFrozenSizing && GetFrozenEdgeRect().contains(p)) {
        // No return here: the press also goes on to the cell under it. MouseMove looks at
        // m_bFrozenDragging before m_bCellPressed, so moves shift the edge and not the selection.
        m_bFrozenDragging = true;
        m_pView->setPointer(GridPointer::SizeFrozen);
    }
    m_bDragArmed = false;
    if ((m_nOptions & VGO_MOUSE) && GetGridRect().contains(p)) {
        const GridCell cell = GetCellAtPos(p);
        m_ClickCell = cell;
        m_bCellPressed = true;
        if (cell.col < 0 || cell.row < 0) {
            if (endEditing()) SetCursorCell(m_CurCell, false, false);
        } else {
            SetCursorCell(cell, true, true);
            // A check box toggles only when the cursor could go to its cell.
            const bool reached = m_CurCell == cell && hasCells();
            const int kind = reached ? GetCheckKind(cell) : VGCK_NONE;
            // A press on the box itself stops before the selection code. A read-only cell toggles
            // wherever it is hit and then goes on to the selection.
            if (kind != VGCK_NONE && m_bCheckBoxes && GetCheckRect(cell).contains(p)) {
                CheckClick(cell);
                if (m_pView) m_pView->updateNow();
                return;
            }
            if (kind != VGCK_NONE && IsCellReadOnly(cell)) CheckClick(cell);
            const GridCell cur = GetCurrentCell();
            // A press within rows selected up to the last column may start a drag, so the
            // selection is kept and BeginDrag waits for the first move. With rows 3 to 6 selected
            // and the cursor on row 5, the drag is armed.
            if (m_bRowHeaderMode && !cur.isNone() && cur.row >= m_SelTop && cur.row <= m_SelBottom && cur.col >= m_SelLeft &&
                m_SelLeft >= 0 && m_SelRight == m_columns.GetLastIndex()) {
                m_bDragArmed = true;
                if (m_pView) m_pView->updateNow();
                return;
            }
            const int last = m_columns.GetLastIndex();
            if (keys.shift && IsCellValid(cell, true, false)) {
                SetSelection(m_SelAnchor, m_bRowHeaderMode ? GridCell{last, cell.row} : cell);
            } else if (m_bRowHeaderMode) {
                // Row selection starts after the fixed columns: with 1 fixed column of 6 it runs
                // from column 1 to 5.
                SetSelection({m_fixed.m_nCount, cell.row}, {last, cell.row});
            } else {
                SetSelection(cell, cell);
            }
        }
        if (!m_bRowHeaderMode && m_pView) {
            m_bSelecting = true;
            m_pView->startScrollTimer(m_nScrollTimerInterval);
        }
    }
    if (m_pView) m_pView->updateNow();
}

// Finishes what LButtonDown began. At most one of sizing, header press and frozen drag ends per
// release, in that order, and its state is cleared before the owner hears of it.
void GridControl::LButtonUp(GridPoint p) {
    (void)p;
    if (m_bSelecting) {
        m_bSelecting = false;
        if (m_pView) m_pView->stopScrollTimer();
    }
    m_bCellPressed = false;
    m_bDragArmed = false;
    if (m_sizing.active) {
        EndColumnResize();
    } else if (m_pressed.section) {
        const Pressed pressed = m_pressed;
        m_pressed = Pressed{};
        if (m_pView) m_pView->invalidate(GetHeaderRect());
        if (pressed.inside) {
            NM_VGRID nm;
            nm.pSection = pressed.section;
            Notify(nm, VGN_HEADERCLICK);
        }
    } else if (m_bFrozenDragging) {
        m_bFrozenDragging = false;
        NM_VGRID nm;
        nm.col = m_frozen.m_nCount;
        nm.row = 0;
        Notify(nm, VGN_FROZENRESIZED);
    }
    // Comes last because PointerAt reads the drag state; before the clearing it would still give a
    // sizing shape.
    if (m_pView) m_pView->setPointer(PointerAt(p));
}

void GridControl::LButtonDblClk(GridPoint p, KeyModifiers keys) {
    (void)keys;
    if (!m_pView || !endEditingForClick() || !AcquireFocus()) return;
    if (m_bShowHeader && GetHeaderRect().contains(p)) {
        CGridHeaderSection* section = m_header.GetSectionAtDivider(p);
        const CGridColumn* column = section ? GetColumn(section->GetColumnIndex()) : nullptr;
        if (!column) return;
        const int col = section->GetColumnIndex();
        const int width = std::min(GetFitWidth(col), column->GetMaxWidth());
        NM_VGRID nm;
        nm.col = col;
        nm.row = width;
        Notify(nm, VGN_COLUMNRESIZED);
        if (CGridColumn* c = GetColumn(col)) c->SetWidth(width);
        return;
    }
    if (!(m_nOptions & VGO_MOUSE) || !GetGridRect().contains(p)) return;
    // Set again only at the end, when the cursor reached the cell and neither a check box nor an
    // editor with the focus took the double click.
    m_ClickCell = kNoCell;
    const GridCell cell = GetCellAtPos(p);
    if (cell.col < 0 || cell.row < 0) {
        if (endEditing()) SetCursorCell(m_CurCell, false, false);
        return;
    }
    SetCursorCell(cell, true, true);
    if (!(m_CurCell == cell) || !hasCells()) return;
    const int kind = GetCheckKind(cell);
    if (kind != VGCK_NONE && (GetCheckRect(cell).contains(p) || IsCellReadOnly(cell))) {
        CheckClick(cell);
        return;
    }
    // A read-only cell still gets its editor when its edit style is not VGES_SIMPLE.
    if (m_bAllowEdit && (!IsCellReadOnly(cell) || GetEditStyle(cell) != VGES_SIMPLE)) {
        SetEditing(true);
        if (m_pView && m_pView->editorHasFocus()) return;
    }
    m_ClickCell = cell;
}

void GridControl::MouseMove(GridPoint p, bool leftDown) {
    if (!m_pView) return;
    if (m_sizing.active) {
        MoveColumnResize(p);
        return;
    }
    if (m_bFrozenDragging) {
        const int col = GetColumnAtPos(p.x);
        // The column under the pointer becomes the last frozen one: over column 3 the count is 4.
        SetFrozenCount(col + 1);
        return;
    }
    if (m_pressed.section) {
        const bool inside = m_header.GetSectionRect(m_pressed.section).contains(p);
        if (inside != m_pressed.inside) {
            m_pressed.inside = inside;
            m_pView->invalidate(m_header.GetSectionRect(m_pressed.section));
        }
        return;
    }
    if (!GetClientRect().contains(p)) return;
    m_pView->setPointer(PointerAt(p));
    if (leftDown && m_bCellPressed) {
        if (m_bDragArmed) {
            m_bDragArmed = false;
            BeginDrag();
        } else {
            extendSelection(p);
        }
    }
    UpdateTitleTip(p);
}

// The right button does not move the cursor: the owner gets the current cell, whatever the pointer
// is on.
void GridControl::RButtonDown(GridPoint p) {
    (void)p;
    if (!m_pView) return;
    m_pView->hideTitleTip();
    const GridCell cur = GetCurrentCell();
    NM_VGRID nm;
    nm.col = cur.col;
    nm.row = cur.row;
    Notify(nm, VGN_RCLICK);
}

// A drag with m_bDragScrolling set goes first and uses the last drag point; a selection uses the
// pointer's position at the tick.
void GridControl::ScrollTimer() {
    if (m_bDragScrolling) {
        dragScroll(m_lastDragPoint);
        return;
    }
    if (!m_pView || !m_bSelecting) return;
    const GridPoint p = m_pView->pointerPos();
    const GridRect client = GetClientRect();
    const GridRect cells = GetGridRect();
    if (p.y >= client.bottom)
        VScroll(ScrollAction::LineDown);
    else if (p.y < cells.top)
        VScroll(ScrollAction::LineUp);
    if (p.x >= client.right)
        HScroll(ScrollAction::LineDown);
    else if (p.x < client.left + GetFixedWidth())
        HScroll(ScrollAction::LineUp);
    // The selection follows to the edge row while the pointer stays outside.
    const GridPoint inside{std::clamp(p.x, client.left + GetFixedWidth(), cells.right - 1),
                           std::clamp(p.y, cells.top, cells.bottom - 1)};
    // extendSelection ignores points past the right or bottom end, hence the clamped one: with
    // cells ending at 300, a pointer at 340 counts as 299 and hits the last row in view.
    extendSelection(inside);
}

// The capture can go without a button release, and then no LButtonUp would stop the timer.
void GridControl::CaptureLost() {
    if (m_bSelecting) {
        m_bSelecting = false;
        if (m_pView) m_pView->stopScrollTimer();
    }
}

// Only tells the owner, who holds the check state; the painter asks for it through GetCheckState.
void GridControl::CheckClick(GridCell cell) {
    NM_VGRID nm;
    nm.col = cell.col;
    nm.row = cell.row;
    Notify(nm, VGN_CHECKCLICK);
}

}  // namespace lumo::grid
