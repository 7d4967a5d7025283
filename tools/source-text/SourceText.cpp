/*
 * Cuts keyword-and-fields text into checked values and reports a wrong line by its number.
 * ForEachSourceLine walks the text and hands each line with content to a callback as views; a
 * SourceEntry made from such a line holds its own trimmed copies of the fields, and its accessors
 * convert them on request. A failed check throws SourceError, which nothing here catches, so it
 * ends the walk.
 */
#include "tools/source-text/SourceText.h"

#include <fstream>
#include <sstream>

#include "model/Numbers.h"

namespace lumo {

SourceError::SourceError(int line, const std::string& why)
    : std::runtime_error("第" + formatInt(line) + "行: " + why), line_(line) {}

namespace {

// Counts '\r' as blank because lines are cut at '\n' alone, which leaves it at the end of CRLF
// lines.
std::string_view trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

SourceEntry::SourceEntry(int line, std::string_view keyword, std::string_view rest, std::size_t fieldCount)
    : line_(line), keyword_(keyword) {
    std::size_t start = 0;
    for (;;) {
        std::size_t bar = rest.find('|', start);
        fields_.emplace_back(trim(rest.substr(start, bar == std::string_view::npos ? bar : bar - start)));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    // Must come before the resize, which would silently drop the surplus: with a limit of 6,
    // 甲||0|0|0|0|0 gives 7 fields and fails.
    if (fields_.size() > fieldCount)
        fail(keyword_ + "有" + formatInt(static_cast<long long>(fields_.size())) + "个字段，最多" +
             formatInt(static_cast<long long>(fieldCount)) + "个");
    // Pads with empty strings, so a field left off the end reads like an empty one and each index
    // below fieldCount exists.
    fields_.resize(fieldCount);
}

void SourceEntry::fail(const std::string& why) const { throw SourceError(line_, why); }

const std::string& SourceEntry::required(std::size_t i, const char* what) const {
    if (fields_[i].empty()) fail(keyword_ + "缺少" + what);
    return fields_[i];
}

double SourceEntry::number(std::size_t i, const char* what) const {
    const std::string& t = required(i, what);
    std::size_t p = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    bool digits = false, point = false;
    for (; p < t.size(); ++p) {
        if (t[p] >= '0' && t[p] <= '9') digits = true;
        else if (t[p] == '.' && !point) point = true;
        else break;
    }
    // "1e3" leaves p short of the end, while "-" and "." reach it without a digit; "-1" and ".5"
    // pass.
    if (!digits || p != t.size()) fail(std::string(what) + "“" + t + "”不是数");
    return parseDouble(t);
}

double SourceEntry::number(std::size_t i, const char* what, double fallback) const {
    return fields_[i].empty() ? fallback : number(i, what);
}

int SourceEntry::integer(std::size_t i, const char* what) const {
    const double value = number(i, what);
    if (value != static_cast<double>(static_cast<long long>(value)) || value < -2147483648.0 || value > 2147483647.0)
        fail(std::string(what) + "“" + fields_[i] + "”不是整数");
    return static_cast<int>(value);
}

int SourceEntry::integer(std::size_t i, const char* what, int fallback) const {
    return fields_[i].empty() ? fallback : integer(i, what);
}

// Keys and values pair up by index and the first match wins. The closing fail() throws, so no
// return follows it.
int SourceEntry::code(std::size_t i, const char* what, const StringList& keys, const StringList& values) const {
    const std::string& name = required(i, what);
    for (std::size_t k = 0; k < keys.size() && k < values.size(); ++k)
        if (keys[k] == name) return parseInt(values[k]);
    fail(std::string(what) + "“" + name + "”不在系统数据中");
}

void ForEachSourceLine(std::string_view source,
                       const std::function<void(int, std::string_view, std::string_view)>& apply) {
    int line = 0;
    std::size_t start = 0;
    // With <=, an empty source or one ending in '\n' yields a last empty line, which is skipped;
    // start then passes the size and the loop ends.
    while (start <= source.size()) {
        std::size_t end = source.find('\n', start);
        if (end == std::string_view::npos) end = source.size();
        std::string_view text = trim(source.substr(start, end - start));
        start = end + 1;
        ++line;
        // Skipped lines have already been counted, so reported numbers match the source text.
        if (text.empty() || text.starts_with("//")) continue;
        std::size_t colon = text.find(':');
        if (colon == std::string_view::npos) throw SourceError(line, "应为“关键字: 字段|字段|...”");
        apply(line, trim(text.substr(0, colon)), text.substr(colon + 1));
    }
}

// Changes text only on success. An empty file sets failbit on out, not on in, and so still gives
// an empty text and true.
bool ReadSourceFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) return false;
    text = out.str();
    return true;
}

}  // namespace lumo
