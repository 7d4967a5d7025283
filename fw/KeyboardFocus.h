// The keyboard inside a budget window. The window is made of areas: its views (the tree,
// the content view, a lower view) and its open panes. Tab and Shift+Tab go round the
// controls of the area that holds the focus, as in a dialog, and never leave it; F6 and
// Shift+F6 go from area to area (DocumentWindow). An area that gets the focus itself (a
// click on a spot of a view where there is no control, F6, the view made active) hands it
// on to the control of the area that had it last, else to its first control, so the focus
// always rests on a control that shows it.
#pragma once

#include <Qt>

#include <vector>

class QWidget;

namespace fw {

// Whether Tab stops at the widget: it is shown (with room to show in, up to `area`, and
// placed where the widgets that hold it show it), enabled, takes the focus by Tab and
// passes it to no other widget.
bool isTabStop(const QWidget* widget, const QWidget* area = nullptr);

// The Tab stops inside `area`, in Tab order.
std::vector<QWidget*> tabStops(const QWidget* area);

// Moves the focus to the next (or previous) Tab stop inside `area`, from the last after
// the first round again. False when the area has no Tab stop (the focus stays).
bool moveFocusWithin(const QWidget* area, bool next);

// Gives the focus to the control of `area` that had it last, when it can still take it,
// else to the area's first Tab stop; a list or tree that takes it brings its current item
// into sight. False when there is none (the focus stays).
bool focusIntoArea(QWidget* area, Qt::FocusReason reason);

}  // namespace fw
