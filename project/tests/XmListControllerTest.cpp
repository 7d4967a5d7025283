/*
 * Exercises the controller behind a list of project items: adding, copying, deleting, moving,
 * dragging and importing rows in a plain document without windows. An operation changes the
 * records and reports the same change to a tree interface, here a plain list of ids, and the tests
 * compare the two orders afterwards. Ids matter most, because the tree finds its nodes by them: a
 * moved row keeps its ids, while a copied or imported one needs ids no other record has. Questions
 * are answered from a script that is filled before the command runs.
 */
#include "project/XmListController.h"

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

// The children of the selected tree node, as ids in order; an operation on a node that is
// not there fails the test.
class FakeNodes : public ItemNodes {
public:
    // Places the new id beside the anchor as the real tree would, finding the anchor by id.
    // kAppend needs no anchor and goes to the end; an unknown anchor is reported and changes
    // nothing.
    void insertItemNode(const xm& item, int anchorId, bool after) override {
        if (anchorId == kAppend) {
            ids.push_back(item.id);
            return;
        }
        auto it = std::find(ids.begin(), ids.end(), anchorId);
        if (it == ids.end()) {
            ADD_FAILURE() << "no node " << anchorId;
            return;
        }
        ids.insert(after ? it + 1 : it, item.id);
    }
    // Removes the first node with this id, so duplicate ids would take away the wrong one and show
    // up as a different order.
    void removeItemNode(int id) override {
        auto it = std::find(ids.begin(), ids.end(), id);
        if (it == ids.end())
            ADD_FAILURE() << "no node " << id;
        else
            ids.erase(it);
    }
    void removeAllItemNodes() override { ids.clear(); }
    void refreshItemNode(const xm& item) override { refreshed.push_back(item.id); }

    std::vector<int> ids;
    std::vector<int> refreshed;
};

class XmListControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        project = doc.ZXMArray.add(std::make_unique<zxm>(1, "一", "线路", 0, ""));
        // Gives items A to E the ids 1 to 5, each with one norm row numbered 11 to 15. The node
        // list is filled alongside, so list and tree start in step.
        for (int id = 1; id <= 5; ++id) {
            xm* item = project->Axm.items.add(std::make_unique<xm>(id, std::string(1, char('A' + id - 1))));
            nodes.ids.push_back(id);
            auto* row = item->Ade.add(std::make_unique<de>());
            row->id = 10 + id;
        }
        // The counters start well above the ids in use, so a fresh id is easy to recognise.
        doc.m_nNextXmId = 100;
        doc.m_nNextDeId = 100;
        doc.m_pCurZxm = project;
    }

    std::vector<int> listIds(const XmListController& list) const {
        std::vector<int> ids;
        for (int i = 0; i < list.rowCount(); ++i) ids.push_back(list.itemAt(i)->id);
        return ids;
    }
    // Joins the names with commas, so that the whole order of rows can be checked against one
    // string.
    std::string names(const XmListController& list) const {
        std::string out;
        for (int i = 0; i < list.rowCount(); ++i) out += (i ? "," : "") + list.itemAt(i)->mc;
        return out;
    }
    // The list and the tree show the same items in the same order.
    void expectInStep(const XmListController& list) const { EXPECT_EQ(listIds(list), nodes.ids); }

    CVordDoc doc;
    zxm* project = nullptr;
    FakeNodes nodes;
    ScriptedProjectQuestions questions;
};

TEST_F(XmListControllerTest, NewSubItemTurnsTheNormTabOffAndDeletingItTurnsItBackOn) {
    doc.m_pCurXm = project->Axm.items.at(0);
    // In sub-item mode the list shows the children of the current item, and A has none yet, so the
    // tree has to start empty too.
    nodes.ids.clear();
    XmListController list(doc, ItemListMode::SubItems, nodes, questions);
    std::vector<bool> tab;
    // Records each call in order, so that both the values and the number of switches can be
    // checked.
    list.enableNormTab = [&](bool on) { tab.push_back(on); };

    const ItemRowResult added = list.run(ItemRowCommand::New, {});
    EXPECT_TRUE(added.rowsChanged);
    EXPECT_EQ(added.currentRow, 0);
    EXPECT_EQ(names(list), "新建单位工程");
    EXPECT_EQ(list.itemAt(0)->id, 100);
    EXPECT_EQ(doc.m_nNextXmId, 101);
    expectInStep(list);
    EXPECT_TRUE(doc.IsModified());

    doc.SetModifiedFlag(false);
    questions.answer(true);
    // The three numbers are the cursor row and the two ends of the selection.
    const ItemRowResult deleted = list.run(ItemRowCommand::Delete, {0, 0, 0});
    EXPECT_EQ(list.rowCount(), 0);
    // No row is left, so the cursor is -1.
    EXPECT_EQ(deleted.currentRow, -1);
    EXPECT_EQ(questions.shown.at(0).text, kDeleteRowsQuestion);
    EXPECT_EQ(questions.shown.at(0).title, "确认删除");
    expectInStep(list);
    EXPECT_TRUE(doc.IsModified());
    // Switched off when the first sub-item came and on again when the last one went, with no
    // further calls.
    EXPECT_EQ(tab, (std::vector<bool>{false, true}));
}

