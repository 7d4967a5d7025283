/*
 * Tests the read-only cells that show the computed fee rows of the document's current item. The
 * fixture holds one filled row and one nearly empty row and sets the global category lists that
 * turn a mark into a name. Cells are asked for by column name and row, and the item becomes
 * visible once m_pCurXm points to it.
 */
#include "project/FeeResultCells.h"

#include <gtest/gtest.h>

#include "model/FeeRecords.h"
#include "model/ProjectRecords.h"
#include "model/SystemData.h"
#include "model/VordDoc.h"

namespace lumo::project {
namespace {

class FeeResultCellsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Names and values pair up by position: the first row's mark 2 matches the third value and
        // shows as 人工费.
        g_ysdata_ClassMarkKeys = {"不打印", "合计", "人工费"};
        g_ysdata_ClassMarkValues = {"0", "1", "2"};
        qf* fee = item.Aqf.add(std::make_unique<qf>());
        fee->bm = "ZJF";
        fee->xh = "一";
        fee->qfmc = "直接费";
        fee->gs = "DERG+DECL";
        fee->js = 1200;
        fee->azfl = 12.3456;
        fee->je = -148;
        fee->sm = "说明";
        fee->bz = "备注";
        fee->glbj = 2;
        fee->hjx = 1;
        qf* empty = item.Aqf.add(std::make_unique<qf>());
        empty->glbj = -1;
        empty->njcx = 1;
    }
    // The category lists are global, so they are emptied before another test can see them.
    void TearDown() override { ClearSystemData(); }

    CVordDoc doc;
    xm item{1, "单位工程"};
    FeeResultCells cells{doc};
};

TEST_F(FeeResultCellsTest, ShowsTheComputedRowsOfTheCurrentItem) {
    EXPECT_EQ(cells.rowCount(), 0);
    EXPECT_EQ(cells.cellText("取费名称", 0), "");
    doc.m_pCurXm = &item;
    ASSERT_EQ(cells.rowCount(), 2);
    // The rate 12.3456 is rounded to three decimals for display. 名称 is not a column of this table
    // and gives an empty text.
    const std::pair<const char*, const char*> first[] = {
        {"#", "1"},          {"编码", "ZJF"},      {"序号", "一"},       {"取费名称", "直接费"},
        {"公式", "DERG+DECL"}, {"基数", "1200"},    {"费率", "12.346"},   {"金额", "-148"},
        {"说明", "说明"},     {"备注", "备注"},     {"归类标记", "人工费"}, {"名称", ""},
    };
    for (auto [key, text] : first) EXPECT_EQ(cells.cellText(key, 0), text) << key;
    // Zero base, rate and amount show empty; a negative mark shows nothing.
    for (const char* key : {"基数", "费率", "金额", "归类标记"}) EXPECT_EQ(cells.cellText(key, 1), "") << key;
    EXPECT_EQ(cells.cellText("#", 1), "2");
    EXPECT_EQ(cells.cellText("编码", 2), "");
    EXPECT_EQ(cells.cellText("编码", -1), "");
}

TEST_F(FeeResultCellsTest, TheTwoFlagsAreCheckCells) {
    doc.m_pCurXm = &item;
    EXPECT_EQ(cells.checkState("合计项", 0), 1);
    EXPECT_EQ(cells.checkState("年价差项", 0), 0);
    EXPECT_EQ(cells.checkState("合计项", 1), 0);
    EXPECT_EQ(cells.checkState("年价差项", 1), 1);
    // No value means there is no check cell, because of the column or the row; 0 means an unticked
    // one.
    EXPECT_EQ(cells.checkState("金额", 0), std::nullopt);
    EXPECT_EQ(cells.checkState("合计项", 2), std::nullopt);
}

// A row past the end falls back to the last (5 of 3 gives 2), a missing one to the first, and an
// empty table gives -1.
TEST_F(FeeResultCellsTest, TheCurrentRowStaysInsideTheRows) {
    const struct {
        int current, count, kept;
    } cases[] = {{-1, 3, 0}, {0, 3, 0}, {2, 3, 2}, {5, 3, 2}, {1, 0, -1}, {-1, 0, -1}};
    for (auto c : cases) EXPECT_EQ(FeeResultCells::keptRow(c.current, c.count), c.kept) << c.current << "/" << c.count;
}

}  // namespace
}  // namespace lumo::project
