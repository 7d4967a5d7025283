/*
 * Drives the fee schedule view and the two table lists through a sample budget's frame window, by
 * selecting tree nodes, typing into controls, running commands on a view's router and handing it
 * grid notifications. After each action the document records, grid rows, tree nodes and modified
 * flag are compared, because one edit has to reach them together. Files, questions and dialogs are
 * answered from a script in `ui`, which has to be filled before the command that asks. The current
 * schedule or table in the document follows what is shown and must become null when that record is
 * deleted.
 */
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "fw/CommandIds.h"
#include "grid/VirtualGridCtrl.h"
#include "model/FeeRecords.h"
#include "model/MaterialTableRecords.h"
#include "model/ProjectRecords.h"
#include "model/VordDoc.h"
#include "fw/RecordDrag.h"
#include "grid/GridNotify.h"
#include "model/GridSet.h"
#include "project/FormulaDlg.h"
#include "project/JsbView.h"
#include "project/ProjectIds.h"
#include "project/ProjectViews.h"
#include "project/QfbExchange.h"
#include "project/QfbView.h"
#include "res/CommandIds.h"
#include "shell/BudgetDocument.h"
#include "shell/ChildFrame.h"
#include "shell/HTreeView.h"
#include "shell/MainFrame.h"
#include "shell/NodeViews.h"
#include "shell/tests/ShellTestSupport.h"

namespace lumo::project {
namespace {

class TableViews : public shell::test::SampleBudgetWindow {
protected:
    void SetUp() override {
        openSample([] { registerProjectViews(); });
        // A fatal assertion inside openSample() returns only from that function, so SetUp has to
        // look for the failure itself before it touches `doc`.
        if (HasFatalFailure()) return;
        // The tests below take child(0) of the schedule list unchecked; with no schedule in the
        // sample they must stop here.
        ASSERT_GT(doc->m_aQfb.count(), 0);
    }

    // Selecting the node makes the frame put up the matching view, which is then fetched from the
    // frame. The cast gives null when a view of another type came up. ASSERT_NE cannot be used in
    // a function that returns a value, so callers have to assert on the result before using it.
    template <class V>
    V* show(shell::TreeNode* node) {
        tree()->SelectNode(node);
        auto* view = dynamic_cast<V*>(frame->GetUpperView());
        EXPECT_NE(view, nullptr);
        return view;
    }
    // Types `text` into a control as the keyboard does (QTest types only ASCII).
    static void typeText(QWidget* control, const QString& text) {
        // The whole text travels in one key event without a real key code, so characters outside
        // ASCII arrive as they are. sendEvent() delivers at once: the control has handled the text
        // when this returns.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(control, &press);
    }
    bool enabled(fw::FormView& view, int id) const { return view.router().query(id).isEnabled(); }
    // Returns copies of the texts, so a snapshot taken before a move can still be compared after
    // the nodes have changed places.
    std::vector<std::string> childTexts(shell::TreeNode* list) const {
        std::vector<std::string> texts;
        for (int i = 0; i < list->childCount(); ++i) texts.push_back(list->child(i)->text());
        return texts;
    }

};

TEST_F(TableViews, AScheduleRenamedInTheViewRenamesItsNodeAndMarksTheBudget) {
    shell::TreeNode* node = tree()->qfbListNode()->child(0);
    QfbView* view = show<QfbView>(node);
    ASSERT_NE(view, nullptr);
    // Showing the node has made its schedule the current one; the next check ties the node, the
    // record and the document pointer together.
    qfb* scheme = doc->m_pCurQfb;
    ASSERT_EQ(node->record(), scheme);
    EXPECT_EQ(view->grid()->GetRowCount(), scheme->Aqf.count());
    auto* name = view->controlAs<QLineEdit>(IDC_QFB_NAME);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text().toStdString(), scheme->mc);
    EXPECT_FALSE(modified()) << "showing a schedule changes nothing";

    // With everything selected, the typed text replaces the old name instead of being added to it.
    name->selectAll();
    typeText(name, QStringLiteral("新取费"));
    // The name is stored while typing; the box has not been left yet.
    EXPECT_EQ(scheme->mc, "新取费");
    EXPECT_EQ(node->text(), "新取费");
    EXPECT_TRUE(modified());

