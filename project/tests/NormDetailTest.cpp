/*
 * Checks the NormDetail functions that carry values between a norm row and the controls that show
 * it. One group reads a text, check state or terrain entry from the row, and the store functions
 * write one back and tell whether they took it. A refused value leaves the row as it was. Only the
 * terrain functions need a document, since they work with positions in its terrain rows.
 */
#include "project/NormDetail.h"

#include <gtest/gtest.h>

#include "model/LineRecords.h"
#include "model/NormRecords.h"
#include "model/VordDoc.h"

namespace lumo::project {
namespace {

TEST(NormDetail, EachControlStoresItsOneFieldRoundedAsShown) {
    struct Case {
        int control;
        const char* text;
        bool stored;
        // A pointer to member lets each case name the field it expects to change, or to keep.
        double NormRowValues::*field;
        double value;
    };
    const Case cases[] = {
        {IDC_DEMX_QUANTITY, "2.34567", true, &NormRowValues::sl, 2.346},
        {IDC_DEMX_LABOUR_COEF, "0.956", true, &NormRowValues::rgxs, 0.96},
        {IDC_DEMX_EQUIP_PRICE, "99.5", true, &NormRowValues::sbdj, 100},
        {IDC_DEMX_FREIGHT_RATE, "", true, &NormRowValues::yzfl, 0},
        {IDC_DEMX_LABOUR, "-", false, &NormRowValues::rg, 10},  // still being typed
        {IDC_DEMX_LABOUR, "1,234.5", true, &NormRowValues::rg, 1234.5},
        {IDC_DEMX_LABOUR, "12abc", false, &NormRowValues::rg, 10},
        {IDC_DEMX_BASE_PRICE, "5", false, &NormRowValues::rg, 10},  // computed, shown only
    };
    for (const Case& c : cases) {
        de row(1, "1-1", "挖坑");
        row.rg = 10;
        // Starts at a value other than zero, so that the empty text storing 0 shows as a change.
        row.yzfl = 3;
        EXPECT_EQ(NormDetail::storeText(row, c.control, c.text), c.stored) << c.control;
        EXPECT_EQ(row.*(c.field), c.value) << c.control;
    }
    de row(1, "1-1", "挖坑");
    row.sl = 2;
    row.rg = 10;
    row.rgxs = 1.5;
    // The base price is 10 x 1.5 = 15.00, and the amount is that times the quantity 2, shown
    // without decimals as 30.
    EXPECT_EQ(NormDetail::text(row, IDC_DEMX_BASE_PRICE), "15.00");
    EXPECT_EQ(NormDetail::text(row, IDC_DEMX_INSTALL_AMOUNT), "30");
    EXPECT_EQ(NormDetail::text(row, IDC_DEMX_QUANTITY), "2.000");
}

TEST(NormDetail, RadiosAndTheCommissioningCheckKeepTheValuesTheyCannotShow) {
    de row(1, "1-1", "变压器");
    row.sblx = 2;  // imported equipment
    row.lb = 3;    // equipment category
    EXPECT_EQ(NormDetail::check(row, IDC_DEMX_MAIN_EQUIP), 0);
    EXPECT_EQ(NormDetail::check(row, IDC_DEMX_OTHER_EQUIP), 0);
    EXPECT_EQ(NormDetail::check(row, IDC_DEMX_COMMISSIONING), 0);
    // Clearing a radio stores nothing; the value comes from the one that gets set. Clearing the
    // commissioning check is accepted, but turns the category to 1 only when it was 0, so category
    // 3 survives.
    EXPECT_FALSE(NormDetail::storeCheck(row, IDC_DEMX_MAIN_EQUIP, false));
    EXPECT_TRUE(NormDetail::storeCheck(row, IDC_DEMX_COMMISSIONING, false));
    EXPECT_EQ(row.sblx, 2);
    EXPECT_EQ(row.lb, 3);
    EXPECT_TRUE(NormDetail::storeCheck(row, IDC_DEMX_COMMISSIONING, true));
    EXPECT_EQ(row.lb, 0);
    EXPECT_TRUE(NormDetail::storeCheck(row, IDC_DEMX_COMMISSIONING, false));
    EXPECT_EQ(row.lb, 1);
    EXPECT_TRUE(NormDetail::storeCheck(row, IDC_DEMX_OTHER_EQUIP, true));
    EXPECT_EQ(row.sblx, 1);
    EXPECT_TRUE(NormDetail::storeCheck(row, IDC_DEMX_NOT_COUNTED, true));
    EXPECT_EQ(row.bjs, 1);
}

TEST(NormDetail, TheTerrainEntryIsThePositionOfTheTerrainRow) {
    CVordDoc doc;
    for (int id : {5, 6}) {
        auto t = std::make_unique<Dxxs>();
        t->id = id;
        doc.m_aDxxs.add(std::move(t));
    }
    de row(1, "1-1", "挖坑");
    // With two terrain rows the entries are 0 and 1, and 2 is the empty one. The row stores entry
    // plus one, with 0 for none, so entry 1 becomes 2. The ids 5 and 6 play no part, and -1 is
    // refused.
    EXPECT_EQ(NormDetail::terrainEntry(doc, row), 2);  // none: the empty entry
    EXPECT_TRUE(NormDetail::storeTerrain(doc, row, 1));
    EXPECT_EQ(row.dxtzlx, 2);
    EXPECT_EQ(NormDetail::terrainEntry(doc, row), 1);
    EXPECT_FALSE(NormDetail::storeTerrain(doc, row, -1));
    EXPECT_EQ(row.dxtzlx, 2);
    EXPECT_TRUE(NormDetail::storeTerrain(doc, row, 2));
    EXPECT_EQ(row.dxtzlx, 0);
}

}  // namespace
}  // namespace lumo::project
