// The transport weights and distances (重量运输量表, grid 10 "运输量Grid"): one row per
// transport class (Ysl) with its weight in each of the seven work groups, the total, the
// packing coefficient, the transport weight in tonnes and, per carrier, the distance and the
// transport volume.
//
// Keys: "#", "材料站", "ID", "装材类别", "单位", the weights "土石方工程", "基础工程", "杆塔工程",
// "架线工程", "附件工程", "电缆工程", "光缆工程" and "合计" ("%d"), "包装系数" ("%.2f"), "运输重量"
// and the distances and volumes "人力运距", "人力运量", "汽车运距", "汽车运量", "拖拉机运距",
// "拖拉机运量", "船舶运距", "船舶运量" ("%.3f"); a 0 shows empty. "自动生成" is a check box.
//
// Rules: a weight or the packing coefficient recomputes the row (total, transport weight =
// total x packing x 0.001, the four volumes); a distance recomputes its own volume. Picking a
// transport class in "装材类别" takes the class's code and packing coefficient (1.00 when the
// list gives 0) and recomputes the row too, so the transport weight never keeps the old
// coefficient. A total too large to store is refused with a message and changes nothing.
#pragma once

#include "line/RecordTable.h"
#include "model/LineRecords.h"
#include "model/RowGenerators.h"

namespace lumo::line {

// The four distances of the uniform distance dialog (统一设置运距), km.
struct TransportDistances {
    double manual = 0;   // 人力运距
    double truck = 0;    // 汽车运距
    double tractor = 0;  // 拖拉机运距
    double ship = 0;     // 船舶运距
};

class TransportTable : public RecordTable<Ysl> {
public:
    using RecordTable::RecordTable;

    std::string cellText(std::string_view key, int row) const override;
    EditOutcome setCellText(std::string_view key, int row, std::string_view text) override;
    int checkState(std::string_view key, int row) const override;
    bool toggleCheck(std::string_view key, int row) override;
    std::vector<std::string> pickList(std::string_view key) const override;

    // What the distance dialog starts from: the distances of the current row (0 without
    // one), so that OK without a change changes nothing.
    TransportDistances distancesOf(int row) const;
    // Every row takes the distances and recomputes its volumes; marks the document modified.
    void setDistances(const TransportDistances& distances);

    // 生成, after the generation dialog's OK: brings every material table's row weights and
    // sums up to date (they are what the generator adds up), then runs the document's
    // transport generator on the tables the dialog selected. A weight or total too large to
    // store is shown through `questions` (or the document's prompter) and generates nothing.
    // The document is marked modified; true when transport rows changed.
    bool generate(GenerationWay way, LineQuestions& questions);

protected:
    ObjArray<Ysl>* records() const override { return &doc_.m_aYsl; }
};

}  // namespace lumo::line
