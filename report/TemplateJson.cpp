/*
 * Turns JSON text into a tree of JsonValue nodes and such a tree back into text. Reading is
 * recursive descent: parseJson runs a Parser whose methods share one byte position, one count of
 * values and one message, and each level fills the node its caller passes in. A failing method
 * records its message and returns false, which travels up to run(), where the position is added.
 * Writing walks the tree recursively and appends to a single string. Callers read the tree through
 * typed reads that fall back instead of failing.
 */
#include "report/TemplateJson.h"

#include <cmath>
#include <climits>

#include "model/Numbers.h"
#include "model/Text.h"

namespace report {

JsonValue JsonValue::boolean(bool b) {
    JsonValue v;
    v.type_ = Type::Bool;
    v.bool_ = b;
    return v;
}
JsonValue JsonValue::number(double d) {
    JsonValue v;
    v.type_ = Type::Number;
    // JSON has no spelling for infinity or NaN, so both become 0 here and the writer never meets
    // them in a value built this way.
    v.number_ = std::isfinite(d) ? d : 0.0;
    return v;
}
JsonValue JsonValue::string(std::string s) {
    JsonValue v;
    v.type_ = Type::String;
    v.string_ = std::move(s);
    return v;
}
JsonValue JsonValue::array() {
    JsonValue v;
    v.type_ = Type::Array;
    return v;
}
JsonValue JsonValue::object() {
    JsonValue v;
    v.type_ = Type::Object;
    return v;
}

bool JsonValue::asBool(bool fallback) const {
    if (type_ == Type::Bool) return bool_;
    if (type_ == Type::Number) return number_ != 0.0;
    return fallback;
}
double JsonValue::asNumber(double fallback) const { return type_ == Type::Number ? number_ : fallback; }
// Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. The limits are tested before the
// cast because converting an out-of-range double to int is undefined behaviour.
int JsonValue::asInt(int fallback) const {
    if (type_ == Type::Bool) return bool_ ? 1 : 0;
    if (type_ != Type::Number) return fallback;
    const double r = std::round(number_);
    if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(r);
}
const std::string& JsonValue::asString() const {
    // The result is a reference, so the fallback needs an object that outlives the call.
    static const std::string empty;
    return type_ == Type::String ? string_ : empty;
}

// A linear search in which the first match wins when a key occurs twice. The pointer holds only
// until the members change.
const JsonValue* JsonValue::find(std::string_view key) const {
    for (const auto& m : members_)
        if (m.first == key) return &m.second;
    return nullptr;
}
const JsonValue& JsonValue::operator[](std::string_view key) const {
    // A shared null node makes chained lookups work: with "a" missing, v["a"]["b"] searches the
    // empty members of this node and gives it back again.
    static const JsonValue none;
    const JsonValue* v = find(key);
    return v ? *v : none;
}
// Replacing a value keeps the member's place in the order, while a new key goes to the end. A
// default-constructed value becomes an object with its first member. The returned reference can
// dangle after the next insertion, since the vector may reallocate.
JsonValue& JsonValue::set(std::string key, JsonValue value) {
    type_ = Type::Object;
    for (auto& m : members_)
        if (m.first == key) return m.second = std::move(value);
    members_.emplace_back(std::move(key), std::move(value));
    return members_.back().second;
}
// Makes the value an array, as set() makes it an object; the reference is likewise good only until
// the next push.
JsonValue& JsonValue::push(JsonValue value) {
    type_ = Type::Array;
    items_.push_back(std::move(value));
    return items_.back();
}

namespace {

class Parser {
public:
    Parser(std::string_view text, const JsonLimits& limits) : s_(text), limits_(limits) {}

