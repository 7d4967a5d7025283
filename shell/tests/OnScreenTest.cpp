// The main frame on a real X server (tools/setup/xvfb-test.sh runs this program under Xvfb):
// what the estimator sees of the image toolbars, the tab groups, the customisation, the
// switch bar, the help, the lock-key lamps and the font dialog, driven by clicks and keys. Set LUMO_SCREENSHOTS to a
// folder to keep a picture of each screen.
#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>

#include <QtGui/qguiapplication_platform.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <optional>

#include "fw/CommandBars.h"
#include "fw/CommandIds.h"
#include "fw/DocumentWindow.h"
#include "fw/FontDialog.h"
#include "fw/KeyboardLocks.h"
#include "fw/QtUiService.h"
#include "fw/TabWorkspace.h"
#include "fw/tests/RealClicks.h"
#include "model/tests/TempFolder.h"
#include "res/CommandIds.h"
#include "res/Resources.h"
#include "controls/FormatRichEdit.h"
#include "shell/FrameDialogs.h"
#include "shell/ShellIds.h"
#include "shell/SwitcherBar.h"
#include "shell/tests/ShellTestSupport.h"

// Last: the X headers define names (None, FocusIn, Status) that Qt's headers use.
#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace lumo::shell::test {
namespace {

using fw::test::clickOn;

// Spins the event loop until `done` holds, for at most `ms` milliseconds (a window that never
// comes fails the test instead of hanging it).
bool waitUntil(const std::function<bool()>& done, int ms = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms) return false;
        fw::test::spinEventLoop(20);
    }
    return true;
}

// Runs `work` inside the event loop of the next modal dialog that `wanted` accepts, once it
// shows. `poll`, the caller's, looks for it every 20 ms: a dialog that never shows (a failing
// test) leaves nothing running once the caller's scope ends.
void whenModalShows(QTimer& poll, std::function<bool(QWidget*)> wanted, std::function<void(QWidget*)> work) {
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&poll, wanted, work] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible() || !wanted(dialog)) return;
        poll.stop();
        work(dialog);
    });
    poll.start();
}

void whenModalShows(QTimer& poll, std::function<void(QWidget*)> work) {
    whenModalShows(poll, [](QWidget*) { return true; }, std::move(work));
}

// Plays the person at the screen while the caller's `person` runs, every 20 ms: a message box in
// front is read into `shown` and acknowledged; a file dialog in front is handed to `files`.
void actAsPerson(QTimer& person, QStringList& shown, std::function<void(QFileDialog*)> files) {
    QObject::connect(&person, &QTimer::timeout, [&shown, files] {
        QWidget* front = QApplication::activeModalWidget();
        if (!front || !front->isVisible()) return;
        if (auto* box = qobject_cast<QMessageBox*>(front)) {
            shown.append(box->text());
            box->accept();
        } else if (auto* dialog = qobject_cast<QFileDialog*>(front)) {
            files(dialog);
        }
    });
    person.start(20);
}

// A file removed when the test ends, however it ends: the test's temporary folder cannot
// remove a name that Qt cannot spell (GBK bytes).
struct RemovedAtEnd {
    std::string name;
    ~RemovedAtEnd() { std::remove(name.c_str()); }
};

void keepScreenshot(const QString& name) {
    const QString folder = qEnvironmentVariable("LUMO_SCREENSHOTS");
    if (folder.isEmpty()) return;
    fw::test::spinEventLoop(100);
    QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// A real drag with the left button: pressed at `from`, carried over to `to` and let go there
// (screen points), by xdotool, while the caller's event loop runs.
void dragWithXdotool(const QString& xdotool, QPoint from, QPoint to) {
    QProcess::startDetached(xdotool, {QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
                                      QStringLiteral("mousedown"), QStringLiteral("1"),
                                      QStringLiteral("mousemove"), QString::number(from.x() + 15), QString::number(from.y()),
                                      QStringLiteral("sleep"), QStringLiteral("0.3"),
                                      QStringLiteral("mousemove"), QString::number(to.x()), QString::number(to.y() + 4),
                                      QStringLiteral("sleep"), QStringLiteral("0.3"),
                                      QStringLiteral("mousemove"), QString::number(to.x()), QString::number(to.y()),
                                      QStringLiteral("sleep"), QStringLiteral("0.3"),
                                      QStringLiteral("mouseup"), QStringLiteral("1")});
}

// The screen point of a command of 自定义's commands list, of category `category`.
QPoint commandInList(CustomizeDlg* dialog, const QString& category, const QString& command) {
    dialog->categoryList()->setCurrentItem(dialog->categoryList()->findItems(category, Qt::MatchExactly).front());
    fw::test::spinEventLoop(200);
    QListWidget* commands = dialog->commandList();
    QListWidgetItem* item = commands->findItems(command, Qt::MatchExactly).front();
    return commands->viewport()->mapToGlobal(commands->visualItemRect(item).center());
}

// The screen point just below the top edge of an item of 自定义's tree, where a drop lands
// before the item.
QPoint aboveTreeItem(CustomizeDlg* dialog, int bar, const fw::ItemPath& at) {
    QTreeWidget* tree = dialog->barTree();
    QTreeWidgetItem* item = dialog->treeItem(bar, at);
    tree->scrollToItem(item);
    fw::test::spinEventLoop(100);
    const QRect target = tree->visualItemRect(item);
    return tree->viewport()->mapToGlobal(QPoint(target.center().x(), target.top() + 3));
}

Display* x11Display() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

class OnScreen : public StartedProgram {
protected:
    void SetUp() override {
        StartedProgram::SetUp();
        if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X server";
    }
    // The program at the size of a 1280-pixel screen, with `budgets` copies of the sample
    // budget open.
    void startAt1280(int budgets) {
        QStringList files;
        for (int i = 0; i < budgets; ++i) {
            const QString copy = dir.filePath(QStringLiteral("示例%1.lmo").arg(i));
            if (!QFile::exists(copy)) {
                if (sample_.isEmpty()) sample_ = sampleCopy();
                QFile::copy(sample_, copy);
            }
            files.append(copy);
        }
        start(files);
        app->frame()->setGeometry(0, 0, 1280, 760);
        ASSERT_TRUE(waitUntil([&] { return app->frame()->isVisible() && int(app->frame()->documentWindows().size()) == budgets; }))
            << ui.messages().join('\n').toStdString();
        fw::test::spinEventLoop(200);
    }
    // A click on the button of a command on the standard toolbar, once it is enabled.
    void clickToolButton(int id) {
        QToolBar* bar = app->frame()->commandBars().toolBar(res::kStandardToolbarId);
        QWidget* button = bar->widgetForAction(app->frame()->commandBars().action(id));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(fw::test::clickWhenEnabled(button)) << "command " << id << " stays disabled";
        fw::test::spinEventLoop(100);
    }
    fw::QtUiService screen;
    QString sample_;
};

// A click on a tab of a group's tab bar, away from its close button.
void clickTab(QMdiArea* area, int index) {
    QTabBar* bar = area->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(bar, nullptr);
    ASSERT_LT(index, bar->count());
    const QRect tab = bar->tabRect(index);
    QWidget* top = area->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      bar->mapTo(top, QPoint(tab.left() + tab.width() / 3, tab.center().y())));
    fw::test::spinEventLoop(50);
}

