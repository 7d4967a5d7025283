#include <QAction>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QSettings>
#include <QStandardPaths>
#include <QTabBar>
#include <QUrl>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "fw/CommandIds.h"
#include "fw/DocumentTemplate.h"
#include "fw/FileNames.h"
#include "fw/RecentFileList.h"
#include "fw/TabWorkspace.h"
#include "fw/UiPrompter.h"
#include "fw/tests/Toys.h"
#include "model/DocumentLock.h"
#include "model/ProgramFolder.h"
#include "model/SaveChecks.h"
#include "model/tests/OtherProcess.h"
#include "model/tests/OtherUser.h"
#include "model/tests/SshfsShare.h"
#include "model/tests/TempFolder.h"

namespace fw::test {
namespace {

class DocumentTest : public FwTest {
protected:
    void SetUp() override {
        FwTest::SetUp();
        frame();
        addTemplate();
    }
    DocumentTemplate& documents() { return *app().documentTemplates().front(); }
    int windowCount() { return int(frame().documentWindows().size()); }
    QString readFile(const QString& p) {
        QFile f(p);
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }
};

TEST_F(DocumentTest, NewDocumentsAreNumberedAndShownInATab) {
    DocumentBase* first = documents().openDocumentFile(QString());
    DocumentBase* second = documents().openDocumentFile(QString());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->title(), QStringLiteral("电力造价文件1"));
    EXPECT_EQ(second->title(), QStringLiteral("电力造价文件2"));
    EXPECT_FALSE(first->isModified());
    EXPECT_EQ(windowCount(), 2);
    EXPECT_EQ(frame().tabClient()->groupAreas().front()->viewMode(), QMdiArea::TabbedView);
    EXPECT_EQ(frame().activeDocumentWindow(), second->windows().front());
    EXPECT_EQ(frame().windowTitle(), QStringLiteral("LUMO2006电力造价 - 电力造价文件2"));
}

TEST_F(DocumentTest, OpeningReadsTheFileOnceAndRemembersIt) {
    const QString file = writeFile(QStringLiteral("线路.lmo"), "budget text");
    DocumentBase* d = app().openDocumentFile(file);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(static_cast<TextDocument*>(d)->text, "budget text");
    EXPECT_EQ(d->title(), QStringLiteral("线路.lmo"));
    EXPECT_EQ(d->pathName(), file);
    EXPECT_EQ(app().recentFiles().path(0), file);
    EXPECT_EQ(app().settings().value(QStringLiteral("Recent File List/File1")).toString(), file);

    // The same file again only brings its window forward.
    documents().openDocumentFile(QString());
    EXPECT_EQ(app().openDocumentFile(file), d);
    EXPECT_EQ(windowCount(), 2);
    EXPECT_EQ(frame().activeDocumentWindow(), d->windows().front());
}

TEST_F(DocumentTest, TheWindowsCaptionShowsAnAmpersandOfTheNameAsItIs) {
    // The caption reads "&" as the mark of an underlined letter, as an action's text does:
    // what an action shows of the caption is what the caption shows.
    auto shown = [](const QString& caption) {
        QAction reading;
        reading.setText(caption);
        return reading.iconText();
    };
    const QString file = writeFile(QStringLiteral("R&D.lmo"), "budget text");
    DocumentBase* d = app().openDocumentFile(file);
    ASSERT_NE(d, nullptr);
    QMdiSubWindow* sub = d->windows().front()->subWindow();
    ASSERT_NE(sub, nullptr);
    // The window's tab takes its text from the caption and reads it the same way.
    QTabBar* tabs = frame().tabClient()->groupAreas().front()->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(shown(sub->windowTitle()), QStringLiteral("R&D.lmo"));
    EXPECT_EQ(shown(tabs->tabText(0)), QStringLiteral("R&D.lmo"));
    for (const QString& title : {QStringLiteral("a&&b.lmo"), QStringLiteral("预算&"), QStringLiteral("&甲&&乙&")}) {
        d->setTitle(title);
        EXPECT_EQ(shown(sub->windowTitle()), title);
        EXPECT_EQ(shown(tabs->tabText(0)), title);
    }
    // The title bar, the tabs and the messages keep the name itself.
    EXPECT_EQ(d->windows().front()->windowTitle(), QStringLiteral("&甲&&乙&"));
    EXPECT_EQ(frame().windowTitle(), QStringLiteral("LUMO2006电力造价 - &甲&&乙&"));
}

TEST_F(DocumentTest, AFileThatDoesNotReadLeavesNothingBehind) {
    const QString file = writeFile(QStringLiteral("bad.lmo"), "damaged");
    EXPECT_EQ(app().openDocumentFile(file), nullptr);
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("文件已损坏")});
    flushDeletes();
    EXPECT_EQ(windowCount(), 0);
    EXPECT_TRUE(app().documents().empty());
    EXPECT_TRUE(DocumentBase::openDocuments().empty());
    EXPECT_EQ(app().recentFiles().count(), 0);
}

