/*
 * Drives the auto-saver with hand-fed ticks and direct saves in a temporary folder, and checks
 * what lands on disk and what the user is told. Most tests share a fixture whose saver pulls its
 * bytes and its budget's origin through callbacks, so a test steers the next save by replacing a
 * fixture member. Failures are provoked either by throwing from the writing callback or by a file
 * size limit, and are read back from a prompter that records messages. The tick count lives in the
 * saver and carries over from one run of ticks to the next, so the order of the steps within a
 * test matters.
 */
#include <cerrno>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "model/AutoSaver.h"
#include "model/SafeFile.h"
#include "model/SystemErrors.h"
#include "model/ScriptedPrompter.h"
#include "model/tests/FileSizeLimit.h"
#include "model/tests/TempFolder.h"

namespace lumo {
namespace {

using testing::readFile;
using testing::TempFolder;

// Member order matters: the saver's initializer uses the folder, and on destruction the saver goes
// before the folder, so it can still delete its copy there. The callbacks capture this, so a
// fixture must stay where it was built.
struct Fixture {
    TempFolder dir;
    int writes = 0;
    // Looked up anew at each save, so a test may replace it between saves. The default numbers its
    // text from 1, which shows which save wrote a copy.
    std::function<std::string()> produce = [this] { return "copy " + std::to_string(++writes); };
    AutoSaver saver{[this](SafeFileWriter& copy) { copy.write(produce()); }, dir.file("AuSave")};
    ScriptedPrompter prompter;
    CopyOrigin origin{"线路工程", "/预算/线路.lmo"};
    Fixture() {
        saver.setPrompter(&prompter);
        saver.setDescriber([this] { return origin; });
    }
    std::vector<std::string> copies() const { return TempFolder::entriesOf(dir.path() / "AuSave"); }

