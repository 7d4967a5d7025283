#include <algorithm>
#include <csignal>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "model/DocumentLock.h"
#include "model/tests/OtherProcess.h"
#include "model/tests/TempFolder.h"

namespace lumo {
namespace {

using testing::OtherProcess;
using testing::readFile;
using testing::TempFolder;
using testing::writeFile;

std::unique_ptr<OtherProcess> openInOtherProcess(const std::string& budget) {
    return std::make_unique<OtherProcess>([&budget] {
        auto* lock = new DocumentLock;  // held until the process ends
        lock->hold(budget);
    });
}

TEST(DocumentLockTest, AnOpenBudgetHasAHiddenLockBesideItThatNamesItsProcess) {
    TempFolder dir;
    const std::string budget = dir.file("线路.lmo");
    writeFile(budget, "budget");
    {
        DocumentLock lock;
        lock.hold(budget);
        EXPECT_EQ(lockFileOf(budget), dir.file(".~lock.线路.lmo#"));
        const std::string text = readFile(lockFileOf(budget));
        const ProcessOwner self = thisProcess();
        EXPECT_EQ(text.rfind("LUMO\n" + self.user + "\n" + self.host + "\n" + std::to_string(self.pid) + "\n", 0), 0u)
            << text;
        // This process's own lock is nobody else's.
        EXPECT_FALSE(otherLockHolder(budget));

        // Saved under another name, the budget's lock goes with it.
        lock.hold(dir.file("另存.lmo"));
        EXPECT_FALSE(std::filesystem::exists(lockFileOf(budget)));
        EXPECT_TRUE(std::filesystem::exists(lockFileOf(dir.file("另存.lmo"))));
    }
    // Closed: no lock is left.
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"线路.lmo"});
}

// Another copy of the program that has the budget open is named with its user, computer,
// process and the time it opened it; once that process has gone (a crash), its lock is
// ignored and replaced by the next one who opens the budget. A holder that was killed has
// gone, also while it stays listed, as a zombie, until its parent waits for it.
TEST(DocumentLockTest, AnotherProcessHoldsTheLockUntilItHasGone) {
    for (const bool waitedFor : {true, false}) {
        SCOPED_TRACE(waitedFor ? "killed" : "killed, not yet waited for");
        TempFolder dir;
        const std::string budget = dir.file("线路.lmo");
        writeFile(budget, "budget");
        const auto other = openInOtherProcess(budget);
        ASSERT_GT(other->pid(), 0);

        const std::optional<LockHolder> holder = otherLockHolder(budget);
        ASSERT_TRUE(holder);
        EXPECT_EQ(holder->owner.pid, other->pid());
        EXPECT_EQ(holder->owner.user, thisProcess().user);
        EXPECT_EQ(holder->owner.host, thisProcess().host);
        EXPECT_EQ(holder->since.size(), std::string("2024-05-01 09:30").size()) << holder->since;

        if (waitedFor) {
            other->kill();
        } else {
            other->killUnreaped();
            ASSERT_EQ(::kill(other->pid(), 0), 0) << "the number is still taken";
        }
        EXPECT_FALSE(otherLockHolder(budget));
        DocumentLock lock;
        lock.hold(budget);
        EXPECT_FALSE(otherLockHolder(budget));
        lock.release();
        EXPECT_FALSE(std::filesystem::exists(lockFileOf(budget)));
    }
}

// Opened all the same while another process has it, the budget's lock lists the one who
// opened it last after the first; the first one, closing, takes out only itself.
TEST(DocumentLockTest, ALockTakenOverIsLeftToItsNewHolder) {
    TempFolder dir;
    const std::string budget = dir.file("线路.lmo");
    writeFile(budget, "budget");
    DocumentLock first;
    first.hold(budget);
    const auto other = openInOtherProcess(budget);
    ASSERT_GT(other->pid(), 0);
    first.release();
    const std::optional<LockHolder> holder = otherLockHolder(budget);
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->owner.pid, other->pid());
}

// The process that another copy of the program, started now, is told has `budget` open; 0
// when it is told of none.
long seenByAnotherCopy(const TempFolder& dir, const std::string& budget) {
    thisProcess();  // known before the other process is made
    const std::string seen = dir.file("seen");
    OtherProcess third([&] {
        const std::optional<LockHolder> holder = otherLockHolder(budget);
        writeFile(seen, std::to_string(holder ? holder->owner.pid : 0));
    });
    const long pid = std::stol(readFile(seen));
    std::filesystem::remove(seen);
    return pid;
}

