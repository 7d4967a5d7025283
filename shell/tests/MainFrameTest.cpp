#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPdfWriter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <pwd.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>

#include "fw/CommandBars.h"
#include "fw/CommandIds.h"
#include "fw/DocumentWindow.h"
#include "fw/Printing.h"
#include "fw/TabWorkspace.h"
#include "model/SettingsFile.h"
#include "model/tests/OtherUser.h"
#include "res/CommandIds.h"
#include "res/Resources.h"
#include "shell/FocusFrameStyle.h"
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
    bool doOpenUrl(const QUrl& url, std::function<void()> failed) override {
        fw::ScriptedUiService::doOpenUrl(url, std::move(failed));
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
    bool enabled(int id) {
        app->frame()->updateCommandUi();
        return app->frame()->commandBars().action(id)->isEnabled();
    }
    // A new budget from the shipped template, in a tab of its own.
    fw::DocumentWindow* newBudget() {
        ui.answerDialog([](fw::DialogBase& d) {
            d.clickButton(fw::IDOK);
            return d.endResult();
        });
        app->frame()->executeCommand(fw::ID_FILE_NEW);
        return app->frame()->activeDocumentWindow();
    }
    // The program started again on the same profile and user's data folder.
    void restart() {
        app.reset();
        fw::test::flushDeletes();
        ClearSystemData();
        start();
    }
    // Runs 自定义 with a script that works its commands page; OK ends it.
    void customise(const std::function<void(CustomizeDlg&)>& work) {
        ui.answerDialog([work](fw::DialogBase& d) {
            work(static_cast<CustomizeDlg&>(d));
            d.clickButton(fw::IDOK);
            return d.endResult();
        });
        app->frame()->executeCommand(ID_CUSTOMIZE);
    }
    static int categoryNamed(const CustomizeDlg& dialog, const std::string& name) {
        for (std::size_t i = 0; i < dialog.categories().size(); ++i)
            if (dialog.categories()[i].name == name) return int(i);
        return -1;
    }
    static int entryOf(const CustomizeDlg& dialog, int category, int id) {
        const auto& items = dialog.categories().at(std::size_t(category)).items;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].id == id) return int(i);
        return -1;
    }
    std::vector<int> toolbarCommands(int id) {
        std::vector<int> ids;
        for (QAction* a : app->frame()->commandBars().toolBar(id)->actions()) ids.push_back(fw::CommandBars::commandOf(a));
        return ids;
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

// On every theme the push button and the drop-down list that have the keyboard are framed in
// the text colour, all round, where ones without the keyboard show their face.
TEST_F(MainFrameTest, TheControlWithTheKeyboardIsFramedOnEveryTheme) {
    struct Kind {
        const char* name;
        std::function<QWidget*(QWidget*)> make;
        std::function<QRect(QWidget*)> frame;
    };
    const Kind kinds[] = {
        {"a push button", [](QWidget* window) { return new QPushButton(QStringLiteral("确定"), window); },
         [](QWidget* button) {
             QStyleOptionButton option;
             option.initFrom(button);
             return FocusFrameStyle::frameOf(*QApplication::style(), option, button);
         }},
        {"a drop-down list",
         [](QWidget* window) {
             auto* list = new QComboBox(window);
             list->addItems({QStringLiteral("架空线路定额（示例）"), QStringLiteral("电缆线路定额")});
             return list;
         },
         [](QWidget* list) {
             QStyleOptionComboBox option;
             option.initFrom(list);
             option.editable = false;
             option.frame = true;
             return FocusFrameStyle::frameOf(*QApplication::style(), option, list);
         }},
    };
    start();
    for (int id : {ID_THEME_OFFICEXP, ID_THEME_OFFICE2000, ID_THEME_OFFICE2003, ID_THEME_NATIVEXP}) {
        app->frame()->executeCommand(id);
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(kind.name);
            QWidget window;
            QWidget* focused = kind.make(&window);
            QWidget* other = kind.make(&window);
            focused->setGeometry(10, 10, 200, 30);
            other->setGeometry(220, 10, 200, 30);
            window.show();
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            focused->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(focused->hasFocus());
            const QRect frame = kind.frame(focused);
            ASSERT_GT(frame.width(), 10) << id;
            const QPoint edges[] = {{frame.left(), frame.center().y()}, {frame.right(), frame.center().y()},
                                    {frame.center().x(), frame.top()}, {frame.center().x(), frame.bottom()}};
            const QColor text = focused->palette().color(QPalette::ButtonText);
            const QImage withKeyboard = focused->grab().toImage();
            const QImage without = other->grab().toImage();
            for (QPoint at : edges) {
                EXPECT_EQ(withKeyboard.pixelColor(at), text) << id << " at " << at.x() << "," << at.y();
                EXPECT_NE(without.pixelColor(at), text) << id << " at " << at.x() << "," << at.y();
            }
        }
    }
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
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("没有能打开操作手册的程序")));
    EXPECT_TRUE(messages[0].contains(QStringLiteral("manual/index.html")));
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

