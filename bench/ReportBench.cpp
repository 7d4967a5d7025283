// The report engine on long reports: a generated norm budget (the installation budget
// report, 18 columns) of 5,000 and 10,000 pages, fed through the engine's events, laid out
// and written to PDF; 20,000 pages written to PDF as 导出PDF writes it, and 5,000 and 20,000
// pages beside it without the rewrite of the PDF's text layer, and that rewrite alone on the
// PDF of 10,000 and of 20,000 pages; the preview's first page of a 10-page, a 5,000-page and a 20,000-page
// report, and the page count of the 20,000 pages that follows it; and the data feed of 5,000
// pages (events and layout) on its own. Beside them every report of the sample budget to
// PDF, and the hostile report format files of the fuzz corpus
// (fuzz/corpus/rep_file/hostile-*.rep), each read, laid out with the printing font's
// measures and its first and last page drawn. Last, a title made of 65,536 and of 262,144
// page macros "&[页码]" (the larger one is the 1.8 MB file hostile-macros-262144.rep of that
// corpus), laid out as above and written to PDF.
// Goals: at least 100 pages per second to PDF on one core, for the long report and for the
// sample budget's reports, linear in pages (10,000 pages at most 2.3 times 5,000); the
// preview's first page of 20,000 pages within 50 ms, printed beside the 10-page report's
// first page (the anchor: what a page costs to draw); each hostile layout under 0.1 s,
// except the title of 262,144 macros, which the printing font measures and sets: its layout
// under 1 s, and the macro titles linear in their length (four times the text at most 4.6
// times the time, laid out and to PDF).
// The rewrite of the text layer linear in the file: at 10,000 and at 20,000 pages a few passes
// over it, at most 10 times the processor's time of moving the file's bytes once; and a small
// part of the export's time.
// The figures are printed at the end, the preview's as medians of 5 repetitions. For the peak
// memory of an export with and without the rewrite, run each alone under /usr/bin/time -v
// (--benchmark_filter='^pdf/20000/2' and '^pdf/20000/unrewritten', or those of 5000): the
// rewrite is made in the file's own bytes, so the two peaks are the same.
//
// Build and run (Debian: apt-get install libbenchmark-dev):
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMO_BENCH=ON
//   cmake --build build/bench --target report_bench
//   QT_QPA_PLATFORM=offscreen LUMO_HOME=build/bench/bin taskset -c 0 build/bench/bin/report_bench
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include <QApplication>

#include <benchmark/benchmark.h>

#include "bench/BenchStats.h"
#include "model/Archive.h"
#include "model/Numbers.h"
#include "model/ProgramFolder.h"
#include "report/QtReportCanvas.h"
#include "report/RepFile.h"
#include "report/ReportObject.h"
#include "report/ReportOutput.h"
#include "report/ReportTemplate.h"
#include "report/tests/FeedFixture.h"
#include "report/tests/FeedRun.h"

