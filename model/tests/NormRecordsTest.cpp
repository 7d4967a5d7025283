/*
 * Checks how the norm row de and its rcj lines are stored, what whole amounts the row works out,
 * and what copying it does. Rows are stored to bytes, loaded and stored again, and the copy tests
 * use those bytes as their measure of equality, so one comparison covers the stored fields and the
 * lines together. The amount tests fill a fresh row for each case and compare its getters with
 * fixed numbers.
 */
#include <climits>
#include <cmath>

#include <gtest/gtest.h>

#include "model/Amounts.h"
#include "model/NormRecords.h"
#include "model/tests/ExpectedBytes.h"

namespace lumo {
namespace {

using testing::ExpectedBytes;
using testing::hex;

// Every field different from its default, two consumption lines.
std::unique_ptr<de> sampleRow() {
    auto row = std::make_unique<de>(41, "YX2-15", "铁塔组立");
    row->dw = "t";
    row->sl = 12.5;
    row->rg = 101.25;
    row->cl = 7.5;
    row->jx = 33.0;
    row->rgxs = 1.1;
    row->clxs = 1.2;
    row->jxxs = 1.3;
    row->bjs = 1;
    // A new row has rgdx and jxdx at 1 and cldx at 0, as the golden bytes below show, so each is
    // turned the other way here; a load or copy that skipped one would change the bytes.
    row->rgdx = 0;
    row->cldx = 1;
    row->jxdx = 0;
    row->dxtzlx = 3;
    row->sbmc = "变压器";
    row->sbdj = 5000;
    row->sblx = 2;
    row->yzfl = 4.5;
    row->lb = 0;
    row->gs = "线路长度*3";
    row->zc = 2.25;
    row->zcsh = 1.5;
    row->zcxs = 0.9;
    row->zcdz = 8.5;
    row->yj = 3.5;
    row->scj = 4.5;
    row->yslb = -2;
    row->zhgr = 0.75;
    row->tzsm = "调整";
    row->bz = "备注";
    row->bj = "*";
    row->scgs = "GT";
    row->scfw = "1-3";
    row->ztj = "A";
    row->zitj = "B";
    row->spare4 = 77;
    // k makes the lines differ, num1 being 1.5 in the first and 3.0 in the second, so swapped or
    // repeated lines would show in the bytes.
    for (int k = 1; k <= 2; ++k) {
        auto line = std::make_unique<rcj>();
        line->id = k;
        line->str1 = "人工";
        line->str2 = "工日";
        line->num1 = k * 1.5;
        line->num2 = k * 2.5;
        line->int1 = k + 10;
        line->int2 = k + 20;
        row->Arcj.add(std::move(line));
    }
    return row;
}

// The expected bytes are spelled out without the row's own storing code. A field moved alike in
// loading and storing would survive a round trip, but not this comparison.
TEST(NormRecords, GoldenBytesOfARowWithALine) {
    de row(7, "YX1-1", "人力运输");
    auto line = std::make_unique<rcj>();
    line->id = 3;
    line->str1 = "水泥";
    line->num1 = 0.5;
    line->int2 = -1;
    row.Arcj.add(std::move(line));

    ExpectedBytes expected;
    // Only id, deh and demc were given, so the row's other fields show its defaults: 1 for rgxs,
    // clxs, jxxs, rgdx, jxdx, sblx, lb and zcxs, otherwise 0 or empty.
    expected.newClass("de")
        .i(7).s("YX1-1").s("人力运输").s("")  // id, deh, demc, dw
        .d(0).d(0).d(0).d(0)                  // sl, rg, cl, jx
        .d(1).d(1).d(1)                         // rgxs, clxs, jxxs
        .i(0).i(1).i(0).i(1).i(0)           // bjs, rgdx, cldx, jxdx, dxtzlx
        .s("").d(0).i(1).d(0).i(1)          // sbmc, sbdj, sblx, yzfl, lb
        .s("")                                      // gs
        .d(0).d(0).d(1).d(0).d(0).d(0)    // zc, zcsh, zcxs, zcdz, yj, scj
        .i(0).d(0)                                // yslb, zhgr
        .emptyStrings(7)                                      // tzsm, bz, bj, scgs, scfw, ztj, zitj
        .i(0)                                       // spare4
        .count(1)
        .newClass("rcj").i(3).s("水泥").s("").d(0.5).d(0).i(0).i(-1);
    std::string bytes = testing::storedObject(row);
    EXPECT_EQ(hex(bytes), hex(expected.str()));

    auto loaded = testing::loadObjectAs<de>(bytes);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->demc, "人力运输");
    ASSERT_TRUE(loaded->Arcj.at(0));
    EXPECT_EQ(loaded->Arcj.at(0)->str1, "水泥");
    EXPECT_EQ(testing::storedObject(*loaded), bytes);
}

TEST(NormRecords, FullRowLoadsAndStoresTheSameBytes) {
    auto row = sampleRow();
    std::string bytes = testing::storedObject(*row);
    auto loaded = testing::loadObjectAs<de>(bytes);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(testing::storedObject(*loaded), bytes);
}

// Whole yuan: the product rounded with halves away from zero.
TEST(NormRecords, AmountRounding) {
    // basePrice leaves the quantity out: 12.5 x 1.2 + 4 x 0.5 + 2 x 2 = 21 at quantity 10. install
    // adds amounts that are already rounded: at quantity 2.5 they are 3, 5 and 1, which makes 9,
    // although 2.5 x 3.3 = 8.25 would round to 8.
    struct Case {
        double sl, rg, cl, jx, rgxs, clxs, jxxs;
        int labour, material, machinery, install;
        double basePrice;
    } cases[] = {
        // quantity 2.5 at labour price 1 is 3, not 2
        {2.5, 1, 2, 0.3, 1, 1, 1, 3, 5, 1, 9, 3.3},
        {-2.5, 1, 2, 0.3, 1, 1, 1, -3, -5, -1, -9, 3.3},
        {0.5, 3, 1, 0, 1, 1, 1, 2, 1, 0, 3, 4},
        {1.4999, 1, 0, 0, 1, 1, 1, 1, 0, 0, 1, 1},
        {10, 12.5, 4, 2, 1.2, 0.5, 2, 150, 20, 40, 210, 21},
        {0, 99, 99, 99, 1, 1, 1, 0, 0, 0, 0, 297},
    };
    for (const auto& c : cases) {
        de row;
        row.sl = c.sl;
        row.rg = c.rg;
        row.cl = c.cl;
        row.jx = c.jx;
        row.rgxs = c.rgxs;
        row.clxs = c.clxs;
        row.jxxs = c.jxxs;
        SCOPED_TRACE(::testing::Message() << "sl " << c.sl << ", rg " << c.rg);
        EXPECT_EQ(row.GetLabourAmount(), c.labour);
        EXPECT_EQ(row.GetMaterialAmount(), c.material);
        EXPECT_EQ(row.GetMachineryAmount(), c.machinery);
        EXPECT_EQ(row.GetInstallAmount(), c.install);
        EXPECT_DOUBLE_EQ(row.GetBasePrice(), c.basePrice);
    }
}

// The plain price and freight ignore sblx, while the four split getters give the amount only for
// their own type, 0 to 3. Types 4 and -1 belong to none, so all four must be 0.
TEST(NormRecords, EquipmentAmountsGoByEquipmentType) {
    // Price 10.5 x 1 rounds to 11; freight 5 % of it, 0.525, rounds to 1.
    for (int type : {0, 1, 2, 3, 4, -1}) {
        de row;
        row.sl = 1;
        row.sbdj = 10.5;
        row.yzfl = 5;
        row.sblx = type;
        SCOPED_TRACE(type);
        EXPECT_EQ(row.GetEquipmentPrice(), 11);
        EXPECT_EQ(row.GetEquipmentFreight(), 1);
        // The order matters: the position in both arrays is the sblx value that the getter answers
        // to.
        const int prices[] = {row.GetMainEquipmentPrice(), row.GetOtherEquipmentPrice(),
                              row.GetImportedEquipmentPrice(), row.GetNewEquipmentPrice()};
        const int freights[] = {row.GetMainEquipmentFreight(), row.GetOtherEquipmentFreight(),
                                row.GetImportedEquipmentFreight(), row.GetNewEquipmentFreight()};
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(prices[k], k == type ? 11 : 0) << "type " << k;
            EXPECT_EQ(freights[k], k == type ? 1 : 0) << "type " << k;
        }
    }
}

