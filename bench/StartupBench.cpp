// Start-up of the program to its shown main frame with all system data loaded, side by side
// with a bare Qt main window (a menu bar, a toolbar, a status bar) made and shown the same
// way in the same process (first LUMO, whose frame size the bare window then takes where no
// window manager maximises windows). Goal: LUMO's start-up takes at most twice the bare window's.
//
// Build and run (Debian: apt-get install libbenchmark-dev libmuparser-dev):
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMO_BENCH=ON
//   cmake --build build/bench --target startup_bench sysdata templates
//   build/bench/bin/startup_bench
// It runs on the platform that QT_QPA_PLATFORM names (offscreen when it is not set), with a
// profile and a user's data folder of its own in the system's temporary folder; the system
// data are the ones beside the program.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QWindow>

#include <cstdio>
#include <map>
#include <memory>

#include <benchmark/benchmark.h>

#include "fw/UiService.h"
#include "model/SystemData.h"
#include "shell/MainFrame.h"
#include "shell/VordApp.h"

namespace {

// The size of LUMO's shown main frame. Where no window manager maximises the windows (a
// bare X server), the bare window is given the same size, so that both paint as many pixels.
QSize g_frameSize;

// Lets the window system show the window and the event queue run dry.
void waitUntilShown(QWidget& window) {
    for (int i = 0; i < 1000 && !(window.windowHandle() && window.windowHandle()->isExposed()); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
}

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
        auto app = std::make_unique<lumo::shell::CVordApp>(
            std::make_unique<QSettings>(dir.filePath(QStringLiteral("profile.ini")), QSettings::IniFormat));
        lumo::shell::CVordApp::Options options;
        options.userDataDir = dir.filePath(QStringLiteral("user"));
        if (!app->initInstance({}, options)) {
            state.SkipWithError("the main frame could not be made");
            break;
        }
        waitUntilShown(*app->frame());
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

class TimeReporter : public benchmark::ConsoleReporter {
public:
    TimeReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                ms[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> ms;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("LUMO"));
    benchmark::RegisterBenchmark("lumo_startup", lumoStartup)->Unit(benchmark::kMillisecond)->MinTime(1.0);
    benchmark::RegisterBenchmark("bare_main_window", bareMainWindow)->Unit(benchmark::kMillisecond)->MinTime(1.0);
    benchmark::Initialize(&argc, argv);
    TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double bare = reporter.ms["bare_main_window"], lumo = reporter.ms["lumo_startup"];
    if (bare > 0 && lumo > 0)
        std::printf("\nlumo_startup: %.1f ms, %.2f times the bare main window's %.1f ms (goal: at most 2)  %s\n", lumo,
                    lumo / bare, bare, lumo / bare <= 2.0 ? "met" : "NOT MET");
    return 0;
}
