// The navigation tree of a budget window, without the window: its nodes (caption, image =
// node type, the record or anchor number they carry), the branch anchors, the building from
// the document, the node operations through which the views keep the tree in step with
// the records they add, rename, copy and delete, the selection, and the tree's record
// transfer. HTreeView (shell/HTreeView.h) shows it and is one (it derives from this class),
// so every operation below is also HTreeView's.
//
// Node arguments may be null, meaning the selected node; where no node is selected, the
// top level (the level of the root node) is used. Operations that do not find their key or
// reference node return null or do nothing.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/Record.h"
#include "model/RecordTransfer.h"
#include "shell/NodeTypes.h"

namespace lumo {
class CVordDoc;
class Record;
class xm;
class zxm;
}  // namespace lumo

namespace lumo::shell {

class NavTree;

class TreeNode {
public:
    int image() const { return image_; }  // the node type
    int selectedImage() const { return selectedImage_; }
    const std::string& text() const { return text_; }
    Record* record() const { return record_; }
    // The record as the class it must be: a Zcb, qfb, zxm or xm; null for a node that carries
    // none, or another kind.
    template <class T>
    T* recordAs() const {
        return recordCast<T>(record_);
    }
    // The anchor number of a named anchor (2, 3, 4, 6), else 0.
    int anchorData() const { return anchor_; }

    TreeNode* parent() const { return parent_; }
    int childCount() const { return int(children_.size()); }
    TreeNode* child(int index) const {
        return index >= 0 && index < childCount() ? children_[std::size_t(index)].get() : nullptr;
    }
    // The position among the parent's children.
    int row() const { return row_; }
    bool isExpanded() const { return expanded_; }

private:
    friend class NavTree;

    int image_ = 0;
    int selectedImage_ = 1;
    std::string text_;
    Record* record_ = nullptr;
    int anchor_ = 0;
    TreeNode* parent_ = nullptr;
    int row_ = 0;
    bool expanded_ = false;
    std::vector<std::unique_ptr<TreeNode>> children_;
};

// What the window showing the tree is told, so that it shows the same nodes.
class NavTreeObserver {
public:
    virtual ~NavTreeObserver() = default;
    // Children `first` to `last` of `parent` are about to come or go.
    virtual void beginInsert(TreeNode* parent, int first, int last) = 0;
    virtual void endInsert() = 0;
    virtual void beginRemove(TreeNode* parent, int first, int last) = 0;
    virtual void endRemove() = 0;
    // Many nodes change at once (building): forget everything shown.
    virtual void beginReset() = 0;
    virtual void endReset() = 0;
    // The caption or the images of a node changed.
    virtual void nodeChanged(TreeNode* node) = 0;
    virtual void nodeExpanded(TreeNode* node) = 0;
    // The selection moved (also to none); the selection's effects are the tree's own.
    virtual void selectionMoved(TreeNode* previous, TreeNode* now) = 0;
    // The drop highlight moved (also to none).
    virtual void dropHighlightMoved(TreeNode* previous, TreeNode* now) = 0;
};

class NavTree {
public:
    NavTree();
    virtual ~NavTree();
    NavTree(const NavTree&) = delete;
    NavTree& operator=(const NavTree&) = delete;

    void setObserver(NavTreeObserver* observer) { observer_ = observer; }
    void setVordDoc(CVordDoc* doc) { doc_ = doc; }
    CVordDoc* vordDoc() const { return doc_; }

    // The invisible top of the tree, whose only child is the root once it is inserted.
    TreeNode* top() const { return top_.get(); }

    // ---- building ----
    // Inserts the root (the document's title, images 0 and 1), builds the branches, raises the
    // document's id counters past every id in use and expands the root. Does not select.
    void InsertRootAndBuild();
    // Under the root: the line branch (document type 0 only), the material tables, the fee
    // schemes and the estimate; expands 线路信息 (type 0), 装材列表, 费率列表, 工程概预算.
    // The root's children must have been deleted first (DeleteChildren(root)).
    void BuildTree();
    void AddLineBranch();
    void AddZcbBranch();
    void AddQfbBranch();
    void AddEstimateBranch();
    // The nodes of a project's unit projects and of their sub-items, depth first.
    void AddZxmNodes(TreeNode* parent, const zxm& project);
    // The nodes of an item's sub-items, depth first.
    void AddXmNodes(TreeNode* parent, const xm& item);

    // ---- anchors (null when not built) ----
    TreeNode* rootNode() const { return root_; }
    TreeNode* lineInfoNode() const { return lineInfo_; }
    TreeNode* towersNode() const { return towers_; }
    TreeNode* fittingsNode() const { return fittings_; }
    TreeNode* terrainNode() const { return terrain_; }
    TreeNode* earthworkNode() const { return earthwork_; }
    TreeNode* transportNode() const { return transport_; }
    TreeNode* zcbListNode() const { return zcbList_; }
    TreeNode* qfbListNode() const { return qfbList_; }
    TreeNode* estimateNode() const { return estimate_; }

