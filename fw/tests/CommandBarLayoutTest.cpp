// The customised toolbars and menus: the edits that are allowed and those that change
// nothing, the categories of the commands page, and the profile's text.
#include <gtest/gtest.h>

#include <set>

#include "fw/CommandBarLayout.h"
#include "fw/CommandIds.h"

namespace fw {
namespace {

constexpr int kToolbar = toolbarKey(289);
constexpr int kMenuBar = menuBarKey(999);

// Gives each test a fresh layout. A path lists positions from the bar inwards, and a separator
// takes a position too: on the toolbar {2} is the separator and {3} command 12, and on the menu
// bar {1, 2} is the menu 导入导出 and {1, 2, 0} its command 30.
CommandBarLayout shipped() {
    return CommandBarLayout({
        {kToolbar, "维护工具栏(&E)", false, {{10, "第一行"}, {11, "上一行"}, separator(), {12, "新增"}}},
        {kMenuBar, "菜单栏", true,
         {popup("文件(&F)", {{20, "新建(&N)"}, {ID_FILE_MRU_FIRST, "最近文件"}, separator(), {21, "退出(&X)"}}),
          popup("记录(&R)", {{10, "第一行"}, {12, "新增"}, popup("导入导出", {{30, "导入"}})})}},
    });
}

// Reduces one list to numbers for comparing: a menu counts as -1 whatever it holds, and a
// separator appears as 0 in the expected lists. Inner menus are not entered, so they need a call
// of their own.
std::vector<int> idsOf(const std::vector<MenuItem>& items) {
    std::vector<int> ids;
    for (const MenuItem& item : items) ids.push_back(item.isPopup() ? -1 : item.id);
    return ids;
}

TEST(CommandBarLayout, EditsThatFitTheirPlace) {
    CommandBarLayout layout = shipped();
    // A command at the start of the toolbar, and into a menu inside a menu.
    EXPECT_TRUE(layout.insert(kToolbar, {0}, MenuItem(21, "退出")));
    EXPECT_TRUE(layout.insert(kMenuBar, {1, 2, 1}, MenuItem(20, "新建")));
    EXPECT_EQ(idsOf(layout.bar(kToolbar)->items), (std::vector<int>{21, 10, 11, 0, 12}));
    EXPECT_EQ(idsOf(layout.itemAt(kMenuBar, {1, 2})->items), (std::vector<int>{30, 20}));
    // A new menu on the toolbar and a command in it.
    EXPECT_TRUE(layout.insert(kToolbar, {5}, popup(kNewMenuTitle, {})));
    // Command 11 already stands on the toolbar itself, but a menu is a list of its own, so this
    // adds a second one instead of moving the first.
    EXPECT_TRUE(layout.insert(kToolbar, {5, 0}, MenuItem(11, "上一行")));
    EXPECT_TRUE(layout.rename(kToolbar, {5}, "我的菜单"));
    EXPECT_EQ(layout.itemAt(kToolbar, {5})->caption, "我的菜单");
    // Moved within its list: the place is the one before it left.
    ItemPath landed;
    // Place 3 is counted while 21 still stands at 0, and means before the separator. Once 21 has
    // left, everything shifts down by one and it lands at 2.
    EXPECT_TRUE(layout.move(kToolbar, {0}, kToolbar, {3}, &landed));
    EXPECT_EQ(landed, (ItemPath{2}));
    EXPECT_EQ(idsOf(layout.bar(kToolbar)->items), (std::vector<int>{10, 11, 21, 0, 12, -1}));
    // From a menu onto the toolbar, and a separator toggled before an item.
    EXPECT_TRUE(layout.move(kMenuBar, {0, 0}, kToolbar, {0}));
    EXPECT_EQ(idsOf(layout.itemAt(kMenuBar, {0})->items), (std::vector<int>{ID_FILE_MRU_FIRST, 0, 21}));
    // The new separator takes place 1 and pushes command 10 to 2; landed follows the item, not the
    // separator. The second toggle must therefore address {2}, and brings the item back to 1.
    EXPECT_TRUE(layout.toggleGroup(kToolbar, {1}, &landed));
    EXPECT_EQ(idsOf(layout.bar(kToolbar)->items), (std::vector<int>{20, 0, 10, 11, 21, 0, 12, -1}));
    EXPECT_EQ(landed, (ItemPath{2}));
    EXPECT_TRUE(layout.toggleGroup(kToolbar, {2}, &landed));
    EXPECT_EQ(idsOf(layout.bar(kToolbar)->items), (std::vector<int>{20, 10, 11, 21, 0, 12, -1}));
    EXPECT_EQ(landed, (ItemPath{1}));
    EXPECT_TRUE(layout.remove(kToolbar, {6}));
    EXPECT_EQ(idsOf(layout.bar(kToolbar)->items), (std::vector<int>{20, 10, 11, 21, 0, 12}));
}

// A list holds a command once, and a separator stands only between two items: what an edit
// leaves at an end of a list or beside another separator goes with it.
TEST(CommandBarLayout, ACommandIsListedOnceAndNoSeparatorIsLeftOver) {
    // Each case starts from the shipped layout, and separators are judged on the finished list.
    // Taking 12 from {3} and putting it back at {4} keeps the separator, though without 12 it
    // would stand last. Dropping 12 at {0} does leave it last, so it goes and 12 10 11 remains.
    const struct {
        const char* what;
        std::function<bool(CommandBarLayout&, ItemPath&)> edit;
        std::vector<int> toolbar;  // the toolbar after the edit (as shipped: 10 11 | 12)
        std::vector<int> records;  // the menu 记录 after it (as shipped: 10 12 导入导出)
        // Where the item stands in the finished list: 10 dropped at {4} lands at {3}, because its
        // old place 0 was vacated. A removal does not set it, so it stays empty.
        ItemPath landed;
    } cases[] = {
        {"the toolbar's last command dropped first",
         [](auto& l, auto& at) { return l.insert(kToolbar, {0}, MenuItem(12, "新增"), &at); },
         {12, 10, 11}, {10, 12, -1}, {0}},
        {"its first command dropped last",
         [](auto& l, auto& at) { return l.insert(kToolbar, {4}, MenuItem(10, "第一行"), &at); },
         {11, 0, 12, 10}, {10, 12, -1}, {3}},
        {"a command dropped where it is", [](auto& l, auto& at) { return l.insert(kToolbar, {2}, MenuItem(11, "上一行"), &at); },
         {10, 11, 0, 12}, {10, 12, -1}, {1}},
        {"a command the list does not hold", [](auto& l, auto& at) { return l.insert(kToolbar, {2}, MenuItem(21, "退出"), &at); },
         {10, 11, 21, 0, 12}, {10, 12, -1}, {2}},
        {"the last command taken away", [](auto& l, auto&) { return l.remove(kToolbar, {3}); }, {10, 11}, {10, 12, -1}, {}},
        {"the last command moved into a menu that holds it",
         [](auto& l, auto& at) { return l.move(kToolbar, {3}, kMenuBar, {1, 0}, &at); },
         {10, 11}, {12, 10, -1}, {1, 0}},
        {"a menu's first command moved onto the toolbar that holds it",
         [](auto& l, auto& at) { return l.move(kMenuBar, {1, 0}, kToolbar, {4}, &at); },
         {11, 0, 12, 10}, {12, -1}, {3}},
        {"the last command put back where it was", [](auto& l, auto& at) { return l.move(kToolbar, {3}, kToolbar, {4}, &at); },
         {10, 11, 0, 12}, {10, 12, -1}, {3}},
        {"the command before a separator moved past it",
         [](auto& l, auto& at) { return l.move(kToolbar, {1}, kToolbar, {4}, &at); },
         {10, 0, 12, 11}, {10, 12, -1}, {3}},
        {"the separator moved between the first two",
         [](auto& l, auto& at) { return l.move(kToolbar, {2}, kToolbar, {1}, &at); },
         {10, 0, 11, 12}, {10, 12, -1}, {1}},
    };
    for (const auto& c : cases) {
        CommandBarLayout layout = shipped();
        ItemPath landed;
        // An edit that fits its place reports true even when the list ends as it began, as when 11
        // is dropped right behind itself.
        EXPECT_TRUE(c.edit(layout, landed)) << c.what;
        EXPECT_EQ(idsOf(layout.bar(kToolbar)->items), c.toolbar) << c.what;
        EXPECT_EQ(idsOf(layout.itemAt(kMenuBar, {1})->items), c.records) << c.what;
        EXPECT_EQ(landed, c.landed) << c.what;
    }
    // A menu's last command taken away with the separator before it; a toolbar's commands
    // before its group taken away, and the separator with them.
    CommandBarLayout layout = shipped();
    ASSERT_TRUE(layout.remove(kMenuBar, {0, 3}));
    EXPECT_EQ(idsOf(layout.itemAt(kMenuBar, {0})->items), (std::vector<int>{20, ID_FILE_MRU_FIRST}));
    // The first removal leaves 11 | 12 and moves 11 to place 0; the second leaves the separator in
    // front, where it parts nothing.
    ASSERT_TRUE(layout.remove(kToolbar, {0}));
    ASSERT_TRUE(layout.remove(kToolbar, {0}));
    EXPECT_EQ(idsOf(layout.bar(kToolbar)->items), (std::vector<int>{12}));
}

TEST(CommandBarLayout, EditsOutOfPlaceChangeNothing) {
    const CommandBarLayout before = shipped();
    // On a toolbar of four items {4} is the place to append and the last item is {3}. So an insert
    // at {5} is past the end, while a removal at {4} already finds nothing.
    const struct {
        const char* what;
        std::function<bool(CommandBarLayout&)> edit;
    } cases[] = {
        {"a command straight on a menu bar", [](auto& l) { return l.insert(kMenuBar, {0}, MenuItem(10, "x")); }},
        {"past the end", [](auto& l) { return l.insert(kToolbar, {5}, MenuItem(10, "x")); }},
        {"through a command", [](auto& l) { return l.insert(kToolbar, {0, 0}, MenuItem(10, "x")); }},
        {"into an unknown bar", [](auto& l) { return l.insert(7, {0}, MenuItem(10, "x")); }},
        {"nowhere", [](auto& l) { return l.insert(kToolbar, {}, MenuItem(10, "x")); }},
        {"too deep",
         [](auto& l) { return l.insert(kMenuBar, {1, 2, 0}, popup("a", {popup("b", {popup("c", {{10, "x"}})})})); }},
        {"a menu into itself", [](auto& l) { return l.move(kMenuBar, {1}, kMenuBar, {1, 2, 0}); }},
        {"a missing item", [](auto& l) { return l.remove(kToolbar, {4}); }},
        {"a group before the first item", [](auto& l) { return l.toggleGroup(kToolbar, {0}); }},
        {"a group between the menus of a menu bar", [](auto& l) { return l.toggleGroup(kMenuBar, {1}); }},
        {"a command renamed", [](auto& l) { return l.rename(kToolbar, {0}, "x"); }},
        {"a menu without a name", [](auto& l) { return l.rename(kMenuBar, {0}, ""); }},
        {"a separator first", [](auto& l) { return l.insert(kToolbar, {0}, separator()); }},
        {"a separator last", [](auto& l) { return l.insert(kToolbar, {4}, separator()); }},
        {"a separator beside another", [](auto& l) { return l.insert(kToolbar, {3}, separator()); }},
        {"a separator moved to the end", [](auto& l) { return l.move(kToolbar, {2}, kToolbar, {4}); }},
        {"a group before a separator", [](auto& l) { return l.toggleGroup(kToolbar, {2}); }},
    };
    for (const auto& c : cases) {
        CommandBarLayout layout = before;
        EXPECT_FALSE(c.edit(layout)) << c.what;
        // A refusal must come without a partial change, for example a menu taken out of its place
        // before the target turned out to lie inside it.
        EXPECT_TRUE(layout == before) << c.what;
    }
}

// A menu goes only where its items are at most four levels deep, and the deepest the
// editor allows is read back from the profile.
TEST(CommandBarLayout, TheDeepestMenusAllowedAreReadBack) {
    const CommandBarLayout original = shipped();
    CommandBarLayout layout = original;
    // A path of three numbers puts the menu on the third level and its command on the fourth, the
    // deepest allowed.
    ASSERT_TRUE(layout.insert(kMenuBar, {1, 2, 0}, popup("第四层", {{10, "第一行"}})));
    // Even an empty menu is refused here, since whatever was put into it later would stand on a
    // fifth level; a plain command may still go there.
    EXPECT_FALSE(layout.insert(kMenuBar, {1, 2, 0, 0}, popup("新菜单", {})));
    EXPECT_TRUE(layout.insert(kMenuBar, {1, 2, 0, 0}, MenuItem(12, "新增")));

    auto known = [](int) { return true; };
    auto caption = [](int id) { return "命令" + std::to_string(id); };
    const auto read = CommandBarLayout::fromText(layout.toText(original), original, known, caption);
    ASSERT_TRUE(read.has_value());
    ASSERT_NE(read->itemAt(kMenuBar, {1, 2, 0}), nullptr);
    EXPECT_EQ(idsOf(read->itemAt(kMenuBar, {1, 2, 0})->items), (std::vector<int>{12, 10}));
}

TEST(CommandBarLayout, TheCategoriesOfTheCommandsPage) {
    const std::vector<CommandCategory> categories = commandCategories(shipped().bar(kMenuBar)->items);
    ASSERT_EQ(categories.size(), 5u);
    // A category's name drops the mnemonic that the menu's caption 文件(&F) carries; the built-in
    // menus further down keep it.
    EXPECT_EQ(categories[0].name, "文件");
    EXPECT_EQ(idsOf(categories[0].items), (std::vector<int>{20, 21})) << "the recent files are no command";
    EXPECT_EQ(categories[1].name, "记录");
    // The command of the inner menu 导入导出 is listed straight in its category, and neither the menu
    // itself nor a separator appears.
    EXPECT_EQ(idsOf(categories[1].items), (std::vector<int>{10, 12, 30}));
    EXPECT_EQ(categories[2].name, kAllCommandsTitle);
    EXPECT_EQ(idsOf(categories[2].items), (std::vector<int>{20, 21, 10, 12, 30}));
    EXPECT_EQ(categories[3].name, kBuiltInMenusTitle);
    ASSERT_EQ(categories[3].items.size(), 2u);
    EXPECT_EQ(categories[3].items[1].caption, "记录(&R)");
    EXPECT_EQ(categories[4].name, kNewMenuTitle);
    ASSERT_EQ(categories[4].items.size(), 1u);
    EXPECT_TRUE(categories[4].items[0].isPopup());
    EXPECT_TRUE(categories[4].items[0].items.empty());
}

TEST(CommandBarLayout, TheProfileKeepsOnlyWhatDiffersAndReadsItBack) {
    const CommandBarLayout original = shipped();
    // A layout equal to the shipped one is written as no text at all, not as an empty list of
    // bars.
    EXPECT_EQ(original.toText(original), "");
    CommandBarLayout layout = original;
    ASSERT_TRUE(layout.insert(kToolbar, {4}, popup("我的菜单", {{21, "退出(&X)"}})));
    const std::string text = layout.toText(original);
    EXPECT_EQ(text.find("\"bar\":-999"), std::string::npos) << "the menu bar is as shipped: " << text;

    auto known = [](int id) { return id != 21; };  // a command this program no longer has
    auto caption = [](int id) { return "命令" + std::to_string(id); };
    const std::optional<CommandBarLayout> read = CommandBarLayout::fromText(text, original, known, caption);
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(sameItems(read->bar(kMenuBar)->items, original.bar(kMenuBar)->items));
    const std::vector<MenuItem>& bar = read->bar(kToolbar)->items;
    ASSERT_EQ(bar.size(), 5u);
    // A command's caption comes from the caption callback, not from the shipped 第一行, while the
    // title of an added menu is kept in the text.
    EXPECT_EQ(bar[0].caption, "命令10");
    EXPECT_EQ(bar[4].caption, "我的菜单");
    EXPECT_TRUE(bar[4].items.empty()) << "the unknown command is left out";
}

// A profile written before separators were tidied, or whose last command this program no
// longer has: the separators that start no group are left out, in the menus too.
TEST(CommandBarLayout, SeparatorsOfAProfileThatStartNoGroupAreLeftOut) {
    const CommandBarLayout original = shipped();
    // Leaving out 21 also leaves the separator before it last, so the result is right only if
    // separators are judged without the unknown commands.
    auto known = [](int id) { return id != 21; };
    auto caption = [](int id) { return "命令" + std::to_string(id); };
    const std::string sep = R"({"separator":true})";
    // The toolbar reads | 10 | | 11 menu | 21, with | for a separator. Dropping the first, one of
    // the doubled pair and, with 21 gone, the last leaves 10 | 11 menu; inside the menu the
    // separator behind 12 goes as well.
    const std::string text = R"({"bars":[{"bar":289,"items":[)" + sep + R"(,{"id":10},)" + sep + "," + sep +
                             R"(,{"id":11},{"menu":"菜单","items":[{"id":12},)" + sep + R"(]},)" + sep +
                             R"(,{"id":21}]}]})";
    const auto read = CommandBarLayout::fromText(text, original, known, caption);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(idsOf(read->bar(kToolbar)->items), (std::vector<int>{10, 0, 11, -1}));
    EXPECT_EQ(idsOf(read->itemAt(kToolbar, {3})->items), (std::vector<int>{12}));
}

TEST(CommandBarLayout, ADamagedProfileIsRefusedWhole) {
    const CommandBarLayout original = shipped();
    auto known = [](int) { return true; };
    auto caption = [](int) { return std::string("x"); };
    // Ten menus nested in one another. The text is well-formed once the closing of the bar is
    // added below, so it is the depth that gets it refused.
    std::string deep = R"({"bars":[{"bar":289,"items":[)";
    for (int i = 0; i < 10; ++i) deep += R"({"menu":"m","items":[)";
    for (int i = 0; i < 10; ++i) deep += "]}";
    // In turn: text cut short, a list at the top, bars that are no list, a command id that is no
    // number, a menu without a name, and the menus nested too deep.
    for (std::string text : {std::string("{"), std::string("[1,2]"), std::string(R"({"bars":{}})"),
                             std::string(R"({"bars":[{"bar":289,"items":[{"id":"x"}]}]})"),
                             std::string(R"({"bars":[{"bar":289,"items":[{"menu":"","items":[]}]}]})"), deep + "]}]}"}) {
        EXPECT_FALSE(CommandBarLayout::fromText(text, original, known, caption).has_value()) << text;
    }
    // A bar the program does not have is passed over; a command on a menu bar is dropped.
    const auto read = CommandBarLayout::fromText(R"({"bars":[{"bar":5,"items":[]},{"bar":-999,"items":[{"id":10}]}]})",
                                                 original, known, caption);
    ASSERT_TRUE(read.has_value());
    // The menu bar is named in the text, so what the text gives it counts, even when dropping the
    // command leaves it empty. The toolbar is not named and stays as shipped.
    EXPECT_TRUE(read->bar(kMenuBar)->items.empty());
    EXPECT_TRUE(sameItems(read->bar(kToolbar)->items, original.bar(kToolbar)->items));
}

}  // namespace
}  // namespace fw
