// A laid-out report drawn on Qt devices: pages for the preview and the printer, page
// images, and the PDF file.
#pragma once

#include <QImage>
#include <QString>

#include <string>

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
// page, page count, leaf columns); every page is then drawn on demand, so the first page
// of a long report shows at once.
class ReportPages {
public:
    ReportPages(Report& report, PageSizeMm size);

    int pageCount() const { return info_.maxPage; }
    PageSizeMm size() const { return size_; }
    Report& report() const { return report_; }
    // The page size in layout device units.
    int widthUnits() const;
    int heightUnits() const;

    // Draws a page (1-based) with the painter's origin at the page's top left; `scale` is
    // the device's units per layout unit.
    void paintPage(QPainter& painter, int page, double scale);
    // A page as a white image of `dpi` dots per inch.
    QImage pageImage(int page, int dpi);

private:
    Report& report_;
    PageSizeMm size_;
    PrintInfo info_;
};

// Writes every page to a PDF file through the safe file writer. False with a message when
// the file cannot be written; an old file then stays.
bool exportPdf(Report& report, PageSizeMm size, const std::string& path, const QString& title, std::string& error);

}  // namespace report
