// The header built from captions, its synchronisation with the columns, hidden columns,
// and the hit zones of the header band.
#include <gtest/gtest.h>

#include "grid/GridBuild.h"
#include "grid/tests/GridCoreFakes.h"

namespace lumo::grid::test {
namespace {

// The header as text: "A[x,y] B" (upper sections with their sub-sections in brackets).
std::string tree(const CGridHeaderSections& list) {
    std::string out;
    for (int i = 0; i < list.GetCount(); ++i) {
        const CGridHeaderSection* s = list.GetItem(i);
        if (i > 0) out += s->GetParent() ? "," : " ";
        out += s->GetCaption();
        if (!s->IsLeaf()) out += join("[", tree(*s->GetSections()), "]");
    }
    return out;
}

// A grid whose columns carry empty captions and whose header is built from `captions`.
struct Built : GridFixture {
    explicit Built(const std::vector<std::string>& captions) : GridFixture(0, 0) {
        std::vector<HeaderCaption> list;
        for (const std::string& c : captions) {
            grid.AddColumn("", 50, kAlignLeft);
            list.push_back({c, kAlignRight});
        }
        BuildHeaderFromCaptions(*grid.GetHeader(), list);
    }
};

TEST(GridHeaderTest, CaptionsWithBarsShareUpperSectionsWhileTheyFollowEachOther) {
    struct Case {
        std::vector<std::string> captions;
        std::string header;
        int levels;
    };
    const Case cases[] = {
        {{"A", "B", "C"}, "A B C", 1},
        {{"A|x", "A|y", "B"}, "A[x,y] B", 2},
        {{"A|x", "B", "A|y"}, "A[x] B A[y]", 2},
        {{"序号", "高度(m)|呼称高", "高度(m)|全高", "杆塔重量(t)"}, "序号 高度(m)[呼称高,全高] 杆塔重量(t)", 2},
        {{"A|x|p", "A|x|q", "A|y"}, "A[x[p,q],y]", 3},
        {{"A|x", "A|y", "C|z", "C|w"}, "A[x,y] C[z,w]", 2},
        // A column of its own is never swallowed by the group after it.
        {{"B", "B|x"}, "B B[x]", 2},
    };
    for (const Case& c : cases) {
        Built b(c.captions);
        EXPECT_EQ(tree(*b.grid.GetHeader()->GetSections()), c.header);
        EXPECT_EQ(b.grid.GetHeader()->GetHeight(), c.levels * 20) << c.header;
        // Every column has exactly one leaf, in order.
        int leaf = 0;
        for (const CGridHeaderSection* s : b.grid.GetHeader()->AllSections()) {
            if (s->IsLeaf()) {
                EXPECT_EQ(s->GetColumnIndex(), leaf++) << c.header;
            }
        }
        EXPECT_EQ(leaf, int(c.captions.size())) << c.header;
    }
}

TEST(GridHeaderTest, SectionsAreLaidOutOverTheirColumns) {
    Built b({"A|x", "A|y", "B"});
    const CGridHeaderSections& top = *b.grid.GetHeader()->GetSections();
    const CGridHeaderSection* a = top.GetItem(0);
    EXPECT_EQ(a->GetBounds(), (GridRect{0, 0, 100, 20}));
    EXPECT_EQ(a->GetAlignment(), kAlignCenter);
    EXPECT_EQ(a->GetSections()->GetItem(1)->GetBounds(), (GridRect{50, 20, 100, 40}));
    EXPECT_EQ(a->GetSections()->GetItem(1)->GetAlignment(), kAlignRight);
    // A leaf at the top reaches the bottom of the header.
    EXPECT_EQ(top.GetItem(1)->GetBounds(), (GridRect{100, 0, 150, 40}));
    EXPECT_EQ(a->GetColumnIndex(), 1);
}

TEST(GridHeaderTest, AHiddenColumnTakesNoSpaceAndIsNeverHit) {
    Built b({"A|x", "A|y", "B", "C"});
    b.grid.GetColumn(1)->SetVisible(false);
    b.grid.GetColumn(3)->SetVisible(false);
    const CGridHeaderSections& top = *b.grid.GetHeader()->GetSections();
    // The header keeps one leaf per column: a hidden last column is not mistaken for a
    // missing one.
    EXPECT_EQ(tree(top), "A[x,y] B C");
    EXPECT_EQ(top.GetItem(0)->GetWidth(), 50);
    EXPECT_EQ(top.GetItem(0)->GetColumnIndex(), 0);  // its last visible leaf
    EXPECT_FALSE(top.GetItem(2)->GetVisible());
    EXPECT_EQ(b.grid.GetColumnsWidth(), 100);
    EXPECT_EQ(b.grid.GetColumnRect(2).left, 50);
    // Column 1 would lie at 50..100: the point finds column 2 there.
    EXPECT_EQ(b.grid.GetColumnAtPos(60), 2);
    EXPECT_EQ(b.grid.GetColumnAtPos(120), -1);
    EXPECT_EQ(b.grid.GetHeader()->GetSectionAt({60, 30})->GetCaption(), "B");
    // The divider at 50 belongs to x (the hidden y right after it is skipped).
    const CGridHeaderSection* divider = b.grid.GetHeader()->GetSectionAtDivider({50, 30});
    ASSERT_NE(divider, nullptr);
    EXPECT_EQ(divider->GetCaption(), "x");
    // Synchronising again changes nothing.
    b.grid.GetHeader()->SynchronizeSections();
    EXPECT_EQ(tree(top), "A[x,y] B C");
}

TEST(GridHeaderTest, FullSynchronisationFollowsEveryColumnChange) {
    GridFixture f(3, 0);
    CGridHeader& header = *f.grid.GetHeader();
    // Sections take the column's caption only when they are created (the columns of
    // AddColumn get theirs after their section exists).
    EXPECT_EQ(tree(*header.GetSections()), "  ");
    header.GetSections()->GetItem(1)->SetCaption("B");
    f.grid.AddColumn("D", 30, kAlignLeft);
    EXPECT_EQ(header.GetSections()->GetCount(), 4);
    EXPECT_EQ(header.GetSections()->GetItem(3)->GetWidth(), 30);
    f.grid.GetColumn(0)->SetWidth(80);
    EXPECT_EQ(header.GetSections()->GetItem(1)->GetBounds().left, 80);
    // Removing the columns removes the sections; switching synchronisation off is refused.
    f.grid.GetColumns()->Clear();
    EXPECT_EQ(header.GetSections()->GetCount(), 0);
    header.SetSynchronized(false);
    EXPECT_TRUE(header.GetSynchronized());
    EXPECT_EQ(header.GetHeight(), 20);  // one level without sections
}

TEST(GridHeaderTest, DividerZonesDependOnTheSectionAndTheNextColumn) {
    struct Case {
        int width;      // of column 0, whose divider is tried
        int nextWidth;  // of column 1
        int dx;         // from column 0's right edge
        bool hit;
    };
    const Case cases[] = {
        {60, 60, -7, true}, {60, 60, -8, false}, {60, 60, 4, true},  {60, 60, 5, false},
        {15, 60, -3, true}, {15, 60, -4, false}, {8, 60, -1, true},  {8, 60, -2, false},
        {60, 15, 2, true},  {60, 15, 3, false},  {60, 9, 0, true},   {60, 9, 1, false},
    };
    for (const Case& c : cases) {
        GridFixture f(2, 0);
        f.grid.GetColumn(0)->SetWidth(c.width);
        f.grid.GetColumn(1)->SetWidth(c.nextWidth);
        const CGridHeaderSection* s = f.grid.GetHeader()->GetSectionAtDivider({c.width + c.dx, 10});
        const bool hit = s && s->GetColumnIndex() == 0;
        EXPECT_EQ(hit, c.hit) << c.width << " " << c.nextWidth << " " << c.dx;
    }
    // Columns that may not be sized have no divider.
    GridFixture f(2, 0);
    f.grid.GetColumn(0)->SetFixedSize(true);
    EXPECT_EQ(f.grid.GetHeader()->GetSectionAtDivider({60, 10}), nullptr);
    f.grid.GetColumn(0)->SetFixedSize(false);
    f.grid.m_bAllowColumnSizing = false;
    EXPECT_EQ(f.grid.GetHeader()->GetSectionAtDivider({60, 10}), nullptr);
}

TEST(GridHeaderTest, TheFrozenEdgeZoneAndThePointerOverIt) {
    GridFixture f(4, 3);
    f.grid.SetFixedCount(1);
    f.grid.SetFrozenCount(2);
    EXPECT_EQ(f.grid.GetFrozenEdgeRect(), (GridRect{117, 0, 125, 200}));
    EXPECT_EQ(f.grid.PointerAt({121, 100}), GridPointer::SizeFrozen);
    EXPECT_EQ(f.grid.PointerAt({60, 10}), GridPointer::SizeColumn);
    EXPECT_EQ(f.grid.PointerAt({90, 100}), GridPointer::Arrow);
    f.grid.SetFrozenCount(0);  // raised to the fixed count
    EXPECT_EQ(f.grid.GetFrozenCount(), 1);
    f.grid.GetColumn(0)->SetWidth(8);
    EXPECT_EQ(f.grid.GetFrozenEdgeRect(), (GridRect{7, 0, 13, 200}));
}

}  // namespace
}  // namespace lumo::grid::test
