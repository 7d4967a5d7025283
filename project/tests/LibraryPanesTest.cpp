/*
 * Checks the library panes and the budget generation, first against small libraries and a fake
 * norm page, then in a real budget window on the sample budget. A pane opens the default library
 * of its budget, fills a list from the node chosen in its tree and hands a copy of the selected
 * row to the norm page it finds through a callback. Generation runs a choice dialog and then a
 * progress dialog with a worker thread, after which the rows join the item under fresh ids.
 * Answers to dialogs are queued in the order in which the dialogs will appear.
 */
#include "project/LibraryPanes.h"

#include <condition_variable>
#include <mutex>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "fw/CommandIds.h"
#include "grid/VirtualGridCtrl.h"
#include "fw/ScriptedUiService.h"
#include "model/NormRecords.h"
#include "project/BudgetGeneration.h"
#include "project/DeEditDlg.h"
#include "project/DePage.h"
#include "project/XmPropertyView.h"
#include "project/NormPageLink.h"
#include "project/SelectionBars.h"
#include "project/SelectionIds.h"
#include "project/YsGenDlg.h"
#include "project/tests/LibraryFixture.h"

#include <QFile>

#include "line/LineViews.h"
#include "model/MaterialTableRecords.h"
#include "model/TowerRecords.h"
#include "project/ProjectViews.h"
#include "res/CommandIds.h"
#include "shell/BudgetDocument.h"
#include "shell/ChildFrame.h"
#include "shell/HTreeView.h"
#include "shell/MainFrame.h"
#include "shell/NodeViews.h"
#include "shell/tests/ShellTestSupport.h"

namespace lumo::project {
namespace {

// The norm page as the panes see it: the item it shows and how often it took a row in.
struct FakeNormPage : NormPageLink {
    // Null means that no item takes rows at the moment.
    xm* item = nullptr;
    int applied = 0;
    xm* normItem() const override { return item; }
    void AfterNormApplied() override { ++applied; }
};

// Spins the event loop until `done`. The limit only keeps a deadlock from holding the suite:
// a loaded machine running the sanitizer build may take seconds for what takes milliseconds.
template <class Done>
bool waitFor(Done&& done) {
    // Pumps events in slices of up to 20 ms for at most two minutes. The condition is checked once
    // more at the end, so the return value tells success from a timeout.
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 120000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

class LibraryPanesTest : public test::LibraryFixture {
protected:
    void SetUp() override {
        LibraryFixture::SetUp();
        // Far from the ids in the libraries, 501 to 503 and 601 to 605, so a copied id cannot pass
        // for a fresh one.
        budget.m_nNextDeId = 900;
        // The codes from the library lists, not names: XL stands for 线路定额.
        budget.m_strDefaultNormLib = "XL";
        budget.m_strDefaultMaterialLib = "ZC";
    }

    // Makes a pane without a parent. The document and the callback are set before createChild,
    // because the pane has its default library open by the time this returns.
    template <class Pane>
    std::unique_ptr<Pane> make() {
        auto pane = std::make_unique<Pane>(nullptr);
        pane->m_pDoc = &budget;
        // Asked through a callback, so a test can change page.item later without rebuilding the
        // pane.
        pane->findNormPage = [this]() -> NormPageLink* { return &page; };
        pane->createChild(nullptr);
        pane->resize(900, 300);
        return pane;
    }
    static QStringList topLevel(QTreeWidget* tree) {
        QStringList out;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) out << tree->topLevelItem(i)->text(0);
        return out;
    }
    static QStringList column(QTreeWidget* list, int c) {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i) out << list->topLevelItem(i)->text(c);
        return out;
    }
    // Sets both the current row and the selection, which are separate things in a Qt tree.
    static void pickRow(QTreeWidget* list, int row) {
        list->setCurrentItem(list->topLevelItem(row));
        list->topLevelItem(row)->setSelected(true);
    }

