// Printing the sample budget's reports through Qt's own print dialog to a real CUPS queue
// (tools/setup/cups-test-server.sh makes a private server with the PDF printer's driver,
// A4 by default), on a real X server. The job the server spooled is read back with
// pdfinfo and pdftotext.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

#include "fw/CommandIds.h"
#include "fw/QtUiService.h"
#include "fw/ScriptedUiService.h"
#include "model/tests/TempFolder.h"
#include "report/PageSetupDlg.h"
#include "report/ReportDataKind.h"
#include "report/ReportOutput.h"
#include "report/ReportPrintDlg.h"
#include "report/ReportPrinting.h"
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
    std::sort(jobs.begin(), jobs.end());
    return jobs;
}

// A job the queue finished: the file it spooled (the document as the program sent it, its
// pages lying as they are printed) and the paper the program asked the server for.
struct SpooledJob {
    int id = 0;
    std::string file;
    std::string media;  // "A4", "A3"
};

// An attribute of a job as the server keeps it (ipptool's "name (type) = value"); empty
// when the job lacks it.
std::string jobAttribute(int job, const std::string& name) {
    const char* server = std::getenv("CUPS_SERVER");
    const std::string out = commandOutput("ipptool -tv ipp://" + std::string(server ? server : "") + "/jobs/" +
                                          std::to_string(job) + " get-job-attributes.test 2>/dev/null");
    const std::size_t at = out.find("\n        " + name + " (");
    if (at == std::string::npos) return {};
    const std::size_t value = out.find(" = ", at);
    const std::size_t end = out.find('\n', value);
    return value == std::string::npos || value > end ? std::string() : out.substr(value + 3, end - value - 3);
}

SpooledJob spooled(int job) {
    char name[32];
    std::snprintf(name, sizeof name, "/d%05d-001", job);
    SpooledJob s{job, spoolFolder() + name, jobAttribute(job, "media")};
    EXPECT_FALSE(s.media.empty()) << "job " << job << " was not read back (ipptool, of cups-ipp-utils)";
    return s;
}

// Waits until the queue holds no job that is not finished (a minute at most); the jobs it
// finished that it had not finished before, in the order they were sent.
std::vector<SpooledJob> jobsFinishedSince(const std::vector<int>& before) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60000 && !commandOutput("lpstat -o LUMO-PDF 2>/dev/null").empty()) QThread::msleep(100);
    std::vector<SpooledJob> jobs;
    for (int job : finishedJobs())
        if (std::find(before.begin(), before.end(), job) == before.end()) jobs.push_back(spooled(job));
    return jobs;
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

// The OK (打印 in the print dialog) or Cancel of one of Qt's print dialogs.
void press(QDialog& dialog, QDialogButtonBox::StandardButton which) {
    for (auto* box : dialog.findChildren<QDialogButtonBox*>())
        if (QPushButton* button = box->button(which); button && button->window() == &dialog) {
            button->click();
            return;
        }
    ADD_FAILURE() << "no button " << which;
    dialog.reject();
}
void pressOk(QDialog& dialog) { press(dialog, QDialogButtonBox::Ok); }
void pressCancel(QDialog& dialog) { press(dialog, QDialogButtonBox::Cancel); }

// What the page set-up (the print dialog's 属性) shows: "A3 横向".
QString paperShown(QDialog& setup) {
    return setup.findChild<QComboBox*>(QStringLiteral("pageSizeCombo"))->currentText() +
           (setup.findChild<QRadioButton*>(QStringLiteral("landscape"))->isChecked() ? QStringLiteral(" 横向")
                                                                                      : QStringLiteral(" 纵向"));
}

