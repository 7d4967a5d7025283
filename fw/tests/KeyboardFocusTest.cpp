// The keyboard in a document window, with real key and mouse events on a shown and active
// window (the test script runs these once more on an X server): Tab goes round the controls
// of the view that holds the focus, F6 goes from view to view, a click where there is no
// control leaves the focus on a control, and a modal dialog gives the focus and the
// commands back as they were.
#include <QDockWidget>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "fw/CommandBars.h"
#include "fw/CommandIds.h"
#include "fw/DialogBase.h"
#include "fw/KeyboardFocus.h"
#include "fw/PaneSplitter.h"
#include "fw/ScrollView.h"
#include "fw/tests/RealDialog.h"
#include "fw/tests/Toys.h"

namespace fw::test {
namespace {

constexpr int kExport = 32830;

// The tree's part: a view with one list.
class ListView : public ViewBase {
public:
    ListView() {
        auto* layout = new QVBoxLayout(this);
        list = new QListWidget;
        list->addItems({QStringLiteral("一"), QStringLiteral("二")});
        layout->addWidget(list);
    }
    QListWidget* list;
};

// The content's part: a page of fields in a scrolling view, as a property view shows one,
// and a command of its own.
class FormView : public WithCommands<FormView, ScrollView> {
public:
    FormView() {
        page = new DialogBase;
        auto* form = new QFormLayout(page);
        name = new QLineEdit;
        code = new QLineEdit;
        remark = new QPlainTextEdit;
        remark->setTabChangesFocus(true);
        label = new QLabel(QStringLiteral("说明：这里没有可以输入的地方"));
        form->addRow(QStringLiteral("名称"), name);
        form->addRow(QStringLiteral("编码"), code);
        form->addRow(QStringLiteral("备注"), remark);
        form->addRow(label);
        page->createChild(content());
        page->setGeometry(0, 0, 400, 300);
        setScrollSizes(QSize(400, 300));
    }
    void onExport() { ++exports; }
    static const CommandTable& commands() {
        static const CommandTable table = handlers().on(kExport, &FormView::onExport);
        return table;
    }
    DialogBase* page;
    QLineEdit* name;
    QLineEdit* code;
    QPlainTextEdit* remark;
    QLabel* label;
    int exports = 0;
};

using TwoViewWindow = SideBySideWindow<ListView, FormView>;

class KeyboardFocus : public FwTest {
protected:
    void SetUp() override {
        FwTest::SetUp();
        frame().commandBars().setAccelerators({{ID_NEXT_PANE, "F6"}, {ID_PREV_PANE, "Shift+F6"}});
        addTemplate<CountingView>(nullptr, [](DocumentBase* d) { return new TwoViewWindow(d); });
        DocumentBase* document = app().documentTemplates().front()->openDocumentFile(QString());
        ASSERT_NE(document, nullptr);
        window = static_cast<TwoViewWindow*>(document->windows().front());
        listView = static_cast<ListView*>(window->splitter->viewAt(0, 0));
        formView = static_cast<FormView*>(window->splitter->viewAt(0, 1));
        frame().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame()));
    }

    // A key as the person presses it: to the control that has the focus, after the idle
    // update has brought the shortcuts up to date.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        frame().updateCommandUi();
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, Qt::Key(key), modifiers);
    }
    QWidget* focus() const { return QApplication::focusWidget(); }

    TwoViewWindow* window = nullptr;
    ListView* listView = nullptr;
    FormView* formView = nullptr;
};

