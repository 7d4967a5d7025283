/*
 * Checks the stored form of report list entries and page setups against bytes written out by hand,
 * then by storing, loading and storing again. The helpers printOb and pageBand append the default
 * layout of a text element and of a page header or footer, which the page setup test puts together
 * in field order. A change to a default value or to the order of fields therefore shows up in the
 * golden tests first.
 */
#include <gtest/gtest.h>

#include "model/ReportListRecords.h"
#include "model/tests/ExpectedBytes.h"

namespace lumo {
namespace {

using testing::ExpectedBytes;
using testing::hex;

TEST(ReportListRecords, GoldenBytesOfAnEntry) {
    // Fields not set here keep their defaults, which are part of the expected bytes: dy is 1, the
    // other numbers are 0 and the texts are empty.
    PrintList entry;
    entry.bbxh = 13;
    entry.bbmc = "取费表";
    entry.Aid = {7, 3};
    ExpectedBytes expected;
    expected.newClass("PrintList")
        .i(0).i(13).i(1).i(0)     // id, bbxh, dy, dxid
        .s("取费表").s("")             // bbmc, mbwb
        .i(0).i(0).i(0).s("")     // fzcb, fqfb, dxlx, dxmc
        .count(2).i(7).i(3);          // Aid
    EXPECT_EQ(hex(testing::storedObject(entry)), hex(expected.str()));
}

TEST(ReportListRecords, SelectedIdsComeBackInOrder) {
    // An empty list, and one that is unsorted with a negative id, so that sorting or filtering
    // would show.
    for (const std::vector<int>& ids : {std::vector<int>{}, std::vector<int>{5, -1, 3}}) {
        PrintList entry;
        entry.mbwb = std::string(300, 'x');  // a template longer than a one-byte length
        entry.Aid = ids;
        std::string bytes = testing::storedObject(entry);
        auto loaded = testing::loadObjectAs<PrintList>(bytes);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->Aid, ids);
        EXPECT_EQ(loaded->mbwb, entry.mbwb);
        EXPECT_EQ(testing::storedObject(*loaded), bytes);
    }
}

TEST(ReportListRecords, CopyFromTakesEverything) {
    PrintList source;
    source.id = 4;
    source.bbxh = 100;
    // Set to 0 because a new entry already has 1, and a copy that missed the field would go
    // unnoticed.
    source.dy = 0;
    source.dxid = 8;
    source.bbmc = "说明";
    source.mbwb = "<template/>";
    source.fzcb = 1;
    source.fqfb = 2;
    source.dxlx = 1;
    source.dxmc = "线路工程";
    source.Aid = {1, 2};
    PrintList target;
    // Longer than the source's list: the copy must replace it, as leftover or appended ids would
    // change the stored bytes.
    target.Aid = {9, 9, 9, 9, 9};
    target.CopyFrom(&source);
    EXPECT_EQ(target.Aid, (std::vector<int>{1, 2}));
    EXPECT_EQ(testing::storedObject(target), testing::storedObject(source));

    target.CopyFrom(nullptr);  // nothing to take: the entry stays as it is
    EXPECT_EQ(testing::storedObject(target), testing::storedObject(source));
}

// A text element with its defaults but the text.
ExpectedBytes& printOb(ExpectedBytes& b, const char* text) {
    // Text, font name and size 10, then four zero settings. The stream is returned so that calls
    // can be chained.
    return b.s(text).s("宋体").i(10).ints(4, 0);
}

// A page header or footer with its defaults.
ExpectedBytes& pageBand(ExpectedBytes& b) {
    // The first value is bj, followed by five settings and three text elements without text.
    b.w(1).i(0).i(2).i(1).i(0).i(1);
    printOb(b, "");
    printOb(b, "");
    return printOb(b, "");
}

TEST(ReportListRecords, GoldenBytesOfAPageSetup) {
    ReportSetupInfo setup;
    ExpectedBytes expected;
    expected.newClass("ReportSetupInfo")
        .i(2).i(2).i(0).i(0).i(1).i(8).i(10).i(0).i(0).i(2).i(3)
        .i(15).i(15).i(15).i(15)  // the rectangle, one block
        .i(1).i(1).ints(5, 0);
    // Once for the header and once for the footer, which have the same layout.
    pageBand(expected);
    pageBand(expected);
    // Five text elements that differ only in their text; the last is tableFootnote.
    for (const char* text : {"标题", "表头", "表体", "表眉", "表注脚"}) printOb(expected, text);
    EXPECT_EQ(hex(testing::storedObject(setup)), hex(expected.str()));
}

TEST(ReportListRecords, PageLayoutInAnArrayRoundTrips) {
    // An array of records as a document holds them, with a page setup among report entries.
    auto setup = std::make_unique<ReportSetupInfo>();
    setup->rect[0] = 10;
    // A negative value in the last place of the rectangle, which would show a lost sign or a short
    // block.
    setup->rect[3] = -20;
    setup->setting18 = 6;
    // Above 0x7FFF, so a signed 16-bit reading would turn it negative.
    setup->pageFooter.bj = 0xBEEF;
    setup->pageFooter.middle.wb = "第[#页码#]页";
    setup->tableFootnote.style4 = 12;
    ObjArray<Record> list;
    list.addRaw(std::make_unique<PrintList>());
    list.addRaw(std::move(setup));
    list.addRaw(std::make_unique<PageH>());
    list.addRaw(std::make_unique<PageF>());
    list.addRaw(std::make_unique<PrintOb>("text"));

    Archive out = Archive::forStoring();
    out.io("list", list);
    Archive in = Archive::forLoading(out.bytes());
    ObjArray<Record> loaded;
    in.io("list", loaded);
    EXPECT_EQ(in.remaining(), 0u);
    // raw gives the element as a plain Record; recordCast yields null if the class loaded at index
    // 1 isn't the page setup.
    auto* read = recordCast<ReportSetupInfo>(loaded.raw(1));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->rect[3], -20);
    EXPECT_EQ(read->pageFooter.middle.wb, "第[#页码#]页");
    EXPECT_TRUE(recordCast<PageH>(loaded.raw(2)));
    EXPECT_TRUE(recordCast<PageF>(loaded.raw(3)));
    // Storing the loaded list again also covers the values not checked one by one, such as bj,
    // setting18 and style4.
    Archive again = Archive::forStoring();
    again.io("list", loaded);
    EXPECT_EQ(hex(again.bytes()), hex(out.bytes()));
}

TEST(ReportListRecords, PageSetupIsDescribedByFieldName) {
    std::string text = testing::described(ReportSetupInfo());
    // The rectangle comes between setting11 and setting12, as in the stored bytes, and is
    // described as one array.
    EXPECT_NE(text.find(R"("setting11":3,"rect":[15,15,15,15],"setting12":1)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("pageHeader":{"bj":1,"setting1":0)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("tableFootnote":{"wb":"表注脚","zt":"宋体","zh":10)"), std::string::npos) << text;
}

}  // namespace
}  // namespace lumo
