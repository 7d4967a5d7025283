// Both evaluators compile each distinct formula once and evaluate the compiled form again
// and again; the evaluators as they were (parsing at every evaluation, intermediates through
// "%f" text) are kept beside the tests as the reference. Every outcome must be the
// reference's, bit for bit: the value, the status, the message and the error flag, on a
// table of formulas and on random formulas, in sessions that change variables and formulas
// between evaluations as a calculation run does.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/Expression.h"
#include "model/FormulaEvaluator.h"
#include "model/Numbers.h"
#include "model/Text.h"
#include "model/tests/InterpretedEvaluators.h"

namespace lumo {
namespace {

using testing::InterpretedExpression;
using testing::InterpretedFormulaEvaluator;

// Compares representations, not values: -0.0 and 0.0 count as different, though == calls them
// equal, and two NaNs of the same pattern count as the same, though == calls them unequal. The
// outcomes here need both, since the inputs include signed zeros and NaN.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The suffix tells -0.0 from 0.0, or one NaN from another of the opposite sign, whatever the text
// of the number itself shows; otherwise a failed bit comparison could print two equal texts.
std::string show(double v) { return formatShortest(v) + (std::signbit(v) ? " (negative)" : ""); }

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Values that reach the edges: zeros of both signs, exact halves at six decimals
// (0.0078125 is 1/128) and their neighbours, near-zero divisors, the bounds of ROUND, EXP
// and SQR, values whose squares overflow, and values that are not finite.
const double kValues[] = {
    0.0, -0.0, 1, -1, 2, 2.5, -2.5, 3, 7, 0.5, -0.5, 0.0078125, -0.0078125, std::nextafter(0.0078125, 1.0),
    0.0000004, -0.0000005, 0.000001, 0.0000009, 1e-7, 1.23456789, 1234567.891, 1e9, 1e9 + 1, 11356, 11357,
    1e246, 1e247, 1e200, -1e200, 9e18, 1e19, 0.1, 0.3, 1.0 / 3, 4503599627.5, kInf, -kInf, kNaN,
};

// Mostly ordinary amounts, so that most random formulas compute; often an edge value.
double pickValue(std::mt19937& random) {
    // Of eight picks, 0 to 3 give a positive amount, 4 a negative one and 5 to 7 an entry of
    // kValues, so three in eight values are edge cases. The engine's sequence is fixed by its
    // seed, but the standard leaves the distributions' algorithm open, so another library may draw
    // other amounts.
    const unsigned pick = random() % 8;
    if (pick < 4) return std::uniform_real_distribution<double>(0.001, 1000)(random);
    if (pick == 4) return std::uniform_real_distribution<double>(-1000, 0)(random);
    return kValues[random() % std::size(kValues)];
}

// ---------------------------------------------------------------- the fee evaluator

// Names as formulas write them; the variables are set under other cases.
const char* const kFeeNames[] = {"A", "b", "DERG", "Dxrg", "X_1", "SQRT2", "MODX", "E1", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAX"};

// Sound, failing and malformed formulas stand side by side, because the error flag has to agree as
// well as the value. Some names in them are given values only by chance and others not at all, so
// the same text can compute for one item and fail for another.
const char* const kFeeFormulas[] = {
    "DERG+DXRG", "(DERG+DXRG)*1.00000", "RGF+CLF+JXF+ZCF", "ZJF+JJF-ZCF", "(ZJF+JJF+LR+NJC)*0.09000",
    "2+3*4", "1-2-3", "8/2/2", "2^3^2", "-2^2", "2^-2", "2*-3", "3--2", "--2", "-0", "0*-1", "-X_1*0",
    "7 MOD 3", "-7 MOD -3", "7.5 MOD 4", "7 MOD 0.5", "2*7 MOD 3", "7 MOD 3*2", "17 MOD 7 MOD 2",
    "ROUND(2.5)", "ROUND(-2.5)", "ROUND(1E9)", "ROUND(1000000001)", "TRUNC(-2.7)", "TRUNC(2^3)",
    "NOT(0.0005)", "BOOL(-0.001)", "SGN(A)", "ABS(-3)", "ATAN(1)", "COS(9E18)", "COS(1E19)", "EXP(11356)",
    "EXP(-11356)", "EXP(-11357)", "LN(0)", "LN(A)", "SQRT(-1)", "SQR(1E246)", "SQR(1E247)", "0^0", "0^-1",
    "0.5^2000", "10^400", "2^20000", "1/0.0000009", "1/A", "1E300*1E300", "1E9999", "1.5E+2", "2*.5", ".",
    "1.2.3", "sqrt(9)", "derg+1", "SQRT2*2", "modx+1", "a_1+B2", "_A", "甲+1", "A$", "(1+2", "1+2)", "",
    "   ", "!", "1+!", "2 3", "1+", "SIN 0", "MOD 3", "A^B", "A/B", "A MOD B", "E1+1E1", "1E+", "1E",
    "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAX*2", "LN(EXP(A))", "(((((A)))))", "-(A+B)*-(A-B)",
};

// Drives the reference and the compiled evaluator in step. Variables and formulas must go through
// set and check, which hand the same input to both; setting something on one side alone would make
// later comparisons meaningless. The cache belongs to the caller, so several pairs can evaluate
// the same compiled formulas.
struct FeePair {
    InterpretedFormulaEvaluator reference;
    CFormulaEvaluator compiled;
    explicit FeePair(FormulaCache& cache) : compiled(cache) {}

    void set(double value, const std::string& name) {
        reference.SetVariable(value, name);
        compiled.SetVariable(value, name);
    }
    // The stored formula text is compared once before evaluating and once after, so a difference
    // made by setting it shows apart from one made by Evaluate. GetResult is compared besides the
    // returned value because callers can read the outcome either way.
    void check(const std::string& formula) {
        reference.SetFormula(formula);
        compiled.SetFormula(formula);
        EXPECT_EQ(compiled.GetFormula(), reference.GetFormula());
        const double want = reference.Evaluate();
        const double got = compiled.Evaluate();
        SCOPED_TRACE("formula \"" + formula + "\"");
        EXPECT_TRUE(sameBits(got, want)) << show(got) << " instead of " << show(want);
        EXPECT_TRUE(sameBits(compiled.GetResult(), reference.GetResult()));
        EXPECT_EQ(compiled.GetErrorFlag(), reference.GetErrorFlag());
        EXPECT_EQ(compiled.GetFormula(), reference.GetFormula());
    }
};

TEST(CompiledFormulasTest, FeeFormulasOfTheTableGiveWhatParsingGives) {
    std::mt19937 random(7);
    FormulaCache cache;  // shared by the items of a run, each with variables of its own
    // Each round builds a new pair on the old cache, so from the second round on the formulas meet
    // variables other than those they were first compiled with. A name is skipped one time in
    // four, which brings undefined variables into play, and even rounds set the names in lower
    // case.
    for (int item = 0; item < 40; ++item) {
        FeePair pair(cache);
        for (const char* name : kFeeNames)
            if (random() % 4 != 0) pair.set(pickValue(random), item % 2 ? name : asciiLower(name));
        for (const char* code : {"RGF", "CLF", "JXF", "ZCF", "ZJF", "JJF", "LR", "NJC", "DXRG"})
            if (random() % 3 != 0) pair.set(pickValue(random), code);
        for (const char* formula : kFeeFormulas) pair.check(formula);
        // A variable defined or changed between two evaluations of one compiled formula.
        pair.set(pickValue(random), "B");
        // "B" and "a" are the opposite case of the table's "b" and "A". If the first loop skipped
        // one of them, this defines it between two evaluations; otherwise it changes its value.
        // The whole table then runs again on the same pair.
        pair.set(pickValue(random), "a");
        for (const char* formula : kFeeFormulas) pair.check(formula);
    }
}

// A random formula of the fee evaluator's grammar, of a few to a few dozen tokens, sometimes
// damaged.
class FeeFormulaMaker {
public:
    explicit FeeFormulaMaker(std::mt19937& random) : random_(random) {}

    std::string make() {
        // The budget, 1 to 12, bounds the whole formula, nested parts included. With 1, the first
        // call of more() brings it to 0 and says no, so the result is a single number or name,
        // perhaps with a minus before it.
        budget_ = 1 + static_cast<int>(random_() % 12);
        std::string f = expression();
        if (chance(4)) damage(f);
        // The + 1 allows the position after the last character, and it keeps the modulus from
        // being zero when damage has erased the only character of a formula.
        if (chance(5)) f.insert(random_() % (f.size() + 1), " ");
        return f;
    }

private:
    bool chance(unsigned inN) { return random_() % inN == 0; }
    // Each call spends one unit, even if the chance tested after it then says no. Once the budget
    // is used up the answer stays false for the rest of the formula, which ends the loops and the
    // recursion.
    bool more() { return --budget_ > 0; }

    std::string expression() {
        // The operands of + may be evaluated in either order, so the draw of the sign and the
        // draws inside term() can swap between compilers. A seed therefore repeats the formulas of
        // one build, not necessarily those of another.
        std::string f = term();
        while (more() && chance(2)) f += (chance(2) ? "+" : "-") + term();
        return f;
    }
    std::string term() {
        std::string f = factor();
        if (more() && chance(8)) f += " MOD " + factor();
        while (more() && chance(3)) f += (chance(2) ? "*" : "/") + factor();
        return f;
    }
    std::string factor() {
        std::string f = chance(6) ? "-" + primary() : primary();
        if (more() && chance(8)) f += "^" + primary();
        return f;
    }
    std::string primary() {
        static const char* const kNumbers[] = {"0", "1", "2", "2.5", ".5", "3.", "0.0000005", "1E3", "1.5E-2",
                                               "1E308", "11356", "1E9", "100", "0.0078125", "0.01"};
        static const char* const kFunctions[] = {"ABS", "ATAN", "COS", "EXP", "LN", "ROUND", "SIN",
                                                 "SQRT", "SQR", "TRUNC", "NOT", "BOOL", "SGN", "sqrt"};
        // With budget left, one pick in six is a number, two are names, two a parenthesised
        // expression and one a function call. With none left only cases 0 and 1 can come up, and
        // neither recurses; this is what makes the generation end.
        switch (more() ? random_() % 6 : random_() % 2) {
        case 0: return kNumbers[random_() % std::size(kNumbers)];
        case 1: case 2: return kFeeNames[random_() % std::size(kFeeNames)];
        case 3: case 4: return "(" + expression() + ")";
        default: return std::string(kFunctions[random_() % std::size(kFunctions)]) + "(" + expression() + ")";
        }
    }
    // Inserts, erases or replaces one byte. A position equal to the length appends when inserting
    // and changes nothing in the other two cases. The alphabet is indexed by bytes, so a single
    // byte of 甲 can land in the formula without the rest of the character.
    void damage(std::string& f) {
        static const std::string kAlphabet = "0123456789.EAbx_+-*/^()! MOD甲";
        const std::size_t at = random_() % (f.size() + 1);
        switch (random_() % 3) {
        case 0: f.insert(at, 1, kAlphabet[random_() % kAlphabet.size()]); break;
        case 1: if (at < f.size()) f.erase(at, 1); break;
        default: if (at < f.size()) f[at] = kAlphabet[random_() % kAlphabet.size()]; break;
        }
    }

    // A reference, not a copy: the formulas and the test's own draws come from one sequence, so an
    // added draw anywhere shifts all that follow.
    std::mt19937& random_;
    int budget_ = 0;
};

TEST(CompiledFormulasTest, RandomFeeFormulasGiveWhatParsingGives) {
    std::mt19937 random(20240611);
    FeeFormulaMaker maker(random);
    std::vector<std::string> formulas;
    // All formulas are made beforehand so that they come up again: 6 items of 1200 steps make 7200
    // checks on 1500 formulas, nearly five for each on average, with variables changing in
    // between.
    for (int i = 0; i < 1500; ++i) formulas.push_back(maker.make());
    FormulaCache cache;
    for (int item = 0; item < 6; ++item) {
        FeePair pair(cache);
        for (const char* name : kFeeNames) pair.set(std::uniform_real_distribution<double>(1, 100)(random), name);
        for (int step = 0; step < 1200; ++step) {
            if (random() % 4 == 0) {
                const std::string name = kFeeNames[random() % std::size(kFeeNames)];
                pair.set(pickValue(random), random() % 2 ? name : asciiLower(name));
            }
            pair.check(formulas[random() % formulas.size()]);
            // Both start at 0, so the bit comparison below reads defined values even if a lookup
            // leaves its output alone. Reading a variable back after the evaluation also shows
            // whether evaluating disturbed it.
            double want = 0, got = 0;
            const std::string name = kFeeNames[random() % std::size(kFeeNames)];
            ASSERT_EQ(pair.compiled.GetVariable(name, got), pair.reference.GetVariable(name, want));
            EXPECT_TRUE(sameBits(got, want));
        }
    }
}

// The nesting bound of the parse stack holds for a compiled formula too.
TEST(CompiledFormulasTest, FeeFormulaNestingBoundIsKept) {
    FormulaCache cache;
    // The depths are consecutive so that the run crosses the bound one level at a time. The bound
    // itself isn't written here: the reference decides which depth fails, and the compiled form
    // must fail at the same one.
    for (int depth : {96, 97, 98, 99}) {
        FeePair pair(cache);
        pair.set(2, "A");
        pair.check(std::string(depth, '(') + "A" + std::string(depth, ')'));
        pair.check(std::string(depth, '-') + "A");
        pair.check("A" + std::string(depth, '^') + "2");
    }
}

// ---------------------------------------------------------------- the budget expression

const char* const kExpressionNames[] = {"a", "b", "x", "t", "甲.安装", "東區", "ab", "c1"};

// The last entry is one formula: its adjacent literals join into a single number some three
// hundred digits long, at the limit of what a double can hold.
const char* const kExpressionFormulas[] = {
    "a+b*c1", "a-b-x", "1+2*3^2", "(1+2)*3", "2^3^2", "-2^2", "(-2)^2", "-a", "+a", "1<2&&3>2", "1||0&&0",
    "0.5&&1", "a&&b", "a||b", "(a+b)&&x", "a>=b", "a<=b", "a!=b", "a=b", "a<b", "1/3*3", "x", "1.23456789",
    ".5+5.", "atan(1)*4", "1/(0.0000004+0)", "0*(-1)", "-0", "-0.0000001", "(0-0.0000002)*5", "sin(-(0))",
    "sqrt(16)", "log(1)", "sin(0)+cos(0)", "tan(0.5)", "cot(1)", "asin(1)*2", "cost", "sqrt(-4)", "log(0)+1",
    "cot(0)", "asin(2)", "acos(2)", "(0-8)^0.5", "0^(0-1)", "10^400", "10^(0-400)", "10^200*10^200", "5/0",
    "1/0.0000001", "1/0.000001", "log(0)+5/0", "2*-3", "a>-1", "tan()", "2(3)", "", "()", "a b", "(a", "a)",
    ")a(", "12a", "b+12a", "a.b.c", "1.2.3", "unknown+1", "COS(0)", "甲.安装*2", "東區*3", "设 备", "a/b",
    "sqrt(a)", "log(a)", "a^b", "a*b*x*t", "cot(a)", "acos(a)", "asin(b)", "tan(x)", "a^0.5", "x*1000000",
    "1" "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "000000000",
};

// Unlike FeePair, choosing a formula and evaluating it are separate steps, because state carries
// over from one evaluation to the next and has to be compared along the way. Both objects must see
// the same sequence of calls.
struct ExpressionPair {
    InterpretedExpression reference;
    Expression compiled;

    void set(const std::string& name, double value) {
        reference.SetVariable(name, value);
        compiled.SetVariable(name, value);
    }
    // Comparing before any evaluation checks what setting alone produces: the status, the message
    // and the list of unassigned variables.
    void select(const std::string& formula) {
        reference.SetExpression(formula);
        compiled.SetExpression(formula);
        compare(formula);
    }
    // Evaluates the formula selected last; the argument only labels a failure, so it should be
    // that same formula.
    void evaluate(const std::string& formula) {
        const double want = reference.Evaluate();
        const double got = compiled.Evaluate();
        SCOPED_TRACE("formula \"" + formula + "\"");
        EXPECT_TRUE(sameBits(got, want)) << show(got) << " instead of " << show(want);
        compare(formula);
    }
    void compare(const std::string& formula) {
        SCOPED_TRACE("formula \"" + formula + "\"");
        EXPECT_EQ(compiled.GetStatus(), reference.GetStatus());
        EXPECT_EQ(compiled.GetErrorFlag(), reference.GetErrorFlag());
        EXPECT_EQ(compiled.GetMessage(), reference.GetMessage());
        EXPECT_EQ(compiled.GetExpression(), reference.GetExpression());
        EXPECT_EQ(compiled.GetUnassignedVariables(), reference.GetUnassignedVariables());
    }
};

TEST(CompiledFormulasTest, ExpressionsOfTheTableGiveWhatParsingGives) {
    std::mt19937 random(11);
    ExpressionPair pair;  // one object for the run: its formulas stay compiled
    // The pair outlives the rounds, so a name skipped in this round may still hold the value of an
    // earlier one, while a name not yet drawn is unassigned.
    for (int round = 0; round < 40; ++round) {
        for (const char* name : kExpressionNames)
            if (random() % 3 != 0) pair.set(name, pickValue(random));
        for (const char* formula : kExpressionFormulas) {
            pair.select(formula);
            pair.evaluate(formula);
            pair.evaluate(formula);  // a failure stays until the formula is set again
        }
    }
}

// Squares and cubes, which the evaluators multiply out where that is the library's power to
// the last bit, give what the reference's call of pow gives, on amounts, on short decimals
// and on bases whose powers lie on or near a half-way point between two doubles.
TEST(CompiledFormulasTest, SquaresAndCubesGiveWhatParsingGives) {
    std::mt19937 random(1234);
    std::vector<double> bases;
    for (int k = 1; k <= 600; ++k) {
        bases.push_back(pickValue(random));
        bases.push_back(k * 0.01 + 0.005);
        // With k = 1 the square is 1 + 2^-26 + 2^-54. Doubles just above 1 lie 2^-52 apart, so the
        // last term is a quarter of a step and has to be rounded away.
        bases.push_back(1 + k * 0x1p-27);
        // With k = 1 the square is 2.25 + 3 x 2^-26 + 2^-52. Doubles between 2 and 4 lie 2^-51
        // apart, so this is exactly half-way between two of them, as it is for every odd k here.
        bases.push_back(1.5 + k * 0x1p-26);
        // The exponent runs from -40 to 39. The cast comes before the subtraction because the
        // engine's numbers are unsigned: 5 - 40 would wrap to a huge value instead of giving -35.
        bases.push_back(std::ldexp(std::uniform_real_distribution<double>(1, 2)(random), static_cast<int>(random() % 80) - 40));
    }
    FormulaCache cache;
    FeePair fees(cache);
    ExpressionPair expressions;
    const char* const kFormulas[] = {"A^2", "A^3", "A^2+B^3*0.5", "(A+B)^2", "A^3^2"};
    for (std::size_t i = 0; i < bases.size(); ++i) {
        // There are 600 x 5 = 3000 bases, and 7919 shares no factor with 3000, so b goes through
        // every base once in another order: i = 1 takes base 1919.
        const double b = bases[(i * 7919) % bases.size()];
        fees.set(bases[i], "A");
        fees.set(b, "B");
        expressions.set("a", bases[i]);
        expressions.set("b", b);
        for (const char* formula : kFormulas) {
            fees.check(formula);
            // The budget expression has its variables set as "a" and "b", so the formula is
            // lowered to name them the same way.
            const std::string lower = asciiLower(formula);
            expressions.select(lower);
            expressions.evaluate(lower);
        }
    }
}

// A random formula of the budget expression's alphabet, of a few to a few dozen tokens,
// sometimes damaged.
class ExpressionMaker {
public:
    explicit ExpressionMaker(std::mt19937& random) : random_(random) {}

    std::string make() {
        budget_ = 1 + static_cast<int>(random_() % 12);
        std::string f = expression();
        if (chance(4)) damage(f);
        return f;
    }

private:
    bool chance(unsigned inN) { return random_() % inN == 0; }
    bool more() { return --budget_ > 0; }

    // Operands are chained flat, without shaping by precedence, so how they group is left to the
    // evaluators. The repeated entries weight the draw: + and * hold three of the 19 places each,
    // - and / two, the others one.
    std::string expression() {
        static const char* const kOperators[] = {"+", "-", "*", "/", "^", "&&", "||", ">=", "<=", "!=", ">", "=", "<",
                                                 "+", "-", "*", "/", "+", "*"};
        std::string f = operand();
        while (more() && chance(2)) f += kOperators[random_() % std::size(kOperators)] + operand();
        return f;
    }
    std::string operand() {
        static const char* const kNumbers[] = {"0", "1", "2", "3", "2.5", ".5", "5.", "0.0000004", "0.0078125",
                                               "1000000", "1e5", "100", "400", "0.01"};
        static const char* const kFunctions[] = {"sqrt", "log", "sin", "cos", "tan", "cot", "asin", "acos", "atan"};
        switch (more() ? random_() % 6 : random_() % 2) {
        case 0: return kNumbers[random_() % std::size(kNumbers)];
        case 1: case 2: return kExpressionNames[random_() % std::size(kExpressionNames)];
        // A leading minus is put only after an opening parenthesis, in one of three such groups;
        // elsewhere a sign can follow an operator only through damage.
        case 3: case 4: return (chance(3) ? "(-" : "(") + expression() + ")";
        default: return std::string(kFunctions[random_() % std::size(kFunctions)]) + "(" + expression() + ")";
        }
    }
    // Works on one byte, so it can also leave half of a two-character operator, such as a single &
    // from &&.
    void damage(std::string& f) {
        static const std::string kAlphabet = "0123456789.abxt+-*/^()&|<>=! ;";
        const std::size_t at = random_() % (f.size() + 1);
        switch (random_() % 3) {
        case 0: f.insert(at, 1, kAlphabet[random_() % kAlphabet.size()]); break;
        case 1: if (at < f.size()) f.erase(at, 1); break;
        default: if (at < f.size()) f[at] = kAlphabet[random_() % kAlphabet.size()]; break;
        }
    }

    std::mt19937& random_;
    int budget_ = 0;
};

TEST(CompiledFormulasTest, RandomExpressionsGiveWhatParsingGives) {
    std::mt19937 random(20240612);
    ExpressionMaker maker(random);
    std::vector<std::string> formulas;
    for (int i = 0; i < 1500; ++i) formulas.push_back(maker.make());
    ExpressionPair pair;
    for (const char* name : kExpressionNames) pair.set(name, std::uniform_real_distribution<double>(1, 100)(random));
    for (int step = 0; step < 8000; ++step) {
        // One step in four sets a variable, one selects a formula and two evaluate the current
        // one, so a formula is evaluated about twice per selection, often with changed variables.
        // An evaluation may come before the first selection, which compares the two objects as
        // they were built.
        switch (random() % 4) {
        case 0: pair.set(kExpressionNames[random() % std::size(kExpressionNames)], pickValue(random)); break;
        case 1: pair.select(formulas[random() % formulas.size()]); break;
        default: pair.evaluate(pair.compiled.GetExpression()); break;
        }
    }
}

}  // namespace
}  // namespace lumo
