/*
 * Copies, stores and totals the tower records of a line budget. The copy constructors and the
 * Serialize methods each list the fields by hand, so a field added to a class needs a line in
 * both. Gt sums its own foundations into five totals, while GtList works out a tower's weight,
 * because that needs the unit weights held in the list's rows beside the counts and quantities
 * held in the tower. Both calculations store their results in the tower's fields, and those stay
 * as they are until the calculation is called again.
 */
#include "model/TowerRecords.h"

#include <algorithm>

#include "model/Archive.h"
#include "model/RecordCopy.h"

namespace lumo {

LUMO_IMPLEMENT_RECORD(GtJc, "GtJc", 0, false)
LUMO_IMPLEMENT_RECORD(GtLx, "GtLx", 0, false)
LUMO_IMPLEMENT_RECORD(Gt, "Gt", 0, false)
LUMO_IMPLEMENT_RECORD(GtList, "GtList", 0, false)
LUMO_IMPLEMENT_RECORD(JcList, "JcList", 0, false)

namespace {

// The sign is tested before the cast, since a negative index turned into size_t would become a
// huge number. With three values, indexes 0 to 2 give an entry, and -1 or 3 gives 0.
double entryOrZero(const std::vector<float>& values, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= values.size()) return 0;
    return values[static_cast<std::size_t>(index)];
}

}  // namespace

// ---------------------------------------------------------------- GtJc

GtJc::GtJc(const GtJc* src) {
    // Returning here leaves the initial values from the class definition in place, which is what
    // makes a null source a default record.
    if (!src) return;
    id = src->id;
    jcmc = src->jcmc;
    spare1 = src->spare1;
    fllx = src->fllx;
    jslx = src->jslx;
    jktz = src->jktz;
    jkdc = src->jkdc;
    jkdk = src->jkdk;
    jks = src->jks;
    jksl = src->jksl;
    spare2 = src->spare2;
    stytsd = src->stytsd;
    ntsd = src->ntsd;
    slssd = src->slssd;
    hntfl = src->hntfl;
    hntbh = src->hntbh;
    bhmfl = src->bhmfl;
    bhmbh = src->bhmbh;
    jcgj = src->jcgj;
    djls = src->djls;
    spare3 = src->spare3;
    jcxs = src->jcxs;
    dch = src->dch;
    dclx = src->dclx;
    dcbh = src->dcbh;
    dcbl = src->dcbl;
    dcxs = src->dcxs;
    ffmj = src->ffmj;
}

// The fields reach the archive in this order, spares included, so moving or dropping a line
// changes the sequence it sees.
void GtJc::Serialize(Archive& ar) {
    ar.io("id", id);
    ar.io("jcmc", jcmc);
    ar.io("spare1", spare1);
    ar.io("fllx", fllx);
    ar.io("jslx", jslx);
    ar.io("jktz", jktz);
    ar.io("jkdc", jkdc);
    ar.io("jkdk", jkdk);
    ar.io("jks", jks);
    ar.io("jksl", jksl);
    ar.io("spare2", spare2);
    ar.io("stytsd", stytsd);
    ar.io("ntsd", ntsd);
    ar.io("slssd", slssd);
    ar.io("hntfl", hntfl);
    ar.io("hntbh", hntbh);
    ar.io("bhmfl", bhmfl);
    ar.io("bhmbh", bhmbh);
    ar.io("jcgj", jcgj);
    ar.io("djls", djls);
    ar.io("spare3", spare3);
    ar.io("jcxs", jcxs);
    ar.io("dch", dch);
    ar.io("dclx", dclx);
    ar.io("dcbh", dcbh);
    ar.io("dcbl", dcbl);
    ar.io("dcxs", dcxs);
    ar.io("ffmj", ffmj);
}

// ---------------------------------------------------------------- GtLx

GtLx::GtLx(const GtLx* src) {
    // As in GtJc, a null source keeps the initial values, which are not all zero here: lx stays 1,
    // hsbl 1.0 and hsdw "kg".
    if (!src) return;
    mc = src->mc;
    dz = src->dz;
    gs = src->gs;
    gd = src->gd;
    jd = src->jd;
    cd = src->cd;
    ysdj = src->ysdj;
    yslb = src->yslb;
    lx = src->lx;
    jgz = src->jgz;
    hsbl = src->hsbl;
    hsdw = src->hsdw;
    jm = src->jm;
}

