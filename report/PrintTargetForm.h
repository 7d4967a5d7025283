// The choice of what a report prints, without a window: an extended unit project, an item
// of any level, a material table, or a material table with some of its columns, and for
// the fee summary the two fee schedules whose rates it sums. The tree shows marks (× for a
// project or item not computed, [∑] for one with a formula); the name printed in the report
// is the sequence number and name alone.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/ReportListRecords.h"

namespace lumo {
class CVordDoc;
}

namespace report {

class PrintTargetForm {
public:
    struct Node {
        std::string text;  // as the tree shows it
        std::string name;  // as the report prints it
        int id = 0;
        int parent = -1;   // index of the parent node, -1 at the top
        int depth = 0;
    };
    struct TableColumns {
        int tableId = 0;
        std::string text;  // the table's name
        struct Column {
            std::string text;  // "名称[基数单位]"
            bool checked = false;
        };
        std::vector<Column> columns;
    };
    // A line of the option tree of the columns kind: a radio line per table (key "zcb", its
    // id as data, one tab before the name) with a check line per column below it (key
    // "表id:列号", data kOptionCheck, two tabs).
    static constexpr int kOptionCheck = -1;
    struct OptionLine {
        std::string key;
        std::string text;
        int data = 0;
    };
    struct FeeRateLine {
        std::string text;  // "(位置) 名称"
        int schemeId = 0;
    };

    // `doc` may be null: nothing to choose.
    PrintTargetForm(const lumo::CVordDoc* doc, int kind);

    int kind() const { return m_kind; }
    bool showsAppendOptions() const { return m_kind == 4; }
    bool choosesColumns() const { return m_kind == 14; }
    bool asksFeeRates() const { return m_kind == 13; }

    const std::vector<Node>& nodes() const { return m_nodes; }
    std::vector<TableColumns>& tables() { return m_tables; }
    const std::vector<TableColumns>& tables() const { return m_tables; }

    // What the person chose.
    int selectedNode = -1;   // into nodes()
    int selectedTable = -1;  // into tables(), the columns kind
    bool appendMaterials = true;  // the append options of the norm budget
    bool appendFees = true;

    // The option tree of the columns kind, and the key whose value names the table.
    std::vector<OptionLine> optionLines() const;
    static constexpr const char* kTableKey = "zcb";
    // Takes the values of the option tree: the table whose id "zcb" holds (none when no
    // table has it) and, of that table, the columns whose check is on.
    void takeOptionValues(const std::function<std::optional<int>(const std::string& key)>& valueOf);

    // OK: the choice into `result` (dxid, dxlx, dxmc, fzcb, fqfb, Aid); the message when
    // nothing is chosen, with `result` untouched.
    std::string accept(lumo::PrintList& result) const;

    // The fee schedules of the leaf items of a project, each once, in the order the items
    // use them, numbered by their position among all the budget's schedules.
    std::vector<FeeRateLine> feeRateLines(int projectId) const;

private:
    static std::string columnKey(int tableId, int column);

    const lumo::CVordDoc* m_pDoc;
    int m_kind;
    std::vector<Node> m_nodes;
    std::vector<TableColumns> m_tables;
};

}  // namespace report
