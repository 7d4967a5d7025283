#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPdfWriter>
#include <QToolBar>

#include "fw/CommandBars.h"
#include "fw/CommandIds.h"
#include "fw/DocumentWindow.h"
#include "fw/Printing.h"
#include "model/SettingsFile.h"
#include "res/CommandIds.h"
#include "shell/FrameDialogs.h"
#include "shell/LinkStatic.h"
#include "shell/MainFrame.h"
#include "shell/ShellIds.h"
#include "shell/SwitcherBar.h"
#include "shell/Themes.h"
#include "shell/VordView.h"
#include "shell/tests/ShellTestSupport.h"

namespace lumo::shell::test {
namespace {

// Nothing on this desktop opens links.
class NoLinkHandler : public fw::ScriptedUiService {
protected:
    bool doOpenUrl(const QUrl& url) override {
        fw::ScriptedUiService::doOpenUrl(url);
        return false;
    }
};

class MainFrameTest : public StartedProgram {
protected:
    void storeUserTheme(const char* name) {
        QDir().mkpath(userFile(QStringLiteral("sysdata")));
        WriteSettingsValue(userFile(QStringLiteral("sysdata/sysset.dat")).toStdString(), "interface", "main", name);
    }
    bool checked(int id) {
        app->frame()->updateCommandUi();
        return app->frame()->commandBars().action(id)->isChecked();
    }
};

TEST_F(MainFrameTest, TheStoredThemeIsAppliedAndAChoiceIsStoredAtOnce) {
    storeUserTheme("Office2003");
    start();
    EXPECT_EQ(app->frame()->theme(), kThemeOffice2003);
    EXPECT_TRUE(checked(ID_THEME_OFFICE2003));
    EXPECT_FALSE(checked(ID_THEME_OFFICEXP));

    app->frame()->executeCommand(ID_THEME_OFFICE2000);
    EXPECT_EQ(app->frame()->theme(), kThemeOffice2000);
    EXPECT_TRUE(checked(ID_THEME_OFFICE2000));
    EXPECT_EQ(readStoredThemeName(), "Office2000");
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(0xD4, 0xD0, 0xC8));
}

TEST_F(MainFrameTest, AnUnknownThemeNameKeepsTheInitialThemeAndWritesNothing) {
    storeUserTheme("Luna");
    const QByteArray before = [&] {
        QFile f(userFile(QStringLiteral("sysdata/sysset.dat")));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    start();
    EXPECT_EQ(app->frame()->theme(), kInitialTheme);
    QFile after(userFile(QStringLiteral("sysdata/sysset.dat")));
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
}

TEST_F(MainFrameTest, HelpCommandsSayWhenNothingCanBeOpened) {
    NoLinkHandler noHandler;
    fw::UiScope noLinks(noHandler);
    start();
    app->frame()->executeCommand(ID_HELP_MANUAL);
    app->frame()->executeCommand(ID_HELP_HOME_PAGE);
    app->frame()->executeCommand(ID_HELP_MAIL);
    const QStringList messages = noHandler.messages();
    ASSERT_EQ(messages.size(), 3);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("找不到操作手册")));
    EXPECT_TRUE(messages[1].contains(QStringLiteral("https://")));
    EXPECT_TRUE(messages[2].contains(QStringLiteral("mailto:")));

    // The About box's links: a failure says why and leaves the link unvisited.
    noHandler.answerDialog([](fw::DialogBase& d) {
        auto* link = static_cast<CAboutDlg&>(d).link(IDC_LINK_WEB);
        EXPECT_FALSE(link->GotoURL());
        EXPECT_FALSE(link->isVisited());
        return fw::IDOK;
    });
    app->frame()->executeCommand(fw::ID_APP_ABOUT);
    EXPECT_TRUE(noHandler.messages().back().startsWith(QStringLiteral("Unable to open hyperlink:")));
}

TEST_F(MainFrameTest, AnOpenedLinkIsVisitedAndHandedOverAsAUrl) {
    start();
    ui.answerDialog([](fw::DialogBase& d) {
        auto* link = static_cast<CAboutDlg&>(d).link(IDC_LINK_MAIL);
        EXPECT_TRUE(link->GotoURL());
        EXPECT_TRUE(link->isVisited());
        EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(CLinkStatic::kVisitedColour));
        return fw::IDOK;
    });
    app->frame()->executeCommand(fw::ID_APP_ABOUT);
    EXPECT_TRUE(ui.shown.back().kind == fw::ScriptedUiService::Kind::Link);
    EXPECT_TRUE(ui.shown.back().text.startsWith(QStringLiteral("mailto:")));
}

TEST_F(MainFrameTest, CustomisationHidesAToolbarAndResetShowsItAgain) {
    start();
    QToolBar* maintenance = app->frame()->toolBars().at(1);
    ui.answerDialog([](fw::DialogBase& d) {
        d.controlAs<QCheckBox>(IDC_TOOLBAR_FIRST + 1)->setChecked(false);
        d.clickButton(fw::IDOK);
        return d.endResult();
    });
    app->frame()->executeCommand(ID_CUSTOMIZE);
    EXPECT_TRUE(maintenance->isHidden());
    ui.answerDialog([](fw::DialogBase& d) {
        d.clickButton(IDC_TOOLBAR_RESET);
        EXPECT_TRUE(d.controlAs<QCheckBox>(IDC_TOOLBAR_FIRST + 1)->isChecked());
        d.clickButton(fw::IDCANCEL);
        return d.endResult();
    });
    app->frame()->executeCommand(ID_CUSTOMIZE);
    EXPECT_FALSE(maintenance->isHidden());
}

TEST_F(MainFrameTest, TheSwitchBarFollowsTheActiveWindow) {
    start();
    for (int i = 0; i < 2; ++i) {
        ui.answerDialog([](fw::DialogBase& d) {
            d.clickButton(fw::IDOK);
            return d.endResult();
        });
        app->frame()->executeCommand(fw::ID_FILE_NEW);
    }
    SwitcherBar& bar = app->frame()->switcherBar();
    ASSERT_EQ(bar.count(), 2);
    EXPECT_EQ(bar.layout().active(), 1);
    bar.activate(0);
    EXPECT_EQ(app->frame()->activeDocumentWindow(), bar.button(0)->window());
    EXPECT_EQ(bar.button(0)->state(), SwitcherButton::Active);
    EXPECT_EQ(bar.button(1)->state(), SwitcherButton::Normal);
    // A tab chosen another way moves the pressed button too.
    app->frame()->mdiArea()->setActiveSubWindow(bar.button(1)->window()->subWindow());
    EXPECT_EQ(bar.layout().active(), 1);
    EXPECT_EQ(bar.button(1)->state(), SwitcherButton::Active);
}

TEST_F(MainFrameTest, ThePrintViewPrintsOnePageToPdf) {
    CVordView view;
    const QString pdf = dir.filePath("form.pdf");
    {
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        fw::PrintInfo info;
        ASSERT_TRUE(view.onPreparePrinting(info));  // a known length: one page
        EXPECT_EQ(info.maxPage, 1);
        EXPECT_EQ(fw::renderPages(view, writer, info), 1);
    }
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_EQ(bytes.count("/Type /Page\n"), 1) << "one page object";
}

}  // namespace
}  // namespace lumo::shell::test