    fw::ScriptedUiService ui;
    fw::UiScope scope{ui};
    CVordDoc budget;
    xm item{1, "基础工程"};
    FakeNormPage page;
};

TEST_F(LibraryPanesTest, TheNormPaneOpensTheDefaultLibraryAndAppliesACopyWithAFreshId) {
    auto pane = make<DeSelectDlg>();
    QTreeWidget* tree = pane->controlAs<QTreeWidget>(IDC_NORM_TREE);
    QTreeWidget* list = pane->controlAs<QTreeWidget>(IDC_NORM_LIST);
    EXPECT_EQ(pane->controlAs<QComboBox>(IDC_NORM_LIBRARY)->currentText(), QStringLiteral("线路定额"));
    // In this tree the × stands in front of the number, unlike in the formula dialog, where it
    // follows it.
    EXPECT_EQ(topLevel(tree), (QStringList{"一、土石方工程", "× 二、[∑]基础工程"}));
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(1)) << "the last chapter ends up selected";
    // The selected chapter has items but no norm rows of its own.
    EXPECT_EQ(list->topLevelItemCount(), 0);
    EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("项 目 名 称"));

    // Selecting 坑挖方 fills the list and the description from that node.
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    EXPECT_EQ(column(list, 0), (QStringList{"YX1-1", "YX1-2"}));
    EXPECT_EQ(pane->controlAs<QLineEdit>(IDC_NORM_DESCRIPTION)->text(), QStringLiteral("坑挖方节说明"));

    pane->OnApplyNorm();
    EXPECT_EQ(page.applied, 0) << "no row selected: nothing happens";
    page.item = &item;
    pickRow(list, 0);
    // The double click and the button take the same way, so one selected row is applied twice and
    // gives two copies.
    emit list->itemDoubleClicked(list->topLevelItem(0), 0);
    pane->clickButton(fw::IDOK);
    ASSERT_EQ(item.Ade.count(), 2);
    EXPECT_EQ(page.applied, 2);
    EXPECT_EQ(item.Ade.at(0)->id, 900) << "fresh ids from the budget, not the library's 501";
    EXPECT_EQ(item.Ade.at(1)->id, 901);
    EXPECT_EQ(item.Ade.at(0)->demc, "人工挖坑");
    // The copy is deep: the two rows under the norm come along.
    EXPECT_EQ(item.Ade.at(0)->Arcj.count(), 2);
    // The item must own a row of its own, since the library's row goes away when another library
    // is opened.
    EXPECT_NE(item.Ade.at(0), pane->selectedRow());
    EXPECT_TRUE(ui.shown.empty());

    // A row is still selected here, so the missing item alone stops the apply.
    page.item = nullptr;
    pane->OnApplyNorm();
    EXPECT_EQ(page.applied, 2) << "no unit project: nothing happens";
}

TEST_F(LibraryPanesTest, ADamagedLibraryKeepsTheOneShown) {
    auto pane = make<DeSelectDlg>();
    QTreeWidget* tree = pane->controlAs<QTreeWidget>(IDC_NORM_TREE);
    auto* box = pane->controlAs<QComboBox>(IDC_NORM_LIBRARY);
    // Fills the list with two rows, so that the test can see them survive the failed switch.
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    ui.answer(fw::IDOK);
    // Emitted by hand, because Qt sends activated for a choice of the user and not when code
    // changes the index.
    emit box->activated(box->findText(QStringLiteral("坏文件")));
    // The switch shows two messages, and the second reports the damage.
    ASSERT_EQ(ui.messages().size(), 2);
    EXPECT_TRUE(ui.messages()[1].contains(QStringLiteral("已损坏"))) << ui.messages()[1].toStdString();
    // The box goes back to the library that is still open, so name and content agree.
    EXPECT_EQ(box->currentText(), QStringLiteral("线路定额"));
    EXPECT_EQ(topLevel(tree).size(), 2);
    EXPECT_EQ(pane->controlAs<QTreeWidget>(IDC_NORM_LIST)->topLevelItemCount(), 2) << "the list stays";

    ui.answer(fw::IDOK);
    emit box->activated(box->findText(QStringLiteral("第二定额")));
    EXPECT_EQ(box->currentText(), QStringLiteral("第二定额"));
    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    // Both norm libraries have the same tree. The name of the first row is what tells the second
    // file from the first.
    EXPECT_EQ(pane->controlAs<QTreeWidget>(IDC_NORM_LIST)->topLevelItem(0)->text(1), QStringLiteral("机械挖坑"));
}

