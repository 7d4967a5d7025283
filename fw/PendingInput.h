// Input a control holds that is not stored yet: the text typed into a grid cell whose
// editor is still open. Commands and the question before closing a document store it
// first, so that a save writes it and a close asks about it.
#pragma once

#include <QApplication>
#include <QWidget>

namespace fw {

class PendingInput {
public:
    virtual ~PendingInput() = default;
    // Stores what is pending; false when it was refused (the control has said why and
    // keeps the input).
    virtual bool commitPendingInput() = 0;
};

// Stores the pending input of the control that has the keyboard focus (or of the nearest
// control around it that has one). True when there was none or it was stored.
inline bool commitFocusedInput() {
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto* pending = dynamic_cast<PendingInput*>(w)) return pending->commitPendingInput();
    return true;
}

}  // namespace fw
