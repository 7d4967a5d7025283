// The cost calculation of a whole budget (command 计算) on generated budgets:
//   - "budget/1": 10,000 unit projects in 100 extended unit projects, 100,000 norm rows,
//     50 fee schedules of 12 fees, 100 installed-material tables, 5 terrain rows; some
//     items and projects take their amount from a formula over earlier or later ones;
//   - "budget/2": the same budget twice over (20,000 unit projects, 200,000 norm rows);
//   - "undefined/1": budget/1 where 30 item formulas and 30 fee formulas name variables
//     that nothing defines.
// Goals: budget/1 under 0.5 s on one core; budget/2 at most 2.3 times budget/1; undefined/1
// of the same order as budget/1. The times and ratios are printed at the end.
//
// Build and run (Debian: apt-get install libbenchmark-dev):
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMO_BENCH=ON -DLUMO_GUI=OFF
//   cmake --build build/bench --target calc_bench
//   taskset -c 0 build/bench/bin/calc_bench
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "model/BudgetCalculator.h"
#include "model/FeeRecords.h"
#include "model/LineRecords.h"
#include "model/MaterialTableRecords.h"
#include "model/Numbers.h"
#include "model/ProjectInfoRecords.h"
#include "model/ProjectRecords.h"

namespace {

using namespace lumo;

constexpr int kItemsPerProject = 100;
constexpr int kRowsPerItem = 10;
constexpr int kSchemes = 50;
constexpr int kTables = 100;

struct GeneratedBudget {
    ObjArray<zxm> projects;
    ObjArray<qfb> schemes;
    ObjArray<Zcb> tables;
    ObjArray<Dxxs> terrain;
    docinfo info;

