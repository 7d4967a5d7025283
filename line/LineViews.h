// Registers the line forms with the budget window: 线路信息, 土石方表, 重量运输量表 and 地形系数
// each fill the content column for their tree node; 杆塔列表 and 金具列表 show their list above
// and the view of the current record below. Called once at start-up.
#pragma once

namespace lumo::line {

void registerLineViews();

}  // namespace lumo::line
