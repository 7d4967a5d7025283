/*
 * Lays out a grid as one vertical splitter holding a horizontal splitter per row, with a fixed
 * holder widget in every cell that the pane's content is put into and taken out of. Ideal sizes
 * and hidden flags are the shared state: a dragged bar writes the ideals, hiding sets the flags,
 * and recalcLayout() turns both into real sizes. Code that changes an ideal size must therefore
 * call recalcLayout() before it shows. The active view belongs to the surrounding document window,
 * found by walking up the parents, so activation does nothing while the splitter stands outside
 * one.
 */
#include "fw/PaneSplitter.h"

#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>
#include <cassert>

#include "fw/DocumentBase.h"
#include "fw/DocumentWindow.h"

namespace fw {

// rows_ and columns_ are declared before the vectors, so they are already raised to at least 1
// when the vectors are sized from them. recalcLayout() needs that one row for
// rowSplitters_.front().
PaneSplitter::PaneSplitter(int rows, int columns, QWidget* parent)
    : QWidget(parent),
      rows_(std::max(1, rows)),
      columns_(std::max(1, columns)),
      outer_(new QSplitter(Qt::Vertical, this)),
      panes_(std::size_t(rows_) * columns_),
      columnIdeal_(columns_, 100),
      columnMin_(columns_, 0),
      rowIdeal_(rows_, 100),
      rowMin_(rows_, 0),
      columnHidden_(columns_, false),
      rowHidden_(rows_, false) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(outer_);
    outer_->setChildrenCollapsible(true);
    for (int r = 0; r < rows_; ++r) {
        auto* row = new QSplitter(Qt::Horizontal, outer_);
        row->setChildrenCollapsible(true);
        rowSplitters_.push_back(row);
        outer_->addWidget(row);
        outer_->setStretchFactor(r, r == rows_ - 1 ? 1 : 0);
        for (int c = 0; c < columns_; ++c) {
            // The holder stays in the row for good, so a splitter index is always the column
            // number, even while the pane is empty.
            auto* holder = new QWidget(row);
            auto* hl = new QVBoxLayout(holder);
            hl->setContentsMargins(0, 0, 0, 0);
            row->addWidget(holder);
            row->setStretchFactor(c, c == columns_ - 1 ? 1 : 0);
            at(r, c).holder = holder;
        }
        connect(row, &QSplitter::splitterMoved, this, [this, r] { rowMoved(r); });
    }
    connect(outer_, &QSplitter::splitterMoved, this, [this] {
        const QList<int> sizes = outer_->sizes();
        // A hidden row reports size 0; skipping it keeps the height it is to come back with.
        for (int r = 0; r < rows_; ++r)
            if (!rowHidden_[r]) rowIdeal_[r] = sizes[r];
    });
}

QWidget* PaneSplitter::pane(int row, int column) const { return valid(row, column) ? at(row, column).content.data() : nullptr; }

ViewBase* PaneSplitter::viewAt(int row, int column) const { return qobject_cast<ViewBase*>(pane(row, column)); }

// Only direct content matches: a view inside a nested splitter is not found here. The outputs are
// written only on success, and either may be null.
bool PaneSplitter::paneOf(const QWidget* widget, int* row, int* column) const {
    if (!widget) return false;
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < columns_; ++c)
            if (at(r, c).content == widget) {
                if (row) *row = r;
                if (column) *column = c;
                return true;
            }
    return false;
}

DocumentWindow* PaneSplitter::documentWindow() const {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* window = qobject_cast<DocumentWindow*>(w)) return window;
    return nullptr;
}

void PaneSplitter::putInPane(int row, int column, QWidget* widget) {
    Pane& p = at(row, column);
    widget->setParent(p.holder);
    p.holder->layout()->addWidget(widget);
    p.content = widget;
    // setParent() hides a widget, so it has to be shown again.
    widget->show();
}

ViewBase* PaneSplitter::createView(int row, int column, const ViewFactory& factory, QSize ideal,
                                   const ViewContext* context) {
    if (!valid(row, column) || pane(row, column)) return nullptr;
    DocumentWindow* window = documentWindow();
    DocumentBase* document = nullptr;
    if (context) {
        document = context->document;
    } else if (window) {
        ViewBase* active = window->activeView();
        // The active view's document wins over the window's, and with neither a view nor a window
        // the new view gets a null document.
        document = active && active->document() ? active->document() : window->document();
    }
    ViewBase* view = factory.create();
    if (!view) return nullptr;
    view->setDocument(document);
    putInPane(row, column, view);
    // The latest view decides for its whole column and row: views made at widths 200 and then 150
    // in one column leave 150. An invalid QSize (-1, -1) counts as 0 by 0.
    columnIdeal_[column] = std::max(0, ideal.width());
    rowIdeal_[row] = std::max(0, ideal.height());
    if (!context) view->onInitialUpdate();
    return view;
}

