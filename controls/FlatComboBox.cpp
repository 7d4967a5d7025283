#include "controls/FlatComboBox.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionComboBox>

namespace lumo {

CFlatComboBox::CFlatComboBox(QWidget* parent) : QComboBox(parent) { setFrame(false); }

CFlatComboBox::Border CFlatComboBox::border() const {
    if (buttonDown_) return Border::Pushed;
    bool focused = hasFocus() || (lineEdit() && lineEdit()->hasFocus());
    return hovered_ || focused ? Border::Raised : Border::Flat;
}

void CFlatComboBox::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QComboBox::enterEvent(event);
}

void CFlatComboBox::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QComboBox::leaveEvent(event);
}

void CFlatComboBox::mousePressEvent(QMouseEvent* event) {
    buttonDown_ = true;
    update();
    QComboBox::mousePressEvent(event);
}

void CFlatComboBox::mouseReleaseEvent(QMouseEvent* event) {
    buttonDown_ = false;
    update();
    QComboBox::mouseReleaseEvent(event);
}

void CFlatComboBox::focusInEvent(QFocusEvent* event) {
    update();
    QComboBox::focusInEvent(event);
}

void CFlatComboBox::focusOutEvent(QFocusEvent* event) {
    buttonDown_ = false;
    update();
    QComboBox::focusOutEvent(event);
}

namespace {
// Alt with a character (a letter or digit key, or any key that types text): the box swallows
// it while it or its edit has the focus.
bool isAltCharacter(const QKeyEvent& key) {
    if (!(key.modifiers() & Qt::AltModifier)) return false;
    const int k = key.key();
    return !key.text().isEmpty() || (k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9);
}
}  // namespace

bool CFlatComboBox::event(QEvent* event) {
    // The menu bar takes Alt+character as a shortcut before the key reaches the box: claimed
    // here (from the box or, passed up, from its edit), it comes to keyPressEvent instead.
    if (event->type() == QEvent::ShortcutOverride && isAltCharacter(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QComboBox::event(event);
}

void CFlatComboBox::keyPressEvent(QKeyEvent* event) {
    // Alt+character would otherwise reach the menu bar while the box is being typed in.
    if (isAltCharacter(*event)) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void CFlatComboBox::paintEvent(QPaintEvent* event) {
    QComboBox::paintEvent(event);
    QPainter p(this);
    const QPalette& pal = palette();
    const QRect r = rect();
    QColor topLeft = pal.color(QPalette::Button), bottomRight = topLeft;
    switch (border()) {
    case Border::Raised:
        topLeft = pal.color(QPalette::Light);
        bottomRight = pal.color(QPalette::Dark);
        break;
    case Border::Pushed:
        topLeft = pal.color(QPalette::Dark);
        bottomRight = pal.color(QPalette::Light);
        break;
    case Border::Flat: break;
    }
    p.setPen(topLeft);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(bottomRight);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

}  // namespace lumo
