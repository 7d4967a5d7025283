// What the formula editor offers, without the dialog: the tab caption of each mode, the tree
// of the budget's projects and items with the variables each one publishes, and the
// variables of a fee formula. The dialog shows these lists and inserts a picked name at the
// caret; it never checks the formula (the caller evaluates it with its own evaluator).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumo {
class CVordDoc;
class Record;
class qfb;
}  // namespace lumo

namespace lumo::project {

// The callers of the editor, which decide the lists it shows.
enum FormulaMode : int {
    FORMULA_PROJECT = 0,  // a project's or item's formula: the tree and the project variables
    FORMULA_FEE = 1,      // a fee row's formula: the unit-project variables and the scheme's fees
    FORMULA_NORM = 2,     // a norm row's quantity: numbers and operators only, an empty list
};

// The single tab of a mode; empty for an unknown mode (no tab, nothing shown).
std::string formulaTabCaption(int mode);

struct FormulaVariable {
    std::string name;     // what a double click inserts; empty inserts nothing
    std::string meaning;
};

// One project or item of the budget, with the items below it.
struct FormulaTreeNode {
    std::string caption;
    std::string name;              // the name its results are published under
    const Record* record = nullptr;  // the zxm or xm
    std::vector<FormulaTreeNode> children;
};

// "一、× [∑]name": the sequence number with "、" when there is one, "× " when the record is not
// counted, "[∑]" when it has a formula, then the name.
std::string formulaNodeCaption(const std::string& xh, bool notCounted, const std::string& formula,
                               const std::string& name);

// The budget's projects in order, each with its unit projects and their sub-items to any
// depth (built without recursion, so a deep file cannot exhaust the stack).
std::vector<FormulaTreeNode> buildFormulaTree(const CVordDoc& doc);

// The variables of a project or item named `name`: the name itself (no meaning), then
// "name.suffix" for each result the calculation publishes.
std::vector<FormulaVariable> projectVariables(const std::string& name);

// The variables of a fee formula: the unit-project variables, then, with a scheme, a
// separator row ("", "-------") and the code of every fee of the scheme but `skipFee`, the
// row being edited, which cannot refer to itself.
std::vector<FormulaVariable> feeVariables(const qfb* scheme, int skipFee);

// The text a key of the editor inserts ("*" for the key "×"); empty for another id.
std::string_view formulaKeyText(int controlId);
// The ids of the keys, in the order they are laid out.
const std::vector<int>& formulaKeyIds();

// The formula as the caller receives it: without the blanks at either end.
std::string finishFormula(std::string_view text);

}  // namespace lumo::project