TEST_F(LibraryPanesTest, TheMaterialPaneSearchesAndAppliesToTheNormPage) {
    auto pane = make<ZcSelectDlg>();
    auto* tabs = pane->controlAs<QTabBar>(IDC_MATERIAL_TABS);
    auto* text = pane->controlAs<QLineEdit>(IDC_MATERIAL_SEARCH_TEXT);
    QTreeWidget* list = pane->controlAs<QTreeWidget>(IDC_MATERIAL_LIST);
    // Needed for the checks below: isVisible is false for a child as long as its window is hidden.
    pane->show();
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_TRUE(pane->controlAs<QTreeWidget>(IDC_MATERIAL_TREE)->isVisible());
    EXPECT_FALSE(text->isVisible());
    tabs->setCurrentIndex(1);
    EXPECT_FALSE(pane->controlAs<QTreeWidget>(IDC_MATERIAL_TREE)->isVisible());
    EXPECT_TRUE(text->isVisible());

    text->setText(QStringLiteral("abc"));
    pane->controlAs<QPushButton>(IDC_MATERIAL_SEARCH)->click();
    // The search goes through the whole library, across chapters. Abc垫片 is missing, as the mixed
    // case does not match.
    EXPECT_EQ(column(list, 1), (QStringList{"abc螺栓", "ABC线夹", "abcd导线"}));
    text->setText(QStringLiteral("线"));
    // Limits the search to the rows already listed. Of the three found before, abc螺栓 drops out for
    // lack of 线.
    pane->controlAs<QCheckBox>(IDC_MATERIAL_SEARCH_SHOWN)->setChecked(true);
    pane->controlAs<QPushButton>(IDC_MATERIAL_SEARCH)->click();
    EXPECT_EQ(column(list, 1), (QStringList{"ABC线夹", "abcd导线"}));

    // The equipment row goes to the norm page as 设备, under its equipment name, unasked.
    tabs->setCurrentIndex(0);
    QTreeWidget* tree = pane->controlAs<QTreeWidget>(IDC_MATERIAL_TREE);
    // Goes down from the chapter 金具 over 螺栓 to 设备, which holds the single equipment row.
    tree->setCurrentItem(tree->topLevelItem(0)->child(0)->child(0));
    page.item = &item;
    pickRow(list, 0);
    pane->clickButton(fw::IDOK);
    ASSERT_EQ(item.Ade.count(), 1);
    EXPECT_EQ(item.Ade.at(0)->lb, 3);
    // The row has no name of its own, so the equipment name is used.
    EXPECT_EQ(item.Ade.at(0)->demc, "在线监测装置");
    EXPECT_EQ(item.Ade.at(0)->id, 900);
    EXPECT_EQ(page.applied, 1);
    EXPECT_TRUE(ui.shown.empty());

    // Nothing that takes materials: the pane says so.
    page.item = nullptr;
    // Unlike the norm pane, which does nothing without an item, this one shows a message.
    pane->clickButton(fw::IDOK);
    EXPECT_EQ(ui.messages(), QStringList{QString::fromUtf8(kNoMaterialTarget)});
    EXPECT_EQ(item.Ade.count(), 1);
}

TEST_F(LibraryPanesTest, TheBarsHoldTheirPaneFillingThem) {
    HSelDeBar bar;
    EXPECT_EQ(bar.pane(), nullptr) << "built, not created";
    ASSERT_TRUE(bar.Create());
    bar.show();
    bar.resize(500, 200);
    // Lets the pending resize and layout events through before the geometry is compared.
    QApplication::processEvents();
    EXPECT_EQ(bar.pane()->geometry(), bar.contentsRect());
    HSelZcBar materials;
    ASSERT_TRUE(materials.Create());
    EXPECT_NE(qobject_cast<ZcSelectDlg*>(materials.pane()), nullptr);
}

// ---- budget generation

class BudgetGenerationTest : public LibraryPanesTest {
protected:
    void SetUp() override {
        LibraryPanesTest::SetUp();
        // The one material of the budget, so that ∑重量 comes to 2.5.
        auto sand = std::make_unique<Ysl>("砂", 620, 1.0);
        sand->yszl = 2.5;
        budget.m_aYsl.add(std::move(sand));
        // A row entered by hand, which both ways of generating must leave alone.
        item.Ade.add(std::make_unique<de>(5, "B-1", "人工套用"));
    }

