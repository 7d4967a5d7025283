// The report layout editor (报表明细设置) without a window: a *.rep layout with its structure
// tree (the title, brow and footer bands with their three texts, and the column header
// tree), the values of the node selected, and the commands new, open, save as, add a child
// or sibling column and delete a column.
//
// The values shown are a working copy: they reach the layout when the selection moves to
// another node, and before the layout is saved, previewed, printed or exported, so what is
// saved or printed is what is shown. Opening a file reads it whole before the layout shown is
// replaced; a file that cannot be read changes nothing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "report/Report.h"

namespace report {

class ReportLayoutEditor {
public:
    // Item data of the fixed nodes: a band is 0, 10 or 20, its texts band + 1 to 3; the
    // column header root is kRootColumnId, columns their ids.
    struct Node {
        std::string text;
        int data = 0;
        int depth = 0;
    };

    // The message when a command needs a layout and there is none.
    static constexpr const char* kNoLayoutForOutput = "报表格式指针=NULL，无法进行打印预览！";

    bool hasReport() const { return m_pReport != nullptr; }
    Report* report() const { return m_pReport.get(); }

    // The structure tree in display order (each node after its parent, children in order).
    std::vector<Node> nodes() const;
    // The ids of the tree: filling it leaves the next column id above every id in use.
    void fillTree();

    // ---- selection and the values shown ----
    int selected() const { return m_selected; }
    // Stores the values shown into the node being left, then shows the values of `data`.
    void select(int data);
    // Stores the values shown into the selected node (before save, preview, print, export).
    void commit();
    bool isBandText(int data) const;
    bool isColumn(int data) const;
    // The label of a node as the tree shows it, for the text being typed ("左:" + text).
    std::string labelFor(int data, const std::string& text) const;

    // The working copy: the text node's values, or the column's.
    PrintObject text;
    TableHeader column;

    // ---- commands; each returns the message to show, or "" ----
    void newFile();
    std::string open(const std::string& path);
    std::string saveAs(const std::string& path);
    std::string addColumn(bool asChild);
    std::string deleteColumn();
    // Before a preview, a print or an export: the values shown are taken; the message when
    // there is no layout.
    std::string prepareOutput();

private:
    PrintObject* bandText(int data) const;
    TableHeader* findColumn(int id) const;
    bool hasChildColumns(int id) const;
    void load(int data);

    std::unique_ptr<Report> m_pReport;
    int m_selected = -1;
};

}  // namespace report
