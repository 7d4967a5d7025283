#include <filesystem>
#include <memory>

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
// ignored and replaced by the next one who opens the budget.
TEST(DocumentLockTest, AnotherProcessHoldsTheLockUntilItHasGone) {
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

    other->kill();
    EXPECT_FALSE(otherLockHolder(budget));
    DocumentLock lock;
    lock.hold(budget);
    EXPECT_FALSE(otherLockHolder(budget));
    lock.release();
    EXPECT_FALSE(std::filesystem::exists(lockFileOf(budget)));
}

// Opened all the same while another process has it, the budget's lock names the one who
// opened it last; the first one, closing, leaves that lock alone.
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

}  // namespace
}  // namespace lumo
