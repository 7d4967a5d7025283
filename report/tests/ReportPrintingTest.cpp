#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "fw/CommandIds.h"
#include "fw/ModalStep.h"
#include "fw/ScriptedUiService.h"
#include "model/tests/TempFolder.h"
#include "report/PageSetupDlg.h"
#include "report/ReportPrinting.h"
#include "report/ReportTemplate.h"
#include "report/tests/CommandOutput.h"

namespace report {
namespace {

std::unique_ptr<Report> numberedReport(int pages, PageSizeMm size) {
    auto r = std::make_unique<Report>();
    r->title.centre.text = "第&[页码]页";
    TableHeader* c = r->AddColumn(kRootColumnId);
    c->caption.text = "名称";
    c->widthUnits = 1;
    ReportPages probe(*r, size);
    for (int i = 0; i < probe.report().rowsPerPage * pages; ++i) r->dataRows.push_back({"行" + std::to_string(i)});
    return r;
}

// The pages of a PDF file as pdftotext reads them (each ends with a form feed).
int pdfPages(const std::string& path, std::string* text = nullptr) {
    const std::string out = testing::pdfText(path);
    if (text) *text = out;
    return static_cast<int>(std::count(out.begin(), out.end(), '\f'));
}

void toPdf(QPrinter& printer, const std::string& path, PageSizeMm size) {
    preparePrinter(printer, size);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
}

TEST(ReportPrinting, PrintsThePagesOfTheRangeWithProgress) {
    lumo::testing::TempFolder folder;
    const PageSizeMm size{210, 297};
    auto r = numberedReport(5, size);
    ReportPages pages(*r, size);
    ASSERT_EQ(pages.pageCount(), 5);
    QPrinter printer(QPrinter::HighResolution);
    const std::string path = folder.file("range.pdf");
    toPdf(printer, path, size);
    PrintInfo range;
    range.fromPage = 2;
    range.toPage = 4;
    QStringList lines;
    PrintRunOptions options;
    options.documentName = QStringLiteral("测试报表");
    options.afterPage = [&](PrintProgressDlg& progress, int) {
        lines << progress.pageLine();
        EXPECT_TRUE(progress.jobLine().contains(QStringLiteral("测试报表")));
        EXPECT_TRUE(fw::ModalStep::allows(&progress));
        EXPECT_FALSE(fw::ModalStep::allows(nullptr));  // other work waits for the run
    };
    EXPECT_EQ(printReport(pages, printer, range, options), 3);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("第 1 页，共 3 页，还需 ??"));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("第 3 页，共 3 页，还需"))) << lines[2].toStdString();
    std::string text;
    const int printed = pdfPages(path, &text);
    EXPECT_EQ(printed, 3);
    EXPECT_NE(text.find("第2页"), std::string::npos);
    EXPECT_NE(text.find("第4页"), std::string::npos);
    EXPECT_EQ(text.find("第5页"), std::string::npos);
}

