/*
 * Draws a raised bar and turns a left-button drag into a move of the bar and a refit of the
 * windows on either side. A press notes where the bar was grabbed and puts up a rubber band; mouse
 * moves shift only that band, so the windows keep their size until the release hands the last
 * position to moveTo(). moveTo() can also be called directly, and either way it ends with the
 * moved() signal.
 */
#include "controls/SplitterBar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>

namespace lumo {

namespace {
constexpr int kBorder = 1;
}

CSplitterBar::CSplitterBar(QWidget* parent, QWidget* first, QWidget* second, bool horizontal, int thickness)
    : QWidget(parent), first_(first), second_(second), horizontal_(horizontal) {
    const QRect area = parent->rect();
    minimum_ = horizontal ? area.top() : area.left();
    // The last start at which the whole bar still fits: in a parent 100 pixels high, bottom() is
    // 99, so a thickness of 4 gives 96 and the bar covers 96 to 99.
    maximum_ = (horizontal ? area.bottom() : area.right()) - thickness + 1;
    if (horizontal)
        setGeometry(area.left(), first ? first->geometry().bottom() + 1 : 0, area.width(), thickness);
    else
        setGeometry(first ? first->geometry().right() + 1 : 0, area.top(), thickness, area.height());
    setCursor(horizontal ? Qt::SplitVCursor : Qt::SplitHCursor);
    raise();
}

void CSplitterBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(rect(), palette().color(QPalette::Button));
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

// Works in the parent's coordinates, as geometry() does. Taking off the grab offset keeps the bar
// from jumping to the pointer: grabbed 3 pixels in, with the pointer at 120, it starts at 117.
int CSplitterBar::dragPosition(const QPoint& global) const {
    const QPoint local = parentWidget()->mapFromGlobal(global);
    return (horizontal_ ? local.y() : local.x()) - grabOffset_;
}

void CSplitterBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    grabOffset_ = horizontal_ ? event->position().toPoint().y() : event->position().toPoint().x();
    band_ = new QRubberBand(QRubberBand::Rectangle, parentWidget());
    band_->setGeometry(geometry());
    band_->show();
}

void CSplitterBar::mouseMoveEvent(QMouseEvent* event) {
    if (!band_) return;
    QRect r = geometry();
    const int pos = std::clamp(dragPosition(event->globalPosition().toPoint()), minimum_, maximum_);
    if (horizontal_)
        r.moveTop(pos);
    else
        r.moveLeft(pos);
    band_->setGeometry(r);
}

void CSplitterBar::mouseReleaseEvent(QMouseEvent* event) {
    if (!band_) return;
    delete band_;
    // Null means no drag is running, which is what the move and release handlers test first.
    band_ = nullptr;
    moveTo(dragPosition(event->globalPosition().toPoint()));
}

void CSplitterBar::moveTo(int position) {
    const int pos = std::clamp(position, minimum_, maximum_);
    QRect r = geometry();
    if (horizontal_)
        r.moveTop(pos);
    else
        r.moveLeft(pos);
    setGeometry(r);
    // The first window ends just under the bar's near edge, the second begins under its far
    // edge, each overlapping the bar by one border.
    if (first_) {
        QRect f = first_->geometry();
        if (horizontal_)
            f.setBottom(r.top() + kBorder - 1);
        else
            f.setRight(r.left() + kBorder - 1);
        first_->setGeometry(f);
    }
    if (second_) {
        QRect s = second_->geometry();
        if (horizontal_)
            s.setTop(r.bottom() - kBorder + 1);
        else
            s.setLeft(r.right() - kBorder + 1);
        second_->setGeometry(s);
    }
    // Both windows now reach one border into the bar, so it has to lie above them to show its
    // edges.
    raise();
    update();
    parentWidget()->update();
    emit moved();
}

}  // namespace lumo