TEST_F(DocumentTest, ClosingAModifiedDocumentAsksWhetherToSave) {
    const struct {
        int answer;
        const char* saveAs;  // the name given to the save dialog, "" for none asked
        bool stillOpen;
        bool saved;
    } cases[] = {
        {IDCANCEL, "", true, false},
        {IDNO, "", false, false},
        {IDYES, "saved.lmo", false, true},
        {IDYES, nullptr, true, false},  // the save dialog is cancelled: nothing closes
    };
    for (const auto& c : cases) {
        ScriptedUiService local;
        UiScope scope(local);
        auto* d = static_cast<TextDocument*>(documents().openDocumentFile(QString()));
        d->setModifiedFlag();
        d->text = "edited";
        local.answer(c.answer);
        if (c.answer == IDYES) local.answerFile(c.saveAs ? path(QString::fromUtf8(c.saveAs)) : QString());
        QPointer<DocumentBase> watch = d;
        const QString title = d->title();
        d->windows().front()->subWindow()->close();
        flushDeletes();
        EXPECT_EQ(!watch.isNull(), c.stillOpen) << c.answer;
        ASSERT_GE(local.shown.size(), 1u);
        EXPECT_EQ(local.shown[0].text, QStringLiteral("是否保存对 %1 的更改?").arg(title));
        if (c.answer == IDYES) {
            ASSERT_EQ(local.shown.size(), 2u);
            EXPECT_EQ(local.shown[1].title, QStringLiteral("另存为"));
            EXPECT_EQ(local.shown[1].text, QStringLiteral("LUMO电力造价文件 (*.lmo)|*.lmo||"));
        }
        EXPECT_EQ(QFile::exists(path(QStringLiteral("saved.lmo"))), c.saved);
        if (c.saved) {
            EXPECT_EQ(readFile(path(QStringLiteral("saved.lmo"))), QStringLiteral("edited"));
        }
        if (watch) watch->onCloseDocument();
        flushDeletes();
        QFile::remove(path(QStringLiteral("saved.lmo")));
    }
}

TEST_F(DocumentTest, SaveWritesToTheDocumentsFileWithoutAsking) {
    const QString file = writeFile(QStringLiteral("a.lmo"), "old");
    auto* d = static_cast<TextDocument*>(app().openDocumentFile(file));
    d->text = "new";
    d->setModifiedFlag();
    EXPECT_TRUE(frame().executeCommand(ID_FILE_SAVE));
    EXPECT_FALSE(d->isModified());
    EXPECT_EQ(readFile(file), QStringLiteral("new"));
    EXPECT_TRUE(ui.shown.empty());

    // Save as takes the new name as the document's path.
    ui.answerFile(path(QStringLiteral("b.lmo")));
    EXPECT_TRUE(frame().executeCommand(ID_FILE_SAVE_AS));
    EXPECT_EQ(d->pathName(), path(QStringLiteral("b.lmo")));
    EXPECT_EQ(d->title(), QStringLiteral("b.lmo"));
    EXPECT_EQ(app().recentFiles().paths(), (QStringList{path(QStringLiteral("b.lmo")), file}));
}

// A file that cannot be written where it is (here its immutable flag, or its rights where the
// test cannot set that flag) is saved under another name, and the person is told why first:
// the reason, then the file dialog.
TEST_F(DocumentTest, SaveSaysWhyTheFileCannotBeWrittenBeforeItAsksForAnotherName) {
    const QString file = writeFile(QStringLiteral("只读.lmo"), "old");
    const std::string bytes = file.toStdString();
    const auto immutable = [&bytes](bool on) {
        const int fd = ::open(bytes.c_str(), O_RDONLY | O_CLOEXEC);
        int flags = 0;
        bool done = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        if (fd >= 0) ::close(fd);
        return done;
    };
    auto* d = static_cast<TextDocument*>(app().openDocumentFile(file));
    ASSERT_NE(d, nullptr);
    if (!immutable(true)) ::chmod(bytes.c_str(), 0444);
    const std::string why = lumo::saveInPlaceRefusal(bytes);
    ASSERT_NE(why, "") << "the test cannot make a file that may not be written";
    d->text = "new";
    d->setModifiedFlag();
    ui.answerFile(QString());
    const bool saved = frame().executeCommand(ID_FILE_SAVE) && !d->isModified();
    immutable(false);
    EXPECT_FALSE(saved);
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(ui.shown[0].kind, ScriptedUiService::Kind::Message);
    EXPECT_EQ(ui.shown[0].text.toStdString(), why);
    EXPECT_EQ(ui.shown[1].kind, ScriptedUiService::Kind::SaveFile);
    EXPECT_EQ(readFile(file), QStringLiteral("old"));
}

// A document whose writes fail half-way, as a full disk would make them.
class FailingDocument : public TextDocument {
public:
    bool onSaveDocument(const QString&) override {
        messageBox(QStringLiteral("磁盘已满"));
        return false;
    }
};

