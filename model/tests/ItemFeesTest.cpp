#include <climits>
#include <clocale>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "model/ItemFees.h"
#include "model/FeeRecords.h"
#include "model/LineRecords.h"
#include "model/MaterialTableRecords.h"
#include "model/ProjectRecords.h"
#include "model/tests/FeeRows.h"

namespace lumo {
namespace {

// A norm row with a quantity and its labour, material and machinery unit prices.
std::unique_ptr<de> normRow(double sl, double rg, double cl = 0, double jx = 0) {
    auto row = std::make_unique<de>();
    row->sl = sl;
    row->rg = rg;
    row->cl = cl;
    row->jx = jx;
    return row;
}

using testing::fee;

std::unique_ptr<Dxxs> terrainRow(double total) {
    auto row = std::make_unique<Dxxs>();
    row->tzxshj = total;
    return row;
}

// The document arrays an item is calculated against.
struct Budget {
    ObjArray<Dxxs> terrain;
    ObjArray<Zcb> tables;
    ObjArray<qfb> schemes;
    CalcFailures failures;

    int calc(xm& item) { return item.CalcFees(terrain, tables, schemes, failures); }
};

// An item that uses every part of the calculation; the hand working is beside each figure.
struct FullItem {
    Budget budget;
    xm item;

    FullItem() {
        budget.terrain.add(terrainRow(30));  // position 1: 30 %

        // Row A: labour 2.5 x 10 = 25, material 2.5 x 4 = 10, machinery 2.5 x 2 = 5; terrain
        // 30 % on all three: round(7.5) = 8, round(3.0) = 3, round(1.5) = 2; workdays 2.5 x 2 = 5.
        auto a = normRow(2.5, 10, 4, 2);
        a->cldx = 1;
        a->dxtzlx = 1;
        a->zhgr = 2;
        item.Ade.add(std::move(a));
        // Row B, commissioning: install amount 100 goes to TSF only; workdays 1 x 3 to TSGR.
        // Its terrain switches must not count.
        auto b = normRow(1, 100);
        b->lb = 0;
        b->dxtzlx = 1;
        b->zhgr = 3;
        item.Ade.add(std::move(b));
        // Row C is left out (bjs) whatever it holds.
        auto c = normRow(1000, 1000, 1000, 1000);
        c->bjs = 1;
        c->sbdj = 7;
        c->zc = 5;
        item.Ade.add(std::move(c));
        // Row D, imported equipment: price 1000 x 2 = 2000, freight 5 % = 100; installed
        // material (1 + 10 %) x 50 x 2 = 110.
        auto d = normRow(2, 0);
        d->sbdj = 1000;
        d->yzfl = 5;
        d->sblx = 2;
        d->zc = 50;
        d->zcsh = 10;
        item.Ade.add(std::move(d));

        // Table 7: a material row 10 x 1.02 = 10.2 at 3.3 = 33.66 -> 34, price difference
        // 10.2 x (4 - 3) -> 10, owner-supplied 34; an equipment row 1 x 500 = 500.
        auto table = std::make_unique<Zcb>();
        table->id = 7;
        auto material = std::make_unique<Zc>();
        material->sgsl = 10;
        material->sh = 2;
        material->ysdj = 3.3;
        material->yslb = 1;
        material->ccbj = 1;
        material->scj = 4;
        material->yj = 3;
        material->jg = 1;
        table->Azc.add(std::move(material));
        auto equipment = std::make_unique<Zc>();
        equipment->sgsl = 1;
        equipment->ysdj = 500;
        equipment->yslb = -1;
        table->Azc.add(std::move(equipment));
        budget.tables.add(std::move(table));
        item.zcb = 7;

        // Schedule 3 (a later one with the same id must not be taken).
        auto scheme = std::make_unique<qfb>(3, "取费");
        scheme->rgtz = 10;
        scheme->jxtz = 20;
        scheme->dqrgtz = 50;
        scheme->Aqf.add(fee("A", "AZF", 10, 50));
        auto b2 = fee(" B ", "A+TSF", 100);
        b2->njcx = 1;
        scheme->Aqf.add(std::move(b2));
        auto total = fee("T", "AZF+B+SBF+RG", 100);
        total->hjx = 1;
        scheme->Aqf.add(std::move(total));
        scheme->Aqf.add(fee("X", "", 7));
        budget.schemes.add(std::move(scheme));
        auto decoy = std::make_unique<qfb>(3, "同号");
        decoy->rgtz = 99;
        budget.schemes.add(std::move(decoy));
        item.qffa = 3;
        item.lb = 2;
        item.mc = "架线";
    }