    // A percentage is stored rounded as typed.
    auto* labour = view->controlAs<QLineEdit>(IDC_QFB_LABOUR);
    labour->selectAll();
    QTest::keyClicks(labour, QStringLiteral("1.23456"));
    // Three decimals are kept: 1.23456 becomes 1.235.
    EXPECT_DOUBLE_EQ(scheme->rgtz, 1.235);

    // A text that is no number is not stored; leaving the box says so and shows the stored
    // value again.
    labour->selectAll();
    QTest::keyClicks(labour, QStringLiteral("abc"));
    EXPECT_DOUBLE_EQ(scheme->rgtz, 1.235);
    // Messages add up over the whole test, so the count before leaving the box is noted and
    // exactly one more is expected.
    const int shown = int(ui.messages().size());
    // Return counts as leaving the box, which is when the text is judged; while "abc" was being
    // typed no value was stored.
    QTest::keyClick(labour, Qt::Key_Return);
    ASSERT_EQ(int(ui.messages().size()), shown + 1);
    EXPECT_EQ(ui.messages().back().toStdString(), "“abc”不是数字，请输入数字。");
    EXPECT_EQ(labour->text(), QStringLiteral("1.235"));
    EXPECT_DOUBLE_EQ(scheme->rgtz, 1.235);
    // A number leaves quietly.
    QTest::keyClick(labour, Qt::Key_Return);
    EXPECT_EQ(int(ui.messages().size()), shown + 1);
}

TEST_F(TableViews, FeeRowCommandsAndTheFileRoundTripThroughTheView) {
    QfbView* view = show<QfbView>(tree()->qfbListNode()->child(0));
    ASSERT_NE(view, nullptr);
    qfb* scheme = doc->m_pCurQfb;
    // The old count is also the index of the row that New appends, and is used as such below.
    const int rows = scheme->Aqf.count();
    view->router().execute(ID_RECORD_NEW);
    EXPECT_EQ(scheme->Aqf.count(), rows + 1);
    EXPECT_EQ(view->grid()->GetRowCount(), rows + 1);
    EXPECT_EQ(view->grid()->GetCurrentRow(), rows);
    EXPECT_EQ(scheme->Aqf.at(rows)->glbj, 1);
    EXPECT_TRUE(modified());

    // Export, then import: a new schedule with the next id and a node under 费率列表; the view
    // keeps its own.
    const QString file = dir.filePath(QStringLiteral("费率.qfb"));
    // The file name has to be queued before the command runs, since the command asks for it while
    // executing.
    ui.answerFile(file);
    view->router().execute(ID_DATA_EXPORT);
    ASSERT_TRUE(QFile::exists(file)) << ui.messages().join('\n').toStdString();
    const int schemes = doc->m_aQfb.count();
    // Noted before the import, which may take this id or a higher one but not one already handed
    // out.
    const int nextId = doc->m_nNextQfbId;
    ui.answerFile(file);
    view->router().execute(ID_DATA_IMPORT);
    ASSERT_EQ(doc->m_aQfb.count(), schemes + 1);
    const qfb* imported = doc->m_aQfb.at(schemes);
    EXPECT_GE(imported->id, nextId);
    EXPECT_EQ(imported->mc, scheme->mc);
    // The export came after the added row, so the file holds that row too.
    EXPECT_EQ(imported->Aqf.count(), rows + 1);
    EXPECT_EQ(tree()->qfbListNode()->child(schemes)->record(), imported);
    EXPECT_EQ(doc->m_pCurQfb, scheme);

    // A damaged file says so and adds nothing.
    QFile damaged(dir.filePath(QStringLiteral("坏.qfb")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The length is given because the bytes contain zeros; written as a plain C string, the data
    // would end after the first byte.
    damaged.write("\x01\x00\x00\x00\x05", 5);
    // Closing flushes the bytes to disk before the import opens the file.
    damaged.close();
    ui.answerFile(damaged.fileName());
    view->router().execute(ID_DATA_IMPORT);
    EXPECT_EQ(doc->m_aQfb.count(), schemes + 1);
    ASSERT_FALSE(ui.messages().isEmpty());
    EXPECT_TRUE(ui.messages().back().contains(QStringLiteral("这不是取费表文件")));
}

// The column of grid 15 whose data-column key is `key`; -1 when none.
int feeColumn(CVordDoc& doc, const char* key) {
    // Grid ids count from 1 and the settings array from 0, so grid 15 is found at index 14.
    const GridSet& settings = doc.m_gridSets[std::size_t(kFeeGridId - 1)];
    for (int i = 0; i < settings.Alayout.count(); ++i)
        if (const GridLayout* layout = settings.Alayout.at(i); layout && layout->sjl == key) return i;
    return -1;
}

TEST_F(TableViews, AScheduleDeletedElsewhereTakesItsViewAwayAndTheListGoesOn) {
    QfbView* view = show<QfbView>(tree()->qfbListNode()->child(0));
    ASSERT_NE(view, nullptr);
    const int count = doc->m_aQfb.count();
    // Another window deletes the schedule through the document, which tells every view.
    doc->DeleteRecord(doc->m_aQfb, 0, [this](const ChangeHint& hint) { frame->budget()->updateAllViews(nullptr, hint); });
    // The pointer is cleared by the deletion itself, before any pending event has run.
    EXPECT_EQ(doc->m_pCurQfb, nullptr);
    // Pending events run before the tree and the frame are looked at. `view` must not be used from
    // here on, as its schedule is gone.
    QApplication::processEvents();
    // Its node went, the selection moved to 费率列表, and the list shows what is left.
    EXPECT_EQ(tree()->selected(), tree()->qfbListNode());
    EXPECT_EQ(tree()->qfbListNode()->childCount(), count - 1);
    // Taken straight from the frame and not through show(), which would select the node itself and
    // hide a selection that had failed to move.
    auto* list = dynamic_cast<JsbView*>(frame->GetUpperView());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->grid()->GetRowCount(), count - 1);
    list->router().execute(ID_RECORD_NEW);
    // One deleted and one added brings the count back to where it started, with the new schedule
    // at index count - 1.
    EXPECT_EQ(doc->m_aQfb.count(), count);
    EXPECT_EQ(tree()->qfbListNode()->childCount(), count);
    // The new schedule is shown by a fee schedule view again.
    QfbView* again = show<QfbView>(tree()->qfbListNode()->child(count - 1));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->grid()->GetRowCount(), 0);
    again->router().execute(ID_RECORD_NEW);
    EXPECT_EQ(doc->m_pCurQfb->Aqf.count(), 1);
}

TEST_F(TableViews, TheFormulaButtonEditsTheRowsFormulaWithTheOtherFeesOffered) {
    QfbView* view = show<QfbView>(tree()->qfbListNode()->child(0));
    ASSERT_NE(view, nullptr);
    qfb* scheme = doc->m_pCurQfb;
    // The formula of row 1 is edited, so a second row has to exist.
    ASSERT_GE(scheme->Aqf.count(), 2);
    // The column is looked up by its key because its position depends on the grid's layout
    // settings.
    const int column = feeColumn(*doc, "公式");
    ASSERT_GE(column, 0);
    const std::string skipped = scheme->Aqf.at(1)->bm;
    // The script runs while onGridNotify() has the dialog open. It captures by reference, which
    // holds because the dialog closes before this test's locals go away.
    ui.answerDialog([&](fw::DialogBase& d) {
        auto& dialog = dynamic_cast<FormulaDlg&>(d);
        EXPECT_EQ(dialog.m_nMode, FORMULA_FEE);
        EXPECT_EQ(dialog.m_pQfb, scheme);
        // The row being edited is the one left out of the fees on offer.
        EXPECT_EQ(dialog.m_nSkipFee, 1);
        // The blanks around the formula are there to be trimmed: "  RGF*2 " is stored as "RGF*2".
        d.controlAs<QLineEdit>(IDC_FORMULA_EDIT)->setText(QStringLiteral("  RGF*2 "));
        d.clickButton(fw::IDOK);
        return d.endResult();
    });
    // The notification is filled in by hand as the grid would send it for a click on the cell's
    // button.
    grid::NM_VGRID nm;
    nm.hdr.code = grid::VGN_EDITBUTTONCLICK;
    nm.col = column;
    nm.row = 1;
    view->onGridNotify(nm);
    // Without this check a dialog that never opened would leave the expectations in the script
    // unnoticed.
    EXPECT_TRUE(ui.scriptUsed());
    EXPECT_EQ(scheme->Aqf.at(1)->gs, "RGF*2");
    EXPECT_TRUE(modified());
}

TEST_F(TableViews, RowsDroppedFromElsewhereAreCopiedAndBecomeTheSelection) {
    QfbView* view = show<QfbView>(tree()->qfbListNode()->child(0));
    ASSERT_NE(view, nullptr);
    qfb* scheme = doc->m_pCurQfb;
    const int rows = scheme->Aqf.count();
    ASSERT_GE(rows, 2);
    qfb payload;
    for (const char* name : {"甲", "乙"}) {
        auto fee = std::make_unique<qf>();
        fee->qfmc = name;
        payload.Aqf.add(std::move(fee));
    }
    // The notification holds only a pointer to this object, so it has to outlive the call to
    // onGridNotify().
    const fw::TransferData data =
        fw::toWindowData(*DataTransfer::PutTransferObject(TransferFormats::kFeeRows, payload));
    grid::NM_VGRID nm;
    nm.hdr.code = grid::VGN_DROP;
    // A drop on row 1 inserts before it: the two rows land at 1 and 2, and the former row 1 moves
    // to 3.
    nm.row = 1;
    nm.text = "DROPEFFECT_MOVE";  // not this view's drag: nothing of its own leaves
    nm.pDataObject = &data;
    view->onGridNotify(nm);
    ASSERT_EQ(scheme->Aqf.count(), rows + 2);
    EXPECT_EQ(scheme->Aqf.at(1)->qfmc, "甲");
    EXPECT_EQ(scheme->Aqf.at(2)->qfmc, "乙");
    EXPECT_EQ(view->grid()->GetRowCount(), rows + 2);
    // The selection runs from the cursor at row 1 to its end at row 2, covering just the dropped
    // rows.
    EXPECT_EQ(view->grid()->GetCurrentRow(), 1);
    EXPECT_EQ(view->grid()->GetSelEnd().row, 2);
    EXPECT_TRUE(modified());

    // A payload that is no fee rows says so and changes nothing.
    fw::TransferData damaged;
    damaged.set(TransferFormats::kFeeRows, std::string("\x01", 1));
    // Row and effect stay as before, so the payload alone decides the different outcome.
    nm.pDataObject = &damaged;
    view->onGridNotify(nm);
    EXPECT_EQ(scheme->Aqf.count(), rows + 2);
    ASSERT_FALSE(ui.messages().isEmpty());
    EXPECT_EQ(ui.messages().back(), QString::fromUtf8(kDropFeeRowsFailedMessage));
}

TEST_F(TableViews, TheScheduleListKeepsTheTreeInStepAndAsksBeforeDeletingOneInUse) {
    shell::TreeNode* list = tree()->qfbListNode();
    JsbView* view = show<JsbView>(list);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->mode(), 4);
    const int count = doc->m_aQfb.count();
    EXPECT_EQ(view->grid()->GetRowCount(), count);
    EXPECT_TRUE(enabled(*view, ID_RECORD_DELETE_ALL));
    EXPECT_FALSE(enabled(*view, ID_RECORD_PREV));

