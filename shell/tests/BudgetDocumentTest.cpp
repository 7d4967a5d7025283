#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QScrollBar>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeWidget>

#include <map>
#include <memory>
#include <stdexcept>

#include "fw/TabWorkspace.h"

#include "fw/CommandIds.h"
#include "fw/DocumentWindow.h"
#include "fw/PendingInput.h"
#include "fw/tests/ShowFocused.h"
#include "model/DocumentLock.h"
#include "model/SystemData.h"
#include "model/VordDoc.h"
#include "model/tests/OtherProcess.h"
#include "shell/BudgetDocument.h"
#include "shell/ChildFrame.h"
#include "shell/HTreeView.h"
#include "shell/LeftCopiesDlg.h"
#include "shell/PlaceholderView.h"
#include "shell/MainFrame.h"
#include "shell/ShellIds.h"
#include "shell/SwitcherBar.h"
#include "shell/VordView.h"
#include "shell/tests/ShellTestSupport.h"

namespace lumo::shell::test {
namespace {

using BudgetDocumentTest = StartedProgram;

BudgetDocument* only(CVordApp& app) {
    const auto documents = app.documents();
    return documents.size() == 1 ? dynamic_cast<BudgetDocument*>(documents.front()) : nullptr;
}

// Answers the new-budget dialog as it stands (the first template, the first libraries).
int acceptAsShown(fw::DialogBase& d) {
    d.clickButton(fw::IDOK);
    return d.endResult();
}

int typePassword(fw::DialogBase& d, const QString& password, bool twice) {
    d.controlAs<QLineEdit>(IDC_PASSWORD)->setText(password);
    if (twice) d.controlAs<QLineEdit>(IDC_PASSWORD_CONFIRM)->setText(password);
    d.clickButton(fw::IDOK);
    return d.endResult();
}

TEST_F(BudgetDocumentTest, StartUpLoadsTheShippedSystemDataAndOpensNoBudget) {
    start();
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join('\n').toStdString();
    EXPECT_FALSE(g_filek_TempletKeys.empty());
    EXPECT_FALSE(g_vord_TerrainKeys.empty());
    EXPECT_TRUE(app->documents().empty());
    EXPECT_EQ(app->frame()->windowTitle(), QStringLiteral("LUMO2006电力造价"));
    EXPECT_TRUE(app->documentTimer().isActive());
}

TEST_F(BudgetDocumentTest, ANewBudgetFromTheShippedTemplateSavedProtectedAndReopened) {
    start();
    ui.answerDialog(acceptAsShown);
    app->frame()->executeCommand(fw::ID_FILE_NEW);
    BudgetDocument* budget = only(*app);
    ASSERT_NE(budget, nullptr) << ui.messages().join('\n').toStdString();
    CVordDoc& doc = budget->vordDoc();
    EXPECT_FALSE(doc.ZXMArray.empty());  // the template's project breakdown
    EXPECT_FALSE(doc.m_aQfb.empty());    // and its fee schedule
    EXPECT_EQ(doc.m_docInfo.gcmc, "新建电力概预算");
    EXPECT_EQ(app->frame()->tabClient()->subWindowList().size(), 1);
    ASSERT_EQ(app->frame()->switcherBar().count(), 1);
    EXPECT_EQ(app->frame()->switcherBar().button(0)->caption(), budget->title());
    EXPECT_FALSE(budget->isModified());

    // 设置密码, then save under a new name (the model proposes the project's name).
    ui.answerDialog([](fw::DialogBase& d) { return typePassword(d, QStringLiteral("口令1"), true); });
    app->frame()->executeCommand(ID_DOC_PASSWORD);
    EXPECT_TRUE(budget->isModified());
    EXPECT_TRUE(doc.IsModified());
    const QString path = dir.filePath("线路.lmo");
    ui.answerFile(path);
    app->frame()->executeCommand(fw::ID_FILE_SAVE);
    EXPECT_TRUE(ui.shown.back().title == QStringLiteral("另存为"));
    EXPECT_TRUE(QFileInfo(path).isFile());
    EXPECT_FALSE(budget->isModified());
    EXPECT_EQ(budget->pathName(), QFileInfo(path).absoluteFilePath());
    EXPECT_EQ(app->frame()->switcherBar().button(0)->caption(), QStringLiteral("线路.lmo"));
    auto* frame = qobject_cast<CChildFrame*>(app->frame()->activeDocumentWindow());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetTreeView()->rootNode()->text(), "线路.lmo");
    const std::size_t projects = doc.ZXMArray.size();

