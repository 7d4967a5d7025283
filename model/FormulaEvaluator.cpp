#include "model/FormulaEvaluator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "model/MathErrors.h"
#include "model/Numbers.h"
#include "model/Text.h"
#include "model/WholePower.h"

namespace lumo {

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

using Evaluator = CFormulaEvaluator;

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
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

enum class Function : std::uint8_t {
    None, Abs, Atan, Cos, Exp, Ln, Round, Sin, Sqrt, Sqr, Trunc, Not, Bool, Sgn,
};

// The parse stack holds 100 entries; a formula nested deeper is a syntax error.
constexpr int kStackSize = 100;

// ---------------------------------------------------------------- the arithmetic
//
// A step that fails gives NaN: every value the parser computes must be finite, so one
// check after each step finds both a failed step and a result beyond the range of a double.

constexpr double kFailed = std::numeric_limits<double>::quiet_NaN();

// A domain error, a pole or an overflow in the last checked call fails the formula; an
// underflow leaves its result, 0.0, which is the value to within a double.
bool takeMathError() {
    MathErrorRecord& record = threadMathErrors();
    const int code = record.code;
    record.code = kMathNoError;
    return code == kMathDomain || code == kMathSingularity || code == kMathOverflow;
}

double checkedCall(double (*function)(double), double x) {
    clearMathErrors();
    const double value = function(x);
    return takeMathError() ? kFailed : value;
}

// ROUND: the nearer integer, a tie going to the lower one (2.5 gives 2, -2.5 gives -3).
// x - floor(x) is exact, so this holds for every double, not only within 32 bits.
double roundHalfDown(double x) {
    double f = std::floor(x);
    return x - f > 0.5 ? f + 1.0 : f;
}

// Whether log(base) * exponent is surely within +-11000 for a positive base: |log(base)| is
// below (|binary exponent| + 1) * log 2. A subnormal base is left to the full check.
bool moderatePower(double base, double exponent) {
    std::uint64_t bits;
    std::memcpy(&bits, &base, sizeof bits);
    const int field = static_cast<int>((bits >> 52) & 0x7FF);
    if (field == 0) return false;
    return (std::abs(field - 1023) + 1) * 0.7 * std::fabs(exponent) <= 11000;
}

double power(double base, double exponent) {
    double product;
    if (wholePower(base, exponent, product)) return product;
    if (base < 0) return kFailed;
    if (base == 0) {
        // 0^y is 0 for y > 0 and 1 for y = 0; a negative power of 0 has no value.
        if (exponent > 0) return 0.0;
        if (exponent == 0) return 1.0;
        return kFailed;
    }
    if (std::fabs(exponent) < 0x1p52 && exponent == static_cast<double>(static_cast<long long>(exponent)) &&
        moderatePower(base, exponent)) {
        // The common case, a whole exponent of a moderate power, needs neither the logarithm
        // nor the error record: the library's power fails here only by overflowing, and an
        // underflow leaves 0.
        const double value = std::pow(base, exponent);
        return std::isfinite(value) ? value : kFailed;
    }
    const double t = std::log(base) * exponent;
    if (t < -11356 || t > 11356) return kFailed;
    if (exponent == std::trunc(exponent)) {
        // A whole exponent is computed exactly (2^3 is 8, not 7.999...).
        clearMathErrors();
        const double value = checked::pow(base, exponent);
        return takeMathError() ? kFailed : value;
    }
    return checkedCall(checked::exp, t);
}

double modulo(double left, double right) {
    if (std::fabs(right) < 1e-6) return kFailed;
    const double divisor = roundHalfDown(right);
    if (divisor == 0) return kFailed;
    // fmod is exact and keeps the sign of the left operand, as an integer remainder does;
    // adding 0.0 turns -0 into 0.
    return std::fmod(roundHalfDown(left), divisor) + 0.0;
}

double callFunction(Function function, double x) {
    switch (function) {
    case Function::Abs: return std::fabs(x);
    case Function::Atan: return checkedCall(checked::atan, x);
    case Function::Cos:
    case Function::Sin:
        if (x < -9e18 || x > 9e18) return kFailed;
        return checkedCall(function == Function::Cos ? checked::cos : checked::sin, x);
    case Function::Exp:
        if (x < -11356 || x > 11356) return kFailed;
        return checkedCall(checked::exp, x);
    case Function::Ln:
        if (x <= 0) return kFailed;
        return checkedCall(checked::log, x);
    case Function::Round:
        if (x < -1e9 || x > 1e9) return kFailed;
        return roundHalfDown(x);
    case Function::Sqrt:
        if (x < 0) return kFailed;
        return checkedCall(checked::sqrt, x);
    case Function::Sqr:
        if (x < -1e246 || x > 1e246) return kFailed;
        return checkedCall(checked::sqrt, x);  // a negative argument fails
    case Function::Trunc:
        if (x < -1e9 || x > 1e9) return kFailed;
        return std::trunc(x) + 0.0;
    case Function::Not: return x > -0.001 && x < 0.001 ? 1.0 : 0.0;
    case Function::Bool: return x > -0.001 && x < 0.001 ? 0.0 : 1.0;
    case Function::Sgn: return x > 0 ? 1.0 : 0.0;
    case Function::None: break;
    }
    return kFailed;
}

// ---------------------------------------------------------------- compiling

enum class Op : std::uint8_t {
    Constant, Variable, Add, Subtract, Multiply, Divide, Power, Modulo, Negate, Call,
};

}  // namespace

