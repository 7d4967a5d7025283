/*
 * Copies and serializes norm rows with their consumption lines, and works out their money amounts.
 * A copy takes the plain values in one assignment and then duplicates the lines, so the two rows
 * share none. The amounts are computed from the current quantity, prices and coefficients at each
 * call and are not kept in the row. The whole-number amounts pass through one rounding helper that
 * checks the range of an int.
 */
#include "model/NormRecords.h"

#include <climits>

#include "model/Amounts.h"
#include "model/Archive.h"
#include "model/Numbers.h"
#include "model/RecordCopy.h"

namespace lumo {

LUMO_IMPLEMENT_RECORD(rcj, "rcj", 0, false)
LUMO_IMPLEMENT_RECORD(de, "de", 0, false)
LUMO_IMPLEMENT_POOLED_RECORD(rcj)
LUMO_IMPLEMENT_POOLED_RECORD(de)

// ---------------------------------------------------------------- rcj

rcj::rcj(const rcj* src) {
    // The fields are copied by hand here, unlike those of `de`: a new field must be added to this
    // list as well as to `Serialize`.
    if (!src) return;
    id = src->id;
    str1 = src->str1;
    str2 = src->str2;
    num1 = src->num1;
    num2 = src->num2;
    int1 = src->int1;
    int2 = src->int2;
}

void rcj::Serialize(Archive& ar) {
    ar.io("id", id);
    ar.io("str1", str1);
    ar.io("str2", str2);
    ar.io("num1", num1);
    ar.io("num2", num2);
    ar.io("int1", int1);
    ar.io("int2", int2);
}

// ---------------------------------------------------------------- de

de::de(int id_, std::string deh_, std::string demc_) {
    id = id_;
    deh = std::move(deh_);
    demc = std::move(demc_);
}

de::de(int newId, const de* src) {
    if (src) {
        static_cast<NormRowValues&>(*this) = *src;
        copyLinesFrom(*src);
    } else {
        demc = kCopyFailedName;
    }
    // Comes last because the assignment above also copies the source's id.
    id = newId;
}

void de::CopyFrom(const de* src) {
    // Without this test, copying a row onto itself would clear its lines before they were read.
    if (src == this) return;
    Arcj.clear();
    if (src) {
        static_cast<NormRowValues&>(*this) = *src;
        copyLinesFrom(*src);
    } else {
        // Assigning a fresh value struct restores the declared defaults, such as coefficients of
        // 1.0, rather than zeros.
        static_cast<NormRowValues&>(*this) = NormRowValues{};
        demc = kCopyFailedName;
    }
}

void de::copyLinesFrom(const de& src) {
    // Makes a new `rcj` from each source line, so later changes to one row's lines do not reach
    // the other's.
    copySlots(Arcj, src.Arcj, [](const rcj& line) { return std::make_unique<rcj>(&line); });
}

// A field added to `NormRowValues` is copied without further work, but is transferred only if it
// is listed here.
void de::Serialize(Archive& ar) {
    ar.io("id", id);
    ar.io("deh", deh);
    ar.io("demc", demc);
    ar.io("dw", dw);
    ar.io("sl", sl);
    ar.io("rg", rg);
    ar.io("cl", cl);
    ar.io("jx", jx);
    ar.io("rgxs", rgxs);
    ar.io("clxs", clxs);
    ar.io("jxxs", jxxs);
    ar.io("bjs", bjs);
    ar.io("rgdx", rgdx);
    ar.io("cldx", cldx);
    ar.io("jxdx", jxdx);
    ar.io("dxtzlx", dxtzlx);
    ar.io("sbmc", sbmc);
    ar.io("sbdj", sbdj);
    ar.io("sblx", sblx);
    ar.io("yzfl", yzfl);
    ar.io("lb", lb);
    ar.io("gs", gs);
    ar.io("zc", zc);
    ar.io("zcsh", zcsh);
    ar.io("zcxs", zcxs);
    ar.io("zcdz", zcdz);
    ar.io("yj", yj);
    ar.io("scj", scj);
    ar.io("yslb", yslb);
    ar.io("zhgr", zhgr);
    ar.io("tzsm", tzsm);
    ar.io("bz", bz);
    ar.io("bj", bj);
    ar.io("scgs", scgs);
    ar.io("scfw", scfw);
    ar.io("ztj", ztj);
    ar.io("zitj", zitj);
    ar.io("spare4", spare4);
    ar.io("Arcj", Arcj);
}

namespace {

// A money amount of one row in whole yuan: rounded as the stored amounts are, and refused
// rather than clamped when it does not fit the stored int.
// The message is made only for an amount that does not fit: these run for every row.
int wholeYuan(double value, const char* what, const de& row) {
    // Rounded into 64 bits first, so that the range can be checked before narrowing to int.
    long long yuan = roundToInt64(value);
    if (yuan >= INT_MIN && yuan <= INT_MAX) return static_cast<int>(yuan);
    return storedAmount(yuan, "定额" + row.deh + "的" + what);
}

}  // namespace

// With `sl` 2.5, `rg` 100.2 and `rgxs` 1.1 the product 275.55 gives 276.
int de::GetLabourAmount() const { return wholeYuan(sl * rg * rgxs, "人工费", *this); }
int de::GetMaterialAmount() const { return wholeYuan(sl * cl * clxs, "材料费", *this); }
int de::GetMachineryAmount() const { return wholeYuan(sl * jx * jxxs, "机械费", *this); }

int de::GetInstallAmount() const {
    // Adds the rounded parts, so the total agrees with the three amounts shown: three parts of 0.4
    // give 0, not 1. The sum is 64-bit because three ints can exceed an int.
    long long total = static_cast<long long>(GetLabourAmount()) + GetMaterialAmount() + GetMachineryAmount();
    if (total >= INT_MIN && total <= INT_MAX) return static_cast<int>(total);
    return storedAmount(total, "定额" + deh + "的安装费");
}

double de::GetBasePrice() const { return rg * rgxs + cl * clxs + jx * jxxs; }

int de::GetEquipmentPrice() const { return wholeYuan(sbdj * sl, "设备费", *this); }
int de::GetEquipmentFreight() const {
    // The rate is a percentage applied to the unrounded price: 3 percent of 1000 x 2 gives 60.
    return wholeYuan(yzfl * sbdj * sl * 0.01, "设备运杂费", *this);
}

// For a type outside 0 to 3 this and the seven getters below give 0, while the untyped price and
// freight still count it.
int de::GetMainEquipmentPrice() const { return sblx == 0 ? GetEquipmentPrice() : 0; }
int de::GetOtherEquipmentPrice() const { return sblx == 1 ? GetEquipmentPrice() : 0; }
int de::GetImportedEquipmentPrice() const { return sblx == 2 ? GetEquipmentPrice() : 0; }
int de::GetNewEquipmentPrice() const { return sblx == 3 ? GetEquipmentPrice() : 0; }
int de::GetMainEquipmentFreight() const { return sblx == 0 ? GetEquipmentFreight() : 0; }
int de::GetOtherEquipmentFreight() const { return sblx == 1 ? GetEquipmentFreight() : 0; }
int de::GetImportedEquipmentFreight() const { return sblx == 2 ? GetEquipmentFreight() : 0; }
int de::GetNewEquipmentFreight() const { return sblx == 3 ? GetEquipmentFreight() : 0; }

double de::GetWorkdays() const { return zhgr * sl; }

int de::GetMaterialTotal() const {
    // The loss is a percentage on top: 5 percent, coefficient 1, price 200 and quantity 3 give
    // 630.
    return wholeYuan((1 + zcsh * 0.01) * zcxs * zc * sl, "装材合计", *this);
}

int de::GetMaterialWeight() const {
    // The coefficient `zcxs` is not applied to the weight, and the result is rounded to a whole
    // number like the money amounts.
    return wholeYuan((1 + zcsh * 0.01) * zcdz * sl, "the installed-material weight", *this);
}

}  // namespace lumo
