// Loading and saving a large budget, side by side with a plain read and a plain write of the
// same bytes, on two generated budgets of 100,000 norm rows in 2,000 unit projects and 1,000
// tower types with their foundations, plus the other record families:
//   - "realistic": every norm row with six consumption lines, its number, name, unit and
//     notes differing from row to row, as an estimator's budget has them;
//   - "plain": rows without consumption lines, all of the same name (the earlier benchmark).
// The file read by its name into memory ("read_by_name", as lumo-dump and every reader of a
// file the person names read it) is shown beside a plain read of its size ("plain_read").
// Goals, for the realistic budget: save (with fsync) at least 250 MB/s and at least 0.7 times
// the pace of dd writing the same bytes with fsync ("synced_write", measured in the same run)
// on two cores or more, 0.6 times on one; load at least 250 MB/s, and at least 400 MB/s in a
// fresh process ("load_fresh": this program started again for each run, so that the budget
// goes into a heap that has held nothing, as when the program opens a budget after it
// starts; the system's part of its time is printed beside it); a peak memory of at most eight
// times the file size while it is loaded or saved. The
// realistic budget is also calculated once, and its failures printed (none expected:
// calc_bench times its calculation).
// The realistic budget on a share: where sshfs and an SFTP server are installed, the bench
// mounts a folder of this computer with sshfs (as model/tests/SshfsShare.h does; root, or a
// user who may mount with FUSE) and measures there an opening as the program's
// ("open/share"), 保存 after a save there ("file_save/share", whose check reads the budget
// again) and after an opening an hour after the budget's last save ("file_save_opened/share",
// whose check reads nothing), beside a plain read through the mount ("plain_read/share") and
// 保存 on a local folder ("file_save/local"). Goals: an opening at most 1.2 times the plain
// read through the mount, a 保存 at most 1.2 times the local 保存 plus that read. The same
// bytes written through the mount as dd writes them, with fsync ("synced_write/share"), are
// shown beside them: what any save there costs at least. Only these:
//   build/bench/bin/document_bench --benchmark_filter='open/share|plain_read/share|synced_write/share|file_save'
// The GBK conversions are timed on every text of the realistic budget, as the load converts
// them (GBK to a string of UTF-8) and as the save does (UTF-8 into the archive's block), beside
// the conversions as they were before they were rewritten (bench/PreviousGbk.cpp); goal: at
// least 3 times their pace both ways.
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
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <chrono>
#include <vector>
#include <ctime>
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "bench/BenchStats.h"
#include "bench/PreviousGbk.h"
#include "model/Archive.h"
#include "model/Json.h"
#include "model/SafeFile.h"
#include "model/Text.h"
#include "model/VordDoc.h"
#include "model/tests/SampleBudget.h"
#include "model/tests/SshfsShare.h"
#include "model/tests/TempFolder.h"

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

// This program started again as `document_bench OPTION PATH`, which writes one T to its
// standard output: what it wrote, or `failed`.
template <class T>
T inFreshProcess(const char* option, const std::string& path, T failed) {
    int fds[2];
    if (pipe(fds) != 0) return failed;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        if (dup2(fds[1], STDOUT_FILENO) < 0) _exit(1);
        execl("/proc/self/exe", "document_bench", option, path.c_str(), static_cast<char*>(nullptr));
        _exit(1);
    }
    close(fds[1]);
    T result = failed;
    if (child < 0 || read(fds[0], &result, sizeof result) != static_cast<ssize_t>(sizeof result)) result = failed;
    close(fds[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    return result;
}

Peak measurePeak(const Budget& b) { return inFreshProcess(kPeakOption, b.path, Peak{}); }

// ---- a load in a fresh process

// This program started again with --load-fresh: loads the budget into a heap that has held
// nothing (no budget generated or loaded before it, no pool of records filled) and reports
// the seconds the load took, as the program opening a budget right after it started.
constexpr const char* kLoadFreshOption = "--load-fresh";

// The seconds a fresh load took, and of them the seconds the system spent for the process:
// mostly giving it fresh memory, which on a virtual machine whose host has taken that memory
// back can cost more than the whole load does otherwise.
struct FreshLoad {
    double seconds = -1;
    double systemSeconds = -1;
};

double systemSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_stime.tv_sec) + static_cast<double>(usage.ru_stime.tv_usec) / 1e6;
}

