#include "fw/ScrollView.h"

#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace fw {

ScrollView::ScrollView(QWidget* parent) : ViewBase(parent), area_(new QScrollArea(this)), content_(new QWidget) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area_);
    area_->setFrameShape(QFrame::NoFrame);
    area_->setWidgetResizable(false);
    area_->setWidget(content_);
}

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
