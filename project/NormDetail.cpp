/*
 * Carries values between one norm row and the controls of a detail page, with no widget and no
 * state of its own. Tables pair control ids with member pointers into the row, and reading and
 * storing use the same tables, so both directions agree on the field and its decimals. The radio
 * buttons, the commissioning check and the amounts have rules of their own and are handled by a
 * switch after the table lookup fails. After a store that succeeds, changesComputed tells whether
 * the texts of computedControls have to be read again.
 */
#include "project/NormDetail.h"

#include <cmath>

#include "model/Amounts.h"
#include "model/NormRecords.h"
#include "model/Numbers.h"
#include "model/Text.h"
#include "model/VordDoc.h"

namespace lumo::project {

namespace {

struct NumberBox {
    int control;
    double NormRowValues::*field;
    int decimals;
};
// The decimals serve twice: text() formats with them and storeText() rounds to them, so the row
// holds what the box shows. A quantity typed as 1.2346 is stored as 1.235, an equipment price of
// 99.6 as 100.
constexpr NumberBox kNumbers[] = {
    {IDC_DEMX_QUANTITY, &NormRowValues::sl, 3},        {IDC_DEMX_LABOUR, &NormRowValues::rg, 3},
    {IDC_DEMX_MATERIAL, &NormRowValues::cl, 3},        {IDC_DEMX_MACHINERY, &NormRowValues::jx, 3},
    {IDC_DEMX_LABOUR_COEF, &NormRowValues::rgxs, 2},   {IDC_DEMX_MATERIAL_COEF, &NormRowValues::clxs, 2},
    {IDC_DEMX_MACHINERY_COEF, &NormRowValues::jxxs, 2}, {IDC_DEMX_EQUIP_PRICE, &NormRowValues::sbdj, 0},
    {IDC_DEMX_FREIGHT_RATE, &NormRowValues::yzfl, 3},
};

struct TextBox {
    int control;
    std::string NormRowValues::*field;
};
constexpr TextBox kTexts[] = {{IDC_DEMX_NUMBER, &NormRowValues::deh},
                              {IDC_DEMX_NAME, &NormRowValues::demc},
                              {IDC_DEMX_UNIT, &NormRowValues::dw},
                              {IDC_DEMX_EQUIP_NAME, &NormRowValues::sbmc}};

struct CheckBox {
    int control;
    int NormRowValues::*field;
};
constexpr CheckBox kChecks[] = {{IDC_DEMX_LABOUR_TERRAIN, &NormRowValues::rgdx},
                                {IDC_DEMX_MATERIAL_TERRAIN, &NormRowValues::cldx},
                                {IDC_DEMX_MACHINERY_TERRAIN, &NormRowValues::jxdx},
                                {IDC_DEMX_NOT_COUNTED, &NormRowValues::bjs}};

// The pointer goes into a constant table and stays valid. Null means the control has no entry
// there, and callers then go on to the next table or switch.
template <class Table>
auto find(const Table& table, int control) -> decltype(&table[0]) {
    for (const auto& entry : table)
        if (entry.control == control) return &entry;
    return nullptr;
}

// A total too large for its type arrives as an exception. Catching it here lets that one box show
// a message while the others are still filled.
std::string amount(const de& row, int (de::*get)() const) {
    try {
        return formatInt((row.*get)());
    } catch (const AmountOverflow&) {
        return "数值过大";
    }
}

}  // namespace

std::string NormDetail::text(const de& row, int control) {
    if (const TextBox* t = find(kTexts, control)) return row.*(t->field);
    if (const NumberBox* n = find(kNumbers, control)) return formatFixed(row.*(n->field), n->decimals);
    switch (control) {
    case IDC_DEMX_BASE_PRICE: return formatFixed(row.GetBasePrice(), 2);
    case IDC_DEMX_LABOUR_AMOUNT: return amount(row, &de::GetLabourAmount);
    case IDC_DEMX_MATERIAL_AMOUNT: return amount(row, &de::GetMaterialAmount);
    case IDC_DEMX_MACHINERY_AMOUNT: return amount(row, &de::GetMachineryAmount);
    case IDC_DEMX_INSTALL_AMOUNT: return amount(row, &de::GetInstallAmount);
    default: return {};
    }
}

int NormDetail::check(const de& row, int control) {
    if (const CheckBox* c = find(kChecks, control)) return row.*(c->field) != 0 ? 1 : 0;
    switch (control) {
    case IDC_DEMX_MAIN_EQUIP: return row.sblx == 0 ? 1 : 0;
    case IDC_DEMX_OTHER_EQUIP: return row.sblx == 1 ? 1 : 0;
    case IDC_DEMX_COMMISSIONING: return row.lb == 0 ? 1 : 0;
    default: return 0;
    }
}

int NormDetail::terrainEntry(const CVordDoc& doc, const de& row) {
    // The reference is the 1-based position of the terrain row, the entry its 0-based one.
    if (row.dxtzlx <= 0 || row.dxtzlx > doc.m_aDxxs.count()) return doc.m_aDxxs.count();  // the empty entry
    // Position 3 gives entry 2; storeTerrain adds the 1 back.
    return row.dxtzlx - 1;
}

// Text fields take the input exactly as typed, spaces included, while numbers are trimmed first
// and blank text counts as 0. Whenever false is returned the row is untouched.
bool NormDetail::storeText(de& row, int control, std::string_view text) {
    if (const TextBox* t = find(kTexts, control)) {
        row.*(t->field) = std::string(text);
        return true;
    }
    const NumberBox* n = find(kNumbers, control);
    if (!n) return false;
    const std::string_view trimmed = trimSpace(text);
    double value = 0;
    if (!trimmed.empty()) {
        const std::optional<double> typed = parseTypedNumber(trimmed);
        // Returning before the write keeps the old number while the typed one is incomplete or
        // infinite.
        if (!typed || !std::isfinite(*typed)) return false;
        value = *typed;
    }
    row.*(n->field) = roundTo(value, n->decimals);
    return true;
}

bool NormDetail::storeCheck(de& row, int control, bool checked) {
    if (const CheckBox* c = find(kChecks, control)) {
        row.*(c->field) = checked ? 1 : 0;
        return true;
    }
    switch (control) {
    case IDC_DEMX_MAIN_EQUIP:
    case IDC_DEMX_OTHER_EQUIP:
        // When the choice moves between the two radios, one goes off and the other on. Only the
        // one going on writes, so the order of the two events does not matter.
        if (!checked) return false;
        row.sblx = control == IDC_DEMX_MAIN_EQUIP ? 0 : 1;
        return true;
    case IDC_DEMX_COMMISSIONING:
        if (checked) row.lb = 0;
        else if (row.lb == 0) row.lb = 1;
        return true;
    default: return false;
    }
}

bool NormDetail::storeTerrain(const CVordDoc& doc, de& row, int entry) {
    if (entry < 0) return false;
    // The entry after the last terrain row is the empty one and stores 0, no reference. With three
    // terrain rows, entry 2 stores 3 and entry 3 stores 0.
    row.dxtzlx = entry < doc.m_aDxxs.count() ? entry + 1 : 0;
    return true;
}

const std::vector<int>& NormDetail::computedControls() {
    static const std::vector<int> controls = {IDC_DEMX_BASE_PRICE, IDC_DEMX_LABOUR_AMOUNT, IDC_DEMX_MATERIAL_AMOUNT,
                                              IDC_DEMX_MACHINERY_AMOUNT, IDC_DEMX_INSTALL_AMOUNT};
    return controls;
}

bool NormDetail::changesComputed(int control) {
    switch (control) {
    case IDC_DEMX_QUANTITY:
    case IDC_DEMX_LABOUR:
    case IDC_DEMX_MATERIAL:
    case IDC_DEMX_MACHINERY:
    case IDC_DEMX_LABOUR_COEF:
    case IDC_DEMX_MATERIAL_COEF:
    case IDC_DEMX_MACHINERY_COEF: return true;
    default: return false;
    }
}

}  // namespace lumo::project