    bool run(JsonValue& out, std::string& error) {
        // Tested before any parsing, so an oversized text costs nothing and is reported at
        // position 0.
        if (s_.size() > limits_.maxBytes) return fail(error, "模板太大。");
        skip();
        if (!value(out, 0)) return fail(error, error_);
        skip();
        // A document is exactly one value: "1 2" parses the 1, then is refused here with the
        // position at the 2.
        if (pos_ != s_.size()) return fail(error, "模板末尾有多余的内容。");
        return true;
    }

private:
    bool fail(std::string& error, const std::string& why) {
        // The offset is zero-based and counts bytes, not characters. For "[1 2]" the list fails at
        // position 3, where a comma or bracket was needed.
        error = why + "（位置 " + lumo::formatInt(static_cast<long long>(pos_)) + "）";
        return false;
    }
    // Returns false so that a caller can record the message and give up in one statement. Nothing
    // moves pos_ on the way back to run(), so the reported place is where parsing stopped.
    bool bad(const char* why) {
        error_ = why;
        return false;
    }
    void skip() {
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r')) ++pos_;
    }
    bool literal(std::string_view word) {
        // substr cuts at the end of the text, so a truncated word such as "tru" compares unequal
        // instead of reading past the end.
        if (s_.substr(pos_, word.size()) != word) return bad("模板中有无法识别的内容。");
        pos_ += word.size();
        return true;
    }
    // Expects leading whitespace to be skipped already and picks the rule from the first character
    // alone. Containers count as values too, member names do not.
    bool value(JsonValue& out, int depth) {
        if (++count_ > limits_.maxValues) return bad("模板中的数据项太多。");
        // The outermost value has depth 0, so with a limit of 32 a value inside 33 nested arrays
        // is refused. This also bounds the recursion, and with it the stack used.
        if (depth > limits_.maxDepth) return bad("模板嵌套太深。");
        if (pos_ >= s_.size()) return bad("模板不完整。");
        const char c = s_[pos_];
        if (c == '{') return object(out, depth);
        if (c == '[') return array(out, depth);
        if (c == '"') {
            std::string text;
            if (!string(text)) return false;
            out = JsonValue::string(std::move(text));
            return true;
        }
        if (c == 't') return literal("true") && (out = JsonValue::boolean(true), true);
        if (c == 'f') return literal("false") && (out = JsonValue::boolean(false), true);
        if (c == 'n') return literal("null") && (out = JsonValue(), true);
        // Whatever starts no other value ends up here, so a stray character is refused for having
        // no digits.
        return numberValue(out);
    }
    bool object(JsonValue& out, int depth) {
        ++pos_;
        out = JsonValue::object();
        skip();
        if (pos_ < s_.size() && s_[pos_] == '}') return ++pos_, true;
        for (;;) {
            skip();
            // Also reached after a comma, which is why a trailing comma as in {"a":1,} is refused.
            if (pos_ >= s_.size() || s_[pos_] != '"') return bad("模板中缺少名称。");
            std::string key;
            if (!string(key)) return false;
            skip();
            if (pos_ >= s_.size() || s_[pos_] != ':') return bad("模板中缺少冒号。");
            ++pos_;
            skip();
            JsonValue v;
            if (!value(v, depth + 1)) return false;
            // Appended directly rather than through set(), so no search is made per member and a
            // repeated name stays in the list twice; find() then gives the first.
            out.members().emplace_back(std::move(key), std::move(v));
            skip();
            if (pos_ < s_.size() && s_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (pos_ < s_.size() && s_[pos_] == '}') return ++pos_, true;
            return bad("模板中的对象没有正确结束。");
        }
    }
    bool array(JsonValue& out, int depth) {
        ++pos_;
        out = JsonValue::array();
        skip();
        if (pos_ < s_.size() && s_[pos_] == ']') return ++pos_, true;
        for (;;) {
            skip();
            JsonValue v;
            // After a comma another value is required: in "[1,]" the bracket reaches numberValue()
            // and is refused.
            if (!value(v, depth + 1)) return false;
            out.items().push_back(std::move(v));
            skip();
            if (pos_ < s_.size() && s_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (pos_ < s_.size() && s_[pos_] == ']') return ++pos_, true;
            return bad("模板中的列表没有正确结束。");
        }
    }
    // Reads four hex digits, the highest first, shifting four bits for each: "00e9" gives 0xE9.
    bool hex4(unsigned& v) {
        if (pos_ + 4 > s_.size()) return bad("模板中的转义字符不完整。");
        v = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = s_[pos_++];
            v <<= 4;
            if (c >= '0' && c <= '9') v |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f') v |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') v |= static_cast<unsigned>(c - 'A' + 10);
            else return bad("模板中的转义字符不对。");
        }
        return true;
    }
    bool string(std::string& out) {
        ++pos_;
        for (;;) {
            if (pos_ >= s_.size()) return bad("模板中的文字没有结束。");
            // Unsigned, because where char is signed the bytes of Chinese text would be negative
            // and fail the control character test below.
            const unsigned char c = static_cast<unsigned char>(s_[pos_]);
            if (c == '"') return ++pos_, true;
            if (c < 0x20) return bad("模板中的文字含有控制字符。");
            if (c != '\\') {
                out += static_cast<char>(c);
                ++pos_;
                continue;
            }
            if (++pos_ >= s_.size()) return bad("模板中的转义字符不完整。");
            const char e = s_[pos_++];
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                unsigned cp = 0;
                if (!hex4(cp)) return false;
                if (cp >= 0xD800 && cp < 0xDC00) {
                    unsigned low = 0;
                    if (s_.substr(pos_, 2) != "\\u") return bad("模板中的转义字符不对。");
                    pos_ += 2;
                    if (!hex4(low) || low < 0xDC00 || low >= 0xE000) return bad("模板中的转义字符不对。");
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                } else if (cp >= 0xDC00 && cp < 0xE000) {
                    return bad("模板中的转义字符不对。");
                }
                lumo::appendUtf8(out, static_cast<char32_t>(cp));
                break;
            }
            default: return bad("模板中的转义字符不对。");
            }
        }
    }
    // Only finds where the number ends and checks its form; the conversion gets the whole slice,
    // sign and exponent included, so "-1.5e+3" becomes -1500.
    bool numberValue(JsonValue& out) {
        const std::size_t start = pos_;
        if (pos_ < s_.size() && s_[pos_] == '-') ++pos_;
        const std::size_t digits = pos_;
        while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') ++pos_;
        if (pos_ == digits) return bad("模板中有无法识别的内容。");
        if (pos_ < s_.size() && s_[pos_] == '.') {
            ++pos_;
            const std::size_t frac = pos_;
            while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') ++pos_;
            if (pos_ == frac) return bad("模板中的数字不对。");
        }
        if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
            ++pos_;
            if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) ++pos_;
            const std::size_t exp = pos_;
            while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') ++pos_;
            if (pos_ == exp) return bad("模板中的数字不对。");
        }
        out = JsonValue::number(lumo::parseDouble(s_.substr(start, pos_ - start)));
        return true;
    }

    std::string_view s_;
    // A reference, so the limits must outlive the parser; parseJson uses its parser within one
    // expression, which also covers the default argument.
    const JsonLimits& limits_;
    // Never goes beyond s_.size(), which the substr calls rely on, as substr throws for a start
    // past the end.
    std::size_t pos_ = 0;
    // Runs over the whole document, not per container.
    std::size_t count_ = 0;
    std::string error_;
};

