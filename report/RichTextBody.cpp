#include "report/RichTextBody.h"

#include <cmath>

#include "model/Numbers.h"
#include "model/Text.h"
#include "report/ReportObject.h"

namespace report {

namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Groups whose text is not part of the document.
bool skippedDestination(std::string_view word) {
    for (std::string_view d : {"fonttbl", "colortbl", "stylesheet", "info", "pict", "header", "footer", "headerl",
                               "headerr", "footerl", "footerr", "object", "listtable", "listoverridetable",
                               "rsidtbl", "generator", "xmlnstbl", "themedata", "datastore", "latentstyles"})
        if (word == d) return true;
    return false;
}

}  // namespace

std::string plainTextOfRtf(std::string_view rtf) {
    std::string out;
    std::string gbk;  // "\'xx" bytes waiting to be decoded together
    // Bytes that are no GBK text (a broken escape) are dropped: this text is only shown.
    auto flushGbk = [&] {
        if (gbk.empty()) return;
        const std::string text = lumo::gbkToUtf8(gbk);
        for (std::size_t pos = 0; pos < text.size();) {
            const std::size_t from = pos;
            if (lumo::decodeUtf8(text, pos) < 0x10FF80) out.append(text, from, pos - from);
        }
        gbk.clear();
    };
    // Per group: skipped or not, and how many characters follow a \u as its fallback.
    struct Group {
        bool skip;
        int uc;
    };
    std::vector<Group> stack{{false, 1}};
    int pendingSkip = 0;
    bool groupStart = false;
    for (std::size_t i = 0; i < rtf.size();) {
        const char c = rtf[i];
        if (c == '{') {
            flushGbk();
            if (stack.size() > 256) return out;  // nesting beyond any real document
            stack.push_back(stack.back());
            groupStart = true;
            ++i;
            continue;
        }
        if (c == '}') {
            flushGbk();
            if (stack.size() > 1) stack.pop_back();
            groupStart = false;
            ++i;
            continue;
        }
        const bool skipping = stack.back().skip;
        if (c == '\\' && i + 1 < rtf.size()) {
            const char n = rtf[i + 1];
            if (n == '\'' && i + 3 < rtf.size()) {
                const std::string hex(rtf.substr(i + 2, 2));
                char* end = nullptr;
                const long v = std::strtol(hex.c_str(), &end, 16);
                i += 4;
                if (pendingSkip > 0) {
                    --pendingSkip;
                    continue;
                }
                if (!skipping && end == hex.c_str() + 2) gbk += static_cast<char>(v);
                continue;
            }
            if (!isLetter(n)) {
                if (n == '*' && groupStart) stack.back().skip = true;
                else if (!skipping && (n == '\\' || n == '{' || n == '}')) flushGbk(), out += n;
                else if (!skipping && n == '~') flushGbk(), out += ' ';
                i += 2;
                continue;
            }
            std::size_t j = i + 1;
            while (j < rtf.size() && isLetter(rtf[j])) ++j;
            const std::string_view word = rtf.substr(i + 1, j - i - 1);
            std::size_t k = j;
            if (k < rtf.size() && (rtf[k] == '-' || (rtf[k] >= '0' && rtf[k] <= '9'))) {
                ++k;
                while (k < rtf.size() && rtf[k] >= '0' && rtf[k] <= '9' && k - j < 12) ++k;
            }
            const int param = lumo::parseInt(rtf.substr(j, k - j));
            if (k < rtf.size() && rtf[k] == ' ') ++k;
            i = k;
            if (groupStart && skippedDestination(word)) stack.back().skip = true;
            groupStart = false;
            if (stack.back().skip) continue;
            if (word == "par" || word == "line") flushGbk(), out += '\n';
            else if (word == "tab") flushGbk(), out += '\t';
            else if (word == "uc") stack.back().uc = std::max(0, param);
            else if (word == "u") {
                flushGbk();
                const long cp = param < 0 ? param + 65536 : param;
                if (cp > 0 && cp < 0x110000 && !(cp >= 0xD800 && cp < 0xE000)) lumo::appendUtf8(out, static_cast<char32_t>(cp));
                pendingSkip = stack.back().uc;
            }
            continue;
        }
        groupStart = false;
        ++i;
        if (c == '\r' || c == '\n') continue;
        if (pendingSkip > 0) {
            --pendingSkip;
            continue;
        }
        if (!skipping) flushGbk(), out += c;
    }
    flushGbk();
    return out;
}

void layoutRichTextBody(Report& layout, const std::string& rtf, const FontStyle& font, const ExpressionScope& scope,
                        int pageWidthMm) {
    const std::string text = expandExpressions(plainTextOfRtf(rtf), scope);
    const double size = font.size > 1 ? font.size : 10.5;
    const int areaMm = std::max(20, pageWidthMm - layout.leftMargin - layout.rightMargin);
    // A Chinese character is about as wide as the font is high; a Latin one half that.
    const double halfWidthMm = size * 25.4 / 72.0 / 2.0;
    const auto capacity = static_cast<std::size_t>(std::max(2.0, std::floor(areaMm / halfWidthMm)) - 1);

    TableHeader* column = layout.AddColumn(kRootColumnId);
    column->caption.text.clear();
    column->widthUnits = 1;
    column->cellStyle.fontName = font.name;
    column->cellStyle.fontSize = static_cast<int>(std::lround(size));
    layout.headerRowHeight = 0;
    layout.headerSpacing = 0;
    layout.lineColour = kWhite;  // a text body has no grid
    layout.emptyRowLines = 0;
    layout.bodyRowHeight = std::max(1, static_cast<int>(std::lround(size * 25.4 / 72.0 * 1.6)));

    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view paragraph = std::string_view(text).substr(start, end - start);
        std::string line;
        std::size_t used = 0;
        for (std::size_t pos = 0; pos < paragraph.size();) {
            const std::size_t from = pos;
            const char32_t cp = lumo::decodeUtf8(paragraph, pos);
            const std::size_t w = cp < 0x80 ? 1 : 2;
            if (used + w > capacity) {
                layout.dataRows.push_back({line});
                line.clear();
                used = 0;
            }
            line.append(paragraph.substr(from, pos - from));
            used += w;
        }
        layout.dataRows.push_back({line});
        if (end == text.size()) break;
        start = end + 1;
    }
    while (!layout.dataRows.empty() && layout.dataRows.back()[0].empty()) layout.dataRows.pop_back();
}

}  // namespace report
