// The cost calculation of a whole budget (command 计算) on generated budgets of two shapes,
// side by side in one run:
//   - the template's shape ("template/1"): 10,000 unit projects in 100 extended unit
//     projects, each unit project split into 2 or 3 sub-items (25,000 items with fees),
//     100,000 norm rows, 50 fee schedules of the shipped template's 23 fees and formulas (read
//     from data/templates), sub-items and projects whose amounts come from formulas over other
//     projects as the template's 其他费用, 基本预备费 and 工程静态投资 have them;
//   - the plain shape ("budget/1"): 10,000 unit projects without sub-items, 100,000 norm rows,
//     50 schedules of 12 short fees; some items and projects take their amount from a formula
//     over earlier or later ones;
//   - each of them twice over ("template/2", "budget/2"), and "undefined/1": budget/1 where 30
//     item formulas and 30 fee formulas name variables that nothing defines;
//   - the document bench's realistic budget, a budget as a file holds it, once, twice and four
//     times over and eight times ("file/1", "file/2", "file/4", "file/8"), calculated through
//     the document.
// Goals: template/1 under 0.2 s on one core and template/2 at most 2.2 times template/1;
// budget/1 under 0.5 s, budget/2 at most 2.3 times it; undefined/1 of the same order as
// budget/1; file/2 at most 2.2 times file/1, file/4 at most 4.4 times and file/8 at most 8.8
// times, all without a failure. Every budget is generated before anything is timed; each figure is the median
// of the repetitions (CPU time of the calculating thread), which run in random order.
//
// Build and run (Debian: apt-get install libbenchmark-dev):
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMO_BENCH=ON -DLUMO_GUI=OFF
//   cmake --build build/bench --target calc_bench
//   taskset -c 0 build/bench/bin/calc_bench [--benchmark_repetitions=N]
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/BenchStats.h"
#include "model/BudgetCalculator.h"
#include "model/FeeRecords.h"
#include "model/LineRecords.h"
#include "model/MaterialTableRecords.h"
#include "model/Numbers.h"
#include "model/ProjectInfoRecords.h"
#include "model/ProjectRecords.h"
#include "model/Text.h"
#include "model/VordDoc.h"
#include "model/tests/SampleBudget.h"

namespace {

using namespace lumo;

constexpr int kItemsPerProject = 100;
constexpr int kSchemes = 50;
constexpr int kTables = 100;

struct GeneratedBudget {
    ObjArray<zxm> projects;
    ObjArray<qfb> schemes;
    ObjArray<Zcb> tables;
    ObjArray<Dxxs> terrain;
    docinfo info;
    std::unique_ptr<CVordDoc> doc;  // a budget as a file holds it, calculated whole (the rest is unused)

