// The fee schedule view's decisions, without a window: the header of the document's current
// fee schedule (name, remarks, the four adjustment percentages), its fee rows in grid 15
// ("QfbGrid") by the data-column key of each column, the row commands (through the line
// forms' row engine), the drag and drop of fee rows and the formula of a row.
//
// Rules of the rows:
//   - Rates ("安装费率", "土石费率") are stored as they are shown, "%.3f": 1.23456 is stored
//     and shown as 1.235; 0 shows as an empty cell.
//   - At most one row of a schedule is the total item (合计项). Ticking it clears every other
//     row's mark; the total item's category mark (归类标记) is 1, whatever is typed there.
//   - A category mark shows as the key of [归类标记] whose value is the mark; a typed name the
//     list lacks changes nothing.
// Every change marks the document modified, the header fields and the deletion of rows
// included (the estimator must not lose them by closing without a question).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "line/RecordTable.h"
#include "model/FeeRecords.h"

namespace lumo::project {

inline constexpr int kFeeGridId = 15;  // "QfbGrid"
inline constexpr const char* kFeeDragGroup = "QfbGrid";
inline constexpr const char* kDropFeeRowsFailedMessage = "Drop MY_QFBARRAY failed";

// The header fields of a schedule, as the view's edit boxes show them.
enum class FeeHeaderField { Name, Remarks, Labour, Material, Machinery, RegionalLabour };

// Where rows dropped on the grid went.
struct FeeDropResult {
    bool changed = false;
    int first = -1;  // the first and the last inserted row; -1 when none
    int last = -1;
};

class FeeScheduleTable : public line::RecordTable<qf> {
public:
    explicit FeeScheduleTable(CVordDoc& document) : RecordTable(document) {}

    // The schedule shown: the document's current fee schedule, looked up on every call.
    qfb* schedule() const;

    // ---- header
    std::string headerText(FeeHeaderField field) const;
    // Stores an edit box's text; false when nothing changed (or no schedule). A percentage is
    // read as a number rounded to three decimals (an empty box is 0); while the box holds no
    // number (a half-typed "-" or a slip) the stored value stays, as the box is read on every
    // keystroke.
    bool setHeaderText(FeeHeaderField field, std::string_view text);

    // ---- cells
    std::string cellText(std::string_view key, int row) const override;
    line::EditOutcome setCellText(std::string_view key, int row, std::string_view text) override;
    int checkState(std::string_view key, int row) const override;
    bool toggleCheck(std::string_view key, int row) override;
    std::vector<std::string> pickList(std::string_view key) const override;

    // The formula of a row ("公式" column only); null elsewhere.
    const std::string* formulaOf(std::string_view key, int row) const;
    // Stores the formula the editor gave; false when nothing changed.
    bool setFormula(int row, std::string_view formula);

    // ---- drag and drop
    // A schedule holding copies of rows first..last, in order; null when the range is not
    // inside the rows.
    std::unique_ptr<qfb> dragPayload(int first, int last) const;
    // Rows dropped on row `row` (-2: after the last row). With a move, `ownFirst`..`ownLast`
    // are the rows this grid dragged (which leave their place first); -1 when the rows came
    // from elsewhere, which makes the move a copy.
    FeeDropResult drop(int row, bool move, const qfb& payload, int ownFirst, int ownLast);

protected:
    ObjArray<qf>* records() const override;
};

}  // namespace lumo::project
