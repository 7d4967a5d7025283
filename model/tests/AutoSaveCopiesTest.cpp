#include <filesystem>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "model/AutoSaveCopies.h"
#include "model/AutoSaver.h"
#include "model/SafeFile.h"
#include "model/tests/FileSizeLimit.h"
#include "model/tests/OtherProcess.h"
#include "model/tests/OtherUser.h"
#include "model/tests/TempFolder.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;
using testing::OtherProcess;
using testing::readFile;
using testing::TempFolder;
using testing::writeFile;

// Another copy of the program with one budget open: it auto-saves the budget `bytes` (or,
// with none, only draws the copy's name, as it does before its first write) and runs on.
struct OtherProgram {
    OtherProgram(const std::string& folder, const CopyOrigin& origin, const std::string& bytes)
        : process([&] {
              // Kept for the life of the child: a crash cleans nothing up.
              auto* saver = new AutoSaver([bytes](SafeFileWriter& copy) { copy.write(bytes); }, folder);
              saver->setDescriber([origin] { return origin; });
              if (bytes.empty() ? saver->path().empty() : !saver->save()) throw std::runtime_error("no copy");
              writeFile(folder + "/written-by-" + std::to_string(::getpid()), saver->currentPath());
          }) {}
    // The copy it writes.
    std::string copy(const std::string& folder) const {
        return readFile(folder + "/written-by-" + std::to_string(process.pid()));
    }
    OtherProcess process;
};

TEST(AutoSaveCopiesTest, ListsWhatProgramsThatEndedLeftAndNothingOfOnesThatRun) {
    TempFolder dir;
    const std::string folder = autoSaveFolder(dir.file("AuSave"));
    const CopyOrigin killed{"乙线路工程", "/预算/乙.lmo"};
    OtherProgram first(folder, killed, "budget of the killed program");
    OtherProgram running(folder, {"丙线路工程", "/预算/丙.lmo"}, "budget of a running program");
    OtherProgram killedBeforeWriting(folder, {"丁线路工程", ""}, "");
    ASSERT_GT(first.process.pid(), 0);
    ASSERT_GT(running.process.pid(), 0);
    ASSERT_GT(killedBeforeWriting.process.pid(), 0);
    const std::string left = first.copy(folder);
    const std::string empty = killedBeforeWriting.copy(folder);
    EXPECT_EQ(fs::file_size(empty), 0u);
    first.process.kill();
    killedBeforeWriting.process.kill();

    // This program's own copy, one that names another computer's process, and one that says
    // nothing of whose it is: all stay as they are.
    AutoSaver own([](SafeFileWriter& copy) { copy.write("own budget"); }, folder);
    ASSERT_TRUE(own.save());
    const std::string elsewhere = folder + "/~xlAbC123.tmp";
    writeFile(elsewhere, "budget on another computer");
    ProcessOwner other = thisProcess();
    other.host = "另一台计算机";
    other.pid = first.process.pid();
    writeFile(copyInfoPath(elsewhere), copyInfoText(other, {"戊", ""}));
    const std::string unnamed = folder + "/~xlXyZ789.tmp";
    writeFile(unnamed, "budget of an older program");
    // One whose information file is a link: it is read from nowhere but the copy's folder.
    const std::string linked = folder + "/~xlLnK456.tmp";
    writeFile(linked, "budget whose information is a link");
    ProcessOwner ended = thisProcess();
    ended.pid = first.process.pid();
    writeFile(dir.file("information elsewhere"), copyInfoText(ended, {"己", ""}));
    fs::create_symlink(dir.file("information elsewhere"), copyInfoPath(linked));

    const std::vector<LeftCopy> copies = copiesLeftBehind(folder);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].path, left);
    EXPECT_EQ(copies[0].origin, killed);
    EXPECT_EQ(copies[0].keeper.pid, first.process.pid());
    EXPECT_EQ(copies[0].size, std::string("budget of the killed program").size());
    EXPECT_EQ(readFile(left), "budget of the killed program");

    // The empty copy held nothing and went; the others stay.
    EXPECT_FALSE(fs::exists(empty));
    EXPECT_FALSE(fs::exists(copyInfoPath(empty)));
    for (const std::string& kept : {running.copy(folder), own.currentPath(), elsewhere, unnamed, linked})
        EXPECT_TRUE(fs::exists(kept)) << kept;

    // Once the running program ends without closing, its copy is listed too, latest first.
    running.process.kill();
    std::vector<std::string> listed;
    for (const LeftCopy& c : copiesLeftBehind(folder)) listed.push_back(c.path);
    EXPECT_EQ(listed.size(), 2u);
    EXPECT_NE(std::find(listed.begin(), listed.end(), running.copy(folder)), listed.end());
}

