// Names of files as bytes: carried through UTF-8 text without losing one, shown readably,
// and the names a file dialog cannot list found and explained. The GBK bytes are iconv's
// (深圳 C9EE DBDA, 工程 B9A4 B3CC).
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "model/Archive.h"
#include "model/FileNames.h"
#include "model/FileRead.h"
#include "model/SettingsFile.h"
#include "model/tests/FifoWriter.h"
#include "model/tests/SshfsShare.h"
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
                                    std::string("convmv -f gbk -t utf8 -r --notest '" + folder.path().string() + "'"),
                                    std::string("\n    lumo 文件名")})  // a command on a line of its own, never broken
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

// A regular file is read into one string of its size: none of its bytes is moved into a
// larger one to find its end (a budget is tens of MB). A file that grows while it is read
// (the system's own files show their size as 0) is read whole all the same.
TEST(FileReadTest, AFileIsReadIntoOneStringOfItsSize) {
    TempFolder folder;
    std::string content;
    while (content.size() < (3u << 20)) content += "第" + std::to_string(content.size()) + "行\r\n";
    writeFile(folder.file("预算.lmo"), content);
    const std::string read = readRegularFile(folder.file("预算.lmo"), kMaxDocumentFileBytes);
    EXPECT_TRUE(read == content);
    EXPECT_EQ(read.capacity(), content.size());

    const std::string status = readRegularFile("/proc/self/status", 1u << 20);
    EXPECT_EQ(status.rfind("Name:", 0), 0u) << status;
    EXPECT_NE(status.find("\nPid:"), std::string::npos) << status;
    EXPECT_EQ(status.back(), '\n');
}

// A read that fails says why as an opening says it: a refused read is no write right, a
// share that is lost is to be opened again once it is back.
TEST(FileReadTest, AFailedReadIsToldInTheWordsOfAnOpening) {
    TempFolder folder;
    writeFile(folder.file("预算.lmo"), "budget");
    static int failure = 0;
    const struct {
        int error;
        const char* told;
    } cases[] = {
        {EACCES, "没有读取权限"},
        {EPERM, "没有读取权限"},
        {ENOTCONN, "与文件所在的共享文件夹失去了连接。请检查网络，等连接恢复后再打开"},
        {EIO, "磁盘读写错误"},  // of the local disk
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told);
        failure = c.error;
        setFileReadForTesting([](int, void*, std::size_t) -> ssize_t {
            errno = failure;
            return -1;
        });
        std::string told;
        try {
            readFileBytes(folder.file("预算.lmo"));
        } catch (const FileError& e) {
            told = e.what();
        }
        setFileReadForTesting(nullptr);
        EXPECT_EQ(told, "无法打开文件" + folder.file("预算.lmo") + "：" + c.told);
    }
}

// A share whose connection drops while a file on it is read: the reader is told to open it
// again once the connection is back, also when it was opened before the share dropped.
TEST(FileReadTest, AShareThatDropsWhileAFileIsReadIsToldAsALostConnection) {
    if (!testing::SshfsShare::available()) GTEST_SKIP() << testing::kNoSshfs;
    TempFolder dir;
    const std::string served = dir.file("served"), at = dir.file("share");
    testing::SshfsShare share(dir, served, at);
    if (!share.mounted()) GTEST_SKIP() << testing::kNoMount;
    writeFile(served + "/预算.lmo", std::string(1u << 20, 'b'));
    ReadableFile opened(at + "/预算.lmo", kMaxDocumentFileBytes);
    // A budget is loaded from a stream, as it is read.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream(ReadableFile(at + "/预算.lmo", kMaxDocumentFileBytes).releaseStream(),
                                                           std::fclose);
    Archive loading = Archive::forLoadingFile(stream.get());
    ASSERT_TRUE(share.drop());
    const std::string lost = "与文件所在的共享文件夹失去了连接。请检查网络，等连接恢复后再打开";
    const struct {
        const char* what;
        std::function<void()> read;
    } cases[] = {
        {"opened before it dropped", [&] { opened.readAll(); }},
        {"loaded from a stream opened before", [&] {
             std::string bytes(4096, '\0');
             loading.readBytes(bytes.data(), bytes.size());
         }},
        {"opened after", [&] { readRegularFile(at + "/预算.lmo", kMaxDocumentFileBytes); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string told;
        try {
            c.read();
        } catch (const FileError& e) {
            told = e.what();
        }
        EXPECT_EQ(told, lost);
    }
}

// The FIFO's writer fails a test whose code waits in the FIFO's open, within milliseconds,
// and lets the code go on each time it waits: the test's thread waiting, twice, and another
// thread waiting while the test's thread waits for it (after the writer's patience).
TEST(FifoWriterTest, AReaderThatWaitsInTheOpenFailsTheTestAndGoesOn) {
    TempFolder folder;
    const auto openAndRead = [](const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);  // waits for a writer
        std::string got(64, '\0');
        const ssize_t n = fd >= 0 ? ::read(fd, got.data(), got.size()) : -1;
        if (fd >= 0) ::close(fd);
        return n > 0 ? got.substr(0, static_cast<std::size_t>(n)) : std::string();
    };
    for (const bool otherThread : {false, true}) {
        SCOPED_TRACE(otherThread ? "another thread" : "the test's thread, twice");
        ::testing::TestPartResultArray failures;
        std::vector<std::string> read;
        {
            ::testing::ScopedFakeTestPartResultReporter intercept(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            const testing::FifoWriter fifo(folder.file(otherThread ? "b.lmo" : "a.lmo"), std::chrono::milliseconds(200));
            if (otherThread) {
                std::thread reader([&] { read.push_back(openAndRead(fifo.path())); });
                reader.join();
            } else {
                read.push_back(openAndRead(fifo.path()));
                read.push_back(openAndRead(fifo.path()));
            }
        }
        // A second open may come while the writer still has the FIFO open: it reads the end.
        ASSERT_EQ(read.size(), otherThread ? 1u : 2u);
        EXPECT_EQ(read.front(), "not a budget");
        ASSERT_EQ(failures.size(), 1);
        EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find("waited for a writer"), std::string::npos)
            << failures.GetTestPartResult(0).message();
    }
}

// While nobody opens the FIFO, its writer sleeps between its looks: a hundred of them take a
// hundred milliseconds at least, however busy the machine is (a writer that spins makes them
// in one or two, and takes a whole processor for as long as the test runs).
TEST(FifoWriterTest, ItWatchesWithoutSpinning) {
    TempFolder folder;
    const testing::FifoWriter fifo(folder.file("a.lmo"));
    ASSERT_TRUE(fifo.made());
    const auto since = std::chrono::steady_clock::now();
    const long first = fifo.looks();  // the next look comes after `since`
    while (fifo.looks() < first + 101) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(std::chrono::steady_clock::now() - since, std::chrono::milliseconds(100));
}

}  // namespace
}  // namespace lumo