// Picks a paper in the page set-up, as a person does: the size in its list, then the
// orientation.
void pickPaper(QDialog& setup, const QString& size, bool landscape) {
    auto* sizes = setup.findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
    const int index = sizes->findText(size);
    ASSERT_GE(index, 0) << size.toStdString();
    sizes->setCurrentIndex(index);
    setup.findChild<QRadioButton*>(landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"))->click();
}

// Works Qt's print dialog as a person does for a queue of an office: under 选项 >> 双面打印
// 长边装订 and the copies, under 属性 → 高级 the queue's own options, Color Mode: Grayscale and
// Media Source: Tray 2; then 打印.
void chooseOfficeOptions(QDialog& print, int copies) {
    auto* sides = print.findChild<QRadioButton*>(QStringLiteral("duplexLong"));
    auto* count = print.findChild<QSpinBox*>(QStringLiteral("copies"));
    ASSERT_TRUE(sides && count);
    ASSERT_TRUE(sides->isEnabled()) << "the queue offers no two sides";
    sides->click();
    count->setValue(copies);
    QStringList picked;
    whenShown([](QWidget* w) { return w->inherits("QPrintPropertiesDialog"); }, [&](QDialog& properties) {
        for (auto* options : properties.findChildren<QComboBox*>())
            for (const QString& choice : {QStringLiteral("Grayscale"), QStringLiteral("Tray 2")})
                if (const int at = options->findText(choice); at >= 0) {
                    options->setCurrentIndex(at);
                    picked.append(choice);
                }
        pressOk(properties);
    });
    print.findChild<QPushButton*>(QStringLiteral("properties"))->click();
    EXPECT_EQ(picked, (QStringList{QStringLiteral("Grayscale"), QStringLiteral("Tray 2")})) << "属性's 高级";
    pressOk(print);
}

// A job holds the exported report page for page: every page on `paper` ("842 x 595"), every
// character of the export, and each page's text where the export has it, at `scale`.
void expectPrintedAsExported(const std::string& job, const std::string& exported, const std::string& paper, double scale) {
    const std::vector<testing::PdfPage> printedPages = testing::pdfPages(job);
    const std::vector<testing::PdfPage> exportedPages = testing::pdfPages(exported);
    ASSERT_EQ(printedPages.size(), exportedPages.size());
    for (std::size_t page = 0; page < printedPages.size(); ++page) {
        SCOPED_TRACE("page " + std::to_string(page + 1));
        EXPECT_EQ(testing::sizeText(printedPages[page]), paper);
        testing::expectTextAtScale(printedPages[page], exportedPages[page], scale);
    }
    EXPECT_EQ(testing::sortedCharactersOf(testing::pdfText(job)), sortedCharacters(exported));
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
    // 打印 in the preview's toolbar, with Qt's print dialog worked by `work`; the job spooled
    // (the test fails unless there is exactly one).
    SpooledJob printThroughTheDialog(std::function<void(QDialog&)> work) {
        const std::vector<int> before = finishedJobs();
        whenShown(isPrintDialog, std::move(work));
        {
            fw::UiScope real(screen);
            dialog.printViewer()->runItem(2);
        }
        const std::vector<SpooledJob> jobs = jobsFinishedSince(before);
        EXPECT_EQ(jobs.size(), 1u) << "jobs finished";
        return jobs.empty() ? SpooledJob() : jobs.front();
    }

    // 连续打印 of the jobs added, its dialog worked by `choose` and left with OK; the jobs
    // spooled.
    std::vector<SpooledJob> printTheRun(const std::function<void(fw::DialogBase&)>& choose = {}) {
        const std::vector<int> before = finishedJobs();
        scripted.answerDialog([choose](fw::DialogBase& batch) {
            if (choose) choose(batch);
            batch.clickButton(fw::IDOK);
            return batch.endResult();
        });
        // The progress window's line of where each job goes, as it changes.
        jobLines.clear();
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [this] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* progress = qobject_cast<PrintProgressDlg*>(window);
                    progress && progress->isVisible() && (jobLines.isEmpty() || jobLines.back() != progress->jobLine()))
                    jobLines.append(progress->jobLine());
        });
        watch.start(0);
        dialog.clickButton(ReportPrintDlg::kBatchPrint);
        return jobsFinishedSince(before);
    }
    QStringList jobLines;  // of the last run

    testing::SampleBudget b;
    lumo::testing::TempFolder folder;
    fw::ScriptedUiService scripted;
    fw::UiScope scope{scripted};
    fw::QtUiService screen;
    ReportPrintDlg dialog{b.doc};
};

