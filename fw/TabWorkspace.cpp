#include "fw/TabWorkspace.h"

#include <algorithm>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QSplitter>
#include <QTabBar>
#include <QVBoxLayout>

#include "fw/CommandIds.h"
#include "fw/PendingInput.h"
#include "fw/TabDragActivation.h"

namespace fw {

namespace {

TabGroups::Split splitOf(int id) {
    return id == ID_TABGROUP_NEW_VERTICAL ? TabGroups::Split::SideBySide : TabGroups::Split::Stacked;
}

QMdiSubWindow* subWindow(TabGroups::Window window) {
    return static_cast<QMdiSubWindow*>(const_cast<void*>(window));
}

}  // namespace

TabWorkspace::TabWorkspace(QWidget* parent) : QWidget(parent), splitter_(new QSplitter(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter_);
    splitter_->setChildrenCollapsible(false);
    // The first group stays while there is no window, showing the empty background.
    areas_.append(makeArea());
    splitter_->addWidget(areas_.front());
    // A click into a window of another group makes that group the active one, even where
    // its area goes on thinking of the window as its active one.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { followFocus(now); });
}

TabWorkspace::~TabWorkspace() {
    // The windows still open go with the areas; nothing is left to follow. The focus moves
    // while the widgets below go, after this object has stopped being a workspace.
    disconnect(qApp, nullptr, this, nullptr);
    for (QMdiArea* area : areas_) {
        disconnect(area, nullptr, this, nullptr);
        for (QMdiSubWindow* sub : area->subWindowList()) disconnect(sub, nullptr, this, nullptr);
    }
}

const CommandTable& TabWorkspace::commands() {
    static const CommandTable table =
        handlers()
            .onRange(ID_TABGROUP_NEW_HORIZONTAL, ID_TABGROUP_NEW_VERTICAL, &TabWorkspace::onNewGroup)
            .onUpdateRange(ID_TABGROUP_NEW_HORIZONTAL, ID_TABGROUP_NEW_VERTICAL, &TabWorkspace::onUpdateNewGroup)
            .onRange(ID_TABGROUP_MOVE_PREVIOUS, ID_TABGROUP_MOVE_NEXT, &TabWorkspace::onMoveToGroup)
            .onUpdateRange(ID_TABGROUP_MOVE_PREVIOUS, ID_TABGROUP_MOVE_NEXT, &TabWorkspace::onUpdateMoveToGroup)
            .onRange(ID_WINDOW_NEXT, ID_WINDOW_PREV, &TabWorkspace::onCycleWindow)
            .onUpdateRange(ID_WINDOW_NEXT, ID_WINDOW_PREV, &TabWorkspace::onUpdateCycleWindow);
    return table;
}

void TabWorkspace::onCycleWindow(int id) {
    const QList<QMdiSubWindow*> all = subWindowList();
    const qsizetype count = all.size();
    if (count < 2) return;
    const qsizetype at = std::max<qsizetype>(all.indexOf(currentSubWindow()), 0);
    setActiveSubWindow(all[(at + (id == ID_WINDOW_NEXT ? 1 : count - 1)) % count]);
}

void TabWorkspace::onUpdateCycleWindow(CommandState& state) { state.enable(subWindowList().size() > 1); }

QMdiArea* TabWorkspace::makeArea() {
    auto* area = new QMdiArea;
    area->setViewMode(QMdiArea::TabbedView);
    area->setTabsClosable(true);
    area->setTabsMovable(true);
    area->setDocumentMode(true);
    // Every tab stays maximised, the one in front and those behind it. The area would
    // hand the maximised state on from the tab it showed to the one it shows next, and
    // leaves the next one at its normal size where the one before was not visible or
    // maximised: in a group without the focus, or with a window just moved in.
    area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    if (auto* tabs = area->findChild<QTabBar*>()) {
        // A drag held over a budget's tab brings that budget forward to take the drop.
        new TabDragActivation(tabs);
        tabs->installEventFilter(this);
        // A click on a tab makes its group the active one, also on the tab the group shows
        // already, for which the area reports nothing.
        connect(tabs, &QTabBar::tabBarClicked, this, [this, area](int index) {
            const QList<QMdiSubWindow*> windows = area->subWindowList();
            if (index >= 0 && index < windows.size()) setActiveSubWindow(windows[index]);
        });
    }
    connect(area, &QMdiArea::subWindowActivated, this, [this, area](QMdiSubWindow* sub) { areaActivated(area, sub); });
    return area;
}

bool TabWorkspace::eventFilter(QObject* watched, QEvent* event) {
    // A click on a tab brings another window forward. The tab bar takes no focus, so the input
    // a control of the window in front holds pending (a cell or property being edited) is
    // stored first, as before a command; a value its owner refuses keeps that window in front.
    if (event->type() == QEvent::MouseButtonPress && qobject_cast<QTabBar*>(watched) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && !commitFocusedInput())
        return true;
    return QWidget::eventFilter(watched, event);
}

QMdiArea* TabWorkspace::areaOf(QMdiSubWindow* window) const {
    const int group = model_.groupOf(window);
    return group >= 0 && group < areas_.size() ? areas_[group] : nullptr;
}

QMdiSubWindow* TabWorkspace::addSubWindow(QWidget* widget) {
    const int group = model_.activeGroup();
    QMdiArea* area = areas_[group >= 0 ? group : 0];
    rearranging_ = true;
    QMdiSubWindow* sub = area->addSubWindow(widget);
    rearranging_ = false;
    connect(sub, &QObject::destroyed, this, [this, sub] { windowGone(sub); });
    model_.add(sub);
    return sub;
}

QMdiSubWindow* TabWorkspace::currentSubWindow() const { return subWindow(model_.activeWindow()); }

void TabWorkspace::setActiveSubWindow(QMdiSubWindow* window) {
    QMdiArea* area = areaOf(window);
    if (!area) return;
    model_.activate(window);
    area->setActiveSubWindow(window);
    // An area does nothing for the window it already holds as its active one, though the
    // keyboard may be in another group.
    if (QWidget* inside = window->widget(); inside && !window->isAncestorOf(QApplication::focusWidget()))
        inside->setFocus(Qt::OtherFocusReason);
    announceActive();
}

QList<QMdiSubWindow*> TabWorkspace::subWindowList() const {
    QList<QMdiSubWindow*> all;
    for (QMdiArea* area : areas_) all += area->subWindowList(QMdiArea::CreationOrder);
    return all;
}

void TabWorkspace::areaActivated(QMdiArea* area, QMdiSubWindow* window) {
    // An area also reports that it has no active window when the focus goes to another
    // group; the active window is then the other group's.
    if (rearranging_ || !window || !areas_.contains(area)) return;
    model_.activate(window);
    announceActive();
}

void TabWorkspace::followFocus(QWidget* now) {
    if (rearranging_) return;
    for (QWidget* w = now; w && w != this; w = w->parentWidget()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w); sub && model_.groupOf(sub) >= 0) {
            model_.activate(sub);
            announceActive();
            return;
        }
    }
}

