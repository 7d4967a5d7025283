#include <clocale>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "model/BudgetCalculator.h"
#include "model/FeeRecords.h"
#include "model/LineRecords.h"
#include "model/MaterialTableRecords.h"
#include "model/ProjectInfoRecords.h"
#include "model/ProjectRecords.h"
#include "model/tests/FeeRows.h"

namespace lumo {
namespace {

// An item without sub-items whose total is `amount`: one norm row of that labour amount and
// no fee schedule, so its total is AZF = DERG.
std::unique_ptr<xm> leaf(const std::string& name, int amount, int lb = 1) {
    auto item = std::make_unique<xm>();
    item->mc = name;
    item->lb = lb;
    auto row = std::make_unique<de>();
    row->sl = 1;
    row->rg = amount;
    item->Ade.add(std::move(row));
    return item;
}

std::unique_ptr<xm> withFormula(const std::string& name, const std::string& gs, int lb = 1) {
    auto item = std::make_unique<xm>();
    item->mc = name;
    item->gs = gs;
    item->lb = lb;
    return item;
}

struct Budget {
    ObjArray<zxm> projects;
    ObjArray<qfb> schemes;
    ObjArray<Zcb> tables;
    ObjArray<Dxxs> terrain;
    docinfo info;

    zxm& project(const std::string& name, const std::string& gs = "") {
        auto p = std::make_unique<zxm>();
        p->mc = name;
        p->gs = gs;
        return *projects.add(std::move(p));
    }

    CalcFailures calc() { return BudgetCalculator({projects, schemes, tables, terrain, info}).CalcBudget(); }
};

// Project P: A (100, line), B with sub-items B1 (50, building) and B2 (30, other).
// Project Q takes its amounts from P's published variables.
struct TreeBudget : Budget {
    TreeBudget() {
        zxm& p = project(" P ");
        p.Axm.Add(leaf("A", 100, 1));
        auto b = std::make_unique<xm>();
        b->mc = "B";
        b->Axm.Add(leaf("B1", 50, 0));
        b->Axm.Add(leaf("B2", 30, 3));
        p.Axm.Add(std::move(b));
        zxm& q = project("Q", "A.安装+B.建筑+P.其它+B1+B.定额人工");
        q.jzgs = "P.线路*2";
    }

