/*
 * Lays out one budget form and checks its boxes by list position: title, annex label, five heads,
 * then the ruled cells.
 */
#include <gtest/gtest.h>

#include "shell/PrintForm.h"

namespace lumo::shell {
namespace {

TEST(PrintFormTest, TitleAnnexHeadRowAndTwentyFiveRuledRows) {
    // An A4 page less 5 mm all round: 2000 x 2870 tenths of a millimetre.
    const FormLayout form = layoutBudgetForm(2000, 2870);
    // Integer division drops the remainder: 2470 / 30 gives 82 and 1600 / 11 gives 145.
    EXPECT_EQ(form.rowHeight, (2870 - 400) / 30);
    EXPECT_EQ(form.columnUnit, (2000 - 400) / 11);
    const int h = form.rowHeight, w = form.columnUnit;
    // Fatal, because the fixed indices below would run past a shorter list.
    ASSERT_EQ(form.boxes.size(), 2u + 5u * 26u);

    const FormBox& title = form.boxes[0];
    EXPECT_EQ(title.text, "单 位 工 程 预 算 表");
    EXPECT_EQ(title.x, 200);
    EXPECT_EQ(title.y, 200);
    EXPECT_EQ(title.width, 11 * w);
    EXPECT_EQ(title.y + title.height, 2 * (h + 100));
    const FormBox& annex = form.boxes[1];
    EXPECT_EQ(annex.text, "附表四");
    EXPECT_EQ(annex.y, title.y + title.height);
    EXPECT_EQ(annex.width, 5 * w);

    std::string heads;
    int right = 0;
    for (int c = 0; c < 5; ++c) {
        const FormBox& cell = form.boxes[2 + c];
        heads += cell.text + "|";
        EXPECT_EQ(cell.y, annex.y + h);
        right = cell.x + cell.width;
    }
    // The joined texts prove the order of the heads as well as their wording.
    EXPECT_EQ(heads, "编号|材料名称|单位|数量|备 注|");
    EXPECT_EQ(right, 200 + 11 * w);

    const FormBox& last = form.boxes.back();
    // The head row is row 1, so the 25th ruled row starts at 364 + 82 * 26 = 2496.
    EXPECT_EQ(last.y, annex.y + h * 26);
    EXPECT_EQ(last.text, "");
    // Everything stays on the page.
    EXPECT_LE(last.y + last.height, 2870);
}

}  // namespace
}  // namespace lumo::shell
