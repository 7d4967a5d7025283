// The budget window's decisions without a window: the tree column toggle, the lower-pane
// commands, the failure list's owners, and the control splitters' limits and layout.
#include <gtest/gtest.h>

#include "model/BudgetCalculator.h"
#include "shell/BudgetWindowLogic.h"
#include "shell/ControlSplitterLogic.h"
#include "shell/tests/TreeFixture.h"

namespace lumo::shell {
namespace {

TEST(TreeColumnToggle, RestoresTheWidthItHadBeforeTheFirstUse) {
    TreeColumnToggle toggle(200);
    EXPECT_EQ(toggle.toggle(180), 0);
    EXPECT_EQ(toggle.toggle(0), 180);
    // Dragged shut by hand in between: the next use brings the remembered width back.
    EXPECT_EQ(toggle.toggle(0), 180);
    EXPECT_EQ(toggle.toggle(150), 0);
    EXPECT_EQ(toggle.remembered(), 150);
}

// The failure list: 类别 60, 项 40 and 处理 80 whole; 原因 keeps up to half the room; 位置 and
// 公式 share the rest, the shorter whole, neither under 60.
TEST(FailureColumns, ShortColumnsAndTheReasonShowWholeAndPlaceAndFormulaShareTheRest) {
    const struct {
        const char* name;
        int place, formula, reason, room;
        std::array<int, 5> widths;
    } cases[] = {
        {"everything fits", 100, 120, 200, 700, {60, 100, 40, 120, 80}},
        {"a long formula beside a short place", 100, 2000, 200, 700, {60, 100, 40, 220, 80}},
        {"a long place beside a short formula", 2000, 100, 200, 700, {60, 220, 40, 100, 80}},
        {"both long: halves", 2000, 3000, 200, 700, {60, 160, 40, 160, 80}},
        {"a reason longer than half the list keeps half", 2000, 3000, 900, 700, {60, 85, 40, 85, 80}},
        {"no room left: the narrowest cut", 2000, 3000, 900, 500, {60, 60, 40, 60, 80}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failureColumnWidths({60, c.place, 40, c.formula, 80, c.reason}, c.room, 60), c.widths);
    }
}

TEST(LowerPaneCommands, EnabledOnlyForAnItemWithoutSubItemsInTheNestedSplitter) {
    struct Case {
        LowerPaneState state;
        CommandLook material, fee, editor;
    };
    const Case cases[] = {
        {{false, true, true, true, false, true}, {}, {}, {}},
        {{true, false, false, false, false, true}, {}, {}, {}},
        {{true, true, false, false, false, false}, {true, false}, {true, false}, {true, false}},
        {{true, true, true, true, false, true}, {true, true}, {true, false}, {true, true}},
        {{true, true, true, false, true, false}, {true, false}, {true, true}, {true, false}},
        {{true, true, false, false, true, false}, {true, false}, {true, false}, {true, false}},  // fees, row hidden
    };
    for (const Case& c : cases) {
        auto same = [](CommandLook a, CommandLook b) { return a.enabled == b.enabled && a.checked == b.checked; };
        EXPECT_TRUE(same(sameScreenMaterialLook(c.state), c.material));
        EXPECT_TRUE(same(sameScreenFeeLook(c.state), c.fee));
        EXPECT_TRUE(same(normEditorLook(c.state), c.editor));
    }
}

TEST(CalcFailures, EachFailureFindsTheRecordItBelongsTo) {
    CVordDoc doc;
    test::fillTreeBudget(doc);
    // A project whose name holds the separator, and a second project of the same name.
    auto* odd = doc.ZXMArray.add(std::make_unique<zxm>(3, "三", " A / B ", 0, ""));
    test::addItem(odd->Axm.items, 40, "1", "C", 2);
    auto* twin = doc.ZXMArray.add(std::make_unique<zxm>(4, "四", "本体工程", 0, ""));
    xm* twinItem = test::addItem(twin->Axm.items, 41, "1", "独有", 2);

    zxm* body = doc.ZXMArray.at(0);
    xm* dig = body->Axm.items.at(0)->Axm.items.at(0);
    using K = CalcFailure::Kind;
    const std::pair<CalcFailure, Record*> cases[] = {
        {{K::Project, "本体工程", "合计", "A+", "语法错误", ""}, body},
        {{K::Project, "本体工程 / 基础", "合计", "", "too large", ""}, body},
        {{K::Item, "本体工程 / 基础 / 开挖", "计算公式", "X", "m", ""}, dig},
        {{K::Fee, "本体工程 / 基础 / 开挖", "直接费", "AZF*", "m", ""}, dig},
        {{K::Item, "本体工程 / 独有", "计算公式", "X", "m", ""}, twinItem},  // the second project of that name
        {{K::Item, "A / B / C", "计算公式", "X", "m", ""}, odd->Axm.items.at(0)},
        {{K::Item, "本体工程 / 没有", "计算公式", "X", "m", ""}, nullptr},
        {{K::NormRow, "YX1-1 人工挖土", "数量", "L*", "m", ""}, nullptr},
        {{K::Item, "", "计算公式", "X", "m", ""}, nullptr},
    };
    for (const auto& [failure, owner] : cases) EXPECT_EQ(findFailureOwner(doc, failure), owner) << failure.owner;
}

TEST(CalcFailures, TheCalculationsOwnPathsLeadBack) {
    CVordDoc doc;
    test::fillTreeBudget(doc);
    xm* dig = doc.ZXMArray.at(0)->Axm.items.at(0)->Axm.items.at(0);
    dig->gs = "没有的变量*2";
    doc.ZXMArray.at(0)->jzgs = "1+";
    const CalcFailures failures = doc.CalcBudget();
    ASSERT_GE(failures.size(), 2u);
    int found = 0;
    for (const CalcFailure& failure : failures) {
        Record* owner = findFailureOwner(doc, failure);
        if (failure.formula == dig->gs) found += owner == dig;
        if (failure.formula == "1+") found += owner == doc.ZXMArray.at(0);
    }
    EXPECT_EQ(found, 2);
    EXPECT_EQ(failureKindText(CalcFailure::Kind::Fee), "取费");
}

TEST(CalcFailures, TheSummarySaysWhatWasCountedInstead) {
    using K = CalcFailure::Kind;
    const CalcFailure zero{K::Item, "P / A", "计算公式", "X", "m", "按 0 计"};
    const CalcFailure sum{K::Project, "P", "建筑", "Y", "m", "按所含各项之和计"};
    EXPECT_EQ(failureSummary({zero, zero}), "有 2 处公式或合计未能计算，均按 0 计。双击一行转到该项目，改正后再计算。");
    EXPECT_EQ(failureSummary({zero, sum, zero}),
              "有 3 处公式或合计未能计算，各处如何计入见“处理”一栏。双击一行转到该项目，改正后再计算。");
}

TEST(ControlSplitter, LimitsOfADrag) {
    // A dialog 0..300 wide; left items from 10, right items up to 290; minimum 10 each side.
    const SplitterRange range = splitterRange({0, 300}, {{10, 100}, {20, 100}}, {{104, 290}, {104, 280}}, 10, 10);
    EXPECT_EQ(range.lowest, 30);
    EXPECT_EQ(range.highest, 270);
    EXPECT_TRUE(range.canDrag());
    const Span bar{100, 104};
    EXPECT_EQ(clampOffset(bar, -200, range), -70);
    EXPECT_EQ(clampOffset(bar, 500, range), 166);
    EXPECT_EQ(clampOffset(bar, 5, range), 5);
    // Too narrow for both minimum distances: no drag starts, and nothing moves.
    const SplitterRange narrow = splitterRange({0, 40}, {{0, 18}}, {{22, 40}}, 20, 20);
    EXPECT_FALSE(narrow.canDrag());
    EXPECT_EQ(clampOffset({18, 22}, 5, narrow), 0);
}

TEST(ControlSplitter, ItemsMeetTheBar) {
    std::vector<Span> first{{10, 100}, {20, 90}}, second{{104, 290}, {110, 280}};
    fitToBar({150, 154}, first, second);
    EXPECT_EQ(first, (std::vector<Span>{{10, 149}, {20, 149}}));
    EXPECT_EQ(second, (std::vector<Span>{{155, 290}, {155, 280}}));
}

}  // namespace
}  // namespace lumo::shell
