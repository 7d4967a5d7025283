// The page and zoom of a preview, without a window: which page shows, which commands are
// open, and the page text of the preview's toolbar.
#pragma once

#include <string>

namespace report {

class PreviewNavigator {
public:
    static constexpr int kZoomLevels[] = {25, 50, 75, 100, 150, 200, 300, 400};

    void setPageCount(int pages);
    int pageCount() const { return pages_; }
    int page() const { return page_; }
    int zoom() const { return kZoomLevels[zoomIndex_]; }

    bool canPrevious() const { return page_ > 1; }
    bool canNext() const { return page_ < pages_; }
    bool canZoomIn() const { return zoomIndex_ + 1 < static_cast<int>(std::size(kZoomLevels)); }
    bool canZoomOut() const { return zoomIndex_ > 0; }

    // Each returns false and changes nothing when its command is closed.
    bool previous();
    bool next();
    bool first();
    bool last();
    bool goTo(int page);
    bool zoomIn();
    bool zoomOut();

    // "第 2 页 / 共 5 页".
    std::string pageText() const;

    // One page or two side by side (the one/two-page button): two only at the normal zoom,
    // where the report has two pages or two are shown already.
    int pagesShown() const { return zoomIndex_ == kNormalZoom ? pagesShown_ : 1; }
    bool canTogglePages() const { return zoomIndex_ == kNormalZoom && (pages_ >= 2 || pagesShown_ >= 2); }
    bool togglePages();
    // The button's picture: the one-page picture while one page shows, else the two-page one.
    static constexpr int kOnePagePicture = 185;
    static constexpr int kTwoPagesPicture = 184;
    int pagesPicture() const { return pagesShown() == 1 ? kOnePagePicture : kTwoPagesPicture; }

private:
    static constexpr int kNormalZoom = 3;  // 100 %
    int pages_ = 1;
    int page_ = 1;
    int zoomIndex_ = kNormalZoom;
    int pagesShown_ = 1;
};

// The titles of the preview windows, which stand in for the main window while they are open:
// the first form's (the given title, else the main window's followed by " (打印预览)", else
// "打印预览"), and the second form's (the main window's followed by "[打印预览]").
std::string firstPreviewTitle(const std::string& mainTitle, const std::string& given);
std::string secondPreviewTitle(const std::string& mainTitle);

}  // namespace report
