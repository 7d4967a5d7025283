/*
 * Checks the RTF writer and reader in three ways: a document written and read back must come out
 * equal, fixed RTF samples must read as expected, and text that unrtf extracts from written bytes
 * must match plainText. Documents are built with para and with, then compared through describe,
 * which turns them into text so that a failed check prints a readable difference. The unrtf test
 * takes its HTML through textOfUnrtfHtml and folds blanks on both sides before comparing. The
 * tests share no state.
 */
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "model/Text.h"
#include "model/tests/TempFolder.h"
#include "rtf/RtfCodec.h"

namespace lumo::rtf {
namespace {

CharFormat plain() { return CharFormat{}; }

// Starts from a fresh CharFormat, so the result differs from plain() only in what the function
// changes. The parameter is a plain function pointer, so the lambdas passed in cannot capture
// anything.
CharFormat with(void (*change)(CharFormat&)) {
    CharFormat f;
    change(f);
    return f;
}

Paragraph para(std::vector<Run> runs, Align align = Align::Left, bool bullet = false) {
    return Paragraph{align, bullet, std::move(runs)};
}

// Every property a round trip must keep has to appear here, because a difference that is not
// printed goes unnoticed. Run borders are printed too, so a reader that splits or joins runs
// differently fails even when the text is the same.
std::string describe(const Document& doc) {
    std::string out;
    for (const Paragraph& p : doc.paragraphs) {
        out += "[align " + std::to_string(static_cast<int>(p.align)) + (p.bullet ? " bullet" : "") + "]";
        for (const Run& r : p.runs) {
            const CharFormat& f = r.format;
            // The colour is printed only when one is set, so black (" #0") stays distinct from
            // automatic. It is printed in decimal: 0xFF0000 appears as #16711680.
            out += "<" + f.font + " " + std::to_string(f.halfPoints) + (f.bold ? " b" : "") + (f.italic ? " i" : "") +
                   (f.underline ? " u" : "") + (f.strike ? " s" : "") +
                   (f.colour ? " #" + std::to_string(*f.colour) : "") + ">" + r.text;
        }
        // A paragraph without runs still gives "[align 0]" and a line end, which keeps it apart
        // from a document without paragraphs, whose description is empty.
        out += "\n";
    }
    return out;
}

struct RoundTrip {
    const char* name;
    Document doc;
};

TEST(RtfCodecTest, DocumentsRoundTrip) {
    CharFormat song;
    song.font = "宋体";
    song.halfPoints = 21;
    CharFormat arial;
    arial.font = "Arial";
    arial.halfPoints = 40;
    CharFormat red;
    red.colour = 0xFF0000;
    // Copied from red, so the two differ in colour alone and a mix-up of colour table entries
    // shows in the colours case.
    CharFormat blue = red;
    blue.colour = 0x0000FF;
    CharFormat all = song;
    all.bold = all.italic = all.underline = all.strike = true;
    all.colour = 0x123456;

    // The last case guards the border between a control word and text: if "\b" were followed
    // directly by the text "1", it would read as "\b1" and the digit would be lost as a parameter.
    // The colours case returns to red after blue, so an entry must be usable more than once.
    const RoundTrip cases[] = {
        {"empty", Document{}},
        {"one empty paragraph", Document{{para({})}}},
        {"ascii", Document{{para({{"Hello, world 123", plain()}})}}},
        {"rtf characters", Document{{para({{"a\\b {c} d\\par e", plain()}})}}},
        {"chinese", Document{{para({{"线路工程说明：本工程为10kV架空线路。", plain()}})}}},
        {"outside gbk", Document{{para({{"한글 😀 end", plain()}})}}},
        {"bold", Document{{para({{"a ", plain()}, {"bold", with([](CharFormat& f) { f.bold = true; })}, {" z", plain()}})}}},
        {"italic", Document{{para({{"italic", with([](CharFormat& f) { f.italic = true; })}})}}},
        {"underline", Document{{para({{"underline", with([](CharFormat& f) { f.underline = true; })}})}}},
        {"strike", Document{{para({{"strike", with([](CharFormat& f) { f.strike = true; })}})}}},
        {"colours", Document{{para({{"red", red}, {"auto", plain()}, {"blue", blue}, {"red", red}})}}},
        {"alignments", Document{{para({{"l", plain()}}), para({{"c", plain()}}, Align::Centre),
                                 para({{"r", plain()}}, Align::Right), para({{"j", plain()}}, Align::Justify)}}},
        {"bullets", Document{{para({{"一", plain()}}, Align::Left, true), para({{"二", plain()}}, Align::Left, true),
                              para({{"after", plain()}})}}},
        {"fonts and sizes", Document{{para({{"宋体小五", song}, {"Arial 20", arial}, {"default", plain()}})}}},
        {"all effects at once", Document{{para({{"全部", all}}, Align::Centre, true)}}},
        {"line breaks and tabs", Document{{para({{"a\tb\nc", plain()}}), para({}), para({{"\n", plain()}})}}},
        {"digits after a control word", Document{{para({{"1", with([](CharFormat& f) { f.bold = true; })}, {"2", plain()}})}}},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = write(c.doc);
        // Everything outside ASCII has to be written as an escape, so the file does not depend on
        // how its raw bytes are decoded.
        EXPECT_TRUE(isAscii(bytes));
        EXPECT_EQ(describe(read(bytes)), describe(c.doc)) << bytes;
    }
}

TEST(RtfCodecTest, WritesGbkBytesAndUnicodeWhereGbkHasNone) {
    const std::string bytes = write(Document{{para({{"中한", plain()}})}});
    // The declared code page is what tells a reader to decode the \' bytes as GBK.
    EXPECT_NE(bytes.find("\\ansicpg936"), std::string::npos);
    EXPECT_NE(bytes.find("\\'d6\\'d0"), std::string::npos) << bytes;  // 中 in GBK
    EXPECT_NE(bytes.find("\\u-10916?"), std::string::npos) << bytes;  // 한 = U+D55C
}

// The expected text ends each paragraph with a line end, just as describe does, even where the RTF
// has no closing \par.
struct ReadCase {
    const char* name;
    const char* rtf;
    const char* expected;  // describe() of the document read
};

TEST(RtfCodecTest, ReadsWhatWordProcessorsWrite) {
    const ReadCase cases[] = {
        {"a word pad note",
         "{\\rtf1\\ansi\\ansicpg936\\deff0\\deflang1033\\deflangfe2052{\\fonttbl{\\f0\\fnil\\fcharset134 "
         "\\'cb\\'ce\\'cc\\'e5;}{\\f1\\fswiss\\fcharset0 Arial;}}\r\n"
         "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
         "{\\*\\generator Msftedit 5.41.21.2510;}\\viewkind4\\uc1\\pard\\qc\\lang2052\\b\\f0\\fs32 "
         "\\'b1\\'e0\\'d6\\'c6\\'cb\\'b5\\'c3\\'f7\\b0\\par\r\n"
         "\\pard\\cf1\\f1\\fs20 caf\\'e9\\cf0\\par\r\n}\r\n",
         "[align 1]<宋体 32 b>编制说明\n[align 0]<Arial 20 #16711680>café\n"},
        {"rich edit bullets",
         "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}{\\f1\\fnil"
         "\\fcharset2 Symbol;}}\\viewkind4\\uc1\\pard{\\pntext\\f1\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0"
         "{\\pntxtb\\'b7}}\\fi-200\\li200\\f0\\fs18 one\\par{\\pntext\\f1\\'b7\\tab}two\\par\\pard three\\par}",
         "[align 0 bullet]<宋体 18>one\n[align 0 bullet]<宋体 18>two\n[align 0]<宋体 18>three\n"},
        {"word list table",
         "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0 Times;}}{\\*\\listtable{\\list\\listtemplateid1"
         "{\\listlevel\\levelnfc23{\\leveltext\\'01\\u-3913 ?;}}{\\listlevel\\levelnfc0}\\listid7}"
         "{\\list{\\listlevel\\levelnfc0}\\listid8}}{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}"
         "{\\listoverride\\listid8\\ls2}}\\pard\\ls1{\\listtext\\'b7\\tab}dot\\par\\pard\\ls2{\\listtext 1.\\tab}"
         "number\\par}",
         "[align 0 bullet]<Times 24>dot\n[align 0]<Times 24>number\n"},
        {"unknown groups are skipped",
         "{\\rtf1\\ansi{\\info{\\title secret}{\\author me}}{\\stylesheet{\\s0 Normal;}}{\\*\\unknownword "
         "hidden {nested hidden}}{\\pict\\wmetafile8 0123abcd}{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt "
         "shown}}{\\madeup visible}\\par}",
         "[align 0]< 24>shownvisible\n"},
        {"unicode with fallbacks",
         "{\\rtf1\\ansi\\ansicpg936\\uc1 a\\u20013?b\\uc2\\u25991\\'ce\\'c4c\\uc0\\u-10916 "
         "d\\uc1\\u-10179?\\u-8704?\\par}",
         "[align 0]< 24>a中b文c한d😀\n"},
        {"groups keep their formatting",
         "{\\rtf1\\ansi x{\\b bold{\\i both}}{\\ul under\\ulnone no}\\strike s\\strike0\\plain\\fs30 p\\par}",
         "[align 0]< 24>x< 24 b>bold< 24 b i>both< 24 u>under< 24>no< 24 s>s< 30>p\n"},
        {"special characters",
         "{\\rtf1\\ansi\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote\\~\\_\\-\\{\\}\\\\\\tab "
         "x\\line y\\cell z\\row w\\\nv}",
         "[align 0]< 24>—–•‘’“”\u00A0-{}\\\tx\ny\tz\n[align 0]< 24>w\n[align 0]< 24>v\n"},
        {"binary data is skipped",
         "{\\rtf1\\ansi a{\\*\\blipuid x}\\bin4 }{\\}b\\par}", "[align 0]< 24>ab\n"},
        {"no code page: the bytes are windows-1252", "{\\rtf1\\ansi \\'e9\\'80\\par}", "[align 0]< 24>é€\n"},
        {"a file cut short keeps its text", "{\\rtf1\\ansi\\ansicpg936 first\\par {\\b sec", "[align 0]< 24>first\n[align 0]< 24 b>sec\n"},
        {"text after the end is ignored", "{\\rtf1 one}{\\rtf1 two}", "[align 0]< 24>one\n"},
        {"leading blanks", "\r\n {\\rtf1 x}", "[align 0]< 24>x\n"},
        {"sizes out of range are ignored", "{\\rtf1\\fs0 a\\fs-4 b\\fs99999 c\\fs3276 d}", "[align 0]< 24>abc< 3276>d\n"},
        {"colour numbers outside the table are automatic", "{\\rtf1{\\colortbl;\\red1\\green2\\blue3;}\\cf1 a\\cf9 b}",
         "[align 0]< 24 #66051>a< 24>b\n"},
        {"broken escapes stand for nothing", "{\\rtf1 a\\'zzb\\'4}", "[align 0]< 24>azzb4\n"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describe(read(c.rtf)), c.expected);
    }
}

TEST(RtfCodecTest, RefusesWhatIsNotRtfOrTooBig) {
    std::string deep = "{\\rtf1 ";
    // The "{\rtf1 " group is already open, so this loop leaves kMaxNesting + 1 groups open, one
    // more than the accepted text at the end of this test.
    for (int i = 0; i < kMaxNesting; ++i) deep += "{";
    // Besides text without a complete RTF header, these go past limits: a control word of 33
    // letters, an 11-digit parameter, too many open groups, and an input that exceeds
    // kMaxInputBytes by the 8 bytes around its text.
    const std::string cases[] = {
        "",
        "plain text",
        "{\\rt",
        "{\\rtf1 \\" + std::string(33, 'a') + " x}",
        "{\\rtf1 \\fs12345678901 x}",
        deep,
        "{\\rtf1 " + std::string(kMaxInputBytes, 'x') + "}",
    };
    for (const std::string& c : cases) {
        // Cut to 40 characters because the last case is larger than kMaxInputBytes and would flood
        // the failure output.
        SCOPED_TRACE(c.substr(0, 40));
        EXPECT_THROW(read(c), RtfError);
    }
    // The loop above checks that such text is refused; this part checks the wording of the
    // message.
    try {
        read("hello");
    } catch (const RtfError& e) {
        EXPECT_STREQ(e.what(), "文件不是 RTF 格式，无法读取。请选择用写字板或 Word 保存的 RTF 文件。");
    }
    // Nesting just below the limit is fine.
    std::string ok = "{\\rtf1 ";
    // Counting from 1 allows for the group opened by "{\rtf1 ", so exactly kMaxNesting groups are
    // open.
    for (int i = 1; i < kMaxNesting; ++i) ok += "{";
    // The groups stay unclosed on purpose: a text cut short is still accepted, so only the depth
    // is tested.
    EXPECT_NO_THROW(read(ok + "x"));
}

TEST(RtfCodecTest, PlainTextEndsEveryParagraph) {
    // Formatting leaves no trace in plain text: the bold run joins the one before it, the empty
    // paragraph gives a lone line end, and the tab stays.
    Document doc{{para({{"第一段", plain()}, {" more", with([](CharFormat& f) { f.bold = true; })}}), para({}),
                  para({{"a\tb", plain()}})}};
    EXPECT_EQ(plainText(doc), "第一段 more\n\na\tb\n");
    EXPECT_EQ(plainText(Document{}), "");
}

// What unrtf's HTML output says as text: tags dropped, <br> a line end, entities decoded
// (two entities that are the halves of one character joined), blanks folded to one.
std::string textOfUnrtfHtml(const std::string& html) {
    // The HTML must hold both tags in exactly this spelling; 6 is the length of "<body>".
    std::size_t body = html.find("<body>");
    std::size_t end = html.find("</body>");
    std::string in = html.substr(body + 6, end - body - 6);
    std::string out;
    char32_t high = 0;
    for (std::size_t i = 0; i < in.size();) {
        // Line ends in the HTML source are layout, not text.
        if (in[i] == '\n' || in[i] == '\r') {
            ++i;
        } else if (in.compare(i, 4, "<br>") == 0) {
            // Tested before the general tag branch, which would drop the <br> and lose the line
            // end.
            out += '\n';
            i += 4;
        } else if (in[i] == '<') {
            i = in.find('>', i) + 1;
        } else if (in[i] == '&') {
            std::size_t semi = in.find(';', i);
            std::string entity = in.substr(i + 1, semi - i - 1);
            i = semi + 1;
            // A numeric entity such as "#54620" is read from after its "#". A non-breaking space
            // becomes a plain one, so foldBlanks can fold it.
            char32_t cp = entity == "nbsp" ? U' ' : entity == "bull" ? U'•' : entity == "amp" ? U'&'
                        : entity == "lt" ? U'<' : entity == "gt" ? U'>' : entity == "quot" ? U'"'
                        : static_cast<char32_t>(std::strtoul(entity.c_str() + 1, nullptr, 10));
            if (cp >= 0xD800 && cp <= 0xDBFF) {
                // The first half of a pair is held back without output until the entity with the
                // second half arrives.
                high = cp;
                continue;
            }
            // With high = 0xD83D and cp = 0xDE00 this gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            if (cp >= 0xDC00 && cp <= 0xDFFF) cp = 0x10000 + ((high - 0xD800) << 10) + (cp - 0xDC00);
            appendUtf8(out, cp);
        } else {
            out += in[i++];
        }
    }
    return out;
}

// Blanks at the start of a line and before a line end vanish, other stretches become one space: "a
// \t b \n c" gives "a b\nc".
std::string foldBlanks(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == ' ' || c == '\t') {
            if (!out.empty() && out.back() != ' ' && out.back() != '\n') out += ' ';
        } else {
            // At most one space can stand here, since stretches were folded as they were added, so
            // one pop is enough.
            if (c == '\n' && !out.empty() && out.back() == ' ') out.pop_back();
            out += c;
        }
    }
    return out;
}

