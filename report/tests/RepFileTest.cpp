/*
 * Pins down the bytes of a report layout file and how they are read back. sample() builds a small
 * report and sampleBytes() spells out the same report field by field, so a change to one needs the
 * matching change in the other. The tests compare the writer's output with those bytes, read it
 * back to see what survives, and cut or alter the bytes to see the reader throw. The last test
 * takes the same report through a real file.
 */
#include <gtest/gtest.h>

#include "model/Archive.h"
#include "model/tests/ExpectedBytes.h"
#include "model/tests/TempFolder.h"
#include "report/RepFile.h"

namespace report {
namespace {

using lumo::testing::ExpectedBytes;
using lumo::testing::hex;

// The defaults are those of an untouched text, so styled(b, "") stands for a text the sample never
// set.
void styled(ExpectedBytes& b, std::string_view text, int size = 12, int bold = 0, int colour = 0) {
    b.s(text).s("宋体").i(size).i(bold).i(0).i(0).i(colour);
}
void emptyBand(ExpectedBytes& b) {
    for (int i = 0; i < 3; ++i) styled(b, "");
}

// A group "金额" over two leaves "单价" and "合价", a title and a brow text.
std::unique_ptr<Report> sample() {
    // AddColumn hands out ids from 101 upwards, so the group becomes 101 and the leaves 102 and
    // 103. sampleBytes() has these ids written in as numbers, so the order of the calls matters.
    auto r = std::make_unique<Report>();
    r->title.centre.text = "安装工程预算表";
    r->title.centre.fontSize = 18;
    r->title.centre.bold = 1;
    r->brow.right.text = "单位：元";
    r->bodyRowHeight = 7;
    TableHeader* g = r->AddColumn(kRootColumnId);
    g->caption.text = "金额";
    // Set by hand: the expected bytes hold 1 here for the group and 0 for both leaves.
    g->hasChildren = 1;
    TableHeader* a = r->AddColumn(g->id);
    a->caption.text = "单价";
    a->widthUnits = 12;
    a->bodyAlignment = 2;
    TableHeader* b = r->AddColumn(g->id);
    b->caption.text = "合价";
    b->widthUnits = 15;
    b->cellStyle.colour = 0x0000FF;
    return r;
}

std::string sampleBytes() {
    ExpectedBytes b;
    // The last of these integers is bodyRowHeight, 7 in the sample. The title and brow follow,
    // each as left, centre and right text.
    b.i(0).i(3).i(3).i(1).i(1).i(2).i(7);
    styled(b, "");
    styled(b, "安装工程预算表", 18, 1);
    styled(b, "");
    styled(b, "");
    styled(b, "");
    styled(b, "单位：元");
    b.count(3);
    // id, parent, header background, body background, width units, has children, spare
    // text, body alignment, header alignment, caption, cell style
    b.newClass("TableHeader").i(101).i(100).i(0xFFFFFF).i(0xFFFFFF).i(0).i(1).s("").i(0).i(1);
    styled(b, "金额");
    styled(b, "");
    // The class name is written with the first column alone; later columns refer back to it by
    // index 1.
    b.classRef(1).i(102).i(101).i(0xFFFFFF).i(0xFFFFFF).i(12).i(0).s("").i(2).i(1);
    styled(b, "单价");
    styled(b, "");
    b.classRef(1).i(103).i(101).i(0xFFFFFF).i(0xFFFFFF).i(15).i(0).s("").i(0).i(1);
    styled(b, "合价");
    styled(b, "", 12, 0, 0x0000FF);
    emptyBand(b);
    return b.str();
}

TEST(RepFile, GoldenBytesOfAGroupAndTwoLeaves) {
    EXPECT_EQ(hex(repFileBytes(*sample())), hex(sampleBytes()));
}

TEST(RepFile, RoundTripKeepsTheStoredPartAndDefaultsTheRest) {
    auto original = sample();
    original->leftMargin = 5;  // not stored
    original->pageHeader.shown = 1;
    original->dataRows = {{"x"}};
    auto read = readRepBytes(repFileBytes(*original));
    EXPECT_EQ(read->title, original->title);
    EXPECT_EQ(read->brow, original->brow);
    EXPECT_EQ(read->footer, original->footer);
    EXPECT_EQ(read->bodyRowHeight, 7);
    ASSERT_EQ(read->columns.size(), 3u);
    // The columns are held by pointer, so they are dereferenced to compare contents and not
    // addresses.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(*read->columns[i], *original->columns[i]);
    EXPECT_EQ(read->leftMargin, 20);
    EXPECT_EQ(read->pageHeader.shown, 0);
    EXPECT_TRUE(read->dataRows.empty());
    EXPECT_EQ(read->nextColumnId, 101);  // the editor raises it above the stored ids
    // Writing the read report again gives the same bytes, although the margin, page header and
    // data rows were lost: none of them is in the file.
    EXPECT_EQ(repFileBytes(*read), repFileBytes(*original));
}

// A layout file keeps whole points: a size with a decimal (10.5, 五号) is stored as the
// nearest whole size, its bytes those of that size.
TEST(RepFile, ASizeWithADecimalIsStoredInWholePoints) {
    // 10.5 must become 11, which truncation or rounding halves to even would turn into 10; 7.4
    // shows that sizes are not simply rounded up.
    const struct {
        double points;
        int stored;
    } cases[] = {{10.5, 11}, {10.6, 11}, {7.4, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        auto decimal = sample();
        decimal->title.centre.fontSize = c.points;
        auto whole = sample();
        whole->title.centre.fontSize = c.stored;
        EXPECT_EQ(hex(repFileBytes(*decimal)), hex(repFileBytes(*whole)));
    }
}

TEST(RepFile, NewReportRoundTrip) {
    Report empty;
    auto read = readRepBytes(repFileBytes(empty));
    EXPECT_TRUE(read->columns.empty());
    EXPECT_EQ(read->title, empty.title);
    EXPECT_EQ(read->headerSpacing, 1);
}

TEST(RepFile, CaptionOver254BytesGrowsItsLengthPrefix) {
    Report r;
    TableHeader* c = r.AddColumn(kRootColumnId);
    c->caption.text = std::string(300, 'x');
    const std::string bytes = repFileBytes(r);
    // 300 is 0x012C, so the length follows the marker byte FF as 2C 01, low byte first. The text
    // comes straight after it.
    std::string prefix("\xFF\x2C\x01", 3);
    prefix.append(300, 'x');
    EXPECT_NE(bytes.find(prefix), std::string::npos);
    EXPECT_EQ(readRepBytes(bytes)->columns[0]->caption.text, c->caption.text);
}

TEST(RepFile, EveryTruncationFailsWithAnArchiveError) {
    const std::string bytes = sampleBytes();
    // The loop stops one short of the full size, so it tries each proper prefix, the empty one
    // included. No part at the end of the file may be optional.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_THROW(readRepBytes(std::string_view(bytes).substr(0, n)), lumo::ArchiveError);
    }
}

TEST(RepFile, ForeignOrDamagedColumnsAreRefused) {
    const std::string good = sampleBytes();
    // Start of the first column: a two-byte new-class tag, a two-byte schema, a two-byte name
    // length of 11, then the name at tag + 6. The explicit length 6 keeps the zero bytes in the
    // search string.
    const std::size_t tag = good.find(std::string("\xFF\xFF\x00\x00\x0B\x00", 6));
    ASSERT_NE(tag, std::string::npos);
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string foreign = good;
    // The replacement is also 11 bytes long, so the length still fits and just the name is wrong.
    foreign.replace(tag + 6, 11, "TableHeadeR");
    std::string schema = good;
    schema[tag + 2] = 1;
    std::string nullColumn = good;
    nullColumn[tag] = 0;
    nullColumn[tag + 1] = 0;
    // Cuts off the two-byte column count before the tag and puts an escaped one in its place: FF
    // FF, then 0x7FFFFFFF as four bytes, with no columns after it. The reader must answer with
    // ArchiveError; another exception, such as a failed allocation, would fail the test.
    std::string huge = good.substr(0, tag - 2) + std::string("\xFF\xFF\xFF\xFF\xFF\x7F", 6);
    for (const Case& c : {Case{"foreign class", foreign}, Case{"schema", schema}, Case{"null", nullColumn},
                          Case{"huge count", huge}}) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(readRepBytes(c.bytes), lumo::ArchiveError);
    }
}

TEST(RepFile, WritesThroughTheSafeWriter) {
    lumo::testing::TempFolder folder;
    const std::string path = folder.file("表.rep");
    writeRepFile(path, *sample());
    EXPECT_EQ(hex(lumo::readFileBytes(path)), hex(sampleBytes()));
    // The folder must hold the finished file and nothing else, so a temporary file left by the
    // writer would show up here.
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"表.rep"});
    EXPECT_EQ(readRepFile(path)->columns.size(), 3u);
}

}  // namespace
}  // namespace report
