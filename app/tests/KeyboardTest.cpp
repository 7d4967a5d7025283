// The program's windows with real key and mouse events on the shown and active main frame,
// every view of the program on a copy of the shipped sample budget (the test script runs this
// program on an X server): Tab goes round the controls of each view and only stops where the
// focus shows, and from the tree goes on to the next area, F6 goes round the tree, the content
// view and the open panes, the notes' format bar leaves the keyboard in the editor and names
// the face at the caret, the commands are there after a file dialog, Ctrl+Tab passes over a
// disabled tab, the window keys close and cycle budget windows, the grid with the keyboard
// frames its current cell, and an area that gets the keyboard shows its current item.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDockWidget>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWheelEvent>

#include <functional>

#include <gtest/gtest.h>

#include "fw/CommandBars.h"
#include "fw/CommandIds.h"
#include "fw/KeyboardFocus.h"
#include "fw/TabWorkspace.h"
#include "fw/tests/RealDialog.h"
#include "grid/GridPainter.h"
#include "grid/VirtualGridCtrl.h"
#include "line/LineViews.h"
#include "model/MaterialTableRecords.h"
#include "model/ProjectRecords.h"
#include "model/VordDoc.h"
#include "project/FirstPropertyView.h"
#include "project/ItemPage.h"
#include "project/LibraryPanes.h"
#include "project/ProjectViews.h"
#include "project/XmPropertyView.h"
#include "res/CommandIds.h"
#include "controls/FlatComboBox.h"
#include "controls/FormatBar.h"
#include "controls/FormatRichEdit.h"
#include "propertygrid/PropertyGrid.h"
#include "controls/RichEditMenu.h"
#include "shell/FocusFrameStyle.h"
#include "app/tests/ShownSample.h"
#include "shell/tests/ShellTestSupport.h"

namespace lumo {
namespace {

class Keyboard : public test::ShownSample {
protected:
    static std::string nameOf(const QWidget* w) { return w ? w->metaObject()->className() : "nothing"; }

    // As a click on the node: it is selected and the keyboard is in the tree.
    void clickNode(shell::TreeNode* node) {
        ASSERT_NE(node, nullptr);
        tree()->SelectNode(node);
        const QRect at = tree()->nodeRect(node);
        QTest::mouseClick(tree()->treeWidget()->viewport(), Qt::LeftButton, {}, at.center());
        ASSERT_EQ(focus(), tree()->treeWidget());
    }

    // A control that shows it has the keyboard: a caret, a focus frame or a marked item.
    static bool showsFocus(const QWidget* w) {
        return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
               qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractButton*>(w) ||
               qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QTextEdit*>(w) ||
               qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const grid::CVirtualGridCtrl*>(w) ||
               qobject_cast<const shell::PropertyGrid*>(w);
    }

    // The root's 编制说明, reached by the keyboard from the tree: its editor has the keyboard
    // (null, and the test failed, when not).
    project::BzsmPage* notesByKeyboard() {
        clickNode(tree()->rootNode());
        auto* view = dynamic_cast<project::FirstPropertyView*>(frame->GetUpperView());
        if (!view) {
            ADD_FAILURE() << "the root shows no project information";
            return nullptr;
        }
        press(Qt::Key_F6);
        press(Qt::Key_Tab, Qt::ControlModifier);  // to 编制说明
        project::BzsmPage& notes = view->notesPage();
        if (focus() != &notes.editor()) {
            ADD_FAILURE() << "the keyboard is in " << nameOf(focus());
            return nullptr;
        }
        return &notes;
    }

