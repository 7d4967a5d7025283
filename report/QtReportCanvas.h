// The report canvas on a QPainter: printer, PDF writer, preview image.
//
// Reports are laid out at kLayoutDpi device units per inch whatever the device, so a page
// breaks the same way on paper, in the PDF and in the preview; the painter is scaled to the
// device. Every font is the printing font (fw::printingFontFamily, fw/Printing.h): the
// Windows faces a template names ("宋体", "黑体") are not on Linux, and the printing font is
// the one whose Chinese text reads back exactly from a PDF.
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include <string>
#include <vector>

#include "report/ReportCanvas.h"

class QPainter;

namespace report {

constexpr int kLayoutDpi = 600;

// Report colours are Windows colour values, 0x00BBGGRR.
QColor toQColor(int windowsColour);
int fromQColor(const QColor& colour);

class QtReportCanvas : public ReportCanvas {
public:
    // A canvas of a page `width` x `height` device units at `dpi`. The painter may be null
    // for measuring only; it must already be scaled so that one unit is one device unit.
    QtReportCanvas(QPainter* painter, int width, int height, int dpi = kLayoutDpi);

    int dpiX() const override { return dpi_; }
    int dpiY() const override { return dpi_; }
    int pageWidth() const override { return width_; }
    int pageHeight() const override { return height_; }
    TextExtent measure(const DeviceFont& font, std::string_view text) override;
    void drawText(const DeviceFont& font, int colour, const Rect& rect, std::string_view text, unsigned flags) override;
    void polyline(int penWidth, int colour, const Point* points, int count) override;
    void fillRect(const Rect& rect, int colour) override;

    static QFont qtFont(const DeviceFont& font);

private:
    struct CachedFont {
        DeviceFont key;
        QFont font;
        QFontMetricsF metrics;
    };
    const CachedFont& cached(const DeviceFont& font);

    QPainter* painter_;
    int width_, height_, dpi_;
    std::vector<CachedFont> fonts_;
    int last_ = -1;
    const QFont* painterFont_ = nullptr;
};

}  // namespace report