TEST_F(OnScreen, TheImageToolbarsFitTheWindowAt1280Pixels) {
    startAt1280(1);
    keepScreenshot(QStringLiteral("main-frame-1280"));
    const int width = app->frame()->width();
    for (int id : {res::kStandardToolbarId, res::kMaintenanceToolbarId}) {
        QToolBar* bar = app->frame()->commandBars().toolBar(id);
        ASSERT_TRUE(bar->isVisible());
        EXPECT_LE(bar->geometry().right(), width);
        // No command is pushed off into the toolbar's overflow button.
        for (QToolButton* more : bar->findChildren<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
            EXPECT_FALSE(more->isVisible()) << bar->windowTitle().toStdString();
        for (QAction* a : bar->actions()) {
            if (a->isSeparator()) continue;
            auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a));
            ASSERT_NE(button, nullptr);
            EXPECT_TRUE(button->isVisible()) << a->toolTip().toStdString();
            EXPECT_LE(button->width(), 40) << "an image, not a word: " << a->toolTip().toStdString();
            // The image is drawn: the button holds colours other than its background.
            const QImage drawn = button->grab().toImage();
            const QRgb background = drawn.pixel(1, 1);
            int other = 0;
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x) other += drawn.pixel(x, y) != background;
            EXPECT_GT(other, 20) << a->toolTip().toStdString();
        }
    }
}

// Every tab of every group, brought forward by a click on it: its group becomes the active
// one, and its window fills the group (maximised, without a title bar of its own, on top).
void expectEveryWindowFillsItsGroup(fw::TabWorkspace* tabs, const char* step) {
    SCOPED_TRACE(step);
    const QList<QMdiArea*> areas = tabs->groupAreas();
    for (int g = 0; g < areas.size(); ++g) {
        QMdiArea* area = areas[g];
        EXPECT_FALSE(area->horizontalScrollBar()->isVisible() || area->verticalScrollBar()->isVisible())
            << "group " << g << " holds a window larger than itself";
        const QList<QMdiSubWindow*> windows = area->subWindowList();
        for (int t = 0; t < windows.size(); ++t) {
            clickTab(area, t);
            QMdiSubWindow* sub = windows[t];
            const QRect whole = area->viewport()->rect();
            ASSERT_TRUE(waitUntil([&] { return tabs->currentSubWindow() == sub && sub->geometry() == whole; }, 3000))
                << "group " << g << " tab " << t << ": " << sub->windowTitle().toStdString() << " at "
                << sub->geometry().width() << "x" << sub->geometry().height() << " in " << whole.width() << "x"
                << whole.height() << ", active group " << tabs->groups().activeGroup();
            EXPECT_EQ(tabs->groups().activeGroup(), g);
            EXPECT_TRUE(sub->isMaximized());
            EXPECT_EQ(sub->widget()->mapTo(area->viewport(), QPoint(0, 0)), QPoint(0, 0)) << "a title bar of its own";
            QWidget* top = area->viewport()->childAt(whole.center());
            EXPECT_TRUE(top && (top == sub || sub->isAncestorOf(top))) << "another window lies over it";
        }
    }
}