// One step of a compiled formula, on a stack of values.
struct FormulaStep {
    Op op;
    Function function;    // Call
    std::uint32_t symbol; // Variable
    double value;         // Constant
};

struct CompiledFormula {
    std::string text;   // as given
    std::string upper;  // as an evaluation leaves it
    // Never computes, whatever the variables: a syntax error, a "!" where an operand should
    // begin, nesting beyond the parse stack or a literal beyond the range of a double.
    bool fails = false;
    // The parser's reductions that compute, in its order.
    std::vector<FormulaStep> steps;
};

namespace {

struct Token {
    int kind = Evaluator::kEnd;
    double value = 0.0;          // a number
    Function function = Function::None;
    bool variable = false;       // a name that is neither a function nor MOD
    FormulaCache::Symbol symbol = 0;
};

// The token at `position` of the upper-cased formula. A name reads as a number whose value
// the evaluation supplies: with the value it has then, the parser would read the same token.
Token readToken(std::string_view text, std::size_t& position, FormulaCache& cache) {
    const std::size_t n = text.size();
    while (position < n && text[position] == ' ') ++position;
    Token token;
    if (position >= n) return token;
    const std::size_t start = position;
    const char c = text[start];
    std::size_t p = start;
    if (c == '!') {
        token.kind = Evaluator::kBang;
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
        token.kind = digits > 0 ? Evaluator::kNumber : Evaluator::kBad;
        token.value = parseDouble(text.substr(start, p - start));
    } else if (isLetter(c)) {
        while (p < n && (isLetter(text[p]) || isDigit(text[p]) || text[p] == '_')) ++p;
        const std::string_view name = text.substr(start, p - start);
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
        token.kind = Evaluator::kBad;
        for (const auto& f : kFunctions) {
            if (name == f.name) {
                token.kind = Evaluator::kFunction;
                token.function = f.function;
                break;
            }
        }
        if (token.kind == Evaluator::kBad) {
            if (name == "MOD") {
                token.kind = Evaluator::kMod;
            } else {
                token.kind = Evaluator::kNumber;
                token.variable = true;
                token.symbol = cache.symbol(name);
            }
        }
    } else {
        p = start + 1;
        switch (c) {
        case '(': token.kind = Evaluator::kOpen; break;
        case ')': token.kind = Evaluator::kClose; break;
        case '*': token.kind = Evaluator::kTimes; break;
        case '+': token.kind = Evaluator::kPlus; break;
        case '-': token.kind = Evaluator::kMinus; break;
        case '/': token.kind = Evaluator::kDivide; break;
        case '^': token.kind = Evaluator::kPower; break;
        default: token.kind = Evaluator::kBad; break;  // a Chinese character, "_" or any other sign
        }
    }
    position = p;
    return token;
}

// Runs the parser over the formula, writing down each reduction that computes instead of
// computing it.
void compileFormula(CompiledFormula& formula, FormulaCache& cache) {
    struct Entry {
        int state;
        Token token;  // the token shifted with this state
    };
    std::vector<Entry> stack;
    stack.reserve(16);
    stack.push_back({0, {}});
    std::size_t position = 0;
    Token token = readToken(formula.upper, position, cache);
    auto step = [&formula](Op op) { formula.steps.push_back({op, Function::None, 0, 0.0}); };
    for (;;) {
        const Action action = actionFor(stack.back().state, token.kind);
        switch (action.kind) {
        case kShift:
            if (stack.size() >= static_cast<std::size_t>(kStackSize)) {
                formula.fails = true;  // nested too deeply
                return;
            }
            stack.push_back({action.target, token});
            token = readToken(formula.upper, position, cache);
            break;
        case kReduce: {
            const int production = action.target;
            auto at = [&stack](int fromTop) -> const Entry& { return stack[stack.size() - 1 - fromTop]; };
            switch (production) {
            case 1: step(Op::Add); break;
            case 2: step(Op::Subtract); break;
            case 4: step(Op::Multiply); break;
            case 5: step(Op::Divide); break;
            case 7: step(Op::Power); break;
            case 100: step(Op::Modulo); break;
            case 9: step(Op::Negate); break;
            case 16: formula.steps.push_back({Op::Call, at(3).token.function, 0, 0.0}); break;
            case 15: {
                const Token& number = at(0).token;
                if (number.variable) {
                    formula.steps.push_back({Op::Variable, Function::None, number.symbol, 0.0});
                } else if (std::isfinite(number.value)) {
                    formula.steps.push_back({Op::Constant, Function::None, 0, number.value});
                } else {
                    formula.fails = true;  // a literal such as 1E9999
                    return;
                }
                break;
            }
            default: break;  // 3, 6, 8, 10, 12, 14: the value passes up
            }
            stack.resize(stack.size() - static_cast<std::size_t>(rightSideLength(production)));
            const int next = gotoFor(production, stack.back().state);
            if (next < 0) {
                formula.fails = true;
                return;
            }
            stack.push_back({next, {}});
            break;
        }
        case kAccept: return;
        case kSyntaxError:
        case kStop:  // "!" where an operand should begin
            formula.fails = true;
            return;
        }
    }
}

}  // namespace

