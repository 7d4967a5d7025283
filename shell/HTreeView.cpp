/*
 * Puts the budget's node tree on screen through Qt's item views and carries the user's gestures
 * back to it. The model sits between the two: as the tree's observer it turns node changes into
 * model signals, while the view's signals for a new current row or an expanded branch call back
 * into the tree. A shared syncing flag stops one direction from echoing into the other. A drag
 * started here leaves its source in TreeDragState; the drop target reads that state, lets the tree
 * carry out the drop, and clears it afterwards. Records removed elsewhere arrive as change hints
 * and take their nodes along.
 */
#include "shell/HTreeView.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCursor>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

#include "fw/RecordDrag.h"
#include "fw/UiService.h"
#include "model/VordDoc.h"
#include "res/NodeImages.h"
#include "shell/BudgetDocument.h"
#include "shell/ChildFrame.h"
#include "shell/MainFrame.h"
#include "shell/SwitcherBar.h"

namespace lumo::shell {

// ---------------------------------------------------------------- the model

// The tree's nodes as Qt's item views see them: an index points at its node.
class NavTreeModel : public QAbstractItemModel, public NavTreeObserver {
public:
    NavTreeModel(HTreeView& owner, QTreeView& view) : QAbstractItemModel(&owner), owner_(owner), view_(view) {}

    // An invalid index stands for the hidden top node, as Qt uses it for the parent of the first
    // level. So index() and rowCount() need no special case for that level.
    TreeNode* node(const QModelIndex& index) const {
        return index.isValid() ? static_cast<TreeNode*>(index.internalPointer()) : owner_.top();
    }
    // The inverse of node(). The top node, null and a node without a parent give the invalid
    // index, and the row is asked of the node anew, so it fits its present place among its
    // siblings.
    QModelIndex indexOf(TreeNode* node) const {
        if (!node || node == owner_.top() || !node->parent()) return {};
        return createIndex(node->row(), 0, node);
    }

    QModelIndex index(int row, int column, const QModelIndex& parent) const override {
        TreeNode* child = column == 0 ? node(parent)->child(row) : nullptr;
        return child ? createIndex(row, 0, child) : QModelIndex();
    }
    QModelIndex parent(const QModelIndex& index) const override {
        if (!index.isValid()) return {};
        // A first-level node has the top as its parent, for which indexOf() gives the invalid
        // index Qt expects there.
        return indexOf(node(index)->parent());
    }
    int rowCount(const QModelIndex& parent) const override {
        // By Qt's convention children hang on column 0, so an index of a later column reports
        // none.
        return parent.column() > 0 ? 0 : node(parent)->childCount();
    }
    int columnCount(const QModelIndex&) const override { return 1; }
    QVariant data(const QModelIndex& index, int role) const override {
        TreeNode* n = index.isValid() ? node(index) : nullptr;
        if (!n) return {};
        switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return QString::fromStdString(n->text());
        case Qt::DecorationRole:
            // The icon depends on the tree's selection, which is why selectionMoved() has to
            // announce both the old and the new node as changed.
            return res::nodeIcon(n == owner_.selected() ? n->selectedImage() : n->image());
        case Qt::BackgroundRole:
            if (n == owner_.dropHighlight()) return view_.palette().brush(QPalette::Highlight);
            return {};
        case Qt::ForegroundRole:
            if (n == owner_.dropHighlight()) return view_.palette().brush(QPalette::HighlightedText);
            return {};
        default:
            return {};
        }
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    // ---- what the tree tells
    void beginInsert(TreeNode* parent, int first, int last) override { beginInsertRows(indexOf(parent), first, last); }
    // Qt needs the begin call before the nodes change and the end call after it. The range is
    // inclusive: two nodes put in at row 3 are announced as first 3, last 4.
    void endInsert() override { endInsertRows(); }
    void beginRemove(TreeNode* parent, int first, int last) override { beginRemoveRows(indexOf(parent), first, last); }
    void endRemove() override { endRemoveRows(); }
    void beginReset() override { beginResetModel(); }
    // A reset makes the view forget its open branches and its current row. Both are put back from
    // the nodes, with syncing_ set so that the view's signals are not taken for actions of the
    // user.
    void endReset() override {
        endResetModel();
        syncing_ = true;
        expandFlagged(owner_.top());
        view_.setCurrentIndex(indexOf(owner_.selected()));
        syncing_ = false;
    }
    void nodeChanged(TreeNode* node) override { changed(node); }
    void nodeExpanded(TreeNode* node) override {
        syncing_ = true;
        view_.expand(indexOf(node));
        syncing_ = false;
    }
    // The tree has already made the selection when this runs. Without syncing_, moving the current
    // row would call SelectNode() a second time. Either node may be null: changed() then finds no
    // valid index and does nothing.
    void selectionMoved(TreeNode* previous, TreeNode* now) override {
        syncing_ = true;
        view_.setCurrentIndex(indexOf(now));
        if (now) view_.scrollTo(indexOf(now));
        syncing_ = false;
        changed(previous);
        changed(now);
    }
    // The highlight colours come from data(), so the node that loses the highlight must be
    // repainted as well as the one that gains it.
    void dropHighlightMoved(TreeNode* previous, TreeNode* now) override {
        changed(previous);
        changed(now);
    }

