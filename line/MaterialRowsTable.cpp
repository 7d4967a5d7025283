/*
 * Shows and edits material rows that belong to all towers or all fittings, together with the one
 * value that belongs to the current owner, its quantity. The kind given at construction picks the
 * row list, the owner and the quantity array. Cell edits go into the shared row or, for 数量, into
 * the current owner's array at the same index, while row commands go through a SharedRows built
 * for the call, so that rows and arrays stay in step. A stored edit, a toggled box and an append
 * mark the document modified.
 */
#include "line/MaterialRowsTable.h"

#include "line/MaterialColumns.h"
#include "model/Numbers.h"
#include "model/SystemData.h"
#include "model/VordDoc.h"

namespace lumo::line {

namespace {

// Writes a quantity into an owner's array at `row`, which a short array from a file first
// grows to (with 0s) so that the entry lines up with its row.
template <class V>
void storeAt(std::vector<V>& values, int row, double value) {
    // `row` must not be negative, as the cast would turn -1 into a huge index. With 2 values and
    // row 4 the array grows to 5: entries 2 and 3 are 0 and entry 4 takes the value.
    if (values.size() <= static_cast<std::size_t>(row)) values.resize(static_cast<std::size_t>(row) + 1, V(0));
    values[static_cast<std::size_t>(row)] = static_cast<V>(value);
}

}  // namespace

SharedRows MaterialRowsTable::rows() const {
    switch (kind_) {
    case MaterialRowsKind::FoundationMaterials: return foundationMaterialRows(doc_.m_gtList);
    case MaterialRowsKind::TowerMaterials: return towerMaterialRows(doc_.m_gtList);
    case MaterialRowsKind::FittingMaterials: break;
    }
    return fittingMaterialRows(doc_.m_jjList);
}

Zc* MaterialRowsTable::rowAt(int row) const {
    switch (kind_) {
    case MaterialRowsKind::FoundationMaterials: return doc_.m_gtList.Ajczc.at(row);
    case MaterialRowsKind::TowerMaterials: return doc_.m_gtList.Agtzc.at(row);
    case MaterialRowsKind::FittingMaterials: break;
    }
    return doc_.m_jjList.Ajjzc.at(row);
}

int MaterialRowsTable::rowCount() const { return rows().count(); }

// None and 0 mean different things: none says there is no current owner, and setCellText then
// ignores the edit, while 0 is a quantity that can be overwritten.
std::optional<double> MaterialRowsTable::quantity(int row) const {
    switch (kind_) {
    case MaterialRowsKind::FoundationMaterials:
        if (doc_.m_pCurGt) return doc_.m_pCurGt->foundationMaterialQuantity(row);
        break;
    case MaterialRowsKind::TowerMaterials:
        if (doc_.m_pCurGt) return doc_.m_pCurGt->towerMaterialQuantity(row);
        break;
    case MaterialRowsKind::FittingMaterials:
        if (doc_.m_pCurJj) return doc_.m_pCurJj->materialQuantity(row);
        break;
    }
    return std::nullopt;
}

std::string MaterialRowsTable::cellText(std::string_view key, int row) const {
    const Zc* z = rowAt(row);
    if (!z) return {};
    if (key == "#") return rowNumberText(row);
    if (std::optional<std::string> text = materialCellText(*z, key)) return *text;
    if (key == "公式") return z->gs;
    if (key == "数量") {
        std::optional<double> q = quantity(row);
        return q ? fixedText(*q, 3) : std::string();
    }
    if (key == "运输类别") return transportClasses().nameOf(z->yslb, "运输类别");
    if (key == "装材类别") return materialClasses().nameOf(z->zclb, "装材类别");
    return {};
}

EditOutcome MaterialRowsTable::setCellText(std::string_view key, int row, std::string_view text) {
    Zc* z = rowAt(row);
    if (!z) return EditOutcome::ignored();
    EditOutcome outcome;
    if (std::optional<EditOutcome> shared = setMaterialCellText(*z, key, text)) {
        outcome = *shared;
    } else if (key == "数量") {
        // This also guards the pointers used below: a value here means that the current owner for
        // this kind, `m_pCurJj` or `m_pCurGt`, is set.
        if (!quantity(row)) return EditOutcome::ignored();
        if (kind_ == MaterialRowsKind::FittingMaterials) {
            double value = 0;
            // The text is parsed into a local first, so a refused one neither changes nor
            // lengthens the owner's array.
            outcome = storeFixed(value, text, 3, NumberRange::NotNegative);
            if (outcome.isStored()) storeAt(doc_.m_pCurJj->Azcsl, row, value);
        } else {
            // The towers keep these quantities as floats.
            float value = 0;
            outcome = storeFixed(value, text, 3, NumberRange::NotNegative);
            if (outcome.isStored())
                storeAt(kind_ == MaterialRowsKind::FoundationMaterials ? doc_.m_pCurGt->Ajcsl : doc_.m_pCurGt->Agtsl, row,
                        value);
        }
    } else if (key == "运输类别") {
        outcome = storeCode(z->yslb, transportClasses(), text);
    } else if (key == "装材类别") {
        outcome = storeCode(z->zclb, materialClasses(), text);
    }
    if (outcome.isStored()) doc_.SetModifiedFlag();
    return outcome;
}

int MaterialRowsTable::checkState(std::string_view key, int row) const {
    const Zc* z = rowAt(row);
    if (!z || kind_ != MaterialRowsKind::TowerMaterials) return 0;
    if (key == "甲供") return z->jg ? 1 : 0;
    if (key == "杆重") return z->gz ? 1 : 0;
    return 0;
}

// The flags sit in the shared row, so a toggle counts for every tower. Any non-zero value turns to
// 0, and 0 turns to 1.
bool MaterialRowsTable::toggleCheck(std::string_view key, int row) {
    Zc* z = rowAt(row);
    if (!z || kind_ != MaterialRowsKind::TowerMaterials) return false;
    int* flag = key == "甲供" ? &z->jg : key == "杆重" ? &z->gz : nullptr;
    if (!flag) return false;
    *flag = *flag ? 0 : 1;
    doc_.SetModifiedFlag();
    return true;
}

std::vector<std::string> MaterialRowsTable::pickList(std::string_view key) const {
    if (key == "运输类别") return g_vord_TransportClassKeys;
    if (key == "损耗") return g_vord_MaterialLossKeys;
    if (key == "装材类别") return g_vord_MaterialClassKeys;
    return {};
}

std::string MaterialRowsTable::secondDeleteQuestion(int row) const {
    if (!rows().anyOwnerUses(row)) return {};
    const char* owners = kind_ == MaterialRowsKind::FittingMaterials ? "金具" : "杆塔";
    return std::string("在其它") + owners + "中已设置了该装材的数量!\n" + kDeleteCurrentQuestion;
}

// This sets the modified flag itself, whereas the insert, remove and move overrides of this class
// only pass the call on to the shared rows.
int MaterialRowsTable::appendRow(std::unique_ptr<Zc> row) {
    const int index = rows().append(std::move(row));
    doc_.SetModifiedFlag();
    return index;
}

}  // namespace lumo::line
