/*
 * Shows and edits the document's current fee schedule: a header of edit boxes over a grid of fee
 * rows, both backed by one FeeScheduleTable. Typing in a box goes to the table at once through
 * headerEdited(), and leaving a percentage box runs headerLeft(), which turns back text that is no
 * number. Grid events arrive in onGridNotify(), which branches to the formula dialog or to drop().
 * A row drag keeps its source range in the view, so that drop() can tell a move within the view
 * from rows arriving from elsewhere.
 */
#include "project/QfbView.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include "fw/DocumentBase.h"
#include "fw/DocumentWindow.h"
#include "fw/CommandIds.h"
#include "fw/GbkText.h"
#include "fw/ModalStep.h"
#include "fw/RecordDrag.h"
#include "fw/UiService.h"
#include "grid/VirtualGridCtrl.h"
#include "line/CellText.h"
#include "line/GridSettings.h"
#include "model/GridSet.h"
#include "model/RecordTransfer.h"
#include "model/SystemData.h"
#include "model/VordDoc.h"
#include "project/FormulaDlg.h"
#include "project/QfbExchange.h"
#include "res/CommandIds.h"
#include "shell/ChildFrame.h"
#include "shell/HTreeView.h"

namespace lumo::project {

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

struct HeaderEdit {
    int id;
    FeeHeaderField field;
};
// The edit boxes in the order of edits_.
constexpr HeaderEdit kHeaderEdits[] = {
    {IDC_QFB_NAME, FeeHeaderField::Name},
    {IDC_QFB_REMARKS, FeeHeaderField::Remarks},
    {IDC_QFB_LABOUR, FeeHeaderField::Labour},
    {IDC_QFB_MATERIAL, FeeHeaderField::Material},
    {IDC_QFB_MACHINERY, FeeHeaderField::Machinery},
    {IDC_QFB_REGIONAL_LABOUR, FeeHeaderField::RegionalLabour},
};

}  // namespace

// The boxes are made in one loop and then placed by their position in edits_: 0 is the name, 1 the
// remarks, 2 to 4 the labour, material and machinery percentages, 5 the regional labour one.
// Reordering kHeaderEdits without changing the layout code would put boxes beside the wrong
// captions.
QfbView::QfbView(QWidget* parent) : WithCommands(IDD_QFB_VIEW, kFeeGridId, IDC_QFB_GRID, parent) {
    for (std::size_t i = 0; i < std::size(kHeaderEdits); ++i) {
        auto* edit = new QLineEdit(this);
        fw::keepGbkText(*edit);
        edits_[i] = edit;
        addControl(kHeaderEdits[i].id, edit);
        const FeeHeaderField field = kHeaderEdits[i].field;
        // Only the person's typing: showing a schedule sets the texts without storing them.
        connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) { headerEdited(field, text); });
        connect(edit, &QLineEdit::editingFinished, this,
                [this, i, edit] { fw::checkOnLeaving(*edit, [this, i] { headerLeft(i); }); });
    }
    auto* header = new QWidget(this);
    auto* top = new QGridLayout(header);
    top->setContentsMargins(6, 6, 6, 2);
    top->addWidget(new QLabel(QStringLiteral("取费名称"), header), 0, 0);
    top->addWidget(edits_[0], 0, 1, 1, 3);

    auto* adjust = new QGroupBox(QStringLiteral("取费前定额人工,材料,机械调整"), header);
    auto* adjustLayout = new QHBoxLayout(adjust);
    const char* captions[] = {"人工", "材料", "机械"};
    for (int i = 0; i < 3; ++i) {
        adjustLayout->addWidget(new QLabel(QString::fromUtf8(captions[i]), adjust));
        // The offset skips the name and the remarks: i = 1 takes edits_[3], the material
        // percentage, to stand beside captions[1].
        edits_[2 + i]->setParent(adjust);
        adjustLayout->addWidget(edits_[2 + i]);
        adjustLayout->addWidget(new QLabel(QStringLiteral("%"), adjust));
    }
    adjustLayout->addWidget(new QLabel(QStringLiteral("基数=定额+地形调整"), adjust));
    top->addWidget(adjust, 1, 0, 1, 4);
    top->addWidget(new QLabel(QStringLiteral("地区人工调整"), header), 2, 0);
    top->addWidget(edits_[5], 2, 1);
    top->addWidget(new QLabel(QStringLiteral("%(基数=定额人工+地形调人工+取费调人工)"), header), 2, 2, 1, 2);

    auto* remarks = new QGroupBox(QStringLiteral("备 注"), header);
    auto* remarksLayout = new QVBoxLayout(remarks);
    edits_[1]->setParent(remarks);
    remarksLayout->addWidget(edits_[1]);
    top->addWidget(remarks, 3, 0, 1, 4);
    top->setColumnStretch(3, 1);
    // The cast relies on the base form using a vertical box layout; position 0 puts the header
    // above what the base has already laid out.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, header);

    // Fee rows can be dropped only on grids of fee rows.
    grid()->SetDragGroup(kFeeDragGroup);
    grid()->SetDragFormat(TransferFormats::kFeeRows);
}