    bool syncing() const { return syncing_; }

private:
    void changed(TreeNode* node) {
        const QModelIndex index = indexOf(node);
        if (index.isValid()) emit dataChanged(index, index);
    }
    // Opens in the view what the nodes have flagged as expanded, using a stack instead of
    // recursion. The walk stops at a node that is not flagged, so an expanded node below a closed
    // one stays closed in the view. This holds for the top too: unless it is flagged, nothing is
    // opened.
    void expandFlagged(TreeNode* node) {
        std::vector<TreeNode*> pending{node};
        while (!pending.empty()) {
            TreeNode* at = pending.back();
            pending.pop_back();
            if (!at->isExpanded()) continue;
            if (at != owner_.top()) view_.expand(indexOf(at));
            for (int i = 0; i < at->childCount(); ++i) pending.push_back(at->child(i));
        }
    }

    HTreeView& owner_;
    QTreeView& view_;
    // True while the model itself moves the view. The handlers for currentChanged and expanded,
    // connected in the HTreeView constructor, do nothing during that time.
    bool syncing_ = false;
};

// ---------------------------------------------------------------- the tree widget

namespace {

// The tree control: a drag of a node starts when the mouse moves far enough with the left
// button held on it; the item view's own drag and drop is not used.
class NavTreeWidget : public QTreeView {
public:
    NavTreeWidget(HTreeView& owner, QWidget* parent) : QTreeView(parent), owner_(owner) {}

protected:
    void mousePressEvent(QMouseEvent* event) override {
        // Kept as a persistent index: a node deleted before the mouse moves is forgotten.
        pressed_ = event->button() == Qt::LeftButton ? QPersistentModelIndex(indexAt(event->position().toPoint()))
                                                     : QPersistentModelIndex();
        // Kept in viewport coordinates, the same as the positions that mouseMoveEvent() compares
        // with it.
        pressAt_ = event->position().toPoint();
        // A right press does not reach QTreeView, so it leaves the selection alone: the box shows
        // the selected node, which need not be the one under the mouse.
        if (event->button() == Qt::RightButton) {
            event->accept();
            owner_.OnRclick();
            return;
        }
        QTreeView::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        // The distance is the horizontal and vertical way added up. With a start distance of 10, a
        // move of 6 right and 4 down begins the drag, and one of 5 and 4 does not yet.
        if (pressed_.isValid() && (event->buttons() & Qt::LeftButton) &&
            (event->position().toPoint() - pressAt_).manhattanLength() >= QApplication::startDragDistance()) {
            auto* node = static_cast<TreeNode*>(pressed_.internalPointer());
            // Forgotten before the drag starts, because the drag runs until the button is
            // released. Otherwise a later move could start it again, or a release could count as a
            // click.
            pressed_ = QPersistentModelIndex();
            owner_.OnBegindrag(node);
            return;
        }
        QTreeView::mouseMoveEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Read before it is cleared. It is no longer valid when the press became a drag, hit no
        // node, or its node has been deleted since; none of these counts as a click.
        const bool click = pressed_.isValid();
        pressed_ = QPersistentModelIndex();
        QTreeView::mouseReleaseEvent(event);
        if (click) owner_.OnClick();
    }

private:
    HTreeView& owner_;
    QPersistentModelIndex pressed_;
    QPoint pressAt_;
};

fw::DropEffect toFw(TreeDropEffect effect) {
    switch (effect) {
    case TreeDropEffect::Copy: return fw::DropEffect::Copy;
    case TreeDropEffect::Move: return fw::DropEffect::Move;
    default: return fw::DropEffect::None;
    }
}

// How near an edge the cursor scrolls the tree while it drags over it.
constexpr int kScrollMargin = 10;

}  // namespace

// ---------------------------------------------------------------- the view

HTreeView::HTreeView(QWidget* parent)
    : fw::ViewBase(parent), view_(new NavTreeWidget(*this, this)), dropTarget_(*this) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    view_->setHeaderHidden(true);
    view_->setRootIsDecorated(true);
    view_->setUniformRowHeights(true);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setIconSize(QSize(16, 16));
    // NavTreeWidget starts drags itself through OnBegindrag(), so Qt's own must stay off.
    view_->setDragEnabled(false);
    // The column grows with its contents and is not stretched to the pane, so long captions can be
    // reached with the horizontal scroll bar, which dragOver() also moves.
    view_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    view_->header()->setStretchLastSection(false);
    model_ = new NavTreeModel(*this, *view_);
    view_->setModel(model_);
    setObserver(model_);
    setFocusProxy(view_);
    // This must follow setModel(), which gives the view a new selection model; a connection made
    // earlier would hang on the old one.
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& now) {
                if (!model_->syncing()) SelectNode(now.isValid() ? model_->node(now) : nullptr);
            });
    connect(view_, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        if (!model_->syncing()) setExpandedFlag(model_->node(index), true);
    });
    // No syncing check is needed here, since the model expands branches but does not collapse
    // them.
    connect(view_, &QTreeView::collapsed, this,
            [this](const QModelIndex& index) { setExpandedFlag(model_->node(index), false); });
    // Registered on the viewport, so that the drop positions fit nodeAt() and the edge test in
    // dragOver().
    fw::acceptDrops(view_->viewport(), &dropTarget_);
}

