// Where the cursor goes: the fourteen directions, bringing a cell into view, the keys and
// the mouse on cells, without a window.
#include <gtest/gtest.h>

#include "grid/tests/GridCoreFakes.h"

namespace lumo::grid::test {
namespace {

// Six columns and five rows: column 0 is fixed, column 2 no tab stop, column 4 hidden;
// three rows are in view (a page of two).
struct SixByFive : GridFixture {
    SixByFive() : GridFixture(6, 5) {
        view.client = {0, 0, 400, 80};
        grid.SizeChanged();
        grid.SetFixedCount(1);
        grid.GetColumn(2)->SetTabStop(false);
        grid.GetColumn(4)->SetVisible(false);
        grid.SetCurrentCell({3, 2});
        owner.asked.clear();
    }
};

TEST(GridCursorTest, TheFourteenDirections) {
    struct Case {
        GridCell from;
        int direction;
        GridCell to;
    };
    const Case cases[] = {
        {{3, 2}, VGCO_LEFT, {1, 2}},          // over the column that is no tab stop
        {{1, 2}, VGCO_LEFT, {1, 2}},          // nothing left of it but the fixed column
        {{3, 2}, VGCO_RIGHT, {5, 2}},         // over the hidden column
        {{5, 2}, VGCO_RIGHT, {5, 2}},
        {{3, 2}, VGCO_UP, {3, 1}},
        {{3, 0}, VGCO_UP, {3, 0}},
        {{3, 2}, VGCO_DOWN, {3, 3}},
        {{3, 4}, VGCO_DOWN, {3, 4}},
        {{3, 4}, VGCO_PAGEUP, {3, 2}},        // a page is the rows in view less one
        {{3, 1}, VGCO_PAGEUP, {3, 0}},        // not above row 0
        {{3, 0}, VGCO_PAGEDOWN, {3, 2}},
        {{3, 3}, VGCO_PAGEDOWN, {3, 4}},      // not below the last row
        {{5, 3}, VGCO_ROWSTART, {1, 3}},
        {{1, 3}, VGCO_ROWEND, {5, 3}},
        {{3, 2}, VGCO_FIRSTCELL, {1, 0}},
        {{3, 2}, VGCO_LASTCELL, {5, 4}},
        {{3, 3}, VGCO_NEAREST, {3, 3}},
        {{2, 2}, VGCO_NEAREST, {3, 2}},       // towards the cursor's column
        {{4, 1}, VGCO_NEAREST, {3, 1}},
        {{9, 9}, VGCO_NEAREST, {3, 2}},       // nothing on the way: the cursor's cell
        {{3, 3}, VGCO_FIRSTACCEPTABLE, {1, 0}},
        {{3, 2}, VGCO_NEXT, {5, 2}},
        {{5, 2}, VGCO_NEXT, {1, 3}},
        {{5, 4}, VGCO_NEXT, {3, 2}},          // none after the last: the cursor's cell
        {{3, 2}, VGCO_PREV, {1, 2}},
        {{1, 2}, VGCO_PREV, {5, 1}},
        {{1, 0}, VGCO_PREV, {1, 0}},          // none before the first: the cell itself
    };
    SixByFive f;
    for (const Case& c : cases) {
        EXPECT_EQ(f.grid.GetCursorCell(c.from, c.direction), c.to)
            << "from (" << c.from.col << ", " << c.from.row << ") direction " << c.direction;
    }
    // The owner was asked about cells only, and never about the hidden column.
    for (const Asked& a : f.owner.of(VGN_CANFOCUSCELL)) EXPECT_NE(a.col, 4);
}

TEST(GridCursorTest, SettingTheCurrentRowKeepsTheColumn) {
    SixByFive f;
    f.grid.SetCurrentRow(4);
    EXPECT_EQ(f.grid.GetCurrentCell(), (GridCell{3, 4}));
    f.grid.SetCurrentRow(5);  // past the rows: no current cell
    EXPECT_EQ(f.grid.GetCurrentCell(), kNoCell);
    f.grid.SetCurrentRow(0);  // no column to keep: the first after the fixed one
    EXPECT_EQ(f.grid.GetCurrentCell(), (GridCell{1, 0}));
    f.grid.SetCurrentRow(-1);
    EXPECT_EQ(f.grid.GetCurrentCell(), kNoCell);
}

TEST(GridCursorTest, ARowWithoutAnyAcceptableCellFallsBackToItsEnds) {
    SixByFive f;
    f.owner.answer = [](NM_VGRID& nm) {
        if (nm.hdr.code == VGN_CANFOCUSCELL && nm.row == 4) nm.flag = false;
    };
    EXPECT_EQ(f.grid.GetCursorCell({3, 4}, VGCO_ROWSTART), (GridCell{1, 4}));
    EXPECT_EQ(f.grid.GetCursorCell({3, 4}, VGCO_ROWEND), (GridCell{5, 4}));
    EXPECT_EQ(f.grid.GetCursorCell({3, 3}, VGCO_DOWN), (GridCell{3, 3}));
    // In row selection NEXT goes to the next row.
    f.grid.SetRowSelect(true);
    EXPECT_EQ(f.grid.GetCursorCell({3, 2}, VGCO_NEXT), (GridCell{1, 3}));
}

TEST(GridCursorTest, BringingACellIntoViewScrollsByWholeRowsAndColumns) {
    struct Case {
        int firstRow;
        int row;
        int wantFirst;
    };
    // 95 pixels of cells hold four whole rows and part of a fifth.
    const Case cases[] = {
        {0, 3, 0},    // in view
        {0, 4, 1},    // partly in view: the last whole row
        {0, 10, 7},
        {7, 3, 3},    // above: at the top
        {7, 99, 96},  // the last row, at the bottom
    };
    for (const Case& c : cases) {
        GridFixture f(8, 100);
        f.view.client = {0, 0, 300, 115};
        f.grid.SizeChanged();
        f.grid.SetScrollPosV(c.firstRow);
        f.grid.MakeCellVisible({1, c.row}, false);
        EXPECT_EQ(f.grid.GetScrollPosV(), c.wantFirst) << c.firstRow << " " << c.row;
    }
    GridFixture f(8, 100);  // 480 pixels of columns in 400
    f.grid.SetFrozenCount(1);
    f.grid.MakeCellVisible({7, 0}, false);
    EXPECT_EQ(f.grid.GetScrollPosH(), 80);
    f.grid.MakeCellVisible({1, 0}, false);  // behind the frozen column: its left edge after it
    EXPECT_EQ(f.grid.GetScrollPosH(), 0);
    f.grid.SetRowSelect(true);  // rows are not scrolled sideways to
    f.grid.MakeCellVisible({7, 0}, false);
    EXPECT_EQ(f.grid.GetScrollPosH(), 0);
}

// A current cell scrolled out of sight (by the wheel or the scroll bars) is edited where the
// person sees it: typing onto it, a character or an input method's first text, brings it
// into view first.
TEST(GridCursorTest, TypingOntoACellOutOfSightBringsItIntoView) {
    struct Case {
        GridCell cell;
        int firstRow;
        int wantFirstRow;
        int wantScrollH;
    };
    // Four whole rows in view, 480 pixels of columns in 300.
    const Case cases[] = {
        {{1, 2}, 40, 2, 0},      // above: at the top
        {{1, 60}, 0, 57, 0},     // below: at the bottom
        {{7, 20}, 20, 20, 180},  // to the right
    };
    for (const bool composing : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (composing ? "composing " : "typing ") << c.cell.col << "," << c.cell.row);
            GridFixture f(8, 100);
            f.view.client = {0, 0, 300, 115};
            f.grid.SizeChanged();
            f.grid.SetAllowEdit(true);
            f.grid.SetCurrentCell(c.cell);
            f.grid.SetScrollPosV(c.firstRow);
            f.grid.SetScrollPosH(0);
            // (This view has no editor to show the composition in.)
            if (composing)
                f.grid.StartComposing();
            else
                EXPECT_TRUE(f.grid.Char("a"));
            EXPECT_EQ(f.grid.GetScrollPosV(), c.wantFirstRow);
            EXPECT_EQ(f.grid.GetScrollPosH(), c.wantScrollH);
            EXPECT_TRUE(f.grid.IsEditing());
        }
    }
}

