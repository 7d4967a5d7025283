/*
 * Pins how fee schedules are stored and copied. One test spells out a schedule's bytes by hand,
 * another stores, loads and stores again, and the last two cover the copying constructors with a
 * source and with null. The two builders supply filled-in records, and comparisons of stored bytes
 * stand in for field-by-field checks, so they see only what is serialized.
 */
#include <gtest/gtest.h>

#include "model/FeeRecords.h"
#include "model/tests/ExpectedBytes.h"

namespace lumo {
namespace {

using testing::ExpectedBytes;
using testing::hex;

// Every stored field gets a value other than its default (glbj is -1 where a new row has 1), so a
// field lost in a load or a copy changes the bytes. The caller owns the row until a list takes it.
std::unique_ptr<qf> feeRow(const char* code, int amount) {
    auto row = std::make_unique<qf>();
    row->xh = "1";
    row->qfmc = "直接费";
    row->sm = "说明";
    row->gs = "DERG*0.5";
    row->azfl = 10;
    row->tsfl = 12.345678;
    row->bz = "备注";
    row->spare1 = 4;
    row->bm = code;
    row->je = amount;
    row->js = -1;
    row->hjx = 1;
    row->njcx = 1;
    row->glbj = -1;
    row->spare2 = "not stored";
    return row;
}

std::unique_ptr<tzxs> coefficient(const char* text) {
    auto c = std::make_unique<tzxs>();
    c->str1 = text;
    c->num = 1.25;
    c->str2 = "x";
    c->int1 = 3;
    c->str3 = "y";
    return c;
}

// Untouched records pin the defaults along with the layout.
TEST(FeeRecords, GoldenBytesOfASchedule) {
    qfb schedule;
    schedule.id = 2;
    schedule.Aqf.add(std::make_unique<qf>());
    schedule.Atzxs.add(std::make_unique<tzxs>());

    ExpectedBytes expected;
    // The class tag comes to FF FF, 00 00, 03 00, then the three letters of the name.
    expected.newClass("qfb")
        .i(2).s("新建取费方案").s("")           // id, mc, bz
        .d(0).d(0).d(0).d(0).d(0).d(0)  // rgtz, cltz, jxtz, spare1, spare2, dqrgtz
        .count(1)                                   // the coefficients come first
        .newClass("tzxs").s("").d(0).s("").i(1).s("")
        .count(1)
        .newClass("qf")
        .emptyStrings(4)                  // xh, qfmc, sm, gs
        .d(0).d(0).s("")    // azfl, tsfl, bz
        .i(0).s("")           // spare1, bm
        .i(0).i(0).i(0).i(0).i(1);  // je, js, hjx, njcx, glbj
    std::string bytes = testing::storedObject(schedule);
    EXPECT_EQ(hex(bytes), hex(expected.str()));
}

// Two records per list show the order and bring in later objects of a class already named in the
// archive.
TEST(FeeRecords, ScheduleRoundTripKeepsBothListsInOrder) {
    qfb schedule(5, "输电线路");
    schedule.bz = "备注";
    schedule.rgtz = 1.5;
    schedule.dqrgtz = 2.5;
    schedule.spare2 = 9.75;
    schedule.Aqf.add(feeRow("A", 100));
    schedule.Aqf.add(feeRow("B", 200));
    schedule.Atzxs.add(coefficient("first"));
    schedule.Atzxs.add(coefficient("second"));
    std::string bytes = testing::storedObject(schedule);

    auto loaded = testing::loadObjectAs<qfb>(bytes);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->Aqf.size(), 2u);
    EXPECT_EQ(loaded->Aqf.at(0)->bm, "A");
    EXPECT_EQ(loaded->Aqf.at(1)->bm, "B");
    EXPECT_EQ(loaded->Aqf.at(0)->spare2, "");  // not stored
    ASSERT_EQ(loaded->Atzxs.size(), 2u);
    EXPECT_EQ(loaded->Atzxs.at(0)->str1, "first");
    EXPECT_EQ(loaded->Atzxs.at(1)->str1, "second");
    // Storing again covers the fields without a check of their own, such as rgtz and dqrgtz.
    EXPECT_EQ(testing::storedObject(*loaded), bytes);
}

TEST(FeeRecords, CopiedScheduleIsIndependent) {
    qfb source(5, "输电线路");
    source.bz = "备注";
    source.rgtz = 1;
    source.cltz = 2;
    source.jxtz = 3;
    source.spare1 = 4;
    source.spare2 = 5;
    source.dqrgtz = 6;
    source.Aqf.add(feeRow("A", 100));
    source.Atzxs.add(coefficient("c"));

    qfb copy(12, &source);
    EXPECT_EQ(copy.id, 12);
    EXPECT_EQ(copy.Aqf.at(0)->spare2, "not stored");  // the copy keeps the unstored text
    // The id is stored too, so 12 must become 5 before the bytes can match.
    copy.id = source.id;
    EXPECT_EQ(testing::storedObject(copy), testing::storedObject(source));

    // If the copy shared its rows with the source, these changes would show up there.
    copy.Aqf.at(0)->je = 1;
    copy.Atzxs.at(0)->str1 = "changed";
    EXPECT_EQ(source.Aqf.at(0)->je, 100);
    EXPECT_EQ(source.Atzxs.at(0)->str1, "c");
}

TEST(FeeRecords, CopiesOfNothingAreDefaults) {
    qfb schedule(3, nullptr);
    EXPECT_EQ(schedule.id, 3);
    EXPECT_EQ(schedule.mc, "新建取费方案");
    EXPECT_TRUE(schedule.Aqf.empty());
    // Comparing bytes leaves the unstored spare2 of the row unchecked.
    qf row(nullptr);
    EXPECT_EQ(testing::storedObject(row), testing::storedObject(qf()));
    tzxs c(nullptr);
    EXPECT_EQ(testing::storedObject(c), testing::storedObject(tzxs()));
}

}  // namespace
}  // namespace lumo
