/*
 * Derives the captions, variable lists and key texts of the formula editor from the budget's
 * records, without touching a widget. buildFormulaTree turns projects and nested items into plain
 * nodes, and a node's name is what projectVariables expands into variables. feeVariables does the
 * like for a fee scheme. Strings are copied into the results, but each node also keeps a pointer
 * to its record, so that pointer must not be used once the record is gone.
 */
#include "project/FormulaLists.h"

#include <utility>

#include "model/FeeRecords.h"
#include "model/ProjectRecords.h"
#include "model/SystemData.h"
#include "model/Text.h"
#include "model/VordDoc.h"
#include "project/ProjectIds.h"

namespace lumo::project {

std::string formulaTabCaption(int mode) {
    switch (mode) {
    case FORMULA_PROJECT:
        return "全局变量";
    case FORMULA_FEE:
        return "单位取费表可用变量";
    case FORMULA_NORM:
        return "可用变量";
    default:
        return {};
    }
}

// Only the presence of a formula is marked, not its text. A counted record without number or
// formula shows its bare name.
std::string formulaNodeCaption(const std::string& xh, bool notCounted, const std::string& formula,
                               const std::string& name) {
    std::string caption;
    if (!xh.empty()) caption = xh + "、";
    if (notCounted) caption += "× ";
    if (!formula.empty()) caption += "[∑]";
    return caption + name;
}

namespace {

FormulaTreeNode itemNode(const xm& item) {
    FormulaTreeNode node;
    node.caption = formulaNodeCaption(item.xh, item.bjs != 0, item.gs, item.mc);
    node.name = item.mc;
    node.record = &item;
    return node;
}

// Fills `target` with the nodes of `items`, then their children in turn; every vector is
// complete before a pointer into it is kept, so the pointers stay valid.
void addItems(const xms& items, std::vector<FormulaTreeNode>& target) {
    // Each entry pairs a source list with the vector its nodes go into. The order in which the
    // levels are handled therefore does not matter: siblings get their order from the index loop
    // below.
    std::vector<std::pair<const xms*, std::vector<FormulaTreeNode>*>> pending{{&items, &target}};
    while (!pending.empty()) {
        // Copied out of the entry, so both pointers survive the pop_back.
        auto [list, nodes] = pending.back();
        pending.pop_back();
        // Null entries are dropped first so that sources[i] and (*nodes)[i] belong together: [A,
        // null, B] gives A at 0 and B at 1. This also relies on the target vector being empty at
        // the start.
        std::vector<const xm*> sources;
        for (int i = 0; i < list->GetSize(); ++i)
            if (const xm* item = list->items.at(i)) sources.push_back(item);
        nodes->reserve(sources.size());
        for (const xm* item : sources) nodes->push_back(itemNode(*item));
        for (std::size_t i = 0; i < sources.size(); ++i)
            if (sources[i]->Axm.GetSize() > 0) pending.emplace_back(&sources[i]->Axm, &(*nodes)[i].children);
    }
}

}  // namespace

std::vector<FormulaTreeNode> buildFormulaTree(const CVordDoc& doc) {
    std::vector<FormulaTreeNode> tree;
    for (int i = 0; i < doc.ZXMArray.count(); ++i) {
        const zxm* project = doc.ZXMArray.at(i);
        if (!project) continue;
        FormulaTreeNode node;
        node.caption = formulaNodeCaption(project->xh, project->bjs != 0, project->gs, project->mc);
        node.name = project->mc;
        node.record = project;
        tree.push_back(std::move(node));
    }
    // The projects' vector is complete: the children can now be filled in place.
    int index = 0;
    // The index advances only for non-null projects, matching the skip in the first loop: with [P,
    // null, Q] the children of Q go to tree[1], although its position in the array is 2.
    for (int i = 0; i < doc.ZXMArray.count(); ++i)
        if (const zxm* project = doc.ZXMArray.at(i)) addItems(project->Axm, tree[std::size_t(index++)].children);
    return tree;
}

std::vector<FormulaVariable> projectVariables(const std::string& name) {
    std::vector<FormulaVariable> variables{{name, {}}};
    // Keys and meanings are parallel tables. A key beyond the end of the meanings is still
    // offered, with an empty meaning. For the name "A" and a key "k" the variable is "A.k".
    for (std::size_t k = 0; k < g_bl_ProjectKeys.size(); ++k)
        variables.push_back({name + "." + g_bl_ProjectKeys[k],
                             k < g_bl_ProjectValues.size() ? g_bl_ProjectValues[k] : std::string()});
    return variables;
}

// `skipFee` is a position in scheme->Aqf, not a row of the returned list, where the unit-project
// variables and the separator come first. A negative value leaves out no fee.
std::vector<FormulaVariable> feeVariables(const qfb* scheme, int skipFee) {
    std::vector<FormulaVariable> variables;
    for (std::size_t k = 0; k < g_bl_UnitProjectKeys.size(); ++k)
        variables.push_back({g_bl_UnitProjectKeys[k],
                             k < g_bl_UnitProjectValues.size() ? g_bl_UnitProjectValues[k] : std::string()});
    if (!scheme) return variables;
    variables.push_back({{}, "-------"});
    for (int i = 0; i < scheme->Aqf.count(); ++i) {
        const qf* fee = scheme->Aqf.at(i);
        if (!fee || i == skipFee) continue;
        // The fee's code is what gets inserted, while number and name are only its meaning. A fee
        // without a number is indented by three blanks instead.
        variables.push_back({fee->bm, fee->xh.empty() ? "   " + fee->qfmc : fee->xh + " " + fee->qfmc});
    }
    return variables;
}

namespace {

struct FormulaKey {
    int id;
    const char* text;
};

// In the order of the keypad: operators, parentheses, digits, the point.
constexpr FormulaKey kKeys[] = {
    {IDC_FORMULA_KEY_PLUS, "+"},  {IDC_FORMULA_KEY_MINUS, "-"},  {IDC_FORMULA_KEY_TIMES, "*"},
    {IDC_FORMULA_KEY_DIVIDE, "/"}, {IDC_FORMULA_KEY_POWER, "^"}, {IDC_FORMULA_KEY_OPEN, "("},
    {IDC_FORMULA_KEY_CLOSE, ")"}, {IDC_FORMULA_KEY_1, "1"},      {IDC_FORMULA_KEY_2, "2"},
    {IDC_FORMULA_KEY_3, "3"},     {IDC_FORMULA_KEY_4, "4"},      {IDC_FORMULA_KEY_5, "5"},
    {IDC_FORMULA_KEY_6, "6"},     {IDC_FORMULA_KEY_7, "7"},      {IDC_FORMULA_KEY_8, "8"},
    {IDC_FORMULA_KEY_9, "9"},     {IDC_FORMULA_KEY_0, "0"},      {IDC_FORMULA_KEY_POINT, "."},
};

}  // namespace

// The returned view points at a string literal, so it stays valid for the whole run.
std::string_view formulaKeyText(int controlId) {
    for (const FormulaKey& key : kKeys)
        if (key.id == controlId) return key.text;
    return {};
}

const std::vector<int>& formulaKeyIds() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<int> ids = [] {
        std::vector<int> all;
        for (const FormulaKey& key : kKeys) all.push_back(key.id);
        return all;
    }();
    return ids;
}

// Copies the trimmed part into a string of its own, so the result does not depend on the caller's
// text.
std::string finishFormula(std::string_view text) { return std::string(trimSpace(text)); }

}  // namespace lumo::project
