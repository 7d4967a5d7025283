// The page 子项目 of the unit project view (the sub-items of the current unit project) and of
// the extended unit project view (its unit projects): the rows in grid 17, answered by
// XmListCells, with the row commands, the formula editor button and the drag and drop of rows
// run by XmListController, the tree's children kept in step.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "grid/GridNotify.h"
#include "project/ItemGrid.h"
#include "project/ProjectQuestions.h"
#include "project/TreeItemNodes.h"
#include "project/XmListCells.h"
#include "project/XmListController.h"
#include "shell/PropertyView.h"

namespace lumo {
class CVordDoc;
}
namespace lumo::grid {
class CVirtualGridCtrl;
}

namespace lumo::project {

// The project windows' questions and messages, through the user-interface service.
class UiProjectQuestions : public ProjectQuestions {
public:
    explicit UiProjectQuestions(QWidget* parent = nullptr) : parent_(parent) {}
    bool askOkCancel(std::string_view text, std::string_view title) override;
    void showMessage(std::string_view text, std::string_view title) override;

private:
    QWidget* parent_;
};

// The budget of the view that holds a page; null while there is none.
CVordDoc* budgetOfPage(const shell::CPropertyViewPage& page);
// After a change of the budget: the window's modified flag follows (never cleared here).
void takeModified(shell::CPropertyViewPage& page);

inline constexpr int kItemGridId = 17;  // "ZxmGrid"

class XmListPage : public fw::WithCommands<XmListPage, shell::CPropertyViewPage>, public grid::GridOwner {
    Q_OBJECT
public:
    explicit XmListPage(ItemListMode mode, QWidget* parent = nullptr);
    ~XmListPage() override;

    static const fw::CommandTable& commands();

    grid::CVirtualGridCtrl* grid() const { return grid_.grid(); }
    XmListController* controller() const { return rows_.get(); }

    // The unit project view's norm tab follows the sub-items (mode SubItems).
    std::function<void(bool enabled)> enableNormTab;

    bool onInitDialog() override;
    // Shows the rows of the document's current record again, the cursor kept inside them.
    void LoadFromDocument();
    void BuildGridColumns();
    void onGridNotify(grid::NM_VGRID& nm) override;
    // A recalculation repaints the amounts.
    void onUpdate(fw::ViewBase* sender, const ChangeHint& hint) override;

    // Shows what a change of the rows did: the row count, the cursor, the selection.
    void applyResult(const ItemRowResult& result) { apply(result); }
    int currentRow() const;

    void onRowCommand(int id);
    void onUpdateRowCommand(fw::CommandState& state);
    void onGridSetup();
    void onUpdateGridSetup(fw::CommandState& state);

private:
    bool ensureController();
    void apply(const ItemRowResult& result);
    void editFormula(int row);

    ItemListMode mode_;
    ItemGrid grid_;
    UiProjectQuestions questions_;
    TreeItemNodes nodes_;
    CVordDoc* doc_ = nullptr;
    std::unique_ptr<XmListController> rows_;
    std::unique_ptr<XmListCells> cells_;
};

}  // namespace lumo::project
