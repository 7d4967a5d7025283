// The tabbed area of the main frame (its tab client): the document windows as tabs in one
// or more tab groups, side by side or one above the other (fw/TabGroups.h decides), each
// group a tabbed QMdiArea in a splitter. It takes the tab client's commands: a new group
// side by side (ID_TABGROUP_NEW_VERTICAL) or below (ID_TABGROUP_NEW_HORIZONTAL) for the
// active window, and the active window into the group before or after its own; Ctrl+F6 and
// Ctrl+Shift+F6 (ID_WINDOW_NEXT, ID_WINDOW_PREV) bring the next or previous window to the
// front, through every group, after the last the first again.
#pragma once

#include <QList>
#include <QWidget>

#include "fw/CommandTarget.h"
#include "fw/TabGroups.h"

class QMdiArea;
class QMdiSubWindow;
class QSplitter;

namespace fw {

class TabWorkspace : public QWidget, public WithCommands<TabWorkspace, CommandTarget> {
    Q_OBJECT
public:
    explicit TabWorkspace(QWidget* parent = nullptr);
    ~TabWorkspace() override;

    // A window as a new tab of the active group, made current.
    QMdiSubWindow* addSubWindow(QWidget* widget);
    // The current window of the active group (nullptr when there is none).
    QMdiSubWindow* currentSubWindow() const;
    // Makes a window current in its group and its group the active one.
    void setActiveSubWindow(QMdiSubWindow* window);
    // Every window, group by group, each group's in its tab order.
    QList<QMdiSubWindow*> subWindowList() const;

    const TabGroups& groups() const { return model_; }
    // The tabbed area of a group, in the order of the groups.
    QList<QMdiArea*> groupAreas() const { return areas_; }

    // The tab client's commands.
    void onNewGroup(int id);
    void onUpdateNewGroup(CommandState& state);
    void onMoveToGroup(int id);
    void onUpdateMoveToGroup(CommandState& state);
    void onCycleWindow(int id);
    void onUpdateCycleWindow(CommandState& state);
    static const CommandTable& commands();

signals:
    // Another window became the active one (nullptr once the last has gone).
    void subWindowActivated(QMdiSubWindow* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMdiArea* makeArea();
    QMdiArea* areaOf(QMdiSubWindow* window) const;
    void areaActivated(QMdiArea* area, QMdiSubWindow* window);
    void windowGone(QMdiSubWindow* window);
    void followFocus(QWidget* now);
    // Moves a window's tab from one group's area to another's and makes it active there.
    void moveWindow(QMdiSubWindow* window, QMdiArea* from, QMdiArea* to);
    // The groups share the workspace equally.
    void evenSizes();
    // Says when the active window is another than the one last announced.
    void announceActive();

    TabGroups model_;
    QSplitter* splitter_;
    QList<QMdiArea*> areas_;
    // Only compared, never followed: a window is announced gone while it is being destroyed,
    // when it is no longer a QMdiSubWindow.
    const QObject* announced_ = nullptr;
    bool rearranging_ = false;
};

}  // namespace fw
