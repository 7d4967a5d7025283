/*
 * Checks how a list of project items turns its fields into cell texts, check marks, row colours
 * and pick lists, and how edited texts are turned back into stored values. The cells are addressed
 * by a column key and a row, and reach the item through the list controller. An accepted edit
 * marks the document modified and, for some columns, refreshes the item's tree node; a refused one
 * leaves all of it alone.
 */
#include "project/XmListCells.h"

#include <gtest/gtest.h>

#include "model/FeeRecords.h"
#include "model/MaterialTableRecords.h"
#include "model/ProjectRecords.h"
#include "model/SystemData.h"
#include "model/VordDoc.h"
#include "project/ProjectQuestions.h"
#include "project/XmListController.h"

namespace lumo::project {
namespace {

// Ignores insertions and removals and notes the id of each refreshed item, so a test can tell
// which edits reached the tree.
class RecordingNodes : public ItemNodes {
public:
    void insertItemNode(const xm&, int, bool) override {}
    void removeItemNode(int) override {}
    void removeAllItemNodes() override {}
    void refreshItemNode(const xm& item) override { refreshed.push_back(item.id); }
    std::vector<int> refreshed;
};

class XmListCellsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Names and values are paired by position: "设备" stands at index 1 and goes with the value
        // "1". These tables are globals shared by the whole program.
        g_ysdata_ItemAttrKeys = {"建筑", "设备", "安装", "其它"};
        g_ysdata_ItemAttrValues = {"0", "1", "2", "3"};
        g_ysdata_RateSchemeKeys = {"安装费率", "土建费率"};
        g_ysdata_RateSchemeValues = {"0", "1"};
        g_ysdata_SeqNoKeys = {"一", "二"};
        // The ids 5 and 7 differ from the positions 1 and 2, so a cell that mixed up the two would
        // be noticed.
        doc.m_aQfb.add(std::make_unique<qfb>(5, "送电"));
        doc.m_aQfb.add(std::make_unique<qfb>(7, "通信"));
        auto* table = doc.m_aZcb.add(std::make_unique<Zcb>());
        table->id = 3;
        table->mc = "导线";
        project = doc.ZXMArray.add(std::make_unique<zxm>(1, "", "线路", 0, ""));
        item = project->Axm.items.add(std::make_unique<xm>(9, "基础"));
        item->xh = "1";
        item->sm = "说明";
        item->gs = "a+1";
        item->fy = 1234;
        item->lb = 1;
        item->qffa = 7;
        item->flfa = 1;
        item->zcb = 3;
        doc.m_pCurZxm = project;
    }
    // The global tables would otherwise carry over into other tests in the same program.
    void TearDown() override { ClearSystemData(); }

    CVordDoc doc;
    zxm* project = nullptr;
    xm* item = nullptr;
    RecordingNodes nodes;
    ScriptedProjectQuestions questions;
    // Members are built in the order declared, so the objects passed in here have to stand above.
    // The controller exists before SetUp fills `doc` and so must look up the current project when
    // asked.
    XmListController rows{doc, ItemListMode::UnitProjects, nodes, questions};
    XmListCells cells{rows, nodes};
};

TEST_F(XmListCellsTest, CellsShowTheItemByKey) {
    // Schedules and tables show their position in the list and their name: qffa 7 is the second
    // schedule, giving "(2) 通信", and zcb 3 is the first table, giving "(1) 导线".
    const std::pair<const char*, const char*> cases[] = {
        {"#", "1"},          {"序号", "1"},         {"名称", "基础"},       {"公式", "a+1"},
        {"说明", "说明"},    {"费用", "1234"},      {"类别", "设备"},       {"取费方案", "(2) 通信"},
        {"费率方案", "土建费率"}, {"装材表", "(1) 导线"}, {"不计算", ""}, {"单位", ""},
    };
    for (auto [key, text] : cases) EXPECT_EQ(cells.cellText(key, 0), text) << key;
    EXPECT_EQ(cells.cellText("名称", 1), "");
    EXPECT_EQ(cells.cellText("名称", -1), "");
}

