#include "fw/GbkText.h"

#include <QComboBox>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QSignalBlocker>
#include <QValidator>

#include <string>
#include <utility>

#include "fw/UiService.h"
#include "model/Text.h"

namespace fw {

namespace {

// Told once the box has put its text back: the message is a modal step, and while it is up
// the box shows what it kept.
void tellLater(QWidget* box, const std::string& refusal) {
    QMetaObject::invokeMethod(
        box,
        [box = QPointer<QWidget>(box), refusal] {
            messageBox(QString::fromStdString(refusal), QString(), Buttons::Ok, Icon::Warning,
                       box ? box->window() : nullptr);
            if (box) box->setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
}

// Refuses an edit whose text holds characters outside GBK; the line edit then takes the edit
// back (its text, caret and undo history as before) and says inputRejected.
class GbkValidator : public QValidator {
public:
    explicit GbkValidator(QObject* parent) : QValidator(parent) {}

    State validate(QString& input, int&) const override {
        refusal_ = lumo::outsideGbkRefusal(input.toStdString());
        return refusal_.empty() ? Acceptable : Invalid;
    }
    // The reason of the last refusal, once.
    std::string takeRefusal() { return std::exchange(refusal_, {}); }

private:
    mutable std::string refusal_;
};

}  // namespace

void keepGbkText(QLineEdit& edit) {
    if (edit.validator()) return;
    auto* validator = new GbkValidator(&edit);
    edit.setValidator(validator);
    // Also said when a text is longer than the box takes: only a refusal of ours is told of.
    QObject::connect(&edit, &QLineEdit::inputRejected, validator, [validator, box = &edit] {
        if (std::string why = validator->takeRefusal(); !why.empty()) tellLater(box, why);
    });
}

void keepGbkTextBelow(QWidget& root) {
    for (QLineEdit* edit : root.findChildren<QLineEdit*>()) keepGbkText(*edit);
}

void GbkPlainTextEdit::keyPressEvent(QKeyEvent* event) {
    if (const std::string why = lumo::outsideGbkRefusal(event->text().toStdString()); !why.empty()) {
        event->accept();
        tellLater(this, why);
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void GbkPlainTextEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (const std::string why = lumo::outsideGbkRefusal(event->commitString().toStdString()); !why.empty()) {
        // The composition ends without its text. The text itself stays as it was, so the box
        // does not say it changed (its owner would take that for an edit of the budget).
        QInputMethodEvent without(QString(), {});
        const QSignalBlocker quiet(this);
        QPlainTextEdit::inputMethodEvent(&without);
        event->accept();
        tellLater(this, why);
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

void GbkPlainTextEdit::dropEvent(QDropEvent* event) {
    // A drop of such text is refused where it is inserted (insertFromMimeData); the drop still
    // ends an edit of the unchanged text, which the box must not report as a change.
    const QMimeData* source = event->mimeData();
    const bool refused = source && source->hasText() && !lumo::outsideGbkRefusal(source->text().toStdString()).empty();
    const QSignalBlocker quiet(refused ? this : nullptr);
    QPlainTextEdit::dropEvent(event);
}

void GbkPlainTextEdit::insertFromMimeData(const QMimeData* source) {
    if (source && source->hasText()) {
        if (const std::string why = lumo::outsideGbkRefusal(source->text().toStdString()); !why.empty()) {
            tellLater(this, why);
            return;
        }
    }
    QPlainTextEdit::insertFromMimeData(source);
}

}  // namespace fw