void GtLx::Serialize(Archive& ar) {
    ar.io("mc", mc);
    ar.io("dz", dz);
    ar.io("gs", gs);
    ar.io("gd", gd);
    ar.io("jd", jd);
    ar.io("cd", cd);
    ar.io("ysdj", ysdj);
    ar.io("yslb", yslb);
    ar.io("lx", lx);
    ar.io("jgz", jgz);
    ar.io("hsbl", hsbl);
    ar.io("hsdw", hsdw);
    ar.io("jm", jm);
}

// ---------------------------------------------------------------- Gt

Gt::Gt(const Gt* src) {
    if (!src) return;
    id = src->id;
    mc = src->mc;
    gh = src->gh;
    js = src->js;
    tyjs = src->tyjs;
    zlxs = src->zlxs;
    gx = src->gx;
    hcg = src->hcg;
    qg = src->qg;
    gtzl = src->gtzl;
    tz = src->tz;
    jclx = src->jclx;
    ysjckj = src->ysjckj;
    ysjcks = src->ysjcks;
    gdtjc = src->gdtjc;
    zxjc = src->zxjc;
    dsjzpt = src->dsjzpt;
    jdfs = src->jdfs;
    jdtz = src->jdtz;
    jdyg = src->jdyg;
    ygdz = src->ygdz;
    jdc = src->jdc;
    jdk = src->jdk;
    jds = src->jds;
    jdygkg = src->jdygkg;
    jdlskg = src->jdlskg;
    jdlbkg = src->jdlbkg;
    gkyxx = src->gkyxx;
    jzj50 = src->jzj50;
    jzj100 = src->jzj100;
    a3f = src->a3f;
    m16mn = src->m16mn;
    ls = src->ls;
    ghhj = src->ghhj;
    ghsl = src->ghsl;
    ghzj = src->ghzj;
    ftsl = src->ftsl;
    ftcc = src->ftcc;
    lxbff = src->lxbff;
    lxb30n = src->lxb30n;
    lxb30w = src->lxb30w;
    hntzl = src->hntzl;
    bhmzl = src->bhmzl;
    jcgjzl = src->jcgjzl;
    djlszl = src->djlszl;
    ffmjzl = src->ffmjzl;
    scbj = src->scbj;
    bz = src->bz;
    // Foundations and guy-wire uses are rebuilt through their pointer constructors, so the new
    // tower type owns separate records and editing one tower leaves the other alone.
    copySlots(Ajc, src->Ajc, [](const GtJc& jc) { return std::make_unique<GtJc>(&jc); });
    copySlots(Alx, src->Alx, [](const GtLx& lx) { return std::make_unique<GtLx>(&lx); });
    Agtsl = src->Agtsl;
    Ajcsl = src->Ajcsl;
}

// The calculated fields (gtzl and the five foundation totals) are stored with the entered ones.
// The four arrays come after the plain fields.
void Gt::Serialize(Archive& ar) {
    ar.io("id", id);
    ar.io("mc", mc);
    ar.io("gh", gh);
    ar.io("js", js);
    ar.io("tyjs", tyjs);
    ar.io("zlxs", zlxs);
    ar.io("gx", gx);
    ar.io("hcg", hcg);
    ar.io("qg", qg);
    ar.io("gtzl", gtzl);
    ar.io("tz", tz);
    ar.io("jclx", jclx);
    ar.io("ysjckj", ysjckj);
    ar.io("ysjcks", ysjcks);
    ar.io("gdtjc", gdtjc);
    ar.io("zxjc", zxjc);
    ar.io("dsjzpt", dsjzpt);
    ar.io("jdfs", jdfs);
    ar.io("jdtz", jdtz);
    ar.io("jdyg", jdyg);
    ar.io("ygdz", ygdz);
    ar.io("jdc", jdc);
    ar.io("jdk", jdk);
    ar.io("jds", jds);
    ar.io("jdygkg", jdygkg);
    ar.io("jdlskg", jdlskg);
    ar.io("jdlbkg", jdlbkg);
    ar.io("gkyxx", gkyxx);
    ar.io("jzj50", jzj50);
    ar.io("jzj100", jzj100);
    ar.io("a3f", a3f);
    ar.io("m16mn", m16mn);
    ar.io("ls", ls);
    ar.io("ghhj", ghhj);
    ar.io("ghsl", ghsl);
    ar.io("ghzj", ghzj);
    ar.io("ftsl", ftsl);
    ar.io("ftcc", ftcc);
    ar.io("lxbff", lxbff);
    ar.io("lxb30n", lxb30n);
    ar.io("lxb30w", lxb30w);
    ar.io("hntzl", hntzl);
    ar.io("bhmzl", bhmzl);
    ar.io("jcgjzl", jcgjzl);
    ar.io("djlszl", djlszl);
    ar.io("ffmjzl", ffmjzl);
    ar.io("scbj", scbj);
    ar.io("bz", bz);
    ar.io("Ajc", Ajc);
    ar.io("Alx", Alx);
    ar.io("Agtsl", Agtsl);
    ar.io("Ajcsl", Ajcsl);
}

