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

int CellTextFitter::lineHeight(const DeviceFont& font) {
    if (lineHeight_ < 0 || !(font == lineFont_)) {
        lineFont_ = font;
        lineHeight_ = std::max(1, dc_.measure(font, "0").cy);
    }
    return lineHeight_;
}

int CellTextFitter::advance(const DeviceFont& font, std::string_view character) {
    if (!(font == advanceFont_)) {
        advanceFont_ = font;
        advances_.clear();
    }
    auto it = advances_.find(std::string(character));
    if (it != advances_.end()) return it->second;
    const int w = measure(font, character);
    advances_.emplace(std::string(character), w);
    return w;
}

bool CellTextFitter::breakLine(const DeviceFont& font, std::string_view text, int width, std::vector<std::string>& out) {
    if (text.empty() || measure(font, text) <= width) {
        out.emplace_back(text);
        return true;
    }
    if (isNumberText(text)) {
        out.emplace_back(text);
        return false;
    }
    bool fits = true;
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
            const int w = advance(font, text.substr(pos, next - pos));
            if (pos > start && sum + w > width) break;
            sum += w;
            earlier = before;
            before = c;
            pos = next;
        }
        std::size_t cut = pos >= text.size() || lastBreak == std::string_view::npos ? pos : lastBreak;
        // The measure of the whole line decides: shaping can make it wider than its parts.
        while (measure(font, trimRight(text.substr(start, cut - start))) > width) {
            const std::size_t back = previousCharacter(text, cut);
            if (back <= start) {
                fits = false;  // one character wider than the cell
                break;
            }
            cut = back;
        }
        out.emplace_back(trimRight(text.substr(start, cut - start)));
        start = cut;
        while (start < text.size() && isSpace(static_cast<unsigned char>(text[start]))) ++start;
    }
    return fits;
}

CellLines CellTextFitter::fit(const DeviceFont& font, std::string_view text, int width, int maxHeight) {
    width = std::max(1, width);
    maxHeight = std::max(1, maxHeight);
    CellLines set;
    set.font = font;
    set.font.height = std::max(1, font.height);
    for (;;) {
        set.lines.clear();
        set.lineHeight = lineHeight(set.font);
        bool fits = true;
        for (std::size_t from = 0;;) {
            const std::size_t end = text.find('\n', from);
            const std::string_view line = text.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from);
            fits = breakLine(set.font, trimRight(line), width, set.lines) && fits;
            if (end == std::string_view::npos) break;
            from = end + 1;
        }
        if ((fits && set.height() <= maxHeight) || set.font.height <= 1) return set;
        // Smaller by what the width or the height asks, and by a tenth at least.
        double scale = 0.9;
        if (!fits) {
            int widest = 0;
            for (const std::string& l : set.lines) widest = std::max(widest, measure(set.font, l));
            if (widest > 0) scale = std::min(scale, static_cast<double>(width) / widest);
        }
        if (set.height() > maxHeight) scale = std::min(scale, std::sqrt(static_cast<double>(maxHeight) / set.height()));
        set.font.height = std::max(1, std::min(set.font.height - 1, static_cast<int>(set.font.height * scale)));
    }
}

}  // namespace report
