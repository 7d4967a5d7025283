// What a calculation could not compute, for the budget window to list.
//
// The calculation never stops at a broken formula: it gives the field the value the rules
// give it (0, or the summed value) and goes on. Each such formula, and each total too large
// for its stored field, is noted here with what was counted instead, so that none goes
// unseen and none is mistaken for a value the calculation left as it was.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/Text.h"

namespace lumo {

struct CalcFailure {
    enum class Kind {
        Project,  // a formula or total of an extended unit project
        Item,     // a formula or total of a unit project or sub-item
        Fee,      // a fee formula of an item's fee schedule
        NormRow,  // a quantity formula or condition of a norm row
    };

    Kind kind = Kind::Item;
    std::string owner;    // the project and items down to the one concerned, "工程 / 单位工程 / 子目";
                          // for a norm row its number and name
    std::string field;    // which formula or total: "合计", "建筑", "计算公式", the fee's name...
    std::string formula;  // the formula as written; empty for a total that does not fit
    std::string message;  // why: the evaluator's message, or the total that does not fit
    std::string outcome;  // what the calculation counted instead: "按 0 计", "按所含各项之和计"...
};

// What the calculation counts in place of a value it could not compute, as the failure list
// says it.
namespace calc_outcome {
// The item's amount, the project's field or the norm row's quantity is 0.
inline constexpr const char* kZero = "按 0 计";
// A project's field keeps the sum of its items (a formula waiting for a name nothing defines).
inline constexpr const char* kSumOfItems = "按所含各项之和计";
// The item's amounts are not added into the project or item above it (the sum would not fit).
inline constexpr const char* kLeftOut = "未计入上级合计";
// A norm row's condition that cannot be computed does not hold.
inline constexpr const char* kConditionFalse = "按条件不成立计";
}  // namespace calc_outcome

using CalcFailures = std::vector<CalcFailure>;

// Adds a failure to the list. Names and formulas come from the budget file, so each text is
// kept on one line with its control characters escaped (printableText).
inline void noteFailure(CalcFailures& list, CalcFailure::Kind kind, std::string_view owner, std::string_view field,
                        std::string_view formula, std::string_view message, std::string_view outcome) {
    list.push_back({kind, printableText(owner), printableText(field), printableText(formula), printableText(message),
                    std::string(outcome)});
}

}  // namespace lumo