TEST_F(KeyboardFocus, TabGoesRoundTheControlsOfTheViewAndNeverRestsWhereNothingShowsIt) {
    formView->name->setFocus(Qt::MouseFocusReason);
    const std::vector<QWidget*> round{formView->code, formView->remark, formView->name};
    for (QWidget* expected : round) {
        press(Qt::Key_Tab);
        EXPECT_EQ(focus(), expected);
    }
    // Backwards, from the first round to the last.
    for (QWidget* expected : std::initializer_list<QWidget*>{formView->remark, formView->code, formView->name, formView->remark}) {
        press(Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(focus(), expected);
    }
    EXPECT_EQ(window->activeView(), formView);
}

TEST_F(KeyboardFocus, AViewGivenTheFocusHandsItToAControl) {
    formView->code->setFocus(Qt::MouseFocusReason);
    listView->list->setFocus(Qt::MouseFocusReason);
    // The view made active takes the keyboard where it had it.
    window->setActiveView(formView);
    EXPECT_EQ(focus(), formView->code);
    // A click where the view has no control leaves the focus on a control, never on the
    // view, its scrolling area or its page, where typed keys would be lost.
    QTest::mouseClick(formView->label, Qt::LeftButton);
    EXPECT_EQ(focus(), formView->code);
    QTest::keyClicks(focus(), QStringLiteral("ab"));
    EXPECT_EQ(formView->code->text(), QStringLiteral("ab"));
}

TEST_F(KeyboardFocus, F6GoesFromViewToViewAndBackToTheControlThatHadTheFocus) {
    formView->code->setFocus(Qt::MouseFocusReason);
    press(Qt::Key_F6);
    EXPECT_EQ(focus(), listView->list);
    EXPECT_EQ(window->activeView(), listView);
    press(Qt::Key_F6);
    EXPECT_EQ(focus(), formView->code);
    EXPECT_EQ(window->activeView(), formView);
    press(Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(focus(), listView->list);
    press(Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_EQ(focus(), formView->code);
}

TEST_F(KeyboardFocus, AfterAModalDialogTheSameViewAndControlHaveTheFocusAndTheCommands) {
    // The content view takes the commands while the keyboard is in the tree (as after a
    // click on a tree node), or in one of its own controls.
    for (QWidget* control : std::initializer_list<QWidget*>{listView->list, formView->code}) {
        control->setFocus(Qt::MouseFocusReason);
        window->setActiveView(formView, false);
        ASSERT_TRUE(frame().router().query(kExport).isEnabled());
        ui.whileShown = runRealDialog;
        messageBox(QStringLiteral("已导出。"));
        ui.whileShown = nullptr;
        EXPECT_TRUE(QTest::qWaitForWindowActive(&frame()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return focus() == control; }));
        EXPECT_EQ(window->activeView(), formView);
        EXPECT_TRUE(frame().router().query(kExport).isEnabled());
        EXPECT_TRUE(frame().executeCommand(kExport));
    }
    EXPECT_EQ(formView->exports, 2);
}

// Two docking panes in one tab group, as the library panes of a budget window are: the one
// behind is kept shown by Qt, moved off its window. Its controls show nothing, so Tab and F6
// pass them over; brought to the front, they are stops again and the other pane's are not.
TEST(KeyboardFocusPanes, TheControlsOfAPaneBehindAnotherInATabGroupAreNoTabStops) {
    QMainWindow window;
    window.setCentralWidget(new QLineEdit);
    QDockWidget* docks[2];
    QListWidget* lists[2];
    for (int i = 0; i < 2; ++i) {
        docks[i] = new QDockWidget(i == 0 ? QStringLiteral("套用定额") : QStringLiteral("套用装材"), &window);
        lists[i] = new QListWidget;
        lists[i]->addItem(QStringLiteral("一"));
        docks[i]->setWidget(lists[i]);
        window.addDockWidget(Qt::BottomDockWidgetArea, docks[i]);
    }
    window.tabifyDockWidget(docks[0], docks[1]);
    window.resize(600, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (int front : {1, 0}) {
        SCOPED_TRACE(front);
        docks[front]->raise();
        QApplication::processEvents();
        ASSERT_TRUE(lists[1 - front]->isVisible()) << "Qt hid the pane behind: nothing to show";
        EXPECT_TRUE(isTabStop(lists[front]));
        EXPECT_FALSE(isTabStop(lists[1 - front]));
        EXPECT_EQ(tabStops(docks[front]), std::vector<QWidget*>{lists[front]});
        EXPECT_TRUE(tabStops(docks[1 - front]).empty());
    }
}

}  // namespace
}  // namespace fw::test
