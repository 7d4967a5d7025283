/*
 * Runs norm generation from a library item into a budget item and checks rows, ids and failures. A
 * LineSnapshot supplies the line data, GenerateNorms computes private rows from it without
 * touching the document, and ApplyGeneratedNorms then moves them into the target, where they get
 * their ids and, if rows stand before them, a separator. GenerateNormRows does the whole path in
 * one call. The last test covers single library rows copied into norms and materials.
 */
#include "model/NormGeneration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/LibraryRows.h"
#include "model/LineRecords.h"
#include "model/MaterialTableRecords.h"
#include "model/NormRecords.h"
#include "model/ProjectRecords.h"
#include "model/VordDoc.h"

namespace lumo {
namespace {

// A budget with one transport row of 2.5 t in class 620, and a generation library item of
// five rows: 2.5 t, none (another class), a failing formula, 5.0, and a second class-620 row.
class NormGenerationTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto sand = std::make_unique<Ysl>("砂", 620, 1.0);
        sand->yszl = 2.5;
        doc.m_aYsl.add(std::move(sand));
        doc.m_nNextDeId = 100;
        // With the single transport row of 2.5 in class 620, A-1 gives 2.5, A-2 gives 0 as its
        // condition matches nothing, A-3 fails on an unknown variable, and A-4 and A-5, which have
        // no condition, give 5.0 and 7.5.
        addLibraryRow("A-1", "∑重量", "运输类型=620");
        addLibraryRow("A-2", "∑重量", "运输类型=999");
        addLibraryRow("A-3", "∑未定义");
        addLibraryRow("A-4", "∑重量*2");
        addLibraryRow("A-5", "∑重量*3");
    }

    // The library rows share the id 7, far from the document's counter at 100, so an id that was
    // copied instead of freshly taken shows up at once. The labour value and the consumption line
    // are there to check that they travel with the copy.
    void addLibraryRow(const char* number, const char* formula, const char* main = "") {
        auto row = std::make_unique<de>(7, number, "示例");
        row->rg = 10;
        row->scfw = "运输";
        row->scgs = formula;
        row->ztj = main;
        row->Arcj.add(std::make_unique<rcj>());
        library.Ade.add(std::move(row));
    }

    static std::vector<std::string> numbers(const xm& item) {
        std::vector<std::string> out;
        // A separator has no number, so it is listed by its name and can be compared in the same
        // list as the norms.
        item.Ade.forEach([&](const de& r) { out.push_back(r.deh.empty() ? r.demc : r.deh); });
        return out;
    }
    static std::vector<int> ids(const xm& item) {
        std::vector<int> out;
        item.Ade.forEach([&](const de& r) { out.push_back(r.id); });
        return out;
    }

    CVordDoc doc;
    xm library;
};