    void check() {
        EXPECT_TRUE(calc().empty());
        const zxm& p = *projects.at(0);
        const xm& b = *p.Axm.items.at(1);
        // B = B1 + B2: total 80, building 50, other 30, norm labour 80.
        EXPECT_EQ(b.fy, 80);
        EXPECT_EQ(b.jzl, 50);
        EXPECT_EQ(b.qtl, 30);
        EXPECT_EQ(b.derg, 80);
        // P without formulas: building 50 + installation 100 + equipment 0 + other 30.
        EXPECT_EQ(p.hj, 180);
        EXPECT_EQ(p.jz, 50);
        EXPECT_EQ(p.az, 100);
        EXPECT_EQ(p.qt, 30);
        EXPECT_EQ(p.xl, 100);
        EXPECT_EQ(p.derg, 180);
        // Q: A.安装 100 + B.建筑 50 + P.其它 30 + B1 50 + B.定额人工 80; building P.线路 x 2.
        const zxm& q = *projects.at(1);
        EXPECT_EQ(q.hj, 310);
        EXPECT_EQ(q.jz, 200);
        EXPECT_DOUBLE_EQ(info.hj, 310);  // the last project's total
    }
};

TEST(BudgetCalculator, TreeSumsAndPublishedNames) { TreeBudget().check(); }

TEST(BudgetCalculator, SameResultsUnderAGermanLocale) {
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de_DE"))
        GTEST_SKIP() << "no German locale on this machine";
    TreeBudget().check();
    std::setlocale(LC_ALL, "C");
}

// All 33 suffixes are published with the item's and the project's values.
TEST(BudgetCalculator, PublishesEverySuffix) {
    Budget budget;
    zxm& p = budget.project("P");
    auto item = leaf("I", 10, 2);
    auto equipment = std::make_unique<de>();
    equipment->sl = 1;
    equipment->sbdj = 200;
    equipment->yzfl = 10;
    equipment->sblx = 0;  // main equipment: price 200, freight 20
    item->Ade.add(std::move(equipment));
    p.Axm.Add(std::move(item));
    // One later project per published name, whose total is that variable.
    const char* const bases[] = {"I", "P"};
    const double expected[33] = {220, 0, 10, 0, 10, 0, 0, 0, 0, 10, 0, 0, 10, 0, 0, 200, 20,
                                 0,   0, 200, 0, 0, 0, 20, 0, 0, 0, 220, 0, 0, 0, 0, 0};
    for (const char* base : bases)
        for (const char* suffix : BudgetCalculator::kSuffixes)
            budget.project(std::string("T") + base + suffix, std::string(base) + "." + suffix);
    EXPECT_TRUE(budget.calc().empty());
    for (int b = 0; b < 2; ++b)
        for (int s = 0; s < 33; ++s)
            EXPECT_EQ(budget.projects.at(1 + b * 33 + s)->hj, expected[s]) << bases[b] << "." << BudgetCalculator::kSuffixes[s];
}

// A project's total formula names a later project: that project is computed ahead.
TEST(BudgetCalculator, ProjectFormulaResolvesAhead) {
    Budget budget;
    budget.project("P1", "P2.建筑*2");
    budget.project("P2").Axm.Add(leaf("X", 40, 0));
    EXPECT_TRUE(budget.calc().empty());
    EXPECT_EQ(budget.projects.at(0)->hj, 80);
    EXPECT_EQ(budget.projects.at(1)->hj, 40);
    EXPECT_DOUBLE_EQ(budget.info.hj, 40);
}

// A project left out of the calculation publishes zeros; its items are still published.
TEST(BudgetCalculator, ProjectLeftOutPublishesZeros) {
    Budget budget;
    zxm& p = budget.project("P");
    p.bjs = 1;
    p.Axm.Add(leaf("A", 100));
    budget.project("Q", "P+P.安装+A*2");
    EXPECT_TRUE(budget.calc().empty());
    EXPECT_EQ(budget.projects.at(0)->hj, 0);
    EXPECT_EQ(budget.projects.at(0)->az, 0);
    EXPECT_EQ(budget.projects.at(1)->hj, 200);
}

// An item with a formula contributes only that value, in its category's column; its own sums
// are dropped (published as 0); its sub-items are computed and published all the same. The
// formula names a later sibling, which is computed ahead.
TEST(BudgetCalculator, ItemFormula) {
    Budget budget;
    zxm& p = budget.project("P");
    auto f = withFormula("F", "G*2", 0);
    f->Axm.Add(leaf("F1", 7));
    p.Axm.Add(std::move(f));
    p.Axm.Add(leaf("G", 30, 1));
    budget.project("Q", "F1+F.定额人工+F.线路");
    EXPECT_TRUE(budget.calc().empty());
    const xm& item = *p.Axm.items.at(0);
    EXPECT_EQ(item.fy, 60);
    EXPECT_EQ(item.jzl, 60);
    EXPECT_EQ(item.derg, 0);
    EXPECT_EQ(p.hj, 90);    // building 60 + installation 30
    EXPECT_EQ(p.derg, 30);  // G's norm labour only
    EXPECT_EQ(budget.projects.at(1)->hj, 7);
}

// An item left out of its parent's sums is published all the same.
TEST(BudgetCalculator, ItemLeftOutIsPublishedNotAdded) {
    Budget budget;
    zxm& p = budget.project("P");
    auto x = leaf("X", 500);
    x->bjs = 1;
    auto parent = std::make_unique<xm>();
    parent->mc = "Parent";
    parent->Axm.Add(std::move(x));
    parent->Axm.Add(leaf("Y", 5));
    p.Axm.Add(std::move(parent));
    budget.project("Q", "X");
    EXPECT_TRUE(budget.calc().empty());
    EXPECT_EQ(p.Axm.items.at(0)->fy, 5);
    EXPECT_EQ(p.hj, 5);
    EXPECT_EQ(budget.projects.at(1)->hj, 500);
}

// Two items named alike: formulas after the second see the second's values.
TEST(BudgetCalculator, LaterItemOfTheSameNameWins) {
    Budget budget;
    zxm& p = budget.project("P");
    p.Axm.Add(leaf("A", 1));
    p.Axm.Add(leaf(" A", 2));
    p.Axm.Add(withFormula("C", "A*10"));
    EXPECT_TRUE(budget.calc().empty());
    EXPECT_EQ(p.Axm.items.at(2)->fy, 20);
}

TEST(BudgetCalculator, EmptyBudgetDoesNothing) {
    Budget budget;
    budget.info.hj = 77;
    EXPECT_TRUE(budget.calc().empty());
    EXPECT_DOUBLE_EQ(budget.info.hj, 77);
}

// A project formula that waits on a name nothing defines keeps the summed value; one that
// fails otherwise gives 0. Both are listed with the evaluator's message.
TEST(BudgetCalculator, FailedProjectFormulas) {
    Budget budget;
    zxm& p = budget.project("P");
    p.Axm.Add(leaf("X", 40, 0));
    p.jzgs = "NOPE*2";
    p.azgs = "1/0";
    zxm& total = budget.project("P2", "NOPE2+1");
    total.Axm.Add(leaf("Y", 9));
    const CalcFailures failures = budget.calc();
    EXPECT_EQ(p.jz, 40);
    EXPECT_EQ(p.az, 0);
    EXPECT_EQ(p.hj, 40);  // no total formula: the four columns
    EXPECT_EQ(total.hj, 9);
    ASSERT_EQ(failures.size(), 3u);
    // Each says what was counted instead: a name nothing defines leaves the project's sum of
    // its items (40, 9); any other failure gives 0.
    const struct {
        const char* owner;
        const char* field;
        const char* formula;
        const char* message;
        const char* outcome;
    } expected[] = {
        {"P", "建筑", "NOPE*2", "存在没有付值的变量：NOPE", "按所含各项之和计"},
        {"P", "安装", "1/0", "Divisor is zero!", "按 0 计"},
        {"P2", "合计", "NOPE2+1", "存在没有付值的变量：NOPE2", "按所含各项之和计"},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(failures[i].kind, CalcFailure::Kind::Project);
        EXPECT_EQ(failures[i].owner, expected[i].owner);
        EXPECT_EQ(failures[i].field, expected[i].field);
        EXPECT_EQ(failures[i].formula, expected[i].formula);
        EXPECT_EQ(failures[i].message, expected[i].message);
        EXPECT_EQ(failures[i].outcome, expected[i].outcome);
    }
}

// A building formula naming a later project is not applied (only the total is tried again
// ahead), but the later project's values are published for the formulas that follow.
TEST(BudgetCalculator, ColumnFormulaNamingALaterProjectKeepsItsSum) {
    Budget budget;
    zxm& p = budget.project("P");
    p.Axm.Add(leaf("X", 40, 0));
    p.jzgs = "B.建筑";
    p.azgs = "C.安装";
    budget.project("B").Axm.Add(leaf("Y", 7, 0));
    budget.project("C").Axm.Add(leaf("Z", 3, 1));
    const CalcFailures failures = budget.calc();
    EXPECT_EQ(p.jz, 40);
    EXPECT_EQ(p.az, 3);  // C was published by the forward computation of the building formula
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].field, "建筑");
    EXPECT_EQ(failures[0].message, "公式引用了后面才计算的工程，本项保留汇总值");
}

