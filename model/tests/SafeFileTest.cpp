#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "model/AccessList.h"
#include "model/Archive.h"
#include "model/DocumentLock.h"
#include "model/InterruptedSave.h"
#include "model/ProcessOwner.h"
#include "model/MountTable.h"
#include "model/SafeFile.h"
#include "model/SaveTurn.h"
#include "model/SystemErrors.h"
#include "model/tests/FileSizeLimit.h"
#include "model/tests/OtherProcess.h"
#include "model/tests/OtherUser.h"
#include "model/tests/ReadOnlyFile.h"
#include "model/tests/SshfsShare.h"
#include "model/tests/StoppedSave.h"
#include "model/tests/TempFolder.h"

namespace lumo {
namespace {

using testing::readFile;
using testing::TempFolder;
using testing::writeFile;

// The budget 预算.lmo of `bytes`, with a second name (当前.lmo): a save writes into such a
// file instead of renaming a new one over it, so that every name keeps what it saved.
std::string budgetSavedIntoByAnyone(const TempFolder& dir, const std::string& bytes) {
    const std::string path = dir.file("预算.lmo");
    writeFile(path, bytes);
    EXPECT_EQ(::link(path.c_str(), dir.file("当前.lmo").c_str()), 0);
    return path;
}

// A user a save is made as: its user and group.
struct SaveUser {
    uid_t uid;
    gid_t gid;
};

// A save of `bytes` as `path` (this user's, or `as`) killed at `step`, as a crash would end
// it; fails where the save never stood there.
::testing::AssertionResult killedAt(const std::string& path, const std::string& bytes, InPlaceStep step,
                                    SaveUser as = {::geteuid(), ::getegid()}) {
    testing::StoppedSave save(as.uid, as.gid, {as.gid}, path, bytes, step);
    if (!save.stopped())
        return ::testing::AssertionFailure() << "the save did not stop at step " << static_cast<int>(step);
    save.kill();
    return ::testing::AssertionSuccess();
}

mode_t modeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    return st.st_mode & 07777;
}

TEST(SafeFileTest, WritesNewFilesAndReplacesOldOnesKeepingTheirPermissions) {
    TempFolder dir;
    std::string path = dir.file("预算.lmo");
    writeFileSafely(path, std::string("first\0bytes", 11));
    EXPECT_EQ(readFile(path), std::string("first\0bytes", 11));
    mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(modeOf(path), 0666 & ~mask);

    ::chmod(path.c_str(), 0640);
    writeFileSafely(path, "second");
    EXPECT_EQ(readFile(path), "second");
    EXPECT_EQ(modeOf(path), 0640u);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"预算.lmo"});  // no temporary file left
}

TEST(SafeFileTest, OwnerOnlyFilesAreReadableByTheUserAlone) {
    TempFolder dir;
    std::string path = dir.file("copy.tmp");
    writeFile(path, "old");
    ::chmod(path.c_str(), 0644);
    writeFileSafely(path, "new", FileAccess::OwnerOnly);
    EXPECT_EQ(modeOf(path), 0600u);
}

TEST(SafeFileTest, FollowsASymbolicLinkExceptForPrivateCopies) {
    TempFolder dir;
    writeFile(dir.file("real.lmo"), "old");
    std::filesystem::create_symlink("real.lmo", dir.path() / "link.lmo");
    writeFileSafely(dir.file("link.lmo"), "new");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "link.lmo"));
    EXPECT_EQ(readFile(dir.file("real.lmo")), "new");

    // A private copy never writes through a link.
    writeFileSafely(dir.file("link.lmo"), "private", FileAccess::OwnerOnly);
    EXPECT_FALSE(std::filesystem::is_symlink(dir.path() / "link.lmo"));
    EXPECT_EQ(readFile(dir.file("link.lmo")), "private");
    EXPECT_EQ(readFile(dir.file("real.lmo")), "new");
}

// A failure, whatever its cause, names the file, says why and leaves the old file as it was.
// The message says the old file was kept only where there was one; of a new file it says
// only that it was not saved.
enum class Old { Kept, None };
void expectFailureKeeps(const TempFolder& dir, const std::string& target, std::string_view bytes,
                        const std::string& reason, const std::vector<std::string>& entries, Old old = Old::Kept,
                        FileAccess access = FileAccess::Usual) {
    try {
        writeFileSafely(target, bytes, access);
        ADD_FAILURE() << "the write should have failed";
    } catch (const FileError& e) {
        std::string message = e.what();
        EXPECT_NE(message.find(target), std::string::npos) << message;
        EXPECT_NE(message.find(reason), std::string::npos) << message;
        const bool saysKept = message.find("原来的文件没有被改动") != std::string::npos;
        EXPECT_EQ(saysKept, old == Old::Kept) << message;
        if (old == Old::None) {
            EXPECT_NE(message.find("文件没有保存"), std::string::npos) << message;
        }
    }
    EXPECT_EQ(dir.entries(), entries);
}

TEST(SafeFileTest, FailuresKeepTheOldFile) {
    TempFolder dir;
    writeFile(dir.file("budget.lmo"), "the last good budget");
    writeFile(dir.file("notafolder"), "x");
    std::filesystem::create_directory(dir.path() / "folder");
    std::vector<std::string> all = {"budget.lmo", "folder", "notafolder"};

    expectFailureKeeps(dir, dir.file("notafolder/budget.lmo"), "new", "路径中有一项不是文件夹", all, Old::None);
    expectFailureKeeps(dir, dir.file("missing/budget.lmo"), "new", "文件夹不存在", all, Old::None);
    expectFailureKeeps(dir, dir.file("folder"), "new", "目标是一个文件夹", all, Old::None);
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "folder"));

    // A disk that fills up in the middle of the write.
    {
        testing::FileSizeLimit full(8);
        ASSERT_TRUE(full.set());
        expectFailureKeeps(dir, dir.file("budget.lmo"), std::string(100, 'n'), "文件太大", all);
        expectFailureKeeps(dir, dir.file("new.lmo"), std::string(100, 'n'), "文件太大", all, Old::None);
    }
    EXPECT_EQ(readFile(dir.file("budget.lmo")), "the last good budget");
}

// What the folder holds under `name`: its kind and its number on the disk.
std::pair<mode_t, ino_t> entryOf(const TempFolder& dir, const std::string& name) {
    struct stat st {};
    EXPECT_EQ(::lstat(dir.file(name).c_str(), &st), 0) << name;
    return {st.st_mode & S_IFMT, st.st_ino};
}

// A pipe, a device or a socket where the file would go is no file: the save is refused with
// a message that says to pick another name, whether it is named or a link leads to it, and
// it stays as it was. A private copy replaces a link of that name, not what stands there.
TEST(SafeFileTest, APipeADeviceOrASocketIsNotReplaced) {
    TempFolder dir;
    ASSERT_EQ(::mkfifo(dir.file("管道.lmo").c_str(), 0644), 0);
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = dir.file("套接字.lmo");
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(listening);
    // A device of its own (as /dev/null is, but harmless to replace), where this user may make one.
    const bool device = ::mknod(dir.file("设备.lmo").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    std::filesystem::create_symlink("管道.lmo", dir.path() / "链接.lmo");
    const std::vector<std::string> all = dir.entries();

    std::vector<std::pair<std::string, FileAccess>> refused = {
        {"管道.lmo", FileAccess::Usual},  {"套接字.lmo", FileAccess::Usual}, {"链接.lmo", FileAccess::Usual},
        {"管道.lmo", FileAccess::OwnerOnly}, {"套接字.lmo", FileAccess::OwnerOnly}};
    if (device) refused.insert(refused.end(), {{"设备.lmo", FileAccess::Usual}, {"设备.lmo", FileAccess::OwnerOnly}});
    for (const auto& [name, access] : refused) {
        SCOPED_TRACE(name + (access == FileAccess::OwnerOnly ? ", private" : ""));
        const auto before = entryOf(dir, name);
        expectFailureKeeps(dir, dir.file(name), "new", "目标不是普通文件。请另选一个文件名。", all, Old::None, access);
        EXPECT_EQ(entryOf(dir, name), before);
    }
    EXPECT_EQ(entryOf(dir, "管道.lmo").first, static_cast<mode_t>(S_IFIFO));

    writeFileSafely(dir.file("链接.lmo"), "private", FileAccess::OwnerOnly);
    EXPECT_EQ(readFile(dir.file("链接.lmo")), "private");
    EXPECT_EQ(entryOf(dir, "管道.lmo").first, static_cast<mode_t>(S_IFIFO));
    if (!device) GTEST_SKIP() << "this user may not make a device; pipes, sockets and links were tried";
}

// A failed flush on the way fails the save with the message of any failed save and leaves
// the old file: the flush is asked for once, on the thread, and only the commit can tell.
int failingFlushes = 0;
TEST(SafeFileTest, AFailedFlushOnTheWayFailsTheSaveAndKeepsTheOldFile) {
    TempFolder dir;
    const std::string target = dir.file("budget.lmo");
    writeFile(target, "the last good budget");
    failingFlushes = 0;
    setFileFlushForTesting([](int) {
        ++failingFlushes;
        return EIO;
    });
    std::string message;
    try {
        SafeFileWriter file(target);
        file.write(std::string(5 * 1024 * 1024, 'n'));  // past the size that asks for a flush
        file.commit();
    } catch (const FileError& e) {
        message = e.what();
    }
    setFileFlushForTesting(nullptr);
    EXPECT_EQ(message, "保存文件[" + target + "]时发生错误: 磁盘读写错误\n原来的文件没有被改动。");
    EXPECT_EQ(failingFlushes, 1);
    EXPECT_TRUE(readFile(target) == "the last good budget");  // not 5 MB of text on a failure
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"budget.lmo"});
}