TEST_F(XmListCellsTest, WhatIsNotFoundShowsAsNothingAndStaysStored) {
    // A zero cost shows as blank, not as "0".
    item->fy = 0;
    item->lb = 9;
    item->qffa = 99;  // a schedule deleted since
    item->flfa = -1;
    item->zcb = 42;
    for (const char* key : {"费用", "类别", "取费方案", "费率方案", "装材表"}) EXPECT_EQ(cells.cellText(key, 0), "") << key;
    EXPECT_EQ(item->qffa, 99);
    EXPECT_EQ(item->zcb, 42);
    EXPECT_EQ(item->lb, 9);
    // Reading a cell must neither repair a dangling reference nor mark the budget as changed.
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(XmListCellsTest, EditsStoreByKeyAndRefuseTextsNotOffered) {
    struct Case {
        const char* key;
        const char* text;
        bool accepted;
        // After a refusal this is the text left by the earlier cases, since all of them edit the
        // same item in turn.
        const char* shownAfter;
        bool nodeFollows;
    };
    // "(3) 送电" is refused although the name exists, because that schedule is offered as "(1) 送电".
    // An empty text clears the schedule or the table.
    const Case cases[] = {
        {"名称", "基础工程", true, "基础工程", true},
        {"序号", "2", true, "2", true},
        {"公式", "", true, "", true},
        {"说明", "新说明", true, "新说明", false},
        {"类别", "其它", true, "其它", true},
        {"类别", "电气", false, "其它", false},
        {"取费方案", "(1) 送电", true, "(1) 送电", false},
        {"取费方案", "(3) 送电", false, "(1) 送电", false},
        {"取费方案", "", true, "", false},
        {"费率方案", "安装费率", true, "安装费率", false},
        {"费率方案", "其它费率", false, "安装费率", false},
        {"装材表", "", true, "", false},
        {"装材表", "(1) 导线", true, "(1) 导线", false},
        {"费用", "5", false, "1234", false},
        {"#", "7", false, "1", false},
    };
    for (const Case& c : cases) {
        // Flag and record are reset for each case, so an earlier accepted edit cannot pass for
        // this one.
        doc.SetModifiedFlag(false);
        nodes.refreshed.clear();
        EXPECT_EQ(cells.setCellText(c.key, 0, c.text), c.accepted) << c.key << " " << c.text;
        EXPECT_EQ(cells.cellText(c.key, 0), c.shownAfter) << c.key << " " << c.text;
        EXPECT_EQ(doc.IsModified(), c.accepted) << c.key << " " << c.text;
        EXPECT_EQ(nodes.refreshed.size(), c.nodeFollows ? 1u : 0u) << c.key << " " << c.text;
    }
    // The stored values after the last edits: -1 stands for no schedule, and the table is held by
    // its id 3, not by its position 1.
    EXPECT_EQ(item->lb, 3);
    EXPECT_EQ(item->qffa, -1);
    EXPECT_EQ(item->flfa, 0);
    EXPECT_EQ(item->zcb, 3);
    EXPECT_FALSE(cells.setCellText("名称", 1, "x"));
}

TEST_F(XmListCellsTest, ChecksToggleTheFlagsAndNotCountedGreysTheRow) {
    EXPECT_EQ(cells.checkState("不计算", 0), 0);
    EXPECT_EQ(cells.checkState("不打印", 0), 0);
    EXPECT_FALSE(cells.rowColours(0));

    EXPECT_TRUE(cells.toggleCheck("不计算", 0));
    EXPECT_EQ(item->bjs, 1);
    EXPECT_EQ(nodes.refreshed, std::vector<int>{9});
    EXPECT_TRUE(doc.IsModified());
    const std::optional<ItemCellColours> grey = cells.rowColours(0);
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->text, 0x808080);
    EXPECT_EQ(grey->background, 0xFAFAC8);

    EXPECT_TRUE(cells.toggleCheck("不打印", 0));
    // This flag is stored the other way round from its check mark: dy is 0 while the box is
    // checked.
    EXPECT_EQ(item->dy, 0);
    EXPECT_EQ(cells.checkState("不打印", 0), 1);
    EXPECT_FALSE(cells.toggleCheck("名称", 0));
    EXPECT_FALSE(cells.toggleCheck("不计算", 3));
}

TEST_F(XmListCellsTest, PickListsOfferTheChoicesAndNone) {
    using List = std::vector<std::string>;
    // The empty entry at the end is the choice of none. Schedules and tables have it; the lists of
    // fixed names below do not.
    EXPECT_EQ(cells.pickList("取费方案"), (List{"(1) 送电", "(2) 通信", ""}));
    EXPECT_EQ(cells.pickList("装材表"), (List{"(1) 导线", ""}));
    EXPECT_EQ(cells.pickList("类别"), (List{"建筑", "设备", "安装", "其它"}));
    EXPECT_EQ(cells.pickList("序号"), (List{"一", "二"}));
    EXPECT_EQ(cells.pickList("费率方案"), (List{"安装费率", "土建费率"}));
    EXPECT_TRUE(cells.pickList("名称").empty());
}

}  // namespace
}  // namespace lumo::project
