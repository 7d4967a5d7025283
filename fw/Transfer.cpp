/*
 * Carries data between widgets and through the clipboard by packing a TransferData into a
 * QMimeData and unpacking it at the other end. acceptDrops puts a filter on a widget that turns
 * Qt's drag events into calls on a DropTarget; the filter remembers the target's last answer, and
 * a drop reaches the target only after a yes. startDrag uses the runner in g_runner when one is
 * set and a real QDrag otherwise, while DirectDragRunner calls a target's methods itself without
 * any drag events.
 */
#include "fw/Transfer.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <memory>

#include "fw/Failure.h"

namespace fw {

namespace {
const QString kMimePrefix = QStringLiteral("application/x-lumo-");

// Not owned: whoever sets a runner keeps it alive until it is replaced.
DragRunner* g_runner = nullptr;

Qt::DropActions toQt(DropEffects effects) {
    Qt::DropActions actions;
    if (effects & DropEffect::Copy) actions |= Qt::CopyAction;
    if (effects & DropEffect::Move) actions |= Qt::MoveAction;
    if (effects & DropEffect::Link) actions |= Qt::LinkAction;
    return actions;
}

Qt::DropAction toQt(DropEffect effect) {
    switch (effect) {
    case DropEffect::Copy: return Qt::CopyAction;
    case DropEffect::Move: return Qt::MoveAction;
    case DropEffect::Link: return Qt::LinkAction;
    case DropEffect::None: break;
    }
    return Qt::IgnoreAction;
}

DropEffect fromQt(Qt::DropAction action) {
    switch (action) {
    case Qt::CopyAction: return DropEffect::Copy;
    // Qt reports TargetMoveAction when the target itself takes over removing the source data; for
    // the callers here it is a move like the other.
    case Qt::MoveAction:
    case Qt::TargetMoveAction: return DropEffect::Move;
    case Qt::LinkAction: return DropEffect::Link;
    default: return DropEffect::None;
    }
}

DropEffects fromQt(Qt::DropActions actions) {
    DropEffects effects;
    if (actions & Qt::CopyAction) effects |= DropEffect::Copy;
    if (actions & Qt::MoveAction) effects |= DropEffect::Move;
    if (actions & Qt::LinkAction) effects |= DropEffect::Link;
    return effects;
}

// Hands the events of one widget to its target.
class DropFilter : public QObject {
public:
    // The widget is the filter's parent: it deletes the filter when it goes, and ~DropTarget finds
    // the widget again through parent().
    DropFilter(QWidget* widget, DropTarget* target) : QObject(widget), target_(target) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::DragLeave:
        case QEvent::Drop: {
            // Stays true when the target's code throws, so the widget does not go on to process an
            // event that was already refused.
            bool handled = true;
            const bool ran = guarded([&] { handled = handle(event); }, qobject_cast<QWidget*>(watched));
            if (!ran) event->ignore();
            return handled;
        }
        default:
            return false;
        }
    }

private:
    bool handle(QEvent* event) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events.
            auto* e = static_cast<QDragMoveEvent*>(event);
            const TransferData data = fromMimeData(*e->mimeData());
            const QPoint pos = e->position().toPoint();
            const DropEffects allowed = fromQt(e->possibleActions());
            const DropEffect effect = event->type() == QEvent::DragEnter
                                          ? target_->dragEnter(data, pos, e->modifiers(), allowed)
                                          : target_->dragOver(data, pos, e->modifiers(), allowed);
            // An effect the source does not offer counts as a refusal: a target that answers Move
            // when only Copy is allowed is not accepted.
            accepted_ = effect != DropEffect::None && (allowed & effect);
            if (accepted_) {
                // The action set here is the one the drop event later carries, and the Drop case
                // reads the effect back from it.
                e->setDropAction(toQt(effect));
                e->accept();
            } else if (event->type() == QEvent::DragEnter && !data.empty()) {
                // Records that enter over a spot that refuses them (a tree node of another
                // kind) may be wanted a little further on: the widget stays the drag's
                // target, so that its moves, its leave and its drop still come here. Qt
                // follows the enter with a move at once, which shows the refusal.
                e->setDropAction(Qt::IgnoreAction);
                e->accept();
            } else {
                e->ignore();
            }
            return true;
        }
        case QEvent::DragLeave:
            accepted_ = false;
            target_->dragLeave();
            return true;
        case QEvent::Drop: {
            auto* e = static_cast<QDropEvent*>(event);
            const TransferData data = fromMimeData(*e->mimeData());
            const DropEffect effect = fromQt(e->dropAction());
            // A drop where the target last said no (the no-entry cursor showed) does nothing,
            // however the window system delivers it, and the target forgets the drag as
            // when it leaves: no highlight stays behind.
            const bool wanted = accepted_ && effect != DropEffect::None;
            // Cleared before the target runs, so that a yes from this drag cannot carry over to
            // the next, even when drop throws.
            accepted_ = false;
            if (wanted && target_->drop(data, effect, e->position().toPoint())) {
                e->setDropAction(toQt(effect));
                e->accept();
            } else {
                // A target that was asked to drop gets no dragLeave afterwards, even when it
                // returned false, so its drop must clear any highlight itself.
                if (!wanted) target_->dragLeave();
                e->ignore();
            }
            return true;
        }
        default:
            return false;
        }
    }

    DropTarget* target_;
    bool accepted_ = false;  // the target's answer to the last enter or move
};

}  // namespace

