#include "fw/KeyboardFocus.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QWidget>

#include <algorithm>

namespace fw {

namespace {

// Shown and enabled, with room to show in: a column collapsed to nothing (the tree hidden
// by 显示/隐藏目录) hides its controls as surely as hiding them would. So does a place
// wholly outside the widget that holds it: a docking pane behind another in a tab group
// (套用定额 behind 套用装材) stays shown, moved off its window, with every control in it.
bool canShowFocus(const QWidget* widget, const QWidget* area) {
    if (!widget->isVisible() || !widget->isEnabled()) return false;
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w->width() <= 0 || w->height() <= 0) return false;
        if (w == area || w->isWindow()) break;
    }
    for (const QWidget* w = widget; !w->isWindow() && w->parentWidget(); w = w->parentWidget())
        if (!w->geometry().intersects(w->parentWidget()->rect())) return false;
    return true;
}

// The control that takes an area's focus shows where it is: a list or tree brings its
// current item into sight (a pane filled while it was closed has not scrolled to it).
void focusControl(QWidget* control, Qt::FocusReason reason) {
    control->setFocus(reason);
    if (auto* view = qobject_cast<QAbstractItemView*>(control); view && view->currentIndex().isValid())
        view->scrollTo(view->currentIndex());
}

}  // namespace

bool isTabStop(const QWidget* widget, const QWidget* area) {
    return widget && (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !widget->focusProxy() &&
           canShowFocus(widget, area);
}

std::vector<QWidget*> tabStops(const QWidget* area) {
    std::vector<QWidget*> stops;
    if (!area) return stops;
    // The focus chain runs through the whole window, in Tab order; the area's own widgets
    // are those inside it.
    for (QWidget* w = area->nextInFocusChain(); w && w != area; w = w->nextInFocusChain())
        if (area->isAncestorOf(w) && isTabStop(w, area)) stops.push_back(w);
    return stops;
}

bool moveFocusWithin(const QWidget* area, bool next) {
    const std::vector<QWidget*> stops = tabStops(area);
    if (stops.empty()) return false;
    // The stop that holds the focus, or holds the widget that does (a grid's cell editor).
    auto at = stops.end();
    for (QWidget* w = QApplication::focusWidget(); w && w != area && at == stops.end(); w = w->parentWidget())
        at = std::find(stops.begin(), stops.end(), w);
    const std::size_t count = stops.size();
    std::size_t index;
    if (at == stops.end())
        index = next ? 0 : count - 1;
    else
        index = (std::size_t(at - stops.begin()) + (next ? 1 : count - 1)) % count;
    stops[index]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool focusIntoArea(QWidget* area, Qt::FocusReason reason) {
    if (!area) return false;
    // The control that had the focus last; for a part of a control that the control gave
    // the focus to (a grid's cell editor) the control itself, which knows where it goes.
    QWidget* last = area->focusWidget();
    if (last && !area->isAncestorOf(last)) last = nullptr;
    while (last && last != area && last->focusPolicy() == Qt::NoFocus) last = last->parentWidget();
    if (last && last != area && canShowFocus(last, area)) {
        focusControl(last, reason);
        return true;
    }
    const std::vector<QWidget*> stops = tabStops(area);
    if (stops.empty()) return false;
    focusControl(stops.front(), reason);
    return true;
}

}  // namespace fw
