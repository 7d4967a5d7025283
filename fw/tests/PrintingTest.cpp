/*
 * Drives the printing path of a view from page loop to paper. A small view records each page it is
 * asked to draw, first through renderPages directly and then through the print, direct print and
 * preview commands, so the tests can compare page lists. Other tests paint on images of known
 * resolution to check the canvas unit, and read the text of a finished PDF back with an outside
 * tool. Output goes to images or PDF files, so no real printer is needed.
 */
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include "fw/CommandIds.h"
#include "fw/Printing.h"
#include "fw/tests/Toys.h"

namespace fw::test {
namespace {

// A view that prints `pages` pages (or does not say how many, when 0) and can stop early.
class PagesView : public WithCommands<PagesView, ViewBase> {
public:
    int pages = 0;
    // Last page to draw; 0 means no early stop.
    int stopAfter = 0;
    std::vector<int> printed;
    bool began = false, ended = false;

    bool onPreparePrinting(PrintInfo& info) override {
        // With 0 pages, maxPage keeps the value it came with.
        if (pages > 0) info.maxPage = pages;
        return doPreparePrinting(info);
    }
    void onBeginPrinting(PageCanvas&, PrintInfo&) override { began = true; }
    void onPrepareCanvas(PageCanvas& canvas, PrintInfo& info) override {
        ViewBase::onPrepareCanvas(canvas, info);
        // Set after the base call, so the base class cannot overwrite the stop. With stopAfter 2,
        // page 3 is still prepared but is never drawn.
        if (stopAfter && info.currentPage > stopAfter) info.continuePrinting = false;
    }
    void onPrint(PageCanvas& canvas, PrintInfo& info) override {
        // Recorded while drawing, not while preparing, so a page refused in onPrepareCanvas stays
        // out of the list.
        printed.push_back(info.currentPage);
        canvas.painter().drawRect(QRect(200, 200, 1000, 300));
    }
    void onEndPrinting(PageCanvas&, PrintInfo&) override { ended = true; }

    static const CommandTable& commands() {
        static const CommandTable t = handlers()
                                          .on(ID_FILE_PRINT, &ViewBase::onFilePrint)
                                          .on(ID_FILE_PRINT_DIRECT, &ViewBase::onFilePrintDirect)
                                          .on(ID_FILE_PRINT_PREVIEW, &ViewBase::onFilePrintPreview);
        return t;
    }
};

QImage paperAt(int dotsPerInch, QSize sizeInTenthsOfMm) {
    // There are 254 tenths of a millimetre in an inch, so 254 dpi gives 1 pixel per unit and 508
    // dpi gives 2; a sheet of 2100 by 2970 units is then 4200 by 5940 pixels.
    const double perUnit = dotsPerInch / 254.0;
    QImage image(int(sizeInTenthsOfMm.width() * perUnit), int(sizeInTenthsOfMm.height() * perUnit), QImage::Format_RGB32);
    // QImage keeps its resolution in dots per metre: 254 dpi becomes 10000. Without it the image
    // would report a default resolution that does not fit its size.
    image.setDotsPerMeterX(qRound(dotsPerInch / 0.0254));
    image.setDotsPerMeterY(qRound(dotsPerInch / 0.0254));
    // A new QImage has undefined pixels, and the test below expects white around the block.
    image.fill(Qt::white);
    return image;
}

TEST(PageCanvasTest, OneUnitIsATenthOfAMillimetreOnAnyDevice) {
    for (int dpi : {254, 508}) {
        QImage paper = paperAt(dpi, QSize(2100, 2970));
        QPainter painter(&paper);
        PageCanvas canvas(painter, paper);
        EXPECT_NEAR(canvas.pageRect().width(), 2100, 1) << dpi;
        EXPECT_NEAR(canvas.pageRect().height(), 2970, 1) << dpi;
        // A block 10 mm from the left and 5 mm from the top, 20 mm by 5 mm.
        canvas.painter().fillRect(QRect(100, 50, 200, 50), Qt::black);
        painter.end();
        const double px = dpi / 254.0;
        // The block spans 100 to 300 across and 50 to 100 down. The first point lies inside it,
        // the second 1 mm to its left and the third 1 mm below it; at 508 dpi the first is pixel
        // (300, 140).
        EXPECT_EQ(paper.pixelColor(int(150 * px), int(70 * px)), QColor(Qt::black)) << dpi;
        EXPECT_EQ(paper.pixelColor(int(90 * px), int(70 * px)), QColor(Qt::white)) << dpi;
        EXPECT_EQ(paper.pixelColor(int(150 * px), int(110 * px)), QColor(Qt::white)) << dpi;
    }
}

TEST(PageCanvasTest, FontHeightsAreInTheSameUnit) {
    const QFont f = PageCanvas::font(QStringLiteral("Noto Serif CJK SC"), 110, 600);
    EXPECT_EQ(f.pixelSize(), 110);
    EXPECT_EQ(f.weight(), QFont::Weight(600));
}

using PrintingTest = FwTest;

TEST_F(PrintingTest, PagesArePrintedUntilTheViewSaysStop) {
    const struct {
        int pages;
        int stopAfter;
        std::vector<int> printed;
    } cases[] = {
        {0, 0, {1}},        // length unknown: one page
        {3, 0, {1, 2, 3}},
        {5, 2, {1, 2}},
    };
    for (const auto& c : cases) {
        PagesView view;
        view.pages = c.pages;
        view.stopAfter = c.stopAfter;
        QPdfWriter pdf(path(QStringLiteral("pages.pdf")));
        PrintInfo info;
        if (c.pages) info.maxPage = c.pages;
        // The count covers drawn pages only: 5 pages stopped after 2 must return 2.
        EXPECT_EQ(renderPages(view, pdf, info), int(c.printed.size()));
        EXPECT_EQ(view.printed, c.printed);
        // Both hooks must run even when the view stops the job early.
        EXPECT_TRUE(view.began && view.ended);
    }
}

TEST_F(PrintingTest, PrintAndPreviewCommandsOfAView) {
    addTemplate<PagesView>();
    frame();
    DocumentBase* d = app().documentTemplates().front()->openDocumentFile(QString());
    auto* view = static_cast<PagesView*>(d->views().front());
    view->pages = 2;
    // An output file name makes QPrinter write a PDF instead of sending the job to a device.
    app().printer().setOutputFileName(path(QStringLiteral("out.pdf")));

    // The print dialog cancelled: nothing printed.
    ui.answerPrinter(false);
    // A cancelled dialog still counts as a handled command, so the result is true.
    EXPECT_TRUE(frame().executeCommand(ID_FILE_PRINT));
    EXPECT_TRUE(view->printed.empty());

    ui.answerPrinter(true);
    frame().executeCommand(ID_FILE_PRINT);
    EXPECT_EQ(view->printed, (std::vector<int>{1, 2}));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("out.pdf"))));

    // The preview paints the same pages without a print dialog.
    view->printed.clear();
    frame().executeCommand(ID_FILE_PRINT_PREVIEW);
    EXPECT_EQ(view->printed, (std::vector<int>{1, 2}));
    EXPECT_EQ(ui.shown.back().kind, ScriptedUiService::Kind::Preview);
    EXPECT_TRUE(ui.unanswered.empty());
}