TEST_F(DocumentTest, AFailedSaveAsKeepsTheChosenFileAndTheDocumentAsTheyWere) {
    const QString existing = writeFile(QStringLiteral("keep.lmo"), "the last good copy");
    app().addDocumentTemplate(std::make_unique<DocumentTemplate>(
        999, QString::fromUtf8(kDocString), [] { return new FailingDocument; }, nullptr, ViewFactory::of<CountingView>()));
    DocumentBase* d = app().documentTemplates().back()->openDocumentFile(QString());
    d->setModifiedFlag();
    ui.answerFile(existing);
    EXPECT_FALSE(d->doSave(QString(), true));
    EXPECT_EQ(readFile(existing), QStringLiteral("the last good copy"));
    EXPECT_TRUE(d->pathName().isEmpty());
    EXPECT_TRUE(d->isModified());
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("磁盘已满")});
    EXPECT_EQ(app().recentFiles().count(), 0);
}

// 另存为 onto the file another window has open is refused, and the refusal names that file as
// the window's caption does, also where its name is in GBK bytes.
TEST_F(DocumentTest, SavingOverTheFileOfAnotherWindowIsRefusedNamingTheFileAsItReads) {
    const std::string bytes = fileNameBytes(path(QStringLiteral("b"))) + "\xd6\xd0\xce\xc4.lmo";
    std::ofstream(bytes, std::ios::binary) << "budget";
    const QString file = fileNameFromBytes(bytes);
    DocumentBase* shown = app().openDocumentFile(file);
    ASSERT_NE(shown, nullptr) << ui.messages().join(QStringLiteral(" | ")).toStdString();
    DocumentBase* d = documents().openDocumentFile(QString());
    d->setModifiedFlag();
    ui.answerFile(file);
    EXPECT_FALSE(d->doSave(QString(), true));
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages()[0].startsWith(QStringLiteral("“b中文.lmo”是另一个窗口"))) << ui.messages()[0].toStdString();
    EXPECT_TRUE(d->isModified());
    std::ifstream kept(bytes, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "budget");
    std::filesystem::remove(bytes);  // a name the temporary folder's own cleaning cannot reach
}

TEST_F(DocumentTest, ARecentFileThatIsGoneLeavesTheList) {
    const QString kept = writeFile(QStringLiteral("kept.lmo"), "x");
    app().addToRecentFiles(path(QStringLiteral("gone.lmo")));
    app().addToRecentFiles(kept);
    EXPECT_FALSE(frame().executeCommand(ID_FILE_MRU_FIRST + 2)) << "no third entry";
    frame().executeCommand(ID_FILE_MRU_FIRST + 1);
    EXPECT_EQ(app().recentFiles().paths(), QStringList{kept});
    frame().executeCommand(ID_FILE_MRU_FIRST);
    EXPECT_EQ(windowCount(), 1);
}

TEST_F(DocumentTest, ARecentFileThatIsStillThereStaysWhenItsOpenFails) {
    // A file that refused to open (damaged now, or its password was cancelled) is still the
    // estimator's budget: its entry stays, and the next try says again why it does not open.
    const QString refused = writeFile(QStringLiteral("refused.lmo"), "damaged");
    app().addToRecentFiles(refused);
    frame().executeCommand(ID_FILE_MRU_FIRST);
    EXPECT_EQ(windowCount(), 0);
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("文件已损坏")});
    EXPECT_EQ(app().recentFiles().paths(), QStringList{refused});
}

TEST_F(DocumentTest, FilesDroppedOnTheFrameAreOpened) {
    const QString a = writeFile(QStringLiteral("a.lmo"), "A");
    const QString b = writeFile(QStringLiteral("b.lmo"), "B");
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b), QUrl(QStringLiteral("https://example.com/c.lmo"))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame(), &drop);
    EXPECT_EQ(windowCount(), 2);
    EXPECT_EQ(app().recentFiles().paths(), (QStringList{b, a}));
}

