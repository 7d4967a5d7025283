// The keyboard: the key table of the grid (cursor moves, clipboard keys, Space on check
// cells, Delete) and typed characters.
#include "grid/GridControl.h"

namespace lumo::grid {

bool GridControl::KeyDown(GridKey key, KeyModifiers mods) {
    if (!m_pView) return false;
    if (mods.ctrl && (key == GridKey::Insert || key == GridKey::C)) {
        Copy();
        return true;
    }
    if (mods.ctrl && key == GridKey::X) {
        Cut();
        return true;
    }
    if (mods.ctrl && key == GridKey::V) {
        Paste();
        return true;
    }
    if (mods.ctrl && key == GridKey::A) {
        SelectAll();
        return true;
    }
    if (!hasCells()) return false;
    // With no current cell every move starts from the first cell that can take the cursor.
    const bool none = m_CurCell == kNoCell;
    const GridCell cur = none ? GetCursorCell(kNoCell, VGCO_FIRSTACCEPTABLE) : m_CurCell;
    auto moveTo = [&](GridCell target, bool redraw = true) {
        SetCursorCell(target, true, true);
        SetSelection(m_CurCell, m_CurCell);
        if (redraw && m_pView) m_pView->updateNow();
    };
    if (key == GridKey::Space && !mods.ctrl) {
        SetCursorCell(GetCursorCell(cur, VGCO_NEAREST), true, true);
        const GridCell now = GetCurrentCell();
        if (!now.isNone() && GetCheckKind(now) != VGCK_NONE && IsCellReadOnly(now)) CheckClick(now);
        return true;
    }
    if (!(m_nOptions & VGO_KEYS)) return false;
    switch (key) {
    case GridKey::Tab:
        if (!(m_nOptions & VGO_TAB)) return false;
        moveTo(none ? cur : GetCursorCell(cur, VGCO_NEXT), false);
        return true;
    case GridKey::PageUp: moveTo(none ? cur : GetCursorCell(cur, VGCO_PAGEUP)); return true;
    case GridKey::PageDown: moveTo(none ? cur : GetCursorCell(cur, VGCO_PAGEDOWN)); return true;
    case GridKey::Home:
    case GridKey::End: {
        const bool whole = mods.ctrl || m_bRowSelect;
        const int direction = key == GridKey::Home ? (whole ? VGCO_FIRSTCELL : VGCO_ROWSTART)
                                                   : (whole ? VGCO_LASTCELL : VGCO_ROWEND);
        const GridCell target = GetCursorCell(cur, direction);
        SetSelection(target, target);
        moveTo(target);
        return true;
    }
    case GridKey::Left:
    case GridKey::Right:
        moveTo(none ? cur : GetCursorCell(cur, key == GridKey::Left ? VGCO_LEFT : VGCO_RIGHT));
        if (m_bRowSelect) HScroll(key == GridKey::Left ? ScrollAction::LineUp : ScrollAction::LineDown);
        return true;
    case GridKey::Up:
    case GridKey::Down: {
        const bool up = key == GridKey::Up;
        GridCell from = cur;
        if (!m_bAllowSelect) {
            // Without a visible cursor the arrows scroll: they move from the edge of the view.
            int row = m_nFirstVisibleRow;
            if (!up) {
                row = m_nFirstVisibleRow + m_nVisibleRows - 1;
                if (GetRowRect(row).bottom > GetGridRect().bottom && row > m_nFirstVisibleRow) --row;
            }
            from = {m_nFirstVisibleCol, row};
        } else if (none) {
            moveTo(cur);
            return true;
        }
        moveTo(GetCursorCell(from, up ? VGCO_UP : VGCO_DOWN));
        return true;
    }
    case GridKey::Delete:
        DeleteSelection();
        return true;
    default:
        return false;
    }
}

bool GridControl::StartComposing() {
    if (!m_bAllowEdit || !m_pView) return false;
    // The cells a typed character opens the editor on.
    const GridCell cur = GetCurrentCell();
    if (cur.isNone() || (IsCellReadOnly(cur) && GetEditStyle(cur) == VGES_SIMPLE)) return false;
    // In sight first, as for a typed character: the candidate window stands at the cell.
    MakeCellVisible(cur, false);
    SetEditing(true);
    return m_bEditing && m_pView && m_pView->editorVisible();
}

}  // namespace lumo::grid
