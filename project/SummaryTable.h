// The summary budget table (总预算表) without the grid: one row per extended unit project of
// the budget, the row commands, the drag and drop of rows, and the cells — amounts, the
// highlight of an amount that has a formula, the edits, the not-computed check and the
// formulas behind the editor button. The tree's children of the estimate node are kept in
// step. Every change marks the budget modified; a move keeps the records and their ids; a
// copy, and rows dropped from elsewhere, take fresh ids.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "project/ProjectQuestions.h"
#include "model/RecordTransfer.h"
#include "project/XmListController.h"
#include "project/XmListCells.h"

namespace lumo {
class CVordDoc;
class zxm;
class zxmArray;
}  // namespace lumo

namespace lumo::project {

// The children of the estimate node, found by project id.
class ProjectNodes {
public:
    static constexpr int kAppend = -1;

    virtual ~ProjectNodes() = default;
    // The node of `project` with the nodes of its items, next to the child carrying the
    // project `anchorId` (after or before it), or last.
    virtual void insertProjectNode(const zxm& project, int anchorId, bool after) = 0;
    virtual void removeProjectNode(int id) = 0;
    virtual void removeAllProjectNodes() = 0;
    // The caption and image follow the project's number, name, formula and flag.
    virtual void refreshProjectNode(const zxm& project) = 0;
};

inline constexpr const char* kNewProjectName = "新建扩大单位工程";
inline constexpr const char* kDeleteCurrentQuestion = "请确认：真的删除当前行吗？";
inline constexpr const char* kDropProjectsFailedMessage = "Drop MY_ZXMARRAY failed";
// The background of an amount computed by its own formula (cyan).
inline constexpr int kFormulaCellBackground = itemColourRgb(0, 255, 255);

class SummaryTable {
public:
    SummaryTable(CVordDoc& doc, ProjectNodes& nodes, ProjectQuestions& questions);

    int rowCount() const;
    zxm* projectAt(int row) const;

    static bool isEnabled(ItemRowCommand command, int rowCount, int currentRow);
    bool isEnabled(ItemRowCommand command, int currentRow) const { return isEnabled(command, rowCount(), currentRow); }
    ItemRowResult run(ItemRowCommand command, const ItemRowPosition& position);

    std::unique_ptr<zxmArray> dragContainer(int first, int last) const;
    std::optional<TransferData> dragRows(int first, int last) const;
    ItemRowResult drop(int row, std::string_view effect, const TransferData& data);

    // Takes the projects read from a summary file in after the cursor's row (at the end with
    // none or on the last row), with fresh ids and "(导入)"; the first becomes the current row.
    ItemRowResult importProjects(const std::vector<std::unique_ptr<zxm>>& read, int currentRow);

    // ---- cells ----
    std::string cellText(std::string_view key, int row) const;
    bool setCellText(std::string_view key, int row, std::string_view text);
    int checkState(std::string_view key, int row) const;
    bool toggleCheck(std::string_view key, int row);
    std::vector<std::string> pickList(std::string_view key) const;
    // The background of an amount cell whose amount has a formula; none for the others.
    std::optional<int> cellBackground(std::string_view key, int row) const;
    // The formula the editor button of column `key` edits ("公式" and the four amounts); null
    // for another column or a row outside the list.
    std::string* formulaOf(std::string_view key, int row) const;
    // Stores a formula taken from the editor.
    bool setFormula(std::string_view key, int row, const std::string& formula);

private:
    ItemRowResult insertNew(int index);
    int place(std::unique_ptr<zxm> project, int index);
    void removeRow(int index);
    ItemRowResult deleteRows(const ItemRowPosition& position);
    ItemRowResult moveRow(int from, int to);

    CVordDoc& doc_;
    ProjectNodes& nodes_;
    ProjectQuestions& questions_;
};

}  // namespace lumo::project
