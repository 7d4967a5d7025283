#include <fcntl.h>
#include <filesystem>
#include <linux/fs.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "model/SaveChecks.h"
#include "model/tests/OtherUser.h"
#include "model/tests/TempFolder.h"

namespace lumo {
namespace {

using testing::TempFolder;
using testing::writeFile;

// Sets or clears the immutable flag of the file at `path` (chattr +i / -i); false when this
// file system or this user cannot.
bool setImmutable(const std::string& path, bool on) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

// A folder mounted read-only over another (a read-only bind mount), unmounted when it goes.
class ReadOnlyMount {
public:
    ReadOnlyMount(const std::string& folder, const std::string& at) : at_(at) {
        mounted_ = ::mount(folder.c_str(), at.c_str(), nullptr, MS_BIND, nullptr) == 0;
        readOnly_ = mounted_ && ::mount(nullptr, at.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    }
    ~ReadOnlyMount() {
        if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
    }
    ReadOnlyMount(const ReadOnlyMount&) = delete;
    ReadOnlyMount& operator=(const ReadOnlyMount&) = delete;
    bool readOnly() const { return readOnly_; }

private:
    std::string at_;
    bool mounted_ = false;
    bool readOnly_ = false;
};

std::string refusal(const std::string& path, const char* why) {
    return "文件[" + path + "]" + why + "；请另选一个文件名保存。";
}

// 保存 cannot write the file where it is on a read-only disk or mount, with the file's
// immutable flag (chattr +i), or where the file's rights let the user only read it (a member of
// a group that may only read): each is told in its own words, before the budget is saved under
// another name. A file that may be written, and a name of no file, are told nothing.
TEST(SaveChecksTest, WhyAFileCannotBeSavedWhereItIsIsToldApart) {
    TempFolder dir;
    std::filesystem::permissions(dir.path(), std::filesystem::perms(0755));
    const std::string budget = dir.file("预算.lmo");
    writeFile(budget, "budget");
    EXPECT_EQ(saveInPlaceRefusal(budget), "");
    EXPECT_EQ(saveInPlaceRefusal(dir.file("没有.lmo")), "");

    if (!testing::canPlayOtherUsers()) GTEST_SKIP() << "only root can set the immutable flag, mount and play users";
    ASSERT_EQ(::chown(budget.c_str(), 0, 1), 0);  // root's, its group daemon
    ASSERT_EQ(::chmod(budget.c_str(), 0640), 0);
    const std::optional<std::string> member = testing::runAsUser(1, 1, {1}, [&] { return saveInPlaceRefusal(budget); });
    ASSERT_TRUE(member);
    EXPECT_EQ(*member, refusal(budget, "的权限不允许您写入它，不能保存到这个文件"));

    std::string notHere;  // what this machine cannot make
    if (setImmutable(budget, true)) {
        const std::string said = saveInPlaceRefusal(budget);
        setImmutable(budget, false);
        EXPECT_EQ(said, refusal(budget, "设置了不可更改属性（immutable），谁都不能写入它"));
    } else {
        notHere += "the temporary folder's file system keeps no immutable flag; ";
    }

    std::filesystem::create_directory(dir.path() / "只读");
    const ReadOnlyMount readOnly(dir.path().string(), dir.file("只读"));
    if (readOnly.readOnly()) {
        const std::string onReadOnly = dir.file("只读/预算.lmo");
        EXPECT_EQ(saveInPlaceRefusal(onReadOnly),
                  refusal(onReadOnly, "所在的磁盘是只读的（只读的光盘或U盘，或者只读挂载的文件夹），不能保存到那里"));
    } else {
        notHere += "no read-only bind mount can be made here";
    }
    if (!notHere.empty()) GTEST_SKIP() << notHere;
}

}  // namespace
}  // namespace lumo
