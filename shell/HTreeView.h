// The navigation tree of a budget window: the left pane, showing the tree of NavTree
// (shell/NavTree.h, whose node operations the views call on it), with the node images.
//
// Selecting a node makes its record the document's current object of its kind and has the
// budget window show the node's view. A click makes the content pane the one that takes the
// commands. Nodes of records (material tables, fee schemes, projects, items) can be dragged:
// within the window the record moves, onto another budget window's tree it is copied; grid
// rows (fee, norm and material rows) can be dropped on the node of another record of their
// kind. A record that a view deletes through the document takes its node with it.
#pragma once

#include <QPointer>
#include <QTreeView>

#include "fw/Transfer.h"
#include "fw/ViewBase.h"
#include "shell/NavTree.h"
#include "shell/TreeDrop.h"

namespace lumo::shell {

class BudgetDocument;
class CChildFrame;
class HTreeView;
class NavTreeModel;

// The tree's drop target: what a drag over a node would do, and the drop.
class CTreeDropTarget : public fw::DropTarget {
public:
    explicit CTreeDropTarget(HTreeView& tree) : tree_(tree) {}

    fw::DropEffect dragEnter(const fw::TransferData& data, QPoint pos, Qt::KeyboardModifiers keys,
                             fw::DropEffects allowed) override;
    fw::DropEffect dragOver(const fw::TransferData& data, QPoint pos, Qt::KeyboardModifiers keys,
                            fw::DropEffects allowed) override;
    void dragLeave() override;
    bool drop(const fw::TransferData& data, fw::DropEffect effect, QPoint pos) override;

private:
    HTreeView& tree_;
};

class HTreeView : public fw::ViewBase, public NavTree {
    Q_OBJECT
public:
    explicit HTreeView(QWidget* parent = nullptr);
    ~HTreeView() override;

    // Puts the window on the switch bar, builds the tree from the document, raises the id
    // counters, and expands and selects the root (which shows the first property view).
    void onInitialUpdate() override;
    // A record deleted through the document takes its node (and the nodes inside) with it.
    void onUpdate(fw::ViewBase* sender, const ChangeHint& hint) override;

    QTreeView* treeWidget() const { return view_; }
    CChildFrame* frame() const;
    BudgetDocument* budget() const;
    // The node shown at a point of the tree widget's viewport; null where there is none.
    TreeNode* nodeAt(QPoint pos) const;
    // Where a node is shown, in the viewport (empty when it is not shown).
    QRect nodeRect(TreeNode* node) const;

    // Starts a drag of `node` (the tree widget calls it when the mouse drags a node).
    void OnBegindrag(TreeNode* node);
    bool isDragging() const { return dragging_; }
    // A click on the tree: the content pane takes the commands.
    void OnClick();
    // A right click: the selected node's caption and key ("选择信息").
    void OnRclick();
    // Carries out a drop of data on `target` (the drop-highlighted node); true when the budget
    // changed. Used by the drop target.
    bool DropData(const fw::TransferData& data, TreeNode* target);

    CTreeDropTarget& dropTarget() { return dropTarget_; }

protected:
    void onSelchanged(TreeNode* node) override;
    // The tree is the area's only control: Tab (Shift+Tab) goes on to the next (previous)
    // area, as F6 (Shift+F6) does.
    bool focusNextPrevChild(bool next) override;

private:
    void removeNodesOf(const ChangeHint& hint);
    void afterRowsDropped(std::string_view format, const TreeDropOutcome& out);

    QTreeView* view_;
    NavTreeModel* model_;
    CTreeDropTarget dropTarget_;
    bool dragging_ = false;
};

}  // namespace lumo::shell
