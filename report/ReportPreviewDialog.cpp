/*
 * Shows a report's pages on screen while the rest of the report is still being broken into pages.
 * A button's command runs a handler, which asks the navigator for a new page, zoom or page mode;
 * showCurrent then copies the navigator's state to the page views, the label and the buttons. The
 * views only mark themselves stale and draw when painted. A zero-interval timer breaks more rows
 * and signals each slice, and the dialog answers by updating the navigator's page count. Both
 * views and the timer work on the one ReportPages object the dialog owns.
 */
#include "report/ReportPreviewDialog.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

#include "fw/Application.h"
#include "fw/MainFrameBase.h"
#include "fw/CommandIds.h"
#include "report/ReportCommandIds.h"

namespace report {

// Page and zoom are kept, and the widget is not resized here: that waits for the next showPage,
// which gets past its early return because stale_ is set.
void PageView::setPages(ReportPages* pages) {
    pages_ = pages;
    stale_ = true;
    image_ = QImage();
    update();
}

// Only a picture drawn while the count was open is thrown away; one drawn with the final count
// stays.
void PageView::pageCountKnown() {
    if (!beforeCount_) return;
    stale_ = true;
    update();
}

void PageView::showPage(int page, int zoomPercent) {
    // showCurrent runs after each counting slice, so an unchanged page must return here or it
    // would be repainted many times. stale_ still lets the same page and zoom through after
    // setPages or pageCountKnown.
    if (page == page_ && zoomPercent == zoom_ && !stale_) return;
    page_ = page;
    zoom_ = zoomPercent;
    stale_ = true;
    if (pages_) {
        // Millimetres to logical pixels: a 210 mm wide page at 96 dpi and zoom 100 gives 210 /
        // 25.4 * 96 = 793.7, cut to 793.
        const double inches = 1.0 / 25.4;
        setFixedSize(static_cast<int>(pages_->size().width * inches * dotsPerInch()),
                     static_cast<int>(pages_->size().height * inches * dotsPerInch()));
    }
    update();
}

// Whole-number arithmetic: 96 dpi at zoom 75 gives 72. The lower bound of 1 keeps a tiny zoom from
// yielding a resolution of 0.
int PageView::dotsPerInch() const { return std::max(1, logicalDpiX() * zoom_ / 100); }

const QImage& PageView::pageImage() {
    if (stale_ && pages_) {
        image_ = pages_->pageImage(page_, dotsPerInch(), devicePixelRatioF());
        beforeCount_ = !pages_->countKnown();
        stale_ = false;
        ++renders_;
    }
    return image_;
}

void PageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.drawImage(0, 0, pageImage());
}

PageCounter::PageCounter(QObject* parent) : QObject(parent) {
    // An interval of 0 fires each time the event loop has handled its waiting events.
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, &PageCounter::step);
}

// Any count in progress is stopped first. With the count already known, counted is emitted before
// start returns, so receivers must be connected beforehand.
void PageCounter::start(ReportPages* pages) {
    pages_ = pages;
    timer_.stop();
    if (!pages_) return;
    if (pages_->countKnown())
        emit counted(true);
    else
        timer_.start();
}

// Does nothing unless the timer runs, which also guarantees that pages_ is set. counted is emitted
// directly, so receivers on this thread have the full count when this returns.
void PageCounter::finish() {
    if (!counting()) return;
    timer_.stop();
    pages_->pageCount();
    emit counted(true);
}

void PageCounter::step() {
    if (!pages_) return timer_.stop();
    // A slice short enough that input and painting between two slices are not held up.
    constexpr qint64 kSliceMs = 10;
    // The clock is read only between tries, so one try bounds the overrun: at 4 ms a try, the
    // slice ends after the third, at 12 ms.
    constexpr std::size_t kRowsPerTry = 200;
    QElapsedTimer slice;
    slice.start();
    // One try runs before the clock is looked at, so each slice makes progress.
    bool done = pages_->breakMore(kRowsPerTry);
    while (!done && slice.elapsed() < kSliceMs) done = pages_->breakMore(kRowsPerTry);
    // Stopped before the signal, so a receiver of counted(true) already sees counting() as false.
    if (done) timer_.stop();
    emit counted(done);
}