    // The choice dialog: the unit project 1 运输 of the first library, and the way.
    void choose(bool regenerate) {
        // The flag is captured by value, because the lambda runs after this method has returned.
        ui.answerDialog([regenerate](fw::DialogBase& d) {
            auto* tree = d.controlAs<QTreeWidget>(IDC_GENERATION_TREE);
            tree->setCurrentItem(tree->topLevelItem(0)->child(0));
            if (regenerate) d.controlAs<QRadioButton>(IDC_GENERATION_REGENERATE)->setChecked(true);
            d.clickButton(fw::IDOK);
            // If OK was refused the dialog is still open, and the script then cancels it so the
            // test fails instead of hanging.
            return d.hasEnded() ? d.result() : fw::IDCANCEL;
        });
    }
    // The progress dialog runs until the worker ends it.
    void runProgress() {
        ui.answerDialog([](fw::DialogBase& d) {
            EXPECT_FALSE(d.controlAs<QPushButton>(fw::IDOK)->isEnabled()) << "OK waits for the work";
            // Waits by pumping events, which lets the worker's signals reach the dialog.
            EXPECT_TRUE(waitFor([&] { return d.hasEnded(); })) << "the worker ends the dialog";
            return d.result();
        });
    }
    // Takes the code of a row, or its name where the code is empty.
    QStringList names() const {
        QStringList out;
        item.Ade.forEach([&](const de& r) { out << QString::fromStdString(r.deh.empty() ? r.demc : r.deh); });
        return out;
    }
};

TEST_F(BudgetGenerationTest, GeneratesAppendsAndRegenerates) {
    const QString sep = QString::fromUtf8(kGeneratedNormsSeparator);
    // The choice comes first and the progress second, so they have to be queued in this order.
    choose(false);
    runProgress();
    ASSERT_TRUE(runBudgetGeneration(nullptr, budget, item));
    // The row 未定义 is missing, since its formula failed.
    EXPECT_EQ(names(), (QStringList{"B-1", sep, "重量", "两倍"}));
    EXPECT_EQ(item.Ade.at(2)->gs, "2.500");
    // Starting from 900, the separator takes 900 and the two rows 901 and 902.
    EXPECT_EQ(item.Ade.at(2)->id, 901) << "ids after the separator's";
    EXPECT_TRUE(budget.IsModified());
    ASSERT_EQ(ui.messages().size(), 1) << "the formula that failed is listed";
    EXPECT_TRUE(ui.messages()[0].contains(QStringLiteral("∑未定义")));

    // 重新生成 asks, then replaces what the first generation added.
    choose(true);
    // Queued between the two dialogs, because the question comes after the choice and before the
    // work starts.
    ui.answer(fw::IDOK);
    runProgress();
    ASSERT_TRUE(runBudgetGeneration(nullptr, budget, item));
    EXPECT_EQ(names(), (QStringList{"B-1", sep, "重量", "两倍"}));
    // The first run used the ids up to 902. The new separator takes 903 and the first row 904, so
    // ids of removed rows are not used again.
    EXPECT_EQ(item.Ade.at(2)->id, 904);
    // Shows that the dialogs and the question really came up and used what was queued.
    EXPECT_TRUE(ui.scriptUsed());

    // Declining the question keeps the choice open; cancelling it then changes nothing.
    ui.answerDialog([](fw::DialogBase& d) {
        auto* tree = d.controlAs<QTreeWidget>(IDC_GENERATION_TREE);
        d.clickButton(fw::IDOK);
        EXPECT_FALSE(d.hasEnded()) << "no node chosen";
        tree->setCurrentItem(tree->topLevelItem(0));
        d.clickButton(fw::IDOK);
        EXPECT_FALSE(d.hasEnded()) << "a chapter is not a unit project";
        tree->setCurrentItem(tree->topLevelItem(0)->child(0));
        d.controlAs<QRadioButton>(IDC_GENERATION_REGENERATE)->setChecked(true);
        d.clickButton(fw::IDOK);
        EXPECT_FALSE(d.hasEnded()) << "the question was declined";
        d.clickButton(fw::IDCANCEL);
        return d.result();
    });
    // Declines the question that the third OK raises while the dialog is still running.
    ui.answer(fw::IDCANCEL);
    EXPECT_FALSE(runBudgetGeneration(nullptr, budget, item));
    EXPECT_EQ(names().size(), 4);
    EXPECT_TRUE(ui.messages().contains(QStringLiteral("请选择要生成的单位工程")));
}

