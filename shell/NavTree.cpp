/*
 * Keeps the navigation tree of one budget: each node is owned by its parent, below a top node that
 * can be neither selected nor deleted, and only points at the document's record.
 * InsertRootAndBuild fills the tree and lifts the document's id counters. Nodes enter through
 * insertNode and leave through DeleteNode, which keep the row numbers right and announce the
 * change to the observer, except during a reset. Selecting a node also sets the document's current
 * record, before onSelchanged runs.
 */
#include "shell/NavTree.h"

#include <algorithm>

#include "model/VordDoc.h"
#include "shell/TreeDrop.h"

namespace lumo::shell {

namespace {

// Raises a counter so that the next id is above `id`.
void raisePast(int& counter, int id) { counter = std::max(counter, id + 1); }

}  // namespace

NavTree::NavTree() : top_(std::make_unique<TreeNode>()) {
    // Set directly, so Expand returns at once for the top node and the observer is never told of
    // it.
    top_->expanded_ = true;
    for (std::string_view format : treeTransferFormats()) transfer_.AddFormat(format);
}

// The drag state is shared and can outlive this tree, so it must drop its pointers to the nodes
// that go now.
NavTree::~NavTree() { TreeDragState::current().forgetTree(this); }

// A null node means the selected one, and the top node when nothing is selected. Callers that pass
// no parent thus work on the selection.
TreeNode* NavTree::resolve(TreeNode* node) const { return node ? node : selected_ ? selected_ : top_.get(); }

// ---------------------------------------------------------------- building

TreeNode* NavTree::insertNode(TreeNode* parent, int position, Record* record, const std::string& text, int image,
                              int anchor) {
    // Out-of-range positions are accepted: with three children, -1 becomes 0 and 9 becomes 3,
    // which appends.
    position = std::clamp(position, 0, parent->childCount());
    auto node = std::make_unique<TreeNode>();
    node->image_ = image;
    // Pictures come in pairs, the selected one right after the plain one; SetNodeImage can set
    // them separately.
    node->selectedImage_ = image + 1;
    node->text_ = text;
    node->record_ = record;
    node->anchor_ = anchor;
    node->parent_ = parent;
    TreeNode* added = node.get();
    // The observer hears of the insertion before the list changes and again once the rows are
    // right. During a reset it is told nothing, since it reads the whole tree afterwards.
    if (observer_ && resetting_ == 0) observer_->beginInsert(parent, position, position);
    parent->children_.insert(parent->children_.begin() + position, std::move(node));
    // Each node stores its own row, so those from the new one on are renumbered: an insertion at 1
    // among three children writes rows 1, 2 and 3.
    for (int i = position; i < parent->childCount(); ++i) parent->children_[std::size_t(i)]->row_ = i;
    if (observer_ && resetting_ == 0) observer_->endInsert();
    return added;
}

TreeNode* NavTree::addAnchor(TreeNode* parent, const char* text, int type, int anchor) {
    // An anchor has no record, and its type doubles as its picture number.
    return insertNode(parent, parent->childCount(), nullptr, text, type, anchor);
}

void NavTree::InsertRootAndBuild() {
    if (!doc_) return;
    // Done before the reset starts, so the observer sees an ordinary removal. A selection inside
    // the old tree is moved off it, and forgetNodes clears root_ and the anchors.
    if (root_) DeleteNode(root_);
    // This outer reset spans the whole build; the one inside BuildTree only raises the count.
    beginReset();
    root_ = insertNode(top_.get(), 0, nullptr, doc_->GetTitle(), NODE_ROOT);
    BuildTree();
    // New records take their ids from the counters: each is raised past every id in use, so
    // that no record made from now on can take an id that a record of the file already has.
    int maxProject = 0, maxItem = 0, maxRow = 0;
    doc_->ZXMArray.forEach([&](zxm& project) {
        maxProject = std::max(maxProject, project.id);
        // Item lists lie inside items to any depth, so the lists still to be searched wait on a
        // stack of their own instead of in recursive calls.
        std::vector<const xms*> lists{&project.Axm};
        while (!lists.empty()) {
            const xms* list = lists.back();
            lists.pop_back();
            list->items.forEach([&](xm& item) {
                maxItem = std::max(maxItem, item.id);
                item.Ade.forEach([&](de& row) { maxRow = std::max(maxRow, row.id); });
                lists.push_back(&item.Axm);
            });
        }
    });
    // With a highest id of 7 a counter at 5 goes to 8, while one at 12 stays. Without records the
    // maximum is 0 and the counter becomes at least 1.
    raisePast(doc_->m_nNextZxmId, maxProject);
    raisePast(doc_->m_nNextXmId, maxItem);
    raisePast(doc_->m_nNextDeId, maxRow);
    doc_->m_gtList.Agt.forEach([this](Gt& tower) { raisePast(doc_->m_nNextGtId, tower.id); });
    root_->expanded_ = true;
    endReset();
}

void NavTree::beginReset() {
    // Resets nest: only the outermost pair reaches the observer, so each beginReset needs its
    // endReset.
    if (resetting_++ == 0 && observer_) observer_->beginReset();
}

void NavTree::endReset() {
    if (--resetting_ == 0 && observer_) observer_->endReset();
}

// Appends the branches below root_ and removes nothing, so the root must have no children yet.
void NavTree::BuildTree() {
    if (!doc_ || !root_) return;
    beginReset();
    // Cleared first because the line branch is built for document type 0 only; for other types its
    // anchors stay null, which the users of these pointers allow for.
    lineInfo_ = towers_ = fittings_ = terrain_ = earthwork_ = transport_ = nullptr;
    zcbList_ = qfbList_ = estimate_ = nullptr;
    if (doc_->m_nDocType == 0) AddLineBranch();
    AddZcbBranch();
    AddQfbBranch();
    AddEstimateBranch();
    for (TreeNode* anchor : {lineInfo_, zcbList_, qfbList_, estimate_})
        if (anchor) anchor->expanded_ = true;
    endReset();
}

void NavTree::AddLineBranch() {
    lineInfo_ = addAnchor(root_, "线路信息", NODE_LINE_INFO, ANCHOR_LINE_INFO);
    // The five lists all carry the number 0, so SelectChildByData cannot tell them apart by
    // number.
    towers_ = addAnchor(lineInfo_, "杆塔列表", NODE_TOWERS, 0);
    fittings_ = addAnchor(lineInfo_, "金具列表", NODE_FITTINGS, 0);
    terrain_ = addAnchor(lineInfo_, "地形系数", NODE_TERRAIN, 0);
    earthwork_ = addAnchor(lineInfo_, "土石方表", NODE_EARTHWORK, 0);
    transport_ = addAnchor(lineInfo_, "重量运输量表", NODE_TRANSPORT, 0);
}

void NavTree::AddZcbBranch() {
    zcbList_ = addAnchor(root_, "装材列表", NODE_ZCB_LIST, ANCHOR_ZCB_LIST);
    doc_->m_aZcb.forEach([this](Zcb& table) {
        insertNode(zcbList_, zcbList_->childCount(), &table, table.mc, NODE_ZCB);
        // The counter is raised in the same pass, so the tables need no separate search for their
        // highest id.
        raisePast(doc_->m_nNextZcbId, table.id);
    });
}

void NavTree::AddQfbBranch() {
    qfbList_ = addAnchor(root_, "费率列表", NODE_QFB_LIST, ANCHOR_QFB_LIST);
    doc_->m_aQfb.forEach([this](qfb& scheme) {
        insertNode(qfbList_, qfbList_->childCount(), &scheme, scheme.mc, NODE_QFB);
        raisePast(doc_->m_nNextQfbId, scheme.id);
    });
}

void NavTree::AddEstimateBranch() {
    estimate_ = addAnchor(root_, "工程概预算", NODE_ESTIMATE, ANCHOR_ESTIMATE);
    doc_->ZXMArray.forEach([this](zxm& project) {
        // The nodes keep the addresses of the records, so a record must stay in place for as long
        // as its node exists.
        TreeNode* node = insertNode(estimate_, estimate_->childCount(), &project, projectLabel(project),
                                    projectImage(project));
        AddZxmNodes(node, project);
    });
}

void NavTree::AddZxmNodes(TreeNode* parent, const zxm& project) {
    if (!parent) return;
    project.Axm.items.forEach([&](xm& item) {
        TreeNode* node = insertNode(parent, parent->childCount(), &item, itemLabel(item), itemImage(item));
        // This method adds the first level of items; AddXmNodes adds everything below each of
        // them.
        AddXmNodes(node, item);
    });
}

void NavTree::AddXmNodes(TreeNode* parent, const xm& item) {
    if (!parent) return;
    // Items nest to any depth: the walk keeps its own stack.
    std::vector<std::pair<TreeNode*, const xm*>> pending{{parent, &item}};
    while (!pending.empty()) {
        // Copied out before the pop, as the entry is gone after it and new ones are pushed below.
        // Branches are taken last first, but the children of one node are still added in list
        // order.
        auto [node, owner] = pending.back();
        pending.pop_back();
        owner->Axm.items.forEach([&, node = node](xm& child) {
            TreeNode* added = insertNode(node, node->childCount(), &child, itemLabel(child), itemImage(child));
            if (doc_) doc_->m_nNextXmId = std::max(doc_->m_nNextXmId, child.id);
            pending.emplace_back(added, &child);
        });
    }
    if (doc_) doc_->m_nNextXmId = std::max(doc_->m_nNextXmId, item.id);
}

// ---------------------------------------------------------------- node operations

TreeNode* NavTree::AddChildNode(Record* record, const std::string& text, int image, TreeNode* parent, bool select) {
    parent = resolve(parent);
    TreeNode* node = insertNode(parent, parent->childCount(), record, text, image);
    // Opens the parent so that the new node can be seen; the two insert methods below do not.
    Expand(parent);
    if (select) SelectNode(node);
    return node;
}

TreeNode* NavTree::InsertChildNode(int keyKind, int key, Record* record, const std::string& text, int image,
                                   bool after, TreeNode* parent, bool select) {
    parent = resolve(parent);
    int position = parent->childCount();
    // A key of 0 or less appends. Otherwise the child with that key gives the place: found at row
    // 2, the new node goes to 3 with `after` and to 2 without. An unknown key inserts nothing and
    // returns null.
    if (key > 0) {
        TreeNode* found = FindChildByKey(keyKind, key, parent);
        if (!found) return nullptr;
        position = after ? found->row() + 1 : found->row();
    }
    TreeNode* node = insertNode(parent, position, record, text, image);
    if (select) SelectNode(node);
    return node;
}

TreeNode* NavTree::InsertSiblingNode(Record* record, const std::string& text, int image, TreeNode* reference,
                                     bool after, TreeNode* parent, bool select) {
    if (!reference || !reference->parent_) return nullptr;
    // The parent is only a cross-check here; the place comes from the reference node alone.
    if (parent && parent != reference->parent_) return nullptr;
    TreeNode* node =
        insertNode(reference->parent_, after ? reference->row() + 1 : reference->row(), record, text, image);
    if (select) SelectNode(node);
    return node;
}

void NavTree::DeleteChildByKey(int keyKind, int key, TreeNode* parent) {
    if (TreeNode* node = FindChildByKey(keyKind, key, parent)) DeleteNode(node);
}

void NavTree::SetChildTextByKey(int keyKind, int key, const std::string& text, TreeNode* parent) {
    TreeNode* node = FindChildByKey(keyKind, key, parent);
    if (!node) return;
    node->text_ = text;
    if (observer_) observer_->nodeChanged(node);
}

void NavTree::SetChildImageByKey(int keyKind, int key, int image, TreeNode* parent) {
    if (TreeNode* node = FindChildByKey(keyKind, key, parent)) SetNodeImage(image, image + 1, false, node);
}

void NavTree::SetSelectedText(const std::string& text) { SetNodeText(selected_, text); }

void NavTree::SetNodeText(TreeNode* node, const std::string& text) {
    if (!node || node == top_.get()) return;
    node->text_ = text;
    if (observer_) observer_->nodeChanged(node);
}

bool NavTree::SetNodeImage(int image, int selectedImage, bool deep, TreeNode* node) {
    // Unlike resolve, this does not fall back to the top node: without a selection nothing changes
    // and the result is false.
    node = node ? node : selected_;
    if (!node) return false;
    node->image_ = image;
    node->selectedImage_ = selectedImage;
    if (observer_) observer_->nodeChanged(node);
    if (deep) {
        // The descendants down to the first record node of each line, depth first.
        std::vector<TreeNode*> pending{node};
        while (!pending.empty()) {
            TreeNode* at = pending.back();
            pending.pop_back();
            for (auto& child : at->children_) {
                // Ends the whole line, not just this child: in anchor, anchor, record, anchor the
                // first two change and the last keeps its picture.
                if (child->record_) break;
                child->image_ = image;
                child->selectedImage_ = selectedImage;
                if (observer_) observer_->nodeChanged(child.get());
                pending.push_back(child.get());
            }
        }
    }
    return true;
}

bool NavTree::SelectChildByData(int anchorData, TreeNode* parent) {
    parent = resolve(parent);
    for (auto& child : parent->children_)
        if (!child->record_ && child->anchor_ == anchorData) {
            SelectNode(child.get());
            return true;
        }
    return false;
}

bool NavTree::SelectChildByData(const Record* record, TreeNode* parent) {
    // A null record must not match below, because anchors have a null record too and the first of
    // them would be selected.
    parent = resolve(parent);
    for (auto& child : parent->children_)
        if (record && child->record_ == record) {
            SelectNode(child.get());
            return true;
        }
    return false;
}

void NavTree::DeleteChildren(TreeNode* node) {
    // Taking the last child first spares renumbering the others. The count is read again each
    // time, since the selection's effects can delete nodes as well.
    node = resolve(node);
    while (node->childCount() > 0) DeleteNode(node->child(node->childCount() - 1));
}

void NavTree::forgetNodes(TreeNode* node) {
    // Must run while the nodes still exist and hang in the tree, because IsInside climbs their
    // parent pointers. selected_ is not handled here; DeleteNode has moved it before.
    auto within = [node](TreeNode* n) { return n && (n == node || IsInside(node, n)); };
    for (TreeNode** anchor : {&root_, &lineInfo_, &towers_, &fittings_, &terrain_, &earthwork_, &transport_,
                              &zcbList_, &qfbList_, &estimate_})
        if (within(*anchor)) *anchor = nullptr;
    // Goes through the setter so that the observer hears of it too.
    if (within(dropHighlight_)) SetDropHighlight(nullptr);
    TreeDragState::current().forgetNodes(node);
}

void NavTree::DeleteNode(TreeNode* node) {
    // The order matters: the selection moves away first, then stored pointers are cleared, then
    // the node is taken out, and its memory goes last.
    if (!node || !node->parent_ || node == top_.get()) return;
    TreeNode* parent = node->parent_;
    if (selected_ && (selected_ == node || IsInside(node, selected_))) {
        // As the tree control does: the selection moves to the node that takes its place, the
        // one after it, else the one before, else the parent.
        TreeNode* next = parent->child(node->row() + 1);
        if (!next) next = parent->child(node->row() - 1);
        // The top node cannot be selected, so when the last node directly below it goes, the
        // selection becomes empty.
        if (!next && parent != top_.get()) next = parent;
        SelectNode(next);
        // The selection's effects may have deleted the node already.
        if (!stillHolds(parent, node)) return;
    }
    forgetNodes(node);
    // Read only now, because the selection's effects may have moved the node to another row.
    const int row = node->row();
    if (observer_ && resetting_ == 0) observer_->beginRemove(parent, row, row);
    // Moved out rather than erased in place, so the subtree stays alive until the observer has
    // been told that the removal is finished.
    std::unique_ptr<TreeNode> removed = std::move(parent->children_[std::size_t(row)]);
    parent->children_.erase(parent->children_.begin() + row);
    for (int i = row; i < parent->childCount(); ++i) parent->children_[std::size_t(i)]->row_ = i;
    if (observer_ && resetting_ == 0) observer_->endRemove();
    // A deep subtree goes without recursion.
    std::vector<std::unique_ptr<TreeNode>> pending;
    pending.push_back(std::move(removed));
    while (!pending.empty()) {
        std::unique_ptr<TreeNode> at = std::move(pending.back());
        pending.pop_back();
        // The children are taken over before their parent is destroyed, so each destructor finds
        // only empty pointers and does not descend.
        for (auto& child : at->children_) pending.push_back(std::move(child));
    }
}

bool NavTree::stillHolds(const TreeNode* parent, const TreeNode* node) {
    // Compares addresses only and never looks into the node, which may already be destroyed.
    for (const auto& child : parent->children_)
        if (child.get() == node) return true;
    return false;
}

TreeNode* NavTree::FindChildByKey(int keyKind, int key, TreeNode* parent) const {
    parent = resolve(parent);
    for (const auto& child : parent->children_) {
        int childKey = 0;
        // Children whose record has no key of this kind are passed over, so a search for 0 does
        // not hit them through the starting value.
        if (recordKey(child->record_, keyKind, &childKey) && childKey == key) return child.get();
    }
    return nullptr;
}

TreeNode* NavTree::FindNodeByRecord(const Record* record) const {
    if (!record) return nullptr;
    // Searches the whole tree, unlike the methods by key, which look at direct children only.
    std::vector<TreeNode*> pending{top_.get()};
    while (!pending.empty()) {
        TreeNode* at = pending.back();
        pending.pop_back();
        if (at->record_ == record) return at;
        for (auto& child : at->children_) pending.push_back(child.get());
    }
    return nullptr;
}

// Projects answer with their project key, items, tables and schemes with their record key; for
// anchors and null the result is -1.
int NavTree::GetNodeKey(const TreeNode* node) const {
    if (!node) return -1;
    int key = -1;
    if (isProjectType(node->image_)) return recordKey(node->record_, KEY_PROJECT, &key) ? key : -1;
    if (isItemType(node->image_) || node->image_ == NODE_ZCB || node->image_ == NODE_QFB)
        return recordKey(node->record_, KEY_RECORD, &key) ? key : -1;
    return -1;
}

std::string NavTree::GetNodeFormat(const TreeNode* node) const {
    return node ? std::string(nodeFormat(node->image_)) : std::string();
}

bool NavTree::IsChildNode(const TreeNode* first, const TreeNode* second) {
    return first && second && second->parent_ == first;
}

bool NavTree::IsInside(const TreeNode* ancestor, const TreeNode* node) {
    if (!ancestor || !node) return false;
    // Starts at the parent, so a node is not inside itself; callers that mean the node as well
    // compare it separately.
    for (const TreeNode* at = node->parent_; at; at = at->parent_)
        if (at == ancestor) return true;
    return false;
}

void NavTree::Expand(TreeNode* node) {
    if (!node || node->expanded_) return;
    node->expanded_ = true;
    if (observer_ && resetting_ == 0) observer_->nodeExpanded(node);
}

void NavTree::setExpandedFlag(TreeNode* node, bool expanded) {
    // Sets the flag without telling the observer, unlike Expand.
    if (node) node->expanded_ = expanded;
}

// ---------------------------------------------------------------- selection

void NavTree::SelectNode(TreeNode* node) {
    // Choosing the selected node again does nothing, so onSelchanged does not run twice for it.
    // Null is allowed and empties the selection, leaving the document's current records as they
    // are.
    if (node == selected_ || node == top_.get()) return;
    TreeNode* previous = selected_;
    // Set before the notices go out, so code called from them already sees the new selection.
    selected_ = node;
    if (observer_) observer_->selectionMoved(previous, node);
    if (!node) return;
    // The document comes first, so that onSelchanged finds the current record already switched.
    if (doc_) applyNodeSelection(*doc_, *node);
    onSelchanged(node);
}

void applyNodeSelection(CVordDoc& doc, const TreeNode& node) {
    // Only the pointer for the node's own kind changes: choosing a scheme sets m_pCurQfb and
    // leaves m_pCurXm on the last item, so this flag tells whether an item is the selected node.
    doc.m_bItemNodeSelected = false;
    const int type = node.image();
    if (type == NODE_ZCB) {
        doc.m_pCurZcb = node.recordAs<Zcb>();
    } else if (type == NODE_QFB) {
        doc.m_pCurQfb = node.recordAs<qfb>();
    } else if (isProjectType(type)) {
        doc.m_pCurZxm = node.recordAs<zxm>();
    } else if (isItemType(type)) {
        doc.m_bItemNodeSelected = true;
        doc.m_pCurXm = node.recordAs<xm>();
    }
}

// ---------------------------------------------------------------- drag and drop

bool NavTree::CanDrag(const TreeNode* node) const {
    if (!node || node == top_.get()) return false;
    // The fixed nodes of the tree stay where they are; anchors that were not built are null and
    // match no node.
    for (const TreeNode* anchor : {root_, lineInfo_, towers_, fittings_, terrain_, earthwork_, transport_, zcbList_,
                                   qfbList_, estimate_})
        if (node == anchor) return false;
    return true;
}

bool NavTree::CanDropNode(int draggedType, const TreeNode* dragged, const TreeNode* target) const {
    // With a null `dragged` the checks of position fall away and the types alone decide.
    if (!target || target == top_.get() || target == dragged) return false;
    // Below its direct children a node would be dropped into the subtree it takes along.
    if (dragged && IsInside(dragged, target) && !IsChildNode(dragged, target)) return false;
    // When A holds B and B holds C, dragging A onto B gets as far as this test of types, while C
    // has been refused above.
    return canDropNodeType(draggedType, target->image_);
}

bool NavTree::CanDropData(std::string_view format, const TreeNode* target, const TreeNode* rowsOwner) const {
    // Rows go only onto a node without children, and not back onto the node they come from.
    if (!target || target == top_.get() || target == rowsOwner || target->childCount() > 0) return false;
    const std::string_view wanted = rowFormatFor(target->image_);
    // A node type that takes no rows has an empty format, which must not count as a match for an
    // empty one passed in.
    return !wanted.empty() && wanted == format;
}

void NavTree::SetDropHighlight(TreeNode* node) {
    // A drag that stays over the same node sends no further notices. Null removes the highlight.
    if (node == dropHighlight_) return;
    TreeNode* previous = dropHighlight_;
    dropHighlight_ = node;
    if (observer_) observer_->dropHighlightMoved(previous, node);
}

}  // namespace lumo::shell
