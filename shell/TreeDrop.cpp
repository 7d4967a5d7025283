/*
 * Decides what a drag over the navigation tree may do and carries out the drop on document and
 * tree together. TreeDragState remembers the source across the drag, dragOverEffect() and
 * dropEffectFor() turn it into an effect, and dropOnTree() picks a handler by the payload's
 * format. Each handler decodes the payload into new objects, checks the target, inserts record and
 * node, and sends the hint. A move is an insertion followed by deletion of the original, so a
 * refused drop leaves the original in place. Some refusals put a text in the outcome's message,
 * others return it unchanged.
 */
#include "shell/TreeDrop.h"

#include <exception>
#include <memory>

#include "model/Archive.h"
#include "model/RecordTransfer.h"
#include "model/VordDoc.h"
#include "shell/NavTree.h"

namespace lumo::shell {

// ---------------------------------------------------------------- the drag state

TreeDragState& TreeDragState::current() {
    // One state for the whole process, so a tree can recognise a node dragged from another tree's
    // window.
    static TreeDragState state;
    return state;
}

void TreeDragState::beginTreeDrag(NavTree* tree, TreeNode* node) {
    // Clearing first drops the tree and selection entered during an earlier drag.
    clear();
    treeDrag_ = true;
    sourceTree_ = tree;
    dragged_ = node;
}

void TreeDragState::beginRowDrag(NavTree* tree, TreeNode* selected) {
    // After the reset treeDrag_ is not set here, which is what separates a drag of rows from a
    // drag of a node; dragged_ is then just the node selected in the source tree.
    clear();
    sourceTree_ = tree;
    dragged_ = selected;
}

void TreeDragState::enter(NavTree* tree, TreeNode* selected) {
    enteredTree_ = tree;
    selectedAtEnter_ = selected;
}

void TreeDragState::clear() {
    // Resetting by assignment covers fields added later too; lastDrop_ alone has to outlive the
    // drag and is carried over.
    const int last = lastDrop_;
    *this = TreeDragState();
    lastDrop_ = last;
}

void TreeDragState::forgetTree(const NavTree* tree) {
    // Source and entered tree are tested separately because they may be the same tree. The node
    // pointers belong to their tree and are dropped with it, or they would dangle.
    if (sourceTree_ == tree) {
        sourceTree_ = nullptr;
        dragged_ = nullptr;
    }
    if (enteredTree_ == tree) {
        enteredTree_ = nullptr;
        selectedAtEnter_ = nullptr;
    }
}

void TreeDragState::forgetNodes(const TreeNode* subtree) {
    // A node counts when it is the subtree's root or lies below it. Call this while the nodes
    // still exist, since the test compares through them.
    auto within = [subtree](const TreeNode* n) { return n && (n == subtree || NavTree::IsInside(subtree, n)); };
    if (within(dragged_)) dragged_ = nullptr;
    if (within(selectedAtEnter_)) selectedAtEnter_ = nullptr;
}

// ---------------------------------------------------------------- effects

TreeDropEffect dragOverEffect(const NavTree& tree, const TreeNode* target, std::string_view format,
                              const TreeDragState& state) {
    if (!target) return TreeDropEffect::None;
    if (state.isTreeDrag()) {
        const TreeNode* dragged = state.draggedNode();
        if (!dragged) return TreeDropEffect::None;
        const bool sameTree = state.sourceTree() == &tree;
        // A node from another tree is passed as null, leaving its image number as the only thing
        // the target is tested against.
        if (!tree.CanDropNode(dragged->image(), sameTree ? dragged : nullptr, target)) return TreeDropEffect::None;
        if (!sameTree) return TreeDropEffect::Copy;
        if (isItemType(target->image()) && NavTree::IsChildNode(dragged, target)) return TreeDropEffect::Copy;
        return TreeDropEffect::Move;
    }
    // A node no tree of this process drags comes from the tree of another running copy of the
    // program: its format says what it is, and it is taken as from another tree, a copy.
    if (const int type = recordTypeOfFormat(format); type >= 0)
        return tree.CanDropNode(type, nullptr, target) ? TreeDropEffect::Copy : TreeDropEffect::None;
    return tree.CanDropData(format, target, state.draggedNode()) ? TreeDropEffect::Copy : TreeDropEffect::None;
}

// Gives the effect for a drop, Move or Copy but never None, so it does not say whether the target
// accepts the data; dragOverEffect() answers that. A move needs the source to be this same tree.
TreeDropEffect dropEffectFor(const NavTree& tree, const TreeNode* target, const TreeDragState& state) {
    if (state.isTreeDrag() && state.sourceTree() == &tree && state.draggedNode() &&
        !NavTree::IsChildNode(state.draggedNode(), target))
        return TreeDropEffect::Move;
    return TreeDropEffect::Copy;
}

// ---------------------------------------------------------------- the drop

namespace {

using Notify = std::function<void(const ChangeHint&)>;

// The payload read whole, or the format's failure message with the reason.
template <class T>
std::unique_ptr<T> readPayload(std::string_view format, std::string_view bytes, const char* failure,
                               std::string& message) {
    const TransferFormat* known = findTransferFormat(format);
    try {
        // Thrown inside the try so that an unknown format and a decoding error end in the same
        // two-line message, the failure text followed by the reason.
        if (!known) throw TransferError("未知的格式。");
        std::unique_ptr<Record> read = DataTransfer::decode(*known, bytes);
        if (!read || !read->isA(T::classInfo)) throw TransferError("数据不是所需的记录。");
        // The class was checked just above, which is what makes the static_cast valid; release()
        // hands the one object over to the typed owner.
        return std::unique_ptr<T>(static_cast<T*>(read.release()));
    } catch (const std::exception& error) {
        message = std::string(failure) + "\n" + error.what();
        return nullptr;
    }
}

template <class T>
T* findById(const ObjArray<T>& array, int id) {
    // Null entries are skipped, and of several records with the same id the first is returned.
    for (std::size_t i = 0; i < array.size(); ++i)
        if (T* record = array.at(i); record && record->id == id) return record;
    return nullptr;
}

template <class T>
void deleteFromDocument(CVordDoc& doc, NavTree& tree, ObjArray<T>& array, T* record, const Notify& notify) {
    // A copy has no original, so it passes null and nothing is deleted.
    if (!record) return;
    // The node goes first: the document's hint must not find a node of the record.
    tree.DeleteNode(tree.FindNodeByRecord(record));
    // Looked up only now, because inserting the new record may have shifted the original's index.
    const int index = array.indexOf(record);
    if (index >= 0) doc.DeleteRecord(array, index, notify);
}

void announce(const Notify& notify, const ChangeHint& hint) {
    if (notify) notify(hint);
}

// A material table or a fee scheme: dropped on its list anchor (appended) or on one of its
// kind (placed after it).
template <class T>
TreeDropOutcome dropTable(CVordDoc& doc, NavTree& tree, TreeNode* target, std::string_view format,
                          std::string_view bytes, TreeDropEffect effect, const Notify& notify, ObjArray<T>& array,
                          int& nextId, int listType, int nodeType, const char* failure, const char* onList,
                          const char* wrongTarget) {
    TreeDropOutcome out;
    std::unique_ptr<T> table = readPayload<T>(format, bytes, failure, out.message);
    if (!table) return out;
    if (target->image() != listType && target->image() != nodeType) {
        out.message = wrongTarget;
        return out;
    }
    const int key = tree.GetNodeKey(target);
    T* original = nullptr;
    if (effect == TreeDropEffect::Move) {
        // The same id means the table was dropped on itself. This is tested for a move only; a
        // copy onto its own node is allowed and lands after it.
        if (table->id == key) {
            out.message = "same windows ID==IDs";
            return out;
        }
        if (target->image() == listType) {
            out.message = onList;
            return out;
        }
        original = findById(array, table->id);
    }
    // A copy, or a move whose original is not in the document, takes a new id.
    if (!original) table->id = nextId++;
    // Kept as a plain pointer, since the unique_ptr is empty once the array has taken the table.
    T* placed = table.get();
    TreeNode* node = nullptr;
    if (target->image() == listType) {
        array.add(std::move(table));
        node = tree.AddChildNode(placed, placed->mc, nodeType, target);
    } else {
        // With the target at index 1 the table goes in at 2. A target record that is not in the
        // array gives -1, and the table is appended.
        const int after = array.indexOf(target->record());
        array.insert(after < 0 ? array.size() : std::size_t(after + 1), std::move(table));
        node = tree.InsertSiblingNode(placed, placed->mc, nodeType, target, true);
    }
    tree.SelectNode(node);
    announce(notify, ChangeHint::added(placed, &array));
    // Runs last. Until then a moved table and its original share one id in the array, so the
    // original is followed by pointer and not searched for again.
    deleteFromDocument(doc, tree, array, original, notify);
    out.changed = true;
    out.placed = node;
    return out;
}

TreeDropOutcome dropProject(CVordDoc& doc, NavTree& tree, TreeNode* target, std::string_view format,
                            std::string_view bytes, TreeDropEffect effect, const Notify& notify) {
    TreeDropOutcome out;
    std::unique_ptr<zxm> project = readPayload<zxm>(format, bytes, "Drop failed", out.message);
    if (!project) return out;
    const int key = tree.GetNodeKey(target);
    zxm* original = nullptr;
    if (effect == TreeDropEffect::Move) {
        if (project->id == key) {
            out.message = "ID==IDs";
            return out;
        }
        // A move onto the estimate node is refused without a message; a copy dropped there is
        // appended.
        if (target->image() == NODE_ESTIMATE) return out;
        original = findById(doc.ZXMArray, project->id);
    }
    // The payload was read into a new object: a move places it as it is, with its ids; a copy
    // takes new ids throughout.
    std::unique_ptr<zxm> placedOwner =
        original ? std::move(project) : std::make_unique<zxm>(&doc.m_nNextZxmId, &doc.m_nNextXmId, &doc.m_nNextDeId,
                                                              project.get());
    // Taken before the array becomes the owner; the tree node and the hint both need the record
    // afterwards.
    zxm* placed = placedOwner.get();
    TreeNode* node = nullptr;
    if (isProjectType(target->image())) {
        const int after = doc.ZXMArray.indexOf(target->record());
        doc.ZXMArray.insert(after < 0 ? doc.ZXMArray.size() : std::size_t(after + 1), std::move(placedOwner));
        node = tree.InsertSiblingNode(placed, projectLabel(*placed), projectImage(*placed), target, true);
    } else {
        // Any target that is not a project leads here, and the project goes to the end below the
        // estimate node. That node is fetched before the array is touched, so a tree without one
        // leaves the document unchanged.
        TreeNode* estimate = tree.estimateNode();
        if (!estimate) return out;
        doc.ZXMArray.add(std::move(placedOwner));
        node = tree.AddChildNode(placed, projectLabel(*placed), projectImage(*placed), estimate);
    }
    // Adds the nodes for the project's contents, so the project's own node must exist first.
    tree.AddZxmNodes(node, *placed);
    tree.SelectNode(node);
    announce(notify, ChangeHint::added(placed, &doc.ZXMArray));
    deleteFromDocument(doc, tree, doc.ZXMArray, original, notify);
    out.changed = true;
    out.placed = node;
    return out;
}

// The item list that holds the items of a project or item node; null for another node.
ObjArray<xm>* itemListOf(const TreeNode* node) {
    if (!node) return nullptr;
    if (zxm* project = node->recordAs<zxm>()) return &project->Axm.items;
    if (xm* item = node->recordAs<xm>()) return &item->Axm.items;
    return nullptr;
}

TreeDropOutcome dropItem(CVordDoc& doc, NavTree& tree, TreeNode* target, std::string_view format,
                         std::string_view bytes, TreeDropEffect effect, TreeNode* dragged, const Notify& notify) {
    TreeDropOutcome out;
    std::unique_ptr<xm> item = readPayload<xm>(format, bytes, "MY_XM Drop failed", out.message);
    if (!item) return out;
    ObjArray<xm>* oldList = nullptr;
    xm* original = nullptr;
    // Items are matched by the dragged node, not by id as tables and projects are. A move that
    // comes without a dragged node is carried out as a copy with new ids.
    if (effect == TreeDropEffect::Move && dragged) {
        if (target == dragged) {
            out.message = "CTreeDropTarget::m_hItem==hSel";
            return out;
        }
        if (target == dragged->parent()) {
            out.message = "hSel==hOldParnet";
            return out;
        }
        // The original is deleted with its whole subtree at the end, so an item placed inside it
        // would be lost too.
        if (NavTree::IsInside(dragged, target)) {
            out.message = "不能把项目移到它自己的子项目之下。";
            return out;
        }
        oldList = itemListOf(dragged->parent());
        if (!oldList) return out;
        original = dragged->recordAs<xm>();
        // All checks on the source come before the first change, so a refusal here leaves both
        // lists as they were.
        if (!original || oldList->indexOf(original) < 0) return out;
    }
    std::unique_ptr<xm> placedOwner =
        original ? std::move(item) : std::make_unique<xm>(&doc.m_nNextXmId, &doc.m_nNextDeId, item.get());
    xm* placed = placedOwner.get();
    ObjArray<xm>* list = nullptr;
    TreeNode* node = nullptr;
    if (isProjectType(target->image())) {
        list = itemListOf(target);
        if (!list) return out;
        list->add(std::move(placedOwner));
        node = tree.AddChildNode(placed, itemLabel(*placed), itemImage(*placed), target);
    } else if (isItemType(target->image())) {
        // The target is to be the sibling before the new item, so the list is that of the target's
        // parent. Unlike a table, an item whose target is not found in the list is not appended
        // but refused.
        list = itemListOf(target->parent());
        const int after = list ? list->indexOf(target->record()) : -1;
        if (after < 0) return out;
        list->insert(std::size_t(after + 1), std::move(placedOwner));
        node = tree.InsertSiblingNode(placed, itemLabel(*placed), itemImage(*placed), target, true);
    } else {
        return out;
    }
    tree.AddXmNodes(node, *placed);
    tree.SelectNode(node);
    announce(notify, ChangeHint::added(placed, list));
    // The index is asked for after the insertion: moving the item at 3 behind the one at 0 of the
    // same list puts the new one at 1 and pushes the original to 4. The node is deleted before the
    // record, as in deleteFromDocument().
    if (original) {
        tree.DeleteNode(dragged);
        doc.DeleteRecord(*oldList, oldList->indexOf(original), notify);
    }
    out.changed = true;
    out.placed = node;
    return out;
}

TreeDropOutcome dropFeeRows(NavTree& tree, TreeNode* target, std::string_view format, std::string_view bytes,
                            const Notify& notify) {
    // Rows are copied whatever the effect was; the handler does not receive it and leaves the
    // source rows alone.
    TreeDropOutcome out;
    qfb* scheme = target->image() == NODE_QFB ? target->recordAs<qfb>() : nullptr;
    if (!scheme) return out;
    std::unique_ptr<qfb> rows = readPayload<qfb>(format, bytes, "MY_QFBARRAY Drop failed", out.message);
    if (!rows) return out;
    // The count before adding is the index of the first new row: a scheme with 5 rows that takes 2
    // reports 5, and the new rows are 5 and 6.
    const int first = scheme->Aqf.count();
    rows->Aqf.forEach([scheme](qf& row) { scheme->Aqf.add(std::make_unique<qf>(&row)); });
    // A payload without rows changes nothing, so no hint is sent and the document is not marked
    // modified.
    if (scheme->Aqf.count() == first) return out;
    announce(notify, ChangeHint::changed(scheme));
    (void)tree;
    out.changed = true;
    out.rowsTarget = target;
    out.firstRow = first;
    return out;
}

TreeDropOutcome dropNormRows(CVordDoc& doc, TreeNode* target, std::string_view format, std::string_view bytes,
                             const Notify& notify) {
    TreeDropOutcome out;
    xm* item = isItemType(target->image()) ? target->recordAs<xm>() : nullptr;
    if (!item) return out;
    std::unique_ptr<xm> rows = readPayload<xm>(format, bytes, "MY_DEARRAY Drop failed", out.message);
    if (!rows) return out;
    const int first = item->Ade.count();
    // Each row takes the next id of the document: with the counter at 10, two rows get 10 and 11
    // and the counter ends at 12.
    rows->Ade.forEach([&](de& row) { item->Ade.add(std::make_unique<de>(doc.m_nNextDeId++, &row)); });
    if (item->Ade.count() == first) return out;
    announce(notify, ChangeHint::changed(item));
    out.changed = true;
    out.rowsTarget = target;
    out.firstRow = first;
    return out;
}

TreeDropOutcome dropMaterialRows(TreeNode* target, std::string_view format, std::string_view bytes,
                                 const Notify& notify) {
    TreeDropOutcome out;
    Zcb* table = target->image() == NODE_ZCB ? target->recordAs<Zcb>() : nullptr;
    if (!table) return out;
    std::unique_ptr<Zcb> rows = readPayload<Zcb>(format, bytes, "MY_ZCARRAY Drop failed", out.message);
    if (!rows) return out;
    const int first = table->Azc.count();
    // Runs by index because j also picks the quantity in the payload's columns. A null row is
    // skipped but still counted in j, so j can run ahead of the number of rows added.
    for (int j = 0; j < rows->Azc.count(); ++j) {
        const Zc* row = rows->Azc.at(j);
        if (!row) continue;
        // The row's quantity per base goes into each column at the row's own index; a column
        // shorter than the rows (from a file) is filled up with 0 first.
        const std::size_t index = table->Azc.size();
        table->Azc.add(std::make_unique<Zc>(row));
        for (int k = 0; k < table->Adj.count(); ++k) {
            Dj* column = table->Adj.at(k);
            if (!column) continue;
            // Columns are matched by position, not by name. Payload columns beyond those of the
            // target table are ignored, and a null one gives the quantity 0.
            const Dj* from = rows->Adj.at(k);
            const float quantity = from ? float(from->quantity(j)) : 0.0f;
            if (column->djsl.size() > index) {
                column->djsl[index] = quantity;
            } else {
                // With the new row at index 4 and a column of 2 values, two zeros are added first
                // and the quantity then lands at 4.
                column->djsl.resize(index, 0.0f);
                column->djsl.push_back(quantity);
            }
        }
    }
    if (table->Azc.count() == first) return out;
    // Has to come before the hint, so that whoever handles it reads totals that include the new
    // rows.
    table->KeepTotals();  // the table's totals count the new rows, as its window shows them
    announce(notify, ChangeHint::changed(table));
    out.changed = true;
    out.rowsTarget = target;
    out.firstRow = first;
    return out;
}

}  // namespace

TreeDropOutcome dropOnTree(CVordDoc& doc, NavTree& tree, TreeNode* target, std::string_view format,
                           std::string_view bytes, TreeDropEffect effect, TreeNode* dragged, const Notify& notify) {
    // Without a target or an effect the outcome stays unchanged; the handlers rely on this and use
    // target without testing it.
    TreeDropOutcome out;
    if (!target || effect == TreeDropEffect::None) return out;
    namespace F = TransferFormats;
    // The two table formats share one handler and differ in array, id counter, node types and
    // messages. Only the item handler needs the dragged node. A format not named here falls
    // through with nothing changed.
    if (format == F::kMaterialTable)
        out = dropTable(doc, tree, target, format, bytes, effect, notify, doc.m_aZcb, doc.m_nNextZcbId, NODE_ZCB_LIST,
                        NODE_ZCB, "MY_ZCB Drop failed", "same windows iImage==8", "iImage!=8 and iImage!=10");
    else if (format == F::kFeeScheme)
        out = dropTable(doc, tree, target, format, bytes, effect, notify, doc.m_aQfb, doc.m_nNextQfbId, NODE_QFB_LIST,
                        NODE_QFB, "MY_QFB Drop failed", "same windows iImage==22", "iImage!=22 and iImage!=24");
    else if (format == F::kProject)
        out = dropProject(doc, tree, target, format, bytes, effect, notify);
    else if (format == F::kItem)
        out = dropItem(doc, tree, target, format, bytes, effect, dragged, notify);
    else if (format == F::kFeeRows)
        out = dropFeeRows(tree, target, format, bytes, notify);
    else if (format == F::kNormRows)
        out = dropNormRows(doc, target, format, bytes, notify);
    else if (format == F::kMaterialRows)
        out = dropMaterialRows(target, format, bytes, notify);
    // "Lumo_gt", "Lumo_tsfb", "Lumo_zlyslb" and "Lumo_dxxs" are known and carry nothing here.
    if (out.changed) doc.SetModifiedFlag(true);
    return out;
}

}  // namespace lumo::shell
