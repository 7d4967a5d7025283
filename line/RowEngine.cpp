/*
 * Runs the row commands on any RowList: it checks that the command is enabled, asks the
 * confirmations, changes the rows and works out where the cursor goes. run() ends the grid's
 * editing after the last confirmation and before the first change, so a cancelled deletion leaves
 * everything untouched. Each command that is carried out leaves through finish(), which marks the
 * document and lets the list follow the cursor. Two helpers for working copies and fresh ids stand
 * at the end.
 */
#include "line/RowEngine.h"

#include <algorithm>
#include <climits>

#include "line/LineQuestions.h"
#include "model/VordDoc.h"

namespace lumo::line {

// With 5 rows, row 7 becomes 4 and -1 becomes 0; without rows the answer is -1.
int clampCurrentRow(int currentRow, int rowCount) {
    if (rowCount <= 0) return -1;
    if (currentRow <= 0) return 0;
    return std::min(currentRow, rowCount - 1);
}

RowEngine::RowEngine(RowList& rows, LineQuestions& questions, CVordDoc* document)
    : rows_(rows), questions_(questions), document_(document) {}

bool RowEngine::isEnabled(RowCommand command, int rowCount, int currentRow) {
    const bool onRow = currentRow >= 0 && currentRow < rowCount;
    switch (command) {
    case RowCommand::New:
    case RowCommand::InsertBefore:
    case RowCommand::InsertAfter: return true;
    case RowCommand::Copy:
    case RowCommand::Delete: return onRow;
    case RowCommand::DeleteAll: return rowCount > 0;
    case RowCommand::First:
    case RowCommand::Prev: return currentRow > 0;
    case RowCommand::MoveUp: return onRow && currentRow > 0;
    // These also work without a current row: from -1 with rows present, Next goes to row 0, while
    // in an empty list -1 < -1 keeps them off.
    case RowCommand::Next:
    case RowCommand::Last: return currentRow < rowCount - 1;
    case RowCommand::MoveDown: return onRow && currentRow < rowCount - 1;
    }
    return false;
}

bool RowEngine::isEnabled(RowCommand command, int currentRow) const {
    return isEnabled(command, rows_.available() ? rows_.rowCount() : 0, currentRow);
}

RowCommandResult RowEngine::run(RowCommand command, const RowPosition& position) {
    if (!rows_.available()) return {};
    const int count = rows_.rowCount();
    const int cur = position.currentRow;
    // The default result has moved and changedRows false, which tells the form to leave the grid
    // alone.
    if (!isEnabled(command, count, cur)) return {};

    RowCommandResult result;
    result.moved = true;
    result.currentRow = cur;
    auto change = [&] {
        endEditing();
        result.changedRows = true;
    };

    switch (command) {
    case RowCommand::New:
    case RowCommand::InsertBefore:
    case RowCommand::InsertAfter:
        change();
        // Without a valid current row, both inserts append like New.
        if (command == RowCommand::New || cur < 0 || cur >= count) {
            rows_.insertNewRow(count);
            result.currentRow = count;
        } else {
            // The cursor index stays at cur: after InsertBefore that is the new record, after
            // InsertAfter still the old one.
            rows_.insertNewRow(command == RowCommand::InsertBefore ? cur : cur + 1);
        }
        break;
    case RowCommand::Copy:
        change();
        rows_.insertCopyRow(cur);
        break;
    case RowCommand::Delete: {
        const RowList::DeletePolicy policy = rows_.deletePolicy();
        if (!questions_.askOkCancel(policy.question, kDeleteTitle)) return {};
        // The second question is about the current row alone, so lists that delete a selection
        // skip it.
        if (!policy.selection) {
            std::string second = rows_.secondDeleteQuestion(cur);
            if (!second.empty() && !questions_.askOkCancel(second, kDeleteTitle)) return {};
        }
        change();
        int first = cur, last = cur;
        if (policy.selection && position.anchorRow >= 0 && position.endRow >= 0) {
            // The selection may run upwards or past the rows: anchor 6 and end 3 in 5 rows delete
            // rows 3 to 4.
            first = std::clamp(std::min(position.anchorRow, position.endRow), 0, count - 1);
            last = std::clamp(std::max(position.anchorRow, position.endRow), 0, count - 1);
        }
        // Deleting from the bottom keeps the indexes of the rows still to go valid.
        for (int row = last; row >= first; --row) rows_.removeRow(row);
        const int left = rows_.rowCount();
        // If the cursor now lies past the end it goes to the new last row, or to -1 when nothing
        // is left.
        if (result.currentRow > left - 1) result.currentRow = left - 1;
        break;
    }
    case RowCommand::DeleteAll:
        if (!questions_.askOkCancel(kDeleteAllQuestion, kDeleteTitle)) return {};
        if (std::string second = rows_.secondDeleteAllQuestion();
            !second.empty() && !questions_.askOkCancel(second, kDeleteTitle))
            return {};
        change();
        rows_.removeAllRows();
        result.currentRow = -1;
        break;
    case RowCommand::MoveUp:
    case RowCommand::MoveDown: {
        change();
        // isEnabled has already made sure that this neighbour exists.
        const int to = command == RowCommand::MoveUp ? cur - 1 : cur + 1;
        rows_.moveRow(cur, to);
        result.currentRow = to;
        result.repaintFirst = std::min(cur, to);
        result.repaintLast = std::max(cur, to);
        break;
    }
    // The cursor commands leave changedRows false, so finish() does not mark the document.
    case RowCommand::First: result.currentRow = 0; break;
    case RowCommand::Prev: result.currentRow = cur - 1; break;
    case RowCommand::Next: result.currentRow = cur + 1; break;
    case RowCommand::Last: result.currentRow = count - 1; break;
    }
    return finish(result);
}

RowCommandResult RowEngine::finish(RowCommandResult result) {
    if (result.changedRows && document_) document_->SetModifiedFlag();
    // Called after the rows have their final order, so the list can look up its record by the new
    // index.
    result.currentRecordChanged = rows_.followCurrentRow(result.currentRow);
    return result;
}

// ---------------------------------------------------------------- helpers

void moveSlot(std::vector<std::unique_ptr<Record>>& slots, int from, int to) {
    const int n = static_cast<int>(slots.size());
    if (from < 0 || from >= n || to < 0 || to >= n || from == to) return;
    std::unique_ptr<Record> item = std::move(slots[static_cast<std::size_t>(from)]);
    slots.erase(slots.begin() + from);
    // to is the final index and needs no correction after the erase: moving slot 0 of A B C D to 2
    // gives B C A D.
    slots.insert(slots.begin() + to, std::move(item));
}

// With the counter at 3 and ids 5 and 2 in use, the new id is 6 and the counter becomes 7. Ids
// start at 1, and the INT_MAX tests keep the additions from overflowing.
int takeFreshId(int& counter, const std::vector<int>& idsInUse) {
    int id = std::max(counter, 1);
    for (int used : idsInUse)
        if (used < INT_MAX) id = std::max(id, used + 1);
    counter = id < INT_MAX ? id + 1 : id;
    return id;
}

}  // namespace lumo::line
