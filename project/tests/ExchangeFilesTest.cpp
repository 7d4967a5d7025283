/*
 * Tests the exchange files for whole projects and for single unit projects, from bytes in memory
 * to files on disk and import into a budget. The fixture builds three small projects; the tests
 * encode them, decode the bytes and compare names, counts or a second encoding. Damaged input has
 * to end in an ExchangeError. The import tests check where the rows land and that ids stay
 * distinct although the files bring ids the budget already uses.
 */
#include "project/ExchangeFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include "model/Archive.h"
#include "model/NormRecords.h"
#include "model/ProjectRecords.h"
#include "model/VordDoc.h"

namespace lumo::project {
namespace {

// A project with two unit projects, one with a sub-item, each with a norm row.
std::unique_ptr<zxm> sampleProject(int id, const std::string& name) {
    // Ids derive from the project id: project 2 gets items 20 and 21, sub-item 25 under 21, and
    // norm rows 200, 201 and 205. Two projects built with the same id therefore clash throughout,
    // which the import test relies on.
    auto project = std::make_unique<zxm>(id, "一", name, 0, "");
    for (int k = 0; k < 2; ++k) {
        xm* item = project->Axm.items.add(std::make_unique<xm>(id * 10 + k, name + "单位" + std::to_string(k)));
        item->Ade.add(std::make_unique<de>(id * 100 + k, "YX1-1", "人力运输"));
        if (k == 1) item->Axm.items.add(std::make_unique<xm>(id * 10 + 5, "子目"))->Ade.add(std::make_unique<de>(id * 100 + 5, "YX1-2", "汽车运输"));
    }
    return project;
}

// The list borrows raw pointers for the length of the call; the projects stay with the caller.
std::string summaryOf(const std::vector<std::unique_ptr<zxm>>& projects) {
    std::vector<const zxm*> list;
    for (const auto& p : projects) list.push_back(p.get());
    return encodeSummaryExchange(list);
}

struct Ids {
    std::vector<int> projects, items, norms;
};
// Gathers the ids of all projects, items and norm rows, with sub-items at any depth, using a stack
// of lists still to visit. Ids are kept in vectors so that a repeated one stays visible to
// distinct; their order is not that of the document.
Ids idsOf(const CVordDoc& doc) {
    Ids ids;
    std::vector<const xms*> pending;
    doc.ZXMArray.forEach([&](const zxm& p) {
        ids.projects.push_back(p.id);
        pending.push_back(&p.Axm);
    });
    while (!pending.empty()) {
        const xms* list = pending.back();
        pending.pop_back();
        list->items.forEach([&](const xm& x) {
            ids.items.push_back(x.id);
            x.Ade.forEach([&](const de& row) { ids.norms.push_back(row.id); });
            pending.push_back(&x.Axm);
        });
    }
    return ids;
}
// A set drops repeats, so {1, 2, 2} shrinks from 3 to 2 and gives false. An empty list counts as
// distinct.
bool distinct(const std::vector<int>& ids) { return std::set<int>(ids.begin(), ids.end()).size() == ids.size(); }

class ExchangeFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int id = 1; id <= 3; ++id) projects.push_back(sampleProject(id, "项目" + std::to_string(id)));
    }
    std::vector<std::unique_ptr<zxm>> projects;
};

TEST_F(ExchangeFilesTest, ASummaryFileStartsWithTagVersionAndCount) {
    const std::string bytes = summaryOf(projects);
    // The head is a length byte and "Zxm" (4 bytes), a length byte and "V3.0" (5 bytes), then the
    // count 3 as four bytes, lowest first: 13 in all. The explicit length is needed because the
    // literal holds zero bytes and would otherwise end after the tenth.
    const std::string head("\x03Zxm\x04V3.0\x03\x00\x00\x00", 13);
    EXPECT_EQ(bytes.substr(0, 13), head);
    // The projects follow as their own serialisation writes them, nothing after them.
    Archive out = Archive::forStoring();
    for (const auto& p : projects) p->Serialize(out);
    EXPECT_EQ(bytes.substr(13), out.bytes());
}

// Encoding the decoded records again and comparing bytes covers all that is serialised, not just
// the names checked by hand.
TEST_F(ExchangeFilesTest, FilesReadBackAsWritten) {
    const std::string summary = summaryOf(projects);
    const std::vector<std::unique_ptr<zxm>> read = decodeSummaryExchange(summary);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[2]->mc, "项目3");
    EXPECT_EQ(read[1]->Axm.items.at(1)->Axm.items.at(0)->Ade.at(0)->demc, "汽车运输");
    EXPECT_EQ(summaryOf(read), summary);

    const xm& unit = *projects[0]->Axm.items.at(1);
    const std::string unitBytes = encodeUnitExchange(unit);
    const std::unique_ptr<xm> item = decodeUnitExchange(unitBytes);
    EXPECT_EQ(item->mc, unit.mc);
    EXPECT_EQ(encodeUnitExchange(*item), unitBytes);

    // Another version is read all the same; bytes after the projects are left unread.
    std::string older = summary;
    // Byte 8 is the last character of the version text, so "V3.0" becomes "V3.2" while its length
    // byte stays right.
    older[8] = '2';
    EXPECT_EQ(decodeSummaryExchange(older + "trailing").size(), 3u);
}

