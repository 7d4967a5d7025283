/*
 * Builds a property grid from the controller's categories and items, then passes values both ways
 * between them by item id. The grid is laid out once, on the first initial update that finds a
 * budget document; until then there is no controller and refreshes do nothing. After a user's edit
 * the controller decides what is stored, shown again, selected or refused.
 */
#include "line/XlInfoForm.h"

#include <QVBoxLayout>

#include "line/LineIds.h"
#include "line/LineInfoController.h"
#include "propertygrid/PropertyGrid.h"

namespace lumo::line {

XlInfoForm::XlInfoForm() : fw::FormView(IDD_XLINFO_FORM), grid_(new shell::PropertyGrid(this)), questions_(this) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(grid_);
    addControl(IDC_XLINFO_GRID, grid_);
}

// The grid is a child widget and still exists here, as Qt deletes children later, in the base
// destructor. Unregistering now keeps the model from calling a form that is already partly
// destroyed.
XlInfoForm::~XlInfoForm() { grid_->model().removeObserver(this); }

void XlInfoForm::onInitialUpdate() {
    fw::FormView::onInitialUpdate();
    CVordDoc* doc = budgetOf(*this);
    // An existing controller means the grid is already laid out; going on would add every category
    // a second time.
    if (!doc || controller_) return;
    controller_ = std::make_unique<LineInfoController>(*doc, questions_);
    shell::PropertyGridModel& model = grid_->model();
    for (const LineInfoCategory& c : controller_->categories()) {
        shell::PropertyGridCategory& category = model.addCategory(c.caption);
        for (const LineInfoItem& i : c.items) {
            shell::PropertyGridItem& item = category.addItem(i.id, i.caption, shell::propertyKindNamed(i.kind));
            item.setReadOnly(i.readOnly);
            if (!i.options.empty()) item.setOptions(i.options);
        }
        category.setExpanded(true);
    }
    // Observing starts only after all items are built, so building them cannot reach
    // valueChangedByUser.
    model.addObserver(this);
    RefreshAll();
}

void XlInfoForm::onUpdate(fw::ViewBase* sender, const ChangeHint& hint) {
    fw::FormView::onUpdate(sender, hint);
    if (controller_ && (hint.kind == ChangeKind::Everything || hint.kind == ChangeKind::RecordChanged)) RefreshAll();
}

void XlInfoForm::RefreshAll() {
    if (!controller_) return;
    for (int id = 0; id < controller_->itemCount(); ++id) RefreshItem(id, false);
}

void XlInfoForm::RefreshItem(int itemId, bool select) {
    shell::PropertyGridItem* item = grid_->model().findItemById(itemId);
    if (!item) return;
    const LineInfoValue value = controller_->value(itemId);
    // A check role on an item of another kind shows nothing and is never taken for a box.
    if (shell::CheckBoxItem* box = item->checkBox()) box->SetCheck(value.isCheck && value.checked ? 1 : 0);
    else item->setValue(value.text);
    if (select) item->select();
}

void XlInfoForm::valueChangedByUser(shell::PropertyGridItem& item) {
    if (!controller_) return;
    const shell::CheckBoxItem* box = item.checkBox();
    const LineInfoChange change = controller_->store(item.id(), item.value(), box && box->GetCheck() != 0);
    for (int id : change.refresh) RefreshItem(id, false);
    // Id 0 is a real item, so only a negative number means that nothing is to be selected.
    if (change.select >= 0) RefreshItem(change.select, true);
    if (change.refused) grid_->model().refuseEdit();
    takeModified(*this);
}

}  // namespace lumo::line
