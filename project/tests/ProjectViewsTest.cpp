/*
 * Drives the budget window on an opened sample much as a person would: a node is selected in the
 * tree, the window shows the view for it, and the test fills its controls, runs its commands or
 * hands it grid notices. Then the records, the tree nodes, the grid rows and the modified flag
 * must agree. Questions and file dialogs are answered from a script, which has to be queued before
 * the command that asks. Two derived fixtures add the root node's view and the dragging of rows,
 * also between two budget windows.
 */
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QRadioButton>

#include <functional>
#include <set>

#include <gtest/gtest.h>

#include "grid/VirtualGridCtrl.h"
#include "model/Archive.h"
#include "model/FeeRecords.h"
#include "model/Numbers.h"
#include "model/Text.h"
#include "model/ProjectRecords.h"
#include "model/VordDoc.h"
#include "project/ItemPage.h"
#include "project/ProjectViews.h"
#include "project/XmPropertyView.h"
#include "project/ZbBrowForm.h"
#include "project/ExchangeDialogs.h"
#include "project/FirstPropertyView.h"
#include "project/FyBrowView.h"
#include "project/ExchangeFiles.h"
#include "project/ProjectIds.h"
#include "project/QfbView.h"
#include "model/GridSet.h"
#include "grid/GridTypes.h"
#include "project/ZxmPropertyView.h"
#include "res/CommandIds.h"
#include "shell/BudgetDocument.h"
#include "controls/FormatRichEdit.h"
#include "controls/RichEditMenu.h"
#include "shell/ChildFrame.h"
#include "shell/HTreeView.h"
#include "shell/MainFrame.h"
#include "fw/CommandIds.h"
#include "fw/Transfer.h"
#include "fw/tests/ForeignDrag.h"
#include "fw/tests/ShowFocused.h"
#include "model/RecordTransfer.h"
#include "model/TransferPayloads.h"
#include "shell/NodeViews.h"
#include "shell/tests/ShellTestSupport.h"

namespace lumo::project {
namespace {

class ProjectViews : public shell::test::SampleBudgetWindow {
protected:
    void SetUp() override {
        // The registration is handed over as a function. Without it, selecting a node would not
        // give the view classes that the tests cast to.
        openSample([] { registerProjectViews(); });
    }

    // Selecting the node also makes its item the document's m_pCurXm, which callers read
    // afterwards. With another kind of view the failure is recorded and null comes back, so
    // callers still have to assert before they use the result. Fetch the view again after the
    // selection has moved, as another node may replace it.
    XmPropertyView* show(shell::TreeNode* node) {
        tree()->SelectNode(node);
        auto* view = dynamic_cast<XmPropertyView*>(frame->GetUpperView());
        EXPECT_NE(view, nullptr);
        return view;
    }

};

TEST_F(ProjectViews, TheFirstTabFollowsTheItemsContent) {
    // The two searches pick items whose content is clearly of one kind: norms without sub-items,
    // and sub-items. The tab for the other kind must be off in each case.
    shell::TreeNode* withNorms = findItem([](const xm& i) { return i.Ade.count() > 0 && i.Axm.GetSize() == 0; });
    shell::TreeNode* withSubItems = findItem([](const xm& i) { return i.Axm.GetSize() > 0; });
    ASSERT_NE(withNorms, nullptr);
    ASSERT_NE(withSubItems, nullptr);

    XmPropertyView* view = show(withNorms);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetActiveIndex(), ITEM_TAB_NORMS);
    EXPECT_FALSE(view->tabStrip()->IsTabEnabled(ITEM_TAB_SUBITEMS));
    EXPECT_TRUE(view->tabStrip()->IsTabEnabled(ITEM_TAB_NORMS));

    view = show(withSubItems);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetActiveIndex(), ITEM_TAB_SUBITEMS);
    EXPECT_FALSE(view->tabStrip()->IsTabEnabled(ITEM_TAB_NORMS));
    const xm* item = doc->m_pCurXm;
    EXPECT_EQ(view->listPage().grid()->GetRowCount(), item->Axm.GetSize());
    // Selecting nodes and choosing the tab must not count as an edit.
    EXPECT_FALSE(modified());
}

TEST_F(ProjectViews, ANameEditedOnThePageRenamesTheTreeNode) {
    shell::TreeNode* node = findItem([](const xm&) { return true; });
    ASSERT_NE(node, nullptr);
    XmPropertyView* view = show(node);
    ASSERT_NE(view, nullptr);
    view->SetActivePage(ITEM_TAB_ITEM);
    auto* name = view->itemPage().controlAs<QLineEdit>(1246);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text().toStdString(), doc->m_pCurXm->mc);
    // Setting the text raises the box's change signal, so the record and the node are updated at
    // once, without the box losing the focus.
    name->setText(QStringLiteral("新名称"));
    EXPECT_EQ(doc->m_pCurXm->mc, "新名称");
    // The node shows the label built from the whole record, not the bare name. The search for the
    // new name that follows makes sure that the label was really rebuilt with it.
    EXPECT_EQ(node->text(), shell::itemLabel(*doc->m_pCurXm));
    EXPECT_NE(node->text().find("新名称"), std::string::npos);
    EXPECT_TRUE(modified());
}

TEST_F(ProjectViews, ANewSubItemAddsARowAndANodeAndTurnsTheNormTabOff) {
    // Only an item with neither norms nor sub-items has both tabs on, which is the state this test
    // starts from.
    shell::TreeNode* node = findItem([](const xm& i) { return i.Ade.count() == 0 && i.Axm.GetSize() == 0; });
    if (!node) {
        // The sample has none: make one under the first unit project.
        shell::TreeNode* first = findItem([](const xm&) { return true; });
        ASSERT_NE(first, nullptr);
        xm* parent = first->recordAs<xm>();
        // Adding to the array does not create a tree node, so the record and its node are added
        // separately here. The id comes from the document's counter, which is moved on so that the
        // next new item cannot get the same one.
        parent->Axm.Add(std::make_unique<xm>(doc->m_nNextXmId++, "空子目"));
        tree()->SelectNode(first);
        tree()->AddChildNode(parent->Axm.items.at(parent->Axm.GetSize() - 1), "空子目", shell::NODE_XM_CATEGORY2);
        // The node just added is the last child.
        node = first->child(first->childCount() - 1);
    }
    XmPropertyView* view = show(node);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->tabStrip()->IsTabEnabled(ITEM_TAB_NORMS));
    view->SetActivePage(ITEM_TAB_SUBITEMS);
    view->listPage().router().execute(ID_RECORD_NEW);
    EXPECT_EQ(view->listPage().grid()->GetRowCount(), 1);
    EXPECT_EQ(doc->m_pCurXm->Axm.GetSize(), 1);
    ASSERT_EQ(node->childCount(), 1);
    EXPECT_EQ(node->child(0)->text(), "新建单位工程");
    // The first sub-item settles what the item holds, so norms can no longer be entered. Deleting
    // it below leaves the item empty again and the tab comes back.
    EXPECT_FALSE(view->tabStrip()->IsTabEnabled(ITEM_TAB_NORMS));
    EXPECT_TRUE(modified());

    ui.answer(fw::IDOK);
    view->listPage().router().execute(ID_RECORD_DELETE);
    // Shows that the deletion did ask its question; otherwise the queued answer would still be
    // waiting.
    EXPECT_TRUE(ui.scriptUsed());
    EXPECT_EQ(doc->m_pCurXm->Axm.GetSize(), 0);
    EXPECT_EQ(node->childCount(), 0);
    EXPECT_TRUE(view->tabStrip()->IsTabEnabled(ITEM_TAB_NORMS));
}

