#include <algorithm>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <memory>
#include <optional>
#include <pwd.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>

#include <gtest/gtest.h>

#include "model/DocumentLock.h"
#include "model/tests/FileSizeLimit.h"
#include "model/tests/OtherProcess.h"
#include "model/tests/OtherUser.h"
#include "model/tests/SshfsShare.h"
#include "model/tests/TempFolder.h"

namespace lumo {
namespace {

using testing::OtherProcess;
using testing::readFile;
using testing::SshfsShare;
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

// Every holder the lock names is listed in its order, this process among them; of this
// computer's, those that have ended are left out, and those of another computer, whom nothing
// here can see end, are kept.
TEST(DocumentLockTest, LockHoldersListsEveryHolderStillRunningInItsOrder) {
    TempFolder dir;
    const std::string budget = dir.file("b.lmo");
    OtherProcess running([] {}), ended([] {});
    ASSERT_GT(running.pid(), 0);
    ASSERT_GT(ended.pid(), 0);
    const std::string endedStart = std::to_string(ended.startTime());
    ended.kill();
    const ProcessOwner self = thisProcess();
    const auto lines = [](const std::string& user, const std::string& host, long pid, const std::string& since,
                          const std::string& started) {
        return "LUMO\n" + user + "\n" + host + "\n" + std::to_string(pid) + "\n" + since + "\n" +
               (started.empty() ? "" : "started " + started + "\n");
    };
    writeFile(lockFileOf(budget),
              lines("daemon", self.host, ended.pid(), "2024-05-01 08:00", endedStart) +
                  lines("bin", "另一台计算机", 4321, "2024-05-01 08:30", "") +
                  lines(self.user, self.host, self.pid, "2024-05-01 09:00", std::to_string(self.started)) +
                  lines("nobody", self.host, running.pid(), "2024-05-01 09:30", std::to_string(running.startTime())));
    const std::vector<LockHolder> holders = lockHolders(budget);
    std::vector<std::string> seen;
    for (const LockHolder& h : holders)
        seen.push_back(h.owner.user + "@" + h.owner.host + ":" + std::to_string(h.owner.pid) + " " + h.since);
    EXPECT_EQ(seen, (std::vector<std::string>{"bin@另一台计算机:4321 2024-05-01 08:30",
                                              self.user + "@" + self.host + ":" + std::to_string(self.pid) +
                                                  " 2024-05-01 09:00",
                                              "nobody@" + self.host + ":" + std::to_string(running.pid()) +
                                                  " 2024-05-01 09:30"}));
    std::filesystem::remove(lockFileOf(budget));
    EXPECT_TRUE(lockHolders(budget).empty());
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
// It is full: nobody more is added, and the question about that holder says so (nothing more
// is said when the budget opens; to remove the lock would drop that holder).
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
        EXPECT_TRUE(lockIsFull(budget));
        DocumentLock lock;
        EXPECT_TRUE(lock.hold(budget));
        EXPECT_EQ(lock.document(), "");
        lock.release();
        EXPECT_TRUE(readFile(lockFileOf(budget)) == text);  // not 8 KB of lines on a failure
    }
}

// The name of the lock may have been taken by something that is not a lock file of its own.
// A hard link to another file (however large): that file keeps every byte; a name it shares
// with nothing but the lock is replaced by a lock of its own, which takes the budget's
// permissions as any lock made for it does, and goes when the budget closes. A symbolic
// link, a pipe, a folder: left as they are, and the budget opens without a lock, which its
// holder is told of.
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
        writeFile(budget, "budget");
        ASSERT_EQ(::chmod(budget.c_str(), 0666), 0);  // everyone may save it, and join its lock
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
            EXPECT_EQ(held.st_mode & 07777, 0666u);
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
        std::vector<std::string> expected = {"其他.txt", "线路.lmo"};
        if (c.is == Is::Left) expected.push_back(".~lock.线路.lmo#");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(dir.entries(), expected);
    }
}


// A user that a test run as root plays in a child process, as setpriv does: its own user and
// group, and the other groups it is given here.
struct Player {
    uid_t uid = 0;
    gid_t gid = 0;
    std::vector<gid_t> groups;
};

std::optional<Player> player(const char* user, const char* alsoIn = nullptr) {
    const passwd* entry = ::getpwnam(user);
    if (!entry) return std::nullopt;
    Player p{entry->pw_uid, entry->pw_gid, {entry->pw_gid}};
    if (alsoIn) {
        const group* extra = ::getgrnam(alsoIn);
        if (!extra) return std::nullopt;
        p.groups.push_back(extra->gr_gid);
    }
    return p;
}

void become(const Player& p) {
    if (!testing::becomeUser(p.uid, p.gid, p.groups)) ::_exit(1);
}