TEST(GridCursorTest, KeysMoveTheCursorAndCollapseTheSelection) {
    SixByFive f;
    f.grid.SetSelection({1, 0}, {5, 4});
    EXPECT_TRUE(f.grid.KeyDown(GridKey::Right, {}));
    EXPECT_EQ(f.grid.GetCurrentCell(), (GridCell{5, 2}));
    EXPECT_EQ(f.grid.m_SelTop, 2);
    EXPECT_EQ(f.grid.m_SelLeft, 5);
    f.grid.KeyDown(GridKey::Home, {false, true});
    EXPECT_EQ(f.grid.GetCurrentCell(), (GridCell{1, 0}));
    f.grid.KeyDown(GridKey::End, {false, true});
    EXPECT_EQ(f.grid.GetCurrentCell(), (GridCell{5, 4}));
    EXPECT_EQ(f.grid.GetScrollPosV(), 2);
    f.grid.KeyDown(GridKey::PageUp, {});
    EXPECT_EQ(f.grid.GetCurrentCell(), (GridCell{5, 2}));
    // Tab does nothing by default; with the option it goes on in reading order.
    EXPECT_FALSE(f.grid.KeyDown(GridKey::Tab, {}));
    f.grid.m_nOptions |= VGO_TAB;
    f.grid.KeyDown(GridKey::Tab, {});
    EXPECT_EQ(f.grid.GetCurrentCell(), (GridCell{1, 3}));
    // Without a visible cursor the arrows scroll.
    f.grid.SetAllowSelect(false);
    f.grid.SetScrollPosV(1);
    f.grid.KeyDown(GridKey::Up, {});
    EXPECT_EQ(f.grid.GetScrollPosV(), 0);
}

