// The per-base columns of a material table as the details dialog (装材表明细设置, grid 20
// "单基明细") edits them: working copies, one Dj per row, with the name, the unit of the
// count, the number of bases, and the concrete and mortar volumes per base with their
// grades. The table changes only when the per-base page applies the copies after OK
// (PerBaseTable::applyBaseDetails); Cancel just drops them. Nothing here marks the document.
//
// Keys: "#", "名称", "单位" (texts), "数量" (number of bases, "%d"), "混凝土方量", "砂浆方量"
// ("%.3f"), "混凝土标号" ([混凝土标号]) and "砂浆标号" ([砂浆标号]) by name; a grade the list
// lacks shows "ID=%d,Can't found 混凝土标号" or "...保护帽标号" (the mortar grades are the cap
// grades of the foundations).
//
// Each working column keeps one quantity per row of the table, which the dialog does not
// show: a new column gets a 0 per row, a copy (named "<name>(复制)") the original's.
#pragma once

#include "line/GridTable.h"
#include "line/RowEngine.h"
#include "model/MaterialTableRecords.h"

namespace lumo::line {

inline constexpr const char* kDeleteBaseColumnsQuestion = "请确认：真的删除选定的一行或多行吗？";

class BaseDetails : public GridTable, public RowList {
public:
    // Copies of the table's columns (remarks included).
    explicit BaseDetails(const Zcb& table);

    int rowCount() const override { return columns_.count(); }
    std::string cellText(std::string_view key, int row) const override;
    EditOutcome setCellText(std::string_view key, int row, std::string_view text) override;
    std::vector<std::string> pickList(std::string_view key) const override;

    void insertNewRow(int index) override;
    void insertCopyRow(int source) override;
    void removeRow(int index) override { columns_.removeAt(static_cast<std::size_t>(index)); }
    void removeAllRows() override { columns_.clear(); }
    void moveRow(int from, int to) override { moveSlot(columns_.elements(), from, to); }
    DeletePolicy deletePolicy() const override { return {kDeleteBaseColumnsQuestion, true}; }

    // The working columns, in order, for PerBaseTable::applyBaseDetails.
    std::vector<const Dj*> columns() const;

private:
    ObjArray<Dj> columns_;
    std::size_t tableRows_;
};

}  // namespace lumo::line
