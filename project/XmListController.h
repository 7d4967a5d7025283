// The list of unit projects or sub-items, without the grid: the rows of the current record
// (the sub-items of the current unit project, or the unit projects of the current extended
// unit project), the row commands, and the drag and drop of rows, each kept in step with the
// navigation tree, whose selected node's children are the rows.
//
// Every handler re-reads the current record from the document, so a record deleted by
// another window is never touched. Every change marks the document modified. A move takes the
// record itself to its new place, so the ids stay (report selections hold them); a copy, and
// rows dropped from elsewhere, take fresh ids from the document's counters.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "project/ProjectQuestions.h"
#include "model/RecordTransfer.h"

namespace lumo {
class CVordDoc;
class xm;
class xms;
class zxm;
}  // namespace lumo

namespace lumo::project {

// The navigation tree as the lists keep it in step: the children of the selected node, found
// by the id of the item they carry.
class ItemNodes {
public:
    static constexpr int kAppend = -1;

    virtual ~ItemNodes() = default;
    // Adds the node of `item` with the nodes of its sub-items: next to the child carrying the
    // item `anchorId` (after or before it), or last when `anchorId` is kAppend.
    virtual void insertItemNode(const xm& item, int anchorId, bool after) = 0;
    virtual void removeItemNode(int id) = 0;
    virtual void removeAllItemNodes() = 0;
    // The caption and image of the item's node follow the item (its number, formula mark,
    // name, category and not-counted flag).
    virtual void refreshItemNode(const xm& item) = 0;
};

enum class ItemListMode : int {
    SubItems = 0,      // the sub-items of the current unit project
    UnitProjects = 1,  // the unit projects of the current extended unit project
};

// The row commands of the list (the commands of the budget window's record bar).
enum class ItemRowCommand { New, InsertBefore, InsertAfter, Copy, Delete, DeleteAll, MoveUp, MoveDown, First, Prev, Next, Last };

// Where the grid's cursor and selection stand; -1 for none.
// The row command of a command id (记录 menu); none for another id.
std::optional<ItemRowCommand> itemRowCommandOf(int commandId);

struct ItemRowPosition {
    int currentRow = -1;
    int selectionFirst = -1;  // the selection's first and last row, in either order
    int selectionLast = -1;
};

// What the grid does after a command.
struct ItemRowResult {
    bool rowsChanged = false;  // set the row count from the list
    bool moveCursor = false;   // the cursor goes to `currentRow` (current column kept)
    int currentRow = -1;
    int selectFirst = -1;      // rows to select (a drop), -1 for none
    int selectLast = -1;
};

inline constexpr const char* kNewItemName = "新建单位工程";
inline constexpr const char* kCopySuffix = "(复制)";
inline constexpr const char* kDeleteTitle = "确认删除";
inline constexpr const char* kDeleteRowsQuestion = "请确认：真的删除选定的一行或多行记录吗？";
inline constexpr const char* kDeleteAllQuestion = "请确认：真的删除全部记录吗?\n包括全部子目和定额(含多级子目中的数据)!";
inline constexpr const char* kDropFailedMessage = "Drop MY_xmARRAY failed";
inline constexpr const char* kImportBesideNormsMessage =
    "此项目已套用定额，不能再有子项目，未导入任何数据。请先删除它的定额，或导入到别的项目下。";

class XmListController {
public:
    XmListController(CVordDoc& doc, ItemListMode mode, ItemNodes& nodes, ProjectQuestions& questions);

    ItemListMode mode() const { return mode_; }
    CVordDoc& document() const { return doc_; }
    // The list of the current record; null when there is none.
    xms* items() const;
    int rowCount() const;
    xm* itemAt(int row) const;

    // The norm page of a unit project applies only while it has no sub-items: told after
    // every change of the sub-item list (mode SubItems).
    std::function<void(bool enabled)> enableNormTab;

    static bool isEnabled(ItemRowCommand command, int rowCount, int currentRow);
    bool isEnabled(ItemRowCommand command, int currentRow) const;
    // Runs a command its update rule enables; does nothing otherwise.
    ItemRowResult run(ItemRowCommand command, const ItemRowPosition& position);

    // The rows `first` to `last` as a drag offers them: copies, ids kept, under
    // "Lumo_XmArray". Nothing for an empty or reversed range or one outside the list.
    std::optional<TransferData> dragRows(int first, int last) const;
    // The same rows in their container (a zxm holding the copies), as a drag sends it; null
    // when there is nothing to drag.
    std::unique_ptr<zxm> dragContainer(int first, int last) const;

    // Rows dropped on row `row` (-2: below the last) with the drop effect `effect`
    // ("DROPEFFECT_MOVE" when they come from this list, so they are taken out first). A
    // payload that cannot be read whole is refused with a message and changes nothing.
    ItemRowResult drop(int row, std::string_view effect, const TransferData& data);

    // Takes a copy of an item read from a unit file in as a member of the list, after the
    // cursor's row (at the end with none or on the last row), with fresh ids and "(导入)"; it
    // becomes the current row. Nothing without a current record. An item's norm rows and
    // sub-items exclude each other (the calculation would leave its norms out): a unit
    // project with norm rows takes no sub-item, and says so.
    ItemRowResult importItem(const xm& read, int currentRow);

private:
    ItemRowResult insertNew(int index);
    ItemRowResult copyRow(int row);
    ItemRowResult deleteRows(const ItemRowPosition& position);
    ItemRowResult deleteAll();
    ItemRowResult moveRow(int from, int to);
    // Inserts `item` at `index` (clipped to the list) with its node in the tree next to its
    // neighbour's; returns where it went.
    int place(std::unique_ptr<xm> item, int index);
    void removeRow(int index);
    void changed();

    CVordDoc& doc_;
    ItemListMode mode_;
    ItemNodes& nodes_;
    ProjectQuestions& questions_;
};

}  // namespace lumo::project
