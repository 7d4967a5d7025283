/*
 * Computes the quantity, money and weight of material rows and adds them up per table.
 * Zcb::CalcTotals drives the work: it first rebuilds each row's quantity from the columns and the
 * manual part, then asks each row for its rounded figures, and stores the sums only after all five
 * have passed the int range check. A column's quantities are matched to the rows by position, so
 * rows and columns must change together. A stored field has to be listed in both Serialize and the
 * copy constructor, or a copy loses it.
 */
#include "model/MaterialTableRecords.h"

#include <climits>

#include "model/Amounts.h"
#include "model/Archive.h"
#include "model/Numbers.h"
#include "model/RecordCopy.h"
#include "model/TowerRecords.h"

namespace lumo {

LUMO_IMPLEMENT_RECORD(Zc, "Zc", 0, false)
LUMO_IMPLEMENT_RECORD(Dj, "Dj", 0, false)
LUMO_IMPLEMENT_RECORD(Zcb, "Zcb", 0, false)

// ---------------------------------------------------------------- Zc

Zc::Zc(const Zc* src) {
    if (!src) return;
    id = src->id;
    bm = src->bm;
    mc = src->mc;
    spare1 = src->spare1;
    dw = src->dw;
    gs = src->gs;
    sl = src->sl;
    sh = src->sh;
    yslb = src->yslb;
    ysdj = src->ysdj;
    yj = src->yj;
    scj = src->scj;
    dz = src->dz;
    spare2 = src->spare2;
    ccbj = src->ccbj;
    sgsl = src->sgsl;
    jg = src->jg;
    zcxs = src->zcxs;
    spare3 = src->spare3;
    gz = src->gz;
    zclb = src->zclb;
    zj = src->zj;
    zz = src->zz;
}

// The fixed values are set even for a null type, which leaves only the name empty and the price 0.
// The quantity also stays 0 until it is filled in.
Zc::Zc(const GtLx* guyWire) {
    dw = "kg";
    yslb = 341;
    sh = 2;
    dz = 1;
    zcxs = 1;
    gz = 1;
    if (guyWire) {
        mc = guyWire->mc;
        ysdj = guyWire->ysdj;
    }
}

void Zc::Serialize(Archive& ar) {
    ar.io("id", id);
    ar.io("bm", bm);
    ar.io("mc", mc);
    ar.io("spare1", spare1);
    ar.io("dw", dw);
    ar.io("gs", gs);
    ar.io("sl", sl);
    ar.io("sh", sh);
    ar.io("yslb", yslb);
    ar.io("ysdj", ysdj);
    ar.io("yj", yj);
    ar.io("scj", scj);
    ar.io("dz", dz);
    ar.io("spare2", spare2);
    ar.io("ccbj", ccbj);
    ar.io("sgsl", sgsl);
    ar.io("jg", jg);
    ar.io("zcxs", zcxs);
    ar.io("spare3", spare3);
    ar.io("gz", gz);
    ar.io("zclb", zclb);
    ar.io("zj", zj);
    ar.io("zz", zz);
}

// The loss is a percentage: a quantity of 200 with a loss of 2 gives about 204.
double Zc::GetLossQuantity() const { return sl * (1 + sh * 0.01); }

int Zc::wholeAmount(double value, const char* what) const {
    // A row value that does not fit the stored int is reported, never clamped. The message is
    // made only then: every calculation computes every row.
    const long long yuan = roundToInt64(value);
    // 2147483647 still fits and is returned; 2147483648 goes on to storedAmount, with the row's
    // name and `what` telling the user which figure it was.
    if (yuan >= INT_MIN && yuan <= INT_MAX) return static_cast<int>(yuan);
    return storedAmount(yuan, "材料“" + mc + "”的" + what);
}

int Zc::CalcAmount() {
    // An equipment row returns before zj is written; its money is given by GetEquipmentAmount.
    if (yslb < 0) return 0;
    // With no loss and a coefficient of 1, 2.5 units at 3 yuan make 7.5, which is stored as 8.
    zj = wholeAmount(GetLossQuantity() * ysdj * zcxs, "合价");
    return zj;
}

// These three repeat the formulas of CalcAmount, CalcWeight and GetPriceDifference, so a change to
// one must be made in the other, or the window and the stored figures differ.
long long Zc::ComputeAmount() const { return yslb < 0 ? 0 : roundToInt64(GetLossQuantity() * ysdj * zcxs); }
long long Zc::ComputeWeight() const { return roundToInt64(GetLossQuantity() * dz); }
long long Zc::ComputePriceDifference() const {
    return yslb < 0 || ccbj == 0 ? 0 : roundToInt64(GetLossQuantity() * (scj - yj));
}

int Zc::GetEquipmentAmount() const {
    // The opposite of the test in CalcAmount, so a row's price enters either zcje or sbje, not
    // both.
    if (yslb >= 0) return 0;
    return wholeAmount(GetLossQuantity() * ysdj * zcxs, "设备金额");
}

int Zc::CalcWeight() {
    // Neither the transport class nor the material coefficient matters here: equipment rows weigh
    // too.
    zz = wholeAmount(GetLossQuantity() * dz, "重量");
    return zz;
}

int Zc::GetPriceDifference() const {
    if (yslb < 0 || ccbj == 0) return 0;
    // Negative when the market price is below the original: 10 units without loss at 4 instead of
    // 5 give -10. The material coefficient is not applied.
    return wholeAmount(GetLossQuantity() * (scj - yj), "价差");
}

// This amount overlaps the others: an owner-supplied row also counts in the total price or the
// equipment amount.
int Zc::GetOwnerSuppliedAmount() const {
    if (jg == 0) return 0;
    return wholeAmount(GetLossQuantity() * ysdj * zcxs, "甲供金额");
}

// ---------------------------------------------------------------- Dj

Dj::Dj(const Dj* src) {
    if (!src) return;
    mc = src->mc;
    dw = src->dw;
    js = src->js;
    hntfl = src->hntfl;
    sjfl = src->sjfl;
    hntbh = src->hntbh;
    sjbh = src->sjbh;
    spare5 = src->spare5;
    djsl = src->djsl;
}

void Dj::Serialize(Archive& ar) {
    ar.io("mc", mc);
    ar.io("dw", dw);
    // The remarks are stored here although the copy constructor leaves them out.
    ar.io("bz", bz);
    ar.io("js", js);
    ar.io("hntfl", hntfl);
    ar.io("sjfl", sjfl);
    ar.io("hntbh", hntbh);
    ar.io("sjbh", sjbh);
    ar.io("spare5", spare5);
    ar.io("djsl", djsl);
}

double Dj::quantity(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= djsl.size()) return 0;
    // The entries are floats widened to double, so a stored 0.1 comes back as about 0.1000000015.
    return djsl[static_cast<std::size_t>(row)];
}