FreshLoad loadHere(const std::string& path) {
    const double system = systemSeconds();
    const auto start = std::chrono::steady_clock::now();
    auto* doc = new lumo::CVordDoc;  // left to the end of the process, as the timed part ends with the budget in memory
    doc->LoadFile(path);
    benchmark::DoNotOptimize(doc->ZXMArray.size());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return {seconds, systemSeconds() - system};
}

FreshLoad loadInFreshProcess(const Budget& b) { return inFreshProcess(kLoadFreshOption, b.path, FreshLoad{}); }

// ---- the texts of a budget, for the conversions alone

// Every text the realistic budget stores, in the order of the file, in UTF-8 and in GBK: read
// back from the budget's description (the values of its JSON, not its keys or class names).
struct Texts {
    std::vector<std::string> utf8, gbk;
    std::size_t utf8Bytes = 0, gbkBytes = 0;
};

const Texts& realisticTexts() {
    static const Texts texts = [] {
        Texts t;
        lumo::CVordDoc doc;
        doc.LoadFile(realistic().path);
        std::string json;
        lumo::JsonWriter writer(json, false);
        lumo::Archive describe = lumo::Archive::forDescribing(writer);
        doc.Serialize(describe);
        std::string lastKey;
        for (std::size_t i = 0; i < json.size(); ++i) {
            if (json[i] != '"') continue;
            std::string text;
            for (++i; json[i] != '"'; ++i) {
                if (json[i] != '\\') {
                    text += json[i];
                    continue;
                }
                switch (json[++i]) {
                case 'n': text += '\n'; break;
                case 'r': text += '\r'; break;
                case 't': text += '\t'; break;
                case 'u': text += static_cast<char>(std::stoi(json.substr(i + 1, 4), nullptr, 16)); i += 4; break;
                default: text += json[i];
                }
            }
            if (i + 1 < json.size() && json[i + 1] == ':') {
                lastKey = std::move(text);
            } else if (lastKey != "class") {
                t.utf8Bytes += text.size();
                t.utf8.push_back(std::move(text));
            }
        }
        for (const std::string& text : t.utf8) {
            std::string gbk(text.size(), '\0');
            gbk.resize(static_cast<std::size_t>(lumo::bench::previous::writeGbk(gbk.data(), text) - gbk.data()));
            t.gbkBytes += gbk.size();
            t.gbk.push_back(std::move(gbk));
        }
        return t;
    }();
    return texts;
}

// The conversions of now and of before agree on every text (checked once, before the runs).
bool conversionsAgree() {
    const Texts& t = realisticTexts();
    std::string now, before;
    for (std::size_t i = 0; i < t.utf8.size(); ++i) {
        now.resize(t.utf8[i].size());
        before.resize(t.utf8[i].size());
        now.resize(static_cast<std::size_t>(lumo::writeGbk(now.data(), t.utf8[i]) - now.data()));
        before.resize(static_cast<std::size_t>(lumo::bench::previous::writeGbk(before.data(), t.utf8[i]) - before.data()));
        if (now != before || now != t.gbk[i]) return false;
        if (lumo::gbkToUtf8(t.gbk[i]) != lumo::bench::previous::gbkToUtf8(t.gbk[i])) return false;
        if (lumo::gbkToUtf8(t.gbk[i]) != t.utf8[i]) return false;
    }
    return true;
}

// ---- the runs

// The budget loaded, or with `asOpening` opened as the program opens it (the file looked at,
// an interrupted save looked for, the budget read and taken over: OnOpenDocument, without a
// window). It is closed outside the timed part: closing is measured on its own.
void loadBudget(benchmark::State& state, const Budget* b, bool asOpening) {
    for (auto _ : state) {
        auto doc = std::make_unique<lumo::CVordDoc>();
        if (!asOpening) {
            doc->LoadFile(b->path);
        } else if (!doc->OnOpenDocument(b->path)) {
            state.SkipWithError("the opening failed");
            break;
        }
        benchmark::DoNotOptimize(doc->ZXMArray.size());
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(b->bytes.size()));
}

