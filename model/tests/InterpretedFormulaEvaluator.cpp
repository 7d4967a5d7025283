#include "model/tests/InterpretedEvaluators.h"

#include <cmath>

#include "model/MathErrors.h"
#include "model/Numbers.h"
#include "model/Text.h"

namespace lumo::testing {


namespace {

// The grammar, with the production numbers the tables use:
//    1  E := E + T        4  T := T * F        7  F := G ^ F      9  G := - H    14  P := ( E )
//    2  E := E - T        5  T := T / F        8  F := G         10  G := H      15  P := number
//    3  E := T            6  T := F          100  F := F MOD F   12  H := P      16  P := function ( E )
// "^" is right-associative and binds tighter than * and /; a unary minus binds tighter than
// "^" (so -2^2 is (-2)^2) and may follow any operator but another minus; MOD binds tighter
// than * and / and may follow only the first factor of a term.

enum ActionKind { kShift, kReduce, kAccept, kSyntaxError, kStop };

struct Action {
    ActionKind kind;
    int target = 0;  // the state shifted to, or the production reduced by
};

constexpr Action shift(int state) { return {kShift, state}; }
constexpr Action reduce(int production) { return {kReduce, production}; }
constexpr Action syntaxError() { return {kSyntaxError, 0}; }

using Evaluator = InterpretedFormulaEvaluator;

Action actionFor(int state, int token) {
    switch (state) {
    case 0: case 9: case 12: case 13: case 14: case 15: case 16: case 20: case 40:
        // Where an operand must begin.
        switch (token) {
        case Evaluator::kNumber: return shift(10);
        case Evaluator::kFunction: return shift(11);
        case Evaluator::kMinus: return shift(5);
        case Evaluator::kOpen: return shift(9);
        case Evaluator::kBang: return {kStop};
        default: return syntaxError();
        }
    case 1:
        if (token == Evaluator::kEnd) return {kAccept};
        if (token == Evaluator::kPlus) return shift(12);
        if (token == Evaluator::kMinus) return shift(13);
        return syntaxError();
    case 2:
        if (token == Evaluator::kTimes) return shift(14);
        if (token == Evaluator::kDivide) return shift(15);
        return reduce(3);
    case 3: return token == Evaluator::kMod ? shift(40) : reduce(6);
    case 4: return token == Evaluator::kPower ? shift(16) : reduce(8);
    case 5:
        if (token == Evaluator::kNumber) return shift(10);
        if (token == Evaluator::kFunction) return shift(11);
        if (token == Evaluator::kOpen) return shift(9);
        return syntaxError();
    case 6: return reduce(10);
    case 8: return reduce(12);
    case 10: return reduce(15);
    case 17: return reduce(9);
    case 11: return token == Evaluator::kOpen ? shift(20) : syntaxError();
    case 19:
    case 28:
        if (token == Evaluator::kPlus) return shift(12);
        if (token == Evaluator::kMinus) return shift(13);
        if (token == Evaluator::kClose) return shift(state == 19 ? 27 : 29);
        return syntaxError();
    case 21:
    case 22:
        if (token == Evaluator::kTimes) return shift(14);
        if (token == Evaluator::kDivide) return shift(15);
        return reduce(state == 21 ? 1 : 2);
    case 23: return reduce(4);
    case 24: return reduce(5);
    case 25: return reduce(7);
    case 27: return reduce(14);
    case 29: return reduce(16);
    case 80: return reduce(100);
    default: return syntaxError();
    }
}

bool beginsOperand(int state) {
    switch (state) {
    case 0: case 9: case 12: case 13: case 14: case 15: case 16: case 20: case 40: return true;
    default: return false;
    }
}

// The state after reducing by `production` with `state` on top; -1 where the tables have
// no entry (the grammar never gets there).
int gotoFor(int production, int state) {
    switch (production) {
    case 1: case 2: case 3:  // E
        return state == 0 ? 1 : state == 9 ? 19 : state == 20 ? 28 : -1;
    case 4: case 5: case 6:  // T
        if (state == 0 || state == 9 || state == 20) return 2;
        return state == 12 ? 21 : state == 13 ? 22 : -1;
    case 7: case 8: case 100:  // F
        switch (state) {
        case 0: case 9: case 12: case 13: case 20: return 3;
        case 14: return 23;
        case 15: return 24;
        case 16: return 25;
        case 40: return 80;
        default: return -1;
        }
    case 9: case 10:  // G
        return beginsOperand(state) ? 4 : -1;
    case 12:  // H
        if (state == 5) return 17;
        return beginsOperand(state) ? 6 : -1;
    case 14: case 15: case 16:  // P
        return state == 5 || beginsOperand(state) ? 8 : -1;
    default:
        return -1;
    }
}

int rightSideLength(int production) {
    switch (production) {
    case 3: case 6: case 8: case 10: case 12: case 15: return 1;
    case 9: return 2;
    case 16: return 4;
    default: return 3;
    }
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// ROUND: the nearer integer, a tie going to the lower one (2.5 gives 2, -2.5 gives -3).
// x - floor(x) is exact, so this holds for every double, not only within 32 bits.
double roundHalfDown(double x) {
    double f = std::floor(x);
    return x - f > 0.5 ? f + 1.0 : f;
}

}  // namespace

InterpretedFormulaEvaluator::InterpretedFormulaEvaluator() = default;
InterpretedFormulaEvaluator::~InterpretedFormulaEvaluator() = default;

void InterpretedFormulaEvaluator::SetVariable(double value, std::string_view name) {
    auto [it, added] = m_variableIndex.try_emplace(asciiUpper(name), m_variables.size());
    if (added) m_variables.push_back(Variable{value, std::string(name)});
    else m_variables[it->second].value = value;
}

bool InterpretedFormulaEvaluator::GetVariable(std::string_view name, double& value) const {
    if (m_variables.empty()) return false;
    auto it = m_variableIndex.find(asciiUpper(name));
    if (it == m_variableIndex.end()) return false;
    value = m_variables[it->second].value;
    return true;
}

void InterpretedFormulaEvaluator::NextToken() {
    const std::string& text = m_formula;
    const std::size_t n = text.size();
    while (m_position < n && text[m_position] == ' ') ++m_position;
    m_tokenLength = 0;
    if (m_position >= n) {
        m_tokenKind = kEnd;
        return;
    }
    const std::size_t start = m_position;
    const char c = text[start];
    std::size_t p = start;
    if (c == '!') {
        m_tokenKind = kBang;
        p = start + 1;
    } else if (isDigit(c) || c == '.') {
        // Digits with at most one point, then an exponent of at most four digits.
        bool point = false;
        std::size_t digits = 0;
        for (; p < n; ++p) {
            if (isDigit(text[p])) ++digits;
            else if (text[p] == '.' && !point) point = true;
            else break;
        }
        if (p < n && text[p] == 'E') {
            ++p;
            if (p < n && (text[p] == '+' || text[p] == '-')) ++p;
            for (int k = 0; k < 4 && p < n && isDigit(text[p]); ++k) ++p;
        }
        // A point without a digit is no number.
        m_tokenKind = digits > 0 ? kNumber : kBad;
        m_tokenValue = parseDouble(std::string_view(text).substr(start, p - start));
    } else if (isLetter(c)) {
        while (p < n && (isLetter(text[p]) || isDigit(text[p]) || text[p] == '_')) ++p;
        const std::string_view name = std::string_view(text).substr(start, p - start);
        static constexpr struct {
            std::string_view name;
            Function function;
        } kFunctions[] = {
            {"ABS", Function::Abs},   {"ATAN", Function::Atan},   {"COS", Function::Cos},
            {"EXP", Function::Exp},   {"LN", Function::Ln},       {"ROUND", Function::Round},
            {"SIN", Function::Sin},   {"SQRT", Function::Sqrt},   {"SQR", Function::Sqr},
            {"TRUNC", Function::Trunc}, {"NOT", Function::Not},   {"BOOL", Function::Bool},
            {"SGN", Function::Sgn},
        };
        m_tokenKind = kBad;
        for (const auto& f : kFunctions) {
            if (name == f.name) {
                m_tokenKind = kFunction;
                m_tokenFunction = f.function;
                break;
            }
        }
        if (m_tokenKind == kBad) {
            if (name == "MOD") {
                m_tokenKind = kMod;
            } else if (auto it = m_variableIndex.find(name); it != m_variableIndex.end()) {
                m_tokenKind = kNumber;
                m_tokenValue = m_variables[it->second].value;
            }
        }
    } else {
        p = start + 1;
        switch (c) {
        case '(': m_tokenKind = kOpen; break;
        case ')': m_tokenKind = kClose; break;
        case '*': m_tokenKind = kTimes; break;
        case '+': m_tokenKind = kPlus; break;
        case '-': m_tokenKind = kMinus; break;
        case '/': m_tokenKind = kDivide; break;
        case '^': m_tokenKind = kPower; break;
        default: m_tokenKind = kBad; break;  // a Chinese character, "_" or any other sign
        }
    }
    m_tokenLength = p - start;
    m_position = p;
}

bool InterpretedFormulaEvaluator::Push(int state, double value, Function function) {
    if (m_top + 1 >= kStackSize) return false;
    m_stack[static_cast<std::size_t>(++m_top)] = Entry{static_cast<std::uint8_t>(state), value, function};
    return true;
}

double InterpretedFormulaEvaluator::Evaluate() {
    m_top = -1;
    m_syntaxError = 0;
    m_position = 0;
    m_mathError = 0;
    m_errorFlag = 0;
    m_tokenValue = 0.0;
    m_tokenFunction = Function::None;
    for (char& c : m_formula)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    Push(0, 0.0, Function::None);
    NextToken();
    bool accepted = false;
    while (!accepted && !m_syntaxError && !m_mathError) {
        const Action action = actionFor(m_stack[static_cast<std::size_t>(m_top)].state, m_tokenKind);
        switch (action.kind) {
        case kShift:
            if (!Push(action.target, m_tokenValue, m_tokenFunction)) {
                m_syntaxError = 1;  // nested too deeply
                break;
            }
            NextToken();
            break;
        case kReduce: ReduceBy(action.target); break;
        case kAccept: accepted = true; break;
        case kSyntaxError: m_syntaxError = 1; break;
        case kStop: m_mathError = 1; break;  // "!" where an operand should begin
        }
    }
    if (m_mathError || m_syntaxError) {
        m_errorFlag = 1;
        m_result = 0.0;
    } else {
        m_errorFlag = 0;
        // A zero result is +0: a sign or a product of a zero gives -0, which shows as "-0.000".
        m_result = m_stack[static_cast<std::size_t>(m_top)].value + 0.0;
    }
    return m_result;
}

void InterpretedFormulaEvaluator::ReduceBy(int production) {
    const double value = Produce(production);
    m_top -= rightSideLength(production);
    const int next = gotoFor(production, m_stack[static_cast<std::size_t>(m_top)].state);
    if (next < 0) {
        m_syntaxError = 1;
        return;
    }
    Push(next, value, Function::None);  // the pops made room
}

double InterpretedFormulaEvaluator::Produce(int production) {
    auto at = [this](int fromTop) -> const Entry& { return m_stack[static_cast<std::size_t>(m_top - fromTop)]; };
    double value = 0.0;
    switch (production) {
    case 1: value = at(2).value + at(0).value; break;
    case 2: value = at(2).value - at(0).value; break;
    case 4: value = at(2).value * at(0).value; break;
    case 5:
        if (std::fabs(at(0).value) < 1e-6) return Fail();
        value = at(2).value / at(0).value;
        break;
    case 7: value = Power(at(2).value, at(0).value); break;
    case 100: value = Modulo(at(2).value, at(0).value); break;
    case 9: value = -at(0).value; break;
    case 14: value = at(1).value; break;
    case 16: value = CallFunction(at(3).function, at(1).value); break;
    default: value = at(0).value; break;  // 3, 6, 8, 10, 12, 15: the value passes up
    }
    // A value beyond the range of a double (a product, a literal such as 1E9999) is a
    // failure, never a result.
    if (!std::isfinite(value)) return Fail();
    return value;
}

double InterpretedFormulaEvaluator::Power(double base, double exponent) {
    if (base < 0) return Fail();
    if (base == 0) {
        // 0^y is 0 for y > 0 and 1 for y = 0; a negative power of 0 has no value.
        if (exponent > 0) return 0.0;
        if (exponent == 0) return 1.0;
        return Fail();
    }
    const double t = std::log(base) * exponent;
    if (t < -11356 || t > 11356) return Fail();
    if (exponent == std::trunc(exponent)) {
        // A whole exponent is computed exactly (2^3 is 8, not 7.999...).
        clearMathErrors();
        const double value = checked::pow(base, exponent);
        return TakeMathError() ? Fail() : value;
    }
    return Checked(checked::exp, t);
}

double InterpretedFormulaEvaluator::Modulo(double left, double right) {
    if (std::fabs(right) < 1e-6) return Fail();
    const double divisor = roundHalfDown(right);
    if (divisor == 0) return Fail();
    // fmod is exact and keeps the sign of the left operand, as an integer remainder does;
    // adding 0.0 turns -0 into 0.
    return std::fmod(roundHalfDown(left), divisor) + 0.0;
}

double InterpretedFormulaEvaluator::CallFunction(Function function, double x) {
    switch (function) {
    case Function::Abs: return std::fabs(x);
    case Function::Atan: return Checked(checked::atan, x);
    case Function::Cos:
    case Function::Sin:
        if (x < -9e18 || x > 9e18) return Fail();
        return Checked(function == Function::Cos ? checked::cos : checked::sin, x);
    case Function::Exp:
        if (x < -11356 || x > 11356) return Fail();
        return Checked(checked::exp, x);
    case Function::Ln:
        if (x <= 0) return Fail();
        return Checked(checked::log, x);
    case Function::Round:
        if (x < -1e9 || x > 1e9) return Fail();
        return roundHalfDown(x);
    case Function::Sqrt:
        if (x < 0) return Fail();
        return Checked(checked::sqrt, x);
    case Function::Sqr:
        if (x < -1e246 || x > 1e246) return Fail();
        return Checked(checked::sqrt, x);  // a negative argument fails
    case Function::Trunc:
        if (x < -1e9 || x > 1e9) return Fail();
        return std::trunc(x) + 0.0;
    case Function::Not: return x > -0.001 && x < 0.001 ? 1.0 : 0.0;
    case Function::Bool: return x > -0.001 && x < 0.001 ? 0.0 : 1.0;
    case Function::Sgn: return x > 0 ? 1.0 : 0.0;
    case Function::None: break;
    }
    return Fail();
}

double InterpretedFormulaEvaluator::Checked(double (*function)(double), double x) {
    clearMathErrors();
    const double value = function(x);
    return TakeMathError() ? Fail() : value;
}

// A domain error, a pole or an overflow in the last checked call fails the formula; an
// underflow leaves its result, 0.0, which is the value to within a double.
bool InterpretedFormulaEvaluator::TakeMathError() {
    MathErrorRecord& record = threadMathErrors();
    const int code = record.code;
    record.code = kMathNoError;
    return code == kMathDomain || code == kMathSingularity || code == kMathOverflow;
}


}  // namespace lumo::testing