// A file written in parts of many sizes, large enough to be flushed to the disk several times
// on the way, holds them in their order; a write that fails leaves the old file and nothing
// else.
TEST(SafeFileTest, AFileWrittenInPartsKeepsTheirOrderAndAFailureKeepsTheOldFile) {
    TempFolder dir;
    const std::string target = dir.file("budget.lmo");
    std::string expected;
    {
        SafeFileWriter file(target);
        std::string part;
        for (int i = 0; expected.size() < 13u * 1024 * 1024; ++i) {
            part.assign(1000 + static_cast<std::size_t>(i) * 37, static_cast<char>('a' + i % 26));
            expected += part;
            file.write(part);
        }
        file.commit();
    }
    EXPECT_EQ(readFile(target), expected);

    std::string message;
    int written = 0;
    {
        testing::FileSizeLimit full(8 * 1024 * 1024);
        ASSERT_TRUE(full.set());
        try {
            SafeFileWriter file(target);
            for (; written < 100; ++written) file.write(std::string(1024 * 1024, 'n'));
            file.commit();
        } catch (const FileError& e) {
            message = e.what();
        }
    }
    EXPECT_NE(message.find("文件太大"), std::string::npos) << message;
    EXPECT_EQ(written, 8);  // the write past the limit failed, after a flush had been asked for
    EXPECT_EQ(readFile(target), expected);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"budget.lmo"});
}

// Descriptors this process still holds on files of `dir` that are gone from it.
int heldRemovedFiles(const TempFolder& dir) {
    const std::string folder = std::filesystem::canonical(dir.path()).string();
    int held = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const std::string to = std::filesystem::read_symlink(entry.path(), error).string();
        if (!error && to.starts_with(folder) && to.ends_with(" (deleted)")) ++held;
    }
    return held;
}

// A file written in many parts (flushed to the disk as it goes) replaces the old one whole.
// The replaced file is let go after the save: a small one at once, a large one on a thread
// of its own, and none is held once that is done.
TEST(SafeFileTest, ReplacedFilesAreLetGoAfterTheSave) {
    TempFolder dir;
    const std::string target = dir.file("budget.lmo");
    std::string large;
    for (int i = 0; large.size() < 5u * 1024 * 1024; ++i) large += "part " + std::to_string(i) + ";";
    writeFile(target, "a small old file");
    writeFileSafely(target, large);
    EXPECT_EQ(readFile(target), large);
    EXPECT_EQ(heldRemovedFiles(dir), 0);

    std::string larger = large + large;
    {
        SafeFileWriter file(target);
        for (std::size_t at = 0; at < larger.size(); at += 100000) file.write(larger.substr(at, 100000));
        file.commit();
    }
    EXPECT_EQ(readFile(target), larger);
    SafeFileWriter::waitForReplacedFiles();
    EXPECT_EQ(heldRemovedFiles(dir), 0);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"budget.lmo"});
}

// A file without write permission is not replaced, though its folder would allow it, and
// not by root either; through a link the file it points to counts. A private copy replaces
// a link, never the file behind it, so the link is no obstacle there.
TEST(SafeFileTest, ReadOnlyFileIsNotReplaced) {
    TempFolder dir;
    const std::string path = dir.file("budget.lmo");
    writeFile(path, "protected");
    ::chmod(path.c_str(), 0444);
    std::filesystem::create_symlink("budget.lmo", dir.path() / "link.lmo");
    const std::vector<std::string> all = {"budget.lmo", "link.lmo"};
    const std::string readOnly = "文件是只读的。请另存为其他文件，或者先去掉这个文件的只读属性。\n";
    expectFailureKeeps(dir, path, "new", readOnly, all);
    expectFailureKeeps(dir, dir.file("link.lmo"), "new", readOnly, all);
    EXPECT_EQ(readFile(path), "protected");
    EXPECT_EQ(modeOf(path), 0444u);

    writeFileSafely(dir.file("link.lmo"), "private", FileAccess::OwnerOnly);
    EXPECT_EQ(readFile(dir.file("link.lmo")), "private");
    EXPECT_EQ(readFile(path), "protected");
}

// Another process that starts saving `target` and stops half-way, its temporary file written.
std::unique_ptr<testing::OtherProcess> startSaveInOtherProcess(const std::string& target) {
    return std::make_unique<testing::OtherProcess>([&target] {
        auto* writer = new SafeFileWriter(target);  // never committed, never destroyed
        writer->write("half a budget");
    });
}

std::vector<std::string> temporaries(const TempFolder& dir) {
    std::vector<std::string> names;
    for (const std::string& name : dir.entries())
        if (name.rfind(".~lumo-", 0) == 0) names.push_back(name);
    return names;
}

// A save that was killed leaves its temporary file. Its name says which file it was for and
// which process wrote it (".~lumo-<file>~<computer>-<process>.<start time>-<8 hex digits>"),
// and the next save of that file, or its opening, removes it once the writer has ended: gone,
// or killed and not yet waited for by its parent. A process that now has the writer's number
// but started at another time is not the writer. The temporary of a writer still running
// stays, and so does that of another file.
TEST(SafeFileTest, TheNextSaveOrOpeningRemovesTheTemporariesOfEndedWritersOfTheSameFile) {
    const std::string host = thisProcess().host;
    for (const bool opening : {false, true}) {
        SCOPED_TRACE(opening ? "opening" : "saving");
        TempFolder dir;
        const std::string budget = dir.file("预算.lmo");
        writeFile(budget, "the last good budget");
        const auto killed = startSaveInOtherProcess(budget);
        const auto zombie = startSaveInOtherProcess(budget);
        const auto otherFile = startSaveInOtherProcess(dir.file("其他.lmo"));
        const auto running = startSaveInOtherProcess(budget);
        for (const auto* writer : {&killed, &zombie, &otherFile, &running}) ASSERT_GT((*writer)->pid(), 0);
        auto writtenBy = [&](const std::string& file, const std::unique_ptr<testing::OtherProcess>& writer) {
            const std::string stem = ".~lumo-" + file + "~" + host + "-" + std::to_string(writer->pid()) + "." +
                                     std::to_string(writer->startTime()) + "-";
            for (const std::string& name : temporaries(dir))
                if (name.rfind(stem, 0) == 0 && name.size() == stem.size() + 8) return name;
            return std::string();
        };
        const std::string kept = writtenBy("预算.lmo", running);
        const std::string other = writtenBy("其他.lmo", otherFile);
        ASSERT_FALSE(kept.empty()) << ::testing::PrintToString(dir.entries());
        ASSERT_FALSE(other.empty());
        ASSERT_EQ(temporaries(dir).size(), 4u) << ::testing::PrintToString(dir.entries());
        killed->kill();
        otherFile->kill();
        zombie->killUnreaped();
        for (const std::string& name : temporaries(dir)) EXPECT_EQ(readFile(dir.file(name)), "half a budget");
        // The running writer's number, as a writer that started at another time would have left it.
        writeFile(dir.file(".~lumo-预算.lmo~" + host + "-" + std::to_string(running->pid()) + "." +
                           std::to_string(running->startTime() + 1) + "-0badf00d"),
                  "half a budget");
        // An older copy of the program names no start time.
        writeFile(dir.file(".~lumo-预算.lmo~" + host + "-" + std::to_string(killed->pid()) + "-0badf00d"), "half a budget");
        const std::string olderRunning = ".~lumo-预算.lmo~" + host + "-" + std::to_string(running->pid()) + "-0badf00d";
        writeFile(dir.file(olderRunning), "half a budget");
        // Numbers beyond what a process number or a start time can be: names of another form,
        // left alone, and no obstacle to the save or the opening.
        const std::string hugeStart = ".~lumo-预算.lmo~" + host + "-" + std::to_string(killed->pid()) + ".99999999999999999999-0badf00d";
        const std::string hugeNumber = ".~lumo-预算.lmo~" + host + "-99999999999999999999.5-0badf00d";
        writeFile(dir.file(hugeStart), "half a budget");
        writeFile(dir.file(hugeNumber), "half a budget");
        // A number that no process of this computer can have: its writer has ended.
        writeFile(dir.file(".~lumo-预算.lmo~" + host + "-4294967296-0badf00d"), "half a budget");

        if (opening) {
            removeStaleTemporaries(budget);
            EXPECT_EQ(readFile(budget), "the last good budget");
        } else {
            writeFileSafely(budget, "saved again");
            EXPECT_EQ(readFile(budget), "saved again");
        }
        std::vector<std::string> expected = {kept, other, olderRunning, hugeStart, hugeNumber};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(temporaries(dir), expected);
    }
}

