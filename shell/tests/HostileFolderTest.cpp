// The budget window in a folder that holds more than budgets, driven by the keys a person
// presses: what 另存为 and 打开 meet there that is not the budget's own (a pipe, a lock's
// name that is also another file's) stays as it was; a budget named by what is no budget
// file (a pipe, a device) is refused at once, and one named in GBK bytes opens.
#include <QFileInfo>
#include <QMenu>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>
#include <sys/stat.h>

#include "fw/CommandIds.h"
#include "fw/DocumentWindow.h"
#include "fw/FileNames.h"
#include "fw/UiService.h"
#include "model/DocumentLock.h"
#include "model/FileNames.h"
#include "model/tests/FifoWriter.h"
#include "model/tests/TempFolder.h"
#include "shell/SwitcherBar.h"
#include "shell/tests/ShellTestSupport.h"

namespace lumo::shell::test {
namespace {

class HostileFolderTest : public StartedProgram {
protected:
    // The program shown and active with `files` open.
    void startShown(const QStringList& files) {
        start(files);
        fw::MainFrameBase* main = app->frame();
        main->resize(1280, 900);
        main->show();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return main->isActiveWindow() && int(main->documentWindows().size()) == int(files.size());
        })) << ui.messages().join('\n').toStdString();
    }
    // A key to the focus, as the person presses it, once the idle update has brought the
    // commands up to date.
    void press(QWidget* to, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        app->frame()->updateCommandUi();
        QTest::keyClick(to, Qt::Key(key), modifiers);
    }
    static mode_t kindOf(const QString& path) {
        struct stat st {};
        return ::lstat(path.toStdString().c_str(), &st) == 0 ? st.st_mode & S_IFMT : 0;
    }
};

// 文件 → 另存为 (Alt+F, A) onto a pipe of that name: the save is refused with the message of
// a failed save, which says to pick another name; the pipe stays a pipe, and the budget keeps
// its name and its file.
TEST_F(HostileFolderTest, SaveAsOntoAPipeIsRefusedAndThePipeStays) {
    const QString budget = sampleCopy();
    ASSERT_FALSE(budget.isEmpty());
    const QString pipe = dir.filePath(QStringLiteral("管道.lmo"));
    ASSERT_EQ(::mkfifo(pipe.toStdString().c_str(), 0644), 0);
    startShown({budget});
    auto* doc = dynamic_cast<BudgetDocument*>(app->documents().front());
    ASSERT_NE(doc, nullptr);
    const QByteArray before = fileBytes(budget);

    ui.answerFile(pipe);
    press(app->frame(), Qt::Key_F, Qt::AltModifier);
    QMenu* file = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (file = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }));
    press(file, Qt::Key_A);  // 另存为(&A)
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ui.messages().isEmpty(); }));
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("保存文件[%1]时发生错误: 目标不是普通文件。请另选一个文件名。\n文件没有保存。").arg(pipe)});
    EXPECT_EQ(ui.shown.back().icon, fw::Icon::Warning);
    EXPECT_TRUE(ui.scriptUsed());
    EXPECT_EQ(kindOf(pipe), static_cast<mode_t>(S_IFIFO));
    EXPECT_EQ(doc->pathName(), QFileInfo(budget).absoluteFilePath());
    EXPECT_EQ(fileBytes(budget), before);
}

// 文件 → 打开 (Ctrl+O) of a budget whose lock's name is also another file's (a hard link): the
// other file keeps every byte, and the budget is locked by a file of its own, which goes
// when the budget is closed.
TEST_F(HostileFolderTest, OpeningABudgetLeavesAFileThatSharesTheLocksNameAsItWas) {
    const QString budget = sampleCopy();
    ASSERT_FALSE(budget.isEmpty());
    const std::string lockFile = lockFileOf(budget.toStdString());
    const QString other = dir.filePath(QStringLiteral("其他.txt"));
    const QByteArray bytes = QByteArray("another file's line\n").repeated(10);
    {
        QFile f(other);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    }
    std::filesystem::create_hard_link(other.toStdString(), lockFile);
    startShown({});

    ui.answerFile(budget);
    press(app->frame(), Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->frame()->documentWindows().size() == 1; }))
        << ui.messages().join('\n').toStdString();
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join('\n').toStdString();
    EXPECT_TRUE(fileBytes(other) == bytes);
    EXPECT_EQ(std::filesystem::hard_link_count(other.toStdString()), 1u);
    EXPECT_EQ(std::filesystem::hard_link_count(lockFile), 1u);

    app->frame()->executeCommand(fw::ID_FILE_CLOSE);
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->documents().empty(); }));
    EXPECT_FALSE(std::filesystem::exists(lockFile));
    EXPECT_TRUE(fileBytes(other) == bytes);
}

