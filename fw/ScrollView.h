// A view whose content is larger than the view and scrolls: the content widget keeps at
// least the scroll sizes and grows with the view beyond them. The content is fitted, and
// viewportResized called, whenever the visible area changes size, which is not always
// within the view's own resize event: the scroll area inside may take its new size only
// later, when the view's layout runs (as on the first show in a window), and a scroll bar
// that comes or goes changes the visible area alone.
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
    ~ScrollView() override;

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
    // The visible area has its new size (clientSize); a view that lays out its content to
    // the view's size does it here. The default does nothing.
    virtual void viewportResized() {}

private:
    class SizeWatcher;

    void fitContent();

    QScrollArea* area_;
    QWidget* content_;
    SizeWatcher* watcher_ = nullptr;
    QSize scrollSizes_;
};

}  // namespace fw
