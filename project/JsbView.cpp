/*
 * Runs the list of material tables or fee schedules in a grid and mirrors it in the navigation
 * tree. The node selected at the initial update decides the mode, and the mode decides the grid
 * setting, the array behind the rows and the tree node whose children follow. Row work goes to the
 * TableListController that makeTable creates; it receives nodes_ and reaches the tree through that
 * interface. The handlers here add the file dialogs, the checks for a usable list and the refresh
 * of the grid.
 */
#include "project/JsbView.h"

#include "fw/DocumentBase.h"
#include "fw/DocumentWindow.h"
#include "fw/UiService.h"
#include "grid/RowUpdates.h"
#include "grid/VirtualGridCtrl.h"
#include "line/ZcbExchange.h"
#include "model/VordDoc.h"
#include "res/CommandIds.h"
#include "shell/ChildFrame.h"
#include "shell/HTreeView.h"
#include "shell/NodeTypes.h"

namespace lumo::project {

// ---------------------------------------------------------------- tree nodes

void TreeTableNodes::setTree(shell::NavTree* tree, TableListMode mode) {
    // Mode None also ends up with NODE_QFB, but that type is not used then: list() returns null
    // and insertTableNode stops.
    tree_ = tree;
    mode_ = mode;
    nodeType_ = mode == TableListMode::MaterialTables ? shell::NODE_ZCB : shell::NODE_QFB;
}

// Null without a tree or in mode None; the four node methods test for it and then do nothing.
shell::TreeNode* TreeTableNodes::list() const {
    if (!tree_) return nullptr;
    switch (mode_) {
    case TableListMode::MaterialTables: return tree_->zcbListNode();
    case TableListMode::FeeSchedules: return tree_->qfbListNode();
    case TableListMode::None: break;
    }
    return nullptr;
}

// Places the node beside the one whose record id is anchorId, before or after it. With kAppend, or
// when no node has that id, the new node goes to the end of the list and `after` has no effect.
void TreeTableNodes::insertTableNode(Record& record, const std::string& name, int anchorId, bool after) {
    shell::TreeNode* parent = list();
    if (!parent) return;
    shell::TreeNode* anchor = anchorId == kAppend ? nullptr : tree_->FindChildByKey(shell::KEY_RECORD, anchorId, parent);
    if (anchor) tree_->InsertSiblingNode(&record, name, nodeType_, anchor, after, parent);
    else tree_->AddChildNode(&record, name, nodeType_, parent);
}

void TreeTableNodes::removeTableNode(int id) {
    if (shell::TreeNode* parent = list()) tree_->DeleteChildByKey(shell::KEY_RECORD, id, parent);
}

void TreeTableNodes::removeAllTableNodes() {
    if (shell::TreeNode* parent = list()) tree_->DeleteChildren(parent);
}

void TreeTableNodes::renameTableNode(int id, const std::string& name) {
    if (shell::TreeNode* parent = list()) tree_->SetChildTextByKey(shell::KEY_RECORD, id, name, parent);
}

// ---------------------------------------------------------------- the view

JsbView::JsbView(QWidget* parent) : WithCommands(IDD_JSB_VIEW, 0, IDC_JSB_GRID, parent) {}

JsbView::~JsbView() = default;

const fw::CommandTable& JsbView::commands() {
    // Built on the first call and shared by the views of this class. Delete all is bound with
    // onRange although it is a single id, because onListCommand takes the id as an argument.
    static const fw::CommandTable table = handlers()
        .on(ID_RECORD_NEXT, &JsbView::onRowNext)
        .on(ID_RECORD_LAST, &JsbView::onRowLast)
        .onRange(ID_RECORD_DELETE_ALL, ID_RECORD_DELETE_ALL, &JsbView::onListCommand)
        .on(ID_DATA_EXPORT, &JsbView::onDataExport)
        .on(ID_DATA_IMPORT, &JsbView::onDataImport)
        .onUpdate(ID_RECORD_NEW, &JsbView::onUpdateAlways)
        .onUpdate(ID_RECORD_INSERT_BEFORE, &JsbView::onUpdateAlways)
        .onUpdate(ID_RECORD_INSERT_AFTER, &JsbView::onUpdateAlways)
        .onUpdate(ID_DATA_IMPORT, &JsbView::onUpdateAlways)
        .onUpdate(ID_RECORD_COPY, &JsbView::onUpdateHasCurrentRow)
        .onUpdate(ID_RECORD_DELETE, &JsbView::onUpdateHasCurrentRow)
        .onUpdate(ID_RECORD_DELETE_ALL, &JsbView::onUpdateHasRows)
        .onUpdate(ID_DATA_EXPORT, &JsbView::onUpdateHasRows)
        .onUpdate(ID_RECORD_FIRST, &JsbView::onUpdateNotFirstRow)
        .onUpdate(ID_RECORD_PREV, &JsbView::onUpdateNotFirstRow)
        .onUpdate(ID_RECORD_MOVE_UP, &JsbView::onUpdateNotFirstRow)
        .onUpdate(ID_RECORD_NEXT, &JsbView::onUpdateNotLastRow)
        .onUpdate(ID_RECORD_LAST, &JsbView::onUpdateNotLastRow)
        .onUpdate(ID_RECORD_MOVE_DOWN, &JsbView::onUpdateNotLastRow);
    return table;
}

// Without a frame, a tree or a selected node the mode is None. The load posted at the end has this
// view as its context, so Qt drops it if the view is destroyed first.
void JsbView::onInitialUpdate() {
    auto* frame = qobject_cast<shell::CChildFrame*>(documentWindow());
    shell::HTreeView* tree = frame ? frame->GetTreeView() : nullptr;
    shell::TreeNode* selected = tree ? tree->selected() : nullptr;
    // The mode, the tree and the grid id are set before the base class's initial update, because
    // makeTable and rowsContainer depend on mode_ and the controller is handed nodes_.
    mode_ = selected ? tableListModeFor(selected->image()) : TableListMode::None;
    nodes_.setTree(tree, mode_);
    setGridId(tableListGridId(mode_));
    LineGridForm::onInitialUpdate();
    // The tree shows this list when the selected table's node goes with its record, while
    // the record is still in the list: the rows are counted again once the deletion is over.
    QMetaObject::invokeMethod(this, [this] { LoadFromDocument(); }, Qt::QueuedConnection);
}

// lists() casts the table back with static_cast, so this must return a TableListController and
// nothing else.
std::unique_ptr<line::GridTable> JsbView::makeTable(CVordDoc& document) {
    auto lists = std::make_unique<TableListController>(document, mode_, nodes_);
    lists->hints = viewHints();
    return lists;
}

// Returns the address of the array itself, the form in which a ChangeHint names its container.
const void* JsbView::rowsContainer() const {
    CVordDoc* doc = budget();
    if (!doc) return nullptr;
    if (mode_ == TableListMode::MaterialTables) return &doc->m_aZcb;
    if (mode_ == TableListMode::FeeSchedules) return &doc->m_aQfb;
    return nullptr;
}

// Adds only the check for a usable list; the command itself runs in onRowCommand.
void JsbView::onListCommand(int id) {
    TableListController* list = lists();
    if (!list || !list->available()) return;
    onRowCommand(id);
}

void JsbView::onRowNext() {
    if (lists() && lists()->available()) grid::OnRowNext(grid()->control());
}

void JsbView::onRowLast() {
    if (lists() && lists()->available()) grid::OnRowLast(grid()->control());
}

void JsbView::onDataExport() {
    TableListController* list = lists();
    // The cursor's row is read once, before the dialog, and serves for both the proposed name and
    // the export.
    const int row = grid()->GetCurrentRow();
    if (!list || !list->recordAt(row)) return;
    fw::FileRequest request;
    request.title = QStringLiteral("导出");
    request.filter = QString::fromUtf8(list->exportFilter());
    request.defaultSuffix = list->mode() == TableListMode::MaterialTables ? QStringLiteral("zcb") : QStringLiteral("qfb");
    request.initialPath = QString::fromStdString(list->libraryFolder());
    request.proposedName = QString::fromStdString(list->proposedFileName(row));
    QString path;
    if (!fw::ui().saveFileName(request, path, this)) return;
    // The dialog was a modal step: the row is looked up again.
    std::string error;
    // A row that has gone by now ends the export silently; the message is for an exportRow that
    // failed.
    if (list->recordAt(row) && !list->exportRow(row, path.toStdString(), &error))
        questions().showMessage("没有导出：" + error, "");
}

void JsbView::onDataImport() {
    TableListController* list = lists();
    if (!list || !list->available()) return;
    fw::FileRequest request;
    request.title = QStringLiteral("导入");
    request.filter = QString::fromUtf8(list->importFilter());
    request.defaultSuffix = list->mode() == TableListMode::MaterialTables ? QStringLiteral("zcb") : QStringLiteral("qfb");
    request.initialPath = QString::fromStdString(list->libraryFolder());
    QString path;
    if (!fw::ui().openFileName(request, path, this)) return;
    std::string error;
    // A negative result means failure: the message shows the reason, and the grid and the modified
    // state are left as they were.
    if (list->importFile(path.toStdString(), &error) < 0) {
        questions().showMessage("没有导入：" + error, "");
        return;
    }
    // The import worked on the budget, not on the grid, so the grid is given the new row count
    // before it repaints.
    grid()->SetRowCount(list->rowCount());
    grid()->viewport()->update();
    line::takeModified(*this);
}

void JsbView::onUpdateHasRows(fw::CommandState& state) { grid::OnUpdateHasRows(grid()->control(), state); }
void JsbView::onUpdateHasCurrentRow(fw::CommandState& state) { grid::OnUpdateHasCurrentRow(grid()->control(), state); }
void JsbView::onUpdateNotFirstRow(fw::CommandState& state) { grid::OnUpdateNotFirstRow(grid()->control(), state); }
void JsbView::onUpdateNotLastRow(fw::CommandState& state) { grid::OnUpdateNotLastRow(grid()->control(), state); }
// Asks the controller instead of the grid, so that new, insert and import stay enabled while the
// list has no rows.
void JsbView::onUpdateAlways(fw::CommandState& state) { state.enable(lists() && lists()->available()); }

}  // namespace lumo::project
