/*
 * Edits a report layout in memory through a flat list of numbered nodes and one working copy of
 * the selected node's values. Below the column header root a node's number is band times ten plus
 * the position of the text; above it the number is a column's id. select() commits the node being
 * left before it loads the next, and the commands that add, save or output commit first as well.
 * nodes() turns the parent ids of the column list into a tree in display order, and fillTree()
 * uses that tree to move the next column id past those in use.
 */
#include "report/ReportLayoutEditor.h"

#include <algorithm>
#include <exception>

#include "model/Archive.h"
#include "report/RepFile.h"

namespace report {

namespace {

// Indexed by the last digit of a text node's number minus one, so 12 gives the second entry.
const char* const kPositions[] = {"左:", "中:", "右:"};
const char* const kBandNames[] = {"表标题", "表眉", "表注脚"};

}  // namespace

// ---- the tree ----

void ReportLayoutEditor::fillTree() {
    if (!m_pReport) return;
    // Filling the tree raises the next id to every id it shows and once more for each level
    // it fills (the header and each group), so a new column never takes an id in use.
    int highest = 0, levels = 1;
    for (const Node& node : nodes()) {
        // The bands, their texts and the root are numbered up to kRootColumnId and are not
        // columns.
        if (node.data <= kRootColumnId) continue;
        highest = std::max(highest, node.data);
        if (const TableHeader* c = findColumn(node.data); c && c->hasChildren) ++levels;
    }
    // A column whose parent chain does not reach the root is missing from nodes(), so the plain
    // list is searched as well.
    for (const auto& c : m_pReport->columns) highest = std::max(highest, c->id);
    // With a next id of 5, a highest id of 7 and two groups, levels is 3 and the next id becomes 7
    // + 3 = 10. Since levels starts at 1 the result exceeds the highest id even without groups,
    // and a repeated call raises it again.
    m_pReport->nextColumnId = std::max(m_pReport->nextColumnId, highest) + levels;
}

std::vector<ReportLayoutEditor::Node> ReportLayoutEditor::nodes() const {
    std::vector<Node> out;
    if (!m_pReport) return out;
    for (int band = 0; band < 3; ++band) {
        out.push_back({kBandNames[band], band * 10, 0});
        for (int slot = 1; slot <= 3; ++slot) out.push_back({labelFor(band * 10 + slot, bandText(band * 10 + slot)->text), band * 10 + slot, 1});
    }
    out.push_back({"表头", kRootColumnId, 0});
    // Depth first with an explicit stack: each entry a parent id, where its children start
    // in the list and the depth of its children.
    struct Level {
        int parentId;
        std::size_t next;
        int depth;
    };
    // The explicit stack replaces recursion: a group's entry waits below its children's entry and
    // resumes at its own next position.
    std::vector<Level> stack{{kRootColumnId, 0, 1}};
    const auto& columns = m_pReport->columns;
    while (!stack.empty()) {
        Level& level = stack.back();
        while (level.next < columns.size() &&
               (columns[level.next]->parentId != level.parentId || columns[level.next]->id == level.parentId))
            ++level.next;
        // A damaged file may list a column under two groups of one id: each column is shown
        // at most about once, however the ids repeat.
        if (level.next >= columns.size() || out.size() > columns.size() + 13) {
            // The 13 counts the three bands, their nine texts and the root added above. Once the
            // limit is passed, the remaining levels are popped one after another and the loop
            // ends.
            stack.pop_back();
            continue;
        }
        const std::size_t at = level.next++;
        const TableHeader& c = *columns[at];
        out.push_back({c.caption.text, c.id, level.depth});
        // The search for children starts at the group's own position, so the list has to hold a
        // group before its children. level points into the stack and must not be used after this
        // push, which may move the entries.
        if (c.hasChildren) stack.push_back({c.id, at, level.depth + 1});
    }
    return out;
}

std::string ReportLayoutEditor::labelFor(int data, const std::string& value) const {
    if (isBandText(data)) return std::string(kPositions[data % 10 - 1]) + value;
    if (isColumn(data)) return value;
    return {};
}

// ---- values ----

bool ReportLayoutEditor::isBandText(int data) const {
    // Accepts 1 to 3, 11 to 13 and 21 to 23; the bands themselves (0, 10, 20) fail the last-digit
    // test.
    return m_pReport && data >= 1 && data <= 23 && data % 10 >= 1 && data % 10 <= 3;
}

bool ReportLayoutEditor::isColumn(int data) const { return m_pReport && data > kRootColumnId && findColumn(data); }

// Needs a layout and a number that isBandText() accepts. For 12, 12 / 10 = 1 picks the brow and 12
// % 10 = 2 its centre text.
PrintObject* ReportLayoutEditor::bandText(int data) const {
    Band* band = data / 10 == 0 ? &m_pReport->title : data / 10 == 1 ? &m_pReport->brow : &m_pReport->footer;
    switch (data % 10) {
    case 1: return &band->left;
    case 2: return &band->centre;
    default: return &band->right;
    }
}

TableHeader* ReportLayoutEditor::findColumn(int id) const {
    const int at = m_pReport ? m_pReport->FindColumn(id) : -1;
    return at < 0 ? nullptr : m_pReport->columns[static_cast<std::size_t>(at)].get();
}

// A column that names itself as parent does not count as its own child, the same rule nodes()
// follows.
bool ReportLayoutEditor::hasChildColumns(int id) const {
    return std::any_of(m_pReport->columns.begin(), m_pReport->columns.end(),
                       [id](const auto& c) { return c->parentId == id && c->id != id; });
}

void ReportLayoutEditor::commit() {
    if (isBandText(m_selected)) {
        *bandText(m_selected) = text;
    } else if (TableHeader* c = isColumn(m_selected) ? findColumn(m_selected) : nullptr) {
        // The tree places the column: its id, parent and children flag are not the form's.
        const int id = c->id, parentId = c->parentId, hasChildren = c->hasChildren;
        // These values are copied out first because the assignment below overwrites the whole
        // column.
        const std::string spare = c->spareText;
        *c = column;
        c->id = id;
        c->parentId = parentId;
        c->hasChildren = hasChildren;
        c->spareText = spare;
    }
}

void ReportLayoutEditor::load(int data) {
    // Set even when data names no text or column; the working copy then keeps its old values, and
    // commit() ignores them because neither of its tests passes.
    m_selected = data;
    if (isBandText(data)) text = *bandText(data);
    else if (TableHeader* c = isColumn(data) ? findColumn(data) : nullptr) column = *c;
}

void ReportLayoutEditor::select(int data) {
    if (data == m_selected) return;
    // commit() writes to m_selected, so it has to run before load() changes that number and
    // overwrites the working copy.
    commit();
    load(data);
}

// ---- commands ----

void ReportLayoutEditor::newFile() {
    m_pReport = std::make_unique<Report>();
    // With -1 selected, commit() stores nothing, so values typed for the old layout cannot end up
    // in the new one.
    m_selected = -1;
    fillTree();
}

std::string ReportLayoutEditor::open(const std::string& path) {
    std::unique_ptr<Report> read;
    try {
        // Handlers are tried in order, so the general std::exception one has to stay last.
        read = readRepFile(path);
    } catch (const lumo::PickedFileRefused& e) {
        return std::string("报表格式文件无法读取：") + e.what() + "。请选择一个报表格式文件（*.rep）。";
    } catch (const lumo::FileError&) {
        return "report open error";
    } catch (const std::exception& e) {
        return std::string("报表格式文件无法读取：") + e.what();
    }
    m_pReport = std::move(read);
    m_selected = -1;
    fillTree();
    return {};
}

std::string ReportLayoutEditor::saveAs(const std::string& path) {
    if (!m_pReport) return "m_pReport=NULL,can not save as";
    commit();
    try {
        writeRepFile(path, *m_pReport);
    } catch (const std::exception& e) {
        return std::string("报表格式文件无法保存：") + e.what();
    }
    return {};
}

std::string ReportLayoutEditor::addColumn(bool asChild) {
    if (!m_pReport) return "m_pReport=NULL,can not add new children col";
    // A band, a band text or no selection adds nothing and gives no message; the root itself
    // passes.
    if (m_selected < kRootColumnId) return {};
    commit();
    auto& columns = m_pReport->columns;
    if (asChild) {
        // The pointer stays good while AddColumn() lengthens the list, because the list owns its
        // columns through unique_ptr. It is null when the selected number has no column entry.
        TableHeader* parent = findColumn(m_selected);
        m_pReport->AddColumn(m_selected);
        if (parent) {
            parent->hasChildren = 1;
            // Keeps the values shown in step with the layout; commit() would keep the layout's
            // flag in either case.
            column.hasChildren = 1;
        }
        return {};
    }
    const TableHeader* selected = findColumn(m_selected);
    if (!selected) return "表头没有同级列，请选择一个列再加同级列。";
    const int at = m_pReport->FindColumn(m_selected);
    auto sibling = std::make_unique<TableHeader>(m_pReport->nextColumnId++, selected->parentId);
    const int id = sibling->id;
    // The new column goes directly after the selected one, even between a group and its children;
    // the tree is unaffected because children are matched by parent id.
    columns.insert(columns.begin() + at + 1, std::move(sibling));
    // The old node was committed above, so the new column is loaded directly and becomes the
    // selection.
    load(id);
    return {};
}

std::string ReportLayoutEditor::deleteColumn() {
    if (!m_pReport) return "m_pReport=NULL,can not del col";
    TableHeader* doomed = isColumn(m_selected) ? findColumn(m_selected) : nullptr;
    if (!doomed) return {};
    // A group has to be emptied first, otherwise its children would name a parent that no longer
    // exists.
    if (hasChildColumns(doomed->id)) return "Please del col on the children";
    // Copied because the erase below destroys the column.
    const int parentId = doomed->parentId;
    auto& columns = m_pReport->columns;
    columns.erase(columns.begin() + m_pReport->FindColumn(doomed->id));
    // The values shown were the deleted column's: they go with it.
    m_selected = -1;
    // When the last child goes, the parent becomes an ordinary column again; under the root there
    // may be no parent entry to update.
    if (TableHeader* parent = findColumn(parentId); parent && !hasChildColumns(parentId)) parent->hasChildren = 0;
    return {};
}

std::string ReportLayoutEditor::prepareOutput() {
    if (!m_pReport) return kNoLayoutForOutput;
    commit();
    return {};
}

}  // namespace report
