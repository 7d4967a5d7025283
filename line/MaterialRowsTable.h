// The material rows of the line data that every tower type or fitting shares, each owner
// keeping its own quantity per row (model: one array per owner, index for index):
//   - FoundationMaterials: 基础装材 page (grid 3), GtList::Ajczc with Gt::Ajcsl;
//   - TowerMaterials: 杆塔装材 page (grid 5), GtList::Agtzc with Gt::Agtsl;
//   - FittingMaterials: the installed materials of the fittings (grid 7), JjList::Ajjzc with
//     Jj::Azcsl.
// The rows never depend on the current tower or fitting; only "数量" does: it shows and edits
// the current owner's quantity of the row ("%.3f"), and is empty and takes no edit without
// one. The other columns edit the shared row, for every owner.
//
// Keys: "#", the installed-material columns (line/MaterialColumns.h), "公式" (shown only),
// "数量", "运输类别" and "装材类别" (coded, [运输类别] field 1 and [装材类别]); the tower
// materials also "甲供" and "杆重" (check boxes).
//
// The row commands keep every owner's quantities beside their rows (line/SharedRows.h) and
// need no current owner: a new or inserted row gives every owner a 0, a copy copies every
// owner's quantity, a move moves them. 删除记录 deletes the current row only, and asks a
// second time when some owner has a quantity for it.
#pragma once

#include "line/GridTable.h"
#include "line/RowEngine.h"
#include "line/SharedRows.h"

namespace lumo {
class CVordDoc;
class Zc;
}  // namespace lumo

namespace lumo::line {

enum class MaterialRowsKind { FoundationMaterials, TowerMaterials, FittingMaterials };

class MaterialRowsTable : public GridTable, public RowList {
public:
    MaterialRowsTable(CVordDoc& document, MaterialRowsKind kind) : doc_(document), kind_(kind) {}

    int rowCount() const override;
    std::string cellText(std::string_view key, int row) const override;
    EditOutcome setCellText(std::string_view key, int row, std::string_view text) override;
    int checkState(std::string_view key, int row) const override;
    bool toggleCheck(std::string_view key, int row) override;
    std::vector<std::string> pickList(std::string_view key) const override;

    void insertNewRow(int index) override { rows().insertNew(index); }
    void insertCopyRow(int source) override { rows().insertCopy(source); }
    void removeRow(int index) override { rows().remove(index); }
    void removeAllRows() override { rows().removeAll(); }
    void moveRow(int from, int to) override { rows().move(from, to); }
    DeletePolicy deletePolicy() const override { return {kDeleteCurrentQuestion, false}; }
    std::string secondDeleteQuestion(int row) const override;

    // The material selection pane's append: the row goes to the end with a 0 for every owner;
    // the document is marked modified. Returns the new row's index, which the page makes
    // current after growing its grid by one row.
    int appendRow(std::unique_ptr<Zc> row);

    Zc* rowAt(int row) const;

private:
    SharedRows rows() const;
    // The current owner's quantity of a row (0 past the end of a short array); none without
    // a current owner.
    std::optional<double> quantity(int row) const;

    CVordDoc& doc_;
    MaterialRowsKind kind_;
};

}  // namespace lumo::line