    CalcFailures calc() { return BudgetCalculator({projects, schemes, tables, terrain, info}).CalcBudget(); }
};

std::string itemName(int g) { return "单位工程" + formatInt(g); }
std::string projectName(int p) { return "工程" + formatInt(p); }

std::unique_ptr<qf> fee(const std::string& code, const std::string& gs, double rate) {
    auto f = std::make_unique<qf>();
    f->bm = code;
    f->qfmc = "费用" + code;
    f->gs = gs;
    f->azfl = rate;
    f->tsfl = rate * 1.5;
    return f;
}

void addSchemes(GeneratedBudget& b, bool undefined) {
    for (int s = 0; s < kSchemes; ++s) {
        auto scheme = std::make_unique<qfb>(1 + s, "取费方案" + formatInt(s));
        scheme->rgtz = s % 5;
        scheme->jxtz = s % 3;
        scheme->dqrgtz = s % 7;
        const double r = s * 0.1;
        if (undefined && s == 0)  // thirty fees that wait on names nothing defines
            for (int k = 0; k < 30; ++k)
                scheme->Aqf.add(fee(std::string("U").append(formatInt(k)), std::string("未定义").append(formatInt(k)).append("+A12"), 100));
        scheme->Aqf.add(fee("A1", "RG", 20 + r));
        scheme->Aqf.add(fee("A2", "CL", 5 + r));
        scheme->Aqf.add(fee("A3", "JX", 8 + r));
        scheme->Aqf.add(fee("A4", "AZF+A1+A2+A3", 100));
        scheme->Aqf.add(fee("A5", "A4*0.03", 100));
        scheme->Aqf.add(fee("A6", "RG+DXRG", 15 + r));
        scheme->Aqf.add(fee("A7", "(A4+A6)", 3.41));
        scheme->Aqf.add(fee("A8", "A7+A5", 100));
        scheme->Aqf.add(fee("A9", "TSF*1.2", 100));
        scheme->Aqf.add(fee("A10", "A8+A9+ZC", 100));
        auto annual = fee("A11", "A10*0.0341", 100);
        annual->njcx = 1;
        scheme->Aqf.add(std::move(annual));
        auto total = fee("A12", "A10+A11+SBF", 100);
        total->hjx = 1;
        scheme->Aqf.add(std::move(total));
        b.schemes.add(std::move(scheme));
    }
}

void addTables(GeneratedBudget& b) {
    for (int t = 0; t < kTables; ++t) {
        auto table = std::make_unique<Zcb>();
        table->id = 1 + t;
        for (int r = 0; r < 20; ++r) {
            auto row = std::make_unique<Zc>();
            row->sgsl = 1 + r;
            row->ysdj = 12.5 + t;
            row->sh = 2;
            row->yslb = r % 10 == 0 ? -1 : 1;
            row->ccbj = 1;
            row->scj = 13;
            row->yj = 12;
            row->jg = r % 7 == 0;
            table->Azc.add(std::move(row));
        }
        b.tables.add(std::move(table));
    }
    for (int i = 0; i < 5; ++i) {
        auto row = std::make_unique<Dxxs>();
        row->tzxshj = 5.0 * (i + 1);
        b.terrain.add(std::move(row));
    }
}

std::unique_ptr<xm> unitProject(int g, int first, int last) {
    auto item = std::make_unique<xm>();
    item->mc = itemName(g);
    item->lb = g % 4;
    item->qffa = 1 + g % kSchemes;
    item->flfa = g % 3 == 0;
    item->zcb = g % 5 == 0 ? 1 + g % kTables : -1;
    for (int r = 0; r < kRowsPerItem; ++r) {
        auto row = std::make_unique<de>();
        row->sl = 1 + (r % 7) * 0.5;
        row->rg = 10 + r;
        row->cl = 5 + g % 13;
        row->jx = 2.5;
        row->dxtzlx = 1 + r % 6;  // 6 lies past the terrain rows: no adjustment
        row->lb = r == 9 ? 0 : 1;
        row->sbdj = r == 3 ? 1000 : 0;
        row->yzfl = 6;
        row->sblx = r % 4;
        row->zc = r == 5 ? 30 : 0;
        row->zhgr = 0.3;
        item->Ade.add(std::move(row));
    }
    // Some items take their amount from a formula over an earlier or a later sibling.
    if (g % 25 == 1 && g > first) item->gs = itemName(g - 1) + ".安装*0.1+" + itemName(g - 1) + ".设备费";
    if (g % 50 == 7 && g < last) item->gs = itemName(g + 1) + ".定额人工*2";
    return item;
}

std::unique_ptr<GeneratedBudget> generate(int scale, bool undefined) {
    auto b = std::make_unique<GeneratedBudget>();
    addSchemes(*b, undefined);
    addTables(*b);
    const int projects = 100 * scale;
    int g = 0;
    for (int p = 0; p < projects; ++p) {
        auto project = std::make_unique<zxm>();
        project->mc = projectName(p);
        if (p % 10 == 5) project->jzgs = projectName(p - 1) + ".建筑*0.5";
        if (p % 20 == 10 && p + 1 < projects) project->gs = projectName(p + 1) + ".安装*0.01+100";  // ahead
        const int first = g;
        const int last = g + kItemsPerProject - 1;
        for (int i = 0; i < kItemsPerProject; ++i, ++g) {
            auto item = unitProject(g, first, last);
            if (undefined && p == 0 && i < 30) item->gs = "未定义项" + formatInt(i) + "*2+" + itemName(g + 1);
            project->Axm.Add(std::move(item));
        }
        b->projects.add(std::move(project));
    }
    return b;
}

void runBudget(benchmark::State& state, int scale, bool undefined) {
    auto budget = generate(scale, undefined);
    std::size_t failures = 0;
    for (auto _ : state) failures = budget->calc().size();
    state.counters["failures"] = static_cast<double>(failures);
    state.counters["total"] = budget->info.hj;
}

class TimeReporter : public benchmark::ConsoleReporter {
public:
    TimeReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                seconds[run.run_name.function_name] = run.GetAdjustedRealTime() / 1e3;  // the unit is ms
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("budget/1", runBudget, 1, false)->Unit(benchmark::kMillisecond)->MinTime(2.0);
    benchmark::RegisterBenchmark("budget/2", runBudget, 2, false)->Unit(benchmark::kMillisecond)->MinTime(2.0);
    benchmark::RegisterBenchmark("undefined/1", runBudget, 1, true)->Unit(benchmark::kMillisecond)->MinTime(2.0);
    benchmark::Initialize(&argc, argv);
    TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    auto time = [&reporter](const char* name) {
        auto it = reporter.seconds.find(name);
        return it == reporter.seconds.end() ? -1.0 : it->second;
    };
    const double one = time("budget/1"), two = time("budget/2"), undefined = time("undefined/1");
    std::printf("\n");
    if (one > 0) std::printf("budget/1:    %.3f s (goal: under 0.5 s)  %s\n", one, one < 0.5 ? "met" : "NOT MET");
    if (one > 0 && two > 0)
        std::printf("budget/2:    %.3f s, %.2f times budget/1 (goal: at most 2.3)  %s\n", two, two / one,
                    two / one <= 2.3 ? "met" : "NOT MET");
    if (one > 0 && undefined > 0)
        std::printf("undefined/1: %.3f s, %.2f times budget/1 (goal: the same order)\n", undefined, undefined / one);
    return 0;
}
