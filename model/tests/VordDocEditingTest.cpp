#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/VordDoc.h"
#include "model/tests/SampleBudget.h"

namespace lumo {
namespace {

// A sample budget with every current pointer set: the second project, a sub-item of its
// first unit project and a norm row of that sub-item, a tower type, a fitting, a material
// table and a fee schedule.
class VordDocEditingTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::fillSampleBudget(doc, {1100, 3});  // two projects, the second of two unit projects
        ASSERT_GE(doc.ZXMArray.count(), 2);
        project = doc.ZXMArray.at(1);
        unit = project->Axm.items.at(0);
        ASSERT_TRUE(unit && unit->Axm.items.count() > 0);
        sub = unit->Axm.items.at(0);
        sub->Ade.add(std::make_unique<de>(doc.m_nNextDeId++, "YX2-1", "基础开挖"));
        sub->Ade.add(std::make_unique<de>(doc.m_nNextDeId++, "YX2-2", "基础回填"));
        doc.m_pCurZxm = project;
        doc.m_pCurXm = sub;
        doc.m_bItemNodeSelected = true;
        doc.m_pCurDe = sub->Ade.at(1);
        doc.m_pCurGt = doc.m_gtList.Agt.at(0);
        doc.m_pCurJj = doc.m_jjList.Ajj.at(0);
        doc.m_pCurZcb = doc.m_aZcb.at(0);
        doc.m_pCurQfb = doc.m_aQfb.at(0);
        ASSERT_TRUE(doc.m_pCurGt && doc.m_pCurJj && doc.m_pCurZcb && doc.m_pCurQfb);
    }

    // Records each hint and, while it is delivered, what the removed record still says.
    CVordDoc::HintSink recorder() {
        return [this](const ChangeHint& hint) {
            hints.push_back(hint);
            if (const xm* item = recordCast<xm>(hint.record)) names.push_back(item->mc);
        };
    }

    CVordDoc doc;
    zxm* project = nullptr;
    xm* unit = nullptr;
    xm* sub = nullptr;
    std::vector<ChangeHint> hints;
    std::vector<std::string> names;
};

TEST_F(VordDocEditingTest, DeletingAProjectClearsThePointersIntoIt) {
    const Gt* tower = doc.m_pCurGt;
    const int before = doc.ZXMArray.count();
    ASSERT_TRUE(doc.DeleteRecord(doc.ZXMArray, 1, recorder()));
    EXPECT_EQ(doc.ZXMArray.count(), before - 1);
    EXPECT_EQ(doc.m_pCurZxm, nullptr);
    EXPECT_EQ(doc.m_pCurXm, nullptr);  // a sub-item two levels down
    EXPECT_FALSE(doc.m_bItemNodeSelected);
    EXPECT_EQ(doc.m_pCurDe, nullptr);  // a norm row of that sub-item
    EXPECT_EQ(doc.m_pCurGt, tower);    // other kinds stay
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints[0].kind, ChangeKind::RecordRemoved);
    EXPECT_EQ(hints[0].record, project);
    EXPECT_EQ(hints[0].container, &doc.ZXMArray);
}

TEST_F(VordDocEditingTest, DeletingAnItemClearsOnlyWhatLiesInIt) {
    // A sibling of the current item's parent: nothing current is in it.
    ASSERT_TRUE(doc.DeleteRecord(project->Axm.items, 1, recorder()));
    EXPECT_EQ(doc.m_pCurXm, sub);
    EXPECT_EQ(doc.m_pCurDe, sub->Ade.at(1));
    EXPECT_EQ(doc.m_pCurZxm, project);

    // The parent of the current item: the item and its norm row go, the project stays.
    ASSERT_TRUE(doc.DeleteRecord(project->Axm.items, 0, recorder()));
    EXPECT_EQ(doc.m_pCurXm, nullptr);
    EXPECT_EQ(doc.m_pCurDe, nullptr);
    EXPECT_EQ(doc.m_pCurZxm, project);
    ASSERT_EQ(names.size(), 2u);  // each removed item could still be read in its hint
    EXPECT_EQ(names[1], "基础工程20");
}