    view->router().execute(ID_RECORD_NEW);
    ASSERT_EQ(list->childCount(), count + 1);
    EXPECT_EQ(list->child(count)->text(), "新建取费方案");
    EXPECT_EQ(list->child(count)->record(), doc->m_aQfb.at(count));
    EXPECT_TRUE(modified());
    // The cursor went to the new last row, so there is a previous row but no next one.
    EXPECT_TRUE(enabled(*view, ID_RECORD_PREV));
    EXPECT_FALSE(enabled(*view, ID_RECORD_NEXT));

    // The first schedule moves down: rows and nodes swap.
    view->router().execute(ID_RECORD_FIRST);
    EXPECT_EQ(view->grid()->GetCurrentRow(), 0);
    // Kept as texts, because the move changes the nodes themselves.
    const std::vector<std::string> before = childTexts(list);
    view->router().execute(ID_RECORD_MOVE_DOWN);
    std::vector<std::string> after = childTexts(list);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after[0], before[1]);
    EXPECT_EQ(after[1], before[0]);
    EXPECT_EQ(list->child(1)->record(), doc->m_aQfb.at(1));

    // A schedule that unit projects apply: the second question names them; "no" keeps it.
    const qfb* used = doc->m_aQfb.at(1);
    // Were it not in use, the second question would not come up and the scripted answers would no
    // longer match.
    ASSERT_FALSE(itemsReferring(*doc, TableListMode::FeeSchedules, used->id).empty()) << "the sample applies it";
    const std::string firstUser = itemsReferring(*doc, TableListMode::FeeSchedules, used->id)[0]->mc;
    // The first answer confirms the deletion, the second declines it once the users have been
    // named.
    ui.answer(fw::IDOK).answer(fw::IDCANCEL);
    view->router().execute(ID_RECORD_DELETE);
    EXPECT_EQ(doc->m_aQfb.count(), count + 1);
    ASSERT_GE(ui.shown.size(), 2u);
    EXPECT_TRUE(ui.shown.back().text.contains(QString::fromStdString(firstUser)));

    ui.answer(fw::IDOK).answer(fw::IDOK);
    view->router().execute(ID_RECORD_DELETE);
    EXPECT_EQ(doc->m_aQfb.count(), count);
    EXPECT_EQ(list->childCount(), count);
    // Nodes and records are compared pairwise, since equal counts would not show that the wrong
    // node had been removed.
    for (int i = 0; i < count; ++i) EXPECT_EQ(list->child(i)->record(), doc->m_aQfb.at(i));
    EXPECT_TRUE(ui.scriptUsed());
}

