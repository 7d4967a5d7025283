// The update handlers and cursor moves that every list form shares, for a form whose grid
// holds its records one per row: a form lists them in its command table with its grid,
//
//     .onUpdate(ID_RECORD_DELETE_ALL, &MyForm::onUpdateHasRows)
//     void MyForm::onUpdateHasRows(fw::CommandState& s) { grid::OnUpdateHasRows(grid_->control(), s); }
//
// so that the same rule enables the same command on every form.
#pragma once

#include "fw/CommandTarget.h"
#include "grid/GridControl.h"

namespace lumo::grid {

// Enabled while the grid has at least one row (全部删除, 导出).
inline void OnUpdateHasRows(const GridControl& grid, fw::CommandState& state) { state.enable(grid.GetRowCount() > 0); }

// Enabled while the grid has a current row (复制记录, 删除记录).
inline void OnUpdateHasCurrentRow(const GridControl& grid, fw::CommandState& state) {
    state.enable(grid.GetCurrentRow() >= 0);
}

// Enabled while the current row is below the first (第一行, 上一行, 上移).
inline void OnUpdateNotFirstRow(const GridControl& grid, fw::CommandState& state) {
    state.enable(grid.GetCurrentRow() > 0);
}

// Enabled while the current row is above the last (下一行, 最后一行, 下移). With no current
// row that is any grid with rows: the cursor then starts at the first.
inline void OnUpdateNotLastRow(const GridControl& grid, fw::CommandState& state) {
    state.enable(grid.GetCurrentRow() < grid.GetRowCount() - 1);
}

// 下一行: one row down in the current column, while the current row is above the last.
inline void OnRowNext(GridControl& grid) {
    const int row = grid.GetCurrentRow();
    if (row < grid.GetRowCount() - 1) grid.SetCurrentRow(row + 1);
}

// 最后一行: the last row becomes current, in the current column.
inline void OnRowLast(GridControl& grid) {
    if (grid.GetRowCount() > 0) grid.SetCurrentRow(grid.GetRowCount() - 1);
}

}  // namespace lumo::grid
