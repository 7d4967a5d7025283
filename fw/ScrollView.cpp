#include "fw/ScrollView.h"

#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace fw {

// Watches the scroll area and its viewport for their resizes on the view's behalf (an
// object of its own, so that a view's own event filter cannot swallow them).
class ScrollView::SizeWatcher : public QObject {
public:
    explicit SizeWatcher(ScrollView* view) : QObject(view), view_(view) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            // The area knows its new size before it lays out its viewport; the viewport's
            // own resize follows, with clientSize the new one.
            if (watched == view_->area_) view_->fitContent();
            else if (watched == view_->area_->viewport()) view_->viewportResized();
        }
        return false;
    }

private:
    ScrollView* view_;
};

ScrollView::ScrollView(QWidget* parent) : ViewBase(parent), area_(new QScrollArea(this)), content_(new QWidget) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area_);
    area_->setFrameShape(QFrame::NoFrame);
    // The controls on the content take the focus; the area around them shows none.
    area_->setFocusPolicy(Qt::NoFocus);
    area_->setWidgetResizable(false);
    area_->setWidget(content_);
    watcher_ = new SizeWatcher(this);
    area_->installEventFilter(watcher_);
    area_->viewport()->installEventFilter(watcher_);
}

// The children outlive the view's own part: they are not watched on its behalf any more.
ScrollView::~ScrollView() { delete watcher_; }

void ScrollView::setScrollSizes(QSize size) {
    scrollSizes_ = size;
    fitContent();
}

QPoint ScrollView::scrollPosition() const {
    return QPoint(area_->horizontalScrollBar()->value(), area_->verticalScrollBar()->value());
}

void ScrollView::scrollToPosition(QPoint position) {
    area_->horizontalScrollBar()->setValue(position.x());
    area_->verticalScrollBar()->setValue(position.y());
}

QSize ScrollView::clientSize() const { return area_->viewport()->size(); }

void ScrollView::resizeEvent(QResizeEvent* event) {
    ViewBase::resizeEvent(event);
    fitContent();
}

void ScrollView::fitContent() {
    const QSize client = area_->maximumViewportSize();
    content_->resize(std::max(client.width(), scrollSizes_.width()), std::max(client.height(), scrollSizes_.height()));
}

}  // namespace fw
