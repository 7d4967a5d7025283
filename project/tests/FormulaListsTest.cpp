/*
 * Checks the functions that supply the formula dialog with its captions, tree, variable lists and
 * key texts, without opening a window. The inputs are small records built in place and the global
 * key tables, which the fixture fills before a test and clears after it. The tree is built from a
 * document and points back at its records, while the lists are plain rows of a name to insert and
 * its meaning. The expected values spell out the exact text, so a change in spacing or order shows
 * up here.
 */
#include "project/FormulaLists.h"

#include <gtest/gtest.h>

#include "model/FeeRecords.h"
#include "model/ProjectRecords.h"
#include "model/SystemData.h"
#include "model/VordDoc.h"
#include "project/ProjectIds.h"

namespace lumo::project {
namespace {

class FormulaListsTest : public ::testing::Test {
protected:
    // The second list of each pair holds the meanings of the keys at the same index.
    void SetUp() override {
        g_bl_ProjectKeys = {"JZ", "HJ"};
        g_bl_ProjectValues = {"建筑工程费", "合计"};
        g_bl_UnitProjectKeys = {"DERG", "AZF"};
        g_bl_UnitProjectValues = {"定额人工费", "基本直接费"};
    }
    void TearDown() override { ClearSystemData(); }
};

// Turns the variables into pairs, which compare with == as whole lists.
std::vector<std::pair<std::string, std::string>> rows(const std::vector<FormulaVariable>& variables) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const FormulaVariable& v : variables) out.emplace_back(v.name, v.meaning);
    return out;
}

TEST_F(FormulaListsTest, TabCaptionFollowsTheMode) {
    // Modes above and below the known ones give an empty caption.
    const std::pair<int, const char*> cases[] = {
        {FORMULA_PROJECT, "全局变量"}, {FORMULA_FEE, "单位取费表可用变量"}, {FORMULA_NORM, "可用变量"}, {3, ""}, {-1, ""}};
    for (auto [mode, caption] : cases) EXPECT_EQ(formulaTabCaption(mode), caption) << mode;
}

TEST_F(FormulaListsTest, NodeCaptionJoinsNumberMarksAndName) {
    struct Case {
        const char* xh;
        bool notCounted;
        const char* formula;
        const char* expected;
    };
    // The parts come in a fixed order: number and 、, then × when not counted, then [∑] when there
    // is a formula, then the name. Without a number the 、 goes too, as in "× 线路".
    const Case cases[] = {
        {"一", false, "", "一、线路"},
        {"一", true, "a+b", "一、× [∑]线路"},
        {"", true, "", "× 线路"},
        {"", false, "1", "[∑]线路"},
    };
    for (const Case& c : cases) EXPECT_EQ(formulaNodeCaption(c.xh, c.notCounted, c.formula, "线路"), c.expected);
}

TEST_F(FormulaListsTest, TreeHoldsProjectsAndItemsToAnyDepth) {
    CVordDoc doc;
    auto& project = *doc.ZXMArray.add(std::make_unique<zxm>(1, "一", "架空线路", 0, ""));
    // Puts the × into the caption of this project.
    project.bjs = 1;
    auto& unit = *project.Axm.items.add(std::make_unique<xm>(1, "基础工程"));
    unit.xh = "1";
    unit.gs = "2*3";
    auto* below = &unit;
    // Builds a chain of 2000 items, each inside the one before. Afterwards below points at the
    // deepest, which the end of the test compares with.
    for (int depth = 0; depth < 2000; ++depth) below = below->Axm.items.add(std::make_unique<xm>(2 + depth, "子目"));
    doc.ZXMArray.add(std::make_unique<zxm>(2, "", "通信", 0, ""));

    const std::vector<FormulaTreeNode> tree = buildFormulaTree(doc);
    // Fatal, because the next lines index into the vector.
    ASSERT_EQ(tree.size(), 2u);
    EXPECT_EQ(tree[0].caption, "一、× 架空线路");
    // The node refers to the record in the document itself, not to a copy, so the document has to
    // outlive the tree.
    EXPECT_EQ(tree[0].record, &project);
    EXPECT_EQ(tree[1].caption, "通信");
    EXPECT_TRUE(tree[1].children.empty());
    ASSERT_EQ(tree[0].children.size(), 1u);
    const FormulaTreeNode* node = &tree[0].children[0];
    EXPECT_EQ(node->caption, "1、[∑]基础工程");
    // The name is kept without number and marks, since it serves as the start of variable names.
    EXPECT_EQ(node->name, "基础工程");
    int depth = 0;
    // Follows the chain in a loop and counts the steps below the first item, so the depth of the
    // test itself needs no recursion.
    while (!node->children.empty()) {
        ASSERT_EQ(node->children.size(), 1u);
        node = &node->children[0];
        ++depth;
    }
    EXPECT_EQ(depth, 2000);
    EXPECT_EQ(node->record, below);
}