TEST_F(PrintingTest, EveryJobStartsFromTheWholeDocument) {
    addTemplate<PagesView>();
    frame();
    DocumentBase* d = app().documentTemplates().front()->openDocumentFile(QString());
    auto* view = static_cast<PagesView*>(d->views().front());
    view->pages = 4;
    app().printer().setOutputFileName(path(QStringLiteral("out.pdf")));
    const std::vector<int> all{1, 2, 3, 4};
    // The order matters: the jobs share one view and one printer, and the first picks pages 2 to
    // 3, so a range that lingered would shorten a later list.
    const struct {
        const char* job;
        int command;
        int from, to;  // the pages chosen in the print dialog, 0 for all
        std::vector<int> printed;
    } jobs[] = {
        {"pages 2 to 3", ID_FILE_PRINT, 2, 3, {2, 3}},
        {"direct print after it", ID_FILE_PRINT_DIRECT, 0, 0, all},
        {"preview after it", ID_FILE_PRINT_PREVIEW, 0, 0, all},
        {"print dialog after it", ID_FILE_PRINT, 0, 0, all},
    };
    for (const auto& job : jobs) {
        // Only this command asks for a printer, so an answer is queued for it alone.
        if (job.command == ID_FILE_PRINT) ui.answerPrinter(true, job.from, job.to);
        view->printed.clear();
        EXPECT_TRUE(frame().executeCommand(job.command)) << job.job;
        EXPECT_EQ(view->printed, job.printed) << job.job;
    }
    EXPECT_TRUE(ui.unanswered.empty());
}

// Prints lines of text in the printing font, 5 mm high.
class TextView : public ViewBase {
public:
    QStringList lines;
    void onPrint(PageCanvas& canvas, PrintInfo&) override {
        canvas.painter().setFont(PageCanvas::font(50));
        // drawText takes the baseline: the first line stands 20 mm down and the next ones 10 mm
        // apart, twice the font height, so lines do not overlap.
        int y = 200;
        for (const QString& line : lines) {
            canvas.painter().drawText(QPoint(100, y), line);
            y += 100;
        }
    }
};

TEST_F(PrintingTest, ChineseTextInAPdfReadsBackExactly) {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // QFontInfo reports the font really used, so a substituted family shows up here.
    EXPECT_EQ(QFontInfo(PageCanvas::font(50)).family(), printingFontFamily()) << "the printing font is installed";

    // Characters that CJK fonts often draw with the glyph of a Kangxi radical (力 工 页 一
    // 人 口 土 大 ...), and the words, digits and signs of a budget.
    TextView view;
    view.lines = {QStringLiteral("电力工程造价汇总表第1页共3页"), QStringLiteral("力工页一人口土大小山干广心手日月"),
                  QStringLiteral("木水火用田目石示立竹米言走车金"), QStringLiteral("长门马高（合计）：１２３．４５元，"),
                  QStringLiteral("架空线路ABC-110kV")};
    const QString file = path(QStringLiteral("text.pdf"));
    {
        // The inner scope destroys the writer, which completes the file before pdftotext opens it.
        QPdfWriter pdf(file);
        ASSERT_EQ(renderPages(view, pdf, PrintInfo{}), 1);
    }
    QProcess extract;
    extract.start(pdftotext, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, QStringLiteral("-")});
    ASSERT_TRUE(extract.waitForFinished(30000));
    ASSERT_EQ(extract.exitCode(), 0);
    QString read = QString::fromUtf8(extract.readAllStandardOutput());
    // The tool adds line breaks and a page break. The source lines hold no white space, so
    // dropping it all loses nothing, and a radical such as U+2F12 in place of 力 (U+529B) still
    // fails the comparison.
    read.remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_EQ(read, view.lines.join(QString()));
}

}  // namespace
}  // namespace fw::test