// A folder may hold thousands of temporaries that name the same few writers (a program gone
// wrong, or someone else's doing). A sweep asks the system about each writer once, however
// many names it has, and decides each name as before.
TEST(SafeFileTest, ASweepAsksAboutEachWriterOnce) {
    const std::string host = thisProcess().host;
    TempFolder dir;
    const std::string budget = dir.file("预算.lmo");
    writeFile(budget, "the last good budget");
    testing::OtherProcess running([] {});
    ASSERT_GT(running.pid(), 0);
    const std::string live = ".~lumo-预算.lmo~" + host + "-" + std::to_string(running.pid());
    const std::string started = "." + std::to_string(running.startTime());
    const std::string later = "." + std::to_string(running.startTime() + 1);
    for (int i = 0; i < 1000; ++i) {
        char random[9];
        std::snprintf(random, sizeof random, "%08x", i);
        writeFile(dir.file(live + started + "-" + random), "");        // the running writer's
        writeFile(dir.file(live + "-" + random), "");                  // the same, as an older copy names it
        writeFile(dir.file(live + later + "-" + random), "");          // a later process of its number, ended
    }
    const unsigned long long before = processLookupsForTesting();
    removeStaleTemporaries(budget);
    EXPECT_EQ(processLookupsForTesting() - before, 1u);
    EXPECT_EQ(temporaries(dir).size(), 2000u);
    for (const std::string& name : temporaries(dir)) EXPECT_EQ(name.find(later), std::string::npos) << name;
}

// A folder that may not be written takes no temporary file, so the save fails before it
// starts; as root too, once the override is dropped as it is for any user. The file itself
// may be written: the message says that the folder takes no new file, which a save needs.
TEST(SafeFileTest, ReadOnlyFolderKeepsTheOldFile) {
    TempFolder dir;
    const std::string target = dir.file("budget.lmo");
    writeFile(target, "old");
    ::chmod(dir.path().c_str(), 0555);
    const bool ran = testing::runWithFileReadOnly(dir.path().string(), [&] {
        expectFailureKeeps(dir, target, "new", "]时发生错误: 文件所在的文件夹不允许新建文件（保存和锁定都需要在那里新建文件）。",
                           {"budget.lmo"});
        // A new file there is one the person may not write.
        expectFailureKeeps(dir, dir.file("new.lmo"), "new", "]时发生错误: 没有写入权限", {"budget.lmo"}, Old::None);
    });
    ::chmod(dir.path().c_str(), 0755);
    if (!ran) GTEST_SKIP() << "this machine cannot make a folder read-only for the test";
    EXPECT_EQ(readFile(target), "old");
}

// ---------------------------------------------------------------- a folder several users share

constexpr uid_t kNobody = 65534;   // nobody
constexpr gid_t kNogroup = 65534;  // nogroup
constexpr uid_t kDaemon = 1;       // daemon, and its group

// Who saves, as which user, with which groups.
struct Saver {
    const char* who;
    uid_t uid;
    gid_t gid;
    std::vector<gid_t> groups;
};

// Saves `bytes` to `path` as `saver`: an empty string, or why the save failed.
std::string saveAs(const Saver& saver, const std::string& path, const std::string& bytes) {
    const std::optional<std::string> said =
        testing::runAsUser(saver.uid, saver.gid, saver.groups, [&] {
            writeFileSafely(path, bytes);
            return std::string();
        });
    return said ? *said : "the saver could not be played";
}

// Whether `user` may open the file at `path` to read and write it.
bool mayReadAndWrite(uid_t user, gid_t group, const std::vector<gid_t>& groups, const std::string& path) {
    const std::optional<std::string> said = testing::runAsUser(user, group, groups, [&] {
        const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0) return std::string("refused");
        ::close(fd);
        return std::string();
    });
    return said && said->empty();
}

struct Owner {
    uid_t uid;
    gid_t gid;
    mode_t mode;
    bool operator==(const Owner&) const = default;
};

Owner ownerOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return {st.st_uid, st.st_gid, st.st_mode & 07777};
}

void PrintTo(const Owner& o, std::ostream* out) { *out << o.uid << ":" << o.gid << " " << std::oct << o.mode; }

// A budget in a folder everyone may write keeps its owner, its group and its mode whoever
// saves it: a member of its group, its owner when the group is not one of theirs, a user
// whom only its mode lets write, root. Its owner may open and save it afterwards as before.
// Whoever may give the new file the budget's owner and group (root, its owner who is also
// of its group) replaces the budget whole by the new file; the others write into it.
TEST(SafeFileTest, ASaveByAnyoneKeepsTheOwnerGroupAndMode) {
    if (!testing::canPlayOtherUsers()) GTEST_SKIP() << "only root can play the users who share a folder";
    struct Case {
        Saver saver;
        Owner file;
        bool replaced;  // by a new file, not written into
    };
    const std::vector<Case> cases = {
        {{"a member of the budget's group", kDaemon, kDaemon, {kDaemon, kNogroup}}, {kNobody, kNogroup, 0660}, false},
        {{"its owner, not of its group", kNobody, kNogroup, {kNogroup}}, {kNobody, kDaemon, 0664}, false},
        {{"its owner, also of its group", kNobody, kNogroup, {kNogroup, kDaemon}}, {kNobody, kDaemon, 0660}, true},
        {{"a user its mode lets write", kDaemon, kDaemon, {kDaemon}}, {kNobody, kNogroup, 0646}, false},
        {{"root", 0, 0, {0}}, {kNobody, kNogroup, 0640}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saver.who);
        TempFolder dir;
        ::chmod(dir.path().c_str(), 0777);
        const std::string path = dir.file("预算.lmo");
        writeFile(path, "the budget as it was");
        ASSERT_EQ(::chown(path.c_str(), c.file.uid, c.file.gid), 0);
        ASSERT_EQ(::chmod(path.c_str(), c.file.mode), 0);
        struct stat before {};
        ASSERT_EQ(::stat(path.c_str(), &before), 0);

        EXPECT_EQ(saveAs(c.saver, path, "the budget as saved"), "");
        EXPECT_EQ(readFile(path), "the budget as saved");
        EXPECT_EQ(ownerOf(path), c.file);
        struct stat after {};
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino != before.st_ino, c.replaced);
        EXPECT_TRUE(mayReadAndWrite(c.file.uid, c.file.gid, {c.file.gid}, path));
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"预算.lmo"});
    }
}

// The access list of `path` as getfacl shows it, numbers for names.
std::string accessListOf(const std::string& path) {
    std::string text;
    if (std::FILE* out = ::popen(("getfacl -n --omit-header '" + path + "' 2>/dev/null").c_str(), "r")) {
        char buffer[512];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) text.append(buffer, n);
        ::pclose(out);
    }
    return text;
}

std::string attributeOf(const std::string& path, const char* name) {
    char value[256];
    const ssize_t n = ::getxattr(path.c_str(), name, value, sizeof value);
    return n < 0 ? std::string("(none)") : std::string(value, static_cast<std::size_t>(n));
}

// A budget with an access list (its group may only read it, a user it names may write it)
// and an extended attribute keeps both, and its mode, whoever saves it: its owner, that user,
// root. The list does not widen to what its mask allows.
TEST(SafeFileTest, ASaveKeepsTheAccessListAndTheExtendedAttributes) {
    const bool root = testing::canPlayOtherUsers();
    const uid_t self = ::geteuid();
    const gid_t selfGroup = ::getegid();
    const uid_t owner = root ? kNobody : self;
    const gid_t group = root ? kNogroup : selfGroup;
    std::vector<Saver> savers = {{"its owner", owner, group, {group}}};
    if (root) savers.insert(savers.end(), {{"the user it names", kDaemon, kDaemon, {kDaemon}}, {"root", 0, 0, {0}}});
    const std::string list = "user::rw-\nuser:1:rw-\ngroup::r--\nmask::rw-\nother::---\n\n";
    const std::string note = "共享的预算";
    for (const Saver& saver : savers) {
        SCOPED_TRACE(saver.who);
        TempFolder dir;
        ::chmod(dir.path().c_str(), 0777);
        const std::string path = dir.file("budget.lmo");
        writeFile(path, "the budget as it was");
        ASSERT_EQ(::chown(path.c_str(), owner, group), 0);
        ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
        if (std::system(("setfacl -m u:1:rw,g::r,m::rw,o::- '" + path + "' 2>/dev/null").c_str()) != 0 ||
            ::setxattr(path.c_str(), "user.note", note.data(), note.size(), 0) != 0)
            GTEST_SKIP() << "the temporary folder's file system keeps no access lists or attributes";
        ASSERT_EQ(accessListOf(path), list) << "getfacl (package acl) reads the list back";

        if (saver.uid == self)
            writeFileSafely(path, "the budget as saved");
        else
            EXPECT_EQ(saveAs(saver, path, "the budget as saved"), "");
        EXPECT_EQ(readFile(path), "the budget as saved");
        EXPECT_EQ(accessListOf(path), list);
        EXPECT_EQ(attributeOf(path, "user.note"), note);
        EXPECT_EQ(ownerOf(path), (Owner{owner, group, 0660}));
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"budget.lmo"});
    }
    if (!root) GTEST_SKIP() << "only root can play the other users; the owner's save was tried";
}

