/*
 * Prepares what the item page shows and carries its edits into the budget. The list builders
 * number the budget's records for display while keeping their ids as stored values, and
 * choiceIndex leads from a stored id back to a list entry. itemAmounts turns the item's sums and
 * stored fields into text. The setters of ItemPageEditor check for a current item, write one field
 * and end in changed(), which marks the budget before it tells the tree.
 */
#include "project/ItemPage.h"

#include "model/Amounts.h"
#include "model/FeeRecords.h"
#include "model/MaterialTableRecords.h"
#include "model/Numbers.h"
#include "model/ProjectRecords.h"
#include "model/SystemData.h"
#include "model/VordDoc.h"

namespace lumo::project {

// The second check sees the tab the first one may have switched to. With sub-items only, an active
// 2 becomes 1; with norm rows only, an active 1 becomes 2. Tab 0 is left alone in either case.
ItemTabState itemTabState(bool hasSubItems, bool hasNormRows, int activeTab) {
    ItemTabState state;
    state.active = activeTab;
    state.normsEnabled = !hasSubItems;
    if (hasSubItems && state.active == ITEM_TAB_NORMS) state.active = ITEM_TAB_SUBITEMS;
    state.subItemsEnabled = !hasNormRows;
    if (hasNormRows && state.active == ITEM_TAB_SUBITEMS) state.active = ITEM_TAB_NORMS;
    return state;
}

namespace {

std::string positioned(int position, const std::string& name) { return "(" + formatInt(position) + ") " + name; }

}  // namespace

ItemPageChoices itemPageChoices(const CVordDoc& doc) {
    ItemPageChoices choices;
    // The number shown is the place in the array plus one, so a null entry uses up its number:
    // with a null second entry the third schedule still reads (3).
    for (int i = 0; i < doc.m_aQfb.count(); ++i)
        if (const qfb* schedule = doc.m_aQfb.at(i)) choices.feeSchedules.push_back({positioned(i + 1, schedule->mc), schedule->id});
    choices.feeSchedules.push_back({" ", 0});
    choices.materialTables = materialTableChoices(doc);
    choices.seqNumbers = g_ysdata_SeqNoKeys;
    // Keys and values are parallel arrays; the loop ends with the shorter one, and a value that
    // does not start with a number gives no entry.
    for (std::size_t i = 0; i < g_ysdata_ItemAttrKeys.size() && i < g_ysdata_ItemAttrValues.size(); ++i)
        if (startsWithNumber(g_ysdata_ItemAttrValues[i]))
            choices.categories.push_back({g_ysdata_ItemAttrKeys[i], parseInt(g_ysdata_ItemAttrValues[i])});
    return choices;
}

// A changed record is recognised by its type, while adding, removing and moving are recognised by
// the address of the array, so the same change in another array answers false.
bool changesMaterialTables(const CVordDoc& doc, const ChangeHint& hint) {
    switch (hint.kind) {
    case ChangeKind::Everything: return true;
    case ChangeKind::RecordChanged: return recordCast<Zcb>(hint.record) != nullptr;
    case ChangeKind::RecordAdded:
    case ChangeKind::RecordRemoved:
    case ChangeKind::RecordsMoved: return hint.container == &doc.m_aZcb;
    default: return false;
    }
}

std::vector<ItemChoice> materialTableChoices(const CVordDoc& doc, const ChangeHint& hint) {
    // Removing no record names every record of the array.
    const bool removing = hint.kind == ChangeKind::RecordRemoved && hint.container == &doc.m_aZcb;
    std::vector<ItemChoice> choices;
    int gone = 0;
    for (int i = 0; i < doc.m_aZcb.count(); ++i) {
        const Zcb* table = doc.m_aZcb.at(i);
        if (removing && (!hint.record || hint.record == table)) {
            ++gone;
            continue;
        }
        // The numbers close up over removed tables: with A, B, C and B going, C has i = 2 and gone
        // = 1, so it is listed as (2).
        if (table) choices.push_back({positioned(i + 1 - gone, table->mc), table->id});
    }
    choices.push_back({"", 0});
    return choices;
}

// The first entry with the value wins; `none` is handed back as given, without a check against the
// list's size.
int choiceIndex(const std::vector<ItemChoice>& choices, int value, int none) {
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (choices[i].value == value) return int(i);
    return none;
}

namespace {

// A sum of stored amounts as the page shows it; empty when it does not fit.
template <class F>
std::string amount(F&& sum) {
    // The sum arrives as a callable so that it is worked out inside the try; passed as a value, it
    // would throw in the caller.
    try {
        return formatInt(sum());
    } catch (const AmountOverflow&) {
        return {};
    }
}

}  // namespace

ItemAmounts itemAmounts(const xm& item) {
    ItemAmounts a;
    // Each cell has its own guard, so one sum that overflows blanks its cell and leaves the others
    // readable.
    const std::string rows[4][4] = {
        {amount([&] { return item.GetNormInstallCost(); }), formatInt(item.derg), formatInt(item.decl), formatInt(item.dejx)},
        {amount([&] { return item.GetTerrainInstallCost(); }), formatInt(item.dxrg), formatInt(item.dxcl),
         formatInt(item.dxjx)},
        {amount([&] { return item.GetOtherInstallCost(); }), formatInt(item.qtrg), formatInt(item.qtcl),
         formatInt(item.qtjx)},
        {amount([&] { return item.GetInstallCost(); }), amount([&] { return item.GetLabourCost(); }),
         amount([&] { return item.GetMaterialCost(); }), amount([&] { return item.GetMachineryCost(); })},
    };
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) a.table[r][c] = rows[r][c];
    a.installFee = amount([&] { return item.GetInstallFee(); });
    a.material = formatInt(item.zc);
    a.total = formatInt(item.fy);
    a.commissioning = formatInt(item.tsf);
    a.equipment = formatInt(item.sb);
    a.freight = formatInt(item.sbyzf);
    // The cast makes the addition run in long long: 2,000,000,000 + 500,000,000 would not fit a
    // 32-bit int.
    a.purchase = formatInt(static_cast<long long>(item.sb) + item.sbyzf);
    return a;
}