TEST(RtfCodecTest, UnrtfReadsTheSameText) {
    // The check needs an external program, so the test is skipped, not failed, where it is absent.
    if (std::system("command -v unrtf >/dev/null 2>&1") != 0) GTEST_SKIP() << "unrtf is not installed";
    CharFormat bold;
    bold.bold = true;
    bold.font = "黑体";
    bold.colour = 0x00AA00;
    Document doc{{para({{"工程概况", bold}}, Align::Centre),
                  para({{"本工程为10kV线路，全长 3.5 km；", plain()}, {"杆塔 42 基", bold}}),
                  para({{"特殊字符 {} \\ 和 한국", plain()}}),
                  para({{"要点一", plain()}}, Align::Left, true),
                  para({{"列\t表\n换行", plain()}})}};
    testing::TempFolder folder;
    const std::string path = folder.file("note.rtf");
    testing::writeFile(path, write(doc));
    const std::string htmlPath = folder.file("note.html");
    // ASSERT stops the test here, since without a successful conversion there is no HTML worth
    // comparing.
    ASSERT_EQ(std::system(("unrtf --html '" + path + "' > '" + htmlPath + "' 2>/dev/null").c_str()), 0);
    std::string expected = plainText(doc);
    // plainText leaves bullets out, so the sign is put before the one paragraph that has one.
    expected.insert(expected.find("要点一"), "• ");  // unrtf shows the bullet sign
    EXPECT_EQ(foldBlanks(textOfUnrtfHtml(testing::readFile(htmlPath))), foldBlanks(expected));
}

}  // namespace
}  // namespace lumo::rtf
