/*
 * Maps the keys of the shared material columns to fields of a row, for showing and for editing.
 * Both directions answer none for a key outside their chain, which lets a table handle keys of its
 * own as well. The plain number columns come from one list, so that reading and writing use the
 * same field.
 */
#include "line/MaterialColumns.h"

#include "model/MaterialTableRecords.h"
#include "model/SystemData.h"

namespace lumo::line {

namespace {

// One plain number column. The member pointer lets one loop serve showing and another editing: 单重
// reads and stores `dz`, and its range goes along to the edit.
struct Real {
    const char* key;
    double Zc::*field;
    NumberRange range;
};
// Prices and the coefficient may be negative (a deduction); a unit weight may not.
constexpr Real kReals[] = {{"预算单价", &Zc::ysdj, NumberRange::Signed}, {"装材系数", &Zc::zcxs, NumberRange::Signed},
                           {"单重", &Zc::dz, NumberRange::NotNegative},  {"原价", &Zc::yj, NumberRange::Signed},
                           {"市场价", &Zc::scj, NumberRange::Signed}};

}  // namespace

CodeList transportClasses() { return {&g_vord_TransportClassKeys, &g_vord_TransportClassField1}; }
CodeList materialClasses() { return {&g_vord_MaterialClassKeys, &g_vord_MaterialClassValues}; }

std::optional<std::string> materialCellText(const Zc& z, std::string_view key) {
    if (key == "编码") return z.bm;
    if (key == "名称") return z.mc;
    if (key == "单位") return z.dw;
    if (key == "损耗") return fixedText(z.sh, 3);
    for (const Real& r : kReals)
        if (key == r.key) return fixedText(z.*r.field, 3);
    if (key == "加损数量") return fixedText(z.GetLossQuantity(), 3);
    if (key == "总价") return intText(z.ComputeAmount());
    if (key == "总重") return intText(z.ComputeWeight());
    if (key == "材差") return intText(z.ComputePriceDifference());
    return std::nullopt;
}

std::optional<EditOutcome> setMaterialCellText(Zc& z, std::string_view key, std::string_view text) {
    if (key == "编码") return storeValue(z.bm, std::string(text));
    if (key == "名称") return storeValue(z.mc, std::string(text));
    if (key == "单位") return storeValue(z.dw, std::string(text));
    if (key == "损耗") return storeLoss(z.sh, text);
    for (const Real& r : kReals)
        if (key == r.key) return storeFixed(z.*r.field, text, 3, r.range);
    // Computed, but known: ignored rather than none tells the caller that the key is taken, so it
    // looks no further.
    if (key == "加损数量" || key == "总价" || key == "总重" || key == "材差") return EditOutcome::ignored();
    return std::nullopt;
}

}  // namespace lumo::line
