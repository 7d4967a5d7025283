// A file read a few blocks ahead of the work on its bytes, on threads of its own: the bytes and
// the digest are those of the file, and a read that fails on the way is told as any opening
// tells it.
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "model/FileNames.h"
#include "model/FileRead.h"
#include "model/ScriptedPrompter.h"
#include "model/VordDoc.h"
#include "model/tests/SampleBudget.h"
#include "model/tests/TempFolder.h"

namespace lumo {
namespace {

using testing::TempFolder;
using testing::writeFile;

// Bytes that differ from block to block, so that a block out of order or twice shows.
std::string numberedBytes(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 4093) & 0xff);
    return bytes;
}

TEST(FileReadAheadTest, TheBytesComeInTheFilesOrderAndEachIsSeenOnce) {
    TempFolder folder;
    constexpr std::size_t block = FileReadAhead::kBlockBytes;
    const struct {
        std::size_t size;
        std::size_t taken;  // bytes taken by read() before finish()
        std::size_t step;   // bytes asked for by each read()
        bool seen;
    } cases[] = {
        {0, 0, 4096, true},
        {1, 1, 4096, true},
        {block, block, 4096, true},
        // Beyond what is held ahead, in steps across the blocks' edges, all or only a part taken.
        {block * 18 + 7, block * 18 + 7, 3 * block + 5, true},
        {block * 18 + 7, block / 3, 4096, true},
        {block * 18 + 7, block * 18 + 7, 65536, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " bytes, " + std::to_string(c.taken) + " taken");
        const std::string bytes = numberedBytes(c.size);
        writeFile(folder.file("f"), bytes);
        std::string seen, taken;
        {
            FileReadAhead file(::open(folder.file("f").c_str(), O_RDONLY | O_CLOEXEC),
                               c.seen ? FileReadAhead::Seen([&seen](std::string_view b) { seen.append(b); })
                                      : FileReadAhead::Seen());
            std::string step(c.step, '\0');
            while (taken.size() < c.taken) {
                const std::size_t got = file.read(step.data(), std::min(c.step, c.taken - taken.size()));
                ASSERT_GT(got, 0u);
                taken.append(step, 0, got);
            }
            if (c.taken == c.size) {
                EXPECT_EQ(file.read(step.data(), step.size()), 0u);
            }
            file.finish();
        }
        EXPECT_TRUE(taken == bytes.substr(0, c.taken));
        if (c.seen) {
            EXPECT_TRUE(seen == bytes) << seen.size();
        }
    }
}

std::atomic<int> g_failure{0};
std::atomic<std::uint64_t> g_readBeforeFailing{0};  // bytes still read before the failure

ssize_t readThenFail(int fd, void* into, std::size_t bytes) {
    const std::uint64_t left = g_readBeforeFailing.load();
    if (left == 0) {
        errno = g_failure.load();
        return -1;
    }
    const ssize_t n = ::read(fd, into, std::min<std::uint64_t>(bytes, left));
    if (n > 0) g_readBeforeFailing -= static_cast<std::uint64_t>(n);
    return n;
}

// The reads of an opening are made on a thread of their own: one that fails there, at the
// start or blocks into the budget, is told with the reason a read on the opening's own
// thread gives, never as a budget cut short.
TEST(FileReadAheadTest, AReadThatFailsOnTheWayIsToldAsAnOpeningTellsIt) {
    TempFolder folder;
    const std::string path = folder.file("预算.lmo");
    writeFile(path, testing::sampleBudgetBytes({8000, 40, 6, true}));
    const std::uint64_t size = testing::readFile(path).size();
    ASSERT_GT(size, 3 * FileReadAhead::kBlockBytes);
    const struct {
        int error;
        const char* told;
    } errors[] = {
        {EACCES, "没有读取权限"},
        {ENOTCONN, "与文件所在的共享文件夹失去了连接"},
        {EIO, "磁盘读写错误"},
    };
    for (const auto& e : errors) {
        for (const std::uint64_t readFirst : {std::uint64_t{0}, size / 2}) {
            SCOPED_TRACE(std::string(e.told) + " after " + std::to_string(readFirst) + " bytes");
            g_failure = e.error;
            g_readBeforeFailing = readFirst;
            ScriptedPrompter prompter;
            CVordDoc doc;
            doc.setPrompter(&prompter);
            setFileReadForTesting(readThenFail);
            const bool opened = doc.OnOpenDocument(path);
            setFileReadForTesting(nullptr);
            EXPECT_FALSE(opened);
            ASSERT_EQ(prompter.shown.size(), 1u);
            const std::string& text = prompter.shown[0].text;
            EXPECT_EQ(text.rfind("无法打开文件[" + shownFileName(path) + "]!\n", 0), 0u) << text;
            EXPECT_NE(text.find(e.told), std::string::npos) << text;
        }
    }
}

}  // namespace
}  // namespace lumo