// 打开 of a budget whose lock's name is a symbolic link to another file: the link and the
// file stay as they were, the budget opens without a lock, and the person is told that
// another LUMO will not hear of it and what to remove.
TEST_F(HostileFolderTest, OpeningABudgetWhoseLockIsALinkLeavesItAndSaysSo) {
    const QString budget = sampleCopy();
    ASSERT_FALSE(budget.isEmpty());
    const std::string lockFile = lockFileOf(budget.toStdString());
    const QString other = dir.filePath(QStringLiteral("其他.txt"));
    const QByteArray bytes("another file's line\n");
    {
        QFile f(other);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    }
    std::filesystem::create_symlink("其他.txt", lockFile);
    startShown({});

    ui.answerFile(budget);
    press(app->frame(), Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->frame()->documentWindows().size() == 1; }))
        << ui.messages().join('\n').toStdString();
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages()[0],
              QStringLiteral("“%1”的锁文件[%2]不是LUMO的锁文件，LUMO没有改动它。\n"
                             "另一个LUMO打开这个预算时不会知道您已经打开了它；请删除这个锁文件后重新打开预算。")
                  .arg(QFileInfo(budget).fileName(), QString::fromStdString(lockFile)));
    EXPECT_EQ(kindOf(QString::fromStdString(lockFile)), static_cast<mode_t>(S_IFLNK));
    EXPECT_TRUE(fileBytes(other) == bytes);

    app->frame()->executeCommand(fw::ID_FILE_CLOSE);
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->documents().empty(); }));
    EXPECT_EQ(kindOf(QString::fromStdString(lockFile)), static_cast<mode_t>(S_IFLNK));
    EXPECT_TRUE(fileBytes(other) == bytes);
}

// Budgets named on the command line (as a double-click names one) that hold nothing to read,
// a FIFO and a device: each is refused at once with a message that says what it is, no window
// opens for it, and the budget named after them opens as usual.
TEST_F(HostileFolderTest, ABudgetThatIsAFifoOrADeviceIsRefusedAtOnce) {
    const QString budget = sampleCopy();
    ASSERT_FALSE(budget.isEmpty());
    lumo::testing::FifoWriter fifo(dir.filePath(QStringLiteral("管道.lmo")).toStdString());
    ASSERT_TRUE(fifo.made());
    const QString pipe = QString::fromStdString(fifo.path());
    start({pipe, QStringLiteral("/dev/null"), budget});
    ASSERT_EQ(app->frame()->documentWindows().size(), 1u) << ui.messages().join('\n').toStdString();
    EXPECT_EQ(app->documents().front()->pathName(), budget);
    const QString why = QStringLiteral("无法打开文件[%1]!\n这不是普通文件（是管道、设备或文件夹）。请选择一个LUMO预算文件。");
    EXPECT_EQ(ui.messages(), (QStringList{why.arg(pipe), why.arg(QStringLiteral("/dev/null"))}));
    // Warnings under the program's name, not information titled 提示.
    for (const auto& shown : ui.shown) {
        EXPECT_EQ(shown.icon, fw::Icon::Warning);
        EXPECT_NE(shown.title, QStringLiteral("提示"));
    }
}

