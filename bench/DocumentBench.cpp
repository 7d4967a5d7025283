// Loading and saving a large budget, side by side with a plain read and a plain write of the
// same bytes, on two generated budgets of 100,000 norm rows in 2,000 unit projects and 1,000
// tower types with their foundations, plus the other record families:
//   - "realistic": every norm row with six consumption lines, its number, name, unit and
//     notes differing from row to row, as an estimator's budget has them;
//   - "plain": rows without consumption lines, all of the same name (the earlier benchmark).
// Goals, for the realistic budget: save (with fsync) at least 250 MB/s and at least 0.8 times
// the pace of dd writing the same bytes with fsync ("synced_write", measured in the same run),
// load at least 250 MB/s, and a peak memory of at most eight times the file size while it is
// loaded or saved. The realistic budget is also calculated once, and its failures printed
// (none expected: calc_bench times its calculation).
//
// Build and run (Debian: apt-get install libbenchmark-dev libmuparser-dev):
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMO_BENCH=ON -DLUMO_GUI=OFF
//   cmake --build build/bench --target document_bench
//   taskset -c 0 build/bench/bin/document_bench [--benchmark_filter=...]
// The files go to the system's temporary folder (TMPDIR); a save is flushed to the disk
// (fsync) as every save of the program is, and so is the synced write; the plain write is
// not. Neither the save nor the synced write is timed giving the space of the file it
// replaces back to the disk: a save leaves that to a thread after it returns, and the synced
// write removes its last file outside the time. A load is timed until the budget is in memory; deleting it again is timed apart ("close"). Every figure is the
// median of repetitions run in random order (see bench/BenchStats.h), wall clock.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "bench/BenchStats.h"
#include "model/Archive.h"
#include "model/SafeFile.h"
#include "model/VordDoc.h"
#include "model/tests/SampleBudget.h"

