/*
 * Each click goes through onClicked, which takes the focus, toggles the check in check mode, and
 * then runs the menu or, when there is none, opens the link. The enter, leave, focus and change
 * handlers maintain a hover flag, which paintEvent weighs with the flat, down and checked states
 * to pick the look. The check is a flag of this class, separate from QPushButton's own checkable
 * state.
 */
#include "controls/FlatPushButton.h"

#include <QApplication>
#include <QMenu>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTimer>
#include <QUrl>

#include "fw/CommandTarget.h"
#include "fw/UiService.h"

namespace lumo {

FlatPushButton::FlatPushButton(QWidget* parent) : QPushButton(parent) {
    connect(this, &QPushButton::clicked, this, [this] { onClicked(); });
}

void FlatPushButton::setFlatMode(bool flat) {
    flat_ = flat;
    update();
}

void FlatPushButton::setCheck(int check) {
    checked_ = check == 1 || check == 2;
    update();
}

void FlatPushButton::setMenu(const fw::MenuItem& popup, fw::CommandTarget* target) {
    // The item is copied, so the caller's may go away; the target is kept as a plain pointer and
    // must outlive any command still waiting to be sent.
    menu_ = std::make_unique<fw::MenuItem>(popup);
    target_ = target;
}

// Needs menu_ to be set. Nested popups are left out, and 0 means the menu was dismissed.
int FlatPushButton::runMenu() {
    QMenu menu;
    for (const fw::MenuItem& item : menu_->items) {
        if (item.isSeparator())
            menu.addSeparator();
        else if (!item.isPopup())
            menu.addAction(QString::fromStdString(item.caption))->setData(item.id);
    }
    // Held down while exec blocks, so a flat button keeps its border under the open menu.
    setDown(true);
    QAction* chosen = menu.exec(mapToGlobal(rect().bottomLeft()));
    setDown(false);
    return chosen ? chosen->data().toInt() : 0;
}

void FlatPushButton::onClicked(int chosen) {
    setFocus(Qt::MouseFocusReason);
    if (checkMode_) {
        checked_ = !checked_;
        update();
    }
    if (menu_) {
        // The default of -1 opens the menu; 0 or more is taken as the choice without showing it.
        const int id = chosen >= 0 ? chosen : runMenu();
        // The command runs after the click has been handled, as a posted command would.
        if (id != 0 && target_)
            QTimer::singleShot(0, this, [target = target_, id] { target->sendCommand(id); });
    } else if (!link_.isEmpty()) {
        fw::ui().openUrl(QUrl(link_));
    }
}

void FlatPushButton::enterEvent(QEnterEvent* event) {
    QPushButton::enterEvent(event);
    // A pointer dragged in with the left button held does not raise the button.
    if (!flat_ || (QApplication::mouseButtons() & Qt::LeftButton)) return;
    if (!trackInactive_ && !QApplication::activeWindow()) return;
    hovered_ = true;
    update();
}

void FlatPushButton::leaveEvent(QEvent* event) {
    QPushButton::leaveEvent(event);
    hovered_ = false;
    update();
}

void FlatPushButton::focusOutEvent(QFocusEvent* event) {
    QPushButton::focusOutEvent(event);
    hovered_ = false;
    update();
}

void FlatPushButton::changeEvent(QEvent* event) {
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        // The focus goes on to the next control of the dialog, or to the dialog.
        if (hasFocus() && parentWidget()) {
            QWidget* next = nextInFocusChain();
            // The focus chain is a ring, so coming back to this button means no other candidate
            // was found.
            while (next && next != this && !(next->isEnabled() && next->focusPolicy() & Qt::TabFocus))
                next = next->nextInFocusChain();
            if (next && next != this && parentWidget()->isAncestorOf(next))
                next->setFocus(Qt::TabFocusReason);
            else
                parentWidget()->setFocus();
        }
        hovered_ = false;
    } else if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
        hovered_ = false;
        update();
    }
}

void FlatPushButton::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    if (flat_ && !hovered_ && !isDown() && !checked_) option.features |= QStyleOptionButton::Flat;
    // initStyleOption knows nothing of checked_, so the pressed look is added here.
    if (checked_) option.state |= QStyle::State_On | QStyle::State_Sunken;
    p.drawControl(QStyle::CE_PushButton, option);
}

}  // namespace lumo
