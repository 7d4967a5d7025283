// What the estimator types and clicks, on a real X server (tools/setup/xvfb-test.sh runs this
// program under Xvfb): the events go into the frame's window as the window system delivers
// them, so the widget under the pointer takes the click and the widget with the keyboard focus
// (the cell editor once it opens) takes the keys. Nothing here sets a current cell, an active
// pane or an editor's text from code.
#include <QApplication>
#include <QComboBox>
#include <QAbstractItemView>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWindow>

#include <cstdlib>


#include <gtest/gtest.h>

#include "fw/CommandBars.h"
#include "fw/CommandIds.h"
#include "fw/tests/RealClicks.h"
#include "grid/VirtualGridCtrl.h"
#include "line/GridSettings.h"
#include "line/LineIds.h"
#include "line/LineViews.h"
#include "line/TowerForms.h"
#include "model/GridSet.h"
#include "model/LineRecords.h"
#include "model/MaterialTableRecords.h"
#include "model/NormRecords.h"
#include "model/ProjectRecords.h"
#include "model/TowerRecords.h"
#include "model/VordDoc.h"
#include "project/DeEditDlg.h"
#include "project/DePage.h"
#include "project/ExchangeDialogs.h"
#include "project/ExchangeFiles.h"
#include "project/FirstPropertyView.h"
#include "controls/FlatComboBox.h"
#include "controls/FormatBar.h"
#include "controls/FormatRichEdit.h"
#include "project/ProjectIds.h"
#include "project/LibraryPanes.h"
#include "project/ProjectViews.h"
#include "project/SelectionIds.h"
#include "project/XmListController.h"
#include "project/XmPropertyView.h"
#include "project/ZxmPropertyView.h"
#include "res/CommandIds.h"
#include "res/Resources.h"
#include "propertygrid/PropertyGrid.h"
#include "shell/tests/ShellTestSupport.h"

namespace lumo::project {
namespace {

using grid::CVirtualGridCtrl;
using grid::GridCell;

class RealInput : public shell::test::SampleBudgetWindow {
protected:
    void SetUp() override {
        openSample([] {
            registerProjectViews();
            line::registerLineViews();
        });
        if (HasFatalFailure()) return;
        if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X server";
        QWidget* top = app->frame();
        top->setGeometry(0, 0, 1280, 960);
        top->show();
        top->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(top));
        fw::test::spinEventLoop(100);
    }

    // A left click at `at` (in `w`'s coordinates), delivered to the top-level window.
    static void click(QWidget* w, QPoint at) {
        ASSERT_TRUE(w->isVisible());
        ASSERT_TRUE(w->rect().contains(at)) << "the point lies outside the widget";
        fw::test::clickOn(w, at);
        fw::test::spinEventLoop(20);
    }
    static void clickCell(CVirtualGridCtrl* grid, GridCell cell) {
        grid->control().MakeCellVisible(cell, false);
        const grid::GridRect r = grid->control().GetCellRect(cell);
        click(grid->viewport(), QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    }
    // Keys go to the window that has the keyboard focus, and in it to the focused widget.
    static QWindow* focusWindow() {
        QWindow* w = QGuiApplication::focusWindow();
        EXPECT_NE(w, nullptr) << "no window has the keyboard focus";
        return w;
    }
    static void type(const char* text) {
        for (const char* c = text; *c; ++c)
            if (QWindow* w = focusWindow()) QTest::keyClick(w, *c);
    }
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        if (QWindow* w = focusWindow()) QTest::keyClick(w, key, modifiers);
        fw::test::spinEventLoop(20);
    }

