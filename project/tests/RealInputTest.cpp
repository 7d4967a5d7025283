// What the estimator types and clicks, on a real X server (tools/setup/xvfb-test.sh runs this
// program under Xvfb): the events go into the frame's window as the window system delivers
// them, so the widget under the pointer takes the click and the widget with the keyboard focus
// (the cell editor once it opens) takes the keys. Nothing here sets a current cell, an active
// pane or an editor's text from code.
#include <QApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWindow>


#include <gtest/gtest.h>

#include "fw/CommandIds.h"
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
#include "project/LibraryPanes.h"
#include "project/ProjectViews.h"
#include "project/SelectionIds.h"
#include "project/XmPropertyView.h"
#include "res/CommandIds.h"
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
        QWidget* top = w->window();
        ASSERT_TRUE(w->isVisible());
        ASSERT_TRUE(w->rect().contains(at)) << "the point lies outside the widget";
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, w->mapTo(top, at));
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

    ASSERT_TRUE(shell::CMainFrame::instance()->executeCommand(ID_SELECT_MATERIAL));
    auto* materials = qobject_cast<ZcSelectDlg*>(frame->paneDialog(shell::IDP_MATERIAL_LIBRARY));
    ASSERT_NE(materials, nullptr);
    materials->showMode(1);
    fw::test::spinEventLoop(50);
    auto* search = materials->controlAs<QLineEdit>(IDC_MATERIAL_SEARCH_TEXT);
    click(search, search->rect().center());
    ASSERT_EQ(QApplication::focusWidget(), search);
    // What an input method hands over for the Chinese characters.
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("螺栓"));
    QApplication::sendEvent(QApplication::focusWidget(), &composed);
    ASSERT_EQ(search->text(), QStringLiteral("螺栓"));
    auto* find = materials->controlAs<QPushButton>(IDC_MATERIAL_SEARCH);
    click(find, find->rect().center());
    QTreeWidget* found = materials->list();
    ASSERT_GT(found->topLevelItemCount(), 0);
    QTreeWidgetItem* first = found->topLevelItem(0);
    click(found->viewport(), found->visualItemRect(first).center());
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
    click(search, search->rect().center());
    press(Qt::Key_Return);
    EXPECT_EQ(doc->m_gtList.Ajczc.count(), rows + 2);
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join('\n').toStdString();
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
