#include "fw/UiService.h"

#include <QApplication>
#include <QStringList>
#include <QWidget>

#include "fw/Application.h"
#include "fw/DialogBase.h"
#include "fw/FileDialogStart.h"
#include "fw/FileNames.h"
#include "fw/MainFrameBase.h"
#include "fw/ModalStep.h"
#include "fw/QtUiService.h"
#include "model/FileNames.h"

namespace fw {

namespace {
UiService* g_installed = nullptr;

// A question or a common dialog only waits for the person. The code that asked may be in the
// middle of its work, but the budget's records are in their places while it waits, and an
// auto-save only reads them: the document timer ticks on, so that a question or a 字体 dialog
// left open for an hour does not hold back the auto-save of what was done before it.
ModalStep question() { return ModalStep(nullptr, ModalStep::DocumentState::Whole); }
}

UiService& ui() {
    if (g_installed) return *g_installed;
    static QtUiService real;
    return real;
}

UiService* setUi(UiService* service) {
    UiService* previous = g_installed;
    g_installed = service;
    return previous;
}

QWidget* UiService::parentFor(QWidget* given) {
    if (given) return given;
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return nullptr;
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (Application* app = Application::instance(); app && app->mainFrame()) return app->mainFrame();
    return QApplication::activeWindow();
}

int UiService::messageBox(const QString& text, const QString& title, Buttons buttons, Icon icon, QWidget* parent) {
    const ModalStep step = question();
    return doMessageBox(text, title, buttons, icon, parentFor(parent));
}

// A file dialog can neither show nor list a folder whose path is not UTF-8 throughout (the
// GBK names of a Windows zip or disk). A name to save under is asked in the folder it belongs
// in, whatever its name: where no dialog can show that folder, the person is told which folder
// and how to rename it. The budget's own 另存为 then opens no dialog somewhere else; an export
// is asked for where a dialog can show, so that it can still be made. A file to open is looked
// for where the dialog can show, as before.
bool UiService::startFileDialog(const FileRequest& request, FileRequest& started, bool save, QWidget* parent) {
    QString folder = fileDialogStartFolder(request, !save);
    const std::string bytes = fileNameBytes(folder);
    if (!lumo::isUtf8Name(bytes)) {
        messageBox(QString::fromStdString(lumo::folderNotUtf8Notice(bytes)), QString(), Buttons::Ok, Icon::Information, parent);
        if (request.documentItself) return false;
        folder = fileDialogStartFolder(request, true);
    }
    started = request;
    started.initialPath = fileDialogStartPath(request, folder);
    return true;
}

bool UiService::openFileName(const FileRequest& request, QString& path, QWidget* parent) {
    const ModalStep step = question();
    FileRequest started;
    if (!startFileDialog(request, started, false, parent)) return false;
    if (!doOpenFileName(started, path, parentFor(parent))) return false;
    rememberFileFolder(request, path);
    return true;
}

bool UiService::saveFileName(const FileRequest& request, QString& path, QWidget* parent) {
    const ModalStep step = question();
    FileRequest started;
    if (!startFileDialog(request, started, true, parent)) return false;
    if (!doSaveFileName(started, path, parentFor(parent))) return false;
    rememberFileFolder(request, path);
    return true;
}

bool UiService::chooseColor(QColor& colour, QWidget* parent) {
    const ModalStep step = question();
    return doChooseColor(colour, parentFor(parent));
}

bool UiService::chooseFont(QFont& font, QWidget* parent) {
    FontChoice choice;
    choice.font = font;
    if (!chooseFont(choice, parent)) return false;
    font = choice.font;
    return true;
}

bool UiService::chooseFont(QFont& font, QColor& colour, QWidget* parent) {
    FontChoice choice;
    choice.font = font;
    choice.colour = colour;
    choice.offered = FontChoice::kFontParts | FontChoice::Colour;
    if (!chooseFont(choice, parent)) return false;
    font = choice.font;
    colour = choice.colour;
    return true;
}

bool UiService::chooseFont(FontChoice& choice, QWidget* parent) {
    const ModalStep step = question();
    choice.changed = 0;
    return doChooseFont(choice, parentFor(parent));
}

bool UiService::openUrl(const QUrl& url, std::function<void()> failed) { return doOpenUrl(url, std::move(failed)); }

int UiService::runModal(DialogBase& dialog) {
    ModalStep step(&dialog, ModalStep::DocumentState::Whole);
    return doRunModal(dialog);
}

bool UiService::choosePrinter(QPrinter& printer, PrinterDialog kind, QWidget* parent) {
    const ModalStep step = question();
    return doChoosePrinter(printer, kind, parentFor(parent));
}

void UiService::showPrintPreview(QPrinter& printer, const std::function<void(QPrinter*)>& render, QWidget* parent) {
    const ModalStep step = question();
    doShowPrintPreview(printer, render, parentFor(parent));
}

int messageBox(const QString& text, const QString& title, Buttons buttons, Icon icon, QWidget* parent) {
    return ui().messageBox(text, title, buttons, icon, parent);
}

QString programName() {
    QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("LUMO") : name;
}

QString qtFileFilter(const QString& resourceFilter) {
    QStringList parts = resourceFilter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString display = parts[i].trimmed();
        if (display.isEmpty()) break;  // the "||" at the end
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            QString pattern = p.trimmed();
            patterns.append(pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern);
        }
        if (patterns.isEmpty()) patterns.append(QStringLiteral("*"));
        const QString list = patterns.join(QLatin1Char(' '));
        // Qt reads the patterns from the last "(...)" of the text. When the display text
        // already ends with the same list it stays as it is; otherwise the real patterns
        // are appended, so what is listed is what the resource says.
        if (display.endsWith(QLatin1Char(')'))) {
            qsizetype open = display.lastIndexOf(QLatin1Char('('));
            QString inner = display.mid(open + 1, display.size() - open - 2);
            inner.replace(QLatin1Char(';'), QLatin1Char(' '));
            if (inner.simplified().replace(QStringLiteral("*.*"), QStringLiteral("*")) == list) {
                filters.append(display.left(open).trimmed() + QStringLiteral(" (") + list + QLatin1Char(')'));
                continue;
            }
        }
        filters.append(display + QStringLiteral(" (") + list + QLatin1Char(')'));
    }
    return filters.join(QStringLiteral(";;"));
}

}  // namespace fw
