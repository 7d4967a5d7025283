// The two formula evaluators side by side with muParser, on the same formulas and variables,
// with 10,000 variables defined in each. muParser compiles a formula once (SetExpr) and is
// timed evaluating it again (Eval); the evaluators are timed as a calculation uses them:
//   - "CFormulaEvaluator/compiled": a formula compiled once in the run's cache, then taken by
//     its compiled form and evaluated, as the fee calculation does for every item;
//   - "CFormulaEvaluator/by text": the formula taken by its text (a lookup in the cache) and
//     evaluated;
//   - "Expression": the formula taken by its text and evaluated, every intermediate through
//     six decimals.
// Goals: over the whole set, CFormulaEvaluator (compiled) at most 2 times muParser's compiled
// evaluation and Expression at most 5 times; no single formula over 2.5 times for
// CFormulaEvaluator or over 5 times for Expression.
//
// Then the long formulas a file can hold, for Expression alone, compiled and evaluated by a
// new object each time: a sum of 1,000,000 terms and 100,000 nested calls. Goal: each under
// 1 s.
//
// Build and run (Debian: apt-get install libbenchmark-dev libmuparser-dev):
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMO_BENCH=ON -DLUMO_GUI=OFF
//   cmake --build build/bench --target evaluator_bench
//   taskset -c 0 build/bench/bin/evaluator_bench
// Every figure is the median of repetitions run in random order (see bench/BenchStats.h);
// the usual Google Benchmark flags apply.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <muParser.h>

#include "bench/BenchStats.h"
#include "model/Expression.h"
#include "model/FormulaEvaluator.h"

namespace {

constexpr int kVariableCount = 10000;

// Every formula reads the same in the three syntaxes (CFormulaEvaluator upper-cases it). The
// last two are fee formulas of the shipped template's schedule, with its rate appended as the
// fee calculation appends it.
struct Formula {
    const char* text;
    std::vector<int> variables;  // the v<i> it names
};

const std::vector<Formula> kFormulas = {
    {"v17+v256*v1024-v4096/v8191", {17, 256, 1024, 4096, 8191}},
    {"(v1+v2)*(v3-v4)/(v5+1.5)", {1, 2, 3, 4, 5}},
    {"sqrt(v10*v10+v20*v20)+sin(v30)*cos(v40)", {10, 20, 30, 40}},
    {"v100^2+v200^3*0.5", {100, 200}},
    {"(v11+v22+v33+v44+v55+v66+v77+v88)*0.12346", {11, 22, 33, 44, 55, 66, 77, 88}},
    {"(v301+v302)*1.00000", {301, 302}},
    {"(v401+v402+v403+v404)*0.09000", {401, 402, 403, 404}},
};

std::string name(int i) {
    std::string text = "v";
    text += std::to_string(i);
    return text;
}
double value(int i) { return 1.0 + i * 0.001; }

const std::vector<std::string>& names() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> v;
        for (int i = 0; i < kVariableCount; ++i) v.push_back(name(i));
        return v;
    }();
    return all;
}

void runMuParser(benchmark::State& state, const Formula* formula) {
    std::vector<double> slots(kVariableCount);
    mu::Parser p;
    for (int i = 0; i < kVariableCount; ++i) {
        slots[i] = value(i);
        p.DefineVar(names()[i], &slots[i]);
    }
    p.SetExpr(formula->text);
    double result = 0;
    for (auto _ : state) benchmark::DoNotOptimize(result = p.Eval());
}

void runCompiled(benchmark::State& state, const Formula* formula) {
    lumo::FormulaCache cache;
    lumo::CFormulaEvaluator f(cache);
    for (int i = 0; i < kVariableCount; ++i) f.SetVariable(value(i), names()[i]);
    const lumo::CompiledFormula& compiled = cache.compile(formula->text);
    for (auto _ : state) {
        f.SetFormula(compiled);
        benchmark::DoNotOptimize(f.Evaluate());
    }
    if (f.GetErrorFlag()) state.SkipWithError("CFormulaEvaluator failed");
}

void runByText(benchmark::State& state, const Formula* formula) {
    lumo::CFormulaEvaluator f;
    for (int i = 0; i < kVariableCount; ++i) f.SetVariable(value(i), names()[i]);
    for (auto _ : state) {
        f.SetFormula(formula->text);
        benchmark::DoNotOptimize(f.Evaluate());
    }
    if (f.GetErrorFlag()) state.SkipWithError("CFormulaEvaluator failed");
}

void runExpression(benchmark::State& state, const Formula* formula) {
    lumo::Expression e;
    for (int i = 0; i < kVariableCount; ++i) e.SetVariable(names()[i], value(i));
    for (auto _ : state) {
        e.SetExpression(formula->text);
        benchmark::DoNotOptimize(e.Evaluate());
    }
    if (e.GetErrorFlag()) state.SkipWithError(e.GetMessage().c_str());
}

// A formula that comes from a file can be as long as the file: the evaluator's time must grow
// with the formula's length, not with its square.
const std::string& longSum() {
    static const std::string text = [] {
        std::string t = "v1";
        for (int i = 1; i < 1000000; ++i) t += i % 2 ? "+0.25" : "+v2";
        return t;
    }();
    return text;
}

const std::string& nestedCalls() {
    static const std::string text = [] {
        const char* calls[] = {"sin(", "cos(", "atan(", "sqrt("};
        std::string t;
        for (int i = 0; i < 100000; ++i) t += calls[i % 4];
        t += "v3";
        t += std::string(100000, ')');
        return t;
    }();
    return text;
}

