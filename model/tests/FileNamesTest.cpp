// Names of files as bytes: carried through UTF-8 text without losing one, shown readably,
// and the names a file dialog cannot list found and explained. The GBK bytes are iconv's
// (深圳 C9EE DBDA, 工程 B9A4 B3CC).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/FileNames.h"
#include "model/FileRead.h"
#include "model/SettingsFile.h"
#include "model/tests/FifoWriter.h"
#include "model/tests/TempFolder.h"

namespace lumo {
namespace {

using testing::TempFolder;
using testing::writeFile;

TEST(FileNamesTest, EveryNameComesBackAsTheBytesItWas) {
    const struct {
        std::string bytes;
        bool utf8;
    } cases[] = {
        {"/tmp/a.lmo", true},
        {"/tmp/深圳/线路.lmo", true},
        {"/tmp/\xc9\xee\xdb\xda.lmo", false},
        {"/tmp/\xb9\xa4\xb3\xcc/a.lmo", false},
        {"\xff\xfe", false},
        {"\xe6\xb7", false},               // a UTF-8 character cut short
        {"\xf4\x8f\xbe\x80.lmo", true},    // the text of an escape code point itself
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const std::string text = fileNameText(c.bytes);
        EXPECT_TRUE(isUtf8Name(text));
        EXPECT_EQ(fileNameBytes(text), c.bytes);
        EXPECT_EQ(isUtf8Name(c.bytes), c.utf8);
        if (c.utf8 && c.bytes.find('\xf4') == std::string::npos) {
            EXPECT_EQ(text, c.bytes);
        }
    }
}

TEST(FileNamesTest, EachPartIsShownAsItReads) {
    const struct {
        std::string bytes;
        std::string shown;
    } cases[] = {
        {"/tmp/深圳/a.lmo", "/tmp/深圳/a.lmo"},
        {"/tmp/\xc9\xee\xdb\xda.lmo", "/tmp/深圳.lmo"},
        {"/home/张/\xb9\xa4\xb3\xcc/\xc9\xee\xdb\xda.lmo", "/home/张/工程/深圳.lmo"},
        {"/tmp/\xff.lmo", "/tmp/\xff.lmo"},  // neither UTF-8 nor GBK: its bytes stay
    };
    for (const auto& c : cases) EXPECT_EQ(readableName(c.bytes), c.shown) << c.bytes;
}

TEST(FileNamesTest, TheNamesAFileDialogCannotListAreFoundAndExplained) {
    TempFolder folder;
    writeFile(folder.file("a.lmo"), "");
    writeFile(folder.file("线路.lmo"), "");
    writeFile(folder.file("\xc9\xee\xdb\xda.lmo"), "");
    writeFile(folder.file(".~lock.\xc9\xee\xdb\xda.lmo#"), "");  // hidden: the dialog does not list it either
    std::filesystem::create_directory(folder.file("\xb9\xa4\xb3\xcc"));
    std::vector<std::string> names = namesNotUtf8(folder.path().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"工程/", "深圳.lmo"}));
    EXPECT_TRUE(namesNotUtf8(folder.file("没有")).empty());

    const std::string notice = namesNotUtf8Notice(folder.path().string(), names);
    for (const std::string& part : {folder.path().string(), std::string("2个名字不是UTF-8编码"), std::string("\n    深圳.lmo"),
                                    std::string("convmv -f gbk -t utf8 -r --notest '" + folder.path().string() + "'")})
        EXPECT_NE(notice.find(part), std::string::npos) << part << "\nin\n" << notice;
}

