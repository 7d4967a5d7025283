/*
 * Tests the editable table over the current fee schedule: cell edits, the total-item mark, drag
 * and drop of rows, and the header fields. Edits go in through the table, and the tests then look
 * at the stored records, the shown text and the document's modified flag. Row order is read back
 * as a string of the one-letter names. The category lists are global, so the fixture swaps in its
 * own and restores the old ones afterwards.
 */
#include "project/FeeScheduleTable.h"

#include <gtest/gtest.h>

#include "model/SystemData.h"
#include "model/VordDoc.h"

namespace lumo::project {
namespace {

class FeeScheduleTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedKeys = g_ysdata_ClassMarkKeys;
        savedValues = g_ysdata_ClassMarkValues;
        g_ysdata_ClassMarkKeys = {"安装费", "建筑费", "其他费"};
        g_ysdata_ClassMarkValues = {"1", "2", "3"};
        freshScheme();
    }
    // A current schedule with five rows named A to E.
    void freshScheme() {
        // Adds a further schedule and makes it current; earlier ones stay in the document. A test
        // can thus start again from ABCDE without a new fixture.
        scheme = doc.m_aQfb.add(std::make_unique<qfb>(doc.m_aQfb.count() + 1, "方案"));
        for (int i = 0; i < 5; ++i) {
            auto fee = std::make_unique<qf>();
            fee->qfmc = std::string(1, char('A' + i));
            scheme->Aqf.add(std::move(fee));
        }
        doc.m_pCurQfb = scheme;
    }
    void TearDown() override {
        g_ysdata_ClassMarkKeys = savedKeys;
        g_ysdata_ClassMarkValues = savedValues;
    }
    // Reads through the table rather than the records, so it also shows that the table follows the
    // current schedule.
    std::string order() const {
        std::string names;
        for (int i = 0; i < table.rowCount(); ++i) names += table.cellText("取费名称", i);
        return names;
    }

    StringList savedKeys, savedValues;
    CVordDoc doc;
    qfb* scheme = nullptr;
    // The table takes the document in its initialiser, so it has to be declared after doc.
    FeeScheduleTable table{doc};
};

// Rounding happens on storing, half away from zero: 1.23456 becomes 1.235 and -2.0005 becomes
// -2.001. Zero and an empty text both store 0 and show as empty. The cases run in order, and the
// last leaves the 12 that the refused entry further down must not change.
TEST_F(FeeScheduleTableTest, RatesAreStoredAsShownWithThreeDecimals) {
    struct Case {
        const char* typed;
        double stored;
        const char* shown;
    } cases[] = {
        {"1.23456", 1.235, "1.235"}, {"0", 0, ""}, {"", 0, ""}, {"-2.0005", -2.001, "-2.001"}, {"12", 12, "12.000"},
    };
    for (const Case& c : cases) {
        for (const char* key : {"安装费率", "土石费率"}) {
            SCOPED_TRACE(std::string(key) + " " + c.typed);
            EXPECT_TRUE(table.setCellText(key, 0, c.typed).isStored());
            const qf& fee = *scheme->Aqf.at(0);
            // The two columns write different fields, azfl and tsfl, so the check picks the one
            // that belongs to the key.
            EXPECT_DOUBLE_EQ(std::string(key) == "安装费率" ? fee.azfl : fee.tsfl, c.stored);
            EXPECT_EQ(table.cellText(key, 0), c.shown);
        }
    }
    // A slip keeps the rate and says why.
    const line::EditOutcome slip = table.setCellText("安装费率", 0, "abc");
    EXPECT_TRUE(slip.isRefused());
    EXPECT_FALSE(slip.message.empty());
    EXPECT_DOUBLE_EQ(scheme->Aqf.at(0)->azfl, 12);
    EXPECT_TRUE(doc.IsModified());
}

// The total mark belongs to one row of the schedule at a time, and that row's category is held at
// 1. The test marks row 1, moves the mark to row 3, which had category 2, and then tries to give
// row 3 another category.
TEST_F(FeeScheduleTableTest, OneTotalItemPerScheduleAndItsCategoryStaysOne) {
    EXPECT_TRUE(table.toggleCheck("合计项", 1));
    EXPECT_EQ(table.checkState("合计项", 1), 1);
    // The name is looked up in the fixture's list: 建筑费 is second there, so its value 2 is stored.
    table.setCellText("归类标记", 3, "建筑费");
    EXPECT_EQ(scheme->Aqf.at(3)->glbj, 2);

    // Ticking another row moves the mark there and makes that row's category 1.
    EXPECT_TRUE(table.toggleCheck("合计项", 3));
    EXPECT_EQ(table.checkState("合计项", 1), 0);
    EXPECT_EQ(table.checkState("合计项", 3), 1);
    EXPECT_EQ(scheme->Aqf.at(3)->glbj, 1);
    EXPECT_EQ(table.cellText("归类标记", 3), "安装费");

    // Whatever is typed, the total item stays of category 1; other rows take the name's value.
    table.setCellText("归类标记", 3, "其他费");
    EXPECT_EQ(scheme->Aqf.at(3)->glbj, 1);
    table.setCellText("归类标记", 2, "其他费");
    EXPECT_EQ(scheme->Aqf.at(2)->glbj, 3);
    // A name the list lacks changes nothing; a negative mark or one the list lacks shows empty.
    EXPECT_FALSE(table.setCellText("归类标记", 2, "不存在").isStored());
    EXPECT_EQ(scheme->Aqf.at(2)->glbj, 3);
    // The mark is written straight into the record, since the table would not accept a name
    // outside the list.
    scheme->Aqf.at(2)->glbj = -1;
    EXPECT_EQ(table.cellText("归类标记", 2), "");
    scheme->Aqf.at(2)->glbj = 9;
    EXPECT_EQ(table.cellText("归类标记", 2), "");

    // Unticking leaves no total item; 年价差项 is a plain toggle.
    EXPECT_TRUE(table.toggleCheck("合计项", 3));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(table.checkState("合计项", i), 0);
    EXPECT_TRUE(table.toggleCheck("年价差项", 4));
    EXPECT_EQ(table.checkState("年价差项", 4), 1);
    EXPECT_FALSE(table.toggleCheck("备注", 4));
    EXPECT_TRUE(doc.IsModified());
}