TEST_F(ProjectViews, AProjectOpensOnItsUnitProjectsAndItsNodeFollowsItsPage) {
    shell::TreeNode* node = tree()->estimateNode()->child(0);
    ASSERT_NE(node, nullptr);
    zxm* project = node->recordAs<zxm>();
    ASSERT_NE(project, nullptr);
    tree()->SelectNode(node);
    auto* view = dynamic_cast<ZxmPropertyView*>(frame->GetUpperView());
    ASSERT_NE(view, nullptr);
    // Page 1 is the list of unit projects and page 0 the project's own data.
    EXPECT_EQ(view->GetActiveIndex(), 1);
    EXPECT_EQ(view->listPage().grid()->GetRowCount(), project->Axm.GetSize());
    EXPECT_EQ(node->childCount(), project->Axm.GetSize());
    EXPECT_FALSE(modified());

    view->SetActivePage(0);
    // New records belong to the list page, so the command is off while the project's own page is
    // shown.
    EXPECT_FALSE(view->projectPage().router().query(ID_RECORD_NEW).isEnabled());
    view->projectPage().controlAs<QLineEdit>(1202)->setText(QStringLiteral("线路"));
    view->projectPage().controlAs<QComboBox>(1216)->setEditText(QStringLiteral("二"));
    // The label joins number and name with "、": "二" and "线路" give "二、线路". The number is set last,
    // so the node must have followed both boxes.
    EXPECT_EQ(node->text(), "二、线路");
    view->projectPage().controlAs<QCheckBox>(1203)->setChecked(true);
    // The check box changes the node's picture, not its text.
    EXPECT_EQ(node->image(), shell::NODE_ZXM_EXCLUDED);
    EXPECT_EQ(project->mc, "线路");
    EXPECT_TRUE(modified());

    // A unit project deleted on the list leaves the tree and the document's current item.
    view->SetActivePage(1);
    const int before = project->Axm.GetSize();
    ASSERT_GT(before, 0);
    // The current item is pointed at the very record that is about to be deleted. The check for
    // null at the end then shows that the deletion clears the pointer instead of leaving it on a
    // record that is gone.
    doc->m_pCurXm = project->Axm.items.at(0);
    ui.answer(fw::IDOK);
    // A cell is given as column, then row. The fixed columns come first, so GetFixedCount() is the
    // first data column, and row 0 is the first unit project.
    view->listPage().grid()->SetCurrentCell({view->listPage().grid()->GetFixedCount(), 0});
    EXPECT_TRUE(view->listPage().router().execute(ID_RECORD_DELETE));
    EXPECT_EQ(project->Axm.GetSize(), before - 1);
    EXPECT_EQ(node->childCount(), before - 1);
    EXPECT_EQ(doc->m_pCurXm, nullptr);
}

TEST_F(ProjectViews, TheSummaryTableAddsAndDeletesProjectsWithTheirNodes) {
    tree()->SelectNode(tree()->estimateNode());
    auto* form = dynamic_cast<ZbBrowForm*>(frame->GetUpperView());
    ASSERT_NE(form, nullptr);
    const int count = doc->ZXMArray.count();
    EXPECT_EQ(form->grid()->GetRowCount(), count);
    EXPECT_EQ(tree()->estimateNode()->childCount(), count);
    EXPECT_FALSE(modified());

    EXPECT_TRUE(form->router().execute(ID_RECORD_NEW));
    EXPECT_EQ(form->grid()->GetRowCount(), count + 1);
    // Rows count from zero: with 3 projects before, the new one is row 3 and becomes the current
    // row. The deletion below relies on this, as it removes the current row.
    EXPECT_EQ(form->grid()->GetCurrentRow(), count);
    ASSERT_EQ(tree()->estimateNode()->childCount(), count + 1);
    EXPECT_EQ(tree()->estimateNode()->child(count)->text(), kNewProjectName);
    EXPECT_TRUE(modified());

    ui.answer(fw::IDOK);
    EXPECT_TRUE(form->router().execute(ID_RECORD_DELETE));
    EXPECT_TRUE(ui.scriptUsed());
    // The wording is compared too, since a different question could have used up the same answer.
    EXPECT_EQ(ui.shown.back().text, QString::fromUtf8(kDeleteCurrentQuestion));
    EXPECT_EQ(doc->ZXMArray.count(), count);
    EXPECT_EQ(form->grid()->GetRowCount(), count);
    EXPECT_EQ(tree()->estimateNode()->childCount(), count);
}

TEST_F(ProjectViews, TheSummaryTableExportsAndImportsAllOrNothing) {
    tree()->SelectNode(tree()->estimateNode());
    auto* form = dynamic_cast<ZbBrowForm*>(frame->GetUpperView());
    ASSERT_NE(form, nullptr);
    const int count = doc->ZXMArray.count();
    ASSERT_GT(count, 0);
    const QString path = dir.filePath(QStringLiteral("总表.zys"));

    // 确定 without a file: the message, then the file dialog; the dialog stays open.
    ui.answerDialog([&](fw::DialogBase& d) {
        // The first press finds no file chosen. An end result of 0 means the dialog is still open,
        // and by then the scripted file dialog has filled in the path, so the second press can
        // finish.
        d.clickButton(fw::IDOK);
        EXPECT_EQ(d.endResult(), 0);
        EXPECT_EQ(d.controlAs<QLineEdit>(IDC_EXCHANGE_FILE)->text(), path);
        d.clickButton(fw::IDOK);
        return d.endResult();
    });
    // Queued after the dialog's answer because it is asked for later, from inside that dialog.
    // Nothing runs until the export command is executed.
    ui.answerFile(path);
    EXPECT_TRUE(form->router().execute(ID_DATA_EXPORT));
    EXPECT_TRUE(ui.scriptUsed());
    EXPECT_TRUE(ui.messages().contains(QStringLiteral("请选择导出的预算数据交换文件!")));
    EXPECT_FALSE(modified());
    // Reading the file back shows that it holds all the projects, not merely that a file was made.
    const std::vector<std::unique_ptr<zxm>> written = readSummaryFile(path.toStdString());
    EXPECT_EQ(int(written.size()), count);

    // Makes row 0 current, which decides where the imported projects go.
    form->grid()->SetCurrentCell({form->grid()->GetFixedCount(), 0});
    ui.answerFile(path);
    EXPECT_TRUE(form->router().execute(ID_DATA_IMPORT));
    // The file holds this budget's own projects, so the count doubles. They are put below the
    // current row: with projects A and B the order starts A, A(导入), which is why project 1 is
    // compared with project 0.
    EXPECT_EQ(doc->ZXMArray.count(), 2 * count);
    EXPECT_EQ(doc->ZXMArray.at(1)->mc, doc->ZXMArray.at(0)->mc + "(导入)");
    EXPECT_EQ(form->grid()->GetRowCount(), 2 * count);
    EXPECT_EQ(tree()->estimateNode()->childCount(), 2 * count);
    EXPECT_TRUE(modified());

    // A damaged file: a message, and nothing is taken.
    const QString damaged = dir.filePath(QStringLiteral("坏.zys"));
    {
        // The inner block ends the life of both file objects, so the shortened copy is flushed and
        // closed before the import opens it.
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QFile good(path);
        ASSERT_TRUE(good.open(QIODevice::ReadOnly));
        // Only the first 200 bytes are kept, so the file starts like a good one and breaks off.
        // The counts below must stay at twice the original, with no project taken from the part
        // that could be read.
        file.write(good.readAll().left(200));
    }
    const std::size_t shown = ui.shown.size();
    ui.answerFile(damaged);
    EXPECT_TRUE(form->router().execute(ID_DATA_IMPORT));
    EXPECT_EQ(ui.shown.size(), shown + 2);  // the file dialog and the message
    EXPECT_EQ(doc->ZXMArray.count(), 2 * count);
    EXPECT_EQ(tree()->estimateNode()->childCount(), 2 * count);
}

TEST_F(ProjectViews, TheEditorButtonOfAnAmountEditsItsFormula) {
    tree()->SelectNode(tree()->estimateNode());
    auto* form = dynamic_cast<ZbBrowForm*>(frame->GetUpperView());
    ASSERT_NE(form, nullptr);
    // Grid ids count from 1 and the sets are stored from 0, hence the subtraction.
    const GridSet& grid = doc->m_gridSets[kSummaryGridId - 1];
    // The column is found by its data name because its place comes from the layout held in the
    // budget. It stays at -1 when there is no such column, and the assertion then stops the test
    // before the value is used.
    int building = -1;
    for (int i = 0; i < grid.Alayout.count(); ++i)
        if (grid.Alayout.at(i)->sjl == "建筑") building = i;
    ASSERT_GE(building, 0) << "grid 16 has a 建筑 column";
    zxm* project = doc->ZXMArray.at(0);
    project->jzgs.clear();
    // An amount without a formula has no background of its own; once a formula is stored, the same
    // cell must report the formula colour.
    EXPECT_FALSE(form->table()->cellBackground("建筑", 0));

    ui.answerDialog([&](fw::DialogBase& d) {
        EXPECT_EQ(d.controlAs<QLineEdit>(IDC_FORMULA_EDIT)->text(), QString());
        // The blanks around the text are deliberate: the stored formula must be "1000*2" without
        // them.
        d.controlAs<QLineEdit>(IDC_FORMULA_EDIT)->setText(QStringLiteral(" 1000*2 "));
        d.clickButton(fw::IDOK);
        return d.endResult();
    });
    // The notice is built by hand and passed to the form, as the grid would do when the button in
    // the cell is clicked.
    grid::NM_VGRID nm;
    nm.hdr.code = grid::VGN_EDITBUTTONCLICK;
    nm.col = building;
    nm.row = 0;
    form->onGridNotify(nm);
    EXPECT_TRUE(ui.scriptUsed());
    EXPECT_EQ(project->jzgs, "1000*2");
    EXPECT_EQ(*form->table()->cellBackground("建筑", 0), kFormulaCellBackground);
    EXPECT_TRUE(modified());
}

