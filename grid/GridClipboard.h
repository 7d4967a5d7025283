// The grid's clipboard text: cells of a row separated by tabs, rows by line feeds.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumo::grid {

// The lines and fields of pasted text. Text from other programs ends its lines with
// carriage return and line feed and often ends with one line feed more: the carriage
// returns are dropped and one empty last line is ignored, so that pasting a copied block
// never clears the row below it. The text ends at its first NUL.
std::vector<std::vector<std::string>> SplitClipboardText(std::string_view text);

// What the grid says when a pasted text is none of the choices of a cell whose value can
// only be chosen from its list.
std::string notAChoiceMessage(const std::string& text);

}  // namespace lumo::grid
