// The readable sources of the data that ships (templates, libraries, the sample budget): one
// entry a line, "keyword: field|field|...". Fields are trimmed of blanks at both ends and
// fields left off at the end are empty; lines that are empty or begin with "//" are skipped.
// A wrong line fails with a message that names the line and says why, so whoever edits a
// source finds the mistake from the build's output.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "model/SystemData.h"

namespace lumo {

// A line of a source that cannot be used; the message names the line and says why.
class SourceError : public std::runtime_error {
public:
    SourceError(int line, const std::string& why);
    int line() const { return line_; }

private:
    int line_;
};

// One entry of a source: its keyword and fields, with the line number for messages.
class SourceEntry {
public:
    // Splits `rest` at "|"; more than `fieldCount` fields is an error.
    SourceEntry(int line, std::string_view keyword, std::string_view rest, std::size_t fieldCount);

    int line() const { return line_; }
    const std::string& keyword() const { return keyword_; }

    [[noreturn]] void fail(const std::string& why) const;

    // The field as written (empty when left off).
    const std::string& text(std::size_t i) const { return fields_[i]; }
    // The field, which must not be empty.
    const std::string& required(std::size_t i, const char* what) const;
    // A whole field read as a number: digits with an optional sign and point, nothing else.
    double number(std::size_t i, const char* what) const;
    // The same, `fallback` when the field is empty.
    double number(std::size_t i, const char* what, double fallback) const;
    // A whole number.
    int integer(std::size_t i, const char* what) const;
    int integer(std::size_t i, const char* what, int fallback) const;
    // The code of a name of a system data list (key = name, value = code).
    int code(std::size_t i, const char* what, const StringList& keys, const StringList& values) const;

private:
    int line_;
    std::string keyword_;
    std::vector<std::string> fields_;
};

// Calls `apply` (line number, keyword, the text after the colon) for every entry of `source`
// (UTF-8), in order. A line without a colon is an error.
void ForEachSourceLine(std::string_view source,
                       const std::function<void(int line, std::string_view keyword, std::string_view rest)>& apply);

// Reads a whole source file; false when it cannot be read.
bool ReadSourceFile(const std::string& path, std::string& text);

}  // namespace lumo
