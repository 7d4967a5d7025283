// 表格布局设置: the dialog in which the estimator changes the columns of the budget's list
// grids (title, width, alignments, visibility, data column, editor kind, colours, read-only),
// one row per column of the chosen grid. Every grid view and page opens it for its own grid
// with 设置表格 (ID_GRID_SETTINGS) through runGridLayoutDialog.
//
// The dialog is thin: GridLayoutEditor decides every cell, edit, move and reload, on copies
// of the budget's grids. OK writes the changes back and marks the budget modified; Cancel
// leaves the budget as it was.
#pragma once

#include <memory>

#include "fw/DialogBase.h"
#include "grid/GridNotify.h"

namespace lumo::grid {
class CVirtualGridCtrl;
}

namespace lumo::shell {

class BudgetDocument;
class GridLayoutEditor;

class GridLayoutDlg : public fw::WithCommands<GridLayoutDlg, fw::DialogBase>, public grid::GridOwner {
    Q_OBJECT
public:
    // Edits grid `gridId` (1 to 20) of `document`.
    GridLayoutDlg(BudgetDocument& document, int gridId, QWidget* parent = nullptr);
    ~GridLayoutDlg() override;

    // Set by OK when a grid of the budget changed: the caller then builds its grid's columns
    // again.
    bool m_bChanged = false;

    GridLayoutEditor& editor() { return *editor_; }
    grid::CVirtualGridCtrl* layoutGrid() const { return grid_; }

    bool onInitDialog() override;
    void onOk() override;
    void onCancel() override;

    void onMoveUp();
    void onMoveDown();
    void onReload();
    void onReloadAll();
    void onGridSelected();

    void onGridNotify(grid::NM_VGRID& nm) override;

    static const fw::CommandTable& commands();

private:
    // Shows the edited grid's layouts again, the cursor row kept inside them.
    void refreshGrid();
    void reload(bool all);
    // After a move: the cursor on the moved layout, both rows repainted.
    void followMove(int from, int to);

    BudgetDocument& document_;
    std::unique_ptr<GridLayoutEditor> editor_;
    grid::CVirtualGridCtrl* grid_ = nullptr;
};

// What 设置表格 does in a grid view or page: runs the dialog for grid `gridId` of the budget.
// True when OK changed a grid of the budget (the budget is then marked modified): the caller
// builds its grid's columns again from the budget's grid settings.
bool runGridLayoutDialog(BudgetDocument& document, int gridId, QWidget* parent = nullptr);

}  // namespace lumo::shell
