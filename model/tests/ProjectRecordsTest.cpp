/*
 * Pins down the stored bytes, copying, clearing and summing of the project tree: a zxm holds xm
 * items, and an xm holds tzxs, de and qf records and further xm items. The helpers build small
 * trees and the exact bytes expected of them; the tests then store, load or copy a tree and
 * compare bytes, ids or amounts. Copying draws new ids from counters that the caller passes by
 * pointer, so many tests check both the ids given out and where the counters end. Comparing stored
 * bytes says nothing about computed values, which are not stored, so those are checked field by
 * field.
 */
#include <climits>

#include <pthread.h>

#include <gtest/gtest.h>

#include "model/Amounts.h"
#include "model/Numbers.h"
#include "model/OlderRecords.h"
#include "model/ProjectRecords.h"
#include "model/tests/ExpectedBytes.h"

namespace lumo {
namespace {

using testing::ExpectedBytes;
using testing::hex;

// Fields 1 to 34 of an item with the defaults but id, name and category.
void itemFields(ExpectedBytes& b, int id, const char* mc, int lb, int fy = 0) {
    // The groups add up to 5 + 5 + 5 + 2 + 9 + 3 + 5 = 34 fields. The defaults that are not zero
    // are dy 1 and spare4 2. The counts of the item's four arrays come next in the stream and are
    // left to the caller, who must append them even when the arrays are empty.
    b.i(id).i(0).s("").s(mc).s("")  // id, spare1, xh, mc, sm
        .i(0).i(0).i(0).i(0).i(fy)   // qffa, flfa, zcb, zc, fy
        .s("").i(0).i(0).i(0).i(1)   // gs, spare2, ygs, bjs, dy
        .f(0).i(2)                         // spare3, spare4
        .ints(9, 0)                            // derg ... qtjx
        .s("").i(0).i(lb)                // spare5, cc, lb
        .ints(5, 0);                           // sb, sbyzf, tsf, jg, dqtrg
}

// A project with one unit project, which holds a coefficient, a norm row, a fee row and a
// sub-item.
std::unique_ptr<zxm> sampleProject() {
    auto project = std::make_unique<zxm>(1, "一", "线路工程", 5, "A.建筑*2");
    auto item = std::make_unique<xm>(5, "基础工程");
    item->fy = 1234;
    // One record in each array makes the golden bytes contain a class description for each record
    // class, and the sub-item of the same class as its parent brings in a reference back to a
    // known class.
    item->Atzxs.add(std::make_unique<tzxs>());
    item->Ade.add(std::make_unique<de>(9, "YX1-1", "运输"));
    item->Aqf.add(std::make_unique<qf>());
    item->Axm.Add(std::make_unique<xm>(6, "子目"));
    project->Axm.Add(std::move(item));
    return project;
}

TEST(ProjectRecords, GoldenBytesOfAProjectTree) {
    auto project = sampleProject();
    // Archive indexes: zxm class 1, the project 2, xm class 3, the item 4, tzxs class 5 and
    // object 6, de class 7 and object 8, qf class 9 and object 10; the sub-item is an xm
    // again, so it refers to class 3.
    ExpectedBytes expected;
    expected.newClass("zxm")
        .i(1).i(0).s("一").s("线路工程")   // id, spare1, xh, mc
        .i(0).s("A.建筑*2").s("")          // hj, gs, sm
        .i(1).i(0)                            // ygs (the formula is set), bjs
        .ints(7, 0)                               // jz, sb, az, qt, dq, xl, tsf
        .emptyStrings(4)                                  // jzgs, sbgs, azgs, qtgs
        .count(1)                                 // Axm: embedded, no class information
        .newClass("xm");
    // Category 2 is what the constructor with id and name leaves in lb; an item copied from
    // nothing has 1 instead, see CopiesOfNothing.
    itemFields(expected, 5, "基础工程", 2, 1234);
    // The arrays follow in the fixed order tzxs, de, qf, sub-items, each as its count and then its
    // objects. A change of that order would make existing files unreadable even though every field
    // kept its place.
    expected.count(1)
        .newClass("tzxs").s("").d(0).s("").i(1).s("")
        .count(1)
        .newClass("de").i(9).s("YX1-1").s("运输").s("")
        .d(0).d(0).d(0).d(0).d(1).d(1).d(1)
        .i(0).i(1).i(0).i(1).i(0)
        .s("").d(0).i(1).d(0).i(1).s("")
        .d(0).d(0).d(1).d(0).d(0).d(0).i(0).d(0)
        .emptyStrings(7).i(0).count(0)
        .count(1)
        .newClass("qf").emptyStrings(4).d(0).d(0).s("").i(0).s("").ints(4, 0).i(1)
        .count(1)
        .classRef(3);
    itemFields(expected, 6, "子目", 2);
    // The sub-item has four empty arrays; an empty array is stored as its zero count and nothing
    // else.
    expected.count(0).count(0).count(0).count(0);

    // Compared as hex so that a failure prints readable bytes.
    std::string bytes = testing::storedObject(*project);
    EXPECT_EQ(hex(bytes), hex(expected.str()));

    // Writing the loaded tree again and comparing covers the reader: a field skipped or put in the
    // wrong member would change the second set of bytes.
    auto loaded = testing::loadObjectAs<zxm>(bytes);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(testing::storedObject(*loaded), bytes);
}

TEST(ProjectRecords, AnyStoredSchemaOfAnItemReadsTheOneLayout) {
    xm item(3, "架线工程");
    item.Axm.Add(std::make_unique<xm>(4, "子目"));
    std::string bytes = testing::storedObject(item);
    std::string otherSchema = bytes;
    // The class description starts with a two-byte new-class tag, so index 2 is the low byte of
    // the schema word and 0 becomes 7. The sub-item only refers back to this description, so the
    // one change applies to both items.
    otherSchema[2] = 7;  // the schema word of the class description
    auto loaded = testing::loadObjectAs<xm>(otherSchema);
    ASSERT_TRUE(loaded);
    // The sub-item comes last in the stream, so reading its name correctly shows that the parent's
    // fields and arrays before it were taken at their usual lengths.
    EXPECT_EQ(loaded->Axm.items.at(0)->mc, "子目");
    EXPECT_EQ(testing::storedObject(*loaded), bytes);  // written back with schema 0
}

TEST(ProjectRecords, LoadedItemHasNoComputedValues) {
    xm item(3, "架线工程");
    // derg is one of the 34 stored fields and survives; jzl and zhgr are not written, so a loaded
    // item has them at 0 until they are computed again.
    item.derg = 50;
    item.jzl = 7;
    item.zhgr = 1.5;
    auto loaded = testing::loadObjectAs<xm>(testing::storedObject(item));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->derg, 50);
    EXPECT_EQ(loaded->jzl, 0);
    EXPECT_EQ(loaded->zhgr, 0);
}

// An item tree with norm rows: root 1 (rows 100, 101) > A 2 (row 102) > A1 3 (row 103);
// root > B 4 > B1 5 (row 104).
std::unique_ptr<xm> sampleTree() {
    auto item = [](int id, const char* name, std::initializer_list<int> rows) {
        auto x = std::make_unique<xm>(id, name);
        for (int r : rows) x->Ade.add(std::make_unique<de>(r, "", ""));
        return x;
    };
    auto root = item(1, "root", {100, 101});
    auto a = item(2, "A", {102});
    // A1 must be added while `a` still owns its item: the move into the root below leaves `a`
    // null.
    a->Axm.Add(item(3, "A1", {103}));
    auto b = item(4, "B", {});
    b->Axm.Add(item(5, "B1", {104}));
    root->Axm.Add(std::move(a));
    root->Axm.Add(std::move(b));
    return root;
}

// The ids of an item tree in document order, each item followed by its norm rows' ids.
std::string treeIds(const xm& item) {
    // Each row id is followed by a space, also the last one, so an item with rows 100 and 101
    // gives "1(100 101 )" and one without rows gives "4()". The expected strings in CopyNumbering
    // depend on this.
    std::string out = formatInt(item.id) + "(";
    item.Ade.forEach([&](de& row) { out += formatInt(row.id) + " "; });
    out += ")";
    item.Axm.items.forEach([&](xm& child) { out += " " + treeIds(child); });
    return out;
}

TEST(ProjectRecords, CopyNumbering) {
    // The two counters work independently. A counter of 0 or more numbers the copies and ends one
    // past the last id given: five items from 10 take 10 to 14 and leave 15. A negative counter
    // keeps the source's ids and is not advanced. The last case passes null pointers, which also
    // keep the ids, so its zeros are never used.
    struct Case {
        int itemCounter, normCounter;
        bool passCounters;
        const char* ids;
        int itemAfter, normAfter;
    } cases[] = {
        // every item at every depth takes the next item id, parents before children; norm
        // rows take theirs in the order met
        {10, 50, true, "10(50 51 ) 11(52 ) 12(53 ) 13() 14(54 )", 15, 55},
        {-1, -1, true, "1(100 101 ) 2(102 ) 3(103 ) 4() 5(104 )", -1, -1},
        {10, -1, true, "10(100 101 ) 11(102 ) 12(103 ) 13() 14(104 )", 15, -1},
        {-1, 50, true, "1(50 51 ) 2(52 ) 3(53 ) 4() 5(54 )", -1, 55},
        {0, 0, false, "1(100 101 ) 2(102 ) 3(103 ) 4() 5(104 )", 0, 0},
    };
    // One source serves all the cases, so a copy that renumbered its source would also spoil the
    // cases after it.
    auto source = sampleTree();
    for (const auto& c : cases) {
        int items = c.itemCounter, norms = c.normCounter;
        xm copy(c.passCounters ? &items : nullptr, c.passCounters ? &norms : nullptr, source.get());
        EXPECT_EQ(treeIds(copy), c.ids);
        EXPECT_EQ(items, c.itemAfter);
        EXPECT_EQ(norms, c.normAfter);
    }
    // The structure is kept: A and B under the root, in order.
    xm copy(nullptr, nullptr, source.get());
    // With no counters nothing is renumbered, so the copy must store exactly the same bytes as its
    // source.
    EXPECT_EQ(testing::storedObject(copy), testing::storedObject(*source));
}

TEST(ProjectRecords, CopyKeepsEmptySlotsAndOlderRecordsInPlace) {
    // Arrays read from older files may hold empty slots and records of older classes.
    auto older = [](const char* text) {
        auto record = std::make_unique<dexm>();
        record->f2 = text;
        return record;
    };
    xm source(1, "root");
    auto child = std::make_unique<xm>(2, "A");
    child->Ade.add(std::make_unique<de>(10, "", ""));
    child->Ade.addRaw(nullptr);
    child->Ade.addRaw(older("norm"));
    source.Axm.Add(std::move(child));
    // Raw slots are placed between two real items, so that dropping one while copying would shift
    // B from index 3 and show up below.
    source.Axm.items.addRaw(nullptr);
    source.Axm.items.addRaw(older("item"));
    source.Axm.Add(std::make_unique<xm>(3, "B"));

    int items = 20, norms = 30;
    xm copy(&items, &norms, &source);
    // GetSize counts slots, not items: A, the empty slot, the older record and B.
    ASSERT_EQ(copy.Axm.GetSize(), 4);
    // The root takes 20, A 21 and B 22. The empty slot and the older record use up no number.
    EXPECT_EQ(copy.Axm.items.at(0)->id, 21);
    EXPECT_EQ(copy.Axm.items.raw(1), nullptr);
    ASSERT_TRUE(recordCast<dexm>(copy.Axm.items.raw(2)));
    // The older record has to be a separate object with the same content; sharing the pointer
    // would tie the copy to the lifetime of the source.
    EXPECT_NE(copy.Axm.items.raw(2), source.Axm.items.raw(2));
    EXPECT_EQ(recordCast<dexm>(copy.Axm.items.raw(2))->f2, "item");
    EXPECT_EQ(copy.Axm.items.at(3)->id, 22);
    const xm& a = *copy.Axm.items.at(0);
    ASSERT_EQ(a.Ade.size(), 3u);
    EXPECT_EQ(a.Ade.at(0)->id, 30);
    EXPECT_EQ(a.Ade.raw(1), nullptr);
    EXPECT_TRUE(recordCast<dexm>(a.Ade.raw(2)));

    xm same(nullptr, nullptr, &source);
    EXPECT_EQ(testing::storedObject(same), testing::storedObject(source));
}

TEST(ProjectRecords, DeepCopyIsIndependentOfItsSource) {
    auto source = sampleTree();
    source->Aqf.add(std::make_unique<qf>());
    source->Atzxs.add(std::make_unique<tzxs>());
    source->jzl = 33;     // computed values are copied too
    source->rgtz = 2.5;
    // Taken before the copy is made, so that a change made to the source by the copying itself is
    // noticed as well as one made through the copy later.
    std::string before = testing::storedObject(*source);

    int items = 10, norms = 50;
    xm copy(&items, &norms, source.get());
    EXPECT_EQ(copy.jzl, 33);
    EXPECT_EQ(copy.rgtz, 2.5);
    // One change is made in the item itself, in a record of each array and two levels down, and
    // one child is removed. A record shared between the trees at one of these places would alter
    // the source's bytes.
    copy.mc = "copy";
    copy.Ade.at(0)->sl = 9;
    copy.Aqf.at(0)->je = 9;
    copy.Atzxs.at(0)->num = 9;
    copy.Axm.items.at(0)->mc = "changed";
    copy.Axm.items.at(0)->Axm.items.at(0)->Ade.at(0)->demc = "changed";
    copy.Axm.items.removeAt(1);
    EXPECT_EQ(testing::storedObject(*source), before);
}

TEST(ProjectRecords, ProjectCopyTakesItsOwnCounter) {
    auto source = sampleProject();
    // Unlike in an item, derg is not among the stored fields of a project, so comparing bytes
    // could not show that it was copied.
    source->derg = 17;  // computed
    int projects = 3, items = 20, norms = 40;
    // Each kind of record draws on its own counter: the project takes 3, the item and its sub-item
    // take 20 and 21, and the single norm row takes 40.
    zxm copy(&projects, &items, &norms, source.get());
    EXPECT_EQ(copy.id, 3);
    EXPECT_EQ(projects, 4);
    EXPECT_EQ(copy.Axm.items.at(0)->id, 20);
    EXPECT_EQ(copy.Axm.items.at(0)->Axm.items.at(0)->id, 21);
    EXPECT_EQ(copy.Axm.items.at(0)->Ade.at(0)->id, 40);
    EXPECT_EQ(items, 22);
    EXPECT_EQ(norms, 41);
    EXPECT_EQ(copy.derg, 17);
    EXPECT_EQ(copy.mc, "线路工程");
    copy.Axm.items.at(0)->mc = "changed";
    EXPECT_EQ(source->Axm.items.at(0)->mc, "基础工程");
}

TEST(ProjectRecords, CopiesOfNothing) {
    int counter = 7;
    // A null source still gives a usable item, named by an error text and numbered from the
    // counter. Both parameters point to the same counter, yet it advances only from 7 to 8,
    // because there are no norm rows to number.
    xm item(&counter, &counter, nullptr);
    EXPECT_EQ(item.mc, "复制失败，指针为空");
    EXPECT_EQ(item.id, 7);
    EXPECT_EQ(counter, 8);
    EXPECT_EQ(item.lb, 1);
    EXPECT_EQ(item.dy, 1);

    int negative = -1;
    // A negative counter has no source id to keep here, so the id stays 0 and the counter is left
    // alone.
    xm kept(&negative, &negative, nullptr);
    EXPECT_EQ(kept.id, 0);
    EXPECT_EQ(negative, -1);

    // The project counter continues at 8. The counters for items and norm rows may be null when
    // there is nothing to copy.
    zxm project(&counter, nullptr, nullptr, nullptr);
    EXPECT_EQ(project.mc, "new zxm");
    EXPECT_EQ(project.id, 8);
    EXPECT_EQ(counter, 9);
}

TEST(ProjectRecords, ZxmArrayCopiesKeepEveryId) {
    auto project = sampleProject();
    zxmArray transfer;
    // Adding the same project twice is deliberate: both copies keep identical ids, with no
    // renumbering to tell them apart.
    transfer.AddCopy(*project);
    transfer.AddCopy(*project);
    ASSERT_EQ(transfer.items.size(), 2u);
    EXPECT_EQ(testing::storedObject(*transfer.items.at(1)), testing::storedObject(*project));

    std::string bytes = testing::storedObject(transfer);
    auto loaded = testing::loadObjectAs<zxmArray>(bytes);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(testing::storedObject(*loaded), bytes);
}

// Every int and double of an item set to a value other than 0 and its default.
void fillItem(xm& item) {
    // 3 is used because dy, spare4 and lb have the nonzero values 1 or 2 in a new item. A field
    // reset to its default can then be told from one left untouched.
    item.spare1 = item.qffa = item.flfa = item.zcb = item.zc = item.fy = 3;
    item.spare2 = item.ygs = item.bjs = item.dy = item.spare4 = item.lb = 3;
    item.spare3 = 3;
    item.derg = item.decl = item.dejx = item.dxrg = item.dxcl = item.dxjx = 3;
    item.qtrg = item.qtcl = item.qtjx = item.cc = item.sb = item.sbyzf = 3;
    item.tsf = item.jg = item.dqtrg = 3;
    item.rgtz = item.cltz = item.jxtz = item.dqrgtz = 3;
    item.jzl = item.sbl = item.azl = item.qtl = item.dql = item.xll = item.njc = 3;
    item.zsb = item.qtsb = item.jksb = item.xxsb = 3;
    item.zsbyzf = item.qtsbyzf = item.jksbyzf = item.xxsbyzf = 3;
    item.zhgr = item.tsgr = 3;
}

TEST(ProjectRecords, ClearSumsOfAnItem) {
    xm item(4, "名称");
    fillItem(item);
    item.Ade.add(std::make_unique<de>());
    item.ClearSums();
    // Pointers to members let one loop check many fields. A new amount that ClearSums has to reset
    // must be added both here and in fillItem, or the test passes without covering it.
    for (int xm::*cleared : std::initializer_list<int xm::*>{&xm::zc, &xm::fy, &xm::derg, &xm::decl, &xm::dejx, &xm::dxrg, &xm::dxcl,
                             &xm::dxjx, &xm::qtrg, &xm::qtcl, &xm::qtjx, &xm::dqtrg, &xm::cc, &xm::sb,
                             &xm::sbyzf, &xm::tsf, &xm::jg, &xm::jzl, &xm::sbl, &xm::azl, &xm::qtl,
                             &xm::dql, &xm::xll, &xm::njc, &xm::zsb, &xm::qtsb, &xm::jksb, &xm::xxsb,
                             &xm::zsbyzf, &xm::qtsbyzf, &xm::jksbyzf, &xm::xxsbyzf})
        EXPECT_EQ(item.*cleared, 0);
    for (double xm::*cleared : std::initializer_list<double xm::*>{&xm::rgtz, &xm::cltz, &xm::jxtz, &xm::dqrgtz, &xm::zhgr, &xm::tsgr})
        EXPECT_EQ(item.*cleared, 0);
    // These settings are not sums and must survive a recalculation, as must the spare fields, the
    // id, the name and the norm rows.
    for (int xm::*kept : std::initializer_list<int xm::*>{&xm::spare1, &xm::qffa, &xm::flfa, &xm::zcb, &xm::spare2, &xm::ygs, &xm::bjs,
                          &xm::dy, &xm::spare4, &xm::lb})
        EXPECT_EQ(item.*kept, 3);
    EXPECT_EQ(item.spare3, 3.0f);
    EXPECT_EQ(item.id, 4);
    EXPECT_EQ(item.mc, "名称");
    EXPECT_EQ(item.Ade.size(), 1u);
}

TEST(ProjectRecords, ClearSumsOfAProject) {
    zxm project(2, "1", "变电", 0, "");
    project.ygs = project.bjs = project.spare1 = 3;
    project.hj = project.jz = project.sb = project.az = project.qt = project.dq = project.xl = project.tsf = 3;
    project.derg = project.dqtrg = project.sbyj = project.xxsbyzf = project.njc = 3;
    project.zhgr = project.tsgr = 3;
    project.ClearSums();
    for (int zxm::*cleared : std::initializer_list<int zxm::*>{&zxm::hj, &zxm::jz, &zxm::sb, &zxm::az, &zxm::qt, &zxm::dq, &zxm::xl,
                              &zxm::tsf, &zxm::derg, &zxm::dqtrg, &zxm::sbyj, &zxm::xxsbyzf, &zxm::njc})
        EXPECT_EQ(project.*cleared, 0);
    EXPECT_EQ(project.zhgr, 0);
    EXPECT_EQ(project.tsgr, 0);
    // The flags ygs and bjs and the spare field are not sums, so they keep their values.
    EXPECT_EQ(project.ygs, 3);
    EXPECT_EQ(project.bjs, 3);
    EXPECT_EQ(project.spare1, 3);
}

TEST(ProjectRecords, ItemSumOperations) {
    xm item;
    // Powers of two, so that every sum shows which amounts it took.
    item.derg = 1;
    item.decl = 2;
    item.dejx = 4;
    item.dxrg = 8;
    item.dxcl = 16;
    item.dxjx = 32;
    item.qtrg = 64;
    item.qtcl = 128;
    item.qtjx = 256;
    item.dqtrg = 512;
    item.zc = 1024;
    struct Case {
        int (xm::*operation)() const;
        int expected;
    } cases[] = {
        {&xm::GetNormInstallCost, 1 + 2 + 4},
        {&xm::GetTerrainInstallCost, 8 + 16 + 32},
        {&xm::GetOtherInstallCost, 64 + 128 + 256},
        {&xm::GetInstallFee, 7 + 56 + 448 + 512 + 1024},
        {&xm::GetLabourCost, 1 + 512 + 64 + 8},
        {&xm::GetMaterialCost, 128 + 16 + 2},
        {&xm::GetMachineryCost, 32 + 256 + 4},
        {&xm::GetInstallCost, 146 + 292 + 585},
    };
    // GetInstallFee comes to 2047, each of the eleven amounts once. GetInstallCost is material 146
    // plus machinery 292 plus labour 585, which is 1023: the same amounts without zc, which is
    // 1024.
    for (const auto& c : cases) EXPECT_EQ((item.*c.operation)(), c.expected);
}

TEST(ProjectRecords, ItemSumsThatDoNotFitAreReported) {
    xm item;
    // INT_MAX + 1 no longer fits, so each sum that takes both derg and decl throws instead of
    // wrapping round. GetLabourCost does not take decl, and a total of exactly INT_MAX is still
    // accepted.
    item.derg = INT_MAX;
    item.decl = 1;
    EXPECT_THROW(item.GetNormInstallCost(), AmountOverflow);
    EXPECT_THROW(item.GetInstallFee(), AmountOverflow);
    EXPECT_THROW(item.GetInstallCost(), AmountOverflow);
    EXPECT_EQ(item.GetLabourCost(), INT_MAX);

    xm negative;
    negative.qtcl = INT_MIN;
    negative.dxcl = -1;
    try {
        negative.GetMaterialCost();
        FAIL() << "no overflow reported";
    } catch (const AmountOverflow& e) {
        // The exception carries the true total in a wider type, here one below INT_MIN, which an
        // int could not hold.
        EXPECT_EQ(e.total(), static_cast<long long>(INT_MIN) - 1);
    }
}

TEST(ProjectRecords, ProjectTakesTheSumsOfItsItems) {
    xm item;
    // The amounts differ from each other so that a sum taken from the wrong field shows. Some
    // names change on the way: fy goes to hj, jzl to jz and sbl to sb, while the item's own sb
    // goes to sbyj. That is why project.sb ends at 4, twice 2, and sbyj at 14, twice 7.
    item.fy = 10;
    item.jzl = 1;
    item.sbl = 2;
    item.azl = 3;
    item.qtl = 4;
    item.dql = 5;
    item.xll = 6;
    item.sb = 7;
    item.sbyzf = 8;
    item.tsf = 9;
    item.zc = 11;
    item.cc = 12;
    item.jg = 13;
    item.derg = 14;
    item.dqtrg = 15;
    item.qtjx = 16;
    item.njc = 17;
    item.zsb = 18;
    item.xxsbyzf = 19;
    item.zhgr = 0.5;
    item.tsgr = 0.25;

    zxm project;
    project.AddItemSums(item);
    // The second call shows that amounts are added to what is there rather than assigned, so the
    // expected values are double those of the item.
    project.AddItemSums(item);
    struct Case {
        int zxm::*sum;
        int expected;
    } cases[] = {
        {&zxm::hj, 20},   {&zxm::jz, 2},     {&zxm::sb, 4},     {&zxm::az, 6},      {&zxm::qt, 8},
        {&zxm::dq, 10},   {&zxm::xl, 12},    {&zxm::sbyj, 14},  {&zxm::sbyzf, 16},  {&zxm::tsf, 18},
        {&zxm::zc, 22},   {&zxm::cc, 24},    {&zxm::jg, 26},    {&zxm::derg, 28},   {&zxm::dqtrg, 30},
        {&zxm::qtjx, 32}, {&zxm::njc, 34},   {&zxm::zsb, 36},   {&zxm::xxsbyzf, 38}, {&zxm::decl, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(project.*c.sum, c.expected);
    EXPECT_DOUBLE_EQ(project.zhgr, 1.0);
    EXPECT_DOUBLE_EQ(project.tsgr, 0.5);

    // An item left out of the sums adds nothing.
    item.bjs = 1;
    // With bjs set the item is skipped as a whole, so the totals stay as the two earlier calls
    // left them.
    project.AddItemSums(item);
    EXPECT_EQ(project.hj, 20);
    EXPECT_DOUBLE_EQ(project.zhgr, 1.0);
}

TEST(ProjectRecords, ProjectSumThatDoesNotFitChangesNothing) {
    zxm project;
    project.mc = "线路";
    project.xl = INT_MAX;
    xm item;
    item.fy = 5;
    item.derg = 5;
    item.xll = 1;
    // Only xl overflows, at INT_MAX + 1. The amounts for hj and derg would fit, but they must stay
    // 0: a caller that catches the exception must not be left with a project holding part of an
    // item.
    EXPECT_THROW(project.AddItemSums(item), AmountOverflow);
    EXPECT_EQ(project.hj, 0);
    EXPECT_EQ(project.derg, 0);
    EXPECT_EQ(project.xl, INT_MAX);
}

// The names of the norm rows in order.
std::string rowNames(const xm& item) {
    std::string out;
    item.Ade.forEach([&](de& row) { out += row.demc; });
    return out;
}

TEST(ProjectRecords, MovingNormRows) {
    // A move that would leave the array, such as up from 0 or down from 2, returns false and
    // changes nothing, and so does an index that is itself out of range, such as -1 or 3.
    struct Case {
        bool up;
        int index;
        bool moved;
        const char* order;
    } cases[] = {
        {true, 0, false, "abc"},  {true, 1, true, "bac"},  {true, 2, true, "acb"},
        {true, 3, false, "abc"},  {true, -1, false, "abc"}, {false, 0, true, "bac"},
        {false, 1, true, "acb"},  {false, 2, false, "abc"}, {false, -1, false, "abc"},
    };
    for (const auto& c : cases) {
        xm item;
        item.Ade.add(std::make_unique<de>(1, "1", "a"));
        item.Ade.add(std::make_unique<de>(2, "2", "b"));
        item.Ade.add(std::make_unique<de>(3, "3", "c"));
        // The addresses are kept because a move exchanges the contents of two rows, not their
        // pointers. After moving index 1 up, slot 0 holds the same object as before, now with the
        // content of "b".
        de* slots[] = {item.Ade.at(0), item.Ade.at(1), item.Ade.at(2)};
        bool moved = c.up ? item.MoveNormUp(c.index) : item.MoveNormDown(c.index);
        SCOPED_TRACE(::testing::Message() << (c.up ? "up " : "down ") << c.index);
        EXPECT_EQ(moved, c.moved);
        EXPECT_EQ(rowNames(item), c.order);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(item.Ade.at(k), slots[k]);  // the row objects stay in place
            // Each row was made with deh equal to its id as text, so a move that carried only one
            // of the two would break the pair.
            EXPECT_EQ(item.Ade.at(k)->deh, formatInt(item.Ade.at(k)->id));  // ids move along
        }
    }
}

TEST(ProjectRecords, MovingNextToASlotWithoutARow) {
    xm item;
    item.Ade.add(std::make_unique<de>(1, "1", "a"));
    item.Ade.addRaw(nullptr);
    // There is no second row to exchange contents with here, so the row itself has to change
    // slots. The move still counts as done, leaving slot 0 empty and the row in slot 1.
    EXPECT_TRUE(item.MoveNormDown(0));
    EXPECT_EQ(item.Ade.raw(0), nullptr);
    ASSERT_TRUE(item.Ade.at(1));
    EXPECT_EQ(item.Ade.at(1)->demc, "a");
}

// Runs `work` on a thread with a small stack, where a recursion over thousands of items
// would overflow it.
template <class Work>
void onSmallStack(Work work) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // 256 KiB shared by 5000 levels leaves about 52 bytes for each, too little for a recursive
    // call per item.
    pthread_attr_setstacksize(&attributes, 256 * 1024);
    pthread_t thread;
    // pthread_create takes a plain function pointer, which a lambda without captures converts to;
    // the work itself travels through the void pointer.
    auto run = [](void* p) -> void* {
        (*static_cast<Work*>(p))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, run, &work), 0);
    // The thread uses `work` through a pointer to this function's parameter, so it must finish
    // before the function returns.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

TEST(ProjectRecords, DeepTreesCopyAndDeleteWithoutRecursion) {
    // Much deeper than a file can hold, on a stack that a recursive copy or destructor
    // would overflow.
    static constexpr int depth = 5000;
    onSmallStack([] {
        auto root = std::make_unique<xm>(0, "0");
        xm* last = root.get();
        for (int k = 1; k < depth; ++k) {
            auto child = std::make_unique<xm>(k, "");
            child->Ade.add(std::make_unique<de>(k, "", ""));
            // add hands back the stored item, which becomes the parent of the next one, so the
            // result is a single chain rather than a list of siblings.
            last = last->Axm.items.add(std::move(child));
        }
        int items = 1, norms = 1;
        auto copy = std::make_unique<xm>(&items, &norms, root.get());
        // The chain has 5000 items, so the counter goes from 1 to 5001. The root has no norm row,
        // so the 4999 rows take the norm counter from 1 to 5000.
        EXPECT_EQ(items, depth + 1);
        EXPECT_EQ(norms, depth);
        const xm* deepest = copy.get();
        while (deepest->Axm.GetSize() > 0) deepest = deepest->Axm.items.at(0);
        // Numbering starts at 1 for the root, so the last item gets 5000 and its row, one number
        // behind, gets 4999. The walk down is a loop because a recursive helper such as treeIds
        // would itself overflow this stack.
        EXPECT_EQ(deepest->id, depth);
        EXPECT_EQ(deepest->Ade.at(0)->id, depth - 1);
        // Both trees are freed explicitly inside the work, so their destructors are plainly
        // exercised on the small stack too.
        copy.reset();
        root.reset();
    });
}

TEST(ProjectRecords, TreeAsDeepAsAFileHoldsRoundTrips) {
    // Items nested as deeply as an archive accepts objects.
    auto root = std::make_unique<xm>(0, "0");
    xm* last = root.get();
    // The root is the first level, so starting at 1 gives exactly kMaxDepth nested items, the
    // deepest tree the archive takes.
    for (int k = 1; k < Archive::kMaxDepth; ++k)
        last = last->Axm.items.add(std::make_unique<xm>(k, "x"));
    std::string bytes = testing::storedObject(*root);
    auto loaded = testing::loadObjectAs<xm>(bytes);
    ASSERT_TRUE(loaded);
    xm copy(nullptr, nullptr, loaded.get());
    EXPECT_EQ(testing::storedObject(copy), bytes);
}

TEST(ProjectRecords, DescribedByFieldName) {
    xm item(3, "架线");
    item.Axm.Add(std::make_unique<xm>(4, "子目"));
    std::string text = testing::described(item);
    // Only fragments are compared: the class name comes first, then the fields in stored order.
    // The second fragment shows that sub-items are nested under Axm in a list called items.
    EXPECT_NE(text.find(R"("class":"xm","id":3,"spare1":0,"xh":"","mc":"架线")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("Axm":{"items":[{"class":"xm","id":4,)"), std::string::npos) << text;
}

}  // namespace
}  // namespace lumo
