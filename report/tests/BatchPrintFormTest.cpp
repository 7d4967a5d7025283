#include <gtest/gtest.h>

#include <memory>

#include "model/VordDoc.h"
#include "report/BatchPrintForm.h"
#include "report/ReportDataKind.h"
#include "report/ReportTemplate.h"

namespace report {
namespace {

struct FormFixture {
    FormFixture() {
        PageSettings& page = report.pageSettings();
        page.orientation = 2;
        page.topMargin = 1.55;
        page.bottomMargin = 1.5;
        page.leftMargin = 2.0;
        page.rightMargin = 0.04;
        report.printerSettings().copies = 3;
        report.printerSettings().collate = 0;
    }
    lumo::CVordDoc doc;
    ReportObject report;
};

// Margins and orientation are shown as the loaded report has them and stay its own: OK
// writes none of them, whatever the form holds.
TEST(BatchPrintForm, ThePageIsShownAndLeftToEachReport) {
    FormFixture f;
    auto job = std::make_unique<lumo::PrintList>();
    job->bbxh = RDK_SUMMARY;
    job->mbwb = defaultTemplateText(RDK_SUMMARY);  // A4
    job->dy = 1;
    f.doc.m_aPrintJobs.add(std::move(job));
    BatchPrintForm form(f.doc, f.report, {"第{页号}页", "- {页号} -"});
    EXPECT_EQ(form.topTenths, 155);
    EXPECT_EQ(BatchPrintForm::marginText(form.topTenths), "15.5");
    EXPECT_EQ(BatchPrintForm::marginText(form.leftTenths), "20");
    EXPECT_EQ(form.rightTenths, 4);
    EXPECT_TRUE(form.landscape);
    EXPECT_EQ(form.paperName, "A4");
    EXPECT_EQ(form.copies, 3);
    form.landscape = false;
    form.topTenths = 300;
    form.paperName = "A3";
    BatchPrintSettings settings;
    ASSERT_EQ(form.accept(settings), "");
    const PageSettings& page = f.report.pageSettings();
    EXPECT_EQ(page.orientation, 2);
    EXPECT_DOUBLE_EQ(page.topMargin, 1.55);
    EXPECT_DOUBLE_EQ(page.rightMargin, 0.04);
    EXPECT_EQ(page.paperName, "A4");
}

// 当前打印纸 names the papers the run prints on, each checked job's from its own template,
// once each; none without a checked job; never the paper of the report shown, which no job
// of the run may use.
TEST(BatchPrintForm, ThePaperShownIsThatOfTheRunsJobs) {
    FormFixture f;
    f.report.pageSettings().paperName = "Letter";
    EXPECT_EQ(BatchPrintForm(f.doc, f.report, {}).paperName, "");
    ReportObject b5;
    ASSERT_TRUE(b5.loadTemplateText(defaultTemplateText(RDK_SUMMARY)));
    b5.pageSettings().paperName = "B5";
    const struct {
        int kind;
        std::string text;
        int checked;
    } jobs[] = {{RDK_SUMMARY, defaultTemplateText(RDK_SUMMARY), 1},
                {RDK_FEE_SUMMARY, defaultTemplateText(RDK_FEE_SUMMARY), 1},
                {RDK_SUMMARY, b5.templateText(), 0},
                {RDK_NOTES, defaultTemplateText(RDK_NOTES), 1}};
    for (const auto& j : jobs) {
        auto job = std::make_unique<lumo::PrintList>();
        job->bbxh = j.kind;
        job->mbwb = j.text;
        job->dy = j.checked;
        f.doc.m_aPrintJobs.add(std::move(job));
    }
    EXPECT_EQ(BatchPrintForm(f.doc, f.report, {}).paperName, "A4、A3");
}

TEST(BatchPrintForm, OkStoresTheNumberingAndLeavesThePrinterOneCopy) {
    FormFixture f;
    f.doc.m_nBatchPageMode = 1;
    f.doc.m_nBatchTotalPages = 12;
    BatchPrintForm form(f.doc, f.report, {"第{页号}页", "- {页号} -"});
    EXPECT_TRUE(form.totalEditable());
    EXPECT_EQ(form.totalPages, 12);
    EXPECT_EQ(form.pageFormat, 0);

    form.startPage = 4;
    form.pageFormat = 1;
    form.pageSelection = 1;
    BatchPrintSettings settings;
    ASSERT_EQ(form.accept(settings), "");
    EXPECT_EQ(settings.startPage, 4);
    EXPECT_EQ(settings.totalPages, 12);
    EXPECT_FALSE(settings.countTotal);
    EXPECT_EQ(settings.copies, 3);
    EXPECT_EQ(settings.pageSelection, 1);
    EXPECT_EQ(settings.pageFormat, "- {页号} -");
    EXPECT_EQ(f.doc.m_nBatchStartPage, 4);
    EXPECT_TRUE(f.doc.IsModified());
    EXPECT_EQ(f.report.printerSettings().copies, 1);
    EXPECT_EQ(f.report.printerSettings().collate, 1);
}

TEST(BatchPrintForm, RefusedValuesAndCancelChangeNothing) {
    struct Case {
        int startPage, copies, totalPages;
        const char* message;
    };
    for (const Case& c : {Case{0, 1, 0, "起始页号应在 1 到 1000 之间，请重新输入。"},
                          Case{1, 101, 0, "打印份数应在 1 到 100 之间，请重新输入。"},
                          Case{1, 1, 1001, "总页数应在 0 到 1000 之间，请重新输入。"}}) {
        FormFixture f;
        BatchPrintForm form(f.doc, f.report, {});
        EXPECT_EQ(form.pageFormat, -1);
        form.startPage = c.startPage;
        form.copies = c.copies;
        form.totalPages = c.totalPages;
        BatchPrintSettings settings;
        EXPECT_EQ(form.accept(settings), c.message);
        EXPECT_EQ(f.doc.m_nBatchStartPage, 1);
        EXPECT_FALSE(f.doc.IsModified());
        EXPECT_EQ(f.report.printerSettings().copies, 3);
    }
    // A form left without OK (Cancel) has touched neither the budget nor the report.
    FormFixture f;
    { BatchPrintForm form(f.doc, f.report, {"x"}); form.copies = 5; }
    EXPECT_EQ(f.report.printerSettings().copies, 3);
    EXPECT_FALSE(f.doc.IsModified());
}

// 更改...: the printer dialog opens on the copies typed in 打印份数, and the printer and the
// copies it chose come back into the form; cancelled, it leaves the form as typed and the
// report as it was.
TEST(BatchPrintForm, ChangePrinterBringsBackTheCopiesChosenThere) {
    struct Host : ReportPrinterHost {
        bool print(ReportObject&, bool) override { return false; }
        bool choosePrinter(PageSettings& page, PrinterSettings& printer) override {
            openedOn = printer.copies;
            if (!ok) return false;
            page.printerName = "办公室";
            printer.copies = 2;
            return true;
        }
        bool choosePaper(PageSettings&) override { return false; }
        bool ok = true;
        int openedOn = 0;
    };
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "打印(P)" : "取消");
        FormFixture f;
        Host host;
        host.ok = ok;
        f.report.setPrinterHost(&host);
        BatchPrintForm form(f.doc, f.report, {});
        form.copies = 5;
        EXPECT_EQ(form.changePrinter(), ok);
        EXPECT_EQ(host.openedOn, 5);
        EXPECT_EQ(form.copies, ok ? 2 : 5);
        EXPECT_EQ(form.printerName, ok ? "办公室" : "");
        EXPECT_EQ(f.report.printerSettings().copies, ok ? 2 : 3);
    }
}

}  // namespace
}  // namespace report
