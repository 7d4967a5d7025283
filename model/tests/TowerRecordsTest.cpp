/*
 * Pins down how a tower list and its towers are stored, copied and calculated. The storage tests
 * build records in memory, write them out with storedFields and compare the result as hex with a
 * byte string spelled out field by field, so a reordered field, a changed type or a different
 * default fails the test. The full list is also loaded from those bytes and stored again. The
 * calculation tests fill in small inputs and check foundation totals and tower weights worked out
 * by hand. Tests share no records: the sample tower is built anew for each caller.
 */
#include <gtest/gtest.h>

#include "model/TowerRecords.h"
#include "model/tests/ExpectedBytes.h"

namespace lumo {
namespace {

using testing::ExpectedBytes;
using testing::hex;

// Gives the fields mostly distinct, non-default values, so that two neighbours stored in the wrong
// order usually change the bytes. Each object array holds one filled and one default element. The
// filled guy-wire use must stay at index 1 and the default one at index 0, because the tests below
// read and edit them by position.
std::unique_ptr<Gt> fullTower() {
    auto gt = std::make_unique<Gt>();
    gt->id = 1, gt->mc = "直线塔", gt->gh = "N1", gt->js = 12, gt->tyjs = 2, gt->zlxs = 3, gt->gx = 4;
    gt->hcg = 18.5, gt->qg = 24.25, gt->gtzl = 3.125, gt->tz = 5, gt->jclx = 55, gt->ysjckj = 6;
    gt->ysjcks = 2.75, gt->gdtjc = 1, gt->zxjc = 1, gt->dsjzpt = 1, gt->jdfs = 7, gt->jdtz = 8;
    gt->jdyg = "Φ10", gt->ygdz = 0.617, gt->jdc = 10, gt->jdk = 0.5, gt->jds = 0.9, gt->jdygkg = 11.5;
    gt->jdlskg = 1.25, gt->jdlbkg = 2.5, gt->gkyxx = 9, gt->jzj50 = 10, gt->jzj100 = 11, gt->a3f = 1000.5;
    gt->m16mn = 200.25, gt->ls = 30.75, gt->ghhj = 12, gt->ghsl = 13, gt->ghzj = 14, gt->ftsl = 15;
    gt->ftcc = 16, gt->lxbff = 17, gt->lxb30n = 18, gt->lxb30w = 19, gt->hntzl = 4.5, gt->bhmzl = 0.5;
    gt->jcgjzl = 120.5, gt->djlszl = 40.25, gt->ffmjzl = 3.5, gt->scbj = 1, gt->bz = "备注";

    GtJc* jc = gt->Ajc.add(std::make_unique<GtJc>());
    jc->id = 21, jc->jcmc = "台阶式", jc->spare1 = 22, jc->fllx = 23, jc->jslx = 24, jc->jktz = 25;
    jc->jkdc = 2.5, jc->jkdk = 2.25, jc->jks = 3.5, jc->jksl = 4, jc->spare2 = 0.125, jc->stytsd = 1.5;
    jc->ntsd = 1.75, jc->slssd = 0.25, jc->hntfl = 6.5, jc->hntbh = 26, jc->bhmfl = 0.375, jc->bhmbh = 27;
    jc->jcgj = 150.5, jc->djls = 45.5, jc->spare3 = 28, jc->jcxs = 4, jc->dch = 0.1, jc->dclx = 29;
    jc->dcbh = 30, jc->dcbl = 31, jc->dcxs = 32, jc->ffmj = 2.625;
    gt->Ajc.add(std::make_unique<GtJc>());

    gt->Alx.add(std::make_unique<GtLx>());
    GtLx* lx = gt->Alx.add(std::make_unique<GtLx>());
    lx->mc = "GJ-50", lx->dz = 0.4, lx->gs = 4, lx->gd = 12.5, lx->jd = 45, lx->cd = 18.5, lx->ysdj = 6.75;
    lx->yslb = 341, lx->lx = 2, lx->jgz = 1, lx->hsbl = 0.5, lx->hsdw = "m", lx->jm = 50;

    gt->Agtsl = {1.5f, 2.0f};
    gt->Ajcsl = {0.5f};
    return gt;
}

// The tower list as the document embeds it: its own fields, every element as an object.
TEST(TowerRecords, TowerListBytes) {
    GtList list;
    list.spare1 = 77;
    list.Agtzc.add(std::make_unique<Zc>())->id = 1;
    list.Agt.add(fullTower());
    list.Ajczc.add(std::make_unique<Zc>())->id = 2;
    list.Alx.add(std::make_unique<GtLx>())->dz = 0.25;

    // Only the id of the two Zc rows is set, so this spells out the remaining defaults once for
    // both. Two of them are not zero: a double of 1.0 and an integer of 1.
    auto defaultZc = [](ExpectedBytes& b, int id) {
        b.i(id).s("").s("").s("").s("").s("").d(0).d(0).i(0).d(0).d(0).d(0).d(0).i(0).i(0).d(0).i(0)
            .d(1.0).d(0).i(1).i(0).i(0).i(0);
    };
    ExpectedBytes expected;
    expected.i(77);
    // Classes and objects draw their numbers from one counter in the order they are written. An
    // element added earlier in the list therefore shifts the later class numbers, and the classRef
    // arguments below must follow.
    expected.count(1).newClass("Zc");  // class 1, object 2
    defaultZc(expected, 1);
    expected.count(1).newClass("Gt");  // class 3, object 4
    expected.i(1).s("直线塔").s("N1").i(12).i(2).i(3).i(4).d(18.5).d(24.25).d(3.125).i(5).i(55).i(6).d(2.75)
        .i(1).i(1).i(1).i(7).i(8).s("Φ10").d(0.617).d(10).d(0.5).d(0.9).d(11.5).d(1.25).d(2.5).i(9).i(10)
        .i(11).d(1000.5).d(200.25).d(30.75).i(12).i(13).i(14).i(15).i(16).i(17).i(18).i(19).d(4.5).d(0.5)
        .d(120.5).d(40.25).d(3.5).i(1).s("备注");
    expected.count(2).newClass("GtJc");  // class 5, objects 6 and 7
    expected.i(21).s("台阶式").i(22).i(23).i(24).i(25).d(2.5).d(2.25).d(3.5).i(4).d(0.125).d(1.5).d(1.75)
        .d(0.25).d(6.5).i(26).d(0.375).i(27).d(150.5).d(45.5).i(28).i(4).d(0.1).i(29).i(30).i(31).i(32)
        .d(2.625);
    // The second foundation was left at its defaults, all zero or empty, and names its class by
    // the number 5 given above.
    expected.classRef(5).i(0).s("").i(0).i(0).i(0).i(0).d(0).d(0).d(0).i(0).d(0).d(0).d(0).d(0).d(0).i(0)
        .d(0).i(0).d(0).d(0).i(0).i(0).d(0).i(0).i(0).i(0).i(0).d(0);
    expected.count(2).newClass("GtLx");  // class 8, objects 9 and 10
    // The untouched guy-wire use comes first and shows the non-zero defaults: lx 1, hsbl 1.0 and
    // hsdw "kg".
    expected.s("").d(0).i(0).d(0).i(0).d(0).d(0).i(0).i(1).i(0).d(1.0).s("kg").i(0);
    expected.classRef(8).s("GJ-50").d(0.4).i(4).d(12.5).i(45).d(18.5).d(6.75).i(341).i(2).i(1).d(0.5).s("m")
        .i(50);
    expected.floats({1.5f, 2.0f}).floats({0.5f});
    // Class numbers hold across arrays and nesting levels: this second Zc array refers back to
    // class 1, and the list's own Alx below reuses class 8, first met inside the tower.
    expected.count(1).classRef(1);
    defaultZc(expected, 2);
    expected.count(1).classRef(8).s("").d(0.25).i(0).d(0).i(0).d(0).d(0).i(0).i(1).i(0).d(1.0).s("kg").i(0);

    std::string stored = testing::storedFields(list);
    EXPECT_EQ(hex(stored), hex(expected));

    GtList loaded;
    // Storing the loaded list again checks all stored fields at once, without a comparison for
    // each.
    testing::loadFields(loaded, stored);
    EXPECT_EQ(testing::storedFields(loaded), stored);
    ASSERT_TRUE(loaded.Agt.at(0));
    EXPECT_EQ(loaded.Agt.at(0)->Alx.at(1)->hsdw, "m");
}

TEST(TowerRecords, NewTowerTypeDefaults) {
    Gt gt;
    ExpectedBytes expected;
    // The defaults that are not zero are jdfs 3, jdtz 1, jdk 0.4, jds 0.8, 2 for each of ghhj,
    // ghsl, ghzj and ftsl, and ftcc 1. The four arrays at the end are empty.
    expected.i(0).s("").s("").i(0).i(0).i(0).i(0).d(0).d(0).d(0).i(0).i(0).i(0).d(0).i(0).i(0).i(0)
        .i(3).i(1).s("").d(0).d(0).d(0.4).d(0.8).d(0).d(0).d(0).i(0).i(0).i(0).d(0).d(0).d(0)
        .i(2).i(2).i(2).i(2).i(1).i(0).i(0).i(0).d(0).d(0).d(0).d(0).d(0).i(0).s("")
        .count(0).count(0).floats({}).floats({});
    EXPECT_EQ(hex(testing::storedFields(gt)), hex(expected));
}

TEST(TowerRecords, CopyIsDeepAndKeepsTheId) {
    auto source = fullTower();
    Gt copy(source.get());
    // Taken before the source is edited. The edits below reach into a foundation, a guy-wire use
    // and a float array, so a copy sharing any of these would no longer match.
    std::string before = testing::storedFields(*source);
    source->Ajc.at(0)->hntfl = 99;
    source->Alx.at(1)->cd = 99;
    source->Agtsl[0] = 99;
    EXPECT_EQ(hex(testing::storedFields(copy)), hex(before));

    // An empty slot among the guy-wire uses stays in place: entry i belongs to guy-wire type i.
    source->Alx.elements()[0].reset();
    Gt withGap(source.get());
    ASSERT_EQ(withGap.Alx.size(), 2u);
    EXPECT_EQ(withGap.Alx.raw(0), nullptr);
    ASSERT_TRUE(withGap.Alx.at(1));
    EXPECT_EQ(withGap.Alx.at(1)->mc, "GJ-50");

    // A null source must give the same bytes as a default tower.
    Gt fromNull(static_cast<const Gt*>(nullptr));
    Gt fresh;
    EXPECT_EQ(testing::storedFields(fromNull), testing::storedFields(fresh));
}

TEST(TowerRecords, OverpourByFoundationType) {
    // Bored pile 23 %, excavated 7 %, drilled and blasted 9 %, rock grouted 8 %.
    struct Case {
        // The codes probe the edges of the ranges: 45 and 46 have a rate each, 50 to 59 share one
        // and 60 to 69 another, while 44, 47, 49 and 70 get none.
        int jclx;
        double concrete;
    } cases[] = {
        {45, 3.21}, {46, 3.27}, {50, 3.69}, {55, 3.69}, {59, 3.69}, {60, 3.24}, {69, 3.24},
        {47, 3.0},  {49, 3.0},  {70, 3.0},  {0, 3.0},   {44, 3.0},
    };
    for (const Case& c : cases) {
        Gt gt;
        gt.jclx = c.jclx;
        GtJc* f = gt.Ajc.add(std::make_unique<GtJc>());
        // Amounts are per foundation and jcxs counts the foundations, so the concrete is 2 × 1.5 =
        // 3. Type 45 then gives 3 × 1.07 = 3.21 and type 50 gives 3 × 1.23 = 3.69.
        f->jcxs = 2, f->hntfl = 1.5, f->bhmfl = 0.25, f->jcgj = 10, f->djls = 4, f->ffmj = 1.5;
        gt.CalcFoundationTotals(23, 7, 9, 8);
        EXPECT_DOUBLE_EQ(gt.hntzl, c.concrete) << c.jclx;
        EXPECT_DOUBLE_EQ(gt.bhmzl, 0.5) << c.jclx << ": only the concrete takes the overpour";
        EXPECT_DOUBLE_EQ(gt.jcgjzl, 20) << c.jclx;
        EXPECT_DOUBLE_EQ(gt.djlszl, 8) << c.jclx;
        EXPECT_DOUBLE_EQ(gt.ffmjzl, 3) << c.jclx;
    }
}

TEST(TowerRecords, FoundationTotalsStartAfresh) {
    Gt gt;
    gt.jclx = 47;
    // Stale totals of 100 must be replaced, not added to: the two foundations give 2 × 1 + 2 × 2.5
    // = 7, and type 47 takes no overpour.
    gt.hntzl = gt.bhmzl = gt.jcgjzl = gt.djlszl = gt.ffmjzl = 100;
    for (double volume : {1.0, 2.5}) {
        GtJc* f = gt.Ajc.add(std::make_unique<GtJc>());
        f->jcxs = 2, f->hntfl = volume;
    }
    gt.Ajc.addRaw(std::make_unique<Zc>());  // a foreign record in the array is skipped
    gt.Ajc.addRaw(nullptr);
    gt.CalcFoundationTotals(23, 7, 7, 8);
    EXPECT_DOUBLE_EQ(gt.hntzl, 7);
    EXPECT_DOUBLE_EQ(gt.bhmzl, 0);
    EXPECT_DOUBLE_EQ(gt.ffmjzl, 0);
}

// Weight is ls + m16mn + a3f, plus dz × gs × cd / 1000 for each guy-wire type paired by index with
// a use, plus dz × quantity for each material row. In the first case that is 6, then (0.5 × 4 × 10
// + 1 × 2 × 20) / 1000 = 0.06, then 2.5 × 4 = 10. Entries without a partner in the other list add
// nothing.
TEST(TowerRecords, TowerWeightWalksTheShorterList) {
    struct Case {
        const char* what;
        std::vector<double> guyTypeWeights;               // the list's guy-wire types
        std::vector<std::pair<int, double>> guyUses;      // the tower's (count, length)
        std::vector<double> materialWeights;              // the list's tower-material rows
        std::vector<float> quantities;                    // the tower's Agtsl
        double weight;
    } cases[] = {
        {"matching lists", {0.5, 1.0}, {{4, 10}, {2, 20}}, {2.5, 100}, {4, 0}, 6 + 0.06 + 10},
        {"fewer uses than types", {0.5, 1.0, 2.0}, {{4, 10}}, {2.5}, {4}, 6 + 0.02 + 10},
        {"more uses than types", {0.5}, {{4, 10}, {2, 20}}, {2.5}, {4}, 6 + 0.02 + 10},
        {"short quantity array", {}, {}, {2.5, 100}, {4}, 6 + 10},
        {"quantities past the rows", {}, {}, {2.5}, {4, 7, 9}, 6 + 10},
        {"steel and bolts only", {}, {}, {}, {}, 6},
    };
    for (const Case& c : cases) {
        GtList list;
        for (double dz : c.guyTypeWeights) list.Alx.add(std::make_unique<GtLx>())->dz = dz;
        for (double dz : c.materialWeights) list.Agtzc.add(std::make_unique<Zc>())->dz = dz;
        Gt* gt = list.Agt.add(std::make_unique<Gt>());
        gt->ls = 1, gt->m16mn = 2, gt->a3f = 3;
        for (auto [count, length] : c.guyUses) {
            GtLx* use = gt->Alx.add(std::make_unique<GtLx>());
            use->gs = count;
            use->cd = length;
        }
        gt->Agtsl = c.quantities;
        EXPECT_DOUBLE_EQ(list.CalcTowerWeight(0), c.weight) << c.what;
        // The weight is both returned and written to the tower, so callers must expect gtzl to
        // change.
        EXPECT_DOUBLE_EQ(gt->gtzl, c.weight) << c.what;
    }
}

TEST(TowerRecords, TowerWeightOfNoTowerType) {
    GtList list;
    Gt* gt = list.Agt.add(std::make_unique<Gt>());
    gt->gtzl = 5;
    // With ls at 1 a weight calculated by mistake would be 1, distinct from the 0 returned for a
    // bad index and from the 5 that must survive in gtzl.
    gt->ls = 1;
    EXPECT_EQ(list.CalcTowerWeight(1), 0);
    EXPECT_EQ(list.CalcTowerWeight(-1), 0);
    EXPECT_EQ(gt->gtzl, 5);
}

}  // namespace
}  // namespace lumo