TEST_F(ProjectViews, CalculateShowsTheNewAmountsAndFeeRowsInTheShownViews) {
    shell::TreeNode* node =
        findItem([](const xm& i) { return i.Ade.count() > 0 && i.Axm.GetSize() == 0 && i.Aqf.count() > 0; });
    ASSERT_NE(node, nullptr);
    XmPropertyView* view = show(node);
    ASSERT_NE(view, nullptr);
    xm* item = doc->m_pCurXm;
    // Opens the fee table in the lower half, so that two views of the same item are on screen when
    // the calculation runs.
    frame->OnSameScreenFee();
    auto* fees = dynamic_cast<FyBrowView*>(frame->GetLowerView());
    ASSERT_NE(fees, nullptr);
    EXPECT_EQ(fees->grid()->GetRowCount(), item->Aqf.count());

    // As if the item had never been computed: no fee rows, no amounts.
    item->Aqf.clear();
    // The record is changed directly here, which tells no view. That is why the pages and the fee
    // table are reloaded by hand before the zero total and the empty table are checked.
    item->fy = 0;
    view->RefreshPages();
    fees->LoadFromDocument();
    EXPECT_EQ(fees->grid()->GetRowCount(), 0);
    // An empty table has no current row, which is shown as -1. After the calculation the current
    // row must be 0 again.
    EXPECT_EQ(fees->grid()->GetCurrentRow(), -1);
    auto* total = view->itemPage().controlAs<QLineEdit>(1265);
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->text(), "0");

    // From here nothing is reloaded by hand: the calculation itself has to bring the new amounts
    // into the views that are shown.
    frame->OnCalculate();
    ASSERT_GT(item->Aqf.count(), 0);
    EXPECT_EQ(fees->grid()->GetRowCount(), item->Aqf.count());
    EXPECT_EQ(fees->grid()->GetCurrentRow(), 0);
    EXPECT_NE(item->fy, 0);
    // The total is compared in its formatted form, as the box holds text and the record a number.
    EXPECT_EQ(total->text().toStdString(), formatInt(item->fy));

    // The rows are only shown: a click on a check cell changes nothing.
    const bool wasModified = modified();
    const int flag = item->Aqf.at(0)->hjx;
    const GridSet& grid = doc->m_gridSets[kFeeResultGridId - 1];
    // A check click is sent for each column, so the test does not depend on where the layout puts
    // the check cells.
    for (int c = 0; c < grid.Alayout.count(); ++c) {
        grid::NM_VGRID nm;
        nm.hdr.code = grid::VGN_CHECKCLICK;
        nm.col = c;
        nm.row = 0;
        fees->onGridNotify(nm);
    }
    EXPECT_EQ(item->Aqf.at(0)->hjx, flag);
    EXPECT_EQ(modified(), wasModified);

    // The extended unit project view shows its new totals too.
    shell::TreeNode* projectNode = tree()->estimateNode()->child(0);
    tree()->SelectNode(projectNode);
    auto* projectView = dynamic_cast<ZxmPropertyView*>(frame->GetUpperView());
    ASSERT_NE(projectView, nullptr);
    zxm* project = doc->m_pCurZxm;
    ASSERT_NE(project, nullptr);
    // The same steps for a project: its total is zeroed, shown as "0", and then has to be replaced
    // by the calculation without a reload by the test.
    project->hj = 0;
    projectView->RefreshPages();
    auto* projectTotal = projectView->projectPage().controlAs<QLineEdit>(1207);
    ASSERT_NE(projectTotal, nullptr);
    EXPECT_EQ(projectTotal->text(), "0");
    frame->OnCalculate();
    EXPECT_NE(project->hj, 0);
    EXPECT_EQ(projectTotal->text().toStdString(), formatInt(project->hj));
}

// ---------------------------------------------------------------- the root's view

class RootView : public ProjectViews {
protected:
    // The root's view, made anew for what the budget holds now.
    FirstPropertyView* showRoot() {
        // Tests often change the document and then call this. Selecting a node that is already
        // selected need not build a new view, so another node is selected first and the old view
        // is let go.
        if (tree()->selected() == tree()->rootNode()) leaveRoot();
        tree()->SelectNode(tree()->rootNode());
        auto* view = dynamic_cast<FirstPropertyView*>(frame->GetUpperView());
        EXPECT_NE(view, nullptr);
        return view;
    }
    // Leaving puts edited notes into the document. The old view is deleted only through the event
    // loop, which does not run between two steps of a test, so the pending deletions are carried
    // out here. A view pointer taken before this call must not be used after it; get a new one
    // from showRoot.
    void leaveRoot() {
        tree()->SelectNode(tree()->estimateNode());
        // The view replaced goes when control is back in the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Notes as another program wrote them: bytes our own writer would not give.
    const std::string stored = "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fnil Arial;}}\\f0\\fs20 old notes\\par}";
};

TEST_F(RootView, ProjectInformationIsWrittenThroughAndTheNameRenamesTheRoot) {
    // The type is set before the view is made, because the page takes its enabled fields from it
    // when it is shown.
    doc->m_nDocType = 0;
    FirstPropertyView* view = showRoot();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->tabStrip()->tabText(0), "工程信息");
    EXPECT_EQ(view->tabStrip()->tabText(1), "编制说明");
    GcxxPage& page = view->infoPage();
    EXPECT_FALSE(page.controlAs<QComboBox>(IDC_INFO_DOC_TYPE)->isEnabled());
    EXPECT_EQ(page.controlAs<QComboBox>(IDC_INFO_DOC_TYPE)->currentIndex(), 0);
    // A line budget has no voltage level or transformer capacity of its own.
    EXPECT_FALSE(page.controlAs<QComboBox>(IDC_INFO_VOLTAGE)->isEnabled());
    EXPECT_FALSE(page.controlAs<QLineEdit>(IDC_INFO_CAPACITY)->isEnabled());
    // The box must hold the stored name before anything is typed, and filling it must not mark the
    // budget.
    EXPECT_EQ(page.controlAs<QLineEdit>(1010)->text().toStdString(), doc->m_docInfo.gcmc);
    EXPECT_FALSE(modified());

    page.controlAs<QLineEdit>(1010)->setText(QStringLiteral("新工程"));
    EXPECT_EQ(doc->m_docInfo.gcmc, "新工程");
    EXPECT_EQ(tree()->rootNode()->text(), "新工程");
    EXPECT_TRUE(modified());

    auto* costType = page.controlAs<QComboBox>(IDC_INFO_COST_TYPE);
    // Text typed into the combo box and an entry chosen from its list reach the record by
    // different signals, so both ways are tried in turn.
    costType->setEditText(QStringLiteral("预算"));
    EXPECT_EQ(doc->m_docInfo.zjlx, "预算");
    costType->setCurrentIndex(costType->findText(QStringLiteral("结")));
    EXPECT_EQ(doc->m_docInfo.zjlx, "结");
    page.controlAs<QPlainTextEdit>(1021)->setPlainText(QStringLiteral("备注一行"));
    EXPECT_EQ(doc->m_docInfo.bz, "备注一行");
}

// 编制 typed as "王䶮€𠮷㎡" was saved as "王?€?㎡": the characters GBK lacks are refused as they
// enter, named, and what was shown is what is saved.
TEST_F(RootView, TextTheBudgetFileCannotKeepIsRefusedAsItIsTyped) {
    doc->m_docInfo.bzr = "王";
    FirstPropertyView* view = showRoot();
    ASSERT_NE(view, nullptr);
    GcxxPage& page = view->infoPage();
    auto* compiler = page.controlAs<QLineEdit>(1017);
    auto* remark = page.controlAs<QPlainTextEdit>(1021);
    const QString remarkBefore = remark->toPlainText();
    frame->activate();
    // Focus works only in the active window, and the composed text below is sent to a box that has
    // been given the focus.
    QApplication::setActiveWindow(frame->window());
    // Sends the text as an input method does, as one committed string and not as key presses. The
    // events are processed afterwards, so that anything put off until the event loop has happened
    // before the checks.
    auto compose = [](QWidget* box, const QString& text) {
        box->setFocus(Qt::MouseFocusReason);
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(box, &commit);
        QApplication::processEvents();
    };
    // The cursor goes behind "王", so that the characters accepted further down follow it and give
    // "王€㎡".
    compiler->end(false);
    // Two of the four characters, € and ㎡, can be kept, yet the whole commit is refused: the box
    // still shows "王". The message names only the two that cannot be stored.
    compose(compiler, QStringLiteral("䶮€𠮷㎡"));
    compose(remark, QStringLiteral("说明😀"));
    EXPECT_EQ(compiler->text(), QStringLiteral("王"));
    EXPECT_EQ(remark->toPlainText(), remarkBefore);
    // One message for each refused commit, in the order of typing; the list would show a second
    // one for the same text.
    EXPECT_EQ(ui.messages(), (QStringList{QStringLiteral("“䶮”“𠮷”不在 GBK 字符集中，文件中无法保存，请删去或换用其它字。"),
                                          QStringLiteral("“😀”不在 GBK 字符集中，文件中无法保存，请删去或换用其它字。")}));
    EXPECT_EQ(doc->m_docInfo.bzr, "王");
    EXPECT_FALSE(modified());

    // The same two characters are accepted when they come without the others.
    compose(compiler, QStringLiteral("€㎡"));
    EXPECT_EQ(doc->m_docInfo.bzr, "王€㎡");
    const QString path = dir.filePath(QStringLiteral("编制.lmo"));
    ASSERT_TRUE(frame->budget()->doSave(path));
    // The saved file is read into a second document, so the check covers what was written and not
    // what is still in memory.
    CVordDoc saved;
    ASSERT_TRUE(saved.OnOpenDocument(path.toStdString()));
    EXPECT_EQ(saved.m_docInfo.bzr, "王€㎡");
}

