/*
 * Checks the column tree that a Report holds as a flat list, in which each column names its parent
 * by id. Depths, widths and leaf counts are asked of that list, and RebuildLeafColumns is called
 * before leafColumns is read. Well-formed trees are covered as well as a child stored before its
 * parent and columns that name themselves, and further tests cover the leaf copy, cell lookups
 * outside the data and the id counter.
 */
#include <gtest/gtest.h>

#include "report/Report.h"

namespace report {
namespace {

// Adds a column with explicit ids, as a stored file would hold it.
TableHeader& add(Report& r, int id, int parent, int units, bool group = false) {
    auto c = std::make_unique<TableHeader>(id, parent);
    c->widthUnits = units;
    c->hasChildren = group ? 1 : 0;
    c->caption.text = "列" + std::to_string(id);
    r.columns.push_back(std::move(c));
    return *r.columns.back();
}

// 101 group (102, 103 group (104, 105)), 106 leaf.
void threeLevels(Report& r) {
    add(r, 101, 100, 0, true);
    add(r, 102, 101, 2);
    add(r, 103, 101, 0, true);
    add(r, 104, 103, 3);
    add(r, 105, 103, 4);
    add(r, 106, 100, 5);
}

TEST(ReportLayout, ColumnTreeQueries) {
    Report r;
    threeLevels(r);
    struct Case {
        int id, depth, units, leaves;
    };
    // A group's width is the sum of its leaves, whatever it stores itself: 103 has 3 + 4 = 7 and
    // 101 has 2 + 7 = 9. The unknown id 999 answers with depth 1 and no width or leaves.
    for (const Case& c : {Case{101, 1, 9, 3}, Case{102, 2, 2, 1}, Case{103, 2, 7, 2}, Case{104, 3, 3, 1},
                          Case{106, 1, 5, 1}, Case{999, 1, 0, 0}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(r.GetColumnDepth(c.id), c.depth);
        EXPECT_EQ(r.GetColumnWidthUnits(c.id), c.units);
        EXPECT_EQ(r.GetColumnLeafCount(c.id), c.leaves);
    }
    EXPECT_EQ(r.GetHeaderLevels(), 3);
    EXPECT_EQ(r.GetTotalWidthUnits(), 14);
    EXPECT_EQ(r.GetTotalLeafCount(), 4);

    r.RebuildLeafColumns();
    ASSERT_EQ(r.leafColumns.size(), 4u);
    std::vector<int> widths;
    for (const auto& leaf : r.leafColumns) widths.push_back(leaf->widthUnits);
    // The widths stand for the leaves 102, 104, 105 and 106, in the order they print from left to
    // right.
    EXPECT_EQ(widths, (std::vector<int>{2, 3, 4, 5}));
}

TEST(ReportLayout, EmptyReportHasNoLevelsOrWidth) {
    Report r;
    EXPECT_EQ(r.GetHeaderLevels(), 0);
    EXPECT_EQ(r.GetTotalWidthUnits(), 0);
    EXPECT_EQ(r.nextColumnId, 101);
}

TEST(ReportLayout, ChildBeforeParentIsInvisibleToTheRecursions) {
    Report r;
    add(r, 102, 101, 7);        // names a parent that only comes later
    add(r, 101, 100, 0, true);  // a group whose only child stands before it
    add(r, 103, 100, 4);
    // Column 102 counts as depth 1 because its parent does not stand before it, and 101 gains
    // nothing from it. The total of 4 is column 103 alone.
    EXPECT_EQ(r.GetColumnDepth(102), 1);
    EXPECT_EQ(r.GetColumnWidthUnits(101), 0);
    EXPECT_EQ(r.GetColumnLeafCount(101), 0);
    EXPECT_EQ(r.GetTotalWidthUnits(), 4);
    r.RebuildLeafColumns();
    ASSERT_EQ(r.leafColumns.size(), 1u);
    EXPECT_EQ(r.leafColumns[0]->widthUnits, 4);
}

TEST(ReportLayout, DamagedTreesEndQuickly) {
    // Columns that name themselves, and many repeats of one id: the walks must stay linear.
    Report r;
    // The first column hangs under the header and the other 59 name their own id as parent. All
    // are groups, so no leaf is reached and the width is 0.
    for (int i = 0; i < 60; ++i) add(r, 101, i == 0 ? 100 : 101, 1, true);
    EXPECT_EQ(r.GetTotalWidthUnits(), 0);
    EXPECT_LE(r.GetColumnDepth(101), 60);
    r.RebuildLeafColumns();
    EXPECT_TRUE(r.leafColumns.empty());
}

TEST(ReportLayout, LeafCopyCarriesTheBodyStyleOnly) {
    TableHeader source(105, 100);
    source.caption.text = "名称";
    source.cellStyle.text = "ignored";
    source.cellStyle.fontName = "黑体";
    source.cellStyle.bold = 1;
    source.bodyAlignment = 2;
    source.bodyBackground = 0x00FF00;
    source.headerBackground = 0x0000FF;
    source.widthUnits = 7;
    source.spareText = std::string(1, 'x');
    // The copy takes over the font, body colours, alignment, width and spare text, but not the
    // cell text or the header background.
    TableHeader copy(&source);
    EXPECT_EQ(copy.cellStyle.fontName, "黑体");
    EXPECT_EQ(copy.cellStyle.bold, 1);
    EXPECT_TRUE(copy.cellStyle.text.empty());
    EXPECT_EQ(copy.bodyAlignment, 2);
    EXPECT_EQ(copy.bodyBackground, 0x00FF00);
    EXPECT_EQ(copy.widthUnits, 7);
    EXPECT_EQ(copy.spareText, "x");
    EXPECT_EQ(copy.headerBackground, kWhite);
}

TEST(ReportLayout, CellTextOutsideTheBodyIsEmpty) {
    Report r;
    // Rows may differ in length: the second has one cell, so its column 1 reads as empty.
    r.dataRows = {{"a", "b"}, {"c"}};
    EXPECT_EQ(r.GetCellText(0, 1), "b");
    EXPECT_EQ(r.GetCellText(1, 1), "");
    EXPECT_EQ(r.GetCellText(-1, 0), "");
    EXPECT_EQ(r.GetCellText(0, -1), "");
    EXPECT_EQ(r.GetCellText(2, 0), "");
}

TEST(ReportLayout, NewColumnsTakeIdsFromTheCounter) {
    Report r;
    TableHeader* a = r.AddColumn(kRootColumnId);
    TableHeader* b = r.AddColumn(a->id);
    EXPECT_EQ(a->id, 101);
    EXPECT_EQ(b->id, 102);
    EXPECT_EQ(b->parentId, 101);
    EXPECT_EQ(b->caption.text, "新建列");
    EXPECT_EQ(r.nextColumnId, 103);
}

}  // namespace
}  // namespace report
