#include <cstring>
#include <iconv.h>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "model/LocaleText.h"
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

// ---------------------------------------------------------------- against the system's converter

// Code page 936 as the system's converter (iconv) has it, one sequence at a time.
class SystemGbk {
public:
    SystemGbk() : toUcs_(iconv_open("UTF-32LE", "CP936")), fromUcs_(iconv_open("CP936", "UTF-32LE")) {}
    ~SystemGbk() {
        iconv_close(toUcs_);
        iconv_close(fromUcs_);
    }
    bool ready() const { return toUcs_ != reinterpret_cast<iconv_t>(-1) && fromUcs_ != reinterpret_cast<iconv_t>(-1); }

    // The one code point `bytes` decode to, 0 if they do not decode to one.
    char32_t decode(std::string bytes) {
        unsigned char out[16];
        return convert(toUcs_, bytes, out, sizeof out) == 4 ? out[0] | out[1] << 8 | out[2] << 16 : 0;
    }
    // The bytes of a code point, "" where it has none.
    std::string encode(char32_t cp) {
        std::string in(4, '\0');
        for (int i = 0; i < 4; ++i) in[i] = static_cast<char>(cp >> (8 * i));
        char out[8];
        const std::size_t n = convert(fromUcs_, in, reinterpret_cast<unsigned char*>(out), sizeof out);
        return std::string(out, n);
    }
    // The bytes of a code point that come back as that code point, as the lossless
    // conversion keeps them; "" where there are none (GBK writes "?" then).
    std::string roundTrip(char32_t cp) {
        const std::string bytes = encode(cp);
        return !bytes.empty() && decode(bytes) == cp ? bytes : std::string();
    }

private:
    static std::size_t convert(iconv_t cd, std::string& in, unsigned char* out, std::size_t room) {
        char* ip = in.data();
        char* op = reinterpret_cast<char*>(out);
        std::size_t il = in.size(), ol = room;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &ip, &il, &op, &ol) == static_cast<std::size_t>(-1) || il != 0) return 0;
        return room - ol;
    }
    iconv_t toUcs_, fromUcs_;
};

std::string utf8Of(char32_t cp) {
    std::string out;
    appendUtf8(out, cp);
    return out;
}

// Every sequence of one and of two bytes decodes as the system's converter decodes it, where
// the character comes back as the same bytes; every other byte stands for itself (U+10FF80 +
// its value less 0x80), and both conversions give back the bytes.
TEST(TextTest, EveryOneAndTwoByteSequenceDecodesAsTheSystemSays) {
    SystemGbk system;
    ASSERT_TRUE(system.ready());
    // One byte on its own, as the system decodes it where the byte comes back.
    auto single = [&](unsigned b) {
        if (b < 0x80) return std::string(1, static_cast<char>(b));
        const char32_t cp = system.decode(std::string(1, static_cast<char>(b)));
        if (cp >= 0x80 && cp <= 0xFFFF && system.roundTrip(cp) == std::string(1, static_cast<char>(b))) return utf8Of(cp);
        return utf8Of(0x10FF00 + b);
    };
    for (unsigned first = 0; first < 0x100; ++first) {
        const std::string one(1, static_cast<char>(first));
        ASSERT_EQ(gbkToUtf8(one), single(first)) << first;
        ASSERT_EQ(utf8ToGbk(gbkToUtf8(one)), one) << first;
        for (unsigned second = 0; second < 0x100; ++second) {
            const std::string two = one + static_cast<char>(second);
            std::string expected;
            const char32_t cp = first >= 0x81 ? system.decode(two) : 0;
            if (cp >= 0x80 && cp <= 0xFFFF && system.roundTrip(cp) == two) expected = utf8Of(cp);
            else expected = single(first) + single(second);
            ASSERT_EQ(gbkToUtf8(two), expected) << first << " " << second;
            ASSERT_EQ(utf8ToGbk(expected), two) << first << " " << second;
        }
    }
}