HTreeView::~HTreeView() {
    if (CMainFrame* main = CMainFrame::instance()) main->switcherBar().removeWindow(this);
    // The model reads the nodes, which go before the widgets do.
    view_->setModel(nullptr);
    // The NavTree base is destroyed after this body, so it must not keep a pointer to the model
    // deleted next. Left to Qt, the model would go with the widget's children, later than the
    // nodes it points at.
    setObserver(nullptr);
    delete model_;
}

CChildFrame* HTreeView::frame() const { return qobject_cast<CChildFrame*>(documentWindow()); }

BudgetDocument* HTreeView::budget() const { return qobject_cast<BudgetDocument*>(document()); }

TreeNode* HTreeView::nodeAt(QPoint pos) const {
    const QModelIndex index = view_->indexAt(pos);
    return index.isValid() ? model_->node(index) : nullptr;
}

QRect HTreeView::nodeRect(TreeNode* node) const { return view_->visualRect(model_->indexOf(node)); }

void HTreeView::onInitialUpdate() {
    if (CMainFrame* main = CMainFrame::instance()) main->switcherBar().addWindow(this);
    fw::ViewBase::onInitialUpdate();
    BudgetDocument* doc = budget();
    if (!doc) return;
    setVordDoc(&doc->vordDoc());
    // The root names the budget, also after it was saved under another name.
    disconnect(doc, &fw::DocumentBase::titleChanged, this, nullptr);
    // The disconnect above keeps a repeated initial update from connecting this handler twice.
    connect(doc, &fw::DocumentBase::titleChanged, this,
            [this](const QString& title) { SetNodeText(rootNode(), title.toStdString()); });
    // Building needs the document set above. The root is selected last, because that makes the
    // budget window show the view for it.
    InsertRootAndBuild();
    Expand(rootNode());
    SelectNode(rootNode());
}

