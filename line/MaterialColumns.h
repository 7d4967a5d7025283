// The installed-material columns that every page of material rows shows the same way (the
// foundation and tower material pages, the fitting materials, the per-base and summary pages
// of a material table): the row's code, name, unit, prices, loss, weight and the values
// computed from them.
//
// Keys: "编码", "名称", "单位" (texts); "损耗", "预算单价", "装材系数", "单重", "原价", "市场价"
// ("%.3f"); computed from the row as it is now, never edited: "加损数量" (quantity with loss,
// "%.3f"), "总价", "总重", "材差" (whole numbers, "%d"). A 0 shows empty. The computed columns
// never store a cached value: showing a row changes nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "line/CellText.h"

namespace lumo {
class Zc;
}

namespace lumo::line {

// The text of a shared column; none for a key that is not one of them.
std::optional<std::string> materialCellText(const Zc& row, std::string_view key);
// An edit of a shared column; none for a key that is not one of them.
std::optional<EditOutcome> setMaterialCellText(Zc& row, std::string_view key, std::string_view text);

// The transport class of a row by its [运输类别] code. Material pages of the line data show a
// code the list lacks with the not-found text and keep it on an unknown name; the pages of
// a material table show it empty and store 0 for an unknown name.
CodeList transportClasses();
CodeList materialClasses();

}  // namespace lumo::line