QfbView::~QfbView() = default;

const fw::CommandTable& QfbView::commands() {
    static const fw::CommandTable table = handlers()
        .on(ID_DATA_EXPORT, &QfbView::onDataExport)
        .on(ID_DATA_IMPORT, &QfbView::onDataImport)
        .onUpdate(ID_DATA_EXPORT, &QfbView::onUpdateDataExport)
        .onUpdate(ID_DATA_IMPORT, &QfbView::onUpdateDataImport);
    return table;
}

std::unique_ptr<line::GridTable> QfbView::makeTable(CVordDoc& document) {
    return std::make_unique<FeeScheduleTable>(document);
}

// The address of the schedule's row array identifies the rows shown; it is null while there is no
// table or no schedule.
const void* QfbView::rowsContainer() const {
    const qfb* scheme = feeTable() ? feeTable()->schedule() : nullptr;
    return scheme ? static_cast<const void*>(&scheme->Aqf) : nullptr;
}

shell::HTreeView* QfbView::tree() const {
    auto* frame = qobject_cast<shell::CChildFrame*>(documentWindow());
    return frame ? frame->GetTreeView() : nullptr;
}

std::string_view QfbView::rowFormat() const { return TransferFormats::kFeeRows; }

void QfbView::onInitialUpdate() {
    LineGridForm::onInitialUpdate();
    loadHeader();
}

// Registered as the refresh for schedule nodes. The header and the rows are loaded separately, so
// both calls are needed when another schedule becomes current.
void QfbView::RefreshScheme() {
    loadHeader();
    LoadFromDocument();
    grid()->viewport()->update();
}

// Without a schedule the boxes are disabled, and without a table they are emptied as well.
void QfbView::loadHeader() {
    const FeeScheduleTable* fees = feeTable();
    for (std::size_t i = 0; i < std::size(kHeaderEdits); ++i) {
        edits_[i]->setText(fees ? qs(fees->headerText(kHeaderEdits[i].field)) : QString());
        edits_[i]->setEnabled(fees && fees->schedule());
    }
}

// Runs on each change the person types. When the table does not take the text, the method stops
// before the node and the modified state are touched, so a half-typed number leaves no trace in
// the document.
void QfbView::headerEdited(FeeHeaderField field, const QString& text) {
    FeeScheduleTable* fees = feeTable();
    if (!fees || !fees->setHeaderText(field, text.toStdString())) return;
    if (field == FeeHeaderField::Name) {
        // The schedule's node carries its name.
        shell::HTreeView* nav = tree();
        if (shell::TreeNode* node = nav ? nav->FindNodeByRecord(fees->schedule()) : nullptr)
            nav->SetNodeText(node, fees->schedule()->mc);
    }
    line::takeModified(*this);
}

// Only the box with the keyboard focus can still hold unjudged text, because the others were
// judged when they lost it.
bool QfbView::commitPendingInput() {
    for (std::size_t i = 0; i < std::size(edits_); ++i)
        if (QApplication::focusWidget() == edits_[i]) return headerLeft(i);
    return true;
}

// Name and remarks take any text, so only the percentage boxes are judged. The stored value is the
// fallback: if 5 is stored and the box is left holding a text that is no number, the message
// appears and the box shows 5 again.
bool QfbView::headerLeft(std::size_t index) {
    const FeeHeaderField field = kHeaderEdits[index].field;
    if (field == FeeHeaderField::Name || field == FeeHeaderField::Remarks) return true;
    const FeeScheduleTable* fees = feeTable();
    // The view being taken down moves the focus too: that is no leaving of the box. The
    // message's own window takes the focus from the box as well.
    if (refusingHeader_ || !fees || !fees->schedule() || isDetached()) return true;
    std::string why;
    if (line::numberFromEdit(edits_[index]->text().toStdString(), &why)) return true;
    // Raised before the message opens, so that the focus change it causes ends at the check above
    // instead of bringing up a second message.
    refusingHeader_ = true;
    questions().showMessage(why, "");
    // The message was a modal step: the schedule is read again.
    if (const FeeScheduleTable* now = feeTable(); now && now->schedule())
        edits_[index]->setText(qs(now->headerText(field)));
    refusingHeader_ = false;
    return false;
}

