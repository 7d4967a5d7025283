#include "report/QtReportCanvas.h"

#include <QPainter>
#include <QPen>
#include <QRawFont>

#include <set>
#include <tuple>
#include <utility>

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

// The faces drawn so far (their families, one a line; bold; italic), whose radicals
// textLayerReadings() reads.
std::set<std::tuple<QString, bool, bool>>& facesDrawn() {
    static std::set<std::tuple<QString, bool, bool>> faces;
    return faces;
}

// The character each radical of the CJK Radicals Supplement that has one stands for: the
// simplified radical ⻚ for 页, ⻋ for 车. (A Kangxi radical stands for its compatibility
// form: ⼯ for 工.)
constexpr std::pair<char16_t, char16_t> kSupplementRadicals[] = {
    {0x2E82, 0x4E5B}, {0x2E83, 0x4E5A}, {0x2E85, 0x4EBB}, {0x2E89, 0x5202}, {0x2E8E, 0x5140}, {0x2E8F, 0x5C23},
    {0x2E90, 0x5C22}, {0x2E92, 0x5DF3}, {0x2E93, 0x5E7A}, {0x2E94, 0x5F51}, {0x2E95, 0x5F50}, {0x2E96, 0x5FC4},
    {0x2E98, 0x624C}, {0x2E99, 0x6535}, {0x2E9B, 0x65E1}, {0x2E9E, 0x6B7A}, {0x2E9F, 0x6BCD}, {0x2EA0, 0x6C11},
    {0x2EA1, 0x6C35}, {0x2EA3, 0x706C}, {0x2EA4, 0x722B}, {0x2EA6, 0x4E2C}, {0x2EA8, 0x72AD}, {0x2EAB, 0x7F52},
    {0x2EAD, 0x793B}, {0x2EAF, 0x7CF9}, {0x2EB0, 0x7E9F}, {0x2EB1, 0x7F53}, {0x2EB2, 0x7F52}, {0x2EB9, 0x8002},
    {0x2EBA, 0x8080}, {0x2EBE, 0x8279}, {0x2EC1, 0x864E}, {0x2EC2, 0x8864}, {0x2EC3, 0x8980}, {0x2EC5, 0x89C1},
    {0x2EC6, 0x89D2}, {0x2EC8, 0x8BA0}, {0x2EC9, 0x8D1D}, {0x2ECB, 0x8F66}, {0x2ECC, 0x8FB6}, {0x2ED0, 0x9485},
    {0x2ED1, 0x9577}, {0x2ED2, 0x9578}, {0x2ED3, 0x957F}, {0x2ED4, 0x95E8}, {0x2ED6, 0x961D}, {0x2ED8, 0x9752},
    {0x2ED9, 0x97E6}, {0x2EDA, 0x9875}, {0x2EDB, 0x98CE}, {0x2EDC, 0x98DE}, {0x2EDD, 0x98DF}, {0x2EDF, 0x98E0},
    {0x2EE0, 0x9963}, {0x2EE2, 0x9A6C}, {0x2EE3, 0x9AA8}, {0x2EE4, 0x9B3C}, {0x2EE5, 0x9C7C}, {0x2EE6, 0x9E1F},
    {0x2EE7, 0x5364}, {0x2EE8, 0x9EA6}, {0x2EE9, 0x9EC4}, {0x2EEA, 0x9EFE}, {0x2EEB, 0x6589}, {0x2EEC, 0x9F50},
    {0x2EEE, 0x9F7F}, {0x2EEF, 0x7ADC}, {0x2EF0, 0x9F99}, {0x2EF1, 0x9F9C}, {0x2EF2, 0x4E80}, {0x2EF3, 0x9F9F},
};

// Reads each radical that `raw` draws with the glyph of the character it stands for as that
// character. False when the font has no Chinese characters: its Chinese text is drawn in
// another font, which Qt picks.
bool addRadicalReadings(const QRawFont& raw, std::unordered_map<char32_t, char32_t>& readings) {
    if (!raw.isValid() || !raw.supportsCharacter(QChar(0x5DE5))) return false;  // 工
    QString radicals, characters;
    for (char16_t radical = 0x2F00; radical <= 0x2FD5; ++radical) {
        const QString form = QString(QChar(radical)).normalized(QString::NormalizationForm_KC);
        if (form.size() != 1) continue;
        radicals += QChar(radical);
        characters += form;
    }
    for (const auto& [radical, character] : kSupplementRadicals) {
        radicals += QChar(radical);
        characters += QChar(character);
    }
    const QList<quint32> radicalGlyphs = raw.glyphIndexesForString(radicals);
    const QList<quint32> characterGlyphs = raw.glyphIndexesForString(characters);
    for (qsizetype i = 0; i < radicals.size() && i < radicalGlyphs.size() && i < characterGlyphs.size(); ++i)
        if (radicalGlyphs[i] != 0 && radicalGlyphs[i] == characterGlyphs[i])
            readings.emplace(radicals[i].unicode(), characters[i].unicode());
    return true;
}

}  // namespace

QFont QtReportCanvas::qtFont(const DeviceFont& font) {
    const QStringList families = fw::printFamilies(QString::fromStdString(font.face));
    QFont f(families.front());
    f.setFamilies(families);
    f.setPixelSize(std::max(1, font.height));
    f.setWeight(font.weight >= 700 ? QFont::Bold : QFont::Normal);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    // Without contextual forms: the Noto CJK fonts draw digits and letters beside letters
    // with glyphs of their own, which no character names, and that text would be missing
    // from a PDF's text layer ("N1-N5" read "N -N").
    f.setStyleStrategy(QFont::PreferNoShaping);
    facesDrawn().emplace(families.join(QLatin1Char('\n')), f.bold(), f.italic());
    return f;
}

const std::unordered_map<char32_t, char32_t>& QtReportCanvas::textLayerReadings() {
    static std::unordered_map<char32_t, char32_t> readings;
    static std::set<std::tuple<QString, bool, bool>> read;
    for (const auto& face : facesDrawn()) {
        if (!read.insert(face).second) continue;
        QFont font;
        font.setBold(std::get<1>(face));
        font.setItalic(std::get<2>(face));
        // Chinese text is drawn in the first of the families that has it; where none has,
        // in the CJK family Qt falls back on, which that of 黑体 stands for here.
        bool found = false;
        for (const QString& family : std::get<0>(face).split(QLatin1Char('\n'))) {
            font.setFamily(family);
            if ((found = addRadicalReadings(QRawFont::fromFont(font), readings))) break;
        }
        if (!found) {
            font.setFamily(fw::printFamily(QStringLiteral("黑体")));
            addRadicalReadings(QRawFont::fromFont(font), readings);
        }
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
