// The two formula evaluators as they were before formulas were compiled once per
// calculation run: every evaluation parses its formula again, and an intermediate takes its
// six decimals by writing "%f" text and reading it back. The tests compare the evaluators
// with these, result for result, bit for bit; nothing else uses them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lumo::testing {


class InterpretedExpression {
public:
    static constexpr double kFailedValue = 9999999.0;

    // Status codes besides 0 (good) and -n (the n-th character is refused). Codes 1 to 6
    // also come from the math library checks (domain, singularity, overflow, underflow...).
    static constexpr int kRightBrackets = 1;
    static constexpr int kLeftBrackets = 2;
    static constexpr int kLogDomain = 4;
    static constexpr int kNegativeRoot = 5;
    static constexpr int kCotangent = 7;
    static constexpr int kDivisionByZero = 9;
    static constexpr int kBadOperand = 11;
    static constexpr int kMissingOperand = 12;
    static constexpr int kTooLong = 13;
    static constexpr int kUnassignedVariable = 20;

    static constexpr std::size_t kMaxLength = 16 * 1024 * 1024;

    explicit InterpretedExpression(std::string_view text = {});
    ~InterpretedExpression();
    InterpretedExpression(const InterpretedExpression&) = delete;
    InterpretedExpression& operator=(const InterpretedExpression&) = delete;

    // Takes a new formula and compiles it; the variables and their values stay.
    void SetExpression(std::string_view text);

    // The variable of this name (case-sensitive) takes the value; a new name is appended.
    void SetVariable(std::string_view name, double value);
    void SetVariable(double value, std::string_view name) { SetVariable(name, value); }

    // The value of the compiled formula, or 9999999.0 when it cannot be computed. After a
    // failure (compiling or evaluating) the formula is not evaluated again until the next
    // SetExpression.
    double Evaluate();

    int GetStatus() const { return m_status; }
    int GetErrorFlag() const { return m_errorFlag; }
    const std::string& GetMessage() const { return m_message; }
    const std::string& GetExpression() const { return m_text; }

    // The variables of the compiled formula that have no value yet, each once, in the order
    // the formula names them: what a formula that failed with status 20 waits for.
    std::vector<std::string> GetUnassignedVariables() const;

private:
    enum class Op : std::uint8_t {
        And, Or, GreaterEqual, LessEqual, NotEqual, Greater, Equal, Less,
        Plus, Minus, Times, Divide, Power,
        Sqrt, Log, Sin, Cos, Tan, Cot, Asin, Acos, Atan,
    };

    struct Operator {
        Op op;
        bool binary;        // false: a function or a leading sign, which takes one operand
        int priority;       // 6 per open bracket, plus the operator's own rank
    };

    static constexpr std::size_t kNotVariable = static_cast<std::size_t>(-1);
    static constexpr std::size_t kNoShortStep = static_cast<std::size_t>(-1);

    struct Operand {
        std::string_view text;  // into m_text
        bool constant;          // begins with a digit or "."
        std::size_t variable;   // index into m_variables, kNotVariable for a constant
        double value;           // a constant's value
    };

    struct Variable {
        std::string name;
        double value = 0.0;
        bool assigned = false;
    };

    // One reduction of the compiled formula: the operator and the operand slots it reads;
    // the result goes to `left`.
    struct Step {
        Op op;
        bool binary;
        std::uint32_t left;
        std::uint32_t right;  // == left for a function or a sign
    };

    void Compile();
    bool CheckSyntax();
    void Tokenize(std::vector<char>& separators);
    bool ReadOperands(const std::vector<char>& separators);
    void Schedule();
    double Reduce();
    double Apply(const Operator& op, double left, double right, std::string_view leftText,
                 std::string_view rightText);
    std::string SlotText(std::uint32_t slot) const;
    bool CheckMathError();
    void Fail(int status, std::string message);
    std::size_t CharacterNumber(std::size_t bytePosition) const;
    std::size_t FindOrAddVariable(std::string_view name);

    int m_status = 0;
    int m_errorFlag = 0;
    std::string m_message = "Good";
    std::string m_text;
    std::vector<Operator> m_operators;
    std::vector<Operand> m_operands;
    // The order of reduction, fixed by the operators alone, and where it runs out of
    // operands: the steps before that one are still carried out, as their failures count.
    std::vector<Step> m_steps;
    std::size_t m_shortStep = kNoShortStep;
    const char* m_shortMessage = "";
    std::uint32_t m_resultSlot = 0;
    // The operand values of one evaluation, one slot per operand; `m_fromText` marks the
    // slots that still hold an operand as written (a constant keeps its own text).
    std::vector<double> m_values;
    std::vector<char> m_fromText;
    // The variables in the order they became known; the index finds a name without walking
    // the list, which holds tens of thousands of names in a large budget. Names are unique,
    // so the variable found is the first of that name, as a walk would find it.
    std::deque<Variable> m_variables;
    std::unordered_map<std::string_view, std::size_t> m_variableIndex;
};



class InterpretedFormulaEvaluator {
public:
    // Token kinds; a known variable reads as a number.
    enum TokenKind : int {
        kPlus = 0, kMinus = 1, kTimes = 2, kDivide = 3, kPower = 4, kOpen = 5, kClose = 6,
        kNumber = 7, kFunction = 8, kEnd = 9, kBad = 10, kBang = 11, kMod = 12,
    };

    InterpretedFormulaEvaluator();
    ~InterpretedFormulaEvaluator();
    InterpretedFormulaEvaluator(const InterpretedFormulaEvaluator&) = delete;
    InterpretedFormulaEvaluator& operator=(const InterpretedFormulaEvaluator&) = delete;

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


}  // namespace lumo::testing
