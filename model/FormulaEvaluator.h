// The evaluator of norm quantity formulas and fee formulas.
//
// A table-driven shift-reduce parser that computes while it parses: numbers, variables,
// + - * / ^ MOD, parentheses and the functions ABS ATAN COS EXP LN ROUND SIN SQRT SQR TRUNC
// NOT BOOL SGN. Names are not case-sensitive (the formula is upper-cased). The item fee
// calculation sets the sums of an item as variables, then evaluates each fee formula of
// its scheme in turn; every failure (a syntax error, an unknown name, a value outside a
// function's bounds) gives the error flag 1 and the result 0.0.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lumo {

class CFormulaEvaluator {
public:
    // Token kinds; a known variable reads as a number.
    enum TokenKind : int {
        kPlus = 0, kMinus = 1, kTimes = 2, kDivide = 3, kPower = 4, kOpen = 5, kClose = 6,
        kNumber = 7, kFunction = 8, kEnd = 9, kBad = 10, kBang = 11, kMod = 12,
    };

    CFormulaEvaluator();
    ~CFormulaEvaluator();
    CFormulaEvaluator(const CFormulaEvaluator&) = delete;
    CFormulaEvaluator& operator=(const CFormulaEvaluator&) = delete;

    // The first variable of this name, compared without case, takes the value; a new
    // name is appended. Names are kept whole, whatever their length.
    void SetVariable(double value, std::string_view name);
    // The value of the variable of this name, compared without case.
    bool GetVariable(std::string_view name, double& value) const;

    void SetFormula(std::string_view text) { m_formula.assign(text); }
    // The formula as the last evaluation left it: upper-cased.
    const std::string& GetFormula() const { return m_formula; }

    // Evaluates the formula; the result is also GetResult(), 0.0 when GetErrorFlag() is 1.
    double Evaluate();

    int GetErrorFlag() const { return m_errorFlag; }
    double GetResult() const { return m_result; }

private:
    enum class Function : std::uint8_t {
        None, Abs, Atan, Cos, Exp, Ln, Round, Sin, Sqrt, Sqr, Trunc, Not, Bool, Sgn,
    };

    struct Entry {
        std::uint8_t state = 0;
        double value = 0.0;
        Function function = Function::None;
    };

    static constexpr int kStackSize = 100;

    struct Variable {
        double value;
        std::string name;
    };

    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    void NextToken();
    bool Push(int state, double value, Function function);
    void ReduceBy(int production);
    double Produce(int production);
    bool TakeMathError();
    double Power(double base, double exponent);
    double Modulo(double left, double right);
    double CallFunction(Function function, double x);
    double Checked(double (*function)(double), double x);
    double Fail() {
        m_mathError = 1;
        return 0.0;
    }

    std::string m_formula;
    // The current token.
    double m_tokenValue = 0.0;
    Function m_tokenFunction = Function::None;
    int m_tokenKind = kEnd;
    std::size_t m_tokenLength = 0;

    int m_mathError = 0;
    int m_syntaxError = 0;
    std::array<Entry, kStackSize> m_stack{};
    int m_top = -1;
    std::size_t m_position = 0;

    int m_errorFlag = 0;
    double m_result = 0.0;

    // Variables in the order of their first setting, and an index by upper-cased name.
    std::vector<Variable> m_variables;
    std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> m_variableIndex;
};

}  // namespace lumo