TEST_F(VordDocEditingTest, DeletingARecordOfEachKindClearsItsPointer) {
    ASSERT_TRUE(doc.DeleteRecord(sub->Ade, 0));
    EXPECT_NE(doc.m_pCurDe, nullptr);  // another row
    ASSERT_TRUE(doc.DeleteRecord(sub->Ade, 0));
    EXPECT_EQ(doc.m_pCurDe, nullptr);
    EXPECT_EQ(doc.m_pCurXm, sub);

    ASSERT_TRUE(doc.DeleteRecord(doc.m_gtList.Agt, 0));
    EXPECT_EQ(doc.m_pCurGt, nullptr);
    ASSERT_TRUE(doc.DeleteRecord(doc.m_jjList.Ajj, 0));
    EXPECT_EQ(doc.m_pCurJj, nullptr);
    ASSERT_TRUE(doc.DeleteRecord(doc.m_aZcb, 0));
    EXPECT_EQ(doc.m_pCurZcb, nullptr);
    ASSERT_TRUE(doc.DeleteRecord(doc.m_aQfb, 0));
    EXPECT_EQ(doc.m_pCurQfb, nullptr);
    EXPECT_EQ(doc.m_pCurXm, sub);
    EXPECT_EQ(doc.m_pCurZxm, project);
}

TEST_F(VordDocEditingTest, NothingHappensOutsideTheArray) {
    const int count = doc.ZXMArray.count();
    for (int index : {-1, count}) {
        EXPECT_FALSE(doc.DeleteRecord(doc.ZXMArray, index, recorder()));
        EXPECT_FALSE(doc.MoveRecord(doc.ZXMArray, index, 0, recorder()));
        EXPECT_FALSE(doc.MoveRecord(doc.ZXMArray, 0, index, recorder()));
    }
    EXPECT_FALSE(doc.MoveRecord(doc.ZXMArray, 0, 0, recorder()));
    EXPECT_FALSE(doc.MoveNorm(*sub, 0, true, recorder()));
    EXPECT_FALSE(doc.MoveNorm(*sub, 1, false, recorder()));
    ObjArray<Gt> empty;
    EXPECT_FALSE(doc.DeleteAllRecords(empty, recorder()));
    EXPECT_EQ(doc.ZXMArray.count(), count);
    EXPECT_TRUE(hints.empty());
    EXPECT_EQ(doc.m_pCurZxm, project);
}

TEST_F(VordDocEditingTest, DeletingAllRecordsSendsOneHint) {
    ASSERT_TRUE(doc.DeleteAllRecords(doc.ZXMArray, recorder()));
    EXPECT_TRUE(doc.ZXMArray.empty());
    EXPECT_EQ(doc.m_pCurZxm, nullptr);
    EXPECT_EQ(doc.m_pCurXm, nullptr);
    EXPECT_EQ(doc.m_pCurDe, nullptr);
    EXPECT_NE(doc.m_pCurZcb, nullptr);
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints[0].kind, ChangeKind::RecordRemoved);
    EXPECT_EQ(hints[0].record, nullptr);
    EXPECT_EQ(hints[0].container, &doc.ZXMArray);
}

TEST_F(VordDocEditingTest, MovedRecordsKeepTheirPointers) {
    ASSERT_TRUE(doc.MoveRecord(doc.ZXMArray, 1, 0, recorder()));
    EXPECT_EQ(doc.ZXMArray.at(0), project);
    EXPECT_EQ(doc.m_pCurZxm, project);
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints[0].kind, ChangeKind::RecordsMoved);
    EXPECT_EQ(hints[0].container, &doc.ZXMArray);

    // Norm rows exchange their contents: the current row follows them.
    ASSERT_EQ(doc.m_pCurDe->deh, "YX2-2");
    ASSERT_TRUE(doc.MoveNorm(*sub, 1, true, recorder()));
    EXPECT_EQ(doc.m_pCurDe, sub->Ade.at(0));
    EXPECT_EQ(doc.m_pCurDe->deh, "YX2-2");
    ASSERT_TRUE(doc.MoveNorm(*sub, 1, true));  // the other row moves up: the current one down
    EXPECT_EQ(doc.m_pCurDe, sub->Ade.at(1));
    EXPECT_EQ(doc.m_pCurDe->deh, "YX2-2");
    EXPECT_EQ(hints.size(), 2u);
    EXPECT_EQ(hints[1].container, &sub->Ade);
}

}  // namespace
}  // namespace lumo
