#include "fw/QtUiService.h"

#include <QApplication>
#include <QChildEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "fw/CommandIds.h"
#include "fw/DialogBase.h"
#include "fw/FileNames.h"
#include "fw/FontDialog.h"
#include "model/FileNames.h"
#include "model/LocaleText.h"

namespace fw {

namespace {

// Nobody can answer a window on the offscreen platform (the test runs and headless
// tools): the question is written to the error stream, in the terminal's encoding as the
// program's other messages, and answered with Cancel instead of waiting for ever.
bool headless(const char* what, const QString& text) {
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) return false;
    std::fprintf(stderr, "lumo: %s not shown on the offscreen platform: %s\n", what,
                 lumo::inLocaleEncoding(text.toStdString()).c_str());
    return true;
}

// The desktop's opener of links and files, xdg-open, where Qt would hand them to it too (in a
// sandbox Qt asks the desktop portal instead); empty where there is none.
QString desktopOpener() {
    if (QFileInfo::exists(QStringLiteral("/.flatpak-info")) || qEnvironmentVariableIsSet("SNAP")) return {};
    return QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
}

// The openers started and still running. Each is deleted once it has ended; one that runs on
// when the program ends (it may run the browser it opened a link in) is left running, and
// deleting its QProcess would kill it: it stays in this list, which lives as long as the
// process does.
std::vector<QProcess*>& runningOpeners() {
    static auto* const running = new std::vector<QProcess*>;
    return *running;
}

// Qt's print dialogs on CUPS do not open on the printer they are given: the paper of the
// page set-up (the print dialog's 属性) is the queue's default, and the print dialog shows
// the first printer of its list although the printer writes a PDF file. Without this an OK
// that changes nothing prints a landscape A3 page on the queue's A4, or sends a job meant
// for a file to the printer. Each page set-up is brought to the printer's paper when it
// first shows, the print dialog to the printer's file.
//
// Nor does the print dialog keep the paper 属性 showed: a page set-up left with 取消 goes
// back to the queue's default, and one made anew for another printer, or never shown, has
// that default too. So the paper is taken from the page set-up each time it is left with
// OK, and that one (else the printer's own) is what prints, however the dialogs were left.
class PrintDialogStart : public QObject {
public:
    // Takes the printer as it is before a dialog is made on it (making one points it at the
    // dialog's first printer).
    explicit PrintDialogStart(const QPrinter& printer)
        : paper_(printer.pageLayout().pageSize()),
          file_(printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString()) {}
    void watch(QDialog& dialog) {
        dialog_ = &dialog;
        qApp->installEventFilter(this);
    }
    ~PrintDialogStart() override { qApp->removeEventFilter(this); }
    // After the print dialog's OK: the printer gets the paper and orientation the page set-up
    // had when it was last left with OK (a size of its own stays as the dialog set it), or,
    // when it never was, the paper it had before the dialog.
    void keepPaperShown(QPrinter& printer, const QPageLayout& before) const {
        if (!accepted_) {
            printer.setPageLayout(before);
            return;
        }
        if (!accepted_->pageSize().isValid()) return;
        const QPageLayout now = printer.pageLayout();
        if (now.pageSize().isEquivalentTo(accepted_->pageSize()) && now.orientation() == accepted_->orientation())
            return;
        printer.setPageSize(accepted_->pageSize());
        printer.setPageOrientation(accepted_->orientation());
    }

protected:
    // The print dialog makes its page set-up (属性) when it is first needed, and anew for
    // every printer chosen: each is started when it first shows.
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() != QEvent::Show) return false;
        auto* dialog = qobject_cast<QDialog*>(object);
        if (!dialog || !ours(dialog)) return false;
        if (!dialog->property(kStarted).toBool()) {
            dialog->setProperty(kStarted, true);
            start(*dialog);
            if (ownSetup(*dialog))
                connect(dialog, &QDialog::accepted, this, [this, dialog] { accepted_ = paperOf(*dialog); });
        }
        return false;
    }

