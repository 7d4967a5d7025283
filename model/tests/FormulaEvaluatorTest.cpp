/*
 * Feeds formulas and variables to CFormulaEvaluator and checks the value and error flag that come
 * back. The table runs row by row through checkTable, once under the current locale and once under
 * a German one, whose decimal comma must not change how 0.5 is read. The other tests cover nesting
 * depth, variable names and formulas evaluated in turn on one evaluator. Evaluate has to run
 * before the flag, the result or the upper-cased formula is read.
 */
#include <clocale>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/FormulaEvaluator.h"

namespace lumo {
namespace {

struct Var {
    const char* name;
    double value;
};

// The value is compared exactly, so 2^0.5 is expected as exp(log(2) * 0.5): sqrt(2) could differ
// in the last bit.
struct Case {
    const char* formula;
    std::vector<Var> variables;
    double value;  // 0.0 where the formula fails
    int flag;
};

constexpr int kFails = 1;

// Some rows tell two readings apart. 2^3^2 is 2^9 = 512, not 8^2 = 64, so powers group from the
// right; 17 MOD 7 MOD 2 is 3 MOD 2 = 1, so MOD groups from the left. 7 MOD 3*2 is (7 MOD 3)*2 = 2,
// where 7 MOD 6 would give 1. Halves round downwards, 2.5 to 2 and -2.5 to -3, and MOD's operands
// follow: 7.5 MOD 4 is 7 MOD 4 = 3, while 7 MOD 0.5 has a divisor of 0 and fails.
const Case kCases[] = {
    // Priorities, associativity and the unary minus.
    {"2+3*4", {}, 14, 0},
    {"1-2-3", {}, -4, 0},
    {"8/2/2", {}, 2, 0},
    {"(1+2)*3", {}, 9, 0},
    {" 2 + 3 ", {}, 5, 0},
    {"2^3^2", {}, 512, 0},
    {"-2^2", {}, 0, kFails},
    {"2^-2", {}, 0.25, 0},
    {"2*-3", {}, -6, 0},
    {"3--2", {}, 5, 0},
    {"-(2+1)", {}, -3, 0},
    {"--2", {}, 0, kFails},
    // A zero result is +0, whatever its sign would be.
    {"-0", {}, 0, 0},
    {"0*-1", {}, 0, 0},
    {"-X*0", {{"X", 3}}, 0, 0},
    {"0/-4", {}, 0, 0},
    {"SIN(-0)", {}, 0, 0},
    {"-(1-1)", {}, 0, 0},
    // MOD: rounded operands, the remainder takes the sign of the left one.
    {"7 MOD 3", {}, 1, 0},
    {"-7 MOD 3", {}, -1, 0},
    {"7 MOD -3", {}, 1, 0},
    {"-7 MOD -3", {}, -1, 0},
    {"-6 MOD 3", {}, 0, 0},
    {"7.5 MOD 4", {}, 3, 0},
    {"7.6 MOD 4", {}, 0, 0},
    {"7 MOD 0.6", {}, 0, 0},
    {"7 MOD 0.5", {}, 0, kFails},
    {"7 MOD 0.3", {}, 0, kFails},
    {"7 MOD 0.0000001", {}, 0, kFails},
    {"2*7 MOD 3", {}, 0, kFails},
    {"7 MOD 3*2", {}, 2, 0},
    {"17 MOD 7 MOD 2", {}, 1, 0},
    // ROUND and TRUNC, their halves and bounds.
    {"ROUND(2.5)", {}, 2, 0},
    {"ROUND(2.6)", {}, 3, 0},
    {"ROUND(3)", {}, 3, 0},
    {"ROUND(-2.5)", {}, -3, 0},
    {"ROUND(-2.4)", {}, -2, 0},
    {"ROUND(1E9)", {}, 1e9, 0},
    {"ROUND(1000000001)", {}, 0, kFails},
    {"ROUND(-1000000001)", {}, 0, kFails},
    {"TRUNC(-2.7)", {}, -2, 0},
    {"TRUNC(2.7)", {}, 2, 0},
    {"TRUNC(-0.5)", {}, 0, 0},
    {"TRUNC(1000000001)", {}, 0, kFails},
    {"TRUNC(2^3)", {}, 8, 0},
    // The other functions and their bounds.
    {"NOT(0.0005)", {}, 1, 0},
    {"NOT(-0.0005)", {}, 1, 0},
    {"NOT(0.001)", {}, 0, 0},
    {"BOOL(0.0005)", {}, 0, 0},
    {"BOOL(-0.001)", {}, 1, 0},
    {"SGN(-4)", {}, 0, 0},
    {"SGN(0)", {}, 0, 0},
    {"SGN(4)", {}, 1, 0},
    {"ABS(-3)", {}, 3, 0},
    {"ATAN(1)", {}, std::atan(1.0), 0},
    {"COS(0)+SIN(0)", {}, 1, 0},
    {"COS(9E18)", {}, std::cos(9e18), 0},
    {"COS(1E19)", {}, 0, kFails},
    {"SIN(-1E19)", {}, 0, kFails},
    {"EXP(1)", {}, std::exp(1.0), 0},
    {"EXP(11356)", {}, 0, kFails},
    {"EXP(11357)", {}, 0, kFails},
    {"EXP(-11356)", {}, 0, 0},
    {"EXP(-11357)", {}, 0, kFails},
    {"LN(1)", {}, 0, 0},
    {"LN(0)", {}, 0, kFails},
    {"LN(-1)", {}, 0, kFails},
    {"SQRT(9)", {}, 3, 0},
    {"SQRT(0)", {}, 0, 0},
    {"SQRT(-1)", {}, 0, kFails},
    {"SQR(16)", {}, 4, 0},
    {"SQR(1E246)", {}, 1e123, 0},
    {"SQR(-4)", {}, 0, kFails},
    {"SQR(1E247)", {}, 0, kFails},
    // Powers.
    {"2^3", {}, 8, 0},
    {"2^0.5", {}, std::exp(std::log(2.0) * 0.5), 0},
    {"0^0", {}, 1, 0},
    {"0^2", {}, 0, 0},
    {"0^0.001", {}, 0, 0},
    {"0^-1", {}, 0, kFails},
    {"0^-0.0001", {}, 0, kFails},
    {"(-2)^2", {}, 0, kFails},
    {"0.5^2000", {}, 0, 0},
    {"10^400", {}, 0, kFails},
    {"2^20000", {}, 0, kFails},
    // Division by a near-zero and values beyond a double.
    {"1/0.000001", {}, 1e6, 0},
    {"1/0.0000009", {}, 0, kFails},
    {"1/0", {}, 0, kFails},
    {"1E300*1E300", {}, 0, kFails},
    {"1E9999", {}, 0, kFails},
    // Numbers.
    {"1.5E+2", {}, 150, 0},
    {"1.5E-2", {}, 0.015, 0},
    {"2*.5", {}, 1, 0},
    {".25+1", {}, 1.25, 0},
    {"1.2.3", {}, 0, kFails},
    {".", {}, 0, kFails},
    // Names: the formula is upper-cased, functions are whole identifiers.
    {"sqrt(9)", {}, 3, 0},
    {"DERG+1", {{"derg", 5}}, 6, 0},
    {"(derg*0.5)*0.10000", {{"DERG", 1000}}, 50, 0},
    {"SQRT2", {{"SQRT2", 5}}, 5, 0},
    {"a_1+B2", {{"A_1", 1}, {"b2", 2}}, 3, 0},
    {"X+1", {}, 0, kFails},
    {"_A", {{"_A", 1}}, 0, kFails},
    {"甲+1", {{"甲", 1}}, 0, kFails},
    {"A$", {{"A", 1}}, 0, kFails},
    // Malformed formulas.
    {"(1+2", {}, 0, kFails},
    {"1+2)", {}, 0, kFails},
    {"", {}, 0, kFails},
    {"   ", {}, 0, kFails},
    {"!", {}, 0, kFails},
    {"1+!", {}, 0, kFails},
    {"2 3", {}, 0, kFails},
    {"1+", {}, 0, kFails},
    {"SIN 0", {}, 0, kFails},
    {"MOD 3", {}, 0, kFails},
};

void checkTable() {
    for (const Case& c : kCases) {
        // A new evaluator for each row: variables outlive a formula, so the X of an earlier row
        // would let "X+1" succeed where it has to fail.
        CFormulaEvaluator f;
        for (const Var& v : c.variables) f.SetVariable(v.value, v.name);
        f.SetFormula(c.formula);
        const double value = f.Evaluate();
        SCOPED_TRACE(c.formula);
        EXPECT_EQ(f.GetErrorFlag(), c.flag);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(f.GetResult(), c.value);
        // -0.0 == 0.0 holds, so the comparisons above cannot see the sign; failing rows are
        // checked here too.
        if (c.value == 0) {
            EXPECT_FALSE(std::signbit(value)) << "-0 would show as -0.000";
        }
    }
}

TEST(FormulaEvaluatorTest, EvaluatesTheTable) { checkTable(); }

TEST(FormulaEvaluatorTest, EvaluatesTheTableUnderAGermanLocale) {
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de_DE"))
        GTEST_SKIP() << "no German locale on this machine";
    checkTable();
    // The locale belongs to the whole process, so it is put back for the tests that run after this
    // one.
    std::setlocale(LC_ALL, "C");
}

// The parse stack holds 100 entries: 97 nested parentheses fit, 98 do not.
TEST(FormulaEvaluatorTest, DeepNestingFailsBeyondTheStack) {
    for (int depth : {97, 98}) {
        CFormulaEvaluator f;
        f.SetFormula(std::string(depth, '(') + "1" + std::string(depth, ')'));
        f.Evaluate();
        EXPECT_EQ(f.GetErrorFlag(), depth == 97 ? 0 : 1) << depth;
        EXPECT_EQ(f.GetResult(), depth == 97 ? 1 : 0) << depth;
    }
}

// One evaluator serves the whole test, as variables have to survive each change of formula.
TEST(FormulaEvaluatorTest, VariablesIgnoreCaseAndAccumulate) {
    CFormulaEvaluator f;
    double value = 0;
    EXPECT_FALSE(f.GetVariable("DERG", value));
    f.SetVariable(1, "Derg");
    f.SetVariable(2, "DERG");  // the same variable
    ASSERT_TRUE(f.GetVariable("derg", value));
    EXPECT_EQ(value, 2);
    EXPECT_FALSE(f.GetVariable("DECL", value));

    // Fee formulas are evaluated in turn, each one's amount published for the next.
    f.SetFormula("(derg*0.5)*0.10000");
    f.Evaluate();
    EXPECT_EQ(f.GetFormula(), "(DERG*0.5)*0.10000");
    // With DERG at 2 the first formula gives 2*0.5*0.1 = 0.1; published as F1, it makes the next
    // one 0.1 + 2 = 2.1.
    f.SetVariable(f.GetResult(), "F1");
    f.SetFormula("F1+DERG");
    EXPECT_DOUBLE_EQ(f.Evaluate(), 2.1);
    // F2 was never set: the failure must also clear the 2.1 left by the formula before.
    f.SetFormula("F2");
    f.Evaluate();
    EXPECT_EQ(f.GetErrorFlag(), 1);
    EXPECT_EQ(f.GetResult(), 0);
}

// Names longer than 31 bytes are kept whole: two long fee codes that share their first 31
// bytes stay two variables.
TEST(FormulaEvaluatorTest, LongNamesAreKeptWhole) {
    const std::string stem(31, 'A');
    CFormulaEvaluator f;
    f.SetVariable(1, stem + "X");
    f.SetVariable(2, stem + "Y");
    // 1*10 + 2 = 12. Were names cut at 31 bytes, the second value would replace the first and the
    // result would be 2*10 + 2 = 22.
    f.SetFormula(stem + "X*10+" + stem + "Y");
    EXPECT_EQ(f.Evaluate(), 12);
    EXPECT_EQ(f.GetErrorFlag(), 0);
}

TEST(FormulaEvaluatorTest, FindsEachOfManyVariables) {
    CFormulaEvaluator f;
    for (int i = 0; i < 20000; ++i) f.SetVariable(i, "V" + std::to_string(i));
    f.SetVariable(7, "v0");  // replaces, does not add
    f.SetFormula("v19999-V0+v123");
    // 20115 in all; if the second setting of V0 were appended and the first one found, V0 would
    // still be 0 and the result 20122.
    EXPECT_EQ(f.Evaluate(), 19999 - 7 + 123);
}

}  // namespace
}  // namespace lumo
