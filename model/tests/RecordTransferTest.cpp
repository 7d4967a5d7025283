/*
 * Packs sample records into TransferData and reads them back, checking which bytes travel, which
 * payloads are refused and which format a receiver picks. The builders at the top make small
 * record trees; payloadCases pairs them with formats, and receive chooses the typed read for a
 * format. The round trip compares bytes instead of fields, by encoding the received record again.
 * The last tests call the row payload builders directly and check which rows, ids and quantities
 * leave with a range. Ids and quantities set in the builders are repeated in the expectations, so
 * the two must change together.
 */
#include <gtest/gtest.h>

#include <functional>

#include "model/Archive.h"
#include "model/FeeRecords.h"
#include "model/MaterialTableRecords.h"
#include "model/NormRecords.h"
#include "model/ProjectRecords.h"
#include "model/RecordTransfer.h"
#include "model/TowerRecords.h"
#include "model/TransferPayloads.h"
#include "model/tests/ExpectedBytes.h"

namespace lumo {
namespace {

using testing::hex;
namespace F = TransferFormats;

// Four rows and two quantity columns, where djsl[i] is the quantity for row i. The table id 7 is
// also expected as the first payload bytes.
std::unique_ptr<Zcb> sampleTable() {
    auto table = std::make_unique<Zcb>(7, nullptr);
    table->mc = "基础材料表";
    for (int i = 0; i < 4; ++i) {
        Zc* row = table->Azc.add(std::make_unique<Zc>());
        // Ids start at 100 so that an id can't be mistaken for a row index: row 1 has id 101.
        row->id = 100 + i;
        row->mc = "材料" + std::to_string(i);
        row->sgsl = i;
    }
    Dj* a = table->Adj.add(std::make_unique<Dj>());
    a->mc = "ZM1", a->dw = "基", a->js = 3, a->hntfl = 2.5, a->hntbh = 4, a->djsl = {1, 2, 3, 4};
    Dj* b = table->Adj.add(std::make_unique<Dj>());
    b->mc = "J1", b->dw = "基", b->js = 2, b->djsl = {5, 6};  // shorter than the rows, as files may be
    return table;
}

// Item 11 holds norm rows 50 to 52 and a child item 12 with norm row 60, so a copy that stops at
// the first level loses row 60.
std::unique_ptr<xm> sampleItem() {
    auto item = std::make_unique<xm>(11, "基础工程");
    for (int i = 0; i < 3; ++i) {
        de* row = item->Ade.add(std::make_unique<de>(50 + i, "YX1-" + std::to_string(i), "定额"));
        row->Arcj.add(std::make_unique<rcj>());
    }
    // One entry in each of these arrays, so that the round trip covers their elements and not just
    // empty counts.
    item->Atzxs.add(std::make_unique<tzxs>());
    item->Aqf.add(std::make_unique<qf>());
    auto child = std::make_unique<xm>(12, "子目");
    child->Ade.add(std::make_unique<de>(60, "YX2-1", "子目定额"));
    item->Axm.Add(std::move(child));
    return item;
}

// Three fee rows, so that the range 1 to 2 used for the fee rows payload leaves the first one
// behind.
std::unique_ptr<qfb> sampleScheme() {
    auto scheme = std::make_unique<qfb>(3, "取费");
    for (const char* name : {"直接费", "间接费", "利润"}) scheme->Aqf.add(std::make_unique<qf>())->qfmc = name;
    scheme->Atzxs.add(std::make_unique<tzxs>());
    return scheme;
}

std::unique_ptr<zxm> sampleProject() {
    auto project = std::make_unique<zxm>(5, "一", "架空线路", 0, "");
    project->Axm.Add(sampleItem());
    return project;
}

// Two towers with one entry in each of their arrays. The Zc row belongs to the list and not to a
// tower, which lets a test see that a tower row payload leaves it out.
std::unique_ptr<GtList> sampleTowers() {
    auto list = std::make_unique<GtList>();
    for (const char* name : {"ZM1", "J1"}) {
        Gt* tower = list->Agt.add(std::make_unique<Gt>());
        tower->mc = name;
        tower->Ajc.add(std::make_unique<GtJc>());
        tower->Alx.add(std::make_unique<GtLx>());
        tower->Agtsl = {1.5f};
    }
    list->Agtzc.add(std::make_unique<Zc>());
    return list;
}

// Every kind of record the program sends, under its format.
struct PayloadCase {
    const char* format;
    // Builds a new record at each call, so no test sees changes made by another.
    std::function<std::unique_ptr<Record>()> make;
};

const std::vector<PayloadCase>& payloadCases() {
    static const std::vector<PayloadCase> cases = {
        {F::kMaterialTable, [] { return sampleTable(); }},
        {F::kTower, [] { return std::make_unique<Gt>(sampleTowers()->Agt.at(0)); }},
        {F::kFeeScheme, [] { return sampleScheme(); }},
        {F::kProject, [] { return sampleProject(); }},
        {F::kItem, [] { return sampleItem(); }},
        {F::kFeeRows, [] { return feeRowsPayload(*sampleScheme(), 1, 2); }},
        {F::kNormRows, [] { return normRowsPayload(*sampleItem(), 0, 1); }},
        {F::kMaterialRows, [] { return materialRowsPayload(*sampleTable(), 1, 3); }},
        {F::kTowerRows, [] { return towerRowsPayload(*sampleTowers(), 0, 1); }},
        {F::kProjectRows,
         [] {
             // The array is destroyed when the lambda returns, so the payload has to own copies of
             // the projects.
             ObjArray<zxm> projects;
             projects.add(sampleProject());
             return projectRowsPayload(projects, 0, 0);
         }},
        {F::kItemRows,
         [] {
             // The project dies with the lambda too; the payload can't point into its items.
             auto project = sampleProject();
             return itemRowsPayload(project->Axm.items, 0, 0);
         }},
    };
    return cases;
}

// GetTransferObject needs its class at compile time, while a case knows its format only at run
// time. The format's payload class bridges the two: for kMaterialRows it is Zcb, so the Zcb read
// is used. Null means an unknown format, one without a payload class, or a refused read.
std::unique_ptr<Record> receive(const TransferData& data, std::string_view format) {
    const TransferFormat* known = findTransferFormat(format);
    if (!known || !known->payload) return nullptr;
    // The typed read for each payload class, as the receivers do it.
    const RecordClass* cls = known->payload;
    // Classes are compared by the address of their classInfo, not by name.
    if (cls == &Zcb::classInfo) return DataTransfer::GetTransferObject<Zcb>(data, format);
    if (cls == &Gt::classInfo) return DataTransfer::GetTransferObject<Gt>(data, format);
    if (cls == &qfb::classInfo) return DataTransfer::GetTransferObject<qfb>(data, format);
    if (cls == &zxm::classInfo) return DataTransfer::GetTransferObject<zxm>(data, format);
    if (cls == &xm::classInfo) return DataTransfer::GetTransferObject<xm>(data, format);
    if (cls == &GtList::classInfo) return DataTransfer::GetTransferObject<GtList>(data, format);
    if (cls == &zxmArray::classInfo) return DataTransfer::GetTransferObject<zxmArray>(data, format);
    // A payload class without a branch above ends here and fails the round trip, so a new payload
    // class needs its own branch.
    return nullptr;
}

TEST(RecordTransfer, EveryPayloadKindRoundTrips) {
    for (const PayloadCase& c : payloadCases()) {
        SCOPED_TRACE(c.format);
        std::unique_ptr<Record> sent = c.make();
        ASSERT_TRUE(sent);
        std::optional<TransferData> data = DataTransfer::PutTransferObject(c.format, *sent);
        ASSERT_TRUE(data);
        // One record is offered under one format, with no second entry beside it.
        ASSERT_EQ(data->entries().size(), 1u);
        EXPECT_EQ(data->entries()[0].first, c.format);

        std::unique_ptr<Record> received = receive(*data, c.format);
        ASSERT_TRUE(received);
        // Checked apart from the bytes, because a payload has no class tag that would show a wrong
        // class.
        EXPECT_TRUE(received->isA(sent->GetRuntimeClass()));
        // Same class, same ids, same fields: written again it gives the same bytes.
        EXPECT_EQ(hex(DataTransfer::encode(*received)), hex(*data->find(c.format)));
    }
}

TEST(RecordTransfer, PayloadIsTheRecordsOwnFields) {
    // No header and no class tag: a material table's payload is the layout of a .zcb file,
    // which begins with the table's id and name.
    auto table = sampleTable();
    std::string bytes = DataTransfer::encode(*table);
    // Serialize writes the fields alone, whereas writeObject would put the class information
    // first.
    Archive file = Archive::forStoring();
    table->Serialize(file);
    EXPECT_EQ(hex(bytes), hex(file.bytes()));
    // The id 7 as a little-endian 32-bit integer.
    EXPECT_EQ(hex(bytes.substr(0, 4)), "07 00 00 00");
    // Byte 4 holds the string length, so the text starts at 5; five characters at two GBK bytes
    // each make 10.
    EXPECT_EQ(bytes.substr(5, 10), utf8ToGbk("基础材料表"));
}

// The project nests an item, a child item and their rows, so the cuts fall at every depth of the
// tree. The loop stops one byte short of the whole payload, which would be accepted.
TEST(RecordTransfer, TruncatedPayloadIsRefusedAtEveryLength) {
    std::string bytes = DataTransfer::encode(*sampleProject());
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        TransferData data;
        data.set(F::kProject, bytes.substr(0, n));
        EXPECT_EQ(DataTransfer::GetTransferObject<zxm>(data, F::kProject), nullptr) << "length " << n;
    }
}

TEST(RecordTransfer, ForeignPayloadsAreRefused) {
    auto withPadding = [](std::string bytes, std::string tail) { return bytes + tail; };
    std::string table = DataTransfer::encode(*sampleTable());

    // A material table whose row array holds a unit project: a registered class, but not one
    // that a material table holds.
    Zcb foreign;
    // addRaw takes a record of another class than the array's own, which add with a Zc wouldn't
    // allow.
    foreign.Azc.addRaw(std::make_unique<xm>(1, "外来"));
    std::string foreignBytes = DataTransfer::encode(foreign);

    // Each payload is offered under the material rows format and read as a Zcb. The tail of two
    // zeros and an x is built with an explicit length, since a plain C string would end at its
    // first zero and leave nothing to refuse.
    struct Case {
        const char* what;
        std::string bytes;
        bool accepted;
    } cases[] = {
        {"the table as written", table, true},
        {"zeros after it (a rounded-up shared memory block)", withPadding(table, std::string(4096, '\0')), true},
        {"other bytes after it", withPadding(table, std::string("\0\0x", 3)), false},
        {"a class the format does not hold", foreignBytes, false},
        {"a fee scheme's bytes", DataTransfer::encode(*sampleScheme()), false},
        {"nothing", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TransferData data;
        data.set(F::kMaterialRows, c.bytes);
        std::unique_ptr<Zcb> received = DataTransfer::GetTransferObject<Zcb>(data, F::kMaterialRows);
        EXPECT_EQ(received != nullptr, c.accepted);
    }

    // The reason, for the cases a receiver cannot tell apart by the result.
    const TransferFormat* rows = findTransferFormat(F::kMaterialRows);
    // GetTransferObject returns null whatever went wrong; decode throws, so the cause can be
    // checked.
    try {
        DataTransfer::decode(*rows, foreignBytes);
        FAIL() << "a unit project was read as a material row";
    } catch (const ArchiveError& e) {
        EXPECT_EQ(e.kind(), ArchiveError::Kind::BadClass);
        // The message has to name the class that was found, here the xm put into the row array.
        EXPECT_NE(std::string(e.what()).find("“xm”"), std::string::npos) << e.what();
    }
    // Here the table itself reads in full and only the byte after it is wrong, which raises a
    // TransferError instead of an ArchiveError.
    EXPECT_THROW(DataTransfer::decode(*rows, table + "x"), TransferError);
}

TEST(RecordTransfer, ReadOnlyWhatTheFormatHolds) {
    auto item = sampleItem();
    std::optional<TransferData> data = DataTransfer::PutTransferObject(F::kItem, *item);
    ASSERT_TRUE(data);
    // Not offered; offered but asked for as another class.
    EXPECT_EQ(DataTransfer::GetTransferObject<xm>(*data, F::kNormRows), nullptr);
    // The format is present, but its payload class is xm, so asking for a zxm gives null rather
    // than a wrongly typed record.
    EXPECT_EQ(DataTransfer::GetTransferObject<zxm>(*data, F::kItem), nullptr);
    EXPECT_TRUE(DataTransfer::GetTransferObject<xm>(*data, F::kItem));

    // A sender offers a record only under a format of its class.
    EXPECT_FALSE(DataTransfer::PutTransferObject(F::kProject, *item));
    EXPECT_FALSE(DataTransfer::PutTransferObject(F::kEarthworkTable, *item));
    EXPECT_FALSE(DataTransfer::PutTransferObject("Lumo_unknown", *item));
}

TEST(RecordTransfer, FirstRegisteredFormatWins) {
    DataTransfer tree;
    // The order of these calls is the order of preference that GetAvailableFormat follows below.
    for (std::string_view format : treeTransferFormats()) EXPECT_TRUE(tree.AddFormat(format));
    EXPECT_EQ(tree.formats().size(), 11u);
    EXPECT_FALSE(tree.AddFormat(F::kItem));  // already listed
    EXPECT_FALSE(tree.AddFormat(""));

    auto item = sampleItem();
    auto project = sampleProject();
    TransferData both;  // offered in the other order: the receiver's order decides
    both.set(F::kItem, DataTransfer::encode(*item));
    both.set(F::kProject, DataTransfer::encode(*project));
    EXPECT_EQ(tree.GetAvailableFormat(both), F::kProject);
    // The read has to use the format just picked, as both entries are present and hold different
    // classes.
    std::unique_ptr<zxm> read = DataTransfer::GetTransferObject<zxm>(both, tree.GetAvailableFormat(both));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->id, 5);

    TransferData towers;  // no window receives tower rows
    towers.set(F::kTowerRows, DataTransfer::encode(*sampleTowers()));
    // An empty string means that none of the registered formats is on offer.
    EXPECT_EQ(tree.GetAvailableFormat(towers), "");
    EXPECT_EQ(tree.GetAvailableFormat(TransferData{}), "");
}

TEST(TransferPayloads, MaterialRowsCarryTheirColumnQuantities) {
    auto table = sampleTable();
    // Both ends of the range count: 1 to 3 takes three rows, 101 to 103, and cuts each column to
    // the same rows.
    std::unique_ptr<Zcb> payload = materialRowsPayload(*table, 1, 3);
    ASSERT_TRUE(payload);
    ASSERT_EQ(payload->Azc.count(), 3);
    EXPECT_EQ(payload->Azc.at(0)->id, 101);  // ids kept
    EXPECT_EQ(payload->Azc.at(2)->mc, "材料3");
    ASSERT_EQ(payload->Adj.count(), 2);
    const Dj* a = payload->Adj.at(0);
    EXPECT_EQ(a->mc, "ZM1");
    EXPECT_EQ(a->js, 3);
    EXPECT_EQ(a->hntfl, 2.5);
    EXPECT_EQ(a->hntbh, 4);
    // Entries 1 to 3 of {1, 2, 3, 4}, now starting at index 0 to match the rows sent.
    EXPECT_EQ(a->djsl, (std::vector<float>{2, 3, 4}));
    // The short column: rows 2 and 3 have no entry and travel as 0.
    EXPECT_EQ(payload->Adj.at(1)->djsl, (std::vector<float>{6, 0, 0}));
}

TEST(TransferPayloads, RangesAndSkippedSlots) {
    // With the two additions below the slots hold 50, 51, 52, empty and 70, at indexes 0 to 4. A
    // last index past the end is cut back, but a negative first, a reversed range or a first of 5
    // gives no payload.
    auto item = sampleItem();
    item->Ade.addRaw(nullptr);  // an empty slot from a file
    item->Ade.add(std::make_unique<de>(70, "YX9", "末行"));

    struct Case {
        int first, last;
        std::vector<int> ids;  // null: nothing is sent
        bool sent;
    } cases[] = {
        {0, 1, {50, 51}, true},
        {2, 4, {52, 70}, true},   // the empty slot is left out
        {3, 99, {70}, true},      // stops at the last row
        {-1, 2, {}, false},
        {2, 1, {}, false},
        {5, 5, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + ".." + std::to_string(c.last));
        std::unique_ptr<xm> payload = normRowsPayload(*item, c.first, c.last);
        ASSERT_EQ(payload != nullptr, c.sent);
        if (!payload) continue;
        std::vector<int> ids;
        // forEach hands over a reference to a row, so the ids gathered are those of real rows in
        // their order.
        payload->Ade.forEach([&](de& row) { ids.push_back(row.id); });
        EXPECT_EQ(ids, c.ids);
    }
}

TEST(TransferPayloads, ItemAndProjectCopiesKeepTheirTrees) {
    auto project = sampleProject();
    // Items travel inside a zxm that serves as their container, with their whole subtrees.
    std::unique_ptr<zxm> items = itemRowsPayload(project->Axm.items, 0, 0);
    ASSERT_TRUE(items);
    const xm* copy = items->Axm.items.at(0);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->id, 11);
    EXPECT_EQ(copy->Axm.items.at(0)->id, 12);
    EXPECT_EQ(copy->Axm.items.at(0)->Ade.at(0)->id, 60);

    // The source list is a temporary that is gone after this statement, so the checks below read
    // the payload's own copies.
    std::unique_ptr<GtList> towers = towerRowsPayload(*sampleTowers(), 1, 1);
    ASSERT_TRUE(towers);
    ASSERT_EQ(towers->Agt.count(), 1);
    EXPECT_EQ(towers->Agt.at(0)->mc, "J1");
    EXPECT_EQ(towers->Agt.at(0)->Ajc.count(), 1);
    EXPECT_TRUE(towers->Agtzc.empty());
}

}  // namespace
}  // namespace lumo