// Translates a grid column into its key through the stored grid layout, so the tests on keys do
// not depend on column positions. A missing document, setting or column gives an empty key, which
// matches no column name.
std::string QfbView::columnKey(int column) const {
    CVordDoc* doc = budget();
    GridSet* settings = doc ? line::gridSetting(*doc, kFeeGridId) : nullptr;
    const GridLayout* layout = settings ? settings->Alayout.at(column) : nullptr;
    return layout ? layout->sjl : std::string();
}

void QfbView::setCurrentRow(int row) {
    if (row >= 0 && row < grid()->GetRowCount()) grid()->SetCurrentRow(row);
}

void QfbView::onGridNotify(grid::NM_VGRID& nm) {
    switch (nm.hdr.code) {
    case grid::VGN_CHECKCLICK:
        LineGridForm::onGridNotify(nm);
        // Ticking 合计项 clears the mark of the other rows.
        grid()->viewport()->update();
        break;
    case grid::VGN_EDITBUTTONCLICK:
        // The cell's own editor is closed first; the dialog then starts from the formula held by
        // the table, not from text left in the cell.
        grid()->control().CancelEdit();
        if (columnKey(nm.col) == "公式") editFormula(nm.row);
        break;
    case grid::VGN_DROP: drop(nm); break;
    default: LineGridForm::onGridNotify(nm); break;
    }
}

// Does nothing when the row has no formula to edit. The dialog works on a copy, so cancelling
// leaves the row as it was.
void QfbView::editFormula(int row) {
    FeeScheduleTable* fees = feeTable();
    const std::string* formula = fees ? fees->formulaOf("公式", row) : nullptr;
    if (!formula) return;
    FormulaDlg dialog(this);
    dialog.m_nMode = FORMULA_FEE;
    dialog.m_pDoc = budget();
    dialog.m_pQfb = fees->schedule();
    dialog.m_nSkipFee = row;
    dialog.m_strFormula = *formula;
    if (dialog.doModal() != fw::IDOK) return;
    // The dialog was a modal step: the row is looked up again.
    if (fees->setFormula(row, dialog.m_strFormula)) {
        grid()->InvalidateRow(row);
        line::takeModified(*this);
    }
}

// Offers the rows first to last as a schedule record and keeps the range in the view for the
// length of the drag. Without a tree or a payload no drag starts.
void QfbView::beginRowDrag(int first, int last) {
    FeeScheduleTable* fees = feeTable();
    shell::HTreeView* nav = tree();
    if (!fees || !nav) return;
    std::unique_ptr<qfb> payload = fees->dragPayload(first, last);
    if (!payload) return;
    // Set before dragRecord(), because drop() reads them while that call is still running.
    m_nDragFirst = first;
    m_nDragLast = last;
    m_bDragging = true;
    // The schedule's own node refuses its rows.
    shell::TreeDragState::current().beginRowDrag(nav, nav->selected());
    QPointer<QfbView> alive(this);
    fw::dragRecord(grid(), TransferFormats::kFeeRows, *payload);
    shell::TreeDragState::current().clear();
    // A drop may have replaced the view (another node shown): only a living view forgets.
    if (!alive) return;
    m_nDragFirst = -1;
    m_nDragLast = -1;
    m_bDragging = false;
}