    // A click into `view` where a person works in it (an edit box, else a grid's first row):
    // the view becomes the one the commands go to.
    void clickInto(fw::ViewBase* view) {
        QWidget* target = nullptr;
        for (QLineEdit* edit : view->findChildren<QLineEdit*>())
            if (!target && edit->isVisible() && edit->isEnabled() && !edit->isReadOnly()) target = edit;
        if (target) {
            click(target, target->rect().center());
        } else {
            CVirtualGridCtrl* grid = nullptr;
            for (CVirtualGridCtrl* g : view->findChildren<CVirtualGridCtrl*>())
                if (!grid && g->isVisible() && g->GetRowCount() > 0) grid = g;
            ASSERT_NE(grid, nullptr) << "nothing to click in the view";
            clickCell(grid, {grid->GetFixedCount(), 0});
        }
        ASSERT_EQ(frame->activeView(), view);
    }
    // The button of a command on the main frame's toolbars.
    static QWidget* toolButton(int id) {
        fw::CommandBars& bars = shell::CMainFrame::instance()->commandBars();
        for (int bar : {res::kStandardToolbarId, res::kMaintenanceToolbarId})
            if (QWidget* button = bars.toolBar(bar)->widgetForAction(bars.action(id))) return button;
        ADD_FAILURE() << "no button for command " << id;
        return nullptr;
    }
    static bool buttonEnabled(int id) {
        shell::CMainFrame::instance()->updateCommandUi();
        QWidget* button = toolButton(id);
        return button && button->isEnabled();
    }
    static void clickTool(int id) {
        QWidget* button = toolButton(id);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible());
        ASSERT_TRUE(fw::test::clickWhenEnabled(button)) << "command " << id << " stays disabled";
        fw::test::spinEventLoop(20);
    }
    // 选择装材 by its toolbar button, `text` searched for in the pane, and a click on the first
    // material found, which is returned (null when the search finds none).
    QTreeWidgetItem* pickMaterial(const QString& text, ZcSelectDlg*& materials) {
        clickTool(ID_SELECT_MATERIAL);
        materials = qobject_cast<ZcSelectDlg*>(frame->paneDialog(shell::IDP_MATERIAL_LIBRARY));
        if (!materials) return nullptr;
        QTreeWidget* found = searchMaterials(materials, text);
        if (found->topLevelItemCount() == 0) return nullptr;
        QTreeWidgetItem* first = found->topLevelItem(0);
        click(found->viewport(), found->visualItemRect(first).center());
        return first;
    }
    // 查询 in the material pane: its tab clicked, the text given as an input method hands
    // Chinese characters over, and the 查询 button clicked. The list that shows the results.
    QTreeWidget* searchMaterials(ZcSelectDlg* materials, const QString& text) {
        auto* tabs = materials->controlAs<QTabBar>(IDC_MATERIAL_TABS);
        click(tabs, tabs->tabRect(1).center());
        auto* search = materials->controlAs<QLineEdit>(IDC_MATERIAL_SEARCH_TEXT);
        click(search, search->rect().center());
        EXPECT_EQ(QApplication::focusWidget(), search);
        QInputMethodEvent composed;
        composed.setCommitString(text);
        QApplication::sendEvent(QApplication::focusWidget(), &composed);
        EXPECT_EQ(search->text(), text);
        auto* find = materials->controlAs<QPushButton>(IDC_MATERIAL_SEARCH);
        click(find, find->rect().center());
        return materials->list();
    }
    // 导入 or 导出 by its toolbar button: the exchange dialog answered by `choose`, then 浏览
    // (which gives `file`) and OK.
    void exchange(int command, const QString& file, const std::function<void(fw::DialogBase&)>& choose) {
        ui.answerDialog([choose](fw::DialogBase& d) {
            choose(d);
            d.clickButton(IDC_EXCHANGE_BROWSE);
            d.clickButton(fw::IDOK);
            return d.endResult();
        });
        ui.answerFile(file);
        clickTool(command);
        EXPECT_TRUE(ui.scriptUsed());
    }
    XmPropertyView* showItem(shell::TreeNode* node) {
        tree()->SelectNode(node);
        fw::test::spinEventLoop(50);
        auto* view = dynamic_cast<XmPropertyView*>(frame->GetUpperView());
        EXPECT_NE(view, nullptr);
        return view;
    }

    int layoutColumn(int gridId, const char* key) const {
        const GridSet* set = line::gridSetting(*doc, gridId);
        for (int i = 0; set && i < set->Alayout.count(); ++i)
            if (set->Alayout.at(i)->sjl == key) return i;
        ADD_FAILURE() << "no column " << key;
        return -1;
    }
    // The 定额 tab of the first unit project, depth first, with two norm rows and no sub-items.
    DePage* showNormPage(shell::TreeNode* node = nullptr) {
        if (!node) node = tree()->estimateNode();
        for (int i = 0; i < node->childCount(); ++i) {
            shell::TreeNode* child = node->child(i);
            if (const xm* item = child->recordAs<xm>(); item && item->Ade.count() >= 2 && item->Axm.GetSize() == 0) {
                tree()->SelectNode(child);
                auto* view = dynamic_cast<XmPropertyView*>(frame->GetUpperView());
                if (!view) return nullptr;
                view->SetActivePage(ITEM_TAB_NORMS);
                fw::test::spinEventLoop(50);
                return &view->normPage();
            }
            if (DePage* found = showNormPage(child)) return found;
        }
        return nullptr;
    }
    line::GtView* showTowers(line::GtListForm*& list) {
        tree()->SelectNode(tree()->towersNode());
        list = dynamic_cast<line::GtListForm*>(frame->GetUpperView());
        fw::test::spinEventLoop(50);
        return qobject_cast<line::GtView*>(frame->GetLowerView());
    }
    static std::string paneValue(DeEditDlg* pane, const char* caption) {
        shell::PropertyGridItem* item = pane->grid()->model().findItemByCaption(caption);
        return item ? item->value() : "<none>";
    }
    static const de* findNorm(const xms& items, int id) {
        for (int i = 0; i < items.GetSize(); ++i) {
            const xm* item = items.items.at(i);
            for (int k = 0; k < item->Ade.count(); ++k)
                if (item->Ade.at(k)->id == id) return item->Ade.at(k);
            if (const de* found = findNorm(item->Axm, id)) return found;
        }
        return nullptr;
    }
};