    // ---- node operations for the views ----
    // Appends a child with `image` and image + 1 carrying `record`, expands the parent and
    // selects the new node when asked.
    TreeNode* AddChildNode(Record* record, const std::string& text, int image, TreeNode* parent = nullptr,
                           bool select = false);
    // key <= 0: appends as AddChildNode, without expanding; otherwise inserts after (or
    // before) the child with that key. Null when no child has the key.
    TreeNode* InsertChildNode(int keyKind, int key, Record* record, const std::string& text, int image, bool after,
                              TreeNode* parent = nullptr, bool select = false);
    // Inserts after (or before) `reference`; null when there is no reference node or it is
    // not a child of `parent` (null: the reference's parent).
    TreeNode* InsertSiblingNode(Record* record, const std::string& text, int image, TreeNode* reference, bool after,
                                TreeNode* parent = nullptr, bool select = false);
    void DeleteChildByKey(int keyKind, int key, TreeNode* parent = nullptr);
    void SetChildTextByKey(int keyKind, int key, const std::string& text, TreeNode* parent = nullptr);
    // Gives the child `image` and image + 1.
    void SetChildImageByKey(int keyKind, int key, int image, TreeNode* parent = nullptr);
    void SetSelectedText(const std::string& text);
    void SetNodeText(TreeNode* node, const std::string& text);
    // Both images of the node; with `deep` also of its descendants down to the first record
    // nodes. False without a node.
    bool SetNodeImage(int image, int selectedImage, bool deep = false, TreeNode* node = nullptr);
    // Selects the first direct child carrying the anchor number (or the record); false when
    // there is none.
    bool SelectChildByData(int anchorData, TreeNode* parent = nullptr);
    bool SelectChildByData(const Record* record, TreeNode* parent = nullptr);
    void DeleteChildren(TreeNode* node = nullptr);
    // Deletes a node with its subtree (the root included).
    void DeleteNode(TreeNode* node);
    TreeNode* FindChildByKey(int keyKind, int key, TreeNode* parent = nullptr) const;
    // The node that carries `record`, anywhere in the tree; null when none does.
    TreeNode* FindNodeByRecord(const Record* record) const;
    // The id of the node's record (item, material table, fee scheme, project); -1 without one.
    int GetNodeKey(const TreeNode* node) const;
    // The transfer format of a drag of the node; empty for none.
    std::string GetNodeFormat(const TreeNode* node) const;
    // True when `second` is a direct child of `first`.
    static bool IsChildNode(const TreeNode* first, const TreeNode* second);
    // True when `node` lies inside the subtree of `ancestor` (not `ancestor` itself).
    static bool IsInside(const TreeNode* ancestor, const TreeNode* node);
    void Expand(TreeNode* node);
    // Keeps the expanded state the person gave a node in the window.
    void setExpandedFlag(TreeNode* node, bool expanded);

    // ---- selection ----
    TreeNode* selected() const { return selected_; }
    // Selects a node (null: none). A change of the selection makes the node's record the
    // document's current object of its kind and then calls onSelchanged.
    void SelectNode(TreeNode* node);

    // ---- drag and drop ----
    // Whether a drag of the node may start: not for the root and the branch anchors.
    bool CanDrag(const TreeNode* node) const;
    // Whether a node of type `draggedType` (the node `dragged`, when it is one of this tree's)
    // may be dropped on `target`. Never on the dragged node itself, nor inside its subtree
    // below its direct children.
    bool CanDropNode(int draggedType, const TreeNode* dragged, const TreeNode* target) const;
    // Whether grid rows offered in `format` (the first of the tree's formats the data offers)
    // may be dropped on `target`: the node's row format, not the node whose rows they are,
    // and a node without children.
    bool CanDropData(std::string_view format, const TreeNode* target, const TreeNode* rowsOwner) const;
    TreeNode* dropHighlight() const { return dropHighlight_; }
    void SetDropHighlight(TreeNode* node);
    // The tree's record transfer, with its eleven formats in their order.
    DataTransfer& transfer() { return transfer_; }
    const DataTransfer& transfer() const { return transfer_; }

protected:
    // The selection changed to `node` (never null), after the document's current object was
    // set; the window shows the node's view here.
    virtual void onSelchanged(TreeNode* /*node*/) {}

private:
    TreeNode* resolve(TreeNode* node) const;
    TreeNode* insertNode(TreeNode* parent, int position, Record* record, const std::string& text, int image,
                         int anchor = 0);
    TreeNode* addAnchor(TreeNode* parent, const char* text, int type, int anchor);
    void forgetNodes(TreeNode* node);
    static bool stillHolds(const TreeNode* parent, const TreeNode* node);
    // Many nodes change at once; the window is told once. Nests.
    void beginReset();
    void endReset();

    std::unique_ptr<TreeNode> top_;
    CVordDoc* doc_ = nullptr;
    NavTreeObserver* observer_ = nullptr;
    TreeNode* selected_ = nullptr;
    TreeNode* dropHighlight_ = nullptr;
    int resetting_ = 0;
    TreeNode* root_ = nullptr;
    TreeNode* lineInfo_ = nullptr;
    TreeNode* towers_ = nullptr;
    TreeNode* fittings_ = nullptr;
    TreeNode* terrain_ = nullptr;
    TreeNode* earthwork_ = nullptr;
    TreeNode* transport_ = nullptr;
    TreeNode* zcbList_ = nullptr;
    TreeNode* qfbList_ = nullptr;
    TreeNode* estimate_ = nullptr;
    DataTransfer transfer_;
};

// What selecting a node does to the document before its view is shown: clears the
// item-node flag, and for a material table, fee scheme, project or item makes the node's
// record the current one of its kind (an item also sets the item-node flag). The current
// objects of the other kinds stay as they were.
void applyNodeSelection(CVordDoc& doc, const TreeNode& node);

}  // namespace lumo::shell
