/*
 * Turns a page range into loop bounds that work in either direction, and words the progress of the
 * run.
 */
#include "report/PrintPlan.h"

#include <algorithm>
#include <cstdlib>

#include "model/Numbers.h"

namespace report {

PrintPlan planPrint(const PrintInfo& info) {
    auto clampPage = [&](int page) { return std::min(std::max(page, info.minPage), info.maxPage); };
    PrintPlan plan;
    plan.first = clampPage(info.fromPage);
    plan.last = clampPage(info.toPage);
    plan.step = plan.last >= plan.first ? 1 : -1;
    plan.end = plan.last == PrintInfo::kUnknownLength ? PrintInfo::kUnknownLength : plan.last + plan.step;
    // Pages 5 to 2 give step -1 and end 1, so 4 pages; the end lies one step past the last page.
    plan.pages = std::abs(std::abs(plan.end) - std::abs(plan.first));
    return plan;
}

std::string remainingTimeText(int pages, int printed, long long averagePageMs) {
    // The 1 added counts page `printed` as still to do: 10 pages, 3 printed and 2000 ms a page
    // give 16 seconds.
    const long long seconds = static_cast<long long>(pages - printed + 1) * averagePageMs / 1000;
    if (seconds > 60) return lumo::formatInt(seconds / 60) + "分" + lumo::formatInt(seconds % 60) + "秒";
    if (seconds > 0) return lumo::formatInt(seconds) + "秒";
    return "??";
}

std::string progressPageLine(int printed, int pages, const std::string& timeText) {
    return "第 " + lumo::formatInt(printed) + " 页，共 " + lumo::formatInt(pages) + " 页，还需 " + timeText;
}

bool pageSelected(int pageSelection, int page) {
    if (pageSelection == 2) return page % 2 == 1;
    if (pageSelection == 3) return page % 2 == 0;
    return true;
}

}  // namespace report