TEST_F(RealInput, TypingIntoTheNormGridLandsInTheRowAndThePane) {
    DePage* page = showNormPage();
    ASSERT_NE(page, nullptr);
    frame->showPane(shell::IDP_NORM_EDITOR, true);
    auto* pane = qobject_cast<DeEditDlg*>(frame->paneDialog(shell::IDP_NORM_EDITOR));
    ASSERT_NE(pane, nullptr);
    de* row = page->normItem()->Ade.at(1);
    row->bj.clear();
    const int column = page->columnOf("人工系数");
    ASSERT_GE(column, 0) << "grid 18 shows the labour coefficient";

    clickCell(page->grid(), {column, 1});
    EXPECT_EQ(page->grid()->GetCurrentCell(), (GridCell{column, 1}));
    EXPECT_EQ(doc->m_pCurDe, row);
    EXPECT_EQ(pane->normItem(), row);
    type("0.956");
    press(Qt::Key_Return);
    // Stored to two places, 0.956 -> 0.96; the pane shows the value and the mark 调.
    EXPECT_EQ(row->rgxs, 0.96);
    EXPECT_EQ(page->rows()->cellText("人工系数", 1), "0.96");
    EXPECT_EQ(paneValue(pane, "人工系数"), "0.96");
    EXPECT_EQ(paneValue(pane, "标记"), "调");
    EXPECT_TRUE(modified());
}

// The notes' format bar, its size box typed into: the size is what was typed ("7" is 7, not the
// 72 of the list it starts), given on Enter or a pick from the list; leaving the box with Tab
// gives nothing; Alt with a letter stays in the box and opens no menu.
TEST_F(RealInput, TheNotesSizeBoxGivesTheTypedSizeOnEnterOrAPickOnly) {
    tree()->SelectNode(tree()->rootNode());
    fw::test::spinEventLoop(50);
    auto* view = dynamic_cast<FirstPropertyView*>(frame->GetUpperView());
    ASSERT_NE(view, nullptr);
    view->SetActivePage(1);
    fw::test::spinEventLoop(50);
    BzsmPage& notes = view->notesPage();
    CFormatRichEdit& editor = notes.editor();
    QComboBox& size = notes.formatBar().fontSizeBox();
    auto selectionPoints = [&] {
        CharFormatRecord format;
        notes.onFormatBarNotify(FBN_GETFORMAT, format);
        return format.has(CFM_SIZE) ? format.heightTwips / 20 : -1;
    };
    auto inTheBox = [&] { return QApplication::focusWidget() == &size; };
    auto intoTheBox = [&] {
        click(size.lineEdit(), size.lineEdit()->rect().center());
        ASSERT_TRUE(inTheBox());
        press(Qt::Key_End);
        for (int i = 0; i < 4; ++i) press(Qt::Key_Backspace);  // the box holds four characters
        ASSERT_EQ(size.currentText(), QString());
    };
    click(editor.viewport(), editor.viewport()->rect().center());
    type("notes");
    press(Qt::Key_A, Qt::ControlModifier);
    for (const char* typed : {"7", "1", "2", "3", "4", "15"}) {
        SCOPED_TRACE(typed);
        intoTheBox();
        type(typed);
        EXPECT_EQ(size.currentText(), QString::fromLatin1(typed));
        press(Qt::Key_Return);
        EXPECT_EQ(selectionPoints(), std::atoi(typed));
        EXPECT_EQ(QApplication::focusWidget(), &editor);  // back to the notes
    }

    // Typed and left with Tab: nothing given; the box shows the selection's size again.
    intoTheBox();
    type("36");
    press(Qt::Key_Tab);
    EXPECT_EQ(selectionPoints(), 15);
    fw::test::spinEventLoop(50);
    EXPECT_EQ(size.currentText(), QStringLiteral("15"));

    // Alt with a letter: no menu opens and the box keeps the keyboard.
    intoTheBox();
    press(Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(inTheBox());
    EXPECT_EQ(size.currentText(), QString());

    // A pick from the list gives the picked size.
    press(Qt::Key_F4);
    ASSERT_TRUE(size.view()->isVisible());
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    EXPECT_FALSE(size.view()->isVisible());
    EXPECT_NE(size.currentText(), QStringLiteral("15"));
    EXPECT_EQ(selectionPoints(), size.currentText().toInt());
}

TEST_F(RealInput, CtrlSWithTheCellEditorOpenSavesTheTypedValue) {
    DePage* page = showNormPage();
    ASSERT_NE(page, nullptr);
    const de* row = page->normItem()->Ade.at(0);
    const int id = row->id;
    const int column = page->columnOf("人工系数");
    ASSERT_GE(column, 0);
    ASSERT_FALSE(modified());

    clickCell(page->grid(), {column, 0});
    type("1.25");
    ASSERT_TRUE(page->grid()->control().IsEditing()) << "the editor is still open";
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join('\n').toStdString();
    EXPECT_EQ(row->rgxs, 1.25);
    EXPECT_FALSE(modified());

    // The file read back holds it.
    CVordDoc saved;
    ASSERT_TRUE(saved.OnOpenDocument(frame->budget()->pathName().toStdString()));
    const de* stored = nullptr;
    for (int i = 0; !stored && i < saved.ZXMArray.count(); ++i) stored = findNorm(saved.ZXMArray.at(i)->Axm, id);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->rgxs, 1.25);
}

