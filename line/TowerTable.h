// The tower list (杆塔列表, grid 1 "杆塔Grid"): one tower type (Gt) per row. The document's
// current tower (m_pCurGt) follows the row under the cursor; the tower pages below show it.
//
// Keys: "#"; texts "杆号", "杆塔名称", "接地圆钢", "备注"; integers "基数", "跳跃基数",
// "岩石基础孔径", "高空引下线", "降阻剂50m以内", "降阻剂100m以内", "钢环数量", "封头数量",
// "30/4m以内", "30/4m以上"; reals "呼称高", "全高" ("%.1f"), "岩石基础孔深", "接地宽", "接地深"
// ("%.2f"), "接地长", "圆钢单重", "接地圆钢kg", "接地螺栓kg", "接地联板kg", "A3F", "16Mn", "螺栓"
// ("%.3f"); computed by the document, shown and never edited: "杆塔重量", "混凝土", "保护帽",
// "基础钢筋", "地脚螺栓" ("%.3f"); coded: "组立形式", "杆型", "土质", "基础类型", "接地方式",
// "接地土质", "钢环焊接", "钢环直径", "封头尺寸", "拉线棒防腐方式"; check boxes "高低腿基础",
// "锥形基础", "搭设浇注平台". A 0 shows empty.
//
// Rules:
//   - 组立形式 sets the steel-ring and cap counts: 11, 12 -> 0, 1; 13 -> 1, 1; 21 -> 0, 2;
//     22 -> 2, 2; 31, 32 -> 0, 3; 33 -> 3, 3; any other form -> 0, 0.
//   - 接地圆钢: a name of [圆钢] takes its unit weight; 接地圆钢, 圆钢单重 and 接地长 set the
//     round-steel weight to length x unit weight ("%.3f"); a typed 接地圆钢kg overrides it
//     until one of them is edited again.
//   - 接地长 is shown as it is stored, with three decimals.
//   - A new tower type takes a fresh id from the document's tower counter and one empty entry
//     per tower-material row, foundation-material row and stay-wire type, so the pages below
//     show it at once; a copy takes a fresh id too (names unchanged).
#pragma once

#include "line/RecordTable.h"
#include "model/TowerRecords.h"

namespace lumo::line {

class TowerTable : public RecordTable<Gt> {
public:
    using RecordTable::RecordTable;

    std::string cellText(std::string_view key, int row) const override;
    EditOutcome setCellText(std::string_view key, int row, std::string_view text) override;
    int checkState(std::string_view key, int row) const override;
    bool toggleCheck(std::string_view key, int row) override;
    std::vector<std::string> pickList(std::string_view key) const override;

    DeletePolicy deletePolicy() const override { return {kDeleteCurrentQuestion, true}; }
    // The current tower follows the row (none outside the rows).
    bool followCurrentRow(int row) override;

    // The steel-ring and cap counts of an erection form.
    static std::pair<int, int> ringsAndCapsOf(int erectionForm);

protected:
    ObjArray<Gt>* records() const override { return &doc_.m_gtList.Agt; }
    std::unique_ptr<Gt> makeRecord() const override;
    std::unique_ptr<Gt> copyRecord(const Gt& source) const override;

private:
    int freshId() const;
};

}  // namespace lumo::line
