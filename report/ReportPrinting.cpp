#include "report/ReportPrinting.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPrintEngine>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>

#include <cerrno>
#include <filesystem>
#include <utility>
#include <vector>

#include "fw/Application.h"
#include "fw/CommandIds.h"
#include "fw/ModalStep.h"
#include "fw/UiService.h"
#include "model/Archive.h"
#include "model/Numbers.h"
#include "model/SafeFile.h"
#include "model/SystemErrors.h"
#include "report/CupsLibrary.h"
#include "report/PageSetupDlg.h"
#include "report/PrintPlan.h"
#include "report/QtReportCanvas.h"
#include "report/ReportOutput.h"

namespace report {

namespace {

bool abortFlag = false;

QString fromStd(const std::string& s) { return QString::fromStdString(s); }

// Where a printer's pages go, as the progress window names it: its file, else its queue. Read
// before a job is pointed at its scratch file (PdfScratch).
QString destinationOf(const QPrinter& printer) {
    return printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
}

}  // namespace

// What a printer writes is made in a scratch folder first, and its text layer put right
// there (report/PdfTextLayer.h) before it leaves: a PDF file reaches its place through the
// safe file writer only when the job ended well, so that a cancelled, failed or unfinished
// job leaves the file that was there as it was; a job for a print queue goes to the queue
// as Qt's CUPS engine would send it, with the same options. (Qt's engine writes a job as a
// PDF too, and hands it to CUPS as it is: every 工 and 页 of it would read as a radical.)
class PdfScratch {
public:
    PdfScratch() = default;
    PdfScratch(const PdfScratch&) = delete;
    PdfScratch& operator=(const PdfScratch&) = delete;
    ~PdfScratch() { removeFolder(); }
    // Points a printer that writes a PDF file, or a job for a print queue, at a scratch file
    // instead; other printers are left as they are, and so is one pointed already. False
    // when no scratch folder can be made, or no file where the PDF file is to go.
    bool redirect(QPrinter& printer) {
        if (!folder_.empty()) return true;
        const bool toFile = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
        const bool toQueue = printer.outputFormat() == QPrinter::NativeFormat && printer.outputFileName().isEmpty() &&
                             !printer.printerName().isEmpty();
        if (!toFile && !toQueue) return true;
        if (toFile) {
            // A file that cannot be made there fails now, before any page is drawn.
            const std::filesystem::path target = printer.outputFileName().toStdString();
            const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
            if (::access(folder.c_str(), W_OK | X_OK) != 0) return false;
        }
        std::string pattern = (std::filesystem::temp_directory_path() / "lumo-print-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return false;
        folder_ = pattern;
        printer_ = &printer;
        if (toFile) {
            target_ = printer.outputFileName().toStdString();
            printer.setOutputFileName(QString::fromStdString(folder_ + "/print.pdf"));
        } else {
            // A name without ".pdf": the printer stays one of the queue, and Qt's engine
            // writes the job into the file instead of handing it to CUPS.
            queue_ = true;
            printer.setOutputFileName(QString::fromStdString(folder_ + "/print-job"));
        }
        return true;
    }
    // After the painter has ended: the file in its place, or the job on its queue. False
    // with the message to show when that cannot be done; an old file then stays.
    bool commit(QPrinter& printer, QString& message) {
        if (folder_.empty()) return true;
        const std::string scratch = printer.outputFileName().toStdString();
        restorePrinter();
        bool done = false;
        std::string reason, told;  // told: a message of the queue's own, with what to do
        QByteArray pdf;
        if (readScratch(scratch, pdf, reason)) {
            rewriteTextLayerInPlace(pdf);
            if (queue_) {
                done = writeScratch(scratch, pdf, reason) && sendToQueue(printer, scratch, told);
            } else {
                try {
                    lumo::writeFileSafely(target_, std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())));
                    done = true;
                } catch (const lumo::FileError& e) {
                    reason = e.what();
                }
            }
        }
        if (!done)
            message = !told.empty() ? fromStd(told)
                      : queue_      ? fromStd(jobNotSentMessage(reason))
                                    : fromStd("PDF文件没有写出：" + reason + "\n请换一个文件夹或文件名后重新打印。");
        removeFolder();
        return done;
    }

private:
    // The scratch file read whole into a byte array, which grows where it lies when the text
    // layer is put right: a long job is held once.
    static bool readScratch(const std::string& path, QByteArray& bytes, std::string& reason) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            reason = lumo::describeReadError(errno);
            return false;
        }
        struct stat info {};
        bool read = ::fstat(fd, &info) == 0;
        if (read) {
            bytes.resize(static_cast<qsizetype>(info.st_size));
            for (qsizetype at = 0; read && at < bytes.size();) {
                const ssize_t n = ::read(fd, bytes.data() + at, static_cast<std::size_t>(bytes.size() - at));
                if (n > 0) at += n;
                else if (n == 0) bytes.resize(at);
                else read = errno == EINTR;
            }
        }
        if (!read) reason = lumo::describeReadError(errno);
        ::close(fd);
        return read;
    }

    static bool writeScratch(const std::string& path, const QByteArray& bytes, std::string& reason) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        bool written = fd >= 0;
        for (qsizetype at = 0; written && at < bytes.size();) {
            const ssize_t n = ::write(fd, bytes.constData() + at, static_cast<std::size_t>(bytes.size() - at));
            if (n > 0) at += n;
            else written = n < 0 && errno == EINTR;
        }
        if (!written) reason = lumo::describeSystemError(errno);
        if (fd >= 0 && ::close(fd) != 0 && written) {
            written = false;
            reason = lumo::describeSystemError(errno);
        }
        return written;
    }

    // Hands the job to CUPS with the options Qt's CUPS engine gives a job it sends itself:
    // the paper, the copies and their collating, the sides, the orientation, and the options
    // Qt's print dialog set on the printer's engine (the pages of 页码范围, 奇偶页, pages per
    // sheet, the printer's own options from 属性: colour mode, paper source). A run's printer
    // carries them to each of its jobs alike.
    static bool sendToQueue(QPrinter& printer, const std::string& file, std::string& message) {
        CupsLibrary::Options options;
        const QPageLayout layout = printer.pageLayout();
        options.emplace_back("media", layout.pageSize().key().toStdString());
        const int copies = printer.copyCount();
        if (copies > 1) options.emplace_back("copies", std::to_string(copies));
        if (copies > 1 && printer.collateCopies()) options.emplace_back("Collate", "True");
        switch (printer.duplex()) {
        case QPrinter::DuplexNone: options.emplace_back("sides", "one-sided"); break;
        case QPrinter::DuplexAuto:
            options.emplace_back("sides", layout.orientation() == QPageLayout::Portrait ? "two-sided-long-edge"
                                                                                         : "two-sided-short-edge");
            break;
        case QPrinter::DuplexLongSide: options.emplace_back("sides", "two-sided-long-edge"); break;
        case QPrinter::DuplexShortSide: options.emplace_back("sides", "two-sided-short-edge"); break;
        }
        if (layout.orientation() == QPageLayout::Landscape) options.emplace_back("landscape", "");
        // Qt's dialog keeps them in its engine's property of CUPS options, name and value in
        // turn; Qt has no other way to read them.
        constexpr auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);
        const QStringList set = printer.printEngine()->property(kCupsOptions).toStringList();
        for (qsizetype i = 0; i + 1 < set.size(); i += 2)
            options.emplace_back(set[i].toLocal8Bit().toStdString(), set[i + 1].toLocal8Bit().toStdString());
        // A printer's instance ("queue/instance") prints on its queue.
        const QByteArray queue = printer.printerName().section(QLatin1Char('/'), 0, 0).toLocal8Bit();
        return CupsLibrary::shared().printFile(queue.toStdString(), file, printer.docName().toLocal8Bit().toStdString(),
                                               options, message);
    }

    // The printer is the queue's, or the file's, again, for the jobs that follow on it (a run
    // prints on the printer the print dialog chose), also after a job that was cancelled or
    // failed.
    void restorePrinter() {
        if (printer_ && !printer_->paintingActive())
            printer_->setOutputFileName(queue_ ? QString() : QString::fromStdString(target_));
        printer_ = nullptr;
    }

    void removeFolder() {
        restorePrinter();
        std::error_code ec;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
        folder_.clear();
        queue_ = false;
    }

    QPrinter* printer_ = nullptr;  // pointed at the scratch file
    std::string folder_;
    std::string target_;  // the PDF file's place
    bool queue_ = false;  // a job for a print queue
};