// What bash makes of a command's words: its printf of them, byte for byte.
std::string shellWords(const std::string& words) {
    TempFolder folder;
    const std::string script = folder.file("words.sh");
    writeFile(script, "printf %s " + words + "\n");
    std::string out;
    if (FILE* p = popen(("bash '" + script + "'").c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
        pclose(p);
    }
    return out;
}

// A folder whose path is not UTF-8 (a file dialog can neither show nor list it) is named as
// it reads, with a command that renames the first part of its path that is not UTF-8, and all
// it holds. The shell takes that part byte for byte (quotes and backslashes too); it reads as
// the bytes it is, none of them as a stray character (深圳工程's da b9 is an Arabic letter in
// UTF-8).
TEST(FileNamesTest, AFolderAFileDialogCannotShowIsNamedWithTheCommandThatRenamesIt) {
    struct Case {
        std::string folder, shown, renamed, word;
    };
    const Case cases[] = {
        {"/home/张/\xc9\xee\xdb\xda\xb9\xa4\xb3\xcc", "/home/张/深圳工程", "/home/张/\xc9\xee\xdb\xda\xb9\xa4\xb3\xcc",
         "$'/home/张/\\xc9\\xee\\xdb\\xda\\xb9\\xa4\\xb3\\xcc'"},
        {"/home/\xb9\xa4\xb3\xcc/\xc9\xee\xdb\xda/预算", "/home/工程/深圳/预算", "/home/\xb9\xa4\xb3\xcc",
         "$'/home/\\xb9\\xa4\\xb3\\xcc'"},
        {"/tmp/it's \\ $(x)\n\xff", "/tmp/it's \\ $(x)\\x0a\\xff", "/tmp/it's \\ $(x)\n\xff",
         "$'/tmp/it\\'s \\\\ $(x)\\x0a\\xff'"},
    };
    for (const Case& c : cases) {
        const std::string notice = folderNotUtf8Notice(c.folder);
        EXPECT_NE(notice.find("文件夹[" + c.shown + "]的名字不是UTF-8编码"), std::string::npos) << notice;
        const std::string command = "convmv -f gbk -t utf8 -r --notest ";
        const std::size_t at = notice.find(command);
        ASSERT_NE(at, std::string::npos) << notice;
        const std::size_t from = at + command.size();
        const std::string word = notice.substr(from, notice.find('\n', from) - from);
        EXPECT_EQ(word, c.word);
        EXPECT_EQ(shellWords(word), c.renamed) << word;
    }
}

// Reading by name: a regular file within the bound is read whole; a FIFO, a device and a
// folder are refused at once, unread, and so is a file over the bound (sparse: it takes no
// disk), or one that turns out longer than the bound as it is read. A settings file (system
// data too) is read under the same rule.
TEST(FileReadTest, OnlyARegularFileWithinTheBoundIsRead) {
    TempFolder folder;
    const std::string content = "[表格]\r\n1=x\r\n";
    writeFile(folder.file("a.dat"), content);
    EXPECT_EQ(readRegularFile(folder.file("a.dat"), content.size()), content);
    testing::FifoWriter fifo(folder.file("管道.dat"));
    ASSERT_TRUE(fifo.made());
    const std::string huge = folder.file("大.dat");
    writeFile(huge, "x");
    std::filesystem::resize_file(huge, (16u << 20) + 1);
    const struct {
        std::string path;
        std::uint64_t bound;
        const char* why;
        int settingsOpen;  // what a settings file of that name gives
    } cases[] = {
        {fifo.path(), 1u << 20, "不是普通文件", 0},
        {"/dev/null", 1u << 20, "不是普通文件", 0},
        {folder.path().string(), 1u << 20, "不是普通文件", 0},
        {folder.file("a.dat"), content.size() - 1, "文件太大", 1},
        {huge, 16u << 20, "文件太大", 0},
        {folder.file("没有.dat"), 1u << 20, "文件不存在", 0},
        {"/proc/self/status", 16, "文件太大", 1},  // its size shows as 0 until it is read
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            readRegularFile(c.path, c.bound);
            ADD_FAILURE() << "read";
        } catch (const FileError& e) {
            EXPECT_STREQ(e.what(), c.why);
        }
        CSettingsFile settings;
        EXPECT_EQ(settings.Open(c.path, false), c.settingsOpen);
    }
}

}  // namespace
}  // namespace lumo
