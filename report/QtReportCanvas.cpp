#include "report/QtReportCanvas.h"

#include <QPainter>
#include <QPen>
#include <QRawFont>

#include <set>
#include <tuple>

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

namespace {

// The faces drawn so far (family, bold, italic), whose radicals textLayerReadings() reads.
std::set<std::tuple<QString, bool, bool>>& facesDrawn() {
    static std::set<std::tuple<QString, bool, bool>> faces;
    return faces;
}

// The radicals (CJK Radicals Supplement and Kangxi Radicals) that `font` draws with the
// glyph of a unified ideograph, read as that ideograph.
void addRadicalReadings(const QFont& font, std::unordered_map<char32_t, char32_t>& readings) {
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid()) return;
    const auto glyphsOf = [&raw](char32_t from, char32_t to) {
        QString text;
        for (char32_t c = from; c <= to; ++c) text += QChar(static_cast<char16_t>(c));
        return std::make_pair(text, raw.glyphIndexesForString(text));
    };
    std::unordered_map<quint32, char32_t> ideographOfGlyph;
    for (const auto& [from, to] : {std::pair<char32_t, char32_t>{0x3400, 0x4DBF}, {0x4E00, 0x9FFF}}) {
        const auto [text, glyphs] = glyphsOf(from, to);
        for (qsizetype i = 0; i < glyphs.size() && i < text.size(); ++i)
            if (glyphs[i] != 0) ideographOfGlyph.emplace(glyphs[i], from + static_cast<char32_t>(i));
    }
    const auto [radicals, glyphs] = glyphsOf(0x2E80, 0x2FDF);
    for (qsizetype i = 0; i < glyphs.size() && i < radicals.size(); ++i)
        if (const auto it = ideographOfGlyph.find(glyphs[i]); glyphs[i] != 0 && it != ideographOfGlyph.end())
            readings.emplace(0x2E80 + static_cast<char32_t>(i), it->second);
}

}  // namespace

QFont QtReportCanvas::qtFont(const DeviceFont& font) {
    QFont f(fw::printFamily(QString::fromStdString(font.face)));
    f.setPixelSize(std::max(1, font.height));
    f.setWeight(font.weight >= 700 ? QFont::Bold : QFont::Normal);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    // Without contextual forms: the Noto CJK fonts draw digits and letters beside letters
    // with glyphs of their own, which no character names, and that text would be missing
    // from a PDF's text layer ("N1-N5" read "N -N").
    f.setStyleStrategy(QFont::PreferNoShaping);
    facesDrawn().emplace(f.family(), f.bold(), f.italic());
    return f;
}

const std::unordered_map<char32_t, char32_t>& QtReportCanvas::textLayerReadings() {
    static std::unordered_map<char32_t, char32_t> readings;
    static std::set<std::tuple<QString, bool, bool>> read;
    // Chinese text in a family without Chinese characters is drawn in a CJK family that Qt
    // picks: those of the Chinese families are read in any case.
    for (const char* family : {"宋体", "黑体"})
        for (const bool bold : {false, true}) facesDrawn().emplace(fw::printFamily(QString::fromUtf8(family)), bold, false);
    facesDrawn().emplace(fw::printingFontFamily(), false, false);
    for (const auto& face : facesDrawn()) {
        if (!read.insert(face).second) continue;
        QFont font(std::get<0>(face));
        font.setBold(std::get<1>(face));
        font.setItalic(std::get<2>(face));
        addRadicalReadings(font, readings);
    }
    return readings;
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
