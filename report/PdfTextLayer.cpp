#include "report/PdfTextLayer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string_view>
#include <vector>

namespace report {

namespace {

bool isWhite(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

void skipWhite(std::string_view s, std::size_t& pos) {
    while (pos < s.size() && isWhite(s[pos])) ++pos;
}

// The decimal number at `pos`, which moves past it; false when there is none or it is
// beyond any offset of a file.
bool readNumber(std::string_view s, std::size_t& pos, std::size_t& value) {
    const std::size_t start = pos;
    value = 0;
    while (pos < s.size() && isDigit(s[pos])) {
        if (pos - start >= 15) return false;
        value = value * 10 + static_cast<std::size_t>(s[pos] - '0');
        ++pos;
    }
    return pos > start;
}

bool startsWith(std::string_view s, std::size_t pos, std::string_view word) {
    return pos <= s.size() && s.substr(pos, word.size()) == word;
}

using Edit = TextLayerRewrite::Edit;

int hexValue(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The one UTF-16 unit a hex string of four digits holds ("<2F12>"); -1 for any other.
long unitOf(std::string_view token) {
    if (token.size() != 6 || token.front() != '<' || token.back() != '>') return -1;
    long value = 0;
    for (std::size_t i = 1; i < 5; ++i) {
        const int digit = hexValue(token[i]);
        if (digit < 0) return -1;
        value = value * 16 + digit;
    }
    return value;
}

std::string hexOf(char32_t c) {
    char buffer[16];
    if (c <= 0xFFFF) {
        std::snprintf(buffer, sizeof buffer, "<%04X>", static_cast<unsigned>(c));
    } else {
        const unsigned v = static_cast<unsigned>(c) - 0x10000;
        std::snprintf(buffer, sizeof buffer, "<%04X%04X>", 0xD800 + (v >> 10), 0xDC00 + (v & 0x3FF));
    }
    return buffer;
}

// The tokens of a CMap: hex strings, brackets and words, each with its place.
struct Token {
    std::size_t pos;
    std::string_view text;
};

std::vector<Token> tokensOf(std::string_view cmap) {
    std::vector<Token> tokens;
    std::size_t pos = 0;
    while (true) {
        skipWhite(cmap, pos);
        if (pos >= cmap.size()) break;
        const std::size_t start = pos;
        if (cmap[pos] == '<' && pos + 1 < cmap.size() && cmap[pos + 1] != '<') {
            const std::size_t end = cmap.find('>', pos);
            if (end == std::string_view::npos) break;
            pos = end + 1;
        } else if (cmap[pos] == '[' || cmap[pos] == ']') {
            ++pos;
        } else {
            while (pos < cmap.size() && !isWhite(cmap[pos]) && cmap[pos] != '[' && cmap[pos] != ']' &&
                   !(cmap[pos] == '<' && pos > start))
                ++pos;
        }
        tokens.push_back({start, cmap.substr(start, pos - start)});
    }
    return tokens;
}

// The edits of a ToUnicode map: the characters read otherwise, in its single mappings
// (bfchar), in its lists (bfrange with [...]) and in its runs (a bfrange from one
// character on, which becomes a list where a character of the run is read otherwise).
std::vector<Edit> cmapEdits(std::string_view cmap, const std::unordered_map<char32_t, char32_t>& readings) {
    std::vector<Edit> edits;
    const auto reading = [&](long unit) -> long {
        if (unit < 0) return -1;
        const auto it = readings.find(static_cast<char32_t>(unit));
        return it == readings.end() ? -1 : static_cast<long>(it->second);
    };
    const auto mapOne = [&](const Token& t) {
        if (const long read = reading(unitOf(t.text)); read >= 0)
            edits.push_back({t.pos, t.text.size(), hexOf(static_cast<char32_t>(read))});
    };
    const std::vector<Token> tokens = tokensOf(cmap);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].text == "beginbfchar") {
            for (++i; i + 1 < tokens.size() && tokens[i].text != "endbfchar"; i += 2) mapOne(tokens[i + 1]);
        } else if (tokens[i].text == "beginbfrange") {
            for (++i; i + 2 < tokens.size() && tokens[i].text != "endbfrange";) {
                const long low = unitOf(tokens[i].text), high = unitOf(tokens[i + 1].text);
                const Token& target = tokens[i + 2];
                i += 3;
                if (target.text == "[") {
                    for (; i < tokens.size() && tokens[i].text != "]"; ++i) mapOne(tokens[i]);
                    ++i;
                    continue;
                }
                const long first = unitOf(target.text);
                if (low < 0 || high < low || first < 0) continue;
                bool changed = false;
                std::string list = "[";
                for (long k = 0; k <= high - low; ++k) {
                    const long read = reading(first + k);
                    changed = changed || read >= 0;
                    list += hexOf(static_cast<char32_t>(read >= 0 ? read : first + k));
                    list += ' ';
                }
                list += ']';
                if (changed) edits.push_back({target.pos, target.text.size(), list});
            }
        }
    }
    return edits;
}

// The rewritten text of a map.
std::string applied(std::string_view text, const std::vector<Edit>& edits) {
    std::string out;
    std::size_t at = 0;
    for (const Edit& e : edits) {
        out.append(text.substr(at, e.pos - at));
        out += e.text;
        at = e.pos + e.length;
    }
    out.append(text.substr(at));
    return out;
}

}  // namespace