    void check() {
        const int fy = budget.calc(item);
        // ZC = 34 + 110; CC 10; JG 34; SB = 500 + 2000; QTSB = the table's 500.
        EXPECT_EQ(item.zc, 144);
        EXPECT_EQ(item.cc, 10);
        EXPECT_EQ(item.jg, 34);
        EXPECT_EQ(item.sb, 2500);
        EXPECT_EQ(item.sbyzf, 100);
        EXPECT_EQ(item.qtsb, 500);
        EXPECT_EQ(item.jksb, 2000);
        EXPECT_EQ(item.jksbyzf, 100);
        EXPECT_EQ(item.zsb + item.xxsb + item.zsbyzf + item.qtsbyzf + item.xxsbyzf, 0);
        EXPECT_EQ(item.derg, 25);
        EXPECT_EQ(item.decl, 10);
        EXPECT_EQ(item.dejx, 5);
        EXPECT_EQ(item.dxrg, 8);
        EXPECT_EQ(item.dxcl, 3);
        EXPECT_EQ(item.dxjx, 2);
        EXPECT_EQ(item.tsf, 100);
        EXPECT_DOUBLE_EQ(item.zhgr, 5);
        EXPECT_DOUBLE_EQ(item.tsgr, 3);
        // QTRG = round((8 + 25) x 10 %) = round(3.3) = 3; QTCL = 0; QTJX = round(7 x 20 %) =
        // round(1.4) = 1; DQTRG = round((3 + 8 + 25) x 50 %) = 18.
        EXPECT_EQ(item.qtrg, 3);
        EXPECT_EQ(item.qtcl, 0);
        EXPECT_EQ(item.qtjx, 1);
        EXPECT_EQ(item.dqtrg, 18);
        EXPECT_DOUBLE_EQ(item.rgtz, 10);
        EXPECT_DOUBLE_EQ(item.jxtz, 20);
        EXPECT_DOUBLE_EQ(item.dqrgtz, 50);
        // AZF = DEAZ 40 + DXAZ 13 + QTAZ 4 + DQTRG 18 + ZC 144 = 219.
        // A = round(219 x 0.10000) = round(21.9) = 22, base 219.
        // B = (22 + 100) x 1 = 122, base 122, annual price difference 122.
        // T = 219 + 122 + SBF 2600 + RG (25 + 18 + 3 + 8 = 54) = 2995, the total.
        // X has no formula: 0, base -1.
        ASSERT_EQ(item.Aqf.count(), 4);
        const struct {
            double azfl;
            int js, je;
        } fees[] = {{10, 219, 22}, {100, 122, 122}, {100, 2995, 2995}, {7, -1, 0}};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_DOUBLE_EQ(item.Aqf.at(i)->azfl, fees[i].azfl);
            EXPECT_EQ(item.Aqf.at(i)->js, fees[i].js);
            EXPECT_EQ(item.Aqf.at(i)->je, fees[i].je);
        }
        EXPECT_EQ(item.Aqf.at(1)->bm, " B ");  // the copy keeps the code as stored
        EXPECT_EQ(fy, 2995);
        EXPECT_EQ(item.fy, 2995);
        EXPECT_EQ(item.njc, 122);
        // Category 2: electrical and installation; equipment column SB + SBYZF.
        EXPECT_EQ(item.dql, 2995);
        EXPECT_EQ(item.azl, 2995);
        EXPECT_EQ(item.xll + item.jzl + item.qtl, 0);
        EXPECT_EQ(item.sbl, 2600);
        EXPECT_EQ(budget.tables.at(0)->zcje, 34);  // the table was recomputed
        EXPECT_TRUE(budget.failures.empty());
    }
};

TEST(ItemFees, FullItemMatchesTheHandWorking) {
    FullItem f;
    f.check();
    f.check();  // a second calculation rebuilds the fee rows rather than adding to them
}

// A recalculation writes the computed fee rows over those of the last one, whatever that
// left: more rows, fewer, an empty slot or a record of another class in the list (a file
// can hold any of these). The rows come out as a first calculation makes them.
TEST(ItemFees, RecalculationRefillsTheFeeRowsWhateverTheyHeld) {
    auto stale = [] {
        auto row = std::make_unique<qf>();
        row->bm = "OLD";
        row->qfmc = "上次计算留下的一行，名称足够长以放在堆上";
        row->sm = "说明";
        row->js = 77;
        row->je = 88;
        row->spare2 = "x";
        return row;
    };
    FullItem fresh;
    fresh.budget.calc(fresh.item);
    for (int variant = 0; variant < 4; ++variant) {
        SCOPED_TRACE(variant);
        FullItem f;
        ObjArray<qf>& rows = f.item.Aqf;
        if (variant == 0) for (int i = 0; i < 6; ++i) rows.add(stale());
        if (variant == 1) rows.add(stale());
        if (variant == 2) {
            rows.add(stale());
            rows.addRaw(nullptr);
            rows.addRaw(std::make_unique<tzxs>());
        }
        f.check();
        ASSERT_EQ(rows.count(), fresh.item.Aqf.count());
        for (int i = 0; i < rows.count(); ++i) {
            const qf* got = rows.at(i);
            const qf* want = fresh.item.Aqf.at(i);
            ASSERT_TRUE(got && want);
            EXPECT_EQ(got->bm, want->bm);
            EXPECT_EQ(got->qfmc, want->qfmc);
            EXPECT_EQ(got->sm, want->sm);
            EXPECT_EQ(got->gs, want->gs);
            EXPECT_EQ(got->spare2, want->spare2);
            EXPECT_EQ(got->azfl, want->azfl);
            EXPECT_EQ(got->tsfl, want->tsfl);
            EXPECT_EQ(got->js, want->js);
            EXPECT_EQ(got->je, want->je);
            EXPECT_EQ(got->hjx, want->hjx);
            EXPECT_EQ(got->njcx, want->njcx);
        }
    }
    // A schedule without fees, and none at all, leave no rows.
    xm item;
    item.qffa = 42;
    item.Aqf.add(stale());
    fresh.budget.calc(item);
    EXPECT_TRUE(item.Aqf.empty());
}

// The items of one run share the sources: a material table is totalled once and every item
// that uses it reads the same totals; a table whose totals do not fit fails every item that
// uses it, each with its own entry in the list.
TEST(ItemFees, ItemsOfARunShareTheirTables) {
    FullItem f;
    auto big = std::make_unique<Zcb>();
    big->id = 8;
    big->mc = "大表";
    auto row = std::make_unique<Zc>();
    row->sgsl = 1;
    row->ysdj = 3e9;
    row->yslb = 1;
    big->Azc.add(std::move(row));
    f.budget.tables.add(std::move(big));
    const FeeSources sources(f.budget.terrain, f.budget.tables, f.budget.schemes);
    CalcFailures failures;
    xm first, second, third, fourth;
    for (xm* item : {&first, &second}) {
        item->zcb = 7;
        item->qffa = 3;
        // Without norm rows: AZF = ZC 34, A = round(3.4) = 3, B = 3 + TSF 0, T = 34 + 3 + SBF 500.
        EXPECT_EQ(item->CalcFees(sources, failures), 537);
    }
    EXPECT_EQ(first.zc, 34);
    EXPECT_EQ(second.zc, 34);
    EXPECT_EQ(second.qtsb, 500);
    for (xm* item : {&third, &fourth}) {
        item->zcb = 8;
        item->mc = item == &third ? "三" : "四";
        EXPECT_EQ(item->CalcFees(sources, failures), 0);
    }
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].owner, "三");
    EXPECT_EQ(failures[1].owner, "四");
    EXPECT_NE(failures[0].message.find("3000000000"), std::string::npos);
    EXPECT_EQ(failures[1].message, failures[0].message);
}

