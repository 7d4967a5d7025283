// Drag and drop on the navigation tree, without the window: the process-wide drag state,
// the effect a drag would have over a node, and the drop itself, a plain function of the
// document, the tree, the target node, the format, the payload bytes and the effect.
//
// Within one budget window a dragged node moves its record (a new place, the same ids);
// onto the tree of another window it is copied with new ids from that document's counters.
// Rows dragged out of a grid (fee rows, norm rows, material rows) can be dropped on the node
// of another fee scheme, item or material table, which receives copies of them.
//
// A drop is careful where the tree control it replaces was not: the payload is read whole
// by the bounded reader and refused with its message when it is damaged; a move places the
// copy first and then deletes the original through the document, which clears every current
// pointer into it; an item cannot be moved into its own subtree; a project dropped on a
// project that is not computed lands after it; and a drop that changed the budget marks it
// modified.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "model/ChangeHint.h"

namespace lumo {
class CVordDoc;
class Record;
}  // namespace lumo

namespace lumo::shell {

class NavTree;
class TreeNode;

// What a drag does to the data: nothing, a copy, or a move.
enum class TreeDropEffect { None, Copy, Move };

// One drag at a time in the process. A tree drag records its tree and node; a grid page
// that drags rows records the tree of its window and that tree's selected node (the node
// whose rows they are) before it starts. The drop clears it, and so does the end of a drag.
class TreeDragState {
public:
    static TreeDragState& current();

    // A drag of `node` starts from `tree`.
    void beginTreeDrag(NavTree* tree, TreeNode* node);
    // A grid page of the window of `tree` starts dragging the rows of `selected`.
    void beginRowDrag(NavTree* tree, TreeNode* selected);
    // The drag entered `tree`, whose selected node was `selected`.
    void enter(NavTree* tree, TreeNode* selected);
    void clear();

    bool isTreeDrag() const { return treeDrag_; }
    NavTree* sourceTree() const { return sourceTree_; }
    // The dragged node (a tree drag) or the node whose rows are dragged (a grid drag).
    TreeNode* draggedNode() const { return dragged_; }
    TreeNode* selectedAtEnter() const { return selectedAtEnter_; }
    NavTree* enteredTree() const { return enteredTree_; }
    int lastDropResult() const { return lastDrop_; }
    void setLastDropResult(int result) { lastDrop_ = result; }

    // A tree going away, or nodes deleted: nothing may keep pointing at them.
    void forgetTree(const NavTree* tree);
    void forgetNodes(const TreeNode* subtree);

private:
    bool treeDrag_ = false;
    NavTree* sourceTree_ = nullptr;
    TreeNode* dragged_ = nullptr;
    NavTree* enteredTree_ = nullptr;
    TreeNode* selectedAtEnter_ = nullptr;
    int lastDrop_ = 0;
};

// What a drag over `target` of `tree` would do with data whose first tree format is
// `format`, given the drag state: none when the rules refuse; a move for a node dragged in
// the same tree (a copy when the target is an item directly under the dragged node); a
// copy for a node from another tree and for grid rows. A node of a format that no tree of
// this process drags comes from another running copy of the program (its drag state is
// that process's): it counts as a node from another tree.
TreeDropEffect dragOverEffect(const NavTree& tree, const TreeNode* target, std::string_view format,
                              const TreeDragState& state);

// The effect a drop carries out: a move for a node dragged in this tree, except onto a
// direct child of the dragged node; a copy otherwise.
TreeDropEffect dropEffectFor(const NavTree& tree, const TreeNode* target, const TreeDragState& state);

// A view or page whose grid rows the tree receives (the fee schedule view, the norm page,
// the material summary page): after rows of its format were dropped on a node, the tree
// clears its dragging flag when it was the drag's source, has it show the node's rows, and
// puts its grid cursor on the first received row. The budget window looks for it in the
// upper content view and that view's pages.
class TreeRowDropReceiver {
public:
    virtual ~TreeRowDropReceiver() = default;
    // The format of the rows it shows ("Lumo_qfbarray", "Lumo_dearray", "Lumo_zcarray").
    virtual std::string_view rowFormat() const = 0;
    // Whether it is dragging rows of its own right now.
    virtual bool isDraggingRows() const = 0;
    virtual void clearDraggingRows() = 0;
    // Reloads its rows from the document.
    virtual void reloadRows() = 0;
    // Makes `row` its grid's current row, in the current column.
    virtual void setCurrentRow(int row) = 0;
};

// What a drop did.
struct TreeDropOutcome {
    bool changed = false;         // the budget changed (and was marked modified)
    std::string message;          // a refusal or a damaged payload, for the person; empty when none
    TreeNode* placed = nullptr;   // the node of a dropped record (selected)
    // Grid rows: the node that received them and the index of the first received row.
    TreeNode* rowsTarget = nullptr;
    int firstRow = -1;
};

// Carries out a drop on `target` of `tree` over `doc`: `format` is the first of the tree's
// formats that the data offers and `bytes` its payload. A move needs `dragged`, the node
// dragged within this tree (the drag state's). `notify` receives the change hints of the
// records deleted (see CVordDoc::DeleteRecord) and one hint for what was added.
TreeDropOutcome dropOnTree(CVordDoc& doc, NavTree& tree, TreeNode* target, std::string_view format,
                           std::string_view bytes, TreeDropEffect effect, TreeNode* dragged = nullptr,
                           const std::function<void(const ChangeHint&)>& notify = {});

}  // namespace lumo::shell