// A user who cannot give the new file the budget's owner and group (daemon, whom only the
// budget's access list lets write it) saves into the budget itself and keeps the complete copy
// until it is written; a save cut short there (the disk full half way) leaves that copy. Whoever
// may read the budget may read the copy, and nobody else: the budget's owner, who opens it
// next, makes the save good with it.
TEST(SafeFileTest, WhoeverMayReadTheFileMayReadTheCopyAnInterruptedSaveKept) {
    if (!testing::canPlayOtherUsers()) GTEST_SKIP() << "only root can play the users who share a folder";
    constexpr uid_t kBin = 2;  // bin, and its group
    TempFolder dir;
    ::chmod(dir.path().c_str(), 0777);
    const std::string path = dir.file("budget.lmo");
    writeFile(path, "the budget as it was");
    ASSERT_EQ(::chown(path.c_str(), kNobody, kNogroup), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    if (std::system(("setfacl -m u:1:rw,g::r,m::rw,o::- '" + path + "' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "the temporary folder's file system keeps no access lists";
    const std::string list = accessListOf(path);
    const std::string saved(256 * 1024, 'n');

    const std::optional<std::string> said = testing::runAsUser(
        kDaemon, kDaemon, {kDaemon}, [&] { return testing::saveFillingTheDiskHalfWay(path, saved); });
    ASSERT_TRUE(said);
    ASSERT_NE(said->find("文件只写入了一部分"), std::string::npos) << *said;
    std::string copy;
    for (const std::string& name : dir.entries())
        if (name.find("~complete-") != std::string::npos) copy = dir.file(name);
    ASSERT_NE(copy, "") << ::testing::PrintToString(dir.entries());

    const struct {
        Saver reader;
        bool mayRead;
    } readers[] = {
        {{"the budget's owner", kNobody, kNogroup, {kNogroup}}, true},
        {{"a member of the budget's group", kBin, kBin, {kBin, kNogroup}}, true},
        {{"another user", kBin, kBin, {kBin}}, false},
        {{"a member of the saver's group", kBin, kBin, {kBin, kDaemon}}, false},
    };
    for (const auto& r : readers) {
        SCOPED_TRACE(r.reader.who);
        const std::optional<std::string> reads = testing::runAsUser(r.reader.uid, r.reader.gid, r.reader.groups, [&] {
            std::string what;
            for (const std::string& file : {path, copy}) {
                const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
                what += fd >= 0 ? "reads " : "cannot read ";
                if (fd >= 0) ::close(fd);
            }
            return what;
        });
        ASSERT_TRUE(reads);
        EXPECT_EQ(*reads, r.mayRead ? "reads reads " : "cannot read cannot read ");
    }

    const std::optional<std::string> restored = testing::runAsUser(kNobody, kNogroup, {kNogroup}, [&] {
        const std::string found = findInterruptedSave(path).copy;
        if (found != copy) return "found [" + found + "]";
        restoreInterruptedSave(path, found);
        return std::string("restored");
    });
    ASSERT_TRUE(restored);
    EXPECT_EQ(*restored, "restored");
    EXPECT_TRUE(readFile(path) == saved) << "the budget is not the one saved";
    EXPECT_EQ(ownerOf(path), (Owner{kNobody, kNogroup, 0660}));
    EXPECT_EQ(accessListOf(path), list);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"budget.lmo"});
}

// A file with other names (hard links, which a team may make to name the current version of a
// budget) is written into, not replaced: every name has what a save through any of them wrote,
// whoever saves it.
TEST(SafeFileTest, EveryNameOfAFileHasWhatASaveWrote) {
    std::vector<Saver> savers = {{"its owner", ::geteuid(), ::getegid(), {::getegid()}}};
    if (testing::canPlayOtherUsers()) savers.push_back({"a user its mode lets write", kDaemon, kDaemon, {kDaemon}});
    for (const Saver& saver : savers) {
        SCOPED_TRACE(saver.who);
        TempFolder dir;
        ::chmod(dir.path().c_str(), 0777);
        const std::string path = dir.file("预算.lmo"), other = dir.file("当前.lmo");
        writeFile(path, "the budget as it was");
        ::chmod(path.c_str(), 0666);
        std::filesystem::create_hard_link(path, other);
        for (const std::string& name : {other, path}) {
            const std::string bytes = "saved as " + name;
            if (saver.uid == ::geteuid())
                writeFileSafely(name, bytes);
            else
                EXPECT_EQ(saveAs(saver, name, bytes), "");
            EXPECT_EQ(readFile(path), bytes);
            EXPECT_EQ(readFile(other), bytes);
            EXPECT_TRUE(std::filesystem::equivalent(path, other));
            EXPECT_EQ(dir.entries(), (std::vector<std::string>{"当前.lmo", "预算.lmo"}));
        }
    }
}

// A folder may give every new file an access list of its own (a default list). A budget in
// it that has none keeps none when it is saved: nobody the folder's list names gains access.
TEST(SafeFileTest, ABudgetWithoutAnAccessListGainsNoneFromItsFolder) {
    TempFolder dir;
    const std::string path = dir.file("budget.lmo");
    writeFile(path, "the budget as it was");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    if (std::system(("setfacl -d -m u:1:rw '" + dir.path().string() + "' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "the temporary folder's file system keeps no access lists";
    const std::string plain = accessListOf(path);
    ASSERT_EQ(plain, "user::rw-\ngroup::r--\nother::---\n\n") << "getfacl (package acl) reads the list back";

    writeFileSafely(path, "the budget as saved");
    EXPECT_EQ(readFile(path), "the budget as saved");
    EXPECT_EQ(accessListOf(path), plain);
    EXPECT_EQ(modeOf(path), 0640u);
}

// The folder the copy of a save into the file is looked for in, and the copy's access list
// as the save's step after it took its kept name saw it.
std::string g_copyFolder;
std::string g_copyList;

// A budget whose access list lets a user run it and a group write it, and whose mask lets
// both only read it (`u:1:rwx,g:2:rw,m::r`, mode 0770): the copy a save into the budget keeps
// and a lock made beside it give each what the budget gives, the mask applied, and nobody a
// right to run them. The copy is its saver's, the budget's owner (a hard link makes the save
// write into the budget); the lock here root's, who made it for a budget nobody owns, so that
// its list names the budget's owner and group.
TEST(SafeFileTest, TheCopyAndTheLockTakeTheBudgetsMaskAndGiveNoRightToRun) {
    const bool root = testing::canPlayOtherUsers();
    TempFolder dir;
    ::chmod(dir.path().c_str(), 0777);
    const std::string path = dir.file("budget.lmo");
    writeFile(path, "the budget as it was");
    if (root) {
        ASSERT_EQ(::chown(path.c_str(), kNobody, kNogroup), 0);
    }
    ASSERT_EQ(::chmod(path.c_str(), 0770), 0);
    if (std::system(("setfacl -m u:1:rwx,g:2:rw,m::r '" + path + "' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "the temporary folder's file system keeps no access lists";
    ASSERT_EQ(accessListOf(path), "user::rwx\nuser:1:rwx\t#effective:r--\ngroup::rwx\t#effective:r--\n"
                                  "group:2:rw-\t#effective:r--\nmask::r--\nother::---\n\n");
    ASSERT_EQ(::link(path.c_str(), dir.file("current.lmo").c_str()), 0);

    const std::string saver = root ? "nobody" : "its owner";
    SCOPED_TRACE("the copy of a save by " + saver);
    g_copyFolder = dir.path().string();
    g_copyList.clear();
    setInPlaceStepHookForTesting([](InPlaceStep step) {
        if (step != InPlaceStep::CopyKept) return;
        for (const auto& entry : std::filesystem::directory_iterator(g_copyFolder))
            if (entry.path().filename().string().find("~complete-") != std::string::npos)
                g_copyList = accessListOf(entry.path().string());
    });
    const std::optional<std::string> said =
        root ? testing::runAsUser(kNobody, kNogroup, {kNogroup}, [&] {
            writeFileSafely(path, "the budget as saved");
            return g_copyList;
        })
             : std::optional<std::string>([&] {
                   writeFileSafely(path, "the budget as saved");
                   return g_copyList;
               }());
    setInPlaceStepHookForTesting(nullptr);
    ASSERT_TRUE(said);
    EXPECT_EQ(*said, "user::rw-\nuser:1:r--\ngroup::r--\ngroup:2:r--\nmask::r--\nother::---\n\n");
    EXPECT_EQ(readFile(dir.file("current.lmo")), "the budget as saved");
    if (!root) GTEST_SKIP() << "only root can make a lock for a budget another user owns; the copy was tried";

    SCOPED_TRACE("a lock root makes");
    struct stat budget {};
    ASSERT_EQ(::stat(path.c_str(), &budget), 0);
    const std::string lock = dir.file(".~lock.budget.lmo#");
    const int fd = ::open(lock.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(giveAccessOf(fd, path, budget));
    ::close(fd);
    EXPECT_EQ(accessListOf(lock), "user::rw-\nuser:1:r--\nuser:65534:rw-\ngroup::---\ngroup:2:r--\n"
                                  "group:65534:r--\nmask::rw-\nother::---\n\n");
}

// A save that writes into the file itself keeps the complete copy for its writer while its
// copy of the program runs: an opening does not take it for an interrupted save, and another
// save does not remove it. The copy is the writer's alone: the writer's group, which is not
// the budget's, may not read it. Once the writer has ended, the copy is an interrupted save's,
// and the next save that succeeds (into the file, too) removes it.
TEST(SafeFileTest, TheCopyOfASaveIntoTheFileIsLeftToItsWriterWhileItRuns) {
    if (!testing::canPlayOtherUsers()) GTEST_SKIP() << "only root can play the users who share a folder";
    TempFolder dir;
    ::chmod(dir.path().c_str(), 0777);
    const std::string path = dir.file("预算.lmo");
    writeFile(path, "the budget as it was");
    ASSERT_EQ(::chown(path.c_str(), kNobody, kDaemon), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0660), 0);
    const std::string saved(64 * 1024, 's');
    // Its owner, not of its group, saves it; the disk fills half way through the budget, and
    // the program goes on.
    testing::OtherProcess writer([&] {
        if (!testing::becomeUser(kNobody, kNogroup, {kNogroup})) ::_exit(1);
        try {
            testing::saveFillingTheDiskHalfWay(path, saved);
        } catch (const FileError&) {
        }
    });
    ASSERT_GT(writer.pid(), 0);
    std::vector<std::string> copies;
    for (const std::string& name : dir.entries())
        if (name.find("~complete-") != std::string::npos) copies.push_back(name);
    ASSERT_EQ(copies.size(), 1u) << ::testing::PrintToString(dir.entries());
    const std::string copy = dir.file(copies[0]);
    EXPECT_TRUE(readFile(copy) == saved);
    // Its writer's, with an access list that gives the budget's group what it has on the
    // budget (its mask shows as the group's bits) and the writer's own group nothing.
    EXPECT_EQ(ownerOf(copy), (Owner{kNobody, kNogroup, 0660}));
    writeFile(dir.file("probe"), "");
    if (std::system(("setfacl -m u:1:r '" + dir.file("probe") + "' 2>/dev/null").c_str()) == 0) {
        EXPECT_EQ(accessListOf(copy), "user::rw-\ngroup::---\ngroup:1:rw-\nmask::rw-\nother::---\n\n");
    }
    std::filesystem::remove(dir.file("probe"));

    EXPECT_EQ(findInterruptedSave(path).copy, "");
    writeFileSafely(path, "saved by root meanwhile");
    EXPECT_TRUE(std::filesystem::exists(copy));

    writer.kill();
    EXPECT_EQ(findInterruptedSave(path).copy, copy);
    EXPECT_EQ(saveAs({"a member of its group", kDaemon, kDaemon, {kDaemon}}, path, "saved again"), "");
    EXPECT_EQ(readFile(path), "saved again");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"预算.lmo"});
}

// The complete copies beside `dir`'s budgets, by their full names.
std::vector<std::string> keptCopies(const TempFolder& dir) {
    std::vector<std::string> copies;
    for (const std::string& name : dir.entries())
        if (name.find("~complete-") != std::string::npos) copies.push_back(dir.file(name));
    return copies;
}

// A budget its owner (nobody) saves into, not being of its group (daemon): in a folder everyone
// may write, as the shared folder of the tests below.
std::string budgetSavedIntoByItsOwner(const TempFolder& dir, const std::string& bytes) {
    ::chmod(dir.path().c_str(), 0777);
    const std::string path = dir.file("预算.lmo");
    writeFile(path, bytes);
    EXPECT_EQ(::chown(path.c_str(), kNobody, kDaemon), 0);
    EXPECT_EQ(::chmod(path.c_str(), 0660), 0);
    return path;
}

// A save that writes into the budget and has not ended, another user's on this computer, is
// left to finish: an opening neither judges its copy nor makes the budget good with it (its
// budget holds only the first part of the copy), and a save of root's meanwhile does not
// remove it. That save renames a new budget over the name: the running save then writes into
// a file nobody sees, and says so when it ends, keeping its copy, of which the next opening
// tells that the budget was saved again since. Another save into the budget while it writes
// (daemon's) waits a moment for it, and is refused, told whose save writes, the budget as it
// was.
TEST(SafeFileTest, ASaveStillRunningOnThisComputerIsLeftToFinish) {
    if (!testing::canPlayOtherUsers()) GTEST_SKIP() << "only root can play the users who share a folder";
    TempFolder dir;
    const std::string path = budgetSavedIntoByItsOwner(dir, "the budget as it was");
    const std::string saved(3 << 20, 's');  // written in parts
    testing::StoppedSave running(kNobody, kNogroup, {kNogroup}, path, saved, InPlaceStep::PartWritten);
    ASSERT_TRUE(running.stopped());
    ASSERT_EQ(keptCopies(dir).size(), 1u) << ::testing::PrintToString(dir.entries());
    const std::string copy = keptCopies(dir)[0];
    ASSERT_EQ(std::filesystem::file_size(path), 1u << 20);

    EXPECT_EQ(findInterruptedSave(path).copy, "");
    const std::string writer = testing::markedWriter(path);
    EXPECT_NE(writer.find("（进程 " + std::to_string(running.pid()) + "）"), std::string::npos) << writer;
    EXPECT_EQ(saveAs({"a member of its group", kDaemon, kDaemon, {kDaemon}}, path, "saved by daemon"),
              "保存文件[" + path + "]时发生错误: 另一次保存正在写入这个文件：" + writer +
                  "。请稍后再试。\n原来的文件没有被改动。");
    EXPECT_EQ(std::filesystem::file_size(path), 1u << 20);
    writeFileSafely(path, "saved by root meanwhile");
    EXPECT_EQ(keptCopies(dir), std::vector<std::string>{copy});

    EXPECT_EQ(running.finish(), "保存文件[" + path +
                                    "]时发生错误: 另一次保存同时替换了这个文件，这次保存的内容没有写进去。\n"
                                    "要保存的完整文件保留在[" + copy + "]中，可以打开它另存为其他文件。");
    EXPECT_EQ(readFile(path), "saved by root meanwhile");
    EXPECT_TRUE(readFile(copy) == saved);
    const InterruptedSave found = findInterruptedSave(path);
    EXPECT_EQ(found.copy, copy);
    EXPECT_FALSE(found.fileWritten);
    EXPECT_TRUE(found.savedSince);
}

// A save of another computer, on a share: nothing here can see it end. Its copy is left alone
// while the budget's lock names its process among those who have the budget open (the lock
// names every copy of the program that may save it), and is an interrupted save's once the
// lock no longer does.
TEST(SafeFileTest, ASaveOfAnotherComputerIsLeftToFinishWhileTheLockNamesIt) {
    TempFolder dir;
    const std::string path = budgetSavedIntoByAnyone(dir, "the budget as it was");
    const std::string saved = "the budget as saved on another computer";
    std::string copy;
    ASSERT_TRUE(killedAt(path, saved, InPlaceStep::FileEmptied));
    ASSERT_EQ(keptCopies(dir).size(), 1u) << ::testing::PrintToString(dir.entries());
    // The same copy, as another computer's process (number 4242, started at tick 777) names it.
    const std::string mine = keptCopies(dir)[0];
    const std::string leaf = std::filesystem::path(mine).filename().string();
    const std::size_t host = leaf.find("~" + thisProcess().host + "-") + 1;
    const std::size_t random = leaf.find('-', leaf.find('.', host));
    copy = dir.file(leaf.substr(0, host) + "另一台电脑-4242.777" + leaf.substr(random));
    ASSERT_EQ(::rename(mine.c_str(), copy.c_str()), 0);
    ASSERT_EQ(std::filesystem::file_size(path), 0u);

    const auto lockNaming = [&](const std::string& holder) {
        writeFile(lockFileOf(path), "LUMO\nestimator\n" + holder + "\n2024-05-01 09:30\nstarted 777\n");
    };
    for (const std::string holder : {"另一台电脑\n4242", "另一台电脑\n4243", "第三台电脑\n4242"}) {
        SCOPED_TRACE(holder);
        lockNaming(holder);
        const bool named = holder == "另一台电脑\n4242";
        EXPECT_EQ(findInterruptedSave(path).copy, named ? "" : copy);
    }
    lockNaming("另一台电脑\n4242");
    writeFileSafely(dir.file("当前.lmo"), "saved here meanwhile");
    EXPECT_TRUE(std::filesystem::exists(copy));
    writeFile(path, "");
    std::filesystem::remove(lockFileOf(path));
    const InterruptedSave found = findInterruptedSave(path);
    ASSERT_EQ(found.copy, copy);
    EXPECT_TRUE(found.fileWritten);
    restoreInterruptedSave(path, found.copy);
    EXPECT_EQ(readFile(dir.file("当前.lmo")), saved);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"当前.lmo", "预算.lmo"}));
}

// Of several saves into the budget cut short (each emptied the budget and was killed), the
// copy of the one whose save came last makes the budget good, wherever the folder lists it;
// the copies of the others go with it, the budget being newer.
TEST(SafeFileTest, OfSeveralInterruptedSavesTheLatestMakesTheBudgetGood) {
    TempFolder dir;
    const std::string path = budgetSavedIntoByAnyone(dir, "the budget as it was");
    for (const char* bytes : {"first save", "second save", "third save"})
        ASSERT_TRUE(killedAt(path, bytes, InPlaceStep::FileEmptied));
    // In the order the folder lists them: the latest neither first nor last.
    std::vector<std::string> copies;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (entry.path().filename().string().find("~complete-") != std::string::npos) copies.push_back(entry.path());
    ASSERT_EQ(copies.size(), 3u);
    for (std::size_t i = 0; i < copies.size(); ++i) {
        const time_t when = 1700000000 + std::vector<time_t>{0, 200, 100}[i];
        const timespec times[2] = {{when, 0}, {when, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, copies[i].c_str(), times, 0), 0);
    }
    const std::string latest = readFile(copies[1]);

    const InterruptedSave found = findInterruptedSave(path);
    EXPECT_EQ(found.copy, copies[1]);
    EXPECT_TRUE(found.fileWritten);
    restoreInterruptedSave(path, found.copy);
    EXPECT_EQ(readFile(path), latest);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"当前.lmo", "预算.lmo"}));
}

