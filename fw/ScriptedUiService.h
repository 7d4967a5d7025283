// A user-interface service for tests: answers from a script, in order, and records every
// text it was shown. No window appears.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

#include "fw/UiService.h"

namespace fw {

class ScriptedUiService : public UiService {
public:
    enum class Kind { Message, OpenFile, SaveFile, Colour, Font, Link, Dialog, Printer, Preview };

    struct Shown {
        Kind kind;
        QString title;  // the box's or dialog's title
        QString text;   // the message, the file filter, the link
    };

    // Answers, taken in the order given.
    // A message box: IDOK, IDCANCEL, IDYES, IDNO, ...
    ScriptedUiService& answer(int button);
    // A file dialog: the path chosen; an empty path cancels.
    ScriptedUiService& answerFile(const QString& path);
    ScriptedUiService& answerColour(const QColor& colour);  // invalid colour cancels
    ScriptedUiService& answerFont(const QFont& font);
    ScriptedUiService& cancelFont();
    // A modal dialog: the script gets the dialog initialised as it would be on screen, works
    // its controls and returns how the dialog ended.
    ScriptedUiService& answerDialog(std::function<int(DialogBase&)> script);
    ScriptedUiService& answerPrinter(bool ok);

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

    // Everything shown, in order. A message box with only an OK button needs no answer
    // (it is acknowledged); every other question without a matching answer next in the
    // script is also listed in `unanswered` and gets Cancel (No where there is no Cancel).
    std::vector<Shown> shown;
    std::vector<Shown> unanswered;

    // The texts of the message boxes shown, in order.
    QStringList messages() const;
    // True when every scripted answer was used.
    bool scriptUsed() const { return script_.empty(); }

private:
    struct Answer {
        explicit Answer(Kind k = Kind::Message) : kind(k) {}
        Kind kind;
        int button = 0;
        QString path;
        QColor colour;
        QFont font;
        bool ok = true;
        std::function<int(DialogBase&)> dialog;
    };
    // The next answer when it is of the kind asked; records the question either way.
    bool take(Kind kind, const QString& title, const QString& text, Answer& out);

    std::deque<Answer> script_;
};

}  // namespace fw
