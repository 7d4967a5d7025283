// A small JSON value with a bounded reader and a writer, for report templates.
//
// Templates arrive inside budget documents and files, so the reader treats its input as
// untrusted: the text's length, the nesting depth and the number of values are limited, and
// anything that is not strict JSON is refused with a message.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace report {

class JsonValue {
public:
    enum class Type { Null, Bool, Number, String, Array, Object };

    JsonValue() = default;
    static JsonValue boolean(bool b);
    static JsonValue number(double d);
    static JsonValue string(std::string s);
    static JsonValue array();
    static JsonValue object();

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isObject() const { return type_ == Type::Object; }
    bool isArray() const { return type_ == Type::Array; }

    // Typed reads with a fallback for a missing member or another type.
    bool asBool(bool fallback = false) const;
    double asNumber(double fallback = 0.0) const;
    int asInt(int fallback = 0) const;  // rounded and clamped to int
    const std::string& asString() const;  // empty for other types

    // Objects keep their members in the order written.
    const JsonValue* find(std::string_view key) const;
    const JsonValue& operator[](std::string_view key) const;  // a null value when missing
    JsonValue& set(std::string key, JsonValue value);
    const std::vector<std::pair<std::string, JsonValue>>& members() const { return members_; }
    std::vector<std::pair<std::string, JsonValue>>& members() { return members_; }

    // Arrays.
    const std::vector<JsonValue>& items() const { return items_; }
    std::vector<JsonValue>& items() { return items_; }
    JsonValue& push(JsonValue value);

    // Member helpers for the template code.
    bool boolAt(std::string_view key, bool fallback) const { return (*this)[key].asBool(fallback); }
    int intAt(std::string_view key, int fallback) const { return (*this)[key].asInt(fallback); }
    double numberAt(std::string_view key, double fallback) const { return (*this)[key].asNumber(fallback); }
    std::string stringAt(std::string_view key) const { return (*this)[key].asString(); }

private:
    Type type_ = Type::Null;
    bool bool_ = false;
    double number_ = 0.0;
    std::string string_;
    std::vector<JsonValue> items_;
    std::vector<std::pair<std::string, JsonValue>> members_;
};

struct JsonLimits {
    std::size_t maxBytes = 8u << 20;  // a template with thousands of columns stays far below
    int maxDepth = 32;
    std::size_t maxValues = 200000;
};

// Parses strict JSON (RFC 8259, UTF-8). On failure returns false and a message in the
// program's words with the byte offset.
bool parseJson(std::string_view text, JsonValue& out, std::string& error, const JsonLimits& limits = {});

// Writes compact JSON with two-space indentation of objects and arrays, ASCII-only (every
// other character as a \u escape), so a template survives any text channel unchanged.
std::string writeJson(const JsonValue& value);

}  // namespace report
