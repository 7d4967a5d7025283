// The item lists' view of the navigation tree: the children of the selected node, found by
// the id of the item they carry, with the tree's own captions and images for item nodes.
#pragma once

#include "project/XmListController.h"

namespace lumo::shell {
class NavTree;
}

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