TEST_F(TableViews, TheMaterialTableListRenamesNodesFromItsCells) {
    shell::TreeNode* list = tree()->zcbListNode();
    JsbView* view = show<JsbView>(list);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->mode(), 1);
    ASSERT_GT(doc->m_aZcb.count(), 0);
    // Edits the cell by its column key, as the grid's editor would, and the node text has to
    // follow.
    ASSERT_TRUE(view->lists()->setCellText("名称", 0, "改名的表").isStored());
    EXPECT_EQ(list->child(0)->text(), "改名的表");
    EXPECT_FALSE(enabled(*view, ID_RECORD_FIRST));

    view->router().execute(ID_RECORD_LAST);
    EXPECT_EQ(view->grid()->GetCurrentRow(), doc->m_aZcb.count() - 1);
    EXPECT_FALSE(enabled(*view, ID_RECORD_LAST));
    EXPECT_FALSE(enabled(*view, ID_RECORD_NEXT));
    EXPECT_TRUE(enabled(*view, ID_RECORD_FIRST));

    // 全部删除: its question, then the tables the unit projects use are named; then the list
    // is empty, the current table is gone, and only the commands that add are left.
    doc->m_pCurZcb = doc->m_aZcb.at(0);
    bool used = false;
    for (int i = 0; i < doc->m_aZcb.count(); ++i)
        used = used || !itemsReferring(*doc, TableListMode::MaterialTables, doc->m_aZcb.at(i)->id).empty();
    // The question about tables in use comes up only when there are some, so its answer is queued
    // only then; a spare answer would fail scriptUsed().
    if (used) ui.answer(fw::IDOK);
    ui.answer(fw::IDOK);
    view->router().execute(ID_RECORD_DELETE_ALL);
    EXPECT_TRUE(ui.scriptUsed());
    EXPECT_EQ(doc->m_aZcb.count(), 0);
    EXPECT_EQ(list->childCount(), 0);
    EXPECT_EQ(doc->m_pCurZcb, nullptr);
    EXPECT_EQ(view->grid()->GetRowCount(), 0);
    for (int id : {ID_RECORD_COPY, ID_RECORD_DELETE, ID_RECORD_DELETE_ALL, ID_DATA_EXPORT, ID_RECORD_NEXT})
        EXPECT_FALSE(enabled(*view, id)) << id;
    for (int id : {ID_RECORD_NEW, ID_RECORD_INSERT_BEFORE, ID_RECORD_INSERT_AFTER, ID_DATA_IMPORT})
        EXPECT_TRUE(enabled(*view, id)) << id;
    // With no row to insert after, the command appends, and the new table becomes row 0.
    view->router().execute(ID_RECORD_INSERT_AFTER);
    ASSERT_EQ(list->childCount(), 1);
    EXPECT_EQ(list->child(0)->text(), "新建装材表");
    EXPECT_EQ(view->grid()->GetCurrentRow(), 0);
}

}  // namespace
}  // namespace lumo::project
