// The virtual grid beside QTableView on the same data: 12 columns of a million rows made
// by one function of (row, column) - names, quantities "%.3f", right-aligned whole-yuan
// amounts, coded names and check boxes. QTableView runs over a QAbstractTableModel on the
// same function, made fair: fixed row height (20), no word wrap, the same font and size,
// the same column widths, no row header.
//
// Measured, one run, both windows: set-up to the first frame; a full repaint; 1,000
// one-row scrolls with a render after each; 100 page jumps (Page Down) with a render;
// Ctrl+End from the top; 10,000 Down presses with a render after every 100th; select all
// and copy of 100,000 rows (QTableView through its selection model; the grid's text must
// be QTableView's, or the run reports an error); the owner's (the model's) calls per
// painted cell; the resident memory a window adds at 1,000 and at 1,000,000 rows (each
// measured in a process of its own). Goals: repaint, scroll and Down
// presses at most 1.0 times QTableView's time, select all and copy at most 0.7 times;
// Ctrl+End under 20 ms; the same memory at both row counts. The figures and ratios are
// printed at the end.
//
// Build and run (Debian: apt-get install libbenchmark-dev):
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMO_BENCH=ON
//   cmake --build build/bench --target grid_bench
//   QT_QPA_PLATFORM=offscreen taskset -c 0 build/bench/bin/grid_bench
#include <QAbstractTableModel>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "grid/GridLook.h"
#include "grid/VirtualGridCtrl.h"
#include "model/Numbers.h"

namespace {

using namespace lumo::grid;

// ---------------------------------------------------------------- the shared data

constexpr int kColumns = 12;
// Both forms take this size, so the two views lay out the same 900 by 600 area. The twelve widths
// in kWidths add up to 880.
constexpr int kWidth = 900;
constexpr int kHeight = 600;

enum class Kind { Text, Quantity, Money, Coded, Check };
// Indexed by column, as kWidths is: both arrays need kColumns entries in the same order. Text,
// alignment, check boxes and item flags on both sides are derived from this array, so changing a
// kind here changes the grid and QTableView alike.
constexpr Kind kKinds[kColumns] = {Kind::Text, Kind::Quantity, Kind::Money, Kind::Coded, Kind::Check, Kind::Text,
                                   Kind::Quantity, Kind::Money, Kind::Coded, Kind::Check, Kind::Text, Kind::Money};
constexpr int kWidths[kColumns] = {90, 70, 90, 60, 40, 90, 70, 90, 60, 40, 90, 90};
const char* const kNames[] = {"自立式", "拉线式", "铁塔", "水泥杆", "钢管杆", "普通土", "坚土"};

// Pure function of its arguments, so neither side stores any rows and both show the same text. Row
// 8 of column 1 gives the quantity 8 * 0.125 + 1 = 2; row 2 of column 2 gives the amount 2469 + 14
// = 2483; row 5 of column 3 takes kNames[8 % 7], the second name. A check box column has no text,
// only the state from cellChecked.
std::string cellText(int row, int col) {
    switch (kKinds[col]) {
    case Kind::Text: return std::string("杆塔").append(lumo::formatInt(row)).append("-").append(lumo::formatInt(col));
    case Kind::Quantity: return lumo::formatQuantity(row * 0.125 + col);
    case Kind::Money: return lumo::formatWhole(row * 1234.5 + col * 7);
    case Kind::Coded: return kNames[(row + col) % 7];
    case Kind::Check: return {};
    }
    return {};
}
// Checks every third cell along a row or a column: row 2 of column 4 is checked (6 % 3 = 0), row 3
// of column 4 is not.
bool cellChecked(int row, int col) { return (row + col) % 3 == 0; }
bool rightAligned(int col) { return kKinds[col] == Kind::Quantity || kKinds[col] == Kind::Money; }

// Runs the events that are waiting, paint requests among them. Changes to a widget normally only
// request a repaint, so a timed section has to call this for the drawing to be part of its time.
void drawPending() { QApplication::processEvents(); }

// sendEvent delivers directly and returns once the widget has handled the key, so the cursor or
// selection can be read right after. Any repaint the key requested still waits for drawPending.
void sendKey(QWidget* to, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(to, &release);
}

// ---------------------------------------------------------------- the grid and its owner

class GridForm : public QWidget, public GridOwner {
public:
    // A child widget of the form: Qt deletes it with its parent, so there is no delete here.
    CVirtualGridCtrl* grid;
    long long calls = 0;

