/*
 * Replaces the "[#...#]" parts of a text by computed values and formats numbers by their masks.
 * expandExpressions finds each expression and hands its inside to evaluate, which splits off the
 * mask, tries the rest as one name in the scope, and otherwise lets Arithmetic parse and compute
 * it. Failures travel as two exception types that stay within this code: one leaves the expression
 * standing for a later call with page numbers, the other makes it print nothing.
 * wholeExpressionNumber takes the same steps but returns the number unformatted. Nothing is kept
 * between calls; names and page numbers come from the caller's ExpressionScope.
 */
#include "report/TextExpressions.h"

#include <cmath>

#include "model/Numbers.h"
#include "model/Text.h"

namespace report {

namespace {

// Both marks are two characters long, and the scanning code steps and compares with a literal 2,
// so a mark of another length needs those places changed too.
constexpr std::string_view kOpen = "[#";
constexpr std::string_view kClose = "#]";

// Digits of a fixed-notation number without its sign, split at the point.
std::string trimmedDecimals(double value, int maxDecimals, int minDecimals) {
    std::string s = lumo::formatFixed(value, maxDecimals);
    // Without decimals there is no point to stop at, and stripping zeros would turn "100" into
    // "1".
    if (maxDecimals > 0) {
        std::size_t point = s.find('.');
        // The length that must stay: the point and the required decimals. With 3 decimals at most
        // and 1 at least, "2.500" has its point at 1, so keep is 3 and "2.5" remains.
        std::size_t keep = point + 1 + static_cast<std::size_t>(minDecimals);
        while (s.size() > keep && s.back() == '0') s.pop_back();
        // With no required decimals "2.000" is stripped to "2.", and the bare point goes too.
        if (s.back() == '.') s.pop_back();
    }
    return s;
}

// The end of the expression opened at `open` (the position of its "[#"): the position of
// its "#]", with nested "[#...#]" skipped; npos when it is not closed.
std::size_t matchingClose(std::string_view text, std::size_t open) {
    int depth = 0;
    for (std::size_t i = open; i + 1 < text.size();) {
        if (text.compare(i, 2, kOpen) == 0) {
            ++depth;
            // Steps over both characters, so the "#" of "[#]" cannot serve as the start of a "#]"
            // as well.
            i += 2;
        } else if (text.compare(i, 2, kClose) == 0) {
            if (--depth == 0) return i;
            i += 2;
        } else {
            ++i;
        }
    }
    return std::string_view::npos;
}

// Thrown out of any depth of the parser. evaluate turns NeedsPage into no value and Invalid into
// an empty text; wholeExpressionNumber gives no number for either.
struct NeedsPage {};
struct Invalid {};

// A recursive descent parser that computes while it reads: sum calls product, product calls
// factor, and factor calls sum again for brackets, which gives * and / their precedence. All share
// pos_, which only moves forward, so an object serves one run. It keeps a view and a reference, so
// text and scope must outlive it.
class Arithmetic {
public:
    Arithmetic(std::string_view s, const ExpressionScope& scope) : s_(s), scope_(scope) {}

