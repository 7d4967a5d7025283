#include "report/CellText.h"

#include <algorithm>
#include <cmath>

#include "model/Text.h"

namespace report {

namespace {

bool isDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool isSpace(char32_t c) { return c == ' ' || c == '\t'; }

// Punctuation that never begins a line, and brackets that never end one.
bool closes(char32_t c) {
    static constexpr std::u32string_view kClosing = U"，。、；：？！）》」』】〕％%,.;:?!)]}";
    return kClosing.find(c) != std::u32string_view::npos;
}
bool opens(char32_t c) {
    static constexpr std::u32string_view kOpening = U"（《「『【〔([{";
    return kOpening.find(c) != std::u32string_view::npos;
}

// Whether a line may break between `before` and `after` (the character before `before` is
// `earlier`): after a space, next to a Chinese character, after an operator or separator of
// a formula, but never inside a number ("1,000", "5.5") or a Latin word.
bool mayBreakBetween(char32_t earlier, char32_t before, char32_t after) {
    if (isSpace(before)) return true;
    if (isSpace(after) || closes(after) || opens(before)) return false;
    if (before >= 0x2E80 || after >= 0x2E80) return true;
    if (before == ',' && isDigit(earlier) && isDigit(after)) return false;
    static constexpr std::string_view kOperators = "+-*/=,;|&";
    return before < 0x80 && kOperators.find(static_cast<char>(before)) != std::string_view::npos;
}

std::string_view trimRight(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The start of the character before `pos` (UTF-8).
std::size_t previousCharacter(std::string_view text, std::size_t pos) {
    while (pos > 0) {
        --pos;
        if ((static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80) break;
    }
    return pos;
}

}  // namespace

bool isNumberText(std::string_view text) {
    std::size_t i = text.find_first_not_of(' ');
    std::size_t end = text.find_last_not_of(' ');
    if (i == std::string_view::npos) return false;
    ++end;
    if (text[i] == '-' || text[i] == '+') ++i;
    if (end > i && text[end - 1] == '%') --end;
    bool digits = false, point = false;
    for (; i < end; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') digits = true;
        else if (c == ',' && !point) continue;
        else if (c == '.' && !point) point = true;
        else return false;
    }
    return digits;
}

CellTextFitter::FontMetrics& CellTextFitter::metrics(const DeviceFont& font) {
    if (last_ < fonts_.size() && fonts_[last_].font == font) return fonts_[last_];
    for (last_ = 0; last_ < fonts_.size(); ++last_)
        if (fonts_[last_].font == font) return fonts_[last_];
    FontMetrics m;
    m.font = font;
    m.lineHeight = std::max(1, dc_.measure(font, "0").cy);
    fonts_.push_back(std::move(m));
    return fonts_.back();
}

int CellTextFitter::advance(FontMetrics& m, char32_t c, std::string_view character) {
    const auto it = m.advances.find(c);
    if (it != m.advances.end()) return it->second;
    const int w = measure(m.font, character);
    m.advances.emplace(c, w);
    return w;
}

long long CellTextFitter::advances(FontMetrics& m, std::string_view line) {
    long long sum = 0;
    for (std::size_t pos = 0; pos < line.size();) {
        const std::size_t from = pos;
        const char32_t c = lumo::decodeUtf8(line, pos);
        sum += advance(m, c, line.substr(from, pos - from));
    }
    return sum;
}

bool CellTextFitter::breakLine(FontMetrics& m, std::string_view text, int width, std::vector<std::string>& out) {
    if (text.empty() || advances(m, text) <= width) {
        out.emplace_back(text);
        return true;
    }
    // A number stays whole: the measure of the number as drawn says whether it fits.
    if (isNumberText(text)) {
        out.emplace_back(text);
        return measure(m.font, text) <= width;
    }
    bool whole = true;
    std::size_t start = 0;
    while (start < text.size()) {
        // Sum the characters' widths up to the last one that fits; remember the last place
        // where the line may break.
        std::size_t pos = start, lastBreak = std::string_view::npos;
        long long sum = 0;
        char32_t earlier = 0, before = 0;
        while (pos < text.size()) {
            std::size_t next = pos;
            const char32_t c = lumo::decodeUtf8(text, next);
            if (pos > start && mayBreakBetween(earlier, before, c)) lastBreak = pos;
            const int w = advance(m, c, text.substr(pos, next - pos));
            if (pos > start && sum + w > width) break;
            sum += w;
            earlier = before;
            before = c;
            pos = next;
        }
        std::size_t cut = pos >= text.size() || lastBreak == std::string_view::npos ? pos : lastBreak;
        // The characters up to the cut fit (see advances), unless the first alone is wider
        // than the cell; the measure of the line decides then.
        while (advances(m, trimRight(text.substr(start, cut - start))) > width &&
               measure(m.font, trimRight(text.substr(start, cut - start))) > width) {
            const std::size_t back = previousCharacter(text, cut);
            if (back <= start) {
                whole = false;  // one character wider than the cell
                break;
            }
            cut = back;
        }
        out.emplace_back(trimRight(text.substr(start, cut - start)));
        start = cut;
        while (start < text.size() && isSpace(static_cast<unsigned char>(text[start]))) ++start;
    }
    return whole;
}

CellLines CellTextFitter::fit(const DeviceFont& font, std::string_view text, int width, int maxHeight) {
    width = std::max(1, width);
    maxHeight = std::max(1, maxHeight);
    CellLines set;
    set.font = font;
    set.font.height = std::max(1, font.height);
    for (;;) {
        FontMetrics& m = metrics(set.font);
        set.lines.clear();
        set.lineHeight = m.lineHeight;
        bool whole = true;
        for (std::size_t from = 0;;) {
            const std::size_t end = text.find('\n', from);
            const std::string_view line = text.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from);
            whole = breakLine(m, trimRight(line), width, set.lines) && whole;
            if (end == std::string_view::npos) break;
            from = end + 1;
        }
        if ((whole && set.height() <= maxHeight) || set.font.height <= 1) return set;
        // Smaller by what the width or the height asks, and by a tenth at least.
        double scale = 0.9;
        if (!whole) {
            int widest = 0;
            for (const std::string& l : set.lines) widest = std::max(widest, measure(set.font, l));
            if (widest > 0) scale = std::min(scale, static_cast<double>(width) / widest);
        }
        if (set.height() > maxHeight) scale = std::min(scale, std::sqrt(static_cast<double>(maxHeight) / set.height()));
        set.font.height = std::max(1, std::min(set.font.height - 1, static_cast<int>(set.font.height * scale)));
    }
}

}  // namespace report