TEST(ItemFees, SameResultsUnderAGermanLocale) {
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de_DE"))
        GTEST_SKIP() << "no German locale on this machine";
    FullItem f;
    f.check();
    std::setlocale(LC_ALL, "C");
}

// Rate text: the rate x 0.01 written with five decimals, then multiplied in the formula.
TEST(ItemFees, RateTextHasFiveDecimals) {
    const struct {
        int flfa;
        double azfl, tsfl;
        const char* gs;
        int je;
        double applied;
    } cases[] = {
        {0, 10, 0, "DERG*0.5", 1, 10},                     // (25 x 0.5) x 0.10000 = 1.25 -> 1
        {0, 12.345678, 0, "10000000", 1234600, 12.345678},  // x 0.12346, not 0.12345678
        {1, 10, 50, "1000", 500, 50},                      // rate scheme 1 takes the earthwork rate
        {0, 0.5, 0, "DERG", 0, 0.5},                       // 25 x 0.00500 = 0.125 -> 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gs);
        Budget budget;
        auto scheme = std::make_unique<qfb>(1, "s");
        scheme->Aqf.add(fee("F", c.gs, c.azfl, c.tsfl));
        budget.schemes.add(std::move(scheme));
        xm item;
        item.Ade.add(normRow(2.5, 10));  // DERG 25
        item.qffa = 1;
        item.flfa = c.flfa;
        EXPECT_EQ(budget.calc(item), c.je);
        EXPECT_DOUBLE_EQ(item.Aqf.at(0)->azfl, c.applied);  // the computed copy holds the rate applied
    }
}