private:
    static constexpr const char* kStarted = "lumoStarted";

    bool ours(const QObject* object) const {
        for (; object; object = object->parent())
            if (object == dialog_) return true;
        return false;
    }

    // The page set-up's own list of papers (the print dialog holds its 属性 among its children).
    static QComboBox* ownSetup(QDialog& dialog) {
        for (auto* sizes : dialog.findChildren<QComboBox*>(QStringLiteral("pageSizeCombo")))
            if (sizes->window() == &dialog) return sizes;
        return nullptr;
    }

    // The paper a page set-up shows: the size chosen in its list (none for a size of its own),
    // lying as its radio buttons say.
    static QPageLayout paperOf(QDialog& dialog) {
        QComboBox* sizes = ownSetup(dialog);
        QPageLayout layout;
        layout.setPageSize(sizes ? sizes->currentData().value<QPageSize>() : QPageSize());
        bool landscape = false;
        for (const char* name : {"landscape", "reverseLandscape"})
            if (auto* radio = dialog.findChild<QRadioButton*>(QString::fromLatin1(name)))
                landscape = landscape || radio->isChecked();
        layout.setOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        return layout;
    }

    void start(QDialog& dialog) {
        auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
        if (printers && !file_.isEmpty() && printers->count() > 0) {
            // The file entry is the last of the printers.
            printers->setCurrentIndex(printers->count() - 1);
            if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("filename"))) name->setText(file_);
        }
        if (auto* sizes = dialog.findChild<QComboBox*>(QStringLiteral("pageSizeCombo")))
            for (int i = 0; i < sizes->count(); ++i)
                if (sizes->itemData(i).value<QPageSize>().isEquivalentTo(paper_)) {
                    sizes->setCurrentIndex(i);
                    break;
                }
    }

    QDialog* dialog_ = nullptr;
    QPageSize paper_;
    QString file_;
    std::optional<QPageLayout> accepted_;
};

// A run of whole reports offers no page range: Qt's print dialog shows its range (with its
// odd and even pages) even when told not to, as it shows. It is hidden each time the dialog
// shows; the run numbers its odd and even pages itself.
class WithoutPageRange : public QObject {
public:
    explicit WithoutPageRange(QDialog& dialog) { dialog.installEventFilter(this); }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* range = object->findChild<QWidget*>(QStringLiteral("gbPrintRange"))) range->hide();
        return false;
    }
};

// The file dialog. In a save, Qt's dialog reads a name with double quotes as a list of names
// ("a" "b") and takes the first: `my budget "v2" -x` would be saved as v2. Such a name is
// refused with a word, and the dialog stays open with the name for the person to change.
class FileDialog : public QFileDialog {
public:
    FileDialog(QWidget* parent, UiService& service) : QFileDialog(parent), service_(service) {}

    void accept() override {
        const auto* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (acceptMode() == AcceptSave && name && name->text().contains(QLatin1Char('"'))) {
            service_.messageBox(QStringLiteral("文件名中不能有双引号（\"）。请另选一个文件名。"), QString(), Buttons::Ok,
                                Icon::Warning, this);
            return;
        }
        QFileDialog::accept();
    }

private:
    UiService& service_;
};

}  // namespace

void refuseOutputFileThatIsNoFile(QPrintDialog& dialog) {
    QDialogButtonBox* buttons = nullptr;
    for (auto* box : dialog.findChildren<QDialogButtonBox*>())
        if (box->window() == &dialog && box->button(QDialogButtonBox::Ok)) buttons = box;
    if (!buttons) return;
    // 确定 asks here first; only a name that may be written goes on to the dialog's own checks.
    QObject::disconnect(buttons, &QDialogButtonBox::accepted, &dialog, nullptr);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog] {
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
        if (name && name->isEnabled() && !name->text().isEmpty()) {
            struct stat st {};
            // A folder is left to the dialog, which says so itself without opening anything.
            const QByteArray file = QFile::encodeName(name->text());
            if (::stat(file.constData(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
                const QString text = QStringLiteral("保存文件[%1]时发生错误: 目标不是普通文件。请另选一个文件名。\n文件没有保存。");
                messageBox(text.arg(name->text()), QString(), Buttons::Ok, Icon::Warning, &dialog);
                name->setFocus();
                return;
            }
        }
        dialog.accept();
    });
}