// Items wait on later siblings in a chain; a failure met during a forward computation is
// listed once, when the loop reaches its item.
TEST(BudgetCalculator, ChainOfItemsResolvesAhead) {
    Budget budget;
    zxm& p = budget.project("P");
    p.Axm.Add(withFormula("I0", "I1+1"));
    p.Axm.Add(withFormula("E", "1/0"));
    p.Axm.Add(withFormula("I1", "I2+1"));
    p.Axm.Add(leaf("I2", 5));
    const CalcFailures failures = budget.calc();
    EXPECT_EQ(p.Axm.items.at(0)->fy, 7);
    EXPECT_EQ(p.Axm.items.at(2)->fy, 6);
    EXPECT_EQ(p.Axm.items.at(1)->fy, 0);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].owner, "P / E");
    EXPECT_EQ(failures[0].kind, CalcFailure::Kind::Item);
    EXPECT_EQ(failures[0].outcome, "按 0 计");  // its fy is 0, whatever it held before
}

// Thirty items and thirty projects wait on names nothing defines: each keeps its value and
// is listed once. (A run of 2^30 forward steps would not end; calc_bench's undefined/1 holds
// the time.)
TEST(BudgetCalculator, FormulasWaitingOnUndefinedNamesFinish) {
    Budget budget;
    for (int i = 0; i < 30; ++i) {
        const std::string n = std::to_string(i);
        zxm& p = budget.project("P" + n, "V" + n + "+P" + std::to_string(i + 1));
        p.Axm.Add(withFormula("I" + n, "U" + n + "+I" + std::to_string(i + 1)));
        p.Axm.Add(leaf("L" + n, 1));
    }
    const CalcFailures failures = budget.calc();
    EXPECT_EQ(failures.size(), 60u);
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(budget.projects.at(i)->hj, 1);
        EXPECT_EQ(budget.projects.at(i)->Axm.items.at(0)->fy, 0);
    }
}

