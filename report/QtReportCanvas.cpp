#include "report/QtReportCanvas.h"

#include <QPainter>
#include <QPen>

#include "fw/Printing.h"

namespace report {

QColor toQColor(int windowsColour) {
    const unsigned c = static_cast<unsigned>(windowsColour);
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

int fromQColor(const QColor& colour) { return colour.red() | (colour.green() << 8) | (colour.blue() << 16); }

namespace {

int qtFlags(unsigned flags) {
    int f = 0;
    if (flags & TextFlags::Center) f |= Qt::AlignHCenter;
    else if (flags & TextFlags::Right) f |= Qt::AlignRight;
    else f |= Qt::AlignLeft;
    if (flags & TextFlags::VCenter) f |= Qt::AlignVCenter;
    else if (flags & TextFlags::Bottom) f |= Qt::AlignBottom;
    else f |= Qt::AlignTop;
    if (flags & TextFlags::SingleLine) f |= Qt::TextSingleLine;
    if (flags & TextFlags::WordBreak) f |= Qt::TextWordWrap;
    return f;
}

}  // namespace

QtReportCanvas::QtReportCanvas(QPainter* painter, int width, int height, int dpi)
    : painter_(painter), width_(width), height_(height), dpi_(dpi) {}

QFont QtReportCanvas::qtFont(const DeviceFont& font) {
    QFont f(fw::printingFontFamily());
    f.setPixelSize(std::max(1, font.height));
    f.setWeight(font.weight >= 700 ? QFont::Bold : QFont::Normal);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

const QtReportCanvas::CachedFont& QtReportCanvas::cached(const DeviceFont& font) {
    if (last_ >= 0 && fonts_[static_cast<std::size_t>(last_)].key == font) return fonts_[static_cast<std::size_t>(last_)];
    for (std::size_t i = 0; i < fonts_.size(); ++i)
        if (fonts_[i].key == font) {
            last_ = static_cast<int>(i);
            return fonts_[i];
        }
    const QFont f = qtFont(font);
    fonts_.push_back(CachedFont{font, f, QFontMetricsF(f)});
    last_ = static_cast<int>(fonts_.size() - 1);
    painterFont_ = nullptr;  // the vector may have moved
    return fonts_.back();
}

TextExtent QtReportCanvas::measure(const DeviceFont& font, std::string_view text) {
    const CachedFont& c = cached(font);
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    double widest = 0;
    int lines = 0;
    for (const QString& line : s.split(QLatin1Char('\n'))) {
        widest = std::max(widest, c.metrics.horizontalAdvance(line));
        ++lines;
    }
    return TextExtent{static_cast<int>(std::ceil(widest)), static_cast<int>(std::ceil(c.metrics.height())) * std::max(1, lines)};
}

void QtReportCanvas::drawText(const DeviceFont& font, int colour, const Rect& r, std::string_view text, unsigned flags) {
    if (!painter_ || text.empty()) return;
    const CachedFont& c = cached(font);
    if (painterFont_ != &c.font) {
        painter_->setFont(c.font);
        painterFont_ = &c.font;
    }
    painter_->setPen(toQColor(colour));
    const QRect rect(r.left, r.top, r.width(), r.height());
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    if (flags & TextFlags::WordBreak) {
        // Wrapped text stays in its rectangle, as the cells it is drawn in expect.
        painter_->save();
        painter_->setClipRect(rect);
        painter_->drawText(rect, qtFlags(flags), s);
        painter_->restore();
        painterFont_ = nullptr;
    } else {
        painter_->drawText(rect, qtFlags(flags), s);
    }
}

void QtReportCanvas::polyline(int penWidth, int colour, const Point* points, int count) {
    if (!painter_ || count < 2) return;
    QPen pen(toQColor(colour));
    pen.setWidth(std::max(1, penWidth));
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter_->setPen(pen);
    QPoint pts[8];
    if (count <= 8) {
        for (int i = 0; i < count; ++i) pts[i] = QPoint(points[i].x, points[i].y);
        painter_->drawPolyline(pts, count);
        return;
    }
    QPolygon polygon;
    for (int i = 0; i < count; ++i) polygon << QPoint(points[i].x, points[i].y);
    painter_->drawPolyline(polygon);
}

void QtReportCanvas::fillRect(const Rect& r, int colour) {
    if (!painter_ || r.width() <= 0 || r.height() <= 0) return;
    painter_->fillRect(QRect(r.left, r.top, r.width(), r.height()), toQColor(colour));
}

}  // namespace report
