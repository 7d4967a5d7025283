/*
 * Checks how a row of buttons is laid out in a given client width, using numbers alone and no
 * window. Buttons share the width equally up to a maximum, and once they reach the minimum the
 * surplus ones are hidden behind a drop button. Each test sets the client width first and then
 * adds or removes buttons, reading back width, visibility and the active index.
 */
#include <gtest/gtest.h>

#include "shell/SwitcherLayout.h"

namespace lumo::shell {
namespace {

int visibleCount(const SwitcherLayout& layout) {
    int n = 0;
    for (int i = 0; i < layout.count(); ++i) n += layout.button(i).visible ? 1 : 0;
    return n;
}

TEST(SwitcherLayoutTest, WithoutButtonsNothingDividesByZero) {
    SwitcherLayout layout;
    layout.setClientWidth(800);
    layout.setClientWidth(0);
    // With no buttons there is no index 0, so the call must do nothing and leave active at -1.
    layout.remove(0);
    layout.relayout(80);
    EXPECT_EQ(layout.count(), 0);
    EXPECT_FALSE(layout.dropButtonVisible());
    EXPECT_EQ(layout.active(), -1);

    layout.setClientWidth(800);
    layout.add();
    layout.remove(0);  // the last button goes
    EXPECT_EQ(layout.count(), 0);
    // Once the row is empty the width is back at the maximum, not at a value left from the last
    // division.
    EXPECT_EQ(layout.width(), SwitcherLayout::kMaxWidth);
    EXPECT_FALSE(layout.dropButtonVisible());
}

TEST(SwitcherLayoutTest, ButtonsNarrowDownTo60ThenHideBehindTheDropButton) {
    SwitcherLayout layout;
    layout.setClientWidth(500);
    struct Step {
        int count;
        int width;
        int visible;
        bool drop;
    };
    // 500 pixels: four buttons of 110 fit; then the width shrinks to what fits, down to
    // 60 for eight buttons ((500 - 12) / 8 - 1); from the 9th on, new buttons wait behind
    // the drop button.
    const Step steps[] = {{1, 110, 1, false}, {4, 110, 4, false}, {5, 96, 5, false},
                          {7, 68, 7, false},  {8, 60, 8, false},  {10, 60, 8, true}};
    int added = 0;
    for (const Step& s : steps) {
        while (added < s.count) {
            EXPECT_EQ(layout.add(), added);
            ++added;
        }
        // For five buttons (500 - 12) / 5 is 97, less one pixel of gap 96. Four would get 121 and
        // are held at 110.
        EXPECT_EQ(layout.width(), s.width) << s.count << " buttons";
        EXPECT_EQ(visibleCount(layout), s.visible) << s.count << " buttons";
        // The visible buttons are an unbroken run from index 0, so the first hidden index equals
        // their number, also when none is hidden.
        EXPECT_EQ(layout.firstHidden(), s.visible) << s.count << " buttons";
        EXPECT_EQ(layout.dropButtonVisible(), s.drop) << s.count << " buttons";
        // A new button becomes active even when it is hidden: of ten buttons number 9 is active
        // while 0 to 7 show.
        EXPECT_EQ(layout.active(), s.count - 1);
    }
    for (int i = 1; i < layout.firstHidden(); ++i)
        EXPECT_EQ(layout.button(i).x, layout.button(i - 1).x + layout.width() + 1);

    // Closing windows widens the buttons again, up to 110.
    while (layout.count() > 2) layout.remove(0);
    EXPECT_EQ(layout.width(), 110);
    EXPECT_EQ(visibleCount(layout), 2);
    EXPECT_FALSE(layout.dropButtonVisible());
}

TEST(SwitcherLayoutTest, RemovingKeepsTheActiveButton) {
    SwitcherLayout layout;
    layout.setClientWidth(800);
    for (int i = 0; i < 4; ++i) layout.add();
    layout.setActive(2);
    layout.remove(0);
    EXPECT_EQ(layout.active(), 1);  // the same window, one place further left
    layout.remove(1);
    EXPECT_EQ(layout.active(), -1);  // the active one went
    // Two buttons are left, so 9 is out of range and active stays as it was.
    layout.setActive(9);
    EXPECT_EQ(layout.active(), -1);
}

TEST(SwitcherLayoutTest, AWiderBarShowsTheHiddenButtons) {
    SwitcherLayout layout;
    // Six buttons in 300 pixels would get (300 - 12) / 6 - 1 = 47 each, below the minimum of 60,
    // so some must hide.
    layout.setClientWidth(300);
    for (int i = 0; i < 6; ++i) layout.add();
    EXPECT_TRUE(layout.dropButtonVisible());
    EXPECT_LT(visibleCount(layout), 6);
    layout.setClientWidth(1000);
    EXPECT_EQ(visibleCount(layout), 6);
    EXPECT_EQ(layout.width(), 110);
    EXPECT_FALSE(layout.dropButtonVisible());
}

}  // namespace
}  // namespace lumo::shell