bool PaneSplitter::setPane(int row, int column, QWidget* widget) {
    if (!valid(row, column) || pane(row, column) || !widget) return false;
    putInPane(row, column, widget);
    return true;
}

void PaneSplitter::activateNextPane(int row, int column) {
    const int count = rows_ * columns_;
    const int from = row * columns_ + column;
    DocumentWindow* window = documentWindow();
    if (!window) return;
    // Goes row by row and wraps round, leaving out the starting pane: in a 2 by 2 grid, from pane
    // (0, 1) it tries (1, 0), (1, 1) and (0, 0). Empty panes, nested splitters and detached views
    // are passed over.
    for (int step = 1; step < count; ++step) {
        const int i = (from + step) % count;
        if (auto* view = qobject_cast<ViewBase*>(panes_[i].content.data()); view && !view->isDetached()) {
            window->setActiveView(view, false);
            return;
        }
    }
    window->setActiveView(nullptr, false);
}

void PaneSplitter::deleteView(int row, int column) {
    QWidget* content = pane(row, column);
    if (!content) return;
    if (DocumentWindow* window = documentWindow()) {
        ViewBase* active = window->activeView();
        // The active view may also sit deeper, in a nested splitter that is being deleted.
        if (active && (active == content || content->isAncestorOf(active))) activateNextPane(row, column);
    }
    detachViews(content);
    // Cleared now rather than at the deferred deletion, so that createView() finds the pane empty
    // and can fill it straight away.
    at(row, column).content = nullptr;
    at(row, column).holder->layout()->removeWidget(content);
    // The content remains a child of the holder until it is deleted, so it must be hidden or it
    // would show beside its replacement.
    content->hide();
    content->deleteLater();
}

bool PaneSplitter::hideColumn(int column) {
    if (column < 0 || column >= columns_ || columnHidden_[column]) return false;
    // This column is known to be visible here, so a count of one means it is the last.
    if (std::count(columnHidden_.begin(), columnHidden_.end(), false) == 1) return false;
    int activeRow = -1, activeColumn = -1;
    const bool hadActive = activePane(&activeRow, &activeColumn) && activeColumn == column;
    columnHidden_[column] = true;
    for (int r = 0; r < rows_; ++r) at(r, column).holder->hide();
    if (hadActive) {
        // The pane in the next column of the same row, or the first when it was the last.
        for (int step = 1; step < columns_; ++step) {
            const int c = (column + step) % columns_;
            if (!columnHidden_[c] && viewAt(activeRow, c)) {
                setActivePane(activeRow, c);
                break;
            }
        }
    }
    recalcLayout();
    return true;
}

void PaneSplitter::showColumn(int column) {
    if (column < 0 || column >= columns_ || !columnHidden_[column]) return;
    columnHidden_[column] = false;
    for (int r = 0; r < rows_; ++r) at(r, column).holder->show();
    recalcLayout();
}

bool PaneSplitter::hideRow(int row) {
    if (row < 0 || row >= rows_ || rowHidden_[row]) return false;
    if (std::count(rowHidden_.begin(), rowHidden_.end(), false) == 1) return false;
    int activeRow = -1, activeColumn = -1;
    const bool hadActive = activePane(&activeRow, &activeColumn) && activeRow == row;
    rowHidden_[row] = true;
    // Hides the row's splitter, not its holders, so columns hidden on their own stay hidden when
    // the row is shown again.
    rowSplitters_[row]->hide();
    if (hadActive) {
        for (int step = 1; step < rows_; ++step) {
            const int r = (row + step) % rows_;
            if (!rowHidden_[r] && viewAt(r, activeColumn)) {
                setActivePane(r, activeColumn);
                break;
            }
        }
    }
    recalcLayout();
    return true;
}

void PaneSplitter::showRow(int row) {
    if (row < 0 || row >= rows_ || !rowHidden_[row]) return;
    rowHidden_[row] = false;
    rowSplitters_[row]->show();
    recalcLayout();
}

