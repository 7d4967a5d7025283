// The node images: each of the 50 indexes has a drawing of its own, and nothing outside them.
#include <gtest/gtest.h>

#include <set>

#include "res/NodeImages.h"

namespace {

int paintedPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += qAlpha(image.pixel(x, y)) > 0;
    return count;
}

TEST(NodeImages, EveryIndexHasADrawing) {
    std::set<QByteArray> distinct;
    for (int i = 0; i < lumo::res::kNodeImageCount; ++i) {
        const QImage image = lumo::res::nodeImage(i);
        ASSERT_EQ(image.size(), QSize(16, 16)) << i;
        EXPECT_GT(paintedPixels(image), 20) << i;
        distinct.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
        EXPECT_FALSE(lumo::res::nodeIcon(i).isNull());
    }
    // The never-built types share one drawing (a grey dot, normal and selected): 5 types,
    // 2 images each, give 2 drawings for 10 indexes.
    EXPECT_EQ(distinct.size(), std::size_t(lumo::res::kNodeImageCount - 10 + 2));
    EXPECT_TRUE(lumo::res::nodeImage(50).isNull());
    EXPECT_TRUE(lumo::res::nodeIcon(-1).isNull());
}

}  // namespace