// Takes fee rows dropped on the grid, whether from this view or from another one. A drop without a
// target row, effect or data is ignored silently, while data that cannot be read as fee rows
// brings a message.
void QfbView::drop(grid::NM_VGRID& nm) {
    FeeScheduleTable* fees = feeTable();
    if (!fees || !fees->schedule() || nm.row == -1 || nm.text == "DROPEFFECT_NONE" || !nm.pDataObject || !tree())
        return;
    std::unique_ptr<qfb> payload = fw::droppedRecord<qfb>(*nm.pDataObject, TransferFormats::kFeeRows);
    if (!payload) {
        questions().showMessage(kDropFeeRowsFailedMessage, "");
        return;
    }
    // An open cell edit belongs to a row number that the drop may give to another row, so it is
    // ended first.
    grid()->EndEditing();
    // Only rows this view is dragging leave their place; any other move arrives as a copy.
    const bool move = nm.text == "DROPEFFECT_MOVE" && m_bDragging;
    // The source range tells the table which rows to take away. Dragging rows 2 to 4 as a move
    // inside this view passes 2 and 4; rows that arrive as a copy pass -1 and -1.
    const FeeDropResult result =
        fees->drop(nm.row, move, *payload, move ? m_nDragFirst : -1, move ? m_nDragLast : -1);
    if (!result.changed) return;
    // The new count has to be set before setCurrentRow(), which ignores a row beyond the grid's
    // count and would otherwise skip rows added at the end.
    grid()->SetRowCount(fees->rowCount());
    if (result.first >= 0) {
        setCurrentRow(result.first);
        // Selects the dropped rows across the columns that are not fixed: with 1 fixed column out
        // of 8, the selection runs from column 1 to column 7.
        const int columns = grid()->GetColumns()->GetCount();
        if (columns > 0 && grid()->GetRowCount() > 0)
            grid()->SetSelection({grid()->GetFixedCount(), result.first}, {columns - 1, result.last});
    }
    grid()->viewport()->update();
    line::takeModified(*this);
}

void QfbView::onDataExport() {
    FeeScheduleTable* fees = feeTable();
    const qfb* scheme = fees ? fees->schedule() : nullptr;
    if (!scheme) return;
    fw::FileRequest request;
    request.title = QString::fromUtf8(kQfbExportTitle);
    request.filter = QString::fromUtf8(kQfbExportFilter);
    request.defaultSuffix = QStringLiteral("qfb");
    request.initialPath = QString::fromStdString(g_sysset_FeeLibDir);
    request.proposedName = qs(proposedQfbFileName(scheme->mc));
    QString path;
    if (!fw::ui().saveFileName(request, path, this)) return;
    // The dialog was a modal step: the schedule is looked up again.
    scheme = fees->schedule();
    std::string error;
    // If no schedule is current any more, nothing is written and no message appears.
    if (scheme && !exportQfbFile(*scheme, path.toStdString(), &error))
        questions().showMessage("取费表没有导出：" + error, "");
}

void QfbView::onUpdateDataExport(fw::CommandState& state) { state.enable(feeTable() && feeTable()->schedule()); }

void QfbView::onUpdateDataImport(fw::CommandState& state) { state.enable(budget() != nullptr); }

void QfbView::onDataImport() {
    CVordDoc* doc = budget();
    if (!doc) return;
    fw::FileRequest request;
    request.title = QString::fromUtf8(kQfbImportTitle);
    request.filter = QString::fromUtf8(kQfbImportFilter);
    request.defaultSuffix = QStringLiteral("qfb");
    request.initialPath = QString::fromStdString(g_sysset_FeeLibDir);
    QString path;
    if (!fw::ui().openFileName(request, path, this)) return;
    std::string error;
    qfb* added = importQfbFile(*doc, path.toStdString(), &error);
    if (!added) {
        questions().showMessage("取费表没有导入：" + error, "");
        return;
    }
    // The new schedule gets its node under 费率列表; this view keeps showing its own.
    if (shell::HTreeView* nav = tree())
        nav->AddChildNode(added, added->mc, shell::NODE_QFB, nav->qfbListNode());
    // Runs whether or not a tree took the node, because the schedule is already in the document.
    line::takeModified(*this);
}

void QfbView::onUpdate(fw::ViewBase* sender, const ChangeHint& hint) {
    LineGridForm::onUpdate(sender, hint);
    // The schedule shown may have been deleted elsewhere (a move to another budget): its
    // header goes once the record is gone, as the rows do.
    if (hint.kind == ChangeKind::Everything) loadHeader();
    // The notice comes while the record still exists, so the header is reloaded from the event
    // queue, after the present call chain has finished. Passing `this` as the context drops the
    // call if the view is destroyed first.
    if (hint.kind == ChangeKind::RecordRemoved)
        QMetaObject::invokeMethod(this, [this] { loadHeader(); }, Qt::QueuedConnection);
}

}  // namespace lumo::project