TEST_F(RootView, AStationBudgetEditsItsCapacityAndRefusesText) {
    doc->m_nDocType = 1;
    doc->m_docInfo.byqrl = 3150;
    FirstPropertyView* view = showRoot();
    ASSERT_NE(view, nullptr);
    auto* capacity = view->infoPage().controlAs<QLineEdit>(IDC_INFO_CAPACITY);
    ASSERT_TRUE(capacity->isEnabled());
    EXPECT_TRUE(view->infoPage().controlAs<QComboBox>(IDC_INFO_VOLTAGE)->isEnabled());
    EXPECT_EQ(capacity->text(), "3150");
    // A valid number is stored while it is typed, without waiting for the box to be left.
    capacity->setText(QStringLiteral("4000"));
    EXPECT_EQ(doc->m_docInfo.byqrl, 4000);
    // The text is no number, so the record keeps 4000 while the box shows "4000kVA". The person is
    // not interrupted while typing; the message comes when editing ends.
    capacity->setText(QStringLiteral("4000kVA"));
    EXPECT_EQ(doc->m_docInfo.byqrl, 4000);
    // The box has not been given the focus here and cannot lose it, so the signal for the end of
    // editing is raised by hand.
    emit capacity->editingFinished();
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages().back(), "请输入一个数字。");
}

// A number box that still has the keyboard when a command comes is judged as when it is
// left (a click on the toolbar takes no focus): 保存 stops with the box's message and the file
// stays as it was; a number then typed is saved. A station budget's transformer capacity, and
// a fee schedule's labour percentage.
TEST_F(RootView, ANumberBoxWithTheKeyboardIsJudgedBeforeACommand) {
    doc->m_nDocType = 1;
    doc->m_docInfo.byqrl = 3150;
    const QString path = frame->budget()->pathName();
    struct Case {
        const char* name;
        // The box is fetched by a function because it exists only while its node is selected;
        // selecting the second case's node replaces the view of the first.
        std::function<QLineEdit*()> box;
        // Reads the value from the document loaded from the saved file, so that each case can
        // check its own field.
        std::function<double(const CVordDoc&)> stored;
    };
    const Case cases[] = {
        {"capacity",
         [&] {
             FirstPropertyView* view = showRoot();
             return view ? view->infoPage().controlAs<QLineEdit>(IDC_INFO_CAPACITY) : nullptr;
         },
         [](const CVordDoc& saved) { return saved.m_docInfo.byqrl; }},
        {"labour percentage",
         [&] {
             tree()->SelectNode(tree()->qfbListNode()->child(0));
             auto* fees = dynamic_cast<QfbView*>(frame->GetUpperView());
             return fees ? fees->controlAs<QLineEdit>(IDC_QFB_LABOUR) : nullptr;
         },
         [](const CVordDoc& saved) { return saved.m_aQfb.at(0)->rgtz; }},
    };
    frame->activate();
    QApplication::setActiveWindow(frame->window());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLineEdit* box = c.box();
        ASSERT_NE(box, nullptr);
        box->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        // If the box did not get the focus, the command would have no field to judge and the rest
        // would prove nothing, so the case stops here.
        ASSERT_EQ(QApplication::focusWidget(), box);
        box->selectAll();
        // The old text is selected first, so the keys replace it: the box holds "12a" and not the
        // stored number followed by it.
        QTest::keyClicks(box, "12a");
        // The bytes of the file and the number of messages are noted before the command; both
        // cases share one script, so only the difference counts.
        const QByteArray before = fileBytes(path);
        const qsizetype told = ui.messages().size();
        EXPECT_FALSE(app->frame()->executeCommand(fw::ID_FILE_SAVE));
        ASSERT_EQ(ui.messages().size(), told + 1);
        EXPECT_TRUE(ui.messages().last().contains(QStringLiteral("数字")));
        EXPECT_EQ(fileBytes(path), before);
        // The focus stays in the refused box, where the text can be corrected at once.
        EXPECT_EQ(QApplication::focusWidget(), box);

        box->selectAll();
        QTest::keyClicks(box, "12.5");
        EXPECT_TRUE(app->frame()->executeCommand(fw::ID_FILE_SAVE));
        // Still one message: the valid number is saved without another.
        EXPECT_EQ(ui.messages().size(), told + 1);
        CVordDoc saved;
        ASSERT_TRUE(saved.OnOpenDocument(path.toStdString()));
        EXPECT_DOUBLE_EQ(c.stored(saved), 12.5);
    }
}