TEST_F(RealInput, ATowerTypedIntoTheTowerGridsReachesTheTowerMaterialGenerator) {
    line::GtListForm* list = nullptr;
    line::GtView* view = showTowers(list);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(list->router().execute(ID_RECORD_NEW));
    Gt* fresh = doc->m_gtList.Agt.at(doc->m_gtList.Agt.count() - 1);
    ASSERT_EQ(doc->m_pCurGt, fresh);
    CVirtualGridCtrl* towers = list->grid();
    const int row = towers->GetCurrentRow();

    clickCell(towers, {layoutColumn(line::kTowerGridId, "杆塔名称"), row});
    type("SY-1");
    press(Qt::Key_Return);
    clickCell(towers, {layoutColumn(line::kTowerGridId, "基数"), row});
    type("3");
    press(Qt::Key_Return);
    EXPECT_EQ(fresh->mc, "SY-1");
    EXPECT_EQ(fresh->js, 3);

    ASSERT_TRUE(view->SetActivePage(3));
    fw::test::spinEventLoop(50);
    CVirtualGridCtrl* materials = view->towerMaterials()->form()->grid();
    clickCell(materials, {layoutColumn(line::kTowerMaterialGridId, "数量"), 0});
    type("2.5");
    press(Qt::Key_Return);
    ASSERT_FALSE(fresh->Agtsl.empty());
    EXPECT_FLOAT_EQ(fresh->Agtsl[0], 2.5f);
    EXPECT_EQ(doc->m_pCurGt, fresh) << "a click in a page keeps the tower";
    EXPECT_TRUE(modified());

    fresh->scbj = 1;  // ticked for the generation
    Zcb table;
    ASSERT_TRUE(doc->GenerateTowerMaterials(table, GenerationWay::Regenerate));
    const Dj* generated = nullptr;
    table.Adj.forEach([&](const Dj& column) {
        if (column.mc == "SY-1") generated = &column;
    });
    ASSERT_NE(generated, nullptr);
    EXPECT_EQ(generated->js, 3);
    ASSERT_FALSE(generated->djsl.empty());
    EXPECT_FLOAT_EQ(generated->djsl[0], 2.5f);
}

TEST_F(RealInput, EnterInTheMaterialListAppliesTheMaterialToThePageClickedLast) {
    line::GtListForm* list = nullptr;
    line::GtView* view = showTowers(list);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->SetActivePage(1));  // 基础装材
    fw::test::spinEventLoop(50);
    CVirtualGridCtrl* target = view->foundationMaterials()->form()->grid();
    ASSERT_GT(target->GetRowCount(), 0);
    // The estimator works in the page below: a click in its grid makes it the target.
    clickCell(target, {target->GetFixedCount(), 0});

    ZcSelectDlg* materials = nullptr;
    QTreeWidgetItem* first = pickMaterial(QStringLiteral("螺栓"), materials);
    ASSERT_NE(first, nullptr);
    QTreeWidget* found = materials->list();
    ASSERT_EQ(QApplication::focusWidget(), found);

    // Enter applies the picked material; the page's grid then has the focus on the new row.
    const int rows = doc->m_gtList.Ajczc.count();
    press(Qt::Key_Return);
    ASSERT_EQ(doc->m_gtList.Ajczc.count(), rows + 1) << ui.messages().join('\n').toStdString();
    EXPECT_EQ(doc->m_gtList.Ajczc.at(rows)->bm, first->text(0).toStdString());
    EXPECT_EQ(target->GetRowCount(), rows + 1);
    EXPECT_EQ(target->GetCurrentRow(), rows);
    EXPECT_EQ(QApplication::focusWidget(), target);
    EXPECT_TRUE(modified());
    // Back in the list, the keypad's Enter does the same; Shift+Enter is no Enter, and Enter
    // in the search box applies nothing.
    click(found->viewport(), found->visualItemRect(first).center());
    press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(doc->m_gtList.Ajczc.count(), rows + 2);
    click(found->viewport(), found->visualItemRect(first).center());
    press(Qt::Key_Return, Qt::ShiftModifier);
    auto* search = materials->controlAs<QLineEdit>(IDC_MATERIAL_SEARCH_TEXT);
    click(search, search->rect().center());
    press(Qt::Key_Return);
    EXPECT_EQ(doc->m_gtList.Ajczc.count(), rows + 2);
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join('\n').toStdString();

    // 杆塔拉线 in front takes no material: the pane says so.
    ASSERT_TRUE(view->SetActivePage(2));
    fw::test::spinEventLoop(50);
    CVirtualGridCtrl* stays = view->stayWires()->form()->grid();
    ASSERT_GT(stays->GetRowCount(), 0);
    clickCell(stays, {stays->GetFixedCount(), 0});
    click(found->viewport(), found->visualItemRect(first).center());
    press(Qt::Key_Return);
    EXPECT_EQ(doc->m_gtList.Ajczc.count(), rows + 2);
    ASSERT_FALSE(ui.messages().isEmpty());
    EXPECT_EQ(ui.messages().last(), QString::fromUtf8(kNoMaterialTarget));

    // 退出 closes the pane.
    QWidget* quit = materials->control(fw::IDCANCEL);
    click(quit, quit->rect().center());
    EXPECT_FALSE(frame->isPaneShown(shell::IDP_MATERIAL_LIBRARY));
}

