// 生成预算: the norm rows of a budget-generation library's unit project get their quantities
// from the budget's line data, and the rows with a quantity are added to a unit project of
// the budget.
//
// The work is split so that it can run off the user-interface thread: GenerateNorms reads a
// private snapshot of the line data and the library rows and builds the new rows privately;
// ApplyGeneratedNorms, on the thread that owns the budget, gives them ids and appends them.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "model/CalcFailure.h"
#include "model/NormQuantity.h"
#include "model/Record.h"

namespace lumo {

class CVordDoc;
class GcInfo;
class GtList;
class Tsf;
class Ysl;
class de;
class xm;

// The name of the separator row that 生成预算 puts before the rows it adds to a unit project
// that already had rows.
inline constexpr const char* kGeneratedNormsSeparator = "  以下是系统自动套用的定额";

// A copy of the line data the quantities are computed from, so that a worker never reads or
// writes the budget itself (the computation recomputes the towers' weights and totals).
class LineSnapshot {
public:
    explicit LineSnapshot(const CVordDoc& doc);
    ~LineSnapshot();
    LineSnapshot(const LineSnapshot&) = delete;
    LineSnapshot& operator=(const LineSnapshot&) = delete;

    LineData data();

private:
    std::unique_ptr<GcInfo> info_;
    ObjArray<Ysl> transport_;
    ObjArray<Tsf> earthwork_;
    std::unique_ptr<GtList> towers_;
};

struct GeneratedNorms {
    std::vector<std::unique_ptr<de>> rows;  // copies of the library rows with a quantity; ids not yet given
    CalcFailures failures;                  // formulas and conditions that could not be computed
    int done = 0;                           // library rows looked at
    bool cancelled = false;                 // stopped by the cancel flag before the last row
};

// Computes the quantity of each norm row of `libraryItem` (its own rows, not its sub-items')
// from `line`, in a copy of the row, and keeps the copies whose quantity is not 0, their
// formula the quantity ("%.3f"). A formula that fails gives 0, so its row is never added;
// it is listed with the failures. `cancel`, when given, is read after each row; `progress`
// is told the number of rows done after each row. The library rows are only read.
GeneratedNorms GenerateNorms(const xm& libraryItem, const LineData& line, const std::atomic<bool>* cancel = nullptr,
                             const std::function<void(int done)>& progress = {});

enum class GenerationMode {
    Append,      // 追加生成: after the rows the item has
    Regenerate,  // 重新生成: the rows an earlier generation added go first
};

// Whether a norm row was added by 生成预算: the separator, or a row that carries a
// generation formula (rows applied by hand from a norm library carry none).
bool IsGeneratedNorm(const de& row);
// The number of such rows in the item.
int CountGeneratedNorms(const xm& item);

struct GenerationResult {
    int removed = 0;   // rows of an earlier generation taken out (Regenerate)
    int appended = 0;  // rows added, the separator included
};

// Appends `rows` to `target`'s norm rows with fresh ids from the document's counter, after a
// separator row when the item has rows by then. Regenerate first deletes the rows an earlier
// generation added (through the document, so no current pointer is left on them). Marks the
// document modified when anything changed.
GenerationResult ApplyGeneratedNorms(CVordDoc& doc, xm& target, std::vector<std::unique_ptr<de>> rows,
                                     GenerationMode mode);

// Both steps at once, on the document's own line data (the sample budget's tool): appends
// to `target` and returns what failed.
CalcFailures GenerateNormRows(CVordDoc& doc, xm& libraryItem, xm& target);

}  // namespace lumo