// A copy of the program that `who` runs, with `budget` open until it closes it (close()); what
// it was told on opening, "" for nothing.
struct Copy {
    std::unique_ptr<OtherProcess> process;
    std::string told;
};

Copy openAs(const Player& who, const std::string& budget, const TempFolder& dir) {
    const std::string told = dir.file("told");
    DocumentLock* lock = nullptr;
    Copy copy;
    copy.process = std::make_unique<OtherProcess>(
        [&] {
            become(who);
            lock = new DocumentLock;
            writeFile(told, lock->hold(budget) ? "" : lock->notice());
        },
        [&] { lock->release(); });
    copy.told = readFile(told);
    std::filesystem::remove(told);
    return copy;
}

// A folder in the system's temporary folder that every user may write in, as a team shares.
void shareWithEveryone(const TempFolder& dir) { std::filesystem::permissions(dir.path(), std::filesystem::perms::all); }

// Gives the file at `path` that owner, group and mode.
void withAccess(const std::string& path, const char* owner, const char* group, mode_t mode) {
    ASSERT_EQ(::chown(path.c_str(), ::getpwnam(owner)->pw_uid, ::getgrnam(group)->gr_gid), 0);
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
}

// A POSIX access list as the system stores it: the owner, `user`, the owning group and the
// others, with a mask that lets `user` read and write.
std::string accessListWith(uid_t user) {
    std::string list;
    const auto add = [&list](std::uint16_t tag, std::uint16_t perm, std::uint32_t id) {
        for (int i = 0; i < 2; ++i) list += char(tag >> (8 * i));
        for (int i = 0; i < 2; ++i) list += char(perm >> (8 * i));
        for (int i = 0; i < 4; ++i) list += char(id >> (8 * i));
    };
    list.assign("\x02\x00\x00\x00", 4);  // version 2
    add(0x01, 6, 0xffffffff);            // the owner: rw
    add(0x02, 6, user);                  // the user: rw
    add(0x04, 4, 0xffffffff);            // the owning group: r
    add(0x10, 6, 0xffffffff);            // the mask: rw
    add(0x20, 0, 0xffffffff);            // others: nothing
    return list;
}

// Everyone who may save a budget is listed in its lock, whoever made it: the lock takes the
// budget's group, permissions and access list (and its owner, where root makes it), so that a
// second user who opens the budget all the same adds itself, and when the first closes the
// budget stays locked by the second. Whoever may only read the budget takes no place in it.
TEST(DocumentLockTest, EveryoneWhoMaySaveTheBudgetHasAPlaceInItsLock) {
    if (::geteuid() != 0) GTEST_SKIP() << "plays other users (nobody, daemon), which needs root";
    const std::optional<Player> nobody = player("nobody"), daemon = player("daemon"),
                                groupMember = player("daemon", "nogroup"), root = player("root");
    if (!nobody || !daemon || !groupMember || !root) GTEST_SKIP() << "no users nobody and daemon, or no group nogroup";
    const struct {
        const char* what;
        const char* owner;  // the budget's
        const char* group;
        mode_t mode;
        bool accessList;  // the budget lets daemon read and write it through an access list
        const Player* first;
        const Player* second;  // opens it all the same while the first has it open
        const char* lockOwner;  // of the lock the first makes; nullptr: the first makes none
        const char* lockGroup;
    } cases[] = {
        {"writable by its group, first opened by a member", "nobody", "nogroup", 0660, false, &*groupMember, &*nobody,
         "daemon", "nogroup"},
        {"writable by all", "root", "root", 0666, false, &*daemon, &*nobody, "daemon", "daemon"},
        {"its owner's alone, first opened by root", "nobody", "nogroup", 0600, false, &*root, &*nobody, "nobody",
         "nogroup"},
        {"writable by a user of its access list", "nobody", "nogroup", 0640, true, &*nobody, &*daemon, "nobody",
         "nogroup"},
        {"writable by a user of its access list, first opened by that user", "nobody", "nogroup", 0640, true,
         &*daemon, &*nobody, "daemon", "daemon"},
        {"readable by its group, first opened by a member", "nobody", "nogroup", 0640, false, &*groupMember, &*nobody,
         nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        shareWithEveryone(dir);
        const std::string budget = dir.file("b.lmo");
        writeFile(budget, "budget");
        withAccess(budget, c.owner, c.group, c.mode);
        if (c.accessList) {
            const std::string list = accessListWith(daemon->uid);
            ASSERT_EQ(::setxattr(budget.c_str(), "system.posix_acl_access", list.data(), list.size(), 0), 0);
        }
        struct stat budgetStat {};
        ASSERT_EQ(::stat(budget.c_str(), &budgetStat), 0);

        Copy first = openAs(*c.first, budget, dir);
        ASSERT_GT(first.process->pid(), 0);
        EXPECT_EQ(first.told, "");
        struct stat lock {};
        const bool made = ::stat(lockFileOf(budget).c_str(), &lock) == 0;
        ASSERT_EQ(made, c.lockOwner != nullptr);
        if (made) {
            EXPECT_EQ(lock.st_uid, ::getpwnam(c.lockOwner)->pw_uid);
            EXPECT_EQ(lock.st_gid, ::getgrnam(c.lockGroup)->gr_gid);
            EXPECT_EQ(lock.st_mode & 07777, budgetStat.st_mode & 0666);
        }

        Copy second = openAs(*c.second, budget, dir);
        ASSERT_GT(second.process->pid(), 0);
        EXPECT_EQ(second.told, "");
        first.process->close();
        const std::optional<LockHolder> holder = otherLockHolder(budget);
        ASSERT_TRUE(holder);
        EXPECT_EQ(holder->owner.pid, second.process->pid());
        second.process->close();
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"b.lmo"});
    }
}

