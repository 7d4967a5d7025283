#include <gtest/gtest.h>

#include "model/Text.h"
#include "controls/FormatBarLogic.h"

namespace lumo {
namespace {

TEST(FormatBarLogicTest, ReadsTypedSizes) {
    struct Case {
        const char* text;
        std::optional<int> points;
    } cases[] = {
        {"12", 12},     {"12a", std::nullopt}, {"10.5", std::nullopt}, {" 9", 9},          {"1638", 1638}, {"1639", std::nullopt},
        {"0", std::nullopt}, {"-5", std::nullopt}, {"abc", std::nullopt}, {"", std::nullopt},
        {"10000", 1000},  // the box keeps four characters
        {"+7", 7},
    };
    for (const Case& c : cases) EXPECT_EQ(parseFontSize(c.text), c.points) << c.text;
}

TEST(FormatBarLogicTest, FormatsForAFaceAndASize) {
    const CharFormatRecord size = fontSizeFormat(14);
    EXPECT_EQ(size.mask, CFM_SIZE);
    EXPECT_EQ(size.heightTwips, 280);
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
    uniform.heightTwips = 210;  // 10.5 pt shows as 10

    FormatBarSync s = syncFromFormat(uniform, "Arial", "12");
    EXPECT_EQ(s.name, FormatBarSync::Action::Show);
    EXPECT_EQ(s.face, "宋体");
    EXPECT_EQ(s.size, FormatBarSync::Action::Show);
    EXPECT_EQ(s.sizeText, "10");

    s = syncFromFormat(uniform, "宋体", "10");  // already shown: nothing to do
    EXPECT_EQ(s.name, FormatBarSync::Action::Keep);
    EXPECT_EQ(s.size, FormatBarSync::Action::Keep);

    CharFormatRecord mixed;  // mixed faces and sizes; a face without a character set counts as mixed
    mixed.mask = CFM_FACE;
    mixed.faceName = "宋体";
    s = syncFromFormat(mixed, "宋体", "10");
    EXPECT_EQ(s.name, FormatBarSync::Action::Clear);
    EXPECT_EQ(s.size, FormatBarSync::Action::Clear);
}

}  // namespace
}  // namespace lumo