TEST(NormRecords, InstalledMaterialAndWorkdays) {
    // zcsh is a percentage added to both results: 10 x 1.05 = 10.5 gives total 11. zcxs scales the
    // total but not the weight, as the last case shows: 3 x 2 x 0.5 = 3, but 3 x 1.5 = 4.5, so 5.
    struct Case {
        double sl, zc, zcsh, zcxs, zcdz, zhgr;
        int total, weight;
        double workdays;
    } cases[] = {
        {1, 10, 5, 1, 0, 0, 11, 0, 0},         // 10.5 rounds up
        {1, 5, 10, 1, 3, 0.25, 6, 3, 0.25},    // 5.5 and 3.3
        {-1, 10, 5, 1, 3, 0.25, -11, -3, -0.25},
        {3, 2, 0, 0.5, 1.5, 0.25, 3, 5, 0.75},  // weight 4.5 rounds up, workdays not rounded
    };
    for (const auto& c : cases) {
        de row;
        row.sl = c.sl;
        row.zc = c.zc;
        row.zcsh = c.zcsh;
        row.zcxs = c.zcxs;
        row.zcdz = c.zcdz;
        row.zhgr = c.zhgr;
        EXPECT_EQ(row.GetMaterialTotal(), c.total) << c.sl << " " << c.zc;
        EXPECT_EQ(row.GetMaterialWeight(), c.weight) << c.sl << " " << c.zcdz;
        EXPECT_DOUBLE_EQ(row.GetWorkdays(), c.workdays);
    }
}

