// Columns and header built from a budget's grid settings, as every list form builds them.
#include <gtest/gtest.h>

#include <memory>

#include "grid/GridBuild.h"
#include "grid/tests/GridCoreFakes.h"
#include "model/GridSet.h"

namespace lumo::grid::test {
namespace {

// Checks how layout strings and grid settings become grid columns and a grouped header. The first
// test applies each editor kind to a fresh one-column grid. The others fill a GridSet through
// fillTowerSettings, run BuildGridColumns on a fixture grid and read back the columns, header and
// grid settings. They also cover building twice on the same grid and a null layout slot.
TEST(GridBuildTest, EditorKindsGiveTheirColumnSettings) {
    struct Case {
        const char* kind;
        int style;
        int check;
        bool readOnly;
        bool list;
    };
    // Kinds are matched by exact spelling: "buttom" gives the ellipsis style, while "button" ends
    // up like a plain text column. "list" and "checkbox" differ from "listbox" and "check" only in
    // making the column read-only.
    const Case cases[] = {
        {"", VGES_SIMPLE, VGCK_NONE, false, false},
        {"textbox", VGES_SIMPLE, VGCK_NONE, false, false},
        {"listbox", VGES_PICKLIST, VGCK_NONE, false, true},
        {"list", VGES_PICKLIST, VGCK_NONE, true, true},
        {"checkbox", VGES_SIMPLE, VGCK_CHECKBOX, true, false},
        {"check", VGES_SIMPLE, VGCK_CHECKBOX, false, false},
        {"buttom", VGES_ELLIPSIS, VGCK_NONE, false, false},
        {"button", VGES_SIMPLE, VGCK_NONE, false, false},
    };
    for (const Case& c : cases) {
        GridFixture f(1, 0);
        CGridColumn& column = *f.grid.GetColumn(0);
        EXPECT_EQ(ApplyEditorKind(column, c.kind), c.list) << c.kind;
        EXPECT_EQ(column.GetEditStyle(), c.style) << c.kind;
        EXPECT_EQ(column.GetCheckKind(), c.check) << c.kind;
        EXPECT_EQ(column.GetReadOnly(), c.readOnly) << c.kind;
    }
}

void fillTowerSettings(lumo::GridSet& set) {
    set.btgd = 24;
    set.hgd = 20;
    set.ltfk = 0;
    set.gdls = 1;
    set.djls = 3;
    // The order here is the column order. A "|" in the key puts the column under a shared header
    // group. In the value, "60,2,1,1,文字颜色,buttom,0" reads as width 60, cells centred (2), header
    // caption right-aligned (1), visible (1), then caption and editor kind. The closing 1 of 序号
    // makes it read-only although its kind is empty.
    const std::pair<const char*, const char*> layouts[] = {
        {"序号", "36,2,2,1,#,,1"},
        {"杆号", "60,0,2,1,杆号,textbox,0"},
        {"杆塔型式|组立形式", "100,0,2,1,组立形式,list,0"},
        {"杆塔型式|杆型", "90,0,2,1,杆型,listbox,0"},
        {"选中", "40,2,2,1,选中,checkbox,0"},
        {"颜色|文字颜色", "60,2,1,1,文字颜色,buttom,0"},
        {"颜色|背景颜色", "60,2,2,0,背景颜色,buttom,0"},
    };
    for (const auto& [key, value] : layouts) set.Alayout.add(std::make_unique<lumo::GridLayout>(key, value));
}

TEST(GridBuildTest, TheGridSettingsGiveColumnsHeaderAndGridSettings) {
    GridFixture f(2, 5);  // columns of an earlier build are replaced
    lumo::GridSet set;
    fillTowerSettings(set);
    std::vector<std::string> askedKeys;
    BuildGridColumns(f.grid, set, [&](const std::string& key) {
        askedKeys.push_back(key);
        return key == "组立形式" ? std::vector<std::string>{"自立式", "拉线式"} : std::vector<std::string>{};
    });
    // Stops the test here on a wrong count, since the lines below index columns up to 6.
    ASSERT_EQ(f.grid.GetColumns()->GetCount(), 7);
    EXPECT_EQ(f.grid.GetColumn(1)->GetWidth(), 60);
    EXPECT_EQ(f.grid.GetColumn(0)->GetAlignment(), kAlignCenter);
    EXPECT_TRUE(f.grid.GetColumn(0)->GetReadOnly());
    EXPECT_FALSE(f.grid.GetColumn(1)->GetReadOnly());
    EXPECT_TRUE(f.grid.GetColumn(2)->GetReadOnly());
    EXPECT_EQ(f.grid.GetColumn(2)->GetPickList(), (std::vector<std::string>{"自立式", "拉线式"}));
    // Only the "list" and "listbox" columns ask for entries, once each in column order, and the
    // key comes without its group, 组立形式 rather than 杆塔型式|组立形式.
    EXPECT_EQ(askedKeys, (std::vector<std::string>{"组立形式", "杆型"}));
    EXPECT_EQ(f.grid.GetColumn(4)->GetCheckKind(), VGCK_CHECKBOX);
    EXPECT_EQ(f.grid.GetColumn(5)->GetEditStyle(), VGES_ELLIPSIS);
    EXPECT_FALSE(f.grid.GetColumn(6)->GetVisible());

    const CGridHeader& header = *f.grid.GetHeader();
    EXPECT_EQ(header.GetSectionHeight(), 24);
    // Two header levels of 24 each, because some keys have a group.
    EXPECT_EQ(header.GetHeight(), 48);
    const CGridHeaderSections& top = *header.GetSections();
    // Seven columns give five top sections: 杆塔型式 and 颜色 each hold two.
    ASSERT_EQ(top.GetCount(), 5);
    EXPECT_EQ(top.GetItem(2)->GetCaption(), "杆塔型式");
    EXPECT_EQ(top.GetItem(2)->GetSections()->GetItem(1)->GetCaption(), "杆型");
    EXPECT_EQ(top.GetItem(4)->GetSections()->GetItem(0)->GetAlignment(), kAlignRight);
    EXPECT_EQ(top.GetItem(4)->GetWidth(), 60);  // its hidden second column takes no space

    EXPECT_EQ(f.grid.GetRowHeight(), 20);
    EXPECT_TRUE(f.grid.m_bFlatCheckBoxes);
    EXPECT_EQ(f.grid.GetFixedCount(), 1);
    EXPECT_EQ(f.grid.GetFrozenCount(), 3);
    EXPECT_TRUE(f.grid.m_bAllowFrozenSizing);
    EXPECT_TRUE(f.grid.m_bCheckBoxes);
    EXPECT_TRUE(f.grid.m_bAllowEdit);

    // Building again (after the layout dialog) gives the same grid, not a second copy.
    BuildGridColumns(f.grid, set);
    EXPECT_EQ(f.grid.GetColumns()->GetCount(), 7);
    EXPECT_EQ(header.GetSections()->GetCount(), 5);
    // This second build passes no list callback, so the entries from the first one must not
    // linger.
    EXPECT_TRUE(f.grid.GetColumn(2)->GetPickList().empty());
}

TEST(GridBuildTest, AnEmptyLayoutSlotKeepsColumnsAndLayoutsInStep) {
    lumo::GridSet set;
    fillTowerSettings(set);
    // The null slot still takes up a column, a hidden one, so seven layouts give eight columns and
    // a column's index stays its layout's index.
    set.Alayout.insert(1, nullptr);
    GridFixture f(0, 0);
    BuildGridColumns(f.grid, set);
    ASSERT_EQ(f.grid.GetColumns()->GetCount(), 8);
    EXPECT_FALSE(f.grid.GetColumn(1)->GetVisible());
    EXPECT_EQ(f.grid.GetColumn(2)->GetWidth(), 60);  // 杆号 is still column 2 for layout 2
}

}  // namespace
}  // namespace lumo::grid::test
