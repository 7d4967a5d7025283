// The table lists view (装材列表 / 费率列表): the budget's installed-material tables or its fee
// schedules, one per row in grid 11 or 14, with the row commands, the import and export of
// one table (.zcb) or schedule (.qfb), and the list node's children in the tree kept in step.
// Its mode comes from the node the tree selected; TableListController decides the rest.
#pragma once

#include <memory>

#include "line/LineGridForm.h"
#include "project/TableListController.h"

namespace lumo::shell {
class NavTree;
class TreeNode;
}  // namespace lumo::shell

namespace lumo::project {

inline constexpr int IDD_JSB_VIEW = 296;
inline constexpr int IDC_JSB_GRID = 1675;

// The list node's children in a navigation tree (装材列表 or 费率列表, looked up on every call:
// the tree may have been built again since).
class TreeTableNodes : public TableNodes {
public:
    TreeTableNodes() = default;
    void setTree(shell::NavTree* tree, TableListMode mode);

    void insertTableNode(Record& record, const std::string& name, int anchorId, bool after) override;
    void removeTableNode(int id) override;
    void removeAllTableNodes() override;
    void renameTableNode(int id, const std::string& name) override;

private:
    shell::TreeNode* list() const;

    shell::NavTree* tree_ = nullptr;
    TableListMode mode_ = TableListMode::None;
    int nodeType_ = 0;
};

class JsbView : public fw::WithCommands<JsbView, line::LineGridForm> {
    Q_OBJECT
public:
    explicit JsbView(QWidget* parent = nullptr);
    ~JsbView() override;

    static const fw::CommandTable& commands();

    // The mode, fixed at the initial update (-1 until then and for any other node).
    int mode() const { return int(mode_); }
    TableListController* lists() const { return static_cast<TableListController*>(table()); }

    void onInitialUpdate() override;

    // Row commands: the engine's, with 全部删除 first asking about records still in use.
    void onListCommand(int id);
    void onRowNext();
    void onRowLast();
    void onDataExport();
    void onDataImport();
    // The shared update handlers of the list forms.
    void onUpdateHasRows(fw::CommandState& state);
    void onUpdateHasCurrentRow(fw::CommandState& state);
    void onUpdateNotFirstRow(fw::CommandState& state);
    void onUpdateNotLastRow(fw::CommandState& state);
    void onUpdateAlways(fw::CommandState& state);

protected:
    std::unique_ptr<line::GridTable> makeTable(CVordDoc& document) override;
    line::RowList* rowList() override { return lists(); }
    const void* rowsContainer() const override;
    bool hasRowMenu() const override { return false; }

private:
    TableListMode mode_ = TableListMode::None;
    TreeTableNodes nodes_;
};

}  // namespace lumo::project
