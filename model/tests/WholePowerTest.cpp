#include <cmath>
#include <cstring>
#include <iterator>
#include <random>

#include <gtest/gtest.h>

#include "model/WholePower.h"

namespace lumo {
namespace {

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Squares and cubes by multiplication are the library's power, bit for bit, wherever they
// are used, on bases of every size the range takes; they are used for most bases.
TEST(WholePowerTest, SquaresAndCubesAreThoseOfTheLibrary) {
    std::mt19937_64 random(20240501);
    std::uniform_real_distribution<double> mantissa(1.0, 2.0);
    std::uniform_int_distribution<int> exponent(-300, 299);
    for (const double y : {2.0, 3.0}) {
        int used = 0;
        constexpr int kCount = 400000;
        for (int i = 0; i < kCount; ++i) {
            const double x = std::ldexp(mantissa(random), exponent(random));
            double product = 0;
            if (!wholePower(x, y, product)) continue;
            ++used;
            ASSERT_TRUE(sameBits(product, std::pow(x, y))) << x << "^" << y;
        }
        EXPECT_GT(used, kCount * 85 / 100) << "^" << y;
    }
}

// Bases with few digits, as amounts and quantities have them: their powers lie on a double
// or on a half-way point between two far more often than random ones. Each kind of base is
// used for most bases, and a whole base always: up to 200,000 its square and cube are
// doubles (below 2^53), so nothing lies near a half-way point.
TEST(WholePowerTest, ShortBasesAreThoseOfTheLibraryToo) {
    constexpr int kCount = 200000;
    for (const double y : {2.0, 3.0}) {
        int used[6] = {};
        for (int k = 1; k <= kCount; ++k) {
            const double bases[] = {k * 0.001, k * 0.01 + 0.005, 1 + k * 0x1p-27, 1 + k * 0x1p-20, k * 1.0, k / 3.0};
            for (std::size_t i = 0; i < std::size(bases); ++i) {
                double product = 0;
                if (!wholePower(bases[i], y, product)) continue;
                ++used[i];
                ASSERT_TRUE(sameBits(product, std::pow(bases[i], y))) << bases[i] << "^" << y;
            }
        }
        for (std::size_t i = 0; i < std::size(used); ++i) EXPECT_GT(used[i], kCount * 85 / 100) << "kind " << i << " ^" << y;
        EXPECT_EQ(used[4], kCount) << "whole bases ^" << y;
    }
}

TEST(WholePowerTest, LeavesTheRestToTheLibrary) {
    const struct {
        double x, y;
    } cases[] = {
        {2, 4}, {2, 2.5}, {2, -2}, {-2, 2}, {0, 2}, {-0.0, 3}, {0x1p-301, 2}, {0x1p301, 3},  // out of its range
        {INFINITY, 2}, {NAN, 2}, {2, NAN},
        // (1.5 + 2^-26)^2 = 2.25 + 3 * 2^-26 + 2^-52: between 2 and 4 the doubles are 2^-51
        // apart, so this lies half-way between two of them
        {1.5 + 0x1p-26, 2},
    };
    for (const auto& c : cases) {
        double product = 12345;
        EXPECT_FALSE(wholePower(c.x, c.y, product)) << c.x << "^" << c.y;
        EXPECT_EQ(product, 12345);
    }
    double product = 0;
    ASSERT_TRUE(wholePower(1.5, 2, product));
    EXPECT_EQ(product, 2.25);
    ASSERT_TRUE(wholePower(3, 3, product));
    EXPECT_EQ(product, 27);
    ASSERT_TRUE(wholePower(0.5, 3, product));
    EXPECT_EQ(product, 0.125);
}

}  // namespace
}  // namespace lumo
