// The user-interface service that shows real windows.
#pragma once

#include "fw/UiService.h"

namespace fw {

class QtUiService : public UiService {
public:
    int messageBox(const QString& text, const QString& title, Buttons buttons, Icon icon,
                   QWidget* parent = nullptr) override;
    bool openFileName(const FileRequest& request, QString& path, QWidget* parent = nullptr) override;
    bool saveFileName(const FileRequest& request, QString& path, QWidget* parent = nullptr) override;
    bool chooseColor(QColor& colour, QWidget* parent = nullptr) override;
    bool chooseFont(QFont& font, QWidget* parent = nullptr) override;
    bool openUrl(const QUrl& url) override;
    int runModal(DialogBase& dialog) override;
    bool choosePrinter(QPrinter& printer, PrinterDialog kind, QWidget* parent = nullptr) override;
    void showPrintPreview(QPrinter& printer, const std::function<void(QPrinter*)>& render,
                          QWidget* parent = nullptr) override;

private:
    bool fileName(const FileRequest& request, QString& path, QWidget* parent, bool save);
};

}  // namespace fw
