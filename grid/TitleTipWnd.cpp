/*
 * Paints cut text over the grid in a window of its own and gives the mouse back to whatever lies
 * beneath. Show turns client coordinates into global ones and keeps the text, indent and hover
 * area for painting and mouse tracking. Presses, double clicks and moves outside the hover area
 * all go through forward, which hides the tip and posts a copy of the event.
 */
#include "grid/TitleTipWnd.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace lumo::grid {

TitleTipWnd::TitleTipWnd(QWidget* grid)
    : QWidget(grid, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus), m_grid(grid) {
    setObjectName(QStringLiteral("ZTitleTip"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
}

namespace {
// The grid's client area: the viewport of a scroll area.
QWidget* clientOf(QWidget* grid) {
    auto* area = qobject_cast<QAbstractScrollArea*>(grid);
    return area ? area->viewport() : grid;
}
}  // namespace

void TitleTipWnd::Show(const QRect& rect, const QString& text, int indent, const QRect& hover, const QFont& font) {
    if (rect.isEmpty() || text.isEmpty()) return;
    // Repeated calls for the same cell end here; the hover area is compared in global coordinates,
    // so a moved grid places the tip anew.
    if (isVisible() && text == m_text && m_hover == QRect(clientOf(m_grid)->mapToGlobal(hover.topLeft()), hover.size())) return;
    if (!QApplication::focusWidget()) return;
    QWidget* client = clientOf(m_grid);
    m_text = text;
    m_indent = indent;
    m_hover = QRect(client->mapToGlobal(hover.topLeft()), hover.size());
    setFont(font);
    setGeometry(QRect(client->mapToGlobal(rect.topLeft()), rect.size()));
    show();
    raise();
    update();
}

void TitleTipWnd::Hide() {
    if (isVisible()) hide();
}

void TitleTipWnd::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette pal = QToolTip::palette();
    p.fillRect(rect(), pal.color(QPalette::ToolTipBase));
    p.setPen(pal.color(QPalette::ToolTipText));
    p.drawText(rect().adjusted(m_indent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_text);
    p.setPen(pal.color(QPalette::Shadow));
    // The outline reaches one pixel past the given size: a tip 100 wide needs 99 to have its right
    // edge at x = 99.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TitleTipWnd::forward(QMouseEvent* event) {
    const QPoint global = event->globalPosition().toPoint();
    // Hidden first, or widgetAt could find the tip itself.
    hide();
    // The tip stands over the grid: a point inside the grid goes to it, any other point to
    // the window under it.
    QWidget* client = clientOf(m_grid);
    QWidget* target = client->rect().contains(client->mapFromGlobal(global)) ? client : QApplication::widgetAt(global);
    if (!target) return;
    const QPointF local = target->mapFromGlobal(QPointF(global));
    // Qt's event queue takes ownership of the new event and deletes it after delivery.
    QCoreApplication::postEvent(target, new QMouseEvent(event->type(), local, QPointF(global), event->button(),
                                                        event->buttons(), event->modifiers()));
}

void TitleTipWnd::mouseMoveEvent(QMouseEvent* event) {
    if (m_hover.contains(event->globalPosition().toPoint())) return;
    forward(event);
}

void TitleTipWnd::mousePressEvent(QMouseEvent* event) { forward(event); }

void TitleTipWnd::mouseDoubleClickEvent(QMouseEvent* event) { forward(event); }

void TitleTipWnd::leaveEvent(QEvent*) { hide(); }

}  // namespace lumo::grid
