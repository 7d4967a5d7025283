/*
 * Checks the settings file from both sides: how its text is read into sections, keys and values,
 * and how one key is written back without disturbing the rest. The reading tests load bytes or
 * open a file through CSettingsFile and compare what it returns. The writing tests call
 * SetSettingsValue on text in memory, or WriteSettingsValue on a file in a temporary folder. The
 * two sides meet where a written text is loaded again and must give the new value. Files hold GBK,
 * while section names, keys and values are passed and compared as UTF-8.
 */
#include <string>
#include <filesystem>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>

#include "model/tests/ReadOnlyFile.h"
#include "model/tests/TempFolder.h"
#include "model/Archive.h"
#include "model/SettingsFile.h"
#include "model/Text.h"

namespace lumo {
namespace {

using testing::TempFolder;
using testing::readFile;
using testing::writeFile;

// Puts a bar between entries, so one comparison covers their number and order. An empty list and a
// list of one empty string both give "", which is why a case also needs the looked-up value to
// tell them apart.
std::string joined(const std::vector<std::string>& list) {
    std::string out;
    for (std::size_t i = 0; i < list.size(); ++i) out += (i ? "|" : "") + list[i];
    return out;
}

// Holds the section's whole lists beside the single value, since the two can differ: for
// "k=v;one;two" the list keeps the full text and the single value stops at the last semicolon.
struct Lookup {
    std::string keys, values, value;
};

// The marker "<default>" separates a key that was not found from one with an empty value: the line
// "lonely" has the value "", a missing key gives the marker.
Lookup lookUp(const CSettingsFile& file, const std::string& section, const std::string& key) {
    std::vector<std::string> keys, values;
    file.GetKeys(section, keys);
    file.GetValues(section, values);
    return {joined(keys), joined(values), file.GetValue(section, key, "<default>")};
}

// Where a name occurs twice, the rule differs by level: the first section of that name is found,
// but the last entry of a key within it. The case with empty brackets follows from this: lines
// before any header already form the section with the empty name, so the entry after "[]" cannot
// be looked up.
TEST(SettingsFileTest, ReadsEveryRuleOfTheFormat) {
    struct Case {
        const char* what;
        const char* text;  // UTF-8 here, GBK in the file
        const char* section;
        const char* key;
        Lookup expected;
    } cases[] = {
        {"a header and its entries", "[单位]\r\n米=m\r\n吨=t\r\n", "单位", "吨", {"米|吨", "m|t", "t"}},
        {"a header with a trailing space is an entry of the unnamed section", "[A] \r\nk=1\r\n", "", "[A] ",
         {"[A] |k", "|1", ""}},
        {"that header's section is not found", "[A] \r\nk=1\r\n", "A", "k", {"", "", "<default>"}},
        {"two slashes make a comment, a leading space does not", "[A]\r\n//k=1\r\n //k=2\r\n", "A", "k",
         {" //k", "2", "<default>"}},
        {"the value loses its comment, the values keep it", "[A]\r\nk=v;one;two\r\n", "A", "k",
         {"k", "v;one;two", "v;one"}},
        {"the key ends at the first equals sign", "[A]\r\nk=a=b\r\n", "A", "k", {"k", "a=b", "a=b"}},
        {"a repeated key: the value is the last, both keys are kept", "[A]\r\nk=1\r\nk=2\r\n", "A", "k",
         {"k|k", "1|2", "2"}},
        {"sections and keys ignore letter case", "[Report]\r\nName=x\r\n", "report", "NAME", {"Name", "x", "x"}},
        {"a header without entries is not found", "[A]\r\n[B]\r\nk=1\r\n", "A", "k", {"", "", "<default>"}},
        {"lines before the first header form the unnamed section", "k=1\r\n[A]\r\nj=2\r\n", "", "k",
         {"k", "1", "1"}},
        {"a repeated section name finds the first", "[A]\r\nk=1\r\n[A]\r\nk=2\r\n", "A", "k", {"k", "1", "1"}},
        {"nothing is trimmed", "[ A ]\r\n k = v \r\n", " A ", " k ", {" k ", " v ", " v "}},
        {"a line without an equals sign is a key", "[A]\r\nlonely\r\n", "A", "lonely", {"lonely", "", ""}},
        {"empty lines are skipped, LF alone ends a line too", "[A]\n\r\n\nk=1\n", "A", "k", {"k", "1", "1"}},
        {"a CR that does not end the line stays", "[A]\r\nk=1\r\r\n", "A", "k", {"k", "1\r", "1\r"}},
        {"the last line needs no line break", "[A]\r\nk=1", "A", "k", {"k", "1", "1"}},
        {"an empty name in brackets is a header", "k=0\r\n[]\r\nj=1\r\n", "", "j", {"k", "0", "<default>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new object for each case, so no entries of the case before can answer the lookup.
        CSettingsFile file;
        file.LoadFromBytes(utf8ToGbk(c.text));
        // The section and key go in as UTF-8 although the bytes loaded are GBK, so the Chinese
        // case also checks the conversion in both directions.
        Lookup got = lookUp(file, c.section, c.key);
        EXPECT_EQ(got.keys, c.expected.keys);
        EXPECT_EQ(got.values, c.expected.values);
        EXPECT_EQ(got.value, c.expected.value);
    }
}

// One object is reused throughout, so each Open also has to work after an earlier success, refusal
// or Close. The result is 1 for a file that was read and 0 for a refusal.
TEST(SettingsFileTest, OpensFilesAndCreatesMissingOnes) {
    TempFolder folder;
    CSettingsFile file;

    std::string missing = folder.file("missing.dat");
    // Without leave to create, a missing file is refused and the disk stays as it was.
    EXPECT_EQ(file.Open(missing, false), 0);
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_EQ(file.Open(missing, true), 1);  // created empty and read as empty
    EXPECT_TRUE(std::filesystem::exists(missing));
    EXPECT_EQ(file.GetValue("", "k", "none"), "none");

    std::string present = folder.file("present.dat");
    writeFile(present, utf8ToGbk("[电压]\r\n110=110\r\n"));
    // Stops the test on failure, because the checks below have no meaning without the entries of
    // this file.
    ASSERT_EQ(file.Open(present, true), 1);
    EXPECT_EQ(file.GetPath(), present);
    EXPECT_EQ(file.GetValue("电压", "110", ""), "110");
    // Close drops the entries along with the path: the lookup that just gave "110" now falls back
    // to its default.
    file.Close();
    EXPECT_EQ(file.GetPath(), "");
    EXPECT_EQ(file.GetValue("电压", "110", "gone"), "gone");

    EXPECT_EQ(file.Open(folder.path().string(), true), 0);  // a folder in the way
    // Leave to create covers the file only; a missing folder on the way to it is not made.
    EXPECT_EQ(file.Open(folder.file("no-such-folder/x.dat"), true), 0);
    const std::string pipe = folder.file("pipe.dat");
    // Opening a FIFO for reading normally blocks until a writer comes, so an Open that did not
    // look at the file type first could hang here instead of failing.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(file.Open(pipe, true), 0);  // a FIFO in the way, refused without waiting for a writer
    // A link that leads to no file: nothing is made where it leads.
    const std::string target = folder.file("elsewhere.dat"), link = folder.file("link.dat");
    // The link exists but its target does not. Creating a file through such a link would put it at
    // the target, so the target is what has to be checked afterwards.
    std::filesystem::create_symlink(target, link);
    EXPECT_EQ(file.Open(link, true), 0);
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST(SettingsFileTest, ExactCaseWhenAskedFor) {
    TempFolder folder;
    writeFile(folder.file("a.dat"), "[Report]\r\nName=x\r\n");
    CSettingsFile file;
    // The third argument turns off the matching that ignores letter case. The lookups below vary
    // the section alone, then the key alone, so each is shown to count by itself.
    ASSERT_EQ(file.Open(folder.file("a.dat"), true, false), 1);
    EXPECT_EQ(file.GetValue("report", "Name", "-"), "-");
    EXPECT_EQ(file.GetValue("Report", "name", "-"), "-");
    EXPECT_EQ(file.GetValue("Report", "Name", "-"), "x");
}

TEST(SettingsFileTest, ReadsAFileItMayNotWrite) {
    TempFolder folder;
    std::string path = folder.file("sysset.dat");
    writeFile(path, utf8ToGbk("[interface]\r\nmain=Office2003\r\n"));
    ::chmod(path.c_str(), 0444);
    // Mode 0444 does not stop root from writing, so the check runs through a helper that reports
    // whether the file could be made read-only. If not, the test is skipped and proves nothing.
    bool ran = testing::runWithFileReadOnly(path, [&] {
        CSettingsFile file;
        // Leave to create is given here too, and must not turn into a need for write access when
        // the file is there.
        EXPECT_EQ(file.Open(path, true), 1);
        EXPECT_EQ(file.GetValue("interface", "main", ""), "Office2003");
    });
    if (!ran) GTEST_SKIP() << "this machine cannot make a file read-only for the test";
}

// ---------------------------------------------------------------- writing one key

TEST(SettingsFileTest, WritingAKeyChangesOnlyItsLine) {
    // A file with comments, odd spacing, a repeated key, Chinese text and no final break.
    const std::string before =
        "// 系统设置\r\n"
        "[缺省目录]\r\n"
        "预算= D:\\预算 ;用户目录\r\n"
        "\r\n"
        "[interface]\r\n"
        "Main=OfficeXP\r\n"
        "main=Office2000\r\n"
        "// 下一节\r\n"
        "\r\n"
        "[Templet]\r\n"
        "[filek]\r\n"
        "a=1";
    // Each case starts from the same text and states the whole file expected after it, so a change
    // to any other line, blank line or comment fails. The rewritten entry is replaced from the
    // equals sign on: the space before the old value and the comment after it both go. A new entry
    // after an unfinished last line gets a break before it and none after it, but an appended
    // section ends with one.
    struct Case {
        const char* what;
        const char* section;
        const char* key;
        const char* value;
        std::string after;
    } cases[] = {
        {"the entry the reader returns (the last) is rewritten, its key spelling kept", "INTERFACE", "MAIN",
         "NativeWinXP",
         "// 系统设置\r\n[缺省目录]\r\n预算= D:\\预算 ;用户目录\r\n\r\n[interface]\r\nMain=OfficeXP\r\n"
         "main=NativeWinXP\r\n// 下一节\r\n\r\n[Templet]\r\n[filek]\r\na=1"},
        {"a Chinese key and value", "缺省目录", "预算", "E:\\工程",
         "// 系统设置\r\n[缺省目录]\r\n预算=E:\\工程\r\n\r\n[interface]\r\nMain=OfficeXP\r\nmain=Office2000\r\n"
         "// 下一节\r\n\r\n[Templet]\r\n[filek]\r\na=1"},
        {"a new key follows the section's last entry", "interface", "theme", "dark",
         "// 系统设置\r\n[缺省目录]\r\n预算= D:\\预算 ;用户目录\r\n\r\n[interface]\r\nMain=OfficeXP\r\n"
         "main=Office2000\r\ntheme=dark\r\n// 下一节\r\n\r\n[Templet]\r\n[filek]\r\na=1"},
        {"a section without entries gets its first after the header", "Templet", "线路模板", "线路模板.lmt",
         "// 系统设置\r\n[缺省目录]\r\n预算= D:\\预算 ;用户目录\r\n\r\n[interface]\r\nMain=OfficeXP\r\n"
         "main=Office2000\r\n// 下一节\r\n\r\n[Templet]\r\n线路模板=线路模板.lmt\r\n[filek]\r\na=1"},
        {"after a last line without a break", "filek", "b", "2",
         "// 系统设置\r\n[缺省目录]\r\n预算= D:\\预算 ;用户目录\r\n\r\n[interface]\r\nMain=OfficeXP\r\n"
         "main=Office2000\r\n// 下一节\r\n\r\n[Templet]\r\n[filek]\r\na=1\r\nb=2"},
        {"a missing section is appended", "dek", "定额库", "DE,de.lmo",
         before + "\r\n[dek]\r\n定额库=DE,de.lmo\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Text goes in and comes out as GBK, and is turned to UTF-8 only for the comparison.
        std::string after = SetSettingsValue(utf8ToGbk(before), c.section, c.key, c.value);
        EXPECT_EQ(gbkToUtf8(after), c.after);
        CSettingsFile file;
        file.LoadFromBytes(after);
        // Reads the value back by the reader's own rules. With Main and main both present,
        // changing the first would leave the reader returning the old value of the last.
        EXPECT_EQ(file.GetValue(c.section, c.key, "<missing>"), c.value);
    }
}

TEST(SettingsFileTest, WritingFollowsTheFileAndStartsEmptyFiles) {
    // The break is taken from the file: an added CR LF would mix two kinds of line ending.
    EXPECT_EQ(SetSettingsValue("[a]\nk=1\n", "a", "j", "2"), "[a]\nk=1\nj=2\n");  // LF stays LF
    // An empty text has no break to follow, so CR LF is used, and the section header is written as
    // well.
    EXPECT_EQ(SetSettingsValue("", "interface", "main", "OfficeXP"), "[interface]\r\nmain=OfficeXP\r\n");
    // An entry of the unnamed section has to come before the first header; placed after it, it
    // would belong to [x].
    EXPECT_EQ(SetSettingsValue("[x]\r\nk=1\r\n", "", "top", "1"), "top=1\r\n[x]\r\nk=1\r\n");
    // A last line ending in a CR keeps it: the break added after it is CR LF.
    EXPECT_EQ(SetSettingsValue("[a]\nk=1\r", "a", "j", "2"), "[a]\nk=1\r\r\nj=2");
}

TEST(SettingsFileTest, RefusesTextsALineCannotHold) {
    // Each case would give a line that reads back as something else. Key "k=j" with value "v"
    // makes "k=j=v", which the reader splits into "k" and "j=v"; key "[k" with value "v]" is
    // harmless in each half, but together they make the header "[k=v]".
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"a", "k=j", "v"},        // the key would end early
        {"a", "k", "two\r\nlines"},
        {"a\nb", "k", "v"},
        {"a", "//k", "v"},        // a comment
        {"a", "[k", "v]"},        // a header
        {"a", "k", "\xF0\x9F\x98\x80"},  // no GBK character for it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " / " + c.value);
        // The starting text is well formed and has section "a", so the refusal can only come from
        // the arguments. An error of another type fails the check too.
        EXPECT_THROW(SetSettingsValue("[a]\r\nk=1\r\n", c.section, c.key, c.value), FileError);
    }
}

TEST(SettingsFileTest, WritesTheFileSafely) {
    TempFolder folder;
    std::string path = folder.file("filek.dat");
    writeFile(path, utf8ToGbk("[Templet]\r\n空白=空白.lmt\r\n"));
    ::chmod(path.c_str(), 0640);

    WriteSettingsValue(path, "Templet", "线路", "线路.lmt");
    EXPECT_EQ(gbkToUtf8(readFile(path)), "[Templet]\r\n空白=空白.lmt\r\n线路=线路.lmt\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mode must survive the write: 0640 is set beforehand, and a file made anew with default
    // rights would usually show another.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // Nothing is left beside it.
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"filek.dat"});

    std::string created = folder.file("sysset.dat");
    // A missing file is no error for a write: it starts as an empty text and gets its section and
    // entry.
    WriteSettingsValue(created, "interface", "main", "Office2003");
    EXPECT_EQ(readFile(created), "[interface]\r\nmain=Office2003\r\n");

    // A write reports a missing folder by throwing, where Open returns 0 for the same path.
    EXPECT_THROW(WriteSettingsValue(folder.file("no-such-folder/x.dat"), "a", "k", "v"), FileError);
}

TEST(SettingsFileTest, LeavesAReadOnlyFileAlone) {
    TempFolder folder;
    std::string path = folder.file("sysset.dat");
    const std::string bytes = "[interface]\r\nmain=OfficeXP\r\n";
    writeFile(path, bytes);
    ::chmod(path.c_str(), 0444);
    bool ran = testing::runWithFileReadOnly(path, [&] {
        // The value differs from the one in the file, so a write that went through would show in
        // the bytes compared at the end.
        EXPECT_THROW(WriteSettingsValue(path, "interface", "main", "Office2003"), FileError);
    });
    if (!ran) GTEST_SKIP() << "this machine cannot make a file read-only for the test";
    // Compares the whole file after the refused write, so a truncated or half-written file fails
    // as well. A skipped test returns before this point.
    EXPECT_EQ(readFile(path), bytes);
}

}  // namespace
}  // namespace lumo