namespace {

// The pictures of the picture toolbar (the one/two-page button draws its own).
QIcon toolbarPicture(int id, const QStyle& style) {
    switch (id) {
    case ID_PREVIEW_PRINT: return style.standardIcon(QStyle::SP_DialogSaveButton);
    case ID_PREVIEW_FIRST: return style.standardIcon(QStyle::SP_MediaSkipBackward);
    case ID_PREVIEW_PREV: return style.standardIcon(QStyle::SP_ArrowLeft);
    case ID_PREVIEW_NEXT: return style.standardIcon(QStyle::SP_ArrowRight);
    case ID_PREVIEW_LAST: return style.standardIcon(QStyle::SP_MediaSkipForward);
    case ID_PREVIEW_ZOOMIN: return style.standardIcon(QStyle::SP_ArrowUp);
    case ID_PREVIEW_ZOOMOUT: return style.standardIcon(QStyle::SP_ArrowDown);
    default: return style.standardIcon(QStyle::SP_DialogCloseButton);
    }
}

// One page or two pages side by side.
QIcon pagesPictureIcon(int picture) {
    QPixmap pixmap(20, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    if (picture == PreviewNavigator::kOnePagePicture) {
        // The outline adds a pixel to each size: x runs from 5 to 14 here, and the two pages below
        // take 1 to 9 and 11 to 19 of the 20 pixels.
        painter.drawRect(5, 1, 9, 13);
    } else {
        painter.drawRect(1, 1, 8, 13);
        painter.drawRect(11, 1, 8, 13);
    }
    return QIcon(pixmap);
}

}  // namespace

// The order matters: showCurrent uses the buttons, the label and both views, so it comes after
// they are built.
ReportPreviewDialog::ReportPreviewDialog(Report& report, PageSizeMm size, QWidget* parent, Toolbar toolbar)
    : WithCommands(parent, IDD_REPORT_PREVIEW), pages_(report, size), size_(size) {
    setWindowTitle(QStringLiteral("打印预览"));
    setModal(true);
    navigator_.setPageCount(pages_.pagesKnown());

    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    const std::pair<int, const char*> buttons[] = {
        {ID_PREVIEW_PRINT, "打印..."}, {ID_PREVIEW_FIRST, "首页"},    {ID_PREVIEW_PREV, "上一页"},
        {ID_PREVIEW_NEXT, "下一页"},   {ID_PREVIEW_LAST, "末页"},     {ID_PREVIEW_NUMPAGE, "两页"},
        {ID_PREVIEW_ZOOMIN, "放大"},   {ID_PREVIEW_ZOOMOUT, "缩小"},  {ID_PREVIEW_CLOSE, "关闭"}};
    for (const auto& [id, text] : buttons) {
        // The one/two-page button is the picture toolbar's.
        if (id == ID_PREVIEW_NUMPAGE && toolbar == Toolbar::Names) continue;
        auto* b = new QPushButton(this);
        // Push buttons in a dialog are auto-default, so Enter could otherwise press one of them.
        b->setAutoDefault(false);
        if (toolbar == Toolbar::Pictures && id != ID_PREVIEW_CLOSE) {
            b->setIcon(id == ID_PREVIEW_NUMPAGE ? pagesPictureIcon(navigator_.pagesPicture()) : toolbarPicture(id, *style()));
            b->setToolTip(QString::fromUtf8(text));
        } else {
            b->setText(QString::fromUtf8(text));
        }
        bar->addWidget(b);
        addControl(id, b);
        if (id == ID_PREVIEW_LAST) {
            pageText_ = new QLabel(this);
            bar->addWidget(pageText_);
            addControl(IDC_PREVIEW_PAGE_TEXT, pageText_);
        }
    }
    bar->addStretch();
    layout->addLayout(bar);
    auto* sheet = new QWidget;
    auto* sheets = new QHBoxLayout(sheet);
    // Keeps the sheet at its layout's size hint, so the scroll range follows a zoom or the second
    // page coming and going.
    sheets->setSizeConstraint(QLayout::SetFixedSize);
    view_ = new PageView;
    view_->setPages(&pages_);
    view2_ = new PageView;
    view2_->setPages(&pages_);
    view2_->hide();
    sheets->addWidget(view_);
    sheets->addWidget(view2_);
    scroll_ = new QScrollArea(this);
    scroll_->setWidget(sheet);
    scroll_->setAlignment(Qt::AlignHCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    layout->addWidget(scroll_);
    resize(900, 700);
    showCurrent();
    // Connected before start, which may signal at once.
    connect(&counter_, &PageCounter::counted, this, &ReportPreviewDialog::pagesCounted);
    counter_.start(&pages_);
}

// Runs after each slice, since newly known pages can enable the next-page button or bring up the
// second view.
void ReportPreviewDialog::pagesCounted(bool done) {
    navigator_.setPageCount(pages_.pagesKnown());
    if (done) {
        view_->pageCountKnown();
        view2_->pageCountKnown();
    }
    showCurrent();
}

// A hide from the base destructors would no longer reach this class's hideEvent, so the main
// window is brought back here. After an ordinary hide this finds nothing to do.
ReportPreviewDialog::~ReportPreviewDialog() { restoreMainWindow(); }

bool ReportPreviewDialog::onInitDialog() {
    // The pages take the whole screen; un-maximised the window keeps its normal size.
    setWindowState(windowState() | Qt::WindowMaximized);
    return true;
}

// Asks for visibility relative to the sheet, so the answer holds even while the dialog itself is
// not on screen.
PageView* ReportPreviewDialog::secondPageView() const { return view2_->isVisibleTo(scroll_->widget()) ? view2_ : nullptr; }

void ReportPreviewDialog::showEvent(QShowEvent* event) {
    WithCommands::showEvent(event);
    if (!standsIn_ || hiddenMain_) return;
    if (fw::Application* app = fw::Application::instance()) {
        QWidget* main = app->mainFrame();
        // Only a visible main window is remembered, so one that was already hidden is not shown on
        // the way out.
        if (main && main->isVisible() && main != this) {
            hiddenMain_ = main;
            main->hide();
        }
    }
}

void ReportPreviewDialog::hideEvent(QHideEvent* event) {
    WithCommands::hideEvent(event);
    restoreMainWindow();
}

void ReportPreviewDialog::restoreMainWindow() {
    // The QPointer turns null if the main window is destroyed meanwhile; clearing it below makes
    // repeated calls harmless.
    if (hiddenMain_) hiddenMain_->show();
    hiddenMain_ = nullptr;
}

const fw::CommandTable& ReportPreviewDialog::commands() {
    static const fw::CommandTable t = handlers()
                                          .on(ID_PREVIEW_NEXT, &ReportPreviewDialog::onNext)
                                          .on(ID_PREVIEW_PREV, &ReportPreviewDialog::onPrevious)
                                          .on(ID_PREVIEW_FIRST, &ReportPreviewDialog::onFirst)
                                          .on(ID_PREVIEW_LAST, &ReportPreviewDialog::onLast)
                                          .on(ID_PREVIEW_ZOOMIN, &ReportPreviewDialog::onZoomIn)
                                          .on(ID_PREVIEW_ZOOMOUT, &ReportPreviewDialog::onZoomOut)
                                          .on(ID_PREVIEW_PRINT, &ReportPreviewDialog::onPrint)
                                          .on(ID_PREVIEW_NUMPAGE, &ReportPreviewDialog::onTogglePages)
                                          .on(ID_PREVIEW_CLOSE, &ReportPreviewDialog::onClose);
    return t;
}

void ReportPreviewDialog::showCurrent() {
    view_->showPage(navigator_.page(), navigator_.zoom());
    // The last page stands alone: with 5 pages, page 4 is shown beside 5, but page 5 has no
    // neighbour.
    const bool two = navigator_.pagesShown() == 2 && navigator_.page() < navigator_.pageCount();
    if (two) view2_->showPage(navigator_.page() + 1, navigator_.zoom());
    view2_->setVisible(two);
    // Null with the named toolbar, which has no such button.
    if (QWidget* pagesButton = control(ID_PREVIEW_NUMPAGE)) {
        static_cast<QPushButton*>(pagesButton)->setIcon(pagesPictureIcon(navigator_.pagesPicture()));
        pagesButton->setEnabled(navigator_.canTogglePages());
    }
    pageText_->setText(QString::fromStdString(navigator_.pageText()));
    control(ID_PREVIEW_PREV)->setEnabled(navigator_.canPrevious());
    control(ID_PREVIEW_FIRST)->setEnabled(navigator_.canPrevious());
    control(ID_PREVIEW_NEXT)->setEnabled(navigator_.canNext());
    control(ID_PREVIEW_LAST)->setEnabled(navigator_.canNext());
    control(ID_PREVIEW_ZOOMIN)->setEnabled(navigator_.canZoomIn());
    control(ID_PREVIEW_ZOOMOUT)->setEnabled(navigator_.canZoomOut());
}

void ReportPreviewDialog::onNext() {
    if (navigator_.next()) showCurrent();
}
void ReportPreviewDialog::onPrevious() {
    if (navigator_.previous()) showCurrent();
}
void ReportPreviewDialog::onFirst() {
    if (navigator_.first()) showCurrent();
}
void ReportPreviewDialog::onLast() {
    // The count must be complete first: the signal from finish updates the navigator, and without
    // it last() would know only the pages broken so far.
    counter_.finish();
    if (navigator_.last()) showCurrent();
}
void ReportPreviewDialog::onZoomIn() {
    if (navigator_.zoomIn()) showCurrent();
}
void ReportPreviewDialog::onZoomOut() {
    if (navigator_.zoomOut()) showCurrent();
}
void ReportPreviewDialog::onTogglePages() {
    if (navigator_.togglePages()) showCurrent();
}

void ReportPreviewDialog::onPrint() {
    // A copy, so the parent filled in below does not stay in printOptions.
    PrintRunOptions options = printOptions;
    if (!options.mainWindow) options.mainWindow = this;
    // The preview closes only when printing reports success; otherwise it stays open.
    if (printWithDialog(pages_.report(), size_, options)) endDialog(fw::IDOK);
}

// Ends with a different result from printing, so the caller can tell the two apart.
void ReportPreviewDialog::onClose() { endDialog(fw::IDCANCEL); }

}  // namespace report
