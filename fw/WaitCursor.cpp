/*
 * Pushes an override cursor when a GUI application exists, and pops it exactly once, in restore()
 * or in the destructor.
 */
#include "fw/WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace fw {

WaitCursor::WaitCursor() {
    if (qGuiApp) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        active_ = true;
    }
}

WaitCursor::~WaitCursor() { restore(); }

void WaitCursor::restore() {
    if (!active_) return;
    active_ = false;
    QGuiApplication::restoreOverrideCursor();
}

}  // namespace fw
