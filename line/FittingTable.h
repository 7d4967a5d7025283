// The fittings (金具列表, grid 6 "金具Grid"): one fitting (Jj) per row. The document's current
// fitting (m_pCurJj) follows the row under the cursor; the fitting materials below show its
// quantities.
//
// Keys: "#", "金具图号", "备注", "单位" (texts), "数量" ("%d", a 0 shows empty).
//
// A new fitting gets a quantity 0 for every fitting-material row. A copy keeps the
// quantities and the unit; new and copied fittings take an id past every fitting's id. The
// unit is kept with the fitting while the budget is open (the fitting-material generator
// names its columns' unit with it); the budget file has no place for it.
#pragma once

#include "line/RecordTable.h"
#include "model/LineRecords.h"

namespace lumo::line {

class FittingTable : public RecordTable<Jj> {
public:
    using RecordTable::RecordTable;

    std::string cellText(std::string_view key, int row) const override;
    EditOutcome setCellText(std::string_view key, int row, std::string_view text) override;
    bool followCurrentRow(int row) override;

protected:
    ObjArray<Jj>* records() const override { return &doc_.m_jjList.Ajj; }
    std::unique_ptr<Jj> makeRecord() const override;
    std::unique_ptr<Jj> copyRecord(const Jj& source) const override;

private:
    int freshId() const;
};

}  // namespace lumo::line