TEST_F(FormulaListsTest, ProjectVariablesStartWithTheNameThenItsResults) {
    // The bare name comes first without a meaning, then one row of name, dot and key for each
    // project key, in table order.
    EXPECT_EQ(rows(projectVariables("线路")),
              (std::vector<std::pair<std::string, std::string>>{
                  {"线路", ""}, {"线路.JZ", "建筑工程费"}, {"线路.HJ", "合计"}}));
}

TEST_F(FormulaListsTest, FeeVariablesLeaveOutTheEditedRow) {
    qfb scheme(1, "方案");
    const std::pair<const char*, const char*> fees[] = {{"一", "直接费"}, {"", "措施费"}, {"三", "规费"}};
    const char* codes[] = {"ZJF", "CSF", "GF"};
    // The middle fee has no number, which shows how the meaning is padded.
    for (int i = 0; i < 3; ++i) {
        auto& fee = *scheme.Aqf.add(std::make_unique<qf>());
        fee.xh = fees[i].first;
        fee.qfmc = fees[i].second;
        fee.bm = codes[i];
    }
    using Rows = std::vector<std::pair<std::string, std::string>>;
    const Rows unitRows{{"DERG", "定额人工费"}, {"AZF", "基本直接费"}};
    // Without a scheme there is no separator either, just the unit project keys.
    EXPECT_EQ(rows(feeVariables(nullptr, 0)), unitRows);

    Rows expected = unitRows;
    // Index 1 drops CSF and the others keep their order. A meaning is the number, a blank and the
    // name.
    expected.insert(expected.end(), {{"", "-------"}, {"ZJF", "一 直接费"}, {"GF", "三 规费"}});
    EXPECT_EQ(rows(feeVariables(&scheme, 1)), expected);

    expected = unitRows;
    // With no number, three blanks stand in front of the name in place of the number and its
    // blank.
    expected.insert(expected.end(), {{"", "-------"}, {"CSF", "   措施费"}, {"GF", "三 规费"}});
    EXPECT_EQ(rows(feeVariables(&scheme, 0)), expected);
}

TEST_F(FormulaListsTest, KeysInsertTheirSymbol) {
    ASSERT_EQ(formulaKeyIds().size(), 18u);
    // The last case is a control that is not a key, and it yields empty text.
    const std::pair<int, const char*> cases[] = {{IDC_FORMULA_KEY_TIMES, "*"}, {IDC_FORMULA_KEY_POWER, "^"},
                                                 {IDC_FORMULA_KEY_1, "1"},     {IDC_FORMULA_KEY_0, "0"},
                                                 {IDC_FORMULA_KEY_POINT, "."}, {IDC_FORMULA_EDIT, ""}};
    for (auto [id, text] : cases) EXPECT_EQ(formulaKeyText(id), text) << id;
}

TEST_F(FormulaListsTest, FinishedFormulaLosesOuterBlanks) {
    // Blanks inside the formula stay, and a tab at the end counts as a blank.
    EXPECT_EQ(finishFormula("  a + b\t"), "a + b");
    EXPECT_EQ(finishFormula("   "), "");
}

}  // namespace
}  // namespace lumo::project
