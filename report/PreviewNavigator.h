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

private:
    int pages_ = 1;
    int page_ = 1;
    int zoomIndex_ = 3;  // 100 %
};

}  // namespace report
