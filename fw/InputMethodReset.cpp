#include "fw/InputMethodReset.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>

namespace fw {

namespace {

// The line a box types into: a line edit itself, or the one of an editable list or a spin box.
QLineEdit* lineOf(QObject* box) {
    if (auto* line = qobject_cast<QLineEdit*>(box)) return line;
    if (auto* combo = qobject_cast<QComboBox*>(box)) return combo->lineEdit();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(box)) return spin->findChild<QLineEdit*>();
    return nullptr;
}

// The text cursor of a multi-line box; none for another box.
std::optional<QTextCursor> textCursorOf(QObject* box) {
    if (auto* edit = qobject_cast<QTextEdit*>(box)) return edit->textCursor();
    if (auto* edit = qobject_cast<QPlainTextEdit*>(box)) return edit->textCursor();
    return std::nullopt;
}

void setTextCursorOf(QObject* box, const QTextCursor& cursor) {
    if (auto* edit = qobject_cast<QTextEdit*>(box)) edit->setTextCursor(cursor);
    if (auto* edit = qobject_cast<QPlainTextEdit*>(box)) edit->setTextCursor(cursor);
}

}  // namespace

std::optional<InputMethodReset::Replaced> InputMethodReset::selectionOf(QObject* box) {
    Replaced replaced;
    replaced.box = box;
    if (QLineEdit* line = lineOf(box)) {
        if (!line->hasSelectedText() || line->isReadOnly()) return std::nullopt;
        replaced.start = line->selectionStart();
        replaced.text = line->selectedText();
        return replaced;
    }
    if (const std::optional<QTextCursor> cursor = textCursorOf(box); cursor && cursor->hasSelection()) {
        replaced.start = cursor->selectionStart();
        replaced.length = cursor->selectionEnd() - cursor->selectionStart();
        replaced.fragment = cursor->selection();  // with its formats
        return replaced;
    }
    return std::nullopt;
}

void InputMethodReset::giveBack(const Replaced& replaced) {
    if (QLineEdit* line = lineOf(replaced.box)) {
        line->setCursorPosition(replaced.start);
        line->insert(replaced.text);
        line->setSelection(replaced.start, int(replaced.text.size()));
        return;
    }
    if (std::optional<QTextCursor> cursor = textCursorOf(replaced.box)) {
        cursor->setPosition(replaced.start);
        cursor->insertFragment(replaced.fragment);
        cursor->setPosition(replaced.start);
        cursor->setPosition(replaced.start + replaced.length, QTextCursor::KeepAnchor);
        setTextCursorOf(replaced.box, *cursor);
    }
}

bool InputMethodReset::eventFilter(QObject* watched, QEvent* event) {
    // Only what the input method sends to the box that has the keyboard: a control that shows
    // a composition for another (a grid for its editor) gets the same event once more.
    if (event->type() == QEvent::InputMethod && watched == QGuiApplication::focusObject() && !givingBack_) {
        auto* input = static_cast<QInputMethodEvent*>(event);
        const bool shown = !input->preeditString().isEmpty();
        const bool dropped = !shown && input->commitString().isEmpty() && input->replacementLength() == 0 &&
                             composing_ == watched;
        // A composition begun over selected text takes its place at once, as a typed letter
        // does; what it took is kept until the composition ends.
        if (shown && composing_ != watched) replaced_ = selectionOf(watched);
        composing_ = shown ? watched : nullptr;
        if (dropped) QGuiApplication::inputMethod()->reset();
        if (shown) return QObject::eventFilter(watched, event);
        std::optional<Replaced> replaced = std::move(replaced_);
        replaced_.reset();
        // Dropped, the composition leaves the box as it was: the text it took comes back,
        // selected, once the box has taken the end of the composition. Chosen, its word
        // stands in the text's place.
        if (dropped && replaced && replaced->box == watched) {
            givingBack_ = true;
            QCoreApplication::sendEvent(watched, event);
            givingBack_ = false;
            if (replaced->box) giveBack(*replaced);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace fw
