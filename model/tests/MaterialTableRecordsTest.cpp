/*
 * Builds small material tables in memory or from hand-written bytes and checks what is stored,
 * computed and copied. A table owns its rows in Azc and its columns in Adj, and the two meet by
 * position: entry n of a column's djsl belongs to row n. A row's quantity sl is its manual part
 * sgsl plus js times djsl over the columns, and amounts and weights are rounded from it per row
 * before they are summed into the table. Quantities must therefore be summed before amounts, which
 * CalcTotals does itself.
 */
#include <gtest/gtest.h>

#include "model/Amounts.h"
#include "model/MaterialTableRecords.h"
#include "model/OlderRecords.h"
#include "model/TowerRecords.h"
#include "model/tests/ExpectedBytes.h"

namespace lumo {
namespace {

using testing::ExpectedBytes;
using testing::hex;

// The table owns the row; the returned pointer is only a handle that lives as long as the table.
// Pass sl for tests that work on the row alone, and sgsl where the columns are summed, because
// summing overwrites sl.
Zc* addRow(Zcb& table, double sl, double sgsl = 0) {
    auto row = std::make_unique<Zc>();
    row->sl = sl;
    row->sgsl = sgsl;
    return table.Azc.add(std::move(row));
}

// Here js is the multiplier of the whole column, and djsl holds one quantity per row slot, in the
// order of Azc.
Dj* addColumn(Zcb& table, int js, std::vector<float> djsl) {
    auto column = std::make_unique<Dj>();
    column->js = js;
    column->djsl = std::move(djsl);
    return table.Adj.add(std::move(column));
}

// A table as a *.zcb file holds it: its own fields, no class tag, rows and columns as objects.
TEST(MaterialTableRecords, TableBytes) {
    Zcb table;
    table.id = 7;
    table.mc = "基础材料表";
    table.lx = 2;
    table.bz = "备注";
    table.zcje = 1, table.ccje = 2, table.jgje = 3, table.zzl = 4, table.sbje = 5;
    Zc* plain = table.Azc.add(std::make_unique<Zc>());
    plain->id = 1;
    plain->mc = "钢筋";
    Zc* full = table.Azc.add(std::make_unique<Zc>());
    full->id = 2, full->bm = "B2", full->mc = "水泥", full->spare1 = "x", full->dw = "t", full->gs = "1+2";
    full->sl = 1.5, full->sh = 2.5, full->yslb = -3, full->ysdj = 3.25, full->yj = 4.5, full->scj = 5.75;
    full->dz = 6.125, full->spare2 = 8, full->ccbj = 1, full->sgsl = 0.5, full->jg = 1, full->zcxs = 1.1;
    full->spare3 = 9.5, full->gz = 0, full->zclb = 4, full->zj = 10, full->zz = 11;
    Dj* column = table.Adj.add(std::make_unique<Dj>());
    column->mc = "J1", column->dw = "基", column->bz = "r", column->js = 3;
    column->hntfl = 0.25, column->sjfl = 0.75, column->hntbh = 12, column->sjbh = 13, column->spare5 = 14;
    column->djsl = {1.5f, 4.0f};

    ExpectedBytes expected;
    expected.i(7).s("基础材料表").i(2).s("备注").i(1).i(2).i(3).i(4).i(5);
    expected.count(2).newClass("Zc");  // class index 1
    // Only id and mc were set, so this row pins the defaults of a new Zc: zcxs is 1.0 and gz is 1,
    // the rest zero or empty. The second row sets gz to 0 to show that the stored value is not a
    // constant.
    expected.i(1).s("").s("钢筋").s("").s("").s("").d(0).d(0).i(0).d(0).d(0).d(0).d(0).i(0).i(0).d(0).i(0)
        .d(1.0).d(0).i(1).i(0).i(0).i(0);
    expected.classRef(1);
    expected.i(2).s("B2").s("水泥").s("x").s("t").s("1+2").d(1.5).d(2.5).i(-3).d(3.25).d(4.5).d(5.75).d(6.125)
        .i(8).i(1).d(0.5).i(1).d(1.1).d(9.5).i(0).i(4).i(10).i(11);
    expected.count(1).newClass("Dj");
    expected.s("J1").s("基").s("r").i(3).d(0.25).d(0.75).i(12).i(13).i(14).floats({1.5f, 4.0f});

    std::string bytes = testing::storedFields(table);
    EXPECT_EQ(hex(bytes), hex(expected));

    Zcb loaded;
    testing::loadFields(loaded, bytes);
    // Storing the loaded table again compares every stored field at once, including those not
    // checked one by one below.
    EXPECT_EQ(testing::storedFields(loaded), bytes);
    EXPECT_EQ(loaded.mc, "基础材料表");
    ASSERT_TRUE(loaded.Azc.at(1));
    EXPECT_EQ(loaded.Azc.at(1)->yslb, -3);
    ASSERT_TRUE(loaded.Adj.at(0));
    EXPECT_EQ(loaded.Adj.at(0)->djsl, (std::vector<float>{1.5f, 4.0f}));
}

TEST(MaterialTableRecords, RowAmountsRoundHalvesAwayFromZero) {
    // The amount is sl x (1 + sh / 100) x ysdj x zcxs: 10 x 1.02 x 3.3 = 33.66 gives 34, and 4 x
    // 1.25 x 1 x 0.5 = 2.5 gives 3. The difference is sl x (scj - yj), so 1 x (1.5 - 4) = -2.5
    // goes to -3, not -2. A negative yslb marks equipment, whose value moves from the amount to
    // the equipment column.
    struct Case {
        const char* what;
        double sl, sh, ysdj, zcxs, scj, yj, dz;
        int yslb, ccbj, jg;
        int amount, equipment, difference, ownerSupplied, weight;
    } cases[] = {
        {"33.66 rounds to 34", 10, 2, 3.3, 1, 0, 0, 0, 0, 0, 0, 34, 0, 0, 0, 0},
        {"an equipment row", 10, 2, 3.3, 1, 0, 0, 0, -1, 0, 0, 0, 34, 0, 0, 0},
        {"exactly 2.5 yuan", 1, 0, 2.5, 1, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0},
        {"coefficient and loss", 4, 25, 1, 0.5, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0},
        {"price difference -2.5", 1, 0, 0, 1, 1.5, 4, 0, 0, 1, 0, 0, 0, -3, 0, 0},
        {"difference flag off", 1, 0, 0, 1, 1.5, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {"no difference for equipment", 1, 0, 0, 1, 1.5, 4, 0, -2, 1, 0, 0, 0, 0, 0, 0},
        {"owner-supplied equipment", 10, 2, 3.3, 1, 0, 0, 0, -1, 0, 1, 0, 34, 0, 34, 0},
        {"owner-supplied row", 2, 0, 1.25, 1, 0, 0, 0, 5, 0, 1, 3, 0, 0, 3, 0},
        {"weight 12.5 with loss", 5, 0, 0, 1, 0, 0, 2.5, 0, 0, 0, 0, 0, 0, 0, 13},
    };
    for (const Case& c : cases) {
        Zc row;
        row.sl = c.sl, row.sh = c.sh, row.ysdj = c.ysdj, row.zcxs = c.zcxs, row.scj = c.scj, row.yj = c.yj;
        row.dz = c.dz, row.yslb = c.yslb, row.ccbj = c.ccbj, row.jg = c.jg;
        // The 99 is a marker that no case computes, so the checks on zj can tell a stored result
        // from an untouched cache. The Compute calls have to run before CalcAmount, which
        // overwrites it.
        row.zj = 99;
        // What a window shows, computed without storing anything.
        EXPECT_EQ(row.ComputeAmount(), c.yslb < 0 ? 0 : c.amount) << c.what;
        EXPECT_EQ(row.ComputePriceDifference(), c.difference) << c.what;
        EXPECT_EQ(row.ComputeWeight(), c.weight) << c.what;
        EXPECT_EQ(row.zj, 99) << c.what;
        EXPECT_EQ(row.CalcAmount(), c.amount) << c.what;
        EXPECT_EQ(row.zj, c.yslb < 0 ? 99 : c.amount) << c.what << ": an equipment row keeps its cache";
        // For an equipment row zj still holds 99 here, so the expected 34 shows that this amount,
        // and the owner-supplied one below, are computed afresh and not read from the cache.
        EXPECT_EQ(row.GetEquipmentAmount(), c.equipment) << c.what;
        EXPECT_EQ(row.GetPriceDifference(), c.difference) << c.what;
        EXPECT_EQ(row.GetOwnerSuppliedAmount(), c.ownerSupplied) << c.what;
        EXPECT_EQ(row.CalcWeight(), c.weight) << c.what;
        EXPECT_EQ(row.zz, c.weight) << c.what;
    }
}

TEST(MaterialTableRecords, RowQuantityFromColumns) {
    Zcb table;
    addRow(table, 0, 0.5);
    addRow(table, 7, 1);
    addColumn(table, 3, {1.5f, 0});
    addColumn(table, 2, {4, 2});

    table.SumRowQuantity(0);
    EXPECT_DOUBLE_EQ(table.Azc.at(0)->sl, 13);  // 0.5 + 3 x 1.5 + 2 x 4
    EXPECT_DOUBLE_EQ(table.Azc.at(1)->sl, 7) << "only the row asked for";

    table.Azc.at(0)->sl = 20;  // typed by the user
    // Splitting is the inverse of summing: the columns give 3 x 1.5 + 2 x 4 = 12.5, and the
    // remaining 20 - 12.5 = 7.5 becomes the manual part. The columns themselves are not changed.
    table.SplitRowQuantity(0);
    EXPECT_DOUBLE_EQ(table.Azc.at(0)->sgsl, 7.5);
    // An index of -1 sums all rows. Row 0 comes back to 7.5 + 12.5 = 20, which shows that split
    // and sum agree.
    table.SumRowQuantity(-1);
    EXPECT_DOUBLE_EQ(table.Azc.at(0)->sl, 20);
    EXPECT_DOUBLE_EQ(table.Azc.at(1)->sl, 5);  // 1 + 2 x 2

    table.SumRowQuantity(5);  // no such row: nothing happens
    addRow(table, 0);
    // The row is added first, then the columns get a 0 at the end for it, so the existing
    // quantities keep their row positions.
    table.AddRowToColumns();
    EXPECT_EQ(table.Adj.at(0)->djsl, (std::vector<float>{1.5f, 0, 0}));
    EXPECT_EQ(table.Adj.at(1)->djsl, (std::vector<float>{4, 2, 0}));
}

// Columns come from files and drops, so one may hold fewer quantities than the table has
// rows: a missing quantity counts as 0.
TEST(MaterialTableRecords, ShortColumnFromAFile) {
    ExpectedBytes file;
    file.i(3).s("短表").i(0).s("").i(0).i(0).i(0).i(0).i(0);
    file.count(2).newClass("Zc");
    for (int row = 0; row < 2; ++row) {
        if (row) file.classRef(1);
        // quantity 0, unit price 10, manual part 1
        file.i(row).s("").s("M").s("").s("").s("").d(0).d(0).i(0).d(10).d(0).d(0).d(0).i(0).i(0).d(1).i(0)
            .d(1.0).d(0).i(1).i(0).i(0).i(0);
    }
    file.count(2).newClass("Dj");
    file.s("A").s("基").s("").i(2).d(0).d(0).i(0).i(0).i(0).floats({3});
    // Classes and objects share one numbering: class Zc is 1, its two rows are 2 and 3, so class
    // Dj is 4. Adding a row to this file would shift the number.
    file.classRef(4);
    file.s("B").s("基").s("").i(5).d(0).d(0).i(0).i(0).i(0).floats({});

    Zcb table;
    testing::loadFields(table, file.str());
    // The file stores quantity 0 in both rows, so the totals come out right only because
    // CalcTotals sums the columns first: 7 x 10 + 1 x 10 = 80.
    table.CalcTotals();
    EXPECT_DOUBLE_EQ(table.Azc.at(0)->sl, 7);  // 1 + 2 x 3 + 5 x (none)
    EXPECT_DOUBLE_EQ(table.Azc.at(1)->sl, 1);
    EXPECT_EQ(table.zcje, 80);
    table.Azc.at(1)->sl = 4;
    // No column has an entry for the second row, so nothing is subtracted and the whole 4 becomes
    // the manual part.
    table.SplitRowQuantity(1);
    EXPECT_DOUBLE_EQ(table.Azc.at(1)->sgsl, 4);
}

TEST(MaterialTableRecords, TableTotals) {
    Zcb table;
    // Four entries for four slots: three real rows and the foreign record added last. With js 2
    // every row gets the quantity 2.
    addColumn(table, 2, {1, 1, 1, 1});
    Zc* plain = addRow(table, 0);  // 2 x 1 = quantity 2
    plain->ysdj = 10.25, plain->dz = 1.25, plain->ccbj = 1, plain->yj = 1, plain->scj = 2.25;
    Zc* equipment = addRow(table, 0);
    equipment->yslb = -1, equipment->ysdj = 100, equipment->jg = 1, equipment->dz = 3;
    Zc* owner = addRow(table, 0);
    owner->jg = 1, owner->ysdj = 0.75;
    table.Azc.addRaw(std::make_unique<Dj>());  // a record of another class, which the sums skip

    table.CalcTotals();
    // Rounding is done per row, before adding. Rounding the sum 20.5 + 1.5 = 22 instead would give
    // 22, not 23.
    EXPECT_EQ(table.zcje, 21 + 2);   // 20.5 -> 21, 1.5 -> 2
    EXPECT_EQ(table.ccje, 3);        // 2 x 1.25 = 2.5 -> 3
    // Owner-supplied equipment counts here with its equipment value 2 x 100, and in sbje as well,
    // but not in zcje.
    EXPECT_EQ(table.jgje, 200 + 2);
    EXPECT_EQ(table.zzl, 3 + 6);     // 2.5 -> 3, 6
    EXPECT_EQ(table.sbje, 200);
    EXPECT_EQ(plain->zj, 21);
    EXPECT_EQ(equipment->zj, 0);
}

TEST(MaterialTableRecords, AmountsThatDoNotFitAreReported) {
    Zcb table;
    table.zcje = 11;
    Zc* a = addRow(table, 0, 1e9);
    a->ysdj = 2;  // 2e9 fits an int
    Zc* b = addRow(table, 0, 1e9);
    b->ysdj = 2;
    // Each row amount fits an int, whose largest value is 2147483647, so this throw comes from
    // adding them up.
    EXPECT_THROW(table.CalcTotals(), AmountOverflow) << "the sum is 4e9";
    EXPECT_EQ(table.zcje, 11) << "the sums are left as they were";

    b->ysdj = 5;  // the row itself is 5e9
    // The row was created with sl 0; its 1e9 was stored by the failed CalcTotals. A throw thus
    // leaves the old total in place, but the row quantities are already updated.
    EXPECT_THROW(b->CalcAmount(), AmountOverflow);
}

TEST(MaterialTableRecords, Copies) {
    // Without a source the constructor makes a new table with the given id and a default title.
    Zcb source(4, nullptr);
    EXPECT_EQ(source.id, 4);
    EXPECT_EQ(source.mc, "新建装材表");
    source.lx = 3, source.bz = "b", source.zcje = 1, source.sbje = 5, source.scbj = 1;
    addRow(source, 2)->mc = "角钢";
    Dj* column = addColumn(source, 6, {2.5f});
    column->bz = "remarks", column->hntfl = 1.5, column->spare5 = 9;

    Zcb copy(12, &source);
    // Changing the source after the copy shows that rows and columns are duplicated, not shared.
    source.Azc.at(0)->mc = "changed";
    source.Adj.at(0)->djsl[0] = 0;

    EXPECT_EQ(copy.id, 12);
    EXPECT_EQ(copy.scbj, 0);
    // The source is now brought to the state the copy should have, so a single byte comparison
    // covers the remaining fields. The field scbj is not among the stored bytes, which is why it
    // is checked separately above.
    source.id = 12;
    source.Azc.at(0)->mc = "角钢";
    source.Adj.at(0)->djsl[0] = 2.5f;
    source.Adj.at(0)->bz.clear();  // a copied column leaves its remarks behind
    EXPECT_EQ(hex(testing::storedFields(copy)), hex(testing::storedFields(source)));
}

// A table from an older file may hold rows of the older row class, or empty slots; a copy
// keeps them in place, so the columns' quantities still belong to the same rows.
TEST(MaterialTableRecords, CopyKeepsEverySlotInPlace) {
    Zcb source;
    auto older = std::make_unique<zzcl>();
    older->f3 = "旧材料";
    source.Azc.addRaw(std::move(older));
    source.Azc.addRaw(nullptr);
    addRow(source, 0, 1)->mc = "新材料";
    addColumn(source, 2, {1, 2, 3});

    Zcb copy(source.id, &source);
    ASSERT_EQ(copy.Azc.size(), 3u);
    ASSERT_TRUE(recordCast<zzcl>(copy.Azc.raw(0)));
    EXPECT_NE(copy.Azc.raw(0), source.Azc.raw(0));
    EXPECT_EQ(copy.Azc.raw(1), nullptr);
    EXPECT_EQ(testing::storedFields(copy), testing::storedFields(source));
    // Had the copy dropped the first two slots, the new row would stand at index 0 and take the
    // first quantity, 1 + 2 x 1 = 3.
    copy.SumRowQuantity(2);
    EXPECT_DOUBLE_EQ(copy.Azc.at(2)->sl, 7);  // 1 + 2 x 3: the third row's own quantity
}

TEST(MaterialTableRecords, RowOfAGuyWireType) {
    GtLx guy;
    guy.mc = "GJ-35";
    guy.ysdj = 6.5;
    guy.dz = 0.3;
    // Name and unit price come from the guy-wire type, but its weight 0.3 does not: the row is
    // counted in kg, so its unit weight is 1. Comparing whole records also requires the fields not
    // named below to keep their defaults.
    Zc row(&guy);
    Zc expected;
    expected.mc = "GJ-35", expected.dw = "kg", expected.yslb = 341, expected.sh = 2, expected.ysdj = 6.5;
    expected.dz = 1, expected.zcxs = 1, expected.gz = 1;
    EXPECT_EQ(hex(testing::storedFields(row)), hex(testing::storedFields(expected)));
}

}  // namespace
}  // namespace lumo
