// The unit project view without its widgets: which of its tabs apply to an item, and the
// item page (项目) — the choices of its lists, which entry shows the item's stored
// reference, the edits of the item's own fields and the amounts the calculation wrote.
//
// Showing an item never changes it: a fee schedule, material table or category that is not
// found shows as none and stays stored as it was (the calculation treats it as none too).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/ChangeHint.h"

namespace lumo {
class CVordDoc;
class xm;
}  // namespace lumo

namespace lumo::project {

// The tabs of the unit project view.
enum ItemTab : int { ITEM_TAB_ITEM = 0, ITEM_TAB_SUBITEMS = 1, ITEM_TAB_NORMS = 2 };

struct ItemTabState {
    bool subItemsEnabled = true;
    bool normsEnabled = true;
    int active = ITEM_TAB_NORMS;
};

// An item takes either sub-items or norm rows, never both: the tab of the other kind is
// disabled while it has some, and an active tab that becomes disabled gives way to the other.
ItemTabState itemTabState(bool hasSubItems, bool hasNormRows, int activeTab);

// One entry of a list of the page: its text and the value it stores.
struct ItemChoice {
    std::string text;
    int value = 0;
};

// The page's lists, built once per page window.
struct ItemPageChoices {
    std::vector<ItemChoice> feeSchedules;    // "(1) name" per schedule, then " " (none, 0)
    std::vector<ItemChoice> materialTables;  // "(1) name" per table, then "" (none, 0)
    std::vector<std::string> seqNumbers;     // [序号]
    std::vector<ItemChoice> categories;      // [项目属性]
};
ItemPageChoices itemPageChoices(const CVordDoc& doc);

// Whether a change of the budget alters the list of material tables: a table's fields
// changed (its name), tables were added, removed or moved, or everything is shown again.
bool changesMaterialTables(const CVordDoc& doc, const ChangeHint& hint);
// The list of material tables as `hint` leaves it: a table being removed is listed no more.
std::vector<ItemChoice> materialTableChoices(const CVordDoc& doc, const ChangeHint& hint = ChangeHint::everything());

// The entry that shows `value`: the index of the entry storing it, else `none`.
int choiceIndex(const std::vector<ItemChoice>& choices, int value, int none);

// The read-only amounts, in whole yuan, as the page shows them; a sum too large to store
// shows as empty instead of a wrong number.
struct ItemAmounts {
    // rows 定额合计, 地形调整, 取费调整, 取费前合计; columns total, labour, material, machinery
    std::string table[4][4];
    std::string installFee;     // 基本直接费
    std::string material;       // (其中装材价格)
    std::string total;          // 取费后合计
    std::string commissioning;  // 调试费
    std::string equipment;      // 设备费
    std::string freight;        // 设备运杂费
    std::string purchase;       // 设备购置费 = 设备费 + 设备运杂费
};
ItemAmounts itemAmounts(const xm& item);

// The edits of the page on the document's current item: each stores into the item, marks
// the budget modified and tells `nodeChanged` when the caption or image of the item's node
// follows. Nothing happens without a current item.
class ItemPageEditor {
public:
    explicit ItemPageEditor(CVordDoc& doc) : doc_(doc) {}

    std::function<void(const xm&)> nodeChanged;

    void setName(const std::string& text);
    void setFormula(const std::string& text);
    void setRemark(const std::string& text);
    void setSeqNumber(const std::string& text);
    void setNotSummed(bool on);
    void setCategory(int value);
    void setFeeSchedule(int id);
    // Also makes the table the budget's current one (none when no table has the id): the
    // window then shows the item again with the table below.
    void setMaterialTable(int id);

private:
    xm* item() const;
    void changed(bool node);

    CVordDoc& doc_;
};

}  // namespace lumo::project