TEST_F(OnScreen, EveryWindowFillsItsGroupThroughSplitsMergesClosesAndOpens) {
    startAt1280(3);
    fw::TabWorkspace* tabs = app->frame()->tabClient();
    expectEveryWindowFillsItsGroup(tabs, "three budgets in one group");

    clickToolButton(ID_TABS_VERTICAL);
    ASSERT_EQ(tabs->groupAreas().size(), 2);
    keepScreenshot(QStringLiteral("tab-groups"));
    QMdiArea* left = tabs->groupAreas()[0];
    QMdiArea* right = tabs->groupAreas()[1];
    EXPECT_LT(left->geometry().right(), right->geometry().left());
    EXPECT_EQ(left->geometry().top(), right->geometry().top());
    EXPECT_GT(left->width(), 500);
    EXPECT_GT(right->width(), 500);
    expectEveryWindowFillsItsGroup(tabs, "垂直");

    // A click on the tab the left group shows already makes the left group the one 合并
    // takes from: its budget joins the right group.
    QMdiSubWindow* shownLeft = left->currentSubWindow();
    clickTab(right, 0);
    ASSERT_EQ(tabs->groups().activeGroup(), 1);
    clickTab(left, int(left->subWindowList().indexOf(shownLeft)));
    EXPECT_EQ(tabs->groups().activeGroup(), 0);
    EXPECT_EQ(tabs->currentSubWindow(), shownLeft);
    clickToolButton(ID_TABS_MERGE);
    ASSERT_EQ(tabs->groupAreas().size(), 2);
    EXPECT_TRUE(right->subWindowList().contains(shownLeft)) << "the budget clicked last moved";
    EXPECT_EQ(tabs->currentSubWindow(), shownLeft);
    expectEveryWindowFillsItsGroup(tabs, "垂直, 合并 into the right group");

    // Back into one group, by 合并 from the right group twice.
    clickTab(right, 0);
    clickToolButton(ID_TABS_MERGE);
    clickTab(right, 0);
    clickToolButton(ID_TABS_MERGE);
    fw::test::flushDeletes();
    ASSERT_EQ(tabs->groupAreas().size(), 1);
    EXPECT_GT(tabs->groupAreas()[0]->width(), 1000);
    expectEveryWindowFillsItsGroup(tabs, "垂直, 合并 back into one group");

    clickToolButton(ID_TABS_HORIZONTAL);
    ASSERT_EQ(tabs->groupAreas().size(), 2);
    EXPECT_LT(tabs->groupAreas()[0]->geometry().bottom(), tabs->groupAreas()[1]->geometry().top());
    keepScreenshot(QStringLiteral("tab-groups-stacked"));
    expectEveryWindowFillsItsGroup(tabs, "垂直, 合并, 水平");

    clickToolButton(ID_TABS_MERGE);
    fw::test::flushDeletes();
    clickToolButton(ID_TABS_VERTICAL);
    clickTab(tabs->groupAreas()[0], 0);
    clickToolButton(ID_TABS_VERTICAL);
    ASSERT_EQ(tabs->groupAreas().size(), 3);
    keepScreenshot(QStringLiteral("tab-groups-three"));
    expectEveryWindowFillsItsGroup(tabs, "two 垂直 in a row");

    // The middle group's budget closed by its tab's close button, and one opened with Ctrl+O.
    QMdiArea* middle = tabs->groupAreas()[1];
    QTabBar* bar = middle->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
    QWidget* close = bar->tabButton(0, QTabBar::RightSide);
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(app->frame()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      close->mapTo(app->frame(), close->rect().center()));
    ASSERT_TRUE(waitUntil([&] { return tabs->groupAreas().size() == 2; }));
    fw::test::flushDeletes();
    expectEveryWindowFillsItsGroup(tabs, "a group's only budget closed");
    const QString another = dir.filePath(QStringLiteral("示例3.lmo"));
    ASSERT_TRUE(QFile::copy(sample_, another));
    ui.answerFile(another);
    QTest::keyClick(app->frame()->windowHandle(), Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return app->frame()->documentWindows().size() == 3; }))
        << ui.messages().join('\n').toStdString();
    expectEveryWindowFillsItsGroup(tabs, "a budget opened");
    clickToolButton(ID_TABS_MERGE);
    fw::test::flushDeletes();
    expectEveryWindowFillsItsGroup(tabs, "merged after the open");
}

TEST_F(OnScreen, ACommandDraggedInCustomiseIsOnTheToolbarAfterARestart) {
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xdotool.isEmpty()) GTEST_SKIP() << "xdotool is missing";
    startAt1280(0);
    fw::UiScope real(screen);
    bool dropped = false;
    QTimer poll;
    whenModalShows(poll, [&](QWidget* shown) {
        auto* dialog = qobject_cast<CustomizeDlg*>(shown);
        ASSERT_NE(dialog, nullptr);
        shown->move(100, 100);
        shown->findChild<QTabWidget*>()->setCurrentIndex(1);  // 命令
        const QPoint from = commandInList(dialog, QStringLiteral("工具"), QStringLiteral("计算"));
        const QPoint to = aboveTreeItem(dialog, res::kMaintenanceToolbarId, {0});
        // A real drag: the pointer pressed on 计算, carried over the tree, let go above 第一行.
        dragWithXdotool(xdotool, from, to);
        dropped = waitUntil([&] {
            const fw::MenuItem* first = dialog->layout().itemAt(res::kMaintenanceToolbarId, {0});
            return first && first->id == ID_CALCULATE;
        });
        keepScreenshot(QStringLiteral("customise"));
        dialog->clickButton(dropped ? fw::IDOK : fw::IDCANCEL);
    });
    app->frame()->executeCommand(ID_CUSTOMIZE);
    ASSERT_TRUE(dropped);
    auto firstCommand = [&] {
        return fw::CommandBars::commandOf(app->frame()->commandBars().toolBar(res::kMaintenanceToolbarId)->actions().front());
    };
    EXPECT_EQ(firstCommand(), ID_CALCULATE);

    app.reset();
    fw::test::flushDeletes();
    ClearSystemData();
    startAt1280(1);
    EXPECT_EQ(firstCommand(), ID_CALCULATE);
    QToolBar* bar = app->frame()->commandBars().toolBar(res::kMaintenanceToolbarId);
    EXPECT_TRUE(bar->widgetForAction(bar->actions().front())->isVisible());
    keepScreenshot(QStringLiteral("customised-toolbar"));
}