// 总预算表 (A4 横向) and 取费汇总表 (A3 横向), printed with what the dialog offers: the job
// asks for the report's own paper and holds every page lying as the report's, at its own
// size.
TEST_F(PrintQueue, TheDialogsOwnSettingsPrintALandscapeReportWhole) {
    const struct {
        int kind;
        const char* media;
        const char* paper;
        std::vector<const char*> words;
    } cases[] = {
        {RDK_SUMMARY, "A4", "842 x 595", {"合计", "占总投资", "单位投资", "负责人"}},
        {RDK_FEE_SUMMARY, "A3", "1191 x 842", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        show(c.kind);
        const std::string whole = exported("导出" + std::to_string(c.kind) + ".pdf");
        const SpooledJob job = printThroughTheDialog(pressOk);
        ASSERT_FALSE(job.file.empty()) << "no job finished";
        EXPECT_EQ(job.media, c.media);
        const std::string text = testing::pdfText(job.file);
        for (const char* word : c.words) EXPECT_NE(text.find(word), std::string::npos) << word;
        expectPrintedAsExported(job.file, whole, c.paper, 1.0);
    }
}

// What the person sets in the print dialog goes with the job, as Qt's own engine sends it:
// the copies and their collating, both sides of the sheet, the pages of 页码范围 (which the
// server picks); and the job reads as 导出PDF does, every 工 and 页 as itself.
TEST_F(PrintQueue, TheDialogsOptionsGoWithTheJob) {
    const struct {
        const char* name;
        const char* copies;
        bool collate;
        const char* sides;  // the object name of the dialog's button
        const char* pages;  // typed into 页码范围; empty: all pages
        std::map<std::string, std::string> attributes;
    } cases[] = {
        {"two copies collated, the long edge, page 1", "2", true, "duplexLong", "1",
         {{"copies", "2"}, {"Collate", "true"}, {"sides", "two-sided-long-edge"}, {"page-ranges", "1-1"}}},
        {"three copies, the short edge", "3", false, "duplexShort", "",
         {{"copies", "3"}, {"Collate", ""}, {"sides", "two-sided-short-edge"}, {"page-ranges", ""}}},
        {"one side", "1", false, "noDuplex", "", {{"copies", ""}, {"sides", "one-sided"}}},
    };
    show(RDK_SUMMARY);
    const std::string whole = exported("导出.pdf");
    const std::string text = testing::pdfText(whole);
    for (const char* word : {"工程", "第1页"}) ASSERT_NE(text.find(word), std::string::npos) << word << " in 导出PDF";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SpooledJob job = printThroughTheDialog([&](QDialog& print) {
            auto* copies = print.findChild<QSpinBox*>(QStringLiteral("copies"));
            auto* collate = print.findChild<QCheckBox*>(QStringLiteral("collate"));
            auto* sides = print.findChild<QRadioButton*>(QString::fromUtf8(c.sides));
            ASSERT_TRUE(copies && collate && sides);
            copies->setValue(std::atoi(c.copies));
            collate->setChecked(c.collate);
            ASSERT_TRUE(sides->isEnabled()) << "the queue offers no " << c.sides;
            sides->click();
            if (*c.pages) {
                print.findChild<QRadioButton*>(QStringLiteral("pagesRadioButton"))->click();
                print.findChild<QLineEdit*>(QStringLiteral("pagesLineEdit"))->setText(QString::fromUtf8(c.pages));
            }
            pressOk(print);
        });
        ASSERT_FALSE(job.file.empty()) << "no job finished";
        EXPECT_EQ(job.media, "A4");
        for (const auto& [name, value] : c.attributes) EXPECT_EQ(jobAttribute(job.id, name), value) << name;
        expectPrintedAsExported(job.file, whole, "842 x 595", 1.0);
        const std::string printed = testing::pdfText(job.file);
        for (const char* word : {"工程", "第1页"}) EXPECT_NE(printed.find(word), std::string::npos) << word;
    }
}

