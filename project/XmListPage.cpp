/*
 * Lists budget items as grid rows and turns what the user does in the grid into changes of the
 * budget. Cell notifications are answered by cells_, while row commands and drops run through
 * rows_ and come back as an ItemRowResult that apply shows. Both helpers are built on demand by
 * ensureController, because a page can exist before its view has a document; the other methods
 * therefore test a pointer or call it first. Successful changes end in takeModified, which passes
 * the budget's modified state on to the page.
 */
#include "project/XmListPage.h"

#include <QVBoxLayout>

#include "fw/CommandIds.h"
#include "fw/DocumentBase.h"
#include "fw/UiService.h"
#include "grid/VirtualGridCtrl.h"
#include "model/ProjectRecords.h"
#include "model/VordDoc.h"
#include "project/FormulaDlg.h"
#include "res/CommandIds.h"
#include "shell/BudgetDocument.h"
#include "shell/ChildFrame.h"
#include "shell/HTreeView.h"

namespace lumo::project {

namespace {

inline constexpr int IDD_XMLIST_PAGE = 287;
inline constexpr int IDC_XMLIST_GRID = 1670;

// The length is passed on because a string_view need not end in a null character.
QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

}  // namespace

bool UiProjectQuestions::askOkCancel(std::string_view text, std::string_view title) {
    return fw::ui().messageBox(qs(text), qs(title), fw::Buttons::OkCancel, fw::Icon::Question, parent_) == fw::IDOK;
}

void UiProjectQuestions::showMessage(std::string_view text, std::string_view title) {
    fw::ui().messageBox(qs(text), qs(title), fw::Buttons::Ok, fw::Icon::Warning, parent_);
}

// Gives null both for a page without a view and for a view whose document is not a BudgetDocument,
// so callers test one pointer for either case.
CVordDoc* budgetOfPage(const shell::CPropertyViewPage& page) {
    auto* budget = page.GetView() ? qobject_cast<shell::BudgetDocument*>(page.GetView()->document()) : nullptr;
    return budget ? &budget->vordDoc() : nullptr;
}

void takeModified(shell::CPropertyViewPage& page) {
    CVordDoc* doc = budgetOfPage(page);
    if (doc && doc->IsModified()) page.SetModified(true);
}

XmListPage::XmListPage(ItemListMode mode, QWidget* parent)
    : WithCommands(IDD_XMLIST_PAGE, parent), mode_(mode),
      // Unit projects and sub-items have one drag group of their own.
      grid_(this, IDC_XMLIST_GRID, kItemGridId, "ZxmGrid", TransferFormats::kItemRows), questions_(this) {
    setWindowTitle(QStringLiteral("子项目"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid(), 1);
    addControl(IDC_XMLIST_GRID, grid());
}

XmListPage::~XmListPage() = default;

const fw::CommandTable& XmListPage::commands() {
    static const fw::CommandTable table = ItemGrid::commands(handlers());
    return table;
}

// Can be called any number of times: once rows_ exists it returns at once. When there is no budget
// yet it returns false with rows_ and cells_ still null, so a later call tries again. The order
// matters, as the controller is built on nodes_ and the cells are built on the controller.
bool XmListPage::ensureController() {
    if (rows_) return true;
    doc_ = budgetOfPage(*this);
    if (!doc_) return false;
    auto* frame = GetView() ? qobject_cast<shell::CChildFrame*>(GetView()->documentWindow()) : nullptr;
    nodes_.setTree(frame ? frame->GetTreeView() : nullptr);
    rows_ = std::make_unique<XmListController>(*doc_, mode_, nodes_, questions_);
    // The page's callback is looked up when the controller calls, not now, so it may be assigned
    // after the controller was built. An empty one is skipped.
    rows_->enableNormTab = [this](bool on) {
        if (enableNormTab) enableNormTab(on);
    };
    cells_ = std::make_unique<XmListCells>(*rows_, nodes_);
    // The columns are built once per page window, as soon as the page knows its budget (the
    // view adds its pages before it has a document).
    BuildGridColumns();
    return true;
}

bool XmListPage::onInitDialog() {
    ensureController();
    return shell::CPropertyViewPage::onInitDialog();
}

void XmListPage::BuildGridColumns() {
    if (!doc_ || !cells_) return;
    grid_.buildColumns(*doc_, [this](const std::string& key) { return cells_->pickList(key); });
}

void XmListPage::LoadFromDocument() {
    if (!ensureController()) return;
    grid_.reload(rows_->rowCount());
}

int XmListPage::currentRow() const { return grid()->GetCurrentRow(); }

// Repainting is enough here: cell text is supplied on VGN_GETDISPINFO, and a calculation leaves
// the row count alone, so no reload is made.
void XmListPage::onUpdate(fw::ViewBase*, const ChangeHint& hint) {
    if (hint.kind == ChangeKind::Calculated) grid()->viewport()->update();
}

// Needs rows_, so callers must have a controller by now: onGridNotify has tested cells_, which is
// made after rows_, and onRowCommand goes through ensureController.
void XmListPage::apply(const ItemRowResult& result) {
    grid_.showResult(result, rows_->rowCount());
    grid()->viewport()->update();
    takeModified(*this);
}

// Notifications that arrive before the controller exists are dropped. Those that storeLayout takes
// for itself go no further; the rest are resolved from column number to column key, so the cases
// do not depend on the column order.
void XmListPage::onGridNotify(grid::NM_VGRID& nm) {
    if (!cells_ || grid_.storeLayout(nm, doc_)) return;
    const std::string key = grid_.keyOf(nm.col);
    switch (nm.hdr.code) {
    case grid::VGN_GETDISPINFO: grid_.showCell(nm, *cells_); break;
    case grid::VGN_SETEDITTEXT:
        // False means that nothing was changed, so the row is neither repainted nor the budget's
        // state passed on.
        if (cells_->setCellText(key, nm.row, nm.text)) {
            grid()->InvalidateRow(nm.row);
            takeModified(*this);
        }
        break;
    case grid::VGN_GETCHECKSTATE: nm.checkState = cells_->checkState(key, nm.row); break;
    case grid::VGN_CHECKCLICK:
        if (cells_->toggleCheck(key, nm.row)) {
            grid()->InvalidateRow(nm.row);
            takeModified(*this);
        }
        break;
    case grid::VGN_EDITBUTTONCLICK:
        if (XmListCells::isFormulaColumn(key)) editFormula(nm.row);
        break;
    case grid::VGN_BEGINDRAG: grid_.dragRows(rows_->dragContainer(nm.row, nm.col)); break;
    case grid::VGN_DROP:
        if (std::optional<ItemRowResult> result = grid_.drop(*rows_, nm)) apply(*result);
        break;
    default: break;
    }
}

// Runs the formula dialog on a copy of the item's text. The item pointer is not used after the
// dialog; the result is stored by row through setCellText, the same way as text typed into the
// cell.
void XmListPage::editFormula(int row) {
    xm* item = rows_->itemAt(row);
    if (!item) return;
    grid_.endEditing();
    FormulaDlg dialog(this);
    dialog.m_pDoc = doc_;
    dialog.m_strFormula = item->gs;
    if (dialog.doModal() != fw::IDOK) return;
    // The dialog was a modal step: the row is read again by the edit.
    if (cells_->setCellText("公式", row, dialog.m_strFormula)) {
        grid()->InvalidateRow(row);
        takeModified(*this);
    }
}

// Ids that are not row commands are ignored before a controller is built for them.
void XmListPage::onRowCommand(int id) {
    if (!itemRowCommandOf(id) || !ensureController()) return;
    if (std::optional<ItemRowResult> result = grid_.runRowCommand(rows_.get(), id)) apply(*result);
}

void XmListPage::onUpdateRowCommand(fw::CommandState& state) {
    state.enable(grid_.rowCommandEnabled(rows_.get(), state.id()));
}

void XmListPage::onGridSetup() {
    // The columns are rebuilt before the rows are loaded, so that the rows are shown in the new
    // layout.
    if (cells_) grid_.runGridSetup(GetView(), this, [this] {
        BuildGridColumns();
        LoadFromDocument();
    });
}

void XmListPage::onUpdateGridSetup(fw::CommandState& state) { state.enable(cells_ != nullptr); }

}  // namespace lumo::project
