/*
 * Runs the norm page: NormRows holds the rules for the rows, grid_ shows them, and the page passes
 * notifications and commands between the two. ensureRows makes the rows object once a budget can
 * be found, and the other entry points call it or test rows_ first. After each change the page
 * brings three things into line: the grid, the document's current row m_pCurDe together with the
 * editor pane, and the modified state. Changes in the number or order of rows go through apply or
 * LoadFromDocument, while edits of a single row only repaint it and refresh the pane's field.
 */
#include "project/DePage.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "fw/CommandIds.h"
#include "fw/DocumentBase.h"
#include "fw/RecordDrag.h"
#include "fw/UiService.h"
#include "fw/WaitCursor.h"
#include "grid/VirtualGridCtrl.h"
#include "model/NormRecords.h"
#include "model/ProjectRecords.h"
#include "model/VordDoc.h"
#include "project/BudgetGeneration.h"
#include "project/DeEditDlg.h"
#include "project/FormulaDlg.h"
#include "res/CommandIds.h"
#include "shell/BudgetDocument.h"
#include "shell/ChildFrame.h"
#include "shell/HTreeView.h"
#include "shell/TreeDrop.h"

namespace lumo::project {

namespace {

QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

// The failures of 刷新工程量 as one message: each formula with why it failed.
std::string failureText(const CalcFailures& failures) {
    // At most 20 failures are listed. The closing line gives the total and not the remainder: 25
    // failures give 20 lines and then a count of 25.
    constexpr std::size_t kShown = 20;
    std::string text = "以下定额的工程量无法计算，数量已按 0 计：\n";
    for (std::size_t i = 0; i < failures.size() && i < kShown; ++i) {
        const CalcFailure& f = failures[i];
        text += "\n" + f.owner + "：" + f.field + " " + f.formula + "（" + f.message + "）";
    }
    if (failures.size() > kShown) text += "\n……共 " + std::to_string(failures.size()) + " 处。";
    text += "\n\n请检查这些定额的生成公式和线路数据。";
    return text;
}

}  // namespace

// ---------------------------------------------------------------- 设置定额条数

DeCountDlg::DeCountDlg(QWidget* parent) : DialogBase(parent, IDD_DE_COUNT), edit_(new QLineEdit) {
    setWindowTitle(QStringLiteral("设置定额条数"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("定额条目")));
    row->addWidget(edit_, 1);
    edit_->setText(QStringLiteral("0"));
    addControl(IDC_DE_COUNT_EDIT, edit_);
    layout->addLayout(row);
    layout->addWidget(createOkCancel());
}

// A text that parseNormCount does not take keeps the dialog open, with the text selected for
// overtyping, and m_nCount is not touched. The caller reads m_nCount only after IDOK, so it gets a
// parsed count.
void DeCountDlg::onOk() {
    const std::optional<int> count = parseNormCount(edit_->text().toStdString());
    if (!count) {
        fw::messageBox(qs(kCountRangeMessage), QString(), fw::Buttons::Ok, fw::Icon::Warning, this);
        edit_->setFocus();
        edit_->selectAll();
        return;
    }
    m_nCount = *count;
    endDialog(fw::IDOK);
}

// ---------------------------------------------------------------- the page

DePage::DePage(QWidget* parent)
    : WithCommands(IDD_DE_PAGE, parent),
      // Norm rows have one drag group of their own.
      grid_(this, IDC_DE_GRID, kNormGridId, "DeGrid", TransferFormats::kNormRows), generate_(new QPushButton(QStringLiteral("生成预算"))), questions_(this) {
    setWindowTitle(QStringLiteral("定额"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid(), 1);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(4, 2, 4, 4);
    auto* refresh = new QPushButton(QStringLiteral("刷新工程量"));
    auto* setCount = new QPushButton(QStringLiteral("设置数量"));
    buttons->addWidget(refresh);
    buttons->addWidget(generate_);
    buttons->addWidget(setCount);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    // The buttons are not connected to slots here. Their ids are what commands() maps to the
    // handlers, so an id changed here has to be changed there too.
    addControl(IDC_DE_GRID, grid());
    addControl(IDC_DE_REFRESH, refresh);
    addControl(IDC_DE_GENERATE, generate_);
    addControl(IDC_DE_SET_COUNT, setCount);
}

DePage::~DePage() = default;

// The table is built once and shared by all pages of this class. It starts from the row commands
// that ItemGrid supplies and adds the page's three buttons.
const fw::CommandTable& DePage::commands() {
    static const fw::CommandTable table = ItemGrid::commands(handlers())
        .on(IDC_DE_REFRESH, &DePage::OnRefreshQuantities)
        .on(IDC_DE_GENERATE, &DePage::OnGenerateBudget)
        .on(IDC_DE_SET_COUNT, &DePage::OnSetNormCount);
    return table;
}

// Looks the pane up anew on each use and keeps no pointer to it. The result is null when the page
// has no view, its window is not a CChildFrame or there is no such pane, so callers have to test
// it.
DeEditDlg* DePage::editorPane() const {
    auto* frame = GetView() ? qobject_cast<shell::CChildFrame*>(GetView()->documentWindow()) : nullptr;
    return frame ? qobject_cast<DeEditDlg*>(frame->paneDialog(shell::IDP_NORM_EDITOR)) : nullptr;
}

// Makes the rows object on first need and returns whether there is one. Without a budget it
// returns false and keeps nothing, so a later call tries again.
bool DePage::ensureRows() {
    if (rows_) return true;
    doc_ = budgetOfPage(*this);
    if (!doc_) return false;
    rows_ = std::make_unique<NormRows>(*doc_, questions_);
    // Forwards to the page's own callback, which is looked up when the call comes. It can
    // therefore be set or replaced after the rows object has been made.
    rows_->rowsChanged = [this] {
        if (rowsChanged) rowsChanged();
    };
    // Only line budgets are generated from the line data.
    generate_->setVisible(doc_->m_nDocType == 0);
    // The terrain names are read once per page window; the pane takes the same list.
    if (DeEditDlg* pane = editorPane()) {
        pane->setTerrainNames(rows_->terrainNames());
        pane->RefreshTerrainList();
    }
    // Has to follow the making of rows_, from which the columns take their pick lists.
    BuildGridColumns();
    return true;
}

bool DePage::onInitDialog() {
    ensureRows();
    return shell::CPropertyViewPage::onInitDialog();
}

// Reloads on a change reported by the document, except when the layout of another grid has
// changed. Before the rows object exists there is nothing to bring up to date.
void DePage::onUpdate(fw::ViewBase*, const ChangeHint& hint) {
    if (!rows_) return;
    if (hint.kind == ChangeKind::GridLayout && hint.gridId != kNormGridId) return;
    if (hint.kind == ChangeKind::GridLayout) BuildGridColumns();
    // A record being removed is still in its array while the hint is delivered: the current
    // norm row must not be set to it (or to any row of an array being emptied).
    if (hint.kind == ChangeKind::RecordRemoved) removing_ = &hint;
    // Reaches followRow by way of followCursor, and that is where removing_ is read. The pointer
    // is to the caller's hint, so it is set back to null before this method returns.
    LoadFromDocument();
    removing_ = nullptr;
}

void DePage::BuildGridColumns() {
    if (!doc_ || !rows_) return;
    grid_.buildColumns(*doc_, [this](const std::string& key) { return rows_->pickList(key); });
}

// An open edit is ended before the row count changes under it. Following the cursor comes last,
// since after the reload it may stand on another record or on none.
void DePage::LoadFromDocument() {
    if (!ensureRows()) return;
    grid_.endEditing();
    grid_.reload(rows_->rowCount());
    followCursor();
}

xm* DePage::normItem() const { return rows_ ? rows_->item() : nullptr; }

void DePage::AfterNormApplied() {
    if (!ensureRows()) return;
    grid_.endEditing();
    apply(rows_->afterApplied());
    grid()->setFocus();
}

void DePage::setCurrentRow(int row) { grid()->SetCurrentRow(row); }

// Copies the document's modified state to the page and does not set it. Changes made outside rows_
// therefore need SetModifiedFlag on the document first.
void DePage::modifiedNow() {
    if (doc_ && doc_->IsModified()) SetModified(true);
}

void DePage::followCursor() { followRow(grid()->GetCurrentRow()); }

// Makes the row at `index` the document's current norm row and shows it in the editor pane; an
// index without a row gives null to both. A row is also dropped when the hint names it, or when
// the hint names no record but the container is this item's whole row array.
void DePage::followRow(int index) {
    if (!rows_) return;
    de* row = rows_->rowAt(index);
    if (removing_ && row &&
        (removing_->record == row || (!removing_->record && removing_->container == &rows_->item()->Ade)))
        row = nullptr;
    doc_->m_pCurDe = row;
    if (DeEditDlg* pane = editorPane()) pane->SetNormItem(row, doc_);
}

// Common end of row commands, drops and applied norms. The grid is given the result with the new
// row count first, because followCursor then reads the cursor from it.
void DePage::apply(const ItemRowResult& result) {
    grid_.showResult(result, rows_->rowCount());
    // The row under the cursor may be another record now (an insert before it, a move, a
    // deletion) even where the cursor did not move.
    followCursor();
    grid()->viewport()->update();
    modifiedNow();
}

// Answers the grid's requests and stores what the user does in it. Layout changes are handled by
// storeLayout and go no further; the rest is decided by the column's key, so the order of the
// columns does not matter here.
void DePage::onGridNotify(grid::NM_VGRID& nm) {
    if (!rows_ || grid_.storeLayout(nm, doc_)) return;
    const std::string key = grid_.keyOf(nm.col);
    switch (nm.hdr.code) {
    case grid::VGN_GETDISPINFO: grid_.showCell(nm, *rows_); break;
    case grid::VGN_SETEDITTEXT: {
        // There are three outcomes: a refusal is shown and reported back to the grid through
        // nm.refused, a text that changes nothing ends quietly, and a stored one repaints the
        // whole row, as other cells may depend on it.
        const NormEditResult result = rows_->setCellText(key, nm.row, nm.text);
        if (!result.refusal.empty()) {
            questions_.showMessage(result.refusal, "");
            nm.refused = true;
            break;
        }
        if (!result.stored) break;
        grid()->InvalidateRow(nm.row);
        if (DeEditDlg* pane = editorPane()) {
            pane->RefreshField(key, false);
            // The edit may have written the mark field besides its own, and the pane shows that as
            // a separate field.
            if (result.markWritten) pane->RefreshField("标记", false);
        }
        modifiedNow();
        break;
    }
    case grid::VGN_GETCHECKSTATE: nm.checkState = rows_->checkState(key, nm.row); break;
    case grid::VGN_CHECKCLICK:
        if (rows_->toggleCheck(key, nm.row)) {
            grid()->InvalidateRow(nm.row);
            if (DeEditDlg* pane = editorPane()) pane->RefreshField(key, true);
            modifiedNow();
        }
        break;
    case grid::VGN_EDITBUTTONCLICK:
        if (key == "公式") editFormula(nm.row);
        break;
    // Sent while the old row is still current: the new one is the notification's.
    case grid::VGN_ROWCHANGED: followRow(nm.row); break;
    // In this notification row and col carry the first and the last dragged row, not a cell.
    case grid::VGN_BEGINDRAG: beginDrag(nm.row, nm.col); break;
    case grid::VGN_DROP:
        if (std::optional<ItemRowResult> result = grid_.drop(*rows_, nm)) apply(*result);
        break;
    default: break;
    }
}

void DePage::editFormula(int row) {
    const de* norm = rows_->rowAt(row);
    if (!norm) return;
    grid_.endEditing();
    FormulaDlg dialog(this);
    dialog.m_pDoc = doc_;
    dialog.m_nMode = FORMULA_NORM;
    dialog.m_strFormula = norm->gs;
    // A copy, because the record may be gone or changed when the modal dialog returns. After
    // doModal `norm` is not used again; the edit goes by row index.
    const std::string before = norm->gs;
    if (dialog.doModal() != fw::IDOK || dialog.m_strFormula == before) return;
    // The dialog was a modal step: the row is read again by the edit.
    const NormEditResult result = rows_->setCellText("公式", row, dialog.m_strFormula);
    if (!result.refusal.empty()) questions_.showMessage(result.refusal, "");
    if (!result.stored) return;
    grid()->InvalidateRow(row);
    if (DeEditDlg* pane = editorPane()) pane->RefreshField("公式", false);
    modifiedNow();
}

// Offers the rows from `first` to `last` for dragging. The rows object is told of the end on both
// ways out, also when there is no payload or no tree to drag to.
void DePage::beginDrag(int first, int last) {
    auto* frame = GetView() ? qobject_cast<shell::CChildFrame*>(GetView()->documentWindow()) : nullptr;
    shell::HTreeView* tree = frame ? frame->GetTreeView() : nullptr;
    std::unique_ptr<xm> payload = rows_->beginDrag(first, last);
    if (!payload || !tree) {
        rows_->endDrag();
        return;
    }
    dragging_ = true;
    // The tree refuses these rows on their own item.
    shell::TreeDragState::current().beginRowDrag(tree, tree->selected());
    // The lines below count on the drag being over when this call returns. They clear the drag
    // state, which is shared beyond this page, and would otherwise leave the next drag with this
    // one's source.
    grid_.dragRows(payload);
    shell::TreeDragState::current().clear();
    rows_->endDrag();
    dragging_ = false;
}

// Ids that are no row commands are dropped before the rows object is asked for. A command without
// a result changes nothing on the page.
void DePage::onRowCommand(int id) {
    if (!itemRowCommandOf(id) || !ensureRows()) return;
    if (std::optional<ItemRowResult> result = grid_.runRowCommand(rows_.get(), id)) apply(*result);
}

void DePage::onUpdateRowCommand(fw::CommandState& state) {
    // rows_ may still be null here and is passed on as a null pointer, so asking for a button's
    // state does not make the rows object.
    state.enable(grid_.rowCommandEnabled(rows_.get(), state.id()));
}

void DePage::onGridSetup() {
    // The columns are rebuilt before the reload, so that the rows are shown in the new layout.
    if (rows_) grid_.runGridSetup(GetView(), this, [this] {
        BuildGridColumns();
        LoadFromDocument();
    });
}

void DePage::onUpdateGridSetup(fw::CommandState& state) { state.enable(rows_ != nullptr); }

// Computes the quantities again for all rows of the item. The number of rows stays the same, so a
// repaint does instead of a reload, but the pane needs all its fields, since amounts follow from
// the quantity.
void DePage::OnRefreshQuantities() {
    if (!ensureRows() || !rows_->item()) return;
    grid_.endEditing();
    CalcFailures failures;
    {
        // The block ends the wait cursor before the failures are shown in a message.
        fw::WaitCursor wait;
        failures = rows_->refreshQuantities();
    }
    // The quantities and every amount computed from them show at once.
    grid()->viewport()->update();
    if (DeEditDlg* pane = editorPane()) pane->RefreshAll();
    modifiedNow();
    if (!failures.empty()) questions_.showMessage(failureText(failures), "");
}

// Tests the document type again, although ensureRows hides the button for other types, because the
// command may come by another way than the button.
void DePage::OnGenerateBudget() {
    if (!ensureRows() || doc_->m_nDocType != 0) return;
    xm* target = rows_->item();
    if (!target) return;
    grid_.endEditing();
    const bool changed = runBudgetGeneration(this, *doc_, *target);
    // Reloads even when nothing changed. After a regeneration this also matters for m_pCurDe,
    // which may point to a deleted row until the cursor is followed again.
    LoadFromDocument();
    if (changed) {
        // The generation writes to the item directly and not through rows_, so the document is
        // marked and the callback called here. The mark must come before modifiedNow, which only
        // copies it.
        doc_->SetModifiedFlag();
        if (rowsChanged) rowsChanged();
        modifiedNow();
    }
}

// Sets the number of rows to the count entered. When setCount reports no change in the rows, the
// grid and the modified state are left as they are.
void DePage::OnSetNormCount() {
    if (!ensureRows() || !rows_->item()) return;
    grid_.endEditing();
    DeCountDlg dialog(this);
    if (dialog.doModal() != fw::IDOK) return;
    const ItemRowResult result = rows_->setCount(dialog.m_nCount);
    if (!result.rowsChanged) return;
    LoadFromDocument();
    modifiedNow();
}

}  // namespace lumo::project