TEST(ReportPrinting, CancelEndsTheJobAfterTheCurrentPage) {
    lumo::testing::TempFolder folder;
    const PageSizeMm size{210, 297};
    auto r = numberedReport(4, size);
    ReportPages pages(*r, size);
    QPrinter printer(QPrinter::HighResolution);
    toPdf(printer, folder.file("cancelled.pdf"), size);
    int calls = 0;
    PrintRunOptions options;
    options.afterPage = [&](PrintProgressDlg& progress, int printed) {
        ++calls;
        if (printed == 1) progress.clickButton(fw::IDCANCEL);
    };
    PrintInfo all;
    EXPECT_EQ(printReport(pages, printer, all, options), -1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(PrintProgressDlg::aborted());
}

// The window is disabled while a job runs, which takes the keyboard focus from its control;
// when the job ends, finished or cancelled, that control has the focus again, not none.
TEST(ReportPrinting, TheControlWithTheFocusHasItAgainWhenTheJobEnds) {
    lumo::testing::TempFolder folder;
    const PageSizeMm size{210, 297};
    auto r = numberedReport(2, size);
    ReportPages pages(*r, size);
    const struct {
        const char* name;
        int cancelAfter;  // 0: never
        int result;
    } cases[] = {{"finished", 0, 2}, {"cancelled", 1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* first = new QLineEdit(&window);
        auto* typed = new QLineEdit(&window);
        layout->addWidget(first);
        layout->addWidget(typed);
        window.show();
        typed->setFocus();
        ASSERT_EQ(window.focusWidget(), typed);
        QPrinter printer(QPrinter::HighResolution);
        toPdf(printer, folder.file(std::string(c.name) + ".pdf"), size);
        PrintRunOptions options;
        options.mainWindow = &window;
        options.afterPage = [&](PrintProgressDlg& progress, int printed) {
            EXPECT_FALSE(window.isEnabled());
            if (printed == c.cancelAfter) progress.clickButton(fw::IDCANCEL);
        };
        PrintInfo all;
        EXPECT_EQ(printReport(pages, printer, all, options), c.result);
        EXPECT_TRUE(window.isEnabled());
        EXPECT_EQ(window.focusWidget(), typed);
    }
}

// Printing to a PDF file replaces the file only when the job ended well: a cancelled job
// leaves the old file as it was, and a file that cannot be written is told, not half made.
TEST(ReportPrinting, APdfFileIsReplacedOnlyByAFinishedJob) {
    fw::ScriptedUiService ui;
    fw::UiScope scope(ui);
    lumo::testing::TempFolder folder;
    const PageSizeMm size{210, 297};
    auto r = numberedReport(3, size);
    ReportPages pages(*r, size);
    const struct {
        const char* name;
        std::string path;
        int cancelAfter;  // 0: never
        int result;
        bool replaced;
    } cases[] = {
        {"finished", folder.file("报表.pdf"), 0, 3, true},
        {"cancelled", folder.file("旧.pdf"), 1, -1, false},
        {"no folder", folder.file("没有/报表.pdf"), 0, -1, false},
        {"read-only", folder.file("只读.pdf"), 0, -1, false},
    };
    std::ofstream(folder.file("只读.pdf"), std::ios::binary) << "OLD";
    std::filesystem::permissions(folder.file("只读.pdf"), std::filesystem::perms::owner_read);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.cancelAfter) std::ofstream(c.path, std::ios::binary) << "OLD";
        QPrinter printer(QPrinter::HighResolution);
        toPdf(printer, c.path, size);
        PrintRunOptions options;
        options.afterPage = [&](PrintProgressDlg& progress, int printed) {
            if (printed == c.cancelAfter) progress.clickButton(fw::IDCANCEL);
        };
        PrintInfo all;
        EXPECT_EQ(printReport(pages, printer, all, options), c.result);
        if (c.replaced) {
            const int printed = pdfPages(c.path);
            if (printed >= 0) {
                EXPECT_EQ(printed, 3);
            }
        } else if (std::filesystem::exists(c.path)) {
            EXPECT_EQ(lumo::testing::readFile(c.path), "OLD");
        }
    }
    // A folder that is not there is found before printing; a file that cannot be replaced
    // (read-only, even for root) when the pages are done.
    const QStringList said = ui.messages();
    ASSERT_EQ(said.size(), 2);
    EXPECT_EQ(said[0], QStringLiteral("无法开始打印。请检查打印机是否可用，或换一台打印机。"));
    EXPECT_TRUE(said[1].startsWith(QStringLiteral("PDF文件没有写出："))) << said[1].toStdString();
    // Nothing is left in the folder but the files printed.
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"只读.pdf", "报表.pdf", "旧.pdf"}));
}

