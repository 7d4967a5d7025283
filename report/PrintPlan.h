// The arithmetic of a print run that needs no printer: which pages in which order, and the
// progress texts with the time left.
#pragma once

#include <string>

#include "report/Report.h"

namespace report {

struct PrintPlan {
    int first = 1;  // the first page printed
    int last = 1;
    int step = 1;   // 1, or -1 when the range runs backwards
    int end = 2;    // the page after the last one in the direction of step
    int pages = 1;  // how many pages the run prints
};

// The pages of a run: the dialog's range kept within the job's pages (minPage to maxPage).
PrintPlan planPrint(const PrintInfo& info);

// The time text of the progress window: minutes and seconds above a minute, seconds while
// there is an estimate, "??" before the first page has given one.
std::string remainingTimeText(int pages, int printed, long long averagePageMs);

// The page line of the progress window: "第 3 页，共 10 页，还需 12秒".
std::string progressPageLine(int printed, int pages, const std::string& timeText);

// Odd or even pages of a run whose numbering starts after `pageBase` pages: 1 all, 2 odd,
// 3 even, counted on the page numbers of the whole run.
bool pageSelected(int pageSelection, int page);

}  // namespace report