    app->frame()->executeCommand(fw::ID_FILE_CLOSE);
    fw::test::flushDeletes();
    EXPECT_TRUE(app->documents().empty());
    EXPECT_EQ(app->frame()->switcherBar().count(), 0);

    // From the recent-file list, with a wrong password first.
    ui.answerDialog([](fw::DialogBase& d) { return typePassword(d, QStringLiteral("口令2"), false); });
    ui.answerDialog([](fw::DialogBase& d) { return typePassword(d, QStringLiteral("口令1"), false); });
    app->frame()->executeCommand(fw::ID_FILE_MRU_FIRST);
    BudgetDocument* reopened = only(*app);
    ASSERT_NE(reopened, nullptr) << ui.messages().join('\n').toStdString();
    EXPECT_EQ(reopened->vordDoc().ZXMArray.size(), projects);
    EXPECT_EQ(ui.messages().back(), QStringLiteral("你第1次密码输入错误!请重新输入!"));
    EXPECT_TRUE(ui.scriptUsed());
}

TEST_F(BudgetDocumentTest, ABudgetNamedOnTheCommandLineOpens) {
    const QString path = dir.filePath("命令行.lmo");
    {
        CVordDoc doc;
        doc.m_docInfo.gcmc = "命令行工程";
        ASSERT_TRUE(doc.OnSaveDocument(path.toStdString()));
    }
    start({path});
    BudgetDocument* budget = only(*app);
    ASSERT_NE(budget, nullptr) << ui.messages().join('\n').toStdString();
    EXPECT_EQ(budget->vordDoc().m_docInfo.gcmc, "命令行工程");
    EXPECT_EQ(budget->title(), QStringLiteral("命令行.lmo"));
    EXPECT_EQ(app->frame()->windowTitle(), QStringLiteral("LUMO2006电力造价 - 命令行.lmo"));
    // The budget window: its tree's root is the budget, selected, and the first property
    // view stands beside it.
    auto* frame = qobject_cast<CChildFrame*>(app->frame()->activeDocumentWindow());
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->GetTreeView()->rootNode(), nullptr);
    EXPECT_EQ(frame->GetTreeView()->rootNode()->text(), "命令行.lmo");
    EXPECT_EQ(frame->GetTreeView()->selected(), frame->GetTreeView()->rootNode());
    auto* view = qobject_cast<PlaceholderView*>(frame->activeView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->viewName(), QStringLiteral("FirstPropertyView"));
    EXPECT_EQ(app->recentFiles().path(0), QFileInfo(path).absoluteFilePath());
}

TEST_F(BudgetDocumentTest, AFileOnTheCommandLineThatCannotBeReadIsReportedAndStartUpGoesOn) {
    start({dir.filePath("没有.lmo")});
    EXPECT_TRUE(app->documents().empty());
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages()[0].contains(QStringLiteral("没有.lmo")));
    EXPECT_TRUE(app->frame()->isVisible());
}

TEST_F(BudgetDocumentTest, ATemplateSavedFromTheMenuGoesToTheUsersFolderAndIsOfferedNextTime) {
    start();
    ui.answerDialog(acceptAsShown);
    app->frame()->executeCommand(fw::ID_FILE_NEW);
    ASSERT_NE(only(*app), nullptr);
    ui.answerDialog([](fw::DialogBase& d) {
        d.controlAs<QLineEdit>(IDC_TEMPLATE_NAME)->setText(QStringLiteral("我的模板"));
        d.clickButton(fw::IDOK);
        return d.endResult();
    });
    app->frame()->executeCommand(ID_DOC_SAVE_TEMPLATE);
    const QString saved = userFile(QStringLiteral("Templet/我的模板.lmt"));
    EXPECT_TRUE(QFileInfo(saved).isFile()) << ui.messages().join('\n').toStdString();
    EXPECT_EQ(only(*app)->pathName(), saved);
    EXPECT_EQ(g_filek_TempletKeys.back(), "我的模板");
    EXPECT_TRUE(QFileInfo(userFile(QStringLiteral("sysdata/filek.dat"))).isFile());

    // The template is a choice of the next new budget.
    ui.answerDialog([](fw::DialogBase& d) {
        auto* list = d.controlAs<QListWidget>(IDC_TEMPLATE_LIST);
        list->setCurrentRow(list->count() - 1);
        d.clickButton(fw::IDOK);
        return d.endResult();
    });
    app->frame()->executeCommand(fw::ID_FILE_NEW);
    EXPECT_EQ(app->documents().size(), 2u);
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join('\n').toStdString();
}