// 计算 dragged from the commands list onto 常用工具栏, which holds it already, moves there:
// the toolbar lists it once. 关于, the toolbar's last command after a separator, clicked and
// taken away with 删除 leaves no separator at the end. So it stays after a restart.
TEST_F(OnScreen, ACommandDraggedOntoABarThatHoldsItMovesAndTheLastGoesWithItsSeparator) {
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xdotool.isEmpty()) GTEST_SKIP() << "xdotool is missing";
    startAt1280(0);
    fw::UiScope real(screen);
    const int bar = res::kStandardToolbarId;
    bool dropped = false;
    QTimer poll;
    whenModalShows(poll, [&](QWidget* shown) {
        auto* dialog = qobject_cast<CustomizeDlg*>(shown);
        ASSERT_NE(dialog, nullptr);
        shown->move(100, 100);
        shown->findChild<QTabWidget*>()->setCurrentIndex(1);  // 命令
        dragWithXdotool(xdotool, commandInList(dialog, QStringLiteral("工具"), QStringLiteral("计算")),
                        aboveTreeItem(dialog, bar, {0}));
        // Dropped, and shown in the tree.
        dropped = waitUntil([&] {
            const fw::MenuItem* first = dialog->layout().itemAt(bar, {0});
            const QTreeWidgetItem* shownFirst = dialog->treeItem(bar, {0});
            return first && first->id == ID_CALCULATE && shownFirst && shownFirst->text(0) == QStringLiteral("计算");
        });
        const std::vector<fw::MenuItem>& items = dialog->layout().bar(bar)->items;
        EXPECT_EQ(std::count_if(items.begin(), items.end(), [](const fw::MenuItem& i) { return i.id == ID_CALCULATE; }), 1);
        const int last = int(items.size()) - 1;
        QTreeWidget* tree = dialog->barTree();
        QTreeWidgetItem* about = dialog->treeItem(bar, {last});
        tree->scrollToItem(about);
        fw::test::spinEventLoop(50);
        clickOn(tree->viewport(), tree->visualItemRect(about).center());
        EXPECT_TRUE(fw::test::clickWhenEnabled(dialog->control(IDC_CUSTOMIZE_REMOVE)));
        fw::test::spinEventLoop(100);
        keepScreenshot(QStringLiteral("customise-listed-once"));
        clickOn(dialog->control(fw::IDOK));
    });
    app->frame()->executeCommand(ID_CUSTOMIZE);
    ASSERT_TRUE(dropped);
    const std::vector<int> expected = {ID_CALCULATE, fw::ID_FILE_NEW, fw::ID_FILE_OPEN, fw::ID_FILE_SAVE, ID_REPORT_PRINT, 0,
                                       ID_APPLY_NORM, ID_SELECT_MATERIAL, ID_VIEW_NORM_EDITOR, 0,
                                       ID_VIEW_TREE, ID_SAME_SCREEN_FEE, ID_SAME_SCREEN_MATERIAL, 0,
                                       ID_TABS_VERTICAL, ID_TABS_HORIZONTAL, ID_TABS_MERGE};
    auto commands = [&] {
        std::vector<int> ids;
        for (QAction* a : app->frame()->commandBars().toolBar(bar)->actions()) ids.push_back(fw::CommandBars::commandOf(a));
        return ids;
    };
    EXPECT_EQ(commands(), expected);

    app.reset();
    fw::test::flushDeletes();
    ClearSystemData();
    startAt1280(1);
    EXPECT_EQ(commands(), expected);
}

// 另存为 in a budget brought back to the front of its group: its tab, the root of its tree
// and its button on the switch bar name the new file at once, drawn.
TEST_F(OnScreen, ABudgetSavedUnderAnotherNameShowsTheNameAtOnce) {
    startAt1280(2);
    fw::TabWorkspace* tabs = app->frame()->tabClient();
    clickToolButton(ID_TABS_VERTICAL);
    ASSERT_EQ(tabs->groupAreas().size(), 2);
    QMdiArea* left = tabs->groupAreas()[0];
    QMdiSubWindow* saved = left->subWindowList().front();
    auto* window = qobject_cast<CChildFrame*>(saved->widget());
    ASSERT_NE(window, nullptr);
    QMdiSubWindow* other = tabs->groupAreas()[1]->subWindowList().front();
    const QString otherTitle = other->windowTitle();
    clickTab(tabs->groupAreas()[1], 0);
    clickTab(left, 0);

    const QString path = dir.filePath(QStringLiteral("另存.lmo"));
    ui.answerFile(path);
    QTest::keyClick(app->frame()->windowHandle(), Qt::Key_F, Qt::AltModifier);
    QMenu* file = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (file = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }, 3000));
    QTest::keyClick(file->windowHandle(), Qt::Key_A);  // 另存为(&A)
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(path); })) << ui.messages().join('\n').toStdString();
    fw::test::spinEventLoop(100);
    QTabBar* bar = left->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
    EXPECT_EQ(bar->tabText(0), QStringLiteral("另存.lmo"));
    EXPECT_EQ(QString::fromStdString(window->GetTreeView()->rootNode()->text()), QStringLiteral("另存.lmo"));
    SwitcherBar& switcher = app->frame()->switcherBar();
    QStringList captions;
    for (int i = 0; i < switcher.count(); ++i) captions.append(switcher.button(i)->caption());
    EXPECT_TRUE(captions.contains(QStringLiteral("另存.lmo"))) << captions.join(' ').toStdString();
    EXPECT_TRUE(left->updatesEnabled() && bar->updatesEnabled()) << "the group is not drawn";
    EXPECT_EQ(tabs->currentSubWindow(), saved);
    EXPECT_EQ(other->windowTitle(), otherTitle) << "the budget of the other group was saved";
    keepScreenshot(QStringLiteral("saved-as"));
}

