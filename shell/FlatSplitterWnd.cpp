/*
 * Puts two panes side by side or one above the other and lets one be hidden and shown again.
 * hidden_ is the state behind it: it is set only after the base splitter has agreed to hide the
 * pane, so a refusal leaves it at -1. The column methods do nothing in rows mode, and the row
 * methods nothing in column mode.
 */
#include "shell/FlatSplitterWnd.h"

namespace lumo::shell {

FlatSplitterWnd::FlatSplitterWnd(bool columns, QWidget* parent)
    : fw::PaneSplitter(columns ? 1 : 2, columns ? 2 : 1, parent), columns_(columns) {
    // Flat bars: a light grey face framed by one pixel of a darker grey.
    setStyleSheet(QStringLiteral("QSplitter::handle { background: #D4D0C8; border: 1px solid #C7C7C7; }"));
}

bool FlatSplitterWnd::CreateTwoPane(const fw::ViewFactory& first, const fw::ViewFactory& second,
                                    const fw::ViewContext* context) {
    const QSize ideal(100, 100);
    if (first.isValid() && !createView(0, 0, first, ideal, context)) return false;
    // The second pane is cell (0, 1) in column mode and (1, 0) in rows mode.
    if (second.isValid() && !createView(columns_ ? 0 : 1, columns_ ? 1 : 0, second, ideal, context)) return false;
    return true;
}

void FlatSplitterWnd::TogglePane(int index) {
    if (hidden_ == -1) {
        if (columns_) HideColumn(index);
        else HideRow(index);
    } else if (hidden_ == index) {
        if (columns_) ShowColumn();
        else ShowRow();
    }
}

bool FlatSplitterWnd::IsHidden(int index) const { return hidden_ != -1 && hidden_ == index; }

bool FlatSplitterWnd::HideColumn(int index) {
    // The base is asked last, after the mode and the one-hidden-pane rule have been checked.
    if (!columns_ || hidden_ != -1 || !hideColumn(index)) return false;
    hidden_ = index;
    return true;
}

void FlatSplitterWnd::ShowColumn() {
    if (!columns_ || hidden_ == -1) return;
    showColumn(hidden_);
    hidden_ = -1;
}

bool FlatSplitterWnd::HideRow(int index) {
    if (columns_ || hidden_ != -1 || !hideRow(index)) return false;
    hidden_ = index;
    return true;
}

void FlatSplitterWnd::ShowRow() {
    if (columns_ || hidden_ == -1) return;
    showRow(hidden_);
    hidden_ = -1;
}

}  // namespace lumo::shell