TEST_F(BudgetDocumentTest, AProtectedBudgetStaysInTheRecentListWhenItsPasswordIsCancelled) {
    start();
    ui.answerDialog(acceptAsShown);
    app->frame()->executeCommand(fw::ID_FILE_NEW);
    ui.answerDialog([](fw::DialogBase& d) { return typePassword(d, QStringLiteral("口令1"), true); });
    app->frame()->executeCommand(ID_DOC_PASSWORD);
    const QString path = QFileInfo(dir.filePath("加密.lmo")).absoluteFilePath();
    ui.answerFile(path);
    app->frame()->executeCommand(fw::ID_FILE_SAVE);
    app->frame()->executeCommand(fw::ID_FILE_CLOSE);
    fw::test::flushDeletes();
    ASSERT_EQ(app->recentFiles().paths(), QStringList{path});

    ui.answerDialog([](fw::DialogBase& d) {
        d.clickButton(fw::IDCANCEL);
        return d.endResult();
    });
    app->frame()->executeCommand(fw::ID_FILE_MRU_FIRST);
    EXPECT_TRUE(app->documents().empty());
    EXPECT_EQ(app->recentFiles().paths(), QStringList{path});
    EXPECT_TRUE(ui.scriptUsed());
}

TEST_F(BudgetDocumentTest, AnEditThatMarkedOnlyTheBudgetIsAskedAboutOnClosing) {
    // The views mark the CVordDoc itself modified when they store an edit; closing the
    // window or the program must still ask, or the edit is lost without a word.
    const QString copy = sampleCopy();
    ASSERT_FALSE(copy.isEmpty());
    start();
    auto* budget = dynamic_cast<BudgetDocument*>(app->openDocumentFile(copy));
    ASSERT_NE(budget, nullptr);
    const QString question = QStringLiteral("是否保存对 %1 的更改?").arg(budget->pathName());

    budget->vordDoc().SetModifiedFlag();
    ui.answer(fw::IDCANCEL);
    app->frame()->executeCommand(fw::ID_FILE_CLOSE);  // the window's close
    ui.answer(fw::IDCANCEL);
    app->frame()->close();                            // the program's exit
    fw::test::flushDeletes();
    EXPECT_EQ(ui.messages(), (QStringList{question, question}));
    ASSERT_EQ(app->documents().size(), 1u);
    EXPECT_TRUE(budget->vordDoc().IsModified());

    ui.answer(fw::IDYES);
    app->frame()->executeCommand(fw::ID_FILE_CLOSE);
    fw::test::flushDeletes();
    EXPECT_TRUE(app->documents().empty());
    EXPECT_TRUE(ui.scriptUsed());
    // Yes saved it: the copy reads back unmodified.
    auto* reopened = dynamic_cast<BudgetDocument*>(app->openDocumentFile(copy));
    ASSERT_NE(reopened, nullptr) << ui.messages().join('\n').toStdString();
    EXPECT_FALSE(reopened->isModified());
}

TEST_F(BudgetDocumentTest, ABudgetOpenedAndSavedWithoutAChangeKeepsItsBytes) {
    // Opening builds the window's tree, which raises the id counters past the ids in use; a
    // budget whose counters are already past them is saved as it was read, however often.
    const QString copy = sampleCopy();
    ASSERT_FALSE(copy.isEmpty());
    auto bytesOf = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray read = bytesOf(copy);
    ASSERT_FALSE(read.isEmpty());
    start();
    for (int round = 0; round < 2; ++round) {
        auto* budget = dynamic_cast<BudgetDocument*>(app->openDocumentFile(copy));
        ASSERT_NE(budget, nullptr) << ui.messages().join('\n').toStdString();
        ASSERT_TRUE(budget->vordDoc().OnSaveDocument(copy.toStdString()));
        app->frame()->executeCommand(fw::ID_FILE_CLOSE);
        fw::test::flushDeletes();
        EXPECT_EQ(bytesOf(copy), read) << "round " << round;
    }
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join('\n').toStdString();
}