// A save into the budget cut short while it wrote, then a later one cut short before it
// began to write (the budget still as the first left it, unlike the later copy): the later
// copy, the budget as last saved, makes the budget good, and the earlier one goes with it.
TEST(SafeFileTest, ALaterSaveCutShortBeforeItWroteMakesTheBudgetGood) {
    TempFolder dir;
    const std::string path = budgetSavedIntoByAnyone(dir, "the budget as it was");
    const std::string first(3 << 20, 'f'), second = "the budget as saved last";
    ASSERT_TRUE(killedAt(path, first, InPlaceStep::PartWritten));
    ASSERT_EQ(std::filesystem::file_size(path), 1u << 20);
    ASSERT_TRUE(killedAt(path, second, InPlaceStep::CopyKept));
    const std::vector<std::string> copies = keptCopies(dir);
    ASSERT_EQ(copies.size(), 2u) << ::testing::PrintToString(dir.entries());
    const std::string latest = readFile(copies[0]) == second ? copies[0] : copies[1];
    ASSERT_EQ(readFile(latest), second);

    const InterruptedSave found = findInterruptedSave(path);
    EXPECT_EQ(found.copy, latest);
    EXPECT_TRUE(found.fileWritten);
    restoreInterruptedSave(path, found.copy);
    EXPECT_TRUE(readFile(path) == second);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"当前.lmo", "预算.lmo"}));
}

