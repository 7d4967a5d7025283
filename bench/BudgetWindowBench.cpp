// Opening a budget to its shown budget window: the file read, the window made, the navigation
// tree built and shown with its root selected and the first view beside it. The budget is the
// document benchmark's (100,000 norm rows in 2,000 unit projects, 1,000 tower types) and one
// twice its size. Goals: under 1 s for the first, and linear in the size (the second at most
// about twice the first).
//
// Build and run (Debian: apt-get install libbenchmark-dev libmuparser-dev):
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMO_BENCH=ON
//   cmake --build build/bench --target budget_window_bench sysdata
//   build/bench/bin/budget_window_bench
// It runs on the platform that QT_QPA_PLATFORM names (offscreen when it is not set); the files
// go to the system's temporary folder.
#include <QApplication>
#include <QMdiArea>
#include <QSettings>
#include <QTemporaryDir>
#include <QWindow>

#include <cstdio>
#include <map>
#include <memory>

#include <benchmark/benchmark.h>

#include "fw/DocumentBase.h"
#include "fw/DocumentWindow.h"
#include "model/VordDoc.h"
#include "model/tests/SampleBudget.h"
#include "shell/ChildFrame.h"
#include "shell/HTreeView.h"
#include "shell/MainFrame.h"
#include "shell/VordApp.h"

namespace {

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

// The budget of `scale` times the document benchmark's size, written once.
QString budgetFile(int scale) {
    static std::map<int, QString> files;
    QString& path = files[scale];
    if (path.isEmpty()) {
        path = folder().filePath(QStringLiteral("budget%1.lmo").arg(scale));
        lumo::CVordDoc doc;
        lumo::testing::fillSampleBudget(doc, {100000 * scale, 1000 * scale});
        if (!doc.OnSaveDocument(path.toStdString())) path.clear();
    }
    return path;
}

std::unique_ptr<lumo::shell::CVordApp>& program() {
    static std::unique_ptr<lumo::shell::CVordApp> app;
    if (!app) {
        app = std::make_unique<lumo::shell::CVordApp>(
            std::make_unique<QSettings>(folder().filePath(QStringLiteral("profile.ini")), QSettings::IniFormat));
        lumo::shell::CVordApp::Options options;
        options.userDataDir = folder().filePath(QStringLiteral("user"));
        options.welcomeMs = 0;
        if (!app->initInstance({}, options)) app.reset();
    }
    return app;
}

// Lets the window system show what changed and the event queue run dry.
void settle(QWidget& window) {
    for (int i = 0; i < 1000 && !(window.windowHandle() && window.windowHandle()->isExposed()); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
}

void openBudgetWindow(benchmark::State& state) {
    const int scale = int(state.range(0));
    const QString path = budgetFile(scale);
    auto& app = program();
    if (path.isEmpty() || !app) {
        state.SkipWithError("the budget or the program could not be made");
        return;
    }
    int nodes = 0;
    for (auto _ : state) {
        fw::DocumentBase* document = app->openDocumentFile(path);
        auto* frame = document ? qobject_cast<lumo::shell::CChildFrame*>(app->frame()->activeDocumentWindow()) : nullptr;
        lumo::shell::HTreeView* tree = frame ? frame->GetTreeView() : nullptr;
        if (!tree || tree->selected() != tree->rootNode()) {
            state.SkipWithError("the budget window did not open with its tree");
            break;
        }
        settle(*app->frame());
        state.PauseTiming();
        nodes = 0;
        for (int i = 0; i < tree->estimateNode()->childCount(); ++i)
            nodes += 1 + tree->estimateNode()->child(i)->childCount();
        document->onCloseDocument();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["project_and_item_nodes"] = nodes;
}

class TimeReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) ms[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> ms;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("LUMO"));
    benchmark::RegisterBenchmark("open_budget_window", openBudgetWindow)
        ->Arg(1)
        ->Arg(2)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(2.0);
    benchmark::Initialize(&argc, argv);
    TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    program().reset();

    auto timeOf = [&reporter](const std::string& prefix) {
        for (const auto& [name, ms] : reporter.ms)
            if (name.rfind(prefix, 0) == 0) return ms;
        return 0.0;
    };
    const double one = timeOf("open_budget_window/1/"), two = timeOf("open_budget_window/2/");
    if (one > 0 && two > 0)
        std::printf("\nopen to a shown budget window: %.1f ms at 1x (goal under 1000 ms: %s), %.1f ms at 2x = %.2f x "
                    "(goal: linear, about 2)\n",
                    one, one < 1000 ? "met" : "NOT MET", two, two / one);
    return 0;
}
