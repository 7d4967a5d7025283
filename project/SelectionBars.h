// Two docking bars that would hold the library panes: HSelDeBar the norm selection pane,
// HSelZcBar the material selection pane. The budget window's own docking panes serve
// instead, so nothing creates them; they exist with the behaviour they have.
#pragma once

#include <QFrame>
#include <QPointer>

#include "project/LibraryPanes.h"

namespace lumo::project {

template <class Pane>
class SelectionBar : public QFrame {
public:
    explicit SelectionBar(shell::CChildFrame* frame = nullptr, QWidget* parent = nullptr)
        : QFrame(parent), frame_(frame) {}
    ~SelectionBar() override { delete pane_; }

    // Makes the pane inside the bar and shows it; false when it could not be made.
    bool Create() {
        if (pane_) return true;
        pane_ = new Pane(frame_);
        if (!pane_->createChild(this)) {
            delete pane_;
            return false;
        }
        pane_->setGeometry(contentsRect());
        pane_->show();
        return true;
    }
    Pane* pane() const { return pane_; }

protected:
    // The pane fills the bar's inside.
    void resizeEvent(QResizeEvent* event) override {
        QFrame::resizeEvent(event);
        if (pane_) pane_->setGeometry(contentsRect());
    }

private:
    shell::CChildFrame* frame_;
    QPointer<Pane> pane_;
};

class HSelDeBar : public SelectionBar<DeSelectDlg> {
public:
    using SelectionBar::SelectionBar;
};

class HSelZcBar : public SelectionBar<ZcSelectDlg> {
public:
    using SelectionBar::SelectionBar;
};

}  // namespace lumo::project
