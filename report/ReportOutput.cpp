/*
 * Draws a report's pages through Qt into a painter, an image or PDF bytes. A ReportPages object
 * starts the paging job on its own measuring canvas, and the page breaks stay in the Report, so
 * several such objects can share them. Painting a page first breaks the body as far as that page
 * needs, then draws it on a canvas over the caller's painter. PDF export draws into memory,
 * rewrites the text layer if asked, and only then writes the file.
 */
#include "report/ReportOutput.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <climits>
#include <cstdint>

#include "model/Archive.h"
#include "model/SafeFile.h"
#include "report/PdfTextLayer.h"
#include "report/QtReportCanvas.h"
#include "report/ReportObject.h"

namespace report {

namespace {

// Rounds to the nearest unit, since 254 tenths of a millimetre make an inch: at 600 dpi, 210 mm
// gives 1260127 / 254 = 4961.
int mmToUnits(int mm) { return static_cast<int>((static_cast<long long>(mm) * kLayoutDpi * 10 + 127) / 254); }

}  // namespace

PageSizeMm pageSizeOf(const ReportObject& report) {
    PageSizeMm size;
    paperSizeMm(report.pageSettings(), size.width, size.height);
    return size;
}

// measuring_ takes its size from size_, so size_ must stay declared before it.
ReportPages::ReportPages(Report& report, PageSizeMm size)
    : report_(report), size_(size), measuring_(nullptr, widthUnits(), heightUnits()) {
    report_.BeginPaging(measuring_, info_);
}

// The report outlives this object, and an unfinished page breaker may still point at measuring_;
// the breaks made so far are kept.
ReportPages::~ReportPages() { report_.ReleaseCanvas(measuring_); }

int ReportPages::pageCount() {
    breakMore(SIZE_MAX);
    return pagesKnown();
}

int ReportPages::pagesKnown() const {
    // A text body is laid out whole at once; a table's pages are those broken so far (all of
    // them once the count is known), read from the layout, which another job on it may have
    // broken further.
    if (!report_.richBody.empty()) return info_.maxPage;
    return static_cast<int>(std::min<std::size_t>(report_.PageStarts().size(), INT_MAX));
}

bool ReportPages::breakMore(std::size_t rows) { return report_.BreakPages(measuring_, SIZE_MAX, rows); }

int ReportPages::widthUnits() const { return mmToUnits(size_.width); }
int ReportPages::heightUnits() const { return mmToUnits(size_.height); }

void ReportPages::paintPage(QPainter& painter, int page, double scale) {
    painter.save();
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QtReportCanvas canvas(&painter, widthUnits(), heightUnits());
    // Breaking runs until the start of the following page is known, which fixes where this one
    // ends. It uses the measuring canvas, so the breaker keeps its text fitter.
    report_.BreakPages(measuring_, static_cast<std::size_t>(std::max(page, 1)), SIZE_MAX);
    // Until the count is known, a page's total is the pages known so far; a preview draws
    // its page again when the count is known.
    PrintInfo info = info_;
    info.maxPage = pagesKnown();
    // A page past the end draws the last one: page 9 of 3 becomes 3. There is always at least one
    // page start, so the range is valid.
    info.currentPage = std::clamp(page, 1, info.maxPage);
    info.drawRect = Rect{0, 0, widthUnits(), heightUnits()};
    report_.DrawPage(canvas, info);
    painter.restore();
}

QImage ReportPages::pageImage(int page, int dpi, qreal pixelRatio) {
    const double scale = dpi * pixelRatio / kLayoutDpi;
    QImage image(std::max(1, static_cast<int>(widthUnits() * scale)), std::max(1, static_cast<int>(heightUnits() * scale)),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        paintPage(painter, page, scale);
    }
    // Set after painting, because `scale` already includes the ratio and the painter would
    // otherwise apply it again.
    image.setDevicePixelRatio(pixelRatio);
    return image;
}

void rewriteTextLayerInPlace(QByteArray& pdf) { rewriteTextLayer(pdf, QtReportCanvas::textLayerReadings()); }

bool drawPdf(Report& report, PageSizeMm size, const QString& title, QByteArray& pdf, std::string& error) {
    pdf.clear();
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // One painter unit is then one layout unit, hence the scale of 1.0 below.
    writer.setResolution(kLayoutDpi);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("LUMO"));
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(size.width, size.height), QPageSize::Millimeter),
                                     QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    ReportPages pages(report, size);
    QPainter painter;
    if (!painter.begin(&writer)) {
        error = "无法生成PDF文件。";
        return false;
    }
    // pageCount breaks the whole body before page 1 is drawn, so every page prints the final
    // total.
    for (int page = 1; page <= pages.pageCount(); ++page) {
        // Beginning the painter already opened the first page.
        if (page > 1) writer.newPage();
        pages.paintPage(painter, page, 1.0);
    }
    painter.end();
    return true;
}

bool exportPdf(Report& report, PageSizeMm size, const std::string& path, const QString& title, std::string& error,
               PdfTextLayer textLayer) {
    QByteArray bytes;
    if (!drawPdf(report, size, title, bytes, error)) return false;
    // The readings are gathered as fonts are drawn, so this must follow drawPdf.
    if (textLayer == PdfTextLayer::Rewritten) rewriteTextLayerInPlace(bytes);
    try {
        lumo::writeFileSafely(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        return true;
    } catch (const lumo::FileError& e) {
        error = e.what();
        return false;
    }
}

}  // namespace report
