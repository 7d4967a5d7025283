/*
 * Carries paragraphs and runs into a Qt document's blocks and fragments and back. The two
 * directions mirror each other in line breaks, alignment, half-point sizes and bullets, so a
 * change in one helper usually needs its counterpart changed. Bullets differ in shape: a flag per
 * paragraph in the model, membership of a shared list object in Qt. The way back drops embedded
 * objects.
 */
#include "controls/RtfTextDocument.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <cmath>

namespace lumo::rtf {

namespace {

constexpr char16_t kLineSeparator = 0x2028;
constexpr char16_t kObjectReplacement = 0xFFFC;

Qt::Alignment toQtAlignment(Align align) {
    switch (align) {
    case Align::Centre: return Qt::AlignHCenter;
    case Align::Right: return Qt::AlignRight;
    case Align::Justify: return Qt::AlignJustify;
    case Align::Left: break;
    }
    return Qt::AlignLeft;
}

Align fromQtAlignment(Qt::Alignment alignment) {
    Qt::Alignment h = alignment & Qt::AlignHorizontal_Mask;
    if (h & Qt::AlignHCenter) return Align::Centre;
    if (h & (Qt::AlignRight | Qt::AlignTrailing)) return Align::Right;
    if (h & Qt::AlignJustify) return Align::Justify;
    return Align::Left;
}

QString toQtText(const std::string& text) {
    QString s = QString::fromStdString(text);
    // Qt's insertText() would start a new block at a newline, splitting the paragraph.
    s.replace(QChar(u'\n'), QChar(kLineSeparator));
    return s;
}

std::string fromQtText(QString text) {
    text.replace(QChar(kLineSeparator), QChar(u'\n'));
    text.remove(QChar(kObjectReplacement));  // pictures and other objects are not kept
    return text.toStdString();
}

}  // namespace

QTextCharFormat toCharFormat(const CharFormat& f) {
    QTextCharFormat q;
    if (!f.font.empty()) q.setFontFamilies(QStringList{QString::fromStdString(f.font)});
    // Sizes are held in half points, so 21 becomes 10.5.
    q.setFontPointSize(f.halfPoints / 2.0);
    q.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
    q.setFontItalic(f.italic);
    q.setFontUnderline(f.underline);
    q.setFontStrikeOut(f.strike);
    // The colour is packed as 0xRRGGBB: 0x112233 gives 17, 34 and 51.
    if (f.colour)
        q.setForeground(QColor(static_cast<int>(*f.colour >> 16 & 0xFF), static_cast<int>(*f.colour >> 8 & 0xFF),
                               static_cast<int>(*f.colour & 0xFF)));
    else
        q.clearForeground();
    return q;
}

CharFormat fromCharFormat(const QTextCharFormat& q, const QFont& fallback) {
    CharFormat f;
    const QStringList families = q.property(QTextFormat::FontFamilies).toStringList();
    if (!families.isEmpty()) f.font = families.first().toStdString();
    double points = q.fontPointSize();
    if (points <= 0) points = fallback.pointSizeF();
    // When the fallback font is sized in pixels its point size is -1 and halfPoints keeps its
    // default. Otherwise 10.5 points give 21, and the clamp holds sizes between 1 and 1638 points.
    if (points > 0) f.halfPoints = std::clamp(static_cast<int>(std::lround(points * 2)), 2, 3276);
    f.bold = q.fontWeight() >= QFont::DemiBold;
    f.italic = q.fontItalic();
    f.underline = q.fontUnderline();
    f.strike = q.fontStrikeOut();
    if (q.foreground().style() != Qt::NoBrush) f.colour = q.foreground().color().rgb() & 0xFFFFFFu;
    return f;
}

void toTextDocument(const Document& document, QTextDocument& target) {
    target.clear();
    QTextCursor cursor(&target);
    QTextList* list = nullptr;
    bool first = true;
    for (const Paragraph& p : document.paragraphs) {
        QTextBlockFormat blockFormat;
        blockFormat.setAlignment(toQtAlignment(p.align));
        QTextCharFormat startFormat = p.runs.empty() ? QTextCharFormat() : toCharFormat(p.runs.front().format);
        // A cleared document still has one empty block; the first paragraph takes it over, because
        // inserting a block here would leave a blank paragraph on top.
        if (first) {
            cursor.setBlockFormat(blockFormat);
            cursor.setBlockCharFormat(startFormat);
            first = false;
        } else {
            cursor.insertBlock(blockFormat, startFormat);
        }
        if (p.bullet) {
            if (list)
                list->add(cursor.block());
            else
                list = cursor.createList(QTextListFormat::ListDisc);
        } else {
            // Ends the current list, so the next bulleted paragraph starts a new one: flags yes,
            // yes, no, yes give two lists.
            list = nullptr;
        }
        for (const Run& r : p.runs) cursor.insertText(toQtText(r.text), toCharFormat(r.format));
    }
}

Document fromTextDocument(const QTextDocument& source) {
    Document doc;
    const QFont fallback = source.defaultFont();
    for (QTextBlock block = source.begin(); block.isValid(); block = block.next()) {
        Paragraph p;
        p.align = fromQtAlignment(block.blockFormat().alignment());
        p.bullet = block.textList() != nullptr;
        // A fragment is a stretch of text in one format, so it maps to one appendText() call; an
        // empty paragraph has none.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid())
                appendText(p, fromQtText(fragment.text()), fromCharFormat(fragment.charFormat(), fallback));
        }
        doc.paragraphs.push_back(std::move(p));
    }
    return doc;
}

}  // namespace lumo::rtf