    explicit GridForm(int rows) : grid(new CVirtualGridCtrl(this, 1)) {
        resize(kWidth, kHeight);
        grid->setGeometry(0, 0, kWidth, kHeight);
        for (int c = 0; c < kColumns; ++c) {
            grid->AddColumn("", kWidths[c], rightAligned(c) ? kAlignRight : kAlignLeft);
            if (kKinds[c] == Kind::Check) grid->GetColumn(c)->SetCheckKind(VGCK_CHECKBOX);
        }
        // The captions are those SourceModel::headerData gives, numbered from 1, so that both
        // headers draw the same text.
        for (int c = 0; c < kColumns; ++c)
            grid->GetHeader()->GetSections()->GetItem(c)->SetCaption(std::string("列").append(std::to_string(c + 1)));
        grid->GetHeader()->SetSectionHeight(kGridHeaderHeight);
        grid->SetRowHeight(kGridRowHeight);
        grid->SetCheckBoxes(true);
        grid->SetRowCount(rows);
    }
    // The grid asks for its contents here while it paints or copies. Every notification is
    // counted, including the codes that are not answered, because each one costs the owner a call.
    // Text is supplied only when it is the single thing the mask asks for.
    void onGridNotify(NM_VGRID& nm) override {
        ++calls;
        if (nm.hdr.code == VGN_GETDISPINFO && nm.mask == VGIF_TEXT)
            nm.text = cellText(nm.row, nm.col);
        else if (nm.hdr.code == VGN_GETCHECKSTATE)
            nm.checkState = cellChecked(nm.row, nm.col) ? VGCS_CHECKED : VGCS_UNCHECKED;
    }
    // The measurements are templates over the form type, so this and the methods below must exist
    // in TableForm under the same names and with the same meaning: where keys go, what is
    // repainted, which bar scrolls, and how to return to the first row.
    QWidget* keys() { return grid; }
    QWidget* viewport() { return grid->viewport(); }
    QScrollBar* vbar() { return grid->verticalScrollBar(); }
    void top() {
        grid->SetCurrentCell({0, 0});
        drawPending();
    }
    int currentRow() const { return grid->GetCurrentRow(); }
    int cellsInView() const { return grid->control().m_nVisibleRows * grid->control().m_nVisibleCols; }
};

// ---------------------------------------------------------------- QTableView and its model

class SourceModel : public QAbstractTableModel {
public:
    // Computes each answer on request from the same functions as GridForm, so the row count is the
    // only data it holds.
    explicit SourceModel(int rows) : rows_(rows) {}
    // Mutable because data() is const yet has to count its calls.
    mutable long long calls = 0;
    // A table has no child items, so a valid parent reports 0 rows, as Qt expects of a flat model.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : kColumns; }
    QVariant data(const QModelIndex& index, int role) const override {
        // Counted before the role is looked at: the view asks for several roles per cell, and
        // those answered with an empty value cost a call too.
        ++calls;
        const int col = index.column();
        switch (role) {
        case Qt::DisplayRole:
            if (kKinds[col] == Kind::Check) return {};
            return QString::fromStdString(cellText(index.row(), col));
        case Qt::TextAlignmentRole:
            return int((rightAligned(col) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        case Qt::CheckStateRole:
            // An invalid value means "no check box". Both the view's painting and
            // copyFromTableView rely on it to tell check box cells from the others.
            if (kKinds[col] != Kind::Check) return {};
            return cellChecked(index.row(), col) ? Qt::Checked : Qt::Unchecked;
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role == Qt::DisplayRole && orientation == Qt::Horizontal) return QStringLiteral("列%1").arg(section + 1);
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (kKinds[index.column()] == Kind::Check) f |= Qt::ItemIsUserCheckable;
        return f;
    }

private:
    int rows_;
};

// The QTableView counterpart of GridForm, with the same size, font, row height, header height and
// column widths, and the same set of methods for the templates.
class TableForm : public QWidget {
public:
    SourceModel model;
    QTableView* view;
    // A reference to the model's counter, so that form->calls reads and resets it just as it does
    // in GridForm. It must stay declared after model, which has to exist before it is bound.
    long long& calls = model.calls;

    explicit TableForm(int rows) : model(rows), view(new QTableView(this)) {
        resize(kWidth, kHeight);
        view->setGeometry(0, 0, kWidth, kHeight);
        view->setFont(gridFont());
        view->setWordWrap(false);
        view->verticalHeader()->hide();
        view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view->verticalHeader()->setDefaultSectionSize(kGridRowHeight);
        view->horizontalHeader()->setFixedHeight(kGridHeaderHeight);
        // Set before the column widths, because the header has no sections to size until the model
        // supplies its columns.
        view->setModel(&model);
        for (int c = 0; c < kColumns; ++c) view->setColumnWidth(c, kWidths[c]);
    }
    QWidget* keys() { return view; }
    QWidget* viewport() { return view->viewport(); }
    QScrollBar* vbar() { return view->verticalScrollBar(); }
    void top() {
        view->setCurrentIndex(model.index(0, 0));
        view->scrollToTop();
        drawPending();
    }
    int currentRow() const { return view->currentIndex().row(); }
    int cellsInView() const {
        // The extra row stands for the one cut off at the lower edge.
        const int rows = view->viewport()->height() / kGridRowHeight + 1;
        int cols = 0;
        // Counts the columns whose left edge lies inside the viewport, partly hidden ones
        // included. The twelfth starts at 90+70+90+60+40+90+70+90+60+40+90 = 790, so a viewport
        // wider than that counts all twelve.
        for (int c = 0, x = 0; c < kColumns && x < view->viewport()->width(); x += kWidths[c++]) ++cols;
        return rows * cols;
    }
};

// Brings a form to a settled state before timing: visible, active, with the keyboard focus, on the
// first row and already painted. Otherwise the first timed section would also pay for the first
// layout and paint.
template <class Form>
std::unique_ptr<Form> shown(int rows) {
    auto form = std::make_unique<Form>(rows);
    form->show();
    QApplication::setActiveWindow(form.get());
    form->keys()->setFocus();
    form->top();
    drawPending();
    return form;
}

using Clock = std::chrono::steady_clock;
// Uses the steady clock, which is not moved by changes of the system time.
double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// ---------------------------------------------------------------- the measurements

template <class Form>
void SetupToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = Clock::now();
        // Built here and not through shown(), because construction and the first paint are the
        // very thing timed and the focus handling is not.
        auto form = std::make_unique<Form>(1000000);
        form->show();
        drawPending();
        state.SetIterationTime(seconds(start));
        // Destroyed after the time is recorded, so that tearing down the window is not charged to
        // the set-up; the events this leaves are handled before the next round starts.
        form.reset();
        drawPending();
    }
}

template <class Form>
void FullRepaint(benchmark::State& state) {
    auto form = shown<Form>(1000000);
    // Drops the calls made while the form was first shown, so that the ratio below covers the
    // timed repaints alone.
    form->calls = 0;
    long long painted = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        // repaint() paints at once, unlike update(), so no event processing needs to be timed with
        // it.
        form->viewport()->repaint();
        state.SetIterationTime(seconds(start));
        painted += form->cellsInView();
    }
    // Calls over all rounds divided by cells over all rounds. With 360 cells in view, 10 repaints
    // and 7,200 calls it would be 2.
    state.counters["calls_per_cell"] = double(form->calls) / double(painted);
}