// Names and formulas come from the file: in the list of failures they stay on one line
// and a terminal sequence shows as text.
TEST(BudgetCalculator, FailuresShowControlCharactersOfTheFileEscaped) {
    Budget budget;
    zxm& p = budget.project("P\n\x1b[2J");
    p.Axm.Add(withFormula("I\t1", "N\x1bX+1"));
    const CalcFailures failures = budget.calc();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].owner, "P\\x0a\\x1b[2J / I\\x091");
    EXPECT_EQ(failures[0].formula, "N\\x1bX+1");
    EXPECT_EQ(failures[0].message, "存在没有付值的变量：N\\x1bX");
}

// An item formula of 128,000 terms (a budget of about 260 KB) is calculated whole, neither
// cut nor refused.
TEST(BudgetCalculator, LongItemFormula) {
    Budget budget;
    zxm& p = budget.project("P");
    p.Axm.Add(leaf("A", 1));
    p.Axm.Add(leaf("B", 2));
    std::string formula = "A";
    for (int i = 1; i < 128000; ++i) formula += i % 2 ? "+B" : "+A";
    p.Axm.Add(withFormula("S", formula));
    EXPECT_TRUE(budget.calc().empty());
    EXPECT_EQ(p.Axm.items.at(2)->fy, 64000 * 3);
}

// Each item names the next, three hundred deep: the forward computations stop at their
// bound instead of exhausting the stack, and the cut is listed.
TEST(BudgetCalculator, DeepChainIsBoundedAndListed) {
    Budget budget;
    zxm& p = budget.project("P");
    const int n = BudgetCalculator::kMaxForwardDepth + 44;
    for (int i = 0; i < n; ++i) p.Axm.Add(withFormula("I" + std::to_string(i), "I" + std::to_string(i + 1) + "+1"));
    p.Axm.Add(leaf("I" + std::to_string(n), 1));
    const CalcFailures failures = budget.calc();
    EXPECT_EQ(p.Axm.items.at(n - 1)->fy, 2);
    EXPECT_EQ(p.Axm.items.at(BudgetCalculator::kMaxForwardDepth)->fy, 45);  // resolved in its own turn
    ASSERT_FALSE(failures.empty());
    EXPECT_EQ(failures[0].owner, "P / I" + std::to_string(BudgetCalculator::kMaxForwardDepth));
    EXPECT_EQ(failures[0].message, "公式之间向后引用的层次太深，未再向后计算");
}

// Totals are added in 64 bits; one that does not fit the stored field is listed, not wrapped.
TEST(BudgetCalculator, TotalsTooLargeAreListed) {
    Budget budget;
    zxm& p = budget.project("P");
    p.Axm.Add(withFormula("A", "2000000000"));
    p.Axm.Add(withFormula("B", "2000000000"));
    p.Axm.Add(withFormula("C", "3000000000"));
    const CalcFailures failures = budget.calc();
    EXPECT_EQ(p.Axm.items.at(2)->fy, 0);
    EXPECT_EQ(p.hj, 2000000000);  // B could not be added
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].owner, "P / B");
    EXPECT_NE(failures[0].message.find("4000000000"), std::string::npos);
    EXPECT_EQ(failures[0].outcome, "未计入上级合计");
    EXPECT_EQ(failures[1].owner, "P / C");
    EXPECT_NE(failures[1].message.find("3000000000"), std::string::npos);
    EXPECT_EQ(failures[1].outcome, "按 0 计");
}

