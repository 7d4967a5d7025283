#include "fw/QtUiService.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QUrl>
#include <QWindow>

#include <cstdio>
#include <vector>

#include "fw/CommandIds.h"
#include "fw/DialogBase.h"
#include "fw/FontDialog.h"

namespace fw {

namespace {

// Nobody can answer a window on the offscreen platform (the test runs and headless
// tools): the question is written to the error stream and answered with Cancel instead
// of waiting for ever.
bool headless(const char* what, const QString& text) {
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) return false;
    std::fprintf(stderr, "lumo: %s not shown on the offscreen platform: %s\n", what, qPrintable(text));
    return true;
}

}  // namespace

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
    case Buttons::AbortRetryIgnore:
        choices = {{QMessageBox::Abort, "中止(&A)", IDABORT}, {QMessageBox::Retry, "重试(&R)", IDRETRY}, {QMessageBox::Ignore, "忽略(&I)", IDIGNORE}};
        break;
    }
    QMessageBox::StandardButtons set;
    for (const Choice& c : choices) set |= c.button;
    box.setStandardButtons(set);
    for (const Choice& c : choices) box.button(c.button)->setText(QString::fromUtf8(c.text));
    // Opening a file that is in use elsewhere is what the person must choose, not Enter.
    box.setDefaultButton(buttons == Buttons::OpenAnywayCancel ? QMessageBox::Cancel : choices.front().button);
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
    QFileDialog dialog(parent);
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

bool QtUiService::doChooseFont(QFont& font, QColor* colour, QWidget* parent) {
    if (headless("font dialog", QString())) return false;
    return runFontDialog(font, colour, parent);
}

bool QtUiService::doOpenUrl(const QUrl& url) {
    if (headless("link", url.toString())) return false;
    return QDesktopServices::openUrl(url);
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
        QPageSetupDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    }
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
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