template <class Form>
void OneRowScrolls(benchmark::State& state) {
    auto form = shown<Form>(1000000);
    for (auto _ : state) {
        // Back to the top outside the timed part, so each round covers the same 1,000 rows.
        form->vbar()->setValue(0);
        drawPending();
        const auto start = Clock::now();
        for (int i = 0; i < 1000; ++i) {
            form->vbar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            drawPending();
        }
        state.SetIterationTime(seconds(start));
        // Holds only if the bar's value counts rows and each step adds exactly one; a view that
        // scrolled by pixels or by several rows would be doing different work.
        if (form->vbar()->value() != 1000) state.SkipWithError("the view did not scroll one row at a time");
    }
}

template <class Form>
void PageJumps(benchmark::State& state) {
    auto form = shown<Form>(1000000);
    for (auto _ : state) {
        form->top();
        const auto start = Clock::now();
        for (int i = 0; i < 100; ++i) {
            sendKey(form->keys(), Qt::Key_PageDown);
            drawPending();
        }
        state.SetIterationTime(seconds(start));
        // A loose check, since the two views may differ in how far a page goes: 100 jumps from row
        // 0 reach row 1,000 with as few as 10 rows per page, and the 600 pixel window holds at
        // most 30 rows of 20 pixels.
        if (form->currentRow() < 1000) state.SkipWithError("Page Down did not move the cursor");
    }
}

