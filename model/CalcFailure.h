// What a calculation could not compute, for the budget window to list.
//
// The calculation never stops at a broken formula: it gives the field the value the rules
// give it (0, or the summed value) and goes on. Each such formula, and each total too large
// for its stored field, is noted here so that none goes unseen.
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
};

using CalcFailures = std::vector<CalcFailure>;

// Adds a failure to the list. Names and formulas come from the budget file, so each text is
// kept on one line with its control characters escaped (printableText).
inline void noteFailure(CalcFailures& list, CalcFailure::Kind kind, std::string_view owner, std::string_view field,
                        std::string_view formula, std::string_view message) {
    list.push_back({kind, printableText(owner), printableText(field), printableText(formula), printableText(message)});
}

}  // namespace lumo
