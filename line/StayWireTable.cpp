/*
 * Reads and edits one grid row that joins two GtLx records: the line-wide type and the current
 * tower type's entry at the same index. Cell access finds the type first and turns to the entry
 * only for height, angle, length and count. Edits parse the text into the record, recompute the
 * length where it depends on the change, and mark the document modified only when something was
 * stored. Row commands and the delete question go through a SharedRows engine built anew for each
 * call.
 */
#include "line/StayWireTable.h"

#include <cmath>

#include "model/Numbers.h"
#include "model/SystemData.h"
#include "model/VordDoc.h"

namespace lumo::line {

namespace {

// Degrees to radians with pi taken as 3.1415926, as the stored lengths were computed.
constexpr double kRadiansPerDegree = 0.017453292222222222;

CodeList guyConnections() { return {&g_vord_GuyConnectionKeys, &g_vord_GuyConnectionValues}; }
CodeList transportCodes() { return {&g_vord_TransportClassKeys, &g_vord_TransportClassField1}; }

constexpr const char* kAngleRefusal = "对地角度须在 0 到 90 度之间，请重新输入。";

}  // namespace

// A height of 10 at 30 degrees gives 10 / 0.5, about 20. The result is not rounded here; the cell
// shows it with one decimal.
double StayWireTable::stayLength(double height, int angleDegrees) {
    const double s = std::sin(angleDegrees * kRadiansPerDegree);
    return s != 0 ? height / s : 0;
}

SharedRows StayWireTable::rows() const { return stayWireRows(doc_.m_gtList); }

int StayWireTable::rowCount() const { return doc_.m_gtList.Alx.count(); }

GtLx* StayWireTable::typeAt(int row) const { return doc_.m_gtList.Alx.at(row); }

// Requiring the type first keeps an edit from growing the array past the existing rows. An edit of
// row 3 with one entry present adds three, making four. Reading never grows it and may return
// null.
GtLx* StayWireTable::entryAt(int row, bool forEdit) const {
    Gt* tower = doc_.m_pCurGt;
    if (!tower || !typeAt(row)) return nullptr;
    if (forEdit && tower->Alx.count() <= row)
        while (tower->Alx.count() <= row) tower->Alx.add(std::make_unique<GtLx>());
    return tower->Alx.at(row);
}

std::string StayWireTable::cellText(std::string_view key, int row) const {
    const GtLx* type = typeAt(row);
    if (!type) return {};
    if (key == "#") return rowNumberText(row);
    if (key == "拉线名称") return type->mc;
    if (key == "拉线单重") return fixedText(type->dz, 3);
    if (key == "拉线类型") return guyConnections().nameOf(type->lx, "拉线类型");
    if (key == "预算单价") return fixedText(type->ysdj, 3);
    if (key == "运输类别") return transportCodes().nameOf(type->yslb, "运输类别");
    if (key == "换算比例") return fixedText(type->hsbl, 3);
    if (key == "换算单位") return type->hsdw;
    if (key == "拉线截面") return intText(type->jm);
    // The type's keys are answered above this point, so those cells still show when there is no
    // current tower type.
    const GtLx* entry = entryAt(row, false);
    if (!entry) return {};
    if (key == "拉线高度") return fixedText(entry->gd, 1);
    if (key == "对地角度") return intText(entry->jd);
    if (key == "拉线长度") return fixedText(entry->cd, 1);
    if (key == "拉线根数") return intText(entry->gs);
    return {};
}

EditOutcome StayWireTable::setCellText(std::string_view key, int row, std::string_view text) {
    GtLx* type = typeAt(row);
    if (!type) return EditOutcome::ignored();
    EditOutcome outcome;
    if (key == "拉线名称") {
        type->mc = std::string(text);
        // Fields 1, 2 and 3 of the model text become section, unit weight and unit price,
        // replacing what was there. A name that matches no model is still stored and leaves the
        // three values alone. Weight and price are rounded to the three decimals that their cells
        // show.
        if (const std::string* model = CodeList{&g_xl2001_GroundWireModelKeys, &g_xl2001_GroundWireModelValues}.valueOf(text)) {
            type->jm = parseInt(GetStringField(*model, 1));
            type->dz = roundTo(parseDouble(GetStringField(*model, 2)), 3);
            type->ysdj = roundTo(parseDouble(GetStringField(*model, 3)), 3);
        }
        outcome = EditOutcome::stored();
    } else if (key == "拉线单重") {
        outcome = storeFixed(type->dz, text, 3, NumberRange::NotNegative);
    } else if (key == "拉线类型") {
        outcome = storeCode(type->lx, guyConnections(), text);
    } else if (key == "预算单价") {
        outcome = storeFixed(type->ysdj, text, 3, NumberRange::Signed);
    } else if (key == "运输类别") {
        outcome = storeCode(type->yslb, transportCodes(), text);
    } else if (key == "换算比例") {
        outcome = storeFixed(type->hsbl, text, 3, NumberRange::Signed);
    } else if (key == "换算单位") {
        outcome = storeValue(type->hsdw, std::string(text));
    } else if (key == "拉线截面") {
        outcome = storeInt(type->jm, text, NumberRange::NotNegative);
    } else if (key == "拉线高度" || key == "对地角度" || key == "拉线长度" || key == "拉线根数") {
        GtLx* entry = entryAt(row, true);
        if (!entry) return EditOutcome::ignored();
        if (key == "拉线高度") {
            outcome = storeFixed(entry->gd, text, 1, NumberRange::NotNegative);
            // While the angle is still 0 this sets the length to 0; entering the angle later
            // computes it from the stored height.
            if (outcome.isStored()) entry->cd = stayLength(entry->gd, entry->jd);
        } else if (key == "对地角度") {
            // The text is parsed into a local, so an angle of 95 can be refused before it reaches
            // the entry. 90 itself is accepted and makes the length equal to the height.
            int angle = entry->jd;
            outcome = storeInt(angle, text, NumberRange::NotNegative);
            if (outcome.isStored()) {
                if (angle > 90) return EditOutcome::refused(kAngleRefusal);
                entry->jd = angle;
                entry->cd = stayLength(entry->gd, entry->jd);
            }
        } else if (key == "拉线长度") {
            // Writes the length alone; height and angle are not adjusted to match it.
            outcome = storeFixed(entry->cd, text, 1, NumberRange::NotNegative);
        } else {
            outcome = storeInt(entry->gs, text, NumberRange::NotNegative);
        }
    }
    // The refusal and ignored returns above leave before this, so they never mark the document
    // modified.
    if (outcome.isStored()) doc_.SetModifiedFlag();
    return outcome;
}

int StayWireTable::checkState(std::string_view key, int row) const {
    const GtLx* type = typeAt(row);
    // The conditional operator binds last, so any nonzero jgz shows as checked, not just 1.
    return type && key == "拉线进杆重" && type->jgz ? 1 : 0;
}

bool StayWireTable::toggleCheck(std::string_view key, int row) {
    GtLx* type = typeAt(row);
    if (!type || key != "拉线进杆重") return false;
    type->jgz = type->jgz ? 0 : 1;
    doc_.SetModifiedFlag();
    return true;
}

std::vector<std::string> StayWireTable::pickList(std::string_view key) const {
    if (key == "拉线名称") return g_xl2001_GroundWireModelKeys;
    if (key == "拉线类型") return g_vord_GuyConnectionKeys;
    if (key == "运输类别") return g_vord_TransportClassKeys;
    return {};
}

std::string StayWireTable::secondDeleteQuestion(int row) const {
    // The answer is empty when no tower type holds anything for the row. The engine built here
    // only looks and does not normalise, so asking the question changes no array.
    if (!rows().anyOwnerUses(row)) return {};
    return std::string("在其它杆塔中已设置了该拉线的数量!\n") + kDeleteCurrentQuestion;
}

}  // namespace lumo::line
