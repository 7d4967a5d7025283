/*
 * Shows the document's current norm row in a property grid and stores each edit back into it.
 * build() lays the grid out from system data, using the index of an entry as the id of its items;
 * from then on that id leads to the field key, and the key to the text or check state from
 * NormFields. An edit arrives as an observer call, goes through ApplyField into the row, and the
 * item is then shown again together with the fields that depend on it. The row is looked up
 * through the document at each use.
 */
#include "project/NormEditor.h"

#include <algorithm>

#include "model/NormRecords.h"
#include "model/SystemData.h"
#include "model/VordDoc.h"
#include "project/NormFields.h"

namespace lumo::project {

namespace {

// The fields computed from a field, shown again after it.
std::vector<std::string_view> dependentsOf(std::string_view key) {
    // The formula also sets the quantity, so every amount multiplied by it has to be shown again,
    // not just the quantity.
    if (key == "公式")
        return {"数量", "基价", "合计", "人工合计", "材料合计", "机械合计", "装材合计", "装材重量", "设备合计",
                "设备原价", "设备运杂费"};
    // The mark is in the list because storing a coefficient other than 1 can write it.
    if (key == "人工" || key == "人工系数") return {"基价", "合计", "人工合计", "标记"};
    if (key == "材料" || key == "材料系数") return {"基价", "合计", "材料合计", "标记"};
    if (key == "机械" || key == "机械系数") return {"基价", "合计", "机械合计", "标记"};
    // The category is in the list because applyNormText derives it again from the prices; the
    // equipment price below has it for the same reason.
    if (key == "装材") return {"类别", "装材合计"};
    if (key == "装材损耗") return {"装材合计", "装材重量"};
    if (key == "装材系数") return {"装材合计"};
    if (key == "装材单重") return {"装材重量"};
    if (key == "设备单价") return {"类别", "设备合计", "设备原价", "设备运杂费"};
    if (key == "运杂费率") return {"设备合计", "设备运杂费"};
    return {};
}

// Keys the grid shows but the pane never stores: the generation data, the row number.
bool storedByPane(std::string_view key) {
    return key != "序号" && key != "生成公式" && key != "生成范围" && key != "主条件" && key != "子条件";
}

}  // namespace

// The grid is held by reference and used again in the destructor, so it must outlive this editor.
NormEditor::NormEditor(shell::PropertyGridModel& grid) : grid_(grid) { grid_.addObserver(this); }

NormEditor::~NormEditor() { grid_.removeObserver(this); }

std::string NormEditor::keyOfEntry(int entry) {
    if (entry < 0 || std::size_t(entry) >= g_grid_DePropertyGridItemKeys.size()) return {};
    return GetListField(g_grid_DePropertyGridItemField2, entry, 1);
}

void NormEditor::build() {
    // A second run would add every category and item again.
    if (built_) return;
    built_ = true;
    const StringList& items = g_grid_DePropertyGridItemKeys;
    for (std::size_t c = 0; c < g_grid_DePropertyGridKeys.size(); ++c) {
        shell::PropertyGridCategory& category = grid_.addCategory(g_grid_DePropertyGridKeys[c]);
        const std::string link = c < g_grid_DePropertyGridValues.size() ? g_grid_DePropertyGridValues[c] : std::string();
        for (std::size_t i = 0; i < items.size(); ++i) {
            // Scanning all entries for each category keeps their order from the system data and
            // lets one entry land in several categories with the same id.
            if (items[i] != link) continue;
            const int entry = static_cast<int>(i);
            const std::string caption = GetListField(g_grid_DePropertyGridItemField1, entry, 1);
            const std::string kind = GetListField(g_grid_DePropertyGridItemField3, entry, 1);
            shell::PropertyGridItem& item = category.addItem(entry, caption, shell::propertyKindNamed(kind));
            if (GetListField(g_grid_DePropertyGridItemField5, entry, 1) == "0") item.setReadOnly(true);
            // The terrain names may not have been set yet at this point; RefreshTerrainList
            // replaces the options later.
            if (item.kind() == shell::PropertyKind::List || item.kind() == shell::PropertyKind::EditableList)
                item.setOptions(normPickList(keyOfEntry(entry), terrain_));
        }
    }
    RefreshAll();
}

de* NormEditor::normItem() const { return doc_ ? doc_->m_pCurDe : nullptr; }

void NormEditor::SetNormItem(de* row, CVordDoc* doc) {
    doc_ = doc;
    // A null row clears the document's current row. Without a document the row is not kept
    // anywhere, and normItem() then gives null.
    if (doc_) doc_->m_pCurDe = row;
    RefreshAll();
}

std::vector<shell::PropertyGridItem*> NormEditor::itemsOf(int entry) const {
    // An entry whose link text names two categories stands in both.
    std::vector<shell::PropertyGridItem*> found;
    for (std::size_t c = 0; c < grid_.categoryCount(); ++c) {
        shell::PropertyGridCategory& category = grid_.category(c);
        for (std::size_t i = 0; i < category.itemCount(); ++i)
            if (category.item(i).id() == entry) found.push_back(&category.item(i));
    }
    return found;
}

// The first entry with the key wins, and -1 means the layout has none, which callers must check
// before using the index.
int NormEditor::entryOf(std::string_view key) const {
    for (std::size_t i = 0; i < g_grid_DePropertyGridItemKeys.size(); ++i)
        if (keyOfEntry(static_cast<int>(i)) == key) return static_cast<int>(i);
    return -1;
}

void NormEditor::showEntry(int entry) {
    const std::string key = keyOfEntry(entry);
    const de* row = normItem();
    for (shell::PropertyGridItem* item : itemsOf(entry)) {
        if (shell::CheckBoxItem* box = item->checkBox()) {
            // normCheckState gives -1 for a key that is no check field; the max turns that into
            // unchecked.
            box->SetCheck(row ? std::max(0, normCheckState(*row, key)) : 0);
            continue;
        }
        item->setValue(row && doc_ ? normFieldText(*doc_, *row, key) : std::string());
    }
}

void NormEditor::ShowField(std::string_view key, int entry, bool select) {
    showEntry(entry);
    // Dependents go through showEntry, not ShowField, so the refresh stops after one level and
    // cannot loop. A computed field the layout leaves out is skipped.
    for (std::string_view dependent : dependentsOf(key))
        if (const int e = entryOf(dependent); e >= 0) showEntry(e);
    if (select)
        if (std::vector<shell::PropertyGridItem*> items = itemsOf(entry); !items.empty()) items.front()->select();
}

void NormEditor::RefreshAll() {
    for (std::size_t i = 0; i < g_grid_DePropertyGridItemKeys.size(); ++i) showEntry(static_cast<int>(i));
}

void NormEditor::RefreshField(std::string_view key, bool select) {
    const int entry = entryOf(key);
    if (entry >= 0) ShowField(key, entry, select);
}

void NormEditor::RefreshTerrainList() {
    // The options are replaced before the value is shown, so the text is set against the new list.
    // The text itself can change too, since it contains the position and name of the terrain row.
    if (const int entry = entryOf("地形调整类型"); entry >= 0)
        for (shell::PropertyGridItem* item : itemsOf(entry)) item->setOptions(terrain_);
    RefreshField("地形调整类型", false);
}

void NormEditor::ApplyField(shell::PropertyGridItem& item) {
    de* row = normItem();
    const std::string key = keyOfEntry(item.id());
    // An item whose id lies outside the section has no key, and without a current row there is
    // nothing to store into.
    if (!row || !doc_ || key.empty()) return;
    if (const shell::CheckBoxItem* box = item.checkBox()) {
        setNormCheck(*row, key, box->GetCheck() != 0);
    } else if (storedByPane(key)) {
        const NormEditResult result = applyNormText(*doc_, *row, key, item.value(), NormWindow::Pane);
        if (!result.refusal.empty()) {
            if (refused) refused(result.refusal);
            // Nothing was stored: the item shows the row's value again (the message was a
            // modal step, so the row is read again).
            RefreshField(key, false);
            grid_.refuseEdit();
            return;
        }
    }
    // The item shows what was stored (a refused price its old value), then what follows.
    ShowField(key, item.id(), false);
    doc_->SetModifiedFlag();
    if (rowEdited) rowEdited();
}

}  // namespace lumo::project
