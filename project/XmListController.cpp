/*
 * Carries out the row commands, imports and drops of an item list and mirrors each change in the
 * navigation tree. Commands enter through run, which checks the update rule and then hands over to
 * a private handler; importItem and drop come in beside it. Additions go through place and
 * removals of single rows through removeRow, which keep list and tree in step, and a handler ends
 * with changed once the list is final. The returned ItemRowResult tells the grid what to redraw,
 * as the grid is never called from here. Ids link rows to nodes, so the counters are raised before
 * new ones are drawn.
 */
#include "project/XmListController.h"

#include <algorithm>

#include "model/ProjectRecords.h"
#include "model/VordDoc.h"
#include "project/ExchangeFiles.h"
#include "project/ProjectQuestions.h"
#include "res/CommandIds.h"

namespace lumo::project {

// An id outside the row commands gives no value, so the caller can tell it apart and handle it
// elsewhere.
std::optional<ItemRowCommand> itemRowCommandOf(int commandId) {
    switch (commandId) {
    case ID_RECORD_NEW: return ItemRowCommand::New;
    case ID_RECORD_INSERT_BEFORE: return ItemRowCommand::InsertBefore;
    case ID_RECORD_INSERT_AFTER: return ItemRowCommand::InsertAfter;
    case ID_RECORD_COPY: return ItemRowCommand::Copy;
    case ID_RECORD_DELETE: return ItemRowCommand::Delete;
    case ID_RECORD_DELETE_ALL: return ItemRowCommand::DeleteAll;
    case ID_RECORD_MOVE_UP: return ItemRowCommand::MoveUp;
    case ID_RECORD_MOVE_DOWN: return ItemRowCommand::MoveDown;
    case ID_RECORD_FIRST: return ItemRowCommand::First;
    case ID_RECORD_PREV: return ItemRowCommand::Prev;
    case ID_RECORD_NEXT: return ItemRowCommand::Next;
    case ID_RECORD_LAST: return ItemRowCommand::Last;
    default: return std::nullopt;
    }
}


XmListController::XmListController(CVordDoc& doc, ItemListMode mode, ItemNodes& nodes, ProjectQuestions& questions)
    : doc_(doc), mode_(mode), nodes_(nodes), questions_(questions) {}

// The list is looked up in the document at each call and never cached, because the current record
// may change between calls and even during a question box.
xms* XmListController::items() const {
    if (mode_ == ItemListMode::SubItems) return doc_.m_pCurXm ? &doc_.m_pCurXm->Axm : nullptr;
    return doc_.m_pCurZxm ? &doc_.m_pCurZxm->Axm : nullptr;
}

int XmListController::rowCount() const {
    const xms* list = items();
    return list ? list->GetSize() : 0;
}

// Also used with rows outside the list: callers test for null instead of checking the range first.
xm* XmListController::itemAt(int row) const {
    const xms* list = items();
    return list ? list->items.at(row) : nullptr;
}

// Works from the numbers alone. With 3 rows and the cursor on row 2, First, Prev and MoveUp are
// enabled while Next, Last and MoveDown are not. The insert commands need no row, which lets an
// empty list be filled.
bool XmListController::isEnabled(ItemRowCommand command, int rowCount, int currentRow) {
    const bool hasRow = currentRow >= 0 && currentRow < rowCount;
    switch (command) {
    case ItemRowCommand::New:
    case ItemRowCommand::InsertBefore:
    case ItemRowCommand::InsertAfter:
        return true;
    case ItemRowCommand::Copy:
    case ItemRowCommand::Delete:
        return hasRow;
    case ItemRowCommand::DeleteAll:
        return rowCount > 0;
    case ItemRowCommand::First:
    case ItemRowCommand::Prev:
    case ItemRowCommand::MoveUp:
        return hasRow && currentRow > 0;
    case ItemRowCommand::Next:
    case ItemRowCommand::Last:
    case ItemRowCommand::MoveDown:
        return hasRow && currentRow < rowCount - 1;
    }
    return false;
}

// Without a current record there is no list, and even the insert commands are off.
bool XmListController::isEnabled(ItemRowCommand command, int currentRow) const {
    return items() && isEnabled(command, rowCount(), currentRow);
}

// The enable test is what makes the arithmetic below valid: Prev and MoveUp arrive with r at least
// 1, Next and MoveDown with a row still below.
ItemRowResult XmListController::run(ItemRowCommand command, const ItemRowPosition& position) {
    const int r = position.currentRow;
    if (!isEnabled(command, r)) return {};
    const int count = rowCount();
    // Pure cursor moves leave rowsChanged false and do not mark the document modified.
    auto cursorTo = [](int row) {
        ItemRowResult result;
        result.moveCursor = true;
        result.currentRow = row;
        return result;
    };
    const bool hasRow = r >= 0 && r < count;
    switch (command) {
    case ItemRowCommand::New:
        return insertNew(count);
    case ItemRowCommand::InsertBefore:
        // With no row under the cursor, both insert commands append. On row 2, inserting before
        // gives index 2 and inserting after gives index 3.
        return insertNew(hasRow ? r : count);
    case ItemRowCommand::InsertAfter:
        return insertNew(hasRow ? r + 1 : count);
    case ItemRowCommand::Copy:
        return copyRow(r);
    case ItemRowCommand::Delete:
        return deleteRows(position);
    case ItemRowCommand::DeleteAll:
        return deleteAll();
    case ItemRowCommand::MoveUp:
        return moveRow(r, r - 1);
    case ItemRowCommand::MoveDown:
        return moveRow(r, r + 1);
    case ItemRowCommand::First:
        return cursorTo(0);
    case ItemRowCommand::Prev:
        return cursorTo(r - 1);
    case ItemRowCommand::Next:
        return cursorTo(r + 1);
    case ItemRowCommand::Last:
        return cursorTo(count - 1);
    }
    return {};
}

// Needs a current list, which callers must have checked. The record goes into the list first,
// because its neighbours there decide where the node belongs. The list takes over ownership, so
// the item is used through the reference that insert returns. The clipped index is returned, and
// callers should use it instead of the one they asked for.
int XmListController::place(std::unique_ptr<xm> item, int index) {
    xms& list = *items();
    index = std::clamp(index, 0, list.GetSize());
    const xm& placed = *list.items.insert(std::size_t(index), std::move(item));
    // The node goes after the row above, or before the row below at the top.
    if (const xm* above = list.items.at(index - 1))
        nodes_.insertItemNode(placed, above->id, true);
    else if (const xm* below = index == 0 ? list.items.at(1) : nullptr)
        nodes_.insertItemNode(placed, below->id, false);
    else
        nodes_.insertItemNode(placed, ItemNodes::kAppend, true);
    return index;
}

// The node is removed first, while the record is still there to give its id.
void XmListController::removeRow(int index) {
    xms& list = *items();
    if (const xm* item = list.items.at(index)) nodes_.removeItemNode(item->id);
    doc_.DeleteRecord(list.items, index);
}

// Call this after the last insertion or removal, since the norm tab is switched by the row count
// at this moment. The callback is optional and is left alone in UnitProjects mode.
void XmListController::changed() {
    doc_.SetModifiedFlag();
    if (mode_ == ItemListMode::SubItems && enableNormTab) enableNormTab(rowCount() == 0);
}

ItemRowResult XmListController::insertNew(int index) {
    // A counter left behind the ids in use (an older or damaged file) would repeat an id:
    // the tree finds nodes, and reports their items, by id.
    raiseIdCounters(doc_);
    // The item takes the counter's value and the counter moves on: at 41 the item gets 41 and the
    // next one 42.
    const int row = place(std::make_unique<xm>(doc_.m_nNextXmId++, kNewItemName), index);
    changed();
    return {true, true, row};
}

ItemRowResult XmListController::copyRow(int row) {
    const xm* source = itemAt(row);
    if (!source) return {};
    raiseIdCounters(doc_);
    // The copy's sub-items and norm rows need ids too, which is why both counters are passed by
    // address.
    auto copy = std::make_unique<xm>(&doc_.m_nNextXmId, &doc_.m_nNextDeId, source);
    copy->mc += kCopySuffix;
    place(std::move(copy), row + 1);
    changed();
    // The copy lands below its source and the cursor stays on the source row.
    return {true, false, row};
}

// A missing selection falls back to the cursor row. A selection of 4 to 2 is turned into 2 to 4,
// and in a list of 4 rows it is clipped to 2 to 3.
ItemRowResult XmListController::deleteRows(const ItemRowPosition& position) {
    int first = position.selectionFirst, last = position.selectionLast;
    if (first < 0 || last < 0) first = last = position.currentRow;
    if (first > last) std::swap(first, last);
    first = std::max(first, 0);
    last = std::min(last, rowCount() - 1);
    if (first > last) return {};
    if (!questions_.askOkCancel(kDeleteRowsQuestion, kDeleteTitle)) return {};
    // The answer was a modal step: the list is read again.
    if (!items()) return {};
    // The list may have become shorter while the question was open, so the end is clipped again.
    last = std::min(last, rowCount() - 1);
    // Removing from the bottom up keeps the indexes of the rows still to be removed unchanged.
    for (int i = last; i >= first; --i) removeRow(i);
    changed();
    const int count = rowCount();
    // The cursor keeps its row number where it can. Deleting rows 3 and 4 of 5 with the cursor on
    // 4 leaves 3 rows and puts it on 2; an emptied list gives -1.
    return {true, true, count == 0 ? -1 : std::min(position.currentRow, count - 1)};
}

ItemRowResult XmListController::deleteAll() {
    // The list is asked for after the answer, because the current record may have gone while the
    // box was open.
    if (!questions_.askOkCancel(kDeleteAllQuestion, kDeleteTitle) || !items()) return {};
    doc_.DeleteAllRecords(items()->items);
    nodes_.removeAllItemNodes();
    changed();
    return {true, true, -1};
}

ItemRowResult XmListController::moveRow(int from, int to) {
    xms& list = *items();
    // Both pointers are taken before the move, as the indexes mean other rows afterwards.
    const xm* moving = list.items.at(from);
    const xm* neighbour = list.items.at(to);
    if (!doc_.MoveRecord(list.items, from, to)) return {};
    if (moving) {
        nodes_.removeItemNode(moving->id);
        // The neighbour is the row that was passed over. Moving down, the item ends below it, so
        // its node goes after; moving up, before. With A, B, C, moving A from 0 to 1 puts its node
        // after B.
        if (neighbour)
            nodes_.insertItemNode(*moving, neighbour->id, from < to);
        else
            nodes_.insertItemNode(*moving, ItemNodes::kAppend, true);
    }
    changed();
    // The row count is the same, so only the cursor follows the item.
    return {false, true, to};
}

ItemRowResult XmListController::importItem(const xm& read, int currentRow) {
    if (!items()) return {};
    // In SubItems mode a list exists only with a current unit project, so the check above also
    // covers this pointer.
    if (mode_ == ItemListMode::SubItems && doc_.m_pCurXm->Ade.count() > 0) {
        questions_.showMessage(kImportBesideNormsMessage, "");
        return {};
    }
    raiseIdCounters(doc_);
    // The object read from the file stays the caller's; the list gets a copy with ids of this
    // document.
    auto copy = std::make_unique<xm>(&doc_.m_nNextXmId, &doc_.m_nNextDeId, &read);
    copy->mc += kImportedSuffix;
    const int row = place(std::move(copy), importPosition(currentRow, rowCount()));
    changed();
    return {true, true, row};
}

// The null counters make the copies keep their ids, which drop needs to recognise rows that came
// from its own list.
std::unique_ptr<zxm> XmListController::dragContainer(int first, int last) const {
    if (first < 0 || last < first || last >= rowCount()) return nullptr;
    auto container = std::make_unique<zxm>();
    for (int i = first; i <= last; ++i)
        if (const xm* item = itemAt(i)) container->Axm.Add(std::make_unique<xm>(nullptr, nullptr, item));
    return container;
}

std::optional<TransferData> XmListController::dragRows(int first, int last) const {
    std::unique_ptr<zxm> container = dragContainer(first, last);
    if (!container) return std::nullopt;
    return DataTransfer::PutTransferObject(TransferFormats::kItemRows, *container);
}

ItemRowResult XmListController::drop(int row, std::string_view effect, const TransferData& data) {
    // -2 is the only negative row accepted. The payload is decoded after this and before the list
    // is changed.
    if (row == -1 || (row < 0 && row != -2) || effect == "DROPEFFECT_NONE" || !items()) return {};
    std::unique_ptr<zxm> container = DataTransfer::GetTransferObject<zxm>(data, TransferFormats::kItemRows);
    if (!container) {
        questions_.showMessage(kDropFailedMessage, "");
        return {};
    }
    const int dropped = container->Axm.GetSize();
    if (dropped == 0) return {};
    xms& list = *items();
    int at = row == -2 ? list.GetSize() : row;

    // Rows moved within this list are taken out first. Where the dragged block lies is
    // found from the id of its last item, searched from the end of the list.
    bool keepIds = false;
    // A move whose last id is not found here is treated like rows from elsewhere: nothing is taken
    // out and keepIds stays false.
    if (effect == "DROPEFFECT_MOVE") {
        const xm* lastDropped = container->Axm.items.at(dropped - 1);
        int found = -1;
        for (int i = list.GetSize() - 1; lastDropped && i >= 0 && found < 0; --i)
            if (const xm* item = list.items.at(i); item && item->id == lastDropped->id) found = i;
        if (found >= 0) {
            keepIds = true;
            // The dragged rows are taken to lie together, ending at the row found. With 3 rows
            // ending at row 4, rows 4, 3 and 2 are removed.
            const int firstRemoved = std::max(0, found - dropped + 1);
            for (int i = found; i >= firstRemoved; --i) removeRow(i);
            // The target was counted with the block still in place. With rows 2 to 4 removed, a
            // drop on 6 becomes 3, a drop on 3 becomes 2, and a drop on 1 stays 1.
            const int removed = found - firstRemoved + 1;
            // Dropped onto their own place, the rows stay where they were.
            if (at > found)
                at -= removed;
            else if (at >= firstRemoved)
                at = firstRemoved;
        }
    }
    // Rows from elsewhere (another list or budget) would repeat ids in use: they take fresh ones.
    if (!keepIds) raiseIdCounters(doc_);
    // Old ids may be kept only because their former holders were just removed; null counters tell
    // the copy constructor to do so.
    int* nextXm = keepIds ? nullptr : &doc_.m_nNextXmId;
    int* nextDe = keepIds ? nullptr : &doc_.m_nNextDeId;
    int first = -1, last = -1;
    for (int k = 0; k < dropped; ++k) {
        const xm* source = container->Axm.items.at(k);
        if (!source) continue;
        // The first row goes to the target and each later one directly below the row placed before
        // it, so the block keeps its order and a null entry leaves no gap.
        const int placed = place(std::make_unique<xm>(nextXm, nextDe, source), last < 0 ? at : last + 1);
        if (first < 0) first = placed;
        last = placed;
    }
    changed();
    // If no row could be placed, first is still -1 and the cursor is not moved.
    ItemRowResult result{true, first >= 0, first};
    result.selectFirst = first;
    result.selectLast = last;
    return result;
}

}  // namespace lumo::project
