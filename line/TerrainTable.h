// The terrain coefficient table (地形系数, grid 8 "地形Grid"): the rows the budget was made
// with, one per terrain class, whose values the estimator edits. Rows are never added,
// removed or moved here, so the norm rows that choose a terrain row by its position keep
// pointing at the same row.
//
// Keys: "#", "序号", "名称"; "增加系数<terrain>" (int, "%d"), "比例<terrain>" (percent,
// "%.2f"), "调整系数<terrain>" (coefficient x proportion x 0.01, "%.2f", computed),
// "调整系数合计" (the stored total, "%.2f"), for the terrains 丘陵, 山地, 高山, 泥沼, 河网. A 0
// shows as an empty cell. Editing a coefficient or a proportion recomputes the row's total
// (Dxxs::CalcTotal); a row read from a file keeps its stored total until then.
#pragma once

#include "line/GridTable.h"

namespace lumo {
class CVordDoc;
class Dxxs;
}  // namespace lumo

namespace lumo::line {

class TerrainTable : public GridTable {
public:
    explicit TerrainTable(CVordDoc& document) : doc_(document) {}

    int rowCount() const override;
    std::string cellText(std::string_view key, int row) const override;
    EditOutcome setCellText(std::string_view key, int row, std::string_view text) override;

private:
    Dxxs* rowAt(int row) const;
    CVordDoc& doc_;
};

}  // namespace lumo::line