// The worker runs every row, or stops at the row in hand when 取消 is pressed: a latch holds
// it after its first row until the press, so the stop is seen at row 1 of 3000.
TEST_F(BudgetGenerationTest, TheWorkerCompletesOrCancelsWithoutDeadlock) {
    // Built in memory, as the progress dialog takes an item directly. The formula works for every
    // row, so rows added and rows done must match.
    xm library;
    for (int i = 0; i < 3000; ++i) {
        auto row = std::make_unique<de>(i, "R", "行");
        row->scfw = "运输";
        row->scgs = "∑重量";
        library.Ade.add(std::move(row));
    }
    for (bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "completed");
        // Declared before the dialog, so they outlive it and the callback that refers to them.
        std::mutex mutex;
        std::condition_variable changed;
        bool held = false, released = false;
        YsGenProgressDlg progress(QStringLiteral("预算自动生成"), true);
        progress.m_pLibXm = &library;
        progress.m_pDoc = &budget;
        // Called on the worker's thread after a row is done. In the cancelling run it reports that
        // it is held after row 1 and then sleeps until released.
        progress.m_onRowDone = [&](int done) {
            if (!cancel || done != 1) return;
            std::unique_lock lock(mutex);
            held = true;
            changed.notify_all();
            // The predicate guards against spurious wake-ups, and against a release that came
            // before the wait began.
            changed.wait(lock, [&] { return released; });
        };
        ui.answerDialog([&](fw::DialogBase& d) {
            if (cancel) {
                // Polls the flag while pumping events. Blocking on the condition here would stop
                // the event loop of the dialog.
                EXPECT_TRUE(waitFor([&] {
                    std::lock_guard lock(mutex);
                    return held;
                }));
                // The press just raises the request. The worker sees it once it goes on, and the
                // dialog ends after that.
                d.clickButton(fw::IDCANCEL);
                EXPECT_TRUE(progress.cancelRequested());
                EXPECT_FALSE(d.hasEnded()) << "the dialog waits for the worker";
                {
                    // Set under the lock, so the change cannot slip in between the worker's check
                    // and its sleep. The lock is given up before the notify, so the worker can
                    // take it at once.
                    std::lock_guard lock(mutex);
                    released = true;
                }
                changed.notify_all();
            }
            EXPECT_TRUE(waitFor([&] { return d.hasEnded(); }));
            return d.result();
        });
        // A cancelled run ends with IDOK as well, and the cancelled flag of the result tells the
        // two apart. The row finished before the stop is kept.
        EXPECT_EQ(progress.doModal(), fw::IDOK);
        EXPECT_TRUE(progress.finished());
        GeneratedNorms out = progress.takeResult();
        EXPECT_EQ(int(out.rows.size()), out.done) << "every row looked at has a quantity";
        EXPECT_EQ(out.cancelled, cancel);
        EXPECT_EQ(out.done, cancel ? 1 : 3000);
    }
    // Ids are given out when the rows join the budget, so the worker leaves the document's counter
    // alone.
    EXPECT_EQ(budget.m_nNextDeId, 900) << "the worker takes no id";
}

// ---- in the budget window, on the sample budget and the libraries that ship

class LibraryPanesInWindow : public shell::test::SampleBudgetWindow {
protected:
    void SetUp() override {
        // The views are registered in a callback handed to the opening, so that the window can
        // build its real pages.
        openSample([] {
            registerProjectViews();
            line::registerLineViews();
        });
    }
    bool run(int command) {
        // Commands go through the main frame, so the budget window is made the active one first.
        frame->activate();
        return shell::CMainFrame::instance()->executeCommand(command);
    }

