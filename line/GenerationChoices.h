// The choices of the generation dialogs, decided without a window:
//   - 生成参数设置 (earthwork: the tower types; transport: the material tables), and
//   - 材料表生成设置 (the kind of material table; for the foundation and tower kinds the
//     tower types, for the fitting kind the fittings).
// Each lists its sources with a tick (all ticked when it opens) and offers the way, 追加生成
// or 重新生成 (preselected). The ticks go into the sources' selection flags only on OK
// (apply), every tick as it stands then; Cancel changes nothing stored (a tower type's flag
// is stored with the budget).
#pragma once

#include <string>
#include <vector>

#include "line/PerBaseTable.h"
#include "model/RowGenerators.h"

namespace lumo {
class CVordDoc;
}

namespace lumo::line {

class GenerationChoices {
public:
    enum class Sources { TowerTypes, MaterialTables, Fittings, None };

    // 生成参数设置 in tower mode (earthwork) and in table mode (transport).
    static GenerationChoices forTowerTypes(const CVordDoc& document);
    static GenerationChoices forMaterialTables(const CVordDoc& document);
    // 材料表生成设置 for a kind: the tower types for foundation and tower materials, the
    // fittings for fitting materials, nothing for stringing materials.
    static GenerationChoices forMaterialKind(const CVordDoc& document, MaterialTableKind kind);

    Sources sources() const { return sources_; }
    // The list's entries: "name[count基]" for a tower type, "name[type name]" for a table
    // ([构件类型]; empty brackets for a type the list lacks), "drawing number[count unit]"
    // for a fitting.
    const std::vector<std::string>& entries() const { return entries_; }
    bool ticked(int entry) const;
    void setTicked(int entry, bool ticked);

    GenerationWay way = GenerationWay::Regenerate;

    // OK: every source's selection flag takes its tick.
    void apply(CVordDoc& document) const;

private:
    Sources sources_ = Sources::None;
    std::vector<std::string> entries_;
    std::vector<bool> ticks_;
};

}  // namespace lumo::line