// Rows are inserted before the target row, and a move then takes out the originals. Moving A and B
// onto row 4 puts them before E; the two originals above them go, so they end at rows 2 and 3.
// Moving D and E onto row 1 removes rows below, so they stay at 1. The target -2 means after the
// last row.
TEST_F(FeeScheduleTableTest, DroppedRowsLandInTheirOrder) {
    struct Case {
        const char* what;
        int first, last, row;
        bool move;
        const char* order;
        int placed;  // the first inserted row
    } cases[] = {
        {"move 0,1 onto 4", 0, 1, 4, true, "CDABE", 2},
        {"copy 0,1 onto 4", 0, 1, 4, false, "ABCDABE", 4},
        {"move 3,4 onto 1", 3, 4, 1, true, "ADEBC", 1},
        {"move 1,2 after the last", 1, 2, -2, true, "ADEBC", 3},
        {"copy 4 onto 0", 4, 4, 0, false, "EABCDE", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A drop changes the rows, so each case needs its own schedule.
        freshScheme();
        std::unique_ptr<qfb> payload = table.dragPayload(c.first, c.last);
        ASSERT_TRUE(payload);
        const FeeDropResult result =
            table.drop(c.row, c.move, *payload, c.move ? c.first : -1, c.move ? c.last : -1);
        EXPECT_TRUE(result.changed);
        EXPECT_EQ(order(), c.order);
        // The inserted rows are reported for the cursor and the selection.
        EXPECT_EQ(result.first, c.placed);
        EXPECT_EQ(result.last, c.placed + c.last - c.first);
        EXPECT_TRUE(doc.IsModified());
    }
}

TEST_F(FeeScheduleTableTest, DragsAndDropsOutsideTheRowsDoNothing) {
    EXPECT_FALSE(table.dragPayload(2, 1));
    EXPECT_FALSE(table.dragPayload(-1, 1));
    // Row 5 is one past the last of the five, so the whole range is refused rather than shortened.
    EXPECT_FALSE(table.dragPayload(3, 5));
    std::unique_ptr<qfb> payload = table.dragPayload(0, 0);
    // Row -1 is no target at all, unlike -2, which appends.
    EXPECT_FALSE(table.drop(-1, false, *payload, -1, -1).changed);
    EXPECT_FALSE(table.drop(2, false, qfb(), -1, -1).changed);
    // Without a current schedule nothing is shown, dragged or dropped.
    doc.m_pCurQfb = nullptr;
    EXPECT_FALSE(table.available());
    EXPECT_EQ(table.cellText("取费名称", 0), "");
    EXPECT_FALSE(table.drop(0, false, *payload, -1, -1).changed);
    EXPECT_FALSE(table.setHeaderText(FeeHeaderField::Name, "x"));
    // The fixture fills the records directly without marking the document, so this shows that none
    // of the refused calls marked it.
    EXPECT_FALSE(doc.IsModified());
}

// The setters return true when the stored value really changes. The text 1.2351 rounds to the
// 1.235 already there and gives false, an unfinished "-" is ignored, and an empty text stores 0.
TEST_F(FeeScheduleTableTest, HeaderFieldsAndFormulasAreStoredAndMarkTheBudget) {
    scheme->rgtz = 2;
    EXPECT_EQ(table.headerText(FeeHeaderField::Labour), "2.000");
    EXPECT_TRUE(table.setHeaderText(FeeHeaderField::Name, "新方案"));
    EXPECT_EQ(scheme->mc, "新方案");
    EXPECT_TRUE(doc.IsModified());
    // The flag is lowered between the groups so that the next check speaks for the edits after it.
    doc.SetModifiedFlag(false);

    EXPECT_TRUE(table.setHeaderText(FeeHeaderField::Material, "1.23456"));
    EXPECT_DOUBLE_EQ(scheme->cltz, 1.235);
    EXPECT_FALSE(table.setHeaderText(FeeHeaderField::Material, "1.2351"));  // the same when rounded
    EXPECT_FALSE(table.setHeaderText(FeeHeaderField::Material, "-"));       // half typed: kept
    EXPECT_DOUBLE_EQ(scheme->cltz, 1.235);
    EXPECT_TRUE(table.setHeaderText(FeeHeaderField::RegionalLabour, "5"));
    EXPECT_DOUBLE_EQ(scheme->dqrgtz, 5);
    EXPECT_TRUE(table.setHeaderText(FeeHeaderField::Material, ""));
    EXPECT_DOUBLE_EQ(scheme->cltz, 0);
    EXPECT_TRUE(doc.IsModified());

    doc.SetModifiedFlag(false);
    // A null pointer tells the caller that the column has no formula to edit; for a formula column
    // the pointer is there even while the text is empty.
    ASSERT_NE(table.formulaOf("公式", 2), nullptr);
    EXPECT_EQ(table.formulaOf("备注", 2), nullptr);
    EXPECT_FALSE(table.setFormula(2, ""));  // unchanged
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(table.setFormula(2, "RGF*0.5"));
    EXPECT_EQ(table.cellText("公式", 2), "RGF*0.5");
    EXPECT_TRUE(doc.IsModified());
}

}  // namespace
}  // namespace lumo::project
