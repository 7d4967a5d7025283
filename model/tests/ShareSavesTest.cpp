// What is written to a budget's share when the share drops, stalls, or lets its member only
// read: real sshfs mounts (SshfsShare.h), and real users where a test says so.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "model/Archive.h"
#include "model/DocumentLock.h"
#include "model/MountTable.h"
#include "model/SafeFile.h"
#include "model/SaveChecks.h"
#include "model/ScriptedPrompter.h"
#include "model/VordDoc.h"
#include "model/tests/OtherUser.h"
#include "model/tests/SampleBudget.h"
#include "model/tests/SshfsShare.h"
#include "model/tests/TempFolder.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::SshfsShare;
using testing::TempFolder;

constexpr uid_t kDaemon = 1;  // daemon, and its group

// What a save says of a share whose connection was lost.
constexpr const char* kLost = "与文件所在的共享文件夹失去了连接。请检查网络，等连接恢复后再保存，或者另存到本机的文件夹。";

// Budgets on a share: `served` is its folder on the server, mounted for every user of this
// computer, as the system mounts a share, at a point the user of the test owns (who may write
// the mount point itself once it is bare: only the program keeps the budget off it).
class DroppedShareTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!SshfsShare::available()) GTEST_SKIP() << testing::kNoSshfs;
        if (!testing::canPlayOtherUsers()) GTEST_SKIP() << "only root can mount a share for every user and play daemon";
        ::chmod(files.path().c_str(), 0755);
        fs::create_directory(served);
    }

    std::unique_ptr<SshfsShare> mount(const std::string& point, uid_t owner) {
        fs::create_directory(point);
        ::chown(point.c_str(), owner, owner);
        return std::make_unique<SshfsShare>(files, served, point, std::string(), true);
    }

    // A budget saved on the server as `name`, opened through the mount at `point` and changed.
    std::unique_ptr<CVordDoc> openedAndChanged(const std::string& point, const std::string& name) {
        CVordDoc saved;
        testing::fillSampleBudget(saved, {5, 1});
        EXPECT_TRUE(saved.OnSaveDocument(served + "/" + name));
        auto doc = std::make_unique<CVordDoc>();
        doc->setPrompter(&prompter);
        EXPECT_TRUE(doc->OnOpenDocument(point + "/" + name));
        doc->m_docInfo.gcmc = "这里的修改";
        doc->SetModifiedFlag();
        return doc;
    }

    // Runs `work` as root or as daemon while this process does `meanwhile`; what it returned.
    static std::string as(uid_t user, const std::function<std::string()>& work,
                          const std::function<void()>& meanwhile = {}) {
        if (user != 0) return testing::runAsUser(user, user, {user}, work, meanwhile).value_or("(daemon could not run)");
        std::thread other;
        if (meanwhile) other = std::thread(meanwhile);
        std::string said = work();
        if (other.joinable()) other.join();
        return said;
    }

    TempFolder files;
    const std::string served = files.file("served");
    ScriptedPrompter prompter;
};

// A share that dropped (unmounted at once, or its server gone) leaves its mount point as a
// folder of the local disk. Whatever road leads a save there afterwards (另存为 of the budget
// opened from it, an export, the lock of a budget there), nothing is written under it, for the
// user who owns the mount point as for root: each says that the connection to the share was
// lost. A local folder elsewhere is written as ever, and the share mounted again takes saves
// again.
TEST_F(DroppedShareTest, NothingIsWrittenWhereAShareDropped) {
    enum class Drop { Unmounted, ServerGone };
    fs::create_directory(files.file("本机"));
    ::chmod(files.file("本机").c_str(), 0777);
    int n = 0;
    for (const uid_t user : {uid_t(0), kDaemon}) {
        for (const Drop drop : {Drop::Unmounted, Drop::ServerGone}) {
            SCOPED_TRACE("user " + std::to_string(user) + ", drop " + std::to_string(static_cast<int>(drop)));
            const std::string point = files.file("share" + std::to_string(++n));
            auto share = mount(point, user);
            if (!share->mounted()) GTEST_SKIP() << testing::kNoMount;
            auto doc = openedAndChanged(point, "预算.lmo");
            ASSERT_TRUE(drop == Drop::Unmounted ? share->unmountLazily() : share->killServer());

            const std::string saveAs = point + "/另存.lmo", pdf = point + "/报表.pdf";
            const std::string local = files.file("本机/报表" + std::to_string(n) + ".pdf");
            const std::string heard = as(user, [&] {
                std::string said;
                prompter.shown.clear();
                prompter.saveFileNames = {saveAs};
                said += doc->DoSave("", true) ? "saved\n" : "";
                for (const auto& shown : prompter.shown) said += shown.text + "\n";
                try {
                    writeFileSafely(pdf, "%PDF-1.4");
                } catch (const FileError& e) {
                    said += std::string(e.what()) + "\n";
                }
                DocumentLock lock;
                said += lock.hold(saveAs) ? "" : lock.notice() + "\n";
                writeFileSafely(local, "%PDF-1.4");
                return said;
            });
            EXPECT_EQ(heard, "保存文件[" + saveAs + "]时发生错误: " + kLost + "\n文件没有保存。\n" +
                                 "保存文件[" + pdf + "]时发生错误: " + kLost + "\n文件没有保存。\n" +
                                 "LUMO不能在“另存.lmo”的锁文件[" + point + "/.~lock.另存.lmo#]中记下您：" + kLost +
                                 "\n另一个LUMO打开这个预算时不会知道您已经打开了它。\n");
            EXPECT_EQ(TempFolder::entriesOf(point), std::vector<std::string>{});
            EXPECT_EQ(readFile(local), "%PDF-1.4");
            EXPECT_TRUE(doc->IsModified());
        }
    }
    // Mounted again, the share is written again.
    const auto again = mount(files.file("share1"), 0);
    if (!again->mounted()) GTEST_SKIP() << testing::kNoMount;
    writeFileSafely(files.file("share1/报表.pdf"), "%PDF-1.4");
    EXPECT_EQ(readFile(served + "/报表.pdf"), "%PDF-1.4");
}

