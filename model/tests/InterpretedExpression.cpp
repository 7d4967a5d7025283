#include "model/tests/InterpretedEvaluators.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <unordered_set>

#include "model/MathErrors.h"
#include "model/Numbers.h"

namespace lumo::testing {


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
double sixDecimals(double value) { return parseDouble(formatFixed(value, 6)); }

}  // namespace

InterpretedExpression::InterpretedExpression(std::string_view text) : m_text(text) { Compile(); }

InterpretedExpression::~InterpretedExpression() = default;

void InterpretedExpression::SetExpression(std::string_view text) {
    m_text.assign(text);
    m_operators.clear();
    m_operands.clear();
    m_steps.clear();
    m_shortStep = kNoShortStep;
    m_status = 0;
    m_errorFlag = 0;
    m_message = "Good!";
    Compile();
}

std::vector<std::string> InterpretedExpression::GetUnassignedVariables() const {
    std::vector<std::string> names;
    std::unordered_set<std::size_t> listed;
    for (const Operand& operand : m_operands) {
        if (operand.constant || m_variables[operand.variable].assigned) continue;
        if (listed.insert(operand.variable).second) names.push_back(m_variables[operand.variable].name);
    }
    return names;
}

void InterpretedExpression::SetVariable(std::string_view name, double value) {
    Variable& v = m_variables[FindOrAddVariable(name)];
    v.value = value;
    v.assigned = true;
}

std::size_t InterpretedExpression::FindOrAddVariable(std::string_view name) {
    auto it = m_variableIndex.find(name);
    if (it != m_variableIndex.end()) return it->second;
    std::size_t index = m_variables.size();
    m_variables.push_back(Variable{std::string(name)});
    // The deque never moves its elements, so the key may view the stored name.
    m_variableIndex.emplace(m_variables.back().name, index);
    return index;
}

void InterpretedExpression::Fail(int status, std::string message) {
    m_status = status;
    m_errorFlag = 1;
    m_message = std::move(message);
}

std::size_t InterpretedExpression::CharacterNumber(std::size_t bytePosition) const {
    // Messages count characters, as the estimator sees them; for ASCII that is the byte.
    std::size_t n = 0;
    for (std::size_t i = 0; i <= bytePosition && i < m_text.size(); ++i)
        if ((static_cast<unsigned char>(m_text[i]) & 0xC0) != 0x80) ++n;
    return n;
}

