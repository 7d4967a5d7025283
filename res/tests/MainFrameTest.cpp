#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

#include <functional>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "fw/Application.h"
#include "fw/CommandBars.h"
#include "fw/CommandIds.h"
#include "fw/MainFrameBase.h"
#include "fw/ScriptedUiService.h"
#include "fw/tests/QtTestEnvironment.h"
#include "model/VordDoc.h"  // the document's own command ids must not clash with the list's
#include "res/CommandIds.h"
#include "res/Resources.h"

namespace lumo::res {
namespace {

// Every command id of a menu table.
void collect(const fw::MenuTable& table, std::set<int>& ids) {
    for (const fw::MenuItem& item : table) {
        if (item.id) ids.insert(item.id);
        collect(item.items, ids);
    }
}

class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<fw::Application>(
            QStringLiteral("LUMO"), 4, std::make_unique<QSettings>(dir.filePath("p.ini"), QSettings::IniFormat));
        frame = std::make_unique<fw::MainFrameBase>();
        loadMainFrame(*frame);
        app->setMainFrame(frame.get());
        frame->showMaximized();
    }
    void TearDown() override {
        frame.reset();
        app.reset();
        fw::test::flushDeletes();
    }
    QTemporaryDir dir;
    fw::ScriptedUiService ui;
    fw::UiScope scope{ui};
    std::unique_ptr<fw::Application> app;
    std::unique_ptr<fw::MainFrameBase> frame;
};

TEST_F(MainFrameTest, TheFrameShowsItsTitleMenusToolbarsAndIndicators) {
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("LUMO2006电力造价"));
    QStringList menus;
    for (QAction* a : frame->menuBar()->actions()) menus.append(a->text());
    EXPECT_EQ(menus, (QStringList{"文件(&F)", "查看(&V)", "帮助(&H)"}));

    const QList<QToolBar*> bars = frame->findChildren<QToolBar*>();
    ASSERT_EQ(bars.size(), 2);
    EXPECT_EQ(bars[0]->windowTitle(), QStringLiteral("常用工具栏"));
    EXPECT_EQ(bars[1]->windowTitle(), QStringLiteral("维护工具栏"));
    EXPECT_EQ(bars[1]->actions().size(), 17);  // 14 commands and 3 separators
    EXPECT_EQ(frame->commandBars().action(fw::ID_FILE_NEW)->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    EXPECT_EQ(frame->statusBar()->findChildren<QLabel*>().size(), 3);
}

TEST_F(MainFrameTest, CommandsWithoutAHandlerAreDisabled) {
    std::set<int> ids;
    collect(mainMenu(), ids);
    collect(documentMenu(), ids);
    for (int id : standardToolbar().ids) ids.insert(id);
    for (int id : maintenanceToolbar().ids) ids.insert(id);
    ids.erase(0);
    frame->updateCommandUi();
    for (int id : ids) {
        const bool handled = id == fw::ID_APP_EXIT;  // the framework's own; the rest come with the shell
        EXPECT_EQ(frame->router().query(id).isEnabled(), handled) << id;
    }
    EXPECT_FALSE(frame->commandBars().action(ID_CALCULATE)->isEnabled());
    EXPECT_TRUE(frame->commandBars().action(fw::ID_APP_EXIT)->isEnabled());
    // The indicators show nothing while no handler enables them.
    for (QLabel* label : frame->statusBar()->findChildren<QLabel*>()) EXPECT_TRUE(label->text().isEmpty());
}

// The keyboard reaches an item of these menus by its access key, which stays with the item
// whatever is disabled (the arrow keys pass over disabled items, so counting them does not
// reach the same item twice). Every item, a sub-menu's too, has a key of its own in its menu.
TEST_F(MainFrameTest, EveryItemOfTheViewRecordAndReportMenusHasItsOwnAccessKey) {
    std::function<void(QMenu*, const QString&)> walk = [&](QMenu* menu, const QString& path) {
        std::map<QKeySequence, QString> taken;
        int items = 0;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator()) continue;
            ++items;
            const QString where = path + " > " + a->text();
            const QKeySequence key = QKeySequence::mnemonic(a->text());
            EXPECT_FALSE(key.isEmpty()) << where.toStdString() << " has no access key";
            if (!key.isEmpty()) {
                const auto [at, fresh] = taken.emplace(key, a->text());
                EXPECT_TRUE(fresh) << where.toStdString() << " shares its key with " << at->second.toStdString();
            }
            if (a->menu()) walk(a->menu(), where);
        }
        EXPECT_GT(items, 0) << path.toStdString();
    };
    const QStringList wanted = {QStringLiteral("查看(&V)"), QStringLiteral("记录(&R)"), QStringLiteral("报表(&P)")};
    for (const fw::MenuTable* table : {&mainMenu(), &documentMenu()}) {
        frame->commandBars().showMenus(table);
        int found = 0;
        for (QAction* a : frame->menuBar()->actions())
            if (wanted.contains(a->text())) {
                ++found;
                walk(a->menu(), a->text());
            }
        EXPECT_EQ(found, table == &mainMenu() ? 1 : 3);
    }
}

TEST_F(MainFrameTest, ExitEndsTheEventLoop) {
    QTimer::singleShot(0, frame.get(), [this] { frame->commandBars().action(fw::ID_APP_EXIT)->trigger(); });
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(1); });  // a guard
    frame->updateCommandUi();
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(frame->isVisible());
}

}  // namespace
}  // namespace lumo::res
