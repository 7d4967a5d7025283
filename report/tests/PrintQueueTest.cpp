// Printing the sample budget's reports through Qt's own print dialog to a real CUPS queue
// (tools/setup/cups-test-server.sh makes a private server with the PDF printer's driver,
// A4 by default), on a real X server. The job the server spooled is read back with
// pdfinfo and pdftotext.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "fw/CommandIds.h"
#include "fw/QtUiService.h"
#include "fw/ScriptedUiService.h"
#include "model/tests/TempFolder.h"
#include "report/ReportDataKind.h"
#include "report/ReportOutput.h"
#include "report/ReportPrintDlg.h"
#include "report/ReportWidgets.h"
#include "report/tests/CommandOutput.h"
#include "report/tests/SampleBudget.h"

namespace report {
namespace {

using testing::commandOutput;
using testing::pdfPageSize;
using testing::sortedCharacters;

// The private queue's spool folder, where the server keeps every job as it was sent.
std::string spoolFolder() {
    const char* folder = std::getenv("LUMO_TEST_CUPS_SPOOL");
    return folder ? folder : "";
}

// The numbers of the jobs the queue has finished.
std::vector<int> finishedJobs() {
    std::vector<int> jobs;
    const std::string list = commandOutput("lpstat -W completed -o LUMO-PDF 2>/dev/null");
    for (std::size_t at = 0; (at = list.find("LUMO-PDF-", at)) != std::string::npos;) {
        at += 9;
        jobs.push_back(std::atoi(list.c_str() + at));
    }
    return jobs;
}

// Waits until the queue has finished a job it had not finished before; the spooled file of
// that job, or empty when none finished within a minute.
std::string nextFinishedJob(const std::vector<int>& before) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60000) {
        for (int job : finishedJobs())
            if (std::find(before.begin(), before.end(), job) == before.end()) {
                char name[32];
                std::snprintf(name, sizeof name, "/d%05d-001", job);
                return spoolFolder() + name;
            }
        QThread::msleep(100);
    }
    return {};
}

// The timers of whenShown still waiting: a test that ends without its window having shown
// (a failure) leaves none behind to run its work in the next test.
QObject& waitingTimers() {
    static QObject* timers = new QObject;
    return *timers;
}

// Runs `work` in the event loop of the next modal window that `wanted` accepts, once it shows.
void whenShown(std::function<bool(QWidget*)> wanted, std::function<void(QDialog&)> work) {
    auto* timer = new QTimer(&waitingTimers());
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, wanted, work] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || !wanted(dialog)) return;
        timer->stop();
        timer->deleteLater();
        work(*dialog);
    });
    timer->start();
}

bool isPrintDialog(QWidget* w) { return w->inherits("QPrintDialog"); }
bool isPageSetup(QWidget* w) { return w->findChild<QComboBox*>(QStringLiteral("pageSizeCombo")) != nullptr; }

// The OK of one of Qt's print dialogs (打印 in the print dialog).
void pressOk(QDialog& dialog) {
    for (auto* box : dialog.findChildren<QDialogButtonBox*>())
        if (QPushButton* ok = box->button(QDialogButtonBox::Ok); ok && ok->window() == &dialog) {
            ok->click();
            return;
        }
    ADD_FAILURE() << "no OK button";
    dialog.reject();
}

class PrintQueue : public ::testing::Test {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X server";
        ASSERT_FALSE(spoolFolder().empty()) << "run through tools/setup/cups-test-server.sh";
        ASSERT_NE(commandOutput("lpstat -d"), "") << "no CUPS server";
        dialog.prepareModal();
    }
    void TearDown() override { qDeleteAll(waitingTimers().findChildren<QTimer*>(Qt::FindDirectChildrenOnly)); }
    // Shows a report of the sample budget in the print preview (its print object, where it
    // needs one, the first).
    void show(int kind) {
        const int entry = b.entryOfKind(kind);
        ASSERT_GE(entry, 0);
        if (printObjectOf(kind) != PrintObjectKind::None) scripted.answerDialog([](fw::DialogBase& target) {
            auto& choice = dynamic_cast<PrintTargetDlg&>(target);
            choice.tree()->setCurrentItem(choice.tree()->topLevelItem(0));
            target.clickButton(fw::IDOK);
            return target.endResult();
        });
        emit dialog.reportList()->itemDoubleClicked(dialog.reportList()->item(entry));
        ASSERT_GT(dialog.printViewer()->pageCount(), 0);
    }
    // The report shown, whole, as 导出PDF writes it.
    std::string exported(const std::string& name) {
        const std::string path = folder.file(name);
        std::string error;
        EXPECT_TRUE(exportPdf(*dialog.report().layout(), pageSizeOf(dialog.report()), path, QStringLiteral("报表"), error))
            << error;
        return path;
    }
    // 打印 in the preview's toolbar, with Qt's print dialog worked by `work`; the job spooled.
    std::string printThroughTheDialog(std::function<void(QDialog&)> work) {
        const std::vector<int> before = finishedJobs();
        whenShown(isPrintDialog, std::move(work));
        {
            fw::UiScope real(screen);
            dialog.printViewer()->runItem(2);
        }
        return nextFinishedJob(before);
    }

    testing::SampleBudget b;
    lumo::testing::TempFolder folder;
    fw::ScriptedUiService scripted;
    fw::UiScope scope{scripted};
    fw::QtUiService screen;
    ReportPrintDlg dialog{b.doc};
};