// Works for one tower: each foundation is weighted by jcxs, and the tower count js does not enter.
void Gt::CalcFoundationTotals(double boredPile, double excavated, double drilledBlasted, double rockGrouted) {
    // The loop below only adds, so without this reset a second call would count every foundation
    // twice. A tower type without foundations ends with five zeros.
    hntzl = bhmzl = jcgjzl = djlszl = ffmjzl = 0;

    // The foundation-type ids of the system data: 45 excavated, 46 drilled and blasted,
    // 50-59 bored piles, 60-69 rock-grouted; other types are cast without overpour.
    bool overpour = true;
    double percent = 0;
    // The bounds of both ranges are included: 50 and 59 take the bored-pile percentage, 60 and 69
    // the rock-grouted one, and 44 or 70 falls through to no overpour.
    if (jclx == 45) percent = excavated;
    else if (jclx == 46) percent = drilledBlasted;
    else if (jclx >= 50 && jclx <= 59) percent = boredPile;
    else if (jclx >= 60 && jclx <= 69) percent = rockGrouted;
    else overpour = false;

    Ajc.forEach([&](const GtJc& f) {
        // The percentage is a whole figure, so 10 means a factor of 1.1. With jcxs 4 and hntfl 2.5
        // the foundation adds 1.1 * 4 * 2.5 = 11, or 10 without overpour.
        hntzl += overpour ? (1 + percent * 0.01) * f.jcxs * f.hntfl : f.jcxs * f.hntfl;
        bhmzl += f.jcxs * f.bhmfl;
        jcgjzl += f.jcxs * f.jcgj;
        djlszl += f.jcxs * f.djls;
        ffmjzl += f.jcxs * f.ffmj;
    });
}

double Gt::towerMaterialQuantity(int row) const { return entryOrZero(Agtsl, row); }
double Gt::foundationMaterialQuantity(int row) const { return entryOrZero(Ajcsl, row); }

// ---------------------------------------------------------------- GtList

void GtList::Serialize(Archive& ar) {
    // The arrays that the towers index into, Agtzc, Ajczc and Alx, are stored as they stand. Their
    // row order must survive, because the towers refer to rows by position alone.
    ar.io("spare1", spare1);
    ar.io("Agtzc", Agtzc);
    ar.io("Agt", Agt);
    ar.io("Ajczc", Ajczc);
    ar.io("Alx", Alx);
}

// Reads the steel and bolt weights, the guy-wire uses and Agtsl of the tower, but never the old
// gtzl, so repeated calls give the same result.
double GtList::CalcTowerWeight(int index) {
    Gt* gt = Agt.at(index);
    if (!gt) return 0;

    double sum = 0;
    // With three guy-wire types in the list and two uses in the tower, only indexes 0 and 1 are
    // visited.
    int guyWires = std::min(Alx.count(), gt->Alx.count());
    for (int i = 0; i < guyWires; ++i) {
        const GtLx* type = Alx.at(i);
        const GtLx* use = gt->Alx.at(i);
        // Both slots must hold a record, or the pair adds nothing. With gs 4, dz 500 and cd 20 the
        // pair adds 4 * 500 * 20 * 0.001 = 40.
        if (type && use) sum += use->gs * type->dz * use->cd * 0.001;
    }
    // The vector's size is cast to int because std::min needs both arguments of one type.
    int rows = std::min(Agtzc.count(), static_cast<int>(gt->Agtsl.size()));
    for (int i = 0; i < rows; ++i) {
        double q = gt->towerMaterialQuantity(i);
        const Zc* row = Agtzc.at(i);
        // A quantity of 12.5 on a row with dz 2 adds 25. No 0.001 factor applies here, unlike the
        // guy wires.
        if (q != 0 && row) sum += q * row->dz;
    }
    gt->gtzl = gt->ls + gt->m16mn + gt->a3f + sum;
    return gt->gtzl;
}

// ---------------------------------------------------------------- JcList

void JcList::Serialize(Archive& ar) {
    // Material rows go before the foundations, and the order has to stay the same for stored data.
    ar.io("spare1", spare1);
    ar.io("Azc", Azc);
    ar.io("Ajc", Ajc);
}

}  // namespace lumo
