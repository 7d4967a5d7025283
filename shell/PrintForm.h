// The blank ruled page that the budget print view prints: "单 位 工 程 预 算 表", annex
// "附表四", five column heads and 25 empty rows to fill in by hand. Laid out once here, in
// tenths of a millimetre from the top left of the printable area; the view draws it.
#pragma once

#include <string>
#include <vector>

namespace lumo::shell {

struct FormBox {
    enum class Kind { Title, Annex, Cell };
    Kind kind;
    int x, y, width, height;  // tenths of a millimetre, y growing downwards
    std::string text;         // empty for the cells of the rows
};

struct FormLayout {
    int rowHeight = 0;   // h
    int columnUnit = 0;  // w: the five columns are 1, 4, 2, 2 and 2 units wide
    std::vector<FormBox> boxes;
};

inline constexpr int kFormRows = 25;

// The form on a printable area of `width` by `height`.
FormLayout layoutBudgetForm(int width, int height);

}  // namespace lumo::shell