// File dialogs start where the person's files are: the folder last used for that kind of
// file, else a default folder the person set (made when missing), else the folder of the
// document in front, else the documents folder; never the program's folder (read-only once
// installed). They propose the record's own name, made a plain file name.
TEST_F(DocumentTest, FileDialogsStartInThePersonsFoldersAndProposeTheRecordsName) {
    const QString program = QString::fromStdString(lumo::GetAppDir());
    ASSERT_FALSE(program.isEmpty());
    FileRequest unitFile;
    unitFile.filter = QStringLiteral("单位预算交换文件 (*.dys)|*.dys|所有文件 (*.*)|*.*||");
    unitFile.initialPath = program + QStringLiteral("/预算");  // as [系统目录] gives it
    unitFile.proposedName = QStringLiteral(" ../基础/土方..工程 ");
    const QString proposed = QStringLiteral("__基础_土方_工程");
    FileRequest summaryFile = unitFile;
    summaryFile.filter = QStringLiteral("总表预算交换文件 (*.zys)|*.zys||");
    summaryFile.proposedName.clear();
    auto startOf = [&](const FileRequest& request, bool save = true) {
        QString chosen;
        save ? fw::ui().saveFileName(request, chosen) : fw::ui().openFileName(request, chosen);
        return ui.shown.back().startPath;
    };
    const QString here = QFileInfo(path(QStringLiteral("x"))).absolutePath();
    auto folder = [&](const QString& name) {
        QDir(here).mkpath(name);
        return QDir(here).filePath(name);
    };
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QFileInfo(documents).isDir()) documents = QDir::homePath();

    EXPECT_EQ(startOf(unitFile), QDir(documents).filePath(proposed));
    EXPECT_EQ(startOf(summaryFile, false), documents);

    // The budget in front.
    const QString budget = writeFile(QStringLiteral("线路.lmo"), "budget");
    DocumentBase* d = app().openDocumentFile(budget);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(startOf(unitFile), QDir(here).filePath(proposed));

    // The folder last used for .dys files, and only for them.
    const QString exports = folder(QStringLiteral("导出"));
    ui.answerFile(QDir(exports).filePath(QStringLiteral("甲.dys")));
    startOf(unitFile);
    EXPECT_EQ(startOf(unitFile, false), QDir(exports).filePath(proposed));
    EXPECT_EQ(startOf(summaryFile), here);
    // Gone, it is passed over.
    QDir(exports).removeRecursively();
    EXPECT_EQ(startOf(unitFile), QDir(here).filePath(proposed));

    // A default folder the person set comes before the budget's, and is made when it is not
    // there yet; one named relative to nothing in particular is not made.
    FileRequest fromDefault = summaryFile;
    fromDefault.initialPath = QDir(here).filePath(QStringLiteral("缺省/装材"));
    EXPECT_EQ(startOf(fromDefault), fromDefault.initialPath);
    EXPECT_TRUE(QFileInfo(fromDefault.initialPath).isDir());
    FileRequest relative = summaryFile;
    relative.initialPath = QStringLiteral("相对的缺省目录");
    EXPECT_EQ(startOf(relative), here);
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("相对的缺省目录")));

    // No budget in front: the default folder, but never the program's.
    d->onCloseDocument();
    flushDeletes();
    EXPECT_EQ(startOf(fromDefault), fromDefault.initialPath);
    ui.answerFile(QDir(program).filePath(QStringLiteral("a.zys")));
    startOf(summaryFile, false);
    EXPECT_EQ(startOf(summaryFile), documents);

    // A folder named in GBK bytes (a Windows zip's), which no file dialog can show: an export
    // that would start there says so, with the command that renames it, and is then asked for
    // where a dialog can show (the budget's own 另存为 asks nothing: HostileFolderTest);
    // opening starts where a dialog can show. Nothing is made under a name Qt would spell
    // otherwise, for it nor for a default folder inside it that is not there (passed over).
    const std::string gbk = here.toStdString() + "/\xb9\xa4\xb3\xcc";  // 工程
    ASSERT_TRUE(std::filesystem::create_directory(gbk));
    const auto entries = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(here.toStdString()))
            names.push_back(entry.path().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> before = entries();
    FileRequest inGbk = summaryFile;
    inGbk.initialPath = fileNameFromBytes(gbk);
    const std::size_t asked = ui.shown.size();
    QString chosen;
    ui.answerFile(QString());
    EXPECT_FALSE(fw::ui().saveFileName(inGbk, chosen));
    ASSERT_EQ(ui.shown.size(), asked + 2);
    const ScriptedUiService::Shown& notice = ui.shown[asked];
    EXPECT_EQ(notice.kind, ScriptedUiService::Kind::Message);
    EXPECT_TRUE(notice.text.contains(QStringLiteral("文件夹[%1/工程]").arg(here))) << notice.text.toStdString();
    EXPECT_TRUE(notice.text.contains(QStringLiteral("convmv -f gbk -t utf8 -r --notest $'%1/\\xb9\\xa4\\xb3\\xcc'").arg(here)))
        << notice.text.toStdString();
    EXPECT_EQ(ui.shown.back().kind, ScriptedUiService::Kind::SaveFile);
    EXPECT_EQ(ui.shown.back().startPath, documents);
    EXPECT_EQ(startOf(inGbk, false), documents);
    inGbk.initialPath = fileNameFromBytes(gbk + "/装材");
    EXPECT_EQ(startOf(inGbk), documents);
    EXPECT_EQ(entries(), before);
    std::filesystem::remove(gbk);
}

