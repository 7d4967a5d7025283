// A canvas for tests: fixed metrics (every character is `charWidth` device units wide and
// as high as the font; with `widthFollowsFont`, `charWidth` is the width at a font 42 units
// high, the 12 points of 254 dpi, and other fonts scale it), and every drawing call written
// down as one line of text, so a page's layout is compared as text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/Text.h"
#include "report/ReportCanvas.h"

namespace report::testing {

class RecordingCanvas : public ReportCanvas {
public:
    // 254 dpi: one millimetre is ten device units.
    RecordingCanvas(int width = 2100, int height = 2970, int dpi = 254) : width_(width), height_(height), dpi_(dpi) {}

    int dpiX() const override { return dpi_; }
    int dpiY() const override { return dpi_; }
    int pageWidth() const override { return width_; }
    int pageHeight() const override { return height_; }

    static int characters(std::string_view text) {
        int n = 0;
        for (std::size_t pos = 0; pos < text.size();) {
            lumo::decodeUtf8(text, pos);
            ++n;
        }
        return n;
    }
    TextExtent measure(const DeviceFont& font, std::string_view text) override {
        const int width = widthFollowsFont ? charWidth * font.height / 42 : charWidth;
        return TextExtent{characters(text) * width, font.height};
    }
    void drawText(const DeviceFont& font, int colour, const Rect& r, std::string_view text, unsigned flags) override {
        (void)colour;
        ops.push_back("text " + rect(r) + " h" + std::to_string(font.height) + (font.weight > 400 ? " bold" : "") +
                      " f" + std::to_string(flags) + " " + std::string(text));
    }
    void polyline(int penWidth, int colour, const Point* points, int count) override {
        (void)colour;
        std::string line = "line w" + std::to_string(penWidth);
        for (int i = 0; i < count; ++i)
            line += " " + std::to_string(points[i].x) + "," + std::to_string(points[i].y);
        ops.push_back(line);
    }
    void fillRect(const Rect& r, int colour) override { ops.push_back("fill " + rect(r) + " " + std::to_string(colour)); }

    static std::string rect(const Rect& r) {
        return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
               std::to_string(r.bottom) + ")";
    }
    // The operations whose text starts with `prefix`.
    std::vector<std::string> with(std::string_view prefix) const {
        std::vector<std::string> out;
        for (const auto& op : ops)
            if (op.compare(0, prefix.size(), prefix) == 0) out.push_back(op);
        return out;
    }

    int charWidth = 10;
    bool widthFollowsFont = false;
    std::vector<std::string> ops;

private:
    int width_, height_, dpi_;
};

}  // namespace report::testing
