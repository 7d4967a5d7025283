// The two formula evaluators side by side with muParser, on the same formulas and
// variables, with 10,000 variables defined in each. One iteration is what a calculation
// does for one formula: set the formula's variables, take the formula, evaluate it.
// Goals: CFormulaEvaluator no slower than muParser, Expression no slower than twice it.
//
// Then the long formulas a file can hold, for Expression alone (compiling and evaluating):
// a sum of 1,000,000 terms and 100,000 nested calls. Goal: each under 1 s.
//
// Build and run (Debian: apt-get install libbenchmark-dev libmuparser-dev):
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMO_BENCH=ON -DLUMO_GUI=OFF
//   cmake --build build/bench --target evaluator_bench
//   build/bench/bin/evaluator_bench
// The usual Google Benchmark flags apply (--benchmark_filter=..., --benchmark_repetitions=...);
// the ratios are printed at the end.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <muParser.h>

#include "model/Expression.h"
#include "model/FormulaEvaluator.h"

namespace {

constexpr int kVariableCount = 10000;

// Every formula reads the same in the three syntaxes (CFormulaEvaluator upper-cases it).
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

void runExpression(benchmark::State& state, const Formula& formula) {
    lumo::Expression e;
    for (int i = 0; i < kVariableCount; ++i) e.SetVariable(names()[i], value(i));
    for (auto _ : state) {
        for (int i : formula.variables) e.SetVariable(names()[i], value(i));
        e.SetExpression(formula.text);
        benchmark::DoNotOptimize(e.Evaluate());
    }
    if (e.GetErrorFlag()) state.SkipWithError(e.GetMessage().c_str());
}

void runFormulaEvaluator(benchmark::State& state, const Formula& formula) {
    lumo::CFormulaEvaluator f;
    for (int i = 0; i < kVariableCount; ++i) f.SetVariable(value(i), names()[i]);
    for (auto _ : state) {
        for (int i : formula.variables) f.SetVariable(value(i), names()[i]);
        f.SetFormula(formula.text);
        benchmark::DoNotOptimize(f.Evaluate());
    }
    if (f.GetErrorFlag()) state.SkipWithError("CFormulaEvaluator failed");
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
    lumo::Expression e;
    for (int i = 0; i < 4; ++i) e.SetVariable(names()[i], value(i));
    for (auto _ : state) {
        e.SetExpression(*text);
        benchmark::DoNotOptimize(e.Evaluate());
    }
    if (e.GetErrorFlag()) state.SkipWithError(e.GetMessage().c_str());
    state.counters["bytes"] = static_cast<double>(text->size());
}

void runMuParser(benchmark::State& state, const Formula& formula) {
    std::vector<double> slots(kVariableCount);
    mu::Parser p;
    for (int i = 0; i < kVariableCount; ++i) {
        slots[i] = value(i);
        p.DefineVar(names()[i], &slots[i]);
    }
    double result = 0;
    for (auto _ : state) {
        for (int i : formula.variables) p.DefineVar(names()[i], &slots[i]);
        p.SetExpr(formula.text);
        benchmark::DoNotOptimize(result = p.Eval());
    }
}

// Keeps the time per iteration of every run besides showing it.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    for (std::size_t k = 0; k < kFormulas.size(); ++k) {
        const Formula& formula = kFormulas[k];
        const std::string n = std::to_string(k + 1);
        benchmark::RegisterBenchmark(("muParser/" + n).c_str(), runMuParser, formula);
        benchmark::RegisterBenchmark(("CFormulaEvaluator/" + n).c_str(), runFormulaEvaluator, formula);
        benchmark::RegisterBenchmark(("Expression/" + n).c_str(), runExpression, formula);
    }
    benchmark::RegisterBenchmark("Expression/sum of 1000000 terms", runLongExpression, &longSum())
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Expression/100000 nested calls", runLongExpression, &nestedCalls())
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nTime per formula relative to muParser (goal: CFormulaEvaluator <= 1.00, Expression <= 2.00)\n");
    std::printf("%-4s %-44s %18s %11s\n", "no.", "formula", "CFormulaEvaluator", "Expression");
    double muTotal = 0, cfeTotal = 0, exprTotal = 0;
    bool complete = true;
    for (std::size_t k = 0; k < kFormulas.size(); ++k) {
        const std::string n = std::to_string(k + 1);
        auto mu = reporter.times.find("muParser/" + n);
        auto cfe = reporter.times.find("CFormulaEvaluator/" + n);
        auto expr = reporter.times.find("Expression/" + n);
        if (mu == reporter.times.end() || cfe == reporter.times.end() || expr == reporter.times.end()) {
            complete = false;
            continue;
        }
        muTotal += mu->second;
        cfeTotal += cfe->second;
        exprTotal += expr->second;
        std::printf("%-4s %-44s %18.2f %11.2f\n", n.c_str(), kFormulas[k].text, cfe->second / mu->second,
                    expr->second / mu->second);
    }
    if (muTotal > 0)
        std::printf("%-4s %-44s %18.2f %11.2f\n", "all", "(sum of the times)", cfeTotal / muTotal,
                    exprTotal / muTotal);
    if (!complete) std::printf("(a filter left out some runs: their ratios are missing)\n");

    std::printf("\nLong formulas, compiled and evaluated (goal: each under 1 s)\n");
    for (const char* name : {"Expression/sum of 1000000 terms", "Expression/100000 nested calls"}) {
        auto it = reporter.times.find(name);
        if (it == reporter.times.end()) continue;
        // The benchmarks report these in milliseconds.
        std::printf("%-40s %10.3f s  %s\n", name, it->second / 1000.0, it->second < 1000.0 ? "ok" : "TOO SLOW");
    }
    return 0;
}