// A share that dropped leaves its mount point as a folder of the local disk, where a file saved
// would be hidden once the share is back: no file dialog starts there, though it is the folder
// of the budget in front, the folder last used for PDF and Excel files, or a default folder set
// for a kind of file. 另存为 of the budget (from the menu, or as the question about the share
// offers it) and the exports start in the documents folder, and nothing is made under the mount
// point.
TEST_F(DocumentTest, NoFileDialogStartsWhereAShareDropped) {
    if (!lumo::testing::SshfsShare::available()) GTEST_SKIP() << lumo::testing::kNoSshfs;
    lumo::testing::TempFolder dir;
    const std::string served = dir.file("served"), at = dir.file("share");
    lumo::testing::SshfsShare share(dir, served, at);
    if (!share.mounted()) GTEST_SKIP() << lumo::testing::kNoMount;
    lumo::testing::writeFile(served + "/线路.lmo", "budget");
    const QString point = QString::fromStdString(at);
    DocumentBase* d = app().openDocumentFile(point + QStringLiteral("/线路.lmo"));
    ASSERT_NE(d, nullptr) << ui.messages().join(QStringLiteral(" | ")).toStdString();
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QFileInfo(documents).isDir()) documents = QDir::homePath();
    FileRequest pdf;
    pdf.filter = QStringLiteral("PDF文件 (*.pdf)|*.pdf||");
    pdf.defaultSuffix = QStringLiteral("pdf");
    pdf.proposedName = QStringLiteral("总预算表");
    FileRequest xlsx = pdf;
    xlsx.filter = QStringLiteral("Excel文件 (*.xlsx)|*.xlsx||");
    xlsx.defaultSuffix = QStringLiteral("xlsx");
    FileRequest materials;
    materials.filter = QStringLiteral("装置性材料表 (*.zcb)|*.zcb||");
    materials.initialPath = point + QStringLiteral("/装材");
    const auto startOf = [&](const FileRequest& request) {
        QString chosen;
        fw::ui().saveFileName(request, chosen);
        return ui.shown.back().startPath;
    };
    // Exported onto the share while it is there, the next export starts there.
    for (const FileRequest* exported : {&pdf, &xlsx}) {
        ui.answerFile(point + QStringLiteral("/总预算表.") + exported->defaultSuffix);
        startOf(*exported);
        EXPECT_EQ(startOf(*exported), point + QStringLiteral("/总预算表"));
    }
    ASSERT_TRUE(share.unmountLazily());

    EXPECT_EQ(startOf(pdf), QDir(documents).filePath(QStringLiteral("总预算表")));
    EXPECT_EQ(startOf(xlsx), QDir(documents).filePath(QStringLiteral("总预算表")));
    EXPECT_EQ(startOf(materials), documents);
    ui.answerFile(QString());
    EXPECT_FALSE(d->doSave(QString(), true));
    EXPECT_EQ(ui.shown.back().startPath, QDir(documents).filePath(QStringLiteral("线路.lmo")));
    UiPrompter asked;
    asked.setDocumentFilter(QStringLiteral("LUMO电力造价文件 (*.lmo)|*.lmo||"), QStringLiteral("lmo"));
    EXPECT_EQ(asked.askSaveFileName("线路.lmo", true), std::nullopt);
    EXPECT_EQ(ui.shown.back().startPath, QDir(documents).filePath(QStringLiteral("线路.lmo")));
    EXPECT_EQ(lumo::testing::TempFolder::entriesOf(at), std::vector<std::string>{});
}

// An open document keeps a lock beside its file (model/DocumentLock.h). Another copy of the
// program that has the file open is named with who and since when; 取消 opens nothing,
// 仍然打开 opens it, and closing it again leaves the other copy's lock. A lock left by a
// copy that has ended (a crash) is passed over.
TEST_F(DocumentTest, AFileThatAnotherCopyOfTheProgramHasOpenOpensOnlyWhenWanted) {
    const QString file = writeFile(QStringLiteral("线路.lmo"), "budget");
    const std::string lock = lumo::lockFileOf(file.toStdString());
    const lumo::ProcessOwner self = lumo::thisProcess();  // read before the other process is made
    lumo::localTimeText();
    auto openElsewhere = [&] {
        return std::make_unique<lumo::testing::OtherProcess>([&] { (new lumo::DocumentLock)->hold(file.toStdString()); });
    };
    const auto other = openElsewhere();
    ASSERT_GT(other->pid(), 0);
    const std::optional<lumo::LockHolder> holder = lumo::otherLockHolder(file.toStdString());
    ASSERT_TRUE(holder);

    ui.answer(IDCANCEL);
    EXPECT_EQ(app().openDocumentFile(file), nullptr);
    EXPECT_EQ(windowCount(), 0);
    ASSERT_EQ(ui.messages().size(), 1);
    for (const QString& part : {QStringLiteral("线路.lmo"), QString::fromStdString(self.user), QString::fromStdString(self.host),
                                QString::number(other->pid()), QString::fromStdString(holder->since)})
        EXPECT_TRUE(ui.messages()[0].contains(part)) << part.toStdString() << ui.messages()[0].toStdString();

    ui.answer(IDOK);
    DocumentBase* d = app().openDocumentFile(file);
    ASSERT_NE(d, nullptr);
    d->onCloseDocument();
    flushDeletes();
    ASSERT_TRUE(lumo::otherLockHolder(file.toStdString())) << "the first copy still has it open";
    EXPECT_EQ(lumo::otherLockHolder(file.toStdString())->owner.pid, other->pid());
    other->kill();

    const auto crashed = openElsewhere();
    crashed->kill();
    EXPECT_TRUE(QFile::exists(QString::fromStdString(lock)));
    d = app().openDocumentFile(file);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(ui.messages().size(), 2) << "no question for a copy that has ended";
    EXPECT_TRUE(ui.scriptUsed());

    // Saved under another name, the lock goes with the document.
    ui.answerFile(path(QStringLiteral("另存.lmo")));
    ASSERT_TRUE(frame().executeCommand(ID_FILE_SAVE_AS));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(lock)));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(lumo::lockFileOf(path(QStringLiteral("另存.lmo")).toStdString()))));
}