// A lock that cannot belong to the budget's owner and group (a user whom the budget's access
// list lets save it made it) lets whoever may read the budget read it all the same, and nobody
// else: its owner and a member of its group, who may only read it, are told who has it open.
TEST(DocumentLockTest, WhoMayReadTheBudgetMayReadItsLockWhoeverMadeIt) {
    if (::geteuid() != 0) GTEST_SKIP() << "plays other users (nobody, daemon, bin), which needs root";
    const std::optional<Player> daemon = player("daemon"), nobody = player("nobody"), member = player("bin", "nogroup"),
                                other = player("bin"), ofTheLocksGroup = player("bin", "daemon");
    if (!daemon || !nobody || !member || !other || !ofTheLocksGroup)
        GTEST_SKIP() << "no users nobody, daemon and bin, or no group nogroup";
    TempFolder dir;
    shareWithEveryone(dir);
    const std::string budget = dir.file("b.lmo");
    writeFile(budget, "budget");
    withAccess(budget, "nobody", "nogroup", 0640);
    const std::string list = accessListWith(daemon->uid);
    if (::setxattr(budget.c_str(), "system.posix_acl_access", list.data(), list.size(), 0) != 0)
        GTEST_SKIP() << "the temporary folder's file system keeps no access lists";

    Copy first = openAs(*daemon, budget, dir);
    ASSERT_GT(first.process->pid(), 0);
    ASSERT_EQ(first.told, "");
    const struct {
        const char* who;
        const Player* player;
        bool mayRead;  // the budget
    } lookers[] = {
        {"its owner", &*nobody, true},
        {"a member of its group", &*member, true},
        {"another user", &*other, false},
        {"a member of the group of the user who made the lock", &*ofTheLocksGroup, false},
    };
    for (const auto& l : lookers) {
        SCOPED_TRACE(l.who);
        const std::optional<std::string> seen = testing::runAsUser(l.player->uid, l.player->gid, l.player->groups, [&] {
            const int fd = ::open(budget.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0) ::close(fd);
            const std::optional<LockHolder> holder = otherLockHolder(budget);
            return std::string(fd >= 0 ? "reads the budget; " : "") +
                   (holder ? "told of " + std::to_string(holder->owner.pid) : "told of nobody");
        });
        ASSERT_TRUE(seen);
        EXPECT_EQ(*seen, l.mayRead ? "reads the budget; told of " + std::to_string(first.process->pid())
                                   : "told of nobody");
    }
}