TEST(GridCursorTest, SpaceOnAReadOnlyCheckCellTogglesIt) {
    SixByFive f;
    f.grid.SetCheckBoxes(true);
    f.grid.GetColumn(3)->SetCheckKind(VGCK_CHECKBOX);
    f.grid.GetColumn(3)->SetReadOnly(true);
    f.grid.KeyDown(GridKey::Space, {});
    ASSERT_EQ(f.owner.count(VGN_CHECKCLICK), 1);
    EXPECT_EQ(f.owner.of(VGN_CHECKCLICK)[0].col, 3);
    f.grid.GetColumn(3)->SetReadOnly(false);
    f.grid.KeyDown(GridKey::Space, {});
    EXPECT_EQ(f.owner.count(VGN_CHECKCLICK), 1);
}

TEST(GridCursorTest, ClicksSelectCellsAndRowHeaderClicksWholeRows) {
    GridFixture f(5, 20);
    f.grid.SetFixedCount(1);
    f.grid.SetCurrentCell({2, 1});
    const auto at = [&](GridCell c) {
        const GridRect r = f.grid.GetCellRect(c);
        return GridPoint{r.left + 5, r.top + 5};
    };
    f.grid.LButtonDown(at({3, 4}), {});
    f.grid.LButtonUp(at({3, 4}));
    EXPECT_EQ(f.grid.GetCurrentCell(), (GridCell{3, 4}));
    f.grid.LButtonDown(at({1, 6}), {true, false});  // Shift grows the selection from the anchor
    f.grid.LButtonUp(at({1, 6}));
    EXPECT_EQ((std::vector<int>{f.grid.m_SelTop, f.grid.m_SelLeft, f.grid.m_SelBottom, f.grid.m_SelRight}),
              (std::vector<int>{4, 1, 6, 3}));
    // Dragging with the button down moves the selection's end.
    f.grid.LButtonDown(at({1, 2}), {});
    f.grid.MouseMove(at({2, 5}), true);
    f.grid.LButtonUp(at({2, 5}));
    EXPECT_EQ((std::vector<int>{f.grid.m_SelTop, f.grid.m_SelLeft, f.grid.m_SelBottom, f.grid.m_SelRight}),
              (std::vector<int>{2, 1, 5, 2}));
    // A click on the fixed column puts the cursor in its column of that row and selects
    // the whole row; a second click into that row arms a drag instead.
    f.grid.LButtonDown(at({0, 7}), {});
    f.grid.LButtonUp(at({0, 7}));
    EXPECT_EQ(f.grid.GetCurrentCell(), (GridCell{1, 7}));
    EXPECT_TRUE(f.grid.IsRowHeaderMode());
    EXPECT_EQ((std::vector<int>{f.grid.m_SelTop, f.grid.m_SelLeft, f.grid.m_SelBottom, f.grid.m_SelRight}),
              (std::vector<int>{7, 1, 7, 4}));
    f.owner.asked.clear();
    f.grid.LButtonDown(at({0, 7}), {});
    f.grid.MouseMove(at({0, 9}), true);  // without a window to drag from nothing runs...
    f.grid.LButtonUp(at({0, 9}));
    EXPECT_EQ(f.grid.m_SelBottom, 7);  // ... and the selection stays
    // A right click tells the owner of the cursor's cell.
    f.grid.RButtonDown(at({3, 3}));
    ASSERT_EQ(f.owner.count(VGN_RCLICK), 1);
    EXPECT_EQ(f.owner.of(VGN_RCLICK)[0].row, 7);
}

