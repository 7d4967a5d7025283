/*
 * Checks the text side of report templates: numbers printed through display masks, [#...#]
 * expressions expanded inside text, and the JSON reader and writer. Table cases carry a trace of
 * their own text, so a failure names its case. Expressions take names and page numbers from a
 * scope, here a map that each test fills before expanding.
 */
#include <gtest/gtest.h>

#include <map>

#include "report/TemplateJson.h"
#include "report/TextExpressions.h"

namespace report {
namespace {

// Halves round away from zero: -2.5 through # gives -3. A value that rounds to zero loses its sign
// and, without a 0 place in the mask, prints nothing, as -0.001 through #.## does.
TEST(Masks, TableOfMasks) {
    struct Case {
        double value;
        const char* mask;
        const char* text;
    };
    for (const Case& c : {
             Case{2.5, "#.####", "2.5"},    Case{1.23456, "#.####", "1.2346"}, Case{0.5, "#.##", "0.5"},
             Case{0, "#", ""},              Case{0, "0", "0"},                 Case{0, "0.00", "0.00"},
             Case{1234567.891, "#,##0.00", "1,234,567.89"},                    Case{-2.5, "#", "-3"},
             Case{-0.001, "#.##", ""},      Case{3, "0.00元", "3.00元"},       Case{12.3456, "#.###", "12.346"},
             Case{7, "000", "007"},         Case{0.125, "#.##", "0.13"},       Case{-0.48, "#.###", "-0.48"},
             Case{0.0004, "#.###", ""},     Case{0.005, "0.00####", "0.005"},  Case{2250, "0.00####", "2250.00"},
         }) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(formatWithMask(c.value, c.mask), c.text);
    }
}

class MapScope : public ExpressionScope {
public:
    // The transparent comparator lets find take a string_view without building a std::string.
    std::map<std::string, Value, std::less<>> values;
    // Page 0 means no page is known: pageNumbers then returns false and leaves its outputs
    // untouched.
    int page = 0, pages = 0;
    const Value* lookup(std::string_view name) const override {
        auto it = values.find(name);
        return it == values.end() ? nullptr : &it->second;
    }
    bool pageNumbers(int& p, int& n) const override {
        if (!page) return false;
        p = page;
        n = pages;
        return true;
    }
};

TEST(Expressions, TableOfExpressions) {
    MapScope scope;
    scope.values["工程名称"] = Value::ofText("某线路工程");
    scope.values["总造价(元)"] = Value::ofText("1234元");
    scope.values["Field0"] = Value::ofFloat(2.5);
    scope.values["页号"] = Value::ofInteger(4);
    scope.values["总页号"] = Value::ofInteger(9);
    scope.values["flag"] = Value::ofBoolean(true);
    struct Case {
        const char* text;
        const char* expanded;
    };
    // With no page known, an expression using SystemVar(PageNumber) stays in the text unexpanded.
    // An undefined name, a division by zero and broken syntax each give nothing, leaving only the
    // bars.
    const Case withoutPage[] = {
        {"工程：[#工程名称#]", "工程：某线路工程"},
        {"[#总造价(元)#]", "1234元"},
        {"[#Field0*3:#.####]", "7.5"},
        {"[#Field0*3#]", "7.5"},
        {"[#{Field0} / 2 + 1:0.000#]", "2.250"},
        {"[#(1+2)*-3#]", "-9"},
        {"[#未定义#]|[#1/0#]|[#1+#]", "||"},
        {"[#flag#]", "√"},
        {"第[#{页号}+[#SystemVar(PageNumber)#]#]页", "第[#{页号}+[#SystemVar(PageNumber)#]#]页"},
        {"[#工程名称", "[#工程名称"},
        {"a#]b[#c", "a#]b[#c"},
    };
    for (const Case& c : withoutPage) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(expandExpressions(c.text, scope), c.expanded);
    }
    // 页号 is 4 and the page is 2, so the nested expression prints 4+2 = 6.
    scope.page = 2;
    scope.pages = 3;
    const Case withPage[] = {
        {"第[#{页号}+[#SystemVar(PageNumber)#]#]页 共[#{总页号}#]页", "第6页 共9页"},
        {"[#SystemVar(PageNumber)#]/[#SystemVar(PageCount)#]", "2/3"},
    };
    for (const Case& c : withPage) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(expandExpressions(c.text, scope), c.expanded);
    }
}

// The parentheses balance, yet the result is empty instead of 1: nesting this deep counts as a
// failed expression.
TEST(Expressions, DeepNestingEndsWithNothing) {
    MapScope scope;
    std::string text = "[#" + std::string(500, '(') + "1" + std::string(500, ')') + "#]";
    EXPECT_EQ(expandExpressions(text, scope), "");
}

TEST(TemplateJson, ParsesStrictJsonAndWritesAscii) {
    JsonValue v;
    std::string error;
    ASSERT_TRUE(parseJson(R"({"a": [1, -2.5e1, true, null], "名": "x\"\u5de5\ud83d\ude00"})", v, error)) << error;
    EXPECT_EQ(v["a"].items()[1].asNumber(), -25.0);
    EXPECT_EQ(v["名"].asString(), "x\"工😀");
    // Characters beyond ASCII must leave as escapes, and a second round trip must reproduce the
    // same text.
    const std::string written = writeJson(v);
    for (unsigned char c : written) EXPECT_LT(c, 0x80);
    JsonValue again;
    ASSERT_TRUE(parseJson(written, again, error)) << error;
    EXPECT_EQ(writeJson(again), written);
}

TEST(TemplateJson, RefusesWhatIsNotJson) {
    for (const char* bad : {"", "{", "{\"a\" 1}", "[1,]", "01x", "\"\\x\"", "{\"a\":1} x", "\"\x01\"", "\"\\ud800\"",
                            "nul", "[1.]"}) {
        SCOPED_TRACE(bad);
        JsonValue v;
        std::string error;
        EXPECT_FALSE(parseJson(bad, v, error));
        EXPECT_FALSE(error.empty());
    }
    // Well-formed, but 40 levels are deeper than the default limits allow.
    JsonValue v;
    std::string error;
    EXPECT_FALSE(parseJson(std::string(40, '[') + std::string(40, ']'), v, error));
    // Valid JSON again, six bytes against a limit of four.
    JsonLimits small;
    small.maxBytes = 4;
    EXPECT_FALSE(parseJson("[1, 2]", v, error, small));
}

}  // namespace
}  // namespace report
