// The norm page (定额) without the grid: the norm rows of the current unit project or
// sub-item, the text of each cell by the column's data key and the reading of an edit
// (NormFields.h), the row commands, 设置数量, 刷新工程量 and the drag and drop of rows
// ("Lumo_dearray").
//
// Every handler re-reads the current item from the document, so an item deleted by another
// window is never touched; rows are deleted through the document, so its current norm row
// never stays on a deleted one. Every change marks the document modified. A move within the
// list keeps the rows' ids; copies, new rows and rows dropped from elsewhere take fresh ids
// from the document's counter.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/CalcFailure.h"
#include "model/RecordTransfer.h"
#include "project/NormFields.h"
#include "project/ProjectQuestions.h"
#include "project/XmListCells.h"
#include "project/XmListController.h"

namespace lumo {
class CVordDoc;
class de;
class xm;
}  // namespace lumo

namespace lumo::project {

inline constexpr int kNormGridId = 18;  // "DeGrid"
inline constexpr const char* kNewNormNumber = "预:?";
inline constexpr const char* kNewNormName = "名称:?";
inline constexpr const char* kNormDeleteAllQuestion = "请确认：真的删除全部记录吗？";
inline constexpr const char* kNormDropFailedMessage = "Drop MY_DEARRAY failed";
inline constexpr const char* kCountTooSmallMessage = "数量小于现有值！";
// 设置数量 pads the list up to this many rows at most: one typing slip must not add a million.
inline constexpr int kMaxNormCount = 9999;

// The number typed in 设置定额条数: a whole number from 0 to kMaxNormCount; none otherwise.
std::optional<int> parseNormCount(std::string_view text);

class NormRows {
public:
    NormRows(CVordDoc& doc, ProjectQuestions& questions);

    CVordDoc& document() const { return doc_; }
    // The current unit project or sub-item; null when there is none.
    xm* item() const;
    int rowCount() const;
    de* rowAt(int row) const;

    // The item's norm rows and sub-items are exclusive: told after every change of the rows
    // (the view turns its 子项目 tab on and off).
    std::function<void()> rowsChanged;

    // ---- cells
    // The terrain names of the pick list and the display, taken from the budget's terrain
    // rows; read again when the page opens.
    void reloadTerrainNames();
    const std::vector<std::string>& terrainNames() const { return terrain_; }
    std::string cellText(std::string_view key, int row) const;
    NormEditResult setCellText(std::string_view key, int row, std::string_view text);
    int checkState(std::string_view key, int row) const;  // 0 outside the check columns
    bool toggleCheck(std::string_view key, int row);
    std::vector<std::string> pickList(std::string_view key) const;
    // The non-fixed cells of a row left out of the sums: grey on pale cyan.
    std::optional<ItemCellColours> rowColours(int row) const;

    // ---- commands
    static bool isEnabled(ItemRowCommand command, int rowCount, int currentRow);
    bool isEnabled(ItemRowCommand command, int currentRow) const;
    ItemRowResult run(ItemRowCommand command, const ItemRowPosition& position);

    // A norm row was appended by a library pane: the cursor goes to it.
    ItemRowResult afterApplied();

    // 设置数量: new rows are appended up to `count`. A count not above the number of rows
    // says "数量小于现有值！" and changes nothing.
    ItemRowResult setCount(int count);

    // 刷新工程量: every row that carries a generation formula takes its quantity from the
    // line data; a row without one keeps its quantity. A changed quantity marks the budget
    // modified. Returns what could not be computed.
    CalcFailures refreshQuantities();

    // ---- drag and drop
    // Starts and ends a drag of rows `first` to `last` of this list; the container holds
    // copies with their ids (null when the range holds no row).
    std::unique_ptr<xm> beginDrag(int first, int last);
    void endDrag();
    bool isDragging() const { return dragLast_ >= 0; }
    // Rows dropped on row `row` (-2: below the last). A move within this list takes the
    // dragged rows out first and keeps their ids. A payload that cannot be read whole is
    // refused with a message and changes nothing.
    ItemRowResult drop(int row, std::string_view effect, const TransferData& data);

private:
    ItemRowResult insertNew(int index);
    void changed();

    CVordDoc& doc_;
    ProjectQuestions& questions_;
    std::vector<std::string> terrain_;
    int dragFirst_ = -1;
    int dragLast_ = -1;
};

}  // namespace lumo::project
