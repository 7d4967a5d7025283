// A splitter whose panes are addressed by row and column. Each pane holds a view or a
// nested splitter; views are created in and deleted from a pane, and a whole row or
// column can be hidden and shown again with its panes and their state intact.
//
// Sizes follow one rule: every row and column has an ideal size, and on recalcLayout()
// all but the last visible one get their ideal size while the last takes the rest (and
// every later growth of the splitter). Dragging a bar makes the new sizes the ideal ones.
#pragma once

#include <QPointer>
#include <QSize>
#include <QWidget>

#include <vector>

#include "fw/ViewBase.h"

class QSplitter;

namespace fw {

class DocumentWindow;

class PaneSplitter : public QWidget {
    Q_OBJECT
public:
    PaneSplitter(int rows, int columns, QWidget* parent = nullptr);

    int rowCount() const { return rows_; }
    int columnCount() const { return columns_; }

    // What stands in a pane (a view or a nested splitter), nullptr for an empty pane.
    QWidget* pane(int row, int column) const;
    // The pane's view, nullptr when the pane is empty or holds a splitter.
    ViewBase* viewAt(int row, int column) const;
    // Finds the pane of a widget that stands directly in one; false when it does not.
    bool paneOf(const QWidget* widget, int* row, int* column) const;

    // Creates a view of the factory's class in an empty pane and makes `ideal` the ideal
    // width of its column and height of its row. With a context the view gets the
    // context's document and the caller sends its initial update; without one it gets
    // the document of the active pane (or of the window) and its initial update at once.
    // Returns nullptr when the pane is not empty or the view could not be made.
    ViewBase* createView(int row, int column, const ViewFactory& factory, QSize ideal,
                         const ViewContext* context = nullptr);
    // Takes what stands in the pane out and deletes it once control is back in the event
    // loop, so that a view may be replaced while its own handler runs (a view finds its
    // pane with ViewBase::paneSplitter). Views inside stop taking commands and updates at
    // once, but keep their document until they are deleted. When the active view was in
    // the pane, the next pane's view becomes active.
    void deleteView(int row, int column);
    // Puts a widget (a nested splitter) into an empty pane; the pane owns it.
    bool setPane(int row, int column, QWidget* widget);

    // Hides a column or row (its panes stay as they are) and shows it again. The last
    // visible column or row is never hidden (the window would go blank while its hidden
    // view still took commands): hiding it returns false and changes nothing.
    bool hideColumn(int column);
    void showColumn(int column);
    bool hideRow(int row);
    void showRow(int row);
    bool isColumnHidden(int column) const;
    bool isRowHidden(int row) const;

    // Current sizes in pixels (0 for a hidden or collapsed one).
    int columnWidth(int column) const;
    int rowHeight(int row) const;
    // The ideal and minimum size; takes effect at the next recalcLayout().
    void setColumnInfo(int column, int ideal, int minimum = 0);
    void setRowInfo(int row, int ideal, int minimum = 0);
    void recalcLayout();

    // The active pane: where the budget window's active view stands, if in this splitter.
    bool activePane(int* row, int* column) const;
    // Makes the pane's view the active view of the budget window and gives it the focus.
    void setActivePane(int row, int column);

    // The budget window around the splitter, nullptr when there is none.
    DocumentWindow* documentWindow() const;

private:
    struct Pane {
        QWidget* holder = nullptr;
        QPointer<QWidget> content;
    };
    bool valid(int row, int column) const { return row >= 0 && row < rows_ && column >= 0 && column < columns_; }
    Pane& at(int row, int column) { return panes_[row * columns_ + column]; }
    const Pane& at(int row, int column) const { return panes_[row * columns_ + column]; }
    void putInPane(int row, int column, QWidget* widget);
    void activateNextPane(int row, int column);
    void rowMoved(int row);

    int rows_;
    int columns_;
    QSplitter* outer_;
    std::vector<QSplitter*> rowSplitters_;
    std::vector<Pane> panes_;
    std::vector<int> columnIdeal_, columnMin_, rowIdeal_, rowMin_;
    std::vector<bool> columnHidden_, rowHidden_;
};

}  // namespace fw
