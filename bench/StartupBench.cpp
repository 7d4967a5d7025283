// Start-up of the program to its shown main frame with all system data loaded, side by side
// with a bare Qt main window (a menu bar, a toolbar, a status bar), measured two ways:
//   process/lumo, process/bare: a whole process, from its start to its first shown frame:
//     startup_lumo (LUMO as its own main() starts it, with the program's libraries) beside
//     the bare Qt program startup_bare_window. Every such start is cold: nothing the
//     program draws or reads once (the commands' images, the system data) is there yet.
//     Goal: LUMO at most 1.5 times the bare program.
//   lumo_startup, bare_main_window: made and shown again and again in this one process
//     (first LUMO, whose frame size the bare window then takes where no window manager
//     maximises windows). Goal: LUMO at most twice the bare window. The first of LUMO's
//     starts in this process (the bare window's runs may have come before it) is printed
//     on its own.
// Every figure is the median of the repetitions (run in random order), with the lowest and
// highest beside it.
//
// Build and run (Debian: apt-get install libbenchmark-dev libmuparser-dev):
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMO_BENCH=ON
//   cmake --build build/bench --target startup_bench startup_lumo startup_bare_window sysdata templates
//   taskset -c 2 build/bench/bin/startup_bench
// It runs on the platform that QT_QPA_PLATFORM names (offscreen when it is not set), with a
// profile and a user's data folder of its own in the system's temporary folder; the system
// data are the ones beside the program.
#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "bench/BenchStats.h"
#include "bench/ShownChild.h"
#include "fw/UiService.h"
#include "model/SystemData.h"
#include "shell/MainFrame.h"
#include "shell/VordApp.h"

extern char** environ;