// Every code point is written as the bytes the system's converter gives it where they come
// back as that character, else as "?"; the escapes of bytes that did not decode become their
// byte again.
TEST(TextTest, EveryCodePointEncodesAsTheSystemSays) {
    SystemGbk system;
    ASSERT_TRUE(system.ready());
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;  // no character: UTF-8 has no form for them
        std::string expected;
        if (cp < 0x80) expected = std::string(1, static_cast<char>(cp));
        else if (cp >= 0x10FF80) expected = std::string(1, static_cast<char>(cp - 0x10FF00));
        else if (cp > 0xFFFF) expected = "?";
        else if (expected = system.roundTrip(cp); expected.empty()) expected = "?";
        ASSERT_EQ(utf8ToGbk(utf8Of(cp)), expected) << std::hex << static_cast<unsigned long>(cp);
    }
}

// Every sequence of two bytes, and of three that starts like a character of the basic plane,
// read as UTF-8 the way decodeUtf8 reads it: each character written in GBK, each byte that
// does not decode as itself.
TEST(TextTest, EveryTwoAndThreeByteFormEncodesAsItDecodes) {
    SystemGbk system;
    ASSERT_TRUE(system.ready());
    std::vector<std::string> gbkOf(0x10000);
    for (char32_t cp = 0x80; cp <= 0xFFFF; ++cp)
        if (cp < 0xD800 || cp > 0xDFFF) gbkOf[cp] = system.roundTrip(cp);
    auto expectedOf = [&](const std::string& utf8) {
        std::string out;
        for (std::size_t pos = 0; pos < utf8.size();) {
            const char32_t cp = decodeUtf8(utf8, pos);
            if (cp < 0x80) out += static_cast<char>(cp);
            else if (cp >= 0x10FF80) out += static_cast<char>(cp - 0x10FF00);
            else if (cp <= 0xFFFF && !gbkOf[cp].empty()) out += gbkOf[cp];
            else out += '?';
        }
        return out;
    };
    // The forms in one text, each behind a letter, so that a form cut short meets an ASCII byte.
    for (unsigned lead = 0x80; lead < 0x100; ++lead) {
        std::string utf8;
        for (unsigned second = 0; second < 0x100; ++second) {
            utf8 += 'a';
            utf8 += static_cast<char>(lead);
            utf8 += static_cast<char>(second);
            if (lead < 0xE0 || lead > 0xEF) continue;
            for (unsigned third = 0; third < 0x100; ++third) {
                utf8 += 'a';
                utf8 += static_cast<char>(lead);
                utf8 += static_cast<char>(second);
                utf8 += static_cast<char>(third);
            }
        }
        ASSERT_EQ(utf8ToGbk(utf8), expectedOf(utf8)) << lead;
    }
}

TEST(TextTest, CharactersOutsideGbkBecomeQuestionMarks) {
    EXPECT_EQ(utf8ToGbk("a\xF0\x9F\x98\x80" "b"), "a?b");  // an emoji
}

