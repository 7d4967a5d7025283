// The lists' views of the navigation tree. The item lists': the children of the selected node, found by
// the id of the item they carry, with the tree's own captions and images for item nodes.
#pragma once

#include "project/SummaryTable.h"
#include "project/XmListController.h"

namespace lumo::shell {
class NavTree;
class TreeNode;
}  // namespace lumo::shell

namespace lumo::project {

class TreeItemNodes : public ItemNodes {
public:
    // `tree` may be null (a list shown without a tree): the list then keeps no nodes.
    explicit TreeItemNodes(shell::NavTree* tree = nullptr) : tree_(tree) {}
    void setTree(shell::NavTree* tree) { tree_ = tree; }

    void insertItemNode(const xm& item, int anchorId, bool after) override;
    void removeItemNode(int id) override;
    void removeAllItemNodes() override;
    void refreshItemNode(const xm& item) override;

private:
    shell::NavTree* tree_;
};

}  // namespace lumo::project

namespace lumo::project {

// The summary table's view of the tree: the children of the estimate node (工程概预算).
class TreeProjectNodes : public ProjectNodes {
public:
    explicit TreeProjectNodes(shell::NavTree* tree = nullptr) : tree_(tree) {}
    void setTree(shell::NavTree* tree) { tree_ = tree; }

    void insertProjectNode(const zxm& project, int anchorId, bool after) override;
    void removeProjectNode(int id) override;
    void removeAllProjectNodes() override;
    void refreshProjectNode(const zxm& project) override;

private:
    shell::TreeNode* estimate() const;

    shell::NavTree* tree_;
};

}  // namespace lumo::project