// A fee that names a later fee's code is found after the later fees are evaluated ahead; a
// fee that names a code nothing defines gets base -1 and amount 0, and so do fees that use
// its code. Both failures are listed.
TEST(ItemFees, FeesResolveAheadOrFailVisibly) {
    Budget budget;
    auto scheme = std::make_unique<qfb>(1, "s");
    scheme->Aqf.add(fee("F1", "F3*2", 100));
    scheme->Aqf.add(fee("F2", "7", 100));
    scheme->Aqf.add(fee("F3", "5", 100));
    scheme->Aqf.add(fee("N", "NOPE+1", 100));
    scheme->Aqf.add(fee("M", "N*2", 100));
    budget.schemes.add(std::move(scheme));
    xm item;
    item.mc = " 基础 ";
    item.qffa = 1;
    EXPECT_EQ(budget.calc(item), 0);  // no total fee: the last fee's amount
    const struct {
        int js, je;
    } expected[] = {{10, 10}, {7, 7}, {5, 5}, {-1, 0}, {-1, 0}};
    ASSERT_EQ(item.Aqf.count(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(item.Aqf.at(i)->js, expected[i].js);
        EXPECT_EQ(item.Aqf.at(i)->je, expected[i].je);
    }
    ASSERT_EQ(budget.failures.size(), 2u);
    EXPECT_EQ(budget.failures[0].kind, CalcFailure::Kind::Fee);
    EXPECT_EQ(budget.failures[0].owner, "基础");
    EXPECT_EQ(budget.failures[0].formula, "NOPE+1");
    EXPECT_EQ(budget.failures[1].field, "M");
    EXPECT_FALSE(budget.failures[1].message.empty());
}

// Forty fees that each wait on a name no fee defines: evaluated naively, the forward
// evaluations would take 2^40 steps.
TEST(ItemFees, FeesWaitingOnUndefinedNamesFinish) {
    Budget budget;
    auto scheme = std::make_unique<qfb>(1, "s");
    for (int i = 0; i < 40; ++i) {
        const std::string code = "C" + std::to_string(i);
        const std::string gs = "U" + std::to_string(i) + "+C" + std::to_string(i + 1);
        scheme->Aqf.add(fee(code.c_str(), gs.c_str(), 100));
    }
    scheme->Aqf.add(fee("C40", "1", 100));
    budget.schemes.add(std::move(scheme));
    xm item;
    item.qffa = 1;
    EXPECT_EQ(budget.calc(item), 1);
    EXPECT_EQ(item.Aqf.at(0)->js, -1);
    EXPECT_EQ(budget.failures.size(), 40u);
}

// Without a schedule the total is AZF + TSF without adjustments; a schedule without fees adds
// its adjustments; the annual price difference is 0 in both.
TEST(ItemFees, NoScheduleOrNoFees) {
    auto build = [](xm& item) {
        item.Ade.add(normRow(2.5, 10, 4, 2));  // DERG 25, DECL 10, DEJX 5
        auto commissioning = normRow(1, 100);
        commissioning->lb = 0;
        item.Ade.add(std::move(commissioning));  // TSF 100
    };
    Budget budget;
    xm none;
    build(none);
    none.qffa = 9;
    EXPECT_EQ(budget.calc(none), 140);  // 25 + 10 + 5 + 100
    EXPECT_EQ(none.njc, 0);
    EXPECT_EQ(none.qtrg, 0);
    EXPECT_TRUE(none.Aqf.empty());

    auto scheme = std::make_unique<qfb>(9, "无费用");
    scheme->rgtz = 10;  // QTRG = round(25 x 10 %) = round(2.5) = 3
    budget.schemes.add(std::move(scheme));
    xm empty;
    build(empty);
    empty.qffa = 9;
    EXPECT_EQ(budget.calc(empty), 143);  // AZF 43 + TSF 100
    EXPECT_EQ(empty.qtrg, 3);
}

// The item total goes to the columns by category; the equipment column is SB + SBYZF always.
TEST(ItemFees, TotalGoesToTheColumnOfItsCategory) {
    const struct {
        int lb;
        int jzl, azl, qtl, dql, xll;
    } cases[] = {
        {0, 25, 0, 0, 0, 0}, {1, 0, 25, 0, 0, 25}, {2, 0, 25, 0, 25, 0}, {3, 0, 0, 25, 0, 0}, {4, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lb);
        Budget budget;
        xm item;
        item.lb = c.lb;
        item.Ade.add(normRow(2.5, 10));  // labour 25: the total without a schedule
        auto equipment = normRow(1, 0);
        equipment->sbdj = 300;
        equipment->yzfl = 10;
        item.Ade.add(std::move(equipment));  // SB 300, SBYZF 30: not part of the total
        EXPECT_EQ(budget.calc(item), 25);
        EXPECT_EQ(item.jzl, c.jzl);
        EXPECT_EQ(item.azl, c.azl);
        EXPECT_EQ(item.qtl, c.qtl);
        EXPECT_EQ(item.dql, c.dql);
        EXPECT_EQ(item.xll, c.xll);
        EXPECT_EQ(item.sbl, 330);
    }
}

// The terrain position is 1-based; 0, negative, past the rows or an empty slot gives no
// adjustment. Each row's adjustment is rounded before it is summed.
TEST(ItemFees, TerrainPositions) {
    const struct {
        int position;
        int dxrg;
    } cases[] = {{1, 16}, {0, 0}, {-1, 0}, {2, 0}, {3, 0}, {INT_MIN, 0}, {INT_MAX, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        Budget budget;
        budget.terrain.add(terrainRow(30));
        budget.terrain.addRaw(nullptr);  // position 2: an empty slot
        xm item;
        for (int i = 0; i < 2; ++i) {  // two rows of labour 25: round(7.5) + round(7.5) = 16, not round(15)
            auto row = normRow(2.5, 10);
            row->dxtzlx = c.position;
            item.Ade.add(std::move(row));
        }
        budget.calc(item);
        EXPECT_EQ(item.dxrg, c.dxrg);
        EXPECT_EQ(item.dxcl, 0);  // material terrain switch off by default
    }
}

// Sums are taken in 64 bits; a sum that does not fit the stored int is listed, and the item
// keeps nothing half-computed.
TEST(ItemFees, SumTooLargeForTheStoredFieldIsListed) {
    Budget budget;
    auto scheme = std::make_unique<qfb>(1, "s");
    scheme->Aqf.add(fee("A", "DERG", 100));
    budget.schemes.add(std::move(scheme));
    xm item;
    item.mc = "大";
    item.qffa = 1;
    item.Ade.add(normRow(1, 2e9));
    item.Ade.add(normRow(1, 2e9));  // DERG 4e9
    EXPECT_EQ(budget.calc(item), 0);
    EXPECT_EQ(item.derg, 0);
    EXPECT_TRUE(item.Aqf.empty());
    ASSERT_EQ(budget.failures.size(), 1u);
    EXPECT_EQ(budget.failures[0].owner, "大");
    EXPECT_NE(budget.failures[0].message.find("4000000000"), std::string::npos);
}

}  // namespace
}  // namespace lumo