// A fee formula failure names the item by its path.
TEST(BudgetCalculator, FeeFailuresNameTheItemsPath) {
    Budget budget;
    auto scheme = std::make_unique<qfb>(4, "s");
    auto broken = std::make_unique<qf>();
    broken->qfmc = "直接费";
    broken->bm = "ZJF";
    broken->gs = "DERG*(";
    broken->azfl = 100;
    scheme->Aqf.add(std::move(broken));
    budget.schemes.add(std::move(scheme));
    zxm& p = budget.project("P");
    auto parent = std::make_unique<xm>();
    parent->mc = "B";
    auto child = leaf("B1", 50);
    child->qffa = 4;
    parent->Axm.Add(std::move(child));
    p.Axm.Add(std::move(parent));
    const CalcFailures failures = budget.calc();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].kind, CalcFailure::Kind::Fee);
    EXPECT_EQ(failures[0].owner, "P / B / B1");
    EXPECT_EQ(failures[0].field, "直接费 (ZJF)");
    EXPECT_EQ(failures[0].formula, "DERG*(");
    // The fee's amount is 0, and so the item's (its only fee gives the total): 50 was lost.
    EXPECT_EQ(failures[0].outcome, "按 0 计");
    EXPECT_EQ(p.Axm.items.at(0)->Axm.items.at(0)->fy, 0);
}

