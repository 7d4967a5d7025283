// 线路信息: the budget's line project information in a property grid laid out from Grid.dat
// ([XlPropertyGrid], [XlPropertyGridItem]). The form shows what LineInfoController gives
// each item and hands every value the estimator changes back to it; the controller stores
// it with its rules and says which items to show again and which to select.
#pragma once

#include <memory>

#include "fw/FormView.h"
#include "line/LineGridForm.h"
#include "propertygrid/PropertyGridModel.h"

namespace lumo::shell {
class PropertyGrid;
}

namespace lumo::line {

class LineInfoController;

class XlInfoForm : public fw::FormView, private shell::PropertyGridObserver {
    Q_OBJECT
public:
    XlInfoForm();
    ~XlInfoForm() override;

    shell::PropertyGrid* propertyGrid() const { return grid_; }

    void onInitialUpdate() override;
    void onUpdate(fw::ViewBase* sender, const ChangeHint& hint) override;

    // Shows every item's value again.
    void RefreshAll();

private:
    void RefreshItem(int itemId, bool select);
    void valueChangedByUser(shell::PropertyGridItem& item) override;

    shell::PropertyGrid* grid_;
    UiLineQuestions questions_;
    std::unique_ptr<LineInfoController> controller_;
};

}  // namespace lumo::line
