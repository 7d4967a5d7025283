/*
 * Checks the line records in two ways: by the exact bytes they store and by the figures they
 * calculate. The byte tests set fields to mostly distinct values, write the same values by hand
 * into an ExpectedBytes and compare, so a swapped, missing or retyped field shows up. The
 * calculation tests run tables of cases, each on a new row, against figures worked by hand. The
 * earthwork tests also read soil tables held in global system data, which their fixture fills
 * before each test and clears afterwards.
 */
#include <gtest/gtest.h>

#include "model/Amounts.h"
#include "model/LineRecords.h"
#include "model/SystemData.h"
#include "model/tests/ExpectedBytes.h"

namespace lumo {
namespace {

using testing::ExpectedBytes;
using testing::hex;

// The fitting list as the document embeds it; a fitting's unit is not part of the file.
TEST(LineRecords, FittingListBytes) {
    JjList list;
    // The spare number is stored first, then the Ajjzc list, then Ajj.
    list.spare1 = 5;
    list.Ajjzc.add(std::make_unique<Zc>())->mc = "U形挂环";
    // The list owns the fitting; jj only points into it and stays usable while the list lives.
    Jj* jj = list.Ajj.add(std::make_unique<Jj>());
    jj->id = 3, jj->jjth = "XGU-5", jj->sl = 12, jj->bz = "备注", jj->Azcsl = {2.5, 0.125};
    jj->dw = "串", jj->xz = 1;

    ExpectedBytes expected;
    expected.i(5);
    // Only mc was set, so the other values pin the defaults of a new Zc, among them one double of
    // 1.0 and one int of 1.
    expected.count(1).newClass("Zc").i(0).s("").s("U形挂环").s("").s("").s("").d(0).d(0).i(0).d(0).d(0).d(0)
        .d(0).i(0).i(0).d(0).i(0).d(1.0).d(0).i(1).i(0).i(0).i(0);
    // Neither dw nor xz appears here, although both were set above: the bytes run from bz straight
    // to the Azcsl values.
    expected.count(1).newClass("Jj").i(3).s("XGU-5").i(12).s("备注").doubles({2.5, 0.125});
    std::string stored = testing::storedFields(list);
    EXPECT_EQ(hex(stored), hex(expected));

    JjList loaded;
    testing::loadFields(loaded, stored);
    // Stops the test if the fitting did not load, since the next lines dereference it.
    ASSERT_TRUE(loaded.Ajj.at(0));
    EXPECT_EQ(loaded.Ajj.at(0)->dw, "") << "the unit is not stored";
    EXPECT_EQ(loaded.Ajj.at(0)->Azcsl, (std::vector<double>{2.5, 0.125}));

    // The copy keeps xz but drops dw. Comparing stored bytes cannot show either, because neither
    // field is stored, so both are checked by name.
    Jj copy(jj);
    EXPECT_EQ(copy.dw, "") << "nor copied";
    EXPECT_EQ(copy.xz, 1);
    EXPECT_EQ(testing::storedFields(copy), testing::storedFields(*jj));
}

TEST(LineRecords, EarthworkTransportTerrainBytes) {
    Tsf tsf;
    // The fields are assigned in the order they are stored, which lets this block be read side by
    // side with the expected bytes. Nothing is calculated here; the volumes are stored as set.
    tsf.zdsc = 1, tsf.mc = "直线塔基坑", tsf.tz = 2, tsf.jslx = 3, tsf.gs = "a*b*h", tsf.fllx = 4;
    tsf.c = 1.5, tsf.k = 1.25, tsf.s = 2.5, tsf.mkfl = 4.6875, tsf.mdfl = 0.6, tsf.mjks = 4;
    tsf.mjfl = 21.15, tsf.spare1 = 0.5, tsf.spare2 = 0.75, tsf.js = 10, tsf.zfl = 211.5, tsf.dth = 0.25;
    tsf.mjdtl = 1.5, tsf.zdtl = 15, tsf.mddtl = 1, tsf.sm = "说明";
    ExpectedBytes tsfBytes;
    tsfBytes.i(1).s("直线塔基坑").i(2).i(3).s("a*b*h").i(4).d(1.5).d(1.25).d(2.5).d(4.6875).d(0.6).i(4)
        .d(21.15).d(0.5).d(0.75).i(10).d(211.5).d(0.25).d(1.5).d(15).i(1).s("说明");
    EXPECT_EQ(hex(testing::storedFields(tsf)), hex(tsfBytes));
    EXPECT_EQ(testing::storedFields(*std::make_unique<Tsf>(&tsf)), tsfBytes.str());

    Ysl ysl;
    EXPECT_EQ(hex(testing::storedFields(ysl)),
              hex(ExpectedBytes().i(1).i(0).s("").s("").s("").i(0).i(0).i(0).i(0).i(0).i(0).i(0).i(0)
                      .d(1.0).d(0).d(0).d(0).d(0).d(0).d(0).d(0).d(0).d(0)))
        << "a new transport row";
    // hj is set by hand to 28, the sum of the seven weights 1 to 7; storing a row does not total
    // it.
    ysl.zdsc = 0, ysl.id = 510, ysl.clz = "站", ysl.zclb = "钢材", ysl.dw = "t";
    ysl.tsf = 1, ysl.jc = 2, ysl.gt = 3, ysl.jx = 4, ysl.fj = 5, ysl.dl = 6, ysl.gl = 7, ysl.hj = 28;
    ysl.bzxs = 1.05, ysl.yszl = 0.029, ysl.rlyj = 1.5, ysl.rlyl = 2.5, ysl.qcyj = 3.5, ysl.qcyl = 4.5;
    ysl.tljyj = 5.5, ysl.tljyl = 6.5, ysl.cbyj = 7.5, ysl.cbyl = 8.5;
    ExpectedBytes yslBytes;
    yslBytes.i(0).i(510).s("站").s("钢材").s("t").i(1).i(2).i(3).i(4).i(5).i(6).i(7).i(28).d(1.05).d(0.029)
        .d(1.5).d(2.5).d(3.5).d(4.5).d(5.5).d(6.5).d(7.5).d(8.5);
    EXPECT_EQ(hex(testing::storedFields(ysl)), hex(yslBytes));
    EXPECT_EQ(testing::storedFields(*std::make_unique<Ysl>(&ysl)), yslBytes.str());

    Dxxs dxxs;
    dxxs.id = 1, dxxs.xh = "1", dxxs.mc = "平地", dxxs.qlxs = 2, dxxs.sdxs = 3, dxxs.gsxs = 4, dxxs.nzxs = 5;
    dxxs.hwxs = 6, dxxs.qlbl = 10.5, dxxs.sdbl = 20.5, dxxs.gsbl = 30.5, dxxs.nzbl = 40.5, dxxs.hwbl = 50.5;
    dxxs.tzxshj = 7.25;
    EXPECT_EQ(hex(testing::storedFields(dxxs)),
              hex(ExpectedBytes().i(1).s("1").s("平地").i(2).i(3).i(4).i(5).i(6).d(10.5).d(20.5).d(30.5).d(40.5)
                      .d(50.5).d(7.25)));
}

// Two soils of the system data: code, working margin, slopes up to 2 m, to 3.5 m, deeper.
class EarthworkVolumes : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears first so that entries left by another test cannot mix with the two soils.
        ClearSystemData();
        // The lists run in parallel: entry 0 of each belongs to the first soil, entry 1 to the
        // second. They must keep the same length and order.
        g_vord_SoilKeys = {"普通土", "坚土"};
        g_vord_SoilField1 = {"1", "2"};
        g_vord_SoilField2 = {"0.2", "0.3"};
        g_vord_SoilField3 = {"0.3", "0.5"};
        g_vord_SoilField4 = {"0.45", "0.75"};
        g_vord_SoilField5 = {"0.6", "1.0"};
    }
    void TearDown() override { ClearSystemData(); }
};

