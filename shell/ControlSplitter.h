// The control splitters of the dialogs: a static control of a dialog becomes a bar that the
// person drags sideways (CControlSplitterV) or up and down (CControlSplitterH) to share the
// room between the dialog controls on its two sides. While dragging, a half-tone bar follows
// the mouse within the limits that leave each side its minimum room; Escape cancels the drag
// and leaves everything where it was. When the bar came to rest elsewhere, the controls are
// fitted to it and `moved` is emitted (the dialog lays out what else depends on it).
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <vector>

#include "shell/ControlSplitterLogic.h"

class QRubberBand;

namespace fw {
class DialogBase;
}

namespace lumo::shell {

class ControlSplitter : public QObject {
    Q_OBJECT
public:
    ~ControlSplitter() override;

    // Takes over the dialog's control `id` as the bar (its cursor and its mouse). False when
    // the dialog has no such control.
    bool Attach(fw::DialogBase* dialog, int id);
    // Gives the control back and empties both lists.
    void Detach();

    // The controls on the first side (left, above) and on the second side (right, below).
    void AddFirstItem(int id);
    void AddSecondItem(int id);
    // The room each side keeps at least, in pixels.
    void SetMinSizes(int first, int second);

    // Fits the listed controls to the bar.
    void LayoutItems();

    QWidget* bar() const { return bar_; }
    int barId() const { return id_; }
    bool isDragging() const { return dragging_; }

signals:
    // The bar moved by `offset` pixels (positive right or down); `id` is the bar's control id.
    void moved(int offset, int id);

protected:
    explicit ControlSplitter(bool vertical) : vertical_(vertical) {}
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Span span(const QWidget* widget) const;
    std::vector<QWidget*> items(const std::vector<int>& ids) const;
    void beginDrag(const QPoint& global);
    void dragTo(const QPoint& global);
    void endDrag(bool apply);

    bool vertical_;
    QPointer<fw::DialogBase> dialog_;
    QPointer<QWidget> bar_;
    int id_ = 0;
    std::vector<int> first_, second_;
    int firstMin_ = 0, secondMin_ = 0;

    bool dragging_ = false;
    int clickAt_ = 0;
    int offset_ = 0;
    SplitterRange range_;
    QRubberBand* band_ = nullptr;
};

// A bar between controls on its left and right; each side keeps 10 pixels by default.
class CControlSplitterV : public ControlSplitter {
    Q_OBJECT
public:
    CControlSplitterV() : ControlSplitter(true) {}
    bool Attach(fw::DialogBase* dialog, int id);
};

// A bar between controls above and below it; its users set the minimum room.
class CControlSplitterH : public ControlSplitter {
    Q_OBJECT
public:
    CControlSplitterH() : ControlSplitter(false) {}
};

}  // namespace lumo::shell