// 另存为 onto the file of a budget open in another window is refused with a message that
// names that window: two tabs with one name, and the older one's save would undo the newer.
// A copy written under that name is refused alike. The budget's own file and a free name
// are no one else's.
TEST_F(BudgetDocumentTest, SaveAsOntoTheFileOfABudgetOpenInAnotherWindowIsRefused) {
    const QString first = sampleCopy();
    ASSERT_FALSE(first.isEmpty());
    const QString second = sampleCopy(QStringLiteral("第二.lmo"));
    ASSERT_FALSE(second.isEmpty());
    start();
    auto* older = dynamic_cast<BudgetDocument*>(app->openDocumentFile(first));
    auto* newer = dynamic_cast<BudgetDocument*>(app->openDocumentFile(second));
    ASSERT_TRUE(older && newer) << ui.messages().join('\n').toStdString();
    newer->vordDoc().m_docInfo.gcmc = "第二个工程";
    newer->setModifiedFlag(true);
    const QByteArray before = fileBytes(first);
    const QByteArray secondBefore = fileBytes(second);

    ui.answerFile(first);
    app->frame()->executeCommand(fw::ID_FILE_SAVE_AS);
    ui.answerFile(first);
    EXPECT_FALSE(newer->doSave(QString(), false));
    ASSERT_EQ(ui.messages().size(), 2);
    for (const QString& message : ui.messages())
        EXPECT_TRUE(message.contains(older->windows().front()->windowTitle())) << message.toStdString();
    EXPECT_EQ(fileBytes(first), before);
    EXPECT_EQ(fileBytes(second), secondBefore);
    EXPECT_EQ(newer->pathName(), QFileInfo(second).absoluteFilePath());
    EXPECT_TRUE(newer->isModified());

    // 保存 writes its own file; 另存为 a free name takes that name.
    app->frame()->executeCommand(fw::ID_FILE_SAVE);
    EXPECT_NE(fileBytes(second), secondBefore);
    EXPECT_FALSE(newer->isModified());
    const QString third = dir.filePath(QStringLiteral("第三.lmo"));
    ui.answerFile(third);
    app->frame()->executeCommand(fw::ID_FILE_SAVE_AS);
    EXPECT_EQ(newer->pathName(), QFileInfo(third).absoluteFilePath());
    EXPECT_EQ(fileBytes(third), fileBytes(second));
    EXPECT_EQ(ui.messages().size(), 2);
    EXPECT_EQ(fileBytes(first), before);
    EXPECT_TRUE(ui.scriptUsed());
}

// 另存为 onto a budget another LUMO has open: the same words as opening it (who, which
// computer, since when), then the save dialog again, where another name saves and 取消
// saves nothing; the other LUMO's file and lock stay.
TEST_F(BudgetDocumentTest, SaveAsOntoABudgetAnotherLumoHasOpenAsksForAnotherName) {
    const QString theirs = sampleCopy();
    ASSERT_FALSE(theirs.isEmpty());
    const QString mine = sampleCopy(QStringLiteral("我的.lmo"));
    ASSERT_FALSE(mine.isEmpty());
    const QString renamed = dir.filePath(QStringLiteral("另存.lmo"));
    lumo::thisProcess();  // known before the other process is made
    lumo::localTimeText();
    lumo::testing::OtherProcess other([&] { (new lumo::DocumentLock)->hold(theirs.toStdString()); });
    ASSERT_GT(other.pid(), 0);
    const QByteArray before = fileBytes(theirs);
    start();
    ui.answer(fw::IDCANCEL);
    EXPECT_EQ(app->openDocumentFile(theirs), nullptr);
    auto* doc = dynamic_cast<BudgetDocument*>(app->openDocumentFile(mine));
    ASSERT_TRUE(doc) << ui.messages().join('\n').toStdString();
    ASSERT_EQ(ui.messages().size(), 1);

    ui.answerFile(theirs).answerFile(renamed);
    app->frame()->executeCommand(fw::ID_FILE_SAVE_AS);
    ASSERT_EQ(ui.messages().size(), 2);
    const QString paragraph = QStringLiteral("\n\n");
    EXPECT_EQ(ui.messages()[1].section(paragraph, 0, 0), ui.messages()[0].section(paragraph, 0, 0)) << ui.messages()[1].toStdString();
    EXPECT_EQ(doc->pathName(), QFileInfo(renamed).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(renamed).size() > 0);
    EXPECT_FALSE(doc->isModified());

    // Onto their budget once more, and the save dialog that comes again cancelled: nothing
    // is saved anywhere.
    doc->vordDoc().m_docInfo.gcmc = "改过的工程";
    doc->setModifiedFlag(true);
    const QByteArray saved = fileBytes(renamed);
    ui.answerFile(theirs).answerFile(QString());
    app->frame()->executeCommand(fw::ID_FILE_SAVE_AS);
    ASSERT_EQ(ui.messages().size(), 3);
    EXPECT_EQ(ui.messages()[2].section(paragraph, 0, 0), ui.messages()[0].section(paragraph, 0, 0)) << ui.messages()[2].toStdString();
    EXPECT_EQ(doc->pathName(), QFileInfo(renamed).absoluteFilePath());
    EXPECT_TRUE(doc->isModified());
    EXPECT_EQ(fileBytes(renamed), saved);
    EXPECT_EQ(fileBytes(theirs), before);
    ASSERT_TRUE(lumo::otherLockHolder(theirs.toStdString()));
    EXPECT_EQ(lumo::otherLockHolder(theirs.toStdString())->owner.pid, other.pid());
    EXPECT_TRUE(ui.scriptUsed());
}

