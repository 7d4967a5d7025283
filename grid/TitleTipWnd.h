// The title tip: a small window over a cell or header section whose text is cut, showing
// the whole text in the cell's place and font. It hides as soon as the pointer leaves the
// cell, on any key or button, and passes clicks on to the grid below it.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

namespace lumo::grid {

class TitleTipWnd : public QWidget {
    Q_OBJECT
public:
    // A top-level window of the grid that stays on top and never takes the focus.
    explicit TitleTipWnd(QWidget* grid);

    // Shows `text` at `rect` (the grid's client coordinates), `indent` pixels in, while
    // the pointer stays in `hover`. Nothing is shown while no window of the program has
    // the keyboard focus.
    void Show(const QRect& rect, const QString& text, int indent, const QRect& hover, const QFont& font);
    void Hide();
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // Hides the tip and posts the mouse event to the window under it.
    void forward(QMouseEvent* event);

    QWidget* m_grid;
    QString m_text;
    int m_indent = 0;
    QRect m_hover;  // global coordinates
};

}  // namespace lumo::grid
