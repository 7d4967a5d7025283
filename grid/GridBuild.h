// Building a grid's columns and header from the budget's named grid settings: the steps
// every list form and page shares, written once.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lumo {
class GridSet;
}

namespace lumo::grid {

class CGridColumn;
class CGridHeader;
class GridControl;

// One column's caption as the settings give it, with the alignment of its own header.
struct HeaderCaption {
    std::string caption;
    int alignment = 0;
};

// Builds the header over the grid's columns from their captions. A "|" separates the
// levels, the upper first: "高度(m)|呼称高" puts the column under an upper section
// "高度(m)" (centred), and adjacent columns with the same upper text share it, at every
// level. A caption without "|" takes its column's section whole. The grid must have one
// column per caption, added with an empty caption; the header ends synchronised.
void BuildHeaderFromCaptions(CGridHeader& header, const std::vector<HeaderCaption>& captions);

// The editor of a column layout's kind: "" and "textbox" a plain text box, "listbox" a
// pick list, "list" a pick list that takes nothing else (read-only), "checkbox" a check
// box changed only by clicking (read-only), "check" a check box beside an editable text,
// "buttom" a text box with a "..." button; any other kind a plain text box. True for
// the kinds that show a pick list.
bool ApplyEditorKind(CGridColumn& column, std::string_view kind);

// The pick list of a column, chosen by its data-column key; empty for none.
using PickListFor = std::function<std::vector<std::string>(const std::string& key)>;

// Removes the grid's columns and builds them again from the settings: one column per
// layout with its width, alignment, visibility, read-only flag, editor and pick list;
// the header from the captions; then the header level height, the row height (both in
// pixels as the settings store them), flat or raised check boxes, the fixed and frozen
// counts, frozen sizing, check boxes, and in-place editing.
void BuildGridColumns(GridControl& grid, const lumo::GridSet& settings, const PickListFor& pickList = {});

}  // namespace lumo::grid
