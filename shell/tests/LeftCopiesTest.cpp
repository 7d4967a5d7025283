/*
 * Checks the text shown for left autosave copies: the four columns of a row (name, saved path,
 * local time, size) and the question asked before deleting.
 */
#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

#include "shell/LeftCopies.h"

namespace lumo::shell {
namespace {

TEST(LeftCopiesTest, TheLineOfACopy) {
    // The time as the estimator's clock shows it: here, eight hours east of Greenwich.
    const char* zone = std::getenv("TZ");
    // Copied because setenv may invalidate the string getenv returned; afterwards zone is only
    // tested for null.
    const std::string before = zone ? zone : "";
    ::setenv("TZ", "CST-8", 1);
    ::tzset();
    // Sizes round up to whole KB, so 1025 bytes give 2 KB; from 1048576 bytes they show as MB with
    // one decimal.
    struct Case {
        LeftCopy copy;
        std::array<std::string, 4> row;
    } cases[] = {
        {{"/a/~xlAbC123.tmp", {"110kV 示例线路工程", "/预算/示例.lmo"}, {}, 1, 0},
         {"110kV 示例线路工程", "/预算/示例.lmo", "1970-01-01 08:00", "1 KB"}},
        {{"/a/~xlAbC124.tmp", {"", ""}, {}, 1025, 1714523400},
         {"（未命名）", "（没有保存过）", "2024-05-01 08:30", "2 KB"}},
        {{"/a/~xlAbC125.tmp", {"工程", ""}, {}, 1048575, 0}, {"工程", "（没有保存过）", "1970-01-01 08:00", "1024 KB"}},
        {{"/a/~xlAbC126.tmp", {"工程", ""}, {}, 1048576, 0}, {"工程", "（没有保存过）", "1970-01-01 08:00", "1.0 MB"}},
        {{"/a/~xlAbC127.tmp", {"工程", ""}, {}, 240123904, 0}, {"工程", "（没有保存过）", "1970-01-01 08:00", "229.0 MB"}},
        // What the information file names is outside input: on one line.
        {{"/a/~xlAbC128.tmp", {"两行\n名称", "/a\x1b[2Jb.lmo"}, {}, 10, 0},
         {"两行\\x0a名称", "/a\\x1b[2Jb.lmo", "1970-01-01 08:00", "1 KB"}},
    };
    // EXPECT, not ASSERT, so a failing row still reaches the restoring of TZ below.
    for (const Case& c : cases) EXPECT_EQ(leftCopyRow(c.copy), c.row) << c.copy.path;
    // An unset TZ is unset again, not left empty.
    if (zone)
        ::setenv("TZ", before.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

TEST(LeftCopiesTest, TheQuestionBeforeDeleting) {
    EXPECT_EQ(deleteLeftCopiesQuestion(1), "要删除选中的1个自动存盘副本吗？删除后不能恢复。");
    EXPECT_EQ(deleteLeftCopiesQuestion(3), "要删除选中的3个自动存盘副本吗？删除后不能恢复。");
}

}  // namespace
}  // namespace lumo::shell
