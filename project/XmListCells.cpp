/*
 * Translates between the fields of an item and the texts, check marks and colours of a grid row.
 * Each call fetches the item from the controller by row number, so no item pointer is kept between
 * calls. Numeric fields pass through lookups that work in both directions: system-data keys and
 * values for category and rate scheme, and numbered names for fee schedules and material tables.
 * An accepted edit is stored first, then shown in the tree where the node depends on it, and
 * finally marks the document modified.
 */
#include "project/XmListCells.h"

#include "model/GridSet.h"
#include "model/MaterialTableRecords.h"
#include "model/Numbers.h"
#include "model/ProjectRecords.h"
#include "model/SystemData.h"
#include "model/VordDoc.h"
#include "project/XmListController.h"

namespace lumo::project {

// A missing layout still adds an empty key and default colours, so that index i in both vectors
// stays column i of the grid.
ColumnLayouts columnLayouts(const GridSet& settings) {
    ColumnLayouts result;
    for (int i = 0; i < settings.Alayout.count(); ++i) {
        const GridLayout* layout = settings.Alayout.at(i);
        result.keys.push_back(layout ? layout->sjl : std::string());
        result.colours.push_back(layout ? ItemCellColours{layout->wzys, layout->bjys} : ItemCellColours{});
    }
    return result;
}

namespace {

// The key of a system-data section whose value is the number `value`; empty when none is.
std::string keyOfNumber(const StringList& keys, const StringList& values, int value) {
    // Keys and values are parallel lists; the loop stops at the shorter one. Values that do not
    // start with a number are passed over, and the first match wins when a number occurs twice.
    for (std::size_t i = 0; i < values.size() && i < keys.size(); ++i)
        if (startsWithNumber(values[i]) && parseInt(values[i]) == value) return keys[i];
    return {};
}

// The number of the key `text`; none when the section has no such key.
std::optional<int> numberOfKey(const StringList& keys, const StringList& values, std::string_view text) {
    // The reverse lookup returns an optional, so a key whose number is 0 can be told from a key
    // that is not there.
    for (std::size_t i = 0; i < values.size() && i < keys.size(); ++i)
        if (keys[i] == text && startsWithNumber(values[i])) return parseInt(values[i]);
    return std::nullopt;
}

// "(1) name": the 1-based position and name of a fee schedule or material table.
std::string choiceText(int position, const std::string& name) { return "(" + formatInt(position) + ") " + name; }

// The number shown is the slot in the array plus one, not the id: a record with id 17 in slot 2
// shows as "(3) name". A negative id stands for no choice and shows as nothing.
template <class T>
std::string choiceOfId(const ObjArray<T>& records, int id) {
    if (id < 0) return {};
    for (int i = 0; i < records.count(); ++i)
        if (const T* record = records.at(i); record && record->id == id) return choiceText(i + 1, record->mc);
    return {};
}

// Empty slots are skipped without closing the gap in the numbering: slots A, null, C give "(1) A",
// "(3) C" and the empty entry. choiceOfId and idOfChoice count the same way, and the three must
// stay alike for a picked text to be found again.
template <class T>
std::vector<std::string> choices(const ObjArray<T>& records) {
    std::vector<std::string> list;
    for (int i = 0; i < records.count(); ++i)
        if (const T* record = records.at(i)) list.push_back(choiceText(i + 1, record->mc));
    list.emplace_back();  // none
    return list;
}

// The id picked from a choice list: -1 for the empty entry, none for a text not in the list.
template <class T>
std::optional<int> idOfChoice(const ObjArray<T>& records, std::string_view text) {
    // The empty entry becomes -1, which choiceOfId shows as empty again.
    if (text.empty()) return -1;
    // The whole text is compared, position included, so two records with the same name remain
    // distinct choices.
    for (int i = 0; i < records.count(); ++i)
        if (const T* record = records.at(i); record && choiceText(i + 1, record->mc) == text) return record->id;
    return std::nullopt;
}

}  // namespace

// Both objects are held by reference and must outlive this one.
XmListCells::XmListCells(XmListController& rows, ItemNodes& nodes) : rows_(rows), nodes_(nodes) {}

std::string XmListCells::cellText(std::string_view key, int row) const {
    const xm* item = rows_.itemAt(row);
    if (!item) return {};
    const CVordDoc& doc = rows_.document();
    if (key == "#") return formatInt(row + 1);
    if (key == "序号") return item->xh;
    if (key == "名称") return item->mc;
    if (key == "公式") return item->gs;
    if (key == "说明") return item->sm;
    // A zero amount is shown as a blank cell.
    if (key == "费用") return item->fy == 0 ? std::string() : formatInt(item->fy);
    // A stored category number without a key in the section shows as blank; the number itself is
    // left alone.
    if (key == "类别") return keyOfNumber(g_ysdata_ItemAttrKeys, g_ysdata_ItemAttrValues, item->lb);
    if (key == "取费方案") return choiceOfId(doc.m_aQfb, item->qffa);
    if (key == "费率方案")
        return item->flfa < 0 ? std::string() : keyOfNumber(g_ysdata_RateSchemeKeys, g_ysdata_RateSchemeValues, item->flfa);
    if (key == "装材表") return choiceOfId(doc.m_aZcb, item->zcb);
    return {};
}

// Every refusal returns before a field is written, so the refresh and the modified mark at the end
// are reached only by an edit that was stored.
bool XmListCells::setCellText(std::string_view key, int row, std::string_view text) {
    xm* item = rows_.itemAt(row);
    if (!item) return false;
    CVordDoc& doc = rows_.document();
    bool nodeChanges = false;
    if (key == "序号" || key == "名称" || key == "公式") {
        // The three free-text columns differ only in the field they write, and all three also
        // appear in the tree node.
        std::string& field = key == "序号" ? item->xh : key == "名称" ? item->mc : item->gs;
        field = std::string(text);
        nodeChanges = true;
    } else if (key == "说明") {
        item->sm = std::string(text);
    } else if (key == "类别") {
        const std::optional<int> category = numberOfKey(g_ysdata_ItemAttrKeys, g_ysdata_ItemAttrValues, text);
        if (!category) return false;
        item->lb = *category;
        nodeChanges = true;
    } else if (key == "取费方案" || key == "装材表") {
        // An empty text yields the value -1, not an empty optional, so clearing the cell is
        // accepted and removes the choice.
        const std::optional<int> id = key == "取费方案" ? idOfChoice(doc.m_aQfb, text) : idOfChoice(doc.m_aZcb, text);
        if (!id) return false;
        (key == "取费方案" ? item->qffa : item->zcb) = *id;
    } else if (key == "费率方案") {
        const std::optional<int> scheme = numberOfKey(g_ysdata_RateSchemeKeys, g_ysdata_RateSchemeValues, text);
        if (!scheme) return false;
        item->flfa = *scheme;
    } else {
        return false;
    }
    // The refresh comes after the store because the node takes its caption and image from the
    // item.
    if (nodeChanges) nodes_.refreshItemNode(*item);
    doc.SetModifiedFlag();
    return true;
}

// The two flags run in opposite directions: 不计算 is checked when bjs is nonzero, 不打印 when dy is
// zero.
int XmListCells::checkState(std::string_view key, int row) const {
    const xm* item = rows_.itemAt(row);
    if (!item) return 0;
    if (key == "不计算") return item->bjs != 0 ? 1 : 0;
    if (key == "不打印") return item->dy == 0 ? 1 : 0;
    return 0;
}

// A nonzero flag of whatever value goes to 0 and zero goes to 1, so a stored 2 becomes 0 and then
// 1. Only the not-counted flag refreshes the node; the print flag does not show there.
bool XmListCells::toggleCheck(std::string_view key, int row) {
    xm* item = rows_.itemAt(row);
    if (!item) return false;
    if (key == "不计算") {
        item->bjs = item->bjs != 0 ? 0 : 1;
        nodes_.refreshItemNode(*item);
    } else if (key == "不打印") {
        item->dy = item->dy != 0 ? 0 : 1;
    } else {
        return false;
    }
    rows_.document().SetModifiedFlag();
    return true;
}

// For 序号 the list is merely a suggestion, since setCellText stores whatever is typed. The other
// columns accept only texts found by their lookup.
std::vector<std::string> XmListCells::pickList(std::string_view key) const {
    const CVordDoc& doc = rows_.document();
    if (key == "类别") return g_ysdata_ItemAttrKeys;
    if (key == "序号") return g_ysdata_SeqNoKeys;
    if (key == "取费方案") return choices(doc.m_aQfb);
    if (key == "费率方案") return g_ysdata_RateSchemeKeys;
    if (key == "装材表") return choices(doc.m_aZcb);
    return {};
}

// No value means the row has no colours of its own. The grey packs to 128 + 128·256 + 128·65536 =
// 8421504.
std::optional<ItemCellColours> XmListCells::rowColours(int row) const {
    const xm* item = rows_.itemAt(row);
    if (!item || item->bjs == 0) return std::nullopt;
    return ItemCellColours{itemColourRgb(128, 128, 128), itemColourRgb(200, 250, 250)};
}

}  // namespace lumo::project
