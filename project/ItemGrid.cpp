/*
 * Wraps a virtual grid for views that list items. It builds the columns from the document's
 * setting for gridId_, translates between columns and field keys, places cursor and selection
 * after a change, and stores layout changes back. buildColumns has to run first: until then keyOf
 * gives an empty key, columnOf gives -1 and paintLayout paints nothing. The same gridId_ selects
 * the setting, the layout dialog and the hint sent to other views.
 */
#include "project/ItemGrid.h"

#include "fw/DocumentBase.h"
#include "fw/ViewBase.h"
#include "line/GridSettings.h"
#include "model/GridSet.h"
#include "model/VordDoc.h"
#include "shell/BudgetDocument.h"
#include "shell/GridLayoutDlg.h"

namespace lumo::project {

// Anchor and end are passed on unsorted, so a reader must not count on selectionFirst being the
// smaller row.
ItemRowPosition rowPositionOf(const grid::CVirtualGridCtrl& grid) {
    ItemRowPosition position;
    position.currentRow = grid.GetCurrentRow();
    position.selectionFirst = grid.GetSelAnchor().row;
    position.selectionLast = grid.GetSelEnd().row;
    return position;
}

ItemGrid::ItemGrid(QWidget* owner, int controlId, int gridId, const char* dragGroup, const char* dragFormat)
    : grid_(new grid::CVirtualGridCtrl(owner, controlId)), gridId_(gridId), dragGroup_(dragGroup),
      dragFormat_(dragFormat) {}

// gridId_ has to be an id that gridSetting knows, as the pointer is dereferenced at once.
GridSet& ItemGrid::settings(CVordDoc& doc) const { return *line::gridSetting(doc, gridId_); }

void ItemGrid::buildColumns(CVordDoc& doc, const grid::PickListFor& pickList) {
    // An open cell editor belongs to a column that is about to be replaced, so it is closed first.
    endEditing();
    GridSet& setting = settings(doc);
    grid::BuildGridColumns(grid_->control(), setting, pickList);
    grid_->SetDragGroup(dragGroup_);
    grid_->SetDragFormat(dragFormat_);
    ColumnLayouts layouts = columnLayouts(setting);
    keys_ = std::move(layouts.keys);
    colours_ = std::move(layouts.colours);
}

std::string ItemGrid::keyOf(int column) const {
    return column >= 0 && std::size_t(column) < keys_.size() ? keys_[std::size_t(column)] : std::string();
}

// Gives the first column with this key, or -1 when the current layout has none.
int ItemGrid::columnOf(std::string_view key) const {
    for (std::size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i] == key) return static_cast<int>(i);
    return -1;
}

void ItemGrid::endEditing() { grid_->EndEditing(); }

void ItemGrid::reload(int count) {
    // Read before the count is reset, then clamped to the new rows: row 7 of 5 becomes 4, -1
    // becomes 0, and with no rows it is -1.
    int current = grid_->GetCurrentRow();
    if (count == 0) current = -1;
    else if (current <= 0) current = 0;
    else if (current >= count) current = count - 1;
    grid_->SetRowCount(0);
    grid_->SetRowCount(count);
    grid_->SetCurrentRow(current);
}

// The order matters: cursor and selection may refer to rows that exist only after the new count is
// set. A negative selectFirst leaves the selection alone. The selection runs from the first column
// that is not fixed to the last: with 10 columns, 2 of them fixed, from 2 to 9.
void ItemGrid::showResult(const ItemRowResult& result, int count) {
    if (result.rowsChanged) grid_->SetRowCount(count);
    if (result.moveCursor) grid_->SetCurrentRow(result.currentRow);
    if (result.selectFirst >= 0 && grid_->GetColumns()->GetCount() > 0 && grid_->GetRowCount() > 0)
        grid_->SetSelection({grid_->GetFixedCount(), result.selectFirst},
                            {grid_->GetColumns()->GetCount() - 1, result.selectLast});
}

// Returns true only when it has set colours, which also tells the caller that nm.pDC is usable.
bool ItemGrid::paintLayout(grid::NM_VGRID& nm) const {
    if (!(nm.mask & grid::VGIF_COLORS) || !nm.pDC || nm.col < 0 || std::size_t(nm.col) >= colours_.size())
        return false;
    const ItemCellColours& layout = colours_[std::size_t(nm.col)];
    nm.pDC->SetTextColor(grid::GridColor(layout.text));
    if (nm.col >= grid_->GetFixedCount()) nm.pDC->SetBkColor(grid::GridColor(layout.background));
    return true;
}

// Unlike paintLayout this checks nothing, so nm.pDC must not be null, and it sets the background
// of fixed columns too.
void ItemGrid::paint(grid::NM_VGRID& nm, const ItemCellColours& colours) const {
    nm.pDC->SetTextColor(grid::GridColor(colours.text));
    nm.pDC->SetBkColor(grid::GridColor(colours.background));
}

// True means the notification was a layout change and is dealt with, even when there is no
// document to store it in. nm.row carries the width in the first case, nm.col the frozen count in
// the second.
bool ItemGrid::storeLayout(const grid::NM_VGRID& nm, CVordDoc* doc) const {
    switch (nm.hdr.code) {
    case grid::VGN_COLUMNRESIZED:
        if (doc) line::storeColumnWidth(*doc, gridId_, nm.col, nm.row);
        return true;
    case grid::VGN_FROZENRESIZED:
        if (doc) line::storeFrozenCount(*doc, gridId_, nm.col);
        return true;
    default: return false;
    }
}

// `reshow` runs only after the dialog reports a change, and before the other views are told. It is
// the caller's part to rebuild the columns and rows in it, since nothing here does so.
void ItemGrid::runGridSetup(fw::ViewBase* view, QWidget* parent, const std::function<void()>& reshow) {
    auto* budget = view ? qobject_cast<shell::BudgetDocument*>(view->document()) : nullptr;
    if (!budget) return;
    endEditing();
    if (!shell::runGridLayoutDialog(*budget, gridId_, parent)) return;
    reshow();
    budget->updateAllViews(view, ChangeHint::layout(gridId_));
}

}  // namespace lumo::project