// ---------------------------------------------------------------- Zcb

Zcb::Zcb(int newId, const Zcb* src) {
    // Set before the null test, so that a table without a source still gets its id.
    id = newId;
    if (!src) return;
    mc = src->mc;
    lx = src->lx;
    bz = src->bz;
    zcje = src->zcje;
    ccje = src->ccje;
    jgje = src->jgje;
    zzl = src->zzl;
    sbje = src->sbje;
    copySlots(Azc, src->Azc, [](const Zc& row) { return std::make_unique<Zc>(&row); });
    copySlots(Adj, src->Adj, [](const Dj& column) { return std::make_unique<Dj>(&column); });
}

void Zcb::Serialize(Archive& ar) {
    ar.io("id", id);
    ar.io("mc", mc);
    ar.io("lx", lx);
    ar.io("bz", bz);
    ar.io("zcje", zcje);
    ar.io("ccje", ccje);
    ar.io("jgje", jgje);
    ar.io("zzl", zzl);
    ar.io("sbje", sbje);
    ar.io("Azc", Azc);
    ar.io("Adj", Adj);
}

double Zcb::columnsSum(int row) const {
    double s = 0;
    // Two columns with counts 3 and 4 and quantities 2 and 0.5 for this row give 3 x 2 + 4 x 0.5 =
    // 8.
    Adj.forEach([&](const Dj& column) { s += column.js * column.quantity(row); });
    return s;
}

void Zcb::SumRowQuantity(int row) {
    if (row < 0) {
        for (int r = 0; r < Azc.count(); ++r) SumRowQuantity(r);
        return;
    }
    if (Zc* zc = Azc.at(row)) zc->sl = columnsSum(row) + zc->sgsl;
}

// Must run after a quantity is typed and before the next SumRowQuantity, which would otherwise
// overwrite it. With a columns' sum of 8, a typed 10 leaves a manual part of 2, and a typed 5
// leaves -3.
void Zcb::SplitRowQuantity(int row) {
    if (row < 0) {
        for (int r = 0; r < Azc.count(); ++r) SplitRowQuantity(r);
        return;
    }
    if (Zc* zc = Azc.at(row)) zc->sgsl = zc->sl - columnsSum(row);
}

void Zcb::AddRowToColumns() {
    Adj.forEach([](Dj& column) { column.djsl.push_back(0.0f); });
}

void Zcb::CalcTotals() {
    SumRowQuantity(-1);
    // The sums are wider than the rows' ints, so adding the rows cannot overflow before the check
    // below. A row that throws leaves the quantities, and the prices and weights of the rows
    // before it, already renewed.
    long long amount = 0, difference = 0, ownerSupplied = 0, weight = 0, equipment = 0;
    Azc.forEach([&](Zc& row) {
        amount += row.CalcAmount();
        difference += row.GetPriceDifference();
        ownerSupplied += row.GetOwnerSuppliedAmount();
        weight += row.CalcWeight();
        equipment += row.GetEquipmentAmount();
    });
    auto total = [this](long long value, const char* what) {
        if (value >= INT_MIN && value <= INT_MAX) return static_cast<int>(value);
        return storedAmount(value, "装材表“" + mc + "”的" + what);
    };
    // All five are checked before the first is assigned, so a failure in the last one still leaves
    // the old set whole.
    int newZcje = total(amount, "合价合计");
    int newCcje = total(difference, "价差合计");
    int newJgje = total(ownerSupplied, "甲供合计");
    int newZzl = total(weight, "总重量");
    int newSbje = total(equipment, "设备合计");
    zcje = newZcje;
    ccje = newCcje;
    jgje = newJgje;
    zzl = newZzl;
    sbje = newSbje;
}

bool Zcb::KeepTotals() {
    try {
        CalcTotals();
        return true;
    } catch (const AmountOverflow&) {
        return false;
    }
}

}  // namespace lumo
