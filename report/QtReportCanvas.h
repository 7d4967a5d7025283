// The report canvas on a QPainter: printer, PDF writer, preview image.
//
// Reports are laid out at kLayoutDpi device units per inch whatever the device, so a page
// breaks the same way on paper, in the PDF and in the preview; the painter is scaled to the
// device. Every text is drawn in the family its report asks for, or in the one that stands
// for it on this machine (fw::printFamily, fw/Printing.h): "宋体" and "黑体" of a template in
// the Noto CJK families, with their bold faces; Chinese text of a family without it in the
// simplified-Chinese family of its kind (fw::printFamilies).
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include <string>
#include <unordered_map>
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

    // What the text layer of a PDF drawn so far reads otherwise (report/PdfTextLayer.h): the
    // radicals that the fonts of the reports, and the CJK families Qt falls back on for
    // Chinese text, draw with the glyph of a character, read as that character.
    static const std::unordered_map<char32_t, char32_t>& textLayerReadings();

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
