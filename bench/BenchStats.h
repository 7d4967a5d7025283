// What the benchmarks print besides Google Benchmark's own table: each run repeated, the
// repetitions of all runs in random order (so a ratio between two sizes is not an artefact
// of which ran first, on a fresher heap or a quieter machine), and every figure given as
// the median of its repetitions with the lowest and highest beside it.
//
// Repetitions and interleaving are defaults; --benchmark_repetitions=N and
// --benchmark_enable_random_interleaving=false on the command line take precedence.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace lumo::bench {

// Google Benchmark's arguments with the defaults above added where the command line does
// not give them. The returned strings must outlive benchmark::Initialize.
class Arguments {
public:
    Arguments(int argc, char** argv, int repetitions) {
        bool haveRepetitions = false, haveInterleaving = false;
        for (int i = 0; i < argc; ++i) {
            const std::string a = argv[i];
            haveRepetitions = haveRepetitions || a.starts_with("--benchmark_repetitions");
            haveInterleaving = haveInterleaving || a.starts_with("--benchmark_enable_random_interleaving");
            texts_.push_back(a);
        }
        if (!haveRepetitions) texts_.push_back("--benchmark_repetitions=" + std::to_string(repetitions));
        if (!haveInterleaving) texts_.push_back("--benchmark_enable_random_interleaving=true");
        for (std::string& t : texts_) pointers_.push_back(t.data());
        pointers_.push_back(nullptr);
        argc_ = static_cast<int>(texts_.size());
    }
    int& argc() { return argc_; }
    char** argv() { return pointers_.data(); }

private:
    std::vector<std::string> texts_;
    std::vector<char*> pointers_;
    int argc_ = 0;
};

// The median of some repetitions, with the lowest and the highest.
struct Spread {
    double median = -1, low = -1, high = -1;
    int count = 0;
    bool valid() const { return count > 0; }
    // The half-width of the range relative to the median, in percent.
    double percent() const { return median > 0 ? 50.0 * (high - low) / median : 0; }
};

inline Spread spreadOf(std::vector<double> values) {
    Spread s;
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    s.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    s.low = values.front();
    s.high = values.back();
    s.count = static_cast<int>(n);
    return s;
}

// Collects, for every run by its registered name, the time per iteration of each repetition
// (seconds, wall clock and CPU of the benchmark's thread) and its counters.
class Collector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            Samples& s = samples_[run.run_name.function_name];
            const double iterations = static_cast<double>(run.iterations);
            s.real.push_back(run.real_accumulated_time / iterations);
            s.cpu.push_back(run.cpu_accumulated_time / iterations);
            for (const auto& [name, counter] : run.counters) s.counters[name].push_back(counter.value);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    Spread real(const std::string& name) const { return find(name, &Samples::real); }
    Spread cpu(const std::string& name) const { return find(name, &Samples::cpu); }
    Spread counter(const std::string& name, const std::string& counterName) const {
        auto it = samples_.find(name);
        if (it == samples_.end()) return {};
        auto c = it->second.counters.find(counterName);
        return c == it->second.counters.end() ? Spread{} : spreadOf(c->second);
    }

private:
    struct Samples {
        std::vector<double> real, cpu;
        std::map<std::string, std::vector<double>> counters;
    };
    Spread find(const std::string& name, std::vector<double> Samples::*which) const {
        auto it = samples_.find(name);
        return it == samples_.end() ? Spread{} : spreadOf(it->second.*which);
    }
    std::map<std::string, Samples> samples_;
};

// "123.4 ms [120.1 - 130.9]" for a spread of seconds, in the unit given.
inline std::string formatSpread(const Spread& s, double scale, const char* unit, int decimals = 1) {
    if (!s.valid()) return "(not run)";
    char text[128];
    std::snprintf(text, sizeof text, "%.*f %s [%.*f - %.*f]", decimals, s.median * scale, unit, decimals,
                  s.low * scale, decimals, s.high * scale);
    return text;
}

}  // namespace lumo::bench