// The share's server stalls while 保存 looks at the budget, and the share then drops. The look
// fails with what the stalled share gives as it goes (EIO as its server goes, also after the
// mount point was left as a local folder; ECONNABORTED as sshfs is killed): 保存 asks as for a
// share that is not connected, and writes nothing under the mount point; the budget on the
// server stays as it was. For the user who owns the mount point as for root.
TEST_F(DroppedShareTest, ASaveWhoseShareStallsAndDropsAsksAndWritesNothing) {
    enum class Drop { ServerGone, UnmountedThenServerGone, SshfsKilled };
    int n = 0;
    for (const uid_t user : {uid_t(0), kDaemon}) {
        for (const Drop drop : {Drop::ServerGone, Drop::UnmountedThenServerGone, Drop::SshfsKilled}) {
            SCOPED_TRACE("user " + std::to_string(user) + ", drop " + std::to_string(static_cast<int>(drop)));
            const std::string point = files.file("stalled" + std::to_string(++n)), name = "预算" + std::to_string(n) + ".lmo";
            auto share = mount(point, user);
            if (!share->mounted()) GTEST_SKIP() << testing::kNoMount;
            auto doc = openedAndChanged(point, name);
            const std::string before = readFile(served + "/" + name);
            ASSERT_TRUE(share->stall());
            const std::string heard = as(
                user,
                [&] {
                    prompter.asked.clear();
                    prompter.shown.clear();
                    prompter.saveAsInsteadChoices = {false};
                    std::string said = doc->DoFileSave() ? "saved\n" : "";
                    for (const std::string& asked : prompter.asked) said += asked + "\n";
                    for (const auto& shown : prompter.shown) said += shown.text + "\n";
                    return said;
                },
                // The share drops while 保存 waits for it.
                [&] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
                    if (drop == Drop::UnmountedThenServerGone) share->unmountLazily();
                    if (drop == Drop::SshfsKilled)
                        share->drop();
                    else
                        share->killServer();
                });
            EXPECT_EQ(heard, "saveAsInstead:共享文件夹没有连接:文件[" + point + "/" + name +
                                 "]所在的共享文件夹没有连接（网络断开，或者共享文件夹已经卸载），现在不能保存到那里。\n\n"
                                 "另存为：另选一个文件名保存；取消：不保存，等共享文件夹重新连接后再保存。\n");
            share.reset();
            EXPECT_EQ(TempFolder::entriesOf(point), std::vector<std::string>{});
            EXPECT_TRUE(readFile(served + "/" + name) == before);
        }
    }
}

