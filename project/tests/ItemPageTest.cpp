/*
 * Checks the logic behind the item page without its widgets: which tabs are open, what the
 * drop-down lists offer, how amounts are shown and how edits are stored. The lists are built from
 * the document and the global tables, and a stored reference is then looked up in them by value.
 * Edits go the other way, through an editor that writes into the document's current item and
 * reports those that alter its tree node. The fixture therefore sets the current project and item
 * before a test runs.
 */
#include "project/ItemPage.h"

#include <gtest/gtest.h>

#include <climits>

#include "model/FeeRecords.h"
#include "model/MaterialTableRecords.h"
#include "model/ProjectRecords.h"
#include "model/SystemData.h"
#include "model/VordDoc.h"

namespace lumo::project {
namespace {

TEST(ItemTabs, AnItemTakesSubItemsOrNormRowsNeverBoth) {
    struct Case {
        bool subItems, normRows;
        int active;
        bool subItemsEnabled, normsEnabled;
        int activeAfter;
    };
    // Rows of one kind disable the tab of the other kind, and an active tab that gets disabled
    // gives way to the one still open. With rows of both kinds, both tabs are disabled and the
    // norm tab becomes active. The item tab itself stays active whatever the rows are.
    const Case cases[] = {
        {false, false, ITEM_TAB_NORMS, true, true, ITEM_TAB_NORMS},
        {true, false, ITEM_TAB_NORMS, true, false, ITEM_TAB_SUBITEMS},
        {false, true, ITEM_TAB_SUBITEMS, false, true, ITEM_TAB_NORMS},
        {false, true, ITEM_TAB_NORMS, false, true, ITEM_TAB_NORMS},
        {true, true, ITEM_TAB_NORMS, false, false, ITEM_TAB_NORMS},
        {true, true, ITEM_TAB_SUBITEMS, false, false, ITEM_TAB_NORMS},
        {true, false, ITEM_TAB_ITEM, true, false, ITEM_TAB_ITEM},
    };
    for (const Case& c : cases) {
        const ItemTabState state = itemTabState(c.subItems, c.normRows, c.active);
        // The inputs are printed on failure, since the loop would otherwise not tell which case it
        // was.
        EXPECT_EQ(state.subItemsEnabled, c.subItemsEnabled) << c.subItems << c.normRows << c.active;
        EXPECT_EQ(state.normsEnabled, c.normsEnabled) << c.subItems << c.normRows << c.active;
        EXPECT_EQ(state.active, c.activeAfter) << c.subItems << c.normRows << c.active;
    }
}

class ItemPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The keys are the category names and the values their numbers as text, so 0 to 3 are
        // known categories.
        g_ysdata_ItemAttrKeys = {"建筑", "设备", "安装", "其它"};
        g_ysdata_ItemAttrValues = {"0", "1", "2", "3"};
        g_ysdata_SeqNoKeys = {"一", "二"};
        // The arrays take over the records. The fixture's pointers merely refer to them and dangle
        // once a record is deleted.
        project = doc.ZXMArray.add(std::make_unique<zxm>(1, "", "线路", 0, ""));
        item = project->Axm.items.add(std::make_unique<xm>(9, "基础"));
        // The editor finds its target through these pointers of the document.
        doc.m_pCurZxm = project;
        doc.m_pCurXm = item;
    }
    void TearDown() override { ClearSystemData(); }

    CVordDoc doc;
    zxm* project = nullptr;
    xm* item = nullptr;
};

