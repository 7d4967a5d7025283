// Cell texts and the reading of edits: the formats, the refusal of text that is no number,
// the loss rule and the coded columns.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "line/CellText.h"
#include "model/SystemData.h"
#include "model/Text.h"

namespace lumo::line {
namespace {

TEST(CellText, ShownFormats) {
    struct Case {
        std::string shown;
        std::string expected;
    } cases[] = {
        {rowNumberText(0), "1"},
        {intText(0), ""},
        {intText(0, false), "0"},
        {intText(-12), "-12"},
        {fixedText(0, 3), ""},
        {fixedText(0.0004, 3), "0.000"},  // not 0: shown, though it rounds to zero
        {fixedText(2.0005, 3), "2.001"},  // halves away from zero
        {fixedText(25, 2), "25.00"},
        {fixedText(0, 1, false), "0.0"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.shown, c.expected);
}

TEST(CellText, EditsRoundTripTheShownFormat) {
    struct Case {
        const char* typed;
        int decimals;  // -1: an integer column
        double stored;
    } cases[] = {
        {"1.23456", 3, 1.235}, {"3.0", -1, 3},  {"-3", -1, -3}, {"", 3, 0},
        {"  ", -1, 0},         {"33.333", 2, 33.33}, {"0.456", 2, 0.46},
        {".5", 1, 0.5},        {"+2e1", 3, 20},       {"1e3", -1, 1000},  {"-1.5", 3, -1.5},
        // Digits grouped by commas, as a spreadsheet copies a number.
        {"1,234.00", -1, 1234}, {"1,234.5", 3, 1234.5}, {"-12,345,678.9", 1, -12345678.9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        if (c.decimals < 0) {
            int field = 99;
            EXPECT_TRUE(storeInt(field, c.typed, NumberRange::Signed).isStored());
            EXPECT_EQ(field, c.stored);
        } else {
            double field = 99;
            EXPECT_TRUE(storeFixed(field, c.typed, c.decimals, NumberRange::Signed).isStored());
            EXPECT_DOUBLE_EQ(field, c.stored);
        }
    }
}

TEST(CellText, FractionsInWholeNumbersAndNegativeSizesAreRefusedWithTheReason) {
    // A whole-number field took the whole part of a fraction (3.7 became 3), and a count or a
    // length took a negative number; both are refused now, saying why, and the field keeps 7.
    struct Case {
        const char* typed;
        int decimals;  // -1: an integer field
        NumberRange range;
        const char* refusal;  // empty: stored
    } cases[] = {
        {"3.7", -1, NumberRange::Signed, "“3.7”不是整数，请输入整数。"},
        {"-3.7", -1, NumberRange::Signed, "“-3.7”不是整数，请输入整数。"},
        {"0.5", -1, NumberRange::NotNegative, "“0.5”不是整数，请输入整数。"},
        {"-5", -1, NumberRange::NotNegative, "“-5”是负数，请输入 0 或正数。"},
        {" -5 ", -1, NumberRange::NotNegative, "“-5”是负数，请输入 0 或正数。"},
        {"-12.5", 1, NumberRange::NotNegative, "“-12.5”是负数，请输入 0 或正数。"},
        {"-0.001", 3, NumberRange::NotNegative, "“-0.001”是负数，请输入 0 或正数。"},
        {"-0.0004", 3, NumberRange::NotNegative, ""},  // 0.000 as stored: not negative
        {"-5", -1, NumberRange::Signed, ""},
        {"-12.5", 1, NumberRange::Signed, ""},
        {"0", -1, NumberRange::NotNegative, ""},
        {"", 3, NumberRange::NotNegative, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EditOutcome outcome;
        double kept = 0;
        if (c.decimals < 0) {
            int field = 7;
            outcome = storeInt(field, c.typed, c.range);
            kept = field;
        } else {
            double field = 7;
            outcome = storeFixed(field, c.typed, c.decimals, c.range);
            kept = field;
            if (outcome.isStored() && field == 0) {
                EXPECT_FALSE(std::signbit(field));  // never shown as "-0.000"
            }
        }
        if (*c.refusal) {
            EXPECT_TRUE(outcome.isRefused());
            EXPECT_EQ(outcome.message, c.refusal);
            EXPECT_EQ(kept, 7);
        } else {
            EXPECT_TRUE(outcome.isStored());
        }
    }
    float single = 7.5f;
    EXPECT_EQ(storeFixed(single, "-1", 3, NumberRange::NotNegative).message, "“-1”是负数，请输入 0 或正数。");
    EXPECT_EQ(single, 7.5f);
}

TEST(CellText, TextThatIsNoNumberIsRefusedAndTheOldValueStays) {
    // Nor is a text that is only partly a number: its leading part was stored ("1,5" as 1,
    // "12abc" as 12), another amount than the one meant.
    for (const char* typed : {"abc", "-", ".", "e5", "inf", "一", "1e999", "12abc", "35kV", "1,5", "1,23,4", "1.2.3"}) {
        SCOPED_TRACE(typed);
        double real = 7.5;
        int whole = 7;
        float single = 7.5f;
        EditOutcome a = storeFixed(real, typed, 3, NumberRange::Signed);
        EditOutcome b = storeInt(whole, typed, NumberRange::Signed);
        EditOutcome c = storeFixed(single, typed, 3, NumberRange::Signed);
        EXPECT_TRUE(a.isRefused());
        EXPECT_FALSE(a.message.empty());
        EXPECT_TRUE(c.isRefused());
        EXPECT_EQ(real, 7.5);
        EXPECT_EQ(single, 7.5f);
        EXPECT_TRUE(b.isRefused());
        EXPECT_EQ(whole, 7);
    }
    double field = 1;
    EXPECT_EQ(storeFixed(field, "abc", 3, NumberRange::Signed).message, "“abc”不是数字，请输入数字。");
}

TEST(CellText, ANumberTheFieldCannotHoldIsRefusedNotCut) {
    // An int field: beyond its range the number was cut to the largest int.
    for (const char* typed : {"2147483648", "-2147483649", "99999999999", "99999999999999999999999"}) {
        SCOPED_TRACE(typed);
        int whole = 7;
        const EditOutcome outcome = storeInt(whole, typed, NumberRange::Signed);
        EXPECT_TRUE(outcome.isRefused());
        EXPECT_EQ(outcome.message, "“" + std::string(typed) + "”太大了，请输入一个较小的数。");
        EXPECT_EQ(whole, 7);
    }
    int whole = 0;
    EXPECT_TRUE(storeInt(whole, "2147483647", NumberRange::Signed).isStored());
    EXPECT_EQ(whole, 2147483647);
    EXPECT_TRUE(storeInt(whole, "-2147483648", NumberRange::Signed).isStored());
    EXPECT_EQ(whole, -2147483647 - 1);

    // A float field: beyond its range the number became infinity.
    for (const char* typed : {"1e39", "-4e38"}) {
        SCOPED_TRACE(typed);
        float single = 7.5f;
        EXPECT_TRUE(storeFixed(single, typed, 3, NumberRange::Signed).isRefused());
        EXPECT_EQ(single, 7.5f);
    }
    float single = 0;
    EXPECT_TRUE(storeFixed(single, "3e38", 3, NumberRange::Signed).isStored());
    EXPECT_FLOAT_EQ(single, 3e38f);
}

class LossRule : public ::testing::Test {
protected:
    void SetUp() override {
        ClearSystemData();
        g_vord_MaterialLossKeys = {"钢材", "水泥"};
        g_vord_MaterialLossValues = {"1.5", "2.25"};
    }
    void TearDown() override { ClearSystemData(); }
};

// A loss cell takes a number written whole, as every number cell does, or a kind of the
// list; any other text is refused as no number and the loss stays.
TEST_F(LossRule, ANumberOrAKindOfTheListElseRefused) {
    struct Case {
        const char* typed;
        std::optional<double> loss;  // none: refused
    } cases[] = {{"3", 3.0},      {"水泥", 2.25},     {"钢材", 1.5},   {" 水泥 ", 2.25},    {"", 0},
                 {"  ", 0},       {"0", 0},           {" 12 ", 12.0}, {"1.23456", 1.235}, {"1,234.5", 1234.5},
                 {"1e3", 1000.0}, {"-2", -2.0},       {"-0.0001", 0}, {"12abc", {}},      {"nan", {}},
                 {"inf", {}},     {"１２", {}},       {"1,5", {}},    {"不认识", {}},     {"水泥 钢材", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        double sh = 8;
        const EditOutcome outcome = storeLoss(sh, c.typed);
        if (c.loss) {
            EXPECT_TRUE(outcome.isStored());
            EXPECT_EQ(sh, *c.loss);
            if (sh == 0) {
                EXPECT_FALSE(std::signbit(sh)) << "shown as -0.000";
            }
        } else {
            EXPECT_TRUE(outcome.isRefused());
            EXPECT_EQ(outcome.message, "“" + std::string(trimSpace(c.typed)) + "”不是数字，请输入数字。");
            EXPECT_EQ(sh, 8);
        }
    }
    double sh = 8;
    EXPECT_EQ(storeLoss(sh, "1e400").message, "“1e400”太大了，请输入一个较小的数。");
    EXPECT_EQ(sh, 8);
}

TEST(CodedColumns, NamesIdsAndTheNotFoundText) {
    StringList keys = {"松砂石", "坚土", "Rock"};
    StringList values = {"3,0.3,1", "2,0.2,1", "4"};
    CodeList list{&keys, &values};
    EXPECT_EQ(list.nameOf(0, "土质"), "");
    EXPECT_EQ(list.nameOf(-2, "土质"), "");
    EXPECT_EQ(list.nameOf(2, "土质"), "坚土");
    EXPECT_EQ(list.nameOf(7, "土质"), "ID=7,Can't found 土质");
    EXPECT_EQ(list.nameOf(0, "回路数", 0), "ID=0,Can't found 回路数");  // a list whose codes start at 0
    EXPECT_EQ(list.idOf("坚土"), 2);
    EXPECT_EQ(list.idOf("rock"), std::nullopt);  // exact, case-sensitive
    int field = 3;
    EXPECT_EQ(storeCode(field, list, "不在表中").kind, EditOutcome::Kind::Ignored);
    EXPECT_EQ(field, 3);
    EXPECT_TRUE(storeCode(field, list, "Rock").isStored());
    EXPECT_EQ(field, 4);
    CodeList empty;
    EXPECT_EQ(empty.nameOf(5, "杆型"), "ID=5,Can't found 杆型");
    EXPECT_TRUE(empty.names().empty());
}

}  // namespace
}  // namespace lumo::line
