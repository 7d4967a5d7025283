// The window switch bar (文件切换): one flat button per open budget window, captioned with
// the document's file name; a click brings that window to the front, the button of the
// active window is shown pressed, and the windows whose buttons do not fit are listed by
// the drop button at the right. SwitcherLayout decides where the buttons go.
#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

#include "shell/SwitcherLayout.h"

class QMdiSubWindow;

#include "fw/ViewBase.h"

namespace fw {
class DocumentWindow;
class TabWorkspace;
}  // namespace fw

namespace lumo::shell {

class CHoverButton;

class SwitcherButton : public QWidget {
    Q_OBJECT
public:
    enum State { Normal = 0, MouseDown = 1, Active = 2 };

    SwitcherButton(fw::ViewBase* view, QWidget* bar);

    fw::ViewBase* view() const { return view_; }
    fw::DocumentWindow* window() const;
    // The caption: the file name of the document's path, or its title when it has none.
    QString caption() const { return caption_; }
    void refreshCaption();

    State state() const { return state_; }
    void setState(State state);

signals:
    // The button was clicked (pressed and released over it) while not active.
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QPointer<fw::ViewBase> view_;
    QString caption_;
    State state_ = Normal;
    bool hover_ = false;
};

class SwitcherBar : public QWidget {
    Q_OBJECT
public:
    // `tabs` is the main frame's tabbed area, whose active window the bar follows.
    SwitcherBar(fw::TabWorkspace* tabs, QWidget* parent = nullptr);
    ~SwitcherBar() override;

    // A button for the budget window that shows `view`; false when it has one already.
    bool addWindow(fw::ViewBase* view);
    // Removes that window's button; false when it has none.
    bool removeWindow(fw::ViewBase* view);

    int count() const { return int(buttons_.size()); }
    SwitcherButton* button(int index) const { return buttons_.at(std::size_t(index)); }
    const SwitcherLayout& layout() const { return layout_; }
    CHoverButton* dropButton() const { return more_; }

    // Brings the window of button `index` to the front (a click on the button).
    void activate(int index);
    // The list of the hidden windows, from the drop button.
    void showMore();

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();
    void followActiveWindow(QMdiSubWindow* sub);
    int indexOf(const fw::ViewBase* view) const;

    QPointer<fw::TabWorkspace> tabs_;
    CHoverButton* more_;
    std::vector<SwitcherButton*> buttons_;
    SwitcherLayout layout_;
};

}  // namespace lumo::shell
