// The grid glue the project's record grids share (the summary table 总预算表, the page 子项目
// and the page 定额): each page owns one ItemGrid beside its grid and says only what is its
// own (its rows, its drag, its buttons).
//
// What ItemGrid settles once for those pages:
//   - The columns, the header and the drag group come from the budget's grid setting
//     (Grid.dat); the data-column key and the layout colours of each column are kept.
//   - Editing ends before the rows change: before a row command, a drop, a rebuild of the
//     columns and the grid layout dialog.
//   - Column widths and the frozen count go back into the grid setting without marking the
//     budget modified.
//   - The row commands (ID_RECORD_*) take the grid's cursor and selection and are enabled by
//     the page's rows; a result shows as a row count, a cursor and a selection.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fw/CommandTarget.h"
#include "fw/RecordDrag.h"
#include "grid/GridBuild.h"
#include "grid/GridNotify.h"
#include "grid/VirtualGridCtrl.h"
#include "project/XmListCells.h"
#include "project/XmListController.h"
#include "res/CommandIds.h"

class QWidget;

namespace lumo {
class CVordDoc;
class GridSet;
}  // namespace lumo

namespace fw {
class ViewBase;
}

namespace lumo::project {

// The cursor and selection rows of a grid, as the row commands take them.
ItemRowPosition rowPositionOf(const grid::CVirtualGridCtrl& grid);

class ItemGrid {
public:
    // `gridId` is the grid setting (1 to 20); `dragGroup` the one group of the grid's kind of
    // record, so its rows are never dropped on a grid of another kind; `dragFormat` the
    // transfer format its rows travel under, which stands for the group between processes.
    ItemGrid(QWidget* owner, int controlId, int gridId, const char* dragGroup, const char* dragFormat);

    grid::CVirtualGridCtrl* grid() const { return grid_; }
    int gridId() const { return gridId_; }
    GridSet& settings(CVordDoc& doc) const;

    // Builds the columns again from the grid setting; `pickList` gives a column's list.
    void buildColumns(CVordDoc& doc, const grid::PickListFor& pickList);
    // The data-column key of a column; empty past the layout's columns.
    std::string keyOf(int column) const;
    // The column that shows the field `key`; -1 when none does.
    int columnOf(std::string_view key) const;

    void endEditing();
    // Shows `count` rows again, the cursor kept inside them.
    void reload(int count);
    // Shows what a change of the rows did: the row count (`count`), the cursor, the
    // selection. The page repaints after its own follow-up.
    void showResult(const ItemRowResult& result, int count);

    // The cell's text from `cells` and the layout's colours (with a grey row's own colours
    // over them on the data columns).
    template <class Cells>
    void showCell(grid::NM_VGRID& nm, const Cells& cells) const {
        showText(nm, cells);
        if (paintLayout(nm) && nm.col >= grid_->GetFixedCount())
            if (std::optional<ItemCellColours> grey = cells.rowColours(nm.row)) paint(nm, *grey);
    }
    template <class Cells>
    void showText(grid::NM_VGRID& nm, const Cells& cells) const {
        if (nm.mask & grid::VGIF_TEXT) nm.text = cells.cellText(keyOf(nm.col), nm.row);
    }
    // The layout's colours of the cell; false when none were asked for or the column has none.
    bool paintLayout(grid::NM_VGRID& nm) const;

    // A new column width or frozen count, stored in the grid setting (not marked: a layout
    // is no change of the budget's data); false for any other notification.
    bool storeLayout(const grid::NM_VGRID& nm, CVordDoc* doc) const;

    // The row command `id` run on `rows` (null: nothing) at the grid's cursor and selection.
    template <class Rows>
    std::optional<ItemRowResult> runRowCommand(Rows* rows, int id) {
        const std::optional<ItemRowCommand> command = itemRowCommandOf(id);
        if (!command || !rows) return std::nullopt;
        endEditing();
        return rows->run(*command, rowPositionOf(*grid_));
    }
    template <class Rows>
    bool rowCommandEnabled(const Rows* rows, int id) const {
        const std::optional<ItemRowCommand> command = itemRowCommandOf(id);
        return command && rows && rows->isEnabled(*command, grid_->GetCurrentRow());
    }

    // The rows of a drop notification taken by `rows`; none without data.
    template <class Rows>
    std::optional<ItemRowResult> drop(Rows& rows, const grid::NM_VGRID& nm) {
        if (!nm.pDataObject) return std::nullopt;
        endEditing();
        return rows.drop(nm.row, nm.text, fw::toModelData(*nm.pDataObject));
    }
    // Drags `payload` (null: nothing) from the grid under the grid's transfer format.
    template <class Payload>
    void dragRows(const std::unique_ptr<Payload>& payload) {
        if (payload) fw::dragRecord(grid_, dragFormat_, *payload);
    }

    // 表格设置: the grid layout dialog on the budget of `view` (nothing without one); when the
    // layout changed, `reshow` builds the columns and shows the rows again, and the other
    // views are told.
    void runGridSetup(fw::ViewBase* view, QWidget* parent, const std::function<void()>& reshow);

    // The row commands and 表格设置 of a page whose handlers are onRowCommand,
    // onUpdateRowCommand, onGridSetup and onUpdateGridSetup.
    template <class Page>
    static fw::CommandTableOf<Page>& commands(fw::CommandTableOf<Page>&& table) {
        return table.onRange(ID_RECORD_FIRST, ID_RECORD_DELETE, &Page::onRowCommand)
            .onRange(ID_RECORD_NEW, ID_RECORD_NEW, &Page::onRowCommand)
            .onUpdateRange(ID_RECORD_FIRST, ID_RECORD_DELETE, &Page::onUpdateRowCommand)
            .onUpdateRange(ID_RECORD_NEW, ID_RECORD_NEW, &Page::onUpdateRowCommand)
            .on(ID_GRID_SETTINGS, &Page::onGridSetup)
            .onUpdate(ID_GRID_SETTINGS, &Page::onUpdateGridSetup);
    }

private:
    void paint(grid::NM_VGRID& nm, const ItemCellColours& colours) const;

    grid::CVirtualGridCtrl* grid_;
    int gridId_;
    const char* dragGroup_;
    const char* dragFormat_;
    std::vector<std::string> keys_;         // the data-column key of each column
    std::vector<ItemCellColours> colours_;  // the layout's colours of each column
};

}  // namespace lumo::project
