// Copy, cut, paste, select all and delete: the selection as text and text into cells.
#include "grid/GridClipboard.h"

#include <algorithm>
#include <optional>

#include "grid/GridControl.h"
#include "model/Numbers.h"
#include "model/Text.h"

namespace lumo::grid {

namespace {

// The quoted cell that begins at `open` (a double quote): its text into `field` and the
// position just past its closing quote, or none when the quotes do not close as a quoted
// cell's do or what they hold needed no quotes. A spreadsheet quotes a cell only for a tab,
// a line break or a quote in it; some write a cell that begins and ends with a quote as it
// stands (`"HRB400"` in a block copied as plain text), and that is its text. The scan
// stops at the first quote that is not doubled, so that a later field that begins with a
// quote never scans again what an earlier one passed: reading stays linear in the text,
// whatever its quotes.
std::optional<std::size_t> quotedCell(std::string_view text, std::size_t open, std::string& field) {
    std::size_t from = open + 1;
    for (;;) {
        const std::size_t quote = text.find('"', from);
        if (quote == std::string_view::npos) return std::nullopt;
        if (quote + 1 < text.size() && text[quote + 1] == '"') {
            from = quote + 2;
            continue;
        }
        const std::size_t after = quote + 1;
        if (after < text.size() && text[after] != '\t' && text[after] != '\n') return std::nullopt;
        if (text.substr(open + 1, quote - open - 1).find_first_of("\t\n\"") == std::string_view::npos)
            return std::nullopt;
        field.clear();
        for (std::size_t i = open + 1; i < quote; ++i) {
            field += text[i];
            if (text[i] == '"') ++i;  // the second of a doubled quote
        }
        return after;
    }
}

}  // namespace

std::vector<std::vector<std::string>> SplitClipboardText(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    // No cell holds a carriage return: lines ended with CR LF read as lines ended with LF,
    // inside a quoted cell too.
    std::string plain;
    plain.reserve(text.size());
    for (char c : text)
        if (c != '\r') plain += c;
    const std::string_view all = plain;
    std::vector<std::vector<std::string>> lines(1);
    std::size_t at = 0;
    for (;;) {
        std::string field;
        std::optional<std::size_t> end;
        if (at < all.size() && all[at] == '"') end = quotedCell(all, at, field);
        if (!end) {
            end = std::min(all.find_first_of("\t\n", at), all.size());
            field.assign(all.substr(at, *end - at));
        }
        lines.back().push_back(std::move(field));
        if (*end >= all.size()) break;
        at = *end + 1;
        if (all[*end] == '\n') {
            if (at == all.size()) break;  // the line end that ends the text
            lines.emplace_back();
        }
    }
    return lines;
}

std::string clipboardField(std::string_view text) {
    if (text.find_first_of("\t\n\r") == std::string_view::npos && !text.starts_with('"')) return std::string(text);
    std::string quoted = "\"";
    for (char c : text) {
        quoted += c;
        if (c == '"') quoted += '"';
    }
    quoted += '"';
    return quoted;
}

std::string lineBreakRefusal(const std::string& text) {
    return "“" + text.substr(0, text.find('\n')) + "…”中有换行，这一栏只能放一行文字。请去掉换行后再粘贴。";
}

namespace {

constexpr const char* kSpace = " \t\r\n\v\f";

std::string trimmed(const std::string& s) {
    const std::size_t first = s.find_first_not_of(kSpace);
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

// A pasted field as a cell takes it: as it was copied, the leading blanks of an indented name
// included; a field of blanks alone (an empty cell as older copies wrote it) is empty.
std::string pastedField(const std::string& s) {
    return s.find_first_not_of(kSpace) == std::string::npos ? std::string() : s;
}

bool isChecked(int state) { return state == VGCS_CHECKED || state == VGCS_GRAYED; }

}  // namespace

std::string GridControl::CreateCopyText() {
    if (m_SelTop < 0 || m_SelLeft < 0 || m_SelBottom < 0 || m_SelRight < 0) return {};
    const OwnerForRequest owner(*this);
    std::string out;
    const int right = std::min(m_SelRight, m_columns.GetLastIndex());
    const int bottom = std::min(m_SelBottom, m_nRowCount - 1);
    for (int row = m_SelTop; row <= bottom; ++row) {
        if (row > m_SelTop) out += '\n';
        // The rows of a block are much alike: room for all of them as long as the first,
        // and some more, spares the copies of a text that grows by doubling. A guess sets
        // aside at most 64 MB; a longer text grows as it must.
        if (row == m_SelTop + 1)
            out.reserve(std::min<std::size_t>(out.size() * std::size_t(bottom - m_SelTop + 1) / 8 * 9, 64u << 20));
        bool first = true;
        for (int col = m_SelLeft; col <= right; ++col) {
            // Hidden columns are left out whole, separator included.
            if (!m_columns.GetItem(col)->GetVisible()) continue;
            if (!first) out += '\t';
            first = false;
            const GridCell cell{col, row};
            if (HasCheckBox(cell)) {
                out += isChecked(GetCheckState(cell)) ? '1' : '0';
                if (!IsCellReadOnly(cell)) {
                    out += '\t';
                    out += clipboardField(GetCellText(cell));
                }
            } else {
                // The text as it stands, blanks and all; an empty cell is an empty field (the
                // tabs keep its place), so that a spreadsheet gets no blank for it.
                out += clipboardField(GetCellText(cell));
            }
        }
    }
    return out;
}

void GridControl::PasteText(GridCell at, const std::string& text) {
    const std::vector<std::vector<std::string>> lines = SplitClipboardText(text);
    const int count = m_columns.GetCount();
    int row = at.row;
    for (const std::vector<std::string>& fields : lines) {
        if (row >= m_nRowCount || !m_pView) break;
        int col = at.col;
        for (std::size_t f = 0; f < fields.size(); ++f) {
            // Columns of no width take no field.
            while (col < count && m_columns.GetItem(col)->GetVisibleWidth() == 0) ++col;
            if (col >= count) break;  // fields past the last column do nothing
            const GridCell cell{col, row};
            ++col;
            if (!IsCellValid(cell)) continue;
            const std::string field = pastedField(fields[f]);
            const bool check = HasCheckBox(cell);
            const bool readOnly = IsCellReadOnly(cell);
            bool taken = true;
            if (!check) {
                if (!readOnly) taken = storePastedText(cell, field);
                else if (!field.empty() && isPickListCell(cell)) taken = pastePick(cell, trimmed(field));
            } else {
                if (isChecked(GetCheckState(cell)) != (lumo::parseInt(field) != 0)) CheckClick(cell);
                if (!readOnly && f + 1 < fields.size()) taken = storePastedText(cell, fields[++f]);
            }
            if (!taken) {
                stopAtRefusedCell(cell);
                return;
            }
            if (!m_pView) return;
        }
        ++row;
    }
    RepaintCursorArea();
}

bool GridControl::storePastedText(GridCell cell, const std::string& text) {
    // A cell that already shows the text keeps its value: a block pasted back where it was
    // copied changes nothing, though a shown number is rounded from what is stored.
    if (text == GetCellText(cell)) return true;
    if (!m_pView) return false;
    if (const std::string refusal = lumo::outsideGbkRefusal(text); !refusal.empty()) {
        m_pView->showMessage(refusal);
        return false;
    }
    // A spreadsheet's cell may hold lines; a cell of the grid holds one unless its column
    // shows line breaks. Joined or cut, the text would not be the one copied.
    if (text.find('\n') != std::string::npos && !m_columns.GetItem(cell.col)->GetWantReturns()) {
        m_pView->showMessage(lineBreakRefusal(text));
        return false;
    }
    NM_VGRID nm;
    nm.col = cell.col;
    nm.row = cell.row;
    nm.text = text;
    try {
        Notify(nm, VGN_SETEDITTEXT);
    } catch (...) {
        // The owner could not store it: as a refusal, the rest is not pasted.
        return false;
    }
    return !nm.refused;
}

bool GridControl::isPickListCell(GridCell cell) {
    const int style = GetEditStyle(cell);
    return style == VGES_PICKLIST || style == VGES_DATALIST;
}

bool GridControl::pastePick(GridCell cell, const std::string& text) {
    // A cell whose value can only be chosen takes a pasted entry of its list as that choice;
    // other text is refused as no choice, with a word on why.
    std::vector<std::string> list;
    GetEditStyle(cell, &list);
    GetEditList(cell, list);
    if (std::find(list.begin(), list.end(), text) != list.end()) return storePastedText(cell, text);
    if (m_pView) m_pView->showMessage(notAChoiceMessage(text));
    return false;
}

std::string notAChoiceMessage(const std::string& text) {
    return "“" + text + "”不是这一栏的选项，只能从它的下拉列表中选择。";
}

void GridControl::stopAtRefusedCell(GridCell cell) {
    // The owner has said why; the rest of the text is left out, so that one wrong value
    // in a long block brings one message, not one per row, and the cursor shows the cell.
    if (!m_pView) return;
    if (IsCellValid(cell)) SetCurrentCell(cell);
    RepaintCursorArea();
}

std::string GridControl::SetEditText(GridCell cell, const std::string& text) {
    NM_VGRID nm;
    nm.col = cell.col;
    nm.row = cell.row;
    nm.text = text;
    Notify(nm, VGN_SETEDITTEXT);
    return nm.text;
}

void GridControl::Copy() {
    if (!m_pView || m_SelTop < 0 || m_SelLeft < 0) return;
    const std::string text = CreateCopyText();
    if (m_pView) m_pView->setClipboardText(text);
}

void GridControl::Cut() {
    if (!m_bAllowEdit || !m_pView || m_SelTop < 0 || m_SelLeft < 0) return;
    Copy();
    DeleteSelection();
}

void GridControl::Paste() {
    if (!m_bAllowEdit || !m_pView) return;
    const std::optional<std::string> text = m_pView->clipboardText();
    const GridCell cur = GetCurrentCell();
    if (!text || cur.isNone()) return;
    PasteText(cur, *text);
}

void GridControl::SelectAll() {
    if (!m_bAllowSelect || !hasCells()) return;
    SetSelection({m_fixed.m_nCount, 0}, {m_columns.GetLastIndex(), m_nRowCount - 1});
}

void GridControl::DeleteSelection() {
    if (!m_bAllowEdit || m_SelTop < 0 || m_SelLeft < 0) return;
    const int right = std::min(m_SelRight, m_columns.GetLastIndex());
    const int bottom = std::min(m_SelBottom, m_nRowCount - 1);
    for (int row = m_SelTop; row <= bottom && m_pView; ++row)
        for (int col = m_SelLeft; col <= right && m_pView; ++col) {
            const GridCell cell{col, row};
            // Hidden and read-only cells keep their values, as a paste leaves them.
            if (!IsCellValid(cell) || IsCellReadOnly(cell)) continue;
            if (!storePastedText(cell, std::string())) {
                stopAtRefusedCell(cell);
                return;
            }
        }
    RepaintCursorArea();
}

}  // namespace lumo::grid
