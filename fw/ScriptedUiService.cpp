/*
 * Stands in for real dialogs by answering from a queue. The answer methods append to the queue and
 * return the service, so calls can be chained; the overrides note what was asked and, where a
 * choice is needed, take the front answer if its kind matches. Order therefore matters: an answer
 * of another kind stays at the front and holds back those behind it. The results go back through
 * the caller's references, as a real dialog would give them.
 */
#include "fw/ScriptedUiService.h"

#include <QGuiApplication>
#include <QPrinter>
#include <QUrl>

#include "fw/CommandIds.h"
#include "fw/DialogBase.h"
#include "fw/FontDialog.h"

namespace fw {

ScriptedUiService& ScriptedUiService::answer(int button) {
    Answer a(Kind::Message);
    a.button = button;
    script_.push_back(a);
    return *this;
}

ScriptedUiService& ScriptedUiService::answerFile(const QString& path) {
    Answer a(Kind::OpenFile);
    a.path = path;
    script_.push_back(a);
    return *this;
}

ScriptedUiService& ScriptedUiService::answerColour(const QColor& colour) {
    Answer a(Kind::Colour);
    a.colour = colour;
    script_.push_back(a);
    return *this;
}

ScriptedUiService& ScriptedUiService::answerFont(const QFont& font, const QColor& colour) {
    Answer a(Kind::Font);
    a.font = font;
    a.colour = colour;
    script_.push_back(a);
    return *this;
}

ScriptedUiService& ScriptedUiService::cancelFont() {
    Answer a(Kind::Font);
    // The answer is still used up, but doChooseFont stops at this flag before it looks at the
    // font.
    a.ok = false;
    script_.push_back(a);
    return *this;
}

ScriptedUiService& ScriptedUiService::answerFontDialog(std::function<void(QDialog&)> script) {
    Answer a(Kind::Font);
    a.fontDialog = std::move(script);
    script_.push_back(a);
    return *this;
}

ScriptedUiService& ScriptedUiService::answerDialog(std::function<int(DialogBase&)> script) {
    Answer a(Kind::Dialog);
    a.dialog = std::move(script);
    script_.push_back(a);
    return *this;
}

ScriptedUiService& ScriptedUiService::answerPrinter(bool ok, int fromPage, int toPage) {
    Answer a(Kind::Printer);
    a.ok = ok;
    a.fromPage = fromPage;
    a.toPage = toPage;
    script_.push_back(a);
    return *this;
}

ScriptedUiService& ScriptedUiService::answerPrinterWith(std::function<bool(QPrinter&)> script) {
    Answer a(Kind::Printer);
    a.printer = std::move(script);
    script_.push_back(a);
    return *this;
}

void ScriptedUiService::record(Kind kind, const QString& title, const QString& text, QWidget* parent,
                               const QString& startPath) {
    // Without an application object there is no cursor to ask about.
    const bool busy = qGuiApp && QGuiApplication::overrideCursor() != nullptr;
    shown.push_back({kind, title, text, parent, busy, startPath});
    // Runs after the entry is stored, so the callback can already find the question in the list.
    if (whileShown) whileShown();
}

bool ScriptedUiService::take(Kind kind, const QString& title, const QString& text, QWidget* parent, Answer& out,
                             const QString& startPath) {
    // Recording comes before the queue is looked at, so an answer added by whileShown can still
    // serve this very question.
    record(kind, title, text, parent, startPath);
    // Open and save dialogs share one kind of answer: a path.
    const Kind wanted = kind == Kind::SaveFile ? Kind::OpenFile : kind;
    // Only the front is tried. With a colour answer queued before a message answer, a message box
    // finds no match, and both answers stay queued.
    if (!script_.empty() && script_.front().kind == wanted) {
        out = std::move(script_.front());
        script_.pop_front();
        return true;
    }
    unanswered.push_back(shown.back());
    return false;
}

int ScriptedUiService::doMessageBox(const QString& text, const QString& title, Buttons buttons, Icon icon, QWidget* parent) {
    const QString shownTitle = title.isEmpty() ? programName() : title;
    // The place is kept as an index because whileShown may put up further questions, which append
    // to the vector and can move its elements.
    const std::size_t at = shown.size();
    if (buttons == Buttons::Ok) {
        // Goes around the queue, so an answer meant for the next real question is not used up
        // here.
        record(Kind::Message, shownTitle, text, parent);
        shown[at].icon = icon;
        return IDOK;
    }
    Answer a(Kind::Message);
    const bool answered = take(Kind::Message, shownTitle, text, parent, a);
    shown[at].icon = icon;
    if (answered) return a.button;
    return buttons == Buttons::YesNo ? IDNO : IDCANCEL;
}

bool ScriptedUiService::doOpenFileName(const FileRequest& request, QString& path, QWidget* parent) {
    Answer a(Kind::OpenFile);
    const bool answered = take(Kind::OpenFile, request.title, request.filter, parent, a, request.initialPath);
    // On a cancel the caller's path keeps the value it came with.
    if (!answered || a.path.isEmpty()) return false;
    path = a.path;
    return true;
}

bool ScriptedUiService::doSaveFileName(const FileRequest& request, QString& path, QWidget* parent) {
    Answer a(Kind::OpenFile);
    const bool answered = take(Kind::SaveFile, request.title, request.filter, parent, a, request.initialPath);
    if (!answered || a.path.isEmpty()) return false;
    path = a.path;
    return true;
}

bool ScriptedUiService::doChooseColor(QColor& colour, QWidget* parent) {
    Answer a(Kind::Colour);
    // The colour offered is recorded as its name before any answer replaces it.
    if (!take(Kind::Colour, QString(), colour.name(), parent, a) || !a.colour.isValid()) return false;
    colour = a.colour;
    return true;
}

bool ScriptedUiService::doChooseFont(FontChoice& choice, QWidget* parent) {
    Answer a(Kind::Font);
    const bool withColour = choice.offered & FontChoice::Colour;
    if (!take(Kind::Font, withColour ? choice.colour.name() : QString(), choice.font.family(), parent, a) || !a.ok)
        return false;
    // A script works the real dialog on the caller's choice, so the font and colour stored in the
    // answer are not read.
    if (a.fontDialog) return runFontDialog(choice, parent, a.fontDialog);
    // The font answered is the person's choice of every part the dialog offers.
    choice.font = a.font;
    // Only the font parts this dialog offered count as changed; the colour is added below when it
    // was offered and a valid one was answered.
    choice.changed = choice.offered & FontChoice::kFontParts;
    if (withColour && a.colour.isValid()) {
        choice.colour = a.colour;
        choice.changed |= FontChoice::Colour;
    }
    return true;
}

// A link needs no answer: it is noted without running whileShown, reported as opened, and the
// failure callback is never called.
bool ScriptedUiService::doOpenUrl(const QUrl& url, std::function<void()>) {
    shown.push_back({Kind::Link, QString(), url.toString()});
    return true;
}

int ScriptedUiService::doRunModal(DialogBase& dialog) {
    Answer a(Kind::Dialog);
    if (!take(Kind::Dialog, dialog.windowTitle(), QString(), dialog.parentWidget(), a)) return IDCANCEL;
    // An answer queued with an empty function is used up, yet the dialog counts as unanswered and
    // is cancelled.
    if (!a.dialog) {
        unanswered.push_back(shown.back());
        return IDCANCEL;
    }
    // Must come before the script, which expects filled controls. A dialog without an answer is
    // never prepared here.
    dialog.prepareModal();
    return a.dialog(dialog);
}

bool ScriptedUiService::doChoosePrinter(QPrinter& printer, PrinterDialog kind, QWidget* parent) {
    Answer a(Kind::Printer);
    // The kind of printer dialog is recorded as the title, so a test can tell set-up from
    // printing.
    const QString what = kind == PrinterDialog::Setup          ? QStringLiteral("setup")
                         : kind == PrinterDialog::WholeReports ? QStringLiteral("whole reports")
                                                               : QStringLiteral("print");
    if (!take(Kind::Printer, what, QString(), parent, a) || !a.ok) return false;
    // The script's own result decides between OK and Cancel, and the page numbers are not looked
    // at.
    if (a.printer) return a.printer(printer);
    // answerPrinter(true, 2, 5) sets the range to pages 2 to 5; the default 0 leaves the printer's
    // range as it was.
    if (a.fromPage > 0) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(a.fromPage, a.toPage);
    }
    return true;
}

void ScriptedUiService::doShowPrintPreview(QPrinter& printer, const std::function<void(QPrinter*)>& render,
                                           QWidget* parent) {
    // A preview is only noted and takes nothing from the queue.
    record(Kind::Preview, QString(), QString(), parent);
    // The pages are painted as a preview window would paint them, on the printer given.
    render(&printer);
}

QStringList ScriptedUiService::messages() const {
    QStringList texts;
    // Boxes that found no answer are included, since every box is recorded before the queue is
    // tried.
    for (const Shown& s : shown)
        if (s.kind == Kind::Message) texts.append(s.text);
    return texts;
}

}  // namespace fw
