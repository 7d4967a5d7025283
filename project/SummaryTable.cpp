/*
 * Presents the document's projects as table rows and carries out the row commands, drops, imports
 * and cell edits on them. Row numbers index ZXMArray directly, while tree nodes are addressed by
 * project id, so each change of the array is paired with a matching call on nodes_ to keep both in
 * the same order. Methods that change something set the document's modified flag, and the returned
 * ItemRowResult tells the caller where the cursor and the selection go. Ids come from the
 * document's counters, which raiseIdCounters() must bring up to date before new ones are drawn.
 */
#include "project/SummaryTable.h"

#include <algorithm>

#include "model/Numbers.h"
#include "model/ProjectRecords.h"
#include "model/SystemData.h"
#include "model/VordDoc.h"
#include "project/ExchangeFiles.h"
#include "project/ProjectQuestions.h"

namespace lumo::project {

SummaryTable::SummaryTable(CVordDoc& doc, ProjectNodes& nodes, ProjectQuestions& questions)
    : doc_(doc), nodes_(nodes), questions_(questions) {}

int SummaryTable::rowCount() const { return doc_.ZXMArray.count(); }

zxm* SummaryTable::projectAt(int row) const { return doc_.ZXMArray.at(row); }

bool SummaryTable::isEnabled(ItemRowCommand command, int rowCount, int currentRow) {
    // An insert needs a row to stand beside; 新增 appends always.
    if (command == ItemRowCommand::InsertBefore || command == ItemRowCommand::InsertAfter)
        return currentRow >= 0 && currentRow < rowCount;
    return XmListController::isEnabled(command, rowCount, currentRow);
}

// The cases work from r without checking it again, so a command that must not run at some row has
// to be refused by isEnabled().
ItemRowResult SummaryTable::run(ItemRowCommand command, const ItemRowPosition& position) {
    const int r = position.currentRow;
    if (!isEnabled(command, r)) return {};
    const int count = rowCount();
    auto cursorTo = [](int row) { return ItemRowResult{false, true, row}; };
    switch (command) {
    case ItemRowCommand::New: return insertNew(count);
    case ItemRowCommand::InsertBefore: return insertNew(r);
    case ItemRowCommand::InsertAfter: return insertNew(r + 1);
    case ItemRowCommand::Copy: {
        raiseIdCounters(doc_);
        // The copy draws its ids from the three counters, which is why they are raised first. It
        // is placed below its source, while the cursor stays on the source row.
        auto copy = std::make_unique<zxm>(&doc_.m_nNextZxmId, &doc_.m_nNextXmId, &doc_.m_nNextDeId, projectAt(r));
        copy->mc += kCopySuffix;
        place(std::move(copy), r + 1);
        doc_.SetModifiedFlag();
        return {true, false, r};
    }
    case ItemRowCommand::Delete: return deleteRows(position);
    case ItemRowCommand::DeleteAll:
        if (!questions_.askOkCancel(kDeleteAllQuestion, kDeleteTitle)) return {};
        doc_.DeleteAllRecords(doc_.ZXMArray);
        nodes_.removeAllProjectNodes();
        doc_.SetModifiedFlag();
        return {true, true, -1};
    case ItemRowCommand::MoveUp: return moveRow(r, r - 1);
    case ItemRowCommand::MoveDown: return moveRow(r, r + 1);
    case ItemRowCommand::First: return cursorTo(0);
    case ItemRowCommand::Prev: return cursorTo(r - 1);
    case ItemRowCommand::Next: return cursorTo(r + 1);
    case ItemRowCommand::Last: return cursorTo(count - 1);
    }
    return {};
}

// Inserts the record and then its node, positioned relative to a neighbour: after the project
// above or, at index 0, before the former first project, which the insert has pushed to row 1.
// With no neighbour the node is appended. The index is clamped, so a position past the end
// appends. Relies on projectAt() giving null for row -1.
int SummaryTable::place(std::unique_ptr<zxm> project, int index) {
    index = std::clamp(index, 0, rowCount());
    const zxm& placed = *doc_.ZXMArray.insert(std::size_t(index), std::move(project));
    if (const zxm* above = projectAt(index - 1))
        nodes_.insertProjectNode(placed, above->id, true);
    else if (const zxm* below = index == 0 ? projectAt(1) : nullptr)
        nodes_.insertProjectNode(placed, below->id, false);
    else
        nodes_.insertProjectNode(placed, ProjectNodes::kAppend, true);
    return index;
}

// The node goes first, because its id is read from the record that the next step deletes.
void SummaryTable::removeRow(int index) {
    if (const zxm* project = projectAt(index)) nodes_.removeProjectNode(project->id);
    doc_.DeleteRecord(doc_.ZXMArray, index);
}

ItemRowResult SummaryTable::insertNew(int index) {
    // A counter left behind the ids in use (an older or damaged file) would repeat an id.
    raiseIdCounters(doc_);
    const int row = place(std::make_unique<zxm>(doc_.m_nNextZxmId++, "", kNewProjectName, 0, ""), index);
    doc_.SetModifiedFlag();
    return {true, true, row};
}

// Uses the selection, or the current row when there is none. The range may come in either
// direction and is cut to the table: a selection from 5 to 2 in a table of 4 rows becomes 2 to 3.
ItemRowResult SummaryTable::deleteRows(const ItemRowPosition& position) {
    int first = position.selectionFirst, last = position.selectionLast;
    if (first < 0 || last < 0) first = last = position.currentRow;
    if (first > last) std::swap(first, last);
    first = std::max(first, 0);
    last = std::min(last, rowCount() - 1);
    if (first > last) return {};
    // The question says what goes: the current row alone, or the whole selection.
    if (!questions_.askOkCancel(first == last ? kDeleteCurrentQuestion : kDeleteRowsQuestion, kDeleteTitle)) return {};
    // Asking is a modal step during which rows may have gone, so the end is cut again.
    last = std::min(last, rowCount() - 1);
    // Deleting from the bottom up keeps the numbers of the rows still to be deleted valid.
    for (int i = last; i >= first; --i) removeRow(i);
    doc_.SetModifiedFlag();
    const int count = rowCount();
    // The cursor keeps its row number where it can: with 5 rows, rows 3 and 4 deleted and the
    // cursor on 4, 3 rows remain and it lands on 2.
    return {true, true, count == 0 ? -1 : std::min(position.currentRow, count - 1)};
}

// Both records are looked up before the move, since the row numbers mean other projects
// afterwards. The neighbour is the project that stood at the target row: moving down from 1 to 2
// puts the node after it, moving up from 2 to 1 puts it before. A refused move leaves the tree
// untouched.
ItemRowResult SummaryTable::moveRow(int from, int to) {
    const zxm* moving = projectAt(from);
    const zxm* neighbour = projectAt(to);
    if (!doc_.MoveRecord(doc_.ZXMArray, from, to)) return {};
    if (moving) {
        nodes_.removeProjectNode(moving->id);
        nodes_.insertProjectNode(*moving, neighbour ? neighbour->id : ProjectNodes::kAppend, from < to);
    }
    doc_.SetModifiedFlag();
    return {false, true, to};
}

// A range that does not fit the table is refused, not cut. The container holds copies, so the
// document's own projects are not handed out.
std::unique_ptr<zxmArray> SummaryTable::dragContainer(int first, int last) const {
    if (first < 0 || last < first || last >= rowCount()) return nullptr;
    auto container = std::make_unique<zxmArray>();
    for (int i = first; i <= last; ++i)
        if (const zxm* project = projectAt(i)) container->AddCopy(*project);
    return container;
}

std::optional<TransferData> SummaryTable::dragRows(int first, int last) const {
    std::unique_ptr<zxmArray> container = dragContainer(first, last);
    if (!container) return std::nullopt;
    return DataTransfer::PutTransferObject(TransferFormats::kProjectRows, *container);
}

// Row -2 stands for the place after the last row, and -1 for no target. Rows are rebuilt from the
// transferred data in every case; a move within this table first removes the old ones.
ItemRowResult SummaryTable::drop(int row, std::string_view effect, const TransferData& data) {
    if (row == -1 || (row < 0 && row != -2) || effect == "DROPEFFECT_NONE") return {};
    std::unique_ptr<zxmArray> container = DataTransfer::GetTransferObject<zxmArray>(data, TransferFormats::kProjectRows);
    if (!container) {
        questions_.showMessage(kDropProjectsFailedMessage, "");
        return {};
    }
    const int dropped = container->items.count();
    if (dropped == 0) return {};
    int at = row == -2 ? rowCount() : row;
    bool keepIds = false;
    // A move searches from the bottom for the id of the last dropped project. If it is found, the
    // block of `dropped` rows ending there is removed and the target adjusted. With 6 rows and
    // rows 1 and 2 dropped on row 5, found is 2, firstRemoved is 1, two rows go and the target
    // becomes 3, still just above the project that was on row 5. If it is not found, nothing is
    // removed.
    if (effect == "DROPEFFECT_MOVE") {
        const zxm* lastDropped = container->items.at(dropped - 1);
        int found = -1;
        for (int i = rowCount() - 1; lastDropped && i >= 0 && found < 0; --i)
            if (const zxm* p = projectAt(i); p && p->id == lastDropped->id) found = i;
        if (found >= 0) {
            keepIds = true;
            const int firstRemoved = std::max(0, found - dropped + 1);
            for (int i = found; i >= firstRemoved; --i) removeRow(i);
            const int removed = found - firstRemoved + 1;
            // Dropped onto their own place, the rows stay where they were.
            if (at > found)
                at -= removed;
            else if (at >= firstRemoved)
                at = firstRemoved;
        }
    }
    // Rows from elsewhere would repeat ids in use: they take fresh ones.
    if (!keepIds) raiseIdCounters(doc_);
    // Null counters go with keepIds: the removed rows have given up their ids, so no new ones need
    // to be drawn.
    int* nextZxm = keepIds ? nullptr : &doc_.m_nNextZxmId;
    int* nextXm = keepIds ? nullptr : &doc_.m_nNextXmId;
    int* nextDe = keepIds ? nullptr : &doc_.m_nNextDeId;
    int first = -1, last = -1;
    for (int k = 0; k < dropped; ++k) {
        const zxm* source = container->items.at(k);
        if (!source) continue;
        // The first project goes to the target row and each later one directly below the last
        // placed, which keeps their order even when an empty entry is skipped.
        const int placed = place(std::make_unique<zxm>(nextZxm, nextXm, nextDe, source), last < 0 ? at : last + 1);
        if (first < 0) first = placed;
        last = placed;
    }
    doc_.SetModifiedFlag();
    ItemRowResult result{true, first >= 0, first};
    result.selectFirst = first;
    result.selectLast = last;
    return result;
}

ItemRowResult SummaryTable::importProjects(const std::vector<std::unique_ptr<zxm>>& read, int currentRow) {
    const int at = importPosition(currentRow, rowCount());
    // The qualified name is needed because this method hides the free function of the same name.
    // That call puts the records into the document; the nodes are added below.
    const std::vector<zxm*> inserted = project::importProjects(doc_, read, at);
    if (inserted.empty()) return {};
    // Ascending order matters: from the second project on, the row above is the one handled in the
    // previous pass, whose node must already be there.
    for (std::size_t k = 0; k < inserted.size(); ++k) {
        const zxm* above = projectAt(at + int(k) - 1);
        nodes_.insertProjectNode(*inserted[k], above ? above->id : ProjectNodes::kAppend, true);
    }
    ItemRowResult result{true, true, at};
    result.selectFirst = at;
    result.selectLast = at + int(inserted.size()) - 1;
    return result;
}

namespace {

// A zero amount is shown as an empty cell.
std::string amount(int value) { return value == 0 ? std::string() : formatInt(value); }

}  // namespace

std::string SummaryTable::cellText(std::string_view key, int row) const {
    const zxm* p = projectAt(row);
    if (!p) return {};
    if (key == "#") return formatInt(row + 1);
    if (key == "序号") return p->xh;
    if (key == "名称") return p->mc;
    if (key == "公式") return p->gs;
    if (key == "说明") return p->sm;
    if (key == "合计") return amount(p->hj);
    if (key == "建筑") return amount(p->jz);
    if (key == "设备") return amount(p->sb);
    if (key == "安装") return amount(p->az);
    if (key == "其它") return amount(p->qt);
    return {};
}

// Accepts the four text columns and refuses the rest, including the calculated amounts, before the
// modified flag is set. The node is refreshed for number, name and formula, but not for the
// remark.
bool SummaryTable::setCellText(std::string_view key, int row, std::string_view text) {
    zxm* p = projectAt(row);
    if (!p) return false;
    if (key == "序号" || key == "名称" || key == "公式") {
        (key == "序号" ? p->xh : key == "名称" ? p->mc : p->gs) = std::string(text);
        nodes_.refreshProjectNode(*p);
    } else if (key == "说明") {
        p->sm = std::string(text);
    } else {
        return false;
    }
    doc_.SetModifiedFlag();
    return true;
}

int SummaryTable::checkState(std::string_view key, int row) const {
    const zxm* p = projectAt(row);
    return p && key == "不计算" && p->bjs != 0 ? 1 : 0;
}

bool SummaryTable::toggleCheck(std::string_view key, int row) {
    zxm* p = projectAt(row);
    if (!p || key != "不计算") return false;
    p->bjs = p->bjs != 0 ? 0 : 1;
    nodes_.refreshProjectNode(*p);
    doc_.SetModifiedFlag();
    return true;
}

std::vector<std::string> SummaryTable::pickList(std::string_view key) const {
    return key == "序号" ? g_ysdata_SeqNoKeys : std::vector<std::string>{};
}

// Maps a column to the formula behind it: the formula column to the project's own, the four cost
// columns to theirs. The total has none and gives null. The pointer leads into the project itself,
// so writing through it changes the record, and it must not outlive that record.
std::string* SummaryTable::formulaOf(std::string_view key, int row) const {
    zxm* p = projectAt(row);
    if (!p) return nullptr;
    if (key == "公式") return &p->gs;
    if (key == "建筑") return &p->jzgs;
    if (key == "设备") return &p->sbgs;
    if (key == "安装") return &p->azgs;
    if (key == "其它") return &p->qtgs;
    return nullptr;
}

// Colours the cost cells that have a formula of their own.
std::optional<int> SummaryTable::cellBackground(std::string_view key, int row) const {
    if (key == "公式") return std::nullopt;  // the formula column shows the formula itself
    const std::string* formula = formulaOf(key, row);
    if (!formula || formula->empty()) return std::nullopt;
    return kFormulaCellBackground;
}

bool SummaryTable::setFormula(std::string_view key, int row, const std::string& formula) {
    std::string* target = formulaOf(key, row);
    if (!target) return false;
    *target = formula;
    // The dereference holds because formulaOf() has already found a project at this row.
    if (key == "公式") nodes_.refreshProjectNode(*projectAt(row));
    doc_.SetModifiedFlag();
    return true;
}

}  // namespace lumo::project
