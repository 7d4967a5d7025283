// The foundations of the current tower (基础土方 page, grid 2 "杆塔基础Grid"): one GtJc per
// row. Without a current tower the page has no rows and every command and edit does nothing.
//
// Keys: "#"; "基础型式" (text); coded "方量类型" ([方量类型]), "计算类型" ([计算类型]), "基坑土质"
// ([土质]), "混凝土标号" ([混凝土标号]), "保护帽标号" ([砂浆标号]), "垫层类型" ([垫层类型]);
// "%.3f": "基坑底长", "基坑底宽", "基坑深", "砂土亚粘土深", "粘土深", "砂砾石深", "混凝土方量",
// "保护帽方量", "基础钢筋", "地脚螺栓", "垫层厚", "防腐面积"; "%d": "基坑数量", "基础系数", "垫层比例",
// "垫层系数"; "垫层标号" (see below). A 0 shows empty.
//
// Rules:
//   - 垫层类型: picking a cushion type sets its id and its proportion (the entry's second
//     field) and clears the cushion grade, which belongs to the old type's list.
//   - 垫层标号 depends on the cushion type: mortar (2) takes a grade of [砂浆标号], concrete (3)
//     one of [混凝土标号], both from a pick list; stone (1), lime (4) and no type take no grade,
//     and the cell is read-only. A grade the list lacks shows "ID=%d,Can't found 垫层标号".
//   - A new foundation has calculation type 1, foundation coefficient 1 and cushion
//     coefficient 4; a copy copies every field.
#pragma once

#include "line/RecordTable.h"
#include "model/TowerRecords.h"

namespace lumo::line {

class FoundationTable : public RecordTable<GtJc> {
public:
    using RecordTable::RecordTable;

    std::string cellText(std::string_view key, int row) const override;
    EditOutcome setCellText(std::string_view key, int row, std::string_view text) override;
    std::vector<std::string> pickList(std::string_view key) const override;
    std::optional<CellEditorChoice> cellEditor(std::string_view key, int row) const override;
    bool isCellReadOnly(std::string_view key, int row) const override;

protected:
    // The current tower's foundations; none without a current tower.
    ObjArray<GtJc>* records() const override { return doc_.m_pCurGt ? &doc_.m_pCurGt->Ajc : nullptr; }
    std::unique_ptr<GtJc> makeRecord() const override;
};

}  // namespace lumo::line