// A file whose lock is left as it is (something that is no lock of the program's has its name)
// or cannot be written (the file's name leaves no room for the lock's) is told of once when it
// opens, with the reason, not again at every save.
TEST_F(DocumentTest, ALockLeftAsItIsIsToldOfOncePerOpening) {
    writeFile(QStringLiteral("其他.txt"), "another file");
    const struct {
        QString name;
        bool linked;  // a symbolic link has the lock's name
        QString told;
    } cases[] = {
        {QStringLiteral("线路.lmo"), true, QStringLiteral("不是LUMO的锁文件")},
        {QString(244, QLatin1Char('b')) + QStringLiteral(".lmo"), false, QStringLiteral("：文件名太长。")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told.toStdString());
        ScriptedUiService local;
        UiScope scope(local);
        const QString file = writeFile(c.name, "budget");
        if (c.linked) std::filesystem::create_symlink("其他.txt", lumo::lockFileOf(file.toStdString()));
        auto* d = static_cast<TextDocument*>(app().openDocumentFile(file));
        ASSERT_NE(d, nullptr);
        for (int i = 0; i < 3; ++i) {
            d->setModifiedFlag();
            ASSERT_TRUE(frame().executeCommand(ID_FILE_SAVE));
        }
        EXPECT_EQ(d->saves, 3);
        ASSERT_EQ(local.messages().size(), 1) << local.messages().join('\n').toStdString();
        EXPECT_TRUE(local.messages()[0].contains(c.told)) << local.messages()[0].toStdString();
        d->onCloseDocument();
        flushDeletes();
    }
}

// A budget that three other copies of the program have open, its name in GBK bytes as from a
// Windows machine: the question names every copy, one line each, and the file as a window's
// caption shows it.
TEST_F(DocumentTest, TheQuestionOfAFileOpenElsewhereNamesEveryCopyAndTheFileAsTheCaptionDoes) {
    const std::string bytes = fileNameBytes(path(QStringLiteral("b"))) + "\xd6\xd0\xce\xc4.lmo";
    std::ofstream(bytes, std::ios::binary) << "budget";
    const QString file = fileNameFromBytes(bytes);
    lumo::testing::OtherProcess first([] {}), second([] {}), third([] {});
    ASSERT_TRUE(first.pid() > 0 && second.pid() > 0 && third.pid() > 0);
    std::string lock;
    using Named = std::pair<std::string, pid_t>;
    for (const auto& [user, pid] : {Named{"zhang", first.pid()}, Named{"li", second.pid()}, Named{"wang", third.pid()}})
        lock += "LUMO\n" + user + "\n" + lumo::thisProcess().host + "\n" + std::to_string(pid) + "\n2024-05-01 09:30\n";
    std::ofstream(lumo::lockFileOf(bytes), std::ios::binary) << lock;

    ui.answer(IDCANCEL);
    EXPECT_EQ(app().openDocumentFile(file), nullptr);
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(readableFileName(QFileInfo(file).fileName()), QStringLiteral("b中文.lmo"));
    QString expected = QStringLiteral("“b中文.lmo”已经在另外3个LUMO中打开：");
    for (const auto& [user, pid] : {Named{"zhang", first.pid()}, Named{"li", second.pid()}, Named{"wang", third.pid()}})
        expected += QStringLiteral("\n用户 %1，计算机 %2（进程 %3），自 2024-05-01 09:30 起%4")
                        .arg(QString::fromStdString(user), QString::fromStdString(lumo::thisProcess().host))
                        .arg(pid)
                        .arg(user == "wang" ? QStringLiteral("。") : QStringLiteral("；"));
    EXPECT_TRUE(ui.messages()[0].startsWith(expected + QStringLiteral("\n\n"))) << ui.messages()[0].toStdString();
    std::filesystem::remove(lumo::lockFileOf(bytes));
    std::filesystem::remove(bytes);  // a name the temporary folder's own cleaning cannot reach
}