template <class Form>
void CtrlEnd(benchmark::State& state) {
    auto form = shown<Form>(1000000);
    for (auto _ : state) {
        form->top();
        const auto start = Clock::now();
        sendKey(form->keys(), Qt::Key_End, Qt::ControlModifier);
        drawPending();
        state.SetIterationTime(seconds(start));
        // Rows count from 0, so the last of 1,000,000 is 999,999.
        if (form->currentRow() != 999999) state.SkipWithError("Ctrl+End did not reach the last row");
    }
}

template <class Form>
void DownPresses(benchmark::State& state) {
    auto form = shown<Form>(1000000);
    for (auto _ : state) {
        form->top();
        const auto start = Clock::now();
        for (int i = 1; i <= 10000; ++i) {
            sendKey(form->keys(), Qt::Key_Down);
            // Drawing after every 100th press gives 100 renders for 10,000 presses, so the time is
            // mainly that of handling the keys.
            if (i % 100 == 0) drawPending();
        }
        state.SetIterationTime(seconds(start));
        // Starting from row 0, the cursor ends on row 10,000 only if every press moved it by one,
        // including the presses that were not drawn.
        if (form->currentRow() != 10000) state.SkipWithError("Down did not move one row");
    }
}

// QTableView selects through its selection model; the copy is the usual one of an
// application: the selected indexes, sorted, as tab-separated lines. A check box cell is
// written as the grid writes one that may be edited: 1 or 0, a tab and the cell's text.
QString copyFromTableView(TableForm& form) {
    sendKey(form.keys(), Qt::Key_A, Qt::ControlModifier);
    QModelIndexList indexes = form.view->selectionModel()->selectedIndexes();
    // QModelIndex orders by row and then by column, which the loop below needs: it starts a new
    // line whenever the row changes.
    std::sort(indexes.begin(), indexes.end());
    QString text;
    int row = indexes.isEmpty() ? 0 : indexes.first().row();
    for (const QModelIndex& index : indexes) {
        if (index.row() != row) {
            // Written between rows and not after the last one, so n rows give n - 1 line breaks.
            text += QLatin1Char('\n');
            row = index.row();
        } else if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n'))) {
            text += QLatin1Char('\t');
        }
        const QVariant check = index.data(Qt::CheckStateRole);
        if (check.isValid()) {
            text += check.toInt() == Qt::Checked ? QLatin1Char('1') : QLatin1Char('0');
            // The cell's text is empty for a check box column, so an unchecked cell followed by
            // another column comes out as 0, this tab, nothing, and then the next cell's tab.
            text += QLatin1Char('\t');
        }
        text += index.data(Qt::DisplayRole).toString();
    }
    QApplication::clipboard()->setText(text);
    return text;
}

// What the QTableView side copies of 100,000 rows: the grid must copy the very same text,
// or the ratio compares different work.
const QString& tableViewText() {
    // Built on the first call and kept; the form is gone again once the text is returned, so it is
    // not alive while the grid is timed.
    static const QString text = [] {
        auto form = shown<TableForm>(100000);
        return copyFromTableView(*form);
    }();
    return text;
}

void SelectAllCopyGrid(benchmark::State& state) {
    // Fetched before the grid is shown and outside the timed loop, since the first call does a
    // whole QTableView copy.
    const QString& expected = tableViewText();
    auto form = shown<GridForm>(100000);
    for (auto _ : state) {
        // Emptied each round so that text left by the round before cannot pass the comparison
        // below.
        QApplication::clipboard()->clear();
        const auto start = Clock::now();
        sendKey(form->keys(), Qt::Key_A, Qt::ControlModifier);
        sendKey(form->keys(), Qt::Key_C, Qt::ControlModifier);
        state.SetIterationTime(seconds(start));
        if (QApplication::clipboard()->text() != expected) state.SkipWithError("the grid copied another text than QTableView");
    }
}