void writeString(std::string& out, const std::string& text) {
    static const char digits[] = "0123456789abcdef";
    auto escape = [&](unsigned u) {
        out += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4) out += digits[(u >> shift) & 15];
    };
    out += '"';
    // The loop has no step of its own: decodeUtf8 moves pos past the character it reads. The
    // continue statements in the switch go on to the next character.
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t cp = lumo::decodeUtf8(text, pos);
        switch (cp) {
        case '"': out += "\\\""; continue;
        case '\\': out += "\\\\"; continue;
        case '\n': out += "\\n"; continue;
        case '\r': out += "\\r"; continue;
        case '\t': out += "\\t"; continue;
        default: break;
        }
        if (cp >= 0x20 && cp < 0x7F) {
            out += static_cast<char>(cp);
        } else if (cp < 0x10000) {
            escape(static_cast<unsigned>(cp));
        } else {
            // The reverse of the reader's pairing: 0x1F600 leaves 0xF600, whose upper bits give
            // 0xD83D and lower ten bits 0xDE00.
            const unsigned v = static_cast<unsigned>(cp) - 0x10000;
            escape(0xD800 + (v >> 10));
            escape(0xDC00 + (v & 0x3FF));
        }
    }
    out += '"';
}

void write(std::string& out, const JsonValue& v, int indent) {
    auto newline = [&](int level) {
        out += '\n';
        out.append(static_cast<std::size_t>(level) * 2, ' ');
    };
    switch (v.type()) {
    case JsonValue::Type::Null: out += "null"; break;
    case JsonValue::Type::Bool: out += v.asBool() ? "true" : "false"; break;
    case JsonValue::Type::Number: {
        const double d = v.asNumber();
        // Whole numbers are written without a fraction, 3.0 as "3". The bound keeps the cast well
        // within long long; larger values and fractions take the other branch.
        if (d == std::floor(d) && std::fabs(d) < 1e15) out += lumo::formatInt(static_cast<long long>(d));
        else out += lumo::formatShortest(d);
        break;
    }
    case JsonValue::Type::String: writeString(out, v.asString()); break;
    case JsonValue::Type::Array:
        out += '[';
        for (std::size_t i = 0; i < v.items().size(); ++i) {
            if (i) out += ',';
            newline(indent + 1);
            write(out, v.items()[i], indent + 1);
        }
        // The closing bracket gets its own line only after items, so an empty array stays "[]";
        // objects do the same.
        if (!v.items().empty()) newline(indent);
        out += ']';
        break;
    case JsonValue::Type::Object:
        out += '{';
        for (std::size_t i = 0; i < v.members().size(); ++i) {
            if (i) out += ',';
            newline(indent + 1);
            writeString(out, v.members()[i].first);
            out += ": ";
            write(out, v.members()[i].second, indent + 1);
        }
        if (!v.members().empty()) newline(indent);
        out += '}';
        break;
    }
}

}  // namespace

bool parseJson(std::string_view text, JsonValue& out, std::string& error, const JsonLimits& limits) {
    // Parsed into a local value, so out keeps its old content when parsing fails.
    JsonValue v;
    if (!Parser(text, limits).run(v, error)) return false;
    out = std::move(v);
    return true;
}

std::string writeJson(const JsonValue& value) {
    std::string out;
    write(out, value, 0);
    // The reader skips whitespace after the value, so this final line break does not stop the text
    // from being read back.
    out += '\n';
    return out;
}

}  // namespace report
