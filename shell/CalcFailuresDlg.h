// The list of what a calculation (计算) could not compute: each failed formula or total too
// large to store, with its kind, where it is (the project and items down to it), which field,
// the formula, what the calculation counted instead (处理: "按 0 计" ...) and why. Choosing
// a line selects its project or item in the tree, which shows
// it. The list stays open beside the budget window until closed; the next calculation
// fills it anew.
#pragma once

#include <QPointer>

#include <array>

#include "fw/DialogBase.h"
#include "model/CalcFailure.h"

class QLabel;
class QTreeWidget;

namespace lumo::shell {

class CChildFrame;

inline constexpr int IDD_CALC_FAILURES = 360;
inline constexpr int IDC_CALC_FAILURE_LIST = 3601;

class CalcFailuresDlg : public fw::DialogBase {
    Q_OBJECT
public:
    explicit CalcFailuresDlg(CChildFrame& frame);

    void setFailures(CalcFailures failures);
    const CalcFailures& failures() const { return failures_; }
    QTreeWidget* list() const { return list_; }

    // Selects the project or item of line `row` in the tree; false (with a message) when the
    // budget has no such project or item any more.
    bool choose(int row);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The columns fitted to the list's width, so that 处理 and 原因 show beside long
    // places and formulas (see failureColumnWidths).
    void fitColumns();
    static constexpr int kNarrowestCut = 60;
    std::array<int, 6> wanted_{};  // each column's width to show whole, measured for the failures

    QPointer<CChildFrame> frame_;
    CalcFailures failures_;
    QLabel* summary_;
    QTreeWidget* list_;
};

}  // namespace lumo::shell
