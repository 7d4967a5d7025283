// What the fee result browser answers its grid, without the grid: the fee rows that the last
// calculation computed for the document's current unit project or sub-item, cell by cell by
// the column's data-column key. Nothing here changes a fee row: the rows are the calculation's
// output and are only shown.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumo {
class CVordDoc;
class qf;
}  // namespace lumo

namespace lumo::project {

class FeeResultCells {
public:
    explicit FeeResultCells(const CVordDoc& doc) : doc_(doc) {}

    // The computed fee rows of the current item; 0 without a current item.
    int rowCount() const;
    // Empty for a row outside the rows and for a key the browser does not know. The base,
    // rate and amount show nothing when they are 0.
    std::string cellText(std::string_view key, int row) const;
    // "合计项" and "年价差项": the row's flag; none for other keys or rows outside the rows.
    std::optional<int> checkState(std::string_view key, int row) const;

    // The current row after the rows were counted again: the first row when there was
    // none, the last when it lies past the end, none without rows.
    static int keptRow(int current, int count);

private:
    const qf* rowAt(int row) const;

    const CVordDoc& doc_;
};

}  // namespace lumo::project
