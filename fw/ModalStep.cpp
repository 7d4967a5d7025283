#include "fw/ModalStep.h"

#include <QApplication>
#include <QTimer>

#include "fw/Threads.h"

namespace fw {

namespace {
// The owners of the running steps, the innermost last. Owners are compared, never used.
std::vector<const QObject*>& owners() {
    static std::vector<const QObject*> steps;
    return steps;
}
// How many of the running steps may have a document half-way through a change.
int g_midChange = 0;
}  // namespace

ModalStep::ModalStep(const QObject* owner, DocumentState documents) : documents_(documents) {
    owners().push_back(owner);
    if (documents_ == DocumentState::MidChange) ++g_midChange;
    if (qApp) focus_ = QApplication::focusWidget();
    if (qGuiApp) {
        while (const QCursor* cursor = QGuiApplication::overrideCursor()) {
            cursors_.push_back(*cursor);
            QGuiApplication::restoreOverrideCursor();
        }
    }
}

ModalStep::~ModalStep() {
    if (qGuiApp)
        for (auto it = cursors_.rbegin(); it != cursors_.rend(); ++it) QGuiApplication::setOverrideCursor(*it);
    owners().pop_back();
    if (documents_ == DocumentState::MidChange) --g_midChange;
    // The focus comes back as a window's focus comes back when it is activated again, so
    // the window's active view stays the one it was (fw/DocumentWindow.h).
    if (focus_ && focus_->isVisible() && focus_->isEnabled()) {
        if (QApplication::focusWidget() != focus_) focus_->setFocus(Qt::ActiveWindowFocusReason);
        if (!focus_->window()->isActiveWindow()) focus_->window()->activateWindow();
    }
    releaseHeldWork();
    emit notifier()->ended();
}

bool ModalStep::active() { return !owners().empty(); }

bool ModalStep::documentsWhole() { return g_midChange == 0; }

bool ModalStep::allows(const QObject* object) {
    if (owners().empty()) return true;
    const QObject* owner = owners().back();
    if (!owner) return false;
    for (const QObject* o = object; o; o = o->parent())
        if (o == owner) return true;
    return false;
}

ModalStepSignals* ModalStep::notifier() {
    // Made once and kept for the life of the process; the idle updaters connect to it.
    static ModalStepSignals* const instance = new ModalStepSignals;
    return instance;
}

void checkOnLeaving(QWidget& field, std::function<void()> check) {
    // Qt tells the field of a menu's opening with the menu already the active popup and the
    // field still the focus widget; a move to another control has the focus elsewhere.
    if (QApplication::activePopupWidget() && QApplication::focusWidget() == &field)
        QTimer::singleShot(0, &field, std::move(check));
    else
        check();
}

}  // namespace fw