// A number field left for a menu opened by its key (Alt+E) with a text it refuses: the
// refusal comes once, when Qt has opened the menu. Told while Qt was opening the menu, its
// message box closed the menu under Qt, which went on with the menu gone and ended the
// program.
TEST_F(RootView, ANumberFieldLeftForAMenuRefusesItsTextOnceTheMenuIsOpen) {
    doc->m_nDocType = 1;  // a station budget, with a transformer capacity
    struct Case {
        const char* name;
        // As above, the field is looked up when its case runs, because showing the second one
        // replaces the first one's view.
        std::function<QLineEdit*()> show;
        const char* refusal;
    };
    const Case cases[] = {
        {"变压器容量", [&] { return showRoot()->infoPage().controlAs<QLineEdit>(IDC_INFO_CAPACITY); }, "请输入一个数字。"},
        {"取费前定额人工调整",
         [&] {
             tree()->SelectNode(tree()->qfbListNode()->child(0));
             auto* fees = dynamic_cast<QfbView*>(frame->GetUpperView());
             return fees ? fees->controlAs<QLineEdit>(IDC_QFB_LABOUR) : nullptr;
         },
         "“pd”不是数字，请输入数字。"},
    };
    frame->activate();
    QWidget* window = frame->window();
    window->show();
    // The message box, shown, takes the activation from the menu, which closes.
    ui.whileShown = [] {
        if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the earlier boxes, so that each case can expect exactly one message.
        ui.shown.clear();
        QLineEdit* field = c.show();
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(fw::test::showFocused(*window, field));
        field->selectAll();
        // The two keys replace the selected text with "pd", which is no number. The fee schedule's
        // refusal quotes this text, so the letters must agree with the message in the table.
        for (const auto& [key, text] : {std::pair{Qt::Key_P, "p"}, std::pair{Qt::Key_D, "d"}}) {
            QKeyEvent typed(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
            QApplication::sendEvent(field, &typed);
        }
        // Alt+E goes to the field like any other key, and it is the menu it opens that takes the
        // focus away. The events are processed next, so a refusal put off until the menu is open
        // arrives before the check.
        QKeyEvent altE(QEvent::KeyPress, Qt::Key_E, Qt::AltModifier, QStringLiteral("e"));
        QApplication::sendEvent(field, &altE);
        QApplication::processEvents();
        EXPECT_EQ(ui.messages(), QStringList{QString::fromUtf8(c.refusal)});
        // A menu left open would keep taking the keys and the mouse, and would disturb the next
        // case.
        if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
    }
    ui.whileShown = nullptr;
}

// Showing never changes a record: the focus passing through the combo boxes leaves a value
// that differs from an entry only in case ("10KV" chosen when the budget was made, the list
// saying "10Kv"); what the person types is stored as typed.
TEST_F(RootView, PassingTheFocusThroughTheFieldsChangesNoValue) {
    doc->m_nDocType = 1;
    // Set directly in the record before the view is made, so the boxes start from stored values
    // and not from a choice in their lists.
    doc->m_docInfo.dydj = "10KV";
    doc->m_docInfo.zjlx = "概";
    FirstPropertyView* view = showRoot();
    ASSERT_NE(view, nullptr);
    GcxxPage& page = view->infoPage();
    auto* voltage = page.controlAs<QComboBox>(IDC_INFO_VOLTAGE);
    auto* costType = page.controlAs<QComboBox>(IDC_INFO_COST_TYPE);
    auto* capacity = page.controlAs<QLineEdit>(IDC_INFO_CAPACITY);
    frame->activate();
    QApplication::setActiveWindow(frame->window());
    // The order lets both combo boxes gain and lose the focus: voltage to cost type to capacity,
    // then voltage and capacity once more. A value replaced on leaving would show after the first
    // round, and one replaced on entering again after the second.
    for (QWidget* w : {static_cast<QWidget*>(voltage), static_cast<QWidget*>(costType),
                       static_cast<QWidget*>(capacity), static_cast<QWidget*>(voltage), static_cast<QWidget*>(capacity)}) {
        w->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    EXPECT_EQ(voltage->currentText(), QStringLiteral("10KV"));
    EXPECT_EQ(doc->m_docInfo.dydj, "10KV");
    EXPECT_EQ(doc->m_docInfo.zjlx, "概");
    EXPECT_FALSE(modified());

    voltage->setFocus(Qt::TabFocusReason);
    voltage->lineEdit()->selectAll();
    // An editable combo box completes by default without regard to case, so a typed "35kv" could
    // be turned into a list entry in other letters. The record must hold the text as it was typed.
    QTest::keyClicks(voltage->lineEdit(), QStringLiteral("35kv"));
    capacity->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(doc->m_docInfo.dydj, "35kv");
    EXPECT_TRUE(modified());
}

// The document holds the notes as RTF text while the editor holds them as a formatted document.
// Writing them out again would give other bytes for the same text, so the stored ones may be
// replaced only after an edit.
TEST_F(RootView, NotesSurviveASwitchAndKeepTheirBytesUntilEdited) {
    doc->m_strNotes = stored;
    FirstPropertyView* view = showRoot();
    ASSERT_NE(view, nullptr);
    CFormatRichEdit& editor = view->notesPage().editor();
    EXPECT_EQ(editor.toPlainText(), "old notes");

    // Shown, left and saved without an edit: the stored bytes stay as they were.
    leaveRoot();
    // Comparing the whole string, not the visible text, shows whether the notes went through the
    // editor's writer on the way.
    EXPECT_EQ(doc->m_strNotes, stored);
    view = showRoot();
    ASSERT_NE(view, nullptr);
    const QString path = dir.filePath(QStringLiteral("保存.lmo"));
    ASSERT_TRUE(frame->budget()->doSave(path));
    EXPECT_EQ(doc->m_strNotes, stored);
    EXPECT_FALSE(modified());

    // An edit marks the budget; leaving the root puts the notes into it, and they come back.
    view->notesPage().editor().moveCursor(QTextCursor::End);
    view->notesPage().editor().insertPlainText(QStringLiteral(" 追加"));
    // The edit marks the budget at once, while the text itself goes into the document only when
    // the root is left.
    EXPECT_TRUE(modified());
    leaveRoot();
    EXPECT_NE(doc->m_strNotes, stored);
    view = showRoot();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->notesPage().editor().toPlainText(), "old notes 追加");
    // Loading the notes into the new editor is no edit.
    EXPECT_FALSE(view->notesPage().editor().isModified());
}

TEST_F(RootView, ASaveTakesTheNotesBeingEdited) {
    doc->m_strNotes.clear();
    FirstPropertyView* view = showRoot();
    ASSERT_NE(view, nullptr);
    // New notes are typed in Times New Roman, 12 points.
    const QFont typing = view->notesPage().editor().currentCharFormat().font();
    EXPECT_EQ(typing.family(), "Times New Roman");
    EXPECT_EQ(typing.pointSize(), 12);
    EXPECT_FALSE(modified());
    view->notesPage().editor().insertPlainText(QStringLiteral("编制说明正文 ") +
                                               QString::fromStdString(placeholderFor("工程名称")));
    // The auto-save copy holds them, and the budget stays modified.
    ASSERT_TRUE(doc->AutoSave());
    // The editor streams its RTF in GBK and the document keeps it as UTF-8, so the two can be
    // compared only after conversion.
    EXPECT_EQ(doc->m_strNotes, gbkToUtf8(view->notesPage().editor().streamOutToString()));
    EXPECT_TRUE(modified());
    // Typed on after the auto-save: the save takes what the editor holds now.
    const std::string autoSaved = doc->m_strNotes;
    // The cursor is moved to the end so that the further text is added to what the auto-save has
    // already stored.
    view->notesPage().editor().moveCursor(QTextCursor::End);
    view->notesPage().editor().insertPlainText(QStringLiteral(" 续写"));
    const QString path = dir.filePath(QStringLiteral("保存.lmo"));
    ASSERT_TRUE(frame->budget()->doSave(path));
    EXPECT_EQ(doc->m_strNotes, gbkToUtf8(view->notesPage().editor().streamOutToString()));
    // Different from the auto-saved notes, so the save asked the editor again and did not reuse
    // the earlier copy.
    EXPECT_NE(doc->m_strNotes, autoSaved);
    EXPECT_NE(doc->m_strNotes, "");
    EXPECT_FALSE(modified());
}

TEST_F(RootView, RtfExportAndImport) {
    doc->m_strNotes = stored;
    FirstPropertyView* view = showRoot();
    ASSERT_NE(view, nullptr);
    BzsmPage& page = view->notesPage();

    // A file that cannot be written says so and leaves nothing behind.
    ui.answerFile(dir.filePath(QStringLiteral("没有的目录/说明.rtf")));
    // The directory in the chosen path does not exist, so the file cannot be created. One message
    // is expected: the list counts message boxes, not the file dialog.
    page.sendCommand(ID_RTF_EXPORT);
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages().back().startsWith("编制说明没有导出"));

    const QString file = dir.filePath(QStringLiteral("说明.rtf"));
    ui.answerFile(file);
    page.sendCommand(ID_RTF_EXPORT);
    EXPECT_EQ(readFileBytes(file.toStdString()), stored);  // unedited: the stored bytes

    // Into notes that hold text: No puts the file on the clipboard and keeps the notes.
    page.editor().setPlainText(QStringLiteral("现有的说明"));
    // With the mark cleared, a set mark after the import could come only from the import.
    page.editor().setModified(false);
    // Emptied first, so that the text found on the clipboard must come from the file.
    QApplication::clipboard()->clear();
    ui.answerFile(file).answer(fw::IDNO);
    page.sendCommand(ID_RTF_IMPORT);
    EXPECT_TRUE(ui.scriptUsed());
    EXPECT_EQ(page.editor().toPlainText(), "现有的说明");
    EXPECT_FALSE(page.editor().isModified());
    EXPECT_EQ(QApplication::clipboard()->text(), "old notes");

    // Yes replaces them.
    ui.answerFile(file).answer(fw::IDYES);
    // Yes is answered this time, and the replaced notes count as an edit of the budget.
    page.sendCommand(ID_RTF_IMPORT);
    EXPECT_EQ(page.editor().toPlainText(), "old notes");
    EXPECT_TRUE(modified());

    // A file that is no RTF changes nothing and says so.
    const QString foreign = dir.filePath(QStringLiteral("别的.rtf"));
    QFile f(foreign);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("plain text, no RTF");
    f.close();
    // The messages so far are counted, as the steps above have already shown some.
    const int shown = int(ui.messages().size());
    ui.answerFile(foreign).answer(fw::IDYES);
    page.sendCommand(ID_RTF_IMPORT);
    EXPECT_EQ(page.editor().toPlainText(), "old notes");
    // Two more: the question whether to replace the notes, and the message that the file cannot be
    // used. Although Yes was answered, the notes are kept.
    EXPECT_EQ(int(ui.messages().size()), shown + 2);

    // Only a regular file is read: a folder (or a pipe, a device) is refused before any read.
    ui.answerFile(dir.path());
    // Only a file answer is queued, no Yes or No: the folder has to be refused before the question
    // about the existing notes. So the count rises by one and not by two.
    page.sendCommand(ID_RTF_IMPORT);
    EXPECT_TRUE(ui.scriptUsed());
    ASSERT_EQ(int(ui.messages().size()), shown + 3);
    EXPECT_TRUE(ui.messages().back().contains(QStringLiteral("不是普通文件")));
    EXPECT_EQ(page.editor().toPlainText(), "old notes");
}

