/*
 * Turns a rich text into the styled paragraphs of a report's body. The text is converted to GBK
 * and parsed as RTF; what is not RTF, or fails to parse, is split at its line breaks into plain
 * paragraphs instead. Both ways fill the same document, whose runs then get their expressions
 * expanded and their fonts resolved against the box's font. Paragraphs from an earlier call are
 * dropped first, and the body ends up with at least one paragraph.
 */
#include "report/RichTextBody.h"

#include <cmath>

#include "model/Text.h"
#include "report/ReportObject.h"
#include "rtf/RtfCodec.h"

namespace report {

namespace {

int alignmentOf(lumo::rtf::Align align) {
    switch (align) {
    case lumo::rtf::Align::Centre: return 1;
    case lumo::rtf::Align::Right: return 2;
    default: return 0;
    }
}

PrintObject styleOf(const lumo::rtf::CharFormat& f, const FontStyle& box) {
    PrintObject o;
    o.fontName = f.font.empty() ? box.name : f.font;
    o.fontSize = std::max(1.0, f.halfPoints / 2.0);
    o.bold = f.bold || box.bold;
    o.italic = f.italic;
    o.underline = f.underline;
    if (f.colour) {
        const std::uint32_t rgb = *f.colour;
        // Swaps red and blue: 0xFF8000 becomes 0x0080FF.
        o.colour = static_cast<int>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
    } else {
        o.colour = box.colour;
    }
    return o;
}

}  // namespace

void layoutRichTextBody(Report& layout, const std::string& rtf, const FontStyle& font, const ExpressionScope& scope) {
    layout.richBody.clear();
    const std::string bytes = lumo::utf8ToGbk(rtf);
    lumo::rtf::Document document;
    bool read = false;
    if (lumo::rtf::looksLikeRtf(bytes)) {
        try {
            document = lumo::rtf::read(bytes);
            read = true;
        } catch (const lumo::rtf::RtfError&) {
            read = false;  // printed as the text it is
        }
    }
    lumo::rtf::CharFormat plain;
    plain.halfPoints = static_cast<int>(std::lround(font.size * 2));
    if (!read) {
        std::size_t start = 0;
        // An empty text, or one ending in a line break, still gives a last empty paragraph, so the
        // start may equal the size.
        while (start <= rtf.size()) {
            std::size_t end = rtf.find('\n', start);
            if (end == std::string::npos) end = rtf.size();
            lumo::rtf::Paragraph p;
            lumo::rtf::appendText(p, std::string_view(rtf).substr(start, end - start), plain);
            document.paragraphs.push_back(std::move(p));
            if (end == rtf.size()) break;
            start = end + 1;
        }
    }
    for (const lumo::rtf::Paragraph& p : document.paragraphs) {
        RichParagraph paragraph;
        paragraph.alignment = alignmentOf(p.align);
        // The bullet takes the look of the first run, or the box's font when there is none.
        if (p.bullet) paragraph.runs.push_back({"• ", styleOf(p.runs.empty() ? plain : p.runs.front().format, font)});
        for (const lumo::rtf::Run& run : p.runs)
            paragraph.runs.push_back({expandExpressions(run.text, scope), styleOf(run.format, font)});
        layout.richBody.push_back(std::move(paragraph));
    }
    while (!layout.richBody.empty() && layout.richBody.back().runs.empty()) layout.richBody.pop_back();
    if (layout.richBody.empty()) layout.richBody.push_back(RichParagraph{});  // an empty text is one empty page
}

}  // namespace report