void runLongExpression(benchmark::State& state, const std::string* text) {
    for (auto _ : state) {
        lumo::Expression e;  // a new object: the formula is compiled each time
        for (int i = 0; i < 4; ++i) e.SetVariable(names()[i], value(i));
        e.SetExpression(*text);
        benchmark::DoNotOptimize(e.Evaluate());
        if (e.GetErrorFlag()) state.SkipWithError(e.GetMessage().c_str());
    }
    state.counters["bytes"] = static_cast<double>(text->size());
}

}  // namespace

int main(int argc, char** argv) {
    names();
    for (std::size_t k = 0; k < kFormulas.size(); ++k) {
        const Formula* formula = &kFormulas[k];
        const std::string n = std::to_string(k + 1);
        benchmark::RegisterBenchmark(("muParser/" + n).c_str(), runMuParser, formula);
        benchmark::RegisterBenchmark(("CFormulaEvaluator/compiled/" + n).c_str(), runCompiled, formula);
        benchmark::RegisterBenchmark(("CFormulaEvaluator/by text/" + n).c_str(), runByText, formula);
        benchmark::RegisterBenchmark(("Expression/" + n).c_str(), runExpression, formula);
    }
    benchmark::RegisterBenchmark("Expression/sum of 1000000 terms", runLongExpression, &longSum())
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Expression/100000 nested calls", runLongExpression, &nestedCalls())
        ->Unit(benchmark::kMillisecond);

    lumo::bench::Arguments args(argc, argv, 5);
    benchmark::Initialize(&args.argc(), args.argv());
    lumo::bench::Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    std::printf("\nCPU time per evaluation, median of the repetitions, and relative to muParser's compiled\n"
                "evaluation (goals: over the set CFormulaEvaluator compiled <= 2.00, Expression <= 5.00; each formula\n"
                "CFormulaEvaluator compiled <= 2.50, Expression <= 5.00)\n");
    std::printf("%-4s %-44s %9s %9s %9s %9s %9s %9s\n", "no.", "formula", "muParser", "compiled", "ratio",
                "by text", "Expr.", "ratio");
    double muTotal = 0, compiledTotal = 0, exprTotal = 0, worstCompiled = 0, worstExpr = 0;
    std::string compiledBehind, exprBehind;  // the numbers of the formulas over their goal
    auto note = [](std::string& list, const std::string& n) { list += (list.empty() ? "formula " : ", ") + n; };
    for (std::size_t k = 0; k < kFormulas.size(); ++k) {
        const std::string n = std::to_string(k + 1);
        const auto mu = collector.cpu("muParser/" + n), compiled = collector.cpu("CFormulaEvaluator/compiled/" + n),
                   byText = collector.cpu("CFormulaEvaluator/by text/" + n), expr = collector.cpu("Expression/" + n);
        if (!mu.valid() || !compiled.valid() || !byText.valid() || !expr.valid()) continue;
        muTotal += mu.median;
        compiledTotal += compiled.median;
        exprTotal += expr.median;
        worstCompiled = std::max(worstCompiled, compiled.median / mu.median);
        worstExpr = std::max(worstExpr, expr.median / mu.median);
        if (compiled.median / mu.median > 2.5) note(compiledBehind, n);
        if (expr.median / mu.median > 5.0) note(exprBehind, n);
        std::printf("%-4s %-44s %6.1f ns %6.1f ns %9.2f %6.1f ns %6.1f ns %9.2f\n", n.c_str(), kFormulas[k].text,
                    mu.median * 1e9, compiled.median * 1e9, compiled.median / mu.median, byText.median * 1e9,
                    expr.median * 1e9, expr.median / mu.median);
    }
    if (muTotal > 0) {
        std::printf("%-4s %-44s %9s %9s %9.2f %9s %9s %9.2f\n", "all", "(sum of the medians)", "", "",
                    compiledTotal / muTotal, "", "", exprTotal / muTotal);
        std::printf("%-4s %-44s %9s %9s %9.2f %9s %9s %9.2f\n", "max", "(the formula furthest behind)", "", "",
                    worstCompiled, "", "", worstExpr);
        std::printf("goals over the whole set:  CFormulaEvaluator %s, Expression %s\n",
                    compiledTotal / muTotal <= 2.0 ? "met" : "NOT MET", exprTotal / muTotal <= 5.0 ? "met" : "NOT MET");
        std::printf("goals formula by formula: CFormulaEvaluator %s, Expression %s\n",
                    worstCompiled <= 2.5 ? "met" : ("NOT MET (" + compiledBehind + ")").c_str(),
                    worstExpr <= 5.0 ? "met" : ("NOT MET (" + exprBehind + ")").c_str());
        if (worstCompiled > 2.5 || worstExpr > 5.0)
            std::printf("(muParser turns a whole power into multiplications; the evaluators do so only for a square or\n"
                        "a cube proven to be std::pow's result, so that no result changes by a bit)\n");
    }

    std::printf("\nLong formulas, compiled and evaluated (goal: each under 1 s)\n");
    for (const char* name : {"Expression/sum of 1000000 terms", "Expression/100000 nested calls"}) {
        const auto s = collector.cpu(name);
        if (!s.valid()) continue;
        std::printf("  %-34s %s  %s\n", name, lumo::bench::formatSpread(s, 1.0, "s", 3).c_str(),
                    s.median < 1.0 ? "ok" : "TOO SLOW");
    }
    return 0;
}