TEST_F(OnScreen, ASaveNameWithDoubleQuotesIsRefusedAndNotCutToAnother) {
    // The file dialog itself (Qt's, which reads quotes as a list of names), typed into.
    fw::FileRequest request;
    request.title = QStringLiteral("另存为");
    request.filter = QStringLiteral("Lumo电力造价文件 (*.lmo)|*.lmo||");
    request.defaultSuffix = QStringLiteral("lmo");
    request.initialPath = dir.path();
    const QString quoted = QStringLiteral("my budget \"v2\" -x");
    QStringList refusals;
    QString kept;
    QTimer poll, pollRefusal;
    whenModalShows(poll, [](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; }, [&](QWidget* dialog) {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        whenModalShows(pollRefusal, [](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; },
                       [&](QWidget* box) {
                           refusals.append(static_cast<QMessageBox*>(box)->text());
                           QTest::keyClick(box, Qt::Key_Return);
                       });
        name->selectAll();
        QTest::keyClicks(name, quoted);
        QTest::keyClick(name, Qt::Key_Return);
        kept = name->text();
        // The person changes the name and saves.
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("my budget v2 -x"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    QString path;
    ASSERT_TRUE(screen.saveFileName(request, path));
    EXPECT_EQ(refusals, QStringList{QStringLiteral("文件名中不能有双引号（\"）。请另选一个文件名。")});
    EXPECT_EQ(kept, quoted) << "the dialog did not stay open with the name typed";
    EXPECT_EQ(path, QDir(dir.path()).filePath(QStringLiteral("my budget v2 -x.lmo")));
}

// Qt's file dialogs list no name that is not UTF-8 (a budget or a folder named in GBK bytes,
// as a zip from a Windows machine leaves it): the folder 打开 or 另存为 shows says which names
// it hides and how to rename them.
TEST_F(OnScreen, TheOpenDialogSaysWhichNamesItCannotList) {
    const RemovedAtEnd gbkName{dir.path().toStdString() + "/\xc9\xee\xdb\xda.lmo"};  // 深圳.lmo
    lumo::testing::writeFile(gbkName.name, "budget");
    fw::FileRequest request;
    request.filter = QStringLiteral("Lumo电力造价文件 (*.lmo)|*.lmo||");
    request.initialPath = dir.path();
    for (bool save : {false, true}) {
        // The notice comes as the dialog opens, before the person's first look at it: a
        // notice shown on the screen is acknowledged, and the dialog, once it is the window in
        // front, is cancelled.
        QStringList shown;
        QTimer person;
        actAsPerson(person, shown, [](QFileDialog* files) { files->reject(); });
        QString path;
        const qsizetype told = ui.messages().size();
        EXPECT_FALSE(save ? screen.saveFileName(request, path) : screen.openFileName(request, path));
        shown.append(ui.messages().mid(told));
        ASSERT_EQ(shown.size(), 1) << (save ? "另存为: " : "打开: ") << shown.join('\n').toStdString();
        for (const QString& part : {QStringLiteral("1个名字不是UTF-8编码"), QStringLiteral("\n    深圳.lmo"), QStringLiteral("convmv -f gbk -t utf8")})
            EXPECT_TRUE(shown[0].contains(part)) << shown[0].toStdString();
    }
}

// The notice follows the folder the dialog shows, however the person got there: the path of a
// folder typed into 文件名称 with Return tells its names as a double-click into it does, once.
TEST_F(OnScreen, TheOpenDialogSaysWhichNamesItCannotListInAFolderTypedIn) {
    const QString zip = dir.filePath(QStringLiteral("压缩包"));
    ASSERT_TRUE(QDir().mkpath(zip));
    const RemovedAtEnd gbkName{zip.toStdString() + "/\xc9\xee\xdb\xda.lmo"};  // 深圳.lmo
    lumo::testing::writeFile(gbkName.name, "budget");
    fw::FileRequest request;
    request.filter = QStringLiteral("Lumo电力造价文件 (*.lmo)|*.lmo||");
    request.initialPath = dir.path();  // which holds no such name
    QStringList shown;
    int typed = 0;
    QTimer person;
    actAsPerson(person, shown, [&](QFileDialog* files) {
        auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!name) return files->reject();
        // The folder typed in twice (the second time it is the folder shown), then 取消.
        if (typed < 2) {
            ++typed;
            name->setFocus();
            name->setText(zip);  // as typed (or pasted): the test's keys have no Chinese
            QTest::keyClick(name, Qt::Key_Return);
        } else if (QDir(files->directory()).absolutePath() == zip) {
            files->reject();
        }
    });
    QString path;
    EXPECT_FALSE(screen.openFileName(request, path));
    shown.append(ui.messages());
    ASSERT_EQ(shown.size(), 1) << shown.join('\n').toStdString();
    for (const QString& part : {QStringLiteral("[") + zip + QStringLiteral("]中有1个名字不是UTF-8编码"), QStringLiteral("\n    深圳.lmo")})
        EXPECT_TRUE(shown[0].contains(part)) << shown[0].toStdString();
}

// 打印 to a file whose name is a FIFO: the print dialog the program shows refuses the name
// before it opens it (the dialog's own open would wait for ever), with the warning of a failed
// save, and stays open. (Had the dialog opened the FIFO, it finds a reader here and asks
// whether to replace the file; the answer No keeps the test from waiting.)
TEST_F(OnScreen, ThePrintDialogRefusesAFifoAsItsOutputFile) {
    const QString fifo = dir.filePath(QStringLiteral("管道.pdf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    bool clicked = false;
    bool stayedOpen = false;
    QTimer person;
    QObject::connect(&person, &QTimer::timeout, [&] {
        QWidget* front = QApplication::activeModalWidget();
        if (!front || !front->isVisible()) return;
        if (auto* box = qobject_cast<QMessageBox*>(front)) {
            if (QAbstractButton* no = box->button(QMessageBox::No)) no->click();
            else box->reject();
            return;
        }
        auto* dialog = qobject_cast<QPrintDialog*>(front);
        if (!dialog) return;
        if (clicked) {
            stayedOpen = true;
            dialog->reject();
            return;
        }
        auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        if (!printers || !name || !buttons) return;
        printers->setCurrentIndex(printers->count() - 1);  // 打印到文件 is the last entry
        name->setText(fifo);
        clicked = true;
        // Clicked after this tick: a question the dialog asks then is answered by a later one.
        QMetaObject::invokeMethod(buttons->button(QDialogButtonBox::Ok), &QAbstractButton::click, Qt::QueuedConnection);
    });
    person.start(20);
    QPrinter printer;
    EXPECT_FALSE(screen.choosePrinter(printer, fw::UiService::PrinterDialog::Print));
    ::close(reader);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("保存文件[%1]时发生错误: 目标不是普通文件。请另选一个文件名。\n文件没有保存。").arg(fifo)});
}

TEST_F(OnScreen, CustomiseOpensFromTheMenuAfterEveryChangedLayout) {
    startAt1280(1);
    fw::UiScope real(screen);
    QWidget* frame = app->frame();
    // 查看 -> 自定义 by the menu's keys, or by clicks on the menu bar and the item.
    auto openedMenu = [] {
        QMenu* menu = nullptr;
        waitUntil([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }, 3000);
        return menu;
    };
    auto openByKeys = [&] {
        QTest::keyClick(frame->windowHandle(), Qt::Key_V, Qt::AltModifier);
        // 自定义 is the menu's last item: Up from the top reaches it.
        if (QMenu* view = openedMenu()) {
            QTest::keyClick(view->windowHandle(), Qt::Key_Up);
            QTest::keyClick(view->windowHandle(), Qt::Key_Return);
        }
    };
    auto openByMouse = [&] {
        QMenuBar* bar = app->frame()->menuBar();
        for (QAction* a : bar->actions())
            if (a->text().startsWith(QStringLiteral("查看"))) clickOn(bar, bar->actionGeometry(a).center());
        QMenu* view = openedMenu();
        QAction* customise = app->frame()->commandBars().action(ID_CUSTOMIZE);
        if (view && view->actions().contains(customise)) clickOn(view, view->actionGeometry(customise).center());
    };
    // The layout changes each time: by 重置, or by 删除 of the first item of 维护工具栏.
    struct Round {
        const char* how;
        bool byKeys;
        bool reset;
    };
    const Round rounds[] = {{"keys, 重置", true, true},     {"keys, 删除", true, false}, {"mouse, 重置", false, true},
                            {"mouse, 删除", false, false}, {"keys, 重置", true, true}};
    auto maintenanceItems = [&] { return app->frame()->commandBars().toolBar(res::kMaintenanceToolbarId)->actions().size(); };
    for (const Round& round : rounds) {
        SCOPED_TRACE(round.how);
        // Without a window manager nothing gives the frame the focus back after a dialog.
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        bool shown = false;
        QTimer poll;
        whenModalShows(poll, [](QWidget* w) { return qobject_cast<CustomizeDlg*>(w) != nullptr; }, [&](QWidget* shownDialog) {
            auto* dialog = static_cast<CustomizeDlg*>(shownDialog);
            shown = true;
            if (round.reset) {
                clickOn(dialog->control(IDC_TOOLBAR_RESET));
            } else {
                dialog->findChild<QTabWidget*>()->setCurrentIndex(1);  // 命令
                QTreeWidget* tree = dialog->barTree();
                QTreeWidgetItem* first = dialog->treeItem(res::kMaintenanceToolbarId, {0});
                tree->scrollToItem(first);
                fw::test::spinEventLoop(50);
                clickOn(tree->viewport(), tree->visualItemRect(first).center());
                clickOn(dialog->control(IDC_CUSTOMIZE_REMOVE));
            }
            clickOn(dialog->control(fw::IDOK));
        });
        const qsizetype before = maintenanceItems();
        if (round.byKeys)
            openByKeys();
        else
            openByMouse();
        ASSERT_TRUE(waitUntil([&] { return shown && !QApplication::activeModalWidget(); }, 5000)) << "自定义 did not open";
        if (!round.reset) {
            EXPECT_EQ(maintenanceItems(), before - 1);
        }
    }
}

// A file name longer than its button on the switch bar is cut there; the pointer resting on
// the button shows the whole path as its tip.
TEST_F(OnScreen, ASwitchBarButtonThatCutsItsNameShowsTheWholePathAsItsTip) {
    const QString copy = sampleCopy(QStringLiteral("35kV示例线路工程（第二版）送审稿.lmo"));
    ASSERT_FALSE(copy.isEmpty());
    start({copy});
    app->frame()->setGeometry(0, 0, 1280, 760);
    ASSERT_TRUE(waitUntil([&] { return app->frame()->isVisible() && app->frame()->switcherBar().count() == 1; }));
    fw::test::spinEventLoop(200);
    SwitcherButton* button = app->frame()->switcherBar().button(0);
    EXPECT_EQ(button->caption(), QFileInfo(copy).fileName());
    ASSERT_GT(button->fontMetrics().horizontalAdvance(button->caption()), button->width() - 24) << "the name is not cut";
    QWidget* top = app->frame();
    const QPoint centre = button->mapTo(top, button->rect().center());
    QTest::mouseMove(top->windowHandle(), centre - QPoint(10, 0));
    QTest::mouseMove(top->windowHandle(), centre);
    ASSERT_TRUE(waitUntil([] { return QToolTip::isVisible(); }, 5000)) << "no tip";
    EXPECT_EQ(QToolTip::text(), copy);
    keepScreenshot(QStringLiteral("switch-bar-tip"));
}

// On a desktop whose opener, xdg-open, finds no program for a web page (it ends with "no
// method available", code 3, where no browser is installed), 帮助 -> 操作手册 says so and
// names the manual's file. Where it ends with another error (4: the browser it started
// failed, possibly long after the page was read) nothing is said.
TEST_F(OnScreen, TheManualSaysWhereItIsWhenNoProgramOpensIt) {
    QTemporaryDir bin;
    const QString code = bin.filePath(QStringLiteral("code"));
    const QString pid = bin.filePath(QStringLiteral("pid"));
    QFile opener(bin.filePath(QStringLiteral("xdg-open")));
    ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
    opener.write(QStringLiteral("#!/bin/sh\necho $$ > '%1'\necho \"xdg-open: failed for '$1'\" >&2\nexit $(cat '%2')\n")
                     .arg(pid, code)
                     .toUtf8());
    opener.close();
    opener.setPermissions(opener.permissions() | QFileDevice::ExeOwner);
    struct Path {
        QByteArray before = qgetenv("PATH");
        ~Path() { qputenv("PATH", before); }
    } path;
    qputenv("PATH", bin.path().toLocal8Bit() + ':' + path.before);

    startAt1280(1);
    fw::UiScope real(screen);
    // The program's own notice that it has heard an opener's end: the handler of the end,
    // which decides whether to speak, lets go of the opener's process when it is done.
    struct EndsHeard : QObject {
        int count = 0;
        EndsHeard() { qApp->installEventFilter(this); }
        ~EndsHeard() override { qApp->removeEventFilter(this); }
        bool eventFilter(QObject* object, QEvent* event) override {
            if (event->type() == QEvent::DeferredDelete && qobject_cast<QProcess*>(object)) ++count;
            return false;
        }
    } heard;
    QString said;
    QTimer poll;
    // Every message is taken down and answered.
    whenModalShows(poll, [](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; }, [&](QWidget* shown) {
        said = static_cast<QMessageBox*>(shown)->text();
        keepScreenshot(QStringLiteral("manual-not-opened"));
        clickOn(static_cast<QMessageBox*>(shown)->button(QMessageBox::Ok));
        poll.start();
    });
    // 帮助 -> 操作手册 with the opener ending with `exitCode`; true once it has ended.
    const auto openManual = [&](int exitCode) {
        QFile::remove(pid);
        QFile codeFile(code);
        if (!codeFile.open(QIODevice::WriteOnly)) return false;
        codeFile.write(QByteArray::number(exitCode));
        codeFile.close();
        QMenuBar* bar = app->frame()->menuBar();
        for (QAction* a : bar->actions())
            if (a->text().startsWith(QStringLiteral("帮助"))) clickOn(bar, bar->actionGeometry(a).center());
        QMenu* help = nullptr;
        if (!waitUntil([&] { return (help = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }, 3000))
            return false;
        QAction* manual = app->frame()->commandBars().action(ID_HELP_MANUAL);
        if (!help->actions().contains(manual)) return false;
        clickOn(help, help->actionGeometry(manual).center());
        // The opener has ended once the program has taken its end (its process is gone).
        QString process;
        return waitUntil([&] {
            QFile file(pid);
            if (process.isEmpty() && file.open(QIODevice::ReadOnly)) process = QString::fromLatin1(file.readAll()).trimmed();
            return !process.isEmpty() && !QFileInfo::exists(QStringLiteral("/proc/") + process);
        });
    };
    ASSERT_TRUE(openManual(4));
    // Silence is looked for once the program has heard the end, however long that took.
    ASSERT_TRUE(waitUntil([&] { return heard.count == 1; })) << "the opener's end was not heard";
    QCoreApplication::processEvents();
    EXPECT_TRUE(said.isEmpty()) << said.toStdString();

    ASSERT_TRUE(openManual(3));
    ASSERT_TRUE(waitUntil([&] { return !said.isEmpty(); })) << "nothing said";
    EXPECT_TRUE(said.startsWith(QStringLiteral("没有能打开操作手册的程序"))) << said.toStdString();
    const QString file = QFileInfo(QString::fromStdString(appPath("manual/index.html"))).absoluteFilePath();
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(file))) << said.toStdString();
}

TEST_F(OnScreen, TheLockPanesShowTheKeyboardsLamps) {
    Display* display = x11Display();
    ASSERT_NE(display, nullptr);
    startAt1280(0);
    const unsigned numLock = XkbKeysymToModifiers(display, XK_Num_Lock);
    auto lock = [&](unsigned mask, bool on) {
        XkbLockModifiers(display, XkbUseCoreKbd, mask, on ? mask : 0);
        XSync(display, False);
    };
    auto panes = [&] {
        app->frame()->updateCommandUi();
        QStringList texts;
        for (QLabel* label : app->frame()->statusBar()->findChildren<QLabel*>())
            if (!label->text().isEmpty()) texts.append(label->text());
        return texts;
    };
    lock(LockMask | numLock, false);
    ASSERT_TRUE(fw::keyboardLocks().has_value()) << "the X server reports its lamps";
    EXPECT_TRUE(panes().isEmpty());
    lock(LockMask, true);
    EXPECT_TRUE(waitUntil([&] { return panes() == QStringList{QStringLiteral("大写")}; })) << panes().join(' ').toStdString();
    lock(numLock, true);
    EXPECT_TRUE(waitUntil([&] { return panes() == (QStringList{QStringLiteral("大写"), QStringLiteral("数字")}); }));
    keepScreenshot(QStringLiteral("lock-panes"));
    lock(LockMask | numLock, false);
    EXPECT_TRUE(waitUntil([&] { return panes().isEmpty(); }));
}

TEST_F(OnScreen, TheNotesFontDialogStartsFromAndAppliesTheTextColour) {
    fw::UiScope real(screen);
    CFormatRichEdit edit;
    edit.setPlainText(QStringLiteral("说明"));
    edit.resize(300, 200);
    edit.show();
    edit.selectAll();
    CharFormatRecord blue;
    blue.mask = CFM_COLOR;
    blue.colour = 0x0000FF;
    edit.applyCharFormat(blue);
    QColor offered;
    QTimer poll;
    whenModalShows(poll, [&](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), QLatin1String(fw::kFontDialogName));
        auto* colours = dialog->findChild<QComboBox*>(QLatin1String(fw::kFontColourBoxName));
        ASSERT_NE(colours, nullptr);
        EXPECT_TRUE(colours->isVisible());
        offered = colours->currentData().value<QColor>();
        keepScreenshot(QStringLiteral("font-dialog"));
        colours->setCurrentIndex(colours->findText(QStringLiteral("红色")));
        dialog->findChild<QDialogButtonBox*>()->buttons().front()->click();  // 确定
    });
    edit.runMenuCommand(ID_FORMAT_FONT);
    EXPECT_EQ(offered, QColor(0x00, 0x00, 0xFF));
    EXPECT_EQ(edit.selectionCharFormat().colour, 0xFF0000u);
}