    double run() {
        double v = sum();
        skip();
        // Anything left over makes the whole expression invalid: "2 3" reads 2 and stops before
        // the 3.
        if (pos_ != s_.size()) throw Invalid{};
        return v;
    }

private:
    void skip() {
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t')) ++pos_;
    }
    bool eat(std::string_view token) {
        skip();
        // compare throws when pos_ is past the end, so every step must keep pos_ at most
        // s_.size(). At the end itself the rest is empty and no token matches.
        if (s_.compare(pos_, token.size(), token) != 0) return false;
        pos_ += token.size();
        return true;
    }
    double sum() {
        double v = product();
        for (;;) {
            // Adding up in a loop makes the operators group from the left: 10-4-3 goes 10, 6, 3.
            if (eat("+")) v += product();
            else if (eat("-")) v -= product();
            else return v;
        }
    }
    double product() {
        double v = factor();
        for (;;) {
            if (eat("*")) {
                v *= factor();
            } else if (s_.compare(pos_, 2, kClose) != 0 && eat("/")) {
                const double d = factor();
                if (d == 0.0) throw Invalid{};
                v /= d;
            } else {
                return v;
            }
        }
    }
    double factor() {
        // Limits nesting, since each bracket or sign calls factor again: the 65th open level is
        // refused before the call stack grows large. Leave lowers the count on every way out, by
        // return or by exception.
        if (++depth_ > 64) throw Invalid{};
        struct Leave {
            int& d;
            ~Leave() { --d; }
        } leave{depth_};
        skip();
        if (pos_ >= s_.size()) throw Invalid{};
        // The sign binds to the factor alone, so "2*-3" is accepted and "-2*3" is (-2)*3.
        if (eat("-")) return -factor();
        if (eat("+")) return factor();
        if (eat("(")) {
            double v = sum();
            if (!eat(")")) throw Invalid{};
            return v;
        }
        // Only a sum may stand in a nested expression; a mask there leaves ":" where "#]" is
        // expected and is invalid.
        if (eat(kOpen)) {
            double v = sum();
            if (!eat(kClose)) throw Invalid{};
            return v;
        }
        if (eat("{")) {
            // The name runs to the first "}", so it may hold operators, blanks and parentheses,
            // but no closing brace.
            const std::size_t end = s_.find('}', pos_);
            if (end == std::string_view::npos) throw Invalid{};
            const std::string_view name = s_.substr(pos_, end - pos_);
            pos_ = end + 1;
            return named(name);
        }
        const char c = s_[pos_];
        // A digit or point here starts a number, so within arithmetic a name such as "3F" needs
        // braces; bare, it reads as 3 with "F" left over.
        if ((c >= '0' && c <= '9') || c == '.') {
            const std::size_t start = pos_;
            while (pos_ < s_.size() && ((s_[pos_] >= '0' && s_[pos_] <= '9') || s_[pos_] == '.')) ++pos_;
            return lumo::parseDouble(s_.substr(start, pos_ - start));
        }
        const std::size_t start = pos_;
        // Stops at blanks, operators, brackets, ":" or "#]"; a "#" not followed by "]" stays in
        // the name. The bytes of a Chinese character in UTF-8 match none of these, so such names
        // are read whole.
        while (pos_ < s_.size() && std::string_view(" \t+-*/(){}[]:").find(s_[pos_]) == std::string_view::npos &&
               s_.compare(pos_, 2, kClose) != 0)
            ++pos_;
        const std::string_view name = s_.substr(start, pos_ - start);
        // An operator or closing bracket stands where an operand is due, as in "2*)".
        if (name.empty()) throw Invalid{};
        if (name == "SystemVar") {
            if (!eat("(")) throw Invalid{};
            const std::size_t end = s_.find(')', pos_);
            if (end == std::string_view::npos) throw Invalid{};
            const std::string_view which = lumo::trimSpace(s_.substr(pos_, end - pos_));
            pos_ = end + 1;
            int page = 0, pages = 0;
            // Asked before the variable's name is checked, so while no page is drawn even an
            // unknown SystemVar leaves the expression standing.
            if (!scope_.pageNumbers(page, pages)) throw NeedsPage{};
            if (which == "PageNumber") return page;
            if (which == "PageCount") return pages;
            throw Invalid{};
        }
        return named(name);
    }
    double named(std::string_view name) {
        const Value* v = scope_.lookup(lumo::trimSpace(name));
        // An undefined name voids the whole expression, while a defined one holding Null counts as
        // 0.
        if (!v) throw Invalid{};
        return v->toNumber();
    }

