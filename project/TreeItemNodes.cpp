#include "project/TreeItemNodes.h"

#include "model/ProjectRecords.h"
#include "shell/NavTree.h"
#include "shell/NodeTypes.h"

namespace lumo::project {

void TreeItemNodes::insertItemNode(const xm& item, int anchorId, bool after) {
    if (!tree_ || !tree_->selected()) return;
    auto& record = const_cast<xm&>(item);  // the node carries the record it shows
    shell::TreeNode* node = nullptr;
    // The anchor is looked up here rather than by the tree's key insert, which reads an id
    // of 0 (a budget's first item) as "append".
    shell::TreeNode* anchor =
        anchorId == kAppend ? nullptr : tree_->FindChildByKey(shell::KEY_RECORD, anchorId);
    if (anchor)
        node = tree_->InsertSiblingNode(&record, shell::itemLabel(item), shell::itemImage(item), anchor, after);
    else
        node = tree_->AddChildNode(&record, shell::itemLabel(item), shell::itemImage(item));
    if (node) tree_->AddXmNodes(node, item);
}

void TreeItemNodes::removeItemNode(int id) {
    if (tree_ && tree_->selected()) tree_->DeleteChildByKey(shell::KEY_RECORD, id);
}

void TreeItemNodes::removeAllItemNodes() {
    if (tree_ && tree_->selected()) tree_->DeleteChildren(tree_->selected());
}

void TreeItemNodes::refreshItemNode(const xm& item) {
    if (!tree_ || !tree_->selected()) return;
    // The item is either a child of the selected node (a list row) or the selected node itself
    // (the item page).
    if (tree_->selected()->record() == &item) {
        tree_->SetSelectedText(shell::itemLabel(item));
        const int image = shell::itemImage(item);
        tree_->SetNodeImage(image, image + 1);
        return;
    }
    tree_->SetChildTextByKey(shell::KEY_RECORD, item.id, shell::itemLabel(item));
    tree_->SetChildImageByKey(shell::KEY_RECORD, item.id, shell::itemImage(item));
}

}  // namespace lumo::project

namespace lumo::project {

shell::TreeNode* TreeProjectNodes::estimate() const { return tree_ ? tree_->estimateNode() : nullptr; }

void TreeProjectNodes::insertProjectNode(const zxm& project, int anchorId, bool after) {
    shell::TreeNode* parent = estimate();
    if (!parent) return;
    auto& record = const_cast<zxm&>(project);  // the node carries the record it shows
    shell::TreeNode* anchor = anchorId == kAppend ? nullptr : tree_->FindChildByKey(shell::KEY_PROJECT, anchorId, parent);
    shell::TreeNode* node =
        anchor ? tree_->InsertSiblingNode(&record, shell::projectLabel(project), shell::projectImage(project), anchor,
                                          after, parent)
               : tree_->AddChildNode(&record, shell::projectLabel(project), shell::projectImage(project), parent);
    if (node) tree_->AddZxmNodes(node, project);
}

void TreeProjectNodes::removeProjectNode(int id) {
    if (shell::TreeNode* parent = estimate()) tree_->DeleteChildByKey(shell::KEY_PROJECT, id, parent);
}

void TreeProjectNodes::removeAllProjectNodes() {
    if (shell::TreeNode* parent = estimate()) tree_->DeleteChildren(parent);
}

void TreeProjectNodes::refreshProjectNode(const zxm& project) {
    shell::TreeNode* parent = estimate();
    if (!parent) return;
    tree_->SetChildTextByKey(shell::KEY_PROJECT, project.id, shell::projectLabel(project), parent);
    tree_->SetChildImageByKey(shell::KEY_PROJECT, project.id, shell::projectImage(project), parent);
}

}  // namespace lumo::project