const std::string& TransferData::get(const std::string& format) const {
    // Static, because a reference is returned and must stay valid after the call for an unknown
    // format too.
    static const std::string none;
    auto it = payloads_.find(format);
    return it == payloads_.end() ? none : it->second;
}

std::vector<std::string> TransferData::formats() const {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : payloads_) names.push_back(name);
    return names;
}

QString mimeTypeOf(const std::string& format) { return kMimePrefix + QString::fromStdString(format); }

// The caller gets ownership of the result: QDrag and the clipboard take it over, and
// DirectDragRunner holds it in a unique_ptr. The drag image is not packed.
QMimeData* toMimeData(const TransferData& data) {
    auto* mime = new QMimeData;
    for (const std::string& format : data.formats()) {
        const std::string& bytes = data.get(format);
        // The length is passed explicitly, so payloads with zero bytes inside arrive whole.
        mime->setData(mimeTypeOf(format), QByteArray(bytes.data(), qsizetype(bytes.size())));
    }
    if (!data.files.isEmpty()) {
        QList<QUrl> urls;
        for (const QString& f : data.files) urls.append(QUrl::fromLocalFile(f));
        mime->setUrls(urls);
    }
    return mime;
}

TransferData fromMimeData(const QMimeData& mime) {
    TransferData data;
    // Formats without the prefix come from elsewhere and are skipped. Cutting the prefix off
    // undoes mimeTypeOf: a format "rows" travels as the prefix followed by "rows" and comes back
    // as "rows".
    for (const QString& type : mime.formats())
        if (type.startsWith(kMimePrefix)) {
            const QByteArray bytes = mime.data(type);
            data.set(type.mid(kMimePrefix.size()).toStdString(), std::string(bytes.constData(), std::size_t(bytes.size())));
        }
    for (const QUrl& url : mime.urls())
        if (url.isLocalFile()) data.files.append(url.toLocalFile());
    return data;
}

DropTarget::~DropTarget() {
    for (const QPointer<QObject>& filter : connections_) {
        // The QPointer became null when the widget deleted its child filter.
        if (!filter) continue;  // its widget went first
        if (auto* widget = qobject_cast<QWidget*>(filter->parent())) {
            widget->removeEventFilter(filter);
            widget->setAcceptDrops(false);
        }
        // Deleted now rather than with the widget, since the filter holds a plain pointer to this
        // target and would call it on the next drag.
        delete filter.data();
    }
}

void acceptDrops(QWidget* widget, DropTarget* target) {
    widget->setAcceptDrops(true);
    auto* filter = new DropFilter(widget, target);
    widget->installEventFilter(filter);
    // The target keeps the filter only to remove it in its destructor, so widget and target may be
    // destroyed in either order.
    target->connections_.emplace_back(filter);
}

DropEffect QtDragRunner::run(QWidget* source, const TransferData& data, DropEffects allowed) {
    // Not deleted here: Qt disposes of the QDrag once the drag is over.
    auto* drag = new QDrag(source);
    drag->setMimeData(toMimeData(data));
    if (!data.image.isNull()) {
        drag->setPixmap(data.image);
        drag->setHotSpot(data.imageHotSpot);
    }
    const Qt::DropActions actions = toQt(allowed);
    // Move is proposed whenever the source allows it, otherwise Copy; modifier keys and the target
    // can still lead to another effect.
    const Qt::DropAction preferred = (allowed & DropEffect::Move) ? Qt::MoveAction : Qt::CopyAction;
    // exec returns only when the drag has ended, so the result is the effect of the finished drop,
    // or None when it was refused or cancelled.
    return fromQt(drag->exec(actions, preferred));
}

DropEffect DirectDragRunner::run(QWidget*, const TransferData& data, DropEffects allowed) {
    // The data takes the trip a real drag would make: it travels through Qt's own
    // packaging, enters the target, moves over it and is dropped.
    std::unique_ptr<QMimeData> mime(toMimeData(data));
    const TransferData carried = fromMimeData(*mime);
    DropEffect effect = target_.dragEnter(carried, pos_, keys_, allowed);
    // The answer to the move replaces the one to the enter, as it is the later one; a refused
    // enter skips the move and ends in dragLeave below.
    if (effect != DropEffect::None) effect = target_.dragOver(carried, pos_, keys_, allowed);
    if (effect == DropEffect::None || !(allowed & effect)) {
        target_.dragLeave();
        return DropEffect::None;
    }
    // A target that returns false from drop has taken nothing, so the source is told None and
    // keeps its data.
    return target_.drop(carried, effect, pos_) ? effect : DropEffect::None;
}

DropEffect startDrag(QWidget* source, const TransferData& data, DropEffects allowed) {
    if (g_runner) return g_runner->run(source, data, allowed);
    // A local is enough, because run does not return before the drag is over.
    QtDragRunner real;
    return real.run(source, data, allowed);
}

// Returns the runner set before, so that a caller can put it back; nullptr brings back the real
// drag.
DragRunner* setDragRunner(DragRunner* runner) {
    DragRunner* previous = g_runner;
    g_runner = runner;
    return previous;
}

void setClipboardData(const TransferData& data) { QGuiApplication::clipboard()->setMimeData(toMimeData(data)); }

TransferData clipboardData() {
    // The clipboard keeps ownership of this object, so its contents are copied out at once and the
    // pointer is not kept.
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    return mime ? fromMimeData(*mime) : TransferData();
}

}  // namespace fw