namespace {

void tellCannotStart() {
    fw::messageBox(QStringLiteral("无法开始打印。请检查打印机是否可用，或换一台打印机。"), QString(), fw::Buttons::Ok,
                   fw::Icon::Error);
}

// A PDF file that could not be put in its place, or a job that did not reach its queue.
void tellNotDone(const QString& message) { fw::messageBox(message, QString(), fw::Buttons::Ok, fw::Icon::Error); }

}  // namespace

PrintProgressDlg::PrintProgressDlg(QWidget* parent) : fw::DialogBase(parent, 191) {
    abortFlag = false;
    setModal(false);
    setWindowTitle(QStringLiteral("正在打印"));
    auto* layout = new QGridLayout(this);
    jobLine_ = new QLabel(this);
    pageLine_ = new QLabel(this);
    progress_ = new QProgressBar(this);
    progress_->setTextVisible(false);
    percent_ = new QLabel(QStringLiteral("0%"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    layout->addWidget(jobLine_, 0, 0, 1, 2);
    layout->addWidget(pageLine_, 1, 0, 1, 2);
    layout->addWidget(progress_, 2, 0);
    layout->addWidget(percent_, 2, 1);
    layout->addWidget(cancel, 3, 1);
    addControl(kProgress, progress_);
    addControl(kPercent, percent_);
    addControl(kPageLine, pageLine_);
    addControl(kJobLine, jobLine_);
    addControl(fw::IDCANCEL, cancel);
}

void PrintProgressDlg::setPage(int printed, int pages, const std::string& timeText) {
    progress_->setRange(0, std::max(1, pages));
    progress_->setValue(printed);
    percent_->setText(QString::number(pages > 0 ? printed * 100 / pages : 0) + QLatin1Char('%'));
    pageLine_->setText(fromStd(progressPageLine(printed, pages, timeText)));
}

QString PrintProgressDlg::pageLine() const { return pageLine_->text(); }
QString PrintProgressDlg::jobLine() const { return jobLine_->text(); }
void PrintProgressDlg::setJobLine(const QString& text) { jobLine_->setText(text); }
bool PrintProgressDlg::aborted() { return abortFlag; }

void PrintProgressDlg::onCancel() {
    abortFlag = true;
    hide();
}

namespace {

// The report's page as printers name it: a named paper where one fits, lying as the page
// lies (A4 横向 rather than a custom 297 x 210 mm upright), as 页面设置 shows it.
QPageLayout namedPageLayout(PageSizeMm size) {
    const QSizeF upright(std::min(size.width, size.height), std::max(size.width, size.height));
    return QPageLayout(QPageSize(upright, QPageSize::Millimeter),
                       size.width > size.height ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

}  // namespace

void preparePrinter(QPrinter& printer, PageSizeMm size) {
    printer.setFullPage(true);
    printer.setPageLayout(namedPageLayout(size));
}

namespace {

// Device units per layout unit for a page on the printer's paper: the layout's own size, or
// smaller where the paper chosen is smaller or lies the other way, so a page is never cut.
double pageScale(const ReportPages& pages, const QPrinter& printer) {
    const double scale = static_cast<double>(printer.resolution()) / kLayoutDpi;
    const double fit = std::min(printer.width() / (pages.widthUnits() * scale), printer.height() / (pages.heightUnits() * scale));
    // A paper short of the page by the rounding of its pixels holds it.
    return fit < 0.999 ? scale * fit : scale;
}

}  // namespace

int printReport(ReportPages& pages, QPrinter& printer, const PrintInfo& range, const PrintRunOptions& options) {
    PrintInfo info = range;
    info.maxPage = pages.pageCount();
    const PrintPlan plan = planPrint(info);
    std::vector<int> order;
    for (int page = plan.first; page != plan.end && static_cast<int>(order.size()) < plan.pages; page += plan.step)
        if (pageSelected(options.pageSelection, page)) order.push_back(page);
    // In a run a report with no page chosen (the even pages of one page) starts no job.
    if (order.empty() && options.openPainter && !options.openPainter->isActive()) return 0;

    // Disabling the window takes the keyboard focus from the control that has it, and
    // enabling it again gives it back to none: the control gets it back when the job ends.
    const QPointer<QWidget> focus = options.mainWindow ? options.mainWindow->focusWidget() : nullptr;
    if (options.mainWindow) options.mainWindow->setEnabled(false);
    PrintProgressDlg progress;
    progress.setWindowTitle(QStringLiteral("正在打印 %1 ..").arg(options.documentName));
    const QString where = !options.destination.isEmpty() ? options.destination : destinationOf(printer);
    progress.setJobLine(QStringLiteral("在 %1 上打印 %2").arg(where, options.documentName));
    progress.show();
    // The loop lets events through between pages: while it runs, the idle update, posted
    // work and the auto-save wait (the run is half-way through its work), and only the
    // progress window works.
    fw::ModalStep step(&progress);

    auto finish = [&](int result) {
        if (options.mainWindow) options.mainWindow->setEnabled(true);
        if (focus && focus->isEnabled()) focus->setFocus(Qt::OtherFocusReason);
        return result;
    };
    PdfScratch scratch;  // a job of its own writes its PDF file safely; a run does it at its end
    QPainter own;        // ends before the scratch file goes
    QPainter& painter = options.openPainter ? *options.openPainter : own;
    if (!options.openPainter) printer.setDocName(options.documentName);
    if (!painter.isActive() && ((!options.openPainter && !scratch.redirect(printer)) || !painter.begin(&printer))) {
        finish(0);
        tellCannotStart();
        return -1;
    }
    QElapsedTimer clock;
    clock.start();
    long long averageMs = 0;
    int printed = 0;
    const int total = static_cast<int>(order.size());
    for (int page : order) {
        // The page line counts the page being printed, from 1.
        progress.setPage(printed + 1, total, remainingTimeText(total, printed + 1, averageMs));
        QCoreApplication::processEvents();
        if ((printed > 0 || options.pagesBefore > 0) && !printer.newPage()) {
            printer.abort();
            return finish(-1);
        }
        pages.paintPage(painter, page, pageScale(pages, printer));
        ++printed;
        averageMs = clock.elapsed() / printed;
        if (options.afterPage) options.afterPage(progress, printed);
        // Messages waiting (Cancel among them) are handled between pages.
        QCoreApplication::processEvents();
        if (PrintProgressDlg::aborted()) {
            printer.abort();
            painter.end();
            return finish(-1);
        }
    }
    if (options.openPainter) return finish(printed);
    const bool ok = painter.end();
    QString message;
    if (ok && !scratch.commit(printer, message)) {
        finish(-1);
        tellNotDone(message);
        return -1;
    }
    return finish(ok ? printed : -1);
}

bool printWithDialog(Report& report, PageSizeMm size, const PrintRunOptions& options) {
    ReportPages pages(report, size);
    PrintInfo& info = report.printInfo;
    info.maxPage = pages.pageCount();
    if (info.toPage < info.minPage || info.toPage > info.maxPage) info.toPage = info.maxPage;
    if (info.fromPage < info.minPage) info.fromPage = info.minPage;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(namedPageLayout(size));
    // The print dialog starts from the printer the application's print set-up chose.
    if (fw::Application* app = fw::Application::instance(); app && app->printer().outputFormat() == QPrinter::NativeFormat)
        printer.setPrinterName(app->printer().printerName());
    printer.setFromTo(info.fromPage, info.toPage);
    if (!fw::ui().choosePrinter(printer, fw::UiService::PrinterDialog::Print, options.mainWindow)) return false;
    // The page keeps its own margins, on whatever paper was chosen.
    printer.setFullPage(true);
    if (printer.printRange() == QPrinter::PageRange) {
        info.fromPage = printer.fromPage();
        info.toPage = printer.toPage();
    } else {
        info.fromPage = 1;
        info.toPage = info.maxPage;
    }
    return printReport(pages, printer, info, options) >= 0;
}

// A continuous printing run: one printer and one painter for all its reports. A PDF file
// holds the whole run, each page on its report's paper. A printer takes one paper for a
// whole job (the media the job asks for), so there a report on another paper or lying the
// other way than the one before starts a job of its own.
struct QtPrinterHost::Run {
    QPrinter* printer = nullptr;     // the printer chosen, or the run's own
    std::unique_ptr<QPrinter> own;
    PdfScratch job;  // the job under way: a file is put in place when the run ends well, a queue's
                     // job sent when it ends
    QString destination;
    QPainter painter;
    int pages = 0;             // of the job under way
    bool failed = false;
    bool unfinished = false;   // a job of the run could not be finished
};

QtPrinterHost::QtPrinterHost(QWidget* parent) : parent_(parent) {}

QtPrinterHost::~QtPrinterHost() {
    if (run_) endRun();
}

namespace {

// Points a printer at the output chosen: a PDF file, a printer, or the one the page settings name.
void routePrinter(QPrinter& printer, const QString& file, const QString& chosen, const std::string& named) {
    if (!file.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
    } else if (!chosen.isEmpty()) {
        printer.setPrinterName(chosen);
    } else if (!named.empty()) {
        printer.setPrinterName(QString::fromStdString(named));
    }
}

}  // namespace

bool QtPrinterHost::print(ReportObject& report, bool showDialog) {
    Report* layout = report.layout();
    if (!layout) return false;
    const PageSizeMm size = pageSizeOf(report);
    PrintRunOptions options;
    options.documentName = report.title.empty() ? QStringLiteral("报表") : QString::fromStdString(report.title);
    options.mainWindow = parent_;
    options.pageSelection = report.printerSettings().pageSelection;
    if (showDialog) return printWithDialog(*layout, size, options);
    ReportPages pages(*layout, size);
    PrintInfo all;
    all.toPage = pages.pageCount();
    if (run_) {
        if (run_->failed) return false;
        if (!run_->printer) {
            if (holdsChosen()) {
                run_->printer = chosen_.get();
            } else {
                run_->own = std::make_unique<QPrinter>(QPrinter::HighResolution);
                routePrinter(*run_->own, outputFile, chosenPrinter, report.pageSettings().printerName);
                run_->printer = run_->own.get();
            }
            // The run prints each copy itself, one after another.
            run_->printer->setCopyCount(1);
            preparePrinter(*run_->printer, size);
            run_->printer->setDocName(options.documentName);
            run_->destination = destinationOf(*run_->printer);
        } else {
            const QPageLayout layout = namedPageLayout(size);
            const QPageLayout now = run_->printer->pageLayout();
            const bool samePaper =
                now.pageSize().isEquivalentTo(layout.pageSize()) && now.orientation() == layout.orientation();
            if (!samePaper && run_->printer->outputFormat() != QPrinter::PdfFormat && run_->painter.isActive()) {
                QString message;
                if (!run_->painter.end() || !run_->job.commit(*run_->printer, message)) {
                    run_->failed = run_->unfinished = true;
                    if (!message.isEmpty()) tellNotDone(message);
                    return false;
                }
                run_->pages = 0;
            }
            // In a file the next report's page size takes effect with its first page; on a
            // printer with its job's first page.
            run_->printer->setPageLayout(layout);
            if (!run_->painter.isActive()) run_->printer->setDocName(options.documentName);
        }
        // A job that starts here is written to a scratch file first, as one of its own is.
        if (!run_->painter.isActive() && !run_->job.redirect(*run_->printer)) {
            run_->failed = true;
            tellCannotStart();
            return false;
        }
        options.openPainter = &run_->painter;
        options.pagesBefore = run_->pages;
        options.destination = run_->destination;
        const int printed = printReport(pages, *run_->printer, all, options);
        if (printed < 0) {
            run_->failed = true;
            return false;
        }
        run_->pages += printed;
        return true;
    }
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, size);
    printer.setCopyCount(std::max(1, report.printerSettings().copies));
    routePrinter(printer, outputFile, chosenPrinter, report.pageSettings().printerName);
    return printReport(pages, printer, all, options) >= 0;
}

void QtPrinterHost::beginRun() {
    if (run_) endRun();
    run_ = std::make_unique<Run>();
}

bool QtPrinterHost::endRun() {
    if (!run_) return true;
    std::unique_ptr<Run> run = std::move(run_);
    // A print that failed or was cancelled said so already; what is left is finishing the
    // job (the file, or the job sent to its queue), which can fail on its own, as can a job
    // ended between two reports.
    if (!run->painter.isActive()) return !run->unfinished;
    if (!run->painter.end()) return false;
    QString message;
    if (!run->job.commit(*run->printer, message)) {
        tellNotDone(message);
        return false;
    }
    return true;
}

std::string QtPrinterHost::printerLabel(const PageSettings& settings) const {
    if (!outputFile.isEmpty()) return "打印到文件 " + outputFile.toStdString();
    if (!chosenPrinter.isEmpty()) return chosenPrinter.toStdString();
    return settings.printerName;
}

bool QtPrinterHost::holdsChosen() const {
    return chosen_ && destinationOf(*chosen_) == (outputFile.isEmpty() ? chosenPrinter : outputFile);
}

bool QtPrinterHost::choosePrinter(PageSettings& settings, PrinterSettings& copies) {
    // The dialog opens on what was chosen last, while it is still where the prints go.
    if (!holdsChosen()) {
        chosen_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        routePrinter(*chosen_, outputFile, chosenPrinter, settings.printerName);
    }
    QPrinter& printer = *chosen_;
    printer.setCopyCount(std::max(1, copies.copies));
    if (!fw::ui().choosePrinter(printer, fw::UiService::PrinterDialog::WholeReports, parent_)) return false;
    copies.copies = printer.copyCount();
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        outputFile = printer.outputFileName();
        chosenPrinter.clear();
    } else {
        outputFile.clear();
        chosenPrinter = printer.printerName();
        settings.printerName = chosenPrinter.toStdString();
    }
    return true;
}

// The report's own page: its paper among those a report prints on, its orientation and its
// margins, not a printer's list of papers and margins (Qt's page set-up offers papers a report
// has no name for, and on a machine without a printer it cannot be used at all).
bool QtPrinterHost::choosePaper(PageSettings& settings) {
    PageSetupDlg dialog(settings, parent_);
    if (dialog.doModal() != fw::IDOK) return false;
    settings = dialog.result();
    return true;
}

}  // namespace report