// A lock with no room for one more holder, whose first lines name a copy that has the file
// open: the question about that copy says that this one will not be listed, and nothing more
// is said (the lock is the program's, and removing it would drop that copy). So for a lock
// longer than any the program writes, and for one as full as it writes them.
TEST_F(DocumentTest, AFullLockIsToldOfInTheQuestionAlone) {
    const QString file = writeFile(QStringLiteral("线路.lmo"), "budget");
    const std::string lockFile = lumo::lockFileOf(file.toStdString());
    lumo::testing::OtherProcess holder([] {});
    ASSERT_GT(holder.pid(), 0);
    const auto firstNamed = [&](std::size_t userBytes) {
        return "LUMO\n" + std::string(userBytes, 'u') + "\n" + lumo::thisProcess().host + "\n" +
               std::to_string(holder.pid()) + "\n2024-05-01 09:30\n";
    };
    std::string others;  // copies on other computers, whom nothing here can see end
    for (int n = 1; firstNamed(4).size() + others.size() + 49 <= 4090; ++n)
        others += "LUMO\nuser\nanother-computer\n" + std::to_string(1000 + n) + "\n2024-05-01 09:30\n";
    const std::string asFullAsWritten = firstNamed(4 + 4090 - firstNamed(4).size() - others.size()) + others;
    ASSERT_EQ(asFullAsWritten.size(), 4090u);  // 6 bytes to spare
    for (const std::string& lock : {firstNamed(4) + std::string(5000, 'x'), asFullAsWritten}) {
        SCOPED_TRACE(lock.size());
        ScriptedUiService local;
        UiScope scope(local);
        {
            std::ofstream out(lockFile, std::ios::binary | std::ios::trunc);
            out << lock;
        }
        local.answer(IDOK);
        DocumentBase* d = app().openDocumentFile(file);
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(local.messages().size(), 1) << local.messages().join('\n').toStdString();
        EXPECT_TRUE(local.messages()[0].contains(QString::number(holder.pid())));
        EXPECT_TRUE(local.messages()[0].contains(QStringLiteral("这个预算的锁文件已满，LUMO不能在其中记下您")))
            << local.messages()[0].toStdString();
        d->onCloseDocument();
        flushDeletes();
        std::ifstream in(lockFile, std::ios::binary);
        EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == lock);
    }
}

// Something dragged over the tab of another document and held there for a moment brings that
// document forward, so that the drop can be made in its window. Nothing drops on the tab.
TEST_F(DocumentTest, ADragHeldOverATabBringsItsDocumentForward) {
    DocumentBase* first = documents().openDocumentFile(QString());
    DocumentBase* second = documents().openDocumentFile(QString());
    ASSERT_TRUE(first && second);
    ASSERT_EQ(frame().activeDocumentWindow(), second->windows().front());
    auto* tabs = frame().tabClient()->groupAreas().front()->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 2);
    QMimeData mime;
    mime.setData(QStringLiteral("application/x-lumo-Lumo_xm"), QByteArray("xm", 2));
    const QPoint overFirst = tabs->tabRect(0).center();
    QDragEnterEvent enter(overFirst, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tabs, &enter);
    QDragMoveEvent move(overFirst, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tabs, &move);
    EXPECT_FALSE(move.isAccepted());
    for (int waited = 0; waited < 100 && frame().activeDocumentWindow() != first->windows().front(); ++waited)
        spinEventLoop(50);
    EXPECT_EQ(frame().activeDocumentWindow(), first->windows().front());
    QDragLeaveEvent leave;
    QApplication::sendEvent(tabs, &leave);
}

TEST_F(DocumentTest, ClosingTheFrameAsksForEveryModifiedDocument) {
    documents().openDocumentFile(QString())->setModifiedFlag();
    documents().openDocumentFile(QString())->setModifiedFlag();
    ui.answer(IDNO).answer(IDCANCEL);
    EXPECT_FALSE(frame().close());
    EXPECT_EQ(ui.messages().size(), 2);
    EXPECT_EQ(windowCount(), 2);
    ui.answer(IDNO).answer(IDNO);
    EXPECT_TRUE(frame().close());
    flushDeletes();
    EXPECT_TRUE(app().documents().empty());
}

