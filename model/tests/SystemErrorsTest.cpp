#include <algorithm>
#include <cctype>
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

// Whether `text` is said in Chinese, with nothing of the system's own: no Latin letter (the
// system's English), no digit (an error's number) and not the system's text of `error`.
::testing::AssertionResult saidInChinese(const std::string& text, int error, bool numbered = false) {
    const bool chinese = std::any_of(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; });
    const auto foreign = std::find_if(text.begin(), text.end(), [numbered](char c) {
        return std::isalpha(static_cast<unsigned char>(c)) || (!numbered && std::isdigit(static_cast<unsigned char>(c)));
    });
    if (chinese && foreign == text.end() && text.find(std::strerror(error)) == std::string::npos)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << text << "\" for " << std::strerror(error);
}

// Every error the system calls of a save or an opening may give (open, read, write, fsync,
// ftruncate, rename, unlink, mkdir, flock, fchown, fchmod, the extended attributes, statx and
// statvfs, and those of a folder on another computer) is said in the program's words, in the
// words of a save, of an opening, and of a save into a folder; reading and saving say which
// right is missing.
TEST(SystemErrorsTest, TheErrorsASaveOrAnOpeningMeetsAreSaidInChinese) {
    const int met[] = {
        E2BIG, EACCES, EAGAIN, EBADMSG, EBUSY, ECANCELED, ECOMM, ECONNABORTED, ECONNREFUSED, ECONNRESET, EDEADLK, EDQUOT,
        EEXIST, EFBIG, EHOSTDOWN, EHOSTUNREACH, EINTR, EINVAL, EIO, EISDIR, ELOOP, EMFILE, EMLINK, ENAMETOOLONG,
        ENETDOWN, ENETRESET, ENETUNREACH, ENFILE, ENODATA, ENODEV, ENOENT, ENOKEY, ENOLCK, ENOLINK, ENOMEM, ENOSPC, ENOSYS,
        ENOTCONN, ENOTDIR, ENOTEMPTY, EOPNOTSUPP, EOVERFLOW, EPERM, EPIPE, ERANGE, EREMOTEIO, EROFS, ESPIPE, ESTALE,
        ESHUTDOWN, ETIMEDOUT, ETXTBSY, EUCLEAN, EXDEV,
    };
    for (const int error : met) {
        EXPECT_TRUE(saidInChinese(describeSystemError(error), error));
        EXPECT_TRUE(saidInChinese(describeReadError(error), error));
        EXPECT_TRUE(saidInChinese(describeSaveError(error, "/tmp"), error));
    }
    // An error no save or opening meets (the call was made wrongly) is said in Chinese too,
    // with its number for whoever looks into it.
    for (int error = 1; error <= EHWPOISON; ++error) {
        EXPECT_TRUE(saidInChinese(describeSystemError(error), error, true));
        EXPECT_TRUE(saidInChinese(describeReadError(error), error, true));
    }
    for (const int error : {EACCES, EPERM}) {
        EXPECT_NE(describeReadError(error).find("读取"), std::string::npos) << describeReadError(error);
        EXPECT_NE(describeSystemError(error).find("写入"), std::string::npos) << describeSystemError(error);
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
