// The tab groups: which commands are offered when, and where the windows go.
#include <gtest/gtest.h>

#include "fw/TabGroups.h"

namespace fw {
namespace {

using Split = TabGroups::Split;

// Windows are known by address only.
int a = 0, b = 1, c = 2;

std::vector<std::vector<TabGroups::Window>> groupsOf(const TabGroups& g) {
    std::vector<std::vector<TabGroups::Window>> out;
    for (std::size_t i = 0; i < g.groupCount(); ++i) out.push_back(g.windows(i));
    return out;
}

TEST(TabGroups, ASingleWindowCannotBeSplitOffNorMerged) {
    TabGroups g;
    EXPECT_FALSE(g.canSplit(Split::SideBySide));
    g.add(&a);
    EXPECT_FALSE(g.canSplit(Split::SideBySide));
    EXPECT_FALSE(g.canSplit(Split::Stacked));
    EXPECT_FALSE(g.canMoveToPrevious());
    EXPECT_FALSE(g.canMoveToNext());
    EXPECT_FALSE(g.splitActive(Split::SideBySide));
    EXPECT_EQ(g.groupCount(), 1u);
}

TEST(TabGroups, SplitThenMergeBringsTheWindowBack) {
    TabGroups g;
    g.add(&a);
    g.add(&b);
    EXPECT_EQ(g.activeWindow(), &b);
    ASSERT_TRUE(g.canSplit(Split::SideBySide));
    ASSERT_TRUE(g.splitActive(Split::SideBySide));
    EXPECT_EQ(groupsOf(g), (std::vector<std::vector<TabGroups::Window>>{{&a}, {&b}}));
    EXPECT_EQ(g.split(), Split::SideBySide);
    EXPECT_EQ(g.activeGroup(), 1);
    EXPECT_EQ(g.activeWindow(), &b);
    // Each group holds one window now: neither can be split again, and the groups stand
    // side by side, so not one above the other either.
    EXPECT_FALSE(g.canSplit(Split::SideBySide));
    EXPECT_FALSE(g.canSplit(Split::Stacked));
    EXPECT_TRUE(g.canMoveToPrevious());
    EXPECT_FALSE(g.canMoveToNext());

    ASSERT_TRUE(g.moveToPrevious());
    EXPECT_EQ(groupsOf(g), (std::vector<std::vector<TabGroups::Window>>{{&a, &b}}));
    EXPECT_EQ(g.split(), Split::None);
    EXPECT_EQ(g.activeWindow(), &b);
    EXPECT_TRUE(g.canSplit(Split::Stacked)) << "with one group again, either way is open";
}

TEST(TabGroups, GroupsStandOneWayAndANewWindowJoinsTheActiveGroup) {
    TabGroups g;
    g.add(&a);
    g.add(&b);
    ASSERT_TRUE(g.splitActive(Split::Stacked));
    g.add(&c);  // into the active (second) group
    EXPECT_EQ(groupsOf(g), (std::vector<std::vector<TabGroups::Window>>{{&a}, {&b, &c}}));
    EXPECT_FALSE(g.canSplit(Split::SideBySide));
    EXPECT_TRUE(g.canSplit(Split::Stacked));
    // A window chosen in the first group makes it the active one: the next group is open.
    g.activate(&a);
    EXPECT_EQ(g.activeGroup(), 0);
    EXPECT_FALSE(g.canMoveToPrevious());
    ASSERT_TRUE(g.moveToNext());
    EXPECT_EQ(groupsOf(g), (std::vector<std::vector<TabGroups::Window>>{{&b, &c, &a}}));
    EXPECT_EQ(g.activeGroup(), 0);
    EXPECT_EQ(g.activeWindow(), &a);
}

TEST(TabGroups, AClosedWindowLeavesItsGroupAndAnEmptyGroupGoes) {
    TabGroups g;
    g.add(&a);
    g.add(&b);
    g.add(&c);
    ASSERT_TRUE(g.splitActive(Split::SideBySide));  // c on its own
    g.activate(&a);
    g.remove(&a);  // b, the tab beside it, is current in the first group
    EXPECT_EQ(g.current(0), &b);
    EXPECT_EQ(g.activeWindow(), &b);
    g.activate(&c);
    g.remove(&c);  // the second group goes; the first becomes active
    EXPECT_EQ(g.groupCount(), 1u);
    EXPECT_EQ(g.activeGroup(), 0);
    EXPECT_EQ(g.activeWindow(), &b);
    EXPECT_EQ(g.split(), Split::None);
    g.remove(&b);
    EXPECT_EQ(g.groupCount(), 0u);
    EXPECT_EQ(g.activeWindow(), nullptr);
    g.remove(&b);  // not there any more: nothing happens
    EXPECT_EQ(g.activeGroup(), -1);
}

}  // namespace
}  // namespace fw