// A folder of copies may hold another user's: the program run with that user's home, or a
// folder copied over. Only copies of this user's own are offered (the copy and its information
// file this user's, naming this user's process); another user's are neither listed, nor
// removed when empty, nor deleted or taken over.
TEST(AutoSaveCopiesTest, OnlyThisUsersOwnCopiesAreOffered) {
    if (!testing::canPlayOtherUsers()) GTEST_SKIP() << "gives files to another user (nobody), which needs root";
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody) GTEST_SKIP() << "no user nobody";
    const uid_t other = nobody->pw_uid;
    TempFolder dir;
    const std::string folder = autoSaveFolder(dir.file("AuSave"));
    // A process of this computer that has ended: the copies below name it.
    OtherProgram killed(folder, {"甲线路工程", "/预算/甲.lmo"}, "this user's budget");
    ASSERT_GT(killed.process.pid(), 0);
    const std::string own = killed.copy(folder);
    killed.process.kill();
    ProcessOwner ended = thisProcess();
    ended.pid = killed.process.pid();
    ended.started = 0;
    ProcessOwner endedOfNobody = ended;
    endedOfNobody.user = nobody->pw_name;

    struct Case {
        const char* name;
        const char* bytes;
        bool copyTheirs;           // the copy belongs to nobody
        bool infoTheirs;           // its information file belongs to nobody
        const ProcessOwner* keeper;
    } cases[] = {
        {"~xlNobdy1.tmp", "nobody's budget", true, true, &endedOfNobody},
        {"~xlNobdy2.tmp", "", true, true, &endedOfNobody},  // empty: not this user's to remove
        {"~xlNobdy3.tmp", "names nobody", false, false, &endedOfNobody},
        {"~xlNobdy4.tmp", "copy of nobody", true, false, &ended},
        {"~xlNobdy5.tmp", "information of nobody", false, true, &ended},
    };
    for (const Case& c : cases) {
        const std::string copy = folder + "/" + c.name;
        writeFile(copy, c.bytes);
        writeFile(copyInfoPath(copy), copyInfoText(*c.keeper, {"乙线路工程", "/预算/乙.lmo"}));
        if (c.copyTheirs) {
            ASSERT_EQ(::chown(copy.c_str(), other, static_cast<gid_t>(-1)), 0);
        }
        if (c.infoTheirs) {
            ASSERT_EQ(::chown(copyInfoPath(copy).c_str(), other, static_cast<gid_t>(-1)), 0);
        }
    }

    const std::vector<LeftCopy> copies = copiesLeftBehind(folder);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].path, own);
    std::string error;
    for (const Case& c : cases) {
        const std::string copy = folder + "/" + c.name;
        ASSERT_TRUE(fs::exists(copy)) << c.name;
        EXPECT_EQ(readFile(copy), c.bytes) << c.name;
        // Named by hand as if it had been listed: still not this user's to delete or open.
        LeftCopy theirs{copy, {"乙线路工程", "/预算/乙.lmo"}, *c.keeper, 1, 0};
        EXPECT_FALSE(isStillLeftBehind(theirs)) << c.name;
        EXPECT_FALSE(deleteLeftCopy(theirs, error)) << c.name;
        AutoSaver saver([](SafeFileWriter&) {}, folder);
        EXPECT_FALSE(saver.adopt(theirs)) << c.name;
        EXPECT_TRUE(fs::exists(copy)) << c.name;
        EXPECT_TRUE(fs::exists(copyInfoPath(copy))) << c.name;
    }
}