// Three users who have the budget open are each named, one line each and in the order they
// opened it, by the question of whoever opens it next and by the refusal of a save onto it;
// the name, in GBK bytes as a budget from a Windows machine has it, reads as the window's
// caption shows it.
TEST(DocumentLockTest, EveryUserWhoHasTheBudgetOpenIsNamed) {
    if (::geteuid() != 0) GTEST_SKIP() << "plays other users (daemon, nobody, bin), which needs root";
    const std::optional<Player> daemon = player("daemon"), nobody = player("nobody"), bin = player("bin");
    if (!daemon || !nobody || !bin) GTEST_SKIP() << "no users daemon, nobody and bin";
    TempFolder dir;
    shareWithEveryone(dir);
    const std::string budget = dir.file("b\xd6\xd0\xce\xc4.lmo");
    writeFile(budget, "budget");
    withAccess(budget, "root", "root", 0666);
    localTimeText();  // known before the other processes are made
    std::vector<Copy> copies;
    for (const Player* who : {&*daemon, &*nobody, &*bin}) {
        copies.push_back(openAs(*who, budget, dir));
        ASSERT_GT(copies.back().process->pid(), 0);
        ASSERT_EQ(copies.back().told, "");
    }
    const std::vector<LockHolder> holders = otherLockHolders(budget);
    ASSERT_EQ(holders.size(), 3u);
    // Each copy names the login this test program had when it first asked (the children
    // inherit it): the test tells the copies apart by their processes.
    const std::string host = thisProcess().host, user = thisProcess().user;
    std::string named = "“b中文.lmo”已经在另外3个LUMO中打开：";
    for (int i = 0; i < 3; ++i)
        named += "\n用户 " + user + "，计算机 " + host + "（进程 " + std::to_string(copies[i].process->pid()) +
                 "），自 " + holders[i].since + " 起" + (i < 2 ? "；" : "。");
    EXPECT_EQ(openedElsewhereQuestion(budget), named + "\n\n几处都修改时，后保存的会覆盖先保存的。要仍然打开这个文件吗？");
    EXPECT_EQ(lockedSaveTargetRefusal(budget, dir.file("其他.lmo")),
              named + "\n\n不能保存到这个文件。请另选一个文件名，或者先在那些LUMO中关闭它。");

    // Two have closed it: the one left is named as before.
    copies[0].process->close();
    copies[2].process->close();
    EXPECT_EQ(openedElsewhereQuestion(budget),
              "“b中文.lmo”已经在另一个LUMO中打开：\n用户 " + user + "，计算机 " + host + "（进程 " +
                  std::to_string(copies[1].process->pid()) + "），自 " + holders[1].since +
                  " 起。\n\n两边都修改时，后保存的会覆盖先保存的。要仍然打开这个文件吗？");
    copies[1].process->close();
    EXPECT_EQ(openedElsewhereQuestion(budget), "");
    EXPECT_EQ(lockedSaveTargetRefusal(budget, dir.file("其他.lmo")), "");
}

// What a lock's message says of a budget whose name is in GBK bytes, and of holders whose
// names (a file anybody may write) are no text: the name as the window's caption shows it,
// what is not text as \xNN. A lock naming more copies than a message has lines for names the
// first and counts the others.
TEST(DocumentLockTest, ALocksMessagesShowTheBudgetsNameAsTheCaptionDoes) {
    TempFolder dir;
    const std::string budget = dir.file("b\xd6\xd0\xce\xc4.lmo");
    writeFile(budget, "budget");
    std::filesystem::create_directory(lockFileOf(budget));
    DocumentLock lock;
    EXPECT_FALSE(lock.hold(budget));
    EXPECT_EQ(lock.notice(), "“b中文.lmo”的锁文件[" + dir.file(".~lock.b中文.lmo#") +
                                 "]不是LUMO的锁文件，LUMO没有改动它。\n另一个LUMO打开这个预算时不会知道您已经打开了它；"
                                 "请删除这个锁文件后重新打开预算。");
    std::filesystem::remove(lockFileOf(budget));

    std::string text;
    for (int n = 1; n <= 12; ++n)
        text += "LUMO\n" + std::string(n == 1 ? "\xd5\xc5\x01" : "user") + "\nanother-computer\n" + std::to_string(1000 + n) +
                "\n2024-05-01 09:30\n";
    writeFile(lockFileOf(budget), text);
    const std::string question = openedElsewhereQuestion(budget);
    EXPECT_EQ(question.rfind("“b中文.lmo”已经在另外12个LUMO中打开：\n用户 \\xd5\\xc5\\x01，计算机 another-computer（进程 1001），"
                             "自 2024-05-01 09:30 起；\n用户 user，",
                             0),
              0u)
        << question;
    EXPECT_NE(question.find("（进程 1009），自 2024-05-01 09:30 起。\n……另外还有3个。\n\n"), std::string::npos) << question;
    EXPECT_EQ(question.find("1010"), std::string::npos) << question;
}

