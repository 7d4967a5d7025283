// A laid-out report drawn on Qt devices: pages for the preview and the printer, page
// images, and the PDF file.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <string>

#include "report/QtReportCanvas.h"
#include "report/Report.h"

class QPainter;

namespace report {

class ReportObject;

// The page size in millimetres a report is laid out for.
struct PageSizeMm {
    int width = 210, height = 297;
};
// The page size of an engine report's page settings.
PageSizeMm pageSizeOf(const ReportObject& report);

// A report laid out for one page size: the job's metrics are computed once (rows per
// page, leaf columns); the body is broken into pages as far as the pages asked for need,
// and every page is drawn on demand, so the first page of a long report shows at once.
class ReportPages {
public:
    ReportPages(Report& report, PageSizeMm size);
    ~ReportPages();
    ReportPages(const ReportPages&) = delete;
    ReportPages& operator=(const ReportPages&) = delete;

    // The page count: the rest of the body is broken first when that is not done yet.
    int pageCount();
    // True once every page break is known (pageCount then returns at once).
    bool countKnown() const { return report_.AllPagesBroken(); }
    // The pages known so far: the page count once it is known.
    int pagesKnown() const;
    // Breaks `rows` more rows of the body into pages; true when the page count is known.
    bool breakMore(std::size_t rows);
    PageSizeMm size() const { return size_; }
    Report& report() const { return report_; }
    // The page size in layout device units.
    int widthUnits() const;
    int heightUnits() const;

    // Draws a page (1-based) with the painter's origin at the page's top left; `scale` is
    // the device's units per layout unit.
    void paintPage(QPainter& painter, int page, double scale);
    // A page as a white image of `dpi` dots per inch, for a screen of `pixelRatio` device
    // pixels a pixel: drawn at that many times the dots, and marked so, so that it is shown
    // at its size and sharp (an image of the widget's pixels would be scaled up and blurred).
    QImage pageImage(int page, int dpi, qreal pixelRatio = 1);

private:
    Report& report_;
    PageSizeMm size_;
    QtReportCanvas measuring_;  // the canvas the pages are broken on
    PrintInfo info_;
};

// Draws every page into a PDF as Qt's writer writes it, before its text layer is put right
// (exportPdf writes it after rewriteTextLayerInPlace). False with a message when the writer
// cannot start.
bool drawPdf(Report& report, PageSizeMm size, const QString& title, QByteArray& pdf, std::string& error);

// Rewrites the text layer of a PDF the reports were drawn into (report/PdfTextLayer.h), with
// the readings of the fonts drawn so far, in the bytes themselves.
void rewriteTextLayerInPlace(QByteArray& pdf);

// The text layer of a PDF written: put right, as every PDF the program writes has it, or as
// Qt's writer drew it (for the benchmark that weighs what putting it right costs).
enum class PdfTextLayer { Rewritten, AsDrawn };

// Writes every page to a PDF file through the safe file writer. False with a message when
// the file cannot be written; an old file then stays.
bool exportPdf(Report& report, PageSizeMm size, const std::string& path, const QString& title, std::string& error,
               PdfTextLayer textLayer = PdfTextLayer::Rewritten);

}  // namespace report