// 保存 of a budget whose file is gone (the share it was on dropped, leaving an empty folder)
// or was replaced by another save asks before it writes: 取消 saves nothing, 另存为 asks for a
// name, 仍然保存 writes over the name the budget came from.
TEST_F(BudgetDocumentTest, SaveAsksBeforeItWritesOverAFileThatHasGoneOrChanged) {
    const QString path = sampleCopy();
    ASSERT_FALSE(path.isEmpty());
    const QString theirs = sampleCopy(QStringLiteral("他人.lmo"));
    const QString renamed = QFileInfo(dir.filePath(QStringLiteral("另存.lmo"))).absoluteFilePath();
    start();
    auto* doc = dynamic_cast<BudgetDocument*>(app->openDocumentFile(path));
    ASSERT_TRUE(doc) << ui.messages().join('\n').toStdString();
    doc->vordDoc().m_docInfo.gcmc = "改过的工程";
    doc->setModifiedFlag(true);
    ASSERT_TRUE(QFile::remove(path));

    ui.answer(fw::IDCANCEL);
    app->frame()->executeCommand(fw::ID_FILE_SAVE);
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages()[0].contains(QStringLiteral("已经不在原来的位置"))) << ui.messages()[0].toStdString();
    EXPECT_EQ(ui.shown.back().title, QStringLiteral("文件不存在"));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(doc->isModified());

    ui.answer(fw::IDNO).answerFile(renamed);
    app->frame()->executeCommand(fw::ID_FILE_SAVE);
    EXPECT_EQ(doc->pathName(), renamed);
    EXPECT_FALSE(doc->isModified());
    EXPECT_FALSE(QFileInfo::exists(path));

    // Another save replaces the file; 仍然保存 writes over it.
    doc->setModifiedFlag(true);
    ASSERT_TRUE(QFile::remove(renamed));
    ASSERT_TRUE(QFile::rename(theirs, renamed));
    ui.answer(fw::IDYES);
    app->frame()->executeCommand(fw::ID_FILE_SAVE);
    EXPECT_EQ(ui.shown.back().title, QStringLiteral("文件已被改动"));
    EXPECT_FALSE(doc->isModified());
    EXPECT_EQ(fileBytes(renamed).toStdString(), doc->vordDoc().StoreBytes());
    EXPECT_EQ(ui.messages().size(), 3);
    EXPECT_TRUE(ui.scriptUsed());
}

// A cell still being edited when the program is closed: its owner stores it and marks only
// the CVordDoc; the question must still come.
TEST_F(BudgetDocumentTest, AnEditStillOpenWhenClosingIsStoredAndAskedAbout) {
    struct OpenCell : QLineEdit, fw::PendingInput {
        using QLineEdit::QLineEdit;
        lumo::CVordDoc* doc = nullptr;
        bool commitPendingInput() override {
            doc->SetModifiedFlag();
            return true;
        }
    };
    const QString copy = sampleCopy();
    ASSERT_FALSE(copy.isEmpty());
    start();
    auto* budget = dynamic_cast<BudgetDocument*>(app->openDocumentFile(copy));
    ASSERT_NE(budget, nullptr);
    ASSERT_FALSE(budget->vordDoc().IsModified());
    auto* cell = new OpenCell(app->frame());
    cell->doc = &budget->vordDoc();
    cell->show();
    ASSERT_TRUE(fw::test::showFocused(*app->frame(), cell));
    ASSERT_EQ(QApplication::focusWidget(), cell);
    ui.answer(fw::IDCANCEL);
    app->frame()->close();
    fw::test::flushDeletes();
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("是否保存对 %1 的更改?").arg(budget->pathName())});
    EXPECT_EQ(app->documents().size(), 1u);
    delete cell;
}

