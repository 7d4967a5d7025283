#include "fw/InputMethodReset.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>

namespace fw {

bool InputMethodReset::eventFilter(QObject* watched, QEvent* event) {
    // Only what the input method sends to the box that has the keyboard: a control that shows
    // a composition for another (a grid for its editor) gets the same event once more.
    if (event->type() == QEvent::InputMethod && watched == QGuiApplication::focusObject()) {
        const auto* input = static_cast<const QInputMethodEvent*>(event);
        const bool shown = !input->preeditString().isEmpty();
        const bool dropped = !shown && input->commitString().isEmpty() && input->replacementLength() == 0 &&
                             composing_ == watched;
        composing_ = shown ? watched : nullptr;
        if (dropped) QGuiApplication::inputMethod()->reset();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace fw