bool PaneSplitter::isColumnHidden(int column) const { return column >= 0 && column < columns_ && columnHidden_[column]; }

bool PaneSplitter::isRowHidden(int row) const { return row >= 0 && row < rows_ && rowHidden_[row]; }

int PaneSplitter::columnWidth(int column) const {
    if (column < 0 || column >= columns_ || columnHidden_[column]) return 0;
    // All rows share their column widths, so the first visible one answers for all.
    for (int r = 0; r < rows_; ++r)
        if (!rowHidden_[r]) return rowSplitters_[r]->sizes().value(column);
    return 0;
}

int PaneSplitter::rowHeight(int row) const {
    if (row < 0 || row >= rows_ || rowHidden_[row]) return 0;
    return outer_->sizes().value(row);
}

void PaneSplitter::setColumnInfo(int column, int ideal, int minimum) {
    if (column < 0 || column >= columns_) return;
    columnIdeal_[column] = std::max(0, ideal);
    columnMin_[column] = std::max(0, minimum);
    // The minimum reaches the holders at once, while the ideal width waits for recalcLayout().
    for (int r = 0; r < rows_; ++r) at(r, column).holder->setMinimumWidth(columnMin_[column]);
}

void PaneSplitter::setRowInfo(int row, int ideal, int minimum) {
    if (row < 0 || row >= rows_) return;
    rowIdeal_[row] = std::max(0, ideal);
    rowMin_[row] = std::max(0, minimum);
    rowSplitters_[row]->setMinimumHeight(rowMin_[row]);
}

namespace {
// All but the last visible entry get their ideal size, the last the rest of `total`.
QList<int> distribute(const std::vector<int>& ideal, const std::vector<bool>& hidden, int total, int handle) {
    QList<int> sizes(qsizetype(ideal.size()), 0);
    int last = -1;
    for (int i = 0; i < int(ideal.size()); ++i)
        if (!hidden[i]) last = i;
    int used = 0, visible = 0;
    for (int i = 0; i < int(ideal.size()); ++i) {
        if (hidden[i]) continue;
        ++visible;
        if (i != last) {
            sizes[i] = ideal[i];
            used += ideal[i];
        }
    }
    // With ideals 100, 150, 100, a total of 500 and handles of 5, the last gets 500 - 250 - 10 =
    // 240. With the third hidden, the second becomes the last and gets 500 - 100 - 5 = 395.
    if (last >= 0) sizes[last] = std::max(0, total - used - handle * (visible - 1));
    return sizes;
}
}  // namespace

void PaneSplitter::recalcLayout() {
    // The row may not have been laid out yet, so the larger width counts. The total matters
    // because QSplitter spreads any excess or shortage over all the sizes, which would spoil the
    // ideal ones.
    const int width = std::max(rowSplitters_.front()->width(), this->width());
    const QList<int> columns = distribute(columnIdeal_, columnHidden_, width, rowSplitters_.front()->handleWidth());
    // Hidden rows get the widths too, so they are in step when shown.
    for (QSplitter* row : rowSplitters_) row->setSizes(columns);
    outer_->setSizes(distribute(rowIdeal_, rowHidden_, std::max(outer_->height(), height()), outer_->handleWidth()));
}

void PaneSplitter::rowMoved(int row) {
    const QList<int> sizes = rowSplitters_[row]->sizes();
    // As with rows, a hidden column reports 0 and must keep its ideal width.
    for (int c = 0; c < columns_; ++c)
        if (!columnHidden_[c]) columnIdeal_[c] = sizes[c];
    // The columns are shared by all rows.
    for (int r = 0; r < rows_; ++r) {
        if (r == row) continue;
        // Blocked so that a row following the dragged one cannot report a move of its own and
        // start this again.
        QSignalBlocker block(rowSplitters_[r]);
        rowSplitters_[r]->setSizes(sizes);
    }
}

bool PaneSplitter::activePane(int* row, int* column) const {
    DocumentWindow* window = documentWindow();
    return window && paneOf(window->activeView(), row, column);
}

// Does nothing for a pane that is out of range, empty or filled by a nested splitter, since
// viewAt() gives nullptr for each.
void PaneSplitter::setActivePane(int row, int column) {
    DocumentWindow* window = documentWindow();
    ViewBase* view = viewAt(row, column);
    if (window && view) window->setActiveView(view, true);
}

}  // namespace fw