// Another copy of the program with a budget open, auto-saved: the sample budget, named
// `projectName`, from `file` (empty: never saved). It runs on until the test ends it.
std::unique_ptr<lumo::testing::OtherProcess> programWithBudget(const QString& userDir, const QString& sample,
                                                                const std::string& projectName, const QString& file) {
    return std::make_unique<lumo::testing::OtherProcess>([&] {
        SetUserDataDir(userDir.toStdString());
        auto* doc = new CVordDoc;
        doc->LoadFile(sample.toStdString());
        doc->m_docInfo.gcmc = projectName;
        if (!file.isEmpty()) doc->SetPathName(file.toStdString());
        doc->SetModifiedFlag();
        if (!doc->AutoSave()) throw std::runtime_error("no copy");
    });
}

// What copies of the program that were killed left is offered at the next start, and
// nothing of one that still runs: kept for later, deleted, or opened as an unsaved budget.
TEST_F(BudgetDocumentTest, AtStartTheCopiesProgramsThatEndedLeftAreKeptDeletedOrOpened) {
    const QString sample = sampleCopy();
    ASSERT_FALSE(sample.isEmpty());
    const QString userDir = dir.filePath("user");
    lumo::thisProcess();  // known before the other processes are made
    auto killed = programWithBudget(userDir, sample, "甲线路工程", sample);
    auto unsaved = programWithBudget(userDir, sample, "乙线路工程", QString());
    auto running = programWithBudget(userDir, sample, "丙线路工程", QString());
    ASSERT_GT(killed->pid(), 0);
    ASSERT_GT(unsaved->pid(), 0);
    ASSERT_GT(running->pid(), 0);
    killed->kill();
    unsaved->kill();
    const QString folder = userDir + "/AuSave";
    auto copies = [&] {
        QStringList names = QDir(folder).entryList({QStringLiteral("~xl*.tmp")}, QDir::Files, QDir::Name);
        return names.size();
    };
    ASSERT_EQ(copies(), 3);

    // What the list shows of each copy: its budget's file by its 工程名称; and choosing one.
    auto rows = [](LeftCopiesDlg& list) {
        std::map<QString, QString> shown;
        for (int i = 0; i < list.list()->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = list.list()->topLevelItem(i);
            shown[item->text(0)] = item->text(1);
        }
        return shown;
    };
    auto select = [](LeftCopiesDlg& list, const QString& name) {
        list.list()->clearSelection();
        for (int i = 0; i < list.list()->topLevelItemCount(); ++i)
            if (list.list()->topLevelItem(i)->text(0) == name) list.list()->topLevelItem(i)->setSelected(true);
    };
    const std::map<QString, QString> expected{{QStringLiteral("甲线路工程"), sample},
                                              {QStringLiteral("乙线路工程"), QStringLiteral("（没有保存过）")}};

    // 关闭: both stay, and are listed again at the next start.
    bool listed = false;
    ui.answerDialog([&](fw::DialogBase& d) {
        auto& list = dynamic_cast<LeftCopiesDlg&>(d);
        listed = true;
        EXPECT_EQ(list.windowTitle(), QStringLiteral("自动存盘副本"));
        EXPECT_EQ(rows(list), expected);
        d.clickButton(fw::IDCANCEL);
        return d.endResult();
    });
    start();
    ASSERT_TRUE(listed);
    EXPECT_TRUE(app->documents().empty());
    EXPECT_EQ(copies(), 3);
    app.reset();
    fw::test::flushDeletes();

    // 删除 after its question, then 打开.
    QByteArray killedBytes;
    ui.answerDialog([&](fw::DialogBase& d) {
        auto& list = dynamic_cast<LeftCopiesDlg&>(d);
        EXPECT_EQ(rows(list), expected);
        for (const LeftCopy& copy : list.copies())
            if (copy.origin.projectName == "甲线路工程") killedBytes = fileBytes(QString::fromStdString(copy.path));
        select(list, QStringLiteral("乙线路工程"));
        ui.answer(fw::IDNO);
        d.clickButton(IDC_LEFT_COPY_DELETE);  // not after all
        EXPECT_EQ(list.copies().size(), 2u);
        ui.answer(fw::IDYES);
        d.clickButton(IDC_LEFT_COPY_DELETE);
        EXPECT_EQ(rows(list).count(QStringLiteral("乙线路工程")), 0u);
        select(list, QStringLiteral("甲线路工程"));
        d.clickButton(IDC_LEFT_COPY_OPEN);
        return d.endResult();
    });
    start();
    EXPECT_EQ(ui.messages(), (QStringList{QStringLiteral("要删除选中的1个自动存盘副本吗？删除后不能恢复。"),
                                          QStringLiteral("要删除选中的1个自动存盘副本吗？删除后不能恢复。")}));
    ASSERT_FALSE(killedBytes.isEmpty());
    BudgetDocument* budget = only(*app);
    ASSERT_NE(budget, nullptr);
    EXPECT_TRUE(budget->pathName().isEmpty());
    EXPECT_EQ(budget->title(), QStringLiteral("电力造价文件1"));
    EXPECT_TRUE(budget->isModified());
    EXPECT_EQ(budget->vordDoc().m_docInfo.gcmc, "甲线路工程");
    EXPECT_EQ(copies(), 2);  // the opened budget's, now its own, and the running program's
    // It holds what the same bytes hold opened as a budget file.
    const QString asFile = dir.filePath(QStringLiteral("副本.lmo"));
    {
        QFile file(asFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(killedBytes);
    }
    auto* opened = dynamic_cast<BudgetDocument*>(app->openDocumentFile(asFile));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(budget->vordDoc().StoreBytes(), opened->vordDoc().StoreBytes());
    opened->onFileClose();

    // Closed without saving, the budget takes its copy with it.
    ui.answer(fw::IDNO);
    budget->onFileClose();
    fw::test::flushDeletes();
    EXPECT_EQ(copies(), 1);
}

// A budget deep in folders with long Chinese names: its line in the list of copies keeps every
// column in sight. 存盘时间 and 大小 as wide as what they show, 文件 takes the rest and cuts the
// path in its middle, whole characters at a time, with the whole path in its tip; nothing
// hides behind a scroll bar. A wider window shows more of the path.
TEST(LeftCopiesListTest, EveryColumnStaysInSightAndALongPathIsCutInItsMiddle) {
    std::string path = "/home/造价";
    for (int i = 0; i < 8; ++i) path += "/送电线路工程预算资料" + std::to_string(i);
    path += "/35kV示例线路工程（第二版）送审稿.lmo";
    LeftCopiesDlg dialog({LeftCopy{"/a/~xlAbC123.tmp", {"35kV示例线路工程", path}, {}, 240123904, 1714523400}});
    dialog.show();
    QTreeWidget* list = dialog.list();
    QHeaderView* header = list->header();
    // Whether the column is as wide as its line's text needs, with the item's margins.
    const auto fits = [&](int column) {
        return header->sectionSize(column) >= list->sizeHintForIndex(list->model()->index(0, column)).width();
    };
    for (const int width : {720, 2400}) {
        SCOPED_TRACE(width);
        dialog.resize(width, 280);
        QCoreApplication::processEvents();
        EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
        EXPECT_EQ(header->length(), list->viewport()->width()) << "the columns do not fill the list";
        EXPECT_TRUE(fits(0));
        EXPECT_TRUE(fits(2)) << "存盘时间 is cut";
        EXPECT_TRUE(fits(3)) << "大小 is cut";
        EXPECT_EQ(header->sectionSize(0) + header->sectionSize(1) + header->sectionSize(2) + header->sectionSize(3),
                  list->viewport()->width());
        EXPECT_EQ(fits(1), width > 720) << "文件 takes what is left";
    }
    EXPECT_EQ(list->textElideMode(), Qt::ElideMiddle);
    EXPECT_EQ(list->topLevelItem(0)->toolTip(1), QString::fromStdString(path));
}

}  // namespace
}  // namespace lumo::shell::test