TEST_F(XmListControllerTest, InsertsGoBeforeOrAfterTheCursorOrAppendWithoutOne) {
    struct Case {
        ItemRowCommand command;
        int currentRow;
        int expectedRow;
    };
    // With the cursor on row 2, inserting before gives row 2 and inserting after gives row 3.
    // Without a cursor both append, which in a list of five is row 5; New appends wherever the
    // cursor is.
    const Case cases[] = {
        {ItemRowCommand::InsertBefore, 2, 2},
        {ItemRowCommand::InsertAfter, 2, 3},
        {ItemRowCommand::InsertBefore, -1, 5},
        {ItemRowCommand::InsertAfter, -1, 5},
        {ItemRowCommand::New, 2, 5},
        {ItemRowCommand::InsertBefore, 0, 0},
    };
    for (const Case& c : cases) {
        XmListController list(doc, ItemListMode::UnitProjects, nodes, questions);
        // The item that stood at the cursor, or null when the cursor is -1; an insertion before it
        // has to push exactly this item one row down.
        const xm* former = list.itemAt(c.currentRow);
        const ItemRowResult result = list.run(c.command, {c.currentRow, -1, -1});
        EXPECT_EQ(result.currentRow, c.expectedRow);
        EXPECT_EQ(list.itemAt(c.expectedRow)->mc, kNewItemName);
        if (c.command == ItemRowCommand::InsertBefore && former) {
            EXPECT_EQ(list.itemAt(c.expectedRow + 1), former);
        }
        expectInStep(list);
        // Back to the five rows for the next case.
        questions.answer(true);
        // Document and nodes are shared by all cases, so the added row has to go before the next
        // one starts.
        list.run(ItemRowCommand::Delete, {c.expectedRow, c.expectedRow, c.expectedRow});
        EXPECT_EQ(names(list), "A,B,C,D,E");
    }
}

TEST_F(XmListControllerTest, CopyTakesFreshIdsInTheWholeSubtree) {
    xm* source = project->Axm.items.at(1);
    source->mc = "基础";
    // A child with its own norm row makes the item two levels deep, so that ids left unchanged
    // further down are noticed.
    xm* child = source->Axm.items.add(std::make_unique<xm>(50, "子目"));
    child->Ade.add(std::make_unique<de>())->id = 60;
    XmListController list(doc, ItemListMode::UnitProjects, nodes, questions);

    list.run(ItemRowCommand::Copy, {1, 1, 1});
    EXPECT_EQ(names(list), "A,基础,基础(复制),C,D,E");
    expectInStep(list);
    const xm* copy = list.itemAt(2);
    // The sets start with the ids in use and grow with each id found in the copy. insert() reports
    // false for a repeat, so a clash with an original or within the copy fails alike.
    std::set<int> itemIds{1, 2, 3, 4, 5, 50};
    std::set<int> rowIds{11, 12, 13, 14, 15, 60};
    EXPECT_TRUE(itemIds.insert(copy->id).second);
    ASSERT_EQ(copy->Axm.GetSize(), 1);
    EXPECT_TRUE(itemIds.insert(copy->Axm.items.at(0)->id).second);
    EXPECT_TRUE(rowIds.insert(copy->Ade.at(0)->id).second);
    EXPECT_TRUE(rowIds.insert(copy->Axm.items.at(0)->Ade.at(0)->id).second);
    // The source must keep its own ids; only the copy is renumbered.
    EXPECT_EQ(source->id, 2);
    EXPECT_EQ(child->id, 50);
}

