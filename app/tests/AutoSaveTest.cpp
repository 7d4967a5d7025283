// An estimator who spends an hour in 报表打印 after an edit, or leaves a question or 打印设置
// open, and then loses the program keeps that hour: the auto-save runs on while the dialog is
// open, and a copy written then holds what the budget holds, the notes edited in the dialog
// among it.
#include <QListWidget>
#include <QTabWidget>
#include <QTextCursor>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

#include "app/ProgramParts.h"
#include "controls/FormatRichEdit.h"
#include "fw/CommandIds.h"
#include "model/DocTimerList.h"
#include "model/Text.h"
#include "model/VordDoc.h"
#include "project/FirstPropertyView.h"
#include "report/ReportDataKind.h"
#include "report/ReportPrintDlg.h"
#include "res/CommandIds.h"
#include "shell/tests/ShellTestSupport.h"

namespace lumo {
namespace {

class AutoSave : public shell::test::SampleBudgetWindow {
protected:
    void SetUp() override { openSample([] { app::registerProgramParts(); }); }

    // The plain text of notes as a budget stores them.
    static QString plainNotes(const std::string& rtf) {
        CFormatRichEdit editor;
        editor.streamInFromString(utf8ToGbk(rtf));
        return editor.toPlainText();
    }
};

TEST_F(AutoSave, RunsOnWhile报表打印IsOpenAndKeepsTheNotesEditedThere) {
    // An edit of the notes page marks the budget.
    tree()->SelectNode(tree()->rootNode());
    auto* root = dynamic_cast<project::FirstPropertyView*>(frame->GetUpperView());
    ASSERT_NE(root, nullptr);
    root->notesPage().editor().moveCursor(QTextCursor::End);
    root->notesPage().editor().insertPlainText(QStringLiteral("页面上写的说明"));
    ASSERT_TRUE(doc->IsModified());
    int notes = -1;
    for (int i = 0; i < doc->m_aReports.count(); ++i)
        if (doc->m_aReports.at(i)->bbxh == report::RDK_NOTES) notes = i;
    ASSERT_GE(notes, 0);

    // A tick a millisecond: the dialog stays open for what is more than a minute of the
    // program's one-second ticks.
    app->documentTimer().start(1, [] { DocTimerList::global().TimerProc(); });
    std::string copy;
    std::string copied;
    ui.answerDialog([&](fw::DialogBase& d) {
        auto& print = dynamic_cast<report::ReportPrintDlg&>(d);
        emit print.reportList()->itemDoubleClicked(print.reportList()->item(notes));
        print.tabs()->setCurrentIndex(1);
        print.notesEditor()->textCursor().insertText(QStringLiteral("对话框里写的说明"));
        print.tabs()->setCurrentIndex(0);  // the notes go into the budget
        EXPECT_TRUE(plainNotes(doc->m_strNotes).contains(QStringLiteral("对话框里写的说明")));
        // The dialog stays open while a timer of the same pace ticks 1,000 times, or until
        // the copy is written.
        int witnessed = 0;
        QTimer witness;
        witness.setTimerType(Qt::PreciseTimer);
        QObject::connect(&witness, &QTimer::timeout, [&] { ++witnessed; });
        witness.start(1);
        while (doc->autoSaver().currentPath().empty() && witnessed < 1000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        copy = doc->autoSaver().currentPath();
        if (!copy.empty()) copied = fileBytes(QString::fromStdString(copy)).toStdString();
        print.clickButton(fw::IDCANCEL);
        return print.endResult();
    });
    app->frame()->executeCommand(ID_REPORT_PRINT);
    ASSERT_FALSE(copy.empty()) << "no copy was written while 报表打印 was open";

    CVordDoc read;
    read.LoadBytes(copied);
    const QString copiedNotes = plainNotes(read.m_strNotes);
    EXPECT_TRUE(copiedNotes.contains(QStringLiteral("页面上写的说明"))) << copiedNotes.toStdString();
    EXPECT_TRUE(copiedNotes.contains(QStringLiteral("对话框里写的说明"))) << copiedNotes.toStdString();
    // And the budget keeps them once the dialog has closed.
    EXPECT_TRUE(plainNotes(doc->m_strNotes).contains(QStringLiteral("对话框里写的说明")));
    EXPECT_TRUE(root->notesPage().editor().toPlainText().contains(QStringLiteral("对话框里写的说明")));
}

// A "是否保存…?" box or 打印设置 left open while the estimator is away: the auto-save goes on
// under it, and the copy holds the budget as it stands.
TEST_F(AutoSave, RunsOnWhileAQuestionOrAPrinterDialogIsOpen) {
    const auto edit = [this](const char* name) {
        doc->m_docInfo.gcmc = name;
        frame->budget()->setModifiedFlag();
    };
    struct Case {
        const char* name;
        int command;
        std::function<void()> answer;
    } cases[] = {
        {"是否保存", fw::ID_FILE_CLOSE, [this] { ui.answer(fw::IDCANCEL); }},
        {"打印设置", fw::ID_FILE_PRINT_SETUP, [this] { ui.answerPrinter(false); }},
    };
    // A tick a millisecond: the question stays up for what is more than a minute of the
    // program's one-second ticks.
    app->documentTimer().start(1, [] { DocTimerList::global().TimerProc(); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edit(c.name);
        const std::string copy = doc->autoSaver().currentPath();
        const std::string before = copy.empty() ? std::string() : fileBytes(QString::fromStdString(copy)).toStdString();
        std::string copied;
        ui.whileShown = [&] {
            int witnessed = 0;
            QTimer witness;
            witness.setTimerType(Qt::PreciseTimer);
            QObject::connect(&witness, &QTimer::timeout, [&] { ++witnessed; });
            witness.start(1);
            const auto written = [&] {
                const std::string now = doc->autoSaver().currentPath();
                return now.empty() ? std::string() : fileBytes(QString::fromStdString(now)).toStdString();
            };
            while ((copied = written()) == before && witnessed < 1000)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        };
        c.answer();
        app->frame()->executeCommand(c.command);
        ui.whileShown = nullptr;
        ASSERT_NE(copied, before) << "no copy was written while it was open";
        CVordDoc read;
        read.LoadBytes(copied);
        EXPECT_EQ(read.m_docInfo.gcmc, c.name);
        EXPECT_EQ(ui.shown.back().kind, c.command == fw::ID_FILE_CLOSE ? fw::ScriptedUiService::Kind::Message
                                                                       : fw::ScriptedUiService::Kind::Printer);
    }
    EXPECT_TRUE(ui.scriptUsed());
}

}  // namespace
}  // namespace lumo
