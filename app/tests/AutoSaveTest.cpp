// An estimator who spends an hour in 报表打印 after an edit and then loses the program keeps
// that hour: the auto-save runs on while the dialog is open, and a copy written then holds
// what the budget holds, the notes edited in the dialog among it.
#include <QListWidget>
#include <QTabWidget>
#include <QTextCursor>
#include <QTimer>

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

}  // namespace
}  // namespace lumo