// Whether two names are one file is asked of the disk by the names' bytes: two files whose
// names are GBK bytes (which Qt cannot find) are two, one file reached by a link, a hard link
// or "..", is one; names no file has yet are one only when they read the same.
TEST(SameFile, TheDiskDecidesByTheNamesBytes) {
    // Removed by the names' bytes, which Qt cannot do for names that are not UTF-8.
    const lumo::testing::TempFolder dir;
    const std::string folder = dir.path().string();
    const std::string gbkFolder = folder + "/\xb9\xa4\xb3\xcc";  // 工程
    std::filesystem::create_directory(gbkFolder);
    const std::string first = folder + "/b\xd6\xd0\xce\xc4.lmo", second = gbkFolder + "/a.lmo";  // b中文.lmo, 工程/a.lmo
    for (const std::string& name : {first, second}) std::ofstream(name) << "budget";
    std::filesystem::create_symlink(first, folder + "/link.lmo");
    std::filesystem::create_hard_link(second, folder + "/hard.lmo");
    const struct {
        std::string a, b;
        bool same;
    } cases[] = {
        {first, second, false},
        {first, first, true},
        {first, folder + "/link.lmo", true},
        {second, folder + "/hard.lmo", true},
        {second, gbkFolder + "/../\xb9\xa4\xb3\xcc/./a.lmo", true},
        {first, folder + "/b\xd6\xd0.lmo", false},                        // there and not there
        {folder + "/\xc9\xee.lmo", folder + "/x/../\xc9\xee.lmo", true},  // neither there: the same name
        {folder + "/\xc9\xee.lmo", folder + "/\xdb\xda.lmo", false},
        {first, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a + " | " + c.b);
        EXPECT_EQ(isSameFile(fileNameFromBytes(c.a), fileNameFromBytes(c.b)), c.same);
        EXPECT_EQ(isSameFile(fileNameFromBytes(c.b), fileNameFromBytes(c.a)), c.same);
    }
}

// Each disk numbers its files from the same start: the first file of one fresh tmpfs has the
// inode number of the first of another. Two budgets of one name there are two files.
TEST(SameFile, FilesOfTwoDisksThatHaveOneNumberAreTwo) {
    if (!lumo::testing::canPlayOtherUsers()) GTEST_SKIP() << "mounts two disks (tmpfs), which needs root";
    const lumo::testing::TempFolder dir;
    const std::string one = dir.file("一"), other = dir.file("二");
    std::filesystem::create_directory(one);
    std::filesystem::create_directory(other);
    // In a child with mounts of its own, which go with it.
    const std::optional<std::string> said = lumo::testing::runAsUser(0, 0, {0}, [&]() -> std::string {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return "no mounts of its own";
        std::string numbers;
        for (const std::string& folder : {one, other}) {
            if (::mount("lumo-test", folder.c_str(), "tmpfs", 0, "size=1m") != 0) return "no tmpfs at " + folder;
            std::ofstream(folder + "/线路.lmo") << "budget";
            struct stat st {};
            if (::stat((folder + "/线路.lmo").c_str(), &st) != 0) return "no budget in " + folder;
            numbers += std::to_string(st.st_ino) + " ";
        }
        const QString first = QString::fromStdString(one + "/线路.lmo"), second = QString::fromStdString(other + "/线路.lmo");
        return numbers + (isSameFile(first, second) ? "one " : "two ") + (isSameFile(second, first) ? "one" : "two");
    });
    ASSERT_TRUE(said) << "the child did not end well";
    const auto numbers = QString::fromStdString(*said).split(QLatin1Char(' '));
    ASSERT_EQ(numbers.size(), 4) << *said;
    ASSERT_EQ(numbers[0], numbers[1]) << "the two disks' first files have different numbers: " << *said;
    EXPECT_EQ(numbers[2], QStringLiteral("two"));
    EXPECT_EQ(numbers[3], QStringLiteral("two"));
}

TEST(RecentFiles, TheNewestComeFirstWithoutDoubles) {
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("p.ini")), QSettings::IniFormat);
    RecentFileList list(4);
    for (const char* name : {"/a/1.lmo", "/a/2.lmo", "/a/3.lmo", "/a/4.lmo", "/a/5.lmo", "/a/3.lmo"})
        list.add(QString::fromUtf8(name));
    EXPECT_EQ(list.paths(), (QStringList{"/a/3.lmo", "/a/5.lmo", "/a/4.lmo", "/a/2.lmo"}));
    list.save(settings);
    list.remove(0);
    list.save(settings);
    RecentFileList read(4);
    read.load(settings);
    EXPECT_EQ(read.paths(), (QStringList{"/a/5.lmo", "/a/4.lmo", "/a/2.lmo"}));
    EXPECT_FALSE(settings.contains(QStringLiteral("Recent File List/File4")));
}

TEST(RecentFiles, LongPathsAreShortenedInTheMiddle) {
    const struct {
        const char* path;
        const char* shown;
    } cases[] = {
        {"/home/gu/a.lmo", "/home/gu/a.lmo"},
        {"/home/estimator/budgets/2024/overhead-line/north/工程.lmo", "/home/.../overhead-line/north/工程.lmo"},
        {"/home/estimator/a-very-long-folder-name-indeed/工程.lmo", "/home/.../工程.lmo"},
        {"/x/a-file-name-that-alone-is-longer-than-forty-characters.lmo",
         "/x/a-file-name-that-alone-is-longer-than-forty-characters.lmo"},
    };
    for (const auto& c : cases) EXPECT_EQ(abbreviatePath(QString::fromUtf8(c.path), 40), QString::fromUtf8(c.shown)) << c.path;
}

}  // namespace
}  // namespace fw::test
