// Budgets on a share (sshfs mounts, SshfsShare.h): what 保存 asks and writes when another
// computer saved meanwhile, when the share is not connected or mounted again, and when two
// computers save into one budget.
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "model/Archive.h"
#include "model/DocumentLock.h"
#include "model/MountTable.h"
#include "model/SafeFile.h"
#include "model/ScriptedPrompter.h"
#include "model/VordDoc.h"
#include "model/tests/OtherUser.h"
#include "model/tests/SampleBudget.h"
#include "model/tests/SshfsShare.h"
#include "model/tests/StoppedSave.h"
#include "model/tests/TempFolder.h"
#include "model/tests/VordDocFixture.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;
using namespace vorddoc_tests;
using testing::readFile;

// Two users have a budget open through two mounts of one share; the second saves 2 seconds
// after the first. sshfs still tells the second the size and time it heard before (for some
// 20 seconds), yet its 保存 asks first. A change that keeps the file's size and time is seen by
// its bytes. Asked, the person cancels: the other user's save stays.
TEST_F(VordDocShareTest, ASaveThroughAnotherMountIsSeenBeforeTheNextSave) {
    const auto mine = mount("mine"), theirs = mount("theirs");
    if (!mine->mounted() || !theirs->mounted()) GTEST_SKIP() << testing::kNoMount;
    enum class Change { SavedThroughTheOtherMount, WrittenKeepingSizeAndTime };
    int n = 0;
    for (const Change change : {Change::SavedThroughTheOtherMount, Change::WrittenKeepingSizeAndTime}) {
        SCOPED_TRACE(n);
        const std::string name = "预算" + std::to_string(++n) + ".lmo";
        const std::string onServer = savedBudget("served/" + name);
        auto doc = newDoc();
        ASSERT_TRUE(doc->OnOpenDocument(files.file("mine/" + name)));
        if (change == Change::SavedThroughTheOtherMount) {
            auto other = newDoc();
            ASSERT_TRUE(other->OnOpenDocument(files.file("theirs/" + name)));
            other->m_docInfo.gcmc = "另一个用户的修改";
            other->SetModifiedFlag();
            ASSERT_TRUE(other->DoFileSave());
            ::sleep(2);
        } else {
            struct stat before {};
            ASSERT_EQ(::stat(onServer.c_str(), &before), 0);
            std::string bytes = readFile(onServer);
            bytes[bytes.size() / 2] ^= 1;
            std::fstream(onServer, std::ios::binary | std::ios::in | std::ios::out) << bytes;
            const timespec times[2] = {before.st_atim, before.st_mtim};
            ASSERT_EQ(::utimensat(AT_FDCWD, onServer.c_str(), times, 0), 0);
        }
        const std::string theirBytes = readFile(onServer);
        doc->m_docInfo.gcmc = "这里的修改";
        doc->SetModifiedFlag();
        prompter.asked.clear();
        prompter.changedFileChoices = {ChangedFileChoice::Cancel};
        EXPECT_FALSE(doc->DoFileSave());
        ASSERT_EQ(saveQuestions().size(), 1u);
        EXPECT_EQ(saveQuestions()[0].rfind("changedFile:文件已被改动:文件[" + files.file("mine/" + name) + "]", 0), 0u)
            << saveQuestions()[0];
        EXPECT_TRUE(readFile(onServer) == theirBytes);
    }
}

