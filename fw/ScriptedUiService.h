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

class QDialog;

namespace fw {

class ScriptedUiService : public UiService {
public:
    enum class Kind { Message, OpenFile, SaveFile, Colour, Font, Link, Dialog, Printer, Preview };

    struct Shown {
        Kind kind;
        QString title;               // the box's or dialog's title (the font dialog: its colour)
        QString text;                // the message, the file filter, the link
        QWidget* parent = nullptr;   // the window it was put over
        bool waitCursor = false;     // the hourglass still showed while it was up
        QString startPath = {};      // a file dialog: the folder it starts in and the name it proposes
        Icon icon = Icon::None;      // a message box: its icon
    };

    // Answers, taken in the order given.
    // A message box: IDOK, IDCANCEL, IDYES, IDNO, ...
    ScriptedUiService& answer(int button);
    // A file dialog: the path chosen; an empty path cancels.
    ScriptedUiService& answerFile(const QString& path);
    ScriptedUiService& answerColour(const QColor& colour);  // invalid colour cancels
    // A font, as the person's choice of every part the dialog offers, and the text colour
    // where the dialog offers one (an invalid colour leaves the colour as it started).
    ScriptedUiService& answerFont(const QFont& font, const QColor& colour = QColor());
    ScriptedUiService& cancelFont();
    // The real font dialog worked by a script: it gets the dialog as it shows, on the font
    // (and colour) it was asked with, works its controls with keys and clicks, and leaves it
    // with 确定 or 取消; the dialog's choice is the answer.
    ScriptedUiService& answerFontDialog(std::function<void(QDialog&)> script);
    // A modal dialog: the script gets the dialog initialised as it would be on screen, works
    // its controls and returns how the dialog ended.
    ScriptedUiService& answerDialog(std::function<int(DialogBase&)> script);
    // The print dialog: OK or Cancel; OK with `fromPage` > 0 chooses the pages from
    // `fromPage` to `toPage`.
    ScriptedUiService& answerPrinter(bool ok, int fromPage = 0, int toPage = 0);
    // The print dialog or page set-up worked by a script: it gets the printer as the dialog
    // opened on it, changes what the person picks and returns true for OK.
    ScriptedUiService& answerPrinterWith(std::function<bool(QPrinter&)> script);

    // Runs while each question or dialog is up, before it is answered, as the event loop of
    // a real window would run (tests spin the event loop in it).
    std::function<void()> whileShown;

    // Everything shown, in order. A message box with only an OK button needs no answer
    // (it is acknowledged); every other question without a matching answer next in the
    // script is also listed in `unanswered` and gets Cancel (No where there is no Cancel).
    std::vector<Shown> shown;
    std::vector<Shown> unanswered;

    // The texts of the message boxes shown, in order.
    QStringList messages() const;
    // True when every scripted answer was used.
    bool scriptUsed() const { return script_.empty(); }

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
    struct Answer {
        explicit Answer(Kind k = Kind::Message) : kind(k) {}
        Kind kind;
        int button = 0;
        QString path;
        QColor colour;
        QFont font;
        bool ok = true;
        int fromPage = 0;
        int toPage = 0;
        std::function<int(DialogBase&)> dialog;
        std::function<void(QDialog&)> fontDialog;
        std::function<bool(QPrinter&)> printer;
    };
    // Records the question as shown.
    void record(Kind kind, const QString& title, const QString& text, QWidget* parent,
                const QString& startPath = QString());
    // The next answer when it is of the kind asked; records the question either way.
    bool take(Kind kind, const QString& title, const QString& text, QWidget* parent, Answer& out,
              const QString& startPath = QString());

    std::deque<Answer> script_;
};

}  // namespace fw
