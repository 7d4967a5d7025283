/*
 * Turns one control of a dialog into a draggable bar by filtering its events. A left press starts
 * the drag and grabs mouse and keyboard; moves shift only a rubber band, by an offset clamped to
 * limits fixed at the press; ending the drag moves the bar itself, refits the controls beside it
 * and emits the signal. Controls are kept as ids and looked up at each use. Attach has to come
 * before the item lists are filled, since it empties them.
 */
#include "shell/ControlSplitter.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QRubberBand>

#include "fw/DialogBase.h"

namespace lumo::shell {

ControlSplitter::~ControlSplitter() {
    if (dragging_) endDrag(false);
}

bool ControlSplitter::Attach(fw::DialogBase* dialog, int id) {
    QWidget* control = dialog ? dialog->control(id) : nullptr;
    if (!control) return false;
    // Only after the new control is found, so a failed call leaves the present bar attached.
    Detach();
    dialog_ = dialog;
    bar_ = control;
    id_ = id;
    bar_->setCursor(vertical_ ? Qt::SplitHCursor : Qt::SplitVCursor);
    bar_->installEventFilter(this);
    return true;
}

bool CControlSplitterV::Attach(fw::DialogBase* dialog, int id) {
    if (!ControlSplitter::Attach(dialog, id)) return false;
    // Each successful attach sets these again, so other minimums have to be given after it.
    SetMinSizes(10, 10);
    return true;
}

void ControlSplitter::Detach() {
    // First, while bar_ is still set: endDrag needs it to release the grabs.
    if (dragging_) endDrag(false);
    first_.clear();
    second_.clear();
    if (bar_) {
        bar_->removeEventFilter(this);
        bar_->unsetCursor();
    }
    bar_ = nullptr;
    dialog_ = nullptr;
    id_ = 0;
}

void ControlSplitter::AddFirstItem(int id) { first_.push_back(id); }

void ControlSplitter::AddSecondItem(int id) { second_.push_back(id); }

void ControlSplitter::SetMinSizes(int first, int second) {
    firstMin_ = first;
    secondMin_ = second;
}

Span ControlSplitter::span(const QWidget* widget) const {
    const QRect r = widget->geometry();
    // QRect::right() is left + width - 1, so the far edge is added up instead: left 10, width 5
    // gives [10, 15). Coordinates are the parent's, so the bar and its items have to share one
    // parent.
    return vertical_ ? Span{r.left(), r.left() + r.width()} : Span{r.top(), r.top() + r.height()};
}

std::vector<QWidget*> ControlSplitter::items(const std::vector<int>& ids) const {
    std::vector<QWidget*> result;
    for (int id : ids)
        if (QWidget* w = dialog_ ? dialog_->control(id) : nullptr) result.push_back(w);
    return result;
}

bool ControlSplitter::eventFilter(QObject* watched, QEvent* event) {
    if (watched != bar_) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (dragging_) {
            // The right button ends the drag where the bar is.
            if (mouse->button() == Qt::RightButton) endDrag(true);
            return true;
        }
        if (mouse->button() == Qt::LeftButton && !QWidget::mouseGrabber()) beginDrag(mouse->globalPosition().toPoint());
        return true;
    }
    case QEvent::MouseMove:
        if (dragging_) dragTo(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return dragging_;
    case QEvent::MouseButtonRelease:
        if (dragging_ && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) endDrag(true);
        return true;
    case QEvent::KeyPress:
        if (!dragging_) return false;
        // Escape takes the drag back; other keys do nothing while dragging.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) endDrag(false);
        return true;
    case QEvent::UngrabMouse:
        // The grab was taken from outside: the drag ends where the band stands. endDrag's own
        // release also arrives here, but with dragging_ already false.
        if (dragging_) endDrag(true);
        return false;
    default:
        return false;
    }
}

void ControlSplitter::beginDrag(const QPoint& global) {
    QWidget* parent = bar_ ? bar_->parentWidget() : nullptr;
    if (!parent) return;
    std::vector<Span> first, second;
    for (QWidget* w : items(first_)) first.push_back(span(w));
    for (QWidget* w : items(second_)) second.push_back(span(w));
    const QRect client = parent->rect();
    const Span clientSpan = vertical_ ? Span{client.left(), client.left() + client.width()}
                                      : Span{client.top(), client.top() + client.height()};
    range_ = splitterRange(clientSpan, first, second, firstMin_, secondMin_);
    // Without room no drag starts, and the press is swallowed without effect.
    if (!range_.canDrag()) return;
    dragging_ = true;
    offset_ = 0;
    clickAt_ = vertical_ ? global.x() : global.y();
    band_ = new QRubberBand(QRubberBand::Rectangle, parent);
    band_->setGeometry(bar_->geometry());
    band_->show();
    bar_->grabMouse();
    bar_->grabKeyboard();
}

void ControlSplitter::dragTo(const QPoint& global) {
    // The whole way from the press, not from the last move, as the bar itself stays put: pressed
    // at 500 and now at 530, 30 is wanted.
    const int wanted = (vertical_ ? global.x() : global.y()) - clickAt_;
    offset_ = clampOffset(span(bar_), wanted, range_);
    QRect r = bar_->geometry();
    r.translate(vertical_ ? offset_ : 0, vertical_ ? 0 : offset_);
    if (band_) band_->setGeometry(r);
}

void ControlSplitter::endDrag(bool apply) {
    if (!dragging_) return;
    // Cleared before the release, whose UngrabMouse event would otherwise end the drag a second
    // time.
    dragging_ = false;
    delete band_;
    band_ = nullptr;
    if (bar_) {
        bar_->releaseKeyboard();
        bar_->releaseMouse();
    }
    const int offset = apply ? offset_ : 0;
    offset_ = 0;
    if (offset == 0 || !bar_) return;
    bar_->move(bar_->pos() + (vertical_ ? QPoint(offset, 0) : QPoint(0, offset)));
    // Before the signal, so its receivers find the controls already fitted.
    LayoutItems();
    emit moved(offset, id_);
}

void ControlSplitter::LayoutItems() {
    if (!bar_) return;
    const std::vector<QWidget*> firstItems = items(first_), secondItems = items(second_);
    std::vector<Span> first, second;
    for (QWidget* w : firstItems) first.push_back(span(w));
    for (QWidget* w : secondItems) second.push_back(span(w));
    fitToBar(span(bar_), first, second);
    auto place = [this](QWidget* w, Span s) {
        QRect r = w->geometry();
        // A bar resting before the item's fixed edge would give a negative size; zero is used
        // then.
        if (vertical_) r = QRect(s.begin, r.top(), std::max(0, s.size()), r.height());
        else r = QRect(r.left(), s.begin, r.width(), std::max(0, s.size()));
        w->setGeometry(r);
    };
    for (std::size_t i = 0; i < firstItems.size(); ++i) place(firstItems[i], first[i]);
    for (std::size_t i = 0; i < secondItems.size(); ++i) place(secondItems[i], second[i]);
    if (QWidget* parent = bar_->parentWidget()) parent->update();
}

}  // namespace lumo::shell