TEST_F(RootView, TheBoldButtonShowsAMixedSelectionAndMakesItWhole) {
    FirstPropertyView* view = showRoot();
    ASSERT_NE(view, nullptr);
    BzsmPage& page = view->notesPage();
    CFormatRichEdit& editor = page.editor();
    editor.setPlainText(QStringLiteral("abcd"));
    // This is a copy of the editor's cursor. Moving it selects nothing on the screen until it is
    // handed back with setTextCursor.
    QTextCursor c = editor.textCursor();
    c.setPosition(0);
    c.setPosition(2, QTextCursor::KeepAnchor);
    editor.setTextCursor(c);
    // Makes "ab" bold, so that the following selection of "abcd" is half bold and half plain.
    page.sendCommand(ID_FORMAT_BOLD);
    c.setPosition(0);
    c.setPosition(4, QTextCursor::KeepAnchor);
    editor.setTextCursor(c);
    // Asks for the button's state by the update message that commands answer, so the test sees the
    // value the button would show: 0 off, 1 on, 2 mixed.
    auto state = [&] {
        fw::CommandState s(ID_FORMAT_BOLD);
        fw::CommandMessage m{fw::CommandMessage::Kind::Update, ID_FORMAT_BOLD, &s};
        EXPECT_TRUE(page.onCommandMessage(m));
        return s.check();
    };
    EXPECT_EQ(state(), 2);
    // From a mixed state a press makes the whole selection bold; only the next press takes it
    // away.
    page.sendCommand(ID_FORMAT_BOLD);
    EXPECT_EQ(state(), 1);
    EXPECT_TRUE(editor.IsBold());
    page.sendCommand(ID_FORMAT_BOLD);
    EXPECT_EQ(state(), 0);
}

TEST_F(RootView, PrintingTakesTheEditedNotesAndShowsWhatTheReportLeft) {
    doc->m_strNotes.clear();
    FirstPropertyView* view = showRoot();
    ASSERT_NE(view, nullptr);
    // The text is in the editor only; nothing here saves it or leaves the root before printing.
    view->notesPage().editor().insertPlainText(QStringLiteral("打印前"));
    std::string seen;
    // The print command is bound to a function that notes what the document holds when the report
    // would start, and then puts other notes there, as a report may do. This shows both
    // directions: editor to document before it, and document to editor after it.
    shell::registerFrameCommand(ID_REPORT_PRINT, [&](shell::CChildFrame&) {
        seen = doc->m_strNotes;
        doc->m_strNotes = "{\\rtf1\\ansi after printing\\par}";
    });
    frame->OnPrintReport();
    CFormatRichEdit printed;
    // The noted string is RTF, so it is loaded into an editor of its own and compared as plain
    // text. It is converted to GBK first, the encoding that the editor reads.
    printed.streamInFromString(utf8ToGbk(seen));
    EXPECT_EQ(printed.toPlainText(), "打印前");
    EXPECT_EQ(view->notesPage().editor().toPlainText(), "after printing");
    // The notes left by the report come from the document, so showing them does not count as
    // editing.
    EXPECT_FALSE(view->notesPage().editor().isModified());
}

// ---------------------------------------------------------------- rows dragged between the lists

class RowDrags : public ProjectViews {
protected:
    // The drag runner is set for the whole program. It is taken off here as well, so that the next
    // test starts without one, and before the base class closes the windows.
    void TearDown() override {
        fw::setDragRunner(nullptr);
        ProjectViews::TearDown();
    }
    // The middle of the cell in the grid's own coordinates, which is what a drop position is given
    // in.
    static QPoint centre(grid::CVirtualGridCtrl* grid, grid::GridCell cell) {
        const grid::GridRect r = grid->control().GetCellRect(cell);
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // Drags rows first..last of `from` onto `to` at `cell` (the mouse let go there).
    static void dragRows(grid::CVirtualGridCtrl* from, int first, int last, grid::CVirtualGridCtrl* to, QPoint at,
                         Qt::KeyboardModifiers keys = Qt::NoModifier) {
        // The runner hands the drop straight to the target at the given point, with no real mouse
        // involved, so the drag is over when BeginDrag returns.
        fw::DirectDragRunner runner(to->dropTarget(), at, keys);
        fw::setDragRunner(&runner);
        const int lastColumn = from->GetColumns()->GetCount() - 1;
        // Selects whole rows, from the first data column to the last one; cells are given as
        // column, then row.
        from->SetSelection({from->GetFixedCount(), first}, {lastColumn, last});
        from->control().BeginDrag();
        // The runner is a local object, so the pointer to it must be taken back before the
        // function ends.
        fw::setDragRunner(nullptr);
    }
    // The ids in list order, so one comparison shows rows that were moved, added, lost or given
    // new ids.
    static std::vector<int> ids(const xms& items) {
        std::vector<int> out;
        for (int i = 0; i < items.GetSize(); ++i) out.push_back(items.items.at(i)->id);
        return out;
    }
    // The 子项目 page of the first extended unit project, shown; null without one.
    grid::CVirtualGridCtrl* firstProjectList() {
        tree()->SelectNode(tree()->estimateNode()->child(0));
        auto* view = dynamic_cast<ZxmPropertyView*>(frame->GetUpperView());
        if (!view) return nullptr;
        view->SetActivePage(1);
        // Reloads the list, so that the row rectangles used as drop points belong to the rows
        // there are now.
        view->RefreshPages();
        return view->listPage().grid();
    }
    // A second budget, a copy of the sample, in a window of its own.
    shell::CChildFrame* openSecond() {
        const QString copy = sampleCopy(QStringLiteral("第二.lmo"));
        EXPECT_FALSE(copy.isEmpty());
        app->openDocumentFile(copy);
        // Opening a file makes its window the active one. If it were still the first window, the
        // opening would have failed or only brought that window forward.
        auto* second = qobject_cast<shell::CChildFrame*>(app->frame()->activeDocumentWindow());
        EXPECT_NE(second, frame);
        // Drop points are computed from the cells' rectangles, so the window is given room to lay
        // out its rows.
        if (second) second->resize(1000, 700);
        return second;
    }
};

TEST_F(RowDrags, UnitProjectsMovedInTheirListKeepTheirIdsAndNodes) {
    shell::TreeNode* projectNode = tree()->estimateNode()->child(0);
    zxm* project = projectNode->recordAs<zxm>();
    // With two rows moved, a third is needed for them to pass; otherwise the order would not
    // change.
    ASSERT_GE(project->Axm.GetSize(), 3);
    grid::CVirtualGridCtrl* list = firstProjectList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetRowCount(), project->Axm.GetSize());
    const std::vector<int> before = ids(project->Axm);
    const int n = int(before.size());

    // Rows 0 and 1 let go below the last row go to the end, with their ids.
    const grid::GridRect lastRow = list->control().GetRowRect(n - 1);
    // The point is 10 pixels below the last row and stands for the end of the list. With the ids
    // a, b, c, d the result is c, d, a, b.
    dragRows(list, 0, 1, list, QPoint(lastRow.left + 40, lastRow.bottom + 10));
    std::vector<int> expected(before.begin() + 2, before.end());
    expected.push_back(before[0]);
    expected.push_back(before[1]);
    EXPECT_EQ(ids(project->Axm), expected);
    ASSERT_EQ(projectNode->childCount(), n);
    // Each node must point to the record in the same place of the list. Comparing the pointers
    // shows that the tree follows the order of the records themselves and not merely their number.
    for (int i = 0; i < n; ++i) EXPECT_EQ(projectNode->child(i)->record(), project->Axm.items.at(i)) << i;
    EXPECT_TRUE(modified());

    // With Ctrl they are copied, with fresh ids.
    const int next = doc->m_nNextXmId;
    // Row 0 is dropped on row 1 and the copy is inserted there, so the original stays at 0 and its
    // copy is at 1, with an id not below the counter's value before the drag.
    dragRows(list, 0, 0, list, centre(list, {list->GetFixedCount(), 1}), Qt::ControlModifier);
    ASSERT_EQ(project->Axm.GetSize(), n + 1);
    EXPECT_EQ(project->Axm.items.at(1)->mc, project->Axm.items.at(0)->mc);
    EXPECT_GE(project->Axm.items.at(1)->id, next);
    EXPECT_EQ(list->GetRowCount(), n + 1);
    EXPECT_EQ(projectNode->childCount(), n + 1);
}