void TabWorkspace::windowGone(QMdiSubWindow* window) {
    const int group = model_.groupOf(window);
    if (group < 0) return;
    const std::size_t before = model_.groupCount();
    model_.remove(window);
    if (model_.groupCount() < before && areas_.size() > 1) {
        // The window is still on its way out of the area: the area goes once it is done.
        QMdiArea* empty = areas_.takeAt(group);
        empty->hide();
        empty->deleteLater();
    }
    if (model_.split() == TabGroups::Split::None) splitter_->setOrientation(Qt::Horizontal);
    announceActive();
}

void TabWorkspace::announceActive() {
    QMdiSubWindow* now = currentSubWindow();
    if (now == announced_) return;
    announced_ = now;
    emit subWindowActivated(now);
}

void TabWorkspace::moveWindow(QMdiSubWindow* window, QMdiArea* from, QMdiArea* to) {
    rearranging_ = true;
    from->removeSubWindow(window);
    to->addSubWindow(window);
    // The window comes with its maximised state but at the size of the group it left, and
    // maximising lays it out only when the state changes.
    window->showNormal();
    window->showMaximized();
    rearranging_ = false;
    to->setActiveSubWindow(window);
    if (QWidget* inside = window->widget()) inside->setFocus(Qt::OtherFocusReason);
}

void TabWorkspace::evenSizes() {
    const int total = splitter_->orientation() == Qt::Horizontal ? splitter_->width() : splitter_->height();
    splitter_->setSizes(QList<int>(areas_.size(), std::max(1, total / int(areas_.size()))));
}

void TabWorkspace::onNewGroup(int id) {
    const int from = model_.activeGroup();
    QMdiSubWindow* window = currentSubWindow();
    if (!window || !model_.splitActive(splitOf(id))) return;
    QMdiArea* area = makeArea();
    areas_.insert(from + 1, area);
    splitter_->setOrientation(splitOf(id) == TabGroups::Split::SideBySide ? Qt::Horizontal : Qt::Vertical);
    splitter_->insertWidget(from + 1, area);
    moveWindow(window, areas_[from], area);
    evenSizes();
    announceActive();
}

void TabWorkspace::onUpdateNewGroup(CommandState& state) { state.enable(model_.canSplit(splitOf(state.id()))); }

void TabWorkspace::onMoveToGroup(int id) {
    const int from = model_.activeGroup();
    QMdiSubWindow* window = currentSubWindow();
    const bool previous = id == ID_TABGROUP_MOVE_PREVIOUS;
    if (!window || !(previous ? model_.moveToPrevious() : model_.moveToNext())) return;
    QMdiArea* source = areas_[from];
    moveWindow(window, source, areas_[previous ? from - 1 : from + 1]);
    if (source->subWindowList().isEmpty()) {
        areas_.removeOne(source);
        delete source;
        if (model_.split() == TabGroups::Split::None) splitter_->setOrientation(Qt::Horizontal);
        evenSizes();
    }
    announceActive();
}

void TabWorkspace::onUpdateMoveToGroup(CommandState& state) {
    state.enable(state.id() == ID_TABGROUP_MOVE_PREVIOUS ? model_.canMoveToPrevious() : model_.canMoveToNext());
}

}  // namespace fw
