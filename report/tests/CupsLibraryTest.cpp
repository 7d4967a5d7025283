#include <gtest/gtest.h>

#include "report/CupsLibrary.h"

namespace report {
namespace {

// The print system's library is found by its name where it is installed; where it is not,
// a job for a queue is refused with what is missing and what to do, and nothing is sent.
TEST(CupsLibrary, AJobWithoutThePrintSystemSaysWhatToDo) {
    EXPECT_TRUE(CupsLibrary(CupsLibrary::kName).loaded()) << "libcups2 is installed with the build's packages";
    CupsLibrary missing("libcups-not-installed.so.2");
    EXPECT_FALSE(missing.loaded());
    std::string message;
    EXPECT_FALSE(missing.printFile("LUMO-PDF", "/nonexistent/print-job", "报表", {{"sides", "one-sided"}}, message));
    EXPECT_EQ(message,
              "打印任务没有送到打印机：本机没有打印系统 CUPS 的程序库（libcups-not-installed.so.2）。\n"
              "请安装 CUPS 后重新打印，或打印到 PDF 文件。");
}

}  // namespace
}  // namespace report