// A message names every holder of a lock, one a line, up to ten of them; of more, the first
// nine and how many others there are.
TEST(DocumentLockTest, AMessageNamesTenHoldersAndCountsThoseBeyond) {
    TempFolder dir;
    const std::string budget = dir.file("线路.lmo");
    writeFile(budget, "budget");
    const struct {
        int holders;
        int named;
        const char* rest;  // the last line, past the named ones
    } cases[] = {
        {9, 9, ""},
        {10, 10, ""},
        {11, 9, "\n……另外还有2个。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.holders);
        std::string lines, named;
        for (int n = 1; n <= c.holders; ++n) {
            lines += "LUMO\nuser\nanother-computer\n" + std::to_string(1000 + n) + "\n2024-05-01 09:30\n";
            if (n <= c.named)
                named += "\n用户 user，计算机 another-computer（进程 " + std::to_string(1000 + n) + "），自 2024-05-01 09:30 起" +
                         (n < c.named ? "；" : "。");
        }
        writeFile(lockFileOf(budget), lines);
        EXPECT_EQ(describeLockHolders(budget, lockHolders(budget)),
                  "“线路.lmo”已经在另外" + std::to_string(c.holders) + "个LUMO中打开：" + named + c.rest);
    }
}

// A user who may save the budget but cannot add itself to its lock (another user's lock that
// it may not write, as an older copy of the program made them) is told so and why. One who
// may only read the budget is told nothing: it takes no place in the lock.
TEST(DocumentLockTest, WhoMaySaveButCannotJoinTheLockIsToldWhy) {
    if (::geteuid() != 0) GTEST_SKIP() << "plays another user (nobody), which needs root";
    const std::optional<Player> nobody = player("nobody");
    if (!nobody) GTEST_SKIP() << "no user nobody";
    OtherProcess running([] {});
    ASSERT_GT(running.pid(), 0);
    for (const mode_t budgetMode : {0666, 0644}) {
        SCOPED_TRACE(budgetMode);
        TempFolder dir;
        shareWithEveryone(dir);
        const std::string budget = dir.file("线路.lmo");
        writeFile(budget, "budget");
        withAccess(budget, "root", "root", budgetMode);
        const std::string lines = "LUMO\ndaemon\n" + thisProcess().host + "\n" + std::to_string(running.pid()) +
                                  "\n2024-05-01 09:30\n";
        writeFile(lockFileOf(budget), lines);
        withAccess(lockFileOf(budget), "daemon", "daemon", 0644);

        Copy copy = openAs(*nobody, budget, dir);
        ASSERT_GT(copy.process->pid(), 0);
        if (budgetMode == 0666) {
            EXPECT_EQ(copy.told, "LUMO不能在“线路.lmo”的锁文件[" + dir.file(".~lock.线路.lmo#") +
                                     "]中记下您：没有写入权限。\n另一个LUMO打开这个预算时不会知道您已经打开了它。");
        } else {
            EXPECT_EQ(copy.told, "");
        }
        EXPECT_EQ(readFile(lockFileOf(budget)), lines);
    }
}

// A folder that takes no new file from a user (root's, 0755) who may write the budget in it
// (0666): that user cannot make the lock there, and is told so and why, as of any lock that
// cannot be held. Where the lock is there already (root has the budget open), the user adds
// itself to it; the last to close it, the user cannot remove it, and leaves it naming nobody.
TEST(DocumentLockTest, AFolderThatTakesNoNewFileIsToldOfAtOpening) {
    if (::geteuid() != 0) GTEST_SKIP() << "plays another user (daemon), which needs root";
    const std::optional<Player> daemon = player("daemon"), root = player("root");
    if (!daemon || !root) GTEST_SKIP() << "no user daemon";
    TempFolder dir, talk;  // what each copy was told goes where any user may write
    shareWithEveryone(talk);
    std::filesystem::permissions(dir.path(), std::filesystem::perms(0755));
    const std::string budget = dir.file("线路.lmo");
    writeFile(budget, "budget");
    withAccess(budget, "root", "root", 0666);

    Copy alone = openAs(*daemon, budget, talk);
    ASSERT_GT(alone.process->pid(), 0);
    EXPECT_EQ(alone.told, "LUMO不能在“线路.lmo”的锁文件[" + dir.file(".~lock.线路.lmo#") +
                              "]中记下您：文件所在的文件夹不允许新建文件。\n另一个LUMO打开这个预算时不会知道您已经打开了它。");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"线路.lmo"});
    alone.process->close();

    Copy first = openAs(*root, budget, talk);
    ASSERT_GT(first.process->pid(), 0);
    Copy second = openAs(*daemon, budget, talk);
    ASSERT_GT(second.process->pid(), 0);
    EXPECT_EQ(second.told, "");
    first.process->close();
    const std::optional<LockHolder> holder = otherLockHolder(budget);
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->owner.pid, second.process->pid());
    second.process->close();
    EXPECT_FALSE(otherLockHolder(budget));
    EXPECT_EQ(readFile(lockFileOf(budget)), "");
}

