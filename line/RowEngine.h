// The row commands of the line-data lists, written once for every form, page and dialog:
// 新增, 前插, 后插, 复制记录, 删除记录, 全部删除, 上移, 下移 and the four moves of the cursor
// (第一行, 上一行, 下一行, 最后一行), with the rules that enable them.
//
// A list supplies its records through RowList (what a new record and a copy are, how a record
// is deleted with what it owns); the engine decides which rows change, asks the
// confirmations, and says where the cursor goes. The form then sets the grid's row count and
// current cell from the result. "No current row" is -1 throughout, as the grid has it.
//
// A move takes the record itself out of its slot and puts it back at the new place: ids
// and every pointer to it (the document's current tower, the form's current record) stay
// valid. The lists of the document's records delete and move them through the document
// (CVordDoc::DeleteRecord, MoveRecord), which clears every current pointer into a deleted
// record in the same step, so nothing dangles whichever window deleted it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "line/LineQuestions.h"
#include "model/Record.h"

namespace lumo {
class CVordDoc;
}

namespace lumo::line {

enum class RowCommand { New, InsertBefore, InsertAfter, Copy, Delete, DeleteAll, MoveUp, MoveDown, First, Prev, Next, Last };

// The row command of a command id (ID_RECORD_NEW ... ID_RECORD_LAST); none for other ids.
std::optional<RowCommand> rowCommandFromId(int commandId);

// The confirmation texts and titles of the row commands.
inline constexpr const char* kDeleteTitle = "确认删除";
inline constexpr const char* kDeleteSelectedQuestion = "请确认：真的删除选定的一行或多行记录吗？";
inline constexpr const char* kDeleteCurrentQuestion = "请确认：真的删除当前行吗？";
inline constexpr const char* kDeleteAllQuestion = "请确认：真的删除全部记录吗?";

// The records of one list, as the engine sees them.
class RowList {
public:
    virtual ~RowList() = default;

    // False while the owning record is missing: every command then does nothing.
    virtual bool available() const { return true; }
    virtual int rowCount() const = 0;
    // A record with the list's defaults inserted at `index` (rowCount() appends).
    virtual void insertNewRow(int index) = 0;
    // A copy of the record at `source` (the list's copy rule: fresh ids, names) inserted
    // right after it.
    virtual void insertCopyRow(int source) = 0;
    // Deletes the record at `index` with what it owns.
    virtual void removeRow(int index) = 0;
    // Deletes every record.
    virtual void removeAllRows() = 0;
    // Moves the record at `from` to `to` (both inside the rows), the record itself.
    virtual void moveRow(int from, int to) = 0;

    // What a deletion asks, and whether it takes the grid's selection or only the current
    // row.
    struct DeletePolicy {
        std::string question = kDeleteSelectedQuestion;
        bool selection = true;
    };
    virtual DeletePolicy deletePolicy() const { return {}; }
    // A second question before the current row is deleted (for rows whose quantities other
    // records use); empty for none.
    virtual std::string secondDeleteQuestion(int /*row*/) const { return {}; }
    // The same for 全部删除, asked after its own question; empty for none.
    virtual std::string secondDeleteAllQuestion() const { return {}; }

    // Called after every command with the row the cursor is on (-1 for none): a list whose
    // current record the document keeps (the current tower, the current fitting) sets it to
    // that row's record here. True when the current record changed.
    virtual bool followCurrentRow(int /*row*/) { return false; }
};

// Where the grid's cursor and selection are when a command runs.
struct RowPosition {
    int currentRow = -1;
    int anchorRow = -1;  // the selection's anchor and end rows (both -1 or the current row without one)
    int endRow = -1;
};

struct RowCommandResult {
    bool changedRows = false;           // records were added, deleted or moved: set the row count
    bool moved = false;                 // the cursor goes to `currentRow`
    int currentRow = -1;                // the row the cursor is on afterwards (-1 none)
    bool currentRecordChanged = false;  // the document's current record changed: refresh the views below
    int repaintFirst = -1;              // rows to repaint (a move)
    int repaintLast = -1;
};

// The current row after the records were shown again: 0 (or none without rows) when it was 0
// or less, the last row when it lay beyond the rows, else unchanged.
int clampCurrentRow(int currentRow, int rowCount);

class RowEngine {
public:
    // `document` is marked modified by every command that changes records; null for lists of
    // working copies (a dialog's), whose caller applies them on OK.
    RowEngine(RowList& rows, LineQuestions& questions, CVordDoc* document);

    // Ends the grid's editing before the rows change, so an edit never lands in another
    // record.
    void setEndEditing(std::function<void()> endEditing) { endEditing_ = std::move(endEditing); }

    // The update rules: first, previous and move up while the current row is above 0; copy
    // and delete while there is a current row; next, last and move down while the current
    // row is below the last; delete all while there are rows; new and the inserts always.
    static bool isEnabled(RowCommand command, int rowCount, int currentRow);
    bool isEnabled(RowCommand command, int currentRow) const;

    // Runs a command that its update rule enables; does nothing otherwise (and without the
    // owning record).
    RowCommandResult run(RowCommand command, const RowPosition& position);

private:
    RowCommandResult finish(RowCommandResult result);
    void endEditing() {
        if (endEditing_) endEditing_();
    }

    RowList& rows_;
    LineQuestions& questions_;
    CVordDoc* document_;
    std::function<void()> endEditing_;
};

// Moves slot `from` of an array of working copies (a dialog's, not the document's) to `to`,
// the object itself. The document's own arrays move through CVordDoc::MoveRecord.
void moveSlot(std::vector<std::unique_ptr<Record>>& slots, int from, int to);

// An id for a new or copied record from a counter of the document: the counter's value,
// raised past every id in use (`idsInUse`), after which the counter points past it.
int takeFreshId(int& counter, const std::vector<int>& idsInUse);

}  // namespace lumo::line
