// What an opening and the check before 保存 read of a budget on a share, where every byte comes
// over the network: the opening reads the budget once, and 保存 reads it again only where its
// size and time cannot tell whether another user wrote it since. Counted by the bytes this
// process reads (/proc/self/io), on a real sshfs mount (SshfsShare.h).
#include <cstdint>
#include <filesystem>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "model/ScriptedPrompter.h"
#include "model/VordDoc.h"
#include "model/tests/SampleBudget.h"
#include "model/tests/SshfsShare.h"
#include "model/tests/TempFolder.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::TempFolder;
using testing::writeFile;

// The bytes this process has read so far, through any file.
std::uint64_t bytesRead() {
    std::ifstream io("/proc/self/io");
    std::string key;
    std::uint64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    ADD_FAILURE() << "/proc/self/io has no rchar";
    return 0;
}

// Sets the time of the file at `path` to `seconds` and leaves its access time.
void setTime(const std::string& path, std::int64_t seconds) {
    const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(seconds), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Another user's write of one byte in the middle of the file at `path`, which keeps its size;
// with `keepTime`, its time is then set back to what it was.
void writeInTheMiddle(const std::string& path, bool keepTime) {
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    std::string bytes = readFile(path);
    bytes[bytes.size() / 2] ^= 1;
    std::fstream(path, std::ios::binary | std::ios::in | std::ios::out) << bytes;
    if (keepTime) setTime(path, before.st_mtim.tv_sec);
}

TEST(ShareReadsTest, AnOpeningReadsTheBudgetOnceAndASaveOnlyWhereItsSizeAndTimeCannotTell) {
    if (!testing::SshfsShare::available()) GTEST_SKIP() << testing::kNoSshfs;
    TempFolder files;
    const testing::SshfsShare share(files, files.file("served"), files.file("share"));
    if (!share.mounted()) GTEST_SKIP() << testing::kNoMount;
    // Large beside what else an opening and a save read (the mount table, a few KB).
    const std::string budget = testing::sampleBudgetBytes({1000, 10, 6, true});
    const std::uint64_t size = budget.size();
    ASSERT_GT(size, 300'000u);

    enum class Seen { OpenedAnHourAfterItsSave, OpenedJustAfterItsSave, WithATailOpenedJustAfter, SavedHere };
    enum class Then { Nothing, SavedByAnother, WrittenKeepingSizeAndTime };
    struct Case {
        Seen seen;
        Then then;
        bool asked;  // 保存 asks whether to save over another user's change
        bool read;   // its check reads the budget
    };
    const Case cases[] = {
        {Seen::OpenedAnHourAfterItsSave, Then::Nothing, false, false},
        {Seen::OpenedAnHourAfterItsSave, Then::SavedByAnother, true, false},
        {Seen::OpenedJustAfterItsSave, Then::Nothing, false, true},
        {Seen::OpenedJustAfterItsSave, Then::WrittenKeepingSizeAndTime, true, true},
        // Bytes past the budget's end (the old tail an older build's interrupted save left) are
        // the file's too.
        {Seen::WithATailOpenedJustAfter, Then::Nothing, false, true},
        // Another user's save within the seconds of this one keeps the time.
        {Seen::SavedHere, Then::Nothing, false, true},
        {Seen::SavedHere, Then::WrittenKeepingSizeAndTime, true, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        const std::string name = "预算" + std::to_string(++n) + ".lmo";
        const std::string onServer = files.file("served/" + name), path = files.file("share/" + name);
        writeFile(onServer, c.seen == Seen::WithATailOpenedJustAfter ? budget + budget.substr(0, size / 4) : budget);
        if (c.seen == Seen::OpenedAnHourAfterItsSave) setTime(onServer, std::time(nullptr) - 3600);

        ScriptedPrompter prompter;
        CVordDoc doc;
        doc.setPrompter(&prompter);
        const std::uint64_t beforeOpening = bytesRead();
        ASSERT_TRUE(doc.OnOpenDocument(path));
        const std::uint64_t opening = bytesRead() - beforeOpening;
        EXPECT_GE(opening, size);
        EXPECT_LT(opening, size + size / 2);
        if (c.seen == Seen::SavedHere) {
            doc.SetModifiedFlag();
            ASSERT_TRUE(doc.DoFileSave());
        }

        if (c.then != Then::Nothing) writeInTheMiddle(onServer, c.then == Then::WrittenKeepingSizeAndTime);
        const std::string theirs = readFile(onServer);
        doc.m_docInfo.gcmc = "这里的修改";
        doc.SetModifiedFlag();
        prompter.changedFileChoices = {ChangedFileChoice::Cancel};
        const std::uint64_t beforeSaving = bytesRead();
        EXPECT_EQ(doc.DoFileSave(), !c.asked);
        const std::uint64_t saving = bytesRead() - beforeSaving;
        if (c.read)
            EXPECT_GE(saving, size);
        else
            EXPECT_LT(saving, size / 2);
        if (c.asked) {
            ASSERT_EQ(prompter.asked.size(), 1u);
            EXPECT_EQ(prompter.asked[0].rfind("changedFile:文件已被改动:", 0), 0u) << prompter.asked[0];
            EXPECT_TRUE(readFile(onServer) == theirs);
        } else {
            EXPECT_TRUE(prompter.asked.empty()) << prompter.asked[0];
            EXPECT_TRUE(readFile(onServer) == doc.StoreBytes());
        }
    }
}

// The check of 保存 after a save reads the budget while the new one is written: another user's
// change that only the bytes show is asked about before anything takes the budget's place, and
// the person's answer is done once, with nothing left behind of the save that waited.
TEST(ShareReadsTest, AChangeOnlyTheBytesShowIsAskedAboutBeforeTheSaveTakesTheBudgetsPlace) {
    if (!testing::SshfsShare::available()) GTEST_SKIP() << testing::kNoSshfs;
    TempFolder files;
    const testing::SshfsShare share(files, files.file("served"), files.file("share"));
    if (!share.mounted()) GTEST_SKIP() << testing::kNoMount;
    const std::string budget = testing::sampleBudgetBytes({3000, 10, 6, true});
    const struct {
        ChangedFileChoice choice;
        bool saved;      // DoFileSave says it saved
        bool oursThere;  // the budget holds this save's bytes, not the other user's
    } cases[] = {
        {ChangedFileChoice::Cancel, false, false},
        {ChangedFileChoice::SaveAnyway, true, true},
        {ChangedFileChoice::SaveAs, true, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.choice));
        const std::string name = "预算" + std::to_string(++n);
        const std::string onServer = files.file("served/" + name + ".lmo"), path = files.file("share/" + name + ".lmo");
        const std::string savedAs = files.file("share/" + name + "另存.lmo");
        writeFile(onServer, budget);
        ScriptedPrompter prompter;
        CVordDoc doc;
        doc.setPrompter(&prompter);
        ASSERT_TRUE(doc.OnOpenDocument(path));
        doc.SetModifiedFlag();
        ASSERT_TRUE(doc.DoFileSave());

        writeInTheMiddle(onServer, true);
        const std::string theirs = readFile(onServer);
        doc.m_docInfo.gcmc = "这里的修改";
        doc.SetModifiedFlag();
        prompter.changedFileChoices = {c.choice};
        prompter.saveFileNames = {savedAs};
        EXPECT_EQ(doc.DoFileSave(), c.saved);
        const std::string ours = doc.StoreBytes();
        ASSERT_FALSE(prompter.asked.empty());
        EXPECT_EQ(prompter.asked[0].rfind("changedFile:文件已被改动:", 0), 0u) << prompter.asked[0];
        EXPECT_EQ(prompter.asked.size(), c.choice == ChangedFileChoice::SaveAs ? 2u : 1u) << prompter.asked.back();
        EXPECT_TRUE(prompter.shown.empty()) << prompter.shown[0].text;
        EXPECT_TRUE(readFile(onServer) == (c.oursThere ? ours : theirs));
        EXPECT_EQ(fs::exists(savedAs), c.choice == ChangedFileChoice::SaveAs);
        if (c.choice == ChangedFileChoice::SaveAs) {
            EXPECT_TRUE(readFile(savedAs) == ours);
        }
        for (const auto& entry : fs::directory_iterator(files.file("served")))
            EXPECT_EQ(entry.path().filename().string().rfind(".~lumo-", 0), std::string::npos) << entry.path();
    }
}

}  // namespace
}  // namespace lumo