// The lock's name is the budget's with 8 bytes more: for a name of 248 to 255 bytes, or a
// path near the 4,096 bytes a path may have, there is no such name, and the budget is open
// without a lock. The person is told, as of any lock that cannot be held.
TEST(DocumentLockTest, ABudgetWhoseLockCannotBeNamedOpensWithANotice) {
    TempFolder dir;
    std::filesystem::path deep = dir.path();
    while (deep.string().size() + 1 + 200 < 4096 - 60) deep /= std::string(200, 'd');
    std::filesystem::create_directories(deep);
    const std::string nearTheLimit = (deep / (std::string(4090 - deep.string().size() - 1 - 4, 'b') + ".lmo")).string();
    ASSERT_EQ(nearTheLimit.size(), 4090u);
    const struct {
        std::string budget;
        bool held;
    } cases[] = {
        {dir.file(std::string(243, 'b') + ".lmo"), true},  // a lock's name of 255 bytes
        {dir.file(std::string(244, 'b') + ".lmo"), false},
        {dir.file(std::string(251, 'b') + ".lmo"), false},
        {nearTheLimit, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.budget.size());
        writeFile(c.budget, "budget");
        ASSERT_TRUE(std::filesystem::exists(c.budget));
        DocumentLock lock;
        EXPECT_EQ(lock.hold(c.budget), c.held);
        EXPECT_EQ(lock.document(), c.held ? c.budget : "");
        const std::string name = std::filesystem::path(c.budget).filename().string();
        const std::string lockFile = std::filesystem::path(c.budget).parent_path().string() + "/.~lock." + name + "#";
        EXPECT_EQ(lock.notice(), c.held ? ""
                                        : "LUMO不能在“" + name + "”的锁文件[" + lockFile +
                                              "]中记下您：文件名太长。\n另一个LUMO打开这个预算时不会知道您已经打开了它。");
    }
}

// A write that takes only part of the lock's lines (as on a full disk; here the limit on a
// file's size) leaves no lock in part: the budget is open without one, and the person is told
// why. So for a new lock and for one made in place of a lock that is another file's name too.
TEST(DocumentLockTest, ALockWrittenInPartIsToldOfAsAFullDisk) {
    for (const bool hardLink : {false, true}) {
        SCOPED_TRACE(hardLink ? "in place of a hard link" : "a new lock");
        TempFolder dir;
        const std::string budget = dir.file("线路.lmo");
        writeFile(budget, "budget");
        std::vector<std::string> entries = {"线路.lmo"};
        if (hardLink) {
            writeFile(dir.file("其他.txt"), "another file");
            std::filesystem::create_hard_link(dir.file("其他.txt"), lockFileOf(budget));
            entries = {".~lock.线路.lmo#", "其他.txt", "线路.lmo"};
        }
        DocumentLock lock;
        bool held = true;
        {
            testing::FileSizeLimit full(8);
            ASSERT_TRUE(full.set());
            held = lock.hold(budget);
        }
        EXPECT_FALSE(held);
        EXPECT_EQ(lock.document(), "");
        EXPECT_EQ(lock.notice(), "LUMO不能在“线路.lmo”的锁文件[" + lockFileOf(budget) +
                                     "]中记下您：磁盘空间不足。\n另一个LUMO打开这个预算时不会知道您已经打开了它。");
        EXPECT_EQ(dir.entries(), entries);
        if (hardLink) {
            EXPECT_EQ(readFile(dir.file("其他.txt")), "another file");
        }
    }
}

// A budget not yet on the disk (its first save is still to come) has no permissions to give
// its lock: the lock is made as new files are, and another user who opens the budget is told
// who has it.
TEST(DocumentLockTest, TheLockOfABudgetNotYetOnTheDiskIsReadByOtherUsers) {
    if (::geteuid() != 0) GTEST_SKIP() << "plays another user (nobody), which needs root";
    const std::optional<Player> nobody = player("nobody");
    if (!nobody) GTEST_SKIP() << "no user nobody";
    TempFolder dir;
    shareWithEveryone(dir);
    const std::string budget = dir.file("新预算.lmo");
    const mode_t mask = ::umask(022);
    DocumentLock lock;
    const bool held = lock.hold(budget);
    ::umask(mask);
    ASSERT_TRUE(held) << lock.notice();
    thisProcess();  // known before the other process is made
    const std::string seen = dir.file("seen");
    OtherProcess other([&] {
        become(*nobody);
        const std::optional<LockHolder> holder = otherLockHolder(budget);
        writeFile(seen, std::to_string(holder ? holder->owner.pid : 0));
    });
    ASSERT_GT(other.pid(), 0);
    EXPECT_EQ(readFile(seen), std::to_string(::getpid()));
}

// A budget opened through a symbolic link is locked beside the file the link leads to, which
// every save writes: a copy that opens the file itself, or through another link, is told who
// has it open, and may not save another budget over it; a save through the link is its own.
TEST(DocumentLockTest, ABudgetOpenedThroughALinkIsLockedBesideTheFileItLeadsTo) {
    TempFolder dir;
    std::filesystem::create_directory(dir.file("共享"));
    std::filesystem::create_directory(dir.file("我的"));
    const std::string budget = dir.file("共享/线路.lmo");
    writeFile(budget, "budget");
    const std::string link = dir.file("我的/线路.lmo"), otherLink = dir.file("我的/另一个.lmo");
    std::filesystem::create_symlink("../共享/线路.lmo", link);
    std::filesystem::create_symlink(budget, otherLink);

    const auto other = openInOtherProcess(link);
    ASSERT_GT(other->pid(), 0);
    EXPECT_EQ(lockFileOf(link), dir.file("共享/.~lock.线路.lmo#"));
    for (const std::string& name : {budget, link, otherLink}) {
        const std::optional<LockHolder> holder = otherLockHolder(name);
        ASSERT_TRUE(holder) << name;
        EXPECT_EQ(holder->owner.pid, other->pid());
        EXPECT_NE(lockedSaveTargetRefusal(name, dir.file("我的/其他.lmo")), "") << name;
    }
    EXPECT_EQ(lockedSaveTargetRefusal(budget, otherLink), "");
    EXPECT_EQ(TempFolder::entriesOf(dir.file("我的")), (std::vector<std::string>{"另一个.lmo", "线路.lmo"}));
}

