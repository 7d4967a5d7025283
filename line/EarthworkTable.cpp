/*
 * Connects the cells of the earthwork grid with the fields of a row and starts the generation of
 * rows. A column key selects the field; an edit stores into it, recomputes the row through
 * CalcVolume when the stored value counts for the volumes, and ends in marked. Showing and typing
 * share the same code lists and size table, so both read a column alike. Generation counts the
 * hand-typed rows first, may ask, and only then hands the work to the document and reports what
 * came back.
 */
#include "line/EarthworkTable.h"

#include "line/LineQuestions.h"
#include "model/Numbers.h"
#include "model/SystemData.h"

namespace lumo::line {

namespace {

CodeList volumeTypes() { return {&g_vord_VolumeTypeKeys, &g_vord_VolumeTypeValues}; }
CodeList calcTypes() { return {&g_vord_CalcTypeKeys, &g_vord_CalcTypeField1}; }

// The soil list of a row: by its volume type.
CodeList soilsFor(int volumeType) {
    if (volumeType == 20) return {&g_vord_GroundingSoilKeys, &g_vord_GroundingSoilValues};
    if (volumeType == 60 || volumeType == 70) return {&g_vord_PeakBaseSoilKeys, &g_vord_PeakBaseSoilValues};
    return {&g_vord_SoilKeys, &g_vord_SoilField1};
}

std::string formulaOf(int calcType) {
    // The number is looked up as text: type 3 searches the codes for "3" and gives the formula
    // paired with it.
    return LookupValue(g_vord_CalcTypeField1, g_vord_CalcTypeField2, formatInt(calcType));
}

// Pit sizes, the ramp volume and the frozen-soil thickness: none is negative.
struct Size {
    const char* key;
    double Tsf::*field;
    int decimals;
};
// One entry serves both directions: cellText formats with its decimals and setCellText stores with
// the same ones. A further size needs only an entry here to be shown and edited.
constexpr Size kSizes[] = {{"长", &Tsf::c, 3}, {"宽", &Tsf::k, 3}, {"深", &Tsf::s, 3}, {"马道方量", &Tsf::mdfl, 3},
                           {"冻土厚", &Tsf::dth, 2}};

struct Computed {
    const char* key;
    double Tsf::*field;
};
// Shown only. setCellText does not search this table, so a text typed under one of these keys
// reaches no field.
constexpr Computed kComputed[] = {{"每坑方量", &Tsf::mkfl}, {"每基方量", &Tsf::mjfl}, {"总方量", &Tsf::zfl},
                                  {"每基冻土量", &Tsf::mjdtl}, {"总冻土量", &Tsf::zdtl}};

}  // namespace

std::string EarthworkTable::cellText(std::string_view key, int row) const {
    const Tsf* t = recordAt(row);
    if (!t) return {};
    if (key == "#") return rowNumberText(row);
    if (key == "名称") return t->mc;
    if (key == "方量类型") return volumeTypes().nameOf(t->fllx, "方量类型");
    if (key == "土质") return soilsFor(t->fllx).nameOf(t->tz, "土质");
    if (key == "计算类型") return calcTypes().nameOf(t->jslx, "计算类型");
    for (const Size& s : kSizes)
        if (key == s.key) return fixedText(t->*s.field, s.decimals);
    for (const Computed& c : kComputed)
        if (key == c.key) return fixedText(t->*c.field, 3);
    if (key == "每基坑数") return intText(t->mjks);
    if (key == "基数") return intText(t->js);
    if (key == "公式") return t->gs;
    if (key == "说明") return t->sm;
    return {};
}

EditOutcome EarthworkTable::setCellText(std::string_view key, int row, std::string_view text) {
    Tsf* t = recordAt(row);
    if (!t) return EditOutcome::ignored();
    // The name and the note return early because they need no recomputation of the volumes.
    if (key == "名称") return marked(storeValue(t->mc, std::string(text)));
    if (key == "说明") return marked(storeValue(t->sm, std::string(text)));

    EditOutcome outcome;
    if (key == "方量类型") {
        const std::string* value = volumeTypes().valueOf(text);
        // An unknown name leaves here before anything is assigned, so the row is never left with
        // half of an entry.
        if (!value) return EditOutcome::ignored();
        t->fllx = parseInt(GetStringField(*value, 1));
        t->jslx = parseInt(GetStringField(*value, 2));
        // One typed size is enough to keep all three: a row with 2, 0, 0 stays 2, 0, 0, while 0,
        // 0, 0 takes fields 3 to 5 of the entry.
        if (t->c == 0 && t->k == 0 && t->s == 0) {
            t->c = parseDouble(GetStringField(*value, 3));
            t->k = parseDouble(GetStringField(*value, 4));
            t->s = parseDouble(GetStringField(*value, 5));
        }
        // Unlike the sizes, the ramp volume and the pit count are replaced even when they already
        // hold a value.
        t->mdfl = parseDouble(GetStringField(*value, 6));
        t->mjks = parseInt(GetStringField(*value, 7));
        // Must come after jslx is set, since the formula is looked up by the new calculation type.
        t->gs = formulaOf(t->jslx);
        outcome = EditOutcome::stored();
    } else if (key == "土质") {
        outcome = storeCode(t->tz, soilsFor(t->fllx), text);
    } else if (key == "计算类型") {
        storeCode(t->jslx, calcTypes(), text);
        t->gs = formulaOf(t->jslx);  // whether or not the name was found, as the form always did
        outcome = EditOutcome::stored();
    } else if (key == "每基坑数") {
        outcome = storeInt(t->mjks, text, NumberRange::NotNegative);
    } else if (key == "基数") {
        outcome = storeInt(t->js, text, NumberRange::NotNegative);
    } else {
        for (const Size& s : kSizes)
            if (key == s.key) outcome = storeFixed(t->*s.field, text, s.decimals, NumberRange::NotNegative);
    }
    // Runs once, after all fields of the edit are in place, so the volumes are computed from the
    // complete new row. An edit that stored nothing skips it.
    if (outcome.isStored()) t->CalcVolume();
    return marked(outcome);
}

int EarthworkTable::checkState(std::string_view key, int row) const {
    const Tsf* t = recordAt(row);
    if (!t) return 0;
    if (key == "自动生成") return t->zdsc ? 1 : 0;
    if (key == "马道冻土量") return t->mddtl ? 1 : 0;
    return 0;
}

bool EarthworkTable::toggleCheck(std::string_view key, int row) {
    Tsf* t = recordAt(row);
    if (!t) return false;
    // The generated tick needs no recomputation. It does decide the row's colours and whether
    // rowsTypedByHand counts the row.
    if (key == "自动生成") return markedToggle(t->zdsc);
    if (key == "马道冻土量") {
        markedToggle(t->mddtl);
        // The frozen-soil tick is a setting of the volumes, so they are recomputed after the flag
        // has changed.
        t->CalcVolume();
        return true;
    }
    return false;
}

std::vector<std::string> EarthworkTable::pickList(std::string_view key) const {
    if (key == "方量类型") return volumeTypes().names();
    if (key == "计算类型") return calcTypes().names();
    // This list serves the whole column, without a row to ask for its volume type; cellEditor
    // gives the list that fits the row.
    if (key == "土质") return g_vord_SoilKeys;
    return {};
}

std::optional<CellEditorChoice> EarthworkTable::cellEditor(std::string_view key, int row) const {
    const Tsf* t = recordAt(row);
    if (!t || key != "土质") return std::nullopt;
    return CellEditorChoice{CellEditorChoice::Kind::PickList, soilsFor(t->fllx).names()};
}

std::optional<CellColours> EarthworkTable::rowColours(int row) const {
    const Tsf* t = recordAt(row);
    if (t && t->zdsc) return kGeneratedColours;
    return std::nullopt;
}

int EarthworkTable::rowsTypedByHand() const {
    int n = 0;
    // Only the flag counts, not where the row came from: clearing the tick of a generated row
    // makes it count as typed by hand.
    doc_.m_aTsf.forEach([&](const Tsf& t) { n += t.zdsc ? 0 : 1; });
    return n;
}

std::string regenerateEarthworkQuestion(int rowsTypedByHand) {
    return "重新生成将删除全部土石方数据，其中有 " + formatInt(rowsTypedByHand) +
           " 行是手工输入的。\n确定要重新生成吗？";
}

bool EarthworkTable::generate(GenerationWay way, LineQuestions& questions) {
    const int typed = rowsTypedByHand();
    // The question comes last in the condition, so it appears only when rows are to be replaced
    // and at least one was typed by hand. Appending never asks.
    if (way == GenerationWay::Regenerate && typed > 0 &&
        !questions.askOkCancel(regenerateEarthworkQuestion(typed), "确认"))
        return false;
    const EarthworkResult result = doc_.GenerateEarthwork(way);
    if (result.changed) doc_.SetModifiedFlag();
    // Independent of the changed flag: the warning appears whenever tower types were reported.
    if (!result.withoutSoil.empty()) questions.showMessage(withoutSoilWarning(result.withoutSoil), kEditMessageTitle);
    return result.changed;
}

std::string withoutSoilWarning(const std::vector<std::string>& towerTypes) {
    std::string names;
    for (const std::string& name : towerTypes) {
        // A nameless type gets a placeholder, so it stays visible and the separators come out
        // right: "A", "", "B" gives "A、（未命名）、B".
        if (!names.empty()) names += "、";
        names += name.empty() ? std::string("（未命名）") : name;
    }
    return "以下杆塔类型没有设置土质：" + names +
           "。\n它们的基坑已按无操作裕度、无放坡计算，也不会套入按土质区分的定额。"
           "请在杆塔列表中设置土质后重新生成。";
}

}  // namespace lumo::line
