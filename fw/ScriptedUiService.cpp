#include "fw/ScriptedUiService.h"

#include <QPrinter>
#include <QUrl>

#include "fw/CommandIds.h"
#include "fw/DialogBase.h"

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

ScriptedUiService& ScriptedUiService::answerFont(const QFont& font) {
    Answer a(Kind::Font);
    a.font = font;
    script_.push_back(a);
    return *this;
}

ScriptedUiService& ScriptedUiService::cancelFont() {
    Answer a(Kind::Font);
    a.ok = false;
    script_.push_back(a);
    return *this;
}

ScriptedUiService& ScriptedUiService::answerDialog(std::function<int(DialogBase&)> script) {
    Answer a(Kind::Dialog);
    a.dialog = std::move(script);
    script_.push_back(a);
    return *this;
}

ScriptedUiService& ScriptedUiService::answerPrinter(bool ok) {
    Answer a(Kind::Printer);
    a.ok = ok;
    script_.push_back(a);
    return *this;
}

bool ScriptedUiService::take(Kind kind, const QString& title, const QString& text, Answer& out) {
    shown.push_back({kind, title, text});
    // Open and save dialogs share one kind of answer: a path.
    const Kind wanted = kind == Kind::SaveFile ? Kind::OpenFile : kind;
    if (!script_.empty() && script_.front().kind == wanted) {
        out = std::move(script_.front());
        script_.pop_front();
        return true;
    }
    return false;
}

int ScriptedUiService::messageBox(const QString& text, const QString& title, Buttons buttons, Icon, QWidget*) {
    const QString shownTitle = title.isEmpty() ? programName() : title;
    if (buttons == Buttons::Ok) {
        shown.push_back({Kind::Message, shownTitle, text});
        return IDOK;
    }
    Answer a(Kind::Message);
    if (take(Kind::Message, shownTitle, text, a)) return a.button;
    unanswered.push_back(shown.back());
    return buttons == Buttons::YesNo ? IDNO : IDCANCEL;
}

bool ScriptedUiService::openFileName(const FileRequest& request, QString& path, QWidget*) {
    Answer a(Kind::OpenFile);
    if (!take(Kind::OpenFile, request.title, request.filter, a)) {
        unanswered.push_back(shown.back());
        return false;
    }
    if (a.path.isEmpty()) return false;
    path = a.path;
    return true;
}

bool ScriptedUiService::saveFileName(const FileRequest& request, QString& path, QWidget*) {
    Answer a(Kind::OpenFile);
    if (!take(Kind::SaveFile, request.title, request.filter, a)) {
        unanswered.push_back(shown.back());
        return false;
    }
    if (a.path.isEmpty()) return false;
    path = a.path;
    return true;
}

bool ScriptedUiService::chooseColor(QColor& colour, QWidget*) {
    Answer a(Kind::Colour);
    if (!take(Kind::Colour, QString(), colour.name(), a)) {
        unanswered.push_back(shown.back());
        return false;
    }
    if (!a.colour.isValid()) return false;
    colour = a.colour;
    return true;
}

bool ScriptedUiService::chooseFont(QFont& font, QWidget*) {
    Answer a(Kind::Font);
    if (!take(Kind::Font, QString(), font.family(), a)) {
        unanswered.push_back(shown.back());
        return false;
    }
    if (!a.ok) return false;
    font = a.font;
    return true;
}

bool ScriptedUiService::openUrl(const QUrl& url) {
    shown.push_back({Kind::Link, QString(), url.toString()});
    return true;
}

int ScriptedUiService::runModal(DialogBase& dialog) {
    Answer a(Kind::Dialog);
    if (!take(Kind::Dialog, dialog.windowTitle(), QString(), a) || !a.dialog) {
        unanswered.push_back(shown.back());
        return IDCANCEL;
    }
    dialog.prepareModal();
    return a.dialog(dialog);
}

bool ScriptedUiService::choosePrinter(QPrinter&, PrinterDialog kind, QWidget*) {
    Answer a(Kind::Printer);
    const QString what = kind == PrinterDialog::Setup ? QStringLiteral("setup") : QStringLiteral("print");
    if (!take(Kind::Printer, what, QString(), a)) {
        unanswered.push_back(shown.back());
        return false;
    }
    return a.ok;
}

void ScriptedUiService::showPrintPreview(QPrinter& printer, const std::function<void(QPrinter*)>& render, QWidget*) {
    shown.push_back({Kind::Preview, QString(), QString()});
    // The pages are painted as a preview window would paint them, on the printer given.
    render(&printer);
}

QStringList ScriptedUiService::messages() const {
    QStringList texts;
    for (const Shown& s : shown)
        if (s.kind == Kind::Message) texts.append(s.text);
    return texts;
}

}  // namespace fw
