// Automatic budget generation (生成预算): the estimator picks a generation library and one of
// its unit projects; a worker computes each library norm's quantity from the budget's line data
// and the norms with a quantity are added to `target`'s norm rows.
#pragma once

class QWidget;

namespace lumo {
class CVordDoc;
class xm;
}

namespace lumo::project {

// Runs the choice dialog and, on OK, the progress dialog. Returns true when `target`'s norm
// rows changed (the caller reloads its page and marks the budget modified).
bool runBudgetGeneration(QWidget* parent, CVordDoc& doc, xm& target);

}  // namespace lumo::project