// A budget moved or removed (by another user) while a save wrote into it: the save wrote into
// a file that no longer has the budget's name, and says so instead of that it saved; its
// complete copy stays.
TEST(SafeFileTest, ASaveIntoABudgetRemovedMeanwhileSaysSoAndKeepsItsCopy) {
    TempFolder dir;
    const std::string path = budgetSavedIntoByAnyone(dir, "the budget as it was");
    testing::StoppedSave save(::geteuid(), ::getegid(), {::getegid()}, path, "the budget as saved",
                              InPlaceStep::FileWritten);
    ASSERT_TRUE(save.stopped());
    ASSERT_EQ(keptCopies(dir).size(), 1u) << ::testing::PrintToString(dir.entries());
    const std::string copy = keptCopies(dir)[0];
    ASSERT_EQ(::unlink(path.c_str()), 0);

    EXPECT_EQ(save.finish(), "保存文件[" + path + "]时发生错误: 这个文件在保存的同时被移走或删除了。\n"
                             "要保存的完整文件保留在[" + copy + "]中，可以打开它另存为其他文件。");
    EXPECT_EQ(readFile(copy), "the budget as saved");
    EXPECT_FALSE(std::filesystem::exists(path));
}

// Between its kept name and its opening, the copy is swapped for another file (by anyone who
// may write the folder). The save is refused, and the budget keeps its bytes: that file is
// never written into it, neither by the save nor by the budget's next opening.
TEST(SafeFileTest, ACopySwappedBeforeItIsOpenedIsNeverWrittenIntoTheBudget) {
    if (!testing::canPlayOtherUsers()) GTEST_SKIP() << "only root can play the users who share a folder";
    TempFolder dir;
    const std::string path = budgetSavedIntoByItsOwner(dir, "the budget as it was");
    testing::StoppedSave save(kNobody, kNogroup, {kNogroup}, path, "the budget as saved", InPlaceStep::CopyKept);
    ASSERT_TRUE(save.stopped());
    ASSERT_EQ(keptCopies(dir).size(), 1u);
    const std::string copy = keptCopies(dir)[0];
    writeFile(dir.file("other"), "another file");
    ASSERT_EQ(::rename(dir.file("other").c_str(), copy.c_str()), 0);

    EXPECT_EQ(save.finish(), "保存文件[" + path + "]时发生错误: 保存时用的临时文件被换掉了\n原来的文件没有被改动。");
    EXPECT_EQ(readFile(path), "the budget as it was");
    EXPECT_EQ(findInterruptedSave(path).copy, "");
    EXPECT_EQ(readFile(path), "the budget as it was");
}

// Waits until the file system's clock has passed the last change of `path`, so that a file
// written afterwards is told from it by its time.
void untilTheClockPasses(const TempFolder& dir, const std::string& path) {
    struct stat changed {}, probe {};
    ASSERT_EQ(::stat(path.c_str(), &changed), 0);
    do {
        ::usleep(1000);
        writeFile(dir.file("clock"), "");
        ASSERT_EQ(::stat(dir.file("clock").c_str(), &probe), 0);
    } while (std::pair(probe.st_mtim.tv_sec, probe.st_mtim.tv_nsec) <=
             std::pair(changed.st_ctim.tv_sec, changed.st_ctim.tv_nsec));
    std::filesystem::remove(dir.file("clock"));
}

// A save into the budget whose new bytes begin with all of the old budget's. Killed after its
// copy took its kept name, it left the budget untouched, though the first part of the copy:
// the budget stays as it was, and the copy is one of a save that had not begun to write. Killed
// after it emptied the budget, the budget is made good with the copy.
TEST(SafeFileTest, AnUntouchedBudgetThatBeginsTheCopyIsNotTakenForOneWrittenInPart) {
    const std::string old = "the budget", saved = "the budget, with the towers added since";
    const struct {
        InPlaceStep step;
        bool written;  // the save had begun to write the budget
    } kills[] = {{InPlaceStep::CopyKept, false}, {InPlaceStep::FileEmptied, true}};
    for (const auto& k : kills) {
        SCOPED_TRACE(static_cast<int>(k.step));
        TempFolder dir;
        const std::string path = budgetSavedIntoByAnyone(dir, old);
        untilTheClockPasses(dir, path);
        ASSERT_TRUE(killedAt(path, saved, k.step));
        ASSERT_EQ(keptCopies(dir).size(), 1u) << ::testing::PrintToString(dir.entries());
        const InterruptedSave found = findInterruptedSave(path);
        EXPECT_EQ(found.copy, keptCopies(dir)[0]);
        EXPECT_EQ(found.fileWritten, k.written);
        EXPECT_FALSE(found.savedSince);
        if (found.fileWritten) {
            EXPECT_TRUE(restoreInterruptedSave(path, found.copy));
        }
        EXPECT_EQ(readFile(path), k.written ? saved : old);
    }
}

// A save into the budget (nobody's) cut short after it emptied the budget is found, and
// before it is made good another save into the budget (daemon's) writes it whole: where that
// save removed the copy, and where it could not (a folder where only a file's owner may remove
// it). Making good then writes nothing over that save, and says nothing of a copy that went;
// the budget is judged again as it stands.
TEST(SafeFileTest, AnInterruptedSaveIsNotMadeGoodOverASaveThatRanSinceItWasFound) {
    if (!testing::canPlayOtherUsers()) GTEST_SKIP() << "only root can play the users who share a folder";
    for (const bool copyStays : {false, true}) {
        SCOPED_TRACE(copyStays ? "the later save could not remove the copy" : "the later save removed the copy");
        TempFolder dir;
        const std::string path = budgetSavedIntoByItsOwner(dir, "the budget as it was");
        if (copyStays) ::chmod(dir.path().c_str(), 01777);
        ASSERT_TRUE(killedAt(path, "the save cut short", InPlaceStep::FileEmptied, {kNobody, kNogroup}));
        const InterruptedSave found = findInterruptedSave(path);
        ASSERT_TRUE(found.fileWritten);
        EXPECT_EQ(saveAs({"a member of its group", kDaemon, kDaemon, {kDaemon}}, path, "saved since"), "");

        std::string madeGood;
        try {
            madeGood = restoreInterruptedSave(path, found.copy) ? "written" : "nothing written";
        } catch (const FileError& e) {
            madeGood = e.what();
        }
        EXPECT_EQ(madeGood, "nothing written");
        EXPECT_EQ(readFile(path), "saved since");
        EXPECT_EQ(keptCopies(dir), copyStays ? std::vector<std::string>{found.copy} : std::vector<std::string>{});
        const InterruptedSave now = findInterruptedSave(path);
        EXPECT_EQ(now.copy, copyStays ? found.copy : "");
        EXPECT_FALSE(now.fileWritten);
        EXPECT_EQ(now.savedSince, copyStays);
    }
}

// The final sync of what a save wrote into the budget itself fails (a disk, or a share, that
// could not take it): the save fails and says so, and keeps its complete copy. So does the
// making good of a save cut short, which writes the same way.
TEST(SafeFileTest, AFailedSyncOfTheBudgetWrittenIntoFailsAndKeepsTheCopy) {
    TempFolder dir;
    const std::string path = budgetSavedIntoByAnyone(dir, "the budget as it was");
    ASSERT_TRUE(killedAt(path, "the save cut short", InPlaceStep::FileEmptied));
    const InterruptedSave found = findInterruptedSave(path);
    ASSERT_TRUE(found.fileWritten);

    setFileFlushForTesting([](int) { return EIO; });
    std::string restoring, saving;
    try {
        restoreInterruptedSave(path, found.copy);
    } catch (const FileError& e) {
        restoring = e.what();
    }
    const std::vector<std::string> copiesAfterRestoring = keptCopies(dir);
    try {
        writeFileSafely(path, "the budget as saved");
    } catch (const FileError& e) {
        saving = e.what();
    }
    setFileFlushForTesting(nullptr);

    EXPECT_EQ(restoring, "恢复文件[" + path + "]时发生错误: 磁盘读写错误");
    EXPECT_EQ(copiesAfterRestoring, std::vector<std::string>{found.copy});
    std::vector<std::string> copies = keptCopies(dir);
    std::erase(copies, found.copy);
    ASSERT_EQ(copies.size(), 1u) << ::testing::PrintToString(dir.entries());
    EXPECT_EQ(saving, "保存文件[" + path + "]时发生错误: 磁盘读写错误\n文件只写入了一部分。要保存的完整文件保留在[" +
                          copies[0] + "]中，再保存一次或者下次打开这个文件时会用到它。");
    EXPECT_EQ(readFile(copies[0]), "the budget as saved");
}

