#include "model/Expression.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <unordered_set>

#include "model/MathErrors.h"
#include "model/Numbers.h"
#include "model/WholePower.h"

namespace lumo {

namespace {

// Bytes that may not stand anywhere in a formula. Every byte of a multi-byte UTF-8
// character is 0x80 or above, so Chinese variable names never contain one of them.
bool isRefused(unsigned char c) {
    switch (c) {
    case ';': case '\'': case ':': case ' ': case '[': case ']': case '{': case '}':
    case '\\': case ',': case '"': case '%': case '$': case '@': case '#': case '`':
    case '~': case '?':
        return true;
    default:
        return false;
    }
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

const std::string_view kUnassignedMessage = "存在没有付值的变量";
const char* const kOperandLess = "Oprand less!";
const char* const kOperandIsLess = "Oprand is less!";
const char* const kOperandLessOrMore = "Oprand is less or more!";

// What an intermediate result or a variable's value becomes: its "%f" text read back.
double sixDecimals(double value) { return roundTo(value, 6); }

}  // namespace

namespace {
constexpr char kGood[] = "Good";
constexpr char kGoodBang[] = "Good!";
}  // namespace

Expression::Expression(std::string_view text) { Select(text, kGood); }

Expression::~Expression() = default;

void Expression::SetExpression(std::string_view text) { Select(text, kGoodBang); }

void Expression::SetGoodMessage(const char* text) {
    if (m_messageText == text) return;
    m_message = text;
    m_messageText = text;
}

void Expression::Select(std::string_view text, const char* goodMessage) {
    if (!m_program || m_program->text != text) {
        auto it = m_programs.find(text);
        if (it != m_programs.end()) {
            m_program = it->second.get();
        } else {
            auto program = std::make_unique<Program>();
            program->text.assign(text);
            Compile(*program);
            m_program = program.get();
            m_programs.emplace(m_program->text, std::move(program));
        }
    }
    m_status = m_program->status;
    m_errorFlag = m_program->status != 0 ? 1 : 0;
    if (m_program->status != 0) {
        m_message = m_program->message;
        m_messageText = nullptr;
    } else {
        SetGoodMessage(goodMessage);
    }
}

std::vector<std::string> Expression::GetUnassignedVariables() const {
    std::vector<std::string> names;
    std::unordered_set<std::uint32_t> listed;
    for (const Operand& operand : m_program->operands) {
        if (operand.constant || m_assigned[operand.variable]) continue;
        if (listed.insert(operand.variable).second) names.push_back(m_names[operand.variable]);
    }
    return names;
}

void Expression::SetVariable(std::string_view name, double value) {
    const std::uint32_t v = FindOrAddVariable(name);
    // Every value takes part as its "%f" text reads back.
    m_variableValues[v] = sixDecimals(value);
    m_assigned[v] = 1;
}

bool Expression::SetKnownVariable(std::string_view name, double value) {
    const auto it = m_variableIndex.find(name);
    if (it == m_variableIndex.end()) return false;
    m_variableValues[it->second] = sixDecimals(value);
    m_assigned[it->second] = 1;
    return true;
}

std::uint32_t Expression::FindOrAddVariable(std::string_view name) {
    auto it = m_variableIndex.find(name);
    if (it != m_variableIndex.end()) return it->second;
    const auto index = static_cast<std::uint32_t>(m_names.size());
    m_names.emplace_back(name);
    m_variableValues.push_back(0.0);
    m_assigned.push_back(0);
    // The deque never moves its elements, so the key may view the stored name.
    m_variableIndex.emplace(m_names.back(), index);
    return index;
}

void Expression::Fail(int status, std::string message) {
    m_status = status;
    m_errorFlag = 1;
    m_message = std::move(message);
    m_messageText = nullptr;
}

void Expression::Fail(Program& p, int status, std::string message) {
    p.status = status;
    p.message = std::move(message);
}

std::size_t Expression::CharacterNumber(std::string_view text, std::size_t bytePosition) {
    // Messages count characters, as the estimator sees them; for ASCII that is the byte.
    std::size_t n = 0;
    for (std::size_t i = 0; i <= bytePosition && i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++n;
    return n;
}

void Expression::Compile(Program& p) {
    if (p.text.size() > kMaxLength) {
        Fail(p, kTooLong, "公式太长，超过 " + formatInt(static_cast<long long>(kMaxLength)) + " 个字节，请把它拆成几个公式");
        return;
    }
    if (!CheckSyntax(p)) return;
    std::vector<char> separators(p.text.size(), 0);
    std::vector<Operator> operators;
    Tokenize(p, operators, separators);
    if (!ReadOperands(p, separators)) {
        p.operands.clear();
        return;
    }
    p.constants.resize(p.operands.size(), 0.0);
    for (std::size_t i = 0; i < p.operands.size(); ++i) {
        Operand& operand = p.operands[i];
        if (operand.constant) {
            operand.value = parseDouble(operand.text);
            p.constants[i] = operand.value;
        } else {
            operand.variable = FindOrAddVariable(operand.text);
            p.variableSlots.emplace_back(static_cast<std::uint32_t>(i), operand.variable);
        }
    }
    for (const Operator& op : operators) p.readsText = p.readsText || op.op == Op::And || op.op == Op::Or;
    Schedule(p, operators);
}

// Works out the order of reduction. The rule (the leftmost operator that binds at least as
// tightly as its right neighbour goes first) is a stack of operators whose priorities rise:
// an operator arriving reduces every one on top that binds at least as tightly.
//
// An operator reads the operand whose index in the current list is the number of binary
// operators left of it, and a binary one also the next; its result takes the first one's
// place. The operators left of the one reduced are those on the stack below it, so that
// index is the count of binary operators below it. Every operand touched so far has an
// index no higher than the count of binary operators on the stack, so the current list is
// the touched operands (`touched`, by slot) followed by the untouched ones in their order,
// and each reduction works at the end of `touched`.
void Expression::Schedule(Program& p, const std::vector<Operator>& operators) {
    struct Pending {
        std::uint32_t op;
        std::uint32_t binaryBelow;
    };
    std::vector<Pending> stack;
    std::vector<std::uint32_t> touched;
    std::uint32_t binaries = 0;  // on the stack
    std::uint32_t untouched = 0; // the slot of the first untouched operand
    const auto operandCount = static_cast<std::uint32_t>(p.operands.size());
    p.steps.reserve(operators.size());

    auto reduceTop = [&]() {
        const Pending top = stack.back();
        stack.pop_back();
        const Operator& op = operators[top.op];
        const std::uint32_t j = top.binaryBelow;
        const std::uint32_t current = static_cast<std::uint32_t>(touched.size()) + (operandCount - untouched);
        const std::uint32_t needed = op.binary ? j + 2 : j + 1;
        if (current < needed) {
            p.shortStep = p.steps.size();
            p.shortMessage = op.binary ? kOperandLess : kOperandIsLess;
            return false;
        }
        while (touched.size() < needed) touched.push_back(untouched++);
        assert(touched.size() == needed);
        if (op.binary) {
            p.steps.push_back(Step{op.op, true, touched[j], touched[j + 1]});
            touched.pop_back();
            --binaries;
        } else {
            p.steps.push_back(Step{op.op, false, touched[j], touched[j]});
        }
        return true;
    };

    for (std::uint32_t i = 0; i < operators.size(); ++i) {
        while (!stack.empty() && operators[stack.back().op].priority >= operators[i].priority)
            if (!reduceTop()) return;
        stack.push_back(Pending{i, binaries});
        if (operators[i].binary) ++binaries;
    }
    while (!stack.empty())
        if (!reduceTop()) return;
    const std::size_t left = touched.size() + (operandCount - untouched);
    if (left != 1) {
        p.shortStep = p.steps.size();
        p.shortMessage = kOperandLessOrMore;
        return;
    }
    p.resultSlot = touched.empty() ? untouched : touched.front();
}

bool Expression::CheckSyntax(Program& p) {
    for (std::size_t i = 0; i < p.text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(p.text[i]);
        if (!isRefused(c)) continue;
        std::size_t n = CharacterNumber(p.text, i);
        std::string message = "The ";
        message += formatInt(static_cast<long long>(n));
        message += "th character,\"";
        message += static_cast<char>(c);
        message += "\" is invalidated!";
        Fail(p, -static_cast<int>(n), std::move(message));
        return false;
    }
    long long open = 0;
    for (char c : p.text) {
        if (c == '(') {
            ++open;
        } else if (c == ')') {
            if (open == 0) {
                Fail(p, kRightBrackets, "There are some more right brackets!");
                return false;
            }
            --open;
        }
    }
    if (open > 0) {
        Fail(p, kLeftBrackets, "There are some more left brackets!");
        return false;
    }
    return true;
}

void Expression::Tokenize(const Program& program, std::vector<Operator>& operators, std::vector<char>& separators) {
    // The functions in the order they are tried at a position.
    static constexpr struct {
        std::string_view name;
        Op op;
    } kFunctions[] = {
        {"sqrt", Op::Sqrt}, {"log", Op::Log},   {"sin", Op::Sin},   {"cos", Op::Cos},   {"tan", Op::Tan},
        {"cot", Op::Cot},   {"asin", Op::Asin}, {"acos", Op::Acos}, {"atan", Op::Atan},
    };
    const std::string_view text = program.text;
    const std::size_t n = text.size();
    int level = 0;
    auto add = [&](Op op, bool binary, int priority, std::size_t pos, std::size_t length) {
        operators.push_back(Operator{op, binary, priority});
        for (std::size_t i = 0; i < length; ++i) separators[pos + i] = 1;
    };
    std::size_t p = 0;
    while (p < n) {
        const char c = text[p];
        const char next = p + 1 < n ? text[p + 1] : '\0';
        if (c == '(' || c == ')') {
            level += c == '(' ? 6 : -6;
            separators[p++] = 1;
            continue;
        }
        if (c == '&' && next == '&') { add(Op::And, true, level, p, 2); p += 2; continue; }
        if (c == '|' && next == '|') { add(Op::Or, true, level, p, 2); p += 2; continue; }
        if (next == '=' && (c == '>' || c == '<' || c == '!')) {
            Op op = c == '>' ? Op::GreaterEqual : c == '<' ? Op::LessEqual : Op::NotEqual;
            add(op, true, level + 1, p, 2);
            p += 2;
            continue;
        }
        switch (c) {
        case '>': add(Op::Greater, true, level + 1, p, 1); ++p; continue;
        case '=': add(Op::Equal, true, level + 1, p, 1); ++p; continue;
        case '<': add(Op::Less, true, level + 1, p, 1); ++p; continue;
        case '+':
        case '-': {
            // A sign at the start or right after "(" is unary; everywhere else binary.
            bool unary = p == 0 || text[p - 1] == '(';
            add(c == '+' ? Op::Plus : Op::Minus, !unary, level + 2, p, 1);
            ++p;
            continue;
        }
        case '*': add(Op::Times, true, level + 3, p, 1); ++p; continue;
        case '/': add(Op::Divide, true, level + 3, p, 1); ++p; continue;
        case '^': add(Op::Power, true, level + 4, p, 1); ++p; continue;
        default: break;
        }
        // Function names are found anywhere, also inside a longer name ("cost" is cos t).
        bool found = false;
        if (c >= 'a' && c <= 't') {
            for (const auto& f : kFunctions) {
                if (text.substr(p, f.name.size()) == f.name) {
                    add(f.op, false, level + 5, p, f.name.size());
                    p += f.name.size();
                    found = true;
                    break;
                }
            }
        }
        if (!found) ++p;
    }
}

bool Expression::ReadOperands(Program& program, const std::vector<char>& separators) {
    const std::size_t n = program.text.size();
    std::size_t count = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (!separators[i] && (i == 0 || separators[i - 1])) ++count;
    program.operands.reserve(count);
    std::size_t p = 0;
    while (p < n) {
        if (separators[p]) {
            ++p;
            continue;
        }
        const std::size_t start = p;
        const bool constant = isDigit(program.text[p]) || program.text[p] == '.';
        bool point = false;
        for (; p < n && !separators[p]; ++p) {
            const char c = program.text[p];
            if (c == '.') {
                if (point) {
                    Fail(program, kBadOperand, "There are more than one point continuously!");
                    return false;
                }
                point = true;
            } else if (constant && !isDigit(c)) {
                std::string message = "Variant cann't start with digital (";
                message += formatInt(static_cast<long long>(CharacterNumber(program.text, start)));
                message += " in expression)!";
                Fail(program, kBadOperand, std::move(message));
                return false;
            }
        }
        program.operands.push_back(Operand{std::string_view(program.text).substr(start, p - start), constant, kNotVariable, 0.0});
    }
    return true;
}

double Expression::Evaluate() {
    if (m_status != 0 && m_errorFlag == 1) return kFailedValue;
    m_status = 0;
    m_errorFlag = 0;
    SetGoodMessage(kGoodBang);
    const Program& p = *m_program;
    m_values.assign(p.constants.begin(), p.constants.end());
    for (const auto& [slot, variable] : p.variableSlots) {
        if (!m_assigned[variable]) {
            Fail(kUnassignedVariable, std::string(kUnassignedMessage));
            return kFailedValue;
        }
        m_values[slot] = m_variableValues[variable];
    }
    if (p.readsText) {
        m_fromText.resize(p.operands.size());
        for (std::size_t i = 0; i < p.operands.size(); ++i) m_fromText[i] = p.operands[i].constant;
    }
    return Reduce();
}

std::string Expression::SlotText(std::uint32_t slot) const {
    return m_fromText[slot] ? std::string(m_program->operands[slot].text) : formatDefault(m_values[slot]);
}

double Expression::Reduce() {
    const Program& p = *m_program;
    double* values = m_values.data();
    // A failing step does not stop the reduction: the last failure is the one reported.
    const std::size_t stepCount = p.shortStep == kNoShortStep ? p.steps.size() : p.shortStep;
    for (std::size_t s = 0; s < stepCount; ++s) {
        const Step& step = p.steps[s];
        const double left = values[step.left];
        const double right = values[step.right];  // the operand itself for a function or a sign
        double result;
        switch (step.op) {
        case Op::And:
        case Op::Or: {
            // Conditions read their operands as whole numbers, from the text.
            const bool l = parseInt(SlotText(step.left)) != 0;
            const bool r = parseInt(SlotText(step.right)) != 0;
            result = (step.op == Op::And ? l && r : l || r) ? 1.0 : 0.0;
            break;
        }
        case Op::Plus: result = step.binary ? Checked(left + right) : left; break;
        case Op::Minus: result = step.binary ? Checked(left - right) : -left; break;
        case Op::Times: result = Checked(left * right); break;
        case Op::Power:
            // A square or a cube, most often, needs no call of the library's power.
            if (!wholePower(left, right, result)) result = Apply(step.op, left, right);
            break;
        default: result = Apply(step.op, left, right); break;
        }
        values[step.left] = sixDecimals(result);
        if (p.readsText) m_fromText[step.left] = 0;
    }
    if (p.shortStep != kNoShortStep) {
        Fail(kMissingOperand, p.shortMessage);
        return kFailedValue;
    }
    const double value = values[p.resultSlot];
    if (!std::isfinite(value)) {
        // A literal beyond the range of a double.
        Fail(kMathOverflow, mathErrorText(kMathOverflow));
        return kFailedValue;
    }
    // -0 (a product or a sign of a zero) would show as "-0.00".
    return value + 0.0;
}

// Sums, differences, products and quotients beyond the range of a double have no "%f" text
// that reads back: they fail like an overflowing power instead of turning into 0.
double Expression::Checked(double result) {
    if (std::isfinite(result)) return result;
    Fail(kMathOverflow, mathErrorText(kMathOverflow));
    return kFailedValue;
}

double Expression::Apply(Op op, double left, double right) {
    auto checkedCall = [this](double (*function)(double), double x) {
        clearMathErrors();
        double result = function(x);
        CheckMathError();
        return result;
    };
    switch (op) {
    case Op::GreaterEqual: return left >= right ? 1.0 : 0.0;
    case Op::LessEqual: return left <= right ? 1.0 : 0.0;
    case Op::NotEqual: return left != right ? 1.0 : 0.0;
    case Op::Greater: return left > right ? 1.0 : 0.0;
    case Op::Equal: return left == right ? 1.0 : 0.0;
    case Op::Less: return left < right ? 1.0 : 0.0;
    case Op::Divide:
        if (std::fabs(right) <= 1e-7) {
            Fail(kDivisionByZero, "Divisor is zero!");
            return kFailedValue;
        }
        return Checked(left / right);
    case Op::Power: {
        // (Reduce has tried a square or a cube by multiplication.)
        if (left > 0 && std::isfinite(left) && std::isfinite(right)) {
            // A positive base: the library's power fails only by overflowing or underflowing,
            // which the checked call below reports; any other result needs no error record.
            const double result = std::pow(left, right);
            if (result != 0 && std::isfinite(result)) return result;
        }
        clearMathErrors();
        double result = checked::pow(left, right);
        CheckMathError();
        return result;
    }
    case Op::Sqrt:
        if (left < 0) {
            Fail(kNegativeRoot, "Negative has no square root!");
            return kFailedValue;
        }
        return checked::sqrt(left);
    case Op::Log:
        if (left <= 0) {
            Fail(kLogDomain, "log function exception. Argument domain error.");
            return kFailedValue;
        }
        return checked::log(left);
    case Op::Sin: return checked::sin(left);
    case Op::Cos: return checked::cos(left);
    case Op::Atan: return checked::atan(left);
    case Op::Tan: return checkedCall(checked::tan, left);
    case Op::Asin: return checkedCall(checked::asin, left);
    case Op::Acos: return checkedCall(checked::acos, left);
    case Op::Cot: {
        double s = checked::sin(left);
        if (std::fabs(s) <= 1e-7) {
            Fail(kCotangent, "Cotangent fonction exception!");
            return kFailedValue;
        }
        return checked::cos(left) / s;
    }
    case Op::And:
    case Op::Or:
    case Op::Plus:
    case Op::Minus:
    case Op::Times:
        break;  // computed by Reduce
    }
    return kFailedValue;
}

bool Expression::CheckMathError() {
    MathErrorRecord& record = threadMathErrors();
    if (record.code == kMathNoError) return false;
    Fail(record.code, record.message);
    record.code = kMathNoError;
    return true;
}

}  // namespace lumo