// A queue that takes no jobs: the print says that the job did not reach the printer, and no
// job is spooled. (Qt's own engine dropped such a job without a word.)
TEST_F(PrintQueue, AJobTheQueueRefusesIsToldOf) {
    show(RDK_SUMMARY);
    ASSERT_EQ(std::system("cupsreject LUMO-PDF"), 0);
    const std::vector<int> before = finishedJobs();
    QString said;
    whenShown(isPrintDialog, [&](QDialog& print) {
        whenShown([](QWidget* w) { return w->inherits("QMessageBox"); }, [&](QDialog& box) {
            said = static_cast<QMessageBox&>(box).text();
            box.accept();
        });
        pressOk(print);
    });
    {
        fw::UiScope real(screen);
        dialog.printViewer()->runItem(2);
    }
    EXPECT_EQ(std::system("cupsaccept LUMO-PDF"), 0);
    EXPECT_TRUE(said.startsWith(QStringLiteral("打印任务没有送到打印机："))) << said.toStdString();
    EXPECT_TRUE(said.endsWith(QStringLiteral("请检查打印机后重新打印。"))) << said.toStdString();
    EXPECT_TRUE(jobsFinishedSince(before).empty());
}

// The dialog's 属性 opens on the report's paper; a paper picked there that cannot hold the
// page gets the whole page, smaller, and a larger one gets the page at its own size.
TEST_F(PrintQueue, APaperPickedInTheDialogGetsTheWholePage) {
    const struct {
        int kind;
        const char* offered;
        const char* picked;
        bool landscape;
        const char* media;
        const char* paper;
        double scale;
    } cases[] = {
        {RDK_FEE_SUMMARY, "A3 横向", "A4", false, "A4", "595 x 842", 210.0 / 420},
        {RDK_SUMMARY, "A4 横向", "A3", true, "A3", "1191 x 842", 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        show(c.kind);
        const std::string whole = exported("导出" + std::to_string(c.kind) + ".pdf");
        QString offered;
        const SpooledJob job = printThroughTheDialog([&](QDialog& print) {
            whenShown(isPageSetup, [&](QDialog& setup) {
                offered = paperShown(setup);
                pickPaper(setup, QString::fromUtf8(c.picked), c.landscape);
                pressOk(setup);
            });
            print.findChild<QPushButton*>(QStringLiteral("properties"))->click();
            pressOk(print);
        });
        EXPECT_EQ(offered, QString::fromUtf8(c.offered));
        ASSERT_FALSE(job.file.empty()) << "no job finished";
        EXPECT_EQ(job.media, c.media);
        expectPrintedAsExported(job.file, whole, c.paper, c.scale);
    }
}

// However 属性 is left, the job has the paper the dialog last showed: a paper picked and
// then cancelled leaves the report's own, and one accepted before stays when 属性 is
// opened on it again and cancelled.
TEST_F(PrintQueue, ThePaperTheDialogLastShowedIsPrinted) {
    show(RDK_FEE_SUMMARY);
    const std::string whole = exported("导出.pdf");
    {
        SCOPED_TRACE("A4 picked, then 取消");
        const SpooledJob job = printThroughTheDialog([&](QDialog& print) {
            whenShown(isPageSetup, [&](QDialog& setup) {
                pickPaper(setup, QStringLiteral("A4"), false);
                pressCancel(setup);
            });
            print.findChild<QPushButton*>(QStringLiteral("properties"))->click();
            pressOk(print);
        });
        ASSERT_FALSE(job.file.empty()) << "no job finished";
        EXPECT_EQ(job.media, "A3");
        expectPrintedAsExported(job.file, whole, "1191 x 842", 1.0);
    }
    {
        SCOPED_TRACE("A4 纵向 accepted, then 属性 again and 取消");
        QString reopened;
        const SpooledJob job = printThroughTheDialog([&](QDialog& print) {
            QPushButton* properties = print.findChild<QPushButton*>(QStringLiteral("properties"));
            whenShown(isPageSetup, [&](QDialog& setup) {
                pickPaper(setup, QStringLiteral("A4"), false);
                pressOk(setup);
            });
            properties->click();
            whenShown(isPageSetup, [&](QDialog& setup) {
                reopened = paperShown(setup);
                pressCancel(setup);
            });
            properties->click();
            pressOk(print);
        });
        EXPECT_EQ(reopened, QStringLiteral("A4 纵向"));
        ASSERT_FALSE(job.file.empty()) << "no job finished";
        EXPECT_EQ(job.media, "A4");
        expectPrintedAsExported(job.file, whole, "595 x 842", 210.0 / 420);
    }
}

// 连续打印 of 总预算表 (A4 横向) and 取费汇总表 (A3 横向) to the queue: each report is a job
// that asks for its own paper and holds its pages lying as the report's, at their own size.
TEST_F(PrintQueue, AContinuousRunPrintsEachReportOnItsOwnPaper) {
    const struct {
        int kind;
        const char* media;
        const char* paper;
    } reports[] = {{RDK_SUMMARY, "A4", "842 x 595"}, {RDK_FEE_SUMMARY, "A3", "1191 x 842"}};
    // Each exported as it is numbered in the run (设置页码 with the first format, as the run
    // has it): its pages follow those of the report before, of all the pages of both.
    std::vector<int> pages;
    for (const auto& r : reports) {
        show(r.kind);
        pages.push_back(dialog.printViewer()->pageCount());
    }
    std::vector<std::string> wholes;
    for (std::size_t i = 0, start = 1; i < std::size(reports); start += static_cast<std::size_t>(pages[i++])) {
        show(reports[i].kind);
        dialog.controlAs<QSpinBox>(ReportPrintDlg::kStartPage)->setValue(static_cast<int>(start));
        dialog.controlAs<QSpinBox>(ReportPrintDlg::kTotalPages)->setValue(pages[0] + pages[1]);
        dialog.clickButton(ReportPrintDlg::kPageNumbers);
        wholes.push_back(exported("导出" + std::to_string(reports[i].kind) + ".pdf"));
        dialog.clickButton(ReportPrintDlg::kAddJob);
    }
    const std::vector<SpooledJob> jobs = printTheRun();
    EXPECT_TRUE(scripted.scriptUsed());
    ASSERT_EQ(jobs.size(), std::size(reports));
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        SCOPED_TRACE(reports[i].kind);
        EXPECT_EQ(jobs[i].media, reports[i].media);
        expectPrintedAsExported(jobs[i].file, wholes[i], reports[i].paper, 1.0);
    }

    // 偶数页: the run's even page is the 取费汇总表's one page; the 总预算表 prints nothing
    // and sends no job (no empty sheet of its paper).
    ASSERT_EQ(pages, (std::vector<int>{1, 1}));
    const std::vector<SpooledJob> even =
        printTheRun([](fw::DialogBase& batch) { batch.controlAs<QComboBox>(BatchPrintDlg::kPages)->setCurrentIndex(2); });
    ASSERT_EQ(even.size(), 1u);
    EXPECT_EQ(even[0].media, "A3");
    expectPrintedAsExported(even[0].file, wholes[1], "1191 x 842", 1.0);
}

