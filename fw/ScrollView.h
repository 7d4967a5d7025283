// A view whose content is larger than the view and scrolls: the content widget keeps at
// least the scroll sizes and grows with the view beyond them.
#pragma once

#include <QPoint>
#include <QSize>

#include "fw/ViewBase.h"

class QScrollArea;

namespace fw {

class ScrollView : public ViewBase {
    Q_OBJECT
public:
    explicit ScrollView(QWidget* parent = nullptr);

    // The widget that scrolls; the view's children go on it.
    QWidget* content() const { return content_; }

    // The size of the scrolled area in pixels.
    void setScrollSizes(QSize size);
    QSize scrollSizes() const { return scrollSizes_; }

    // The top left point of the content that shows at the view's top left corner.
    QPoint scrollPosition() const;
    void scrollToPosition(QPoint position);

    // The visible size of the view (without scroll bars).
    QSize clientSize() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitContent();

    QScrollArea* area_;
    QWidget* content_;
    QSize scrollSizes_;
};

}  // namespace fw
