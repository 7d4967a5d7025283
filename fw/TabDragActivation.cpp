/*
 * Filters the drag events of a tab bar and brings a tab forward once a drag has rested on it.
 * Enter and move events pass the tab under the pointer to hover, which keeps it in pending_ and
 * starts the timer; timerEvent then makes that tab current. Leaving or dropping calls hover(-1),
 * which cancels the wait.
 */
#include "fw/TabDragActivation.h"

#include <QCoreApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTabBar>
#include <QTimerEvent>

namespace fw {

TabDragActivation::TabDragActivation(QTabBar* bar, int holdMs)
    : QObject(bar), bar_(bar), watched_(bar), holdMs_(holdMs) {
    bar->setAcceptDrops(true);
    bar->installEventFilter(this);
}

bool TabDragActivation::eventFilter(QObject* watched, QEvent* event) {
    if (watched != watched_) return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* e = static_cast<QDragMoveEvent*>(event);
        hover(bar_->tabAt(e->position().toPoint()));
        // The enter is taken so that the moves come; a drop is offered only for files,
        // which the frame opens.
        if (event->type() == QEvent::DragEnter || (e->mimeData() && e->mimeData()->hasUrls()))
            e->acceptProposedAction();
        else
            e->ignore();
        return true;
    }
    case QEvent::DragLeave:
        hover(-1);
        return true;
    case QEvent::Drop: {
        hover(-1);
        auto* e = static_cast<QDropEvent*>(event);
        // When the bar is itself the window, sending the drop there would bring it straight back
        // into this filter.
        if (e->mimeData() && e->mimeData()->hasUrls() && bar_->window() != bar_)
            QCoreApplication::sendEvent(bar_->window(), e);
        else
            e->ignore();
        return true;
    }
    default:
        return false;
    }
}

void TabDragActivation::hover(int index) {
    // The current tab needs no bringing forward, so resting on it counts as resting on none.
    if (index >= 0 && index == bar_->currentIndex()) index = -1;
    // Moves within one tab return here; restarting the timer on each would keep a slightly moving
    // drag waiting forever.
    if (index == pending_) return;
    pending_ = index;
    if (index < 0)
        timer_.stop();
    else
        timer_.start(holdMs_, this);
}

void TabDragActivation::timerEvent(QTimerEvent* event) {
    if (event->timerId() != timer_.timerId()) return QObject::timerEvent(event);
    // QBasicTimer repeats until it is stopped.
    timer_.stop();
    const int index = pending_;
    pending_ = -1;
    // Tabs may have been closed during the wait, so the index is checked again.
    if (index >= 0 && index < bar_->count()) bar_->setCurrentIndex(index);
}

}  // namespace fw