// CalcVolume evaluates the formula twice. The pit pass has h = s - dth, a and b as c and k plus
// twice the margin, and a1 and b1 as a and b plus twice slope x h. The frozen pass starts from a1
// and b1 with h = dth. With the ramp flag and a frozen layer, mdfl joins the frozen volume: (4.2 x
// 3.7 x 0.5 + 2) x 4 = 39.08; otherwise it joins the pit: (9.12 + 2) x 4 = 44.48.
TEST_F(EarthworkVolumes, PitAndFrozenLayer) {
    // A pass that fails counts as volume 0, but the ramp is still added: "x*h" gives (0 + 2) x 4 =
    // 8 for mjfl, then 8 x 3 = 24 for zfl. Results are rounded to three decimals, as 2.1 x 1.6 x
    // sqrt(1.5) = 4.11509 becoming 4.115 shows.
    struct Case {
        const char* what;
        const char* formula;
        // Selects the soil: 1 takes the margin 0.2 and the slopes of the first, 2 those of the
        // second. At s 2.5 and dth 1, soil 2 gives 0.75; choosing by h = 1.5 would give 0.5.
        int tz;
        double c, k, s, dth, mdfl;
        int mddtl, mjks, js;
        double mkfl, mjfl, zfl, mjdtl, zdtl;
    } cases[] = {
        // margin 0.2, slope 0.45 (depth 2.5): a 2.4, b 1.9, a1 4.65, b1 4.15
        {"no frozen layer: the ramp goes to the pit", "a*b*h", 1, 2, 1.5, 2.5, 0, 2, 0, 4, 3,
         11.4, 53.6, 160.8, 0, 0},
        {"no frozen layer: the ramp flag does not matter", "a*b*h", 1, 2, 1.5, 2.5, 0, 2, 1, 4, 3,
         11.4, 53.6, 160.8, 0, 0},
        // h 2: a1 4.2, b1 3.7; the frozen layer is 4.2 x 3.7 x 0.5
        {"frozen layer with the ramp flag", "a*b*h", 1, 2, 1.5, 2.5, 0.5, 2, 1, 4, 3,
         9.12, 36.48, 109.44, 39.08, 117.24},
        {"frozen layer without the ramp flag", "a*b*h", 1, 2, 1.5, 2.5, 0.5, 2, 0, 4, 3,
         9.12, 44.48, 133.44, 31.08, 93.24},
        {"every variable; the frozen pass has no margin and starts at a1, b1",
         "l+w+a1+b1+czyd*10+bpxs*100", 1, 2, 1.5, 2.5, 0, 0, 0, 1, 1, 59.3, 59.3, 59.3, 62.6, 62.6},
        {"the slope follows the pit depth, not the depth below the frozen layer", "bpxs", 2, 1, 1, 2.5, 1, 0, 0,
         1, 1, 0.75, 0.75, 0.75, 0.75, 0.75},
        {"a variable that is not one of the nine", "x*h", 1, 2, 1.5, 2.5, 0, 2, 0, 4, 3, 0, 8, 24, 0, 0},
        {"a formula that does not compile", "a b", 1, 2, 1.5, 2.5, 0.5, 0, 0, 4, 3, 0, 0, 0, 0, 0},
        // h -0.5 fails the pit pass; the frozen pass has a 2.1, b 1.6, h 1.5
        {"a failed pit pass does not spoil the frozen pass", "a*b*sqrt(h)", 1, 2, 1.5, 1, 1.5, 0, 0, 1, 1,
         0, 0, 0, 4.115, 4.115},
    };
    for (const Case& c : cases) {
        Tsf row;
        row.gs = c.formula, row.tz = c.tz, row.c = c.c, row.k = c.k, row.s = c.s, row.dth = c.dth;
        row.mdfl = c.mdfl, row.mddtl = c.mddtl, row.mjks = c.mjks, row.js = c.js;
        row.CalcVolume();
        EXPECT_DOUBLE_EQ(row.mkfl, c.mkfl) << c.what;
        EXPECT_DOUBLE_EQ(row.mjfl, c.mjfl) << c.what;
        EXPECT_DOUBLE_EQ(row.zfl, c.zfl) << c.what;
        EXPECT_DOUBLE_EQ(row.mjdtl, c.mjdtl) << c.what;
        EXPECT_DOUBLE_EQ(row.zdtl, c.zdtl) << c.what;
    }
}

