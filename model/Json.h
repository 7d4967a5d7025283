// A small streaming JSON writer for lumo-dump and other plain-text descriptions.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumo {

class JsonWriter {
public:
    explicit JsonWriter(std::string& out, bool pretty = true) : out_(out), pretty_(pretty) {}

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    void key(std::string_view name);

    void value(std::string_view text);
    void value(const char* text) { value(std::string_view(text)); }
    void value(long long number);
    void value(int number) { value(static_cast<long long>(number)); }
    void value(unsigned number) { value(static_cast<long long>(number)); }
    void value(double number);  // non-finite numbers have no JSON form: written as null
    void value(float number);
    void value(bool flag);
    void null();

private:
    void beforeValue();
    void newline();

    std::string& out_;
    bool pretty_;
    struct Level {
        bool isObject;
        bool empty;
    };
    std::vector<Level> stack_;
    bool afterKey_ = false;
};

// The JSON form of a string, quotes included.
std::string jsonQuote(std::string_view text);

}  // namespace lumo