TEST_F(ItemPageTest, ReferencesNotFoundShowAsNoneAndStayStored) {
    // None of these three numbers has a match yet: the document holds no fee schedule and no
    // material table, and the categories end at 3.
    item->qffa = 5;
    item->zcb = 4;
    item->lb = 7;
    const ItemPageChoices none = itemPageChoices(doc);
    ASSERT_EQ(none.feeSchedules.size(), 1u);
    EXPECT_EQ(none.feeSchedules[0].text, " ");
    // The last entry stands for none, so its index serves as the fallback for a reference that is
    // not found.
    const int blank = int(none.feeSchedules.size()) - 1;
    EXPECT_EQ(choiceIndex(none.feeSchedules, item->qffa, blank), blank);
    // The categories have no entry for none, so an unknown one falls back to -1, which selects
    // nothing.
    EXPECT_EQ(choiceIndex(none.categories, item->lb, -1), -1);

    // The ids 3 and 5 differ from the positions 1 and 2, so a mix-up of the two would show.
    doc.m_aQfb.add(std::make_unique<qfb>(3, "送电"));
    doc.m_aQfb.add(std::make_unique<qfb>(5, "通信"));
    auto* table = doc.m_aZcb.add(std::make_unique<Zcb>());
    table->id = 4;
    table->mc = "导线";
    const ItemPageChoices choices = itemPageChoices(doc);
    ASSERT_EQ(choices.feeSchedules.size(), 3u);
    // The number in brackets is the position in the array, not the id, which is 5.
    EXPECT_EQ(choices.feeSchedules[1].text, "(2) 通信");
    // Found by id 5 at index 1. The fallback 2 would mean the entry for none.
    EXPECT_EQ(choiceIndex(choices.feeSchedules, item->qffa, 2), 1);
    EXPECT_EQ(choices.materialTables[0].text, "(1) 导线");
    EXPECT_EQ(choiceIndex(choices.materialTables, item->zcb, 1), 0);
    EXPECT_EQ(choices.categories[3].text, "其它");
    EXPECT_EQ(choices.seqNumbers, (std::vector<std::string>{"一", "二"}));

    // Building the lists and looking values up must not write anything: an unknown reference is
    // shown as none but stays stored.
    EXPECT_EQ(item->qffa, 5);
    EXPECT_EQ(item->zcb, 4);
    EXPECT_EQ(item->lb, 7);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(ItemPageTest, TheListOfMaterialTablesFollowsTheChangesOfTheTables) {
    Zcb* tables[3];
    for (int i = 0; i < 3; ++i) {
        tables[i] = doc.m_aZcb.add(std::make_unique<Zcb>());
        tables[i]->id = i + 1;
        tables[i]->mc = std::string(1, char('A' + i));
    }
    // Renamed after it was added, so the list has to read the names afresh.
    tables[1]->mc = "改名";
    struct Case {
        ChangeHint hint;
        bool changes;
        std::vector<std::string> texts;
    };
    // The entry for none closes the list.
    const std::vector<std::string> all{"(1) A", "(2) 改名", "(3) C", ""};
    // For a removal the record is still in the array, as it is here, so the list has to skip it by
    // the hint and number the rest anew: without the first table, 改名 moves from (2) to (1). A
    // removal with a null record stands for the whole array and leaves just the entry for none.
    const Case cases[] = {
        {ChangeHint::everything(), true, all},
        {ChangeHint::changed(tables[1]), true, all},
        {ChangeHint::added(tables[2], &doc.m_aZcb), true, all},
        {ChangeHint::moved(&doc.m_aZcb), true, all},
        {ChangeHint::removed(tables[0], &doc.m_aZcb), true, {"(1) 改名", "(2) C", ""}},
        {ChangeHint::removed(tables[1], &doc.m_aZcb), true, {"(1) A", "(2) C", ""}},
        {ChangeHint::removed(nullptr, &doc.m_aZcb), true, {""}},
        // Changes of other records, or of other arrays, leave the list as it is.
        {ChangeHint::changed(item), false, all},
        {ChangeHint::removed(item, &project->Axm.items), false, all},
        {ChangeHint::added(item, &project->Axm.items), false, all},
        {ChangeHint::calculated(), false, all},
        {ChangeHint::layout(3), false, all},
    };
    for (const Case& c : cases) {
        const int kind = int(c.hint.kind);
        EXPECT_EQ(changesMaterialTables(doc, c.hint), c.changes) << kind;
        std::vector<std::string> texts;
        for (const ItemChoice& choice : materialTableChoices(doc, c.hint)) texts.push_back(choice.text);
        EXPECT_EQ(texts, c.texts) << kind;
    }
    // Entries carry the id as their value, and 0 is kept for none, so it cannot serve as the id of
    // a table.
    EXPECT_EQ(materialTableChoices(doc).back().value, 0);  // the entry for none
    EXPECT_EQ(materialTableChoices(doc)[1].value, 2);
}

TEST_F(ItemPageTest, AmountsShowTheCalculatedValuesAndNothingForASumTooLarge) {
    // The first cell is 100+20+3 = 123. The bottom row adds the row above with its 1: 101 for
    // labour and 124 in all. The installation fee is 124+50 = 174, the purchase 10+2 = 12, and the
    // total is taken from fy as it stands, not summed.
    item->derg = 100;
    item->decl = 20;
    item->dejx = 3;
    item->dxrg = 1;
    item->zc = 50;
    item->fy = 999;
    item->sb = 10;
    item->sbyzf = 2;
    const ItemAmounts shown = itemAmounts(*item);
    EXPECT_EQ(shown.table[0][0], "123");
    EXPECT_EQ(shown.table[1][1], "1");
    EXPECT_EQ(shown.table[3][1], "101");
    EXPECT_EQ(shown.table[3][0], "124");
    EXPECT_EQ(shown.installFee, "174");
    EXPECT_EQ(shown.total, "999");
    EXPECT_EQ(shown.purchase, "12");

    // Now derg+decl+dejx no longer fits an int, so the sum and the fee built on it stay blank,
    // while the single value is still shown. The purchase sum goes beyond int and is shown in
    // full: 2147483647+2 = 2147483649.
    item->derg = INT_MAX;
    item->sb = INT_MAX;
    const ItemAmounts large = itemAmounts(*item);
    EXPECT_EQ(large.table[0][0], "");
    EXPECT_EQ(large.table[0][1], "2147483647");
    EXPECT_EQ(large.installFee, "");
    EXPECT_EQ(large.purchase, "2147483649");
}

TEST_F(ItemPageTest, EditsStoreIntoTheCurrentItemAndTheNodeFollows) {
    ItemPageEditor editor(doc);
    std::vector<int> nodes;
    // Records the id of the item at each call, so the size of the list counts the notifications.
    editor.nodeChanged = [&](const xm& changed) { nodes.push_back(changed.id); };
    auto* table = doc.m_aZcb.add(std::make_unique<Zcb>());
    table->id = 4;

    editor.setName("基础工程");
    editor.setFormula("a+b");
    editor.setSeqNumber("3");
    editor.setNotSummed(true);
    editor.setCategory(0);
    // Name, formula, number, the not-summed mark and the category each report the node once.
    EXPECT_EQ(nodes.size(), 5u);
    editor.setRemark("说明");
    editor.setFeeSchedule(0);
    editor.setMaterialTable(4);
    // Remark, fee schedule and material table do not report, so the count stays at five.
    EXPECT_EQ(nodes.size(), 5u);
    EXPECT_EQ(item->mc, "基础工程");
    EXPECT_EQ(item->gs, "a+b");
    EXPECT_EQ(item->xh, "3");
    EXPECT_EQ(item->bjs, 1);
    EXPECT_EQ(item->lb, 0);
    EXPECT_EQ(item->sm, "说明");
    EXPECT_EQ(item->qffa, 0);
    // Choosing a table stores its id in the item and also makes it the document's current table.
    EXPECT_EQ(doc.m_pCurZcb, table);
    EXPECT_TRUE(doc.IsModified());

    editor.setMaterialTable(0);  // the empty entry
    EXPECT_EQ(item->zcb, 0);
    EXPECT_EQ(doc.m_pCurZcb, nullptr);

    // The item was deleted by another window: the page's edits change nothing.
    doc.DeleteRecord(project->Axm.items, 0);
    // Cleared after the deletion, so that a set flag below could come from the edits alone.
    doc.SetModifiedFlag(false);
    editor.setName("x");
    // Table 4 still exists, yet without a current item it must not become the current table.
    editor.setMaterialTable(4);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.m_pCurZcb, nullptr);
}

}  // namespace
}  // namespace lumo::project
