// The fields of a norm row as the norm page's grid and the norm editor pane show and edit
// them, by data key ("定额号", "人工系数", "地形调整类型" ...): one set of rules for both, so a
// value typed in either window is stored the same way.
//
// - Numbers are shown in their column's format ("%.3f", "%.2f", "%.0f", amounts "%d") and empty
//   when 0; a typed number is stored rounded to the format it is shown in.
// - A coefficient typed other than 1 writes the mark "调" when the row has no mark.
// - A row carries an installed-material price or an equipment unit price, never both: one
//   typed while the other is set is not taken, and a category other than 0 (commissioning)
//   follows the prices (2 material, 3 equipment, 1 neither).
// - The quantity comes from the formula, evaluated without variables; it cannot be typed. A
//   formula that does not evaluate is refused (an empty one gives 0).
// - A typed number is the whole text, its digits perhaps grouped by commas ("1,234.5"); a
//   text that is not wholly a number is refused.
// - A text with characters the budget's file cannot keep (outside GBK) is refused.
// - The terrain reference `de::dxtzlx` is the 1-based position of the budget's terrain row,
//   as the item fee calculation reads it; 0 designates none.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumo {
class CVordDoc;
class de;
}  // namespace lumo

namespace lumo::project {

inline constexpr const char* kTerrainGoneText = "相应的地形调整设置已不存在，请重新设置";
inline constexpr const char* kAdjustedMark = "调";

// The pick-list texts of the terrain reference: "(%d) %s" (1-based position, name) per terrain
// row of the budget, then an empty entry (none).
std::vector<std::string> terrainNames(const CVordDoc& doc);

// The text of a field of `row`; `index` is the row's place in its list (for "序号"). Empty for
// a key the windows do not know.
std::string normFieldText(const CVordDoc& doc, const de& row, std::string_view key, int index = 0);

// The state of the four check fields ("人工地形", "材料地形", "机械地形", "不计算"); -1 for
// any other key.
int normCheckState(const de& row, std::string_view key);
// Sets a check field (0 or 1); false for another key.
bool setNormCheck(de& row, std::string_view key, bool on);

// What an edit of a field did.
struct NormEditResult {
    bool stored = false;        // the field (and what follows from it) was written
    bool markWritten = false;   // the mark rule wrote "调"
    std::string refusal;        // a number that is none, a formula that does not evaluate: why, for the person
};

// The window a field is typed in: they differ in one rule, a percentage typed for 装材损耗 is
// kept to three decimals on the norm page and to two in the norm editor pane (a loss looked up
// by material kind keeps three in both).
enum class NormWindow { Page, Pane };

// Stores `text` into the field `key` of `row` by the rules above. Nothing is stored for a
// key that takes no typing (amounts, the quantity, the base price, the check fields, unknown
// keys), for a list text that is not one of the list's names (类别, 设备类型), or for a price
// refused by the one-price rule.
NormEditResult applyNormText(const CVordDoc& doc, de& row, std::string_view key, std::string_view text,
                             NormWindow window = NormWindow::Page);

// The quantity of a formula evaluated without variables, to three decimals; 0 when it does
// not evaluate. `failed` tells which.
double formulaQuantity(std::string_view formula, bool* failed = nullptr);

// The pick list of a field: 类别 the names of [定额类别列表], 设备类型 those of [设备类型],
// 装材损耗 the material kinds of [材料损耗], 地形调整类型 `terrain`; empty for other keys.
std::vector<std::string> normPickList(std::string_view key, const std::vector<std::string>& terrain);

}  // namespace lumo::project
