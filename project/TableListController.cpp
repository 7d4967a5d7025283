/*
 * Edits one of two record arrays of the budget document, chosen by a mode fixed at construction,
 * and mirrors the row changes in the navigation tree. Row methods check the row through recordAt,
 * which yields null without a mode, so later code may treat "not material tables" as "fee
 * schedules". Insertions change the array first and then place the node from its neighbours, while
 * deletions drop the node first, since its id is read from the record. A scan of the items
 * supplies the names for the delete questions, and file import and export hand over to the
 * exchange functions of each kind.
 */
#include "project/TableListController.h"

#include <algorithm>

#include "line/CellText.h"
#include "line/ZcbExchange.h"
#include "model/Archive.h"
#include "model/FeeRecords.h"
#include "model/MaterialTableRecords.h"
#include "model/Numbers.h"
#include "model/ProjectRecords.h"
#include "model/SystemData.h"
#include "project/QfbExchange.h"
#include "shell/NodeTypes.h"

namespace lumo::project {

namespace {

// The most item names a question lists; a budget may name a schedule in hundreds of items.
constexpr std::size_t kNamesListed = 10;

// Collects the ids in use, which line::takeFreshId receives together with the document's next-id
// counter when a row is created or copied.
template <class T>
std::vector<int> idsOf(const ObjArray<T>& records) {
    std::vector<int> ids;
    records.forEach([&](const T& r) { ids.push_back(r.id); });
    return ids;
}

// The name of a table type: the key of [构件类型] whose value is the type written "%d".
std::string typeName(int type) {
    // Types are compared as text because the configured values are strings. The loop stops at the
    // shorter of the two lists, so a key without a value is passed over, and the first match wins
    // when two keys share a value. A type with no key shows as an empty cell.
    const std::string value = formatInt(type);
    for (std::size_t i = 0; i < g_vord_ComponentTypeKeys.size() && i < g_vord_ComponentTypeValues.size(); ++i)
        if (g_vord_ComponentTypeValues[i] == value) return g_vord_ComponentTypeKeys[i];
    return {};
}

// The type of a typed name: the value of the key equal to it, 0 when no key is.
int typeOf(std::string_view name) {
    // The match is exact, so an empty or unlisted name gives 0, and the type cell's edit then
    // stores that 0.
    for (std::size_t i = 0; i < g_vord_ComponentTypeKeys.size() && i < g_vord_ComponentTypeValues.size(); ++i)
        if (g_vord_ComponentTypeKeys[i] == name) return parseInt(g_vord_ComponentTypeValues[i]);
    return 0;
}

}  // namespace

TableListMode tableListModeFor(int nodeType) {
    if (nodeType == shell::NODE_ZCB_LIST) return TableListMode::MaterialTables;
    if (nodeType == shell::NODE_QFB_LIST) return TableListMode::FeeSchedules;
    return TableListMode::None;
}

int tableListGridId(TableListMode mode) {
    switch (mode) {
    case TableListMode::MaterialTables: return 11;
    case TableListMode::FeeSchedules: return 14;
    case TableListMode::None: break;
    }
    return 0;
}

// Returns pointers into the document's own items, usable only as long as those items exist. A
// parent comes before its sub-items, and the results of one project come before those of the next.
std::vector<const xm*> itemsReferring(const CVordDoc& document, TableListMode mode, int id) {
    std::vector<const xm*> found;
    if (mode == TableListMode::None) return found;
    // Depth first without recursion: no depth of sub-items can exhaust the stack.
    std::vector<const xm*> stack;
    // Pushes in reverse so that popping restores list order. With items A (holding A1 and A2) and
    // B, the stack gets B, A; popping A pushes A2, A1; the visit order is A, A1, A2, B.
    auto pushChildren = [&stack](const ObjArray<xm>& items) {
        for (int i = items.count() - 1; i >= 0; --i)
            if (const xm* item = items.at(i)) stack.push_back(item);
    };
    for (int p = 0; p < document.ZXMArray.count(); ++p) {
        const zxm* project = document.ZXMArray.at(p);
        if (!project) continue;
        pushChildren(project->Axm.items);
        while (!stack.empty()) {
            const xm* item = stack.back();
            stack.pop_back();
            const int named = mode == TableListMode::MaterialTables ? item->zcb : item->qffa;
            if (named == id) found.push_back(item);
            pushChildren(item->Axm.items);
        }
    }
    return found;
}

// The document and the tree nodes are held by reference, so both must outlive the controller.
TableListController::TableListController(CVordDoc& document, TableListMode mode, TableNodes& nodes)
    : doc_(document), mode_(mode), nodes_(nodes) {}

int TableListController::rowCount() const {
    switch (mode_) {
    case TableListMode::MaterialTables: return doc_.m_aZcb.count();
    case TableListMode::FeeSchedules: return doc_.m_aQfb.count();
    case TableListMode::None: break;
    }
    return 0;
}

Record* TableListController::recordAt(int row) const {
    switch (mode_) {
    case TableListMode::MaterialTables: return doc_.m_aZcb.at(row);
    case TableListMode::FeeSchedules: return doc_.m_aQfb.at(row);
    case TableListMode::None: break;
    }
    return nullptr;
}

// Gives -1 for a row without a record. This differs from TableNodes::kAppend, so callers check the
// row before they use the result as an anchor.
int TableListController::idAt(int row) const {
    if (materials()) {
        const Zcb* t = doc_.m_aZcb.at(row);
        return t ? t->id : -1;
    }
    // materials() is also false when there is no mode, so the fee schedules are tested for
    // explicitly instead of being taken as the remaining case.
    const qfb* s = mode_ == TableListMode::FeeSchedules ? doc_.m_aQfb.at(row) : nullptr;
    return s ? s->id : -1;
}

std::string TableListController::nameAt(int row) const {
    if (materials()) {
        const Zcb* t = doc_.m_aZcb.at(row);
        return t ? t->mc : std::string();
    }
    const qfb* s = mode_ == TableListMode::FeeSchedules ? doc_.m_aQfb.at(row) : nullptr;
    return s ? s->mc : std::string();
}

std::string TableListController::cellText(std::string_view key, int row) const {
    // This check covers both dereferences below: a non-null record means the row exists and a mode
    // is set.
    if (!recordAt(row)) return {};
    if (key == "#") return line::rowNumberText(row);
    if (materials()) {
        const Zcb& t = *doc_.m_aZcb.at(row);
        if (key == "名称") return t.mc;
        if (key == "类型") return typeName(t.lx);
        if (key == "备注") return t.bz;
        return {};
    }
    const qfb& s = *doc_.m_aQfb.at(row);
    if (key == "名称") return s.mc;
    if (key == "备注") return s.bz;
    return {};
}

// Stores an edit without comparing it to the old value, so retyping the same text still marks the
// document modified. The row number and unknown columns are ignored and leave the document
// untouched.
line::EditOutcome TableListController::setCellText(std::string_view key, int row, std::string_view text) {
    if (!recordAt(row)) return line::EditOutcome::ignored();
    // The two kinds share no text fields through Record, so these pointers let one piece of code
    // below edit the name and remarks of either.
    std::string* name = nullptr;
    std::string* remarks = nullptr;
    if (materials()) {
        Zcb& t = *doc_.m_aZcb.at(row);
        name = &t.mc;
        remarks = &t.bz;
        // The type exists only for material tables and is finished here, since the tree node is
        // given the name but not the type. For a fee schedule the same key falls through to the
        // ignored case.
        if (key == "类型") {
            t.lx = typeOf(text);
            doc_.SetModifiedFlag();
            return line::EditOutcome::stored();
        }
    } else {
        qfb& s = *doc_.m_aQfb.at(row);
        name = &s.mc;
        remarks = &s.bz;
    }
    if (key == "名称") {
        *name = std::string(text);
        // The node is found by id, so it follows the rename even if another record has the same
        // name.
        nodes_.renameTableNode(idAt(row), *name);
    } else if (key == "备注") {
        *remarks = std::string(text);
    } else {
        return line::EditOutcome::ignored();
    }
    doc_.SetModifiedFlag();
    return line::EditOutcome::stored();
}

std::vector<std::string> TableListController::pickList(std::string_view key) const {
    if (materials() && key == "类型") return g_vord_ComponentTypeKeys;
    return {};
}

// Must run after the record is in the array, because the neighbours are read around its final
// index. The row above is preferred as anchor, with the node placed after it. A new row 0 goes
// before the old first record, now at row 1, and the only record of a list is appended.
void TableListController::addNodeAt(int index) {
    Record* record = recordAt(index);
    if (!record) return;
    if (index > 0 && recordAt(index - 1))
        nodes_.insertTableNode(*record, nameAt(index), idAt(index - 1), true);
    else if (recordAt(index + 1))
        nodes_.insertTableNode(*record, nameAt(index), idAt(index + 1), false);
    else
        nodes_.insertTableNode(*record, nameAt(index), TableNodes::kAppend, true);
}

void TableListController::insertNewRow(int index) {
    if (!available()) return;
    // An index out of range is clamped, not refused: with 3 rows, 7 becomes 3 and appends, and -1
    // becomes 0.
    const std::size_t at = static_cast<std::size_t>(std::clamp(index, 0, rowCount()));
    if (materials()) {
        auto table = std::make_unique<Zcb>();
        table->id = line::takeFreshId(doc_.m_nNextZcbId, idsOf(doc_.m_aZcb));
        doc_.m_aZcb.insert(at, std::move(table));
    } else {
        doc_.m_aQfb.insert(at, std::make_unique<qfb>(line::takeFreshId(doc_.m_nNextQfbId, idsOf(doc_.m_aQfb)),
                                                     std::string(qfb::kDefaultName)));
    }
    addNodeAt(static_cast<int>(at));
}

void TableListController::insertCopyRow(int source) {
    if (!recordAt(source)) return;
    const std::size_t at = static_cast<std::size_t>(source + 1);
    if (materials()) {
        // The fresh id is taken before the copy is built, so the copy differs from its source in
        // id from the start and the tree can tell the two nodes apart.
        const int id = line::takeFreshId(doc_.m_nNextZcbId, idsOf(doc_.m_aZcb));
        doc_.m_aZcb.insert(at, std::make_unique<Zcb>(id, doc_.m_aZcb.at(source)));
    } else {
        const int id = line::takeFreshId(doc_.m_nNextQfbId, idsOf(doc_.m_aQfb));
        doc_.m_aQfb.insert(at, std::make_unique<qfb>(id, doc_.m_aQfb.at(source)));
    }
    addNodeAt(source + 1);
}

void TableListController::removeRow(int index) {
    if (!recordAt(index)) return;
    // The node goes first: its id comes from the record, and the node was given a reference to
    // that record when inserted.
    nodes_.removeTableNode(idAt(index));
    if (materials()) doc_.DeleteRecord(doc_.m_aZcb, index, hints);
    else doc_.DeleteRecord(doc_.m_aQfb, index, hints);
}

void TableListController::removeAllRows() {
    if (!available()) return;
    nodes_.removeAllTableNodes();
    if (materials()) doc_.DeleteAllRecords(doc_.m_aZcb, hints);
    else doc_.DeleteAllRecords(doc_.m_aQfb, hints);
}

void TableListController::moveRow(int from, int to) {
    if (!recordAt(from) || !recordAt(to) || from == to) return;
    // Both ids are read before the move, since the rows between the two places shift and row
    // numbers then mean other records.
    const int id = idAt(from);
    const int neighbour = idAt(to);
    if (materials()) doc_.MoveRecord(doc_.m_aZcb, from, to, hints);
    else doc_.MoveRecord(doc_.m_aQfb, from, to, hints);
    // The node leaves its place and comes back next to the record that held the target row.
    nodes_.removeTableNode(id);
    // The side depends on the direction. In A, B, C, D, moving row 0 to 2 gives B, C, A, D, so A
    // goes after C, which held row 2. Moving row 2 to 0 gives C, A, B, D, so C goes before A.
    nodes_.insertTableNode(*recordAt(to), nameAt(to), neighbour, to > from);
}

line::RowList::DeletePolicy TableListController::deletePolicy() const {
    return {line::kDeleteCurrentQuestion, false};
}

// Expects at least one item; both callers return earlier on an empty list.
std::string TableListController::referringQuestion(const std::vector<const xm*>& items,
                                                   const std::string& what) const {
    std::string names;
    for (std::size_t i = 0; i < items.size() && i < kNamesListed; ++i) {
        if (i) names += "、";
        names += "“" + items[i]->mc + "”";
    }
    // The count is the total, not the remainder: 12 items give ten names followed by "等 12 个".
    if (items.size() > kNamesListed) names += "等 " + formatInt(static_cast<long long>(items.size())) + " 个";
    const char* kind = materials() ? "装材表" : "取费方案";
    return what + "还被单位工程" + names + "使用。\n删除后这些单位工程将没有" + kind + "。确定要删除吗？";
}

// An empty string means that no item names the record, so there is nothing further to ask.
std::string TableListController::secondDeleteQuestion(int row) const {
    if (!recordAt(row)) return {};
    const std::vector<const xm*> items = itemsReferring(doc_, mode_, idAt(row));
    if (items.empty()) return {};
    return referringQuestion(items, (materials() ? "装材表“" : "取费方案“") + nameAt(row) + "”");
}

std::string TableListController::secondDeleteAllQuestion() const {
    std::vector<const xm*> items;
    for (int row = 0; row < rowCount(); ++row) {
        // Each row scans all items again, so the names are grouped by record instead of following
        // the order of the budget. An item names one id per mode, so it is listed once as long as
        // the ids are distinct.
        std::vector<const xm*> some = itemsReferring(doc_, mode_, idAt(row));
        items.insert(items.end(), some.begin(), some.end());
    }
    if (items.empty()) return {};
    return referringQuestion(items, materials() ? "这些装材表" : "这些取费方案");
}

const char* TableListController::exportFilter() const {
    return materials() ? line::kZcbExportFilter : kQfbExportFilter;
}

const char* TableListController::importFilter() const {
    return materials() ? line::kZcbImportFilter : kQfbImportFilter;
}

const std::string& TableListController::libraryFolder() const {
    return materials() ? g_sysset_MaterialLibDir : g_sysset_FeeLibDir;
}

std::string TableListController::proposedFileName(int row) const {
    return materials() ? line::proposedZcbFileName(nameAt(row)) : proposedQfbFileName(nameAt(row));
}

bool TableListController::exportRow(int row, const std::string& path, std::string* error) const {
    if (materials()) {
        const Zcb* t = doc_.m_aZcb.at(row);
        return t && line::exportZcbFile(*t, path, error);
    }
    const qfb* s = mode_ == TableListMode::FeeSchedules ? doc_.m_aQfb.at(row) : nullptr;
    return s && exportQfbFile(*s, path, error);
}

// Only decodes the file and discards the result, so the document is not touched. A standard
// exception while reading or decoding counts as "not a material table", which keeps this check
// from replacing the import's own error with a new one.
bool TableListController::isMaterialTableFile(const std::string& path) {
    try {
        return line::decodeZcb(readPickedFile(path, line::kMaxZcbFileSize), nullptr) != nullptr;
    } catch (const std::exception&) {
        return false;
    }
}

int TableListController::importFile(const std::string& path, std::string* error) {
    if (!available()) return -1;
    // The casts give both branches the common type Record*, which the conditional needs because
    // Zcb* and qfb* are unrelated pointer types.
    Record* added = materials() ? static_cast<Record*>(line::importZcbFile(doc_, path, error))
                                : static_cast<Record*>(importQfbFile(doc_, path, error));
    if (!added) {
        // A material table picked in the fee schedules' list is named for what it is, with
        // where it belongs. (A fee schedule's bytes read as a material table, which has no
        // mark of its kind, so the other way round cannot be told.)
        if (error && !materials() && isMaterialTableFile(path))
            *error = "这是装材表文件，不是取费表文件。请在“装材列表”中导入它。";
        return -1;
    }
    // Relies on the import having appended the record, so the last row is the new one and its node
    // is appended too.
    const int row = rowCount() - 1;
    nodes_.insertTableNode(*added, nameAt(row), TableNodes::kAppend, true);
    return row;
}

}  // namespace lumo::project