// ---------------------------------------------------------------- FormulaCache

FormulaCache::FormulaCache() = default;
FormulaCache::~FormulaCache() = default;

std::size_t FormulaCache::NameHash::operator()(std::string_view name) const {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a over the upper-cased bytes
    for (char c : name) h = (h ^ static_cast<unsigned char>(upper(c))) * 1099511628211ull;
    return static_cast<std::size_t>(h);
}

bool FormulaCache::NameEqual::operator()(std::string_view a, std::string_view b) const {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}

const CompiledFormula& FormulaCache::compile(std::string_view text) {
    if (auto it = formulas_.find(text); it != formulas_.end()) return *it->second;
    auto formula = std::make_unique<CompiledFormula>();
    formula->text.assign(text);
    formula->upper = asciiUpper(text);
    compileFormula(*formula, *this);
    const CompiledFormula& result = *formula;
    formulas_.emplace(std::string(text), std::move(formula));
    return result;
}

FormulaCache::Symbol FormulaCache::symbol(std::string_view name) {
    if (auto it = symbols_.find(name); it != symbols_.end()) return it->second;
    const auto symbol = static_cast<Symbol>(symbols_.size());
    symbols_.emplace(asciiUpper(name), symbol);
    return symbol;
}

bool FormulaCache::find(std::string_view name, Symbol& symbol) const {
    auto it = symbols_.find(name);
    if (it == symbols_.end()) return false;
    symbol = it->second;
    return true;
}

