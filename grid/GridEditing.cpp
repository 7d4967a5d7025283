// The in-place editor, seen from the grid: when it opens, where it stands, when an edit
// is committed and when it is dropped.
#include "grid/GridControl.h"

namespace lumo::grid {

void GridControl::UpdateEditor() {}

bool GridControl::SetEditing(bool open) {
    (void)open;
    if (m_pView) m_pView->hideTitleTip();
    return true;
}

bool GridControl::endEditing() { return SetEditing(false); }

void GridControl::HideCellCursor() {
    if (IsFocusShown()) InvalidateCursorCell();
}

void GridControl::ShowCellCursor() {
    if (IsFocusShown()) InvalidateCursorCell();
}

void GridControl::BeginDrag() {}
void GridControl::Copy() {}
void GridControl::Cut() {}
void GridControl::Paste() {}
void GridControl::SelectAll() {}
void GridControl::DeleteSelection() {}

GridRect GridControl::GetDropMarkRect() const { return {}; }

void GridControl::SetAllowEdit(bool on) {
    if (on == m_bAllowEdit) return;
    m_bAllowEdit = on;
    if (on) {
        SetRowSelect(false);
    } else {
        m_bAlwaysEdit = false;
        SetEditing(false);
    }
}

}  // namespace lumo::grid