// Every item id and every norm-row id under `items`, depth first.
void collectIds(const xms& items, std::vector<int>& itemIds, std::vector<int>& rowIds) {
    for (int i = 0; i < items.GetSize(); ++i)
        if (const xm* item = items.items.at(i)) {
            itemIds.push_back(item->id);
            item->Ade.forEach([&](const de& row) { rowIds.push_back(row.id); });
            // Goes down into the sub-items, since an id must be unique over the whole project and
            // not only among neighbours.
            collectIds(item->Axm, itemIds, rowIds);
        }
}

// A set drops repeats, so the sizes agree only when no id occurs twice.
bool allDifferent(const std::vector<int>& ids) { return std::set<int>(ids.begin(), ids.end()).size() == ids.size(); }

TEST_F(XmListControllerTest, CountersLeftBehindTheIdsInUseNeverRepeatAnId) {
    // A file whose counters lag behind its ids: each new, copied or dropped row still takes an
    // id no other record has, and the tree (which finds nodes by id) stays in step.
    struct Step {
        const char* name;
        std::function<void(XmListController&)> run;
    };
    const Step steps[] = {
        {"new", [](XmListController& l) { l.run(ItemRowCommand::New, {}); }},
        {"insert before", [](XmListController& l) { l.run(ItemRowCommand::InsertBefore, {0, -1, -1}); }},
        {"copy", [](XmListController& l) { l.run(ItemRowCommand::Copy, {2, 2, 2}); }},
        {"dropped copy", [](XmListController& l) { l.drop(1, "DROPEFFECT_COPY", *l.dragRows(2, 3)); }},
    };
    // One list serves all steps, so each step starts with the rows that the earlier ones added.
    XmListController list(doc, ItemListMode::UnitProjects, nodes, questions);
    for (const Step& step : steps) {
        // Set back before each step: the counter then points at 1, an id that item A already has.
        doc.m_nNextXmId = 1;
        doc.m_nNextDeId = 1;
        step.run(list);
        std::vector<int> itemIds, rowIds;
        collectIds(project->Axm, itemIds, rowIds);
        EXPECT_TRUE(allDifferent(itemIds)) << step.name;
        EXPECT_TRUE(allDifferent(rowIds)) << step.name;
        expectInStep(list);
    }
    // Five rows at the start, one each from the new, inserted and copied rows, and two from the
    // dropped copy.
    EXPECT_EQ(list.rowCount(), 10);
    // Deleting the copy takes its own node, not the one of the row it was copied from.
    questions.answer(true);
    list.run(ItemRowCommand::Delete, {4, 4, 4});
    expectInStep(list);
}

TEST_F(XmListControllerTest, DeletingASelectionAsksOnceAndKeepsTheCursorInTheRows) {
    XmListController list(doc, ItemListMode::UnitProjects, nodes, questions);
    questions.answer(false);
    // The selection is given backwards, from 3 to 1, with the cursor outside it on row 4.
    // Declining must leave rows and flag as they were.
    EXPECT_FALSE(list.run(ItemRowCommand::Delete, {4, 3, 1}).rowsChanged);
    EXPECT_EQ(names(list), "A,B,C,D,E");
    EXPECT_FALSE(doc.IsModified());

    questions.answer(true);
    const ItemRowResult result = list.run(ItemRowCommand::Delete, {4, 3, 1});
    EXPECT_EQ(names(list), "A,E");
    // Rows 1 to 3 go and two remain, so the cursor from row 4 ends on the last row, 1.
    EXPECT_EQ(result.currentRow, 1);
    expectInStep(list);
    // One question for each run of the command, not one for each of the three rows.
    EXPECT_EQ(questions.questionCount(), 2);

    questions.answer(true);
    EXPECT_EQ(list.run(ItemRowCommand::DeleteAll, {1, -1, -1}).currentRow, -1);
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_TRUE(nodes.ids.empty());
    EXPECT_EQ(questions.shown.back().text, kDeleteAllQuestion);
}

