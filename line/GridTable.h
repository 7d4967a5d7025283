// What a line-data form or page answers its grid, decided without a window: the rows, the
// text of each cell by the column's data-column key, the reading of an edit, the check
// boxes, the pick lists and the per-cell editors and colours. The form's widget turns the
// grid's notifications into these calls and shows the refusal messages; it keeps no data.
//
// A table reads the document on every call, so a cell always shows the record as it is now
// (computed columns are computed from the data, never from a cache), and showing a cell
// never changes a record. An accepted edit or check click marks the document modified.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "line/CellText.h"

namespace lumo::line {

// The editor one cell gets in place of its column's (the grid asks before it opens one).
struct CellEditorChoice {
    enum class Kind { Text, PickList };
    Kind kind = Kind::Text;
    std::vector<std::string> list;  // the pick list
};

// Colours in the grid settings' form: red | green << 8 | blue << 16.
constexpr int colourRgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }
struct CellColours {
    int text = 0;
    int background = colourRgb(255, 255, 255);
};

class GridTable {
public:
    virtual ~GridTable() = default;

    // False while the record that owns the rows is missing (no current tower, no current
    // table): the grid has no rows and every command and edit does nothing.
    virtual bool available() const { return true; }
    virtual int rowCount() const = 0;

    // The text of the cell of column `key` in `row`; empty for a key the table does not
    // know and for a row outside the rows.
    virtual std::string cellText(std::string_view key, int row) const = 0;
    // Reads an edited text into the record. Ignored for unknown keys, rows outside the rows
    // and read-only keys; Refused (with the message) for a text the column cannot take.
    virtual EditOutcome setCellText(std::string_view key, int row, std::string_view text) = 0;

    // Check boxes: the state of the record's flag (0 or 1) and its toggle. A key without a
    // flag answers 0 and a click changes nothing (false).
    virtual int checkState(std::string_view /*key*/, int /*row*/) const { return 0; }
    virtual bool toggleCheck(std::string_view /*key*/, int /*row*/) { return false; }

    // The pick list of a column whose layout asks for one ("listbox" or "list"); empty for a
    // key that has none.
    virtual std::vector<std::string> pickList(std::string_view /*key*/) const { return {}; }
    // A cell's own editor, chosen from the row's data; none keeps the column's editor.
    virtual std::optional<CellEditorChoice> cellEditor(std::string_view /*key*/, int /*row*/) const {
        return std::nullopt;
    }
    // A cell that takes no edit in a column that otherwise does (its editor must not open).
    virtual bool isCellReadOnly(std::string_view /*key*/, int /*row*/) const { return false; }
    // Colours of a row's non-fixed cells in place of the layout's; none keeps the layout's.
    virtual std::optional<CellColours> rowColours(int /*row*/) const { return std::nullopt; }
};

}  // namespace lumo::line