    std::string_view s_;
    const ExpressionScope& scope_;
    std::size_t pos_ = 0;
    int depth_ = 0;
};

// One expression (the text between "[#" and "#]") split into what is computed and the mask
// after its last ":" outside brackets.
struct SplitExpression {
    std::string_view expr, mask;
};
// Each fitting ":" overwrites the split before it, so the last one wins: "a:b:0.00" is first cut
// after "a", then becomes "a:b" with "0.00". The mask is not trimmed, as its blanks are printed.
// Both parts are views into `inner`.
SplitExpression splitMask(std::string_view inner) {
    SplitExpression split{inner, {}};
    int depth = 0;
    for (std::size_t i = 0; i < inner.size(); ++i) {
        const char c = inner[i];
        if (c == '(' || c == '{' || c == '[') ++depth;
        else if (c == ')' || c == '}' || c == ']') --depth;
        else if (c == ':' && depth == 0) {
            const std::string_view rest = inner.substr(i + 1);
            // A ":" with no "#" or "0" after it starts no mask and stays part of the expression.
            if (rest.find_first_of("#0") != std::string_view::npos) {
                split.expr = inner.substr(0, i);
                split.mask = rest;
            }
        }
    }
    split.expr = lumo::trimSpace(split.expr);
    return split;
}

// The value of one expression (the text between "[#" and "#]"); nothing when it needs the
// page numbers and the scope has none.
std::optional<std::string> evaluate(std::string_view inner, const ExpressionScope& scope) {
    const auto [expr, mask] = splitMask(inner);
    // The whole text is tried as a name before any parsing, so "总造价(元)" is found without braces,
    // and a text value prints as text instead of being read as a number.
    if (const Value* v = scope.lookup(expr)) return displayValue(*v, mask);
    try {
        const double result = Arithmetic(expr, scope).run();
        if (!std::isfinite(result)) return std::string();
        if (!mask.empty()) return formatWithMask(result, mask);
        return trimmedDecimals(result, 6, 0);
    } catch (const NeedsPage&) {
        return std::nullopt;
    } catch (const Invalid&) {
        return std::string();
    }
}

}  // namespace

double Value::toNumber() const {
    switch (kind) {
    case Kind::Null: return 0.0;
    case Kind::Text: return lumo::parseDouble(text);
    case Kind::Integer: return static_cast<double>(integer);
    case Kind::Float: return number;
    case Kind::Boolean: return flag ? 1.0 : 0.0;
    }
    return 0.0;
}

// Splits the mask into prefix, pattern and suffix, formats the magnitude, then adds the sign.
// -1234.5 with "¥#,##0.00" gives the digits "1234.50", grouped "1,234.50", and finally
// "¥-1,234.50".
std::string formatWithMask(double value, std::string_view mask) {
    const std::size_t first = mask.find_first_of("#0,.");
    if (first == std::string_view::npos || !std::isfinite(value)) return std::string(mask);
    std::size_t last = mask.find_last_of("#0,.");
    const std::string_view prefix = mask.substr(0, first);
    const std::string_view pattern = mask.substr(first, last - first + 1);
    const std::string_view suffix = mask.substr(last + 1);

    const std::size_t point = pattern.find('.');
    const std::string_view whole = pattern.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : pattern.substr(point + 1);
    int minDecimals = 0, maxDecimals = 0;
    for (char c : fraction) {
        // "0" raises both limits and "#" only the upper one, so the minimum cannot exceed the
        // maximum: "0.0##" shows one to three decimals.
        if (c == '0') ++minDecimals, ++maxDecimals;
        else if (c == '#') ++maxDecimals;
    }
    int minWhole = 0;
    for (char c : whole)
        if (c == '0') ++minWhole;
    const bool grouping = whole.find(',') != std::string_view::npos;

    std::string digits = trimmedDecimals(std::fabs(value), std::min(maxDecimals, 15), std::min(minDecimals, 15));
    // Decided on the rounded digits: -0.004 with "0.00" prints "0.00", not "-0.00".
    const bool negative = value < 0 && digits.find_first_not_of("0.") != std::string::npos;
    std::size_t dot = digits.find('.');
    std::string intPart = digits.substr(0, dot);
    std::string fracPart = dot == std::string::npos ? std::string() : digits.substr(dot);
    // Only a bare "0" is dropped; with "#.00" a zero still has its ".00" and prints "0.00".
    if (intPart == "0" && minWhole == 0 && fracPart.empty()) intPart.clear();
    while (static_cast<int>(intPart.size()) < minWhole) intPart.insert(intPart.begin(), '0');
    // Comes after the padding, so added zeros are grouped too: 12 with "0,000" becomes "0012",
    // then "0,012".
    if (grouping && intPart.size() > 3) {
        std::string grouped;
        const std::size_t n = intPart.size();
        for (std::size_t i = 0; i < n; ++i) {
            // A comma goes where the digits left are a multiple of three: in "1234567" before the
            // 2 and the 5. Testing i keeps one from leading "123456".
            if (i && (n - i) % 3 == 0) grouped += ',';
            grouped += intPart[i];
        }
        intPart = grouped;
    }
    std::string number = intPart + fracPart;
    if (negative && !number.empty()) number.insert(number.begin(), '-');
    return std::string(prefix) + number + std::string(suffix);
}

// Finds the pattern and caps the decimals as formatWithMask does; the two must agree, or
// shownValue rounds to other places than are printed.
int maskDecimals(std::string_view mask) {
    const std::size_t first = mask.find_first_of("#0,.");
    if (first == std::string_view::npos) return -1;
    const std::size_t last = mask.find_last_of("#0,.");
    const std::string_view pattern = mask.substr(first, last - first + 1);
    const std::size_t point = pattern.find('.');
    if (point == std::string_view::npos) return 0;
    int decimals = 0;
    for (char c : pattern.substr(point + 1))
        if (c == '0' || c == '#') ++decimals;
    return std::min(decimals, 15);
}

Value shownValue(const Value& value, std::string_view mask) {
    if (value.kind != Value::Kind::Float || !std::isfinite(value.number)) return value;
    // Six is also the limit displayValue uses without a mask, so the rounded value matches the
    // printed one.
    const int decimals = mask.empty() ? 6 : maskDecimals(mask);
    if (decimals < 0) return value;
    return Value::ofFloat(lumo::roundTo(value.number, decimals));
}

std::string displayValue(const Value& value, std::string_view mask) {
    switch (value.kind) {
    case Value::Kind::Null: return std::string();
    case Value::Kind::Text: return value.text;
    case Value::Kind::Boolean: return value.flag ? "√" : "";
    case Value::Kind::Integer:
        // With a mask the integer goes through a double, which is exact for whole numbers up to
        // 2^53.
        return mask.empty() ? lumo::formatInt(value.integer) : formatWithMask(static_cast<double>(value.integer), mask);
    case Value::Kind::Float:
        return mask.empty() ? trimmedDecimals(value.number, 6, 0) : formatWithMask(value.number, mask);
    }
    return std::string();
}

// Makes a single pass: inserted values are not searched again, so a field whose text holds "[#"
// prints it as it is.
std::string expandExpressions(std::string_view text, const ExpressionScope& scope) {
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t open = text.find(kOpen, pos);
        if (open == std::string_view::npos) break;
        const std::size_t close = matchingClose(text, open);
        // An unclosed "[#" ends the search, and everything from pos on is copied unchanged below.
        if (close == std::string_view::npos) break;
        out.append(text.substr(pos, open - pos));
        const std::optional<std::string> value = evaluate(text.substr(open + 2, close - open - 2), scope);
        if (value) out += *value;
        else out.append(text.substr(open, close + 2 - open));
        pos = close + 2;
    }
    out.append(text.substr(pos));
    return out;
}