void SelectAllCopyTableView(benchmark::State& state) {
    auto form = shown<TableForm>(100000);
    for (auto _ : state) {
        QApplication::clipboard()->clear();
        const auto start = Clock::now();
        const QString text = copyFromTableView(*form);
        state.SetIterationTime(seconds(start));
        // Without this the next round would start with everything already selected and Ctrl+A
        // would have less to do.
        form->view->clearSelection();
        // 99,999 line breaks separate 100,000 rows.
        if (text.count(QLatin1Char('\n')) != 99999 || QApplication::clipboard()->text() != text)
            state.SkipWithError("QTableView did not copy 100,000 rows");
    }
}

// ---------------------------------------------------------------- resident memory

long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

// In a process of its own: the resident memory a shown window with `rows` rows adds.
template <class Form>
long measureRss(int rows) {
    {  // Fonts, styles and the first window of any kind are loaded before the baseline.
        auto warm = shown<Form>(10);
        warm->viewport()->repaint();
    }
    drawPending();
    const long before = residentKb();
    auto form = shown<Form>(rows);
    form->viewport()->repaint();
    // Going to the last row makes the window also pay for whatever it allocates only when the far
    // end is reached.
    sendKey(form->keys(), Qt::Key_End, Qt::ControlModifier);
    drawPending();
    // The form is still alive while this is read, as locals are destroyed after the return value
    // is computed.
    return residentKb() - before;
}

// Starts this same program again with --rss, and main prints one number and exits. A fresh process
// is needed because memory freed by earlier windows may stay with the process and hide what a new
// window adds.
long rssInChild(const char* program, const std::string& what) {
    const std::string command = std::string("QT_QPA_PLATFORM=offscreen '") + program + "' --rss=" + what;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    long kb = -1;
    if (std::fscanf(pipe, "%ld", &kb) != 1) kb = -1;
    pclose(pipe);
    return kb;
}

// Prints the usual console table and also keeps the figures, so that main can set the two sides
// against each other after the run.
class TimeReporter : public benchmark::ConsoleReporter {
public:
    TimeReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Leaves out aggregates such as means, and runs ended by SkipWithError. A failed
            // measurement therefore never enters the map, and its comparison is not printed.
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            // The key is the plain registered name, such as "repaint/grid", without the suffixes
            // the console adds for iterations or manual time. If a benchmark is repeated, the last
            // run's value stays. 12,500,000 ns is stored as 12.5.
            ms[run.run_name.function_name] = run.GetAdjustedRealTime() / 1e6;  // the unit is ns
            for (const auto& [name, counter] : run.counters) counters[run.run_name.function_name + ":" + name] = counter.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> ms;
    std::map<std::string, double> counters;
};

}  // namespace

// The names come in pairs, "<key>/grid" and "<key>/tableview", and main looks them up by that key,
// so both must be renamed together. UseManualTime makes the reported time the one given to
// SetIterationTime, which leaves out the preparation and checks in each round.
BENCHMARK_TEMPLATE(SetupToFirstFrame, GridForm)->Name("setup/grid")->UseManualTime()->Iterations(5);
BENCHMARK_TEMPLATE(SetupToFirstFrame, TableForm)->Name("setup/tableview")->UseManualTime()->Iterations(5);
// A single repaint is short, so it runs for at least a second instead of a fixed number of rounds.
BENCHMARK_TEMPLATE(FullRepaint, GridForm)->Name("repaint/grid")->UseManualTime()->MinTime(1.0);
BENCHMARK_TEMPLATE(FullRepaint, TableForm)->Name("repaint/tableview")->UseManualTime()->MinTime(1.0);
BENCHMARK_TEMPLATE(OneRowScrolls, GridForm)->Name("scroll1000/grid")->UseManualTime()->Iterations(5);
BENCHMARK_TEMPLATE(OneRowScrolls, TableForm)->Name("scroll1000/tableview")->UseManualTime()->Iterations(5);
BENCHMARK_TEMPLATE(PageJumps, GridForm)->Name("pagedown100/grid")->UseManualTime()->Iterations(5);
BENCHMARK_TEMPLATE(PageJumps, TableForm)->Name("pagedown100/tableview")->UseManualTime()->Iterations(5);
BENCHMARK_TEMPLATE(CtrlEnd, GridForm)->Name("ctrlend/grid")->UseManualTime()->Iterations(20);
BENCHMARK_TEMPLATE(CtrlEnd, TableForm)->Name("ctrlend/tableview")->UseManualTime()->Iterations(20);
BENCHMARK_TEMPLATE(DownPresses, GridForm)->Name("down10000/grid")->UseManualTime()->Iterations(3);
BENCHMARK_TEMPLATE(DownPresses, TableForm)->Name("down10000/tableview")->UseManualTime()->Iterations(3);
BENCHMARK(SelectAllCopyGrid)->Name("selectallcopy/grid")->UseManualTime()->Iterations(3);
BENCHMARK(SelectAllCopyTableView)->Name("selectallcopy/tableview")->UseManualTime()->Iterations(3);