// A click on a tab of the tower view, after the estimator worked in the tower list above it,
// makes that view the one 套用装材 goes to: a page just brought to the front by its tab, and
// the page in front whose tab is clicked again.
TEST_F(RealInput, AClickOnATabOfTheTowerViewMakesItTheMaterialsTarget) {
    line::GtListForm* list = nullptr;
    line::GtView* view = showTowers(list);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(list, nullptr);
    ZcSelectDlg* materials = nullptr;
    QTreeWidgetItem* first = pickMaterial(QStringLiteral("螺栓"), materials);
    ASSERT_NE(first, nullptr);
    QTreeWidget* found = materials->list();
    struct Case {
        int tab;
        const char* name;
        ObjArray<Zc>& rows;
    };
    for (const Case& c : {Case{3, "杆塔装材", doc->m_gtList.Agtzc}, Case{3, "杆塔装材 again", doc->m_gtList.Agtzc},
                          Case{1, "基础装材", doc->m_gtList.Ajczc}}) {
        SCOPED_TRACE(c.name);
        clickInto(list);
        shell::CEnableTabCtrl* tabs = view->tabStrip();
        click(tabs, tabs->tabRect(c.tab).center());
        ASSERT_EQ(view->GetActiveIndex(), c.tab);
        // The view, or the page's form in it, takes the commands, and the keyboard is there.
        fw::ViewBase* active = frame->activeView();
        EXPECT_TRUE(active == view || view->isAncestorOf(active));
        EXPECT_TRUE(view->isAncestorOf(QApplication::focusWidget()));

        const int rows = c.rows.count();
        click(found->viewport(), found->visualItemRect(first).center());
        press(Qt::Key_Return);
        ASSERT_EQ(c.rows.count(), rows + 1) << ui.messages().join('\n').toStdString();
        EXPECT_EQ(c.rows.at(rows)->bm, first->text(0).toStdString());
    }
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join('\n').toStdString();
}

TEST_F(RealInput, AMaterialAppliedFromThePaneJoinsTheNormPageInFront) {
    // The tower view below was clicked last: the unit project brought to the front takes over.
    line::GtListForm* list = nullptr;
    line::GtView* towers = showTowers(list);
    ASSERT_NE(towers, nullptr);
    ASSERT_TRUE(towers->SetActivePage(1));
    fw::test::spinEventLoop(50);
    CVirtualGridCtrl* below = towers->foundationMaterials()->form()->grid();
    clickCell(below, {below->GetFixedCount(), 0});
    DePage* page = showNormPage();
    ASSERT_NE(page, nullptr);
    frame->showPane(shell::IDP_NORM_EDITOR, true);
    ZcSelectDlg* materials = nullptr;
    QTreeWidgetItem* first = pickMaterial(QStringLiteral("螺栓"), materials);
    ASSERT_NE(first, nullptr);
    ASSERT_FALSE(modified());
    const xm* item = page->normItem();
    const int rows = item->Ade.count();
    const int nextId = doc->m_nNextDeId;

    press(Qt::Key_Return);
    // The page took one row: a fresh id, the grid one row longer with the cursor on it, the
    // budget modified, and the norm editor pane showing it.
    ASSERT_EQ(item->Ade.count(), rows + 1) << ui.messages().join('\n').toStdString();
    const de* added = item->Ade.at(rows);
    EXPECT_EQ(added->deh, first->text(0).toStdString());
    EXPECT_EQ(added->id, nextId);
    EXPECT_EQ(doc->m_nNextDeId, nextId + 1);
    for (int i = 0; i < rows; ++i) EXPECT_NE(item->Ade.at(i)->id, added->id);
    EXPECT_EQ(page->grid()->GetRowCount(), rows + 1);
    EXPECT_EQ(page->grid()->GetCurrentRow(), rows);
    EXPECT_EQ(doc->m_pCurDe, added);
    EXPECT_TRUE(modified());
    auto* editor = qobject_cast<DeEditDlg*>(frame->paneDialog(shell::IDP_NORM_EDITOR));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->normItem(), added);
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join('\n').toStdString();
}

// 导出 and 导入 on the toolbar, after a click into the view they are meant for.
TEST_F(RealInput, TheItemViewExportsItsItemAndImportsItAsASubItem) {
    shell::TreeNode* node = findItem([](const xm& i) { return i.Axm.GetSize() > 0; });
    ASSERT_NE(node, nullptr);
    XmPropertyView* view = showItem(node);
    ASSERT_NE(view, nullptr);
    view->SetActivePage(ITEM_TAB_ITEM);
    clickInto(view);
    EXPECT_TRUE(buttonEnabled(ID_DATA_EXPORT));
    EXPECT_FALSE(buttonEnabled(ID_RECORD_NEW));  // no row commands on the item tab
    const QString path = dir.filePath(QStringLiteral("单位.dys"));

    // On the item tab only the whole item can be exported.
    exchange(ID_DATA_EXPORT, path,
             [](fw::DialogBase& d) { EXPECT_FALSE(d.controlAs<QRadioButton>(IDC_EXCHANGE_CHOICE_1)->isEnabled()); });
    const xm* item = doc->m_pCurXm;
    EXPECT_EQ(readUnitFile(path.toStdString())->mc, item->mc);
    EXPECT_FALSE(modified());

    // Imported as a member of the list: after the list's current row, with its node there.
    const int before = item->Axm.GetSize();
    const int at = importPosition(view->listPage().currentRow(), before);
    exchange(ID_DATA_IMPORT, path, [](fw::DialogBase& d) { d.controlAs<QRadioButton>(IDC_EXCHANGE_CHOICE_1)->click(); });
    ASSERT_EQ(item->Axm.GetSize(), before + 1);
    const xm* imported = item->Axm.items.at(at);
    EXPECT_EQ(imported->mc, readUnitFile(path.toStdString())->mc + "(导入)");
    ASSERT_EQ(node->childCount(), before + 1);
    EXPECT_EQ(node->child(at)->record(), imported);
    EXPECT_EQ(view->listPage().grid()->GetRowCount(), before + 1);
    EXPECT_TRUE(modified());
}