    // Ticks n times; returns the ticks (1-based) that wrote the copy.
    std::vector<int> run(int n, bool modified, int offset = 0) {
        std::vector<int> saved;
        for (int i = 1; i <= n; ++i)
            if (saver.tick(modified)) saved.push_back(offset + i);
        return saved;
    }
};

// An unmodified budget uses up its due save instead of postponing it: after 180 idle ticks the
// first save comes at tick 60, not at tick 1. In the last step 30 idle and 30 modified ticks add
// up to one interval.
TEST(AutoSaverTest, SavesOncePerSixtyTicksAndOnlyWhenModified) {
    Fixture f;
    EXPECT_EQ(f.run(180, false), std::vector<int>{});
    EXPECT_EQ(f.saver.currentPath(), "");  // nothing drawn, nothing to delete
    EXPECT_EQ(f.run(180, true), (std::vector<int>{60, 120, 180}));
    EXPECT_EQ(f.writes, 3);
    // Counting goes on while the document is unmodified.
    EXPECT_EQ(f.run(30, false), std::vector<int>{});
    EXPECT_EQ(f.run(30, true), std::vector<int>{30});
    EXPECT_EQ(f.saver.ticks(), 0);
}

TEST(AutoSaverTest, CopyIsPrivateKeepsItsNameAndGoesWithTheDocument) {
    std::string path;
    {
        // The inner scope ends the fixture, and with it the saver, while the path outlives both
        // for the checks that the files are gone.
        Fixture f;
        f.run(60, true);
        path = f.saver.currentPath();
        std::filesystem::path p(path);
        EXPECT_EQ(p.parent_path(), f.dir.path() / "AuSave");
        EXPECT_EQ(p.filename().string().substr(0, 3), "~xl");
        EXPECT_EQ(p.extension(), ".tmp");
        EXPECT_EQ(readFile(path), "copy 1");
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        // The mask drops the file type bits; what is left must be read and write for the owner
        // alone.
        EXPECT_EQ(st.st_mode & 0777, 0600u);

        f.run(60, true);
        EXPECT_EQ(f.saver.currentPath(), path);
        EXPECT_EQ(readFile(path), "copy 2");
        EXPECT_EQ(f.dir.entries(), std::vector<std::string>{"AuSave"});
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(copyInfoPath(path)));
}

// What the copy's information file names: this process and the budget, from before the
// copy's first bytes, and anew when the budget takes a name, also when it is not modified.
TEST(AutoSaverTest, TheCopyNamesItsProcessAndItsBudget) {
    Fixture f;
    auto named = [&] {
        ProcessOwner keeper;
        CopyOrigin origin;
        EXPECT_TRUE(parseCopyInfo(readFile(copyInfoPath(f.saver.currentPath())), keeper, origin));
        EXPECT_TRUE(isThisProcess(keeper));
        EXPECT_EQ(keeper.pid, ::getpid());
        return origin;
    };
    // Stays empty if the callback never runs, and an empty optional equals no origin, so the
    // comparison below also proves that it ran.
    std::optional<CopyOrigin> beforeTheFirstBytes;
    f.produce = [&] {
        // Runs in the middle of the save, so the path and the information file must both be in
        // place before the callback supplies its bytes.
        beforeTheFirstBytes = named();
        return std::string("copy");
    };
    ASSERT_TRUE(f.saver.save());
    EXPECT_EQ(beforeTheFirstBytes, f.origin);
    // Saved under a new name, with nothing changed since: the next tick says so.
    f.origin = {"线路工程 二期", "/预算/二期.lmo"};
    // False because no copy is written; only the information file is brought up to date.
    EXPECT_FALSE(f.saver.tick(false));
    EXPECT_EQ(named(), f.origin);
    const std::string copy = std::filesystem::path(f.saver.currentPath()).filename().string();
    EXPECT_EQ(f.copies(), (std::vector<std::string>{copy, copy + ".info"}));
}

TEST(AutoSaverTest, AFileInTheWayOfTheFolderSendsTheCopyToTheProgramFolder) {
    TempFolder dir;
    testing::writeFile(dir.file("AuSave"), "not a folder");
    AutoSaver saver([](SafeFileWriter& copy) { copy.write("copy"); }, dir.file("AuSave"));
    ASSERT_TRUE(saver.save());
    EXPECT_EQ(std::filesystem::path(saver.currentPath()).parent_path(), dir.path());
    EXPECT_EQ(readFile(dir.file("AuSave")), "not a folder");
}

TEST(AutoSaverTest, APersistentFailureIsReportedOnce) {
    Fixture f;
    bool fail = true;
    f.produce = [&]() -> std::string {
        if (fail) throw std::runtime_error("磁盘空间不足");
        return "copy";
    };
    // Three intervals mean three failed attempts but one message. A failed attempt also restarts
    // the count, which is why the save after the recovery comes at tick 60 and not at once.
    f.run(180, true);
    ASSERT_EQ(f.prompter.shown.size(), 1u);
    EXPECT_TRUE(f.prompter.shown[0].warning);
    EXPECT_EQ(f.prompter.shown[0].text, "预算文档自动存盘时发生异常!\n磁盘空间不足\n正在编辑的预算没有受影响，请及时保存。");
    fail = false;
    EXPECT_EQ(f.run(60, true), std::vector<int>{60});
    fail = true;
    f.run(60, true);
    ASSERT_EQ(f.prompter.shown.size(), 2u);  // a new failure after a success is reported again
    EXPECT_EQ(f.prompter.shown[1].text, "预算文档自动存盘时发生异常!\n磁盘空间不足\n"
                                        "上一次自动存盘的副本保留不变，正在编辑的预算没有受影响，请及时保存。");
}

TEST(AutoSaverTest, AWriteThatFailsOnTheDiskLeavesNoEmptyCopyAndIsAWarningThatSaysWhy) {
    Fixture f;
    const std::string big(64 * 1024, 'x');
    f.produce = [&] { return big; };
    {
        // The 65536 bytes exceed the limit of 16384, so the write breaks off partway. The limit is
        // confined to this block so that the later save has room.
        testing::FileSizeLimit full(16 * 1024);
        ASSERT_TRUE(full.set());
        EXPECT_FALSE(f.saver.save());
    }
    EXPECT_EQ(f.copies(), std::vector<std::string>{});
    EXPECT_EQ(f.saver.currentPath(), "");
    ASSERT_EQ(f.prompter.shown.size(), 1u);
    const std::string& text = f.prompter.shown[0].text;
    EXPECT_TRUE(f.prompter.shown[0].warning);
    const std::string lead = "预算文档自动存盘时发生异常!\n保存文件[" + (f.dir.path() / "AuSave" / "~xl").string();
    EXPECT_EQ(text.substr(0, lead.size()), lead) << text;
    const std::string tail = "]时发生错误: " + describeSystemError(EFBIG) + "\n正在编辑的预算没有受影响，请及时保存。";
    // Guards the subtraction below, which would wrap around on a shorter text. Only the two ends
    // of the message are compared, since the drawn part of the file name lies between them.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail) << text;

    // With room again the copy is written; a failure then keeps it as it was.
    ASSERT_TRUE(f.saver.save());
    const std::string copy = f.saver.currentPath();
    {
        testing::FileSizeLimit full(16 * 1024);
        ASSERT_TRUE(full.set());
        f.produce = [&] { return big + big; };
        // Changes what the information file would say as well, so the failing save does not merely
        // repeat the earlier one.
        f.origin.projectName = "改名";
        EXPECT_FALSE(f.saver.save());
    }
    EXPECT_EQ(f.saver.currentPath(), copy);
    EXPECT_EQ(readFile(copy), big);
    ASSERT_EQ(f.prompter.shown.size(), 2u);
    EXPECT_NE(f.prompter.shown[1].text.find("上一次自动存盘的副本保留不变"), std::string::npos);
    const std::string leaf = std::filesystem::path(copy).filename().string();
    EXPECT_EQ(f.copies(), (std::vector<std::string>{leaf, leaf + ".info"}));
}

TEST(AutoSaverTest, WaitsForAModalStepOfTheDocument) {
    Fixture f;
    {
        AutoSaver::ModalStep dialog(f.saver);
        // Well past the 60 ticks at which a save is due, yet it stays pending. A direct save is
        // refused as well.
        EXPECT_EQ(f.run(100, true), std::vector<int>{});
        EXPECT_FALSE(f.saver.save());
    }
    EXPECT_EQ(f.run(1, true), std::vector<int>{1});  // the save that was due runs at the next tick
    EXPECT_EQ(f.writes, 1);
    // The count restarts at the delayed save. Had it run on from the 101 ticks so far, the next
    // save would come after 19 more.
    EXPECT_EQ(f.run(60, true), std::vector<int>{60});
}

// Ticks keep coming while the failure message is on screen and while the copy is written.
struct TickingPrompter : ScriptedPrompter {
    AutoSaver* saver = nullptr;
    void message(std::string_view text, std::string_view title) override {
        ScriptedPrompter::message(text, title);
        // Two full intervals, enough to start another save if the saver accepted ticks while
        // reporting. That save would fail too and bring up a further message from inside this one.
        for (int i = 0; i < 120; ++i) saver->tick(true);
    }
};

TEST(AutoSaverTest, NeverRunsInsideAnotherAutoSave) {
    TempFolder dir;
    int writes = 0;
    // Set only after the saver is constructed, so nothing may save before then.
    AutoSaver* self = nullptr;
    AutoSaver saver(
        [&](SafeFileWriter&) {
            ++writes;
            for (int i = 0; i < 120; ++i) self->tick(true);
            EXPECT_FALSE(self->save());
            // Failing on purpose leads on to the message, so one save tests re-entry both while
            // writing and while reporting.
            throw std::runtime_error("写入失败");
        },
        dir.file("AuSave"));
    self = &saver;
    TickingPrompter prompter;
    prompter.saver = &saver;
    saver.setPrompter(&prompter);
    EXPECT_FALSE(saver.save());
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(prompter.shown.size(), 1u);
}

}  // namespace
}  // namespace lumo