// With an empty formula CalcVolume must return without touching the row, so volumes entered by
// hand survive. The existing values differ from each other and from 0, which makes any overwrite
// visible.
TEST_F(EarthworkVolumes, RowWithoutFormulaKeepsItsVolumes) {
    Tsf row;
    row.c = row.k = row.s = 2;
    row.mjks = row.js = 1;
    row.mkfl = 1, row.mjfl = 2, row.zfl = 3, row.mjdtl = 4, row.zdtl = 5;
    // Comparing the whole stored row also catches changes to fields other than the five volumes.
    std::string before = testing::storedFields(row);
    row.CalcVolume();
    EXPECT_EQ(testing::storedFields(row), before);
}

TEST(LineRecords, GeneratedTransportRow) {
    Ysl row("钢材", 510, 1.05);
    Ysl expected;
    expected.zclb = "钢材", expected.id = 510, expected.bzxs = 1.05;
    // Checked on its own because the comparison below would also pass if both constructors set
    // another value.
    EXPECT_EQ(row.zdsc, 1);
    EXPECT_EQ(testing::storedFields(row), testing::storedFields(expected));
}

TEST(LineRecords, TransportWeightsAndVolumes) {
    struct Case {
        const char* what;
        int weights[7];
        double packing;
        double distances[4];  // manual, truck, tractor, ship
        int total;
        double tonnes;
        double volumes[4];
    } cases[] = {
        {"1.2957 t rounds to 1.296", {1000, 234, 0, 0, 0, 0, 0}, 1.05, {0, 10, 0, 0}, 1234, 1.296,
         {0, 12.96, 0, 0}},
        {"every group and carrier", {1, 2, 3, 4, 5, 6, 7}, 1, {1.5, 2, 10, 0.5}, 28, 0.028,
         {0.042, 0.056, 0.28, 0.014}},
        {"volumes round to three decimals", {500, 0, 0, 0, 0, 0, 5}, 1, {0.0015, 1, 0, 0}, 505, 0.505,
         {0.001, 0.505, 0, 0}},
        {"nothing to carry", {0, 0, 0, 0, 0, 0, 0}, 1.2, {3, 3, 3, 3}, 0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Ysl row;
        row.tsf = c.weights[0], row.jc = c.weights[1], row.gt = c.weights[2], row.jx = c.weights[3];
        row.fj = c.weights[4], row.dl = c.weights[5], row.gl = c.weights[6], row.bzxs = c.packing;
        row.rlyj = c.distances[0], row.qcyj = c.distances[1], row.tljyj = c.distances[2];
        row.cbyj = c.distances[3];
        row.Calc();
        EXPECT_EQ(row.hj, c.total) << c.what;
        EXPECT_DOUBLE_EQ(row.yszl, c.tonnes) << c.what;
        EXPECT_DOUBLE_EQ(row.rlyl, c.volumes[0]) << c.what;
        EXPECT_DOUBLE_EQ(row.qcyl, c.volumes[1]) << c.what;
        EXPECT_DOUBLE_EQ(row.tljyl, c.volumes[2]) << c.what;
        EXPECT_DOUBLE_EQ(row.cbyl, c.volumes[3]) << c.what;
    }
}

TEST(LineRecords, TransportTotalThatDoesNotFitIsReported) {
    Ysl row;
    // Each weight fits an int, but their sum of 4,000,000,000 does not.
    row.tsf = 2'000'000'000;
    row.jc = 2'000'000'000;
    row.hj = 7;
    EXPECT_THROW(row.Calc(), AmountOverflow);
    // The old total stays: the overflow is thrown before hj is assigned.
    EXPECT_EQ(row.hj, 7);
}

// The total is the sum of coefficient x proportion / 100, so 20 x 50 % + 40 x 50 % = 30. The
// proportions need not add up to 100, and the result is not rounded: 15 x 33.33 % stays 4.9995.
TEST(LineRecords, TerrainTotals) {
    struct Case {
        int coefficients[5];   // hills, mountains, high mountains, swamp, river network
        double proportions[5];
        double total;
    } cases[] = {
        {{20, 40, 0, 0, 0}, {50, 50, 0, 0, 0}, 30},
        {{10, 20, 30, 40, 50}, {10, 20, 30, 20, 20}, 32},
        {{15, 0, 0, 0, 0}, {33.33, 0, 0, 0, 0}, 4.9995},
        {{0, 0, 0, 0, 0}, {100, 0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        Dxxs row;
        row.qlxs = c.coefficients[0], row.sdxs = c.coefficients[1], row.gsxs = c.coefficients[2];
        row.nzxs = c.coefficients[3], row.hwxs = c.coefficients[4];
        row.qlbl = c.proportions[0], row.sdbl = c.proportions[1], row.gsbl = c.proportions[2];
        row.nzbl = c.proportions[3], row.hwbl = c.proportions[4];
        // CalcTotal both returns the total and stores it in tzxshj, so the two are checked
        // separately.
        EXPECT_DOUBLE_EQ(row.CalcTotal(), c.total);
        EXPECT_DOUBLE_EQ(row.tzxshj, c.total);
    }
}

}  // namespace
}  // namespace lumo