TEST_F(RealInput, ImportsBesideTheTreeNodeGoAfterItOrSayTheyCannot) {
    shell::TreeNode* projectNode = tree()->estimateNode()->child(0);
    ASSERT_NE(projectNode, nullptr);
    zxm* project = projectNode->recordAs<zxm>();
    ASSERT_GT(project->Axm.GetSize(), 0);
    const QString summary = dir.filePath(QStringLiteral("项目.zys"));
    const QString unit = dir.filePath(QStringLiteral("单位.dys"));
    writeSummaryFile(summary.toStdString(), {project});
    writeUnitFile(unit.toStdString(), *project->Axm.items.at(0));
    auto importBeside = [&](const QString& path) {
        exchange(ID_DATA_IMPORT, path,
                 [](fw::DialogBase& d) { EXPECT_TRUE(d.controlAs<QRadioButton>(IDC_EXCHANGE_CHOICE_0)->isChecked()); });
    };

    // The project view: the file's projects right after the project, under 工程概预算.
    tree()->SelectNode(projectNode);
    fw::test::spinEventLoop(50);
    auto* projectView = dynamic_cast<ZxmPropertyView*>(frame->GetUpperView());
    ASSERT_NE(projectView, nullptr);
    clickInto(projectView);
    const int projects = doc->ZXMArray.count();
    importBeside(summary);
    ASSERT_EQ(doc->ZXMArray.count(), projects + 1);
    EXPECT_EQ(doc->ZXMArray.at(1)->mc, project->mc + "(导入)");
    EXPECT_EQ(tree()->estimateNode()->child(1)->record(), doc->ZXMArray.at(1));
    EXPECT_EQ(tree()->estimateNode()->child(1)->childCount(), project->Axm.GetSize());

    // The item view of a unit project: the file's item right after it, in its project.
    shell::TreeNode* itemNode = projectNode->child(0);
    XmPropertyView* itemView = showItem(itemNode);
    ASSERT_NE(itemView, nullptr);
    clickInto(itemView);
    const int items = project->Axm.GetSize();
    importBeside(unit);
    ASSERT_EQ(project->Axm.GetSize(), items + 1);
    EXPECT_EQ(projectNode->child(1)->record(), project->Axm.items.at(1));
    EXPECT_EQ(project->Axm.items.at(1)->mc, project->Axm.items.at(0)->mc + "(导入)");

    // Beside a sub-item (its parent is an item) nothing can go: it says so.
    shell::TreeNode* subItem = findItem([](const xm&) { return true; }, itemNode);
    ASSERT_NE(subItem, nullptr) << "the sample has a unit project with sub-items first";
    XmPropertyView* subView = showItem(subItem);
    ASSERT_NE(subView, nullptr);
    clickInto(subView);
    const int children = itemNode->childCount();
    const int shown = int(ui.messages().size());
    importBeside(unit);
    EXPECT_EQ(itemNode->childCount(), children);
    EXPECT_EQ(int(ui.messages().size()), shown + 1);
}

TEST_F(RealInput, ImportsThatTakeNothingSaySoAndLeaveTheBudgetUnmodified) {
    shell::TreeNode* projectNode = tree()->estimateNode()->child(0);
    shell::TreeNode* withNorms = findItem([](const xm& i) { return i.Ade.count() > 0 && i.Axm.GetSize() == 0; });
    ASSERT_NE(projectNode, nullptr);
    ASSERT_NE(withNorms, nullptr);
    const QString empty = dir.filePath(QStringLiteral("空.zys"));
    const QString unit = dir.filePath(QStringLiteral("单位.dys"));
    writeSummaryFile(empty.toStdString(), {});
    writeUnitFile(unit.toStdString(), *withNorms->recordAs<xm>());
    struct Case {
        const char* name;
        shell::TreeNode* node;
        int choice;
        QString file;
        std::string message;
    };
    const Case cases[] = {
        {"a summary file without projects, beside the project", projectNode, 0, empty, "文件中没有可导入的扩大单位工程。"},
        {"a sub-item into a unit project with norm rows", withNorms, 1, unit, kImportBesideNormsMessage},
    };
    for (const Case& c : cases) {
        tree()->SelectNode(c.node);
        fw::test::spinEventLoop(50);
        auto* view = dynamic_cast<fw::ViewBase*>(frame->GetUpperView());
        ASSERT_NE(view, nullptr) << c.name;
        clickInto(view);
        const std::string before = doc->StoreBytes();
        exchange(ID_DATA_IMPORT, c.file, [&](fw::DialogBase& d) {
            d.controlAs<QRadioButton>(c.choice == 0 ? IDC_EXCHANGE_CHOICE_0 : IDC_EXCHANGE_CHOICE_1)->click();
        });
        ASSERT_FALSE(ui.messages().isEmpty()) << c.name;
        EXPECT_EQ(ui.messages().back().toStdString(), c.message) << c.name;
        EXPECT_TRUE(doc->StoreBytes() == before) << c.name;
        EXPECT_FALSE(modified()) << c.name;
    }
}