TEST_F(ExchangeFilesTest, DamagedAndForeignFilesAreRefused) {
    const std::string summary = summaryOf(projects);
    const std::string unit = encodeUnitExchange(*projects[0]->Axm.items.at(1));
    // The count sits in bytes 9 to 12, right after tag and version. Overwriting it leaves the
    // projects intact, so the count alone is what must be refused.
    auto withCount = [&](std::int32_t n) {
        std::string bytes = summary;
        std::memcpy(bytes.data() + 9, &n, 4);
        return bytes;
    };
    // The tag "\x03" "Abc" is split in two because A, b and c are hex digits and would be taken
    // into the escape. "No version" keeps the tag, gives the version length 0 and goes on with the
    // count from byte 9.
    const std::pair<const char*, std::string> summaries[] = {
        {"empty", ""},
        {"header only", summary.substr(0, 9)},
        {"cut in a project", summary.substr(0, summary.size() / 2)},
        {"one byte short", summary.substr(0, summary.size() - 1)},
        {"foreign tag", "\x03" "Abc" + summary.substr(4)},
        {"no version", std::string("\x03Zxm\x00", 5) + summary.substr(9)},
        {"negative count", withCount(-1)},
        {"count beyond the bytes", withCount(1 << 30)},
        {"a unit file", unit},
    };
    for (const auto& [name, bytes] : summaries)
        EXPECT_THROW(decodeSummaryExchange(bytes), ExchangeError) << name;
    for (std::size_t cut : {std::size_t(0), std::size_t(3), unit.size() / 2, unit.size() - 1})
        EXPECT_THROW(decodeUnitExchange(unit.substr(0, cut)), ExchangeError) << cut;
    // A unit file has no tag: what merely begins like an item is no unit file either.
    const std::pair<const char*, std::string> units[] = {
        {"a summary file", summary},
        {"zero bytes", std::string(200, '\0')},
        {"a byte after the item", unit + "x"},
    };
    // A unit file must end with its item: one extra byte is refused here, while a summary file
    // with trailing bytes is accepted in the test above.
    for (const auto& [name, bytes] : units) EXPECT_THROW(decodeUnitExchange(bytes), ExchangeError) << name;
}

// A new row goes right after the cursor row, so 0 of 4 gives 1. No cursor (-1) or a row past the
// end (7 of 4) gives the count, which means appending.
TEST_F(ExchangeFilesTest, ImportPositionFollowsTheCursor) {
    const std::tuple<int, int, int> cases[] = {
        {-1, 4, 4}, {0, 4, 1}, {1, 4, 2}, {2, 4, 3}, {3, 4, 4}, {7, 4, 4}, {-1, 0, 0}, {0, 1, 1},
    };
    for (auto [at, count, expected] : cases) EXPECT_EQ(importPosition(at, count), expected) << at << " of " << count;
}

TEST_F(ExchangeFilesTest, ImportingTwiceGivesDisjointIds) {
    CVordDoc doc;
    doc.ZXMArray.add(sampleProject(1, "原有"));
    doc.ZXMArray.add(sampleProject(2, "原有2"));
    // The file's projects have ids 1 to 3, and the budget already holds 1 and 2. The decoded list
    // serves both imports, and the second still gives a single "(导入)" suffix, so importing leaves
    // the source names as they were.
    const std::vector<std::unique_ptr<zxm>> read = decodeSummaryExchange(summaryOf(projects));
    // Cursor row 0 of 2 gives position 1: the three projects take rows 1 to 3 and push 原有2 to row
    // 4.
    const std::vector<zxm*> first = importProjects(doc, read, importPosition(0, doc.ZXMArray.count()));
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(doc.ZXMArray.at(1), first[0]);
    EXPECT_EQ(doc.ZXMArray.at(3)->mc, "项目3(导入)");
    EXPECT_EQ(doc.ZXMArray.at(4)->mc, "原有2");
    importProjects(doc, read, importPosition(-1, doc.ZXMArray.count()));
    EXPECT_EQ(doc.ZXMArray.count(), 8);
    EXPECT_EQ(doc.ZXMArray.at(7)->mc, "项目3(导入)");
    EXPECT_TRUE(doc.IsModified());

    // The decoded item is a temporary that ends with this statement, so the tests below look at
    // the item now held by the budget. It brings a sub-item along, whose ids must be renewed as
    // well.
    xm* item = importItem(doc, doc.ZXMArray.at(0)->Axm, *decodeUnitExchange(encodeUnitExchange(*read[0]->Axm.items.at(1))),
                          importPosition(0, 2));
    EXPECT_EQ(doc.ZXMArray.at(0)->Axm.items.at(1), item);
    EXPECT_EQ(item->mc, "项目1单位1(导入)");
    ASSERT_EQ(item->Axm.GetSize(), 1);

    // Two original projects and two imports of three make 8. With three items in each project and
    // two more from the unit import, 26 item ids have to differ, and as many norm ids.
    const Ids ids = idsOf(doc);
    EXPECT_EQ(ids.projects.size(), 8u);
    EXPECT_TRUE(distinct(ids.projects));
    EXPECT_TRUE(distinct(ids.items));
    EXPECT_TRUE(distinct(ids.norms));
}

TEST_F(ExchangeFilesTest, FilesAreWrittenSafelyAndReadBack) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "lumo-exchange";
    // Clears what an interrupted run may have left, so the test starts from an empty folder.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "总表.zys").string();
    // The middle project is left out, so the second one read back must be 项目3.
    writeSummaryFile(path, {projects[0].get(), projects[2].get()});
    const std::vector<std::unique_ptr<zxm>> read = readSummaryFile(path);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1]->mc, "项目3");

    // A write that cannot happen keeps nothing half-written and says why.
    EXPECT_THROW(writeSummaryFile((dir / "无此目录" / "x.zys").string(), {projects[0].get()}), ExchangeError);
    EXPECT_THROW(readSummaryFile((dir / "无此文件.zys").string()), ExchangeError);
    EXPECT_THROW(readUnitFile(dir.string()), ExchangeError);  // a folder, not a file
    // The failed calls before this must not have touched the file written first.
    EXPECT_EQ(readSummaryFile(path).size(), 2u);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace lumo::project