    CalcFailures calc() {
        if (doc) return doc->CalcBudget();
        return BudgetCalculator({projects, schemes, tables, terrain, info}).CalcBudget();
    }
    double total() const { return doc ? doc->m_docInfo.hj : info.hj; }
};

// The document bench's realistic budget times `scale`: 100,000 norm rows of six consumption
// lines each in 2,000 unit projects, 1,000 tower types, each project's total a formula.
std::unique_ptr<GeneratedBudget> fileBudget(int scale) {
    auto b = std::make_unique<GeneratedBudget>();
    b->doc = std::make_unique<CVordDoc>();
    lumo::testing::fillSampleBudget(*b->doc, {100000 * scale, 1000 * scale, 6, true});
    return b;
}

std::string itemName(int g) { return "单位工程" + formatInt(g); }
std::string projectName(int p) { return "工程" + formatInt(p); }

std::unique_ptr<qf> fee(const std::string& code, const std::string& gs, double rate, double earthworkRate) {
    auto f = std::make_unique<qf>();
    f->bm = code;
    f->qfmc = "费用" + code;
    f->gs = gs;
    f->azfl = rate;
    f->tsfl = earthworkRate;
    return f;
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

std::unique_ptr<de> normRow(int g, int r) {
    auto row = std::make_unique<de>();
    row->sl = 1 + (r % 7) * 0.5 + (g % 11) * 0.125;
    row->rg = 10 + r + g % 17;
    row->cl = 5 + g % 13;
    row->jx = 2.5 + r % 3;
    row->dxtzlx = 1 + (g + r) % 6;  // 6 lies past the terrain rows: no adjustment
    row->lb = r == 9 ? 0 : 1;
    row->sbdj = r == 3 ? 1000 : 0;
    row->yzfl = 6;
    row->sblx = r % 4;
    row->zc = r == 5 ? 30 : 0;
    row->zhgr = 0.3;
    return row;
}

// ---------------------------------------------------------------- the plain shape

void addPlainSchemes(GeneratedBudget& b, bool undefined) {
    for (int s = 0; s < kSchemes; ++s) {
        auto scheme = std::make_unique<qfb>(1 + s, "取费方案" + formatInt(s));
        scheme->rgtz = s % 5;
        scheme->jxtz = s % 3;
        scheme->dqrgtz = s % 7;
        const double r = s * 0.1;
        auto add = [&](const std::string& code, const std::string& gs, double rate) {
            scheme->Aqf.add(fee(code, gs, rate, rate * 1.5));
        };
        if (undefined && s == 0)  // thirty fees that wait on names nothing defines
            for (int k = 0; k < 30; ++k)
                add(std::string("U").append(formatInt(k)), std::string("未定义").append(formatInt(k)).append("+A12"), 100);
        add("A1", "RG", 20 + r);
        add("A2", "CL", 5 + r);
        add("A3", "JX", 8 + r);
        add("A4", "AZF+A1+A2+A3", 100);
        add("A5", "A4*0.03", 100);
        add("A6", "RG+DXRG", 15 + r);
        add("A7", "(A4+A6)", 3.41);
        add("A8", "A7+A5", 100);
        add("A9", "TSF*1.2", 100);
        add("A10", "A8+A9+ZC", 100);
        auto annual = fee("A11", "A10*0.0341", 100, 150);
        annual->njcx = 1;
        scheme->Aqf.add(std::move(annual));
        auto total = fee("A12", "A10+A11+SBF", 100, 150);
        total->hjx = 1;
        scheme->Aqf.add(std::move(total));
        b.schemes.add(std::move(scheme));
    }
}

std::unique_ptr<xm> plainUnitProject(int g, int first, int last) {
    auto item = std::make_unique<xm>();
    item->mc = itemName(g);
    item->lb = g % 4;
    item->qffa = 1 + g % kSchemes;
    item->flfa = g % 3 == 0;
    item->zcb = g % 5 == 0 ? 1 + g % kTables : -1;
    for (int r = 0; r < 10; ++r) {
        auto row = normRow(0, r);
        row->cl = 5 + g % 13;
        row->jx = 2.5;
        item->Ade.add(std::move(row));
    }
    // Some items take their amount from a formula over an earlier or a later sibling.
    if (g % 25 == 1 && g > first) item->gs = itemName(g - 1) + ".安装*0.1+" + itemName(g - 1) + ".设备费";
    if (g % 50 == 7 && g < last) item->gs = itemName(g + 1) + ".定额人工*2";
    return item;
}

std::unique_ptr<GeneratedBudget> plainBudget(int scale, bool undefined) {
    auto b = std::make_unique<GeneratedBudget>();
    addPlainSchemes(*b, undefined);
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
            auto item = plainUnitProject(g, first, last);
            if (undefined && p == 0 && i < 30) item->gs = "未定义项" + formatInt(i) + "*2+" + itemName(g + 1);
            project->Axm.Add(std::move(item));
        }
        b->projects.add(std::move(project));
    }
    return b;
}

// ---------------------------------------------------------------- the template's shape

struct TemplateFee {
    std::string name, code, formula, note;
    double rate = 0, earthworkRate = 0;
    bool total = false, annual = false;
};

// The fee rows of the shipped template's schedule ("费用: 序号|名称|编码|公式|安装费率|土石方费率|
// 归类|标志|说明"), read from its source so that the benchmark follows the template.
std::vector<TemplateFee> templateFees() {
    std::ifstream in(LUMO_TEMPLATE_SOURCE);
    if (!in) throw std::runtime_error("cannot read " LUMO_TEMPLATE_SOURCE);
    std::vector<TemplateFee> fees;
    std::string line;
    const std::string key = "费用:";
    while (std::getline(in, line)) {
        if (!line.starts_with(key)) continue;
        std::vector<std::string> fields;
        std::size_t start = key.size();
        for (std::size_t bar; (bar = line.find('|', start)) != std::string::npos; start = bar + 1)
            fields.emplace_back(trimSpace(std::string_view(line).substr(start, bar - start)));
        fields.emplace_back(trimSpace(std::string_view(line).substr(start)));
        fields.resize(9);
        fees.push_back({fields[1], fields[2], fields[3], fields[8], parseDouble(fields[4]), parseDouble(fields[5]),
                        fields[7] == "合计项", fields[7] == "年价差项"});
    }
    if (fees.size() != 23) throw std::runtime_error("the template's schedule no longer has 23 fees");
    return fees;
}

