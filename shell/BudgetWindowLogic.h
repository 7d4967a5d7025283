// What the budget window decides without pixels: the tree column toggle, the look of the
// lower-pane commands, and the list of formulas a calculation could not compute with the
// record each one belongs to.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/CalcFailure.h"

namespace lumo {
class CVordDoc;
class Record;
class xm;
}  // namespace lumo

namespace lumo::shell {

// 显示/隐藏目录: a tree column that is shown gets the width 0 and its width is remembered; a
// column of width 0 (hidden by the command or dragged shut) gets the remembered width back.
class TreeColumnToggle {
public:
    explicit TreeColumnToggle(int initialWidth) : remembered_(initialWidth) {}
    // The width the column takes, given the one it has.
    int toggle(int currentWidth) {
        if (currentWidth != 0) {
            remembered_ = currentWidth;
            return 0;
        }
        return remembered_;
    }
    int remembered() const { return remembered_; }

private:
    int remembered_;
};

// An item without sub-items (the only kind whose fees and materials are shown below it).
bool hasNoSubItems(const xm& item);

// What the nested splitter holds, as far as the lower-pane commands care.
struct LowerPaneState {
    bool currentItemWithoutSubItems = false;  // the document's current unit project has no sub-items
    bool nestedSplitter = false;              // the nested splitter stands in the content column
    bool lowerShown = false;                  // its lower row is shown
    bool lowerIsMaterial = false;             // the lower row holds the material-table view
    bool lowerIsFee = false;                  // the lower row holds the fee browser
    bool normEditorShown = false;             // pane 112 is shown
};

struct CommandLook {
    bool enabled = false;
    bool checked = false;
};

// 同屏显示[装材]窗口 (32846), 同屏显示[取费计算]窗口 (32849) and 定额编辑器 (32875): enabled only
// for an item without sub-items in the nested splitter, otherwise disabled and unchecked
// (and the norm editor pane is closed); checked while the lower row shows the material
// table, the fees, or while the norm editor is shown.
CommandLook sameScreenMaterialLook(const LowerPaneState& state);
CommandLook sameScreenFeeLook(const LowerPaneState& state);
CommandLook normEditorLook(const LowerPaneState& state);

// ---- the failures of a calculation ----

// The kind as the list shows it: 工程, 项目, 取费, 定额.
std::string failureKindText(CalcFailure::Kind kind);

// The line above the list: how many failed and what was counted instead; when every failure
// was counted alike it says so ("有 2 处公式或合计未能计算，均按 0 计。"), else it points to
// the list's column 处理.
std::string failureSummary(const CalcFailures& failures);

// The widths of the list's first five columns (类别, 位置, 项, 公式, 处理) in `room` pixels,
// from what each of the six needs to show whole: 类别, 项 and 处理 show whole, and 原因 (the
// last, which takes what is left) keeps up to half the room; 位置 and 公式 share the rest, the
// shorter whole where it fits, neither narrower than `narrowest` (the cut one is elided, its
// tip holds it whole).
std::array<int, 5> failureColumnWidths(const std::array<int, 6>& wanted, int room, int narrowest);

// The project or item a failure belongs to, found by its owner path ("工程 / 单位工程 /
// 子目", trimmed names); null when the path names nothing in the document (a norm row's
// failure, or a record renamed or deleted since). With equal names the first one in document
// order is taken.
Record* findFailureOwner(const CVordDoc& doc, const CalcFailure& failure);

}  // namespace lumo::shell