// Enough bytes that a writer asks for a flush on the way.
constexpr std::size_t kFlushTestBytes = 5 * 1024 * 1024;

// A share whose connection was lost gives errors that say nothing to an estimator in the
// system's English; each is named as the lost connection it is. The old file is kept, and
// the message says so.
TEST(SafeFileTest, ALostConnectionToTheFolderIsSaidSo) {
    TempFolder dir;
    const std::string target = dir.file("budget.lmo");
    writeFile(target, "the last good budget");
    static int failure = 0;
    for (const int error : {ECONNABORTED, ENOTCONN, ESTALE, EHOSTDOWN, ENETDOWN, ENETUNREACH}) {
        SCOPED_TRACE(std::strerror(error));
        failure = error;
        setFileFlushForTesting([](int) { return failure; });
        std::string message;
        try {
            SafeFileWriter file(target);
            file.write(std::string(kFlushTestBytes, 'n'));
            file.commit();
        } catch (const FileError& e) {
            message = e.what();
        }
        setFileFlushForTesting(nullptr);
        EXPECT_EQ(message, "保存文件[" + target +
                               "]时发生错误: 与文件所在的共享文件夹失去了连接。请检查网络，等连接恢复后再保存，"
                               "或者另存到本机的文件夹。\n原来的文件没有被改动。");
        EXPECT_EQ(describeReadError(error), "与文件所在的共享文件夹失去了连接。请检查网络，等连接恢复后再打开");
    }
    EXPECT_TRUE(readFile(target) == "the last good budget");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"budget.lmo"});
    // A read or write error of a local disk stays one.
    EXPECT_EQ(describeSaveError(EIO, dir.path().string()), "磁盘读写错误");
}

// A read or write error (EIO) of a folder on another computer is its lost connection: the
// mount table says which folders those are, by the mount that holds each: of two at one point
// (an automounter's, then the share it mounts), the later.
TEST(SafeFileTest, TheMountTableTellsTheFoldersOnAnotherComputer) {
    const std::string table =
        "21 1 252:1 / / rw,relatime shared:1 - ext4 /dev/vda1 rw\n"
        "40 21 0:35 / /mnt/share rw,nosuid,nodev,relatime shared:20 - fuse.sshfs estimator@server:/budgets rw,user_id=0\n"
        "41 21 0:36 / /mnt/nfs rw,relatime - nfs4 server:/export rw,vers=4.2\n"
        "42 21 0:37 / /mnt/my\\040share rw,relatime - cifs //server/budgets rw\n"
        "43 21 8:17 / /media/usb rw,relatime - fuseblk /dev/sdb1 rw\n"
        "44 40 0:38 / /mnt/share/local rw,relatime - ext4 /dev/vdb rw\n"
        // Two mounts at one point: the later one, mounted over the first, is in force.
        "45 21 0:39 / /mnt/auto rw,relatime shared:30 - autofs systemd-1 rw,fd=51\n"
        "46 45 0:40 / /mnt/auto rw,relatime shared:31 - nfs4 server:/budgets rw,vers=4.2\n"
        "47 21 0:41 / /mnt/over rw,relatime - nfs server:/old rw\n"
        "48 47 0:42 / /mnt/over rw,relatime - tmpfs tmpfs rw\n";
    const std::vector<std::pair<std::string, bool>> cases = {
        {"/mnt/share", true},          {"/mnt/share/预算/2024", true}, {"/mnt/nfs/a", true},
        {"/mnt/my share/b", true},     {"/mnt/shared", false},       {"/media/usb/预算", false},
        {"/mnt/share/local/x", false}, {"/home/estimator", false},    {"/mnt/share/../nfs", true},
        {"/mnt/auto/预算", true},      {"/mnt/over/预算", false},
    };
    for (const auto& [folder, network] : cases) EXPECT_EQ(isNetworkFolder(folder, table), network) << folder;
}

// A read or write error (EIO) of a folder that a share mounts is its lost connection, as a
// share gives it when its connection breaks under a read or write; of the local disk, a disk
// error.
TEST(SafeFileTest, AReadOrWriteErrorOfAShareIsItsLostConnection) {
    if (!testing::SshfsShare::available()) GTEST_SKIP() << testing::kNoSshfs;
    TempFolder dir;
    const std::string served = dir.file("served"), at = dir.file("share");
    testing::SshfsShare share(dir, served, at);
    if (!share.mounted()) GTEST_SKIP() << testing::kNoMount;
    EXPECT_EQ(describeSaveError(EIO, at + "/预算"),
              "与文件所在的共享文件夹失去了连接。请检查网络，等连接恢复后再保存，或者另存到本机的文件夹。");
    EXPECT_EQ(describeSaveError(EIO, served), "磁盘读写错误");
}

// A share unmounted under a save (as `fusermount -uz` or an automounter leaves it) leaves its
// mount point as an empty folder of the local disk, where the save's next step finds nothing.
// The save says that the connection to the share was lost, not that the folder is missing, and
// writes nothing under the mount point; the budget on the server stays as it was.
TEST(SafeFileTest, AShareUnmountedUnderASaveIsItsLostConnection) {
    if (!testing::SshfsShare::available()) GTEST_SKIP() << testing::kNoSshfs;
    TempFolder dir;
    const std::string served = dir.file("served"), at = dir.file("share"), path = at + "/预算.lmo";
    testing::SshfsShare share(dir, served, at);
    if (!share.mounted()) GTEST_SKIP() << testing::kNoMount;
    writeFile(served + "/预算.lmo", "old");
    std::string message;
    {
        SafeFileWriter writer(path);
        writer.write("new");
        ASSERT_EQ(testing::run({"fusermount3", "-uz", at}), 0);
        try {
            writer.commit();
            ADD_FAILURE() << "saved under the mount point";
        } catch (const FileError& e) {
            message = e.what();
        }
    }
    EXPECT_EQ(message, "保存文件[" + path + "]时发生错误: 与文件所在的共享文件夹失去了连接。请检查网络，"
                       "等连接恢复后再保存，或者另存到本机的文件夹。\n原来的文件没有被改动。");
    EXPECT_TRUE(TempFolder::entriesOf(at).empty());
    EXPECT_EQ(readFile(served + "/预算.lmo"), "old");
}

// On a share (sshfs, which keeps no access lists and tells a file's change by its write time),
// where the account the share is reached with (nobody) may write a budget another user owns
// but cannot give a new file that user: a save into the budget killed at its steps is judged
// as on a local disk. The budget not yet written stays, one written in part is made good, one
// written whole keeps no copy.
TEST(SafeFileTest, ASaveIntoABudgetOnAShareKilledAtItsStepsIsMadeGood) {
    if (!testing::canPlayOtherUsers()) GTEST_SKIP() << "only root can play the account the share is reached with";
    if (!testing::SshfsShare::available()) GTEST_SKIP() << testing::kNoSshfs;
    TempFolder dir;
    const std::string served = dir.file("served"), at = dir.file("share");
    std::filesystem::create_directory(served);
    std::filesystem::create_directory(at);
    ::chmod(dir.path().c_str(), 0755);
    ::chmod(served.c_str(), 0777);
    testing::SshfsShare share(dir, served, at, std::to_string(kNobody));
    if (!share.mounted()) GTEST_SKIP() << testing::kNoMount;
    const std::string path = at + "/预算.lmo", old(1500 * 1024, 'o'), saved(1200 * 1024, 's');
    const struct {
        InPlaceStep step;
        bool begun;  // the budget was written into
        bool whole;  // ... to its end
    } kills[] = {{InPlaceStep::CopyKept, false, false}, {InPlaceStep::PartWritten, true, false},
                 {InPlaceStep::FileSynced, true, true}};
    for (const auto& k : kills) {
        SCOPED_TRACE(static_cast<int>(k.step));
        writeFile(served + "/预算.lmo", old);
        ASSERT_EQ(::chown((served + "/预算.lmo").c_str(), kDaemon, kDaemon), 0);
        ASSERT_EQ(::chmod((served + "/预算.lmo").c_str(), 0666), 0);
        ASSERT_TRUE(killedAt(path, saved, k.step));
        const InterruptedSave found = findInterruptedSave(path);
        EXPECT_EQ(found.copy.empty(), k.whole);
        EXPECT_EQ(found.fileWritten, k.begun && !k.whole);
        EXPECT_FALSE(found.savedSince);
        if (found.fileWritten) restoreInterruptedSave(path, found.copy);
        EXPECT_TRUE(readFile(path) == (k.begun ? saved : old));
        EXPECT_EQ(ownerOf(served + "/预算.lmo"), (Owner{kDaemon, kDaemon, 0666}));
        for (const std::string& name : TempFolder::entriesOf(served))
            if (name != "预算.lmo") std::filesystem::remove(served + "/" + name);
    }
}