TEST_F(MainFrameTest, TheManualBesideTheProgramIsHandedToTheDesktopWithAllItsPictures) {
    start();
    app->frame()->executeCommand(ID_HELP_MANUAL);
    ASSERT_FALSE(ui.shown.empty());
    EXPECT_TRUE(ui.shown.back().kind == fw::ScriptedUiService::Kind::Link);
    const QString manual = QString::fromStdString(appPath("manual/index.html"));
    EXPECT_EQ(ui.shown.back().text, QUrl::fromLocalFile(QFileInfo(manual).absoluteFilePath()).toString());
    // Every picture the page shows is there beside it.
    QFile page(manual);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    const QRegularExpression picture(QStringLiteral("src=\"(images/[^\"]+\\.png)\""));
    int pictures = 0;
    QStringList shown;
    for (auto it = picture.globalMatch(html); it.hasNext(); ++pictures) {
        const QString name = it.next().captured(1);
        shown << QFileInfo(name).fileName();
        const QString file = QFileInfo(manual).dir().filePath(name);
        // A picture of a window or a menu, not an empty or broken file.
        const QImage image(file);
        EXPECT_TRUE(image.width() >= 100 && image.height() >= 80) << file.toStdString();
    }
    EXPECT_GE(pictures, 20);
    // And every picture made of the windows is shown: none is left out of the text.
    const QStringList made = QDir(QFileInfo(manual).dir().filePath(QStringLiteral("images")))
                                 .entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
    for (const QString& name : made) EXPECT_TRUE(shown.contains(name)) << name.toStdString() << " is not shown in the manual";
}

