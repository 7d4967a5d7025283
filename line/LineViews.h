// Registers the line forms with the budget window: 线路信息, 土石方表, 重量运输量表 and 地形系数
// each fill the content column for their tree node. Called once at start-up.
#pragma once

namespace lumo::line {

void registerLineViews();

}  // namespace lumo::line
