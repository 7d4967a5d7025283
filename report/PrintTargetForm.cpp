/*
 * Lists what a report can print and turns the choice into the fields of a print job. The
 * constructor reads the document once, by kind, into either a flat list of nodes or a list of
 * tables with their columns. The caller then sets selectedNode, or passes the option tree's values
 * to takeOptionValues(), before accept() writes the job. feeRateLines() reads the document again
 * when called, so the document must outlive the form.
 */
#include "report/PrintTargetForm.h"

#include <algorithm>
#include <utility>

#include "model/Numbers.h"
#include "model/VordDoc.h"

namespace report {

namespace {

template <class T>
void describe(const T& record, std::string& text, std::string& name) {
    // With number 3, both marks and the name 土建, the text is "3、× [∑]土建" and the name "3、土建".
    std::string mark;
    if (record.bjs != 0) mark += "× ";
    if (!record.gs.empty()) mark += "[∑]";
    const std::string number = record.xh.empty() ? std::string() : record.xh + "、";
    text = number + mark + record.mc;
    name = number + record.mc;
}

}  // namespace

PrintTargetForm::PrintTargetForm(const lumo::CVordDoc* doc, int kind) : m_pDoc(doc), m_kind(kind) {
    if (!doc) return;
    // accept() copies these flags into the job whatever the kind, so they are cleared for kinds
    // that do not offer them.
    if (kind != 4) appendMaterials = appendFees = false;
    const bool projects = (kind >= 2 && kind <= 6) || kind == 13;
    const bool items = kind >= 4 && kind <= 6;
    if (projects) {
        for (int p = 0; p < doc->ZXMArray.count(); ++p) {
            const lumo::zxm* project = doc->ZXMArray.at(p);
            if (!project) continue;
            Node top;
            describe(*project, top.text, top.name);
            top.id = project->id;
            const int topIndex = static_cast<int>(m_nodes.size());
            m_nodes.push_back(std::move(top));
            if (!items) continue;
            // Depth first in order, without recursion: item trees may be deep.
            struct Pending {
                const lumo::ObjArray<lumo::xm>* list;
                int next;
                int parent;
            };
            // Each entry remembers the next index in its list, so a list resumes after the subtree
            // of its last item. Items A (with child A1) and B come out as A, A1, B.
            std::vector<Pending> stack{{&project->Axm.items, 0, topIndex}};
            while (!stack.empty()) {
                Pending& top_ = stack.back();
                if (top_.next >= top_.list->count()) {
                    stack.pop_back();
                    continue;
                }
                // The index advances before the null check; otherwise an empty slot would be read
                // forever.
                const lumo::xm* item = top_.list->at(top_.next++);
                if (!item) continue;
                Node node;
                describe(*item, node.text, node.name);
                node.id = item->id;
                node.parent = top_.parent;
                // A parent is stored before its children, so its depth is already known here.
                node.depth = m_nodes[static_cast<std::size_t>(top_.parent)].depth + 1;
                const int index = static_cast<int>(m_nodes.size());
                m_nodes.push_back(std::move(node));
                // This may move the stack's storage and leave `top_` dangling, so nothing may use
                // `top_` after it.
                stack.push_back({&item->Axm.items, 0, index});
            }
        }
    }
    if (kind == 7)
        doc->m_aZcb.forEach([&](const lumo::Zcb& table) { m_nodes.push_back({table.mc, table.mc, table.id, -1, 0}); });
    if (kind == 14)
        doc->m_aZcb.forEach([&](const lumo::Zcb& table) {
            TableColumns t{table.id, table.mc, {}};
            table.Adj.forEach([&](const lumo::Dj& column) {
                t.columns.push_back({column.mc + "[" + lumo::formatInt(column.js) + column.dw + "]", false});
            });
            m_tables.push_back(std::move(t));
        });
}

std::vector<PrintTargetForm::OptionLine> PrintTargetForm::optionLines() const {
    std::vector<OptionLine> lines;
    for (const TableColumns& t : m_tables) {
        lines.push_back({kTableKey, "\t" + t.text, t.tableId});
        // The column's index is part of its key, and accept() stores the same index in `Aid`.
        for (std::size_t j = 0; j < t.columns.size(); ++j)
            lines.push_back({columnKey(t.tableId, static_cast<int>(j)), "\t\t" + t.columns[j].text, kOptionCheck});
    }
    return lines;
}

void PrintTargetForm::takeOptionValues(const std::function<std::optional<int>(const std::string& key)>& valueOf) {
    const std::optional<int> id = valueOf(kTableKey);
    // Cleared before the loop, which uses it to take only the first table if two share an id.
    selectedTable = -1;
    for (std::size_t t = 0; t < m_tables.size(); ++t) {
        TableColumns& table = m_tables[t];
        const bool chosen = id && *id == table.tableId && selectedTable < 0;
        if (chosen) selectedTable = static_cast<int>(t);
        // Only the chosen table's checks count: the others' are dimmed in the tree.
        for (std::size_t j = 0; j < table.columns.size(); ++j)
            table.columns[j].checked = chosen && valueOf(columnKey(table.tableId, static_cast<int>(j))) == kOptionCheck;
    }
}

std::string PrintTargetForm::columnKey(int tableId, int column) {
    return lumo::formatInt(tableId) + ":" + lumo::formatInt(column);
}

std::string PrintTargetForm::accept(lumo::PrintList& result) const {
    if (m_kind == 14) {
        // The choice is checked before the first write, so a refused call leaves `result` as it
        // was.
        if (selectedTable < 0 || selectedTable >= static_cast<int>(m_tables.size())) return "请选择一个装材表。";
        const TableColumns& t = m_tables[static_cast<std::size_t>(selectedTable)];
        result.dxid = t.tableId;
        result.dxlx = 0;
        result.dxmc = t.text;
        // Emptied first, because `result` may still hold the columns of an earlier choice.
        result.Aid.clear();
        for (std::size_t j = 0; j < t.columns.size(); ++j)
            if (t.columns[j].checked) result.Aid.push_back(static_cast<int>(j));
        result.fzcb = result.fqfb = 0;
        return {};
    }
    if (selectedNode < 0 || selectedNode >= static_cast<int>(m_nodes.size())) return "请选择打印对象。";
    const Node& node = m_nodes[static_cast<std::size_t>(selectedNode)];
    result.dxid = node.id;
    // A node without a parent is stored as 1 and an item below a project as 0, the distinction
    // printObjectExists() relies on to find the object again.
    result.dxlx = node.parent < 0 ? 1 : 0;
    result.dxmc = node.name;
    result.Aid.clear();
    result.fzcb = appendMaterials ? 1 : 0;
    result.fqfb = appendFees ? 1 : 0;
    return {};
}

std::vector<PrintTargetForm::FeeRateLine> PrintTargetForm::feeRateLines(int projectId) const {
    std::vector<FeeRateLine> lines;
    if (!m_pDoc) return lines;
    const lumo::zxm* project = nullptr;
    m_pDoc->ZXMArray.forEach([&](const lumo::zxm& p) {
        if (!project && p.id == projectId) project = &p;
    });
    if (!project) return lines;
    std::vector<int> ids;
    struct Pending {
        const lumo::ObjArray<lumo::xm>* list;
        int next;
    };
    std::vector<Pending> stack{{&project->Axm.items, 0}};
    while (!stack.empty()) {
        Pending& top = stack.back();
        if (top.next >= top.list->count()) {
            stack.pop_back();
            continue;
        }
        const lumo::xm* item = top.list->at(top.next++);
        if (!item) continue;
        // Only items without children contribute their `qffa`; a parent's own value is passed
        // over. The search keeps each id once, at its first use.
        if (item->Axm.items.empty()) {
            if (std::find(ids.begin(), ids.end(), item->qffa) == ids.end()) ids.push_back(item->qffa);
        } else {
            stack.push_back({&item->Axm.items, 0});
        }
    }
    // The outer loop runs over the ids, which keeps the order of use. If the leaves use 7, 3, 7
    // and the schemes stand as 3, 7, the lines are numbered (2) and then (1). An id without a
    // scheme gives no line.
    for (int id : ids)
        for (int p = 0; p < m_pDoc->m_aQfb.count(); ++p)
            if (const lumo::qfb* scheme = m_pDoc->m_aQfb.at(p); scheme && scheme->id == id)
                lines.push_back({"(" + lumo::formatInt(p + 1) + ") " + scheme->mc, scheme->id});
    return lines;
}

}  // namespace report
