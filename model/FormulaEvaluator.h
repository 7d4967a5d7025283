// The evaluator of norm quantity formulas and fee formulas.
//
// Numbers, variables, + - * / ^ MOD, parentheses and the functions ABS ATAN COS EXP LN ROUND
// SIN SQRT SQR TRUNC NOT BOOL SGN, parsed by a table-driven shift-reduce parser. Names are
// not case-sensitive (the formula is upper-cased). The item fee calculation sets the sums of
// an item as variables, then evaluates each fee formula of its scheme in turn; every failure
// (a syntax error, an unknown name, a value outside a function's bounds) gives the error
// flag 1 and the result 0.0.
//
// A calculation evaluates the same few dozen formulas for every item of a budget, so a
// formula is parsed once: the parser's reductions, in the order it makes them, become a
// small program over named slots (FormulaCache), and an evaluation runs that program
// against the evaluator's variables. The program does exactly the arithmetic the parser
// would do, in the same order, so every result is the one parsing again would give. Only
// the names a formula uses are left open: an evaluation in which one of them has no value
// fails, as the parser fails on a name it does not know.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lumo {

// A formula compiled by a FormulaCache (opaque; defined with the evaluator).
struct CompiledFormula;

// The compiled formulas and the variable names that the evaluators of one calculation run
// share. Each distinct formula text is compiled on its first use and kept while the cache
// lives; each distinct name (compared without case) becomes a symbol, a small number that
// indexes an evaluator's variables. One calculation runs on one thread: the cache is not
// safe to share between threads.
class FormulaCache {
public:
    using Symbol = std::uint32_t;

    FormulaCache();
    ~FormulaCache();
    FormulaCache(const FormulaCache&) = delete;
    FormulaCache& operator=(const FormulaCache&) = delete;

    // The compiled form of a formula; the reference stays valid while the cache lives.
    const CompiledFormula& compile(std::string_view text);

    // The symbol of a variable name, which is added when it is new.
    Symbol symbol(std::string_view name);
    // The symbol of a name that is known already; false for a new name.
    bool find(std::string_view name, Symbol& symbol) const;
    // How many names there are; symbols are 0 to symbolCount() - 1.
    std::size_t symbolCount() const { return symbols_.size(); }

private:
    // Names are kept upper-cased and found without case, without copying the name looked up.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const;
    };
    struct NameEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    std::unordered_map<std::string, Symbol, NameHash, NameEqual> symbols_;
    std::unordered_map<std::string, std::unique_ptr<CompiledFormula>, TextHash, std::equal_to<>> formulas_;
};

class CFormulaEvaluator {
public:
    using Symbol = FormulaCache::Symbol;

    // Token kinds; a known variable reads as a number.
    enum TokenKind : int {
        kPlus = 0, kMinus = 1, kTimes = 2, kDivide = 3, kPower = 4, kOpen = 5, kClose = 6,
        kNumber = 7, kFunction = 8, kEnd = 9, kBad = 10, kBang = 11, kMod = 12,
    };

    // An evaluator with a cache of its own.
    CFormulaEvaluator();
    // An evaluator that shares the compiled formulas and names of a calculation run. Its
    // variables are its own; the cache must outlive it.
    explicit CFormulaEvaluator(FormulaCache& cache);
    ~CFormulaEvaluator();
    CFormulaEvaluator(const CFormulaEvaluator&) = delete;
    CFormulaEvaluator& operator=(const CFormulaEvaluator&) = delete;

    // The first variable of this name, compared without case, takes the value; a new
    // name is appended. Names are kept whole, whatever their length.
    void SetVariable(double value, std::string_view name);
    void SetVariable(double value, Symbol symbol) {  // a symbol of this evaluator's cache
        if (symbol >= m_values.size()) Grow(symbol);
        m_values[symbol] = value;
        m_set[symbol] = 1;
    }
    // The value of the variable of this name, compared without case.
    bool GetVariable(std::string_view name, double& value) const;
    bool GetVariable(Symbol symbol, double& value) const {
        if (symbol >= m_set.size() || !m_set[symbol]) return false;
        value = m_values[symbol];
        return true;
    }
    // Forgets every variable, as a new evaluator of the same cache would start.
    void ClearVariables();

    void SetFormula(std::string_view text);
    void SetFormula(const CompiledFormula& formula);  // compiled by this evaluator's cache
    // The formula as the last evaluation left it: upper-cased (as set, before the first
    // evaluation).
    const std::string& GetFormula() const;

    // Evaluates the formula; the result is also GetResult(), 0.0 when GetErrorFlag() is 1.
    double Evaluate();

    int GetErrorFlag() const { return m_errorFlag; }
    double GetResult() const { return m_result; }

    FormulaCache& cache() const { return *m_cache; }

private:
    double Fail();
    void Grow(Symbol symbol);

    std::unique_ptr<FormulaCache> m_ownCache;
    FormulaCache* m_cache;
    const CompiledFormula* m_formula = nullptr;
    bool m_evaluated = false;  // the formula was evaluated since it was set

    int m_errorFlag = 0;
    double m_result = 0.0;

    // The variables by symbol: the value, which is NaN where no value was set (an evaluation
    // fails on it as on any value that is not finite), and whether a value was set.
    std::vector<double> m_values;
    std::vector<char> m_set;
};

}  // namespace lumo
