#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "model/Text.h"

namespace lumo {
namespace {

TEST(TextTest, ConvertsChineseBothWays) {
    const std::string utf8 = "线路 10kV 杆塔·金具";
    const std::string gbk = utf8ToGbk(utf8);
    EXPECT_EQ(gbk, "\xCF\xDF\xC2\xB7 10kV \xB8\xCB\xCB\xFE\xA1\xA4\xBD\xF0\xBE\xDF");
    EXPECT_EQ(gbkToUtf8(gbk), utf8);
    EXPECT_EQ(gbkLength(utf8), gbk.size());
}

TEST(TextTest, KeepsBytesThatDoNotDecode) {
    const std::string cases[] = {
        std::string("\xFF"),                    // never a GBK byte
        std::string("\x81"),                    // a lead byte at the end
        std::string("A\x81\x7F" "B"),           // a lead byte with a trail that cannot follow it
        std::string("\x80\xFF\xFE\xFE\xA1"),    // mixed
        std::string("\xCF\xDF\xFF\xC2\xB7", 5),  // valid, invalid, valid
    };
    for (const auto& bytes : cases) EXPECT_EQ(utf8ToGbk(gbkToUtf8(bytes)), bytes);
}

// Three-byte forms that are not characters: each byte stands for itself, as any byte that
// does not decode does.
TEST(TextTest, BrokenThreeByteFormsKeepTheirBytes) {
    const std::pair<std::string, std::string> cases[] = {
        {"\xE7\xBA\xBF", "\xCF\xDF"},             // 线, for comparison
        {"\xE0\x80\x80", "\xE0\x80\x80"},        // overlong
        {"\xED\xA0\x80", "\xED\xA0\x80"},        // a surrogate
        {"\xE7\xBA", "\xE7\xBA"},                  // cut short at the end
        {"A\xE7\xBA" "B\xE7\xBA\xBF", "A\xE7\xBA" "B\xCF\xDF"},  // cut short before a letter
    };
    for (const auto& [utf8, gbk] : cases) EXPECT_EQ(utf8ToGbk(utf8), gbk) << printableText(utf8);
}

TEST(TextTest, EveryDoubleByteCodeRoundTrips) {
    std::string all;
    for (int lead = 0x81; lead <= 0xFE; ++lead)
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            all += static_cast<char>(lead);
            all += static_cast<char>(trail);
        }
    EXPECT_EQ(utf8ToGbk(gbkToUtf8(all)), all);
}

TEST(TextTest, CharactersOutsideGbkBecomeQuestionMarks) {
    EXPECT_EQ(utf8ToGbk("a\xF0\x9F\x98\x80" "b"), "a?b");  // an emoji
}

TEST(TextTest, CaseFoldingLeavesMultiByteCharactersAlone) {
    EXPECT_EQ(asciiUpper("abc线z"), "ABC线Z");
    EXPECT_TRUE(equalsIgnoreAsciiCase("Report", "REPORT"));
    EXPECT_FALSE(equalsIgnoreAsciiCase("线a", "线b"));
}

TEST(TextTest, TrimSpaceRemovesWhiteSpaceAtBothEnds) {
    const struct {
        const char* text;
        const char* trimmed;
    } cases[] = {{"  甲 乙\t\r\n", "甲 乙"}, {"\v\f", ""}, {"", ""}, {"a", "a"}, {" 　a", "　a"}};
    for (const auto& c : cases) EXPECT_EQ(trimSpace(c.text), c.trimmed) << c.text;
}

TEST(TextTest, PrintableTextEscapesWhatWouldBreakAMessage) {
    const struct {
        std::string text;
        const char* shown;
    } cases[] = {
        {"线路 10kV", "线路 10kV"},
        {"a\nb\r\n", "a\\x0ab\\x0d\\x0a"},
        {"\x1b[31m红\x07", "\\x1b[31m红\\x07"},
        {"tab\tdel\x7f", "tab\\x09del\\x7f"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {gbkToUtf8("\xCF\xDF\xFF"), "线\\xff"},  // a byte that does not decode
        {"\xC2\x85next\xE2\x80\xA8line", "\\u0085next\\u2028line"},
        {"C:\\dir\\x", "C:\\dir\\x"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(printableText(c.text), c.shown);
}

}  // namespace
}  // namespace lumo
