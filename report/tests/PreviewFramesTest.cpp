// The preview windows without a window: the one/two-page button and the titles.
#include <gtest/gtest.h>

#include "report/PreviewNavigator.h"

namespace report {
namespace {

TEST(PreviewFrames, TheOneOrTwoPageButton) {
    PreviewNavigator one;
    one.setPageCount(1);
    EXPECT_FALSE(one.canTogglePages());  // a one-page report shows one page
    EXPECT_FALSE(one.togglePages());

    PreviewNavigator n;
    n.setPageCount(3);
    EXPECT_EQ(n.pagesPicture(), PreviewNavigator::kOnePagePicture);
    ASSERT_TRUE(n.togglePages());
    EXPECT_EQ(n.pagesShown(), 2);
    EXPECT_EQ(n.pagesPicture(), PreviewNavigator::kTwoPagesPicture);
    // Zoomed, one page shows and the button is closed; back at the normal zoom, two again.
    ASSERT_TRUE(n.zoomIn());
    EXPECT_EQ(n.pagesShown(), 1);
    EXPECT_FALSE(n.canTogglePages());
    ASSERT_TRUE(n.zoomOut());
    EXPECT_EQ(n.pagesShown(), 2);
    ASSERT_TRUE(n.togglePages());
    EXPECT_EQ(n.pagesPicture(), PreviewNavigator::kOnePagePicture);
}

TEST(PreviewFrames, Titles) {
    EXPECT_EQ(firstPreviewTitle("LUMO", ""), "LUMO (打印预览)");
    EXPECT_EQ(firstPreviewTitle("", ""), "打印预览");
    EXPECT_EQ(firstPreviewTitle("LUMO", "明细"), "明细");
    EXPECT_EQ(secondPreviewTitle("LUMO"), "LUMO[打印预览]");
}

}  // namespace
}  // namespace report