// A library pane opened over the norm page, showing rows: the first section whose rows
// a click on its node shows, at least two of them.
LibraryPane* openLibraryPane(shell::CChildFrame* frame, int command) {
    EXPECT_TRUE(shell::CMainFrame::instance()->executeCommand(command));
    auto* pane = qobject_cast<LibraryPane*>(
        frame->paneDialog(command == ID_APPLY_NORM ? shell::IDP_NORM_LIBRARY : shell::IDP_MATERIAL_LIBRARY));
    if (!pane) return nullptr;
    fw::test::spinEventLoop(50);
    QTreeWidget* tree = pane->tree();
    for (QTreeWidgetItemIterator it(tree); *it && pane->list()->topLevelItemCount() < 2; ++it) {
        tree->scrollToItem(*it);
        const QRect at = tree->visualItemRect(*it);
        QTest::mouseClick(tree->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          tree->viewport()->mapTo(tree->window(), at.center()));
        fw::test::spinEventLoop(20);
    }
    return pane->list()->topLevelItemCount() >= 2 ? pane : nullptr;
}

// Whether a list row is drawn in the selection colour rather than the list's own: its
// average colour (the style may shade the selection) lies nearer the first.
bool drawnChosen(QTreeWidget* list, int row) {
    const QImage image = list->viewport()->grab(list->visualItemRect(list->topLevelItem(row))).toImage();
    double sum[3] = {0, 0, 0};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            sum[0] += c.red();
            sum[1] += c.green();
            sum[2] += c.blue();
        }
    const double n = double(image.width()) * image.height();
    const auto distance = [&](const QColor& c) {
        const double dr = sum[0] / n - c.red(), dg = sum[1] / n - c.green(), db = sum[2] / n - c.blue();
        return dr * dr + dg * dg + db * db;
    };
    const QPalette& palette = list->palette();
    return n > 0 && distance(palette.color(QPalette::Active, QPalette::Highlight)) <
                        distance(palette.color(QPalette::Active, QPalette::Base));
}

// The row that 选定 (or Enter) applies shows selected, whether a click or the arrow keys
// chose it.
TEST_F(RealInput, TheLibraryRowThatWillBeAppliedShowsSelected) {
    ASSERT_NE(showNormPage(), nullptr);
    for (int command : {ID_APPLY_NORM, ID_SELECT_MATERIAL}) {
        SCOPED_TRACE(command);
        LibraryPane* pane = openLibraryPane(frame, command);
        ASSERT_NE(pane, nullptr);
        QTreeWidget* list = pane->list();
        click(list->viewport(), list->visualItemRect(list->topLevelItem(0)).center());
        ASSERT_EQ(QApplication::focusWidget(), list);
        ASSERT_EQ(pane->selectedRow(), pane->selection().row(0));
        EXPECT_TRUE(drawnChosen(list, 0));
        EXPECT_FALSE(drawnChosen(list, 1));
        press(Qt::Key_Down);
        ASSERT_EQ(pane->selectedRow(), pane->selection().row(1));
        EXPECT_TRUE(drawnChosen(list, 1));
        EXPECT_FALSE(drawnChosen(list, 0));
        auto* quit = pane->controlAs<QPushButton>(fw::IDCANCEL);
        click(quit, quit->rect().center());
    }
}

