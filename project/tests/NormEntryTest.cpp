/*
 * Checks that the base price adds up three price-times-coefficient products whose factors are
 * rounded first, and that it comes back as text with three decimals.
 */
#include "project/NormEntry.h"

#include <gtest/gtest.h>

namespace lumo::project {
namespace {

TEST(NormEntry, BasePriceSumsEachRoundedPriceTimesItsRoundedCoefficient) {
    struct Case {
        NormEntryPrices typed;
        const char* base;
    };
    const Case cases[] = {
        {{10, 20, 30, 1, 1, 1}, "60.000"},
        {{10.0004, 0, 0, 1.004, 1, 1}, "10.000"},      // 10.000 x 1.00
        {{1.2346, 0, 0, 1.006, 1, 1}, "1.247"},        // 1.235 x 1.01
        {{100, 50, 0, 1.2, 0.8, 3}, "160.000"},
        {{-5, 0, 0, 2, 1, 1}, "-10.000"},
    };
    for (const Case& c : cases) EXPECT_EQ(normBasePrice(c.typed), c.base) << c.base;
    // The price goes to three decimals and the coefficient to two: 1.23456 becomes 1.235 and 1.006
    // becomes 1.01.
    const NormEntryPrices shown = roundedNormEntry({1.23456, 0, 0, 1.006, 1, 1});
    EXPECT_DOUBLE_EQ(shown.labour, 1.235);
    EXPECT_DOUBLE_EQ(shown.labourCoef, 1.01);
}

}  // namespace
}  // namespace lumo::project
