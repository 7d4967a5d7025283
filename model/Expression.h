// The evaluator of budget formulas: the formulas of extended unit projects and unit
// projects, the conditions and quantity formulas of generated norm rows and the volume
// formulas of earthwork rows.
//
// A formula is infix text over numbers, named variables, the operators && || >= <= != > =
// < + - * / ^ and the lower-case functions sqrt log sin cos tan cot asin acos atan. One
// object keeps the compiled form of one formula and a growing list of named variables, so a
// calculation run publishes each item's results once and evaluates every later formula
// against them.
//
// Every intermediate result and every variable value takes part as "%f" text, i.e. rounded
// to six decimals (1/3*3 is 0.999999): stored budgets were calculated that way and their
// totals must not move. A failed evaluation yields 9999999.0 with the error flag 1 and a
// status code the callers test (20: a variable that has no value yet).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lumo {

class Expression {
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
    static constexpr int kUnassignedVariable = 20;

    explicit Expression(std::string_view text = {});
    ~Expression();
    Expression(const Expression&) = delete;
    Expression& operator=(const Expression&) = delete;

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
        std::size_t position;
    };

    static constexpr std::size_t kNotVariable = static_cast<std::size_t>(-1);

    struct Operand {
        std::string_view text;  // into m_text
        bool constant;          // begins with a digit or "."
        std::size_t position;
        std::size_t variable;   // index into m_variables, kNotVariable for a constant
    };

    struct Variable {
        std::string name;
        double value = 0.0;
        bool assigned = false;
    };

    void Compile();
    bool CheckSyntax();
    void Tokenize(std::vector<char>& separators);
    bool ReadOperands(const std::vector<char>& separators);
    double Reduce(std::vector<std::string>& operands);
    double Apply(const Operator& op, double left, double right, std::string_view leftText,
                 std::string_view rightText);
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
    // The variables in the order they became known; the index finds a name without walking
    // the list, which holds tens of thousands of names in a large budget. Names are unique,
    // so the variable found is the first of that name, as a walk would find it.
    std::deque<Variable> m_variables;
    std::unordered_map<std::string_view, std::size_t> m_variableIndex;
};

}  // namespace lumo