bool TextLayerRewrite::plan(std::string_view s, const std::unordered_map<char32_t, char32_t>& readings) {
    edits_.clear();
    offsets_.clear();
    shiftBefore_.clear();
    rewrittenSize_ = s.size();
    // The cross-reference table: "xref", "0 n", then n entries of 20 bytes.
    std::size_t pos = s.rfind("startxref");
    if (pos == std::string_view::npos) return false;
    pos += 9;
    skipWhite(s, pos);
    const std::size_t startxrefNumber = pos;
    std::size_t xref = 0;
    if (!readNumber(s, pos, xref) || !startsWith(s, xref, "xref")) return false;
    const std::size_t startxrefLength = pos - startxrefNumber;
    pos = xref + 4;
    skipWhite(s, pos);
    std::size_t first = 0, count = 0;
    if (!readNumber(s, pos, first) || first != 0) return false;
    skipWhite(s, pos);
    if (!readNumber(s, pos, count) || pos >= s.size() || (s[pos] != '\n' && s[pos] != '\r' && s[pos] != ' ')) return false;
    skipWhite(s, pos);
    const std::size_t entries = pos;
    if (count > (s.size() - entries) / 20) return false;
    std::vector<std::size_t> offsets(count, 0);
    for (std::size_t n = 0; n < count; ++n) {
        std::size_t at = entries + n * 20, offset = 0;
        if (!readNumber(s, at, offset) || at != entries + n * 20 + 10) return false;
        if (s[entries + n * 20 + 17] == 'n') offsets[n] = offset;
    }

    // The maps: the objects that font dictionaries name as their /ToUnicode.
    std::set<std::size_t> maps;
    for (std::size_t at = s.find("/ToUnicode"); at != std::string_view::npos && at < xref; at = s.find("/ToUnicode", at + 1)) {
        std::size_t p = at + 10, object = 0, generation = 0;
        skipWhite(s, p);
        if (!readNumber(s, p, object)) continue;
        skipWhite(s, p);
        if (!readNumber(s, p, generation) || generation != 0) continue;
        skipWhite(s, p);
        if (startsWith(s, p, "R") && object < count && offsets[object] != 0) maps.insert(object);
    }

    std::vector<Edit> edits;
    for (const std::size_t object : maps) {
        const std::size_t start = offsets[object];
        if (start >= xref) return false;
        const std::string head = std::to_string(object) + " 0 obj";
        if (!startsWith(s, start, head)) return false;
        const std::size_t open = s.find("<<", start + head.size()), close = s.find(">>", start + head.size());
        if (open == std::string_view::npos || close == std::string_view::npos || close < open) return false;
        const std::string_view dictionary = s.substr(open, close - open);
        // A compressed map would have to be inflated: Qt writes its maps plain.
        if (dictionary.find("/Filter") != std::string_view::npos) continue;
        const std::size_t key = dictionary.find("/Length");
        if (key == std::string_view::npos) return false;
        std::size_t lengthAt = open + key + 7;
        skipWhite(s, lengthAt);
        std::size_t length = 0, lengthEnd = lengthAt;
        if (!readNumber(s, lengthEnd, length)) return false;
        std::size_t data = close + 2;
        skipWhite(s, data);
        if (!startsWith(s, data, "stream")) return false;
        data += 6;
        if (startsWith(s, data, "\r\n")) data += 2;
        else if (startsWith(s, data, "\n")) data += 1;
        else return false;
        if (data > xref || length > xref - data) return false;
        const std::string_view cmap = s.substr(data, length);
        const std::vector<Edit> changes = cmapEdits(cmap, readings);
        if (changes.empty()) continue;
        std::string rewritten = applied(cmap, changes);
        edits.push_back({lengthAt, lengthEnd - lengthAt, std::to_string(rewritten.size())});
        edits.push_back({data, length, std::move(rewritten)});
    }
    if (edits.empty()) return true;
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.pos < b.pos; });
    for (std::size_t i = 1; i < edits.size(); ++i)
        if (edits[i - 1].pos + edits[i - 1].length > edits[i].pos) return false;
    edits_ = std::move(edits);
    shiftBefore_.reserve(edits_.size() + 1);
    long long shift = 0;
    for (const Edit& e : edits_) {
        shiftBefore_.push_back(shift);
        shift += static_cast<long long>(e.text.size()) - static_cast<long long>(e.length);
    }
    shiftBefore_.push_back(shift);
    // Every entry keeps its ten digits; startxref names where the table moves to.
    for (const std::size_t offset : offsets)
        if (offset != 0 && static_cast<long long>(offset) + shiftAt(offset) > 9999999999LL) {
            edits_.clear();
            shiftBefore_.clear();
            return false;
        }
    edits_.push_back({startxrefNumber, startxrefLength, std::to_string(static_cast<long long>(xref) + shift)});
    shiftBefore_.push_back(shift + static_cast<long long>(edits_.back().text.size()) - static_cast<long long>(startxrefLength));
    offsets_ = std::move(offsets);
    entries_ = entries;
    rewrittenSize_ = static_cast<std::size_t>(static_cast<long long>(s.size()) + shiftBefore_.back());
    return true;
}

