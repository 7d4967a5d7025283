/*
 * Runs the row commands, drops, cell edits and imports of the table of extended unit projects on a
 * small document in memory. The fixture puts the same five projects into the document and into a
 * fake tree; the table under test then changes both, and scripted answers take the place of the
 * user's replies. The two lists are filled independently, so comparing ids() with nodes.ids shows
 * whether rows and tree nodes are still in the same order.
 */
#include "project/SummaryTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "model/NormRecords.h"
#include "model/ProjectRecords.h"
#include "model/VordDoc.h"
#include "project/ProjectQuestions.h"

namespace lumo::project {
namespace {

// Keeps the tree's project nodes as a plain list of ids in display order. An unknown id is
// reported as a test failure and leaves the list as it was, so a wrong neighbour is caught at the
// call.
class FakeProjectNodes : public ProjectNodes {
public:
    void insertProjectNode(const zxm& project, int anchorId, bool after) override {
        if (anchorId == kAppend) {
            ids.push_back(project.id);
            return;
        }
        auto it = std::find(ids.begin(), ids.end(), anchorId);
        if (it == ids.end()) {
            ADD_FAILURE() << "no node " << anchorId;
            return;
        }
        ids.insert(after ? it + 1 : it, project.id);
    }
    void removeProjectNode(int id) override {
        auto it = std::find(ids.begin(), ids.end(), id);
        if (it == ids.end())
            ADD_FAILURE() << "no node " << id;
        else
            ids.erase(it);
    }
    void removeAllProjectNodes() override { ids.clear(); }
    void refreshProjectNode(const zxm& project) override { refreshed.push_back(project.id); }
    std::vector<int> ids;
    std::vector<int> refreshed;
};

class SummaryTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int id = 1; id <= 5; ++id) {
            zxm* p = doc.ZXMArray.add(std::make_unique<zxm>(id, "", std::string(1, char('A' + id - 1)), 0, ""));
            p->Axm.items.add(std::make_unique<xm>(10 + id, "单位"))->Ade.add(std::make_unique<de>(20 + id, "YX", "运输"));
            nodes.ids.push_back(id);
        }
        // Far above the ids in use (1 to 5, 11 to 15, 21 to 25), so a fresh id is easy to
        // recognise. The three counters run separately, so one copy can take 100 as project, item
        // and norm row id alike.
        doc.m_nNextZxmId = 100;
        doc.m_nNextXmId = 100;
        doc.m_nNextDeId = 100;
    }
    std::string names() const {
        std::string out;
        for (int i = 0; i < table.rowCount(); ++i) out += (i ? "," : "") + table.projectAt(i)->mc;
        return out;
    }
    std::vector<int> ids() const {
        std::vector<int> out;
        for (int i = 0; i < table.rowCount(); ++i) out.push_back(table.projectAt(i)->id);
        return out;
    }

    CVordDoc doc;
    FakeProjectNodes nodes;
    ScriptedProjectQuestions questions;
    SummaryTable table{doc, nodes, questions};
};

