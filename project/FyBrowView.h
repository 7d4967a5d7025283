// The fee result browser (取费计算), under the unit project view when 同屏显示[取费计算] is on:
// the fee rows the last calculation computed for the document's current item, read only, in
// grid 19, answered by FeeResultCells. A recalculation shows the new rows and amounts.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fw/FormView.h"
#include "grid/GridNotify.h"
#include "project/FeeResultCells.h"
#include "project/XmListCells.h"

namespace lumo {
class CVordDoc;
}
namespace lumo::grid {
class CVirtualGridCtrl;
}

namespace lumo::project {

inline constexpr int kFeeResultGridId = 19;  // "FyGrid"

class FyBrowView : public fw::WithCommands<FyBrowView, fw::FormView>, public grid::GridOwner {
    Q_OBJECT
public:
    explicit FyBrowView(QWidget* parent = nullptr);
    ~FyBrowView() override;

    static const fw::CommandTable& commands();

    grid::CVirtualGridCtrl* grid() const { return grid_; }

    void onInitialUpdate() override;
    void onUpdate(fw::ViewBase* sender, const ChangeHint& hint) override;
    void onGridNotify(grid::NM_VGRID& nm) override;
    void BuildGridColumns();
    // Counts the current item's fee rows again, the cursor kept inside them; nothing
    // without a current item.
    void LoadFromDocument();

    void onGridSetup();
    void onUpdateGridSetup(fw::CommandState& state);

private:
    std::string keyOf(int column) const;

    grid::CVirtualGridCtrl* grid_;
    CVordDoc* doc_ = nullptr;
    std::unique_ptr<FeeResultCells> cells_;
    std::vector<std::string> keys_;
    std::vector<ItemCellColours> colours_;
};

}  // namespace lumo::project