TEST_F(RowDrags, RowsGoFromListToListAndTableToTableButNotAcross) {
    shell::CChildFrame* first = frame;
    CVordDoc* firstDoc = doc;
    first->GetTreeView()->SelectNode(first->GetTreeView()->estimateNode());
    auto* table = dynamic_cast<ZbBrowForm*>(first->GetUpperView());
    ASSERT_NE(table, nullptr);

    // Opening the second budget changes the active window, so the first one's frame and document
    // are kept in variables of their own.
    shell::CChildFrame* second = openSecond();
    ASSERT_NE(second, nullptr);
    CVordDoc& other = second->budget()->vordDoc();
    shell::TreeNode* otherProjectNode = second->GetTreeView()->estimateNode()->child(0);
    second->GetTreeView()->SelectNode(otherProjectNode);
    auto* otherView = dynamic_cast<ZxmPropertyView*>(second->GetUpperView());
    ASSERT_NE(otherView, nullptr);
    otherView->SetActivePage(1);
    grid::CVirtualGridCtrl* otherList = otherView->listPage().grid();
    // Set by the selection of the project's node above; it is the project whose list receives the
    // rows.
    zxm* otherProject = other.m_pCurZxm;
    ASSERT_NE(otherProject, nullptr);
    const std::vector<int> otherIds = ids(otherProject->Axm);
    ASSERT_FALSE(otherIds.empty());

    // Projects of the summary table are no unit projects: the list does not take them.
    dragRows(table->grid(), 0, 0, otherList, centre(otherList, {otherList->GetFixedCount(), 0}));
    // The unchanged ids show that nothing was inserted or moved, and the flag below that the
    // refused drop did not mark the budget either.
    EXPECT_EQ(ids(otherProject->Axm), otherIds);
    EXPECT_FALSE(second->budget()->isModified());

    // The first budget's unit projects are copied into the second's list with fresh ids.
    first->GetTreeView()->SelectNode(first->GetTreeView()->estimateNode()->child(0));
    auto* firstView = dynamic_cast<ZxmPropertyView*>(first->GetUpperView());
    ASSERT_NE(firstView, nullptr);
    firstView->SetActivePage(1);
    const zxm* firstProject = firstDoc->m_pCurZxm;
    const int firstCount = firstProject->Axm.GetSize();
    // The counter of the receiving budget is what matters: both budgets come from one sample, so
    // an id brought along from the first could already be in use in the second.
    const int next = other.m_nNextXmId;
    dragRows(firstView->listPage().grid(), 0, 0, otherList, centre(otherList, {otherList->GetFixedCount(), 0}));
    ASSERT_EQ(otherProject->Axm.GetSize(), int(otherIds.size()) + 1);
    EXPECT_EQ(otherProject->Axm.items.at(0)->mc, firstProject->Axm.items.at(0)->mc);
    EXPECT_GE(otherProject->Axm.items.at(0)->id, next);
    EXPECT_EQ(firstProject->Axm.GetSize(), firstCount);  // a copy: the source keeps its rows
    EXPECT_EQ(otherProjectNode->childCount(), otherProject->Axm.GetSize());
    EXPECT_TRUE(second->budget()->isModified());

    // A list's rows are no projects: the summary table does not take them.
    second->GetTreeView()->SelectNode(second->GetTreeView()->estimateNode());
    // The second window now shows its table in place of the list, so otherList is not used from
    // here on. The first window still shows its list, which is the source of the next drag.
    auto* otherTable = dynamic_cast<ZbBrowForm*>(second->GetUpperView());
    ASSERT_NE(otherTable, nullptr);
    const int projects = other.ZXMArray.count();
    dragRows(firstView->listPage().grid(), 0, 0, otherTable->grid(),
             centre(otherTable->grid(), {otherTable->grid()->GetFixedCount(), 0}));
    EXPECT_EQ(other.ZXMArray.count(), projects);

    // Summary rows go to the other budget's summary table as new projects.
    first->GetTreeView()->SelectNode(first->GetTreeView()->estimateNode());
    // The table has to be fetched again, because the first window has shown a project since the
    // pointer was taken.
    table = dynamic_cast<ZbBrowForm*>(first->GetUpperView());
    ASSERT_NE(table, nullptr);
    const int nextProject = other.m_nNextZxmId;
    dragRows(table->grid(), 0, 0, otherTable->grid(),
             centre(otherTable->grid(), {otherTable->grid()->GetFixedCount(), 0}));
    ASSERT_EQ(other.ZXMArray.count(), projects + 1);
    // The new project is inserted at the row it was dropped on, so it is compared at place 0.
    EXPECT_EQ(other.ZXMArray.at(0)->mc, firstDoc->ZXMArray.at(0)->mc);
    EXPECT_GE(other.ZXMArray.at(0)->id, nextProject);
    EXPECT_EQ(second->GetTreeView()->estimateNode()->childCount(), projects + 1);
}

// Another running copy of the program has the same budget open: the rows it sends carry ids
// that are in use here too, and only what the MIME data holds arrives.
TEST_F(RowDrags, UnitProjectsFromAnotherRunningCopyAreCopiedAsFromAnotherWindow) {
    shell::TreeNode* projectNode = tree()->estimateNode()->child(0);
    zxm* project = projectNode->recordAs<zxm>();
    ASSERT_GE(project->Axm.GetSize(), 3);
    grid::CVirtualGridCtrl* list = firstProjectList();
    ASSERT_NE(list, nullptr);
    const std::vector<int> before = ids(project->Axm);
    const int n = int(before.size());
    const std::string firstName = project->Axm.items.at(0)->mc;
    const std::string secondName = project->Axm.items.at(1)->mc;
    // Rows 0 and 1 are packed as a payload, still with the ids they have in this budget.
    const std::unique_ptr<zxm> sent = itemRowsPayload(project->Axm.items, 0, 1);
    QMimeData rows;
    // The rows travel as encoded bytes under the format name for unit project rows. The drop has
    // only these bytes to work from, not the records of this process.
    rows.setData(QStringLiteral("application/x-lumo-Lumo_XmArray"),
                 QByteArray::fromStdString(DataTransfer::encode(*sent)));

    // Over a tree node they are refused, as rows of this window are: the tree takes no unit
    // project rows.
    shell::TreeNode* otherProject = tree()->estimateNode()->child(1);
    EXPECT_FALSE(fw::test::deliverForeignDrag(tree()->treeWidget()->viewport(), rows,
                                              tree()->nodeRect(otherProject).center(), Qt::CopyAction));
    // The refused drop must leave both the order and the modified flag alone.
    EXPECT_EQ(ids(project->Axm), before);
    EXPECT_FALSE(modified());

    // Let go over row 1 of the list, they are inserted there with fresh ids, also when the
    // window system carries a move.
    const int next = doc->m_nNextXmId;
    // The drag comes from outside this process, so even a move removes nothing here: the list
    // grows by two rows.
    EXPECT_TRUE(fw::test::deliverForeignDrag(list->viewport(), rows, centre(list, {list->GetFixedCount(), 1}),
                                             Qt::MoveAction));
    const std::vector<int> after = ids(project->Axm);
    ASSERT_EQ(after.size(), before.size() + 2);
    EXPECT_EQ(after[0], before[0]);
    // With a, b, c before, the result is a, x, y, b, c: the first id stays in place, and from
    // place 3 on the old rows follow in their old order.
    EXPECT_EQ(std::vector<int>(after.begin() + 3, after.end()), std::vector<int>(before.begin() + 1, before.end()));
    EXPECT_GE(after[1], next);
    // The second new id is greater than the first, so the two rows were numbered in their order.
    EXPECT_GT(after[2], after[1]);
    EXPECT_EQ(project->Axm.items.at(1)->mc, firstName);
    EXPECT_EQ(project->Axm.items.at(2)->mc, secondName);
    // Their sub-items and norm rows are new records too: no id is in use twice.
    std::set<int> itemIds, normIds;
    int items = 0, norms = 0;
    // Walks the whole tree of items below the project and goes down into the sub-items by calling
    // itself, which is why it is held in a std::function.
    std::function<void(const xms&)> collect = [&](const xms& list) {
        for (int i = 0; i < list.GetSize(); ++i) {
            const xm* item = list.items.at(i);
            itemIds.insert(item->id);
            ++items;
            for (int d = 0; d < item->Ade.count(); ++d, ++norms) normIds.insert(item->Ade.at(d)->id);
            collect(item->Axm);
        }
    };
    collect(project->Axm);
    // A set keeps a repeated id only once, so equal sizes mean that no id occurs twice. Items and
    // norm rows are counted apart.
    EXPECT_EQ(int(itemIds.size()), items);
    EXPECT_EQ(int(normIds.size()), norms);
    ASSERT_EQ(projectNode->childCount(), n + 2);
    for (int i = 0; i < n + 2; ++i) EXPECT_EQ(projectNode->child(i)->record(), project->Axm.items.at(i)) << i;
    EXPECT_EQ(list->GetRowCount(), n + 2);
    EXPECT_EQ(list->GetCurrentRow(), 1);
    // The inserted rows are left selected: the selection runs from row 1 to row 2, and row 1 is
    // the current one.
    EXPECT_EQ(list->GetSelAnchor().row, 1);
    EXPECT_EQ(list->GetSelEnd().row, 2);
    EXPECT_TRUE(modified());
}