namespace {

using namespace report;

// Writes `rows` norm rows in event 2, as the data feed of the norm budget does.
class NormRows : public ReportEvents {
public:
    NormRows(ReportObject& r, int rows) : report_(r), rows_(rows) {}
    void initializeReport() override {
        report_.parameterByName("工程名称")->setText("某220kV架空输电线路工程");
        for (const char* name : {"deh", "dename", "dw", "sl", "az", "rg", "cl", "jx", "zc", "sb", "azh"})
            fields_.push_back(report_.fieldByName(name));
    }
    void fetchRecords() override {
        Recordset& rs = report_.detailGrid()->recordset();
        for (int i = 0; i < rows_; ++i) {
            rs.append();
            fields_[0]->setText("YX" + lumo::formatInt(i % 97 + 1) + "-" + lumo::formatInt(i % 13 + 1));
            fields_[1]->setText(i % 3 ? "铁塔组立 自立塔 塔全高50m以内" : "导线架设 钢芯铝绞线 截面400mm²以内");
            fields_[2]->setText("t");
            fields_[3]->setFloat(12.5 + i % 7);
            for (std::size_t k = 4; k < 10; ++k) fields_[k]->setFloat(100.0 + static_cast<double>(k * (i % 11)));
            fields_[10]->setInteger(1000 + i);
            rs.post();
        }
    }

private:
    ReportObject& report_;
    int rows_;
    std::vector<Field*> fields_;
};

struct Prepared {
    ReportObject report;
    std::unique_ptr<NormRows> sink;
};

// A report of about `pages` pages: rows per page measured once, then rows written.
std::unique_ptr<Prepared> prepare(int pages) {
    auto p = std::make_unique<Prepared>();
    p->report.loadTemplateText(defaultTemplateText(4));
    p->sink = std::make_unique<NormRows>(p->report, 1);
    const int cookie = p->report.connectEvents(p->sink.get());
    p->report.generate();
    const int perPage = ReportPages(*p->report.layout(), pageSizeOf(p->report)).report().rowsPerPage;
    p->report.disconnectEvents(cookie);
    p->sink = std::make_unique<NormRows>(p->report, perPage * pages);
    p->report.connectEvents(p->sink.get());
    return p;
}

std::string scratchPdf() { return (std::filesystem::temp_directory_path() / "lumo-report-bench.pdf").string(); }

// A long report to PDF as 导出PDF writes it, or (`rewritten` false) the same export without
// the rewrite of its text layer.
void toPdf(benchmark::State& state, bool rewritten) {
    auto p = prepare(static_cast<int>(state.range(0)));
    int pages = 0;
    for (auto _ : state) {
        p->report.generate();
        std::string error;
        ReportPages counted(*p->report.layout(), pageSizeOf(p->report));
        pages = counted.pageCount();
        if (!exportPdf(*p->report.layout(), pageSizeOf(p->report), scratchPdf(), QStringLiteral("bench"), error,
                       rewritten ? PdfTextLayer::Rewritten : PdfTextLayer::AsDrawn))
            state.SkipWithError(error.c_str());
    }
    state.counters["pages"] = pages;
    state.counters["pages/s"] = benchmark::Counter(pages, benchmark::Counter::kIsIterationInvariantRate);
    std::filesystem::remove(scratchPdf());
}

double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The rewrite of the text layer alone, on the PDF of a long report (its objects and bytes
// counted).
void rewrite(benchmark::State& state) {
    auto p = prepare(static_cast<int>(state.range(0)));
    p->report.generate();
    QByteArray drawn;
    std::string error;
    if (!drawPdf(*p->report.layout(), pageSizeOf(p->report), QStringLiteral("bench"), drawn, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // The reference, in the processor's time too: the file's bytes moved by a few, what
    // inserting a longer map near its start costs at least.
    double moveSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QByteArray pdf(drawn.constData(), drawn.size());
        pdf.reserve(drawn.size() + 64);
        const double before = threadSeconds();
        std::memmove(pdf.data() + 64, pdf.data(), static_cast<std::size_t>(drawn.size() - 64));
        benchmark::DoNotOptimize(pdf.data());
        moveSeconds += threadSeconds() - before;
        pdf = QByteArray(drawn.constData(), drawn.size());
        state.ResumeTiming();
        rewriteTextLayerInPlace(pdf);
        benchmark::DoNotOptimize(pdf.data());
    }
    state.counters["move ms"] = moveSeconds * 1e3 / static_cast<double>(state.iterations());
    const qsizetype table = drawn.lastIndexOf("\nxref\n");
    state.counters["objects"] = table < 0 ? 0 : std::atof(drawn.constData() + table + 8);
    state.counters["MB"] = static_cast<double>(drawn.size()) / 1e6;
}

// The data feed of a long report: events 1 and 2 (every record written) and the layout.
void feed(benchmark::State& state) {
    auto p = prepare(static_cast<int>(state.range(0)));
    for (auto _ : state) p->report.generate();
}

void previewFirstPage(benchmark::State& state) {
    auto p = prepare(static_cast<int>(state.range(0)));
    p->report.generate();
    for (auto _ : state) {
        // What the preview does once the report is generated: the page metrics, then the
        // first page.
        ReportPages pages(*p->report.layout(), pageSizeOf(p->report));
        benchmark::DoNotOptimize(pages.pageImage(1, 96));
    }
}

// The page count that follows the first page: the metrics and every page break.
void pageCount(benchmark::State& state) {
    auto p = prepare(static_cast<int>(state.range(0)));
    p->report.generate();
    int pages = 0;
    for (auto _ : state) {
        ReportPages counted(*p->report.layout(), pageSizeOf(p->report));
        pages = counted.pageCount();
    }
    state.counters["pages"] = pages;
}

// Every report entry of the sample budget, generated from its own template and written to
// PDF, as an estimator prints them one after another.
void samplePdf(benchmark::State& state) {
    report::testing::loadShippedSystemData();
    lumo::CVordDoc doc;
    try {
        doc.LoadFile(lumo::appPath("examples/35kV示例线路工程.lmo"));
    } catch (const std::exception& e) {
        state.SkipWithError((std::string("the sample budget: ") + e.what() + " (set LUMO_HOME to the program folder)").c_str());
        return;
    }
    int pages = 0;
    for (auto _ : state) {
        pages = 0;
        for (int i = 0; i < doc.m_aReports.count(); ++i) {
            const lumo::PrintList& entry = *doc.m_aReports.at(i);
            ReportObject report;
            std::string message, error;
            report.loadTemplateOrDefault(entry.mbwb, entry.bbxh, message);
            const ReportPrintChoice choice = report::testing::sampleChoiceOf(doc, entry.bbxh);  // the sink keeps a reference
            ReportEventSink sink(report, &doc, choice);
            report.connectEvents(&sink);
            report.generate();
            pages += ReportPages(*report.layout(), pageSizeOf(report)).pageCount();
            if (!exportPdf(*report.layout(), pageSizeOf(report), scratchPdf(), QStringLiteral("bench"), error))
                state.SkipWithError(error.c_str());
        }
    }
    state.counters["pages"] = pages;
    state.counters["pages/s"] = benchmark::Counter(pages, benchmark::Counter::kIsIterationInvariantRate);
    std::filesystem::remove(scratchPdf());
}

// A hostile report format file: read, laid out on A4 with the printing font's measures
// (no painter: what a page costs before it is painted), its first and last page drawn;
// two rows of data, as the fuzz target gives it.
void hostileLayout(benchmark::State& state, const std::string& path) {
    std::unique_ptr<Report> r;
    try {
        r = readRepFile(path);
    } catch (const std::exception& e) {
        state.SkipWithError((path + ": " + e.what()).c_str());
        return;
    }
    r->dataRows = {{"a", "b"}, {"c"}};
    int pages = 0;
    for (auto _ : state) {
        QtReportCanvas canvas(nullptr, 4961, 7016);  // A4 at 600 dpi
        PrintInfo info;
        r->BeginPrinting(canvas, info);
        r->DrawPage(canvas, info);
        info.currentPage = info.maxPage;
        r->DrawPage(canvas, info);
        pages = info.maxPage;
    }
    state.counters["pages"] = pages;
}

// A title of `count` page macros "&[页码]" over one column and two rows: laid out as a
// hostile file is, or written to PDF.
std::unique_ptr<Report> macroTitle(int count) {
    auto r = std::make_unique<Report>();
    r->title.centre.text.reserve(static_cast<std::size_t>(count) * 9);
    for (int i = 0; i < count; ++i) r->title.centre.text += "&[页码]";
    r->AddColumn(kRootColumnId)->widthUnits = 2;
    r->dataRows = {{"a"}, {"c"}};
    return r;
}

void macroLayout(benchmark::State& state) {
    auto r = macroTitle(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QtReportCanvas canvas(nullptr, 4961, 7016);
        PrintInfo info;
        r->BeginPrinting(canvas, info);
        r->DrawPage(canvas, info);
        info.currentPage = info.maxPage;
        r->DrawPage(canvas, info);
    }
    state.counters["text bytes"] = static_cast<double>(r->title.centre.text.size());
}

void macroPdf(benchmark::State& state) {
    auto r = macroTitle(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::string error;
        if (!exportPdf(*r, PageSizeMm{}, scratchPdf(), QStringLiteral("bench"), error)) state.SkipWithError(error.c_str());
    }
    state.counters["text bytes"] = static_cast<double>(r->title.centre.text.size());
    std::filesystem::remove(scratchPdf());
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::RegisterBenchmark("pdf/5000", toPdf, true)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
    benchmark::RegisterBenchmark("pdf/10000", toPdf, true)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
    benchmark::RegisterBenchmark("pdf/20000", toPdf, true)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
    for (int pages : {5000, 20000})
        benchmark::RegisterBenchmark(("pdf/" + std::to_string(pages) + "/unrewritten").c_str(), toPdf, false)
            ->Arg(pages)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->UseRealTime();
    for (int pages : {10000, 20000})
        benchmark::RegisterBenchmark(("rewrite/" + std::to_string(pages)).c_str(), rewrite)
            ->Arg(pages)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10)
            ->UseRealTime();
    benchmark::RegisterBenchmark("feed/5000", feed)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();
    for (int pages : {10, 5000, 20000})
        benchmark::RegisterBenchmark(("preview/" + std::to_string(pages)).c_str(), previewFirstPage)
            ->Arg(pages)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Repetitions(5);
    benchmark::RegisterBenchmark("count/20000", pageCount)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3);
    benchmark::RegisterBenchmark("sample/pdf", samplePdf)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
    std::vector<std::filesystem::path> hostile;
    for (const auto& entry : std::filesystem::directory_iterator(LUMO_REP_CORPUS))
        if (entry.path().filename().string().rfind("hostile-", 0) == 0) hostile.push_back(entry.path());
    std::sort(hostile.begin(), hostile.end());
    for (const auto& path : hostile)
        benchmark::RegisterBenchmark(("hostile/" + path.stem().string()).c_str(), hostileLayout, path.string())
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->UseRealTime();
    for (const int count : {65536, 262144}) {
        const std::string n = std::to_string(count);
        benchmark::RegisterBenchmark(("macros/layout/" + n).c_str(), macroLayout)->Arg(count)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
        benchmark::RegisterBenchmark(("macros/pdf/" + n).c_str(), macroPdf)->Arg(count)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    lumo::bench::Collector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // The median of a run's repetitions (seconds, or its pages/s); -1 when it did not run.
    auto seconds = [&](const std::string& name) {
        const lumo::bench::Spread s = reporter.real(name);
        return s.valid() ? s.median : -1.0;
    };
    auto pagesPerSecond = [&](const std::string& name) {
        const lumo::bench::Spread s = reporter.counter(name, "pages/s");
        return s.valid() ? s.median : -1.0;
    };
    std::printf("\n");
    const double rate = pagesPerSecond("pdf/5000");
    if (rate > 0) std::printf("pdf/5000:     %.0f pages/s (goal: at least 100)  %s\n", rate, rate >= 100 ? "met" : "NOT MET");
    const double one = seconds("pdf/5000"), two = seconds("pdf/10000");
    if (one > 0 && two > 0)
        std::printf("pdf/10000:    %.2f times pdf/5000 (goal: at most 2.3, linear)  %s\n", two / one,
                    two / one <= 2.3 ? "met" : "NOT MET");
    // The processor's time beside the time that passed: on a loaded machine, and where the
    // host takes back memory the file's first touch needs, they differ by much.
    const auto cpuSeconds = [&](const std::string& name) {
        const lumo::bench::Spread s = reporter.cpu(name);
        return s.valid() ? s.median : -1.0;
    };
    if (const double rewritten = seconds("pdf/20000"), unrewritten = seconds("pdf/20000/unrewritten"); rewritten > 0 && unrewritten > 0)
        std::printf("pdf/20000:    %.1f s (%.1f s of the processor) written as 导出PDF writes it, %.1f s (%.1f s) without the "
                    "rewrite of its text layer\n",
                    rewritten, cpuSeconds("pdf/20000"), unrewritten, cpuSeconds("pdf/20000/unrewritten"));
    for (const char* pages : {"10000", "20000"}) {
        const std::string name = std::string("rewrite/") + pages;
        const lumo::bench::Spread move = reporter.counter(name, "move ms");
        if (const double s = cpuSeconds(name); s > 0 && move.valid() && move.median > 0)
            std::printf("%-13s %.3f s of the processor, %.2f times a move of the file's bytes (goal: at most 10, linear)  %s\n",
                        (name + ":").c_str(), s, s * 1e3 / move.median, s * 1e3 / move.median <= 10 ? "met" : "NOT MET");
    }
    if (const double s = seconds("feed/5000"); s > 0)
        std::printf("feed/5000:    %.3f s to write the records of 5,000 pages and lay them out (the data feed's part)\n", s);
    if (const double r = pagesPerSecond("sample/pdf"); r > 0)
        std::printf("sample/pdf:   %.0f pages/s, every report of the sample budget (goal: at least 100)  %s\n", r,
                    r >= 100 ? "met" : "NOT MET");
    for (const bool macros : {false, true})
        for (const auto& path : hostile) {
            const std::string name = "hostile/" + path.stem().string();
            const double s = seconds(name);
            if (s < 0 || (name.find("macros") != std::string::npos) != macros) continue;
            const double goal = macros ? 1 : 0.1;
            std::printf("%-30s %.3f s (goal: under %g s)  %s\n", name.c_str(), s, goal, s < goal ? "met" : "NOT MET");
        }
    for (const char* kind : {"layout", "pdf"}) {
        const double small = seconds("macros/" + std::string(kind) + "/65536");
        const double large = seconds("macros/" + std::string(kind) + "/262144");
        if (small > 0 && large > 0)
            std::printf("macros/%-6s 65,536 macros (589,824 bytes) %.3f s, 262,144 (2,359,296 bytes) %.3f s: %.2f times "
                        "(goal: at most 4.6, linear)  %s\n",
                        kind, small, large, large / small, large / small <= 4.6 ? "met" : "NOT MET");
    }
    const double anchor = seconds("preview/10");
    for (const char* name : {"preview/10", "preview/5000", "preview/20000"}) {
        const lumo::bench::Spread s = reporter.real(name);
        if (s.valid() && anchor > 0)
            std::printf("%-14s %s to the first page, %.2f times the 10-page report's %.1f ms\n", name,
                        lumo::bench::formatSpread(s, 1e3, "ms").c_str(), s.median / anchor, anchor * 1e3);
    }
    if (const double s = seconds("preview/20000"); s > 0)
        std::printf("preview/20000: %.1f ms to the first page (goal: within 50 ms)  %s\n", s * 1e3, s <= 0.05 ? "met" : "NOT MET");
    if (const double s = seconds("count/20000"); s > 0)
        std::printf("count/20000:   %.3f s to the page count that follows\n", s);
    return 0;
}
