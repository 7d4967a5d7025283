// The user-interface service that shows real windows.
#pragma once

#include "fw/UiService.h"

class QPrintDialog;

namespace fw {

// Makes the print dialog's 确定 refuse an output file that is no regular file (after links):
// a FIFO, a device, a socket. The dialog opens the file it is to print to before it closes,
// on this thread, and a FIFO would hold it there for ever. The person is told as a failed
// save tells it, and the dialog stays open for another name.
void refuseOutputFileThatIsNoFile(QPrintDialog& dialog);

class QtUiService : public UiService {
protected:
    int doMessageBox(const QString& text, const QString& title, Buttons buttons, Icon icon, QWidget* parent) override;
    bool doOpenFileName(const FileRequest& request, QString& path, QWidget* parent) override;
    bool doSaveFileName(const FileRequest& request, QString& path, QWidget* parent) override;
    bool doChooseColor(QColor& colour, QWidget* parent) override;
    bool doChooseFont(FontChoice& choice, QWidget* parent) override;
    bool doOpenUrl(const QUrl& url, std::function<void()> failed) override;
    int doRunModal(DialogBase& dialog) override;
    bool doChoosePrinter(QPrinter& printer, PrinterDialog kind, QWidget* parent) override;
    void doShowPrintPreview(QPrinter& printer, const std::function<void(QPrinter*)>& render, QWidget* parent) override;

private:
    bool fileName(const FileRequest& request, QString& path, QWidget* parent, bool save);
};

}  // namespace fw