    // The first unit project, depth first, that has norm rows and no sub-items, shown in the
    // upper view with its 定额 tab on top; null when there is none.
    DePage* showNormPage(shell::TreeNode* node = nullptr) {
        shell::HTreeView* tree = frame->GetTreeView();
        // A call without a node starts at the root of the estimate. The recursion passes the
        // children.
        if (!node) node = tree->estimateNode();
        for (int i = 0; i < node->childCount(); ++i) {
            shell::TreeNode* child = node->child(i);
            // Nodes whose record is not an xm give null here and are merely searched further down.
            if (const xm* item = child->recordAs<xm>(); item && item->Ade.count() > 0 && item->Axm.GetSize() == 0) {
                // Selecting the node decides which view the upper half shows, so the view is
                // fetched afterwards.
                tree->SelectNode(child);
                auto* view = dynamic_cast<XmPropertyView*>(frame->GetUpperView());
                if (!view) return nullptr;
                view->SetActivePage(ITEM_TAB_NORMS);
                return &view->normPage();
            }
            // Goes down before turning to the next sibling, which makes the order depth first.
            if (DePage* found = showNormPage(child)) return found;
        }
        return nullptr;
    }
    // The page took one row from a pane: a fresh id, the grid one row longer with the cursor
    // on it, the budget modified, and the norm editor pane showing it.
    void expectAppended(DePage& page, int rowsBefore, int nextId, const std::string& code) {
        const xm* item = page.normItem();
        // A fatal assertion leaves just this helper, not the test that called it.
        ASSERT_NE(item, nullptr);
        ASSERT_EQ(item->Ade.count(), rowsBefore + 1) << ui.messages().join('\n').toStdString();
        // Appended at the end, so its index equals the old count.
        const de* added = item->Ade.at(rowsBefore);
        EXPECT_EQ(added->deh, code);
        EXPECT_EQ(added->id, nextId);
        // Exactly one id was used up.
        EXPECT_EQ(doc->m_nNextDeId, nextId + 1);
        for (int i = 0; i < rowsBefore; ++i) EXPECT_NE(item->Ade.at(i)->id, added->id);
        EXPECT_EQ(page.grid()->GetRowCount(), rowsBefore + 1);
        EXPECT_EQ(page.grid()->GetCurrentRow(), rowsBefore);
        EXPECT_EQ(doc->m_pCurDe, added);
        EXPECT_TRUE(frame->budget()->isModified());
        // Finds the pane's dialog only if it exists, so a caller has to show the norm editor
        // beforehand.
        auto* editor = qobject_cast<DeEditDlg*>(frame->paneDialog(shell::IDP_NORM_EDITOR));
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->normItem(), added);
    }
    // Opens chapters depth first until the pane's list shows rows.
    static bool openChapterWithRows(QTreeWidget* tree, QTreeWidget* list, QTreeWidgetItem* node = nullptr) {
        // Null stands for the top level of the tree.
        const int count = node ? node->childCount() : tree->topLevelItemCount();
        for (int i = 0; i < count; ++i) {
            QTreeWidgetItem* child = node ? node->child(i) : tree->topLevelItem(i);
            // Making a node current fills the list, so the count can be checked right away. On
            // success the node stays selected.
            tree->setCurrentItem(child);
            if (list->topLevelItemCount() > 0) return true;
            if (openChapterWithRows(tree, list, child)) return true;
        }
        return false;
    }
};

TEST_F(LibraryPanesInWindow, ThePanesOpenTheBudgetsLibraries) {
    // The command brings up the pane, and the first showing opens the default library.
    ASSERT_TRUE(run(ID_APPLY_NORM));
    auto* norms = qobject_cast<DeSelectDlg*>(frame->paneDialog(shell::IDP_NORM_LIBRARY));
    ASSERT_NE(norms, nullptr);
    EXPECT_FALSE(norms->selection().currentName().empty()) << "the budget's default norm library";
    EXPECT_GT(norms->tree()->topLevelItemCount(), 0);
    // A default library that was missing or damaged would have left a message here.
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join('\n').toStdString();

    ASSERT_TRUE(run(ID_SELECT_MATERIAL));
    auto* materials = qobject_cast<ZcSelectDlg*>(frame->paneDialog(shell::IDP_MATERIAL_LIBRARY));
    ASSERT_NE(materials, nullptr);
    ASSERT_FALSE(materials->selection().currentName().empty());
}


TEST_F(LibraryPanesInWindow, ANormAppliedFromThePaneJoinsTheRealNormPage) {
    DePage* page = showNormPage();
    ASSERT_NE(page, nullptr);
    // The panes look up their target with this function, so it has to yield the same page the test
    // watches.
    ASSERT_EQ(activeNormPage(*frame), page);
    // The editor has to be open before the row is applied, since the last check reads what it
    // shows.
    frame->showPane(shell::IDP_NORM_EDITOR, true);
    ASSERT_TRUE(run(ID_APPLY_NORM));
    auto* norms = qobject_cast<DeSelectDlg*>(frame->paneDialog(shell::IDP_NORM_LIBRARY));
    ASSERT_NE(norms, nullptr);
    QTreeWidget* list = norms->controlAs<QTreeWidget>(IDC_NORM_LIST);
    ASSERT_TRUE(openChapterWithRows(norms->controlAs<QTreeWidget>(IDC_NORM_TREE), list));
    list->setCurrentItem(list->topLevelItem(0));
    list->topLevelItem(0)->setSelected(true);
    // Makes sure that the modified state checked later comes from applying the row.
    ASSERT_FALSE(frame->budget()->isModified());
    // Count and next id are read before the click, which changes both.
    const int rows = page->normItem()->Ade.count();
    const int nextId = doc->m_nNextDeId;
    norms->clickButton(fw::IDOK);
    // Column 0 of the list is the code, which the new row must carry over.
    expectAppended(*page, rows, nextId, list->topLevelItem(0)->text(0).toStdString());
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join('\n').toStdString();
}

}  // namespace
}  // namespace lumo::project
