// Leaving the program after 自定义, tab groups, the report designer and the report
// generator's preview, with two budget windows open: the program ends as main() ends it,
// and nothing it made is destroyed twice on the way out. The sanitizer build stops at a
// second destruction; in any build Qt's "shared QObject was deleted directly" fails the
// test, which Qt 6 prints only when a destructor runs over an object's freed remains.
//
// 自定义 run from its own menu is the path that once led there: the new layout deleted the
// menu while its item's command was still running, Qt then let go of the item a second time
// from inside the deleted menu, and the item's guard (what a QPointer to it reads) was freed
// while the item lived on. At the program's end the item's destructor read that freed guard
// and, in the optimised build, took what glibc had left in it for a strong reference: hence
// the message. What happens to freed memory differs from build to build, so the test looks
// at the cause: the menu that chose 自定义 must still be there when the key press that chose
// it returns, and go after it.
#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include "app/ProgramParts.h"
#include "fw/CommandBars.h"
#include "fw/CommandIds.h"
#include "fw/TabWorkspace.h"
#include "report/ReportCommandIds.h"
#include "report/ReportDesignerDialog.h"
#include "report/ReportDetailDlg.h"
#include "report/ReportPrintDlg.h"
#include "res/CommandIds.h"
#include "res/Resources.h"
#include "shell/FrameDialogs.h"
#include "shell/tests/ShellTestSupport.h"

namespace lumo {
namespace {

QStringList& messages() {
    static QStringList seen;
    return seen;
}
QtMessageHandler g_previous = nullptr;
void keepMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    messages().append(text);
    if (g_previous) g_previous(type, context, text);
}

class ProgramEnd : public shell::test::SampleBudgetWindow {
protected:
    void SetUp() override {
        messages().clear();
        g_previous = qInstallMessageHandler(keepMessage);
        openSample([] { app::registerProgramParts(); });
    }
    void TearDown() override {
        SampleBudgetWindow::TearDown();
        qInstallMessageHandler(g_previous);
    }
    // A command of the frame's menu bar, run as a click in its menu does it: from inside the
    // open menu, which `chosenIn` follows.
    void runFromMenu(int id, QPointer<QMenu>* chosenIn = nullptr) {
        QAction* command = app->frame()->commandBars().action(id);
        QMenu* menu = nullptr;
        for (QAction* a : app->frame()->menuBar()->actions())
            if (a->menu() && a->menu()->actions().contains(command)) menu = a->menu();
        ASSERT_NE(menu, nullptr) << id;
        if (chosenIn) *chosenIn = menu;
        app->frame()->updateCommandUi();
        menu->popup(app->frame()->mapToGlobal(QPoint(20, 20)));
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
        menu->setActiveAction(command);
        QTest::keyPress(menu, Qt::Key_Return);
    }
};

TEST_F(ProgramEnd, AfterCustomisingTabGroupsAndTheReportWindowsTheProgramEndsCleanly) {
    const QString second = sampleCopy(QStringLiteral("第二.lmo"));
    ASSERT_FALSE(second.isEmpty());
    app->openDocumentFile(second);
    ASSERT_EQ(app->frame()->documentWindows().size(), 2u);

    // 自定义 from its menu: 新建 leaves the standard toolbar, and the menus are built
    // anew while the one that ran the command is still open.
    bool customised = false;
    ui.answerDialog([&](fw::DialogBase& d) {
        auto& dialog = static_cast<shell::CustomizeDlg&>(d);
        customised = dialog.removeBarItem(res::kStandardToolbarId, {0});
        d.clickButton(fw::IDOK);
        return d.endResult();
    });
    QPointer<QMenu> chosenIn;
    runFromMenu(ID_CUSTOMIZE, &chosenIn);
    ASSERT_TRUE(customised);
    // The new layout replaced the menus, the one that chose 自定义 among them.
    EXPECT_FALSE(chosenIn.isNull()) << "the menu was deleted while it handled the key that chose 自定义";
    fw::test::flushDeletes();
    EXPECT_TRUE(chosenIn.isNull()) << "the replaced menu was kept";
    EXPECT_NE(fw::CommandBars::commandOf(app->frame()->commandBars().toolBar(res::kStandardToolbarId)->actions().front()),
              fw::ID_FILE_NEW);

    // Tab groups: side by side, merged, one above the other.
    fw::TabWorkspace* tabs = app->frame()->tabClient();
    app->frame()->executeCommand(ID_TABS_VERTICAL);
    ASSERT_EQ(tabs->groupAreas().size(), 2);
    app->frame()->executeCommand(ID_TABS_MERGE);
    ASSERT_EQ(tabs->groupAreas().size(), 1);
    app->frame()->executeCommand(ID_TABS_HORIZONTAL);
    ASSERT_EQ(tabs->groupAreas().size(), 2);

    // 打印报表: a report chosen, a text box added in the designer and kept.
    bool designed = false;
    ui.answerDialog([&](fw::DialogBase& d) {
        auto& print = dynamic_cast<report::ReportPrintDlg&>(d);
        emit print.reportList()->itemDoubleClicked(print.reportList()->item(1));
        ui.answerDialog([&](fw::DialogBase& designer) {
            designed = dynamic_cast<report::ReportDesignerDialog*>(&designer) != nullptr;
            designer.clickButton(report::ID_DESIGNER_ADD_TEXT);
            designer.clickButton(fw::IDOK);
            return designer.endResult();
        });
        print.clickButton(report::ReportPrintDlg::kDesigner);
        print.clickButton(fw::IDCANCEL);
        return print.endResult();
    });
    app->frame()->executeCommand(ID_REPORT_PRINT);
    ASSERT_TRUE(designed);

    // 报表生成器: a new layout previewed beside the editor, left open when the editor goes.
    bool previewed = false;
    ui.answerDialog([&](fw::DialogBase& d) {
        auto& generator = dynamic_cast<report::ReportDetailDlg&>(d);
        generator.onNewFile();
        generator.onPreviewBeside();
        previewed = generator.besidePreview() != nullptr;
        return fw::IDCANCEL;
    });
    app->frame()->executeCommand(ID_REPORT_GENERATOR);
    ASSERT_TRUE(previewed);

    // 退出, the budgets left unsaved; then what main() does after its event loop.
    for (int i = 0; i < 2; ++i) ui.answer(fw::IDNO);
    app->frame()->executeCommand(fw::ID_APP_EXIT);
    fw::test::flushDeletes();
    EXPECT_TRUE(app->frame()->documentWindows().empty());
    app.reset();
    fw::test::flushDeletes();
    for (const QString& text : messages()) EXPECT_FALSE(text.contains(QStringLiteral("deleted directly"))) << text.toStdString();
}

}  // namespace
}  // namespace lumo
