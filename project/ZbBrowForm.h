// The summary budget table (总预算表), the content view of 工程概预算: one row per extended
// unit project in grid 16, answered by SummaryTable, with the row commands, the formula
// editor behind the "公式" column and the four amounts, the right-button menu and the drag
// and drop of rows; the estimate node's children are kept in step.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fw/FormView.h"
#include "grid/GridNotify.h"
#include "project/SummaryTable.h"
#include "project/TreeItemNodes.h"
#include "project/XmListPage.h"

class QMenu;

namespace lumo::grid {
class CVirtualGridCtrl;
}

namespace lumo::project {

inline constexpr int kSummaryGridId = 16;  // "ZbGrid"

class ZbBrowForm : public fw::WithCommands<ZbBrowForm, fw::FormView>, public grid::GridOwner {
    Q_OBJECT
public:
    explicit ZbBrowForm(QWidget* parent = nullptr);
    ~ZbBrowForm() override;

    static const fw::CommandTable& commands();

    grid::CVirtualGridCtrl* grid() const { return grid_.grid(); }
    SummaryTable* table() const { return table_.get(); }

    void onInitialUpdate() override;
    void onUpdate(fw::ViewBase* sender, const ChangeHint& hint) override;
    void onGridNotify(grid::NM_VGRID& nm) override;
    void BuildGridColumns();
    void LoadFromDocument();
    // The right-button menu with each command enabled as it is now; the caller owns it.
    QMenu* createRowMenu(QWidget* parent = nullptr);

    void onRowCommand(int id);
    void onUpdateRowCommand(fw::CommandState& state);
    void onDataExport();
    void onUpdateDataExport(fw::CommandState& state);
    void onDataImport();
    void onGridSetup();
    void onUpdateGridSetup(fw::CommandState& state);

private:
    void apply(const ItemRowResult& result);
    void editFormula(const std::string& key, int row);

    ItemGrid grid_;
    UiProjectQuestions questions_;
    TreeProjectNodes nodes_;
    CVordDoc* doc_ = nullptr;
    std::unique_ptr<SummaryTable> table_;
};

}  // namespace lumo::project
