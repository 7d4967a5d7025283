// The print preview of a report: one modal dialog over the window that opened it (which
// stays on screen), showing one page at a time. Pages are drawn when they are shown, so the
// first page of a long report appears at once. Print runs the print dialog and the print
// loop, then closes the preview.
#pragma once

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "fw/DialogBase.h"
#include "report/PreviewNavigator.h"
#include "report/ReportOutput.h"
#include "report/ReportPrinting.h"

class QLabel;
class QScrollArea;

namespace report {

// A page of a report at a zoom, drawn on demand and kept while page and zoom stay.
class PageView : public QWidget {
    Q_OBJECT
public:
    explicit PageView(QWidget* parent = nullptr) : QWidget(parent) {}
    // Other pages (another report, or the same one generated again): the picture is drawn anew.
    void setPages(ReportPages* pages);
    void showPage(int page, int zoomPercent);
    int shownPage() const { return page_; }
    // The image of the page as shown (rendered when first asked), in the screen's pixels:
    // its device pixel ratio is the widget's.
    const QImage& pageImage();
    int renders() const { return renders_; }
    // The page count became known: a page drawn before, with the pages known then as its
    // total, is drawn again.
    void pageCountKnown();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int dotsPerInch() const;
    ReportPages* pages_ = nullptr;
    int page_ = 1;
    int zoom_ = 100;
    QImage image_;
    bool stale_ = true;
    bool beforeCount_ = false;  // the image was drawn before the page count was known
    int renders_ = 0;
};

// Breaks the rest of a long report into pages while the program is idle, a short slice at a
// time on the UI thread, so that the first page shows at once and the page count follows
// without holding up the window.
class PageCounter : public QObject {
    Q_OBJECT
public:
    explicit PageCounter(QObject* parent = nullptr);
    // Counts the pages of `pages` (null: stops); counted comes at once when the count is
    // known already.
    void start(ReportPages* pages);
    bool counting() const { return timer_.isActive(); }
    // Counts what is left now (the last page is asked for).
    void finish();

signals:
    // More pages are known, or (with `done`) all of them.
    void counted(bool done);

private:
    void step();
    ReportPages* pages_ = nullptr;
    QTimer timer_;
};

class ReportPreviewDialog : public fw::WithCommands<ReportPreviewDialog, fw::DialogBase> {
    Q_OBJECT
public:
    // The toolbar: buttons with their names, or pictures with the one/two-page button.
    enum class Toolbar { Names, Pictures };
    // The report must stay alive while the dialog runs.
    ReportPreviewDialog(Report& report, PageSizeMm size, QWidget* parent = nullptr, Toolbar toolbar = Toolbar::Names);
    ~ReportPreviewDialog() override;

    const PreviewNavigator& navigator() const { return navigator_; }
    PageView* pageView() const { return view_; }
    // The second page shown beside the first (two pages), or null.
    PageView* secondPageView() const;
    PrintRunOptions printOptions;
    // While shown, the preview stands in for the application's main window, which is hidden
    // and shown again when the preview goes.
    void setStandsInForMainWindow(bool on) { standsIn_ = on; }
    // The picture the one/two-page button shows.
    int pagesPicture() const { return navigator_.pagesPicture(); }

    void onNext();
    void onPrevious();
    void onFirst();
    void onLast();
    void onZoomIn();
    void onZoomOut();
    void onTogglePages();
    void onPrint();
    void onClose();

    static const fw::CommandTable& commands();

protected:
    bool onInitDialog() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showCurrent();
    void restoreMainWindow();
    void pagesCounted(bool done);

    ReportPages pages_;
    PageSizeMm size_;
    PreviewNavigator navigator_;
    PageCounter counter_;
    PageView* view_;
    PageView* view2_;
    bool standsIn_ = false;
    QPointer<QWidget> hiddenMain_;
    QLabel* pageText_;
    QScrollArea* scroll_;
};

}  // namespace report
