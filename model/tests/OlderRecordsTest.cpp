/*
 * Checks that the older record classes keep their stored form, using a table that describes each
 * layout as a short text. layoutBytes() turns such a text into expected bytes, which are compared
 * with what a newly created record stores and with what a loaded one writes back. The remaining
 * tests cover class names that differ only in case, old and current rows in one array, the
 * versions of dexm, and copying a zzcl.
 */
#include <gtest/gtest.h>

#include "model/LineRecords.h"
#include "model/OlderRecords.h"
#include "model/tests/ExpectedBytes.h"

namespace lumo {
namespace {

using testing::ExpectedBytes;
using testing::hex;

// Stored layouts, field by field: i int, s string, d double, f float array, A object array;
// "=x" gives a default other than 0 or empty.
struct Layout {
    const char* name;
    std::uint16_t schema;
    // Fields stand in stored order, separated by bars; an empty text means that the class stores
    // no fields, as for dwys.
    const char* fields;
} const kLayouts[] = {
    {"zzcl", 0, "i|s|s|s|d|d|i|d|d|d|d|i=1|i|d|i|d=1|d|i|i"},
    {"clb", 0, "i|s=新建装材表|i|s|s|d=1|i|i|i|i|A|A"},
    {"djl", 0, "s|d|s|f"},
    {"clzl", 0, "s|f"},
    {"gt", 0, "i|s|s=新建杆塔|s|s|i|s|d|s|s|d|i|i|i|i|i|i|d|A|A"},
    {"gj", 0, "s|s|d=1|s|s|A"},
    {"tsf", 0, "s|s|i|s|s|d|d|d|d|i|d|d|d|i|d"},
    {"tsfb", 0, "i|s=new tsfb|i|s|A|A"},
    {"tsftj", 0, "s|s|d|d|d|d"},
    {"ysl", 0, "s|s|d|d|d|d|d|s|i|i|i|i|i|i|i|d=1|i"},
    {"zlyslb", 0, "i|s|s|A|A"},
    {"dxxs", 0, "i|s|s|i|i|i|i|i|d|d|d|d|d|d"},
    {"dxxsb", 0, "s=地形系数|s|i=1|A"},
    {"ysinfo", 0, "s|s|i"},
    {"dwys", 0, ""},
    {"dercj", 0, "s|s|s|d|d|i=1"},
    {"dexm", 1, "i|s|s|s|d|d|d|d|i|i=1|i|i|i|i|s|i=1"},
    {"deml", 0, "i|i|s|s|A"},
    {"zcml", 0, "i|i|s|s|A"},
    {"zcjg", 0, "i|s|s|s|i|i|i|i|i|i|s|i|i"},
    {"CDeglDoc", 0xFFFF, "s=new dek|s|A"},
    {"CZcglDoc", 0xFFFF, "s=new zck|s|A"},
};

std::vector<std::string> split(std::string_view text) {
    std::vector<std::string> parts;
    while (!text.empty()) {
        std::size_t bar = text.find('|');
        parts.emplace_back(text.substr(0, bar));
        // The check for npos is needed: npos + 1 wraps to 0, so the last part would be cut off
        // again and again without end.
        text = bar == std::string_view::npos ? std::string_view() : text.substr(bar + 1);
    }
    return parts;
}

// The object as the layout says it is stored: with its defaults, or (filled) with a distinct
// value in every field and, in every object array, an element and a null.
std::string layoutBytes(const Layout& layout, bool filled) {
    ExpectedBytes b;
    b.newClass(layout.name, layout.schema);  // class 1, object 2
    // A class is named in full only the first time it is stored. In a layout with two arrays, such
    // as clb, the second refers back to dwys by its number, 3.
    bool elementClassWritten = false;
    int k = 0;
    for (const std::string& field : split(layout.fields)) {
        // Counting from 1 gives each filled field its own value: a third field holds 103, 3.25,
        // "值3" or the floats 3 and 3.5, depending on its type.
        ++k;
        // Skips the type letter and the equals sign, so "i=1" gives "1"; a bare "i" gives an empty
        // text, read as 0 below because std::stoi throws on one.
        std::string value = field.size() > 2 ? field.substr(2) : "";
        switch (field[0]) {
        case 'i': b.i(filled ? 100 + k : std::stoi(value.empty() ? "0" : value)); break;
        case 'd': b.d(filled ? k + 0.25 : std::stod(value.empty() ? "0" : value)); break;
        case 's': b.s(filled ? "值" + std::to_string(k) : value); break;
        case 'f':
            if (filled) b.floats({float(k), k + 0.5f});
            else b.floats({});
            break;
        case 'A':
            if (!filled) {
                b.count(0);
                break;
            }
            b.count(2);
            if (elementClassWritten) b.classRef(3);
            else b.newClass("dwys");  // class 3
            elementClassWritten = true;
            b.w(0);
            break;
        }
    }
    return b.str();
}

TEST(OlderRecords, NewRecordsHaveTheirStoredLayout) {
    for (const Layout& layout : kLayouts) {
        const RecordClass* cls = RecordRegistry::find(layout.name);
        ASSERT_TRUE(cls) << layout.name;
        EXPECT_STREQ(cls->name, layout.name);
        auto record = cls->create();
        EXPECT_EQ(hex(testing::storedObject(*record)), hex(layoutBytes(layout, false))) << layout.name;
    }
}

// The filled arrays also check that a null element keeps its place and that a reference to an
// already named class is understood.
TEST(OlderRecords, FilesReadAndWriteBackByteForByte) {
    for (const Layout& layout : kLayouts) {
        std::string bytes = layoutBytes(layout, true);
        auto record = testing::loadObject(bytes);
        ASSERT_TRUE(record) << layout.name;
        EXPECT_STREQ(record->GetRuntimeClass().name, layout.name);
        EXPECT_EQ(hex(testing::storedObject(*record)), hex(bytes)) << layout.name;
    }
}

TEST(OlderRecords, NamesDifferingInCaseAreDifferentClasses) {
    for (auto [older, current] : {std::pair{"gt", "Gt"}, {"tsf", "Tsf"}, {"ysl", "Ysl"}, {"dxxs", "Dxxs"}}) {
        ASSERT_TRUE(RecordRegistry::find(older));
        ASSERT_TRUE(RecordRegistry::find(current));
        EXPECT_NE(RecordRegistry::find(older), RecordRegistry::find(current));
    }
    // Neither gt nor Gt may answer to this spelling, so the lookup must not fold case.
    EXPECT_FALSE(RecordRegistry::find("GT"));
}

// An earthwork list of an older file holds a tsf next to the current rows.
TEST(OlderRecords, OlderAndCurrentEarthworkRowsInOneArray) {
    ObjArray<Tsf> rows;
    auto older = std::make_unique<tsf>();
    older->f2 = "旧";
    // addRaw() takes a record of another class than the array's own, which add() is not used for
    // here.
    rows.addRaw(std::move(older));
    rows.add(std::make_unique<Tsf>())->mc = "新";

    Archive out = Archive::forStoring();
    out.io("rows", rows);
    ExpectedBytes expected;
    expected.count(2);
    expected.newClass("tsf").s("").s("旧").i(0).s("").s("").d(0).d(0).d(0).d(0).i(0).d(0).d(0).d(0).i(0).d(0);
    expected.newClass("Tsf").i(0).s("新").i(0).i(0).s("").i(0).d(0).d(0).d(0).d(0).d(0).i(0).d(0).d(0).d(0)
        .i(0).d(0).d(0).d(0).d(0).i(0).s("");
    EXPECT_EQ(hex(out.bytes()), hex(expected));

    ObjArray<Tsf> loaded;
    Archive in = Archive::forLoading(out.bytes());
    in.io("rows", loaded);
    ASSERT_EQ(loaded.size(), 2u);
    // Typed access gives null for a row of another class, while raw() still reaches it. Code that
    // walks such an array must therefore expect null from at().
    EXPECT_EQ(loaded.at(0), nullptr) << "the older row is not a Tsf";
    ASSERT_TRUE(recordCast<tsf>(loaded.raw(0)));
    EXPECT_EQ(recordCast<tsf>(loaded.raw(0))->f2, "旧");
    ASSERT_TRUE(loaded.at(1));
    EXPECT_EQ(loaded.at(1)->mc, "新");
    // The older row must survive another save under its own class, not be dropped or turned into a
    // Tsf.
    Archive again = Archive::forStoring();
    again.io("rows", loaded);
    EXPECT_EQ(again.bytes(), out.bytes());
}

TEST(OlderRecords, NormItemVersions) {
    // Version 0: the fields of version 1 without its last string and int.
    ExpectedBytes v0;
    v0.newClass("dexm", 0).i(1).s("a").s("b").s("c").d(1.5).d(2.5).d(3.5).d(4.5).i(5).i(6).i(7).i(8).i(9)
        .i(10);
    auto record = testing::loadObject(v0.str());
    auto* item = recordCast<dexm>(record.get());
    ASSERT_TRUE(item);
    EXPECT_EQ(item->f14, 10);
    // Version 0 has no bytes for f15 and f16, so they keep the defaults of a new record, "" and 1.
    EXPECT_EQ(item->f15, "");
    EXPECT_EQ(item->f16, 1);

    ExpectedBytes v1;
    v1.newClass("dexm", 1).i(1).s("a").s("b").s("c").d(1.5).d(2.5).d(3.5).d(4.5).i(5).i(6).i(7).i(8).i(9)
        .i(10).s("").i(1);
    EXPECT_EQ(hex(testing::storedObject(*item)), hex(v1)) << "always written as version 1";

    // The body is a valid version 1, so only the schema number can cause the refusal. The kind is
    // checked too, since some other read error would not prove that.
    for (std::uint16_t schema : {2, 0xFFFF}) {
        ExpectedBytes other;
        other.newClass("dexm", schema).i(1).s("a").s("b").s("c").d(1.5).d(2.5).d(3.5).d(4.5).i(5).i(6).i(7).i(8)
            .i(9).i(10).s("").i(1);
        try {
            testing::loadObject(other.str());
            ADD_FAILURE() << "schema " << schema << " was read";
        } catch (const ArchiveError& e) {
            EXPECT_EQ(e.kind(), ArchiveError::Kind::BadSchema) << schema;
        }
    }
}

TEST(OlderRecords, OlderMaterialRowCopy) {
    const Layout& layout = kLayouts[0];
    // Guards the index above: if the table were reordered, the test would stop here instead of
    // casting a record of another class.
    ASSERT_STREQ(layout.name, "zzcl");
    std::string bytes = layoutBytes(layout, true);
    auto record = testing::loadObject(bytes);
    zzcl copy(recordCast<zzcl>(record.get()));
    EXPECT_EQ(hex(testing::storedObject(copy)), hex(bytes));
    // The cast gives the null a type, which selects the constructor taking a pointer. The result
    // equals a new zzcl, with no marker text such as de leaves in demc.
    zzcl fromNull(static_cast<const zzcl*>(nullptr));
    EXPECT_EQ(testing::storedObject(fromNull), testing::storedObject(zzcl()));
}

}  // namespace
}  // namespace lumo