TEST_F(SummaryTableTest, NewAppendsAndInsertsNeedARow) {
    EXPECT_FALSE(SummaryTable::isEnabled(ItemRowCommand::InsertBefore, 0, -1));
    EXPECT_FALSE(SummaryTable::isEnabled(ItemRowCommand::InsertAfter, 0, -1));
    EXPECT_TRUE(SummaryTable::isEnabled(ItemRowCommand::New, 0, -1));

    EXPECT_EQ(table.run(ItemRowCommand::New, {1, -1, -1}).currentRow, 5);
    EXPECT_EQ(table.projectAt(5)->mc, kNewProjectName);
    EXPECT_EQ(table.projectAt(5)->id, 100);
    // The rows are now A,B,C,D,E,new. Inserting before row 1 pushes B to 2 and C to 3, so the
    // insert after row 3 lands behind C, at row 4.
    EXPECT_EQ(table.run(ItemRowCommand::InsertBefore, {1, -1, -1}).currentRow, 1);
    EXPECT_EQ(table.run(ItemRowCommand::InsertAfter, {3, -1, -1}).currentRow, 4);
    EXPECT_EQ(names(), "A,新建扩大单位工程,B,C,新建扩大单位工程,D,E,新建扩大单位工程");
    EXPECT_EQ(ids(), nodes.ids);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(SummaryTableTest, CopyTakesThreeKindsOfFreshIds) {
    table.run(ItemRowCommand::Copy, {1, 1, 1});
    EXPECT_EQ(names(), "A,B,B(复制),C,D,E");
    const zxm* copy = table.projectAt(2);
    EXPECT_EQ(copy->id, 100);
    EXPECT_EQ(copy->Axm.items.at(0)->id, 100);
    EXPECT_EQ(copy->Axm.items.at(0)->Ade.at(0)->id, 100);
    EXPECT_EQ(ids(), nodes.ids);
}

TEST_F(SummaryTableTest, CountersLeftBehindTheIdsInUseNeverRepeatAnId) {
    // A file whose counters lag behind its ids: new, copied and dropped projects still take
    // ids no other record has, in the projects, their items and norm rows alike.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"new", [&] { table.run(ItemRowCommand::New, {}); }},
        {"copy", [&] { table.run(ItemRowCommand::Copy, {1, 1, 1}); }},
        {"dropped copy", [&] { table.drop(0, "DROPEFFECT_COPY", *table.dragRows(1, 2)); }},
    };
    for (const auto& [name, run] : steps) {
        // Set back before each step, not once, so that no step profits from a counter the one
        // before it moved on. A project id taken straight from the counter would be 1, which A
        // already has.
        doc.m_nNextZxmId = doc.m_nNextXmId = doc.m_nNextDeId = 1;
        run();
        std::vector<int> projectIds, itemIds, rowIds;
        doc.ZXMArray.forEach([&](const zxm& p) {
            projectIds.push_back(p.id);
            p.Axm.items.forEach([&](const xm& item) {
                itemIds.push_back(item.id);
                item.Ade.forEach([&](const de& row) { rowIds.push_back(row.id); });
            });
        });
        // A set drops repeats, so equal sizes mean that no id occurs twice. Each kind is checked
        // by itself: a project and an item may share a number.
        for (const std::vector<int>* some : {&projectIds, &itemIds, &rowIds})
            EXPECT_EQ(std::set<int>(some->begin(), some->end()).size(), some->size()) << name;
        EXPECT_EQ(ids(), nodes.ids) << name;
    }
}

TEST_F(SummaryTableTest, TheDeleteQuestionSaysWhatGoes) {
    questions.answers({true, true});
    table.run(ItemRowCommand::Delete, {0, 0, 0});
    EXPECT_EQ(questions.shown.at(0).text, kDeleteCurrentQuestion);
    EXPECT_EQ(names(), "B,C,D,E");
    // Current row 3 with rows 1 to 3 selected: C, D and E go. Only row 0 is left, so the current
    // row falls back from 3 to 0.
    const ItemRowResult result = table.run(ItemRowCommand::Delete, {3, 1, 3});
    EXPECT_EQ(questions.shown.at(1).text, kDeleteRowsQuestion);
    EXPECT_EQ(names(), "B");
    EXPECT_EQ(result.currentRow, 0);
    EXPECT_EQ(ids(), nodes.ids);
}

TEST_F(SummaryTableTest, MovesAndDropsKeepIdsAndTheTreeInStep) {
    const zxm* b = table.projectAt(1);
    EXPECT_FALSE(table.isEnabled(ItemRowCommand::MoveUp, 0));
    EXPECT_FALSE(table.isEnabled(ItemRowCommand::MoveDown, 4));
    EXPECT_EQ(table.run(ItemRowCommand::MoveDown, {1, 1, 1}).currentRow, 2);
    EXPECT_EQ(table.projectAt(2), b);
    table.run(ItemRowCommand::MoveUp, {2, 2, 2});
    EXPECT_EQ(names(), "A,B,C,D,E");

    // The target row 4 is counted before the dragged rows leave. Both lie above it, so B and C
    // land at 4 - 2 = 2 and at 3, just before E.
    const ItemRowResult dropped = table.drop(4, "DROPEFFECT_MOVE", *table.dragRows(1, 2));
    EXPECT_EQ(names(), "A,D,B,C,E");
    EXPECT_EQ(ids(), (std::vector<int>{1, 4, 2, 3, 5}));
    EXPECT_EQ(dropped.selectFirst, 2);
    EXPECT_EQ(dropped.selectLast, 3);
    EXPECT_EQ(ids(), nodes.ids);

    // A target of -2 appends: the copy of A becomes row 5 and takes the first fresh id, as the
    // moves before it used none.
    table.drop(-2, "DROPEFFECT_COPY", *table.dragRows(0, 0));
    EXPECT_EQ(table.projectAt(5)->id, 100);
    EXPECT_EQ(ids(), nodes.ids);

    TransferData bad;
    bad.set(TransferFormats::kProjectRows, "\x01");
    EXPECT_FALSE(table.drop(1, "DROPEFFECT_COPY", bad).rowsChanged);
    EXPECT_EQ(questions.shown.back().text, kDropProjectsFailedMessage);
    EXPECT_EQ(table.rowCount(), 6);
}