// What is chosen in the print dialog goes with every job of 连续打印 as with 打印's job: both
// sides, and the queue's own options, grey and the paper source. The copies chosen under 更改...
// become 打印份数, and the run prints them itself: a job for each report of each copy. The
// run's dialog offers no page range: it prints whole reports.
TEST_F(PrintQueue, ARunPrintsAsItsPrinterDialogSays) {
    const std::map<std::string, std::string> chosen = {
        {"sides", "two-sided-long-edge"}, {"ColorModel", "Gray"}, {"InputSlot", "Tray2"}};
    show(RDK_SUMMARY);
    {
        SCOPED_TRACE("打印");
        const SpooledJob job = printThroughTheDialog([](QDialog& print) { chooseOfficeOptions(print, 2); });
        ASSERT_FALSE(job.file.empty()) << "no job finished";
        for (const auto& [name, value] : chosen) EXPECT_EQ(jobAttribute(job.id, name), value) << name;
        EXPECT_EQ(jobAttribute(job.id, "copies"), "2");
    }
    const struct {
        int kind;
        const char* media;
    } reports[] = {{RDK_SUMMARY, "A4"}, {RDK_FEE_SUMMARY, "A3"}};
    for (const auto& r : reports) {
        show(r.kind);
        dialog.clickButton(ReportPrintDlg::kAddJob);
    }
    bool rangeShown = true;
    int copies = 0;
    const std::vector<SpooledJob> jobs = printTheRun([&](fw::DialogBase& batch) {
        whenShown(isPrintDialog, [&](QDialog& print) {
            for (auto* more : print.findChildren<QPushButton*>())
                if (more->text().contains(QStringLiteral(">>"))) more->click();  // 选项 >>
            auto* range = print.findChild<QWidget*>(QStringLiteral("gbPrintRange"));
            ASSERT_TRUE(range && print.findChild<QWidget*>(QStringLiteral("copies"))->isVisible()) << "选项 did not open";
            rangeShown = range->isVisible();
            chooseOfficeOptions(print, 2);
        });
        fw::UiScope real(screen);
        batch.clickButton(BatchPrintDlg::kChangePrinter);
        copies = batch.controlAs<QSpinBox>(BatchPrintDlg::kCopies)->value();
    });
    EXPECT_FALSE(rangeShown) << "连续打印's 更改... offers a page range";
    EXPECT_EQ(copies, 2) << "打印份数";
    ASSERT_EQ(jobs.size(), 2 * std::size(reports));
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        SCOPED_TRACE("job " + std::to_string(i + 1));
        EXPECT_EQ(jobs[i].media, reports[i % std::size(reports)].media);
        for (const auto& [name, value] : chosen) EXPECT_EQ(jobAttribute(jobs[i].id, name), value) << name;
        EXPECT_EQ(jobAttribute(jobs[i].id, "copies"), "") << "a copy of the run is a job of its own";
    }
}

