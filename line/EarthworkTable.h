// The earthwork table (土石方表, grid 9 "土石方Grid"): one row (Tsf) per pit group of a tower
// type's foundation or grounding, whose volumes are computed from the row's volume formula.
//
// Keys: "#", "名称", "自动生成" (check), "方量类型", "土质", "计算类型" (coded), "长", "宽", "深",
// "马道方量", "每坑方量", "每基方量", "总方量", "每基冻土量", "总冻土量" ("%.3f"), "冻土厚"
// ("%.2f"), "每基坑数", "基数" ("%d"), "马道冻土量" (check), "公式", "说明". A 0 shows empty.
//
// Rules:
//   - 方量类型: picking a volume type sets the volume and calculation types, the ramp volume
//     and the pits per base from its entry, and the length, width and depth too when all
//     three are still 0 (sizes typed by the estimator are kept); then the formula of the
//     calculation type.
//   - 土质: the soil list depends on the row's volume type: 20 (grounding) takes [接地土质],
//     60 and 70 (peak base) take [尖峰基面土质], the others [土质]. The pick list, the name
//     shown and the name typed all use the row's list.
//   - 计算类型: sets the type and its formula.
//   - Every change of a size, a count, a type or the frozen-soil settings recomputes the
//     row's volumes (Tsf::CalcVolume).
//   - 公式 is shown but set only through the two type picks: a hand-typed formula would be
//     replaced by the next pick without notice. 说明 takes any text.
//   - Generated rows are shown on a light background in grey text.
#pragma once

#include "line/LineQuestions.h"
#include "line/RecordTable.h"
#include "model/LineRecords.h"
#include "model/RowGenerators.h"

namespace lumo::line {

class EarthworkTable : public RecordTable<Tsf> {
public:
    using RecordTable::RecordTable;

    // The colours of a generated row's cells.
    static constexpr CellColours kGeneratedColours{colourRgb(128, 128, 128), colourRgb(200, 250, 250)};

    std::string cellText(std::string_view key, int row) const override;
    EditOutcome setCellText(std::string_view key, int row, std::string_view text) override;
    int checkState(std::string_view key, int row) const override;
    bool toggleCheck(std::string_view key, int row) override;
    std::vector<std::string> pickList(std::string_view key) const override;
    std::optional<CellEditorChoice> cellEditor(std::string_view key, int row) const override;
    std::optional<CellColours> rowColours(int row) const override;
    DeletePolicy deletePolicy() const override { return {kDeleteCurrentQuestion, true}; }

    // 生成, after the generation dialog's OK with its way. Regenerating removes every row,
    // those typed by the estimator too: when there are such rows it first asks (OK and
    // Cancel), and Cancel changes nothing. True when rows changed; the document is then
    // marked modified. The tower types whose rows had to be made without a soil class are
    // named afterwards in one warning (withoutSoilWarning).
    bool generate(GenerationWay way, LineQuestions& questions);

    // The number of rows not made by the generator (自动生成 not ticked).
    int rowsTypedByHand() const;

protected:
    ObjArray<Tsf>* records() const override { return &doc_.m_aTsf; }
};

// The question asked before a regeneration removes rows typed by hand.
std::string regenerateEarthworkQuestion(int rowsTypedByHand);

// The warning after a generation that made rows of tower types without a soil class (土质):
// it names them and says what their rows lack.
std::string withoutSoilWarning(const std::vector<std::string>& towerTypes);

}  // namespace lumo::line
