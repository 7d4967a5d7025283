/*
 * Copies, stores and computes the line rows of a budget. Each Serialize passes the stored fields
 * to the archive under their names, computed results included, so a loaded row shows its old
 * results until its calculation is run again. The calculations work on the row's own fields and
 * write their results back into it; only the earthwork volumes also need a formula evaluator and
 * the soil tables.
 */
#include "model/LineRecords.h"

#include <utility>

#include "model/Amounts.h"
#include "model/Archive.h"
#include "model/Expression.h"
#include "model/Numbers.h"
#include "model/SystemData.h"

namespace lumo {

LUMO_IMPLEMENT_RECORD(Jj, "Jj", 0, false)
LUMO_IMPLEMENT_RECORD(JjList, "JjList", 0, false)
LUMO_IMPLEMENT_RECORD(Tsf, "Tsf", 0, false)
LUMO_IMPLEMENT_RECORD(Ysl, "Ysl", 0, false)
LUMO_IMPLEMENT_RECORD(Dxxs, "Dxxs", 0, false)

// ---------------------------------------------------------------- Jj, JjList

Jj::Jj(const Jj* src) {
    if (!src) return;
    id = src->id;
    jjth = src->jjth;
    sl = src->sl;
    bz = src->bz;
    Azcsl = src->Azcsl;
    // Copied although Serialize leaves it out, so a copy in memory keeps the selection and a
    // stored fitting does not.
    xz = src->xz;
}

void Jj::Serialize(Archive& ar) {
    ar.io("id", id);
    ar.io("jjth", jjth);
    ar.io("sl", sl);
    ar.io("bz", bz);
    ar.io("Azcsl", Azcsl);
}

double Jj::materialQuantity(int row) const {
    // With two entries in Azcsl, rows 0 and 1 give their quantities, while rows 2 and -1 give 0.
    if (row < 0 || static_cast<std::size_t>(row) >= Azcsl.size()) return 0;
    return Azcsl[static_cast<std::size_t>(row)];
}

void JjList::Serialize(Archive& ar) {
    ar.io("spare1", spare1);
    // The quantities in each fitting's Azcsl refer to these rows by position, so moving or
    // removing a row here means changing Azcsl in the same way.
    ar.io("Ajjzc", Ajjzc);
    ar.io("Ajj", Ajj);
}

// ---------------------------------------------------------------- Tsf

Tsf::Tsf(const Tsf* src) {
    // The fields are copied one by one: a new field must be added here as well as in Serialize, or
    // copies lose it.
    if (!src) return;
    zdsc = src->zdsc;
    mc = src->mc;
    tz = src->tz;
    jslx = src->jslx;
    gs = src->gs;
    fllx = src->fllx;
    c = src->c;
    k = src->k;
    s = src->s;
    mkfl = src->mkfl;
    mdfl = src->mdfl;
    mjks = src->mjks;
    mjfl = src->mjfl;
    spare1 = src->spare1;
    spare2 = src->spare2;
    js = src->js;
    zfl = src->zfl;
    dth = src->dth;
    mjdtl = src->mjdtl;
    zdtl = src->zdtl;
    mddtl = src->mddtl;
    sm = src->sm;
}

void Tsf::Serialize(Archive& ar) {
    ar.io("zdsc", zdsc);
    ar.io("mc", mc);
    ar.io("tz", tz);
    ar.io("jslx", jslx);
    ar.io("gs", gs);
    ar.io("fllx", fllx);
    ar.io("c", c);
    ar.io("k", k);
    ar.io("s", s);
    ar.io("mkfl", mkfl);
    ar.io("mdfl", mdfl);
    ar.io("mjks", mjks);
    ar.io("mjfl", mjfl);
    ar.io("spare1", spare1);
    ar.io("spare2", spare2);
    ar.io("js", js);
    ar.io("zfl", zfl);
    ar.io("dth", dth);
    ar.io("mjdtl", mjdtl);
    ar.io("zdtl", zdtl);
    ar.io("mddtl", mddtl);
    ar.io("sm", sm);
}

namespace {

// One pass of the volume formula: the value with three decimals, 0 when it fails.
double evaluatePass(Expression& expression, const std::string& formula, double czyd, double bpxs, double l,
                    double w, double h, double a, double b, double a1, double b1) {
    // Each pass starts from the formula, so a failure in one pass does not carry over to the
    // other (an evaluator that failed returns its failed value until it is given a formula).
    expression.SetExpression(formula);
    // All nine variables are set in each pass, so the frozen-layer pass sees no value left over
    // from the pit pass.
    expression.SetVariable("czyd", czyd);
    expression.SetVariable("bpxs", bpxs);
    expression.SetVariable("l", l);
    expression.SetVariable("w", w);
    expression.SetVariable("h", h);
    expression.SetVariable("a", a);
    expression.SetVariable("b", b);
    expression.SetVariable("a1", a1);
    expression.SetVariable("b1", b1);
    double value = expression.Evaluate();
    // The flag is known only after Evaluate, and the value of a failed evaluation is dropped.
    if (expression.GetErrorFlag() == 1) return 0;
    return roundTo(value, 3);
}

}  // namespace

void Tsf::CalcVolume() {
    if (gs.empty()) return;
    Expression expression;

    // The pit below the frozen layer.
    double czyd = GetSoilMargin(tz);
    // The slope is looked up with the full depth s, frozen layer included, and serves both passes.
    double bpxs = GetSoilSlope(tz, s);
    double h = s - dth;
    double a = c + 2 * czyd;
    double b = k + 2 * czyd;
    // The sides lean outwards, so the top gains depth times slope at both ends. With c = 2, czyd =
    // 0.2, s = 3, dth = 1 and bpxs = 0.5, h is 2, a is 2.4 and a1 is 4.4; the frozen layer then
    // runs from 4.4 to 5.4.
    double a1 = a + 2 * h * bpxs;
    double b1 = b + 2 * h * bpxs;
    double pit = evaluatePass(expression, gs, czyd, bpxs, c, k, h, a, b, a1, b1);
    // Stored before the ramp is added, so mkfl is the pit alone while mjfl and zfl may include the
    // ramp.
    mkfl = pit;
    bool rampInFrozenLayer = dth != 0 && mddtl != 0;
    if (!rampInFrozenLayer) pit += mdfl;
    mjfl = pit * mjks;
    zfl = js * mjfl;

    // The frozen layer on top of it: it starts where the pit's top ends.
    double frozen = evaluatePass(expression, gs, 0, bpxs, a1, b1, dth, a1, b1, a1 + 2 * dth * bpxs,
                                 b1 + 2 * dth * bpxs);
    // The same flag decides here and above, so the ramp volume is counted exactly once. It is
    // added per pit, before the multiplication by the pits per base.
    if (rampInFrozenLayer) frozen += mdfl;
    mjdtl = frozen * mjks;
    zdtl = js * mjdtl;
}

// ---------------------------------------------------------------- Ysl

Ysl::Ysl(std::string materialClass, int classId, double packing)
    : id(classId), zclb(std::move(materialClass)), bzxs(packing) {}

Ysl::Ysl(const Ysl* src) {
    if (!src) return;
    zdsc = src->zdsc;
    id = src->id;
    clz = src->clz;
    zclb = src->zclb;
    dw = src->dw;
    tsf = src->tsf;
    jc = src->jc;
    gt = src->gt;
    jx = src->jx;
    fj = src->fj;
    dl = src->dl;
    gl = src->gl;
    hj = src->hj;
    bzxs = src->bzxs;
    yszl = src->yszl;
    rlyj = src->rlyj;
    rlyl = src->rlyl;
    qcyj = src->qcyj;
    qcyl = src->qcyl;
    tljyj = src->tljyj;
    tljyl = src->tljyl;
    cbyj = src->cbyj;
    cbyl = src->cbyl;
}

void Ysl::Serialize(Archive& ar) {
    ar.io("zdsc", zdsc);
    ar.io("id", id);
    ar.io("clz", clz);
    ar.io("zclb", zclb);
    ar.io("dw", dw);
    ar.io("tsf", tsf);
    ar.io("jc", jc);
    ar.io("gt", gt);
    ar.io("jx", jx);
    ar.io("fj", fj);
    ar.io("dl", dl);
    ar.io("gl", gl);
    ar.io("hj", hj);
    ar.io("bzxs", bzxs);
    ar.io("yszl", yszl);
    ar.io("rlyj", rlyj);
    ar.io("rlyl", rlyl);
    ar.io("qcyj", qcyj);
    ar.io("qcyl", qcyl);
    ar.io("tljyj", tljyj);
    ar.io("tljyl", tljyl);
    ar.io("cbyj", cbyj);
    ar.io("cbyl", cbyl);
}

void Ysl::Calc() {
    // The first operand is widened, so the whole sum is done in long long and cannot wrap before
    // storedAmount checks it.
    long long total = static_cast<long long>(tsf) + jc + gt + jx + fj + dl + gl;
    // Comes before the other assignments, so an overflow leaves the row as it was.
    hj = storedAmount(total, "“" + zclb + "”的运输重量合计");
    // Kilograms to tonnes: a total of 2500 with a packing coefficient of 1.05 gives 2.625.
    yszl = roundTo(hj * bzxs * 0.001, 3);
    CalcManualVolume();
    CalcTruckVolume();
    CalcTractorVolume();
    CalcShipVolume();
}

// The four volumes use the already rounded yszl: 2.625 tonnes over a distance of 0.4 give 1.05.
// After a change of distance one of these is enough; after a change of weight or packing, Calc
// must run first to renew yszl.
double Ysl::CalcManualVolume() { return rlyl = roundTo(rlyj * yszl, 3); }
double Ysl::CalcTruckVolume() { return qcyl = roundTo(qcyj * yszl, 3); }
double Ysl::CalcTractorVolume() { return tljyl = roundTo(tljyj * yszl, 3); }
double Ysl::CalcShipVolume() { return cbyl = roundTo(cbyj * yszl, 3); }

// ---------------------------------------------------------------- Dxxs

void Dxxs::Serialize(Archive& ar) {
    ar.io("id", id);
    ar.io("xh", xh);
    ar.io("mc", mc);
    ar.io("qlxs", qlxs);
    ar.io("sdxs", sdxs);
    ar.io("gsxs", gsxs);
    ar.io("nzxs", nzxs);
    ar.io("hwxs", hwxs);
    ar.io("qlbl", qlbl);
    ar.io("sdbl", sdbl);
    ar.io("gsbl", gsbl);
    ar.io("nzbl", nzbl);
    ar.io("hwbl", hwbl);
    ar.io("tzxshj", tzxshj);
}

double Dxxs::CalcTotal() {
    // Both factors are percentages, so the factor 0.01 keeps the result in percent: 20 over a
    // share of 50 and 40 over a share of 30 give (1000 + 1200) * 0.01 = 22. The shares are used as
    // entered, not scaled to add up to 100.
    tzxshj = (qlxs * qlbl + sdxs * sdbl + gsxs * gsbl + nzxs * nzbl + hwxs * hwbl) * 0.01;
    return tzxshj;
}

}  // namespace lumo