// A second copy that opened the budget all the same comes after the first in the lock; when
// it closes, it takes out only itself, and the budget stays locked by the first until the
// first closes. The first lines still name the first holder, as a copy of the program that
// reads one holder expects.
TEST(DocumentLockTest, ASecondHolderClosingLeavesTheFirstHoldersLock) {
    TempFolder dir;
    const std::string budget = dir.file("线路.lmo");
    writeFile(budget, "budget");
    const auto first = openInOtherProcess(budget);
    ASSERT_GT(first->pid(), 0);
    const std::string firstLines = readFile(lockFileOf(budget));

    DocumentLock second;
    second.hold(budget);
    EXPECT_EQ(seenByAnotherCopy(dir, budget), first->pid());
    EXPECT_EQ(readFile(lockFileOf(budget)).rfind(firstLines, 0), 0u) << readFile(lockFileOf(budget));
    second.release();
    EXPECT_EQ(seenByAnotherCopy(dir, budget), first->pid());
    EXPECT_EQ(readFile(lockFileOf(budget)), firstLines);

    // Once the first has gone, the second, still open, is the one named; closed, the lock goes.
    second.hold(budget);
    first->kill();
    EXPECT_EQ(seenByAnotherCopy(dir, budget), ::getpid());
    second.release();
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"线路.lmo"});
}

// A process number is given again once its process has ended. A lock names when its holder
// started, and a process of that number that started at another time holds nothing; a lock
// without it (as an older copy of the program writes) goes by the number alone.
TEST(DocumentLockTest, ALaterProcessOfTheHoldersNumberHoldsNothing) {
    TempFolder dir;
    const std::string budget = dir.file("b.lmo");
    OtherProcess running([] {});
    ASSERT_GT(running.pid(), 0);
    const unsigned long long started = running.startTime();
    ASSERT_GT(started, 0u);
    const std::string lines =
        "LUMO\nuser\n" + thisProcess().host + "\n" + std::to_string(running.pid()) + "\n2024-05-01 09:30\n";
    const struct {
        std::string startedLine;
        bool holds;
    } cases[] = {
        {"started " + std::to_string(started) + "\n", true},
        {"started " + std::to_string(started + 1) + "\n", false},
        {"", true},
    };
    for (const auto& c : cases) {
        writeFile(lockFileOf(budget), lines + c.startedLine);
        EXPECT_EQ(otherLockHolder(budget).has_value(), c.holds) << c.startedLine;
    }
    // This process's own lock says when it started.
    DocumentLock lock;
    lock.hold(dir.file("own.lmo"));
    EXPECT_NE(readFile(lockFileOf(dir.file("own.lmo"))).find("\nstarted " + std::to_string(testing::startTimeOf(::getpid())) + "\n"),
              std::string::npos);
}

TEST(DocumentLockTest, WhatIsNotALockOfALiveProcessIsIgnored) {
    TempFolder dir;
    const std::string budget = dir.file("b.lmo");
    const struct {
        const char* text;
    } cases[] = {
        {""},
        {"LUMO\nuser\n"},                                     // cut short
        {"LUMO\nuser\nhost\nabc\n2024-05-01 09:30\n"},        // no process number
        {",user,host,01.05.2024 09:30,/home/user;"},          // another program's
        {"LUMO\nuser\nanother-computer\n0\n2024-05-01\n"},  // process 0
    };
    for (const auto& c : cases) {
        writeFile(lockFileOf(budget), c.text);
        EXPECT_FALSE(otherLockHolder(budget)) << c.text;
    }
    // A process of another computer cannot be seen from here: it counts as running.
    writeFile(lockFileOf(budget), "LUMO\nuser\nanother-computer\n1234\n2024-05-01 09:30\n");
    const std::optional<LockHolder> holder = otherLockHolder(budget);
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->owner.host, "another-computer");
    EXPECT_EQ(holder->since, "2024-05-01 09:30");
}

// A number that no process of this computer can have (0, or past what a process number
// holds) names a holder that has ended: it holds nothing, and the next one who opens the
// budget drops it. Of another computer nothing can be seen, and such a lock stands.
TEST(DocumentLockTest, AHolderNumberedPastTheSystemsRangeHasEnded) {
    TempFolder dir;
    const std::string budget = dir.file("b.lmo");
    for (const char* pid : {"2147483648", "4294967296", "99999999999"}) {
        SCOPED_TRACE(pid);
        const std::string lines = "LUMO\nuser\n" + thisProcess().host + "\n" + pid + "\n2024-05-01 09:30\n";
        writeFile(lockFileOf(budget), lines);
        EXPECT_FALSE(otherLockHolder(budget));
        DocumentLock lock;
        lock.hold(budget);
        EXPECT_EQ(readFile(lockFileOf(budget)).find(lines), std::string::npos) << readFile(lockFileOf(budget));
    }
    writeFile(lockFileOf(budget), "LUMO\nuser\nanother-computer\n99999999999\n2024-05-01 09:30\n");
    EXPECT_TRUE(otherLockHolder(budget));
}

