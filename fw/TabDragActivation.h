// Bringing a tab forward during a drag: something dragged over a tab of a tab bar and held
// there for a moment makes that tab current, so that the window behind it comes forward and
// the drop can be made in it, as in the desktop's tabbed programs. Nothing is dropped on the
// tab bar itself; files from the desktop go on to the window the bar is in, which opens them.
#pragma once

#include <QBasicTimer>
#include <QObject>

class QTabBar;

namespace fw {

class TabDragActivation : public QObject {
public:
    // How long the drag rests on a tab before the tab comes forward.
    static constexpr int kHoldMs = 600;

    // Watches `bar` (and goes with it).
    explicit TabDragActivation(QTabBar* bar, int holdMs = kHoldMs);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // The drag is over tab `index` (-1 for none): the moment starts anew on another tab.
    void hover(int index);

    QTabBar* bar_;                // the parent: it outlives this filter
    const QObject* watched_;      // the same, for telling its events while it is destroyed
    int holdMs_;
    int pending_ = -1;  // the tab the drag rests on
    QBasicTimer timer_;
};

}  // namespace fw