    // The controls Tab (or Shift+Tab) goes through from the focus until it is back there.
    std::vector<QWidget*> round(bool forward) {
        std::vector<QWidget*> seen;
        QWidget* start = focus();
        for (int i = 0; i < 80; ++i) {
            press(Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
            seen.push_back(focus());
            if (focus() == start) break;
        }
        return seen;
    }
};

// Each kind of node shows its view; from the tree F6 goes into it, and Tab goes round its
// controls, stopping only where the focus shows, and comes back; Shift+Tab goes round the
// other way. The project information's 备注 and the items' and projects' remarks pass Tab on.
TEST_F(Keyboard, TabGoesRoundTheControlsOfEveryViewAndStopsOnlyWhereTheFocusShows) {
    const std::vector<std::pair<const char*, std::function<shell::TreeNode*()>>> nodes = {
        {"root", [&] { return tree()->rootNode(); }},
        {"line information", [&] { return tree()->lineInfoNode(); }},
        {"towers", [&] { return tree()->towersNode(); }},
        {"fittings", [&] { return tree()->fittingsNode(); }},
        {"terrain", [&] { return tree()->terrainNode(); }},
        {"earthwork", [&] { return tree()->earthworkNode(); }},
        {"transport", [&] { return tree()->transportNode(); }},
        {"material tables", [&] { return tree()->zcbListNode(); }},
        {"a material table", [&] { return tree()->zcbListNode()->child(0); }},
        {"fee schedules", [&] { return tree()->qfbListNode(); }},
        {"a fee schedule", [&] { return tree()->qfbListNode()->child(0); }},
        {"estimate", [&] { return tree()->estimateNode(); }},
        {"a project", [&] { return tree()->estimateNode()->child(0); }},
        {"an item with sub-items", [&] { return findItem([](const xm& i) { return i.Axm.GetSize() > 0; }); }},
        {"an item with norms", [&] { return findItem([](const xm& i) { return i.Ade.count() > 0; }); }},
    };
    for (const auto& [name, node] : nodes) {
        SCOPED_TRACE(name);
        clickNode(node());
        fw::ViewBase* content = frame->GetUpperView();
        ASSERT_NE(content, nullptr);
        press(Qt::Key_F6);
        QWidget* start = focus();
        ASSERT_TRUE(content->isAncestorOf(start)) << "F6 went to " << nameOf(start);
        const std::vector<QWidget*> forward = round(true);
        for (QWidget* w : forward) {
            EXPECT_TRUE(showsFocus(w)) << "Tab rests on " << nameOf(w);
            EXPECT_TRUE(w && content->isAncestorOf(w)) << "Tab left the view for " << nameOf(w);
        }
        EXPECT_EQ(forward.back(), start) << "Tab does not come round again";
        std::vector<QWidget*> backward = round(false);
        std::reverse(backward.begin(), backward.end() - 1);
        EXPECT_EQ(backward, forward) << "Shift+Tab does not go the same round back";
    }
}

TEST_F(Keyboard, F6GoesRoundTheTreeTheContentViewAndTheOpenPanes) {
    clickNode(findItem([](const xm& i) { return i.Ade.count() > 0; }));
    app->frame()->executeCommand(ID_VIEW_NORM_LIBRARY);
    QDockWidget* pane = frame->pane(shell::IDP_NORM_LIBRARY);
    ASSERT_TRUE(pane && pane->isVisible());
    tree()->treeWidget()->setFocus(Qt::MouseFocusReason);
    const auto in = [](QWidget* area) { return area && area->isAncestorOf(focus()); };
    press(Qt::Key_F6);
    EXPECT_TRUE(in(frame->GetUpperView())) << nameOf(focus());
    EXPECT_EQ(frame->activeView(), frame->GetUpperView());
    press(Qt::Key_F6);
    EXPECT_TRUE(in(pane)) << nameOf(focus());
    press(Qt::Key_F6);
    EXPECT_EQ(focus(), tree()->treeWidget());
    press(Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_TRUE(in(pane)) << nameOf(focus());
    // The tree taken off the screen takes the keyboard with it, and F6 passes it over.
    press(Qt::Key_F6);
    ASSERT_EQ(focus(), tree()->treeWidget());
    app->frame()->executeCommand(ID_VIEW_TREE);
    EXPECT_TRUE(in(frame->GetUpperView())) << nameOf(focus());
    press(Qt::Key_F6);
    press(Qt::Key_F6);
    EXPECT_TRUE(in(frame->GetUpperView())) << nameOf(focus());
}

TEST_F(Keyboard, TheFormatBarLeavesTheKeyboardAndTheTypingFormatInTheNotesEditor) {
    project::BzsmPage* page = notesByKeyboard();
    ASSERT_NE(page, nullptr);
    project::BzsmPage& notes = *page;
    CFormatRichEdit& editor = notes.editor();
    press(Qt::Key_End, Qt::ControlModifier);
    int focusLosses = 0;
    struct Counter : QObject {
        int& losses;
        explicit Counter(int& n) : losses(n) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::FocusOut) ++losses;
            return false;
        }
    } counter(focusLosses);
    editor.installEventFilter(&counter);
    FormatBar& bar = notes.formatBar();
    for (int id : {ID_FORMAT_ITALIC, ID_FORMAT_BOLD}) {
        QWidget* button = bar.widgetForAction(bar.action(id));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    EXPECT_EQ(focus(), &editor);
    EXPECT_EQ(focusLosses, 0) << "a bar button took the keyboard";
    QTest::keyClicks(focus(), QStringLiteral("yy"));
    editor.removeEventFilter(&counter);
    EXPECT_TRUE(editor.toPlainText().endsWith(QStringLiteral("yy")));
    const QTextCharFormat typed = editor.textCursor().charFormat();  // of the last "y"
    EXPECT_TRUE(typed.fontItalic());
    EXPECT_EQ(typed.fontWeight(), QFont::Bold);

    // A size picked from the size box's list: the keyboard is back in the editor, and the
    // next typed text takes the size.
    CFlatComboBox& sizes = bar.fontSizeBox();
    QTest::mouseClick(sizes.lineEdit(), Qt::LeftButton);
    ASSERT_EQ(focus(), &sizes);
    press(Qt::Key_F4);
    QAbstractItemView* list = sizes.view();
    ASSERT_TRUE(QTest::qWaitFor([list] { return list->isVisible(); }));
    const int pick = sizes.findText(QStringLiteral("20"));
    ASSERT_GE(pick, 0);
    list->setCurrentIndex(sizes.model()->index(pick, 0));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(focus(), &editor) << nameOf(focus());
    QTest::keyClicks(focus(), QStringLiteral("zz"));
    EXPECT_TRUE(editor.toPlainText().endsWith(QStringLiteral("yyzz")));
    EXPECT_EQ(editor.textCursor().charFormat().fontPointSize(), 20.0);
}

// The notes' size box shows the longest size it takes whole, typed into it: three digits, or
// two and a decimal.
TEST_F(Keyboard, TheNotesSizeBoxShowsALongSizeWhole) {
    project::BzsmPage* page = notesByKeyboard();
    ASSERT_NE(page, nullptr);
    CFlatComboBox& sizes = page->formatBar().fontSizeBox();
    QTest::mouseClick(sizes.lineEdit(), Qt::LeftButton);
    ASSERT_EQ(focus(), &sizes);
    QLineEdit* edit = sizes.lineEdit();
    for (const char* text : {"105", "10.5", "72.5"}) {
        SCOPED_TRACE(text);
        press(Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(focus(), QString::fromLatin1(text));
        ASSERT_EQ(edit->text(), QString::fromLatin1(text));
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.rect = edit->contentsRect();
        option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
        const QRect room =
            edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).marginsRemoved(edit->textMargins());
        // The field keeps 2 pixels clear at each side of its text.
        EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->text()), room.width() - 4) << "box " << sizes.width();
    }
    press(Qt::Key_Escape);
}

TEST_F(Keyboard, AfterTheExportDialogTheSameViewTakesTheCommands) {
    shell::TreeNode* fees = tree()->qfbListNode()->child(0);
    clickNode(fees);
    fw::ViewBase* view = frame->GetUpperView();
    ASSERT_EQ(frame->activeView(), view);
    const auto enabled = [&](int id) { return app->frame()->router().query(id).isEnabled(); };
    ASSERT_TRUE(enabled(ID_DATA_IMPORT));
    ASSERT_TRUE(enabled(ID_RECORD_NEW));
    const QString path = dir.filePath(QStringLiteral("取费.qfb"));
    ui.answerFile(path);
    ui.whileShown = fw::test::runRealDialog;
    // 记录 → 导出, as the menu item sends it.
    app->frame()->updateCommandUi();
    app->frame()->commandBars().action(ID_DATA_EXPORT)->trigger();
    ui.whileShown = nullptr;
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(QTest::qWaitFor([&] { return app->frame()->isActiveWindow() && focus() == tree()->treeWidget(); }))
        << nameOf(focus());
    EXPECT_EQ(frame->activeView(), view);
    for (int id : {ID_DATA_IMPORT, ID_DATA_EXPORT, ID_RECORD_NEW, ID_RECORD_DELETE})
        EXPECT_TRUE(enabled(id)) << id;
}

TEST_F(Keyboard, CtrlTabAndCtrlPageKeysPassOverADisabledTab) {
    clickNode(findItem([](const xm& i) { return i.Axm.GetSize() > 0; }));
    auto* view = dynamic_cast<project::XmPropertyView*>(frame->GetUpperView());
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(view->tabStrip()->IsTabEnabled(project::ITEM_TAB_NORMS));
    press(Qt::Key_F6);
    ASSERT_EQ(view->GetActiveIndex(), project::ITEM_TAB_SUBITEMS);
    struct Step {
        int key;
        Qt::KeyboardModifiers modifiers;
        int to;
    };
    const Step steps[] = {
        {Qt::Key_Tab, Qt::ControlModifier, project::ITEM_TAB_ITEM},
        {Qt::Key_Tab, Qt::ControlModifier, project::ITEM_TAB_SUBITEMS},
        {Qt::Key_PageDown, Qt::ControlModifier, project::ITEM_TAB_ITEM},
        {Qt::Key_PageUp, Qt::ControlModifier, project::ITEM_TAB_SUBITEMS},
        {Qt::Key_PageUp, Qt::ControlModifier, project::ITEM_TAB_ITEM},
        {Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, project::ITEM_TAB_SUBITEMS},
    };
    for (const Step& step : steps) {
        press(step.key, step.modifiers);
        EXPECT_EQ(view->GetActiveIndex(), step.to);
        EXPECT_TRUE(view->isAncestorOf(focus())) << "the keyboard left the view for " << nameOf(focus());
    }
    EXPECT_FALSE(view->GetPage(project::ITEM_TAB_NORMS)->isVisible());
}

TEST_F(Keyboard, WindowKeysCloseAndCycleTheBudgetWindows) {
    fw::DocumentWindow* other = openSecond();
    ASSERT_NE(other, nullptr);
    // The keyboard where it is in each window: the tree here, where F6 put it there.
    frame->activate();
    clickNode(tree()->rootNode());
    press(Qt::Key_F6, Qt::ControlModifier);
    EXPECT_EQ(app->frame()->activeDocumentWindow(), other);
    press(Qt::Key_F6);
    QWidget* there = focus();
    ASSERT_TRUE(other->isAncestorOf(there));
    press(Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(app->frame()->activeDocumentWindow(), frame);
    EXPECT_TRUE(QTest::qWaitFor([&] { return focus() == tree()->treeWidget(); })) << nameOf(focus());
    press(Qt::Key_F6, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return focus() == there; })) << nameOf(focus());

