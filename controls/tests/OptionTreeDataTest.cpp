#include <gtest/gtest.h>

#include "model/Text.h"
#include "controls/OptionTreeData.h"

namespace lumo {
namespace {

// Bitmaps 1 to 9 exist.
COptionTreeData::BitmapLoader someBitmaps() {
    return [](int id) { return id >= 1 && id <= 9; };
}

// The layout as text: each node's depth in the tree, its text and its kind.
std::string describe(const OptionTreeLayout& layout) {
    std::string out;
    for (int n = 0; n < layout.count(); ++n) {
        int level = 0;
        for (int p = layout.parent(n); p != OptionTreeLayout::kRoot; p = layout.parent(p)) ++level;
        out += std::string(level, '.') + std::string(OptionTreeLayout::displayText(layout.item(n).text)) + ":" +
               std::to_string(layout.item(n).kind) + " ";
    }
    return out;
}

TEST(OptionTreeDataTest, PlacesItemsByTheirTabs) {
    COptionTreeData data;
    for (const char* text : {"\tfirst indented", "a", "\tb", "\t\t\tc (three tabs)", "\td", "e", "\t\tf", "\tg"})
        data.AddItem("", text, 0, 0, 0, 0, OPTION_ENABLED_FIXED);
    OptionTreeLayout layout(data);
    // The indented first item hangs under the root; c goes only one level below b. A
    // smaller depth climbs by tabs, not by levels: d, two tabs less than c, goes two levels
    // above c's parent (to the root); g, one tab less than f, to f's grandparent.
    EXPECT_EQ(describe(layout), "first indented:1 a:1 .b:1 ..c (three tabs):1 d:1 e:1 .f:1 g:1 ");
}

TEST(OptionTreeDataTest, RadioChoiceDimsTheOtherChoicesChildren) {
    COptionTreeData data(someBitmaps());
    data.AddItem("", "打印内容", 0, 0, 0, 0, OPTION_ENABLED_FIXED);
    data.AddItem("kind", "\t材料表", 1, 1, 2, 0, OPTION_ENABLED_FOLLOWS);
    data.AddItem("cols", "\t\t全部列", -1, 3, 4, 0, OPTION_ENABLED_FOLLOWS);
    data.AddItem("kind", "\t汇总表", 2, 1, 2, 0, OPTION_ENABLED_FOLLOWS);
    data.AddItem("sum", "\t\t合计", -1, 3, 4, 0, OPTION_ENABLED_FOLLOWS);
    data.SetValue("kind", 1);
    OptionTreeLayout layout(data);
    layout.propagateTopLevel();
    EXPECT_EQ(describe(layout), "打印内容:1 .材料表:3 ..全部列:3 .汇总表:3 ..合计:2 ");
    EXPECT_EQ(layout.image(1, false), 0);  // chosen: image 1
    EXPECT_EQ(layout.image(3, false), 1);  // not chosen: image 2

    const std::vector<int> repaint = layout.clickIcon(3);
    EXPECT_EQ(repaint, (std::vector<int>{1, 3}));
    EXPECT_EQ(data.GetValue("kind"), 2);
    EXPECT_EQ(describe(layout), "打印内容:1 .材料表:3 ..全部列:2 .汇总表:3 ..合计:3 ");
    // A dimmed item ignores clicks; so does a heading.
    EXPECT_TRUE(layout.clickIcon(2).empty());
    EXPECT_EQ(data.GetValue("cols"), std::nullopt);
    EXPECT_TRUE(layout.clickIcon(0).empty());
}

TEST(OptionTreeDataTest, NestedChecksFollowTheirParents) {
    COptionTreeData data;
    data.AddItem("outer", "外层", -1, 0, 0, 0, OPTION_ENABLED_FOLLOWS);
    data.AddItem("inner", "\t内层", -1, 0, 0, 0, OPTION_ENABLED_FOLLOWS);
    data.AddItem("leaf", "\t\t最内", -1, 0, 0, 0, OPTION_ENABLED_FOLLOWS);
    data.AddItem("fixed", "\t\t固定", -1, 0, 0, 0, OPTION_ENABLED_FIXED);
    data.SetValue("outer", -1);
    data.SetValue("inner", 0);
    OptionTreeLayout layout(data);
    layout.propagateTopLevel();
    EXPECT_EQ(describe(layout), "外层:3 .内层:3 ..最内:2 ..固定:1 ");
    // Switching the outer box off dims everything that follows it; the fixed kind stays.
    layout.clickIcon(0);
    EXPECT_EQ(data.GetValue("outer"), 0);
    EXPECT_EQ(describe(layout), "外层:3 .内层:2 ..最内:2 ..固定:1 ");
    // The inner box cannot be switched on while the outer one is off...
    EXPECT_TRUE(layout.clickIcon(1).empty());
    // ...and when the outer one is on again, the inner one is still off, so its child stays dim.
    layout.clickIcon(0);
    EXPECT_EQ(describe(layout), "外层:3 .内层:3 ..最内:2 ..固定:1 ");
    layout.clickIcon(1);
    EXPECT_EQ(data.GetValue("inner"), -1);
    EXPECT_EQ(describe(layout), "外层:3 .内层:3 ..最内:3 ..固定:1 ");
}

TEST(OptionTreeDataTest, ValuesImagesAndLimits) {
    COptionTreeData data(someBitmaps());
    const OptionItem* a = data.AddItem("k", "a", 1, 5, 6, 7, OPTION_ENABLED_FIXED);
    const OptionItem* b = data.AddItem("k", "b", 2, 5, 0, 0, OPTION_ENABLED_FIXED);
    const OptionItem* c = data.AddItem("k", "c", 3, 42, 6, 0, OPTION_ENABLED_FIXED);
    EXPECT_EQ(a->image1, 0);
    EXPECT_EQ(a->image2, 1);
    EXPECT_EQ(b->image1, 0);  // the same bitmap is added once
    EXPECT_EQ(b->image2, -1);
    EXPECT_EQ(c->image1, -1);  // a bitmap that cannot be loaded
    EXPECT_EQ(data.imageBitmaps(), (std::vector<int>{5, 6}));
    EXPECT_EQ(a->state, 7);

    EXPECT_EQ(data.GetValue("missing"), std::nullopt);
    data.SetValue("k", 2);
    data.SaveValues();
    data.SetValue("k", 3);
    EXPECT_EQ(data.GetValue("k"), 3);
    EXPECT_EQ(data.GetSavedValue("k"), 2);
    EXPECT_FALSE(data.isChosen(*b));
    EXPECT_TRUE(data.isChosen(*c));

    // Key (51 bytes) and text (99 bytes) are cut between characters.
    std::string chinese;
    for (int i = 0; i < 60; ++i) chinese += "材";
    const OptionItem* d = data.AddItem(chinese, chinese, 0, 0, 0, 0, 0);
    EXPECT_EQ(gbkLength(d->key), 50u);
    EXPECT_EQ(gbkLength(d->text), 98u);
    EXPECT_EQ(gbkToUtf8(utf8ToGbk(d->text)), d->text);

    OptionTreeLayout layout(data);
    EXPECT_EQ(layout.find("B"), 1);
    EXPECT_EQ(layout.find("\tb"), std::nullopt);
}

}  // namespace
}  // namespace lumo
