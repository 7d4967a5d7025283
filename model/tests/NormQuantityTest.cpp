#include <clocale>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "model/LineRecords.h"
#include "model/NormQuantity.h"
#include "model/NormRecords.h"
#include "model/ProjectInfoRecords.h"
#include "model/TowerRecords.h"

namespace lumo {
namespace {

// Line data with two transport rows, two earthwork rows and two tower types; the hand
// working of each expected quantity stands beside its case.
struct Line {
    GcInfo info;
    ObjArray<Ysl> transport;
    ObjArray<Tsf> earthwork;
    GtList towers;

    Line() {
        auto ysl = [this](int id, double yszl, double rlyl, double qcyl) {
            auto r = std::make_unique<Ysl>();
            r->id = id;
            r->yszl = yszl;
            r->rlyl = rlyl;
            r->qcyl = qcyl;
            r->qcyj = 5;
            transport.add(std::move(r));
        };
        ysl(1, 1.5, 3, 10);
        ysl(2, 2.25, 1, 20);
        transport.addRaw(nullptr);  // an empty slot counts for nothing

        auto tsf = [this](int tz, double zfl, double zdtl) {
            auto r = std::make_unique<Tsf>();
            r->tz = tz;
            r->zfl = zfl;
            r->zdtl = zdtl;
            earthwork.add(std::move(r));
        };
        tsf(1, 10, 2);
        tsf(2, 5, 1);

        info.xlcd = 12.5;
        info.hls = 2;
        info.dy = 110;

        // Tower-material rows (class, unit weight) and guy-wire types (type, section, weight).
        auto material = [this](int zclb, double dz) {
            auto r = std::make_unique<Zc>();
            r->zclb = zclb;
            r->dz = dz;
            towers.Agtzc.add(std::move(r));
        };
        material(1, 2.0);
        material(2, 10.0);
        auto type = [this](int lx, int jm, double dz) {
            auto t = std::make_unique<GtLx>();
            t->lx = lx;
            t->jm = jm;
            t->dz = dz;
            towers.Alx.add(std::move(t));
        };
        type(1, 50, 3.0);
        type(2, 70, 0.0);

        // T1: 3 bases, 1 jump, foundation type 3 (no overpour). Weight: guy wire 2 x 3.0 x 10
        // x 0.001 = 0.06, material 1.5 x 2.0 = 3 -> 3.06. One foundation of coefficient 2:
        // concrete 2 x 1.5 = 3, cap 1, rebar 0.2, bolts 0.4, anticorrosion 6; cushion type 1
        // of 1 x 0.1 x 2 x 3 = 0.6; pile diameter 0.8 with 4 pits of sand 1, clay 2, gravel 3.
        auto t1 = std::make_unique<Gt>();
        t1->js = 3;
        t1->tyjs = 1;
        t1->jclx = 3;
        t1->lxb30n = 1;
        t1->jdygkg = 4.5;
        t1->Agtsl = {1.5};  // shorter than the material rows: row 2 counts 0
        t1->Alx.add(use(2, 10));
        t1->Alx.add(use(4, 0));
        auto f1 = std::make_unique<GtJc>();
        f1->jcxs = 2;
        f1->hntfl = 1.5;
        f1->bhmfl = 0.5;
        f1->jcgj = 0.1;
        f1->djls = 0.2;
        f1->ffmj = 3;
        f1->dclx = 1;
        f1->dcxs = 1;
        f1->dch = 0.1;
        f1->jkdk = 2;
        f1->jkdc = 3;
        f1->spare2 = 0.8;
        f1->jksl = 4;
        f1->stytsd = 1;
        f1->ntsd = 2;
        f1->slssd = 3;
        t1->Ajc.add(std::move(f1));
        towers.Agt.add(std::move(t1));
        towers.Agt.addRaw(nullptr);

        // T2: 2 bases, foundation type 55 (bored pile, 23 %): concrete 1.23 x 1 x 2 = 2.46.
        // Only one guy-wire entry for two types; material quantities {0, 4}.
        auto t2 = std::make_unique<Gt>();
        t2->js = 2;
        t2->jclx = 55;
        t2->Agtsl = {0, 4};
        t2->Alx.add(use(1, 0));
        auto f2 = std::make_unique<GtJc>();
        f2->jcxs = 1;
        f2->hntfl = 2;
        f2->jksl = 1;
        f2->stytsd = 0.5;
        t2->Ajc.add(std::move(f2));
        towers.Agt.add(std::move(t2));
    }