// A share that is no longer mounted leaves its mount point as a folder of the local disk. 保存
// says that the share is not connected and offers 另存为 and 取消: nothing is ever written under
// the mount point, where the share, mounted again, would hide it. So also for a user who may
// not write that folder, who hears the same.
TEST_F(VordDocShareTest, ASaveToAShareThatIsNotMountedOffersSaveAsAlone) {
    auto share = mount("share");
    if (!share->mounted()) GTEST_SKIP() << testing::kNoMount;
    const std::string onServer = savedBudget("served/预算.lmo"), path = files.file("share/预算.lmo");
    const std::string old = readFile(onServer);
    auto doc = newDoc();
    ASSERT_TRUE(doc->OnOpenDocument(path));
    doc->m_docInfo.gcmc = "这里的修改";
    doc->SetModifiedFlag();
    share.reset();
    const std::string question = "saveAsInstead:共享文件夹没有连接:文件[" + path +
                                 "]所在的共享文件夹没有连接（网络断开，或者共享文件夹已经卸载），现在不能保存到那里。\n\n"
                                 "另存为：另选一个文件名保存；取消：不保存，等共享文件夹重新连接后再保存。";

    prompter.asked.clear();
    prompter.changedFileChoices = {ChangedFileChoice::SaveAnyway};
    EXPECT_FALSE(doc->DoFileSave());
    EXPECT_EQ(prompter.asked, std::vector<std::string>{question});
    EXPECT_TRUE(TempFolder::entriesOf(files.file("share")).empty());
    EXPECT_TRUE(doc->IsModified());

    if (testing::canPlayOtherUsers()) {
        ::chmod(files.path().c_str(), 0755);  // daemon may look into the mount point, not write it
        const std::optional<std::string> said = testing::runAsUser(1, 1, {1}, [&] {
            prompter.asked.clear();
            prompter.changedFileChoices = {ChangedFileChoice::SaveAnyway};
            prompter.shown.clear();
            const bool saved = doc->DoFileSave();
            std::string heard;
            for (const std::string& asked : prompter.asked) heard += asked + "\n";
            for (const auto& shown : prompter.shown) heard += shown.text + "\n";
            return (saved ? "saved\n" : "") + heard;
        });
        ASSERT_TRUE(said);
        EXPECT_EQ(*said, question + "\n");
        EXPECT_TRUE(TempFolder::entriesOf(files.file("share")).empty());
    }

    const std::string elsewhere = files.file("本机.lmo");
    prompter.asked.clear();
    prompter.saveAsInsteadChoices = {true};
    prompter.saveFileNames = {elsewhere};
    EXPECT_TRUE(doc->DoFileSave());
    ASSERT_FALSE(prompter.asked.empty());
    EXPECT_EQ(prompter.asked.front(), question);
    EXPECT_EQ(doc->GetPathName(), elsewhere);
    EXPECT_EQ(readFile(elsewhere), doc->StoreBytes());
    EXPECT_TRUE(TempFolder::entriesOf(files.file("share")).empty());
    EXPECT_TRUE(readFile(onServer) == old);
}

// The share drops while 保存 asks whether to save over a file that changed (or went): 仍然保存
// then writes nothing under the mount point, and 保存 says that the share is not connected.
TEST_F(VordDocShareTest, ASaveAnywayAfterTheShareDroppedDuringTheQuestionWritesNothingUnderItsMountPoint) {
    // Answers 仍然保存 once the share is unmounted, as a person who reads the question long.
    struct DroppingPrompter : ScriptedPrompter {
        std::unique_ptr<testing::SshfsShare>* share = nullptr;
        ChangedFileChoice askSaveOverChangedFile(std::string_view text, std::string_view title) override {
            share->reset();
            return ScriptedPrompter::askSaveOverChangedFile(text, title);
        }
    };
    enum class Meanwhile { Changed, Removed };
    int n = 0;
    for (const Meanwhile meanwhile : {Meanwhile::Changed, Meanwhile::Removed}) {
        SCOPED_TRACE(n);
        auto share = mount("share");
        if (!share->mounted()) GTEST_SKIP() << testing::kNoMount;
        const std::string name = "预算" + std::to_string(++n) + ".lmo";
        const std::string onServer = savedBudget("served/" + name), path = files.file("share/" + name);
        DroppingPrompter asks;
        asks.share = &share;
        auto doc = newDoc();
        doc->setPrompter(&asks);
        ASSERT_TRUE(doc->OnOpenDocument(path));
        if (meanwhile == Meanwhile::Changed)
            savedBudget("served/" + name, "另一个用户的密码");
        else
            fs::remove(onServer);
        doc->m_docInfo.gcmc = "这里的修改";
        doc->SetModifiedFlag();
        asks.changedFileChoices = {ChangedFileChoice::SaveAnyway};
        EXPECT_FALSE(doc->DoFileSave());
        ASSERT_EQ(asks.asked.size(), 2u);
        const char* const asked = meanwhile == Meanwhile::Changed ? "changedFile:文件已被改动:" : "changedFile:文件不存在:";
        EXPECT_EQ(asks.asked[0].rfind(asked, 0), 0u) << asks.asked[0];
        EXPECT_EQ(asks.asked[1].rfind("saveAsInstead:共享文件夹没有连接:", 0), 0u) << asks.asked[1];
        EXPECT_TRUE(TempFolder::entriesOf(files.file("share")).empty());
        EXPECT_TRUE(doc->IsModified());
    }
}