// ---------------------------------------------------------------- CFormulaEvaluator

CFormulaEvaluator::CFormulaEvaluator() : m_ownCache(std::make_unique<FormulaCache>()), m_cache(m_ownCache.get()) {}
CFormulaEvaluator::CFormulaEvaluator(FormulaCache& cache)
    : m_cache(&cache), m_values(cache.symbolCount(), kFailed), m_set(cache.symbolCount(), 0) {}
CFormulaEvaluator::~CFormulaEvaluator() = default;

void CFormulaEvaluator::SetVariable(double value, std::string_view name) { SetVariable(value, m_cache->symbol(name)); }

void CFormulaEvaluator::Grow(Symbol symbol) {
    const std::size_t size = std::max<std::size_t>(symbol + 1, m_cache->symbolCount());
    m_values.resize(size, kFailed);
    m_set.resize(size, 0);
}

void CFormulaEvaluator::ClearVariables() {
    std::fill(m_values.begin(), m_values.end(), kFailed);
    std::fill(m_set.begin(), m_set.end(), 0);
}

bool CFormulaEvaluator::GetVariable(std::string_view name, double& value) const {
    Symbol symbol;
    return m_cache->find(name, symbol) && GetVariable(symbol, value);
}


void CFormulaEvaluator::SetFormula(std::string_view text) { SetFormula(m_cache->compile(text)); }

void CFormulaEvaluator::SetFormula(const CompiledFormula& formula) {
    m_formula = &formula;
    m_evaluated = false;
}

const std::string& CFormulaEvaluator::GetFormula() const {
    static const std::string none;
    if (!m_formula) return none;
    return m_evaluated ? m_formula->upper : m_formula->text;
}

double CFormulaEvaluator::Fail() {
    m_errorFlag = 1;
    m_result = 0.0;
    return m_result;
}

double CFormulaEvaluator::Evaluate() {
    if (!m_formula) m_formula = &m_cache->compile({});
    m_evaluated = true;
    const CompiledFormula& formula = *m_formula;
    if (formula.fails) return Fail();
    // The compiled steps never hold more values than the parse stack had entries. `top` is
    // the first free entry: pointing below the array's start would be undefined.
    double stack[kStackSize];
    double* top = stack;
    const double* values = m_values.data();
    const std::size_t valueCount = m_values.size();
    for (const FormulaStep& step : formula.steps) {
        double value;
        switch (step.op) {
        case Op::Constant:
            *top++ = step.value;
            continue;
        case Op::Variable:
            // A name without a value fails as the parser fails on a name it does not know.
            value = step.symbol < valueCount ? values[step.symbol] : kFailed;
            if (!std::isfinite(value)) return Fail();
            *top++ = value;
            continue;
        case Op::Add: value = top[-2] + top[-1]; --top; break;
        case Op::Subtract: value = top[-2] - top[-1]; --top; break;
        case Op::Multiply: value = top[-2] * top[-1]; --top; break;
        case Op::Divide:
            if (std::fabs(top[-1]) < 1e-6) return Fail();
            value = top[-2] / top[-1];
            --top;
            break;
        case Op::Power: value = power(top[-2], top[-1]); --top; break;
        case Op::Modulo: value = modulo(top[-2], top[-1]); --top; break;
        case Op::Negate: value = -top[-1]; break;
        case Op::Call: value = callFunction(step.function, top[-1]); break;
        default: value = kFailed; break;
        }
        // A value beyond the range of a double (a product, say) is a failure, never a result.
        if (!std::isfinite(value)) return Fail();
        top[-1] = value;
    }
    m_errorFlag = 0;
    // A zero result is +0: a sign or a product of a zero gives -0, which shows as "-0.000".
    m_result = top[-1] + 0.0;
    return m_result;
}

}  // namespace lumo