std::optional<ExpressionNumber> wholeExpressionNumber(std::string_view text, const ExpressionScope& scope) {
    // The first test ensures two characters, so the subtraction cannot wrap. The second compares
    // where the first expression closes: in "[#a#][#b#]" that is 3, not 8, so the text is refused.
    if (text.substr(0, kOpen.size()) != kOpen || matchingClose(text, 0) != text.size() - kClose.size()) return std::nullopt;
    const auto [expr, mask] = splitMask(text.substr(kOpen.size(), text.size() - kOpen.size() - kClose.size()));
    ExpressionNumber number;
    number.mask = std::string(mask);
    if (const Value* v = scope.lookup(expr)) {
        // A field holding text gives no number even when it reads like one, so a code such as
        // "007" keeps its zeros.
        if (v->kind != Value::Kind::Integer && v->kind != Value::Kind::Float) return std::nullopt;
        number.value = v->toNumber();
    } else {
        try {
            number.value = Arithmetic(expr, scope).run();
        } catch (const NeedsPage&) {
            return std::nullopt;
        } catch (const Invalid&) {
            return std::nullopt;
        }
    }
    if (!std::isfinite(number.value)) return std::nullopt;
    return number;
}

bool needsPageNumbers(std::string_view text) {
    // A plain search for both strings, without parsing or asking whether the name stands inside
    // the brackets.
    return text.find(kOpen) != std::string_view::npos && text.find("SystemVar") != std::string_view::npos;
}

}  // namespace report
