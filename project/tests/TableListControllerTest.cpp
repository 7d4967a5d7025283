/*
 * Runs the row commands, cell edits and file exchange of two lists, the fee schedules and the
 * material tables, on one document. Row commands go through a line::RowEngine, which works on the
 * list controller and gets the user's replies from the scripted questions; cell edits, exports and
 * imports are called on the controller directly. The fake node list stands for one list at a time
 * while the document holds both, so a test that turns to the other list sets nodes.ids back before
 * it compares them.
 */
#include "project/TableListController.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "line/RowEngine.h"
#include "model/FeeRecords.h"
#include "model/MaterialTableRecords.h"
#include "model/ProjectRecords.h"
#include "model/SystemData.h"
#include "project/ProjectQuestions.h"
#include "project/QfbExchange.h"
#include "shell/NodeTypes.h"

namespace lumo::project {
namespace {

using line::RowCommand;

// The list node's children, as ids in order; an operation on a node that is not there fails
// the test.
class FakeTableNodes : public TableNodes {
public:
    void insertTableNode(Record& record, const std::string&, int anchorId, bool after) override {
        // The two kinds of record each have their own id field, so both casts are tried. A record
        // of neither kind would be listed as -1, which no expected list contains.
        int id = -1;
        if (auto* t = recordCast<Zcb>(&record)) id = t->id;
        if (auto* s = recordCast<qfb>(&record)) id = s->id;
        if (anchorId == kAppend) {
            ids.push_back(id);
            return;
        }
        auto it = std::find(ids.begin(), ids.end(), anchorId);
        if (it == ids.end()) {
            ADD_FAILURE() << "no node " << anchorId;
            return;
        }
        ids.insert(after ? it + 1 : it, id);
    }
    void removeTableNode(int id) override {
        auto it = std::find(ids.begin(), ids.end(), id);
        if (it == ids.end()) ADD_FAILURE() << "no node " << id;
        else ids.erase(it);
    }
    void removeAllTableNodes() override { ids.clear(); }
    // Only logged: the list of ids holds no names, so a test reads the last rename from here.
    void renameTableNode(int id, const std::string& name) override { renamed.emplace_back(id, name); }