TEST_F(XmListControllerTest, DeletingTheItemAnotherListShowsLeavesThatListEmpty) {
    // Item C is a row in one list and the parent of the other, so deleting it in the first takes
    // the ground from under the second.
    doc.m_pCurXm = project->Axm.items.at(2);
    FakeNodes subNodes;
    XmListController units(doc, ItemListMode::UnitProjects, nodes, questions);
    XmListController subItems(doc, ItemListMode::SubItems, subNodes, questions);
    questions.answer(true);
    units.run(ItemRowCommand::Delete, {2, 2, 2});
    // The pointer must not be left on the deleted item, because the sub-item list reads it to find
    // its rows.
    EXPECT_EQ(doc.m_pCurXm, nullptr);
    EXPECT_EQ(subItems.rowCount(), 0);
    EXPECT_FALSE(subItems.isEnabled(ItemRowCommand::New, -1));
    // Running a disabled command has to be harmless too: with no parent item there is nowhere to
    // add a row.
    EXPECT_FALSE(subItems.run(ItemRowCommand::New, {}).rowsChanged);
    EXPECT_TRUE(subNodes.ids.empty());
}

TEST_F(XmListControllerTest, MovesKeepTheRecordsAndTheirIdsInBothModes) {
    // Mode 0 lists the sub-items of the current unit project: give unit project E five.
    xm* parent = project->Axm.items.at(4);
    FakeNodes subNodes;
    for (int id = 21; id <= 25; ++id) {
        // The sub-items are again named A to E, so both modes can share the same expected orders;
        // their ids 21 to 25 still tell them apart.
        xm* item = parent->Axm.items.add(std::make_unique<xm>(id, std::string(1, char('A' + id - 21))));
        item->Ade.add(std::make_unique<de>())->id = 10 + id;
        subNodes.ids.push_back(id);
    }
    doc.m_pCurXm = parent;
    for (ItemListMode mode : {ItemListMode::SubItems, ItemListMode::UnitProjects}) {
        FakeNodes& tree = mode == ItemListMode::SubItems ? subNodes : nodes;
        XmListController list(doc, mode, tree, questions);
        // Kept as a pointer: finding the same object in the new row shows that the item was moved
        // and not replaced by a copy.
        xm* moved = list.itemAt(1);
        const int id = moved->id;
        const int rowId = moved->Ade.at(0)->id;
        EXPECT_EQ(list.run(ItemRowCommand::MoveDown, {1, 1, 1}).currentRow, 2);
        EXPECT_EQ(list.itemAt(2), moved);
        EXPECT_EQ(moved->id, id);
        EXPECT_EQ(moved->Ade.at(0)->id, rowId);
        EXPECT_EQ(names(list), "A,C,B,D,E");
        EXPECT_EQ(listIds(list), tree.ids);
        EXPECT_EQ(list.run(ItemRowCommand::MoveUp, {2, 2, 2}).currentRow, 1);
        EXPECT_EQ(names(list), "A,B,C,D,E");
        EXPECT_EQ(listIds(list), tree.ids);
        // The first row cannot go up and the last cannot go down.
        EXPECT_FALSE(list.isEnabled(ItemRowCommand::MoveUp, 0));
        EXPECT_FALSE(list.isEnabled(ItemRowCommand::MoveDown, 4));
    }
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(XmListControllerTest, CursorCommandsStayInsideTheRows) {
    struct Case {
        ItemRowCommand command;
        int from;
        bool enabled;
        // Checked only when the command is enabled; for a disabled one the result must ask for no
        // change at all.
        int to;
    };
    const Case cases[] = {
        {ItemRowCommand::First, 3, true, 0}, {ItemRowCommand::First, 0, false, 0}, {ItemRowCommand::Prev, 3, true, 2},
        {ItemRowCommand::Next, 3, true, 4},  {ItemRowCommand::Next, 4, false, 4}, {ItemRowCommand::Last, 1, true, 4},
        {ItemRowCommand::Copy, -1, false, -1}, {ItemRowCommand::Delete, -1, false, -1},
    };
    XmListController list(doc, ItemListMode::UnitProjects, nodes, questions);
    for (const Case& c : cases) {
        EXPECT_EQ(list.isEnabled(c.command, c.from), c.enabled) << int(c.command) << " " << c.from;
        // Disabled commands are run as well, since run() has to hold its own limits without
        // relying on a caller to ask isEnabled() first.
        const ItemRowResult result = list.run(c.command, {c.from, c.from, c.from});
        if (c.enabled) {
            EXPECT_EQ(result.currentRow, c.to);
        }
        else EXPECT_FALSE(result.moveCursor || result.rowsChanged);
    }
    // Moving the cursor is not an edit; the copy and delete cases ran without a row and so did
    // nothing either.
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(XmListControllerTest, MovingRowsByDropTakesThemOutFirst) {
    XmListController list(doc, ItemListMode::UnitProjects, nodes, questions);
    const std::optional<TransferData> dragged = list.dragRows(0, 1);
    ASSERT_TRUE(dragged);
    // The target is E at row 4. Once A and B are taken out, E stands at row 2, so the two go in
    // there and give C,D,A,B,E.
    const ItemRowResult result = list.drop(4, "DROPEFFECT_MOVE", *dragged);
    EXPECT_EQ(names(list), "C,D,A,B,E");
    EXPECT_EQ(listIds(list), (std::vector<int>{3, 4, 1, 2, 5}));
    // A moved item keeps the ids of its norm rows as well; A still has row 11.
    EXPECT_EQ(list.itemAt(2)->Ade.at(0)->id, 11);
    EXPECT_EQ(result.currentRow, 2);
    EXPECT_EQ(result.selectFirst, 2);
    EXPECT_EQ(result.selectLast, 3);
    expectInStep(list);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(XmListControllerTest, DropPositionsAndEffects) {
    struct Case {
        const char* name;
        int dragFirst, dragLast;
        int row;
        const char* effect;
        const char* expected;
        int selectFirst;  // -1: nothing happens
    };
    // Row -2 means below the last row, while other negative rows are refused. Dropping rows 1 and
    // 2 onto row 2 aims at the dragged rows themselves and leaves the order alone. A copy of A and
    // B dropped on row 1 goes before the old B, giving A,A,B,B,C,D,E.
    const Case cases[] = {
        {"below the last appends", 0, 0, -2, "DROPEFFECT_MOVE", "B,C,D,E,A", 4},
        {"onto row 0 inserts before it", 3, 4, 0, "DROPEFFECT_MOVE", "D,E,A,B,C", 0},
        {"onto itself stays", 1, 2, 2, "DROPEFFECT_MOVE", "A,B,C,D,E", 1},
        {"a copy adds", 0, 1, 1, "DROPEFFECT_COPY", "A,A,B,B,C,D,E", 1},
        {"-1 does nothing", 0, 1, -1, "DROPEFFECT_MOVE", "A,B,C,D,E", -1},
        {"-3 does nothing", 0, 1, -3, "DROPEFFECT_MOVE", "A,B,C,D,E", -1},
        {"no effect does nothing", 0, 1, 2, "DROPEFFECT_NONE", "A,B,C,D,E", -1},
    };
    for (const Case& c : cases) {
        // Each case gets its own document with a copy of the project, so no drop affects the next
        // one.
        CVordDoc other;
        zxm* copyOfProject = other.ZXMArray.add(std::make_unique<zxm>(&other.m_nNextZxmId, nullptr, nullptr, project));
        other.m_pCurZxm = copyOfProject;
        other.m_nNextXmId = 100;
        other.m_nNextDeId = 100;
        FakeNodes otherNodes;
        // The copied items are expected to keep the ids 1 to 5, as the controller finds the nodes
        // by them.
        otherNodes.ids = {1, 2, 3, 4, 5};
        XmListController list(other, ItemListMode::UnitProjects, otherNodes, questions);
        const ItemRowResult result = list.drop(c.row, c.effect, *list.dragRows(c.dragFirst, c.dragLast));
        EXPECT_EQ(names(list), c.expected) << c.name;
        EXPECT_EQ(result.selectFirst, c.selectFirst) << c.name;
        // A drop onto itself counts as carried out and marks the document, although the order
        // stays the same; only the cases with -1 leave it unmarked.
        EXPECT_EQ(other.IsModified(), c.selectFirst >= 0) << c.name;
        EXPECT_EQ(listIds(list), otherNodes.ids) << c.name;
        const std::vector<int> ids = listIds(list);
        EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), ids.size()) << c.name;
    }
}

TEST_F(XmListControllerTest, RowsFromAnotherBudgetTakeFreshIds) {
    CVordDoc other;
    zxm* otherProject = other.ZXMArray.add(std::make_unique<zxm>(1, "", "其它", 0, ""));
    otherProject->Axm.items.add(std::make_unique<xm>(3, "外来"));  // id 3 is in use here
    other.m_pCurZxm = otherProject;
    FakeNodes otherNodes;
    otherNodes.ids = {3};
    // This controller works on the other budget and only supplies the dragged rows; the drop is
    // made on the list of the fixture's document.
    XmListController source(other, ItemListMode::UnitProjects, otherNodes, questions);
    XmListController list(doc, ItemListMode::UnitProjects, nodes, questions);
    list.drop(1, "DROPEFFECT_COPY", *source.dragRows(0, 0));
    EXPECT_EQ(names(list), "A,外来,B,C,D,E");
    // The incoming id 3 already belongs to C, so the row takes the next number from this
    // document's counter.
    EXPECT_EQ(list.itemAt(1)->id, 100);
    expectInStep(list);
}

TEST_F(XmListControllerTest, ABadPayloadIsRefusedAndChangesNothing) {
    XmListController list(doc, ItemListMode::UnitProjects, nodes, questions);
    TransferData data = *list.dragRows(0, 1);
    std::string bytes = *data.find(TransferFormats::kItemRows);
    // The four payloads are one cut in half, one with a byte too many, an empty one, and one
    // without the item format at all.
    const TransferData cases[] = {
        [&] { TransferData d; d.set(TransferFormats::kItemRows, bytes.substr(0, bytes.size() / 2)); return d; }(),
        [&] { TransferData d; d.set(TransferFormats::kItemRows, bytes + "x"); return d; }(),
        [&] { TransferData d; d.set(TransferFormats::kItemRows, ""); return d; }(),
        TransferData{},
    };
    for (const TransferData& bad : cases) {
        // Cleared for each payload, so that each has to bring up its own single message.
        questions.shown.clear();
        // The effect is a move, so the payload has to be checked before any row is taken out, or a
        // bad one would lose the dragged rows.
        EXPECT_FALSE(list.drop(2, "DROPEFFECT_MOVE", bad).rowsChanged);
        ASSERT_EQ(questions.shown.size(), 1u);
        EXPECT_EQ(questions.shown[0].text, kDropFailedMessage);
    }
    EXPECT_EQ(names(list), "A,B,C,D,E");
    expectInStep(list);
    EXPECT_FALSE(doc.IsModified());
}

}  // namespace
}  // namespace lumo::project