    static std::unique_ptr<GtLx> use(int gs, double cd) {
        auto u = std::make_unique<GtLx>();
        u->gs = gs;
        u->cd = cd;
        return u;
    }

    LineData data() { return {info, transport, earthwork, towers}; }
};

struct Case {
    const char* range;
    const char* main;
    const char* sub;
    const char* formula;
    double sl;
};

void checkCases(const Case* cases, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::string(c.range) + " | " + c.main + " | " + c.sub + " | " + c.formula);
        Line line;
        de row;
        row.sl = 123;
        row.scfw = c.range;
        row.ztj = c.main;
        row.zitj = c.sub;
        row.scgs = c.formula;
        const CalcFailures failures = CalcNormQuantity(row, line.data());
        EXPECT_DOUBLE_EQ(row.sl, c.sl);
        EXPECT_TRUE(failures.empty());
    }
}

const Case kCases[] = {
    // No formula: 0 whatever the range.
    {"运输", "", "", "", 0},
    {"拉线", "", "", "", 0},
    // Three decimals, halves away from zero.
    {"架线", "", "", "1.23456", 1.235},
    {"土方", "", "", "0.0005", 0.001},
    // Transport: every row counts without a condition; 运输类型=2 keeps class 2.
    {"运输", "", "", "∑重量", 3.75},                     // 1.5 + 2.25
    {"运输", "运输类型=2", "", "∑汽车运量*2", 40},      // 20 x 2
    {"运输", "汽车运距=5", "", "∑人力运量", 4},          // 3 + 1
    // Earthwork: the main condition picks the volumes, the sub-condition the frozen ones.
    {"土方", "土质=1", "土质=2", "∑方量+∑冻土方量*100", 110},  // 10 + 1 x 100
    // Stringing: the line information; a main condition that is not 1 gives 0.
    {"架线", "", "", "线路长度*回路数", 25},                    // 12.5 x 2
    {"架线", "电压等级=220", "", "线路长度*回路数", 0},
    {"架线", "电压等级=110", "", "线路长度*回路数", 25},
    {"架线", "", "", "塔材代用+降阻剂槽宽", 5.6},              // the common variables
    // Towers: the main condition picks towers.
    {"", "基础类型=3", "", "∑基数*100+∑跳跃基数", 301},          // T1 only: 3 x 100 + 1
    {"", "杆塔重<4", "", "∑基数", 3},                            // T1 weighs 3.06, T2 4 x 10 = 40
    {"", "", "", "∑基础方量", 13.92},                            // 3 x 3 + 2 x 2.46
    {"", "", "", "∑基础方量T+∑基础钢筋T*10", 5},                  // 1 x 3 + 1 x 0.2 x 10
    {"", "", "", "∑钢环数量+∑封头数量T", 12},                      // 3 x 2 + 2 x 2, 1 x 2
    {"", "", "", "∑拉线棒4M以内+∑接地体", 16.5},                  // 3 x 1 + 3 x 4.5
    // Guy wires per base by type: T1 2 (type 1) + 4 (type 2); T2 1 (no entry for type 2).
    {"拉线", "", "拉线类型=1", "∑拉线数量", 8},       // 3 x 2 + 2 x 1
    {"拉线", "", "", "∑拉线数量", 20},                // 3 x 6 + 2 x 1
    {"拉线", "", "拉线截面=50", "∑拉线数量T", 2},      // 1 x 2
    // Materials: T1 has no quantity for row 2.
    {"基础装材", "", "装材类别=2", "∑装材数量", 8},    // T1 0, T2 2 x 4
    {"基础装材", "", "", "∑装材数量+∑装材数量T", 14},  // 3 x 1.5 + 2 x 4 = 12.5; 1 x 1.5
    // Cushions of type 1: T1 only.
    {"垫层", "", "垫层类型=1", "∑垫层体积", 1.8},       // 3 x 0.6
    {"垫层", "", "坑底面积=6", "∑垫层体积T", 0.6},      // 1 x 0.6
    // Bored piles with a diameter over 0.5: T1 only; clay 4 x 2, gravel 4 x 3 per base.
    {"灌注桩", "", "孔径>0.5", "∑粘土深*1000+∑砂砾石深", 24036},      // 3 x 8 = 24, 3 x 12 = 36
    {"灌注桩", "", "孔径>0.5", "∑粘土深T*1000+∑砂砾石深T", 8012},     // 1 x 8, 1 x 12
    {"灌注桩", "", "", "∑砂土亚粘土深+∑灌注桩方量", 26},                // 3 x 4 + 2 x 0.5; 3 x 3 + 2 x 2
};