xm* ItemPageEditor::item() const { return doc_.m_pCurXm; }

// Dereferences item() without a test, so callers must have checked it first.
void ItemPageEditor::changed(bool node) {
    doc_.SetModifiedFlag();
    if (node && nodeChanged) nodeChanged(*item());
}

void ItemPageEditor::setName(const std::string& text) {
    if (!item()) return;
    item()->mc = text;
    changed(true);
}

void ItemPageEditor::setFormula(const std::string& text) {
    if (!item()) return;
    item()->gs = text;
    changed(true);
}

void ItemPageEditor::setRemark(const std::string& text) {
    if (!item()) return;
    item()->sm = text;
    changed(false);
}

void ItemPageEditor::setSeqNumber(const std::string& text) {
    if (!item()) return;
    item()->xh = text;
    changed(true);
}

void ItemPageEditor::setNotSummed(bool on) {
    if (!item()) return;
    item()->bjs = on ? 1 : 0;
    changed(true);
}

void ItemPageEditor::setCategory(int value) {
    if (!item()) return;
    item()->lb = value;
    changed(true);
}

void ItemPageEditor::setFeeSchedule(int id) {
    if (!item()) return;
    item()->qffa = id;
    changed(false);
}

void ItemPageEditor::setMaterialTable(int id) {
    if (!item()) return;
    item()->zcb = id;
    // Cleared before the search, or an id that no table has would leave the previous table
    // current.
    doc_.m_pCurZcb = nullptr;
    for (int i = 0; i < doc_.m_aZcb.count(); ++i)
        if (Zcb* table = doc_.m_aZcb.at(i); table && table->id == id) doc_.m_pCurZcb = table;
    changed(false);
}

}  // namespace lumo::project