namespace {

using lumo::bench::waitUntilShown;

// The size of LUMO's shown main frame. Where no window manager maximises the windows (a
// bare X server), the bare window is given the same size, so that both paint as many pixels.
QSize g_frameSize;
// The first of LUMO's starts in this process, in seconds.
double g_firstStart = -1;

void bareMainWindow(benchmark::State& state) {
    for (auto _ : state) {
        auto window = std::make_unique<QMainWindow>();
        QMenu* file = window->menuBar()->addMenu(QStringLiteral("文件(&F)"));
        file->addAction(QStringLiteral("新建(&N)"));
        window->addToolBar(QStringLiteral("常用工具栏"))->addAction(QStringLiteral("新建"));
        window->statusBar()->showMessage(QStringLiteral("就绪"));
        if (g_frameSize.isValid()) window->resize(g_frameSize);
        window->showMaximized();
        waitUntilShown(*window);
        state.PauseTiming();
        window.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void lumoStartup(benchmark::State& state) {
    QTemporaryDir dir;
    for (auto _ : state) {
        const auto began = std::chrono::steady_clock::now();
        auto app = std::make_unique<lumo::shell::CVordApp>(
            std::make_unique<QSettings>(dir.filePath(QStringLiteral("profile.ini")), QSettings::IniFormat));
        lumo::shell::CVordApp::Options options;
        options.userDataDir = dir.filePath(QStringLiteral("user"));
        if (!app->initInstance({}, options)) {
            state.SkipWithError("the main frame could not be made");
            break;
        }
        waitUntilShown(*app->frame());
        if (g_firstStart < 0) g_firstStart = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        g_frameSize = app->frame()->size();
        if (lumo::g_filek_TempletKeys.empty()) {
            state.SkipWithError("the system data were not loaded (build the sysdata target)");
            break;
        }
        state.PauseTiming();
        app.reset();
        QCoreApplication::processEvents();
        lumo::ClearSystemData();
        state.ResumeTiming();
    }
}

// A whole process's start: the seconds from its start to the line that says its frame is
// shown, and the processor seconds it took (it ends at that line).
struct ProcessStart {
    double seconds = -1;  // negative when the line never came
    double cpu = 0;
};

// Starts `argv` with a profile and a data folder of its own and waits for the line that says
// its frame is shown.
ProcessStart startProcess(const std::vector<std::string>& argv, const QString& home) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "XDG_CONFIG_HOME=", 16) != 0 && std::strncmp(*e, "XDG_DATA_HOME=", 14) != 0) env.emplace_back(*e);
    env.push_back("XDG_CONFIG_HOME=" + QDir(home).filePath(QStringLiteral("config")).toStdString());
    env.push_back("XDG_DATA_HOME=" + QDir(home).filePath(QStringLiteral("data")).toStdString());
    std::vector<char*> args, envp;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    ProcessStart result;
    int out[2];
    if (pipe(out) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    pid_t pid = 0;
    const auto began = std::chrono::steady_clock::now();
    const int failed = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (failed == 0) {
        std::string said;
        char buffer[256];
        ssize_t n = 0;
        while (said.find(lumo::bench::kShownLine) == std::string::npos && (n = read(out[0], buffer, sizeof buffer)) > 0)
            said.append(buffer, static_cast<std::size_t>(n));
        if (said.find(lumo::bench::kShownLine) != std::string::npos)
            result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        result.cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    }
    close(out[0]);
    return result;
}

std::string g_lumo, g_bare;

void processStart(benchmark::State& state, bool lumo) {
    QTemporaryDir home;
    double cpu = 0;
    for (auto _ : state) {
        const ProcessStart start = startProcess({lumo ? g_lumo : g_bare}, home.path());
        if (start.seconds < 0) {
            state.SkipWithError(lumo ? "LUMO's frame was not shown (build startup_lumo and the sysdata target)"
                                     : "the bare program did not show its window (build startup_bare_window)");
            break;
        }
        state.SetIterationTime(start.seconds);
        cpu += start.cpu;
    }
    // The processor time of the started process: steadier than the wall clock where other
    // programs share the machine.
    state.counters["cpu"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::filesystem::path here = std::filesystem::path(argv[0]).parent_path();
    g_lumo = (here / "startup_lumo").string();
    g_bare = (here / "startup_bare_window").string();

    QApplication qt(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("LUMO"));
    benchmark::RegisterBenchmark("process/lumo", processStart, true)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
    benchmark::RegisterBenchmark("process/bare", processStart, false)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
    benchmark::RegisterBenchmark("lumo_startup", lumoStartup)->Unit(benchmark::kMillisecond)->MinTime(1.0);
    benchmark::RegisterBenchmark("bare_main_window", bareMainWindow)->Unit(benchmark::kMillisecond)->MinTime(1.0);
    lumo::bench::Arguments args(argc, argv, 5);
    benchmark::Initialize(&args.argc(), args.argv());
    lumo::bench::Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    using lumo::bench::formatSpread;
    auto ratio = [&](const char* name, const char* anchor, double goal, const char* what) {
        const lumo::bench::Spread t = collector.real(name), bare = collector.real(anchor);
        if (!t.valid() || !bare.valid()) return;
        const double r = t.median / bare.median;
        std::printf("%-13s %s, %.2f times %s %s (goal: at most %.1f)  %s\n", name, formatSpread(t, 1e3, "ms").c_str(), r,
                    what, formatSpread(bare, 1e3, "ms").c_str(), goal, r <= goal ? "met" : "NOT MET");
    };
    std::printf("\n");
    ratio("process/lumo", "process/bare", 1.5, "the bare Qt program's");
    const lumo::bench::Spread cpu = collector.counter("process/lumo", "cpu"), bareCpu = collector.counter("process/bare", "cpu");
    if (cpu.valid() && bareCpu.valid())
        std::printf("process/lumo  processor time %s, %.2f times the bare Qt program's %s\n", formatSpread(cpu, 1e3, "ms").c_str(),
                    cpu.median / bareCpu.median, formatSpread(bareCpu, 1e3, "ms").c_str());
    ratio("lumo_startup", "bare_main_window", 2.0, "the bare main window's");
    if (g_firstStart > 0) std::printf("lumo_startup: the first start in this process (nothing drawn yet) %.1f ms\n", g_firstStart * 1e3);
    return 0;
}