// The print dialog opens on the report's own paper, named and lying as the page does; a
// paper the person picks that cannot hold the page gets the whole page, smaller, and one
// that holds it (its own, or a larger one) gets the page at its own size.
TEST(ReportPrinting, PrintDialogOpensOnTheReportsPaperAndFitsThePaperPicked) {
    fw::ScriptedUiService ui;
    fw::UiScope scope(ui);
    lumo::testing::TempFolder folder;
    struct Case {
        PageSizeMm size;
        QPageSize::PageSizeId opened;
        QPageLayout::Orientation lying;
        QPageSize::PageSizeId picked;  // with the picked orientation below
        QPageLayout::Orientation pickedLying;
        const char* pdfSize;           // pdfinfo's page size of the job, in whole points
        double scale;                  // the printed text against the exported page's
    } cases[] = {
        {{297, 210}, QPageSize::A4, QPageLayout::Landscape, QPageSize::A4, QPageLayout::Landscape, "842 x 595", 1.0},
        {{297, 210}, QPageSize::A4, QPageLayout::Landscape, QPageSize::A3, QPageLayout::Landscape, "1191 x 842", 1.0},
        {{420, 297}, QPageSize::A3, QPageLayout::Landscape, QPageSize::A4, QPageLayout::Portrait, "595 x 842", 210.0 / 420},
        {{210, 297}, QPageSize::A4, QPageLayout::Portrait, QPageSize::A4, QPageLayout::Landscape, "842 x 595", 210.0 / 297},
    };
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.size.width) + "x" + std::to_string(c.size.height) + "-" +
                                 std::to_string(c.picked) + "-" + std::to_string(c.pickedLying);
        SCOPED_TRACE(name);
        Report r;
        for (const char* caption : {"名称", "规格", "负责人"}) {
            TableHeader* column = r.AddColumn(kRootColumnId);
            column->caption.text = caption;
            column->widthUnits = 1;  // a third of the page each
        }
        for (int i = 0; i < 12; ++i) r.dataRows.push_back({"甲" + std::to_string(i), "乙" + std::to_string(i), "丙" + std::to_string(i)});
        const std::string whole = folder.file(name + "-导出.pdf");
        std::string error;
        ASSERT_TRUE(exportPdf(r, c.size, whole, QStringLiteral("报表"), error)) << error;
        const std::string printed = folder.file(name + "-打印.pdf");
        ui.answerPrinterWith([&](QPrinter& printer) {
            EXPECT_EQ(printer.pageLayout().pageSize().id(), c.opened);
            EXPECT_EQ(printer.pageLayout().orientation(), c.lying);
            // 打印到文件, on the paper picked.
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(printed));
            printer.setPageLayout(QPageLayout(QPageSize(c.picked), c.pickedLying, QMarginsF(5, 5, 5, 5)));
            return true;
        });
        ASSERT_TRUE(printWithDialog(r, c.size));
        EXPECT_EQ(testing::pdfPageSize(printed), c.pdfSize);
        const std::string all = testing::sortedCharacters(whole);
        EXPECT_NE(all.find("丙"), std::string::npos);
        EXPECT_EQ(testing::sortedCharacters(printed), all);
        const std::vector<testing::PdfPage> exportedPages = testing::pdfPages(whole);
        const std::vector<testing::PdfPage> printedPages = testing::pdfPages(printed);
        ASSERT_EQ(printedPages.size(), exportedPages.size());
        for (std::size_t page = 0; page < printedPages.size(); ++page)
            testing::expectTextAtScale(printedPages[page], exportedPages[page], c.scale);
    }
    EXPECT_TRUE(ui.scriptUsed());
}

TEST(ReportPrinting, PrintDialogCancelledPrintsNothing) {
    fw::ScriptedUiService ui;
    fw::UiScope scope(ui);
    ui.answerPrinter(false);
    auto r = numberedReport(2, PageSizeMm{});
    EXPECT_FALSE(printWithDialog(*r, PageSizeMm{}));
    EXPECT_TRUE(ui.scriptUsed());
    EXPECT_EQ(r->printInfo.maxPage, 2);
}