// Whole yuan at exact halves, at every place an amount is rounded: each figure below falls on
// an exact binary half by the real path and goes away from zero, so 12.5 gives 13 where
// rounding to even or cutting the fraction would give 12 (every half here has an even whole
// part, so both differ).
TEST(BudgetCalculator, ExactHalvesGoAwayFromZeroWhereverAnAmountIsRounded) {
    Budget budget;
    using testing::fee;
    // Schedule 1, fees only: DERG is 25 and GR 4.5 in the item "费" below.
    auto fees = std::make_unique<qfb>(1, "取费");
    fees->Aqf.add(fee("F1", "DERG", 50));      // (25) x 0.5 = 12.5 -> 13
    fees->Aqf.add(fee("F2", "DERG*0.5", 100));  // base 12.5 -> 13; (12.5) x 1 = 12.5 -> 13
    fees->Aqf.add(fee("F3", "F4*1.5", 100));    // F4 worked ahead: 13 x 0.5 = 6.5 -> 7; 7 x 1.5 = 10.5 -> 11
    fees->Aqf.add(fee("F4", "F1*0.5", 100));    // 6.5 -> 7
    fees->Aqf.add(fee("GR", "未定义", 100));    // fails: the amount is what its code holds, GR 4.5 -> 5
    auto total = fee("T", "F1+F2+F3+F4", 100);  // 13 + 13 + 11 + 7 = 44
    total->hjx = 1;
    fees->Aqf.add(std::move(total));
    budget.schemes.add(std::move(fees));
    // Schedule 2, adjustments only.
    auto adjustments = std::make_unique<qfb>(2, "调整");
    adjustments->rgtz = 37.5;
    adjustments->cltz = 25;
    adjustments->jxtz = 6.25;
    adjustments->dqrgtz = 150;
    budget.schemes.add(std::move(adjustments));
    // Schedule 3, two levels ahead with DERG 25: F1 waits for F2, which waits for F3. F2 is
    // found inside F1's forward evaluation and F1 is worked from F2 as rounded there: 12.5
    // -> 13; 13 x 1.5 = 19.5 -> 20; 20 x 2 = 40 (39 from an unrounded F2, 38 from an
    // unrounded F3). No fee fails before them, whose own forward evaluation would find F2
    // first.
    auto ahead = std::make_unique<qfb>(3, "两级");
    ahead->Aqf.add(fee("F1", "F2*2", 100));
    ahead->Aqf.add(fee("F2", "F3*1.5", 100));
    ahead->Aqf.add(fee("F3", "DERG*0.5", 100));
    budget.schemes.add(std::move(ahead));
    auto terrain = std::make_unique<Dxxs>();
    terrain->tzxshj = 10;  // 10 %
    budget.terrain.add(std::move(terrain));

    zxm& p = budget.project("P", "Z.建筑*0.5");  // Z worked ahead: 25 x 0.5 = 12.5 -> 13
    p.jzgs = "A*0.5";                            // 12.5 -> 13
    p.azgs = "-A*0.5";                           // -12.5 -> -13
    p.Axm.Add(leaf("A", 25));
    p.Axm.Add(withFormula("B", "C*0.5"));  // C worked ahead: 12.5 -> 13
    p.Axm.Add(leaf("C", 25));
    p.Axm.Add(withFormula("D", "A*0.5"));   // 12.5 -> 13
    p.Axm.Add(withFormula("E", "-A*0.5"));  // -12.5 -> -13
    auto feeItem = leaf("费", 25);
    feeItem->qffa = 1;
    feeItem->Ade.at(0)->zhgr = 4.5;
    const xm& withFees = *feeItem;
    p.Axm.Add(std::move(feeItem));
    // Labour 25, material 45, machinery 65, each with the terrain's 10 %: 2.5, 4.5, 6.5 ->
    // 3, 5, 7. QTRG = (3 + 25) x 37.5 % = 10.5 -> 11; QTCL = (5 + 45) x 25 % = 12.5 -> 13;
    // QTJX = (7 + 65) x 6.25 % = 4.5 -> 5; DQTRG = (11 + 3 + 25) x 150 % = 58.5 -> 59.
    // Total 135 + 15 + 29 + 59 = 238.
    auto adjusted = leaf("调", 25);
    adjusted->qffa = 2;
    de& row = *adjusted->Ade.at(0);
    row.cl = 45;
    row.jx = 65;
    row.dxtzlx = 1;
    row.rgdx = row.cldx = row.jxdx = 1;
    const xm& withAdjustments = *adjusted;
    p.Axm.Add(std::move(adjusted));
    auto aheadItem = leaf("前", 25);
    aheadItem->qffa = 3;
    const xm& twoAhead = *aheadItem;
    p.Axm.Add(std::move(aheadItem));
    budget.project("Z").Axm.Add(leaf("X", 25, 0));

    const CalcFailures failures = budget.calc();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].field, "GR");
    EXPECT_EQ(failures[0].outcome, "按 5 计");
    ASSERT_EQ(withFees.Aqf.count(), 6);
    ASSERT_EQ(twoAhead.Aqf.count(), 3);
    const auto& items = p.Axm.items;
    const struct {
        const char* place;
        int amount, expected;
    } cases[] = {
        {"fee F1, its value", withFees.Aqf.at(0)->je, 13},
        {"fee F2, its base", withFees.Aqf.at(1)->js, 13},
        {"fee F2, its value", withFees.Aqf.at(1)->je, 13},
        {"fee F3 with F4 worked ahead", withFees.Aqf.at(2)->je, 11},
        {"fee F3, its base", withFees.Aqf.at(2)->js, 11},
        {"fee F4", withFees.Aqf.at(3)->je, 7},
        {"fee GR, the value of its code", withFees.Aqf.at(4)->je, 5},
        {"the total fee", withFees.fy, 44},
        {"fee F1 with F2 and F3 worked ahead", twoAhead.Aqf.at(0)->je, 40},
        {"fee F2 worked ahead", twoAhead.Aqf.at(1)->je, 20},
        {"fee F3 worked ahead", twoAhead.Aqf.at(2)->je, 13},
        {"DXRG", withAdjustments.dxrg, 3},
        {"DXCL", withAdjustments.dxcl, 5},
        {"DXJX", withAdjustments.dxjx, 7},
        {"QTRG", withAdjustments.qtrg, 11},
        {"QTCL", withAdjustments.qtcl, 13},
        {"QTJX", withAdjustments.qtjx, 5},
        {"DQTRG", withAdjustments.dqtrg, 59},
        {"the adjusted item's total", withAdjustments.fy, 238},
        {"item formula with C worked ahead", items.at(1)->fy, 13},
        {"item formula", items.at(3)->fy, 13},
        {"negative item formula", items.at(4)->fy, -13},
        {"project formula 建筑", p.jz, 13},
        {"negative project formula 安装", p.az, -13},
        {"project total with Z worked ahead", p.hj, 13},
    };
    for (const auto& c : cases) EXPECT_EQ(c.amount, c.expected) << c.place;
}

}  // namespace
}  // namespace lumo
