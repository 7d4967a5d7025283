/*
 * Builds the tower list and the four-page view below it, and links the two. Each page wraps a grid
 * form whose table is created by a maker function given at construction. When the current tower
 * changes, the list finds the lower view through the frame and has all its pages reload. Dragging
 * tower rows works on copies, so the budget is left as it is.
 */
#include "line/TowerForms.h"

#include <QVBoxLayout>

#include <algorithm>

#include "fw/RecordDrag.h"
#include "line/FoundationTable.h"
#include "line/LineIds.h"
#include "line/MaterialRowsTable.h"
#include "line/StayWireTable.h"
#include "model/RecordTransfer.h"
#include "model/VordDoc.h"
#include "shell/ChildFrame.h"
#include "shell/HTreeView.h"
#include "shell/TreeDrop.h"

namespace lumo::line {

// ---------------------------------------------------------------- pages

TableGridForm::TableGridForm(int templateId, int gridId, int gridControlId, TableMaker makeTable,
                             std::function<RowList*(GridTable*)> rowList, QWidget* parent)
    : LineGridForm(templateId, gridId, gridControlId, parent),
      makeTable_(std::move(makeTable)),
      rowList_(std::move(rowList)) {}

LineGridPage::LineGridPage(int templateId, const char* caption, TableGridForm* form)
    : CPropertyViewPage(templateId), form_(form) {
    setWindowTitle(QString::fromUtf8(caption));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Adding the form to the layout makes the page its Qt parent, so the page deletes it.
    layout->addWidget(form_);
}

void LineGridPage::OnInitialUpdate() {
    // The page's form is a view of the budget the tower view shows: it hears the budget's
    // changes as every view does.
    if (GetView()) form_->setDocument(GetView()->document());
    // The form gets its document before this call, so its first update can already read the
    // budget.
    form_->onInitialUpdate();
    CPropertyViewPage::OnInitialUpdate();
}

bool LineGridPage::onCommandMessage(fw::CommandMessage& message) { return form_->onCommandMessage(message); }

namespace {

// A page over a table of one class, which is also its row list.
template <class Table, class... Args>
LineGridPage* makePage(int templateId, const char* caption, int gridId, int gridControlId, Args... args) {
    // The extra arguments are captured by value because the maker can run after makePage has
    // returned. The second lambda may cast to Table without a check, since the first one makes no
    // other class; going through Table also finds the correct RowList base inside the object.
    auto* form = new TableGridForm(
        templateId, gridId, gridControlId,
        [args...](CVordDoc& document) -> std::unique_ptr<GridTable> { return std::make_unique<Table>(document, args...); },
        [](GridTable* table) -> RowList* { return static_cast<Table*>(table); });
    return new LineGridPage(templateId, caption, form);
}

}  // namespace

// ---------------------------------------------------------------- 杆塔列表

GtListForm::GtListForm() : LineGridForm(IDD_GTLIST_FORM, kTowerGridId, IDC_GTLIST_GRID) {}

std::unique_ptr<GridTable> GtListForm::makeTable(CVordDoc& document) {
    auto table = std::make_unique<TowerTable>(document);
    table->hints = viewHints();
    return table;
}

const void* GtListForm::rowsContainer() const { return budget() ? &budget()->m_gtList.Agt : nullptr; }

void GtListForm::currentRecordChanged() {
    auto* frame = qobject_cast<shell::CChildFrame*>(documentWindow());
    // qobject_cast gives null for a missing frame or a lower view of another class, and then
    // nothing is refreshed.
    if (auto* below = frame ? qobject_cast<GtView*>(frame->GetLowerView()) : nullptr) below->RefreshPages();
}

void GtListForm::beginRowDrag(int first, int last) {
    CVordDoc* doc = budget();
    auto* frame = qobject_cast<shell::CChildFrame*>(documentWindow());
    shell::HTreeView* tree = frame ? frame->GetTreeView() : nullptr;
    if (!doc || !tree || doc->m_gtList.Agt.count() == 0 || first < 0 || last < first) return;
    // With ten towers, a drag of rows 8 to 12 is cut to 8 and 9.
    last = std::min(last, doc->m_gtList.Agt.count() - 1);
    // Holds copies of the towers and lives until the function returns, so it outlasts the drag
    // call below.
    GtList dragged;
    for (int row = first; row <= last; ++row)
        if (const Gt* tower = doc->m_gtList.Agt.at(row)) dragged.Agt.add(std::make_unique<Gt>(tower));
    // The range, the flag and the tree's drag state are set before dragRecord and reset as soon as
    // it returns, so they describe a drag only while that call runs.
    dragFirst_ = first;
    dragLast_ = last;
    dragging_ = true;
    shell::TreeDragState::current().beginRowDrag(tree, tree->selected());
    // No window takes tower rows: the drag ends without changing anything, however it ends.
    fw::dragRecord(this, TransferFormats::kTowerRows, dragged, fw::DropEffect::Copy | fw::DropEffect::Move);
    shell::TreeDragState::current().clear();
    dragFirst_ = dragLast_ = -1;
    dragging_ = false;
}

// ---------------------------------------------------------------- the tower view

GtView::GtView()
    : jctf_(makePage<FoundationTable>(IDD_JCTF_PAGE, "基础土方", kFoundationGridId, IDC_JCTF_GRID)),
      jczc_(makePage<MaterialRowsTable>(IDD_JCZC_PAGE, "基础装材", kFoundationMaterialGridId, IDC_JCZC_GRID,
                                        MaterialRowsKind::FoundationMaterials)),
      gtlx_(makePage<StayWireTable>(IDD_GTLX_PAGE, "杆塔拉线", kStayWireGridId, IDC_GTLX_GRID)),
      gtzc_(makePage<MaterialRowsTable>(IDD_GTZC_PAGE, "杆塔装材", kTowerMaterialGridId, IDC_GTZC_GRID,
                                        MaterialRowsKind::TowerMaterials)) {
    // The order of this list is the order in which the pages are added.
    for (LineGridPage* page : {jctf_, jczc_, gtlx_, gtzc_}) AddPage(page);
}

// The base class goes first, so the pages have had their own initial update before they are
// loaded.
void GtView::onInitialUpdate() {
    CPropertyView::onInitialUpdate();
    RefreshPages();
}

LineGridPage* GtView::activeMaterialPage() const {
    shell::CPropertyViewPage* active = GetPage(GetActiveIndex());
    // The cast holds because the pointer has just been found equal to one of two LineGridPage
    // members. Any other active page, or none, gives null.
    return active == jczc_ || active == gtzc_ ? static_cast<LineGridPage*>(active) : nullptr;
}

// All four pages reload, not just the active one, so switching pages after a change of tower does
// not show the previous tower's rows.
void GtView::RefreshPages() {
    for (LineGridPage* page : {jctf_, gtlx_, gtzc_, jczc_}) page->LoadFromDocument();
}

}  // namespace lumo::line
