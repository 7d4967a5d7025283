// The user-interface service that shows real windows.
#pragma once

#include "fw/UiService.h"

namespace fw {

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
