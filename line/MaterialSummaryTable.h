// The summary of the current material table (装材量汇总 page, grid 12 "ZchzGrid"): its rows
// with prices, losses, weights and flags, the four stored totals, 计算, and the rows dragged
// to other tables or dropped from them ("Lumo_zcarray": a table holding copies of the rows
// and, per per-base column, that column with only those rows' quantities).
//
// Keys: "#", the installed-material columns (line/MaterialColumns.h), "数量" ("%.3f"),
// "运输类别" (the class's name; a name the list lacks stores 0); check boxes "甲供" and "计材差".
// Typing 数量 keeps the per-base quantities and sets the manual part to the rest. Every change
// of the rows (edits, flags, row commands, drops, appends) brings the rows' cached prices and
// weights and the four totals up to date, so the page, the saved budget and an exported table
// show the same figures; 计算 does the same and reports a sum too large to store.
//
// A drop matches the dropped table's per-base columns to this table's by name, not by
// position: a dropped row's quantity per base goes to the column of the same name (the
// first one not yet matched), and this table's other columns get 0 for it. A dropped
// column that this table lacks is added to it (with 0 for the rows it had), so no quantity
// is lost and every row's quantity stays its manual part plus its per-base sum.
#pragma once

#include <optional>

#include "line/LineQuestions.h"
#include "line/GridTable.h"
#include "line/RowEngine.h"
#include "line/SharedRows.h"

namespace lumo {
class CVordDoc;
class Zc;
class Zcb;
}  // namespace lumo

namespace lumo::line {

// The four totals the page shows (the table's stored sums).
struct MaterialTotals {
    int price = 0;              // 装材总价 Zcb::zcje
    int priceDifference = 0;    // 材差 Zcb::ccje
    int ownerSupplied = 0;      // 甲供 Zcb::jgje
    int weight = 0;             // 重量 Zcb::zzl
};

// Where dropped rows went.
struct DropResult {
    bool dropped = false;
    int firstRow = -1;  // the first inserted row (becomes current)
    int rowCount = 0;   // the number of inserted rows (selected)
};

// The drop position of the grid: a row, or below the last row.
inline constexpr int kDropBelowLastRow = -2;

class MaterialSummaryTable : public GridTable, public RowList {
public:
    explicit MaterialSummaryTable(CVordDoc& document) : doc_(document) {}

    Zcb* table() const;
    bool available() const override { return table() != nullptr; }
    int rowCount() const override;
    std::string cellText(std::string_view key, int row) const override;
    EditOutcome setCellText(std::string_view key, int row, std::string_view text) override;
    int checkState(std::string_view key, int row) const override;
    bool toggleCheck(std::string_view key, int row) override;
    std::vector<std::string> pickList(std::string_view key) const override;

    void insertNewRow(int index) override;
    void insertCopyRow(int source) override;
    void removeRow(int index) override;
    // 全部删除 here empties the table: every row and, when it had rows, its per-base
    // columns, which hold nothing once the rows are gone.
    void removeAllRows() override;
    void moveRow(int from, int to) override;

    // The material selection pane's append to the current table: the row goes to the end
    // with a 0 in every per-base column; the document is marked modified. Returns the new
    // row's index (the page grows its grid by one row and makes it current), or -1 without
    // a current table.
    int appendRow(std::unique_ptr<Zc> row);

    MaterialTotals totals() const;
    // 计算: recomputes every row's quantity, cached price and weight and the table's sums, and
    // marks the document modified. A sum too large to store is shown through `questions`, and
    // the sums stay as they were (false).
    bool calculate(LineQuestions& questions);

    // Drops the rows of `dropped` at `dropRow` (a row index, or kDropBelowLastRow to append).
    // With `move` and a drag of this table's rows `draggedFirst`..`draggedLast` still
    // running, those rows are deleted first and the position is corrected for them (rows 5
    // and 6 moved onto row 8 land at 6). A drop row of -1 or below -2 does nothing. The
    // document is marked modified.
    DropResult dropRows(const Zcb& dropped, int dropRow, bool move, int draggedFirst = -1, int draggedLast = -1);

private:
    SharedRows rows() const;
    // After a change of the table's rows, columns or flags: the cached row prices and weights
    // and the table's sums follow (Zcb::KeepTotals), so that what is saved and exported is what
    // the page shows; changed() also marks the document modified.
    void keepTotals() const;
    void changed() const;

    CVordDoc& doc_;
};

}  // namespace lumo::line