// 页面设置 of the A3 取费汇总表 opens on the report's page, A3 横向 with its margins of 15 mm;
// A4 横向 picked there is the paper the report then prints on, laid out as 导出PDF lays it out.
TEST_F(PrintQueue, ThePagePickedInPageSetupIsPrinted) {
    show(RDK_FEE_SUMMARY);
    QString offered, margins;
    bool landscape = false;
    whenShown([](QWidget* w) { return dynamic_cast<PageSetupDlg*>(w) != nullptr; }, [&](QDialog& shown) {
        auto& setup = dynamic_cast<PageSetupDlg&>(shown);
        auto* papers = setup.controlAs<QComboBox>(PageSetupDlg::kPaper);
        offered = papers->currentText();
        landscape = setup.controlAs<QRadioButton>(PageSetupDlg::kLandscape)->isChecked();
        for (int id : {PageSetupDlg::kTop, PageSetupDlg::kBottom, PageSetupDlg::kLeft, PageSetupDlg::kRight})
            margins += setup.controlAs<QLineEdit>(id)->text() + QLatin1Char(' ');
        papers->setCurrentIndex(papers->findText(QStringLiteral("A4")));
        setup.clickButton(fw::IDOK);
    });
    {
        fw::UiScope real(screen);
        dialog.printViewer()->runItem(3);
    }
    EXPECT_EQ(offered, QStringLiteral("A3"));
    EXPECT_TRUE(landscape);
    EXPECT_EQ(margins, QStringLiteral("15 15 15 15 "));
    EXPECT_EQ(dialog.report().pageSettings().paperName, "A4");
    EXPECT_EQ(dialog.report().pageSettings().orientation, 2);
    const std::string whole = exported("A4.pdf");
    const SpooledJob job = printThroughTheDialog(pressOk);
    ASSERT_FALSE(job.file.empty()) << "no job finished";
    EXPECT_EQ(job.media, "A4");
    expectPrintedAsExported(job.file, whole, "842 x 595", 1.0);
}

// A run of 总预算表 (A4 横向) and 编制说明 (A4 纵向): one paper that lies two ways, so two jobs,
// each with its pages lying as its report's.
TEST_F(PrintQueue, AContinuousRunStartsAJobWhereThePageTurns) {
    for (int kind : {RDK_SUMMARY, RDK_NOTES}) {
        show(kind);
        dialog.clickButton(ReportPrintDlg::kAddJob);
    }
    const std::vector<SpooledJob> jobs = printTheRun();
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].media, "A4");
    EXPECT_EQ(jobs[1].media, "A4");
    EXPECT_EQ(pdfPageSize(jobs[0].file), "842 x 595");
    EXPECT_EQ(pdfPageSize(jobs[1].file), "595 x 842");
    // The progress window names the queue each job goes to, never the file it is written
    // to first.
    ASSERT_FALSE(jobLines.isEmpty()) << "the progress window was not seen";
    for (const QString& line : jobLines)
        EXPECT_TRUE(line.startsWith(QStringLiteral("在 LUMO-PDF 上打印 "))) << line.toStdString();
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
