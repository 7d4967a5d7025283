// What the grid layout dialog (表格布局设置) decides, without a window: the grids it offers,
// the text, check state and colours of every cell of its layout grid, the reading of an
// edit, the moves, the reloads from Grid.dat, and the write-back on OK.
//
// The dialog's own columns come from the column catalogue ([表格布局] of Grid.dat): catalogue
// entry c is dialog column c, and its data-column key names the attribute of a column
// layout that the dialog column shows ("标题名称", "宽度", "列对齐", ...). Each dialog row is
// one column layout of the grid being edited.
//
// The editor works on copies of the budget's twenty grids (and of the catalogue, which the
// dialog can edit as grid 30), so Cancel leaves the budget as it was. commit() writes back
// only the grids that differ from the budget's and says whether any did: the caller then
// marks the budget modified and rebuilds its grid's columns.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/GridSet.h"

namespace lumo {
class CVordDoc;
}

namespace lumo::shell {

// The grid id under which the dialog edits its own column catalogue.
inline constexpr int kCatalogueGridId = 30;

// One entry of the grid list: the grid's id and its name.
struct GridChoice {
    int id = 0;
    std::string name;
    friend bool operator==(const GridChoice&, const GridChoice&) = default;
};

// What became of a text typed into a cell.
struct LayoutEdit {
    enum class Kind { Ignored, Stored, Refused };
    Kind kind = Kind::Ignored;
    std::string message;  // why a text was refused
};

// The colours a cell is drawn in (red | green << 8 | blue << 16); no background keeps the
// grid's own (the fixed columns).
struct LayoutCellColours {
    int text = 0;
    std::optional<int> background;
};

class GridLayoutEditor {
public:
    // The message when Grid.dat cannot be read.
    static constexpr const char* kCannotOpenGridDat = "can not open the Grid.dat";

    // Edits grid `gridId` of `document`; an id the dialog does not know edits nothing (no
    // rows, every edit ignored) until a known grid is chosen. `catalogue` is the dialog's
    // column catalogue (g_grid_LayoutCatalog in the program).
    GridLayoutEditor(CVordDoc& document, GridSet& catalogue, int gridId);
    ~GridLayoutEditor();

    // True for the ids that have grid settings: the budget's grids 1 to 20 and the
    // catalogue.
    static bool isKnownGrid(int gridId);
    // The grid list: one entry per key of [表格] of Grid.dat in file order whose id is known,
    // named by field 14 of its value (the grid's name), or by its id when that is empty.
    static std::vector<GridChoice> gridChoices();

    // The grid being edited, 0 for none.
    int gridId() const { return gridId_; }
    // Edits another grid; false (and the grid stays) for an id that is not known.
    bool selectGrid(int gridId);
    // The copy being edited; null for none.
    const GridSet* editedGrid() const;
    // The number of rows: the layouts of the edited grid.
    int rowCount() const;
    // Where the cursor row goes when the rows are shown again: kept inside the rows (the
    // last row when past the end, row 0 when before the first), -1 when there are none.
    static int keepRowInside(int row, int rowCount);

    // ---- the dialog's columns
    const GridSet& catalogue() const { return catalogue_; }
    // The data-column key of dialog column `col`; empty for a column the catalogue lacks.
    std::string columnKey(int col) const;
    // The pick list of a dialog column by its key: the alignment names for "列对齐" and
    // "表头对齐", the editor kinds for "编辑类型", else none.
    static std::vector<std::string> pickList(const std::string& key);

    // ---- cells (rows outside the layouts and unknown keys give nothing)
    std::string cellText(int col, int row) const;
    LayoutEdit setCellText(int col, int row, std::string_view text);
    // The check box of the "可见性" and "只读" columns: 1 checked, 0 not.
    int checkState(int col, int row) const;
    // Inverts the flag of a check box column; false when the cell has none.
    bool toggleCheck(int col, int row);
    LayoutCellColours cellColours(int col, int row) const;

    // ---- colours: the "文字颜色" and "背景颜色" columns
    bool isColourColumn(int col) const;
    // The layout's text or background colour that the column shows; 0 for another cell.
    int colour(int col, int row) const;
    // Stores a chosen colour; false for a cell outside the colour columns and the layouts.
    bool setColour(int col, int row, int colour);

    // ---- rows
    // Moves layout `row` up (or down) by one; the cursor follows it into `row`. False, with
    // nothing changed, on the first (or last) row and outside the layouts.
    bool moveUp(int& row);
    bool moveDown(int& row);

    // Reads the edited grid (or, with `all`, every one of the budget's twenty grids) again
    // from sysdata/Grid.dat into the copies, as a new budget is given them. The catalogue
    // has no section to reload: it stays. False, with nothing changed, when the file cannot
    // be read (kCannotOpenGridDat).
    bool reload(bool all);

    // ---- the dialog's own geometry, kept in the catalogue until the program ends and
    // never counted as a change of the budget
    void storeDialogColumnWidth(int col, int width);
    void storeDialogFrozenCount(int count);

    // ---- the result
    // True when a copy of the budget's grids differs from the budget's.
    bool budgetChanged() const;
    // Writes back every copy that differs (the budget's grids, the catalogue) and returns
    // whether a grid of the budget changed. The budget is not marked modified here: its
    // window's document does that, so that its title shows it.
    bool commit();

private:
    GridSet* grid(int gridId);
    const GridSet* grid(int gridId) const;
    GridLayout* layout(int row) const;

    CVordDoc& document_;
    GridSet& catalogue_;
    std::vector<std::unique_ptr<GridSet>> grids_;  // element i is grid i + 1
    std::unique_ptr<GridSet> catalogueCopy_;       // grid 30
    int gridId_ = 0;
};

}  // namespace lumo::shell
