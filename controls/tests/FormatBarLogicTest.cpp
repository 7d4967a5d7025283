#include <gtest/gtest.h>

#include "model/Text.h"
#include "controls/FormatBarLogic.h"

namespace lumo {
namespace {

TEST(FormatBarLogicTest, ReadsTypedSizes) {
    struct Case {
        const char* text;
        std::optional<double> points;
    } cases[] = {
        {"12", 12},     {"12a", std::nullopt}, {"10.5", 10.5}, {" 9", 9},          {"1638", 1638}, {"1639", std::nullopt},
        {"0", std::nullopt}, {"-5", std::nullopt}, {"abc", std::nullopt}, {"", std::nullopt},
        {"10000", 1000},  // the box keeps four characters
        {"+7", 7},
        // Half points, which the notes keep; no other fraction.
        {"7.5", 7.5}, {"72.5", 72.5}, {"10.3", std::nullopt}, {"10.25", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parseFontSize(c.text), c.points) << c.text;
}

TEST(FormatBarLogicTest, FormatsForAFaceAndASize) {
    const CharFormatRecord size = fontSizeFormat(14);
    EXPECT_EQ(size.mask, CFM_SIZE);
    EXPECT_EQ(size.heightTwips, 280);
    EXPECT_EQ(fontSizeFormat(10.5).heightTwips, 210);
    const CharFormatRecord face = faceNameFormat("宋体");
    EXPECT_EQ(face.mask, CFM_FACE);
    EXPECT_EQ(face.faceName, "宋体");
    // A face name longer than its field loses whole characters only: 31 bytes of GBK are
    // fifteen Chinese characters.
    const std::string longName = "一二三四五六七八九十一二三四五六七";
    EXPECT_EQ(faceNameFormat(longName).faceName, "一二三四五六七八九十一二三四五");
    EXPECT_EQ(gbkLength(faceNameFormat(std::string(40, 'x')).faceName), 31u);
}

TEST(FormatBarLogicTest, ShowsTheSelectionsFormat) {
    CharFormatRecord uniform;
    uniform.mask = CFM_FACE | CFM_CHARSET | CFM_SIZE;
    uniform.faceName = "宋体";
    uniform.heightTwips = 210;  // 10.5 pt

    FormatBarSync s = syncFromFormat(uniform, "Arial", "12");
    EXPECT_EQ(s.name, FormatBarSync::Action::Show);
    EXPECT_EQ(s.face, "宋体");
    EXPECT_EQ(s.size, FormatBarSync::Action::Show);
    EXPECT_EQ(s.sizeText, "10.5");

    s = syncFromFormat(uniform, "宋体", "10.5");  // already shown: nothing to do
    EXPECT_EQ(s.name, FormatBarSync::Action::Keep);
    EXPECT_EQ(s.size, FormatBarSync::Action::Keep);

    // The box shows the size the text has, never another: 10 is not 10.5, and a whole size
    // has no decimal.
    const struct {
        int twips;
        const char* boxed;
        FormatBarSync::Action action;
        const char* shown;
    } sizes[] = {
        {210, "10", FormatBarSync::Action::Show, "10.5"},
        {200, "10.5", FormatBarSync::Action::Show, "10"},
        {200, "010", FormatBarSync::Action::Keep, ""},
        {150, "", FormatBarSync::Action::Show, "7.5"},
        {146, "7.3", FormatBarSync::Action::Keep, ""},  // a size the font dialog gave
    };
    for (const auto& c : sizes) {
        SCOPED_TRACE(c.twips);
        uniform.heightTwips = c.twips;
        s = syncFromFormat(uniform, "宋体", c.boxed);
        EXPECT_EQ(s.size, c.action);
        EXPECT_EQ(s.sizeText, c.shown);
    }

    CharFormatRecord mixed;  // mixed faces and sizes; a face without a character set counts as mixed
    mixed.mask = CFM_FACE;
    mixed.faceName = "宋体";
    s = syncFromFormat(mixed, "宋体", "10");
    EXPECT_EQ(s.name, FormatBarSync::Action::Clear);
    EXPECT_EQ(s.size, FormatBarSync::Action::Clear);
}

}  // namespace
}  // namespace lumo
