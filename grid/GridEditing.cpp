// The in-place editor, seen from the grid: when it opens, where it stands, what it shows,
// when an edit is committed to the owner and when it is dropped.
//
// An edit is committed only when its text changed or an item was picked from its list;
// the owner may refuse it (NM_VGRID::refused, or an exception), and then the editor stays
// open with the typed text and the cursor stays on the cell.
#include <algorithm>

#include "grid/GridControl.h"
#include "model/Text.h"

namespace lumo::grid {

bool GridControl::CanEditShow() const {
    if (!m_pView) return false;
    return m_columns.GetCount() != m_fixed.m_nCount && m_nRowCount > 0 && m_bAllowEdit && !GetCurrentCell().isNone() &&
           (m_bAlwaysEdit || m_pView->gridHasFocus() || m_pView->editorHasFocus());
}

bool GridControl::CanEditModify(GridCell cell) { return !IsCellReadOnly(cell); }

void GridControl::UpdateEditor() { UpdateEditor(m_bEditing); }

void GridControl::UpdateEditor(bool show) {
    if (!CanEditShow()) {
        HideEditor();
        return;
    }
    const GridCell cur = GetCurrentCell();
    if (!m_pView->editorExists()) {
        m_pView->createEditor();
        loadEditor(cur);
    } else if (m_EditCell != cur || !m_pView->editorVisible()) {
        show = show || m_pView->editorVisible() || m_bAlwaysEdit;
        HideEditor();
        if (!m_pView) return;
        loadEditor(cur);
    }
    if (show) showEditor();
}

void GridControl::loadEditor(GridCell cell) {
    m_EditCell = cell;
    // The contents: the cell's text, all of it selected.
    m_strEditOriginal = GetCellText(cell);
    m_bEditPicked = false;
    m_editRefused.reset();
    if (!m_pView) return;
    m_pView->setEditorText(m_strEditOriginal);
    // The style and the pick list the owner gives the cell; a read-only grid edits nothing.
    m_editList.clear();
    m_nEditStyle = m_bReadOnly ? VGES_SIMPLE : GetEditStyle(cell, &m_editList);
    m_bEditReadOnly = m_bReadOnly || !CanEditModify(cell);
    if (!m_pView) return;
    const EditorButton button = m_nEditStyle == VGES_ELLIPSIS                                     ? EditorButton::Ellipsis
                                : m_nEditStyle == VGES_PICKLIST || m_nEditStyle == VGES_DATALIST ? EditorButton::DropDown
                                                                                                  : EditorButton::None;
    m_pView->configureEditor(button, m_bEditReadOnly);
}

void GridControl::showEditor() {
    if (!m_pView) return;
    m_bEditing = true;
    m_bCursorSelected = true;
    updateEditorBounds(!m_pView->editorHasFocus());
    if (m_pView && m_pView->gridHasFocus()) m_pView->focusEditor();
}

void GridControl::updateEditorBounds(bool scrollCaret) {
    if (!m_pView || !IsCellValid(m_EditCell)) return;
    const GridRect cell = GetEditRect(m_EditCell);
    const GridRect client = GetClientRect();
    const int minLeft = client.left + GetFixedWidth();
    const int minTop = GetGridRect().top;
    GridRect window = cell;
    window.left = std::max(window.left, minLeft);
    window.top = std::max(window.top, minTop);
    window.right = std::max(window.right, minLeft);
    window.bottom = std::max(window.bottom, minTop);
    const GridPoint indent = GetTextIndent(m_EditCell);
    // The text area inside the editor, where the cell draws its text.
    GridRect text;
    text.left = indent.x - (window.left - cell.left);
    text.top = indent.y - (window.top - cell.top);
    text.right = (cell.right - window.left) - m_nTextIndentRight;
    text.bottom = cell.bottom - window.top;
    const CGridColumn* column = GetColumn(m_EditCell.col);
    if (m_pView) m_pView->placeEditor(window, text, column ? column->GetAlignment() : kAlignLeft, scrollCaret);
}

void GridControl::HideEditor() {
    if (!m_pView || !m_pView->editorExists()) {
        m_bEditing = false;
        m_EditCell = kNoCell;
        return;
    }
    m_EditCell = kNoCell;
    m_bEditing = false;
    m_pView->closeDropList();
    if (m_pView) m_pView->hideEditorWindow();
}

bool GridControl::SetEditing(bool open) {
    if (m_pView) m_pView->hideTitleTip();
    if (open) {
        if (m_bAllowEdit && AcquireFocus()) UpdateEditor(true);
        return true;
    }
    if (!m_bEditing) return true;
    if (!CommitEditText()) return false;
    if (!m_bAlwaysEdit) HideEditor();
    return true;
}

bool GridControl::endEditing() { return SetEditing(false); }

bool GridControl::CommitEditText() {
    if (m_bReadOnly || !m_pView || !m_pView->editorExists() || !IsCellValid(m_EditCell)) return true;
    const std::string text = m_pView->editorText();
    // Nothing changed: nothing to store (an unchanged number is not rewritten).
    if (text == m_strEditOriginal && !m_bEditPicked) return true;
    const bool listStyle = m_nEditStyle == VGES_PICKLIST || m_nEditStyle == VGES_DATALIST;
    // A read-only cell takes only an item picked from its list.
    if (m_bEditReadOnly && !(listStyle && m_bEditPicked)) return true;
    if (m_bCommitting) return false;
    m_bCommitting = true;
    const bool hadFocus = m_pView->editorHasFocus();
    NM_VGRID nm;
    nm.col = m_EditCell.col;
    nm.row = m_EditCell.row;
    nm.text = text;
    bool refused = false;
    // Text the files cannot keep never reaches the owner: the person is told which characters,
    // and the editor keeps what was typed.
    if (const std::string outside = lumo::outsideGbkRefusal(text); !outside.empty()) {
        m_pView->showMessage(outside);
        refused = true;
    } else {
        try {
            Notify(nm, VGN_SETEDITTEXT);
            refused = nm.refused;
        } catch (...) {
            // The owner failed to store the value; the typed text is not lost.
            refused = true;
        }
    }
    m_bCommitting = false;
    if (!m_pView) return true;
    if (refused) {
        m_editRefused = text;
        MakeCellVisible(m_EditCell, false);
        if (m_pView && hadFocus) m_pView->focusEditor();
        return false;
    }
    // The owner may have rewritten the value (a formatted number): the editor shows it.
    m_strEditOriginal = nm.text;
    m_bEditPicked = false;
    m_editRefused.reset();
    if (m_pView && nm.text != text) m_pView->setEditorText(nm.text);
    return true;
}

void GridControl::EndEditing() {
    if (!IsEditing()) return;
    // Refused as the focus left (a click on the tree, which then shows another record on the
    // same page): the person has been told, and the owner would now be asked about the same
    // text on a row that may be another record's.
    if (m_editRefused && m_pView && m_pView->editorText() == *m_editRefused) {
        CancelEdit();
        return;
    }
    if (!SetEditing(false)) CancelEdit();
}

void GridControl::CancelEdit() {
    if (!m_bEditing) return;
    if (m_bAlwaysEdit) {
        // Shown again with the cell's text.
        HideEditor();
        UpdateEditor(true);
    } else {
        HideEditor();
    }
}

void GridControl::ShowEditChar(const std::string& text) {
    SetEditing(true);
    if (m_bEditing && m_pView && m_pView->editorVisible()) m_pView->typeIntoEditor(text);
}

bool GridControl::Char(const std::string& text) {
    if (!m_bAllowEdit || text.empty() || !m_pView) return false;
    // Control characters are keys, not text.
    const unsigned char first = static_cast<unsigned char>(text[0]);
    if (first < 32 || first == 127) return false;
    const GridCell cur = GetCurrentCell();
    if (cur.isNone()) return true;
    if (!IsCellReadOnly(cur) || GetEditStyle(cur) != VGES_SIMPLE) {
        // Typing onto a cell scrolled out of sight edits it where the person sees it.
        MakeCellVisible(cur, false);
        ShowEditChar(text);
    }
    return true;
}

bool GridControl::EndEditOnFocusLoss() {
    m_ClickCell = kNoCell;
    // A focus change caused by the owner while it stores an edit (a message box) does not
    // commit the same edit again.
    if (m_bCommitting || !m_bEndEditOnFocusLoss) return true;
    const bool ended = SetEditing(false);
    RepaintCursorArea();
    return ended;
}

void GridControl::EditButtonClick() {
    const GridCell cur = GetCurrentCell();
    if (cur.col < 0 || cur.row < 0) return;
    NM_VGRID nm;
    nm.col = cur.col;
    nm.row = cur.row;
    Notify(nm, VGN_EDITBUTTONCLICK);
}

std::vector<std::string> GridControl::GetEditorList() {
    std::vector<std::string> list = m_editList;
    GetEditList(m_EditCell, list);
    return list;
}

void GridControl::PickFromList(const std::string& item) {
    if (!m_pView || !m_bEditing) return;
    m_pView->setEditorText(item);
    m_bEditPicked = true;
}

void GridControl::HideCellCursor() {
    if (IsFocusShown())
        InvalidateCursorCell();
    else
        HideEditor();
}

void GridControl::ShowCellCursor() {
    if (IsFocusShown())
        InvalidateCursorCell();
    else
        UpdateEditor(true);
}

void GridControl::SetAllowEdit(bool on) {
    if (on == m_bAllowEdit) return;
    m_bAllowEdit = on;
    if (on) {
        SetRowSelect(false);
    } else {
        m_bAlwaysEdit = false;
        HideEditor();
    }
}

}  // namespace lumo::grid
