#include "model/Expression.h"

#include <algorithm>
#include <cmath>

#include "model/MathErrors.h"
#include "model/Numbers.h"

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

}  // namespace

Expression::Expression(std::string_view text) : m_text(text) { Compile(); }

Expression::~Expression() = default;

void Expression::SetExpression(std::string_view text) {
    m_text.assign(text);
    m_operators.clear();
    m_operands.clear();
    m_status = 0;
    m_errorFlag = 0;
    m_message = "Good!";
    Compile();
}

std::vector<std::string> Expression::GetUnassignedVariables() const {
    std::vector<std::string> names;
    for (const Operand& operand : m_operands) {
        if (operand.constant || m_variables[operand.variable].assigned) continue;
        const std::string& name = m_variables[operand.variable].name;
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    return names;
}

void Expression::SetVariable(std::string_view name, double value) {
    Variable& v = m_variables[FindOrAddVariable(name)];
    v.value = value;
    v.assigned = true;
}

std::size_t Expression::FindOrAddVariable(std::string_view name) {
    auto it = m_variableIndex.find(name);
    if (it != m_variableIndex.end()) return it->second;
    std::size_t index = m_variables.size();
    m_variables.push_back(Variable{std::string(name)});
    // The deque never moves its elements, so the key may view the stored name.
    m_variableIndex.emplace(m_variables.back().name, index);
    return index;
}

void Expression::Fail(int status, std::string message) {
    m_status = status;
    m_errorFlag = 1;
    m_message = std::move(message);
}

std::size_t Expression::CharacterNumber(std::size_t bytePosition) const {
    // Messages count characters, as the estimator sees them; for ASCII that is the byte.
    std::size_t n = 0;
    for (std::size_t i = 0; i <= bytePosition && i < m_text.size(); ++i)
        if ((static_cast<unsigned char>(m_text[i]) & 0xC0) != 0x80) ++n;
    return n;
}

void Expression::Compile() {
    if (!CheckSyntax()) return;
    std::vector<char> separators(m_text.size(), 0);
    Tokenize(separators);
    if (!ReadOperands(separators)) {
        m_operators.clear();
        m_operands.clear();
        return;
    }
    for (Operand& operand : m_operands)
        if (!operand.constant) operand.variable = FindOrAddVariable(operand.text);
}

bool Expression::CheckSyntax() {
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

void Expression::Tokenize(std::vector<char>& separators) {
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
        m_operators.push_back(Operator{op, binary, priority, pos});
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

bool Expression::ReadOperands(const std::vector<char>& separators) {
    const std::size_t n = m_text.size();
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
        m_operands.push_back(Operand{std::string_view(m_text).substr(start, p - start), constant, start,
                                     kNotVariable});
    }
    return true;
}

double Expression::Evaluate() {
    if (m_status != 0 && m_errorFlag == 1) return kFailedValue;
    m_status = 0;
    m_errorFlag = 0;
    m_message = "Good!";
    std::vector<std::string> operands;
    operands.reserve(m_operands.size());
    for (const Operand& operand : m_operands) {
        if (operand.constant) {
            operands.emplace_back(operand.text);
            continue;
        }
        const Variable& v = m_variables[operand.variable];
        if (!v.assigned) {
            Fail(kUnassignedVariable, std::string(kUnassignedMessage));
            return kFailedValue;
        }
        operands.push_back(formatDefault(v.value));
    }
    return Reduce(operands);
}

double Expression::Reduce(std::vector<std::string>& operands) {
    std::vector<Operator> ops = m_operators;
    std::size_t from = 0;
    while (!ops.empty()) {
        // The leftmost operator that binds at least as tightly as its right neighbour:
        // equal priorities go from left to right. Everything left of the last choice was
        // lower than its neighbour, so the search resumes one before it.
        std::size_t k = from;
        while (k + 1 < ops.size() && ops[k].priority < ops[k + 1].priority) ++k;
        std::size_t j = 0;
        for (std::size_t i = 0; i < k; ++i)
            if (ops[i].binary) ++j;
        const Operator op = ops[k];
        if (op.binary) {
            if (j + 1 >= operands.size()) {
                Fail(kMissingOperand, "Oprand less!");
                return kFailedValue;
            }
            const double result = Apply(op, parseDouble(operands[j]), parseDouble(operands[j + 1]),
                                        operands[j], operands[j + 1]);
            operands[j + 1] = formatDefault(result);
            operands.erase(operands.begin() + static_cast<std::ptrdiff_t>(j));
        } else {
            if (j >= operands.size()) {
                Fail(kMissingOperand, "Oprand is less!");
                return kFailedValue;
            }
            operands[j] = formatDefault(Apply(op, parseDouble(operands[j]), 0.0, operands[j], {}));
        }
        ops.erase(ops.begin() + static_cast<std::ptrdiff_t>(k));
        from = k > 0 ? k - 1 : 0;
    }
    if (operands.size() != 1) {
        Fail(kMissingOperand, "Oprand is less or more!");
        return kFailedValue;
    }
    const double value = parseDouble(operands[0]);
    if (!std::isfinite(value)) {
        // A literal beyond the range of a double.
        Fail(kMathOverflow, mathErrorText(kMathOverflow));
        return kFailedValue;
    }
    return value;
}

double Expression::Apply(const Operator& op, double left, double right, std::string_view leftText,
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

bool Expression::CheckMathError() {
    MathErrorRecord& record = threadMathErrors();
    if (record.code == kMathNoError) return false;
    Fail(record.code, record.message);
    record.code = kMathNoError;
    return true;
}

}  // namespace lumo