TEST_F(NormGenerationTest, TheWorkerBuildsRowsPrivatelyAndListsWhatFailed) {
    LineSnapshot snapshot(doc);
    std::vector<int> progress;
    // A null cancel flag means the run cannot be cancelled. The callback gets the number of
    // library rows looked at, kept or not, so it counts to 5 although only three rows come out.
    GeneratedNorms out = GenerateNorms(library, snapshot.data(), nullptr, [&](int done) { progress.push_back(done); });

    ASSERT_EQ(out.rows.size(), 3u) << "rows of quantity 0, the failed formula's included, are not kept";
    EXPECT_EQ(out.rows[0]->deh, "A-1");
    EXPECT_EQ(out.rows[0]->gs, "2.500");
    EXPECT_EQ(out.rows[1]->gs, "5.000");
    EXPECT_EQ(out.rows[2]->deh, "A-5");
    EXPECT_EQ(out.rows[0]->scgs, "∑重量") << "the generation data go with the row";
    ASSERT_EQ(out.failures.size(), 1u);
    EXPECT_EQ(out.failures[0].formula, "∑未定义");
    EXPECT_EQ(progress, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(out.cancelled);
    EXPECT_EQ(doc.m_nNextDeId, 100) << "no id is taken off the budget's thread";
    EXPECT_EQ(library.Ade.at(0)->sl, 0) << "the library rows are only read";
}

TEST_F(NormGenerationTest, CancelKeepsTheRowsDoneSoFar) {
    LineSnapshot snapshot(doc);
    std::atomic<bool> cancel{false};
    // Cancelled while the third row is computed: three rows were looked at, one kept.
    GeneratedNorms out = GenerateNorms(library, snapshot.data(), &cancel, [&](int done) {
        // The flag is set from the callback after the third row and is noticed before the fourth.
        // A-2 and A-3 have quantity 0, so of the three rows done only A-1 is kept.
        if (done == 3) cancel = true;
    });
    EXPECT_TRUE(out.cancelled);
    EXPECT_EQ(out.done, 3);
    ASSERT_EQ(out.rows.size(), 1u);
    EXPECT_EQ(out.rows[0]->deh, "A-1");

    // A cancel after the last row changes nothing.
    std::atomic<bool> late{false};
    out = GenerateNorms(library, snapshot.data(), &late, [&](int done) {
        if (done == 5) late = true;
    });
    // The cancelled mark tells whether rows were left out, not whether the flag was set at some
    // time.
    EXPECT_FALSE(out.cancelled);
    EXPECT_EQ(out.rows.size(), 3u);
}

TEST_F(NormGenerationTest, AppendAndRegenerate) {
    struct Case {
        const char* name;
        bool handRows;          // the item has a row applied by hand
        bool earlier;           // and an earlier generation
        GenerationMode mode;
        std::vector<std::string> expected;
        // Separators count as rows in these numbers. Regenerating removes the old separator and
        // OLD, which is 2, and appends a separator and three norms, which is 4. In the third case
        // 6 generated rows remain: separator, OLD, separator and three norms. In the first case
        // three rows count as generated although no separator stands before them.
        int removed, appended, generatedAfter;
    };
    const std::string sep = kGeneratedNormsSeparator;
    const Case cases[] = {
        {"empty item, append: no separator", false, false, GenerationMode::Append, {"A-1", "A-4", "A-5"}, 0, 3, 3},
        {"rows by hand, append", true, false, GenerationMode::Append, {"B-1", sep, "A-1", "A-4", "A-5"}, 0, 4, 4},
        {"earlier generation, append keeps it", true, true, GenerationMode::Append,
         {"B-1", sep, "OLD", sep, "A-1", "A-4", "A-5"}, 0, 4, 6},
        {"earlier generation, regenerate replaces it", true, true, GenerationMode::Regenerate,
         {"B-1", sep, "A-1", "A-4", "A-5"}, 2, 4, 4},
        {"regenerate of a wholly generated item", false, true, GenerationMode::Regenerate,
         {"A-1", "A-4", "A-5"}, 2, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        xm target;
        if (c.handRows) target.Ade.add(std::make_unique<de>(1, "B-1", "人工套用"));
        if (c.earlier) {
            target.Ade.add(std::make_unique<de>(2, "", kGeneratedNormsSeparator));
            auto old = std::make_unique<de>(3, "OLD", "上次生成");
            old->scgs = "∑重量";
            target.Ade.add(std::move(old));
        }
        // In the regenerate cases the last row is OLD, which is about to be deleted, so the
        // current-row pointer would dangle unless applying resets it.
        doc.m_pCurDe = target.Ade.at(target.Ade.count() - 1);
        doc.SetModifiedFlag(false);
        LineSnapshot snapshot(doc);
        GeneratedNorms out = GenerateNorms(library, snapshot.data());
        // The document is shared by the cases and its counter keeps growing, so the expected ids
        // are relative to the value just before applying.
        const int next = doc.m_nNextDeId;

        GenerationResult r = ApplyGeneratedNorms(doc, target, std::move(out.rows), c.mode);

        EXPECT_EQ(numbers(target), c.expected);
        EXPECT_EQ(r.removed, c.removed);
        EXPECT_EQ(r.appended, c.appended);
        std::vector<int> fresh = ids(target);
        // Drops the ids of the rows that were there before and leaves the appended ones, which
        // stand at the end. In the first case these are 100, 101 and 102, and the counter ends at
        // 103.
        fresh.erase(fresh.begin(), fresh.end() - r.appended);
        for (int i = 0; i < r.appended; ++i) EXPECT_EQ(fresh[std::size_t(i)], next + i) << "fresh ids in order";
        EXPECT_EQ(doc.m_nNextDeId, next + r.appended);
        EXPECT_TRUE(doc.IsModified());
        if (c.mode == GenerationMode::Regenerate) {
            EXPECT_EQ(doc.m_pCurDe, nullptr) << "no pointer on a deleted row";
        }
        EXPECT_EQ(CountGeneratedNorms(target), c.generatedAfter);
    }
}

// The whole generation in one step, as the sample-data tool builds its budget.
TEST_F(NormGenerationTest, RowsWithAQuantityFollowASeparatorWhenTheItemHadRows) {
    // Both passes use the same document. The first takes the ids 100 to 102 for the three norms;
    // the second gives 103 to the separator and 104 to 106 to the norms.
    for (bool hadRows : {false, true}) {
        SCOPED_TRACE(hadRows ? "with rows" : "empty");
        xm target;
        if (hadRows) target.Ade.add(std::make_unique<de>(1, "B-1", "已有"));
        const int next = doc.m_nNextDeId;

        const CalcFailures failures = GenerateNormRows(doc, library, target);

        ASSERT_EQ(failures.size(), 1u) << "the formula that failed is listed";
        EXPECT_EQ(failures[0].formula, "∑未定义");
        std::vector<std::string> expected = {"A-1", "A-4", "A-5"};
        if (hadRows) expected = {"B-1", kGeneratedNormsSeparator, "A-1", "A-4", "A-5"};
        EXPECT_EQ(numbers(target), expected) << "a row of quantity 0, a failed one included, is not copied";
        const de* a1 = nullptr;
        const de* a4 = nullptr;
        target.Ade.forEach([&](const de& r) {
            if (r.deh == "A-1") a1 = &r;
            if (r.deh == "A-4") a4 = &r;
        });
        // The lookups stay null if a norm is missing, so the test has to stop here before they are
        // dereferenced.
        ASSERT_TRUE(a1 && a4);
        if (hadRows) {
            EXPECT_EQ(target.Ade.at(1)->id, next) << "the separator takes the first id";
        }
        EXPECT_EQ(a1->id, next + (hadRows ? 1 : 0)) << "fresh ids from the document's counter";
        EXPECT_EQ(a4->id, a1->id + 1);
        EXPECT_EQ(doc.m_nNextDeId, a4->id + 2);  // A-5 follows
        EXPECT_EQ(a1->sl, 2.5);
        EXPECT_EQ(a1->gs, "2.500");
        EXPECT_EQ(a4->gs, "5.000");
        EXPECT_EQ(a1->scgs, "∑重量") << "the generation data go with the row";
        EXPECT_EQ(a1->rg, 10);
        EXPECT_EQ(a1->Arcj.count(), 1);
    }
}

TEST_F(NormGenerationTest, NothingToAddLeavesAnEmptyItemAlone) {
    xm target;
    doc.SetModifiedFlag(false);
    // With no rows to append, not even a separator is written, and the document must not be marked
    // as changed, or the user would be asked to save for nothing.
    GenerationResult r = ApplyGeneratedNorms(doc, target, {}, GenerationMode::Append);
    EXPECT_EQ(r.appended, 0);
    EXPECT_TRUE(target.Ade.empty());
    EXPECT_FALSE(doc.IsModified());
}

TEST(LibraryRowsTest, AppliedRowsAreCopiesWithFreshIds) {
    CVordDoc doc;
    doc.m_nNextDeId = 40;
    de source(7, "ZC-1", "");
    source.dw = "台";
    source.zc = 12.5;
    source.yj = 11;
    source.scj = 13;
    source.zcsh = 1.5;
    source.zcdz = 2.25;
    source.sbmc = "变压器";
    source.Arcj.add(std::make_unique<rcj>());
    // The sign of yslb decides the kind: 3 is a material and gives lb 2 with the source's own,
    // here empty, name; -1 is equipment, which gives lb 3 and takes its name from sbmc.
    for (int yslb : {3, -1}) {
        SCOPED_TRACE(yslb);
        source.yslb = yslb;
        std::unique_ptr<de> norm = NormFromLibrary(doc, source);
        std::unique_ptr<de> asNorm = NormFromLibraryMaterial(doc, source);
        // The ids are taken in call order, 40 and 41 in the first pass, so the two calls above
        // must not be swapped.
        EXPECT_EQ(norm->id + 1, asNorm->id);
        EXPECT_NE(norm->id, source.id) << "a fresh id, not the library's";
        EXPECT_EQ(norm->Arcj.count(), 1) << "the consumption lines go with it";
        EXPECT_EQ(norm->zc, 12.5);
        EXPECT_EQ(asNorm->lb, yslb < 0 ? 3 : 2);
        EXPECT_EQ(asNorm->demc, yslb < 0 ? "变压器" : "");
        // The material row draws on the same source under other field names: deh becomes bm, zc
        // the unit price ysdj, zcsh the loss sh and zcdz the unit weight dz.
        std::unique_ptr<Zc> m = MaterialFromLibrary(source);
        EXPECT_EQ(m->bm, "ZC-1");
        EXPECT_EQ(m->dw, "台");
        EXPECT_EQ(m->ysdj, 12.5);
        EXPECT_EQ(m->yj, 11);
        EXPECT_EQ(m->scj, 13);
        EXPECT_EQ(m->sh, 1.5);
        EXPECT_EQ(m->dz, 2.25);
        EXPECT_EQ(m->yslb, yslb);
    }
    // Two passes with two norms each use four ids, 40 to 43. The material row takes none from the
    // counter.
    EXPECT_EQ(doc.m_nNextDeId, 44);
}

}  // namespace
}  // namespace lumo