void HTreeView::onSelchanged(TreeNode* node) {
    // The node is passed on as a reference, so it must not be null here.
    if (CChildFrame* f = frame()) f->showForNode(*node);
}

bool HTreeView::focusNextPrevChild(bool next) {
    CChildFrame* f = frame();
    if (!f) return fw::ViewBase::focusNextPrevChild(next);
    next ? f->onNextPane() : f->onPrevPane();
    // True tells Qt that the key is used up, so the focus does not move a second time.
    return true;
}

void HTreeView::OnClick() {
    if (CChildFrame* f = frame()) f->activateContentPanes();
}

void HTreeView::OnRclick() {
    TreeNode* node = selected();
    const QString text = node ? QString::fromStdString(node->text()) : QString();
    fw::messageBox(QStringLiteral("厂家:%1 编号%2").arg(text).arg(GetNodeKey(node)), QStringLiteral("选择信息"),
                   fw::Buttons::Ok, fw::Icon::None, this);
    if (CChildFrame* f = frame()) f->activateContentPanes();
}

// ---------------------------------------------------------------- keeping up with the document

void HTreeView::onUpdate(fw::ViewBase* sender, const ChangeHint& hint) {
    fw::ViewBase::onUpdate(sender, hint);
    if (hint.kind == ChangeKind::RecordRemoved) removeNodesOf(hint);
}

namespace {

// The array that holds the record of a node: the document's tables, schemes or projects, or
// the item list of the node's parent project or item.
const void* containerOf(const CVordDoc& doc, const TreeNode* node) {
    // The result serves as an identity to compare with the container of a hint. Null means that
    // the node has no record of these kinds or, for an item, no parent that could hold it.
    const Record* record = node->record();
    if (recordCast<Zcb>(record)) return &doc.m_aZcb;
    if (recordCast<qfb>(record)) return &doc.m_aQfb;
    if (recordCast<zxm>(record)) return &doc.ZXMArray;
    if (recordCast<xm>(record) && node->parent()) {
        if (const zxm* project = node->parent()->recordAs<zxm>()) return &project->Axm.items;
        if (const xm* item = node->parent()->recordAs<xm>()) return &item->Axm.items;
    }
    return nullptr;
}

}  // namespace

// Collects the nodes first and deletes them afterwards, so that the walk does not run over a
// changing tree. It does not go below a hit: no collected node lies inside another, and deleting
// one cannot free the next.
void HTreeView::removeNodesOf(const ChangeHint& hint) {
    CVordDoc* doc = vordDoc();
    if (!doc || !rootNode()) return;
    // The nodes of the removed record, or of every record of the emptied array.
    std::vector<TreeNode*> doomed;
    std::vector<TreeNode*> pending{rootNode()};
    while (!pending.empty()) {
        TreeNode* at = pending.back();
        pending.pop_back();
        // A hint with a record matches that record alone; its container counts only without one.
        // The test for a null container matters, since containerOf() also gives null and would
        // otherwise match unrelated nodes.
        const bool hit = at->record() && (hint.record ? at->record() == hint.record
                                                      : hint.container && containerOf(*doc, at) == hint.container);
        if (hit) {
            doomed.push_back(at);
            continue;  // the nodes inside go with it
        }
        for (int i = 0; i < at->childCount(); ++i) pending.push_back(at->child(i));
    }
    if (doomed.empty()) return;
    // A selection inside them moves to a node that stays: the parent of the first one.
    for (TreeNode* node : doomed)
        if (selected() && (selected() == node || IsInside(node, selected()))) {
            // Done while the nodes still exist. The first is first in walk order, and the stack
            // takes later siblings before earlier ones: with hits at rows 1 and 4 of one parent,
            // row 4 comes first.
            SelectNode(doomed.front()->parent());
            break;
        }
    for (TreeNode* node : doomed) DeleteNode(node);
}