// Two computers save into one budget (root's, which neither may give a new file: each writes
// into it) through two mounts of its share, as daemon and as bin. bin's save while daemon's
// writes is refused and told whose save writes, the budget as daemon's save leaves it; bin's
// turn comes once daemon's save is done. Making good a save cut short, through bin's mount,
// waits for the turn too. A turn whose writer has gone stops no save, and the sweep of an
// opening removes it: a save killed on this computer, one of another computer that the
// budget's lock no longer names or that took the turn more than ten minutes ago, one that names
// nobody and was taken more than a minute ago.
TEST(SafeFileTest, TwoComputersWritingIntoOneBudgetTakeTurns) {
    if (!testing::canPlayOtherUsers()) GTEST_SKIP() << "only root can play the accounts the share is reached with";
    if (!testing::SshfsShare::available()) GTEST_SKIP() << testing::kNoSshfs;
    TempFolder dir;
    const std::string served = dir.file("served");
    std::filesystem::create_directory(served);
    ::chmod(dir.path().c_str(), 0755);
    ::chmod(served.c_str(), 0777);
    testing::SshfsShare daemonsMount(dir, served, dir.file("daemon"), std::to_string(kDaemon));
    testing::SshfsShare binsMount(dir, served, dir.file("bin"), "2");
    if (!daemonsMount.mounted() || !binsMount.mounted()) GTEST_SKIP() << testing::kNoMount;
    const std::string onServer = served + "/预算.lmo", theirs = dir.file("daemon/预算.lmo"), mine = dir.file("bin/预算.lmo");
    const std::string old = "the budget as it was", first(3 << 20, 't'), second(2 << 20, 'm');  // written in parts
    const auto budget = [&] {
        for (const std::string& name : TempFolder::entriesOf(served)) std::filesystem::remove(served + "/" + name);
        writeFile(onServer, old);
        ASSERT_EQ(::chmod(onServer.c_str(), 0666), 0);
    };
    const auto saveMine = [&](const std::string& bytes) {
        try {
            writeFileSafely(mine, bytes);
            return std::string();
        } catch (const FileError& e) {
            return std::string(e.what());
        }
    };
    const std::string refused = "保存文件[" + mine + "]时发生错误: ";
    const std::string unchanged = "。请稍后再试。\n原来的文件没有被改动。";

    budget();
    {
        testing::StoppedSave held(::geteuid(), ::getegid(), {::getegid()}, theirs, first, InPlaceStep::PartWritten);
        ASSERT_TRUE(held.stopped());
        const std::string writer = testing::markedWriter(theirs);
        EXPECT_NE(writer.find("（进程 " + std::to_string(held.pid()) + "）"), std::string::npos) << writer;
        EXPECT_EQ(saveMine(second), refused + "另一次保存正在写入这个文件：" + writer + unchanged);
        EXPECT_EQ(held.finish(), "");
        EXPECT_TRUE(readFile(onServer) == first);
        EXPECT_EQ(saveMine(second), "");
        EXPECT_TRUE(readFile(onServer) == second);
        EXPECT_EQ(TempFolder::entriesOf(served), std::vector<std::string>{"预算.lmo"});
    }
    {
        ASSERT_TRUE(killedAt(mine, "the save cut short", InPlaceStep::FileEmptied));
        const InterruptedSave found = findInterruptedSave(mine);
        ASSERT_TRUE(found.fileWritten);
        testing::StoppedSave held(::geteuid(), ::getegid(), {::getegid()}, theirs, first, InPlaceStep::CopySynced);
        ASSERT_TRUE(held.stopped());
        std::string said;
        try {
            restoreInterruptedSave(mine, found.copy);
        } catch (const FileError& e) {
            said = e.what();
        }
        EXPECT_EQ(said, "恢复文件[" + mine + "]时发生错误: 另一次保存正在写入这个文件：" + testing::markedWriter(theirs) +
                            "。请稍后再试。");
        EXPECT_EQ(readFile(onServer), "");
        EXPECT_EQ(held.finish(), "");
        EXPECT_TRUE(readFile(onServer) == first);
        EXPECT_EQ(TempFolder::entriesOf(served), std::vector<std::string>{"预算.lmo"});
    }

    const std::string mark = saveTurnMarkOf(onServer);
    const std::string elsewhere = "LUMO\nestimator\n另一台电脑\n4242\n2024-05-01 09:30\nstarted 777\n";
    const auto markTaken = [&](const std::string& lines, time_t secondsAgo) {
        writeFile(mark, lines);
        const timespec when{::time(nullptr) - secondsAgo, 0}, times[2] = {when, when};
        ASSERT_EQ(::utimensat(AT_FDCWD, mark.c_str(), times, 0), 0);
    };
    enum class Left { KilledSave, NamedByTheLock, NoLongerNamed, NamedTenMinutesAgo, NobodyNow, NobodyAMinuteAgo };
    const struct {
        const char* what;
        Left left;
        const char* stops;  // what bin's save is told; none: it saves
    } turns[] = {
        {"a save killed while it wrote", Left::KilledSave, nullptr},
        {"another computer's save that the lock names", Left::NamedByTheLock,
         "另一次保存正在写入这个文件：用户 estimator，计算机 另一台电脑（进程 4242），自 2024-05-01 09:30 起"},
        {"another computer's save that the lock no longer names", Left::NoLongerNamed, nullptr},
        {"another computer's save that took the turn eleven minutes ago", Left::NamedTenMinutesAgo, nullptr},
        {"a turn that names nobody, taken just now", Left::NobodyNow, "另一次保存正在写入这个文件"},
        {"a turn that names nobody, taken two minutes ago", Left::NobodyAMinuteAgo, nullptr},
    };
    const auto leave = [&](Left left) {
        budget();
        switch (left) {
        case Left::KilledSave:
            ASSERT_TRUE(killedAt(theirs, first, InPlaceStep::PartWritten));
            break;
        case Left::NamedByTheLock:
        case Left::NamedTenMinutesAgo:
            writeFile(lockFileOf(onServer), elsewhere);
            markTaken(elsewhere, left == Left::NamedByTheLock ? 0 : 11 * 60);
            break;
        case Left::NoLongerNamed: markTaken(elsewhere, 0); break;
        case Left::NobodyNow: markTaken("", 0); break;
        case Left::NobodyAMinuteAgo: markTaken("", 2 * 60); break;
        }
        ASSERT_TRUE(std::filesystem::exists(mark));
    };
    for (const auto& t : turns) {
        SCOPED_TRACE(t.what);
        // An opening's sweep (through bin's mount) removes a stale turn, and leaves one whose
        // writer may still run.
        leave(t.left);
        removeStaleTemporaries(mine);
        EXPECT_EQ(std::filesystem::exists(mark), t.stops != nullptr);

        leave(t.left);
        const std::string said = saveMine(second);
        if (t.stops) {
            EXPECT_EQ(said, refused + t.stops + unchanged);
            EXPECT_EQ(readFile(onServer), old);
        } else {
            EXPECT_EQ(said, "");
            EXPECT_TRUE(readFile(onServer) == second);
            EXPECT_FALSE(std::filesystem::exists(mark));
        }
    }
}

// The share drops while a save waits for its turn to write into the budget: the mark of the
// turn cannot be looked at, and the save says that the connection was lost, not that another
// save is writing.
TEST(SafeFileTest, ATurnOnAShareThatDroppedSaysTheConnectionWasLost) {
    if (!testing::SshfsShare::available()) GTEST_SKIP() << testing::kNoSshfs;
    TempFolder dir;
    const std::string served = dir.file("served"), at = dir.file("share");
    testing::SshfsShare share(dir, served, at);
    if (!share.mounted()) GTEST_SKIP() << testing::kNoMount;
    writeFile(served + "/预算.lmo", "the budget");
    ASSERT_TRUE(share.drop());
    const SaveTurn turn(at + "/预算.lmo", -1);
    EXPECT_FALSE(turn.taken());
    EXPECT_EQ(turn.refusal(), "与文件所在的共享文件夹失去了连接。请检查网络，等连接恢复后再保存，或者另存到本机的文件夹。");
}

// Where the system cannot tell whether the file is there (a share out of reach, a folder that
// may not be looked into), the save fails and says that whatever is there was not changed.
TEST(SafeFileTest, WhatCannotBeLookedAtIsSaidToBeUnchanged) {
    TempFolder dir;
    const std::string target = dir.file("budget.lmo");
    writeFile(target, "old");
    ::chmod(dir.path().c_str(), 0600);
    std::string message;
    const bool ran = testing::runWithFileReadOnly(dir.path().string(), [&] {
        try {
            writeFileSafely(target, "new");
        } catch (const FileError& e) {
            message = e.what();
        }
    });
    ::chmod(dir.path().c_str(), 0755);
    if (!ran) GTEST_SKIP() << "this machine cannot make a folder closed for the test";
    EXPECT_EQ(message, "保存文件[" + target + "]时发生错误: 没有写入权限\n原来的文件没有被改动。");
    EXPECT_EQ(readFile(target), "old");
}

TEST(PickedFileTest, OnlyARegularFileWithinTheBoundIsRead) {
    TempFolder dir;
    const std::string small = dir.file("表.zcb");
    writeFile(small, "12345");
    EXPECT_EQ(readPickedFile(small, 5), "12345");
    try {
        readPickedFile(small, 4);
        ADD_FAILURE() << "a file over the bound was read";
    } catch (const PickedFileRefused& e) {
        EXPECT_TRUE(e.tooLarge());
        EXPECT_STREQ(e.what(), "文件太大");
    }
    try {
        readPickedFile(dir.path().string(), 1 << 20);
        ADD_FAILURE() << "a folder was read";
    } catch (const PickedFileRefused& e) {
        EXPECT_FALSE(e.tooLarge());
        EXPECT_STREQ(e.what(), "不是普通文件");
    }
    EXPECT_THROW(readPickedFile(dir.file("没有.zcb"), 1 << 20), FileError);
}

}  // namespace
}  // namespace lumo
