// The boxes the report designer placed in a band: texts, lines and rich texts drawn at their
// place from the band's top left. A band is as high as its lowest box reaches.
#include <algorithm>

#include "report/Report.h"

namespace report {

namespace {

constexpr unsigned kSingleLine = TextFlags::SingleLine | TextFlags::VCenter | TextFlags::ExternalLeading;
constexpr unsigned kWrapped = TextFlags::WordBreak | TextFlags::ExternalLeading;

// A paragraph of rich text as one text in the style of its first run.
std::string paragraphText(const RichParagraph& p) {
    std::string text;
    for (const RichParagraph::Run& run : p.runs) text += run.text;
    return text;
}

}  // namespace

Rect Report::placedRect(ReportCanvas& dc, const PrintInfo* info, const PlacedBox& box, Point origin) const {
    // Places and sizes from a file are held to the page, so the sums below cannot overflow.
    const int pageWidth = std::max(0, dc.pageWidth()), pageHeight = std::max(0, dc.pageHeight());
    Rect r;
    r.left = origin.x + std::min(HundredthsToDeviceX(dc, std::max(0, box.left)), pageWidth);
    r.top = origin.y + std::min(HundredthsToDeviceY(dc, std::max(0, box.top)), pageHeight);
    int width = std::min(HundredthsToDeviceX(dc, std::max(0, box.width)), pageWidth);
    int height = std::min(HundredthsToDeviceY(dc, std::max(0, box.height)), pageHeight);
    if (box.kind == PlacedBox::Text && (width == 0 || height == 0)) {
        std::string text = box.style.text;
        ExpandMacros(text, info);
        const TextExtent extent = dc.measure(MakeFont(dc, box.style), text);
        if (width == 0) width = std::clamp(extent.cx, 0, pageWidth);
        if (height == 0) height = std::clamp(extent.cy, 0, pageHeight);
    }
    r.right = r.left + width;
    r.bottom = r.top + height;
    return r;
}

int Report::placedHeight(ReportCanvas& dc, const PrintInfo* info, const std::vector<PlacedBox>& boxes) const {
    int height = 0;
    for (const PlacedBox& box : boxes) height = std::max(height, placedRect(dc, info, box, Point{}).bottom);
    return height;
}

void Report::drawPlaced(ReportCanvas& dc, const PrintInfo* info, const std::vector<PlacedBox>& boxes, int bandId,
                        Point origin) const {
    for (const PlacedBox& box : boxes) {
        const Rect r = placedRect(dc, info, box, origin);
        if (probe_) probe_->bandBox(bandId, box.source, r);
        switch (box.kind) {
        case PlacedBox::Line: dc.line(gridLineWidth, box.style.colour, Point{r.left, r.top}, Point{r.right, r.bottom}); break;
        case PlacedBox::RichText: {
            int y = r.top;
            for (const RichParagraph& p : box.paragraphs) {
                if (y >= r.bottom) break;
                std::string text = paragraphText(p);
                ExpandMacros(text, info);
                const PrintObject& style = p.runs.empty() ? box.style : p.runs.front().style;
                const DeviceFont font = MakeFont(dc, style);
                const TextExtent extent = dc.measure(font, text);
                // Wrapped paragraphs take as many lines as their length needs at the box's width.
                const int lines = r.width() > 0 ? std::max(1, (extent.cx + r.width() - 1) / r.width()) : 1;
                const int bottom = std::min(r.bottom, y + lines * std::max(1, extent.cy));
                if (!text.empty()) dc.drawText(font, style.colour, Rect{r.left, y, r.right, bottom}, text, kWrapped | alignmentFlags(p.alignment));
                y = bottom;
            }
            break;
        }
        default: {
            std::string text = box.style.text;
            if (text.empty()) break;
            ExpandMacros(text, info);
            dc.drawText(MakeFont(dc, box.style), box.style.colour, r, text,
                        (box.wordWrap ? kWrapped : kSingleLine) | alignmentFlags(box.alignment));
            break;
        }
        }
    }
}

}  // namespace report
