#include "project/XmListPage.h"

#include <QVBoxLayout>

#include "fw/CommandIds.h"
#include "fw/DocumentBase.h"
#include "fw/RecordDrag.h"
#include "fw/UiService.h"
#include "grid/GridBuild.h"
#include "grid/VirtualGridCtrl.h"
#include "model/GridSet.h"
#include "model/ProjectRecords.h"
#include "model/VordDoc.h"
#include "project/FormulaDlg.h"
#include "res/CommandIds.h"
#include "shell/BudgetDocument.h"
#include "shell/ChildFrame.h"
#include "shell/GridLayoutDlg.h"
#include "shell/HTreeView.h"

namespace lumo::project {

namespace {

inline constexpr int IDD_XMLIST_PAGE = 287;
inline constexpr int IDC_XMLIST_GRID = 1670;

QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

GridSet& itemGrid(CVordDoc& doc) { return doc.m_gridSets[std::size_t(kItemGridId - 1)]; }

}  // namespace

bool UiProjectQuestions::askOkCancel(std::string_view text, std::string_view title) {
    return fw::ui().messageBox(qs(text), qs(title), fw::Buttons::OkCancel, fw::Icon::Question, parent_) == fw::IDOK;
}

void UiProjectQuestions::showMessage(std::string_view text, std::string_view title) {
    fw::ui().messageBox(qs(text), qs(title), fw::Buttons::Ok, fw::Icon::Warning, parent_);
}

CVordDoc* budgetOfPage(const shell::CPropertyViewPage& page) {
    auto* budget = page.GetView() ? qobject_cast<shell::BudgetDocument*>(page.GetView()->document()) : nullptr;
    return budget ? &budget->vordDoc() : nullptr;
}

void takeModified(shell::CPropertyViewPage& page) {
    CVordDoc* doc = budgetOfPage(page);
    if (doc && doc->IsModified()) page.SetModified(true);
}

XmListPage::XmListPage(ItemListMode mode, QWidget* parent)
    : WithCommands(IDD_XMLIST_PAGE, parent), mode_(mode), grid_(new grid::CVirtualGridCtrl(this, IDC_XMLIST_GRID)),
      questions_(this) {
    setWindowTitle(QStringLiteral("子项目"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_, 1);
    addControl(IDC_XMLIST_GRID, grid_);
}

XmListPage::~XmListPage() = default;

const fw::CommandTable& XmListPage::commands() {
    static const fw::CommandTable table = handlers()
        .onRange(ID_RECORD_FIRST, ID_RECORD_DELETE, &XmListPage::onRowCommand)
        .onRange(ID_RECORD_NEW, ID_RECORD_NEW, &XmListPage::onRowCommand)
        .onUpdateRange(ID_RECORD_FIRST, ID_RECORD_DELETE, &XmListPage::onUpdateRowCommand)
        .onUpdateRange(ID_RECORD_NEW, ID_RECORD_NEW, &XmListPage::onUpdateRowCommand)
        .on(ID_GRID_SETTINGS, &XmListPage::onGridSetup)
        .onUpdate(ID_GRID_SETTINGS, &XmListPage::onUpdateGridSetup);
    return table;
}

bool XmListPage::ensureController() {
    if (rows_) return true;
    doc_ = budgetOfPage(*this);
    if (!doc_) return false;
    auto* frame = GetView() ? qobject_cast<shell::CChildFrame*>(GetView()->documentWindow()) : nullptr;
    nodes_.setTree(frame ? frame->GetTreeView() : nullptr);
    rows_ = std::make_unique<XmListController>(*doc_, mode_, nodes_, questions_);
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
    endEditing();
    GridSet& settings = itemGrid(*doc_);
    grid::BuildGridColumns(grid_->control(), settings, [this](const std::string& key) { return cells_->pickList(key); });
    // Unit projects and sub-items have one drag group of their own, so their rows are never
    // dropped on a grid of another kind of record.
    grid_->SetDragGroup("ZxmGrid");
    ColumnLayouts layouts = columnLayouts(settings);
    keys_ = std::move(layouts.keys);
    colours_ = std::move(layouts.colours);
}

void XmListPage::LoadFromDocument() {
    if (!ensureController()) return;
    const int count = rows_->rowCount();
    int current = grid_->GetCurrentRow();
    if (count == 0) current = -1;
    else if (current <= 0) current = 0;
    else if (current >= count) current = count - 1;
    grid_->SetRowCount(0);
    grid_->SetRowCount(count);
    setCurrentRow(current);
}

ItemRowPosition rowPositionOf(const grid::CVirtualGridCtrl& grid) {
    ItemRowPosition position;
    position.currentRow = grid.GetCurrentRow();
    position.selectionFirst = grid.GetSelAnchor().row;
    position.selectionLast = grid.GetSelEnd().row;
    return position;
}

int XmListPage::currentRow() const { return grid_->GetCurrentRow(); }

void XmListPage::onUpdate(fw::ViewBase*, const ChangeHint& hint) {
    if (hint.kind == ChangeKind::Calculated) grid_->viewport()->update();
}

std::string XmListPage::keyOf(int column) const {
    return column >= 0 && std::size_t(column) < keys_.size() ? keys_[std::size_t(column)] : std::string();
}

void XmListPage::endEditing() { grid_->EndEditing(); }

void XmListPage::setCurrentRow(int row) { grid_->SetCurrentRow(row); }

void XmListPage::apply(const ItemRowResult& result) {
    if (result.rowsChanged) grid_->SetRowCount(rows_->rowCount());
    if (result.moveCursor) setCurrentRow(result.currentRow);
    if (result.selectFirst >= 0 && grid_->GetColumns()->GetCount() > 0 && grid_->GetRowCount() > 0)
        grid_->SetSelection({grid_->GetFixedCount(), result.selectFirst},
                            {grid_->GetColumns()->GetCount() - 1, result.selectLast});
    grid_->viewport()->update();
    takeModified(*this);
}

void XmListPage::onGridNotify(grid::NM_VGRID& nm) {
    if (!cells_) return;
    switch (nm.hdr.code) {
    case grid::VGN_GETDISPINFO:
        if (nm.mask & grid::VGIF_TEXT) nm.text = cells_->cellText(keyOf(nm.col), nm.row);
        if ((nm.mask & grid::VGIF_COLORS) && nm.pDC && nm.col >= 0 && std::size_t(nm.col) < colours_.size()) {
            const ItemCellColours& layout = colours_[std::size_t(nm.col)];
            nm.pDC->SetTextColor(grid::GridColor(layout.text));
            if (nm.col >= grid_->GetFixedCount()) {
                nm.pDC->SetBkColor(grid::GridColor(layout.background));
                if (std::optional<ItemCellColours> grey = cells_->rowColours(nm.row)) {
                    nm.pDC->SetTextColor(grid::GridColor(grey->text));
                    nm.pDC->SetBkColor(grid::GridColor(grey->background));
                }
            }
        }
        break;
    case grid::VGN_SETEDITTEXT:
        if (cells_->setCellText(keyOf(nm.col), nm.row, nm.text)) {
            grid_->InvalidateRow(nm.row);
            takeModified(*this);
        }
        break;
    case grid::VGN_GETCHECKSTATE: nm.checkState = cells_->checkState(keyOf(nm.col), nm.row); break;
    case grid::VGN_CHECKCLICK:
        if (cells_->toggleCheck(keyOf(nm.col), nm.row)) {
            grid_->InvalidateRow(nm.row);
            takeModified(*this);
        }
        break;
    case grid::VGN_EDITBUTTONCLICK:
        if (XmListCells::isFormulaColumn(keyOf(nm.col))) editFormula(nm.row);
        break;
    case grid::VGN_COLUMNRESIZED:
        // A layout is no change of the budget's data: stored, not marked.
        if (doc_)
            if (GridLayout* layout = itemGrid(*doc_).Alayout.at(nm.col)) layout->kd = nm.row;
        break;
    case grid::VGN_FROZENRESIZED:
        if (doc_) itemGrid(*doc_).djls = nm.col;
        break;
    case grid::VGN_BEGINDRAG: beginDrag(nm.row, nm.col); break;
    case grid::VGN_DROP:
        if (nm.pDataObject) {
            endEditing();
            apply(rows_->drop(nm.row, nm.text, fw::toModelData(*nm.pDataObject)));
        }
        break;
    default: break;
    }
}

void XmListPage::editFormula(int row) {
    xm* item = rows_->itemAt(row);
    if (!item) return;
    endEditing();
    FormulaDlg dialog(this);
    dialog.m_pDoc = doc_;
    dialog.m_strFormula = item->gs;
    if (dialog.doModal() != fw::IDOK) return;
    // The dialog was a modal step: the row is read again by the edit.
    if (cells_->setCellText("公式", row, dialog.m_strFormula)) {
        grid_->InvalidateRow(row);
        takeModified(*this);
    }
}

void XmListPage::beginDrag(int first, int last) {
    std::unique_ptr<zxm> container = rows_->dragContainer(first, last);
    if (container) fw::dragRecord(grid_, TransferFormats::kItemRows, *container);
}

void XmListPage::onRowCommand(int id) {
    const std::optional<ItemRowCommand> command = itemRowCommandOf(id);
    if (!command || !ensureController()) return;
    endEditing();
    const ItemRowPosition position = rowPositionOf(*grid_);
    apply(rows_->run(*command, position));
}

void XmListPage::onUpdateRowCommand(fw::CommandState& state) {
    const std::optional<ItemRowCommand> command = itemRowCommandOf(state.id());
    state.enable(command && rows_ && rows_->isEnabled(*command, grid_->GetCurrentRow()));
}

void XmListPage::onGridSetup() {
    auto* budget = GetView() ? qobject_cast<shell::BudgetDocument*>(GetView()->document()) : nullptr;
    if (!budget || !cells_) return;
    endEditing();
    if (!shell::runGridLayoutDialog(*budget, kItemGridId, this)) return;
    BuildGridColumns();
    LoadFromDocument();
    budget->updateAllViews(GetView(), ChangeHint::layout(kItemGridId));
}

void XmListPage::onUpdateGridSetup(fw::CommandState& state) { state.enable(cells_ != nullptr); }

}  // namespace lumo::project