// 总预算表 (A4 横向) and 取费汇总表 (A3 横向), printed with what the dialog offers: the job
// has the report's own paper, lying as the page lies, and every text of the page.
TEST_F(PrintQueue, TheDialogsOwnSettingsPrintALandscapeReportWhole) {
    const struct {
        int kind;
        const char* paper;
        std::vector<const char*> words;
    } cases[] = {
        {RDK_SUMMARY, "842 x 595", {"合计", "占总投资", "单位投资", "负责人"}},
        {RDK_FEE_SUMMARY, "1191 x 842", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        show(c.kind);
        const std::string whole = exported("导出" + std::to_string(c.kind) + ".pdf");
        const std::string job = printThroughTheDialog(pressOk);
        ASSERT_FALSE(job.empty()) << "no job finished";
        EXPECT_EQ(pdfPageSize(job), c.paper);
        const std::string text = testing::pdfText(job);
        for (const char* word : c.words) EXPECT_NE(text.find(word), std::string::npos) << word;
        EXPECT_EQ(sortedCharacters(job), sortedCharacters(whole));
    }
}

// The dialog's 属性 opens on the A3 取费汇总表's A3 横向; A4 纵向 picked there gets the whole
// page, smaller.
TEST_F(PrintQueue, APaperPickedInTheDialogGetsTheWholePage) {
    show(RDK_FEE_SUMMARY);
    const std::string whole = exported("导出.pdf");
    QString offered;
    bool offeredLandscape = false;
    const std::string job = printThroughTheDialog([&](QDialog& print) {
        whenShown(isPageSetup, [&](QDialog& setup) {
            auto* sizes = setup.findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
            offered = sizes->currentText();
            offeredLandscape = setup.findChild<QRadioButton*>(QStringLiteral("landscape"))->isChecked();
            sizes->setCurrentIndex(sizes->findText(QStringLiteral("A4")));
            setup.findChild<QRadioButton*>(QStringLiteral("portrait"))->click();
            pressOk(setup);
        });
        print.findChild<QPushButton*>(QStringLiteral("properties"))->click();
        pressOk(print);
    });
    EXPECT_EQ(offered, QStringLiteral("A3"));
    EXPECT_TRUE(offeredLandscape);
    ASSERT_FALSE(job.empty()) << "no job finished";
    EXPECT_EQ(pdfPageSize(job), "595 x 842");
    EXPECT_EQ(sortedCharacters(job), sortedCharacters(whole));
}

// 页面设置 of the A3 取费汇总表 opens on A3 横向, so its OK keeps the report's paper.
TEST_F(PrintQueue, PaperSetupOpensOnTheReportsPaper) {
    show(RDK_FEE_SUMMARY);
    QString offered;
    whenShown(isPageSetup, [&](QDialog& setup) {
        offered = setup.findChild<QComboBox*>(QStringLiteral("pageSizeCombo"))->currentText();
        pressOk(setup);
    });
    {
        fw::UiScope real(screen);
        dialog.printViewer()->runItem(3);
    }
    EXPECT_EQ(offered, QStringLiteral("A3"));
    EXPECT_EQ(dialog.report().pageSettings().paperName, "A3");
    EXPECT_EQ(dialog.report().pageSettings().orientation, 2);
}

// 连续打印 → 更改... opens on the PDF file chosen there before, not on the queue.
TEST_F(PrintQueue, ChangePrinterOpensOnTheFileChosenBefore) {
    show(RDK_SUMMARY);
    dialog.clickButton(ReportPrintDlg::kAddJob);
    const QString file = QString::fromStdString(folder.file("连续打印.pdf"));
    // The first run: 更改... to a file, then 打印.
    scripted.answerDialog([&](fw::DialogBase& batch) {
        whenShown(isPrintDialog, [&](QDialog& print) {
            auto* printers = print.findChild<QComboBox*>(QStringLiteral("printers"));
            EXPECT_EQ(printers->currentText(), QStringLiteral("LUMO-PDF"));  // the queue, at first
            printers->setCurrentIndex(printers->count() - 1);                 // 打印到文件
            print.findChild<QLineEdit*>(QStringLiteral("filename"))->setText(file);
            pressOk(print);
        });
        {
            fw::UiScope real(screen);
            batch.clickButton(BatchPrintDlg::kChangePrinter);
        }
        EXPECT_EQ(batch.controlAs<QLineEdit>(BatchPrintDlg::kPrinter)->text(), QStringLiteral("打印到文件 ") + file);
        batch.clickButton(fw::IDOK);
        return batch.endResult();
    });
    dialog.clickButton(ReportPrintDlg::kBatchPrint);
    EXPECT_EQ(pdfPageSize(file.toStdString()), "842 x 595");
    // The next run: 更改... shows the file.
    QString printer, name;
    scripted.answerDialog([&](fw::DialogBase& batch) {
        whenShown(isPrintDialog, [&](QDialog& print) {
            auto* printers = print.findChild<QComboBox*>(QStringLiteral("printers"));
            printer = printers->currentIndex() == printers->count() - 1 ? QStringLiteral("file") : printers->currentText();
            name = print.findChild<QLineEdit*>(QStringLiteral("filename"))->text();
            print.reject();
        });
        {
            fw::UiScope real(screen);
            batch.clickButton(BatchPrintDlg::kChangePrinter);
        }
        return fw::IDCANCEL;
    });
    dialog.clickButton(ReportPrintDlg::kBatchPrint);
    EXPECT_EQ(printer, QStringLiteral("file"));
    EXPECT_EQ(name, file);
    EXPECT_TRUE(scripted.scriptUsed());
}

}  // namespace
}  // namespace report