    // With the windows in two tab groups side by side, the keys go from group to group.
    app->frame()->executeCommand(fw::ID_TABGROUP_NEW_VERTICAL);
    ASSERT_EQ(app->frame()->tabClient()->groupAreas().size(), 2);
    ASSERT_EQ(app->frame()->activeDocumentWindow(), other);
    press(Qt::Key_F6, Qt::ControlModifier);
    EXPECT_EQ(app->frame()->activeDocumentWindow(), frame);
    press(Qt::Key_F6, Qt::ControlModifier);
    EXPECT_EQ(app->frame()->activeDocumentWindow(), other);
    press(Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(app->frame()->activeDocumentWindow(), frame);
    press(Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(app->frame()->activeDocumentWindow(), other);

    // Ctrl+F4 closes the active window, asking first about a modified budget.
    other->document()->setModifiedFlag(true);
    ui.answer(fw::IDCANCEL);
    press(Qt::Key_F4, Qt::ControlModifier);
    EXPECT_EQ(ui.unanswered.size(), 0u);
    ASSERT_EQ(app->frame()->documentWindows().size(), 2u) << "closed although the question was cancelled";
    ui.answer(fw::IDNO);
    press(Qt::Key_F4, Qt::ControlModifier);
    fw::test::flushDeletes();
    EXPECT_EQ(app->frame()->documentWindows().size(), 1u);
    EXPECT_EQ(ui.messages().size(), 2);
    // The window left in front has the keyboard again, where it had it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return focus() == tree()->treeWidget(); })) << nameOf(focus());
    // Ctrl+W, the tab's own key, still closes the last one.
    press(Qt::Key_W, Qt::ControlModifier);
    fw::test::flushDeletes();
    EXPECT_TRUE(app->frame()->documentWindows().empty());
}

// Tab in the tree goes on to the next area, as F6 does; Shift+Tab to the one before.
TEST_F(Keyboard, TabInTheTreeGoesOnToTheNextArea) {
    clickNode(findItem([](const xm& i) { return i.Ade.count() > 0; }));
    const auto in = [](QWidget* area) { return area && area->isAncestorOf(focus()); };
    press(Qt::Key_Tab);
    EXPECT_TRUE(in(frame->GetUpperView())) << nameOf(focus());
    EXPECT_EQ(frame->activeView(), frame->GetUpperView());
    app->frame()->executeCommand(ID_VIEW_NORM_LIBRARY);
    QDockWidget* pane = frame->pane(shell::IDP_NORM_LIBRARY);
    ASSERT_TRUE(pane && pane->isVisible());
    press(Qt::Key_F6, Qt::ShiftModifier);
    ASSERT_EQ(focus(), tree()->treeWidget());
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(in(pane)) << nameOf(focus());
}

// The grid that has the keyboard frames its current cell; one without it shows the cell in
// the selection colour alone. F6 into a pane shows its current item.
TEST_F(Keyboard, TheGridWithTheKeyboardFramesItsCurrentCellAndAPaneShowsItsCurrentItem) {
    clickNode(tree()->qfbListNode()->child(0));
    grid::CVirtualGridCtrl* table = nullptr;
    for (auto* g : frame->GetUpperView()->findChildren<grid::CVirtualGridCtrl*>())
        if (g->isVisible()) table = g;
    ASSERT_NE(table, nullptr);
    const auto currentCell = [table] {
        const grid::GridRect r = table->control().GetFocusRect();
        return table->viewport()->grab(QRect(r.left, r.top, r.width(), r.height())).toImage();
    };
    press(Qt::Key_F6);
    ASSERT_EQ(focus(), table);
    ASSERT_FALSE(table->control().GetCurrentCell().isNone());
    const QImage focused = currentCell();
    press(Qt::Key_F6, Qt::ShiftModifier);
    ASSERT_EQ(focus(), tree()->treeWidget());
    const QImage unfocused = currentCell();
    EXPECT_NE(focused, unfocused) << "the grid looks the same with and without the keyboard";
    // The frame: the edges of the focused cell in the text colour, all round.
    const QColor frameColour = grid::qcolor(table->control().m_palette.windowText);
    const QPoint edges[] = {{0, focused.height() / 2}, {focused.width() - 1, focused.height() / 2},
                            {focused.width() / 2, 0}, {focused.width() / 2, focused.height() - 1}};
    for (QPoint at : edges) {
        EXPECT_EQ(focused.pixelColor(at), frameColour) << at.x() << "," << at.y();
        EXPECT_NE(unfocused.pixelColor(at), frameColour) << at.x() << "," << at.y();
    }
    // The grid scrolled away from its current cell with the wheel while the keyboard is
    // elsewhere: F6 into it brings the cell back into sight.
    app->frame()->resize(1280, 500);
    QApplication::processEvents();
    press(Qt::Key_F6);
    press(Qt::Key_End, Qt::ControlModifier);
    const int last = table->control().GetCurrentRow();
    ASSERT_GT(table->control().GetScrollPosV(), 0) << "the grid shows all its rows";
    press(Qt::Key_F6, Qt::ShiftModifier);
    QWheelEvent up(QPointF(10, 10), table->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120 * 20),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(table->viewport(), &up);
    ASSERT_EQ(table->control().GetScrollPosV(), 0);
    ASSERT_EQ(focus(), tree()->treeWidget());
    press(Qt::Key_F6);
    ASSERT_EQ(focus(), table);
    const grid::GridRect cell = table->control().GetFocusRect();
    EXPECT_EQ(table->control().GetCurrentRow(), last);
    EXPECT_TRUE(table->viewport()->rect().contains(QRect(cell.left, cell.top, cell.width(), cell.height())))
        << "the current cell is out of sight";

    // The norm library's chapters, the last one current, scrolled to the first: F6 into the
    // pane brings the current one into sight.
    app->frame()->resize(1280, 900);
    clickNode(findItem([](const xm& i) { return i.Ade.count() > 0; }));
    app->frame()->executeCommand(ID_VIEW_NORM_LIBRARY);
    auto* library = qobject_cast<project::LibraryPane*>(frame->paneDialog(shell::IDP_NORM_LIBRARY));
    ASSERT_NE(library, nullptr);
    QTreeWidget* chapters = library->tree();
    ASSERT_NE(chapters->currentItem(), nullptr);
    QApplication::processEvents();
    QWheelEvent toTop(QPointF(10, 10), chapters->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120 * 50),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(chapters->viewport(), &toTop);
    const auto inSight = [chapters] {
        return chapters->viewport()->rect().contains(chapters->visualItemRect(chapters->currentItem()));
    };
    ASSERT_FALSE(inSight()) << "the pane shows all its chapters";
    press(Qt::Key_F6);
    press(Qt::Key_F6);
    ASSERT_EQ(focus(), chapters);
    EXPECT_TRUE(inSight()) << "the current chapter is out of sight";
}

// The library panes by keys, as an estimator fills a new material table: 单基材料量 of a new
// table, empty, with 套用定额 opened before and now behind 套用装材 in their tab group. Qt
// keeps the pane behind shown, off the window: F6 passes it over, instead of giving the
// keyboard to controls no one sees, which took the arrows and Return unseen. From each
// pane's chapters Tab stops on the library list first, drawn framed.
TEST_F(Keyboard, TheKeysInTheLibraryPanesGoOnlyToWhatShows) {
    clickNode(tree()->zcbListNode());
    press(Qt::Key_F6);
    const int tables = tree()->zcbListNode()->childCount();
    app->frame()->executeCommand(ID_RECORD_NEW);
    ASSERT_EQ(tree()->zcbListNode()->childCount(), tables + 1);
    clickNode(tree()->zcbListNode()->child(tables));
    press(Qt::Key_F6);
    press(Qt::Key_Tab, Qt::ControlModifier);  // 单基材料量
    auto* table = qobject_cast<grid::CVirtualGridCtrl*>(focus());
    ASSERT_NE(table, nullptr) << nameOf(focus());
    const ObjArray<Zc>& rows = doc->m_pCurZcb->Azc;
    ASSERT_EQ(rows.count(), 0);
    app->frame()->executeCommand(ID_VIEW_NORM_LIBRARY);
    app->frame()->executeCommand(ID_VIEW_MATERIAL_LIBRARY);
    QApplication::processEvents();
    auto* norms = qobject_cast<project::LibraryPane*>(frame->paneDialog(shell::IDP_NORM_LIBRARY));
    auto* materials = qobject_cast<project::LibraryPane*>(frame->paneDialog(shell::IDP_MATERIAL_LIBRARY));
    ASSERT_TRUE(norms && materials);
    ASSERT_TRUE(norms->tree()->isVisible()) << "the pane behind is hidden: nothing to pass over";
    ASSERT_EQ(focus(), table);

    // F6: the chapters of 套用装材, where the arrows go through them.
    press(Qt::Key_F6);
    ASSERT_EQ(focus(), materials->tree()) << nameOf(focus());
    QTreeWidgetItem* chapter = materials->tree()->currentItem();
    press(Qt::Key_Up);
    EXPECT_NE(materials->tree()->currentItem(), chapter) << "Up did nothing";
    QTreeWidgetItem* section = nullptr;
    for (QTreeWidgetItemIterator it(materials->tree()); *it && !section; ++it)
        if ((*it)->text(0).endsWith(QStringLiteral("砂石水泥及水"))) section = *it;
    ASSERT_NE(section, nullptr);
    materials->tree()->scrollToItem(section);
    QTest::mouseClick(materials->tree()->viewport(), Qt::LeftButton, {},
                      materials->tree()->visualItemRect(section).center());
    ASSERT_EQ(focus(), materials->tree());
    for (int i = 0; i < 3; ++i) {
        press(Qt::Key_Tab);
        EXPECT_TRUE(showsFocus(focus())) << "Tab rests on " << nameOf(focus());
    }
    ASSERT_EQ(focus(), materials->list()) << nameOf(focus());
    press(Qt::Key_Return);
    ASSERT_EQ(rows.count(), 1);
    EXPECT_EQ(rows.at(0)->bm, "0601001");
    press(Qt::Key_F6);
    EXPECT_EQ(focus(), materials->list()) << nameOf(focus());
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    ASSERT_EQ(rows.count(), 2) << "F6, Down and Return added nothing";
    EXPECT_EQ(rows.at(1)->bm, "0601002");

    // The first Tab from either pane's chapters: the library list, framed.
    for (project::LibraryPane* pane : {materials, norms}) {
        SCOPED_TRACE(pane == norms ? "套用定额" : "套用装材");
        frame->showPane(pane == norms ? shell::IDP_NORM_LIBRARY : shell::IDP_MATERIAL_LIBRARY, true);
        QTreeWidget* chapters = pane->tree();
        ASSERT_TRUE(QTest::qWaitFor([&] { return fw::isTabStop(chapters); })) << "the pane did not come to the front";
        chapters->scrollToItem(chapters->currentItem());
        QTest::mouseClick(chapters->viewport(), Qt::LeftButton, {},
                          chapters->visualItemRect(chapters->currentItem()).center());
        ASSERT_EQ(focus(), chapters) << nameOf(focus());
        press(Qt::Key_Tab);
        QComboBox* library = pane->libraryBox();
        ASSERT_EQ(focus(), library) << nameOf(focus());
        QStyleOptionComboBox option;
        option.initFrom(library);
        option.frame = true;
        const QRect frameRect = shell::FocusFrameStyle::frameOf(*library->style(), option, library);
        const QImage drawn = library->grab().toImage();
        const QColor text = library->palette().color(QPalette::ButtonText);
        for (const QPoint at : {QPoint(frameRect.left(), frameRect.center().y()), QPoint(frameRect.center().x(), frameRect.top()),
                                QPoint(frameRect.center().x(), frameRect.bottom())})
            EXPECT_EQ(drawn.pixelColor(at), text) << "no frame at " << at.x() << "," << at.y();
    }
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join('\n').toStdString();
}

// The name box shows the face of the text at the caret, also a face this computer lacks
// (notes written on another computer keep theirs).
TEST_F(Keyboard, TheFontBoxNamesTheFaceAtTheCaret) {
    project::BzsmPage* page = notesByKeyboard();
    ASSERT_NE(page, nullptr);
    project::BzsmPage& notes = *page;
    CFormatRichEdit& editor = notes.editor();
    const QString missing = QStringLiteral("方正小标宋_GBK");
    ASSERT_FALSE(QFontDatabase::families().contains(missing));
    // The first line in that face, as a file from that computer brings it.
    QTextCursor line = editor.textCursor();
    line.movePosition(QTextCursor::Start);
    line.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    QTextCharFormat face;
    face.setFontFamilies({missing});
    line.mergeCharFormat(face);
    FormatBar& bar = notes.formatBar();
    struct Case {
        const char* where;
        int block;
        QString shown;
    };
    const Case cases[] = {{"the line in the missing face", 0, missing},
                          {"a line in the editor's own face", 1, editor.document()->defaultFont().family()},
                          {"the missing face again", 0, missing}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        QTextCursor at(editor.document()->findBlockByNumber(c.block));
        at.movePosition(QTextCursor::NextCharacter);
        QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, editor.cursorRect(at).center());
        ASSERT_EQ(editor.textCursor().blockNumber(), c.block);
        bar.syncToOwner();  // the idle update
        EXPECT_EQ(bar.fontNameBox().currentText(), c.shown);
    }
    EXPECT_EQ(focus(), &editor);
}

}  // namespace
}  // namespace lumo