TEST_F(SummaryTableTest, AnAmountWithAFormulaIsHighlightedAndZeroShowsEmpty) {
    zxm* p = table.projectAt(0);
    p->jz = 0;
    p->jzgs = "线路.JZ*0.1";
    p->az = 1200;
    p->gs = "a";
    struct Case {
        const char* key;
        const char* text;
        bool highlighted;
    };
    // The highlight follows the formula, not the amount: 建筑 is 0 but has one, 安装 has 1200 and
    // none. 合计 is empty because reading the cell does not add up the amounts.
    const Case cases[] = {{"建筑", "", true}, {"安装", "1200", false}, {"设备", "", false},
                          {"其它", "", false}, {"合计", "", false},    {"公式", "a", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(table.cellText(c.key, 0), c.text) << c.key;
        EXPECT_EQ(table.cellBackground(c.key, 0).has_value(), c.highlighted) << c.key;
    }
    EXPECT_EQ(*table.cellBackground("建筑", 0), 0xFFFF00);
    EXPECT_FALSE(table.cellBackground("建筑", 9));
}

TEST_F(SummaryTableTest, EditsChecksAndFormulasStoreAndTheNodeFollows) {
    EXPECT_TRUE(table.setCellText("名称", 0, "线路"));
    EXPECT_TRUE(table.setCellText("说明", 0, "说明"));
    EXPECT_FALSE(table.setCellText("合计", 0, "5"));
    EXPECT_TRUE(table.toggleCheck("不计算", 0));
    EXPECT_EQ(table.checkState("不计算", 0), 1);
    EXPECT_TRUE(table.setFormula("设备", 0, "b*2"));
    EXPECT_TRUE(table.setFormula("公式", 0, "c"));
    EXPECT_FALSE(table.setFormula("名称", 0, "d"));
    const zxm* p = table.projectAt(0);
    EXPECT_EQ(p->mc, "线路");
    EXPECT_EQ(p->sbgs, "b*2");
    EXPECT_EQ(p->gs, "c");
    // Five of the seven calls above are accepted, yet the node is refreshed only three times: not
    // every stored change concerns the tree.
    EXPECT_EQ(nodes.refreshed, (std::vector<int>{1, 1, 1}));
    EXPECT_TRUE(doc.IsModified());
}

}  // namespace
}  // namespace lumo::project

namespace lumo::project {
namespace {

TEST_F(SummaryTableTest, ImportedProjectsGoAfterTheCursorWithTheirNodes) {
    // The ids 1 and 2 belong to A and B already, so the import has to give its projects others;
    // the set comparison at the end would find a repeat.
    std::vector<std::unique_ptr<zxm>> read;
    read.push_back(std::make_unique<zxm>(1, "", "甲", 0, ""));
    read.push_back(std::make_unique<zxm>(2, "", "乙", 0, ""));
    const ItemRowResult after1 = table.importProjects(read, 1);
    EXPECT_EQ(names(), "A,B,甲(导入),乙(导入),C,D,E");
    EXPECT_EQ(after1.selectFirst, 2);
    EXPECT_EQ(after1.selectLast, 3);
    // The same records go in a second time, now after the last row. Had the first import put its
    // mark on the originals, these names would end in it twice.
    table.importProjects(read, 6);
    EXPECT_EQ(names(), "A,B,甲(导入),乙(导入),C,D,E,甲(导入),乙(导入)");
    EXPECT_EQ(ids(), nodes.ids);
    const std::vector<int> all = ids();
    EXPECT_EQ(std::set<int>(all.begin(), all.end()).size(), all.size());
    EXPECT_TRUE(doc.IsModified());
}

}  // namespace
}  // namespace lumo::project