TEST(GridCursorTest, ACheckClickTogglesTheClickedCellOnlyWhenTheCursorReachedIt) {
    GridFixture f(4, 5);
    f.grid.SetCheckBoxes(true);
    f.grid.GetColumn(1)->SetCheckKind(VGCK_CHECKBOX);
    f.grid.GetColumn(2)->SetCheckKind(VGCK_CHECKBOX);
    f.grid.GetColumn(2)->SetReadOnly(true);
    f.grid.SetCurrentCell({0, 0});
    const GridRect editable = f.grid.GetCellRect({1, 2});
    f.grid.LButtonDown({editable.left + 5, editable.top + 5}, {});  // on its box
    f.grid.LButtonUp({editable.left + 5, editable.top + 5});
    f.grid.LButtonDown({editable.right - 5, editable.top + 5}, {});  // beside its box: nothing
    f.grid.LButtonUp({editable.right - 5, editable.top + 5});
    const GridRect readOnly = f.grid.GetCellRect({2, 3});
    f.grid.LButtonDown({readOnly.right - 5, readOnly.top + 5}, {});  // anywhere in a read-only check cell
    f.grid.LButtonUp({readOnly.right - 5, readOnly.top + 5});
    std::vector<GridCell> clicked;
    for (const Asked& a : f.owner.of(VGN_CHECKCLICK)) clicked.push_back({a.col, a.row});
    EXPECT_EQ(clicked, (std::vector<GridCell>{{1, 2}, {2, 3}}));
    // A cell the cursor may not take is not toggled.
    f.owner.answer = [](NM_VGRID& nm) {
        if (nm.hdr.code == VGN_CANFOCUSCELL && nm.row == 4) nm.flag = false;
    };
    f.owner.asked.clear();
    const GridRect refused = f.grid.GetCellRect({2, 4});
    f.grid.LButtonDown({refused.left + 5, refused.top + 5}, {});
    EXPECT_EQ(f.owner.count(VGN_CHECKCLICK), 0);
}

