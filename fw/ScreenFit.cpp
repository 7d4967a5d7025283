#include "fw/ScreenFit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace fw {

namespace {

// The room a window manager's title bar and frame take: the window's own once it has been
// shown, else the largest of the windows on screen, else a usual title bar and border.
QSize frameRoom(const QWidget* window) {
    auto room = [](const QWidget* w) { return w->frameGeometry().size() - w->geometry().size(); };
    QSize extra = window->isVisible() ? room(window) : QSize();
    if (extra.isEmpty())
        for (const QWindow* other : QGuiApplication::topLevelWindows())
            if (other->isVisible() && other->type() == Qt::Window)
                extra = extra.expandedTo(other->frameGeometry().size() - other->geometry().size());
    // Frames of embedded or odd windows can give anything: keep to what a desktop's are.
    if (extra.width() <= 0 || extra.height() <= 0 || extra.width() >= 40 || extra.height() >= 80) extra = QSize(10, 40);
    return extra;
}

}  // namespace

void fitToScreen(QWidget* window) {
    if (!window || !window->isWindow()) return;
    const QScreen* screen = window->screen();
    if (!screen) return;
    const QRect available = screen->availableGeometry();
    const QSize extra = frameRoom(window);
    const QSize room = (available.size() - extra).expandedTo(QSize(1, 1));
    const QSize minimum = window->minimumSize();
    if (minimum.width() > room.width() || minimum.height() > room.height()) window->setMinimumSize(minimum.boundedTo(room));
    if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    if (window->width() > room.width() || window->height() > room.height()) window->resize(window->size().boundedTo(room));
    // The whole frame on the screen.
    QPoint at = window->pos();
    at.setX(std::max(available.left(), std::min(at.x(), available.left() + available.width() - window->width() - extra.width())));
    at.setY(std::max(available.top(), std::min(at.y(), available.top() + available.height() - window->height() - extra.height())));
    if (at != window->pos()) window->move(at);
}

bool ScreenFit::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        const Qt::WindowType type = widget->windowType();
        if (widget->isWindow() && (type == Qt::Window || type == Qt::Dialog)) fitToScreen(widget);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace fw