void addTemplateSchemes(GeneratedBudget& b) {
    static const std::vector<TemplateFee> fees = templateFees();
    for (int s = 0; s < kSchemes; ++s) {
        auto scheme = std::make_unique<qfb>(1 + s, "架空输电线路工程取费" + formatInt(s));
        scheme->rgtz = s % 5;
        scheme->cltz = s % 4;
        scheme->jxtz = s % 3;
        scheme->dqrgtz = s % 7;
        // The schedules of a budget differ in their rates, not in their formulas.
        const double k = 1.0 + 0.01 * (s % 10);
        for (const TemplateFee& f : fees) {
            const bool summing = f.rate == 100;
            auto row = fee(f.code, f.formula, summing ? 100 : f.rate * k, summing ? 100 : f.earthworkRate * k);
            row->qfmc = f.name;
            row->sm = f.note;
            row->hjx = f.total;
            row->njcx = f.annual;
            scheme->Aqf.add(std::move(row));
        }
        b.schemes.add(std::move(scheme));
    }
}

// The template's 其他费用: sub-items whose amounts are rates of the installation projects'
// building and installation amounts.
std::string otherFeeFormula(int p, double rate) {
    const std::string a = projectName(p - 1), c = projectName(p - 2);
    return "(" + a + ".建筑+" + a + ".安装+" + c + ".建筑+" + c + ".安装)*" + formatFixed(rate, 3);
}

std::unique_ptr<GeneratedBudget> templateBudget(int scale) {
    auto b = std::make_unique<GeneratedBudget>();
    addTemplateSchemes(*b);
    addTables(*b);
    const int projects = 100 * scale;
    int g = 0;  // unit projects so far
    int leaf = 0;
    int rowItems = 0;  // sub-items with norm rows so far
    for (int p = 0; p < projects; ++p) {
        auto project = std::make_unique<zxm>();
        project->mc = projectName(p);
        // Like the template's 其他费用, the first unit projects of every tenth project hold
        // sub-items whose amounts come from formulas.
        const bool otherFees = p % 10 == 9;
        if (p % 10 == 2) {  // 基本预备费 over the projects before it
            project->gs = "(" + projectName(p - 1) + "+" + projectName(p - 2) + ")*0.01";
        } else if (p % 10 == 4) {  // 工程静态投资: column by column
            const std::string a = projectName(p - 1), c = projectName(p - 3);
            project->jzgs = a + ".建筑+" + c + ".建筑";
            project->sbgs = a + ".设备费+" + c + ".设备费";
            project->azgs = a + ".安装+" + c + ".安装";
            project->qtgs = a + ".其它+" + c + ".其它";
        } else if (p % 20 == 15 && p + 1 < projects) {
            project->gs = projectName(p + 1) + ".安装*0.01+100";  // ahead
        }
        for (int i = 0; i < kItemsPerProject; ++i, ++g) {
            auto unit = std::make_unique<xm>();
            unit->mc = itemName(g);
            const bool formulas = otherFees && i < 20 && p >= 2;
            unit->lb = otherFees ? 3 : 1;
            const int subItems = 2 + g % 2;
            for (int s = 0; s < subItems; ++s, ++leaf) {
                auto sub = std::make_unique<xm>();
                sub->mc = itemName(g) + "子目" + formatInt(s);
                sub->lb = unit->lb;
                if (formulas) {
                    sub->gs = otherFeeFormula(p, 0.001 * (1 + (i + s) % 25));
                } else {
                    sub->qffa = 1 + leaf % kSchemes;
                    sub->flfa = s == 1;  // the earthwork sub-item takes the earthwork rates
                    sub->zcb = leaf % 7 == 0 ? 1 + leaf % kTables : -1;
                    // 24,500 sub-items with norm rows: 4 each, and one more for 4 in 49.
                    const int rows = 4 + (rowItems++ % 49 < 4);
                    for (int r = 0; r < rows; ++r) sub->Ade.add(normRow(leaf, r + 4 * (s % 2)));
                }
                unit->Axm.Add(std::move(sub));
            }
            project->Axm.Add(std::move(unit));
        }
        b->projects.add(std::move(project));
    }
    return b;
}

// ---------------------------------------------------------------- the runs

std::map<std::string, std::unique_ptr<GeneratedBudget>>& budgets() {
    static std::map<std::string, std::unique_ptr<GeneratedBudget>> all;
    return all;
}

void runBudget(benchmark::State& state, GeneratedBudget* budget) {
    std::size_t failures = 0;
    for (auto _ : state) failures = budget->calc().size();
    state.counters["failures"] = static_cast<double>(failures);
    state.counters["total"] = budget->total();
}

int countRows(const ObjArray<xm>& items) {
    int n = 0;
    items.forEach([&n](const xm& item) { n += item.Ade.count() + countRows(item.Axm.items); });
    return n;
}

}  // namespace

