/*
 * The setters store the border state and request a repaint, and paintEvent draws the lines over
 * what QToolBar has painted, so the base call must come first. Without the flat style no lines are
 * drawn, though the margins set by setBorders remain.
 */
#include "controls/FlatToolBar.h"

#include <QPainter>

namespace lumo {

FlatToolBar::FlatToolBar(QWidget* parent) : QToolBar(parent) {}

void FlatToolBar::setFlatStyle(bool on) {
    flat_ = on;
    update();
}

void FlatToolBar::setBorders(int sides, bool threeD) {
    sides_ = sides;
    threeD_ = threeD;
    // Each named side gives up one pixel to its line: sides 10, top and bottom, yields margins 0,
    // 1, 0, 1.
    setContentsMargins((sides & BorderLeft) ? 1 : 0, (sides & BorderTop) ? 1 : 0, (sides & BorderRight) ? 1 : 0,
                       (sides & BorderBottom) ? 1 : 0);
    update();
}

void FlatToolBar::setDockedBelowBar(bool on) {
    belowBar_ = on;
    update();
}

void FlatToolBar::paintEvent(QPaintEvent* event) {
    QToolBar::paintEvent(event);  // background, handle and buttons
    if (!flat_) return;
    QPainter p(this);
    const QRect r = rect();
    const QColor shadow = palette().color(QPalette::Dark);
    // Without the three-dimensional look all four sides share the dark colour.
    const QColor light = threeD_ ? palette().color(QPalette::Light) : shadow;
    if (sides_ & BorderLeft) {
        p.setPen(light);
        p.drawLine(r.topLeft(), r.bottomLeft());
    }
    if (sides_ & BorderTop) {
        p.setPen(light);
        p.drawLine(r.topLeft(), r.topRight());
    }
    if (sides_ & BorderRight) {
        p.setPen(shadow);
        p.drawLine(r.topRight(), r.bottomRight());
    }
    if (sides_ & BorderBottom) {
        p.setPen(shadow);
        p.drawLine(r.bottomLeft(), r.bottomRight());
    }
    // Drawn last, so its dark line replaces any top border in the first row.
    if (belowBar_) {
        p.setPen(shadow);
        p.drawLine(r.topLeft(), r.topRight());
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(r.topLeft() + QPoint(0, 1), r.topRight() + QPoint(0, 1));
    }
}

}  // namespace lumo