// ---------------------------------------------------------------- dragging

void HTreeView::OnBegindrag(TreeNode* node) {
    if (!node) return;
    SelectNode(node);
    // dragging_ stays set while dragRecord() runs, so a second drag cannot start inside the first.
    if (dragging_ || !CanDrag(node)) return;
    CVordDoc* doc = vordDoc();
    const std::string format = GetNodeFormat(node);
    // The record sent is the current object of its kind, which the selection has just set.
    const Record* record = nullptr;
    if (doc) {
        // The node's image tells its kind. An image of no listed kind leaves the record null, and
        // no drag starts.
        if (node->image() == NODE_ZCB) record = doc->m_pCurZcb;
        else if (node->image() == NODE_QFB) record = doc->m_pCurQfb;
        else if (isProjectType(node->image())) record = doc->m_pCurZxm;
        else if (isItemType(node->image())) record = doc->m_pCurXm;
    }
    if (format.empty() || !record) return;
    dragging_ = true;
    SetDropHighlight(node);
    // Must precede dragRecord(): the drop targets read the source tree and node from this state
    // while the drag is still running.
    TreeDragState::current().beginTreeDrag(this, node);
    // The node travels under the mouse as it looks in the tree, held where it was taken.
    const QRect shown = nodeRect(node);
    QPixmap image;
    QPoint hotSpot;
    if (shown.isValid()) {
        image = view_->viewport()->grab(shown);
        const QPoint mouse = view_->viewport()->mapFromGlobal(QCursor::pos()) - shown.topLeft();
        // The mouse has already moved away from the press and may be outside the node, so the
        // point is clamped into the picture: for a node 120 wide, x = 130 becomes 119.
        hotSpot = QPoint(std::clamp(mouse.x(), 0, shown.width() - 1), std::clamp(mouse.y(), 0, shown.height() - 1));
    }
    // The node may be gone when the drag returns (a move deletes it in the drop).
    fw::dragRecord(view_, format, *record, fw::DropEffect::Copy | fw::DropEffect::Move, image, hotSpot);
    // Repeated here although drop() does the same, because a drag that is cancelled or ends
    // elsewhere does not pass through this tree's drop().
    SetDropHighlight(nullptr);
    dragging_ = false;
    TreeDragState::current().clear();
}

fw::DropEffect CTreeDropTarget::dragEnter(const fw::TransferData& data, QPoint pos, Qt::KeyboardModifiers keys,
                                          fw::DropEffects allowed) {
    // Notes the node selected on entry, before hovering changes anything; afterRowsDropped()
    // compares the target with it.
    TreeDragState::current().enter(&tree_, tree_.selected());
    return dragOver(data, pos, keys, allowed);
}

