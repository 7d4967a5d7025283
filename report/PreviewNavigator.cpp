/*
 * Keeps a preview's page and zoom within their bounds; the page commands all end in goTo(), and
 * the bool returned tells the caller whether anything changed.
 */
#include "report/PreviewNavigator.h"

#include <algorithm>

#include "model/Numbers.h"

namespace report {

void PreviewNavigator::setPageCount(int pages) {
    // A report without pages counts as one, which gives the clamp below a valid range; page 5 of a
    // report cut to 3 pages becomes page 3.
    pages_ = std::max(1, pages);
    page_ = std::clamp(page_, 1, pages_);
}

bool PreviewNavigator::goTo(int page) {
    if (page < 1 || page > pages_ || page == page_) return false;
    page_ = page;
    return true;
}
bool PreviewNavigator::previous() { return goTo(page_ - 1); }
bool PreviewNavigator::next() { return goTo(page_ + 1); }
bool PreviewNavigator::first() { return goTo(1); }
bool PreviewNavigator::last() { return goTo(pages_); }

bool PreviewNavigator::zoomIn() {
    if (!canZoomIn()) return false;
    ++zoomIndex_;
    return true;
}
bool PreviewNavigator::zoomOut() {
    if (!canZoomOut()) return false;
    --zoomIndex_;
    return true;
}

std::string PreviewNavigator::pageText() const {
    return "第 " + lumo::formatInt(page_) + " 页 / 共 " + lumo::formatInt(pages_) + " 页";
}

bool PreviewNavigator::togglePages() {
    if (!canTogglePages()) return false;
    // The choice outlives a zoom change, since pagesShown() reads it only at the normal zoom.
    pagesShown_ = pagesShown_ == 1 ? 2 : 1;
    return true;
}

std::string firstPreviewTitle(const std::string& mainTitle, const std::string& given) {
    if (!given.empty()) return given;
    return mainTitle.empty() ? std::string("打印预览") : mainTitle + " (打印预览)";
}

std::string secondPreviewTitle(const std::string& mainTitle) { return mainTitle + "[打印预览]"; }

}  // namespace report
