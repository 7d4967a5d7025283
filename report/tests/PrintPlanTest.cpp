/*
 * Checks the page arithmetic behind printing with tables of literal inputs and expected results,
 * needing no printer or window.
 */
#include <gtest/gtest.h>

#include "report/PrintPlan.h"

namespace report {
namespace {

TEST(PrintPlan, RangesAreKeptWithinTheJob) {
    struct Case {
        int from, to, maxPage;
        int first, last, step, end, pages;
    };
    // `end` lies one step beyond `last`, so a loop stops on reaching it: 4 to 2 runs backwards
    // with step -1 and end 1.
    for (const Case& c : {Case{1, 0xFFFF, 5, 1, 5, 1, 6, 5}, Case{2, 4, 5, 2, 4, 1, 5, 3}, Case{4, 2, 5, 4, 2, -1, 1, 3},
                          Case{0, 9, 3, 1, 3, 1, 4, 3}, Case{3, 3, 1, 1, 1, 1, 2, 1}}) {
        SCOPED_TRACE(c.from * 100 + c.to);
        PrintInfo info;
        info.fromPage = c.from;
        info.toPage = c.to;
        info.maxPage = c.maxPage;
        const PrintPlan p = planPrint(info);
        EXPECT_EQ(p.first, c.first);
        EXPECT_EQ(p.last, c.last);
        EXPECT_EQ(p.step, c.step);
        EXPECT_EQ(p.end, c.end);
        EXPECT_EQ(p.pages, c.pages);
    }
}

TEST(PrintPlan, TimeLeft) {
    struct Case {
        int pages, printed;
        long long averageMs;
        const char* text;
    };
    for (const Case& c : {Case{10, 1, 0, "??"}, Case{10, 2, 1500, "13秒"}, Case{100, 2, 1000, "1分39秒"},
                          Case{10, 10, 200, "??"}, Case{1, 1, 0, "??"}, Case{10, 5, 10000, "60秒"}, Case{10, 4, 10000, "1分10秒"}})
        EXPECT_EQ(remainingTimeText(c.pages, c.printed, c.averageMs), c.text);
    EXPECT_EQ(progressPageLine(3, 10, "??"), "第 3 页，共 10 页，还需 ??");
}

TEST(PrintPlan, OddAndEvenPages) {
    EXPECT_TRUE(pageSelected(1, 2));
    EXPECT_TRUE(pageSelected(2, 3));
    // First argument 2 takes odd pages, 3 even ones.
    EXPECT_FALSE(pageSelected(2, 4));
    EXPECT_TRUE(pageSelected(3, 4));
    EXPECT_FALSE(pageSelected(3, 1));
}

}  // namespace
}  // namespace report