int QtUiService::doMessageBox(const QString& text, const QString& title, Buttons buttons, Icon icon,
                              QWidget* parent) {
    if (headless("message box", text)) return buttons == Buttons::Ok ? IDOK : buttons == Buttons::YesNo ? IDNO : IDCANCEL;
    QMessageBox box(parent);
    box.setWindowTitle(title.isEmpty() ? programName() : title);
    box.setText(text);
    switch (icon) {
    case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    case Icon::Warning: box.setIcon(QMessageBox::Warning); break;
    case Icon::Error: box.setIcon(QMessageBox::Critical); break;
    }
    struct Choice {
        QMessageBox::StandardButton button;
        const char* text;
        int result;
    };
    std::vector<Choice> choices;
    switch (buttons) {
    case Buttons::Ok: choices = {{QMessageBox::Ok, "确定", IDOK}}; break;
    case Buttons::OkCancel: choices = {{QMessageBox::Ok, "确定", IDOK}, {QMessageBox::Cancel, "取消", IDCANCEL}}; break;
    case Buttons::YesNo: choices = {{QMessageBox::Yes, "是(&Y)", IDYES}, {QMessageBox::No, "否(&N)", IDNO}}; break;
    case Buttons::YesNoCancel:
        choices = {{QMessageBox::Yes, "是(&Y)", IDYES}, {QMessageBox::No, "否(&N)", IDNO}, {QMessageBox::Cancel, "取消", IDCANCEL}};
        break;
    case Buttons::RetryCancel: choices = {{QMessageBox::Retry, "重试(&R)", IDRETRY}, {QMessageBox::Cancel, "取消", IDCANCEL}}; break;
    case Buttons::OpenAnywayCancel:
        choices = {{QMessageBox::Open, "仍然打开", IDOK}, {QMessageBox::Cancel, "取消", IDCANCEL}};
        break;
    case Buttons::SaveAnywaySaveAsCancel:
        choices = {{QMessageBox::Save, "仍然保存", IDYES}, {QMessageBox::SaveAll, "另存为...", IDNO},
                   {QMessageBox::Cancel, "取消", IDCANCEL}};
        break;
    case Buttons::SaveAsCancel:
        choices = {{QMessageBox::SaveAll, "另存为...", IDOK}, {QMessageBox::Cancel, "取消", IDCANCEL}};
        break;
    case Buttons::AbortRetryIgnore:
        choices = {{QMessageBox::Abort, "中止(&A)", IDABORT}, {QMessageBox::Retry, "重试(&R)", IDRETRY}, {QMessageBox::Ignore, "忽略(&I)", IDIGNORE}};
        break;
    }
    QMessageBox::StandardButtons set;
    for (const Choice& c : choices) set |= c.button;
    box.setStandardButtons(set);
    for (const Choice& c : choices) box.button(c.button)->setText(QString::fromUtf8(c.text));
    // Opening a file that is in use elsewhere, or saving over one that changed, is what the
    // person must choose, not Enter.
    const bool chooseOnPurpose = buttons == Buttons::OpenAnywayCancel || buttons == Buttons::SaveAnywaySaveAsCancel;
    box.setDefaultButton(chooseOnPurpose ? QMessageBox::Cancel : choices.front().button);
    const int chosen = box.exec();
    for (const Choice& c : choices)
        if (chosen == c.button) return c.result;
    // Closed with the window's close box: the same as the Cancel button, or OK when there
    // is only one button.
    for (const Choice& c : choices)
        if (c.result == IDCANCEL) return IDCANCEL;
    return choices.size() == 1 ? choices.front().result : IDNO;
}