void InterpretedExpression::Compile() {
    if (m_text.size() > kMaxLength) {
        Fail(kTooLong, "公式太长，超过 " + formatInt(static_cast<long long>(kMaxLength)) + " 个字节，请把它拆成几个公式");
        return;
    }
    if (!CheckSyntax()) return;
    std::vector<char> separators(m_text.size(), 0);
    Tokenize(separators);
    if (!ReadOperands(separators)) {
        m_operators.clear();
        m_operands.clear();
        return;
    }
    for (Operand& operand : m_operands) {
        if (operand.constant) operand.value = parseDouble(operand.text);
        else operand.variable = FindOrAddVariable(operand.text);
    }
    Schedule();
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
void InterpretedExpression::Schedule() {
    struct Pending {
        std::uint32_t op;
        std::uint32_t binaryBelow;
    };
    std::vector<Pending> stack;
    std::vector<std::uint32_t> touched;
    std::uint32_t binaries = 0;  // on the stack
    std::uint32_t untouched = 0; // the slot of the first untouched operand
    const auto operandCount = static_cast<std::uint32_t>(m_operands.size());
    m_steps.reserve(m_operators.size());

    auto reduceTop = [&]() {
        const Pending top = stack.back();
        stack.pop_back();
        const Operator& op = m_operators[top.op];
        const std::uint32_t j = top.binaryBelow;
        const std::uint32_t current = static_cast<std::uint32_t>(touched.size()) + (operandCount - untouched);
        const std::uint32_t needed = op.binary ? j + 2 : j + 1;
        if (current < needed) {
            m_shortStep = m_steps.size();
            m_shortMessage = op.binary ? kOperandLess : kOperandIsLess;
            return false;
        }
        while (touched.size() < needed) touched.push_back(untouched++);
        assert(touched.size() == needed);
        if (op.binary) {
            m_steps.push_back(Step{op.op, true, touched[j], touched[j + 1]});
            touched.pop_back();
            --binaries;
        } else {
            m_steps.push_back(Step{op.op, false, touched[j], touched[j]});
        }
        return true;
    };

    for (std::uint32_t i = 0; i < m_operators.size(); ++i) {
        while (!stack.empty() && m_operators[stack.back().op].priority >= m_operators[i].priority)
            if (!reduceTop()) return;
        stack.push_back(Pending{i, binaries});
        if (m_operators[i].binary) ++binaries;
    }
    while (!stack.empty())
        if (!reduceTop()) return;
    const std::size_t left = touched.size() + (operandCount - untouched);
    if (left != 1) {
        m_shortStep = m_steps.size();
        m_shortMessage = kOperandLessOrMore;
        return;
    }
    m_resultSlot = touched.empty() ? untouched : touched.front();
}

bool InterpretedExpression::CheckSyntax() {
    for (std::size_t i = 0; i < m_text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(m_text[i]);
        if (!isRefused(c)) continue;
        std::size_t n = CharacterNumber(i);
        std::string message = "The ";
        message += formatInt(static_cast<long long>(n));
        message += "th character,\"";
        message += static_cast<char>(c);
        message += "\" is invalidated!";
        Fail(-static_cast<int>(n), std::move(message));
        return false;
    }
    long long open = 0;
    for (char c : m_text) {
        if (c == '(') {
            ++open;
        } else if (c == ')') {
            if (open == 0) {
                Fail(kRightBrackets, "There are some more right brackets!");
                return false;
            }
            --open;
        }
    }
    if (open > 0) {
        Fail(kLeftBrackets, "There are some more left brackets!");
        return false;
    }
    return true;
}

void InterpretedExpression::Tokenize(std::vector<char>& separators) {
    // The functions in the order they are tried at a position.
    static constexpr struct {
        std::string_view name;
        Op op;
    } kFunctions[] = {
        {"sqrt", Op::Sqrt}, {"log", Op::Log},   {"sin", Op::Sin},   {"cos", Op::Cos},   {"tan", Op::Tan},
        {"cot", Op::Cot},   {"asin", Op::Asin}, {"acos", Op::Acos}, {"atan", Op::Atan},
    };
    const std::string_view text = m_text;
    const std::size_t n = text.size();
    int level = 0;
    auto add = [&](Op op, bool binary, int priority, std::size_t pos, std::size_t length) {
        m_operators.push_back(Operator{op, binary, priority});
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

bool InterpretedExpression::ReadOperands(const std::vector<char>& separators) {
    const std::size_t n = m_text.size();
    std::size_t count = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (!separators[i] && (i == 0 || separators[i - 1])) ++count;
    m_operands.reserve(count);
    std::size_t p = 0;
    while (p < n) {
        if (separators[p]) {
            ++p;
            continue;
        }
        const std::size_t start = p;
        const bool constant = isDigit(m_text[p]) || m_text[p] == '.';
        bool point = false;
        for (; p < n && !separators[p]; ++p) {
            const char c = m_text[p];
            if (c == '.') {
                if (point) {
                    Fail(kBadOperand, "There are more than one point continuously!");
                    return false;
                }
                point = true;
            } else if (constant && !isDigit(c)) {
                std::string message = "Variant cann't start with digital (";
                message += formatInt(static_cast<long long>(CharacterNumber(start)));
                message += " in expression)!";
                Fail(kBadOperand, std::move(message));
                return false;
            }
        }
        m_operands.push_back(Operand{std::string_view(m_text).substr(start, p - start), constant, kNotVariable, 0.0});
    }
    return true;
}

double InterpretedExpression::Evaluate() {
    if (m_status != 0 && m_errorFlag == 1) return kFailedValue;
    m_status = 0;
    m_errorFlag = 0;
    m_message = "Good!";
    m_values.resize(m_operands.size());
    m_fromText.resize(m_operands.size());
    for (std::size_t i = 0; i < m_operands.size(); ++i) {
        const Operand& operand = m_operands[i];
        m_fromText[i] = operand.constant;
        if (operand.constant) {
            m_values[i] = operand.value;
            continue;
        }
        const Variable& v = m_variables[operand.variable];
        if (!v.assigned) {
            Fail(kUnassignedVariable, std::string(kUnassignedMessage));
            return kFailedValue;
        }
        m_values[i] = sixDecimals(v.value);
    }
    return Reduce();
}

std::string InterpretedExpression::SlotText(std::uint32_t slot) const {
    return m_fromText[slot] ? std::string(m_operands[slot].text) : formatDefault(m_values[slot]);
}

double InterpretedExpression::Reduce() {
    // A failing step does not stop the reduction: the last failure is the one reported.
    const std::size_t stepCount = m_shortStep == kNoShortStep ? m_steps.size() : m_shortStep;
    for (std::size_t s = 0; s < stepCount; ++s) {
        const Step& step = m_steps[s];
        const Operator op{step.op, step.binary, 0};
        const double left = m_values[step.left];
        const double right = step.binary ? m_values[step.right] : 0.0;
        double result;
        if (step.op == Op::And || step.op == Op::Or) {
            // Conditions read their operands as whole numbers, from the text.
            result = Apply(op, left, right, SlotText(step.left), SlotText(step.right));
        } else {
            result = Apply(op, left, right, {}, {});
        }
        m_values[step.left] = sixDecimals(result);
        m_fromText[step.left] = 0;
    }
    if (m_shortStep != kNoShortStep) {
        Fail(kMissingOperand, m_shortMessage);
        return kFailedValue;
    }
    const double value = m_values[m_resultSlot];
    if (!std::isfinite(value)) {
        // A literal beyond the range of a double.
        Fail(kMathOverflow, mathErrorText(kMathOverflow));
        return kFailedValue;
    }
    // -0 (a product or a sign of a zero) would show as "-0.00".
    return value + 0.0;
}

double InterpretedExpression::Apply(const Operator& op, double left, double right, std::string_view leftText,
                         std::string_view rightText) {
    // Sums, differences, products and quotients beyond the range of a double have no "%f"
    // text that reads back: they fail like an overflowing power instead of turning into 0.
    auto arithmetic = [this](double result) {
        if (std::isfinite(result)) return result;
        Fail(kMathOverflow, mathErrorText(kMathOverflow));
        return kFailedValue;
    };
    auto checkedCall = [this](double (*function)(double), double x) {
        clearMathErrors();
        double result = function(x);
        CheckMathError();
        return result;
    };
    switch (op.op) {
    case Op::And: return parseInt(leftText) != 0 && parseInt(rightText) != 0 ? 1.0 : 0.0;
    case Op::Or: return parseInt(leftText) != 0 || parseInt(rightText) != 0 ? 1.0 : 0.0;
    case Op::GreaterEqual: return left >= right ? 1.0 : 0.0;
    case Op::LessEqual: return left <= right ? 1.0 : 0.0;
    case Op::NotEqual: return left != right ? 1.0 : 0.0;
    case Op::Greater: return left > right ? 1.0 : 0.0;
    case Op::Equal: return left == right ? 1.0 : 0.0;
    case Op::Less: return left < right ? 1.0 : 0.0;
    case Op::Plus: return op.binary ? arithmetic(left + right) : left;
    case Op::Minus: return op.binary ? arithmetic(left - right) : -left;
    case Op::Times: return arithmetic(left * right);
    case Op::Divide:
        if (std::fabs(right) <= 1e-7) {
            Fail(kDivisionByZero, "Divisor is zero!");
            return kFailedValue;
        }
        return arithmetic(left / right);
    case Op::Power: {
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
    }
    return kFailedValue;
}

bool InterpretedExpression::CheckMathError() {
    MathErrorRecord& record = threadMathErrors();
    if (record.code == kMathNoError) return false;
    Fail(record.code, record.message);
    record.code = kMathNoError;
    return true;
}


}  // namespace lumo::testing
