// What the forms write back into their grid settings, and the material table view's
// attributes page.
#include <gtest/gtest.h>

#include "line/GridSettings.h"
#include "line/TableAttributes.h"
#include "model/SystemData.h"
#include "model/VordDoc.h"

namespace lumo::line {
namespace {

TEST(GridSettings, WidthsAndFrozenCountsAreKeptWithoutMarkingTheBudget) {
    CVordDoc doc;
    // Grid numbers count from 1, so grid 13 sits at index 12, and number 0, asked for further
    // down, gives null.
    GridSet& set = doc.m_gridSets[12];  // grid 13
    set.Alayout.add(std::make_unique<GridLayout>());
    storeColumnWidth(doc, 13, 0, 120);
    storeColumnWidth(doc, 13, 5, 90);  // a per-base column: no layout, not kept
    storeColumnWidth(doc, 21, 0, 90);  // no such grid
    storeFrozenCount(doc, 13, 2);
    EXPECT_EQ(set.Alayout.at(0)->kd, 120);
    EXPECT_EQ(set.Alayout.count(), 1);
    EXPECT_EQ(set.djls, 2);
    EXPECT_EQ(gridSetting(doc, 0), nullptr);
    EXPECT_FALSE(doc.IsModified());
}

class Attributes : public ::testing::Test {
protected:
    void SetUp() override {
        ClearSystemData();
        g_vord_ComponentTypeKeys = {"基础工程", "杆塔工程", "其他"};
        // Keys and values pair by position: entry 0 stands for type 2, entry 1 for type 3 and
        // entry 2 for type 0. The lists are global, so they are cleared before and after each
        // test.
        g_vord_ComponentTypeValues = {"2", "3", "0"};
        table = doc.m_aZcb.add(std::make_unique<Zcb>());
        doc.m_pCurZcb = table;
    }
    void TearDown() override { ClearSystemData(); }
    CVordDoc doc;
    Zcb* table = nullptr;
};

TEST_F(Attributes, ShowingATypeTheListLacksChangesNothing) {
    table->lx = 9;
    TableAttributes page(doc);
    // No value in the list is 9, so the page falls back to entry 2, whose value is 0, while the
    // table keeps its 9.
    EXPECT_EQ(page.shownTypeEntry(), 2);
    EXPECT_EQ(table->lx, 9);
    EXPECT_FALSE(doc.IsModified());
    table->lx = 3;
    EXPECT_EQ(page.shownTypeEntry(), 1);
    page.setTypeEntry(0);
    EXPECT_EQ(table->lx, 2);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(Attributes, NameUnderAUnitProjectAndThePerBasePage) {
    TableAttributes page(doc);
    page.setName("基础材料");
    EXPECT_EQ(table->mc, "基础材料");
    doc.m_bItemNodeSelected = true;
    EXPECT_TRUE(page.nameReadOnly());
    page.setName("改名");
    EXPECT_EQ(table->mc, "基础材料");
    // The selected node locks the name alone; remarks still reach the table.
    page.setRemarks("备注");
    EXPECT_EQ(table->bz, "备注");

    EXPECT_TRUE(perBasePageEnabled(doc));
    doc.m_nDocType = 1;
    EXPECT_FALSE(perBasePageEnabled(doc));
    doc.m_pCurZcb = nullptr;
    // The page was made while a table was current, so -1 shows that it asks the document again at
    // this call.
    EXPECT_EQ(page.shownTypeEntry(), -1);
}

}  // namespace
}  // namespace lumo::line