TEST(AutoSaveCopiesTest, ACopyLeftBehindIsDeletedOrTakenOverOnce) {
    TempFolder dir;
    const std::string folder = autoSaveFolder(dir.file("AuSave"));
    OtherProgram a(folder, {"甲", "/预算/甲.lmo"}, "budget A");
    OtherProgram b(folder, {"乙", ""}, "budget B");
    ASSERT_GT(a.process.pid(), 0);
    ASSERT_GT(b.process.pid(), 0);
    a.process.kill();
    b.process.kill();
    std::vector<LeftCopy> copies = copiesLeftBehind(folder);
    ASSERT_EQ(copies.size(), 2u);
    const LeftCopy& toDelete = copies[0].path == a.copy(folder) ? copies[0] : copies[1];
    const LeftCopy& toOpen = copies[0].path == a.copy(folder) ? copies[1] : copies[0];

    std::string error;
    ASSERT_TRUE(deleteLeftCopy(toDelete, error)) << error;
    EXPECT_FALSE(fs::exists(toDelete.path));
    EXPECT_FALSE(fs::exists(copyInfoPath(toDelete.path)));
    EXPECT_FALSE(deleteLeftCopy(toDelete, error));
    EXPECT_EQ(error, "自动存盘副本[" + toDelete.path + "]已不在，或者已被另一个LUMO打开，没有删除。");

    // Taken over by a budget of this program: it is this program's copy now, neither listed
    // nor deleted by anyone else, rewritten by its auto-save and deleted with it.
    {
        AutoSaver saver([](SafeFileWriter& copy) { copy.write("budget B, edited"); }, folder);
        saver.setDescriber([] { return CopyOrigin{"乙", ""}; });
        ASSERT_TRUE(saver.adopt(toOpen));
        EXPECT_EQ(saver.currentPath(), toOpen.path);
        EXPECT_FALSE(isStillLeftBehind(toOpen));
        EXPECT_EQ(copiesLeftBehind(folder).size(), 0u);
        EXPECT_FALSE(deleteLeftCopy(toOpen, error));
        AutoSaver another([](SafeFileWriter&) {}, folder);
        EXPECT_FALSE(another.adopt(toOpen));
        // It holds the budget: an auto-save that fails (a full disk) leaves it as it was.
        {
            testing::FileSizeLimit full(4);
            ASSERT_TRUE(full.set());
            EXPECT_FALSE(saver.save());
        }
        EXPECT_EQ(readFile(toOpen.path), "budget B");
        ASSERT_TRUE(saver.save());
        EXPECT_EQ(readFile(toOpen.path), "budget B, edited");
    }
    EXPECT_FALSE(fs::exists(toOpen.path));
    EXPECT_FALSE(fs::exists(copyInfoPath(toOpen.path)));
}

TEST(AutoSaveCopiesTest, TheInformationFileReadsBackAsItWasWritten) {
    ProcessOwner keeper{"estimator", "办公室", 4242, 987654321};
    struct Case {
        CopyOrigin origin;
        CopyOrigin shown;  // as it reads back: on one line, ready to be shown
    } cases[] = {
        {{"110kV 示例线路工程", "/home/造价/示例.lmo"}, {"110kV 示例线路工程", "/home/造价/示例.lmo"}},
        {{"", ""}, {"", ""}},
        {{"两行\n名称", "/a\nb.lmo"}, {"两行\\x0a名称", "/a\\x0ab.lmo"}},
        {{"工程", std::string("/gbk/\xc4\xe3\xba\xc3.lmo")}, {"工程", "/gbk/你好.lmo"}},  // a name in GBK bytes, readable
    };
    for (const Case& c : cases) {
        ProcessOwner readKeeper;
        CopyOrigin readOrigin;
        ASSERT_TRUE(parseCopyInfo(copyInfoText(keeper, c.origin), readKeeper, readOrigin)) << c.origin.projectName;
        EXPECT_EQ(readOrigin.projectName, c.shown.projectName);
        EXPECT_EQ(readOrigin.budgetFile, c.shown.budgetFile);
        EXPECT_EQ(readKeeper.user, keeper.user);
        EXPECT_EQ(readKeeper.host, keeper.host);
        EXPECT_EQ(readKeeper.pid, keeper.pid);
        EXPECT_EQ(readKeeper.started, keeper.started);
    }
    ProcessOwner k;
    CopyOrigin o;
    for (const char* notOne : {"", "LUMO\nuser\nhost\n12\n", "LUMO自动存盘副本\nuser\nhost\n0\n",
                               "LUMO自动存盘副本\nuser\nhost\n12\nstarted x\n", "LUMO自动存盘副本\nuser\n"})
        EXPECT_FALSE(parseCopyInfo(notOne, k, o)) << notOne;
}

TEST(AutoSaveCopiesTest, CopyNames) {
    for (const char* copy : {"~xlAbC123.tmp", "~xl000000.tmp", "~xlzzzzzz.tmp"}) EXPECT_TRUE(isAutoSaveCopyName(copy)) << copy;
    for (const char* other : {"~xlAbC123.tmp.info", "~xlAbC12.tmp", "~xlAbC1234.tmp", "~xlAbC123.lmo", "xlAbC123.tmp",
                              "~xlAb.123.tmp", "~xlAbC123.tmp~host-12-abcdefgh", "示例.lmo"})
        EXPECT_FALSE(isAutoSaveCopyName(other)) << other;
}

}  // namespace
}  // namespace lumo