namespace {

namespace fs = std::filesystem;

struct Budget {
    std::string path;  // the generated budget
    std::string bytes;
};

const std::string& folder() {
    static const std::string f = [] {
        std::string pattern = (fs::temp_directory_path() / "lumo-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return pattern;
    }();
    return f;
}

Budget makeBudget(const char* name, lumo::testing::SampleSize size) {
    Budget result;
    result.path = (fs::path(folder()) / (std::string(name) + ".lmo")).string();
    lumo::CVordDoc doc;
    lumo::testing::fillSampleBudget(doc, size);
    result.bytes = doc.StoreBytes();
    std::ofstream(result.path, std::ios::binary) << result.bytes;
    return result;
}

const Budget& realistic() {
    static const Budget b = makeBudget("realistic", {100000, 1000, 6, true});
    return b;
}

const Budget& plain() {
    static const Budget b = makeBudget("plain", {100000, 1000});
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

// In a process of its own (this program started again with --peak-of), so that the budget
// starts from an empty heap: neither the general allocator nor the pools of norm rows hold
// memory left from the timed runs, and the high-water mark of one measurement does not carry
// into the next.
constexpr const char* kPeakOption = "--peak-of";

Peak measurePeakHere(const std::string& path) {
    Peak peak;
    if (!resetPeak()) return peak;
    long start = statusKb("VmRSS:");
    {
        lumo::CVordDoc doc;
        doc.LoadFile(path);
        peak.loadBytes = (statusKb("VmHWM:") - start) * 1024.0;
        doc.OnSaveDocument((fs::path(path).parent_path() / "peak.lmo").string());
        peak.saveBytes = (statusKb("VmHWM:") - start) * 1024.0;
    }
    return peak;
}

Peak measurePeak(const Budget& b) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        if (dup2(fds[1], STDOUT_FILENO) < 0) _exit(1);
        execl("/proc/self/exe", "document_bench", kPeakOption, b.path.c_str(), static_cast<char*>(nullptr));
        _exit(1);
    }
    close(fds[1]);
    Peak peak;
    if (child < 0 || read(fds[0], &peak, sizeof peak) != static_cast<ssize_t>(sizeof peak)) peak = {};
    close(fds[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    return peak;
}

// ---- the runs

void loadBudget(benchmark::State& state, const Budget* b) {
    // The budget loaded is closed outside the timed part: closing is measured on its own.
    for (auto _ : state) {
        auto doc = std::make_unique<lumo::CVordDoc>();
        doc->LoadFile(b->path);
        benchmark::DoNotOptimize(doc->ZXMArray.size());
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(b->bytes.size()));
}

// Closing a loaded budget: every record deleted.
void closeBudget(benchmark::State& state, const Budget* b) {
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<lumo::CVordDoc>();
        doc->LoadFile(b->path);
        state.ResumeTiming();
        doc.reset();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(b->bytes.size()));
}

// The reference read: the whole file into one buffer of its size.
void plainRead(benchmark::State& state, const Budget* b) {
    for (auto _ : state) {
        std::FILE* f = std::fopen(b->path.c_str(), "rb");
        std::string bytes(b->bytes.size(), '\0');
        if (!f || std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) state.SkipWithError("read");
        if (f) std::fclose(f);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(b->bytes.size()));
}

void saveBudget(benchmark::State& state, const Budget* b) {
    lumo::CVordDoc doc;
    doc.LoadFile(b->path);
    std::string target = (fs::path(folder()) / "saved.lmo").string();
    for (auto _ : state) {
        if (!doc.OnSaveDocument(target)) state.SkipWithError("the save failed");
        // The file a save replaced is let go after the save returns; that ends before the next
        // run starts, so that no run is timed while it goes on.
        state.PauseTiming();
        lumo::SafeFileWriter::waitForReplacedFiles();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(b->bytes.size()));
}

// The archive alone: the loaded budget stored into memory, no file and no disk.
void storeBudget(benchmark::State& state, const Budget* b) {
    lumo::CVordDoc doc;
    doc.LoadFile(b->path);
    for (auto _ : state) {
        std::string bytes = doc.StoreBytes();
        if (bytes.size() != b->bytes.size()) state.SkipWithError("the stored bytes differ");
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(b->bytes.size()));
}

// The reference for a save: the same bytes written as dd writes them (blocks of 1 MB into a
// new file) and flushed to the disk (fsync), as `dd bs=1M conv=fsync` does. The file of the
// run before is removed outside the time, as a save lets go of the file it replaced after it
// returns: neither is timed giving the old file's space back.
void plainWriteSynced(benchmark::State& state, const Budget* b) {
    const std::string target = (fs::path(folder()) / "synced.bin").string();
    constexpr std::size_t kBlock = 1024 * 1024;
    for (auto _ : state) {
        state.PauseTiming();
        ::unlink(target.c_str());
        state.ResumeTiming();
        const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        bool ok = fd >= 0;
        for (std::size_t at = 0; ok && at < b->bytes.size();) {
            const ssize_t n = ::write(fd, b->bytes.data() + at, std::min(kBlock, b->bytes.size() - at));
            ok = n > 0;
            if (ok) at += static_cast<std::size_t>(n);
        }
        ok = ok && ::fsync(fd) == 0;
        if (fd >= 0) ::close(fd);
        if (!ok) state.SkipWithError("write");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(b->bytes.size()));
}

void plainWrite(benchmark::State& state, const Budget* b) {
    std::string target = (fs::path(folder()) / "written.bin").string();
    for (auto _ : state) {
        std::FILE* f = std::fopen(target.c_str(), "wb");
        if (!f || std::fwrite(b->bytes.data(), 1, b->bytes.size(), f) != b->bytes.size()) state.SkipWithError("write");
        if (f) std::fclose(f);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(b->bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == kPeakOption) {
        const Peak peak = measurePeakHere(argv[2]);
        return write(STDOUT_FILENO, &peak, sizeof peak) == static_cast<ssize_t>(sizeof peak) ? 0 : 1;
    }
    const std::pair<const char*, const Budget*> budgets[] = {{"realistic", &realistic()}, {"plain", &plain()}};
    for (const auto& [name, b] : budgets) {
        const std::string n = name;
        benchmark::RegisterBenchmark(("load/" + n).c_str(), loadBudget, b)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark(("close/" + n).c_str(), closeBudget, b)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark(("save/" + n).c_str(), saveBudget, b)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark(("store/" + n).c_str(), storeBudget, b)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark(("plain_read/" + n).c_str(), plainRead, b)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark(("plain_write/" + n).c_str(), plainWrite, b)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark(("synced_write/" + n).c_str(), plainWriteSynced, b)->Unit(benchmark::kMillisecond)->UseRealTime();
    }
    lumo::bench::Arguments args(argc, argv, 5);
    benchmark::Initialize(&args.argc(), args.argv());
    lumo::bench::Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    const double mb = 1e6;
    std::printf("\nMB/s (10^6 bytes per second of wall clock), median [lowest - highest] of the repetitions;\n"
                "\"load\" ends with the budget in memory and \"close\" deletes a loaded budget (the file's\n"
                "size over the time taken); the save and the synced write are flushed to the disk, the plain write is not;\n"
                "\"store\" is the archive alone, into memory. \"by CPU time\" divides by the thread's CPU time instead: on a shared\n"
                "machine it moves less than the wall clock, but leaves out the wait for the disk.\n");
    for (const auto& [name, b] : budgets) {
        const double size = static_cast<double>(b->bytes.size());
        std::printf("\n%s budget: %.1f MB\n", name, size / mb);
        const std::string n = name;
        // A throughput's median is the size over the median time; its range is reversed.
        auto rate = [&](const std::string& run) {
            lumo::bench::Spread t = collector.real(run + "/" + n);
            if (!t.valid()) return t;
            return lumo::bench::Spread{size / t.median / mb, size / t.high / mb, size / t.low / mb, t.count};
        };
        auto cpuRate = [&](const std::string& run) {
            lumo::bench::Spread t = collector.cpu(run + "/" + n);
            return t.valid() ? size / t.median / mb : -1.0;
        };
        for (const char* run : {"load", "close", "plain_read", "save", "synced_write", "store", "plain_write"}) {
            const auto r = rate(run);
            if (!r.valid()) continue;
            const bool goal = n == "realistic" && (std::string(run) == "load" || std::string(run) == "save");
            std::printf("  %-12s %8.1f [%.1f - %.1f]  by CPU time %8.1f%s\n", run, r.median, r.low, r.high,
                        cpuRate(run),
                        !goal ? "" : r.median >= 250 ? "   goal >= 250: met" : "   goal >= 250: NOT MET");
        }
        // The save beside dd's write of the same bytes, both with fsync: the time dd takes over
        // the time the save takes.
        const auto save = collector.real("save/" + n), synced = collector.real("synced_write/" + n);
        if (save.valid() && synced.valid()) {
            const double ratio = synced.median / save.median;
            std::printf("  save / synced write: %.2f x the synced write's pace%s\n", ratio,
                        n != "realistic" ? "" : ratio >= 0.8 ? "   goal >= 0.8: met" : "   goal >= 0.8: NOT MET");
        }
        if (n == "realistic") {
            lumo::CVordDoc doc;
            doc.LoadFile(b->path);
            const std::size_t failures = doc.CalcBudget().size();
            std::printf("  calculated: %zu failures, total %.0f\n", failures, static_cast<double>(doc.m_docInfo.hj));
        }
        const Peak peak = measurePeak(*b);
        if (peak.loadBytes >= 0) {
            std::printf("  peak memory while loading: %.1f MB = %.2f x the file (goal <= 8)\n", peak.loadBytes / mb,
                        peak.loadBytes / size);
            std::printf("  peak memory while saving:  %.1f MB = %.2f x the file (goal <= 8)\n", peak.saveBytes / mb,
                        peak.saveBytes / size);
        } else {
            std::printf("  peak memory: not measured (/proc/self/clear_refs cannot be written)\n");
        }
    }
    std::error_code ec;
    fs::remove_all(folder(), ec);
    return 0;
}
