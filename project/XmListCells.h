// What the item list answers its grid, without the grid: the text of each cell by the
// column's data-column key, the reading of an edit, the two check columns, the pick lists
// and the grey of an item that is not counted. Showing a cell never changes the item: a fee
// schedule or material table that is not found shows as nothing and stays stored as it was.
// Every accepted edit and check click marks the budget modified, and the caption and image
// of the item's tree node follow its number, name, formula, category and not-counted flag.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumo {
class GridSet;
}

namespace lumo::project {

class ItemNodes;
class XmListController;

// Colours in the grid settings' form: red | green << 8 | blue << 16.
constexpr int itemColourRgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

struct ItemCellColours {
    int text = 0;
    int background = itemColourRgb(255, 255, 255);
};

// The data-column key and the colours of each column of a grid's settings, in column order.
struct ColumnLayouts {
    std::vector<std::string> keys;
    std::vector<ItemCellColours> colours;
};
ColumnLayouts columnLayouts(const GridSet& settings);

class XmListCells {
public:
    XmListCells(XmListController& rows, ItemNodes& nodes);

    // Empty for a row outside the list and for a key the list does not know.
    std::string cellText(std::string_view key, int row) const;
    // Stores an edited text; false (nothing changed) for an unknown key, a row outside the
    // list, or a text that is not one of the column's choices.
    bool setCellText(std::string_view key, int row, std::string_view text);

    // "不计算" (left out of the sums) and "不打印" (not printed); 0 for other keys.
    int checkState(std::string_view key, int row) const;
    bool toggleCheck(std::string_view key, int row);

    // The choices of the columns edited from a list; empty for the other keys.
    std::vector<std::string> pickList(std::string_view key) const;

    // The non-fixed cells of an item left out of the sums: grey on pale cyan.
    std::optional<ItemCellColours> rowColours(int row) const;

    // The column whose editor button opens the formula editor.
    static bool isFormulaColumn(std::string_view key) { return key == "公式"; }

private:
    XmListController& rows_;
    ItemNodes& nodes_;
};

}  // namespace lumo::project
