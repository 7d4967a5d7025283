// The stay wires (杆塔拉线 page, grid 4 "杆塔拉线Grid"): the stay-wire types of the line
// (GtList::Alx), one per row, and beside each the current tower type's entry for it (the
// tower type's Gt::Alx at the same index).
//
// Keys of the type: "#", "拉线名称", "拉线单重" ("%.3f"), "拉线类型" (coded, [拉线连接]),
// "预算单价" ("%.3f"), "运输类别" (coded, [运输类别] field 1), "换算比例" ("%.3f"), "换算单位",
// "拉线截面" ("%d"), "拉线进杆重" (check box). Keys of the current tower type's entry:
// "拉线高度" ("%.1f"), "对地角度" ("%d"), "拉线长度" ("%.1f"), "拉线根数" ("%d"); without a
// current tower type they are empty and take no edit. A 0 shows empty.
//
// Rules:
//   - 拉线名称: a model of [地线型号] fills the section, unit weight and unit price.
//   - The length is computed from the height and the angle to the ground: height / sin(angle),
//     0 when the sine is 0 (angle 0). An angle above 90 or below 0 degrees is no stay wire's:
//     it is refused with a message and nothing changes. A typed length overrides the computed one
//     until the height or the angle is edited again.
//   - The row commands work on the types and every tower type's entries together; 删除记录
//     deletes the current row only and asks again when some tower type has a count, height,
//     angle or length for it.
#pragma once

#include "line/GridTable.h"
#include "line/RowEngine.h"
#include "line/SharedRows.h"

namespace lumo {
class CVordDoc;
class GtLx;
}  // namespace lumo

namespace lumo::line {

class StayWireTable : public GridTable, public RowList {
public:
    explicit StayWireTable(CVordDoc& document) : doc_(document) {}

    int rowCount() const override;
    std::string cellText(std::string_view key, int row) const override;
    EditOutcome setCellText(std::string_view key, int row, std::string_view text) override;
    int checkState(std::string_view key, int row) const override;
    bool toggleCheck(std::string_view key, int row) override;
    std::vector<std::string> pickList(std::string_view key) const override;

    void insertNewRow(int index) override { rows().insertNew(index); }
    void insertCopyRow(int source) override { rows().insertCopy(source); }
    void removeRow(int index) override { rows().remove(index); }
    void removeAllRows() override { rows().removeAll(); }
    void moveRow(int from, int to) override { rows().move(from, to); }
    DeletePolicy deletePolicy() const override { return {kDeleteCurrentQuestion, false}; }
    std::string secondDeleteQuestion(int row) const override;

    // The length of a stay wire of height `height` at `angleDegrees` to the ground.
    static double stayLength(double height, int angleDegrees);

private:
    SharedRows rows() const;
    GtLx* typeAt(int row) const;
    // The current tower type's entry for a row; none without a current tower type. A short
    // array from a file is grown first when `forEdit`.
    GtLx* entryAt(int row, bool forEdit) const;

    CVordDoc& doc_;
};

}  // namespace lumo::line