int main(int argc, char** argv) {
    // Must exist before any widget is created, and so comes before both the child run and the
    // benchmarks.
    QApplication app(argc, argv);
    // A child run that measures memory: "--rss=grid:1000000".
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--rss=", 0) != 0) continue;
        const std::string what = arg.substr(6);
        // For "grid:1000" the colon is at 4, so the number is read from position 5.
        const int rows = std::atoi(what.substr(what.find(':') + 1).c_str());
        std::printf("%ld\n", what.rfind("grid", 0) == 0 ? measureRss<GridForm>(rows) : measureRss<TableForm>(rows));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    auto& t = reporter.ms;
    // Prints one comparison. A limit of 0 means there is no goal and just the ratio is shown; with
    // a limit of 1.0, 8 ms against 10 ms gives 0.80 and "met".
    auto line = [&](const char* what, const std::string& key, const char* goal, double limit) {
        const double grid = t[key + "/grid"];
        const double table = t[key + "/tableview"];
        // A name not in the map reads as 0, so a pair left out by a benchmark filter, or with one
        // side failed, prints nothing.
        if (grid <= 0 || table <= 0) return;
        const double ratio = grid / table;
        std::printf("%-40s grid %9.3f ms  QTableView %9.3f ms  ratio %.2f", what, grid, table, ratio);
        if (limit > 0) std::printf("  (goal: at most %.1f)  %s", limit, ratio <= limit ? "met" : "NOT MET");
        if (goal) std::printf("  %s", goal);
        std::printf("\n");
    };
    std::printf("\n");
    line("set-up to first frame", "setup", nullptr, 0);
    line("full repaint", "repaint", nullptr, 1.0);
    line("1,000 one-row scrolls, each drawn", "scroll1000", nullptr, 1.0);
    line("100 page jumps, each drawn", "pagedown100", nullptr, 0);
    line("Ctrl+End from the top", "ctrlend", nullptr, 0);
    line("10,000 Down presses, every 100th drawn", "down10000", nullptr, 1.0);
    line("select all and copy, 100,000 rows", "selectallcopy", nullptr, 0.7);
    // This goal is an absolute time, so it is checked apart from the ratios.
    const double end = t["ctrlend/grid"];
    if (end > 0) std::printf("%-40s grid %9.3f ms  (goal: under 20 ms)  %s\n", "Ctrl+End", end, end < 20 ? "met" : "NOT MET");
    std::printf("%-40s grid %.2f  QTableView %.2f (data() calls of every role)\n", "owner calls per painted cell",
                reporter.counters["repaint/grid:calls_per_cell"], reporter.counters["repaint/tableview:calls_per_cell"]);
    const long grid1k = rssInChild(argv[0], "grid:1000");
    const long grid1m = rssInChild(argv[0], "grid:1000000");
    const long table1k = rssInChild(argv[0], "tableview:1000");
    const long table1m = rssInChild(argv[0], "tableview:1000000");
    // A difference under 256 kB counts as the same. For 999,000 more rows that is about a quarter
    // of a byte per row, so any storage kept per row would go over it.
    std::printf("%-40s grid %ld kB at 1,000 rows, %ld kB at 1,000,000 (goal: the same)  %s\n", "resident memory of the window",
                grid1k, grid1m, grid1m - grid1k < 256 ? "met" : "NOT MET");
    std::printf("%-40s QTableView %ld kB at 1,000 rows, %ld kB at 1,000,000\n", "", table1k, table1m);
    return 0;
}