// The lists by keys alone. Tab (or Shift+Tab) into a list shows its first row selected and
// Enter applies it; back in the list Down goes on from the row shown; Enter still applies
// once the focus passed over the pane's buttons; a section of one row applies it with Enter.
TEST_F(RealInput, TheLibraryListsWorkByKeys) {
    DePage* page = showNormPage();
    ASSERT_NE(page, nullptr);
    const xm* item = page->normItem();
    const auto last = [item] { return item->Ade.at(item->Ade.count() - 1)->deh; };
    // Tab (or Shift+Tab) until `to` has the keyboard.
    const auto tabTo = [](QWidget* to, Qt::KeyboardModifiers modifiers) {
        for (int i = 0; i < 10 && QApplication::focusWidget() != to; ++i) press(Qt::Key_Tab, modifiers);
        return QApplication::focusWidget() == to;
    };
    struct Case {
        int command;
        const char* oneRow;  // a section of the library holding one row
    };
    for (const Case& c : {Case{ID_APPLY_NORM, "牵张场地"}, Case{ID_SELECT_MATERIAL, "光缆"}}) {
        SCOPED_TRACE(c.command);
        LibraryPane* pane = openLibraryPane(frame, c.command);
        ASSERT_NE(pane, nullptr);
        QTreeWidget* tree = pane->tree();
        QTreeWidget* list = pane->list();
        QTreeWidgetItem* section = tree->currentItem();
        const std::string first = pane->selection().row(0)->deh;
        const std::string second = pane->selection().row(1)->deh;
        const int rows = item->Ade.count();

        click(tree->viewport(), tree->visualItemRect(section).center());
        ASSERT_TRUE(tabTo(list, Qt::NoModifier));
        EXPECT_EQ(pane->selectedRow(), pane->selection().row(0));
        EXPECT_TRUE(drawnChosen(list, 0));
        press(Qt::Key_Return);
        ASSERT_EQ(item->Ade.count(), rows + 1);
        EXPECT_EQ(last(), first);

        click(tree->viewport(), tree->visualItemRect(section).center());
        ASSERT_TRUE(tabTo(list, Qt::NoModifier));
        press(Qt::Key_Down);
        EXPECT_TRUE(drawnChosen(list, 1));
        ASSERT_TRUE(tabTo(pane->control(fw::IDCANCEL), Qt::NoModifier));
        ASSERT_TRUE(tabTo(list, Qt::ShiftModifier));
        EXPECT_EQ(pane->selectedRow(), pane->selection().row(1));
        press(Qt::Key_Return);
        ASSERT_EQ(item->Ade.count(), rows + 2);
        EXPECT_EQ(last(), second);

        QTreeWidgetItem* single = nullptr;
        for (QTreeWidgetItemIterator it(tree); *it && !single; ++it)
            if ((*it)->text(0).endsWith(QString::fromUtf8(c.oneRow))) single = *it;
        ASSERT_NE(single, nullptr);
        tree->scrollToItem(single);
        click(tree->viewport(), tree->visualItemRect(single).center());
        ASSERT_EQ(list->topLevelItemCount(), 1);
        const std::string only = pane->selection().row(0)->deh;
        ASSERT_TRUE(tabTo(list, Qt::NoModifier));
        press(Qt::Key_Return);
        ASSERT_EQ(item->Ade.count(), rows + 3);
        EXPECT_EQ(last(), only);
        // Shift+Tab from the tree into a list just filled shows its first row selected too.
        tree->scrollToItem(section);
        click(tree->viewport(), tree->visualItemRect(section).center());
        ASSERT_EQ(pane->selectedRow(), nullptr);
        ASSERT_TRUE(tabTo(list, Qt::ShiftModifier));
        EXPECT_EQ(pane->selectedRow(), pane->selection().row(0));
        press(Qt::Key_Return);
        ASSERT_EQ(item->Ade.count(), rows + 4);
        EXPECT_EQ(last(), first);
        EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join('\n').toStdString();

        auto* quit = pane->controlAs<QPushButton>(fw::IDCANCEL);
        click(quit, quit->rect().center());
    }
}

// 退出 closes a library pane that has the keyboard: the page shown takes the keyboard and its
// row commands back at once, without a click into its grid, also when the person went to the
// pane from the tree.
TEST_F(RealInput, QuittingALibraryPaneGivesThePageShownItsCommandsBack) {
    DePage* page = showNormPage();
    ASSERT_NE(page, nullptr);
    CVirtualGridCtrl* grid = page->grid();
    clickCell(grid, {grid->GetFixedCount(), 0});
    const auto enabled = [](int id) {
        shell::CMainFrame::instance()->updateCommandUi();
        return shell::CMainFrame::instance()->router().query(id).isEnabled();
    };
    ASSERT_TRUE(enabled(ID_RECORD_NEW));
    struct Case {
        int command;
        bool throughTree;  // F6 from the pane to the tree, and a click back into the pane
    };
    for (const Case& c : {Case{ID_APPLY_NORM, false}, Case{ID_SELECT_MATERIAL, false}, Case{ID_APPLY_NORM, true},
                          Case{ID_SELECT_MATERIAL, true}}) {
        SCOPED_TRACE(std::to_string(c.command) + (c.throughTree ? " through the tree" : ""));
        LibraryPane* pane = openLibraryPane(frame, c.command);
        ASSERT_NE(pane, nullptr);
        QTreeWidget* list = pane->list();
        const QPoint row = list->visualItemRect(list->topLevelItem(0)).center();
        click(list->viewport(), row);
        ASSERT_EQ(QApplication::focusWidget(), list);
        if (c.throughTree) {
            press(Qt::Key_F6);
            ASSERT_EQ(QApplication::focusWidget(), tree()->treeWidget());
            click(list->viewport(), row);
        }
        auto* quit = pane->controlAs<QPushButton>(fw::IDCANCEL);
        click(quit, quit->rect().center());
        ASSERT_FALSE(pane->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), grid);
        for (int id : {ID_RECORD_NEW, ID_RECORD_DELETE, ID_RECORD_NEXT, ID_GRID_SETTINGS}) EXPECT_TRUE(enabled(id)) << id;
    }
}

}  // namespace
}  // namespace lumo::project