TEST_F(MainFrameTest, AMissingManualSaysWhereItWasLookedFor) {
    start();
    const QByteArray home = qgetenv("LUMO_HOME");
    QTemporaryDir elsewhere;
    qputenv("LUMO_HOME", elsewhere.path().toLocal8Bit());
    app->frame()->executeCommand(ID_HELP_MANUAL);
    qputenv("LUMO_HOME", home);
    ASSERT_FALSE(ui.messages().isEmpty());
    EXPECT_TRUE(ui.messages().back().startsWith(QStringLiteral("找不到操作手册")));
    EXPECT_TRUE(ui.messages().back().contains(elsewhere.filePath(QStringLiteral("manual/index.html"))));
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

TEST_F(MainFrameTest, BudgetTabsSplitIntoGroupsAndMergeBack) {
    start();
    fw::DocumentWindow* first = newBudget();
    EXPECT_FALSE(enabled(ID_TABS_VERTICAL)) << "one tab cannot leave its group";
    fw::DocumentWindow* second = newBudget();
    ASSERT_NE(first, second);
    EXPECT_TRUE(enabled(ID_TABS_VERTICAL));
    EXPECT_TRUE(enabled(ID_TABS_HORIZONTAL));
    EXPECT_FALSE(enabled(ID_TABS_MERGE));

    // 垂直: the active budget in a new group beside the first.
    fw::TabWorkspace* tabs = app->frame()->tabClient();
    app->frame()->executeCommand(ID_TABS_VERTICAL);
    ASSERT_EQ(tabs->groupAreas().size(), 2);
    EXPECT_EQ(tabs->groupAreas()[0]->subWindowList(), QList<QMdiSubWindow*>{first->subWindow()});
    EXPECT_EQ(tabs->groupAreas()[1]->subWindowList(), QList<QMdiSubWindow*>{second->subWindow()});
    EXPECT_EQ(tabs->groups().split(), fw::TabGroups::Split::SideBySide);
    EXPECT_EQ(app->frame()->activeDocumentWindow(), second);
    EXPECT_FALSE(enabled(ID_TABS_VERTICAL));
    EXPECT_FALSE(enabled(ID_TABS_HORIZONTAL));
    EXPECT_TRUE(enabled(ID_TABS_MERGE));

    // The first budget chosen on the switch bar: its group is the active one, and 合并
    // sends it to the group after it, the only other.
    app->frame()->switcherBar().activate(0);
    EXPECT_EQ(app->frame()->activeDocumentWindow(), first);
    EXPECT_EQ(tabs->groups().activeGroup(), 0);
    app->frame()->executeCommand(ID_TABS_MERGE);
    ASSERT_EQ(tabs->groupAreas().size(), 1);
    EXPECT_EQ(tabs->subWindowList().size(), 2);
    EXPECT_EQ(app->frame()->activeDocumentWindow(), first);
    EXPECT_FALSE(enabled(ID_TABS_MERGE));

    // 水平: one above the other; closing the budget alone in its group takes the group away.
    app->frame()->executeCommand(ID_TABS_HORIZONTAL);
    ASSERT_EQ(tabs->groupAreas().size(), 2);
    EXPECT_EQ(tabs->groups().split(), fw::TabGroups::Split::Stacked);
    EXPECT_EQ(app->frame()->activeDocumentWindow(), first);
    app->frame()->executeCommand(fw::ID_FILE_CLOSE);
    fw::test::flushDeletes();
    EXPECT_EQ(tabs->groupAreas().size(), 1);
    EXPECT_EQ(app->frame()->activeDocumentWindow(), second);
    EXPECT_EQ(app->frame()->switcherBar().count(), 1);
}

TEST_F(MainFrameTest, ACommandDraggedOntoAToolbarOrIntoAMenuStaysAfterARestart) {
    start();
    customise([](CustomizeDlg& d) {
        const int tools = categoryNamed(d, "工具");
        ASSERT_GE(tools, 0);
        EXPECT_TRUE(d.dropEntry(tools, entryOf(d, tools, ID_CALCULATE), res::kMaintenanceToolbarId, {0}));
        // A new menu at the end of the menu bar of the budget windows, with 关于 in it.
        const int newMenu = categoryNamed(d, fw::kNewMenuTitle);
        EXPECT_TRUE(d.dropEntry(newMenu, 0, fw::menuBarKey(res::kDocumentTemplateId), {7}));
        const int all = categoryNamed(d, fw::kAllCommandsTitle);
        EXPECT_TRUE(d.dropEntry(all, entryOf(d, all, fw::ID_APP_ABOUT), fw::menuBarKey(res::kDocumentTemplateId), {7, 0}));
        // The tree shows what the toolbar now holds.
        EXPECT_EQ(d.treeItem(res::kMaintenanceToolbarId, {0})->text(0), QStringLiteral("计算"));
    });
    EXPECT_EQ(toolbarCommands(res::kMaintenanceToolbarId).front(), ID_CALCULATE);

    restart();
    EXPECT_EQ(toolbarCommands(res::kMaintenanceToolbarId).front(), ID_CALCULATE);
    newBudget();
    const QList<QAction*> menus = app->frame()->menuBar()->actions();
    ASSERT_EQ(menus.size(), 8);
    EXPECT_EQ(menus.back()->text(), QStringLiteral("新菜单"));
    ASSERT_EQ(menus.back()->menu()->actions().size(), 1);
    EXPECT_EQ(fw::CommandBars::commandOf(menus.back()->menu()->actions().front()), fw::ID_APP_ABOUT);

    // 重置: as shipped, now and after the next start.
    ui.answerDialog([](fw::DialogBase& d) {
        d.clickButton(IDC_TOOLBAR_RESET);
        d.clickButton(fw::IDCANCEL);
        return d.endResult();
    });
    app->frame()->executeCommand(ID_CUSTOMIZE);
    EXPECT_EQ(toolbarCommands(res::kMaintenanceToolbarId).front(), ID_RECORD_FIRST);
    EXPECT_EQ(app->frame()->menuBar()->actions().size(), 7);
    restart();
    EXPECT_EQ(toolbarCommands(res::kMaintenanceToolbarId).front(), ID_RECORD_FIRST);
}

TEST_F(MainFrameTest, ItemsDraggedWithinTheBarsOrBackOntoTheCommandsListMoveOrGo) {
    start();
    customise([](CustomizeDlg& d) {
        const int bar = res::kStandardToolbarId;
        // 打开 (second) dragged before 新建 (first), 保存 dropped on the commands list.
        EXPECT_TRUE(d.dropBarItem(bar, {1}, bar, {0}));
        EXPECT_EQ(d.layout().itemAt(bar, {0})->id, fw::ID_FILE_OPEN);
        EXPECT_TRUE(d.removeBarItem(bar, {2}));
        EXPECT_EQ(d.layout().itemAt(bar, {2})->id, ID_CALCULATE);
        // A command cannot stand on a menu bar by itself.
        EXPECT_FALSE(d.dropBarItem(bar, {0}, fw::menuBarKey(res::kMainMenuId), {0}));
        // 开始一组 before 计算.
        d.barTree()->setCurrentItem(d.treeItem(bar, {2}));
        d.updateCommandUi();
        d.clickButton(IDC_CUSTOMIZE_GROUP);
        EXPECT_TRUE(d.layout().itemAt(bar, {2})->isSeparator());
    });
    const std::vector<int> ids = toolbarCommands(res::kStandardToolbarId);
    ASSERT_GE(ids.size(), 4u);
    EXPECT_EQ(std::vector<int>(ids.begin(), ids.begin() + 4),
              (std::vector<int>{fw::ID_FILE_OPEN, fw::ID_FILE_NEW, 0, ID_CALCULATE}));
}

TEST_F(MainFrameTest, ADamagedCustomisationInTheProfileSaysSoAndKeepsTheShippedBars) {
    {
        QSettings profile(dir.filePath("profile.ini"), QSettings::IniFormat);
        profile.setValue(QStringLiteral("CommandBars/Layout"), QStringLiteral("{\"bars\":[{\"bar\":289,\"items\":7}]}"));
    }
    start();
    ASSERT_FALSE(ui.messages().isEmpty());
    EXPECT_TRUE(ui.messages().back().startsWith(QStringLiteral("保存的工具栏和菜单设置无法读取")));
    EXPECT_EQ(toolbarCommands(res::kMaintenanceToolbarId).front(), ID_RECORD_FIRST);
}

// Ends the test program with a message when what it guards has not returned within a minute:
// a profile read as it stands waits for ever on a FIFO, and the test must fail, not hang.
class Deadline {
public:
    explicit Deadline(std::string what) : what_(std::move(what)), watch_([this] {
        std::unique_lock<std::mutex> lock(mutex_);
        if (!done_.wait_for(lock, std::chrono::minutes(1), [this] { return returned_; })) {
            std::fprintf(stderr, "%s did not return within a minute\n", what_.c_str());
            std::_Exit(1);
        }
    }) {}
    ~Deadline() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            returned_ = true;
        }
        done_.notify_one();
        watch_.join();
    }