// What the files cannot keep is named before it enters: the characters utf8ToGbk would turn
// into "?", each once, and nothing of a text that converts whole.
TEST(TextTest, NamesTheCharactersGbkCannotHold) {
    const struct {
        const char* text;
        std::u32string outside;
    } cases[] = {
        {"王䶮€𠮷㎡", U"䶮𠮷"},                      // € is the single byte 0x80, ㎡ a GBK character
        {"a\xF0\x9F\x98\x80" "b😀𠀀", U"😀𠀀"},   // an emoji named once
        {"架空线路 35kV ±0.5 ×2 ①", U""},
        {"a\u200Bb", U"\u200B"},                     // a zero-width space pasted from a web page
        {"", U""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(charactersOutsideGbk(c.text), c.outside) << c.text;
        // Each named character comes back from the file as "?"; the rest of the text comes back whole.
        std::string rest = c.text;
        for (const char32_t cp : c.outside) {
            std::string one;
            appendUtf8(one, cp);
            EXPECT_EQ(utf8ToGbk(one), "?") << c.text;
            for (std::size_t at; (at = rest.find(one)) != std::string::npos;) rest.erase(at, one.size());
        }
        EXPECT_EQ(gbkToUtf8(utf8ToGbk(rest)), rest) << c.text;
    }
    // A byte of a file that did not decode is carried as it was and goes back as that byte.
    const std::string carried = gbkToUtf8("a\x81");
    EXPECT_EQ(charactersOutsideGbk(carried), U"");
    EXPECT_EQ(utf8ToGbk(carried), "a\x81");
    EXPECT_EQ(outsideGbkRefusal("王䶮€𠮷㎡"), "“䶮”“𠮷”不在 GBK 字符集中，文件中无法保存，请删去或换用其它字。");
    EXPECT_EQ(outsideGbkRefusal("a\u200Bb\u00A0"), "“U+200B”“U+00A0”不在 GBK 字符集中，文件中无法保存，请删去或换用其它字。");
    EXPECT_EQ(outsideGbkRefusal("王㎡"), "");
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

TEST(TextTest, OneLineTurnsEachLineBreakIntoABlank) {
    const struct {
        const char* text;
        const char* line;
    } cases[] = {{"张三\n李四", "张三 李四"}, {"host\r\n", "host  "}, {"\r甲\t乙", " 甲\t乙"}, {"线路", "线路"}, {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(oneLine(c.text), c.line) << printableText(c.text);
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

// Text for a terminal in the encoding its locale names: GB18030 bytes worked out by hand
// (用 D3C3, 法 B7A8, ： A3BA, 打开 B4F2 BFAA, 无法打开文件 CEDE B7A8 B4F2 BFAA CEC4 BCFE,
// 不存在 B2BB B4E6 D4DA, and 😀, outside GBK, in four bytes); a UTF-8 or ASCII locale keeps
// the bytes; a byte that is no UTF-8 (a name as given) goes out as it came. A name given on
// the command line goes out as the bytes given wherever the text shows a part of its path:
// 缺失 typed in GB18030 is C8B1 CAA7, which reads as UTF-8 too ("ȱʧ"), and converted would be
// other characters. A part that is no UTF-8 (子 in GB18030, D7D3) is shown read as GBK, which
// the conversion gives back.
TEST(TextTest, TheProgramsWordsInTheTerminalsEncoding) {
    const std::vector<std::string> none;
    const std::vector<std::string> missing = {"\xc8\xb1\xca\xa7.lmo"};
    const std::vector<std::string> inFolder = {"-style", "\xd7\xd3/\xc8\xb1\xca\xa7.lmo"};
    const struct {
        const char* text;
        const char* codeset;
        const std::vector<std::string>& names;
        const char* out;
    } cases[] = {
        {"用法：lumo", "GB18030", none, "\xd3\xc3\xb7\xa8\xa3\xbalumo"},
        {"\xf0\x9f\x98\x80", "GB18030", none, "\x94\x39\xfc\x36"},
        {"名\xd6\xd0.lmo", "GB18030", none, "\xc3\xfb\xd6\xd0.lmo"},
        {"用法", "GBK", none, "\xd3\xc3\xb7\xa8"},
        {"用法：lumo", "UTF-8", none, "用法：lumo"},
        {"用法：lumo", "ANSI_X3.4-1968", none, "用法：lumo"},
        {"用法：lumo", "", none, "用法：lumo"},
        {"a中b", "ISO-8859-1", none, "a?b"},
        {"无法打开文件\xc8\xb1\xca\xa7.lmo：文件不存在", "GB18030", missing,
         "\xce\xde\xb7\xa8\xb4\xf2\xbf\xaa\xce\xc4\xbc\xfe\xc8\xb1\xca\xa7.lmo\xa3\xba\xce\xc4\xbc\xfe\xb2\xbb\xb4\xe6\xd4\xda"},
        {"无法打开文件\xc8\xb1\xca\xa7.lmo：文件不存在", "GB18030", none,
         "\xce\xde\xb7\xa8\xb4\xf2\xbf\xaa\xce\xc4\xbc\xfe\x81\x30\xa8\x36\x81\x30\xb4\x32.lmo\xa3\xba\xce\xc4\xbc\xfe\xb2\xbb\xb4\xe6\xd4\xda"},
        {"打开/tmp/子/\xc8\xb1\xca\xa7.lmo[\xc8\xb1\xca\xa7.lmo]用法", "GB18030", inFolder,
         "\xb4\xf2\xbf\xaa/tmp/\xd7\xd3/\xc8\xb1\xca\xa7.lmo[\xc8\xb1\xca\xa7.lmo]\xd3\xc3\xb7\xa8"},
        {"无法打开文件\xc8\xb1\xca\xa7.lmo", "UTF-8", missing, "无法打开文件\xc8\xb1\xca\xa7.lmo"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(inEncoding(c.text, c.codeset, c.names), c.out) << c.text << " " << c.codeset;
}

}  // namespace
}  // namespace lumo