TEST(GridCursorTest, TheScrollTimerScrollsAndExtendsTheSelectionWhileThePointerIsBelow) {
    GridFixture f(3, 100);
    f.grid.SetCurrentCell({1, 0});
    const GridRect cell = f.grid.GetCellRect({1, 2});
    f.grid.LButtonDown({cell.left + 5, cell.top + 5}, {});
    f.view.pointer = {cell.left + 5, 250};  // below the window
    f.grid.ScrollTimer();
    f.grid.ScrollTimer();
    EXPECT_EQ(f.grid.GetScrollPosV(), 2);
    EXPECT_EQ(f.grid.m_SelTop, 2);
    EXPECT_EQ(f.grid.m_SelBottom, 10);  // the last row in view
    f.grid.LButtonUp({cell.left + 5, 250});
    f.grid.ScrollTimer();
    EXPECT_EQ(f.grid.GetScrollPosV(), 2);
}

TEST(GridCursorTest, AnAutomaticRowHeightFitsTheTallestThingARowShows) {
    GridFixture f(3, 10);
    f.grid.SetAutoRowHeight(true);
    EXPECT_EQ(f.grid.GetRowHeight(), 14 + 2);  // the line and the top indent
    f.grid.SetCheckBoxes(true);
    EXPECT_EQ(f.grid.GetRowHeight(), 16 + 1);  // a check box and the horizontal line
    f.grid.SetFixedCount(1);
    f.grid.GetFixed().m_bGridColor = false;  // fixed cells drawn as buttons
    f.grid.SetCheckBoxes(false);
    f.grid.SetCheckBoxes(true);
    EXPECT_EQ(f.grid.GetRowHeight(), 16 + 3);
}

TEST(GridCursorTest, ADragOverTheGridMarksTheDropRowAndScrollsAtTheEdges) {
    FakeView view;
    RecordingOwner owner;
    auto grid = std::make_shared<GridControl>(&view);
    view.theOwner = &owner;
    for (int c = 0; c < 3; ++c) grid->AddColumn("", 60, kAlignLeft);
    grid->SetRowHeight(20);
    grid->GetHeader()->SetSectionHeight(20);
    grid->SetRowCount(50);
    grid->SetSelection({0, 2}, {2, 3});
    std::vector<GridRect> marks;
    std::vector<GridDropEffect> effects;
    std::vector<int> positions;
    owner.answer = [&](NM_VGRID& nm) {
        if (nm.hdr.code != VGN_BEGINDRAG) return;
        EXPECT_EQ(GridControl::GetDragSource(), grid);
        grid->DragEnter({30, 70}, false);
        effects.push_back(grid->DragOver({30, 70}, false));  // over row 2, its own selection
        effects.push_back(grid->DragOver({30, 130}, false));  // over row 5
        marks.push_back(grid->GetDropMarkRect());
        effects.push_back(grid->DragOver({30, 195}, false));  // at the bottom edge: scrolls
        positions.push_back(grid->GetScrollPosV());
        effects.push_back(grid->DragOver({30, 10}, false));   // over the header: no row
        positions.push_back(grid->GetScrollPosV());
        marks.push_back(grid->GetDropMarkRect());
    };
    grid->BeginDrag();
    EXPECT_EQ(effects, (std::vector<GridDropEffect>{GridDropEffect::None, GridDropEffect::Move, GridDropEffect::Move,
                                                    GridDropEffect::None}));
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0], (GridRect{0, 119, 400, 122}));  // along the top of row 5
    EXPECT_TRUE(marks[1].isEmpty());
    EXPECT_EQ(positions, (std::vector<int>{1, 0}));  // one line down at the edge, one up over the header
    EXPECT_EQ(owner.count(VGN_BEGINDRAG), 1);
    EXPECT_EQ(GridControl::GetDragSource(), nullptr);
    EXPECT_FALSE(grid->IsDragging());
}

}  // namespace
}  // namespace lumo::grid::test