    std::vector<int> ids;
    std::vector<std::pair<int, std::string>> renamed;
};

class TableLists : public ::testing::Test {
protected:
    void SetUp() override {
        // Both lists get the ids 1, 2, 3 and names that end in the id, so the one node list fits
        // either of them.
        for (int id : {1, 2, 3}) {
            doc.m_aQfb.add(std::make_unique<qfb>(id, "方案" + std::to_string(id)));
            auto table = std::make_unique<Zcb>();
            table->id = id;
            table->mc = "表" + std::to_string(id);
            doc.m_aZcb.add(std::move(table));
            nodes.ids.push_back(id);
        }
        doc.m_nNextQfbId = 4;
        doc.m_nNextZcbId = 4;
        // The process id in the name keeps test processes that run at the same time out of each
        // other's files.
        folder = std::filesystem::temp_directory_path() / ("lumo-jsb-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::vector<int> ids(const TableListController& list) const {
        std::vector<int> out;
        for (int row = 0; row < list.rowCount(); ++row) out.push_back(list.idAt(row));
        return out;
    }
    line::RowCommandResult run(TableListController& list, RowCommand command, int current) {
        // Each command gets a new engine, so what carries over from one to the next is held by the
        // controller, document, nodes and questions. The current row is also the whole selection:
        // Delete at row 2 takes that row alone.
        line::RowEngine engine(list, questions, &doc);
        return engine.run(command, {current, current, current});
    }
    // A unit project named `name` under a new extended unit project, naming schedule and
    // table `id`; one sub-item below it names them too.
    void referTo(int id, const std::string& name) {
        zxm* project = doc.ZXMArray.add(std::make_unique<zxm>(100 + id, "", "工程", 0, ""));
        xm* unit = project->Axm.items.add(std::make_unique<xm>(200 + id, name));
        unit->qffa = id;
        unit->zcb = id;
        xm* sub = unit->Axm.items.add(std::make_unique<xm>(300 + id, name + "子项"));
        // The sub-item names the schedule but no table, so a question about schedules lists two
        // names and one about tables only the unit project's.
        sub->qffa = id;
    }

    CVordDoc doc;
    FakeTableNodes nodes;
    ScriptedProjectQuestions questions;
    std::filesystem::path folder;
};

TEST_F(TableLists, OnlyTheTwoListNodesGiveAMode) {
    EXPECT_EQ(tableListModeFor(shell::NODE_ZCB_LIST), TableListMode::MaterialTables);
    EXPECT_EQ(tableListModeFor(shell::NODE_QFB_LIST), TableListMode::FeeSchedules);
    for (int type : {int(shell::NODE_ROOT), int(shell::NODE_QFB), int(shell::NODE_ZCB), int(shell::NODE_ESTIMATE), -1}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(tableListModeFor(type), TableListMode::None);
    }
    EXPECT_EQ(tableListGridId(TableListMode::MaterialTables), 11);
    EXPECT_EQ(tableListGridId(TableListMode::FeeSchedules), 14);

    // An unknown type: no rows, and every command does nothing.
    TableListController none(doc, TableListMode::None, nodes);
    EXPECT_FALSE(none.available());
    EXPECT_EQ(none.rowCount(), 0);
    EXPECT_EQ(none.cellText("名称", 0), "");
    for (RowCommand c : {RowCommand::New, RowCommand::InsertAfter, RowCommand::Copy, RowCommand::DeleteAll})
        EXPECT_FALSE(run(none, c, 0).changedRows);
    // An import returns the new row, or -1 when nothing came in. The error text can be left out
    // with nullptr.
    EXPECT_EQ(none.importFile((folder / "x.qfb").string(), nullptr), -1);
    EXPECT_EQ(doc.m_aQfb.count(), 3);
    EXPECT_EQ(doc.m_aZcb.count(), 3);
    EXPECT_EQ(nodes.ids, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(TableLists, NewInsertAndCopyTakeFreshIdsAndNodesBesideTheirNeighbours) {
    for (TableListMode mode : {TableListMode::FeeSchedules, TableListMode::MaterialTables}) {
        SCOPED_TRACE(int(mode));
        // Set back for the second pass: the first leaves the six ids of the schedules here, while
        // the material tables still have three rows.
        nodes.ids = {1, 2, 3};
        TableListController list(doc, mode, nodes);
        EXPECT_EQ(run(list, RowCommand::New, 0).currentRow, 3);
        EXPECT_EQ(list.nameAt(3), mode == TableListMode::FeeSchedules ? "新建取费方案" : "新建装材表");
        // After New the ids are 1,2,3,4. This insert makes them 5,1,2,3,4, which puts record 2 at
        // row 2 for the copy that follows.
        run(list, RowCommand::InsertBefore, 0);  // 5 before 1
        run(list, RowCommand::Copy, 2);          // a copy of 2, as 6, after it
        EXPECT_EQ(ids(list), (std::vector<int>{5, 1, 2, 6, 3, 4}));
        EXPECT_EQ(nodes.ids, ids(list));
        EXPECT_EQ(list.nameAt(3), list.nameAt(2));
        EXPECT_TRUE(doc.IsModified());
    }
}

TEST_F(TableLists, DeletingTheLastRowMakesTheNewLastCurrentAndClearsTheCurrentPointer) {
    TableListController list(doc, TableListMode::FeeSchedules, nodes);
    // The current schedule is the one about to go. The pointer must be cleared with it, or it
    // would still name a record the list no longer holds.
    doc.m_pCurQfb = doc.m_aQfb.at(2);
    questions.answer(true);
    const line::RowCommandResult last = run(list, RowCommand::Delete, 2);
    EXPECT_TRUE(last.changedRows);
    EXPECT_EQ(last.currentRow, 1);
    EXPECT_EQ(doc.m_pCurQfb, nullptr);
    EXPECT_EQ(nodes.ids, (std::vector<int>{1, 2}));
    EXPECT_EQ(questions.shown.at(0).text, line::kDeleteCurrentQuestion);

    // A middle row keeps the current row number; a "no" deletes nothing.
    questions.answer(false);
    EXPECT_FALSE(run(list, RowCommand::Delete, 0).changedRows);
    questions.answer(true);
    EXPECT_EQ(run(list, RowCommand::Delete, 0).currentRow, 0);
    EXPECT_EQ(ids(list), (std::vector<int>{2}));
    EXPECT_EQ(nodes.ids, (std::vector<int>{2}));
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(TableLists, DeletingARecordUnitProjectsNameAsksWithTheirNames) {
    referTo(2, "变电站");
    TableListController schedules(doc, TableListMode::FeeSchedules, nodes);
    doc.m_pCurQfb = doc.m_aQfb.at(1);
    questions.answers({true, false});  // the deletion, then "no" to the second question
    // The second question comes after a yes to the first, and a no to it calls the whole deletion
    // off: record, current pointer and modified mark stay as they were.
    EXPECT_FALSE(run(schedules, RowCommand::Delete, 1).changedRows);
    ASSERT_EQ(questions.shown.size(), 2u);
    const std::string& asked = questions.shown[1].text;
    EXPECT_NE(asked.find("方案2"), std::string::npos) << asked;
    EXPECT_NE(asked.find("“变电站”"), std::string::npos) << asked;
    EXPECT_NE(asked.find("“变电站子项”"), std::string::npos) << asked;
    EXPECT_EQ(doc.m_aQfb.count(), 3);
    EXPECT_EQ(doc.m_pCurQfb, doc.m_aQfb.at(1));
    EXPECT_FALSE(doc.IsModified());

    // Yes to both: the schedule goes, the items keep the id, the current pointer is cleared.
    questions.answers({true, true});
    EXPECT_TRUE(run(schedules, RowCommand::Delete, 1).changedRows);
    EXPECT_EQ(ids(schedules), (std::vector<int>{1, 3}));
    EXPECT_EQ(doc.m_pCurQfb, nullptr);
    // The deletion does not rewrite the projects: the item still holds 2, an id that no schedule
    // has now.
    EXPECT_EQ(doc.ZXMArray.at(0)->Axm.items.at(0)->qffa, 2);

    // 全部删除 asks in the same order: its own question, then about the tables still named.
    TableListController tables(doc, TableListMode::MaterialTables, nodes);
    questions.shown.clear();
    questions.answers({true, false});
    EXPECT_FALSE(run(tables, RowCommand::DeleteAll, 0).changedRows);
    ASSERT_EQ(questions.shown.size(), 2u);
    EXPECT_EQ(questions.shown[0].text, line::kDeleteAllQuestion);
    EXPECT_NE(questions.shown[1].text.find("“变电站”"), std::string::npos);
    EXPECT_EQ(questions.shown[1].text.find("子项"), std::string::npos);  // the sub-item names no table
    EXPECT_EQ(doc.m_aZcb.count(), 3);
    // No to the first question: nothing more is asked.
    questions.shown.clear();
    questions.answer(false);
    EXPECT_FALSE(run(tables, RowCommand::DeleteAll, 0).changedRows);
    EXPECT_EQ(questions.shown.size(), 1u);
    // Unnamed records ask nothing more.
    doc.ZXMArray.clear();
    questions.shown.clear();
    questions.answer(true);
    EXPECT_TRUE(run(tables, RowCommand::DeleteAll, 0).changedRows);
    EXPECT_EQ(questions.shown.size(), 1u);
    EXPECT_EQ(doc.m_aZcb.count(), 0);
}

TEST_F(TableLists, AMoveSwapsRecordsAndNodesAndKeepsIds) {
    TableListController list(doc, TableListMode::MaterialTables, nodes);
    Zcb* first = doc.m_aZcb.at(0);
    // The pointer has to follow the record, not the row: after the move it still points at id 1,
    // which is then in row 1.
    doc.m_pCurZcb = first;
    const line::RowCommandResult down = run(list, RowCommand::MoveDown, 0);
    EXPECT_EQ(down.currentRow, 1);
    EXPECT_EQ(ids(list), (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(nodes.ids, (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(doc.m_aZcb.at(1), first);
    EXPECT_EQ(doc.m_pCurZcb, first);
    run(list, RowCommand::MoveUp, 2);
    EXPECT_EQ(ids(list), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(nodes.ids, (std::vector<int>{2, 3, 1}));
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(TableLists, AnImportTakesTheNextIdAndAppendsANode) {
    TableListController schedules(doc, TableListMode::FeeSchedules, nodes);
    const std::string path = (folder / "a.qfb").string();
    std::string error;
    ASSERT_TRUE(schedules.exportRow(0, path, &error)) << error;
    EXPECT_EQ(schedules.proposedFileName(0), "方案1");
    // The exported record has id 1, which is still in use, so the import takes 4 from the counter
    // and moves that on to 5. The value returned is the row, 3, not the id.
    EXPECT_EQ(schedules.importFile(path, &error), 3);
    EXPECT_EQ(ids(schedules), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(nodes.ids, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(schedules.nameAt(3), "方案1");
    EXPECT_EQ(doc.m_nNextQfbId, 5);

    // A material table file is no schedule: refused as what it is, nothing changes.
    TableListController tables(doc, TableListMode::MaterialTables, nodes);
    const std::string zcb = (folder / "b.zcb").string();
    ASSERT_TRUE(tables.exportRow(2, zcb, &error)) << error;
    EXPECT_EQ(schedules.importFile(zcb, &error), -1);
    EXPECT_EQ(error, "这是装材表文件，不是取费表文件。请在“装材列表”中导入它。");
    EXPECT_EQ(schedules.rowCount(), 4);
    // A file of neither kind says it is not one.
    const std::string other = (folder / "c.qfb").string();
    std::ofstream(other) << "not a schedule";
    EXPECT_EQ(schedules.importFile(other, &error), -1);
    // rfind from position 0 can match only at the start, so this checks how the message begins and
    // leaves the rest open.
    EXPECT_EQ(error.rfind("这不是取费表文件", 0), 0u) << error;
    // The node list still holds the four schedules, but there are three material tables; it is set
    // back so that the import appends 4 to the right list.
    nodes.ids = {1, 2, 3};
    EXPECT_EQ(tables.importFile(zcb, &error), 3);
    EXPECT_EQ(tables.idAt(3), 4);
    EXPECT_EQ(tables.nameAt(3), "表3");
    EXPECT_EQ(nodes.ids, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(TableLists, CellsShowAndRenameAndTypesFollowTheList) {
    // The type names and values are globals that outlive this test, so they are saved here and put
    // back at the end. The checks between are EXPECT, which carry on after a failure, so the lines
    // that restore them are still reached.
    const StringList keys = g_vord_ComponentTypeKeys, values = g_vord_ComponentTypeValues;
    g_vord_ComponentTypeKeys = {"基础", "杆塔"};
    g_vord_ComponentTypeValues = {"2", "3"};
    TableListController tables(doc, TableListMode::MaterialTables, nodes);
    EXPECT_EQ(tables.cellText("#", 1), "2");
    EXPECT_TRUE(tables.setCellText("名称", 1, "塔材").isStored());
    EXPECT_EQ(doc.m_aZcb.at(1)->mc, "塔材");
    EXPECT_EQ(nodes.renamed.back(), (std::pair<int, std::string>{2, "塔材"}));
    EXPECT_TRUE(doc.IsModified());
    // Keys and values pair by position: 杆塔 is the second key, so the second value, "3", is stored
    // as the number 3, and reading turns it back into the name.
    tables.setCellText("类型", 1, "杆塔");
    EXPECT_EQ(doc.m_aZcb.at(1)->lx, 3);
    EXPECT_EQ(tables.cellText("类型", 1), "杆塔");
    tables.setCellText("类型", 1, "不存在");  // a name the list lacks is type 0
    EXPECT_EQ(doc.m_aZcb.at(1)->lx, 0);
    EXPECT_EQ(tables.cellText("类型", 1), "");
    EXPECT_EQ(tables.pickList("类型"), g_vord_ComponentTypeKeys);

    TableListController schedules(doc, TableListMode::FeeSchedules, nodes);
    EXPECT_TRUE(schedules.setCellText("备注", 0, "说明").isStored());
    EXPECT_EQ(doc.m_aQfb.at(0)->bz, "说明");
    // The type belongs to the material tables alone: the same caption and text that were stored
    // there are refused for a schedule.
    EXPECT_FALSE(schedules.setCellText("类型", 0, "杆塔").isStored());
    // Row 5 lies past the three schedules; reading it gives an empty text.
    EXPECT_EQ(schedules.cellText("名称", 5), "");
    g_vord_ComponentTypeKeys = keys;
    g_vord_ComponentTypeValues = values;
}

}  // namespace
}  // namespace lumo::project
