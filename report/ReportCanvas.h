// The surface a report page is drawn on, in device units: a printer, a PDF writer, a preview
// image, or a test's recorder that writes every call down as text. The layout code asks it
// for the resolution and for text extents and hands it lines, fills and texts; it never
// sees a painter, so one layout serves every output.
#pragma once

#include <string>
#include <string_view>

namespace report {

struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const Rect&) const = default;
};

// A font as the device creates it: height in device units (the cell height), weight 400 or
// 700. Character set, precision and pitch are fixed for every report font.
struct DeviceFont {
    std::string face;
    int height = 0;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool operator==(const DeviceFont&) const = default;
};

struct TextExtent {
    int cx = 0, cy = 0;
};

// How a text is placed in its rectangle.
namespace TextFlags {
enum : unsigned {
    Left = 0x0,
    Center = 0x1,
    Right = 0x2,
    Top = 0x0,
    VCenter = 0x4,
    Bottom = 0x8,
    WordBreak = 0x10,
    SingleLine = 0x20,
    ExternalLeading = 0x200,
};
}

// The text flags of an alignment code: 1 centre, 2 right, anything else left.
inline unsigned alignmentFlags(int code) {
    return code == 1 ? TextFlags::Center : code == 2 ? TextFlags::Right : TextFlags::Left;
}

class ReportCanvas {
public:
    virtual ~ReportCanvas() = default;

    // Device units per inch, and the printable area's size in device units.
    virtual int dpiX() const = 0;
    virtual int dpiY() const = 0;
    virtual int pageWidth() const = 0;
    virtual int pageHeight() const = 0;

    // The extent of a text drawn on one line in this font.
    virtual TextExtent measure(const DeviceFont& font, std::string_view text) = 0;

    // A text in a rectangle with TextFlags, in a colour (0x00BBGGRR).
    virtual void drawText(const DeviceFont& font, int colour, const Rect& rect, std::string_view text,
                          unsigned flags) = 0;
    // A solid line of a pen width and colour through the points.
    virtual void polyline(int penWidth, int colour, const Point* points, int count) = 0;
    void line(int penWidth, int colour, Point a, Point b) {
        const Point pts[2] = {a, b};
        polyline(penWidth, colour, pts, 2);
    }
    virtual void fillRect(const Rect& rect, int colour) = 0;
};

}  // namespace report