fw::DropEffect CTreeDropTarget::dragOver(const fw::TransferData& data, QPoint pos, Qt::KeyboardModifiers,
                                         fw::DropEffects allowed) {
    const TreeDragState& state = TreeDragState::current();
    TreeNode* hit = tree_.nodeAt(pos);
    if (hit) tree_.Expand(hit);
    // This highlight is also the target that drop() prefers. Over empty space it becomes null.
    tree_.SetDropHighlight(hit);
    // Near an edge the tree scrolls one step per move.
    QTreeView* view = tree_.treeWidget();
    const QRect area = view->viewport()->rect();
    // In a viewport 200 high bottom() is 199, so y from 189 on scrolls down and y up to 10 scrolls
    // up. The sideways test is separate, so a corner scrolls both ways.
    if (pos.y() >= area.bottom() - kScrollMargin) view->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    else if (pos.y() <= area.top() + kScrollMargin) view->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    if (pos.x() <= area.left() + kScrollMargin) view->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (pos.x() >= area.right() - kScrollMargin) view->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);

    const std::string format = fw::availableFormat(tree_.transfer(), data);
    const fw::DropEffect effect = toFw(dragOverEffect(tree_, hit, format, state));
    // An effect that the source does not allow becomes None; a move is not turned into a copy.
    return allowed & effect ? effect : fw::DropEffect::None;
}

void CTreeDropTarget::dragLeave() { tree_.SetDropHighlight(nullptr); }

bool CTreeDropTarget::drop(const fw::TransferData& data, fw::DropEffect, QPoint pos) {
    // The highlighted node comes first because dragOver() may have scrolled the tree after finding
    // it, so that another node now lies under the mouse.
    TreeNode* target = tree_.dropHighlight() ? tree_.dropHighlight() : tree_.nodeAt(pos);
    const bool changed = tree_.DropData(data, target);
    TreeDragState::current().setLastDropResult(changed ? 1 : 0);
    tree_.SetDropHighlight(nullptr);
    // Cleared only after DropData(), which still needs the source of the drag and the node
    // selected on entry.
    TreeDragState::current().clear();
    return changed;
}

bool HTreeView::DropData(const fw::TransferData& data, TreeNode* target) {
    CVordDoc* doc = vordDoc();
    BudgetDocument* owner = budget();
    if (!doc || !target) return false;
    const TreeDragState& state = TreeDragState::current();
    const std::string format = fw::availableFormat(transfer(), data);
    if (format.empty()) return false;
    const TreeDropEffect effect = dropEffectFor(*this, target, state);
    // A node is handed over only when the drag began in this very tree; for grid rows or another
    // window's tree it stays null.
    TreeNode* dragged = state.isTreeDrag() && state.sourceTree() == this ? state.draggedNode() : nullptr;
    const TreeDropOutcome out =
        dropOnTree(*doc, *this, target, format, data.get(format), effect, dragged, [this, owner](const ChangeHint& hint) {
            if (owner) owner->updateAllViews(this, hint);
        });
    if (!out.message.empty()) fw::messageBox(QString::fromStdString(out.message), QString(), fw::Buttons::Ok, fw::Icon::Warning, this);
    // The message and the change are independent: a drop can report something and still mark the
    // budget modified.
    if (out.changed && owner) owner->setModifiedFlag(true);
    if (out.rowsTarget) afterRowsDropped(format, out);
    return out.changed;
}

void HTreeView::afterRowsDropped(std::string_view format, const TreeDropOutcome& out) {
    CChildFrame* f = frame();
    TreeRowDropReceiver* receiver = f ? f->rowDropReceiver(format) : nullptr;
    if (!receiver) {
        SelectNode(out.rowsTarget);
        return;
    }
    // Rows dragged out of this window's own view: their drag state is dropped before the selection
    // may replace that view. This case comes first, even when the target was the node selected on
    // entry.
    if (receiver->isDraggingRows()) {
        receiver->clearDraggingRows();
        SelectNode(out.rowsTarget);
    } else if (out.rowsTarget == TreeDragState::current().selectedAtEnter()) {
        // The target was already selected when the drag came in, so its rows are read again in
        // place instead of going through a selection.
        receiver->reloadRows();
    } else {
        SelectNode(out.rowsTarget);
    }
    // The view may have been made anew for the node.
    if (TreeRowDropReceiver* shown = f->rowDropReceiver(format)) shown->setCurrentRow(out.firstRow);
}

}  // namespace lumo::shell