TEST(NormRecords, AmountsThatDoNotFitAreReported) {
    de huge;
    huge.deh = "YX9-9";
    // 1e10 x 1 is beyond INT_MAX, so the labour amount throws, and so does the install amount that
    // includes it.
    huge.sl = 1e10;
    huge.rg = 1;
    EXPECT_THROW(huge.GetLabourAmount(), AmountOverflow);
    EXPECT_THROW(huge.GetInstallAmount(), AmountOverflow);

    // Each amount fits, their sum does not.
    de large;
    large.sl = 1;
    // Each amount is 1073741823 and fits an int; the sum, 3221225469, does not. The exception must
    // carry that true sum, hence the 64-bit 3LL in the check.
    large.rg = large.cl = large.jx = INT_MAX / 2;
    try {
        large.GetInstallAmount();
        FAIL() << "no overflow reported";
    } catch (const AmountOverflow& e) {
        EXPECT_EQ(e.total(), 3LL * (INT_MAX / 2));
    }

    // A quantity that is not a number reads as 0, as "%.0f" and atoi make of it.
    de broken;
    broken.sl = std::nan("");
    broken.rg = 1;
    EXPECT_EQ(broken.GetLabourAmount(), 0);
}

TEST(NormRecords, CopyDiffersOnlyInTheId) {
    auto source = sampleRow();
    de copy(500, source.get());
    EXPECT_EQ(copy.id, 500);
    // With the ids made equal, comparing bytes checks the remaining stored fields and the lines at
    // once.
    copy.id = source->id;
    EXPECT_EQ(testing::storedObject(copy), testing::storedObject(*source));

    // The lines are copies, not shared.
    copy.Arcj.at(0)->str1 = "changed";
    copy.demc = "changed";
    EXPECT_EQ(source->Arcj.at(0)->str1, "人工");
    EXPECT_EQ(source->demc, "铁塔组立");
}

TEST(NormRecords, CopyOfNothingIsMarked) {
    de copy(9, nullptr);
    EXPECT_EQ(copy.id, 9);
    EXPECT_EQ(copy.demc, "(复制失败)");
    copy.id = 0;
    copy.demc.clear();
    EXPECT_EQ(testing::storedObject(copy), testing::storedObject(de()));
}

TEST(NormRecords, CopyFromReplacesEverythingAndTheLines) {
    auto source = sampleRow();  // two lines
    de target(1, "old", "old");
    // Five lines against the source's two: appending would leave seven, and overwriting in place
    // would leave five.
    for (int k = 0; k < 5; ++k) target.Arcj.add(std::make_unique<rcj>());
    target.CopyFrom(source.get());
    EXPECT_EQ(target.id, 41);
    ASSERT_EQ(target.Arcj.size(), 2u);
    EXPECT_NE(target.Arcj.at(0), source->Arcj.at(0));
    EXPECT_EQ(testing::storedObject(target), testing::storedObject(*source));

    // A copy that emptied its own lines before reading the source would lose them here.
    target.CopyFrom(&target);  // itself: nothing changes
    EXPECT_EQ(testing::storedObject(target), testing::storedObject(*source));

    // Null also resets the id to 0, whereas the constructor above keeps the id it was given.
    target.CopyFrom(nullptr);
    EXPECT_EQ(target.id, 0);
    EXPECT_EQ(target.demc, "(复制失败)");
    EXPECT_TRUE(target.Arcj.empty());
    target.demc.clear();
    EXPECT_EQ(testing::storedObject(target), testing::storedObject(de()));
}

}  // namespace
}  // namespace lumo
