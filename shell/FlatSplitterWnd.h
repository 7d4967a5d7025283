// The splitter of the budget window: the main one of one row and two columns (tree and
// content) and the nested one of two rows (an upper and a lower view). Its bars are flat, in
// fixed greys. One column (or, in rows mode, one row) can be hidden and shown again without
// destroying the view in it; a request for a column or row it does not have, or to hide the
// last one that shows, is refused.
#pragma once

#include "fw/PaneSplitter.h"

namespace lumo::shell {

class FlatSplitterWnd : public fw::PaneSplitter {
    Q_OBJECT
public:
    // `columns`: the panes stand side by side (1 row, 2 columns), else one above the other
    // (2 rows, 1 column).
    explicit FlatSplitterWnd(bool columns, QWidget* parent = nullptr);

    bool isColumnMode() const { return columns_; }

    // Creates the two views, each with the ideal size 100 x 100 and the context (without one,
    // each view gets the document of the active pane and its initial update at once). An
    // empty factory leaves its pane empty. False when a view could not be made.
    bool CreateTwoPane(const fw::ViewFactory& first, const fw::ViewFactory& second,
                       const fw::ViewContext* context = nullptr);

    // Hides pane `index` (a column in column mode, a row in rows mode) when none is hidden,
    // shows it again when it is the hidden one, else does nothing.
    void TogglePane(int index);
    bool IsHidden(int index) const;
    // The hidden column or row, -1 when none is.
    int hiddenIndex() const { return hidden_; }

    // False, with nothing changed, for an index the splitter does not have, for a second
    // hidden pane, or for the last visible one.
    bool HideColumn(int index);
    void ShowColumn();
    bool HideRow(int index);
    void ShowRow();

private:
    bool columns_;
    int hidden_ = -1;
};

}  // namespace lumo::shell