// What the edits before `offset` add: where the byte at `offset` moves.
long long TextLayerRewrite::shiftAt(std::size_t offset) const {
    const auto after = std::lower_bound(edits_.begin(), edits_.end(), offset,
                                        [](const Edit& e, std::size_t at) { return e.pos < at; });
    return shiftBefore_[static_cast<std::size_t>(after - edits_.begin())];
}

void TextLayerRewrite::apply(char* bytes, std::size_t size) const {
    if (edits_.empty()) return;
    // The runs of bytes between the edits, each moved by what the edits before it add: those
    // that move towards the end from the last one back, those that move towards the start
    // from the first one on, so that none is written over before it has moved.
    const std::size_t runs = edits_.size() + 1;
    const auto runStart = [&](std::size_t i) { return i == 0 ? 0 : edits_[i - 1].pos + edits_[i - 1].length; };
    const auto runEnd = [&](std::size_t i) { return i < edits_.size() ? edits_[i].pos : size; };
    for (std::size_t i = runs; i-- > 0;)
        if (shiftBefore_[i] > 0)
            std::memmove(bytes + runStart(i) + shiftBefore_[i], bytes + runStart(i), runEnd(i) - runStart(i));
    for (std::size_t i = 0; i < runs; ++i)
        if (shiftBefore_[i] < 0)
            std::memmove(bytes + runStart(i) + shiftBefore_[i], bytes + runStart(i), runEnd(i) - runStart(i));
    for (std::size_t i = 0; i < edits_.size(); ++i)
        std::memcpy(bytes + edits_[i].pos + shiftBefore_[i], edits_[i].text.data(), edits_[i].text.size());
    // The table's entries, where the table now is, each with where its object now is.
    char* table = bytes + entries_ + shiftAt(entries_);
    for (std::size_t n = 0; n < offsets_.size(); ++n) {
        if (offsets_[n] == 0) continue;
        char entry[16];
        std::snprintf(entry, sizeof entry, "%010lld", static_cast<long long>(offsets_[n]) + shiftAt(offsets_[n]));
        std::memcpy(table + n * 20, entry, 10);
    }
}

}  // namespace report
