/*
 * Shows computed fee rows in a virtual grid, which asks for each cell through onGridNotify and
 * gets its answers from cells_. onInitialUpdate finds the document, creates cells_, builds the
 * columns and counts the rows. keys_ and colours_ are indexed by grid column, so BuildGridColumns
 * renews them together with the columns. Later hints in onUpdate rebuild the columns, recount the
 * rows or just repaint. Without a budget document cells_ stays null and the handlers do nothing.
 */
#include "project/FyBrowView.h"

#include <QVBoxLayout>

#include "grid/GridBuild.h"
#include "grid/VirtualGridCtrl.h"
#include "model/GridSet.h"
#include "model/VordDoc.h"
#include "res/CommandIds.h"
#include "shell/BudgetDocument.h"
#include "shell/GridLayoutDlg.h"

namespace lumo::project {

namespace {

inline constexpr int IDD_FYBROW_VIEW = 309;
inline constexpr int IDC_FYBROW_GRID = 1704;

// Grid ids count from 1 and the array from 0, so grid 19 is m_gridSets[18]. The reference leads
// into the document: widths written through it are stored there.
GridSet& feeGrid(CVordDoc& doc) { return doc.m_gridSets[std::size_t(kFeeResultGridId - 1)]; }

}  // namespace

FyBrowView::FyBrowView(QWidget* parent)
    : WithCommands(IDD_FYBROW_VIEW, parent), grid_(new grid::CVirtualGridCtrl(this, IDC_FYBROW_GRID)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_, 1);
}

FyBrowView::~FyBrowView() = default;

const fw::CommandTable& FyBrowView::commands() {
    static const fw::CommandTable table = handlers()
        .on(ID_GRID_SETTINGS, &FyBrowView::onGridSetup)
        .onUpdate(ID_GRID_SETTINGS, &FyBrowView::onUpdateGridSetup);
    return table;
}

void FyBrowView::onInitialUpdate() {
    // The cast gives null for any other kind of document.
    auto* budget = qobject_cast<shell::BudgetDocument*>(document());
    doc_ = budget ? &budget->vordDoc() : nullptr;
    if (doc_) {
        cells_ = std::make_unique<FeeResultCells>(*doc_);
        BuildGridColumns();
    }
    fw::FormView::onInitialUpdate();
    LoadFromDocument();
}

void FyBrowView::BuildGridColumns() {
    if (!doc_) return;
    GridSet& settings = feeGrid(*doc_);
    grid::BuildGridColumns(grid_->control(), settings);
    // The rows are the calculation's output: nothing typed in the grid can change them.
    grid_->SetAllowEdit(false);
    // Taken from the same settings as the columns just built. If these went stale after a layout
    // change, cells would show another column's field.
    ColumnLayouts layouts = columnLayouts(settings);
    keys_ = std::move(layouts.keys);
    colours_ = std::move(layouts.colours);
}

// Without a current item the grid keeps whatever it showed before.
void FyBrowView::LoadFromDocument() {
    if (!cells_ || !doc_ || !doc_->m_pCurXm) return;
    const int count = cells_->rowCount();
    // Read before the row count drops to 0, since an empty grid has no current row left to keep.
    const int current = FeeResultCells::keptRow(grid_->GetCurrentRow(), count);
    grid_->SetRowCount(0);
    grid_->SetRowCount(count);
    grid_->SetCurrentRow(current);
    grid_->viewport()->update();
}

// An unknown column gives an empty key instead of an access beyond keys_.
std::string FyBrowView::keyOf(int column) const {
    return column >= 0 && std::size_t(column) < keys_.size() ? keys_[std::size_t(column)] : std::string();
}

void FyBrowView::onGridNotify(grid::NM_VGRID& nm) {
    if (!cells_ || !doc_) return;
    switch (nm.hdr.code) {
    case grid::VGN_GETDISPINFO:
        // The count is asked afresh because a recalculation can shrink the rows before the grid
        // has been told its new count.
        if (nm.row < 0 || nm.row >= cells_->rowCount()) break;
        if (nm.mask & grid::VGIF_TEXT) nm.text = cells_->cellText(keyOf(nm.col), nm.row);
        if ((nm.mask & grid::VGIF_COLORS) && nm.pDC && nm.col >= 0 && std::size_t(nm.col) < colours_.size()) {
            const ItemCellColours& layout = colours_[std::size_t(nm.col)];
            nm.pDC->SetTextColor(grid::GridColor(layout.text));
            // Fixed columns take the layout's text colour only; their background is left as the
            // grid set it.
            if (nm.col >= grid_->GetFixedCount()) nm.pDC->SetBkColor(grid::GridColor(layout.background));
        }
        break;
    case grid::VGN_GETCHECKSTATE:
        // A cell without a check state leaves nm.checkState as it came in.
        if (std::optional<int> state = cells_->checkState(keyOf(nm.col), nm.row)) nm.checkState = *state;
        break;
    // For this code nm.row carries the new width, not a row. A column without a layout entry is
    // ignored.
    case grid::VGN_COLUMNRESIZED:
        // A layout is no change of the budget's data: stored, not marked.
        if (GridLayout* layout = feeGrid(*doc_).Alayout.at(nm.col)) layout->kd = nm.row;
        break;
    // Here nm.col carries the number of frozen columns.
    case grid::VGN_FROZENRESIZED: feeGrid(*doc_).djls = nm.col; break;
    default: break;  // no edit, check click, drag or drop reaches a fee row
    }
}

void FyBrowView::onGridSetup() {
    auto* budget = qobject_cast<shell::BudgetDocument*>(document());
    if (!budget || !cells_) return;
    // A dialog that reports no change ends here. Otherwise this view rebuilds itself and then
    // sends the hint, naming itself as the sender.
    if (!shell::runGridLayoutDialog(*budget, kFeeResultGridId, this)) return;
    BuildGridColumns();
    LoadFromDocument();
    budget->updateAllViews(this, ChangeHint::layout(kFeeResultGridId));
}

void FyBrowView::onUpdateGridSetup(fw::CommandState& state) { state.enable(cells_ != nullptr); }

void FyBrowView::onUpdate(fw::ViewBase* sender, const ChangeHint& hint) {
    fw::FormView::onUpdate(sender, hint);
    if (!cells_) return;
    // Layout changes of other grids are ignored altogether. Kinds without a case of their own only
    // repaint, which is enough because the cell texts are fetched again while painting.
    switch (hint.kind) {
    case ChangeKind::GridLayout:
        if (hint.gridId == kFeeResultGridId) {
            BuildGridColumns();
            LoadFromDocument();
        }
        break;
    // A recalculation rebuilds the item's fee rows: their number may differ.
    case ChangeKind::Calculated:
    case ChangeKind::Everything: LoadFromDocument(); break;
    default: grid_->viewport()->update(); break;
    }
}

}  // namespace lumo::project