// The font dialog of the notes (with the text colour) and of the report designer: with the
// keyboard in the font chooser, Escape cancels the whole dialog and Enter is its 确定.
TEST_F(OnScreen, EscapeAndEnterInTheFontChooserEndTheWholeFontDialog) {
    fw::UiScope real(screen);
    QWidget owner;
    owner.resize(300, 200);
    owner.show();
    struct Case {
        const char* name;
        bool withColour;
        Qt::Key key;
        bool chosen;
    };
    const Case cases[] = {{"the notes' dialog, Escape", true, Qt::Key_Escape, false},
                          {"the designer's dialog, Escape", false, Qt::Key_Escape, false},
                          {"the notes' dialog, Enter", true, Qt::Key_Return, true},
                          {"the designer's dialog, Enter", false, Qt::Key_Return, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool ended = false;
        QString picked;
        QTimer poll;
        const auto isFontDialog = [](QWidget* w) { return w->objectName() == QLatin1String(fw::kFontDialogName); };
        whenModalShows(poll, isFontDialog, [&](QWidget* dialog) {
            dialog->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
            // A click on the second family of the chooser's list, then the key.
            QListView* families = nullptr;
            for (QListView* list : dialog->findChildren<QListView*>())
                if (!families && list->isVisible() && list->model()->rowCount() > 1) families = list;
            ASSERT_NE(families, nullptr);
            const QModelIndex second = families->model()->index(1, 0);
            clickOn(families->viewport(), families->visualRect(second).center());
            EXPECT_EQ(QApplication::focusWidget(), families);
            picked = second.data().toString();
            QTest::keyClick(dialog->windowHandle(), c.key);
            ended = waitUntil([&] { return !dialog->isVisible(); }, 2000);
            if (!ended) static_cast<QDialog*>(dialog)->reject();
        });
        QFont font(QStringLiteral("DejaVu Sans"), 12);
        QColor colour(Qt::blue);
        const bool chosen = c.withColour ? fw::ui().chooseFont(font, colour, &owner) : fw::ui().chooseFont(font, &owner);
        EXPECT_TRUE(ended) << "the dialog stayed open";
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_EQ(font.family(), c.chosen ? picked : QStringLiteral("DejaVu Sans"));
    }
}

}  // namespace
}  // namespace lumo::shell::test