// A lock that is also another file's name is replaced by a new file, made beside it and put in
// its place; one that a copy killed on the way left behind (no process holds it any more) is
// removed when the budget is next opened. One still being written stays, and so do names of
// another form and another budget's, and what is no plain file (a pipe, a device), which is
// not even opened.
TEST(DocumentLockTest, ReplacementsOfALockThatAKilledCopyLeftAreRemoved) {
    TempFolder dir;
    const std::string budget = dir.file("b.lmo");
    writeFile(budget, "budget");
    const std::string left = dir.file(".~lock.b.lmo#~0123abcd"), written = dir.file(".~lock.b.lmo#~89abcdef");
    for (const std::string& name : {left, written, dir.file(".~lock.b.lmo#~0123abcg"), dir.file(".~lock.c.lmo#~0123abcd")})
        writeFile(name, "LUMO\n");
    ASSERT_EQ(::mkfifo(dir.file(".~lock.b.lmo#~fedcba98").c_str(), 0644), 0);  // not even opened
    OtherProcess writer([&] {
        const int fd = ::open(written.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
    });
    ASSERT_GT(writer.pid(), 0);
    std::filesystem::create_hard_link(budget, lockFileOf(budget));

    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, dir.path().c_str(), IN_OPEN), 0);

    DocumentLock lock;
    EXPECT_TRUE(lock.hold(budget));
    EXPECT_EQ(readFile(budget), "budget");
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{".~lock.b.lmo#", ".~lock.b.lmo#~0123abcg", ".~lock.b.lmo#~89abcdef",
                                                       ".~lock.b.lmo#~fedcba98", ".~lock.c.lmo#~0123abcd", "b.lmo"}));
    // What was opened in the folder meanwhile.
    std::vector<std::string> opened;
    alignas(inotify_event) char events[4096];
    for (ssize_t n; (n = ::read(watch, events, sizeof events)) > 0;)
        for (const char* at = events; at < events + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if (event->len > 0) opened.emplace_back(event->name);
            at += sizeof(inotify_event) + event->len;
        }
    ::close(watch);
    EXPECT_NE(std::find(opened.begin(), opened.end(), ".~lock.b.lmo#~0123abcd"), opened.end());
    EXPECT_EQ(std::find(opened.begin(), opened.end(), ".~lock.b.lmo#~fedcba98"), opened.end());
}

