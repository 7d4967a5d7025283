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
// status code the callers test (20: a variable that has no value yet). A zero result is
// always +0, so that it never shows as "-0.00".
//
// Operators reduce in a fixed order: the leftmost one that binds at least as tightly as
// its right neighbour goes first. That order depends on the operators alone, so it is
// worked out once when the formula is compiled, in time linear in the formula's length;
// an evaluation then takes one step per operator. A formula comes from a file, so its
// length is outside input: beyond kMaxLength bytes (far more than any budget writes) it is
// refused as a formula error.
//
// A calculation run sets the same formulas again and again (a waiting formula once per item
// computed ahead, a condition once per tower): the object keeps the compiled form of every
// distinct formula it was given, so each is compiled once for the object's life. One object
// serves one calculation run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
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
    static constexpr int kTooLong = 13;
    static constexpr int kUnassignedVariable = 20;

    static constexpr std::size_t kMaxLength = 16 * 1024 * 1024;

    explicit Expression(std::string_view text = {});
    ~Expression();
    Expression(const Expression&) = delete;
    Expression& operator=(const Expression&) = delete;

    // Takes a new formula and compiles it; the variables and their values stay.
    void SetExpression(std::string_view text);

    // The variable of this name (case-sensitive) takes the value; a new name is appended.
    void SetVariable(std::string_view name, double value);
    void SetVariable(double value, std::string_view name) { SetVariable(name, value); }

    // The variable of this name takes the value if it is known already (a formula compiled so
    // far names it, or it was set before) and false comes back otherwise, with nothing kept:
    // a run that compiles every formula first publishes only what some formula reads.
    bool SetKnownVariable(std::string_view name, double value);

    // The value of the compiled formula, or 9999999.0 when it cannot be computed. After a
    // failure (compiling or evaluating) the formula is not evaluated again until the next
    // SetExpression.
    double Evaluate();

    int GetStatus() const { return m_status; }
    int GetErrorFlag() const { return m_errorFlag; }
    const std::string& GetMessage() const { return m_message; }
    const std::string& GetExpression() const { return m_program->text; }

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

    static constexpr std::uint32_t kNotVariable = static_cast<std::uint32_t>(-1);
    static constexpr std::size_t kNoShortStep = static_cast<std::size_t>(-1);

    struct Operand {
        std::string_view text;  // into the program's text
        bool constant;          // begins with a digit or "."
        std::uint32_t variable; // index of the variable; kNotVariable for a constant
        double value;           // a constant's value
    };

    // One reduction of the compiled formula: the operator and the operand slots it reads;
    // the result goes to `left`.
    struct Step {
        Op op;
        bool binary;
        std::uint32_t left;
        std::uint32_t right;  // == left for a function or a sign
    };

    // A formula as compiled: what compiling it gave, and its order of reduction.
    struct Program {
        std::string text;
        // What compiling left: 0, or a failure's status and message.
        int status = 0;
        std::string message;
        std::vector<Operand> operands;
        // The order of reduction, fixed by the operators alone, and where it runs out of
        // operands: the steps before that one are still carried out, as their failures count.
        std::vector<Step> steps;
        std::size_t shortStep = kNoShortStep;
        const char* shortMessage = "";
        std::uint32_t resultSlot = 0;
        // The operand slots as an evaluation starts: the constants in place, then the
        // variables read into their slots.
        std::vector<double> constants;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> variableSlots;  // slot, variable
        bool readsText = false;  // && and || read their operands as text
    };

    void Select(std::string_view text, const char* goodMessage);
    void Compile(Program& p);
    static bool CheckSyntax(Program& p);
    static void Tokenize(const Program& p, std::vector<Operator>& operators, std::vector<char>& separators);
    static bool ReadOperands(Program& p, const std::vector<char>& separators);
    static void Schedule(Program& p, const std::vector<Operator>& operators);
    double Reduce();
    double Apply(Op op, double left, double right);
    double Checked(double result);
    std::string SlotText(std::uint32_t slot) const;
    bool CheckMathError();
    void Fail(int status, std::string message);
    static void Fail(Program& p, int status, std::string message);
    static std::size_t CharacterNumber(std::string_view text, std::size_t bytePosition);
    std::uint32_t FindOrAddVariable(std::string_view name);

    int m_status = 0;
    int m_errorFlag = 0;
    std::string m_message = "Good";
    // The constant text m_message holds ("Good" or "Good!"), null for any other: a formula
    // evaluated again and again sets the same text each time, which is then not copied again.
    const char* m_messageText = nullptr;
    void SetGoodMessage(const char* text);
    // Every formula this object compiled, by its text (the key views the program's text),
    // and the one in use.
    std::unordered_map<std::string_view, std::unique_ptr<Program>> m_programs;
    const Program* m_program = nullptr;
    // The operand values of one evaluation, one slot per operand; `m_fromText` marks the
    // slots that still hold an operand as written (a constant keeps its own text).
    std::vector<double> m_values;
    std::vector<char> m_fromText;
    // The variables in the order they became known: the names (a deque never moves them, so
    // the index may view them), each value as its "%f" text reads back, and whether it has
    // one. The index finds a name without walking the list, which holds tens of thousands of
    // names in a large budget. Names are unique, so the variable found is the first of that
    // name, as a walk would find it.
    std::deque<std::string> m_names;
    std::vector<double> m_variableValues;
    std::vector<char> m_assigned;
    std::unordered_map<std::string_view, std::uint32_t> m_variableIndex;
};

}  // namespace lumo
