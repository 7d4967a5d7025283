#include <clocale>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/Expression.h"
#include "model/FormulaEvaluator.h"

namespace lumo {
namespace {

constexpr double kFailed = Expression::kFailedValue;

struct Var {
    const char* name;
    double value;
};

struct Case {
    const char* formula;
    std::vector<Var> variables;
    double value;
    int status;
    int flag;
    const char* message;
};

// 東 and 區 end in the bytes of "|" and "^" in GBK, 園 and 沒 in those of "@" and "]":
// in memory (UTF-8) they are plain name characters like any other.
const Case kCases[] = {
    // Priorities and the order of reduction.
    {"a+b*c", {{"a", 1}, {"b", 2}, {"c", 3}}, 7, 0, 0, "Good!"},
    {"a-b-c", {{"a", 1}, {"b", 2}, {"c", 3}}, -4, 0, 0, "Good!"},
    {"1+2*3^2", {}, 19, 0, 0, "Good!"},
    {"(1+2)*3", {}, 9, 0, 0, "Good!"},
    {"2^3^2", {}, 64, 0, 0, "Good!"},
    {"-2^2", {}, -4, 0, 0, "Good!"},
    {"(-2)^2", {}, 4, 0, 0, "Good!"},
    {"-a", {{"a", 3}}, -3, 0, 0, "Good!"},
    {"+a", {{"a", 3}}, 3, 0, 0, "Good!"},
    {"1<2&&3>2", {}, 1, 0, 0, "Good!"},
    {"1||0&&0", {}, 0, 0, 0, "Good!"},
    {"0.5&&1", {}, 0, 0, 0, "Good!"},
    {"a>=b", {{"a", 2}, {"b", 2}}, 1, 0, 0, "Good!"},
    {"a<=b", {{"a", 3}, {"b", 2}}, 0, 0, 0, "Good!"},
    {"a!=b", {{"a", 2}, {"b", 2}}, 0, 0, 0, "Good!"},
    {"a=b", {{"a", 2}, {"b", 2}}, 1, 0, 0, "Good!"},
    {"a<b", {{"a", 1}, {"b", 2}}, 1, 0, 0, "Good!"},
    // Every intermediate and every variable passes through six decimals.
    {"1/3*3", {}, 0.999999, 0, 0, "Good!"},
    {"X", {{"X", 1.23456789}}, 1.234568, 0, 0, "Good!"},
    {"1.23456789", {}, 1.23456789, 0, 0, "Good!"},
    {".5+5.", {}, 5.5, 0, 0, "Good!"},
    {"atan(1)*4", {}, 3.141592, 0, 0, "Good!"},
    {"1/(0.0000004+0)", {}, kFailed, 9, 1, "Divisor is zero!"},
    // A zero result is +0 (checked for every zero of the table): signs and products of a zero,
    // an intermediate that rounds to "-0.000000".
    {"0*(-1)", {}, 0, 0, 0, "Good!"},
    {"-0", {}, 0, 0, 0, "Good!"},
    {"-0.0000001", {}, 0, 0, 0, "Good!"},
    {"-a", {{"a", 0.0000004}}, 0, 0, 0, "Good!"},
    {"(0-0.0000002)*5", {}, 0, 0, 0, "Good!"},
    {"sin(-(0))", {}, 0, 0, 0, "Good!"},
    // Functions.
    {"sqrt(16)", {}, 4, 0, 0, "Good!"},
    {"log(1)", {}, 0, 0, 0, "Good!"},
    {"sin(0)+cos(0)", {}, 1, 0, 0, "Good!"},
    {"tan(0.5)", {}, 0.546302, 0, 0, "Good!"},
    {"cot(1)", {}, 0.642093, 0, 0, "Good!"},
    {"asin(1)*2", {}, 3.141592, 0, 0, "Good!"},
    {"cost", {{"t", 0}}, 1, 0, 0, "Good!"},
    {"sqrt(-4)", {}, kFailed, 5, 1, "Negative has no square root!"},
    {"log(0)+1", {}, 10000000, 4, 1, "log function exception. Argument domain error."},
    {"cot(0)", {}, kFailed, 7, 1, "Cotangent fonction exception!"},
    {"asin(2)", {}, kFailed, 1, 1, "arcsine function exception.Argument domain error."},
    {"acos(2)", {}, kFailed, 1, 1, "arccosine function exception.Argument domain error."},
    {"(0-8)^0.5", {}, kFailed, 1, 1, "power function exception.Argument domain error."},
    {"0^(0-1)", {}, kFailed, 2, 1, "power function exception.Argument singularity."},
    {"10^400", {}, kFailed, 3, 1, "power function exception.Overflow range error."},
    {"10^(0-400)", {}, 0, 4, 1, "power function exception.Underflow range error."},
    {"10^200*10^200", {}, kFailed, 3, 1, "Overflow range error."},
    // Division by a near-zero; a failure does not stop the reduction, the last one stays.
    {"5/0", {}, kFailed, 9, 1, "Divisor is zero!"},
    {"1/0.0000001", {}, kFailed, 9, 1, "Divisor is zero!"},
    {"1/0.000001", {}, 1000000, 0, 0, "Good!"},
    {"log(0)+5/0", {}, 19999998, 9, 1, "Divisor is zero!"},
    // Operators without operands.
    {"2*-3", {}, kFailed, 12, 1, "Oprand less!"},
    {"a>-1", {{"a", 1}}, kFailed, 12, 1, "Oprand less!"},
    {"tan()", {}, kFailed, 12, 1, "Oprand is less!"},
    {"2(3)", {}, kFailed, 12, 1, "Oprand is less or more!"},
    {"", {}, kFailed, 12, 1, "Oprand is less or more!"},
    {"()", {}, kFailed, 12, 1, "Oprand is less or more!"},
    // Refused characters, brackets and operand texts.
    {"a b", {{"a", 1}, {"b", 2}}, kFailed, -2, 1, "The 2th character,\" \" is invalidated!"},
    {"(a", {{"a", 1}}, kFailed, 2, 1, "There are some more left brackets!"},
    {"a)", {{"a", 1}}, kFailed, 1, 1, "There are some more right brackets!"},
    {")a(", {{"a", 1}}, kFailed, 1, 1, "There are some more right brackets!"},
    {"12a", {}, kFailed, 11, 1, "Variant cann't start with digital (1 in expression)!"},
    {"b+12a", {{"b", 1}}, kFailed, 11, 1, "Variant cann't start with digital (3 in expression)!"},
    {"a.b.c", {}, kFailed, 11, 1, "There are more than one point continuously!"},
    {"1.2.3", {}, kFailed, 11, 1, "There are more than one point continuously!"},
    // Variables without a value; upper-case function names are names.
    {"unknown+1", {}, kFailed, 20, 1, "存在没有付值的变量"},
    {"COS(0)", {}, kFailed, 20, 1, "存在没有付值的变量"},
    {"COS(0)", {{"COS", 1}}, kFailed, 12, 1, "Oprand is less or more!"},
    // Chinese variable names.
    {"甲.设备费*2", {{"甲.设备费", 5}}, 10, 0, 0, "Good!"},
    {"東區*3", {{"東區", 2}}, 6, 0, 0, "Good!"},
    {"園+沒", {{"園", 1}, {"沒", 2}}, 3, 0, 0, "Good!"},
    {"设 备", {}, kFailed, -2, 1, "The 2th character,\" \" is invalidated!"},
    {"乙.安装", {}, kFailed, 20, 1, "存在没有付值的变量"},
};

void checkTable() {
    for (const Case& c : kCases) {
        Expression e;
        for (const Var& v : c.variables) e.SetVariable(v.name, v.value);
        e.SetExpression(c.formula);
        const double value = e.Evaluate();
        SCOPED_TRACE(c.formula);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(e.GetStatus(), c.status);
        EXPECT_EQ(e.GetErrorFlag(), c.flag);
        EXPECT_EQ(e.GetMessage(), c.message);
        if (c.value == 0) {
            EXPECT_FALSE(std::signbit(value)) << "-0 would show as -0.00";
        }
    }
}

TEST(ExpressionTest, EvaluatesTheTable) { checkTable(); }

// The process locale (Qt sets it from the environment) must not change a result.
TEST(ExpressionTest, EvaluatesTheTableUnderAGermanLocale) {
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de_DE"))
        GTEST_SKIP() << "no German locale on this machine";
    checkTable();
    std::setlocale(LC_ALL, "C");
}

TEST(ExpressionTest, RefusesEachReservedCharacter) {
    for (char c : std::string(";':[]{}\\,\"%$@#`~? ")) {
        Expression e(std::string("a") + c + "b");
        EXPECT_EQ(e.Evaluate(), kFailed) << c;
        EXPECT_EQ(e.GetStatus(), -2) << c;
        EXPECT_EQ(e.GetMessage(), std::string("The 2th character,\"") + c + "\" is invalidated!");
    }
    for (char c : std::string("!&|_\t"))  // not refused: part of a name
        EXPECT_EQ(Expression(std::string("a") + c + "b").GetStatus(), 0) << c;
}

TEST(ExpressionTest, FailedFormulaIsNotEvaluatedAgainUntilItIsSetAgain) {
    Expression e("a+1");
    EXPECT_EQ(e.GetMessage(), "Good");
    EXPECT_EQ(e.Evaluate(), kFailed);
    EXPECT_EQ(e.GetStatus(), Expression::kUnassignedVariable);
    e.SetVariable("a", 1);
    EXPECT_EQ(e.Evaluate(), kFailed);  // at once, the status stays
    EXPECT_EQ(e.GetStatus(), Expression::kUnassignedVariable);
    e.SetExpression("a+1");
    EXPECT_EQ(e.GetMessage(), "Good!");
    EXPECT_EQ(e.Evaluate(), 2);
    EXPECT_EQ(e.GetErrorFlag(), 0);

    Expression bad("a b");
    EXPECT_EQ(bad.Evaluate(), kFailed);
    EXPECT_EQ(bad.GetStatus(), -2);
}

// A calculation run sets each item's results once and evaluates later formulas with them.
TEST(ExpressionTest, VariablesOutliveTheFormula) {
    Expression e;
    e.SetVariable(2.0, "x");
    e.SetExpression("x*10");
    EXPECT_EQ(e.Evaluate(), 20);
    e.SetVariable("x", 3);
    EXPECT_EQ(e.Evaluate(), 30);  // a good formula is evaluated again with the new value
    e.SetExpression("X+x");       // names are case-sensitive: X is another variable
    EXPECT_EQ(e.Evaluate(), kFailed);
    EXPECT_EQ(e.GetStatus(), Expression::kUnassignedVariable);
    e.SetVariable("X", 1);
    e.SetExpression("X+x");
    EXPECT_EQ(e.Evaluate(), 4);
}

// A calculation run compiles every formula first and then gives values only to the
// variables some formula names.
TEST(ExpressionTest, SetsOnlyTheVariablesAFormulaNamedOrThatWereSet) {
    Expression e("a+b");
    EXPECT_TRUE(e.SetKnownVariable("a", 1));
    EXPECT_FALSE(e.SetKnownVariable("c", 5));  // no formula names c: nothing is kept
    e.SetVariable("b", 2);
    EXPECT_EQ(e.Evaluate(), 3);
    e.SetExpression("c+a");
    EXPECT_EQ(e.Evaluate(), kFailed);
    EXPECT_EQ(e.GetStatus(), Expression::kUnassignedVariable);
    EXPECT_EQ(e.GetUnassignedVariables(), std::vector<std::string>{"c"});
    EXPECT_TRUE(e.SetKnownVariable("c", 5.0000004));  // the formula now names it; "%f" keeps six decimals
    e.SetExpression("c+a");
    EXPECT_EQ(e.Evaluate(), 6);
    EXPECT_TRUE(e.SetKnownVariable("b", 7));  // a variable set before stays known
    e.SetExpression("a+b");
    EXPECT_EQ(e.Evaluate(), 8);
}

TEST(ExpressionTest, FindsEachOfManyVariables) {
    Expression e;
    for (int i = 0; i < 20000; ++i) e.SetVariable("项目" + std::to_string(i) + ".安装", i);
    e.SetVariable("项目0.安装", 7);  // replaces, does not add
    e.SetExpression("项目19999.安装-项目0.安装+项目123.安装");
    EXPECT_EQ(e.Evaluate(), 19999 - 7 + 123);
}

// Each evaluation sees only the math errors of its own checked calls: an unchecked failure
// elsewhere (a sine of a value beyond a double, a fee formula's square root of a negative
// number) cannot fail a later, correct power.
TEST(ExpressionTest, EarlierMathErrorsDoNotFailALaterFormula) {
    Expression sine("sin(1" + std::string(400, '0') + ")");
    sine.Evaluate();

    CFormulaEvaluator fee;
    fee.SetFormula("SQR(-4)");
    fee.Evaluate();
    EXPECT_EQ(fee.GetErrorFlag(), 1);

    Expression power("2^3");
    EXPECT_EQ(power.Evaluate(), 8);
    EXPECT_EQ(power.GetStatus(), 0);
    EXPECT_EQ(power.GetErrorFlag(), 0);
}

TEST(ExpressionTest, LiteralBeyondADoubleFails) {
    Expression e("1" + std::string(400, '0'));
    EXPECT_EQ(e.Evaluate(), kFailed);
    EXPECT_EQ(e.GetStatus(), 3);
}

// Long and deeply nested formulas, each `open` repeated `count` times, then `head`, then
// `close` repeated `count` times, then `tail`. The reference is the evaluator itself on the
// short forms: `head` alone, then `count` times `open` v `close` with v the value so far,
// then v `tail`. A variable passes through six decimals as an intermediate does, so the
// fold gives what the long form gives, at every step. `value` is what the evaluator gave
// for the long form before its reduction was made linear (it took minutes then).
struct LongCase {
    const char* what;
    const char* open;
    const char* head;
    const char* close;
    int count;
    const char* tail;
    double value;
};

const LongCase kLongCases[] = {
    {"a sum of 100,001 terms", "", "x", "+x/3", 100000, "", 36667.8},
    {"four operators of three priorities, 50,000 times", "", "x", "+2*x-x/7^2", 50000, "", 108878.65},
    {"100,000 nested calls", "sin(", "x", ")", 100000, "", 0.014422},
    {"100,000 nested brackets", "(", "x", "+1)*0.5", 100000, "", 1.000001},
    {"100,001 nested signs", "-(", "x", ")", 100001, "", -1.1},
    {"50,000 conditions", "", "x>1", "&&x||0", 50000, "", 1},
    {"a division by zero at the end", "", "x", "+x/3", 100000, "+x/0", 10036666.8},
    {"an operand missing at the end", "", "x", "+x/3", 100000, "*", kFailed},
};

struct Outcome {
    double value;
    int status;
    std::string message;
};

Outcome evaluate(Expression& e, const std::string& formula) {
    e.SetExpression(formula);
    const double value = e.Evaluate();
    return {value, e.GetStatus(), e.GetMessage()};
}

TEST(ExpressionTest, LongAndDeepFormulasGiveWhatTheirShortFormsGive) {
    for (const LongCase& c : kLongCases) {
        SCOPED_TRACE(c.what);
        std::string formula;
        for (int i = 0; i < c.count; ++i) formula += c.open;
        formula += c.head;
        for (int i = 0; i < c.count; ++i) formula += c.close;
        formula += c.tail;
        Expression e;
        e.SetVariable("x", 1.1);
        const Outcome got = evaluate(e, formula);

        Expression shortForm;
        shortForm.SetVariable("x", 1.1);
        Outcome want = evaluate(shortForm, c.head);
        const std::string step = std::string(c.open) + "v" + c.close;
        for (int i = 0; i < c.count; ++i) {
            shortForm.SetVariable("v", want.value);
            want = evaluate(shortForm, step);
        }
        if (*c.tail) {
            shortForm.SetVariable("v", want.value);
            want = evaluate(shortForm, std::string("v") + c.tail);
        }
        EXPECT_EQ(got.value, want.value);
        EXPECT_EQ(got.value, c.value);
        EXPECT_EQ(got.status, want.status);
        EXPECT_EQ(got.message, want.message);
    }
}

// No budget holds a formula of 16 MB; one that long is a formula error, not a long wait.
TEST(ExpressionTest, RefusesAFormulaLongerThanAnyBudgetHolds) {
    Expression e(std::string(Expression::kMaxLength + 1, '1'));
    EXPECT_EQ(e.Evaluate(), kFailed);
    EXPECT_EQ(e.GetStatus(), Expression::kTooLong);
    EXPECT_EQ(e.GetErrorFlag(), 1);
    EXPECT_EQ(e.GetMessage(), "公式太长，超过 16777216 个字节，请把它拆成几个公式");
}

// What a formula that failed with status 20 waits for: each name without a value once, in
// the order the formula names them.
TEST(ExpressionTest, ListsTheVariablesWithoutValue) {
    Expression e;
    e.SetVariable("b", 2);
    e.SetExpression("甲.安装+b*c-甲.安装/c+2");
    EXPECT_EQ(e.GetUnassignedVariables(), (std::vector<std::string>{"甲.安装", "c"}));
    e.SetVariable("c", 1);
    EXPECT_TRUE(e.GetUnassignedVariables() == std::vector<std::string>{"甲.安装"});
    e.SetExpression("a b");  // does not compile: no operands
    EXPECT_TRUE(e.GetUnassignedVariables().empty());

    // 100,000 names, the first named twice.
    std::string formula = "n0";
    for (int i = 1; i < 100000; ++i) formula += "+n" + std::to_string(i);
    e.SetExpression(formula + "+n0");
    const std::vector<std::string> names = e.GetUnassignedVariables();
    ASSERT_EQ(names.size(), 100000u);
    EXPECT_EQ(names[0], "n0");
    EXPECT_EQ(names[99999], "n99999");
}

}  // namespace
}  // namespace lumo
