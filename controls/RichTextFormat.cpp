/*
 * Translates between a text cursor's selection and records whose mask tells which fields count.
 * Reading gathers the formats in the selection and sets a mask bit where they agree; writing sets
 * in Qt's format just the properties the mask names, so that merging leaves the others alone.
 * Removing bullets is the exception, since it needs a rewritten block format instead of a merge.
 * toggleBullet() joins both directions: it reads the selection, then applies the opposite.
 */
#include "controls/RichTextFormat.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <cmath>
#include <optional>

namespace lumo {

namespace {

bool isBold(const QTextCharFormat& f) { return f.fontWeight() >= QFont::DemiBold; }

QString faceOf(const QTextCharFormat& f, const QFont& fallback) {
    const QStringList families = f.property(QTextFormat::FontFamilies).toStringList();
    return families.isEmpty() ? fallback.family() : families.first();
}

int twipsOf(const QTextCharFormat& f, const QFont& fallback) {
    double points = f.fontPointSize() > 0 ? f.fontPointSize() : fallback.pointSizeF();
    // A twip is a twentieth of a point, so 10.5 points give 210; rounding absorbs floating-point
    // error that truncation would turn into one twip less.
    return static_cast<int>(std::lround(points * 20));
}

std::optional<QRgb> colourOf(const QTextCharFormat& f) {
    // No brush means the text has no colour of its own, which is kept apart from black. Otherwise
    // the alpha byte is masked off: opaque red 0xFFFF0000 becomes 0xFF0000.
    if (f.foreground().style() == Qt::NoBrush) return std::nullopt;
    return f.foreground().color().rgb() & 0xFFFFFFu;
}

// The character formats that the selection's text has, in order.
QList<QTextCharFormat> formatsOf(const QTextCursor& cursor) {
    QList<QTextCharFormat> formats;
    const int start = cursor.selectionStart(), end = cursor.selectionEnd();
    const QTextDocument* doc = cursor.document();
    for (QTextBlock block = doc->findBlock(start); block.isValid() && block.position() <= end; block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            // Both ranges are half-open: a fragment at 5 of length 3 ends at 8, so a selection
            // from 8 to 10 does not include it.
            if (fr.isValid() && fr.position() < end && fr.position() + fr.length() > start)
                formats.push_back(fr.charFormat());
        }
    // A selection of empty paragraphs has no fragments; the cursor's format keeps the list filled,
    // as uniform() and selectionCharFormat() read its front.
    if (formats.isEmpty()) formats.push_back(cursor.charFormat());
    return formats;
}

template <class T, class Read>
bool uniform(const QList<QTextCharFormat>& formats, Read read) {
    const T first = read(formats.front());
    for (const QTextCharFormat& f : formats)
        if (!(read(f) == first)) return false;
    return true;
}

}  // namespace

CharFormatRecord selectionCharFormat(const QTextCursor& cursor) {
    const QFont fallback = cursor.document()->defaultFont();
    const QList<QTextCharFormat> formats =
        cursor.hasSelection() ? formatsOf(cursor) : QList<QTextCharFormat>{cursor.charFormat()};
    const QTextCharFormat& first = formats.front();
    CharFormatRecord r;
    auto effect = [&](std::uint32_t bit, auto read) {
        if (uniform<bool>(formats, read)) {
            r.mask |= bit;
            // The same bit serves mask and effects, which relies on the CFM_ and CFE_ values of
            // these four effects being equal.
            if (read(first)) r.effects |= bit;
        }
    };
    effect(CFM_BOLD, [](const QTextCharFormat& f) { return isBold(f); });
    effect(CFM_ITALIC, [](const QTextCharFormat& f) { return f.fontItalic(); });
    effect(CFM_UNDERLINE, [](const QTextCharFormat& f) { return f.fontUnderline(); });
    effect(CFM_STRIKEOUT, [](const QTextCharFormat& f) { return f.fontStrikeOut(); });
    if (uniform<QString>(formats, [&](const QTextCharFormat& f) { return faceOf(f, fallback); })) {
        r.mask |= CFM_FACE | CFM_CHARSET;
        r.faceName = faceOf(first, fallback).toStdString();
        r.charset = GB2312_CHARSET;
    }
    if (uniform<int>(formats, [&](const QTextCharFormat& f) { return twipsOf(f, fallback); })) {
        r.mask |= CFM_SIZE;
        r.heightTwips = twipsOf(first, fallback);
    }
    if (uniform<std::optional<QRgb>>(formats, colourOf)) {
        r.mask |= CFM_COLOR;
        // Agreeing on no colour is still agreement: CFM_COLOR is set together with CFE_AUTOCOLOR,
        // and colour keeps its default.
        if (auto c = colourOf(first))
            r.colour = *c;
        else
            r.effects |= CFE_AUTOCOLOR;
    }
    return r;
}

QTextCharFormat charFormatModifier(const CharFormatRecord& r) {
    QTextCharFormat f;
    if (r.has(CFM_BOLD)) f.setFontWeight(r.on(CFE_BOLD) ? QFont::Bold : QFont::Normal);
    if (r.has(CFM_ITALIC)) f.setFontItalic(r.on(CFE_ITALIC));
    if (r.has(CFM_UNDERLINE)) f.setFontUnderline(r.on(CFE_UNDERLINE));
    if (r.has(CFM_STRIKEOUT)) f.setFontStrikeOut(r.on(CFE_STRIKEOUT));
    if (r.has(CFM_FACE) && !r.faceName.empty()) f.setFontFamilies(QStringList{QString::fromStdString(r.faceName)});
    if (r.has(CFM_SIZE) && r.heightTwips > 0) f.setFontPointSize(r.heightTwips / 20.0);
    if (r.has(CFM_COLOR)) {
        // An explicit empty brush overrides the old colour when merged; leaving the property out
        // would keep that colour.
        if (r.on(CFE_AUTOCOLOR))
            f.setForeground(QBrush());
        else
            f.setForeground(QColor(static_cast<QRgb>(0xFF000000u | r.colour)));
    }
    return f;
}

namespace {

int alignmentOf(const QTextBlock& block) {
    Qt::Alignment h = block.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    if (h & Qt::AlignHCenter) return PFA_CENTER;
    if (h & (Qt::AlignRight | Qt::AlignTrailing)) return PFA_RIGHT;
    if (h & Qt::AlignJustify) return PFA_JUSTIFY;
    return PFA_LEFT;
}

template <class Fn>
void forEachBlock(const QTextCursor& cursor, Fn fn) {
    const QTextDocument* doc = cursor.document();
    const QTextBlock last = doc->findBlock(cursor.selectionEnd());
    // Both end blocks are visited, so a selection that ends at the very start of a paragraph
    // includes that paragraph, and an empty selection gives one block.
    for (QTextBlock b = doc->findBlock(cursor.selectionStart()); b.isValid(); b = b.next()) {
        fn(b);
        if (b == last) break;
    }
}

}  // namespace

ParaFormatRecord selectionParaFormat(const QTextCursor& cursor) {
    ParaFormatRecord r;
    r.mask = PFM_ALIGNMENT | PFM_NUMBERING | PFM_STARTINDENT | PFM_OFFSET;
    bool first = true;
    forEachBlock(cursor, [&](const QTextBlock& b) {
        int align = alignmentOf(b);
        int numbering = b.textList() ? PFN_BULLET : 0;
        if (first) {
            r.alignment = align;
            r.numbering = numbering;
            first = false;
        } else {
            // On disagreement the first paragraph's value stays in the record, so callers have to
            // test the mask before using it.
            if (align != r.alignment) r.mask &= ~PFM_ALIGNMENT;
            if (numbering != r.numbering) r.mask &= ~PFM_NUMBERING;
        }
    });
    return r;
}

void applyParaFormat(QTextCursor& cursor, const ParaFormatRecord& r) {
    // Groups the changes into one undo step.
    cursor.beginEditBlock();
    if (r.has(PFM_ALIGNMENT)) {
        QTextBlockFormat f;
        f.setAlignment(r.alignment == PFA_CENTER  ? Qt::AlignHCenter
                       : r.alignment == PFA_RIGHT ? Qt::AlignRight
                       : r.alignment == PFA_JUSTIFY ? Qt::AlignJustify
                                                   : Qt::AlignLeft);
        cursor.mergeBlockFormat(f);
    }
    if (r.has(PFM_NUMBERING)) {
        if (r.numbering == PFN_BULLET) {
            cursor.createList(QTextListFormat::ListDisc);
        } else {
            forEachBlock(cursor, [](const QTextBlock& b) {
                if (QTextList* list = b.textList()) list->remove(b);
                QTextCursor c(b);
                // Read after remove(), which takes the block out of the list and adds the list's
                // indent to it: an earlier copy would put the list reference back when set.
                // Starting from the block's own format keeps its alignment.
                QTextBlockFormat f = b.blockFormat();
                f.setIndent(0);
                f.setTextIndent(0);
                c.setBlockFormat(f);
            });
        }
    }
    cursor.endEditBlock();
}

void toggleBullet(QTextCursor& cursor) {
    const ParaFormatRecord now = selectionParaFormat(cursor);
    ParaFormatRecord change;
    change.mask = PFM_NUMBERING | PFM_STARTINDENT | PFM_OFFSET;
    // Mixed paragraphs have no PFM_NUMBERING bit and so become bulleted throughout; a second call
    // then removes the bullets.
    change.numbering = now.has(PFM_NUMBERING) && now.numbering == PFN_BULLET ? 0 : PFN_BULLET;
    applyParaFormat(cursor, change);
}

}  // namespace lumo
