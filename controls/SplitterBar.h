// A free-standing bar between two sibling windows: dragging it moves it within its
// parent and resizes the two windows to meet it. A horizontal bar moves up and down.
#pragma once

#include <QPointer>
#include <QWidget>

class QRubberBand;

namespace lumo {

class CSplitterBar : public QWidget {
    Q_OBJECT
public:
    // The bar lies between `first` (above or left) and `second` in `parent`; the range it
    // may move in is the parent's height (horizontal) or width at creation.
    CSplitterBar(QWidget* parent, QWidget* first, QWidget* second, bool horizontal, int thickness = 4);

    bool isHorizontal() const { return horizontal_; }
    int position() const { return horizontal_ ? y() : x(); }
    // Moves the bar to a position (clamped to its range) and fits the two windows to it.
    void moveTo(int position);

signals:
    // The bar was moved and the windows fitted.
    void moved();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int dragPosition(const QPoint& global) const;

    QPointer<QWidget> first_;
    QPointer<QWidget> second_;
    bool horizontal_;
    int minimum_ = 0;
    int maximum_ = 0;
    int grabOffset_ = 0;
    QRubberBand* band_ = nullptr;
};

}  // namespace lumo
