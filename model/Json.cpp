/*
 * Appends JSON text piece by piece to the caller's string. Values, keys and opening brackets all
 * pass through beforeValue, which uses the stack of open levels and the after-key flag to decide
 * whether a comma and a new line come first. The caller must write a key before each value of an
 * object and match each begin with its end.
 */
#include "model/Json.h"

#include <charconv>
#include <cmath>

#include "model/Numbers.h"

namespace lumo {

std::string jsonQuote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (char ch : text) {
        // Unsigned, so that the bytes of a UTF-8 character count as 0x80 and up and are copied as
        // they are, not taken for control characters.
        auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                static const char hex[] = "0123456789abcdef";
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 15];
            } else {
                out += ch;
            }
        }
    }
    out += '"';
    return out;
}

void JsonWriter::newline() {
    if (!pretty_) return;
    out_ += '\n';
    out_.append(stack_.size() * 2, ' ');
}

void JsonWriter::beforeValue() {
    // The key already wrote the comma and indentation, so its value follows on the same line.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!stack_.empty()) {
        if (!stack_.back().empty) out_ += ',';
        stack_.back().empty = false;
        newline();
    }
}

void JsonWriter::beginObject() {
    beforeValue();
    out_ += '{';
    stack_.push_back({true, true});
}

void JsonWriter::endObject() {
    bool wasEmpty = stack_.back().empty;
    // Popped before the new line, so the closing bracket is indented like the line that opened it.
    stack_.pop_back();
    if (!wasEmpty) newline();
    out_ += '}';
}

void JsonWriter::beginArray() {
    beforeValue();
    out_ += '[';
    stack_.push_back({false, true});
}

void JsonWriter::endArray() {
    bool wasEmpty = stack_.back().empty;
    stack_.pop_back();
    if (!wasEmpty) newline();
    out_ += ']';
}

void JsonWriter::key(std::string_view name) {
    beforeValue();
    out_ += jsonQuote(name);
    out_ += pretty_ ? ": " : ":";
    afterKey_ = true;
}

void JsonWriter::value(std::string_view text) {
    beforeValue();
    out_ += jsonQuote(text);
}

void JsonWriter::value(long long number) {
    beforeValue();
    out_ += formatInt(number);
}

void JsonWriter::value(double number) {
    beforeValue();
    out_ += std::isfinite(number) ? formatShortest(number) : "null";
}

void JsonWriter::value(float number) {
    beforeValue();
    if (!std::isfinite(number)) {
        out_ += "null";
        return;
    }
    char buf[32];
    // Converted as a float: widened to double, 0.1f would come out as 0.10000000149011612.
    auto r = std::to_chars(buf, buf + sizeof buf, number);
    out_.append(buf, r.ptr);
}

void JsonWriter::value(bool flag) {
    beforeValue();
    out_ += flag ? "true" : "false";
}

void JsonWriter::null() {
    beforeValue();
    out_ += "null";
}

}  // namespace lumo
