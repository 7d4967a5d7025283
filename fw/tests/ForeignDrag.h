// A drag from another running copy of the program as the window system hands it to a widget:
// the drop has only what its MIME data carries, and no drag of this process is under way.
#pragma once

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

namespace fw::test {

// Delivers a drag of `mime` over `at` of `target` as Qt delivers one from another program
// that offers copy and move: an enter and a move, then the drop carrying `carried` when the
// move was accepted, else a leave (the other program lets go over a refusal). Returns
// whether the drop was taken.
inline bool deliverForeignDrag(QWidget* target, const QMimeData& mime, QPoint at, Qt::DropAction carried) {
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at, offered, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, offered, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    if (!move.isAccepted()) {
        QDragLeaveEvent leave;
        QApplication::sendEvent(target, &leave);
        return false;
    }
    QDropEvent drop(QPointF(at), offered, &mime, Qt::NoButton, Qt::NoModifier);
    drop.setDropAction(carried);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

}  // namespace fw::test
