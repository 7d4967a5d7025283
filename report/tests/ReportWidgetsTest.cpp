/*
 * Feeds numbered rows into a report built from a stock template and checks the widgets that show
 * the result: preview dialog, print viewer and display viewer. A test loads the template text,
 * connects a row source, then generates, either directly or through a viewer's start, which is
 * when the source fills the detail grid. The preview dialogs work on the finished layout, while
 * the viewers are attached to the report itself. A scripted UI service stands in for the person,
 * so modal dialogs end without input.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QTableView>
#include <QTest>

#include "fw/CommandIds.h"
#include "fw/ScriptedUiService.h"
#include "report/ReportCommandIds.h"
#include "report/ReportTemplate.h"
#include "report/ReportWidgets.h"

namespace report {
namespace {

// Keeps only a reference to the report, so the report must outlive it. The field is looked up once
// and then written between append and post of each record, so row i carries the text "ZM" followed
// by i; with 5 rows the last is ZM4.
class Rows : public ReportEvents {
public:
    Rows(ReportObject& r, int n) : report(r), rows(n) {}
    void fetchRecords() override {
        Recordset& rs = report.detailGrid()->recordset();
        Field* name = report.fieldByName("杆塔形式");
        for (int i = 0; i < rows; ++i) {
            rs.append();
            name->setText("ZM" + std::to_string(i));
            rs.post();
        }
    }
    ReportObject& report;
    int rows;
};

class ReportWidgets : public ::testing::Test {
protected:
    fw::ScriptedUiService ui;
    // Declared after ui because it is built from it; members are destroyed in reverse, so the
    // scope ends while the service still exists.
    fw::UiScope scope{ui};
};

// The report of template 12 with `rows` rows, generated.
struct Generated {
    // report is declared before feed, so it is built before feed's constructor body runs and
    // destroyed after feed. The load is checked with EXPECT because gtest's ASSERT macros return
    // from the function and cannot be used in a constructor.
    explicit Generated(int rows) : feed(report, rows) {
        EXPECT_TRUE(report.loadTemplateText(defaultTemplateText(12)));
        report.connectEvents(&feed);
        report.generate();
    }
    ReportObject report;
    Rows feed;
};

// The pages of the report of `rows` rows, generated apart and broken whole.
int pagesOf(int rows) {
    // A second report gives the expected count without touching the paging progress of the dialog
    // under test.
    Generated apart(rows);
    return ReportPages(*apart.report.layout(), pageSizeOf(apart.report)).pageCount();
}

TEST_F(ReportWidgets, PreviewShowsTheFirstPageAtOnceAndPagesOnDemand) {
    Generated generated(20000);
    ReportPreviewDialog dialog(*generated.report.layout(), pageSizeOf(generated.report));
    // The first page is drawn alone, whatever the length (bench/ReportBench times it), before
    // the page count is known.
    const QImage& first = dialog.pageView()->pageImage();
    EXPECT_FALSE(first.isNull());
    EXPECT_EQ(dialog.pageView()->renders(), 1);
    const int pages = pagesOf(20000);
    // Guards the next check: with a short report the dialog could already know every page.
    ASSERT_GT(pages, 100);
    EXPECT_LT(dialog.navigator().pageCount(), pages);
    EXPECT_FALSE(dialog.control(ID_PREVIEW_PREV)->isEnabled());
    // Moves to page 2 without asking for its image, so that page is never drawn; the two renders
    // at the end are page 1 and the last page.
    dialog.clickButton(ID_PREVIEW_NEXT);
    // The last page is the count's: what is left is counted now.
    dialog.clickButton(ID_PREVIEW_LAST);
    EXPECT_EQ(dialog.navigator().page(), pages);
    EXPECT_FALSE(dialog.control(ID_PREVIEW_NEXT)->isEnabled());
    // A single arg call replaces both %1 marks, which fits here since the current page equals the
    // total.
    EXPECT_EQ(dialog.controlAs<QLabel>(IDC_PREVIEW_PAGE_TEXT)->text(),
              QStringLiteral("第 %1 页 / 共 %1 页").arg(pages));
    dialog.pageView()->pageImage();
    EXPECT_EQ(dialog.pageView()->renders(), 2);  // only the pages shown were drawn
}

// While the person looks at the first page, the count comes by itself, and the first page,
// drawn before with the pages known then, is drawn again with it.
TEST_F(ReportWidgets, ThePageCountFollowsTheFirstPage) {
    Generated generated(20000);
    ReportPreviewDialog dialog(*generated.report.layout(), pageSizeOf(generated.report));
    dialog.pageView()->pageImage();
    const QString counted = QStringLiteral("第 1 页 / 共 %1 页").arg(pagesOf(20000));
    QLabel* text = dialog.controlAs<QLabel>(IDC_PREVIEW_PAGE_TEXT);
    // Shows the count is still open; otherwise the wait below would prove nothing.
    EXPECT_NE(text->text(), counted);
    // Runs the event loop so the background count can proceed, and returns as soon as the text
    // matches; 120000 ms is only the upper limit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return text->text() == counted; }, 120000)) << text->text().toStdString();
    EXPECT_TRUE(dialog.control(ID_PREVIEW_NEXT)->isEnabled());
    dialog.pageView()->pageImage();
    EXPECT_EQ(dialog.pageView()->renders(), 2);
}

TEST_F(ReportWidgets, ThePictureToolbarShowsTwoPagesSideBySide) {
    ReportObject report;
    ASSERT_TRUE(report.loadTemplateText(defaultTemplateText(12)));
    Rows rows(report, 200);
    report.connectEvents(&rows);
    report.generate();
    ReportPreviewDialog dialog(*report.layout(), pageSizeOf(report), nullptr, ReportPreviewDialog::Toolbar::Pictures);
    EXPECT_EQ(dialog.pagesPicture(), PreviewNavigator::kOnePagePicture);
    EXPECT_EQ(dialog.secondPageView(), nullptr);
    dialog.clickButton(ID_PREVIEW_NUMPAGE);
    EXPECT_EQ(dialog.pagesPicture(), PreviewNavigator::kTwoPagesPicture);
    // ASSERT, since the pointer is dereferenced next. The view is fetched anew after each click
    // because zooming in takes it away.
    ASSERT_NE(dialog.secondPageView(), nullptr);
    EXPECT_EQ(dialog.secondPageView()->shownPage(), 2);
    EXPECT_FALSE(dialog.secondPageView()->pageImage().isNull());
    // Zoomed in, one page shows and the button waits for the normal zoom.
    dialog.clickButton(ID_PREVIEW_ZOOMIN);
    EXPECT_EQ(dialog.secondPageView(), nullptr);
    EXPECT_FALSE(dialog.control(ID_PREVIEW_NUMPAGE)->isEnabled());
    // The named toolbar has no such button.
    ReportPreviewDialog named(*report.layout(), pageSizeOf(report));
    EXPECT_EQ(named.control(ID_PREVIEW_NUMPAGE), nullptr);
}

TEST_F(ReportWidgets, PreviewIsModalOverItsOwnerAndClosesWithPrint) {
    QWidget mainWindow;
    mainWindow.show();
    auto r = std::make_unique<Report>();
    r->AddColumn(kRootColumnId)->widthUnits = 1;
    ReportPreviewDialog dialog(*r, PageSizeMm{}, &mainWindow);
    // Only registers the answer; it runs inside doModal, by which time the printer answer set
    // below is in place too.
    ui.answerDialog([&](fw::DialogBase& d) {
        EXPECT_TRUE(mainWindow.isVisible());
        EXPECT_TRUE(d.isModal());
        d.clickButton(ID_PREVIEW_PRINT);  // the print dialog is cancelled: the preview stays
        EXPECT_FALSE(d.hasEnded());
        d.clickButton(ID_PREVIEW_CLOSE);
        return d.endResult();
    });
    ui.answerPrinter(false);
    EXPECT_EQ(dialog.doModal(), fw::IDCANCEL);
    EXPECT_TRUE(mainWindow.isVisible());
    // Confirms that the scripted answers were really asked for, so the checks inside the lambda
    // did run.
    EXPECT_TRUE(ui.scriptUsed());
}

TEST_F(ReportWidgets, PrintViewerCountsPagesAndFollowsItsToolbar) {
    ReportObject report;
    ASSERT_TRUE(report.loadTemplateText(defaultTemplateText(12)));
    Rows rows(report, 200);
    report.connectEvents(&rows);
    PrintViewerWidget viewer;
    viewer.attach(&report);
    // Attaching alone produces no pages; start generates them.
    EXPECT_EQ(viewer.pageCount(), 0);
    viewer.start();
    EXPECT_GT(viewer.pageCount(), 2);
    for (int kind : {7, 8, 9, 10, 1, 14}) viewer.addToolbarItem(kind);
    viewer.applyToolbar();
    viewer.rebuildToolbar();
    // Item 9 steps forward one page, so two runs go 1, 2, 3, which needs the more than two pages
    // checked above; item 7 then returns to page 1.
    viewer.runItem(9);
    viewer.runItem(9);
    EXPECT_EQ(viewer.navigator().page(), 3);
    viewer.runItem(7);
    EXPECT_EQ(viewer.navigator().page(), 1);
    viewer.stop();
    EXPECT_EQ(viewer.pageCount(), 0);
}

TEST_F(ReportWidgets, DisplayViewerShowsRowsAndKeepsDraggedWidthsUntilCommitted) {
    ReportObject report;
    ASSERT_TRUE(report.loadTemplateText(defaultTemplateText(12)));
    Rows rows(report, 5);
    report.connectEvents(&rows);
    DisplayViewerWidget viewer;
    viewer.attach(&report);
    viewer.start();
    QTableView* table = viewer.table();
    ASSERT_EQ(table->model()->rowCount(), 5);
    EXPECT_EQ(table->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("杆塔形式"));
    EXPECT_EQ(table->model()->index(4, 1).data().toString(), QStringLiteral("ZM4"));
    EXPECT_FALSE(viewer.hasEdits());
    // Taking the pixels from the table's own DPI keeps the test independent of the screen: at 96
    // DPI this is 192 pixels, 2 inches, or 2 x 2.54 = 5.08 in the column's width.
    table->setColumnWidth(1, table->logicalDpiX() * 2);  // two inches
    EXPECT_TRUE(viewer.hasEdits());
    // The drag has changed only the view so far; the report's column takes the new width at the
    // commit.
    EXPECT_NE(report.detailGrid()->columnByName("杆塔形式")->width, 5.08);
    EXPECT_TRUE(viewer.commitLayoutEdits());
    EXPECT_NEAR(report.detailGrid()->columnByName("杆塔形式")->width, 5.08, 0.01);
}

}  // namespace
}  // namespace report