bool QtUiService::fileName(const FileRequest& request, QString& path, QWidget* parent, bool save) {
    if (headless("file dialog", request.title)) return false;
    FileDialog dialog(parent, *this);
    dialog.setWindowTitle(!request.title.isEmpty() ? request.title
                                                   : QString::fromUtf8(save ? "另存为" : "打开"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QString filter = qtFileFilter(request.filter);
    if (!filter.isEmpty()) dialog.setNameFilters(filter.split(QStringLiteral(";;")));
    if (!request.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.initialPath.isEmpty()) {
        QFileInfo initial(request.initialPath);
        if (initial.isDir()) {
            dialog.setDirectory(request.initialPath);
        } else {
            if (!initial.path().isEmpty() && initial.dir().exists()) dialog.setDirectory(initial.dir());
            dialog.selectFile(initial.fileName());
        }
    }
    {
        // Qt lists no name that is not UTF-8 (a GBK name from a Windows zip or disk): each
        // folder the dialog shows that holds such names says so once, and how to rename them;
        // to save, too, where such a folder is not there to be chosen.
        auto told = std::make_shared<QSet<QString>>();
        auto tell = [&dialog, told](const QString& folder) {
            if (told->contains(folder)) return;
            told->insert(folder);
            const std::string bytes = fileNameBytes(folder);
            const std::vector<std::string> names = lumo::namesNotUtf8(bytes);
            if (!names.empty())
                fw::messageBox(QString::fromStdString(lumo::namesNotUtf8Notice(bytes, names)), QString(), Buttons::Ok,
                           Icon::Information, &dialog);
        };
        // The folder shown changes by a double-click, by a path typed into 文件名称, by the back
        // and up buttons or a place: each goes through the root of the dialog's file model.
        if (auto* model = dialog.findChild<QFileSystemModel*>())
            QObject::connect(model, &QFileSystemModel::rootPathChanged, &dialog, tell, Qt::QueuedConnection);
        else
            QObject::connect(&dialog, &QFileDialog::directoryEntered, &dialog, tell);
        QTimer::singleShot(0, &dialog, [&dialog, tell] { tell(dialog.directory().absolutePath()); });
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    path = dialog.selectedFiles().constFirst();
    return true;
}

bool QtUiService::doOpenFileName(const FileRequest& request, QString& path, QWidget* parent) {
    return fileName(request, path, parent, false);
}

bool QtUiService::doSaveFileName(const FileRequest& request, QString& path, QWidget* parent) {
    return fileName(request, path, parent, true);
}

bool QtUiService::doChooseColor(QColor& colour, QWidget* parent) {
    if (headless("colour dialog", QString())) return false;
    QColor chosen = QColorDialog::getColor(colour, parent);
    if (!chosen.isValid()) return false;
    colour = chosen;
    return true;
}

bool QtUiService::doChooseFont(FontChoice& choice, QWidget* parent) {
    if (headless("font dialog", QString())) return false;
    return runFontDialog(choice, parent);
}

bool QtUiService::doOpenUrl(const QUrl& url, std::function<void()> failed) {
    if (headless("link", url.toString())) return false;
    // Where the desktop has xdg-open, Qt starts it and takes the start for success; but
    // xdg-open may then find no program for the link and end with an error (on a desktop
    // without a browser nothing opens and nothing is said). So it is started here, as Qt
    // would, and its end is heard. It is left running when this program ends, as Qt leaves
    // it: it may be running the program it opened the link with (see runningOpeners).
    const QString opener = desktopOpener();
    if (opener.isEmpty()) return QDesktopServices::openUrl(url);
    auto* process = new QProcess;
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    // Only its "no program" end (3) means that: it also ends with an error when the program
    // it started went wrong (4), perhaps hours later, after the page was read.
    constexpr int kNoProgram = 3;
    QObject::connect(process, &QProcess::finished, process,
                     [process, failed = std::move(failed)](int code, QProcess::ExitStatus status) {
                         std::erase(runningOpeners(), process);
                         process->deleteLater();
                         if (status != QProcess::NormalExit || code != kNoProgram) return;
                         if (const std::function<void()> report = failed) report();
                     });
    process->start(opener, {QString::fromLatin1(url.toEncoded())});
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    runningOpeners().push_back(process);
    return true;
}

int QtUiService::doRunModal(DialogBase& dialog) {
    if (headless("dialog", dialog.windowTitle())) return IDCANCEL;
    // A dialog made without a parent still belongs over the main frame: the window
    // manager keeps it in front of the frame and centres it there.
    if (!dialog.parentWidget()) {
        if (QWidget* over = parentFor(nullptr); over && over != &dialog) {
            dialog.winId();
            if (QWindow* window = dialog.windowHandle(); window && over->window()->windowHandle())
                window->setTransientParent(over->window()->windowHandle());
        }
    }
    return dialog.exec();
}

bool QtUiService::doChoosePrinter(QPrinter& printer, PrinterDialog kind, QWidget* parent) {
    if (headless("printer dialog", QString())) return false;
    if (kind == PrinterDialog::Setup) {
        PrintDialogStart start(printer);
        QPageSetupDialog dialog(&printer, parent);
        start.watch(dialog);
        return dialog.exec() == QDialog::Accepted;
    }
    const QPageLayout opened = printer.pageLayout();
    PrintDialogStart start(printer);
    if (kind == PrinterDialog::WholeReports) printer.setPrintRange(QPrinter::AllPages);
    QPrintDialog dialog(&printer, parent);
    std::optional<WithoutPageRange> wholeReports;
    if (kind == PrinterDialog::WholeReports) {
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        wholeReports.emplace(dialog);
    }
    start.watch(dialog);
    refuseOutputFileThatIsNoFile(dialog);
    if (dialog.exec() != QDialog::Accepted) return false;
    start.keepPaperShown(printer, opened);
    return true;
}

void QtUiService::doShowPrintPreview(QPrinter& printer, const std::function<void(QPrinter*)>& render,
                                     QWidget* parent) {
    if (headless("print preview", QString())) return;
    QPrintPreviewDialog preview(&printer, parent);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&render](QPrinter* p) { render(p); });
    preview.setWindowState(Qt::WindowMaximized);
    preview.exec();
}

}  // namespace fw