TEST_F(ProjectViews, TheFormulaButtonOfTheListEditsTheRowsFormula) {
    shell::TreeNode* projectNode = tree()->estimateNode()->child(0);
    tree()->SelectNode(projectNode);
    auto* view = dynamic_cast<ZxmPropertyView*>(frame->GetUpperView());
    ASSERT_NE(view, nullptr);
    view->SetActivePage(1);
    const GridSet& grid = doc->m_gridSets[kItemGridId - 1];
    // As with the summary table, the column is looked up by its data name, and -1 means that the
    // layout does not have it.
    int formulaColumn = -1;
    for (int i = 0; i < grid.Alayout.count(); ++i)
        if (grid.Alayout.at(i)->sjl == "公式") formulaColumn = i;
    ASSERT_GE(formulaColumn, 0) << "grid 17 has a 公式 column";
    xm* item = doc->m_pCurZxm->Axm.items.at(0);
    ASSERT_NE(item, nullptr);
    // Kept as a copy, since the record's own text is what the dialogs are meant to change.
    const std::string old = item->gs;

    // Stands for a click on the button in row 0 of the formula column; it is used once with Cancel
    // and once with OK.
    auto press = [&] {
        grid::NM_VGRID nm;
        nm.hdr.code = grid::VGN_EDITBUTTONCLICK;
        nm.col = formulaColumn;
        nm.row = 0;
        view->listPage().onGridNotify(nm);
    };
    // Cancel changes nothing.
    ui.answerDialog([&](fw::DialogBase& d) {
        EXPECT_EQ(d.controlAs<QLineEdit>(IDC_FORMULA_EDIT)->text().toStdString(), old);
        // Another text is entered before Cancel, so an unchanged formula shows that it was
        // discarded.
        d.controlAs<QLineEdit>(IDC_FORMULA_EDIT)->setText(QStringLiteral("1+1"));
        d.clickButton(fw::IDCANCEL);
        return d.endResult();
    });
    press();
    EXPECT_EQ(item->gs, old);
    EXPECT_FALSE(modified());

    ui.answerDialog([&](fw::DialogBase& d) {
        d.controlAs<QLineEdit>(IDC_FORMULA_EDIT)->setText(QStringLiteral("2*3"));
        d.clickButton(fw::IDOK);
        return d.endResult();
    });
    press();
    EXPECT_TRUE(ui.scriptUsed());
    EXPECT_EQ(item->gs, "2*3");
    EXPECT_TRUE(modified());
}

TEST_F(ProjectViews, ShowingAnItemMakesItsMaterialTableTheCurrentOne) {
    // An item refers to its material table by id, and 0 means none. The search accepts an item
    // only if a table with that id is really in the document.
    shell::TreeNode* withTable = findItem([&](const xm& i) {
        bool found = false;
        doc->m_aZcb.forEach([&](const Zcb& t) { found |= i.zcb != 0 && t.id == i.zcb; });
        return found;
    });
    shell::TreeNode* withoutTable = findItem([](const xm& i) { return i.zcb == 0; });
    ASSERT_NE(withTable, nullptr);
    ASSERT_NE(withoutTable, nullptr);
    ASSERT_NE(show(withTable), nullptr);
    ASSERT_NE(doc->m_pCurZcb, nullptr);
    EXPECT_EQ(doc->m_pCurZcb->id, withTable->recordAs<xm>()->zcb);
    ASSERT_NE(show(withoutTable), nullptr);
    // The item shown before had a table, so this also shows that the old table does not stay
    // current.
    EXPECT_EQ(doc->m_pCurZcb, nullptr);
    EXPECT_FALSE(modified());
}

TEST_F(ProjectViews, TheItemPageListsTheMaterialTablesAsTheyAreRenamedAndAdded) {
    shell::TreeNode* node = findItem([&](const xm& i) {
        bool found = false;
        doc->m_aZcb.forEach([&](const Zcb& t) { found |= i.zcb != 0 && t.id == i.zcb; });
        return found;
    });
    ASSERT_NE(node, nullptr);
    XmPropertyView* view = show(node);
    ASSERT_NE(view, nullptr);
    auto* tables = view->itemPage().controlAs<QComboBox>(1247);
    ASSERT_NE(tables, nullptr);
    Zcb* own = doc->m_pCurZcb;
    ASSERT_NE(own, nullptr);
    const int count = tables->count();
    // The chosen place is kept, because refilling the list must not move the choice to another
    // table.
    const int shown = tables->currentIndex();

    // As the material table view renames a table: the table changed, the others are told.
    own->mc = "改名的装材表";
    // The null sender means that no view is left out as the origin of the change, so the item page
    // refreshes its list too.
    frame->budget()->updateAllViews(nullptr, ChangeHint::changed(own));
    EXPECT_EQ(tables->count(), count);
    EXPECT_EQ(tables->currentIndex(), shown);
    EXPECT_TRUE(tables->currentText().endsWith(QStringLiteral(") 改名的装材表"))) << tables->currentText().toStdString();

    auto added = std::make_unique<Zcb>();
    added->id = 9999;
    added->mc = "新装材表";
    // The array takes over the record and gives back a plain pointer to it, which is needed for
    // the notice because the unique_ptr is empty after the move.
    Zcb* placed = doc->m_aZcb.add(std::move(added));
    frame->budget()->updateAllViews(nullptr, ChangeHint::added(placed, &doc->m_aZcb));
    ASSERT_EQ(tables->count(), count + 1);
    // The new table is not the last entry: it takes the place count - 1 and one entry still
    // follows it. With 4 entries before, it is at 3 of the places 0 to 4.
    EXPECT_TRUE(tables->itemText(count - 1).endsWith(QStringLiteral(") 新装材表")));
    EXPECT_EQ(tables->currentIndex(), shown);
    // Filling the list is no edit: the item keeps its table, which stays the current one.
    EXPECT_EQ(node->recordAs<xm>()->zcb, own->id);
    EXPECT_EQ(doc->m_pCurZcb, own);
    EXPECT_FALSE(modified());
}

// The boxes of an item's page, of a unit project's page and of a fee schedule's heading take
// no character the budget's file cannot keep: typed into through an input method, each keeps
// what it had, and the budget is not changed.
TEST_F(ProjectViews, TheBoxesOfTheItemProjectAndFeePagesRefuseTextTheFileCannotKeep) {
    frame->activate();
    QApplication::setActiveWindow(frame->window());
    // Tries each box that can be typed into and returns how many there were. Boxes that are
    // read-only, hidden or disabled are skipped, as a person could not type into them.
    auto refusedByEveryBox = [&](QWidget& page) {
        int boxes = 0;
        for (QWidget* box : page.findChildren<QWidget*>()) {
            auto* line = qobject_cast<QLineEdit*>(box);
            auto* lines = qobject_cast<QPlainTextEdit*>(box);
            if (!(line && !line->isReadOnly()) && !(lines && !lines->isReadOnly())) continue;
            if (!box->isVisible() || !box->isEnabled()) continue;
            // Single-line and multi-line boxes have no common method for their text, so this reads
            // whichever of the two pointers is set.
            auto shown = [&] { return line ? line->text() : lines->toPlainText(); };
            const QString before = shown();
            box->setFocus(Qt::MouseFocusReason);
            QInputMethodEvent commit;
            // One character that GBK does not have, committed through the input method as above.
            commit.setCommitString(QStringLiteral("𠮷"));
            QApplication::sendEvent(box, &commit);
            QApplication::processEvents();
            EXPECT_EQ(shown(), before) << page.metaObject()->className() << " " << box->metaObject()->className();
            ++boxes;
        }
        return boxes;
    };
    XmPropertyView* item = show(findItem([](const xm&) { return true; }));
    ASSERT_NE(item, nullptr);
    item->SetActivePage(ITEM_TAB_ITEM);
    // The lower limit matters: with no box found, the loop would check nothing and still pass.
    EXPECT_GE(refusedByEveryBox(item->itemPage()), 2);  // the name and the remark at least
    tree()->SelectNode(tree()->estimateNode()->child(0));
    auto* project = dynamic_cast<ZxmPropertyView*>(frame->GetUpperView());
    ASSERT_NE(project, nullptr);
    project->SetActivePage(0);
    EXPECT_GE(refusedByEveryBox(project->projectPage()), 2);
    tree()->SelectNode(tree()->qfbListNode()->child(0));
    auto* fees = dynamic_cast<QfbView*>(frame->GetUpperView());
    ASSERT_NE(fees, nullptr);
    EXPECT_GE(refusedByEveryBox(*fees), 1);
    // The refusals were told to the person, and after all three pages the budget is still
    // unmarked.
    EXPECT_FALSE(ui.messages().isEmpty());
    EXPECT_FALSE(modified());
}

}  // namespace
}  // namespace lumo::project
