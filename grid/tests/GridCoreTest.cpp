// The grid's core without a window: counts and clamps, the presets of the owner's
// questions, geometry, scrolling a million rows, the update sequences, and the mouse on
// the header (sizing, fitting, clicks, the frozen edge).
#include <gtest/gtest.h>

#include "grid/tests/GridCoreFakes.h"

namespace lumo::grid::test {
namespace {

TEST(GridCoreTest, FixedAndFrozenCountsAreClampedToTheColumns) {
    struct Case {
        int columns;
        int fixed;
        int frozen;
        int wantFixed;
        int wantFrozen;
    };
    const Case cases[] = {
        {0, 1, 1, 0, 0},    // no columns gives 0, never -1
        {3, 5, 0, 2, 2},    // at least one column is left to scroll
        {3, 1, 0, 1, 1},    // frozen is never below fixed
        {4, 1, 3, 1, 3},
        {4, 0, 9, 0, 3},
        {4, -2, -1, 0, 0},
    };
    for (const Case& c : cases) {
        GridFixture f(c.columns, 0);
        f.grid.SetFixedCount(c.fixed);
        f.grid.SetFrozenCount(c.frozen);
        EXPECT_EQ(f.grid.GetFixedCount(), c.wantFixed) << c.columns << " " << c.fixed;
        EXPECT_EQ(f.grid.GetFrozenCount(), c.wantFrozen) << c.columns << " " << c.frozen;
    }
    // Removing columns clamps the counts again.
    GridFixture f(4, 0);
    f.grid.SetFixedCount(2);
    f.grid.SetFrozenCount(3);
    f.grid.GetColumns()->Clear();
    EXPECT_EQ(f.grid.GetFixedCount(), 0);
    EXPECT_EQ(f.grid.GetFrozenCount(), 0);
}

TEST(GridCoreTest, RowCountsAreClampedToWhatTheRowHeightAllows) {
    GridFixture f(2, 0);
    f.grid.SetRowCount(-1);
    EXPECT_EQ(f.grid.GetRowCount(), 0);
    f.grid.SetRowCount(20000000);
    EXPECT_EQ(f.grid.GetRowCount(), 20000000);
    f.grid.SetRowHeight(200);
    EXPECT_EQ(f.grid.GetRowCount(), 0x7FFFFFFD / 200 - 2);
    f.grid.SetRowHeight(-5);
    EXPECT_EQ(f.grid.GetRowHeight(), 0);
    EXPECT_EQ(f.grid.GetMaxRowCount(), 0x7FFFFFFD);
}

TEST(GridCoreTest, AnOwnerThatAnswersNothingGetsTheColumnsPresets) {
    GridFixture f(4, 3);
    f.grid.SetFixedCount(1);
    CGridColumn& text = *f.grid.GetColumn(1);
    text.SetEditStyle(VGES_PICKLIST);
    text.SetPickList({"甲", "乙"});
    CGridColumn& check = *f.grid.GetColumn(2);
    check.SetCheckKind(VGCK_CHECKBOX);
    check.SetReadOnly(true);
    f.grid.GetColumn(3)->SetTabStop(false);

    EXPECT_FALSE(f.grid.CanFocusCell({0, 0}));  // fixed
    EXPECT_TRUE(f.grid.CanFocusCell({1, 0}));
    EXPECT_FALSE(f.grid.CanFocusCell({3, 0}));  // not a tab stop
    EXPECT_TRUE(f.grid.IsCellReadOnly({0, 1}));
    EXPECT_FALSE(f.grid.IsCellReadOnly({1, 1}));
    EXPECT_TRUE(f.grid.IsCellReadOnly({2, 1}));
    std::vector<std::string> list;
    EXPECT_EQ(f.grid.GetEditStyle({1, 2}, &list), VGES_PICKLIST);
    EXPECT_EQ(list, (std::vector<std::string>{"甲", "乙"}));
    EXPECT_EQ(f.grid.GetCheckKind({2, 0}), VGCK_NONE);  // check boxes are off
    f.grid.SetCheckBoxes(true);
    EXPECT_EQ(f.grid.GetCheckKind({2, 0}), VGCK_CHECKBOX);
    EXPECT_EQ(f.grid.GetCheckState({2, 0}), VGCS_UNCHECKED);
    EXPECT_EQ(f.grid.GetCellText({1, 0}), "");
    EXPECT_EQ(f.grid.GetCellImage({1, 0}), -1);
    EXPECT_EQ(f.grid.GetTextIndent({1, 0}).x, 6);
    EXPECT_EQ(f.grid.GetTextIndent({1, 0}).y, 2);
    EXPECT_EQ(f.grid.GetTextIndent({2, 0}).x, 2);  // beside a check box
    f.grid.m_bReadOnly = true;
    EXPECT_TRUE(f.grid.IsCellReadOnly({1, 1}));

    // Cells that are not valid are answered by the grid itself: the owner (which fails
    // on any cell outside its rows and columns) is never asked about them.
    f.grid.GetColumn(1)->SetVisible(false);
    f.owner.asked.clear();
    EXPECT_FALSE(f.grid.CanFocusCell({1, 0}));  // hidden
    EXPECT_FALSE(f.grid.CanFocusCell({9, 0}));
    EXPECT_TRUE(f.grid.IsCellReadOnly({1, 3}));
    EXPECT_EQ(f.grid.GetEditStyle({-1, 0}), VGES_SIMPLE);
    EXPECT_EQ(f.grid.GetCheckKind({2, 7}), VGCK_NONE);
    EXPECT_EQ(f.grid.GetCellText({4, 0}), "");
    EXPECT_TRUE(f.owner.asked.empty());
}

TEST(GridCoreTest, AnEmptyGridHasNoCurrentCellAndAsksNothing) {
    GridFixture f(3, 0);
    EXPECT_EQ(f.grid.GetCurrentCell(), kNoCell);
    EXPECT_EQ(f.grid.GetCurrentRow(), -1);
    f.grid.SetCurrentCell({1, 0});
    EXPECT_EQ(f.grid.GetCurrentRow(), -1);
    EXPECT_TRUE(f.owner.asked.empty());
    // Rows make a current cell; emptying and refilling a list keeps the cursor's row.
    f.grid.SetRowCount(10);
    f.grid.SetCurrentCell({1, 7});
    EXPECT_EQ(f.grid.GetCurrentCell(), (GridCell{1, 7}));
    f.grid.SetRowCount(0);
    EXPECT_EQ(f.grid.GetCurrentRow(), -1);
    f.grid.SetRowCount(10);
    EXPECT_EQ(f.grid.GetCurrentCell(), (GridCell{1, 7}));
    // Asking for (-1, -1) leaves none, and the owner hears of it.
    f.owner.asked.clear();
    f.grid.SetCurrentCell(kNoCell);
    EXPECT_EQ(f.grid.GetCurrentCell(), kNoCell);
    ASSERT_EQ(f.owner.count(VGN_ROWCHANGED), 1);
    EXPECT_EQ(f.owner.of(VGN_ROWCHANGED)[0].row, -1);
    EXPECT_EQ(f.grid.m_SelTop, -1);
}

TEST(GridCoreTest, TheOwnerHearsOfANewRowWhileTheOldOneIsStillCurrent) {
    GridFixture f(3, 10);
    f.grid.SetCurrentCell({1, 2});
    std::vector<int> currentDuringNotice;
    f.owner.answer = [&](NM_VGRID& nm) {
        if (nm.hdr.code == VGN_ROWCHANGED) currentDuringNotice.push_back(f.grid.GetCurrentRow());
    };
    f.owner.asked.clear();
    f.grid.SetCurrentCell({1, 5});
    f.grid.SetCurrentCell({2, 5});  // same row: no notice
    EXPECT_EQ(currentDuringNotice, (std::vector<int>{2}));
    ASSERT_EQ(f.owner.count(VGN_ROWCHANGED), 1);
    EXPECT_EQ(f.owner.of(VGN_ROWCHANGED)[0].row, 5);
    EXPECT_EQ(f.grid.GetCurrentRow(), 5);
}

TEST(GridCoreTest, ACursorRequestForACellItCannotTakeSelectsWhereItLands) {
    GridFixture f(3, 4);
    f.grid.SetCurrentCell({1, 2});
    // The new last row is asked for before the row count grows (as the norm page does).
    f.grid.SetCurrentCell({1, 4});
    EXPECT_EQ(f.grid.GetCurrentCell(), (GridCell{1, 3}));
    EXPECT_EQ(f.grid.m_SelTop, 3);
    EXPECT_EQ(f.grid.m_SelBottom, 3);
}

TEST(GridCoreTest, ANestedNotificationLeavesTheOuterRecordAsItWas) {
    GridFixture f(3, 10);
    std::string textSeen;
    int rowSeen = -9;
    f.owner.answer = [&](NM_VGRID& nm) {
        if (nm.hdr.code == VGN_GETDISPINFO && nm.mask == VGIF_TEXT) nm.text = join("cell ", std::to_string(nm.row));
        if (nm.hdr.code == VGN_ROWCHANGED) {
            // The owner asks the grid for a cell text while it handles the row change.
            (void)f.grid.GetCellText({1, 9});
            textSeen = nm.text;
            rowSeen = nm.row;
        }
    };
    f.grid.SetCurrentCell({1, 4});
    EXPECT_EQ(rowSeen, 4);
    EXPECT_EQ(textSeen, "");
}

TEST(GridCoreTest, GeometryAndHitTestsFollowTheFrozenColumnsAndTheScrollPosition) {
    GridFixture f(10, 100);  // 10 x 60 px columns in a 400 x 200 window, header 20
    f.grid.SetFixedCount(1);
    f.grid.SetFrozenCount(2);
    EXPECT_EQ(f.grid.GetGridRect(), (GridRect{0, 20, 400, 200}));
    EXPECT_EQ(f.grid.GetScrollPageV(), 9);
    EXPECT_EQ(f.grid.GetScrollMaxV(), 91);
    EXPECT_EQ(f.grid.GetScrollMaxH(), 200);  // 600 wide, 400 in view
    f.grid.SetScrollPosH(70);
    EXPECT_EQ(f.grid.GetColumnRect(1).left, 60);   // frozen: stays
    EXPECT_EQ(f.grid.GetColumnRect(2).left, 50);   // under the frozen columns
    EXPECT_EQ(f.grid.m_nFirstVisibleCol, 3);       // column 2 ends at 110, under them
    EXPECT_EQ(f.grid.m_nVisibleCols, 5);           // 3 .. 7
    EXPECT_EQ(f.grid.GetColumnAtPos(100), 1);
    EXPECT_EQ(f.grid.GetColumnAtPos(125), 3);
    f.grid.SetScrollPosV(30);
    EXPECT_EQ(f.grid.m_nVisibleRows, 9);
    EXPECT_EQ(f.grid.GetRowAtPos(19), -1);
    EXPECT_EQ(f.grid.GetRowAtPos(20), 30);
    EXPECT_EQ(f.grid.GetRowAtPos(199), 38);
    EXPECT_EQ(f.grid.GetCellAtPos({125, 45}), (GridCell{3, 31}));
    EXPECT_EQ(f.grid.GetCellAtPos({125, 5}), (GridCell{-1, -1}));
    f.grid.SetRowCount(32);  // the position is clamped to the new range
    EXPECT_EQ(f.grid.GetScrollPosV(), 23);
    EXPECT_EQ(f.grid.GetRowAtPos(199), 31);
    f.grid.SetRowCount(5);
    EXPECT_EQ(f.grid.GetRowAtPos(119), 4);
    EXPECT_EQ(f.grid.GetRowAtPos(120), -2);
    EXPECT_EQ(f.grid.GetCellAtPos({125, 199}), (GridCell{-1, -2}));
}

TEST(GridCoreTest, AMillionRowsAreReachedDirectlyAndCostNothingPerRow) {
    GridFixture f(12, 1000000);
    f.grid.SetCurrentCell({0, 0});
    f.owner.asked.clear();
    // The cursor jumps to the last row as one position change: the owner is asked
    // about the cells it lands on, not about the rows in between.
    f.grid.SetCurrentCell({11, 999999});
    EXPECT_EQ(f.grid.GetCurrentCell(), (GridCell{11, 999999}));
    EXPECT_EQ(f.grid.GetScrollPosV(), 999999 - 8);
    EXPECT_LT(f.owner.asked.size(), 10u);
    EXPECT_EQ(f.grid.GetRowTop(999999), 20 + 8 * 20);
    EXPECT_LT(f.grid.GetRowTop(0), -100000);
    // A scan that finds nothing stops after a bounded number of questions.
    f.owner.answer = [](NM_VGRID& nm) {
        if (nm.hdr.code == VGN_CANFOCUSCELL) nm.flag = false;
    };
    f.owner.asked.clear();
    EXPECT_EQ(f.grid.GetCursorCell({11, 999999}, VGCO_UP), (GridCell{11, 999999}));
    EXPECT_EQ(f.owner.asked.size(), std::size_t(GridControl::kScanBudget));
    f.owner.asked.clear();
    f.grid.GetCursorCell({0, 0}, VGCO_FIRSTACCEPTABLE);
    EXPECT_EQ(f.owner.asked.size(), std::size_t(GridControl::kScanBudget));
}

TEST(GridCoreTest, WheelStepsAddUpToWholeRows) {
    GridFixture f(2, 100);
    f.grid.SetScrollPosV(50);
    for (int i = 0; i < 3; ++i) f.grid.Wheel(-15);  // 45 units x 3 lines: one row
    EXPECT_EQ(f.grid.GetScrollPosV(), 51);
    f.grid.Wheel(-120);
    EXPECT_EQ(f.grid.GetScrollPosV(), 54);
    f.grid.Wheel(240);
    EXPECT_EQ(f.grid.GetScrollPosV(), 48);
    f.grid.m_nWheelLines = -1;  // a page per notch
    f.grid.Wheel(-120);
    EXPECT_EQ(f.grid.GetScrollPosV(), 91);  // 148, clamped to the last page
}

TEST(GridCoreTest, SettingAValueItAlreadyHasRepaintsNothing) {
    GridFixture f(3, 5);
    f.grid.SetFixedCount(1);
    f.grid.SetCheckBoxes(true);
    f.grid.GetColumn(1)->SetWidth(90);
    f.view.invalidations = 0;
    f.owner.asked.clear();
    f.grid.SetFixedCount(1);
    f.grid.SetCheckBoxes(true);
    f.grid.SetRowCount(5);
    f.grid.SetRowHeight(20);
    f.grid.GetColumn(1)->SetWidth(90);
    f.grid.GetColumn(1)->SetReadOnly(false);
    f.grid.GetHeader()->SetSectionHeight(20);
    EXPECT_EQ(f.view.invalidations, 0);
    EXPECT_TRUE(f.owner.asked.empty());
    // AddColumn clamps the width to the column's maximum.
    EXPECT_EQ(f.grid.GetColumn(f.grid.AddColumn("W", 20000, kAlignLeft))->GetWidth(), 10000);
}

// ---------------------------------------------------------------- the header and the mouse

TEST(GridCoreTest, DraggingADividerSizesTheColumnWithinItsLimits) {
    GridFixture f(3, 5);
    f.grid.GetColumn(1)->SetMinWidth(30);
    f.grid.LButtonDown({120, 10}, {});
    EXPECT_TRUE(f.grid.IsSizing());
    f.grid.MouseMove({150, 10}, true);
    EXPECT_TRUE(f.grid.HasSizingLine());
    EXPECT_EQ(f.grid.GetSizingLineRect().left, 150);
    EXPECT_EQ(f.grid.GetColumn(1)->GetWidth(), 60);  // not before the release
    f.grid.MouseMove({40, 10}, true);                 // below the minimum
    EXPECT_EQ(f.grid.GetSizingLineRect().left, 90);
    f.grid.LButtonUp({40, 10});
    ASSERT_EQ(f.owner.count(VGN_COLUMNRESIZED), 1);
    EXPECT_EQ(f.owner.of(VGN_COLUMNRESIZED)[0].col, 1);
    EXPECT_EQ(f.owner.of(VGN_COLUMNRESIZED)[0].row, 30);
    EXPECT_EQ(f.grid.GetColumn(1)->GetWidth(), 30);
    EXPECT_EQ(f.grid.GetHeader()->GetSections()->GetItem(2)->GetBounds().left, 90);
    // A press and release without moving changes nothing.
    f.owner.asked.clear();
    f.grid.LButtonDown({90, 10}, {});
    f.grid.LButtonUp({90, 10});
    EXPECT_EQ(f.owner.count(VGN_COLUMNRESIZED), 0);
    EXPECT_EQ(f.grid.GetColumn(1)->GetWidth(), 30);
}

TEST(GridCoreTest, ADividerDoubleClickFitsTheTextsOfTheRowsInView) {
    GridFixture f(3, 50);
    f.owner.answer = [](NM_VGRID& nm) {
        if (nm.hdr.code == VGN_GETDISPINFO && nm.mask == VGIF_TEXT && nm.col == 1)
            nm.text = std::string(std::size_t(nm.row % 10 + 1), 'x');  // 9 rows in view: up to 9 characters
    };
    f.grid.LButtonDblClk({120, 10}, {});
    ASSERT_EQ(f.owner.count(VGN_COLUMNRESIZED), 1);
    EXPECT_EQ(f.grid.GetColumn(1)->GetWidth(), 6 + 63 + 6 + 1);  // indent, text, margin, grid line
    // Only rows in view were asked.
    for (const Asked& a : f.owner.of(VGN_GETDISPINFO)) EXPECT_LT(a.row, 9);
    // Without rows in view the width stays.
    GridFixture empty(3, 0);
    empty.grid.LButtonDblClk({60, 10}, {});
    EXPECT_EQ(empty.grid.GetColumn(0)->GetWidth(), 60);
}

TEST(GridCoreTest, AFlatHeaderReportsAClickAtOnceAndARaisedOneOnARelease) {
    GridFixture f(3, 5);
    f.grid.LButtonDown({30, 10}, {});
    ASSERT_EQ(f.owner.count(VGN_HEADERCLICK), 1);

    GridFixture raised(3, 5);
    raised.grid.GetHeader()->m_bFlat = false;
    CGridHeaderSection* pressed = nullptr;
    raised.owner.answer = [&](NM_VGRID& nm) {
        if (nm.hdr.code == VGN_HEADERCLICK) pressed = nm.pSection;
    };
    raised.grid.LButtonDown({30, 10}, {});
    EXPECT_EQ(raised.owner.count(VGN_HEADERCLICKING), 1);
    EXPECT_NE(raised.grid.GetPressedSection(), nullptr);
    raised.grid.MouseMove({90, 10}, true);  // leaves the section
    EXPECT_EQ(raised.grid.GetPressedSection(), nullptr);
    raised.grid.LButtonUp({90, 10});
    EXPECT_EQ(raised.owner.count(VGN_HEADERCLICK), 0);
    raised.grid.LButtonDown({30, 10}, {});
    raised.grid.LButtonUp({30, 10});
    ASSERT_EQ(raised.owner.count(VGN_HEADERCLICK), 1);
    EXPECT_EQ(pressed, raised.grid.GetHeader()->GetSections()->GetItem(0));
    // An owner that answers no to the clicking question gets no click.
    raised.owner.answer = [](NM_VGRID& nm) {
        if (nm.hdr.code == VGN_HEADERCLICKING) nm.flag = false;
    };
    raised.owner.asked.clear();
    raised.grid.LButtonDown({30, 10}, {});
    raised.grid.LButtonUp({30, 10});
    EXPECT_EQ(raised.owner.count(VGN_HEADERCLICK), 0);
}

TEST(GridCoreTest, DraggingTheFrozenEdgeSetsTheFrozenCount) {
    GridFixture f(6, 5);
    f.grid.SetFixedCount(1);
    f.grid.LButtonDown({61, 100}, {});
    EXPECT_TRUE(f.grid.IsFrozenDragging());
    f.grid.MouseMove({200, 100}, true);  // over column 3
    EXPECT_EQ(f.grid.GetFrozenCount(), 4);
    f.grid.MouseMove({10, 100}, true);  // never below the fixed columns
    EXPECT_EQ(f.grid.GetFrozenCount(), 1);
    f.grid.MouseMove({130, 100}, true);
    f.grid.LButtonUp({130, 100});
    ASSERT_EQ(f.owner.count(VGN_FROZENRESIZED), 1);
    EXPECT_EQ(f.owner.of(VGN_FROZENRESIZED)[0].col, 3);
    EXPECT_FALSE(f.grid.IsFrozenDragging());
}

TEST(GridCoreTest, ATitleTipShowsOnlyForACutText) {
    GridFixture f(3, 5);
    f.owner.answer = [](NM_VGRID& nm) {
        if (nm.hdr.code == VGN_GETDISPINFO && nm.mask == VGIF_TEXT) nm.text = nm.col == 0 ? "123456" : "1234567";
    };
    // 60 px less the grid line and 6 + 6 of margins leaves 47: six characters fit, seven
    // do not.
    f.grid.MouseMove({30, 30}, false);
    EXPECT_TRUE(f.view.tips.empty());
    f.grid.MouseMove({90, 30}, false);
    ASSERT_EQ(f.view.tips.size(), 1u);
    EXPECT_EQ(f.view.tips[0].text, "1234567");
    EXPECT_EQ(f.view.tips[0].rect, (GridRect{60, 20, 121, 40}));
    EXPECT_EQ(f.view.tips[0].hover, (GridRect{60, 20, 122, 40}));
    // A header caption wider than its section shows in a tip too.
    f.grid.GetHeader()->GetSections()->GetItem(2)->SetCaption("一二三四五六七");
    f.grid.MouseMove({150, 10}, false);
    ASSERT_EQ(f.view.tips.size(), 2u);
    EXPECT_EQ(f.view.tips[1].text, "一二三四五六七");
    f.grid.m_bShowTitleTips = false;
    f.grid.MouseMove({90, 30}, false);
    EXPECT_EQ(f.view.tips.size(), 2u);
}

}  // namespace
}  // namespace lumo::grid::test
