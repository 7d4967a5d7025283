#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "model/Archive.h"
#include "model/FileRead.h"
#include "model/SafeFile.h"
#include "model/SystemErrors.h"
#include "model/tests/TempFolder.h"

namespace lumo {
namespace {

// The errors a save or an opening can meet are said in the program's words, never in the
// system's English; where reading and saving differ, each in its own.
TEST(SystemErrorsTest, TheErrorsASaveOrAnOpeningMeetsAreSaidInChinese) {
    const struct {
        int error;
        const char* saving;
        const char* reading;  // none: as saving
    } cases[] = {
        {ELOOP, "路径中的符号链接形成了循环", nullptr},
        {ENXIO, "目标不是普通文件", nullptr},
        {ETXTBSY, "文件正作为程序运行，不能写入", nullptr},
        {EMFILE, "同时打开的文件太多。请关闭一些窗口或程序后再试", nullptr},
        {ENFILE, "同时打开的文件太多。请关闭一些窗口或程序后再试", nullptr},
        {ENOMEM, "内存不足", nullptr},
        {EBUSY, "文件正被系统占用", nullptr},
        {EEXIST, "同名的文件已经存在", nullptr},
        {EINVAL, "这个磁盘不接受这个文件名。请换一个不含 \\ : * ? \" < > | 的文件名", nullptr},
        {ENOENT, "文件夹不存在", "文件不存在"},
        {EACCES, "没有写入权限", "没有读取权限"},
        {ENOSPC, "磁盘空间不足", nullptr},
        {ENAMETOOLONG, "文件名太长", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::strerror(c.error));
        EXPECT_EQ(describeSystemError(c.error), c.saving);
        EXPECT_EQ(describeReadError(c.error), c.reading ? c.reading : c.saving);
    }
}

// A symbolic link that leads to itself, on the way to a budget or as the budget: the save and
// the opening say so.
TEST(SystemErrorsTest, ASymbolicLinkLoopIsSaidSo) {
    testing::TempFolder dir;
    std::filesystem::create_symlink("循环", dir.path() / "循环");
    try {
        writeFileSafely(dir.file("循环/预算.lmo"), "budget");
        ADD_FAILURE() << "saved through a loop";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("路径中的符号链接形成了循环"), std::string::npos) << e.what();
    }
    try {
        readRegularFile(dir.file("循环"), 1 << 20);
        ADD_FAILURE() << "read a loop";
    } catch (const FileError& e) {
        EXPECT_STREQ(e.what(), "路径中的符号链接形成了循环");
    }
}

}  // namespace
}  // namespace lumo