// 页面设置 opens on the report's paper, orientation and margins: closing it with OK and nothing
// changed leaves them as they were; what is picked there becomes the report's page; a margin
// it cannot take is said and the dialog stays open; Cancel keeps the page.
TEST(ReportPrinting, PaperSetupStartsFromTheReportsPage) {
    fw::ScriptedUiService ui;
    fw::UiScope scope(ui);
    QtPrinterHost host;
    const auto text = [](fw::DialogBase& d, int id) { return d.controlAs<QLineEdit>(id)->text(); };
    for (const char* paper : {"A4", "A3", "B5", "Letter"})
        for (int orientation : {1, 2}) {
            SCOPED_TRACE(std::string(paper) + " " + std::to_string(orientation));
            PageSettings settings;
            settings.paperName = paper;
            settings.orientation = orientation;
            settings.topMargin = 1.5;
            ui.answerDialog([&](fw::DialogBase& d) {
                EXPECT_EQ(d.controlAs<QComboBox>(PageSetupDlg::kPaper)->currentText().toStdString(), paper);
                EXPECT_TRUE(d.controlAs<QRadioButton>(orientation == 2 ? PageSetupDlg::kLandscape : PageSetupDlg::kPortrait)
                                ->isChecked());
                EXPECT_EQ(text(d, PageSetupDlg::kTop), QStringLiteral("15"));
                EXPECT_EQ(text(d, PageSetupDlg::kLeft), QStringLiteral("20"));
                d.clickButton(fw::IDOK);
                return d.endResult();
            });
            ASSERT_TRUE(host.choosePaper(settings));
            EXPECT_EQ(settings.paperName, paper);
            EXPECT_EQ(settings.orientation, orientation);
            EXPECT_DOUBLE_EQ(settings.topMargin, 1.5);
        }
    PageSettings page;
    ui.answerDialog([](fw::DialogBase& d) {
        d.controlAs<QComboBox>(PageSetupDlg::kPaper)->setCurrentIndex(1);  // A3
        d.controlAs<QRadioButton>(PageSetupDlg::kLandscape)->click();
        d.controlAs<QLineEdit>(PageSetupDlg::kBottom)->setText(QStringLiteral("150"));
        d.clickButton(fw::IDOK);
        EXPECT_FALSE(d.hasEnded());
        d.controlAs<QLineEdit>(PageSetupDlg::kBottom)->setText(QStringLiteral("12.5"));
        d.clickButton(fw::IDOK);
        return d.endResult();
    });
    ASSERT_TRUE(host.choosePaper(page));
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("“下”页边距应在 0 到 100 毫米之间，请重新输入。")});
    EXPECT_EQ(page.paperName, "A3");
    EXPECT_EQ(page.orientation, 2);
    EXPECT_DOUBLE_EQ(page.bottomMargin, 1.25);
    ui.answerDialog([](fw::DialogBase& d) {
        d.controlAs<QComboBox>(PageSetupDlg::kPaper)->setCurrentIndex(0);
        d.clickButton(fw::IDCANCEL);
        return d.endResult();
    });
    EXPECT_FALSE(host.choosePaper(page));
    EXPECT_EQ(page.paperName, "A3");
    EXPECT_TRUE(ui.scriptUsed());
}

// The engine's print without dialog, as continuous printing calls it: odd pages only.
TEST(ReportPrinting, EngineHostPrintsTheSelectedPages) {
    lumo::testing::TempFolder folder;
    ReportObject report;
    ASSERT_TRUE(report.loadTemplateText(defaultTemplateText(12)));
    class Rows : public ReportEvents {
    public:
        ReportObject* r;
        void fetchRecords() override {
            Recordset& rs = r->detailGrid()->recordset();
            for (int i = 0; i < 100; ++i) {
                rs.append();
                r->fieldByName("杆塔形式")->setText("ZM" + std::to_string(i));
                rs.post();
            }
        }
    } rows;
    rows.r = &report;
    report.connectEvents(&rows);
    QtPrinterHost host;
    host.outputFile = QString::fromStdString(folder.file("odd.pdf"));
    report.setPrinterHost(&host);
    report.printerSettings().pageSelection = 2;
    ASSERT_TRUE(report.print(false));
    const int all = ReportPages(*report.layout(), pageSizeOf(report)).pageCount();
    ASSERT_GE(all, 3);
    const int printed = pdfPages(folder.file("odd.pdf"));
    EXPECT_EQ(printed, (all + 1) / 2);
}

}  // namespace
}  // namespace report