TEST(NormQuantity, QuantitiesByRange) { checkCases(kCases, std::size(kCases)); }

TEST(NormQuantity, SameResultsUnderAGermanLocale) {
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de_DE"))
        GTEST_SKIP() << "no German locale on this machine";
    checkCases(kCases, std::size(kCases));
    std::setlocale(LC_ALL, "C");
}

// The tower ranges store the recomputed weights and foundation totals.
TEST(NormQuantity, TowerRangesRecomputeTheTowers) {
    Line line;
    de row;
    row.scgs = "∑基数";
    CalcNormQuantity(row, line.data());
    const Gt& t1 = *line.towers.Agt.at(0);
    const Gt& t2 = *line.towers.Agt.at(2);
    EXPECT_DOUBLE_EQ(t1.gtzl, 3.06);
    EXPECT_DOUBLE_EQ(t1.hntzl, 3);
    EXPECT_DOUBLE_EQ(t1.ffmjzl, 6);
    EXPECT_DOUBLE_EQ(t2.hntzl, 2.46);
}

// A formula that cannot be computed gives 0, not the evaluator's failure value 9999999;
// a broken condition excludes its rows. Each is listed once.
TEST(NormQuantity, FailuresGiveNoQuantityAndAreListed) {
    const struct {
        const char* range;
        const char* main;
        const char* sub;
        const char* formula;
        double sl;
        const char* field;
        const char* message;
    } cases[] = {
        {"运输", "", "", "未定义*2", 0, "生成公式", "存在没有付值的变量"},
        {"运输", "", "", "∑重量/0", 0, "生成公式", "Divisor is zero!"},
        {"运输", "", "", "∑重量 *2", 0, "生成公式", "The 4th character,\" \" is invalidated!"},
        {"运输", "运输类型=", "", "∑重量+1", 1, "主条件", "Oprand less!"},  // no row counts
        {"土方", "", "(土质", "∑冻土方量+1", 1, "子条件", "There are some more left brackets!"},
        {"架线", "未定义", "", "线路长度", 0, "主条件", "存在没有付值的变量"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        Line line;
        de row;
        row.deh = "YX1-1";
        row.demc = "运输";
        row.sl = 123;
        row.scfw = c.range;
        row.ztj = c.main;
        row.zitj = c.sub;
        row.scgs = c.formula;
        const CalcFailures failures = CalcNormQuantity(row, line.data());
        EXPECT_DOUBLE_EQ(row.sl, c.sl);
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0].kind, CalcFailure::Kind::NormRow);
        EXPECT_EQ(failures[0].owner, "YX1-1 运输");
        EXPECT_EQ(failures[0].field, c.field);
        EXPECT_EQ(failures[0].message, c.message);
    }
}

// Without line data the sums are 0.
TEST(NormQuantity, MissingLineDataGivesZeroSums) {
    GcInfo info;
    ObjArray<Ysl> transport;
    ObjArray<Tsf> earthwork;
    GtList towers;
    const struct {
        const char* range;
        const char* formula;
    } cases[] = {{"运输", "∑重量+1"}, {"土方", "∑方量+1"}, {"拉线", "∑基数+∑拉线数量+1"}, {"", "∑基础方量T+1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        de row;
        row.scfw = c.range;
        row.scgs = c.formula;
        EXPECT_TRUE(CalcNormQuantity(row, {info, transport, earthwork, towers}).empty());
        EXPECT_DOUBLE_EQ(row.sl, 1);
    }
}

}  // namespace
}  // namespace lumo
