// Direct printing of a report: the print dialog, then a print loop on the user-interface
// thread with a modeless progress window whose Cancel ends the job after the page being
// printed; and the engine's printer host (print, printer choice, paper) on Qt.
#pragma once

#include <QString>

#include <functional>
#include <memory>

#include "fw/DialogBase.h"
#include "report/ReportObject.h"
#include "report/ReportOutput.h"

class QLabel;
class QPainter;
class QPrinter;
class QProgressBar;

namespace report {

// Dialog 191: the progress of a print run.
class PrintProgressDlg : public fw::DialogBase {
    Q_OBJECT
public:
    enum { kProgress = 1412, kPercent = 1413, kPageLine = 1414, kJobLine = 1415 };

    // Creates the window (not shown) and clears the abort flag.
    explicit PrintProgressDlg(QWidget* parent = nullptr);

    void setPage(int printed, int pages, const std::string& timeText);
    QString pageLine() const;
    QString jobLine() const;
    void setJobLine(const QString& text);

    // The process-wide abort flag: set by Cancel, read between pages. One direct print runs
    // at a time.
    static bool aborted();

    void onCancel() override;

private:
    QProgressBar* progress_;
    QLabel* percent_;
    QLabel* pageLine_;
    QLabel* jobLine_;
};

struct PrintRunOptions {
    QString documentName = QStringLiteral("报表");
    QWidget* mainWindow = nullptr;  // disabled while the job runs
    int pageSelection = 1;          // 1 all, 2 odd, 3 even pages
    // Called after each page with the progress window and the pages printed so far (tests
    // press Cancel here).
    std::function<void(PrintProgressDlg&, int printed)> afterPage;
    // A job that goes on: the run's painter on the printer (begun here when it is not yet,
    // left open; not begun for a report with no page chosen), and the pages the job holds
    // before these (the first page here then starts a new sheet).
    QPainter* openPainter = nullptr;
    int pagesBefore = 0;
    // Where the pages go, for the progress window; empty: the printer's file or name.
    QString destination;
};

// The print loop: the pages of `info`'s range on the printer, which must be set up (by the
// print dialog or by the caller); a page the paper cannot hold is printed smaller, whole.
// Returns the number of pages printed, or -1 when the job could not start, was cancelled
// or failed (the job is then aborted).
int printReport(ReportPages& pages, QPrinter& printer, const PrintInfo& range, const PrintRunOptions& options);

// Sets a printer to a report's page: the paper size, no margins of its own (the report
// keeps its margins), the layout's resolution.
void preparePrinter(QPrinter& printer, PageSizeMm size);

// Shows the print dialog (through the user-interface service) for a report, open on the
// report's paper and orientation, and prints the chosen pages on the paper chosen; the
// report's print information keeps the last range. False when cancelled or failed.
bool printWithDialog(Report& report, PageSizeMm size, const PrintRunOptions& options = {});

// The engine's printer host on Qt printers.
class QtPrinterHost : public ReportPrinterHost {
public:
    explicit QtPrinterHost(QWidget* parent = nullptr);
    ~QtPrinterHost() override;
    bool print(ReportObject& report, bool showDialog) override;
    // The print dialog of a run of whole reports: a printer with its options (both sides,
    // colour, paper source, the queue's own), or a PDF file ("打印到文件"), for the prints
    // without a dialog that follow, whatever printer the templates loaded later name. It
    // opens on the copies of `printer` and leaves there those chosen: a run repeats its
    // reports for each copy itself.
    bool choosePrinter(PageSettings& settings, PrinterSettings& printer) override;
    bool choosePaper(PageSettings& settings) override;
    void beginRun() override;
    bool endRun() override;
    std::string printerLabel(const PageSettings& settings) const override;
    // Where a print without dialog goes: a PDF file (chosen, or named by tests); empty
    // means the printer chosen, else the printer of the page settings.
    QString outputFile;
    QString chosenPrinter;

private:
    struct Run;
    // Whether the printer chosen is still where the prints go.
    bool holdsChosen() const;
    QWidget* parent_;
    // The printer as the print dialog left it, which the runs print on while it is the one
    // chosen: its options go with every job as those of 打印's own dialog go with its job.
    std::unique_ptr<QPrinter> chosen_;
    std::unique_ptr<Run> run_;
};

}  // namespace report
