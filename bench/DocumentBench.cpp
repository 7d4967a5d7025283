// Loading and saving a large budget, side by side with a plain read and a plain write of
// the same bytes. The budget is generated: 100,000 norm rows in 2,000 unit projects and
// 1,000 tower types with their foundations, plus the other record families.
// Goals: load at least 50 MB/s, save at least 100 MB/s, and a peak memory of at most eight
// times the file size while a budget is loaded or saved.
//
// Build and run (Debian: apt-get install libbenchmark-dev libmuparser-dev):
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMO_BENCH=ON -DLUMO_GUI=OFF
//   cmake --build build/bench --target document_bench
//   build/bench/bin/document_bench [--benchmark_filter=...]
// The file goes to the system's temporary folder (TMPDIR); a save is flushed to the disk
// (fsync) as every save of the program is, the plain write is not.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <malloc.h>
#include <string>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "model/Archive.h"
#include "model/VordDoc.h"
#include "model/tests/SampleBudget.h"

namespace {

namespace fs = std::filesystem;

struct Budget {
    std::string folder;
    std::string path;  // the generated budget
    std::string bytes;
};

const Budget& budget() {
    static const Budget b = [] {
        Budget result;
        std::string pattern = (fs::temp_directory_path() / "lumo-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        result.folder = pattern;
        result.path = (fs::path(pattern) / "budget.lmo").string();
        lumo::CVordDoc doc;
        lumo::testing::fillSampleBudget(doc, {100000, 1000});
        result.bytes = doc.StoreBytes();
        std::ofstream(result.path, std::ios::binary) << result.bytes;
        return result;
    }();
    return b;
}

// ---- memory: the high-water mark of the resident set, which the kernel resets on request

long statusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    std::size_t n = std::char_traits<char>::length(field);
    while (std::getline(status, line))
        if (line.compare(0, n, field) == 0) return std::atol(line.c_str() + n + 1);
    return -1;
}

bool resetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return static_cast<bool>(clear.flush());
}

struct Peak {
    double loadBytes = -1;  // peak resident memory above the start while loading
    double saveBytes = -1;  // peak resident memory above the start while a loaded budget is saved
};

Peak measurePeak() {
    Peak peak;
    const Budget& b = budget();
    malloc_trim(0);
    if (!resetPeak()) return peak;
    long start = statusKb("VmRSS:");
    {
        lumo::CVordDoc doc;
        doc.LoadFile(b.path);
        peak.loadBytes = (statusKb("VmHWM:") - start) * 1024.0;
        doc.OnSaveDocument((fs::path(b.folder) / "peak.lmo").string());
        peak.saveBytes = (statusKb("VmHWM:") - start) * 1024.0;
    }
    return peak;
}

// ---- the four runs

void loadBudget(benchmark::State& state) {
    const Budget& b = budget();
    for (auto _ : state) {
        lumo::CVordDoc doc;
        doc.LoadFile(b.path);
        benchmark::DoNotOptimize(doc.ZXMArray.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(b.bytes.size()));
}

// The reference read: the whole file into one buffer of its size.
void plainRead(benchmark::State& state) {
    const Budget& b = budget();
    for (auto _ : state) {
        std::FILE* f = std::fopen(b.path.c_str(), "rb");
        std::string bytes(b.bytes.size(), '\0');
        if (!f || std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) state.SkipWithError("read");
        if (f) std::fclose(f);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(b.bytes.size()));
}

void saveBudget(benchmark::State& state) {
    const Budget& b = budget();
    lumo::CVordDoc doc;
    doc.LoadFile(b.path);
    std::string target = (fs::path(b.folder) / "saved.lmo").string();
    for (auto _ : state) {
        if (!doc.OnSaveDocument(target)) state.SkipWithError("the save failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(b.bytes.size()));
}

void plainWrite(benchmark::State& state) {
    const Budget& b = budget();
    std::string target = (fs::path(b.folder) / "plain.lmo").string();
    for (auto _ : state) {
        std::FILE* f = std::fopen(target.c_str(), "wb");
        if (!f || std::fwrite(b.bytes.data(), 1, b.bytes.size(), f) != b.bytes.size()) state.SkipWithError("write");
        if (f) std::fclose(f);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(b.bytes.size()));
}

// Keeps the throughput of every run besides showing it.
class ThroughputReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            auto rate = run.counters.find("bytes_per_second");
            std::string name = run.benchmark_name();
            name = name.substr(0, name.find('/'));  // without the "/real_time" suffix
            if (rate != run.counters.end()) bytesPerSecond[name] = rate->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> bytesPerSecond;
};

}  // namespace

int main(int argc, char** argv) {
    const Budget& b = budget();
    benchmark::RegisterBenchmark("load", loadBudget)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("plain_read", plainRead)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("save", saveBudget)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("plain_write", plainWrite)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::Initialize(&argc, argv);
    ThroughputReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    Peak peak = measurePeak();

    const double mb = 1e6;
    double size = static_cast<double>(b.bytes.size());
    std::printf("\nBudget file: %.1f MB (100,000 norm rows, 1,000 tower types)\n", size / mb);
    auto rate = [&](const char* name) {
        auto it = reporter.bytesPerSecond.find(name);
        return it == reporter.bytesPerSecond.end() ? -1.0 : it->second / mb;
    };
    double load = rate("load"), read = rate("plain_read"), save = rate("save"), write = rate("plain_write");
    std::printf("(MB = 10^6 bytes; the save is flushed to the disk, the plain write is not)\n");
    std::printf("%-12s %10s %12s %12s\n", "", "MB/s", "vs plain", "goal");
    if (load > 0 && read > 0) std::printf("%-12s %10.1f %12.2f %12s\n", "load", load, load / read, ">= 50 MB/s");
    if (read > 0) std::printf("%-12s %10.1f\n", "plain read", read);
    if (save > 0 && write > 0) std::printf("%-12s %10.1f %12.2f %12s\n", "save", save, save / write, ">= 100 MB/s");
    if (write > 0) std::printf("%-12s %10.1f\n", "plain write", write);
    if (peak.loadBytes >= 0) {
        std::printf("peak memory while loading: %.1f MB = %.2f x the file (goal <= 8)\n", peak.loadBytes / mb,
                    peak.loadBytes / size);
        std::printf("peak memory while saving:  %.1f MB = %.2f x the file (goal <= 8)\n", peak.saveBytes / mb,
                    peak.saveBytes / size);
    } else {
        std::printf("peak memory: not measured (/proc/self/clear_refs cannot be written)\n");
    }
    std::error_code ec;
    fs::remove_all(b.folder, ec);
    return 0;
}