// Whether the command line's --benchmark_filter (a regular expression, "-" in front for the
// runs it leaves out) selects a run: only those budgets are generated.
bool selected(int argc, char** argv, const std::string& name) {
    const std::string flag = "--benchmark_filter=";
    for (int i = 1; i < argc; ++i) {
        std::string filter = argv[i];
        if (!filter.starts_with(flag)) continue;
        filter.erase(0, flag.size());
        const bool negative = filter.starts_with("-");
        if (negative) filter.erase(0, 1);
        return std::regex_search(name, std::regex(filter)) != negative;
    }
    return true;
}

int main(int argc, char** argv) {
    // Everything is generated before the first run, so no size runs on a fresher heap.
    auto& all = budgets();
    const std::pair<const char*, std::function<std::unique_ptr<GeneratedBudget>()>> makers[] = {
        {"template/1", [] { return templateBudget(1); }},
        {"template/2", [] { return templateBudget(2); }},
        {"budget/1", [] { return plainBudget(1, false); }},
        {"budget/2", [] { return plainBudget(2, false); }},
        {"undefined/1", [] { return plainBudget(1, true); }},
        {"file/1", [] { return fileBudget(1); }},
        {"file/2", [] { return fileBudget(2); }},
        {"file/4", [] { return fileBudget(4); }},
        {"file/8", [] { return fileBudget(8); }},
    };
    for (const auto& [name, make] : makers)
        if (selected(argc, argv, name)) all[name] = make();
    std::map<std::string, std::size_t> failures;
    for (auto& [name, budget] : all) {
        // Recalculation is what is timed: a budget opened from a file holds its computed fee
        // rows, which the calculation refills.
        failures[name] = budget->calc().size();
        benchmark::RegisterBenchmark(name.c_str(), runBudget, budget.get())->Unit(benchmark::kMillisecond);
    }

    lumo::bench::Arguments args(argc, argv, 9);
    benchmark::Initialize(&args.argc(), args.argv());
    lumo::bench::Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    using lumo::bench::formatSpread;
    const auto cpu = [&](const char* name) { return collector.cpu(name); };
    std::printf("\nCPU time of one calculation, median [lowest - highest] of the repetitions\n");
    if (all.count("template/1")) {
        int rows = 0;
        all["template/1"]->projects.forEach([&rows](const zxm& p) { rows += countRows(p.Axm.items); });
        std::printf("(template/1 has %d norm rows; the repetitions of all sizes ran in random order)\n", rows);
    }
    for (const char* name :
         {"template/1", "template/2", "budget/1", "budget/2", "undefined/1", "file/1", "file/2", "file/4", "file/8"}) {
        if (!all.count(name)) continue;
        std::printf("  %-12s %s   wall clock %s   %zu failures, total %.0f\n", name,
                    formatSpread(cpu(name), 1e3, "ms").c_str(), formatSpread(collector.real(name), 1e3, "ms").c_str(),
                    failures[name], all[name]->total());
    }
    std::printf("\n");
    auto goal = [](const char* what, double value, double limit, const char* unit) {
        std::printf("  %-34s %8.3f%s (goal: at most %.1f%s)  %s\n", what, value, unit, limit, unit,
                    value <= limit ? "met" : "NOT MET");
    };
    const auto t1 = cpu("template/1"), t2 = cpu("template/2"), b1 = cpu("budget/1"), b2 = cpu("budget/2");
    const auto u1 = cpu("undefined/1");
    if (t1.valid()) goal("template/1", t1.median, 0.2, " s");
    if (t1.valid() && t2.valid()) goal("template/2 / template/1", t2.median / t1.median, 2.2, "x");
    if (b1.valid()) goal("budget/1", b1.median, 0.5, " s");
    if (b1.valid() && b2.valid()) goal("budget/2 / budget/1", b2.median / b1.median, 2.3, "x");
    if (b1.valid() && u1.valid())
        std::printf("  %-34s %8.3fx (goal: the same order)\n", "undefined/1 / budget/1", u1.median / b1.median);
    const auto f1 = cpu("file/1"), f2 = cpu("file/2"), f4 = cpu("file/4"), f8 = cpu("file/8");
    if (f1.valid() && f2.valid()) goal("file/2 / file/1", f2.median / f1.median, 2.2, "x");
    if (f1.valid() && f4.valid()) goal("file/4 / file/1", f4.median / f1.median, 4.4, "x");
    if (f1.valid() && f8.valid()) goal("file/8 / file/1", f8.median / f1.median, 8.8, "x");
    for (const char* name : {"file/1", "file/2", "file/4", "file/8"})
        if (all.count(name) && failures[name] != 0) std::printf("  %-34s NOT MET: %zu failures\n", name, failures[name]);
    // The documents go before the end of the program: the document timer list they leave on
    // destruction is a static made after this map, so it is gone by the time the map goes.
    all.clear();
    return 0;
}
