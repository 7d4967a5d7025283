// The fitting branch of a budget window: the fittings (金具列表, grid 6) above and their
// installed materials (金具装材, grid 7) below. The document's current fitting follows the
// list's row; the materials below show its quantities in "数量" and are shown again
// whenever it changes. The material rows are shared by every fitting.
#pragma once

#include "line/FittingTable.h"
#include "line/LineGridForm.h"
#include "line/MaterialRowsTable.h"

namespace lumo::line {

class JjListForm : public LineGridForm {
    Q_OBJECT
public:
    JjListForm();

    FittingTable* fittings() const { return static_cast<FittingTable*>(table()); }

protected:
    std::unique_ptr<GridTable> makeTable(CVordDoc& document) override;
    RowList* rowList() override { return fittings(); }
    const void* rowsContainer() const override;
    void currentRecordChanged() override;
    // The row commands are on the toolbar only.
    bool hasRowMenu() const override { return false; }
};

class ZcView : public LineGridForm {
    Q_OBJECT
public:
    ZcView();

    MaterialRowsTable* materials() const { return static_cast<MaterialRowsTable*>(table()); }

protected:
    std::unique_ptr<GridTable> makeTable(CVordDoc& document) override;
    RowList* rowList() override { return materials(); }
    // The row commands are on the toolbar only.
    bool hasRowMenu() const override { return false; }
};

}  // namespace lumo::line