// 另存为 (Alt+F, A) of a budget in a GBK-named folder (工程/a.lmo from a Windows zip), which no
// file dialog can show: the person is told which folder and the command that renames it, and
// no dialog opens somewhere else; nothing is made or saved. 打开 (Ctrl+O) still asks, where a
// dialog can show.
TEST_F(HostileFolderTest, SaveAsOfABudgetInAFolderNoDialogCanShowSaysSoAndOpensNowhereElse) {
    const QString sample = sampleCopy();
    ASSERT_FALSE(sample.isEmpty());
    const std::string folder = dir.path().toStdString();
    const std::string gbkFolder = folder + "/\xb9\xa4\xb3\xcc";  // 工程
    std::filesystem::create_directory(gbkFolder);
    // The temporary folder cannot remove a name Qt cannot spell.
    struct RemovedAtEnd {
        const std::string& name;
        ~RemovedAtEnd() { std::filesystem::remove_all(name); }
    } removedAtEnd{gbkFolder};
    const std::string budget = gbkFolder + "/a.lmo";
    std::filesystem::copy_file(sample.toStdString(), budget);
    const auto entries = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) names.push_back(entry.path().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const char* argv[] = {"lumo", budget.c_str()};
    startShown(fw::commandLineFiles(2, argv));
    fw::DocumentBase* doc = app->documents().front();
    doc->setModifiedFlag(true);
    const std::vector<std::string> before = entries();
    const QByteArray bytes = fileBytes(fw::fileNameFromBytes(budget));

    press(app->frame(), Qt::Key_F, Qt::AltModifier);
    QMenu* file = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (file = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr; }));
    press(file, Qt::Key_A);  // 另存为(&A)
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ui.shown.empty(); }));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].kind, fw::ScriptedUiService::Kind::Message) << "a file dialog opened";
    const QString notice = ui.shown[0].text;
    for (const QString& part : {QStringLiteral("文件夹[%1/工程]的名字不是UTF-8编码").arg(dir.path()),
                                QStringLiteral("convmv -f gbk -t utf8 -r --notest $'%1/\\xb9\\xa4\\xb3\\xcc'").arg(dir.path())})
        EXPECT_TRUE(notice.contains(part)) << notice.toStdString();
    EXPECT_EQ(fw::fileNameBytes(doc->pathName()), budget);
    EXPECT_TRUE(doc->isModified());
    EXPECT_EQ(fileBytes(fw::fileNameFromBytes(budget)), bytes);
    EXPECT_EQ(entries(), before);

    ui.answerFile(QString());
    press(app->frame(), Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui.shown.size() == 2; }));
    EXPECT_EQ(ui.shown[1].kind, fw::ScriptedUiService::Kind::OpenFile);

    // An export of that budget is asked for where a dialog can show, after the same word.
    fw::FileRequest exportRequest;
    exportRequest.title = QStringLiteral("导出PDF");
    exportRequest.filter = QStringLiteral("PDF文件 (*.pdf)");
    exportRequest.proposedName = QStringLiteral("总预算表.pdf");
    ui.answerFile(QString());
    QString chosen;
    EXPECT_FALSE(fw::ui().saveFileName(exportRequest, chosen));
    ASSERT_EQ(ui.shown.size(), 4u);
    EXPECT_EQ(ui.shown[2].kind, fw::ScriptedUiService::Kind::Message);
    EXPECT_EQ(ui.shown[2].text, notice);
    EXPECT_EQ(ui.shown[3].kind, fw::ScriptedUiService::Kind::SaveFile);
    EXPECT_TRUE(lumo::isUtf8Name(fw::fileNameBytes(ui.shown[3].startPath))) << ui.shown[3].startPath.toStdString();
    doc->setModifiedFlag(false);
}