// A lock longer than any this program writes is not one it wrote: it stays as it is, and
// who opens the budget is still told of the first holder alive in its first lines, also
// where the 4 KB end within that holder's lines (a start time cut short would be another).
TEST(DocumentLockTest, ALockLongerThanAnyThisProgramWritesNamesItsHolderAndStays) {
    TempFolder dir;
    const std::string budget = dir.file("b.lmo");
    OtherProcess running([] {});
    ASSERT_GT(running.pid(), 0);
    const auto holder = [&](const std::string& user, unsigned long long started) {
        return "LUMO\n" + user + "\n" + thisProcess().host + "\n" + std::to_string(running.pid()) +
               "\n2024-05-01 09:30\nstarted " + std::to_string(started) + "\n";
    };
    const std::string live = holder("user", running.startTime());
    const std::string ended = holder("user", running.startTime() + 1);  // a later process of its number
    std::string endedBefore;
    while (endedBefore.size() + 2 * ended.size() + live.size() < 4096) endedBefore += ended;
    // One more ended holder, its name as long as puts the live holder's last three bytes (two
    // digits of its start time and the line's end) past the first 4096.
    const std::size_t padding = 4096 + 3 - live.size() - (endedBefore.size() + ended.size());
    endedBefore += holder("user" + std::string(padding, 'u'), running.startTime() + 1);
    const std::string tail(5000, 'x');
    ASSERT_EQ(endedBefore.size() + live.size(), 4096u + 3);
    for (const std::string& text : {live + tail, endedBefore + live + tail}) {
        writeFile(lockFileOf(budget), text);
        const std::optional<LockHolder> seen = otherLockHolder(budget);
        ASSERT_TRUE(seen);
        EXPECT_EQ(seen->owner.pid, running.pid());
        DocumentLock lock;
        EXPECT_FALSE(lock.hold(budget));  // the person is told that it stays
        lock.release();
        EXPECT_TRUE(readFile(lockFileOf(budget)) == text);  // not 8 KB of lines on a failure
    }
}

// The name of the lock may have been taken by something that is not a lock file of its own.
// A hard link to another file (however large): that file keeps every byte; a name it shares
// with nothing but the lock is replaced by a lock of its own, which goes when the budget
// closes. A symbolic link, a pipe, a folder: left as they are, and the budget opens without a
// lock, which its holder is told of.
TEST(DocumentLockTest, ALockIsNeverWrittenThroughALink) {
    enum class Is { Replaced, Left };
    const struct {
        const char* what;
        std::size_t bytes;
        Is is;
    } cases[] = {
        {"hard link", 40, Is::Replaced},
        {"hard link", 10 * 1024 * 1024, Is::Left},
        {"symbolic link", 40, Is::Left},
        {"pipe", 0, Is::Left},
        {"folder", 0, Is::Left},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(c.bytes) + " bytes");
        TempFolder dir;
        const std::string budget = dir.file("线路.lmo");
        const std::string lockFile = lockFileOf(budget);
        const std::string other = dir.file("其他.txt");
        std::string bytes;
        while (bytes.size() < c.bytes) bytes += "another file's line " + std::to_string(bytes.size()) + "\n";
        writeFile(other, bytes);
        if (std::string(c.what) == "hard link") std::filesystem::create_hard_link(other, lockFile);
        if (std::string(c.what) == "symbolic link") std::filesystem::create_symlink("其他.txt", lockFile);
        if (std::string(c.what) == "pipe") ::mkfifo(lockFile.c_str(), 0644);
        if (std::string(c.what) == "folder") std::filesystem::create_directory(lockFile);
        struct stat before {};
        ASSERT_EQ(::lstat(lockFile.c_str(), &before), 0);

        DocumentLock lock;
        EXPECT_EQ(lock.hold(budget), c.is == Is::Replaced);  // false: the person is told
        struct stat held {};
        ASSERT_EQ(::lstat(lockFile.c_str(), &held), 0);
        if (c.is == Is::Replaced) {
            EXPECT_TRUE(S_ISREG(held.st_mode) && held.st_nlink == 1 && held.st_ino != before.st_ino);
            EXPECT_EQ(readFile(lockFile).rfind("LUMO\n", 0), 0u) << readFile(lockFile);
            EXPECT_EQ(lock.document(), budget);
        } else {
            EXPECT_EQ(held.st_ino, before.st_ino);
            EXPECT_EQ(held.st_mode, before.st_mode);
            EXPECT_EQ(lock.document(), "");
        }
        EXPECT_TRUE(readFile(other) == bytes);  // not 10 MB of lines on a failure
        lock.release();
        EXPECT_TRUE(readFile(other) == bytes);
        EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(lockFile)), c.is == Is::Left);
        std::vector<std::string> expected = {"其他.txt"};
        if (c.is == Is::Left) expected.push_back(".~lock.线路.lmo#");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(dir.entries(), expected);
    }
}

}  // namespace
}  // namespace lumo