namespace lumo::project {
namespace {

TEST_F(XmListControllerTest, AnImportedItemGoesAfterTheCursorWithFreshIds) {
    XmListController list(doc, ItemListMode::UnitProjects, nodes, questions);
    const xm read(3, "外来");  // id 3 is in use here
    // The same item is imported three times from a constant, so each import has to make its own
    // copy and number it anew.
    EXPECT_EQ(list.importItem(read, 1).currentRow, 2);
    EXPECT_EQ(list.importItem(read, 5).currentRow, 6);   // on the last row: appended
    EXPECT_EQ(list.importItem(read, -1).currentRow, 7);  // no cursor: appended
    EXPECT_EQ(names(list), "A,B,外来(导入),C,D,E,外来(导入),外来(导入)");
    expectInStep(list);
    const std::vector<int> ids = listIds(list);
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), ids.size());

    // With no current project there is no list to import into, and the call must change nothing.
    doc.m_pCurZxm = nullptr;
    EXPECT_FALSE(list.importItem(read, 0).rowsChanged);
}

TEST_F(XmListControllerTest, AUnitProjectWithNormRowsTakesNoImportedSubItem) {
    // Its norms would drop out of the calculation, which sums the sub-items alone.
    xm* withNorms = project->Axm.items.at(0);
    xm* withoutNorms = project->Axm.items.at(1);
    // Both items come with a norm row; without it this one becomes the parent that may take
    // sub-items.
    withoutNorms->Ade.clear();
    nodes.ids.clear();
    XmListController list(doc, ItemListMode::SubItems, nodes, questions);
    const xm read(3, "外来");

    // One controller serves both parents: it reads the current item at each call, so changing the
    // pointer is enough to switch the list.
    doc.m_pCurXm = withNorms;
    EXPECT_FALSE(list.importItem(read, -1).rowsChanged);
    ASSERT_EQ(questions.shown.size(), 1u);
    EXPECT_EQ(questions.shown[0].text, kImportBesideNormsMessage);
    EXPECT_EQ(withNorms->Axm.GetSize(), 0);
    EXPECT_TRUE(nodes.ids.empty());
    EXPECT_FALSE(doc.IsModified());

    doc.m_pCurXm = withoutNorms;
    EXPECT_TRUE(list.importItem(read, -1).rowsChanged);
    EXPECT_EQ(names(list), "外来(导入)");
    expectInStep(list);
}

}  // namespace
}  // namespace lumo::project