// The load in a process of its own, started for every repetition: the time the load took there.
void loadFresh(benchmark::State& state, const Budget* b) {
    for (auto _ : state) {
        const FreshLoad load = loadInFreshProcess(*b);
        if (load.seconds <= 0) state.SkipWithError("the load in a fresh process failed");
        state.SetIterationTime(load.seconds);
        state.counters["system_ms"] = load.systemSeconds * 1e3;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(b->bytes.size()));
}

// Every text of the realistic budget converted as the load converts it: GBK bytes to a string
// of UTF-8. Bytes processed: the GBK bytes.
template <std::string (*convert)(std::string_view)>
void gbkToUtf8Texts(benchmark::State& state) {
    const Texts& t = realisticTexts();
    for (auto _ : state)
        for (const std::string& text : t.gbk) benchmark::DoNotOptimize(convert(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(t.gbkBytes));
}

// Every text converted as the save converts it: UTF-8 written as GBK into the archive's block.
// Bytes processed: the UTF-8 bytes.
template <char* (*convert)(char*, std::string_view)>
void utf8ToGbkTexts(benchmark::State& state) {
    const Texts& t = realisticTexts();
    std::vector<char> block(256 * 1024);
    for (auto _ : state) {
        char* out = block.data();
        for (const std::string& text : t.utf8) {
            if (static_cast<std::size_t>(block.data() + block.size() - out) < text.size()) out = block.data();
            out = convert(out, text);
        }
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(t.utf8Bytes));
}

// The floor of both runs: the same texts made into strings, and written into the block, as
// they are, without any conversion. No conversion of these texts can be faster than this.
std::string copyText(std::string_view text) { return std::string(text); }
char* copyBytes(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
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

// The reference read through a share: the same bytes read as dd reads a file, in blocks of
// 1 MB into one buffer, to its end: the transfer alone, the fastest plain read through sshfs
// (one read of the whole size into a buffer of its size goes slower there).
void plainReadInBlocks(benchmark::State& state, const Budget* b) {
    std::vector<char> block(1024 * 1024);
    for (auto _ : state) {
        const int fd = ::open(b->path.c_str(), O_RDONLY | O_CLOEXEC);
        std::size_t read = 0;
        for (ssize_t n = 0; fd >= 0 && (n = ::read(fd, block.data(), block.size())) > 0;)
            read += static_cast<std::size_t>(n);
        if (fd >= 0) ::close(fd);
        if (read != b->bytes.size()) {
            state.SkipWithError("read");
            break;
        }
        benchmark::DoNotOptimize(block.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(b->bytes.size()));
}

// The file read by its name as every reader of a file the person names reads it
// (model/FileRead.h): the same bytes into one string of the file's size, beside plain_read.
void readByName(benchmark::State& state, const Budget* b) {
    for (auto _ : state) {
        const std::string bytes = lumo::readFileBytes(b->path);
        if (bytes.size() != b->bytes.size()) state.SkipWithError("read");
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
// returns: neither is timed giving the old file's space back. The file goes beside the budget
// (through the mount, for the budget on a share).
void plainWriteSynced(benchmark::State& state, const Budget* b) {
    const std::string target = (fs::path(b->path).parent_path() / "synced.bin").string();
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

// ---- the budget on a share

// The realistic budget in a folder of this computer mounted with sshfs, as the share of another
// computer is (model/tests/SshfsShare.h): every byte goes through sshfs and an SFTP server, as
// over a network, without a network's delay. None where sshfs cannot mount here.
struct Share {
    lumo::testing::TempFolder files;
    std::unique_ptr<lumo::testing::SshfsShare> mount;  // goes before the folder
    std::string served;                                // the budget in the served folder
    Budget budget;                                     // the same through the mount
};

std::unique_ptr<Share>& theShare() {
    static std::unique_ptr<Share> share = []() -> std::unique_ptr<Share> {
        if (!lumo::testing::SshfsShare::available()) return nullptr;
        auto s = std::make_unique<Share>();
        s->mount =
            std::make_unique<lumo::testing::SshfsShare>(s->files, s->files.file("served"), s->files.file("share"));
        if (!s->mount->mounted()) return nullptr;
        s->served = s->files.file("served/realistic.lmo");
        s->budget = {s->files.file("share/realistic.lmo"), realistic().bytes};
        std::ofstream(s->served, std::ios::binary) << s->budget.bytes;
        return s;
    }();
    return share;
}

// The person's answers to 保存: 仍然保存 where it asks whether to save over a file changed since
// it was opened or saved (counted and printed: nobody else writes the budget here, so a
// question is a false alarm), and what messages it shows, counted too.
struct BenchPrompter : lumo::Prompter {
    int questions = 0, messages = 0;
    void message(std::string_view, std::string_view) override { ++messages; }
    lumo::ChangedFileChoice askSaveOverChangedFile(std::string_view, std::string_view) override {
        ++questions;
        return lumo::ChangedFileChoice::SaveAnyway;
    }
};
BenchPrompter g_person;

// The realistic budget again, in the local folder, for a 保存 there.
const Budget& localCopy() {
    static const Budget b = [] {
        const Budget copy{(fs::path(folder()) / "local.lmo").string(), realistic().bytes};
        std::ofstream(copy.path, std::ios::binary) << copy.bytes;
        return copy;
    }();
    return b;
}

// 保存 of a budget opened once and saved over again and again: the check that the file is still
// the one saved last, the save, and the look at the file saved. Every run but the first
// follows a save of this program, the case in which the check on a share reads the budget.
void fileSave(benchmark::State& state, const Budget* b) {
    lumo::CVordDoc doc;
    doc.setPrompter(&g_person);
    if (!doc.OnOpenDocument(b->path)) {
        state.SkipWithError("the opening failed");
        return;
    }
    for (auto _ : state) {
        doc.SetModifiedFlag();
        if (!doc.DoFileSave()) {
            state.SkipWithError("the save failed");
            break;
        }
        state.PauseTiming();
        lumo::SafeFileWriter::waitForReplacedFiles();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(b->bytes.size()));
}

// 保存 of a budget on the share that was opened an hour after its last save (opened outside the
// time for each run), where its size and time tell whether anyone wrote it since.
void fileSaveAfterOpening(benchmark::State& state, const Share* s) {
    for (auto _ : state) {
        state.PauseTiming();
        const timespec hourAgo[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 3600, 0}};
        auto doc = std::make_unique<lumo::CVordDoc>();
        doc->setPrompter(&g_person);
        if (::utimensat(AT_FDCWD, s->served.c_str(), hourAgo, 0) != 0 || !doc->OnOpenDocument(s->budget.path)) {
            state.SkipWithError("the opening failed");
            break;
        }
        state.ResumeTiming();
        doc->SetModifiedFlag();
        if (!doc->DoFileSave()) {
            state.SkipWithError("the save failed");
            break;
        }
        state.PauseTiming();
        lumo::SafeFileWriter::waitForReplacedFiles();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(s->budget.bytes.size()));
}

// The goals on a share beside their references, all measured in the same run.
void printShare(const lumo::bench::Collector& collector) {
    if (!theShare()) {
        std::printf("\nOn a share: not measured (%s, or %s)\n", lumo::testing::kNoSshfs, lumo::testing::kNoMount);
        return;
    }
    using lumo::bench::formatSpread;
    using lumo::bench::Spread;
    const Spread read = collector.real("plain_read/share"), localSave = collector.real("file_save/local");
    std::printf("\nThe realistic budget on a share (an sshfs mount of this computer), seconds of wall clock:\n");
    std::printf("  plain read through the mount: %s\n", formatSpread(read, 1, "s", 3).c_str());
    std::printf("  保存 on a local folder: %s\n", formatSpread(localSave, 1, "s", 3).c_str());
    // Not a goal's reference: what the bytes of a save cost to write through the mount alone.
    std::printf("  plain synced write through the mount: %s\n",
                formatSpread(collector.real("synced_write/share"), 1, "s", 3).c_str());
    // Each run beside its goal: at most 1.2 times its reference.
    auto row = [&](const char* what, const char* run, double reference, const char* referenceName) {
        const Spread t = collector.real(run);
        std::printf("  %s: %s", what, formatSpread(t, 1, "s", 3).c_str());
        if (t.valid() && reference > 0)
            std::printf("   / %s: %.2f x   goal <= 1.2: %s", referenceName, t.median / reference,
                        t.median <= 1.2 * reference ? "met" : "NOT MET");
        std::printf("\n");
    };
    const double plainRead = read.valid() ? read.median : -1;
    const double savePlusRead = read.valid() && localSave.valid() ? read.median + localSave.median : -1;
    row("opening", "open/share", plainRead, "plain read");
    row("保存 after a save there", "file_save/share", savePlusRead, "(local 保存 + plain read)");
    row("保存 after an opening an hour after the last save", "file_save_opened/share", savePlusRead,
        "(local 保存 + plain read)");
    std::printf("  questions whether to save over a file changed since (nobody changed it): %d; messages: %d\n",
                g_person.questions, g_person.messages);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == kPeakOption) {
        const Peak peak = measurePeakHere(argv[2]);
        return write(STDOUT_FILENO, &peak, sizeof peak) == static_cast<ssize_t>(sizeof peak) ? 0 : 1;
    }
    if (argc == 3 && std::string(argv[1]) == kLoadFreshOption) {
        const FreshLoad load = loadHere(argv[2]);
        return write(STDOUT_FILENO, &load, sizeof load) == static_cast<ssize_t>(sizeof load) ? 0 : 1;
    }
    if (!conversionsAgree()) {
        std::fprintf(stderr, "document_bench: the GBK conversions of now and of before differ\n");
        return 1;
    }
    benchmark::RegisterBenchmark("gbk_to_utf8/before", gbkToUtf8Texts<lumo::bench::previous::gbkToUtf8>)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("gbk_to_utf8/now", gbkToUtf8Texts<lumo::gbkToUtf8>)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("utf8_to_gbk/before", utf8ToGbkTexts<lumo::bench::previous::writeGbk>)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("utf8_to_gbk/now", utf8ToGbkTexts<lumo::writeGbk>)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("gbk_to_utf8/copy", gbkToUtf8Texts<copyText>)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("utf8_to_gbk/copy", utf8ToGbkTexts<copyBytes>)->Unit(benchmark::kMillisecond);
    const std::pair<const char*, const Budget*> budgets[] = {{"realistic", &realistic()}, {"plain", &plain()}};
    for (const auto& [name, b] : budgets) {
        const std::string n = name;
        benchmark::RegisterBenchmark(("load/" + n).c_str(), loadBudget, b, false)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark(("load_fresh/" + n).c_str(), loadFresh, b)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1);
        benchmark::RegisterBenchmark(("close/" + n).c_str(), closeBudget, b)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark(("save/" + n).c_str(), saveBudget, b)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark(("store/" + n).c_str(), storeBudget, b)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark(("plain_read/" + n).c_str(), plainRead, b)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark(("read_by_name/" + n).c_str(), readByName, b)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark(("plain_write/" + n).c_str(), plainWrite, b)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark(("synced_write/" + n).c_str(), plainWriteSynced, b)->Unit(benchmark::kMillisecond)->UseRealTime();
    }
    benchmark::RegisterBenchmark("file_save/local", fileSave, &localCopy())->Unit(benchmark::kMillisecond)->UseRealTime();
    if (const Share* share = theShare().get()) {
        benchmark::RegisterBenchmark("open/share", loadBudget, &share->budget, true)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark("plain_read/share", plainReadInBlocks, &share->budget)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark("synced_write/share", plainWriteSynced, &share->budget)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark("file_save/share", fileSave, &share->budget)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark("file_save_opened/share", fileSaveAfterOpening, share)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    lumo::bench::Arguments args(argc, argv, 5);
    benchmark::Initialize(&args.argc(), args.argv());
    lumo::bench::Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    const double mb = 1e6;
    cpu_set_t allowed;
    const int cores = sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed) : 1;
    std::printf("\nThe GBK conversions on every text of the realistic budget (%zu texts, %.1f MB of UTF-8, %.1f MB of\n"
                "GBK), now beside the conversions before they were rewritten (MB/s of the input, median of the\n"
                "repetitions by CPU time):\n",
                realisticTexts().utf8.size(), static_cast<double>(realisticTexts().utf8Bytes) / mb,
                static_cast<double>(realisticTexts().gbkBytes) / mb);
    for (const auto& [run, bytes] : {std::pair{"gbk_to_utf8", realisticTexts().gbkBytes},
                                     std::pair{"utf8_to_gbk", realisticTexts().utf8Bytes}}) {
        const auto before = collector.cpu(std::string(run) + "/before"), now = collector.cpu(std::string(run) + "/now");
        if (!before.valid() || !now.valid()) continue;
        const double ratio = before.median / now.median;
        std::printf("  %-12s before %8.1f  now %8.1f  now / before %.2f x   goal >= 3: %s\n", run,
                    static_cast<double>(bytes) / before.median / mb, static_cast<double>(bytes) / now.median / mb, ratio,
                    ratio >= 3 ? "met" : "NOT MET");
        if (const auto copy = collector.cpu(std::string(run) + "/copy"); copy.valid())
            std::printf("  %-12s copy   %8.1f  (no conversion at all: copy / before %.2f x)\n", run,
                        static_cast<double>(bytes) / copy.median / mb, before.median / copy.median);
    }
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
        for (const char* run :
             {"load", "load_fresh", "close", "plain_read", "read_by_name", "save", "synced_write", "store", "plain_write"}) {
            const auto r = rate(run);
            if (!r.valid()) continue;
            const std::string name = run;
            const double goal = n != "realistic" ? 0 : name == "load_fresh" ? 400 : name == "load" || name == "save" ? 250 : 0;
            std::printf("  %-12s %8.1f [%.1f - %.1f]", run, r.median, r.low, r.high);
            if (name != "load_fresh") std::printf("  by CPU time %8.1f", cpuRate(run));
            if (goal > 0) std::printf("   goal >= %.0f: %s", goal, r.median >= goal ? "met" : "NOT MET");
            std::printf("\n");
            if (name == "load_fresh")
                if (const auto system = collector.counter(run + std::string("/") + n, "system_ms"); system.valid())
                    std::printf("  %-12s of it the system's time for the process: %.0f ms [%.0f - %.0f]\n", "", system.median,
                                system.low, system.high);
        }
        // The file read by its name beside the plain read of its size: the time the plain read
        // takes over the time the read by name takes.
        const auto byName = collector.real("read_by_name/" + n), plain = collector.real("plain_read/" + n);
        if (byName.valid() && plain.valid())
            std::printf("  read by name / plain read: %.2f x the plain read's pace (by CPU time %.2f x)\n",
                        plain.median / byName.median, cpuRate("read_by_name") / cpuRate("plain_read"));
        // The save beside dd's write of the same bytes, both with fsync: the time dd takes over
        // the time the save takes. The save copies its bytes to the system as it makes them; on
        // one core the flushes to the disk behind it take turns with that work, from two on
        // they run beside it.
        const auto save = collector.real("save/" + n), synced = collector.real("synced_write/" + n);
        if (save.valid() && synced.valid()) {
            const double ratio = synced.median / save.median;
            const double goal = cores >= 2 ? 0.7 : 0.6;
            std::printf("  save / synced write: %.2f x the synced write's pace", ratio);
            if (n == "realistic")
                std::printf("   goal >= %.1f on %d core%s: %s", goal, cores, cores == 1 ? "" : "s",
                            ratio >= goal ? "met" : "NOT MET");
            std::printf("\n");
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
    printShare(collector);
    theShare().reset();
    std::error_code ec;
    fs::remove_all(folder(), ec);
    return 0;
}