// A share mounted again numbers its device and its files anew: the budget on it is the file
// it was, and 保存 asks nothing. A change made on the server while the share was not mounted is
// still seen.
TEST_F(VordDocShareTest, ASaveAfterTheShareIsMountedAgainAsksNothing) {
    auto share = mount("share");
    if (!share->mounted()) GTEST_SKIP() << testing::kNoMount;
    const std::string onServer = savedBudget("served/预算.lmo"), path = files.file("share/预算.lmo");
    savedBudget("served/另一个.lmo");
    auto doc = newDoc();
    ASSERT_TRUE(doc->OnOpenDocument(path));
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    // Mounted again while another mount holds the number the first had, and with another file
    // looked at first: the device and the file's number are new.
    share.reset();
    const auto meanwhile = mount("meanwhile");
    share = mount("share");
    if (!share->mounted() || !meanwhile->mounted()) GTEST_SKIP() << testing::kNoMount;
    struct stat other {}, after {};
    ::stat(files.file("share/另一个.lmo").c_str(), &other);
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    ASSERT_NE(std::make_pair(before.st_dev, before.st_ino), std::make_pair(after.st_dev, after.st_ino));

    doc->m_docInfo.gcmc = "这里的修改";
    doc->SetModifiedFlag();
    prompter.asked.clear();
    EXPECT_TRUE(doc->DoFileSave());
    EXPECT_TRUE(prompter.asked.empty()) << prompter.asked[0];
    EXPECT_EQ(readFile(onServer), doc->StoreBytes());

    share.reset();
    savedBudget("served/预算.lmo");
    share = mount("share");
    if (!share->mounted()) GTEST_SKIP() << testing::kNoMount;
    doc->SetModifiedFlag();
    prompter.asked.clear();
    prompter.changedFileChoices = {ChangedFileChoice::Cancel};
    EXPECT_FALSE(doc->DoFileSave());
    ASSERT_EQ(saveQuestions().size(), 1u);
    EXPECT_EQ(saveQuestions()[0].rfind("changedFile:文件已被改动:", 0), 0u) << saveQuestions()[0];
}

// Two computers save into one budget (root's, which neither may give a new file: each writes
// into it) through two mounts of its share, daemon's and bin's. bin has the budget open when
// daemon's save begins to write. bin's 保存 meanwhile (asked first, as the budget changed, and
// told to save anyway) is refused, told whose save writes: the budget is as daemon's save
// leaves it, and bin's budget stays unsaved, with what bin typed. Once daemon's save is done,
// bin's next 保存 asks again and then writes the budget whole.
TEST_F(VordDocShareTest, TwoComputersSavingIntoOneBudgetTakeTurns) {
    if (!testing::canPlayOtherUsers()) GTEST_SKIP() << "only root can play the accounts the share is reached with";
    ::chmod(files.path().c_str(), 0755);
    ::chmod(served.c_str(), 0777);
    testing::SshfsShare theirs(files, served, files.file("theirs"), "1"), mine(files, served, files.file("mine"), "2");
    if (!theirs.mounted() || !mine.mounted()) GTEST_SKIP() << testing::kNoMount;
    const std::string onServer = savedBudget("served/预算.lmo"), theirPath = files.file("theirs/预算.lmo");
    const std::string path = files.file("mine/预算.lmo");
    ASSERT_EQ(::chmod(onServer.c_str(), 0666), 0);
    CVordDoc other;
    testing::fillSampleBudget(other, {5000, 3});
    other.m_docInfo.gcmc = "另一台电脑的保存";
    const std::string theirBytes = other.StoreBytes();
    ASSERT_GT(theirBytes.size(), 1u << 20);  // longer than a part of the write
    auto doc = newDoc();
    ASSERT_TRUE(doc->OnOpenDocument(path));
    doc->m_docInfo.gcmc = "这里的修改";
    doc->SetModifiedFlag();

    testing::StoppedSave theirSave(::geteuid(), ::getegid(), {::getegid()}, theirPath, theirBytes,
                                   InPlaceStep::PartWritten);
    ASSERT_TRUE(theirSave.stopped());
    const std::string writer = testing::markedWriter(theirPath);
    EXPECT_NE(writer, "");
    prompter.asked.clear();
    prompter.changedFileChoices = {ChangedFileChoice::SaveAnyway};
    EXPECT_FALSE(doc->DoFileSave());
    ASSERT_EQ(saveQuestions().size(), 1u);
    EXPECT_EQ(saveQuestions()[0].rfind("changedFile:文件已被改动:", 0), 0u) << saveQuestions()[0];
    EXPECT_EQ(messages(), std::vector<std::string>{"保存文件[" + path + "]时发生错误: 另一次保存正在写入这个文件：" +
                                                   writer + "。请稍后再试。\n原来的文件没有被改动。"});
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->m_docInfo.gcmc, "这里的修改");

    EXPECT_EQ(theirSave.finish(), "");
    EXPECT_TRUE(readFile(onServer) == theirBytes);
    prompter.asked.clear();
    prompter.changedFileChoices = {ChangedFileChoice::SaveAnyway};
    EXPECT_TRUE(doc->DoFileSave());
    ASSERT_EQ(saveQuestions().size(), 1u);
    EXPECT_EQ(saveQuestions()[0].rfind("changedFile:文件已被改动:", 0), 0u) << saveQuestions()[0];
    EXPECT_EQ(readFile(onServer), doc->StoreBytes());
    EXPECT_EQ(TempFolder::entriesOf(served), std::vector<std::string>{"预算.lmo"});
}

}  // namespace
}  // namespace lumo
