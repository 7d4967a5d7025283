/*
 * Computes the boxes of the blank form from the page size by integer division, as plain data
 * without drawing anything.
 */
#include "shell/PrintForm.h"

namespace lumo::shell {

// For 2100 by 2970, h is 2570 / 30 = 85 and w is 1700 / 11 = 154; the title then ends at 370 and
// the column heads start at 455.
FormLayout layoutBudgetForm(int width, int height) {
    FormLayout form;
    // A 20 mm margin all round; 30 row heights down the page, 11 column units across.
    const int h = (height - 400) / 30;
    const int w = (width - 400) / 11;
    form.rowHeight = h;
    form.columnUnit = w;
    const int left = 200;
    const int titleBottom = 2 * (h + 100);
    form.boxes.push_back({FormBox::Kind::Title, left, 200, 11 * w, titleBottom - 200, "单 位 工 程 预 算 表"});
    form.boxes.push_back({FormBox::Kind::Annex, left, titleBottom, 5 * w, h, "附表四"});

    struct Column {
        int units;
        const char* head;
    };
    const Column columns[] = {{1, "编号"}, {4, "材料名称"}, {2, "单位"}, {2, "数量"}, {2, "备 注"}};
    int y = titleBottom + h;
    // Row 0 holds the heads, so the loop makes kFormRows + 1 rows.
    for (int row = 0; row <= kFormRows; ++row, y += h) {
        int x = left;
        for (const Column& c : columns) {
            form.boxes.push_back({FormBox::Kind::Cell, x, y, c.units * w, h, row == 0 ? c.head : ""});
            x += c.units * w;
        }
    }
    return form;
}

}  // namespace lumo::shell
