/*
 * Checks that menus and toolbars show what the update handlers of the active view report.
 * StatefulView holds the state, and its update handlers turn it into ticks, radio marks, texts and
 * enabling. openDocument() opens a document with such a view; a menu is then refreshed by emitting
 * aboutToShow, a toolbar by updateCommandUi(). Further tests cover the exchange of the menu bar
 * and the list of recent files.
 */
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <gtest/gtest.h>

#include "fw/CommandBars.h"
#include "fw/CommandIds.h"
#include "fw/StringTable.h"
#include "fw/tests/Toys.h"

namespace fw::test {
namespace {

constexpr int kToggle = 32804;
constexpr int kTheme = 32877;
constexpr int kCounter = 32774;
constexpr int kNobody = 32845;

// A view whose update handlers set each kind of state.
class StatefulView : public WithCommands<StatefulView, CountingView> {
public:
    // Both the tick of kToggle and the enabling of kTheme hang on this flag, so one click on the
    // toggle changes two items.
    bool on = true;
    int runs = 0;
    void toggle() { on = !on; }
    void updateToggle(CommandState& s) { s.setCheck(on ? 1 : 0); }
    void theme() {}
    void updateTheme(CommandState& s) {
        s.enable(on);
        s.setRadio(true);
    }
    void count() { ++runs; }
    void updateCount(CommandState& s) { s.setText("计算 " + std::to_string(runs)); }
    static const CommandTable& commands() {
        static const CommandTable t = handlers()
                                          .on(kToggle, &StatefulView::toggle)
                                          .onUpdate(kToggle, &StatefulView::updateToggle)
                                          .on(kTheme, &StatefulView::theme)
                                          .onUpdate(kTheme, &StatefulView::updateTheme)
                                          .on(kCounter, &StatefulView::count)
                                          .onUpdate(kCounter, &StatefulView::updateCount);
        return t;
    }
};

const MenuTable kFrameMenu = {
    popup("文件(&F)", {{ID_FILE_NEW, "新建(&N)"}, {ID_FILE_MRU_FIRST, "最近文件"}, separator(), {ID_APP_EXIT, "退出(&X)"}}),
};
// No handler is listed for kNobody, so its item must come out disabled. The menu 界面方案 has to stay
// the second entry, because a test reaches it as actions()[1].
const MenuTable kDocumentMenu = {
    popup("查看(&V)", {{kToggle, "显示/隐藏目录"}, popup("界面方案", {{kTheme, "Office 2000"}}), {kCounter, "计算"}, {kNobody, "打印报表..."}}),
};
// The text before the line break is the status tip, the one after it the tool tip.
const StringTable kStrings = {{kToggle, "显示或隐藏目录\n显示/隐藏目录"}, {kCounter, "计算预算\n计算"}};

class CommandBarsTest : public FwTest {
protected:
    // The cast on the first view is valid because the template registered here makes StatefulView
    // objects. The document is opened from the front template, so a test must not register another
    // one before this call.
    StatefulView* openDocument() {
        frame().setStrings(&kStrings);
        frame().setDefaultMenu(&kFrameMenu);
        addTemplate<StatefulView>(&kDocumentMenu);
        DocumentBase* d = app().documentTemplates().front()->openDocumentFile(QString());
        return static_cast<StatefulView*>(d->views().front());
    }
    QMenu* menu(const QString& title) {
        for (QAction* a : frame().menuBar()->actions())
            if (a->text() == title) return a->menu();
        return nullptr;
    }
    // Looks at this menu's own entries only; an item of an inner menu needs that menu passed in,
    // as with kTheme.
    QAction* item(QMenu* m, int id) {
        for (QAction* a : m->actions())
            if (CommandBars::commandOf(a) == id) return a;
        return nullptr;
    }
};

TEST_F(CommandBarsTest, UpdateHandlersReachTheMenuItemsWhenTheMenuOpens) {
    StatefulView* view = openDocument();
    QMenu* viewMenu = menu(QStringLiteral("查看(&V)"));
    ASSERT_NE(viewMenu, nullptr);
    // Emitting the signal stands for opening the menu, without a popup on the screen.
    emit viewMenu->aboutToShow();

    QAction* toggle = item(viewMenu, kToggle);
    EXPECT_TRUE(toggle->isEnabled());
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_EQ(toggle->text(), QStringLiteral("显示/隐藏目录"));
    EXPECT_EQ(item(viewMenu, kCounter)->text(), QStringLiteral("计算 0"));
    EXPECT_FALSE(item(viewMenu, kNobody)->isEnabled()) << "nobody handles it";

    QMenu* themes = viewMenu->actions()[1]->menu();
    emit themes->aboutToShow();
    QAction* theme = item(themes, kTheme);
    EXPECT_TRUE(theme->isChecked());
    ASSERT_NE(theme->actionGroup(), nullptr);
    EXPECT_TRUE(theme->actionGroup()->isExclusive()) << "drawn with a radio mark";

    // Triggering an item runs the command; the next opening shows the new state.
    toggle->trigger();
    EXPECT_FALSE(view->on);
    emit viewMenu->aboutToShow();
    emit themes->aboutToShow();
    EXPECT_FALSE(toggle->isChecked());
    // An unticked item gives up being checkable as well, so it looks like a plain command until
    // the handler reports a tick again.
    EXPECT_FALSE(toggle->isCheckable());
    EXPECT_FALSE(theme->isEnabled());
}

TEST_F(CommandBarsTest, ToolbarButtonsShareTheActionAndFollowTheIdleUpdate) {
    StatefulView* view = openDocument();
    QToolBar* bar = frame().commandBars().addToolBar({"常用工具栏(&N)", {kCounter, 0, kToggle, kNobody}});
    // The 0 in the list becomes a separator with an action of its own, hence four actions and
    // kNobody at index 3.
    ASSERT_EQ(bar->actions().size(), 4);
    QAction* count = bar->actions()[0];
    EXPECT_EQ(count, frame().commandBars().action(kCounter));
    EXPECT_EQ(count->toolTip(), QStringLiteral("计算"));
    EXPECT_EQ(count->statusTip(), QStringLiteral("计算预算"));

    EXPECT_FALSE(count->isEnabled()) << "disabled until the first update";
    frame().updateCommandUi();
    count->trigger();
    count->trigger();
    EXPECT_EQ(view->runs, 2);
    frame().updateCommandUi();
    EXPECT_EQ(count->text(), QStringLiteral("计算 2"));
    EXPECT_FALSE(bar->actions()[3]->isEnabled());
}

TEST_F(CommandBarsTest, TheMenuBarFollowsTheActiveWindowsKind) {
    frame().setDefaultMenu(&kFrameMenu);
    EXPECT_NE(menu(QStringLiteral("文件(&F)")), nullptr);
    // The document's menu replaces the whole bar rather than adding to it, and closing the last
    // document brings the default back.
    openDocument();
    EXPECT_EQ(menu(QStringLiteral("文件(&F)")), nullptr);
    EXPECT_NE(menu(QStringLiteral("查看(&V)")), nullptr);
    for (DocumentBase* d : app().documents()) d->onCloseDocument();
    flushDeletes();
    EXPECT_NE(menu(QStringLiteral("文件(&F)")), nullptr);
}

TEST_F(CommandBarsTest, RecentFilesTakeThePlaceOfTheirEntry) {
    frame().setDefaultMenu(&kFrameMenu);
    QMenu* file = menu(QStringLiteral("文件(&F)"));
    emit file->aboutToShow();
    // No recent files: the entry's caption shows, disabled.
    const QList<QAction*> actions = file->actions();
    auto placeholder = std::find_if(actions.begin(), actions.end(),
                                    [](QAction* a) { return a->text() == QStringLiteral("最近文件"); });
    ASSERT_NE(placeholder, actions.end());
    EXPECT_TRUE((*placeholder)->isVisible());
    EXPECT_FALSE((*placeholder)->isEnabled());

    app().addToRecentFiles(path("a.lmo"));
    // The file added last is listed first, so b&c.lmo gets number 1 and a.lmo number 2.
    app().addToRecentFiles(path("b&c.lmo"));
    emit file->aboutToShow();
    QStringList texts;
    for (QAction* a : file->actions())
        if (a->isVisible() && !a->isSeparator()) texts.append(a->text());
    // These are 新建, the two files and 退出; the caption 最近文件 no longer shows.
    ASSERT_EQ(texts.size(), 4);
    EXPECT_TRUE(texts[1].startsWith(QStringLiteral("&1 "))) << texts[1].toStdString();
    EXPECT_TRUE(texts[1].endsWith(QStringLiteral("b&&c.lmo"))) << "an & in a name shows as itself";
    EXPECT_TRUE(texts[2].startsWith(QStringLiteral("&2 ")));
    // The first file takes over the id of the entry, so it is found by that id and is enabled now.
    EXPECT_TRUE(item(file, ID_FILE_MRU_FIRST)->isEnabled());
}

}  // namespace
}  // namespace fw::test
