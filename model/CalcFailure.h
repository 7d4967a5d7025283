// What a calculation could not compute, for the budget window to list.
//
// The calculation never stops at a broken formula: it gives the field the value the rules
// give it (0, or the summed value) and goes on. Each such formula, and each total too large
// for its stored field, is noted here so that none goes unseen.
#pragma once

#include <string>
#include <vector>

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

}  // namespace lumo
