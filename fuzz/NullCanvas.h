// A page that draws nothing, for the fuzz targets that lay out and draw reports: the layout
// and the drawing run as on paper (A4 at 254 dots per inch, every character ten dots wide),
// without a font or a device to slow the fuzzer down.
#pragma once

#include <string_view>

#include "report/ReportCanvas.h"

namespace lumo::fuzz {

class NullCanvas : public report::ReportCanvas {
public:
    int dpiX() const override { return 254; }
    int dpiY() const override { return 254; }
    int pageWidth() const override { return 2100; }
    int pageHeight() const override { return 2970; }
    report::TextExtent measure(const report::DeviceFont& f, std::string_view text) override {
        return {static_cast<int>(text.size()) * 10, f.height};
    }
    void drawText(const report::DeviceFont&, int, const report::Rect&, std::string_view, unsigned) override {}
    void polyline(int, int, const report::Point*, int) override {}
    void fillRect(const report::Rect&, int) override {}
};

}  // namespace lumo::fuzz
