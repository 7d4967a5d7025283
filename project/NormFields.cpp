/*
 * Translates between the fields of a norm row and the texts a person sees and types, addressing
 * each field by its key. normFieldText and normCheckState read; applyNormText and setNormCheck
 * write, and both directions find simple fields through the same tables of member pointers. Fields
 * with a rule are handled by name: the formula sets the quantity, the two prices exclude each
 * other and decide the category, and a coefficient may write the mark. applyNormText reports
 * whether it stored something and gives a reason when it refuses input the person should correct.
 */
#include "project/NormFields.h"

#include <cmath>
#include <optional>

#include "model/Amounts.h"
#include "model/FormulaEvaluator.h"
#include "model/LineRecords.h"
#include "model/NormRecords.h"
#include "model/Numbers.h"
#include "model/SystemData.h"
#include "model/Text.h"
#include "model/VordDoc.h"

namespace lumo::project {

namespace {

// A typed number field: where it is stored and to how many decimals it is shown and rounded.
struct NumberField {
    const char* key;
    double NormRowValues::*field;
    int decimals;
};

// The number fields that take a typed value with no further rule.
constexpr NumberField kPlainNumbers[] = {
    {"人工", &NormRowValues::rg, 3},       {"材料", &NormRowValues::cl, 3},     {"机械", &NormRowValues::jx, 3},
    {"运杂费率", &NormRowValues::yzfl, 3}, {"装材系数", &NormRowValues::zcxs, 2}, {"装材单重", &NormRowValues::zcdz, 3},
    {"综合工日", &NormRowValues::zhgr, 3},
};
// The coefficients: two decimals, then the mark rule.
constexpr NumberField kCoefficients[] = {
    {"人工系数", &NormRowValues::rgxs, 2}, {"材料系数", &NormRowValues::clxs, 2}, {"机械系数", &NormRowValues::jxxs, 2}};
// Shown only: the quantity, the prices with their rules and the loss.
constexpr NumberField kOtherNumbers[] = {
    {"数量", &NormRowValues::sl, 3},   {"设备单价", &NormRowValues::sbdj, 0}, {"装材", &NormRowValues::zc, 3},
    {"装材损耗", &NormRowValues::zcsh, 3}};

struct TextField {
    const char* key;
    std::string NormRowValues::*field;
};
// The formula is listed here for reading only: applyNormText handles its key before it searches
// this table, because storing it must also set the quantity.
constexpr TextField kTexts[] = {
    {"定额号", &NormRowValues::deh},   {"定额名称", &NormRowValues::demc}, {"单位", &NormRowValues::dw},
    {"设备名称", &NormRowValues::sbmc}, {"调整说明", &NormRowValues::tzsm}, {"备注", &NormRowValues::bz},
    {"标记", &NormRowValues::bj},      {"生成公式", &NormRowValues::scgs}, {"生成范围", &NormRowValues::scfw},
    {"主条件", &NormRowValues::ztj},   {"子条件", &NormRowValues::zitj},   {"公式", &NormRowValues::gs},
};

struct CheckField {
    const char* key;
    int NormRowValues::*field;
};
constexpr CheckField kChecks[] = {{"人工地形", &NormRowValues::rgdx},
                                  {"材料地形", &NormRowValues::cldx},
                                  {"机械地形", &NormRowValues::jxdx},
                                  {"不计算", &NormRowValues::bjs}};

// The first entry with the key is returned as a pointer into a constant table; null lets the
// caller try the next table.
template <class Table>
auto find(const Table& table, std::string_view key) -> decltype(&table[0]) {
    for (const auto& entry : table)
        if (key == entry.key) return &entry;
    return nullptr;
}

// A zero appears as empty text, and typedNumber reads empty text as 0, so a blank number field
// means the same both ways.
std::string numberText(double value, int decimals) { return value == 0 ? std::string() : formatFixed(value, decimals); }

// An amount that overflows is reported by exception; it becomes a message in this one cell instead
// of ending the display of the whole row.
std::string amountText(const de& row, int (de::*amount)() const) {
    try {
        const int value = (row.*amount)();
        return value == 0 ? std::string() : formatInt(value);
    } catch (const AmountOverflow&) {
        return "数值过大";
    }
}

std::string equipmentTotalText(const de& row) {
    try {
        // One part is widened before the addition, because two amounts that each fit an int may
        // not fit together: 2,000,000,000 + 500,000,000 is above the int limit of 2,147,483,647.
        const long long value = static_cast<long long>(row.GetEquipmentPrice()) + row.GetEquipmentFreight();
        return value == 0 ? std::string() : formatInt(value);
    } catch (const AmountOverflow&) {
        return "数值过大";
    }
}

// The name of a system-data list whose value, read as an integer, is `id`: empty for a
// negative id, the not-found text when none matches.
std::string listName(const StringList& keys, const StringList& values, int id, const char* label) {
    // The two lists run in parallel, and the shorter one ends the search. Values that do not begin
    // with a number are passed over, so they cannot match an id by accident of parsing.
    if (id < 0) return {};
    for (std::size_t i = 0; i < keys.size() && i < values.size(); ++i)
        if (startsWithNumber(values[i]) && parseInt(values[i]) == id) return keys[i];
    return "ID=" + formatInt(id) + ",Can't found " + label;
}

// The name must match exactly. No value means an unknown name, and applyNormText then leaves the
// row as it was.
std::optional<int> listValue(const StringList& keys, const StringList& values, std::string_view name) {
    for (std::size_t i = 0; i < keys.size() && i < values.size(); ++i)
        if (keys[i] == name) return parseInt(values[i]);
    return std::nullopt;
}

std::string terrainText(const CVordDoc& doc, int reference) {
    if (reference <= 0) return {};
    // References count from 1 and the array from 0. A reference past the last terrain row finds
    // nothing and shows the fixed text instead of a name.
    const Dxxs* terrain = doc.m_aDxxs.at(reference - 1);
    if (!terrain) return kTerrainGoneText;
    return "(" + formatInt(reference) + ") " + terrain->mc;
}

// The inverse of terrainText: it builds the caption of each terrain row and compares the whole
// text. The position is part of the caption, so two rows with the same name stay distinct. Text
// that matches none gives 0, no reference.
int terrainOfText(const CVordDoc& doc, std::string_view text) {
    if (trimSpace(text).empty()) return 0;
    for (int i = 0; i < doc.m_aDxxs.count(); ++i)
        if (const Dxxs* terrain = doc.m_aDxxs.at(i); terrain && text == "(" + formatInt(i + 1) + ") " + terrain->mc)
            return i + 1;
    return 0;
}

// A typed number: empty text is 0; text that is no number is refused with the reason.
std::optional<double> typedNumber(std::string_view text, std::string& refusal) {
    // The refusal is written only when no value is returned, so callers can pass result.refusal
    // straight in. A number that parses but is not finite gets a message of its own.
    const std::string_view trimmed = trimSpace(text);
    if (trimmed.empty()) return 0.0;
    const std::optional<double> value = parseTypedNumber(trimmed);
    if (!value) {
        refusal = "“" + std::string(trimmed) + "”不是数字，请输入数字。";
        return std::nullopt;
    }
    if (!std::isfinite(*value)) {
        refusal = "“" + std::string(trimmed) + "”太大了，请输入一个较小的数。";
        return std::nullopt;
    }
    return value;
}

// A category other than 0 (commissioning) follows the prices.
void applyCategoryRule(de& row) {
    // Commissioning is kept whatever the prices are. Otherwise a material price gives 2, an
    // equipment price 3 and neither gives 1: a row whose material price goes from 12.5 to 0 falls
    // from 2 back to 1 if it has no equipment price.
    if (row.lb == 0) return;
    row.lb = row.zc != 0 ? 2 : row.sbdj != 0 ? 3 : 1;
}

}  // namespace

std::vector<std::string> terrainNames(const CVordDoc& doc) {
    std::vector<std::string> names;
    // The number in a name is the position in the document, not in the returned list, because
    // terrainOfText compares it with that position. The empty name added last is the choice that
    // clears the reference.
    for (int i = 0; i < doc.m_aDxxs.count(); ++i)
        if (const Dxxs* terrain = doc.m_aDxxs.at(i)) names.push_back("(" + formatInt(i + 1) + ") " + terrain->mc);
    names.emplace_back();
    return names;
}

double formulaQuantity(std::string_view formula, bool* failed) {
    CFormulaEvaluator evaluator;
    evaluator.SetFormula(formula);
    const double value = evaluator.Evaluate();
    // A result that is infinite or not a number counts as a failure just like an evaluator error.
    // Either way the quantity is 0, and only the flag tells it from a formula whose result is 0.
    const bool bad = evaluator.GetErrorFlag() != 0 || !std::isfinite(value);
    if (failed) *failed = bad;
    return bad ? 0.0 : roundTo(value, 3);
}

std::string normFieldText(const CVordDoc& doc, const de& row, std::string_view key, int index) {
    // The index is widened before 1 is added, so the largest int cannot overflow. Index 0 shows
    // "1".
    if (key == "序号") return formatInt(static_cast<long long>(index) + 1);
    if (const TextField* f = find(kTexts, key)) return row.*(f->field);
    // The three number tables differ only in how they are written; for reading they are searched
    // one after the other and share the same formatting.
    const NumberField* number = find(kPlainNumbers, key);
    if (!number) number = find(kCoefficients, key);
    if (!number) number = find(kOtherNumbers, key);
    if (number) return numberText(row.*(number->field), number->decimals);
    if (key == "基价") return numberText(row.GetBasePrice(), 3);
    if (key == "合计") return amountText(row, &de::GetInstallAmount);
    if (key == "人工合计") return amountText(row, &de::GetLabourAmount);
    if (key == "材料合计") return amountText(row, &de::GetMaterialAmount);
    if (key == "机械合计") return amountText(row, &de::GetMachineryAmount);
    if (key == "设备原价") return amountText(row, &de::GetEquipmentPrice);
    if (key == "设备运杂费") return amountText(row, &de::GetEquipmentFreight);
    if (key == "设备合计") return equipmentTotalText(row);
    if (key == "装材合计") return amountText(row, &de::GetMaterialTotal);
    if (key == "装材重量") return amountText(row, &de::GetMaterialWeight);
    if (key == "设备类型") return listName(g_ysdata_EquipTypeKeys, g_ysdata_EquipTypeValues, row.sblx, "设备类型");
    if (key == "类别") return listName(g_ysdata_NormCategoryKeys, g_ysdata_NormCategoryValues, row.lb, "定额类别");
    if (key == "地形调整类型") return terrainText(doc, row.dxtzlx);
    return {};
}

int normCheckState(const de& row, std::string_view key) {
    const CheckField* f = find(kChecks, key);
    // The -1 separates a key that is no check field from an unchecked one.
    return f ? (row.*(f->field) != 0 ? 1 : 0) : -1;
}

bool setNormCheck(de& row, std::string_view key, bool on) {
    const CheckField* f = find(kChecks, key);
    if (!f) return false;
    row.*(f->field) = on ? 1 : 0;
    return true;
}

NormEditResult applyNormText(const CVordDoc& doc, de& row, std::string_view key, std::string_view text,
                             NormWindow window) {
    // Each branch writes to the row only after its checks have passed, so refused input leaves the
    // row whole. Some returns set neither a refusal nor the stored flag: an unknown name, a key
    // that is shown only, or a price blocked by the other one.
    NormEditResult result;
    // Text the budget's file cannot keep is refused whichever window it was typed in.
    if (result.refusal = outsideGbkRefusal(text); !result.refusal.empty()) return result;
    if (key == "公式") {
        // The formula has numbers and operators only: one that does not evaluate now never
        // will, and taken it would make the quantity and the amounts 0 without a word.
        bool failed = false;
        const double quantity = formulaQuantity(text, &failed);
        // Blank text may fail to evaluate and is still accepted: that is how a formula is removed,
        // and the quantity becomes 0. Otherwise a formula such as (2+3)*1.5 stores the quantity
        // 7.5 beside its text.
        if (failed && !trimSpace(text).empty()) {
            result.refusal = "“" + std::string(trimSpace(text)) + "”不能计算，请检查公式（只能用数字、运算符和括号）。";
            return result;
        }
        row.gs = std::string(text);
        row.sl = quantity;
        result.stored = true;
        return result;
    }
    if (const TextField* f = find(kTexts, key)) {
        row.*(f->field) = std::string(text);
        result.stored = true;
        return result;
    }
    if (key == "类别") {
        const std::optional<int> category = listValue(g_ysdata_NormCategoryKeys, g_ysdata_NormCategoryValues, text);
        if (!category) return result;
        row.lb = *category;
        // A picked category must still agree with the prices. Picking category 1 on a row with a
        // material price ends as 2, while picking 0 stays.
        applyCategoryRule(row);
        result.stored = true;
        return result;
    }
    if (key == "设备类型") {
        const std::optional<int> type = listValue(g_ysdata_EquipTypeKeys, g_ysdata_EquipTypeValues, text);
        if (!type) return result;
        row.sblx = *type;
        result.stored = true;
        return result;
    }
    if (key == "地形调整类型") {
        // Unlike the two lists above, text that names no terrain row is stored, as 0.
        row.dxtzlx = terrainOfText(doc, text);
        result.stored = true;
        return result;
    }
    if (key == "装材损耗") {
        // A number is the percentage; a material kind of the list names its loss. Any other
        // text is refused: read as a loss of 0 it would change the amounts without a word.
        double loss = 0;
        const std::string_view trimmed = trimSpace(text);
        // The kind is tested first because its name is no number and typedNumber would refuse it.
        if (IsMaterialLossKind(trimmed)) {
            loss = GetMaterialLoss(trimmed);
        } else {
            const std::optional<double> number = typedNumber(trimmed, result.refusal);
            if (!number) return result;
            // The pane keeps a typed percentage to two decimals, the page to three.
            loss = window == NormWindow::Pane ? roundTo(*number, 2) : *number;
        }
        // A typed 2.3467 is stored as 2.35 from the pane and as 2.347 from the page. The loss of a
        // named kind skips the two-decimal step and keeps three in both.
        row.zcsh = roundTo(loss, 3);
        if (row.zcsh == 0) row.zcsh = 0.0;  // never "-0.000"
        result.stored = true;
        return result;
    }

    const NumberField* plain = find(kPlainNumbers, key);
    const NumberField* coefficient = find(kCoefficients, key);
    // Each of these prices can be entered only while the other is 0, so the person has to clear
    // one before typing the other.
    const bool equipmentPrice = key == "设备单价", materialPrice = key == "装材";
    if (!plain && !coefficient && !equipmentPrice && !materialPrice) return result;  // shown only
    // The one-price rule refuses before the text is read: the row stays as it is.
    if ((equipmentPrice && row.zc != 0) || (materialPrice && row.sbdj != 0)) return result;
    const std::optional<double> value = typedNumber(text, result.refusal);
    if (!value) return result;
    if (plain) {
        row.*(plain->field) = roundTo(*value, plain->decimals);
    } else if (coefficient) {
        const double stored = roundTo(*value, 2);
        row.*(coefficient->field) = stored;
        // The rounded value decides: 1.004 becomes 1.00 and writes no mark, 1.05 does. A mark
        // already in the row is never overwritten, and setting the coefficient back to 1 does not
        // remove it.
        if (stored != 1.0 && row.bj.empty()) {
            row.bj = kAdjustedMark;
            result.markWritten = true;
        }
    } else if (equipmentPrice) {
        row.sbdj = roundTo(*value, 0);
        // The rule reads the stored price, so it has to run after the assignment. An equipment
        // price of 0.4 is rounded to 0 first and therefore does not make the row category 3.
        applyCategoryRule(row);
    } else {
        row.zc = roundTo(*value, 3);
        applyCategoryRule(row);
    }
    result.stored = true;
    return result;
}

std::vector<std::string> normPickList(std::string_view key, const std::vector<std::string>& terrain) {
    if (key == "类别") return g_ysdata_NormCategoryListKeys;
    if (key == "设备类型") return g_ysdata_EquipTypeKeys;
    if (key == "装材损耗") return g_vord_MaterialLossKeys;
    // The terrain names belong to a document, not to the system data, so the caller supplies them,
    // normally from terrainNames. Keys without a list get an empty one.
    if (key == "地形调整类型") return terrain;
    return {};
}

}  // namespace lumo::project