// On a share the server decides who may write a file, and the system lets every check of
// rights pass (sshfs). A member who may only read a budget there is told of the file's own
// rights, as on a local folder: opening takes no place in the lock and says nothing, 保存 says
// that the file may not be written, and so does the writer. A member who may write the budget
// where its folder takes no new file is told of the folder.
TEST(ShareRightsTest, AMemberWhoMayOnlyReadABudgetOnAShareIsToldOfTheFilesRights) {
    if (!SshfsShare::available()) GTEST_SKIP() << testing::kNoSshfs;
    if (!testing::canPlayOtherUsers()) GTEST_SKIP() << "only root can run the share's server as daemon";
    TempFolder dir;
    const std::string served = dir.file("served"), at = dir.file("share");
    fs::create_directory(served);
    ::chmod(dir.path().c_str(), 0755);
    ::chmod(served.c_str(), 0755);  // root's: daemon, the share's account, makes no file in it
    SshfsShare share(dir, served, at, std::to_string(kDaemon));
    if (!share.mounted()) GTEST_SKIP() << testing::kNoMount;
    const struct {
        mode_t mode;  // of root's budget
        const char* atOpening;
        const char* atSave;
        const char* writer;
    } cases[] = {
        {0644, "", "的权限不允许您写入它，不能保存到这个文件；请另选一个文件名保存。",
         "文件是只读的。请另存为其他文件，或者先去掉这个文件的只读属性。"},
        {0666, "文件所在的文件夹不允许新建文件", "",
         "文件所在的文件夹不允许新建文件（保存和锁定都需要在那里新建文件）。请另存到其他文件夹，"
         "或者请这个文件夹的所有者允许您在其中新建文件。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        testing::writeFile(served + "/预算.lmo", "old");
        ::chmod((served + "/预算.lmo").c_str(), c.mode);
        const std::string path = at + "/预算.lmo";

        DocumentLock lock;
        const bool held = lock.hold(path);
        EXPECT_EQ(held, *c.atOpening == '\0');
        EXPECT_EQ(lock.notice(), held ? std::string()
                                      : "LUMO不能在“预算.lmo”的锁文件[" + at + "/.~lock.预算.lmo#]中记下您：" +
                                            c.atOpening + "。\n另一个LUMO打开这个预算时不会知道您已经打开了它。");
        lock.release();

        EXPECT_EQ(saveInPlaceRefusal(path), *c.atSave ? "文件[" + path + "]" + c.atSave : std::string());
        std::string said;
        try {
            writeFileSafely(path, "new");
        } catch (const FileError& e) {
            said = e.what();
        }
        EXPECT_EQ(said, "保存文件[" + path + "]时发生错误: " + c.writer + "\n原来的文件没有被改动。");
        EXPECT_EQ(readFile(served + "/预算.lmo"), "old");
        EXPECT_EQ(TempFolder::entriesOf(served), std::vector<std::string>{"预算.lmo"});
    }
}

// A share this process met has dropped where the mount table no longer lists it at its point:
// what lies under that point is the local disk's then, a local disk mounted there included. An
// automounter's point (autofs) mounts its share again as soon as it is entered, and a share
// mounted again is there.
TEST(MountTableTest, TheMountPointOfAShareThatDroppedIsToldApart) {
    const std::string disk = "21 1 252:1 / / rw,relatime shared:1 - ext4 /dev/vda1 rw\n";
    const std::string automounters = "45 21 0:39 / /mnt/auto rw - autofs systemd-1 rw,fd=51\n"
                                     "47 21 0:41 / /net rw - autofs /etc/auto.net rw,fd=60\n";
    const std::string mounted = disk + automounters +
                                "40 21 0:35 / /mnt/share rw - fuse.sshfs estimator@server:/budgets rw\n"
                                "46 45 0:40 / /mnt/auto rw - nfs4 server:/budgets rw,vers=4.2\n"
                                "48 47 0:42 / /net/server/budgets rw - nfs server:/budgets rw\n";
    for (const char* met : {"/mnt/share/预算", "/mnt/auto", "/net/server/budgets/2024"})
        ASSERT_TRUE(isNetworkFolder(met, mounted)) << met;
    const std::string dropped = disk + automounters;
    const std::string overLaid = dropped + "50 21 0:50 / /mnt/share rw - tmpfs tmpfs rw\n";
    const struct {
        const char* folder;
        const std::string& table;
        bool droppedShare;
    } cases[] = {
        {"/mnt/share", dropped, true},          {"/mnt/share/预算/2024", dropped, true},
        {"/mnt/share/../share/预算", dropped, true}, {"/mnt/shared", dropped, false},
        {"/home/estimator", dropped, false},    {"/mnt/auto/预算", dropped, false},
        {"/net/server/budgets/预算", dropped, false}, {"/mnt/share/预算", mounted, false},
        {"/mnt/share/预算", overLaid, true},
    };
    for (const auto& c : cases) EXPECT_EQ(isUnderDroppedShare(c.folder, c.table), c.droppedShare) << c.folder;
}

}  // namespace
}  // namespace lumo