// A lock that is also another file's name is replaced by a new file; another copy's sweep of
// replacements left by killed copies may remove that file before it is held (a copy on this
// computer, which then holds it while it removes it), or while it is written (a copy on
// another computer, which cannot see what this one holds). The lock is made all the same, and
// the person is not told that the folder is missing.
TEST(DocumentLockTest, AReplacementThatAnotherCopySweepsAwayIsMadeAgain) {
    static std::unique_ptr<OtherProcess> sweeper;
    static bool sweptOnce = false;
    static void (*sweep)(const std::string&) = nullptr;
    static bool sweptWhenWritten = false;
    const struct {
        const char* what;
        bool written;  // the step at which it is swept
        void (*sweep)(const std::string&);
    } cases[] = {
        {"by a copy on this computer, before it is held", false,
         [](const std::string& replacement) {
             sweeper = std::make_unique<OtherProcess>([&replacement] {
                 const int fd = ::open(replacement.c_str(), O_RDONLY | O_CLOEXEC);
                 if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::unlink(replacement.c_str()) != 0) ::_exit(1);
             });
         }},
        {"by a copy on another computer, while it is written", true,
         [](const std::string& replacement) { ::unlink(replacement.c_str()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        const std::string budget = dir.file("b.lmo");
        writeFile(budget, "budget");
        writeFile(dir.file("其他.txt"), "another file");
        std::filesystem::create_hard_link(dir.file("其他.txt"), lockFileOf(budget));
        sweptOnce = false;
        sweep = c.sweep;
        sweptWhenWritten = c.written;
        setLockReplacementStepForTesting([](const std::string& replacement, bool written) {
            if (written == sweptWhenWritten && !std::exchange(sweptOnce, true)) sweep(replacement);
        });
        DocumentLock lock;
        const bool held = lock.hold(budget);
        setLockReplacementStepForTesting(nullptr);
        ASSERT_TRUE(sweptOnce);
        if (sweeper) {
            ASSERT_GT(sweeper->pid(), 0);
        }
        EXPECT_TRUE(held) << lock.notice();
        EXPECT_EQ(lock.document(), budget);
        EXPECT_EQ(readFile(lockFileOf(budget)).rfind("LUMO\n", 0), 0u);
        EXPECT_EQ(readFile(dir.file("其他.txt")), "another file");
        sweeper.reset();
        lock.release();
        EXPECT_EQ(dir.entries(), (std::vector<std::string>{"b.lmo", "其他.txt"}));
    }
}

// A lock as full as this program writes one (holders of other computers, whom nothing here can
// see end) has no room for one more: it stays as it is, never longer than 4,096 bytes, and
// the budget opens without this process in it, as whoever opens it is told when asked about
// the first holder.
TEST(DocumentLockTest, ALockWithNoRoomForAnotherHolderStaysAsItIs) {
    TempFolder dir;
    const std::string budget = dir.file("b.lmo");
    const auto holder = [](int n, std::size_t userBytes) {
        return "LUMO\n" + std::string(userBytes, 'u') + "\nanother-computer\n" + std::to_string(1000 + n) +
               "\n2024-05-01 09:30\n";
    };
    std::string text;
    for (int n = 1; text.size() + 3 * holder(n, 4).size() <= 4090; ++n) text += holder(n, 4);
    const std::string lastTwo = holder(98, 4) + holder(99, 4);
    text += holder(98, 4) + holder(99, 4 + (4090 - text.size() - lastTwo.size()));  // 6 bytes to spare
    ASSERT_EQ(text.size(), 4090u);
    writeFile(lockFileOf(budget), text);
    EXPECT_TRUE(otherLockHolder(budget));
    EXPECT_TRUE(lockIsFull(budget));
    DocumentLock lock;
    EXPECT_TRUE(lock.hold(budget));
    EXPECT_EQ(lock.document(), "");
    EXPECT_TRUE(readFile(lockFileOf(budget)) == text) << readFile(lockFileOf(budget)).size();
    lock.release();
    EXPECT_TRUE(readFile(lockFileOf(budget)) == text);

    // Two holders fewer, and there is room again.
    writeFile(lockFileOf(budget), text.substr(0, text.find(holder(98, 4))));
    EXPECT_FALSE(lockIsFull(budget));
    EXPECT_TRUE(lock.hold(budget));
    EXPECT_EQ(lock.document(), budget);
}

// Through an sshfs share the system reads a file no further than the size sshfs last told
// it, though the file has grown since on the server; and a lock removed there a moment ago
// still seems to be there. A copy that opened the budget through the share and closes it
// right after another copy (on the server) joined leaves that copy in the lock; and once that
// one has closed too, the budget opened through the share again is locked anew.
TEST(DocumentLockTest, ALockReachedThroughAnSshfsShareKeepsEveryHolder) {
    if (!SshfsShare::available()) GTEST_SKIP() << testing::kNoSshfs;
    TempFolder dir;
    const std::string served = dir.file("served"), at = dir.file("share");
    SshfsShare share(dir, served, at);
    if (!share.mounted()) GTEST_SKIP() << testing::kNoMount;
    const std::string onServer = served + "/线路.lmo", throughShare = at + "/线路.lmo";
    writeFile(onServer, "budget");

    DocumentLock lock;
    ASSERT_TRUE(lock.hold(throughShare)) << lock.notice();
    ASSERT_EQ(lock.document(), throughShare);
    thisProcess();  // known before the other process is made
    DocumentLock* theirs = nullptr;
    OtherProcess other([&] { (theirs = new DocumentLock)->hold(onServer); }, [&] { theirs->release(); });
    ASSERT_GT(other.pid(), 0);
    lock.release();
    for (const std::string& budget : {onServer, throughShare}) {
        const std::optional<LockHolder> holder = otherLockHolder(budget);
        ASSERT_TRUE(holder) << budget;
        EXPECT_EQ(holder->owner.pid, other.pid());
    }

    other.close();
    ASSERT_FALSE(std::filesystem::exists(lockFileOf(onServer)));
    EXPECT_TRUE(lock.hold(throughShare)) << lock.notice();
    EXPECT_EQ(lock.document(), throughShare);
    EXPECT_NE(readFile(lockFileOf(onServer)).find("\n" + std::to_string(::getpid()) + "\n"), std::string::npos);
}

}  // namespace
}  // namespace lumo
