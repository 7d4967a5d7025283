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

void CFlatComboBox::keyPressEvent(QKeyEvent* event) {
    // Alt+character would otherwise reach the menu bar while the box is being typed in.
    if (event->modifiers() & Qt::AltModifier && !event->text().isEmpty()) {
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