// A budget whose name holds GBK bytes (深圳.lmo as a Windows zip leaves it), and one inside a
// GBK-named folder (工程/a.lmo), named on the command line by those bytes: each opens, shows its
// name readably, saves to the same file, and comes back from the recent list after a restart.
TEST_F(HostileFolderTest, ABudgetNamedInGbkBytesOpensFromTheCommandLineAndTheRecentList) {
    const QString sample = sampleCopy();
    ASSERT_FALSE(sample.isEmpty());
    const std::string folder = dir.path().toStdString();
    std::filesystem::create_directory(folder + "/\xb9\xa4\xb3\xcc");
    const struct {
        std::string bytes;
        QString title;
        QString shownTail;  // the end of its line in the recent list
    } cases[] = {{folder + "/\xc9\xee\xdb\xda.lmo", QStringLiteral("深圳.lmo"), QStringLiteral("/深圳.lmo")},
                 {folder + "/\xb9\xa4\xb3\xcc/a.lmo", QStringLiteral("a.lmo"), QStringLiteral("/工程/a.lmo")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        ui.shown.clear();
        std::filesystem::copy_file(sample.toStdString(), c.bytes);
        const char* argv[] = {"lumo", c.bytes.c_str()};
        start(fw::commandLineFiles(2, argv));
        ASSERT_EQ(app->documents().size(), 1u) << ui.messages().join('\n').toStdString();
        EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join('\n').toStdString();
        fw::DocumentBase* doc = app->documents().front();
        EXPECT_EQ(doc->title(), c.title);
        EXPECT_TRUE(app->recentFiles().menuText(0).endsWith(c.shownTail)) << app->recentFiles().menuText(0).toStdString();
        // The switch bar names it readably too, and the budget is held under its own bytes.
        ASSERT_EQ(app->frame()->switcherBar().count(), 1);
        EXPECT_EQ(app->frame()->switcherBar().button(0)->caption(), c.title);
        EXPECT_TRUE(app->frame()->switcherBar().button(0)->toolTip().endsWith(c.shownTail));
        EXPECT_TRUE(std::filesystem::exists(lumo::lockFileOf(c.bytes)));

        // The file is marked so that the save shows in it; the save asks first, since the
        // file changed after the opening, and names the file readably.
        lumo::testing::writeFile(c.bytes, "before the save");
        doc->setModifiedFlag(true);
        ui.answer(fw::IDYES);  // 仍然保存
        app->frame()->executeCommand(fw::ID_FILE_SAVE);
        EXPECT_TRUE(ui.scriptUsed());
        ASSERT_EQ(ui.messages().size(), 1);
        EXPECT_TRUE(ui.messages().front().contains(QStringLiteral("]在打开或上次保存之后被改动过")));
        EXPECT_TRUE(ui.messages().front().contains(c.shownTail + "]")) << ui.messages().front().toStdString();
        EXPECT_FALSE(doc->isModified()) << ui.messages().join('\n').toStdString();
        EXPECT_GT(lumo::testing::readFile(c.bytes).size(), 1000u);

        // The next start lists it first among the recent files, and opens it from there.
        app.reset();
        fw::test::flushDeletes();
        start();
        ASSERT_TRUE(app->documents().empty());
        app->frame()->executeCommand(fw::ID_FILE_MRU_FIRST);
        ASSERT_EQ(app->documents().size(), 1u) << ui.messages().join('\n').toStdString();
        EXPECT_EQ(fw::fileNameBytes(app->documents().front()->pathName()), c.bytes);
        app.reset();
        fw::test::flushDeletes();
    }
    // One that is there but fails to open stays in the list.
    lumo::testing::writeFile(cases[1].bytes, "damaged");
    start();
    app->frame()->executeCommand(fw::ID_FILE_MRU_FIRST);
    EXPECT_TRUE(app->documents().empty());
    EXPECT_TRUE(app->recentFiles().menuText(0).endsWith(cases[1].shownTail)) << app->recentFiles().menuText(0).toStdString();
    app.reset();
    fw::test::flushDeletes();
    // Nothing was written under a name that lost the bytes (Qt puts U+FFFD for each).
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        EXPECT_EQ(entry.path().string().find("\xef\xbf\xbd"), std::string::npos) << entry.path().string();
}

// Two budgets named in GBK bytes on one command line (b中文.lmo and 工程/a.lmo): Qt finds
// neither, yet they are two files, so both open, each in its window and under its own lock.
TEST_F(HostileFolderTest, TwoBudgetsNamedInGbkBytesOpenTogether) {
    const QString sample = sampleCopy();
    ASSERT_FALSE(sample.isEmpty());
    const std::string folder = dir.path().toStdString();
    std::filesystem::create_directory(folder + "/\xb9\xa4\xb3\xcc");
    const std::string first = folder + "/b\xd6\xd0\xce\xc4.lmo", second = folder + "/\xb9\xa4\xb3\xcc/a.lmo";
    for (const std::string& budget : {first, second}) std::filesystem::copy_file(sample.toStdString(), budget);
    const char* argv[] = {"lumo", first.c_str(), second.c_str()};
    start(fw::commandLineFiles(3, argv));
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join('\n').toStdString();
    ASSERT_EQ(app->documents().size(), 2u);
    EXPECT_EQ(app->frame()->documentWindows().size(), 2u);
    EXPECT_EQ(fw::fileNameBytes(app->documents()[0]->pathName()), first);
    EXPECT_EQ(fw::fileNameBytes(app->documents()[1]->pathName()), second);
    EXPECT_EQ(app->documents()[0]->title(), QStringLiteral("b中文.lmo"));
    EXPECT_EQ(app->documents()[1]->title(), QStringLiteral("a.lmo"));
    for (const std::string& budget : {first, second}) EXPECT_TRUE(std::filesystem::exists(lumo::lockFileOf(budget))) << budget;
}

}  // namespace
}  // namespace lumo::shell::test