private:
    std::string what_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool returned_ = false;
    std::thread watch_;
};

// The profile where the program finds it, in the user's configuration folder: a FIFO, a
// device or a file of gigabytes in its place, or at its lock's name beside it, stops nothing;
// nor does a profile, a lock or a folder that the program's user may not read or write
// (another user's, as a run with root's rights leaves them: the program then runs as daemon,
// in daemon's configuration folder). The program starts at once with its shipped defaults and
// says so, and leaves the odd file as it was, also when it saves its settings at its end; a
// regular profile is read and written as before, also past a lock its own user's program left.
TEST_F(MainFrameTest, AProfileThatIsNoSettingsFileIsToldOfAndLeftAsItIs) {
    struct ConfigHome {
        QByteArray before = qgetenv("XDG_CONFIG_HOME");
        bool was = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
        ~ConfigHome() {
            if (was)
                qputenv("XDG_CONFIG_HOME", before);
            else
                qunsetenv("XDG_CONFIG_HOME");
        }
    } restore;
    const passwd* daemon = ::getpwnam("daemon");
    const bool playsDaemon = ::geteuid() == 0 && daemon;
    // daemon's folders are in the test's.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0711), 0);
    const QString recent = dir.filePath(QStringLiteral("最近.lmo"));
    const char* const kNoFile = "不是普通文件（是管道、设备或文件夹）";
    const char* const kNoLockFile = "不是普通文件（是管道、设备、文件夹或符号链接）";
    const auto profile = [&](const std::string& p) {
        QSettings profile(QString::fromStdString(p), QSettings::IniFormat);
        profile.setValue(QStringLiteral("Recent File List/File1"), recent);
        profile.sync();
        return profile.status() == QSettings::NoError;
    };
    const auto daemons = [&](const std::string& p) {
        return profile(p) && ::chown(p.c_str(), daemon->pw_uid, daemon->pw_gid) == 0;
    };
    // What QSettings writes at its lock, of a process that ran here, as the test makes it.
    const auto lockOf = [](long pid, mode_t mode) {
        return [pid, mode](const std::string& p) {
            QFile lock(QString::fromStdString(p));
            const QByteArray lines =
                QByteArray::number(qint64{pid}) + "\nlumo\n" + QSysInfo::machineHostName().toUtf8() + "\n";
            return lock.open(QIODevice::WriteOnly) && lock.write(lines) == lines.size() && lock.flush() &&
                   ::chmod(p.c_str(), mode) == 0;
        };
    };
    enum class Told { Nothing, OfTheProfile, OfTheLock, OfTheFolder };
    struct Case {
        const char* name;
        std::function<bool(const std::string&)> make;
        Told told;
        const char* why = "";
        std::function<bool(const std::string&)> lock = {};  // makes what stands at its lock's name
        bool asDaemon = false;  // the program runs as daemon, in folders of daemon's; what is made is root's, or daemon's
    } cases[] = {
        // A regular profile whose lock QSettings would wait on for ever when it writes.
        {"fifo lock", profile, Told::OfTheLock, kNoLockFile,
         [](const std::string& p) { return ::mkfifo(p.c_str(), 0600) == 0; }},
        {"folder lock", profile, Told::OfTheLock, kNoLockFile,
         [](const std::string& p) { return ::mkdir(p.c_str(), 0700) == 0; }},
        {"link lock", profile, Told::OfTheLock, kNoLockFile,
         [](const std::string& p) { return ::symlink("/nonexistent/lock", p.c_str()) == 0; }},
        {"sparse lock", profile, Told::OfTheLock, "太大（超过64 KB），不是配置文件的锁",
         [](const std::string& p) {
             QFile file(QString::fromStdString(p));
             return file.open(QIODevice::WriteOnly) && file.resize(qint64{2} << 30);
         }},
        {"root's lock", daemons, Told::OfTheLock, "无法读取：没有读取权限（它属于用户root）", lockOf(1, 0600), true},
        {"root's readable lock", daemons, Told::OfTheLock, "无法写入：没有写入权限（它属于用户root）", lockOf(1, 0644), true},
        {"fifo", [](const std::string& p) { return ::mkfifo(p.c_str(), 0600) == 0; }, Told::OfTheProfile, kNoFile},
        {"device", [](const std::string& p) { return ::symlink("/dev/zero", p.c_str()) == 0; }, Told::OfTheProfile,
         kNoFile},
        {"folder", [](const std::string& p) { return ::mkdir(p.c_str(), 0700) == 0; }, Told::OfTheProfile, kNoFile},
        {"sparse",  // 2 GB that take no room on the disk
         [](const std::string& p) {
             QFile file(QString::fromStdString(p));
             return file.open(QIODevice::WriteOnly) && file.resize(qint64{2} << 30);
         },
         Told::OfTheProfile, "太大（超过16 MB），不是LUMO的配置文件"},
        {"root's profile", [&](const std::string& p) { return profile(p) && ::chmod(p.c_str(), 0600) == 0; },
         Told::OfTheProfile, "无法读取：没有读取权限（它属于用户root）", {}, true},
        {"root's readable profile", [&](const std::string& p) { return profile(p) && ::chmod(p.c_str(), 0644) == 0; },
         Told::OfTheProfile, "无法写入：没有写入权限（它属于用户root）", {}, true},
        {"root's folder",  // daemon's profile, which QSettings replaces by a new file beside it
         [&](const std::string& p) {
             return daemons(p) && ::chown(QFileInfo(QString::fromStdString(p)).path().toUtf8().constData(), 0, 0) == 0;
         },
         Told::OfTheFolder, "无法写入：没有写入权限（它属于用户root）", {}, true},
        {"profile", profile, Told::Nothing},
        {"daemon's profile", daemons, Told::Nothing, "", {}, true},
        // A lock a program of this user left as it was killed, long ago: QSettings takes it
        // for stale and removes it.
        {"left lock", daemons, Told::Nothing, "",
         [&](const std::string& p) {
             const timeval longAgo[2] = {{1000000000, 0}, {1000000000, 0}};
             return lockOf(0x3fffffff, 0644)(p) && ::chown(p.c_str(), daemon->pw_uid, daemon->pw_gid) == 0 &&
                    ::utimes(p.c_str(), longAgo) == 0;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.asDaemon && !playsDaemon) {
            std::printf("skipped %s: plays the user daemon, which needs root\n", c.name);
            continue;
        }
        const QString config = dir.filePath(QStringLiteral("config-%1").arg(QString::fromLatin1(c.name)));
        const QString folder = config + QStringLiteral("/LUMO");
        const QString userData = config + QStringLiteral("/user");
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QDir().mkpath(userData));
        if (c.asDaemon) {
            for (const QString& daemonsOwn : {config, folder, userData})
                ASSERT_EQ(::chown(QFile::encodeName(daemonsOwn).constData(), daemon->pw_uid, daemon->pw_gid), 0);
        }
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
        const QString path = folder + QStringLiteral("/LUMO.conf");
        ASSERT_EQ(fw::Application::profilePath(QStringLiteral("LUMO")), path);
        ASSERT_TRUE(c.make(path.toStdString()));
        const QString lock = path + QStringLiteral(".lock");
        if (c.lock) {
            ASSERT_TRUE(c.lock(lock.toStdString()));
        }
        struct stat before {};
        ASSERT_EQ(::lstat(path.toStdString().c_str(), &before), 0);
        struct stat lockBefore {};
        const bool lockThere = ::lstat(lock.toStdString().c_str(), &lockBefore) == 0;
        const auto beside = [&] {
            return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
        };
        const QStringList around = beside();

        ui.shown.clear();
        {
            std::optional<lumo::testing::ActingAs> user;
            if (c.asDaemon) {
                user.emplace(daemon->pw_uid, daemon->pw_gid);
                ASSERT_TRUE(user->ok());
            }
            {
                const Deadline deadline("the start on a profile that is no settings file");
                app = std::make_unique<CVordApp>();
                CVordApp::Options options;
                options.userDataDir = userData;
                options.welcomeMs = 0;
                options.showMaximized = false;
                ASSERT_TRUE(app->initInstance({}, options));
            }
            const QStringList told = ui.messages().filter(QStringLiteral("LUMO的配置文件"));
            const QString why = QString::fromUtf8(c.why);
            QStringList expected;
            switch (c.told) {
            case Told::Nothing: break;
            case Told::OfTheProfile:
                expected << QStringLiteral("LUMO的配置文件[%1]%2。\nLUMO这次以自带的默认设置启动，"
                                           "不读取也不改写这个文件。请删除这个文件或给它改名，"
                                           "下次启动时LUMO会重新建立配置文件。")
                                .arg(path, why);
                break;
            case Told::OfTheLock:
                expected << QStringLiteral("LUMO的配置文件[%1]旁边的锁文件[%2]%3。\n"
                                           "LUMO这次以自带的默认设置启动，不读取也不改写配置文件。请删除这个锁文件或给它改名，"
                                           "下次启动时LUMO会照常读取配置文件。")
                                .arg(path, lock, why);
                break;
            case Told::OfTheFolder:
                expected << QStringLiteral("LUMO的配置文件[%1]所在的文件夹[%2]%3。\n"
                                           "LUMO这次以自带的默认设置启动，不读取也不改写配置文件。"
                                           "请让系统管理员给您这个文件夹的写入权限，下次启动时LUMO会照常读取配置文件。")
                                .arg(path, folder, why);
                break;
            }
            // Not told, the program goes on to its end, which shows whether it would have hung.
            EXPECT_EQ(told, expected);
            if (c.told == Told::Nothing) {
                EXPECT_EQ(app->recentFiles().path(0), recent);
            } else {
                EXPECT_EQ(app->recentFiles().count(), 0);
            }
            {
                // The session's settings are saved as the program ends: a recent file, the toolbars' layout.
                const Deadline deadline("the end on a profile that is no settings file");
                app->addToRecentFiles(dir.filePath(QStringLiteral("另一个.lmo")));
                app->onAppExit();
                app.reset();
                fw::test::flushDeletes();
            }
        }
        ClearSystemData();

        struct stat after {};
        ASSERT_EQ(::lstat(path.toStdString().c_str(), &after), 0);
        if (c.told != Told::Nothing) {
            EXPECT_EQ(after.st_mode, before.st_mode);
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_size, before.st_size);
            EXPECT_EQ(after.st_blocks, before.st_blocks);
            EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
            EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
            EXPECT_EQ(QFileInfo(path).symLinkTarget(), S_ISLNK(before.st_mode) ? QStringLiteral("/dev/zero") : QString());
            EXPECT_EQ(beside(), around) << "something was written beside it";
            if (lockThere) {
                struct stat lockAfter {};
                ASSERT_EQ(::lstat(lock.toStdString().c_str(), &lockAfter), 0);
                EXPECT_EQ(lockAfter.st_ino, lockBefore.st_ino);
                EXPECT_EQ(lockAfter.st_mtim.tv_nsec, lockBefore.st_mtim.tv_nsec);
            }
        } else {
            // Where QSettings keeps the organisation's and application's settings, as before
            // (it takes the configuration folder once in a process).
            if (std::string_view(c.name) == "profile") {
                EXPECT_EQ(QSettings(QStringLiteral("LUMO"), QStringLiteral("LUMO")).fileName(), path);
            }
            QSettings written(path, QSettings::IniFormat);
            EXPECT_EQ(written.value(QStringLiteral("Recent File List/File1")).toString(),
                      dir.filePath(QStringLiteral("另一个.lmo")));
            EXPECT_TRUE(written.contains(QStringLiteral("CommandBars/State")));
            EXPECT_EQ(after.st_uid, before.st_uid);
            EXPECT_FALSE(QFileInfo::exists(lock)) << "its lock was left";
        }
    }
}

// A layout saved with a separator after a toolbar's last command (删除 of the command after a
// separator once left one there) shows the toolbar without it.
TEST_F(MainFrameTest, ASeparatorAtTheEndOfASavedToolbarIsDroppedOnLoad) {
    {
        QSettings profile(dir.filePath("profile.ini"), QSettings::IniFormat);
        profile.setValue(QStringLiteral("CommandBars/Layout"),
                         QStringLiteral(R"({"bars":[{"bar":%1,"items":[{"id":%2},{"id":%3},{"separator":true}]}]})")
                             .arg(res::kMaintenanceToolbarId)
                             .arg(ID_RECORD_FIRST)
                             .arg(ID_RECORD_PREV));
    }
    start();
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join('\n').toStdString();
    EXPECT_EQ(toolbarCommands(res::kMaintenanceToolbarId), (std::vector<int>{ID_RECORD_FIRST, ID_RECORD_PREV}));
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
    app->frame()->tabClient()->setActiveSubWindow(bar.button(1)->window()->subWindow());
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
