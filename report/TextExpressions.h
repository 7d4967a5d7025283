// The report engine's text expressions and display masks.
//
// A text of a template may hold expressions in "[#" and "#]": "[#工程名称#]" is the value
// of a parameter or field, "[#Field0*3:#.####]" the field's value times 3 shown with the
// mask "#.####", "[#{页号}+[#SystemVar(PageNumber)#]#]" the parameter 页号 plus the page
// number. Inside an expression:
//   - numbers, + - * /, parentheses, and "[#...#]" nested as parentheses;
//   - a name: a parameter or field, plain or in braces ({总造价(元)}); a whole expression
//     that is exactly a name needs no braces even when the name holds parentheses;
//   - SystemVar(PageNumber) and SystemVar(PageCount): the page being drawn and the pages of
//     the report; an expression using them is left as it stands until a page is drawn;
//   - ":" and a mask at the end: how the number is shown.
// A name that is not defined, a division by zero or a malformed expression shows nothing.
//
// Masks follow the common picture format: "0" a digit always shown, "#" a digit shown when
// it matters, "," thousands separators, "." the decimal point; other characters before
// and after are kept. "#" alone shows 0 as nothing, as reports leave zero amounts empty. A
// number below 1 keeps its leading zero even where the mask has "#" before the point
// ("#.##" shows 0.48 as "0.48"): ".48" reads as 48 at a glance.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace report {

// A value of a field or parameter.
struct Value {
    enum class Kind { Null, Text, Integer, Float, Boolean };
    Kind kind = Kind::Null;
    std::string text;
    long long integer = 0;
    double number = 0.0;
    bool flag = false;

    static Value ofText(std::string t) {
        Value v;
        v.kind = Kind::Text;
        v.text = std::move(t);
        return v;
    }
    static Value ofInteger(long long i) {
        Value v;
        v.kind = Kind::Integer;
        v.integer = i;
        return v;
    }
    static Value ofFloat(double d) {
        Value v;
        v.kind = Kind::Float;
        v.number = d;
        return v;
    }
    static Value ofBoolean(bool b) {
        Value v;
        v.kind = Kind::Boolean;
        v.flag = b;
        return v;
    }
    bool isNull() const { return kind == Kind::Null; }
    // The value as a number (text is read as a number, "" as 0).
    double toNumber() const;
    bool operator==(const Value&) const = default;
};

// Where an expression finds its names and the page numbers.
class ExpressionScope {
public:
    virtual ~ExpressionScope() = default;
    // The value of a parameter or field, or null when there is none by that name.
    virtual const Value* lookup(std::string_view name) const = 0;
    // The page being drawn and the page count, or false while no page is drawn.
    virtual bool pageNumbers(int& page, int& pages) const {
        (void)page;
        (void)pages;
        return false;
    }
};

// A number shown with a mask. The one formatter of every number a report prints: cells,
// parameters and expressions.
std::string formatWithMask(double value, std::string_view mask);

// The decimals a mask shows at most (its "0" and "#" after the point); -1 for a text
// without a picture (the value is then shown with up to six decimals).
int maskDecimals(std::string_view mask);

// A number as it is shown: rounded (halves away from zero) to the decimals its mask shows,
// or to six without a mask; other values as they are.
Value shownValue(const Value& value, std::string_view mask);

// A value as a cell shows it: with the mask when there is one; texts as they stand;
// integers plainly; floats with up to six decimals; booleans as "√" or nothing.
std::string displayValue(const Value& value, std::string_view mask);

// Replaces every expression of a text by its value. Expressions that need the page
// numbers stay as they stand when the scope has none.
std::string expandExpressions(std::string_view text, const ExpressionScope& scope);

// The number of a text that is one expression and nothing else ("[#Field0*3:#.####]"),
// with the mask it is shown with, for a spreadsheet to keep as a number; nothing when the
// text holds more, or the expression gives a text or no value.
struct ExpressionNumber {
    double value = 0;
    std::string mask;
};
std::optional<ExpressionNumber> wholeExpressionNumber(std::string_view text, const ExpressionScope& scope);

// True when the text holds an expression that needs the page numbers.
bool needsPageNumbers(std::string_view text);

}  // namespace report
