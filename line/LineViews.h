// Registers the line forms with the budget window: 线路信息, 土石方表, 重量运输量表 and 地形系数
// each fill the content column for their tree node; 杆塔列表 and 金具列表 show their list above
// and the view of the current record below; a material table's node shows the material table
// view, which also shows the unit project's table under the item view (同屏显示[装材]).
// Called once at start-up.
#pragma once

#include <functional>
#include <memory>
#include <optional>

namespace fw {
class ViewBase;
}
namespace lumo {
class Zc;
}

namespace lumo::line {

class LineGridForm;
class MaterialRowsTable;

void registerLineViews();

// Where the material selection pane puts a material in a line view: the fitting materials
// (金具装材), the tower view while 基础装材 or 杆塔装材 is on top, or the table the material
// table view shows, whichever of its tabs is on top.
struct MaterialTarget {
    // The grid that shows the appended row; none while the material table view shows
    // 名称及属性, and then `view` is the view whose budget is marked modified.
    LineGridForm* form = nullptr;
    MaterialRowsTable* rows = nullptr;
    // The append of a target without `rows` (the material table's pages): the row's index,
    // -1 when there is no table.
    std::function<int(std::unique_ptr<Zc>)> appendRow;
    fw::ViewBase* view = nullptr;

    // Appends the row for every owner (a 0 quantity each), marks the budget modified, and
    // makes it the current row of the grid, which takes the focus. Returns its index.
    int append(std::unique_ptr<Zc> row) const;
};
// The target of a view; none for a view that takes no material (or another page on top).
std::optional<MaterialTarget> materialTarget(fw::ViewBase* view);

}  // namespace lumo::line
