/*
 * Implements a scrolling view with several dialog pages under a tab strip, one page active at a
 * time. Clicks on the strip and the Ctrl key combinations both end in SetActivePage, where the old
 * page and then the new one may refuse the change. The pages, the tabs and the strip's enabled
 * flags share one index, so they must grow together, which AddPage sees to. Record and grid
 * commands are passed to the active page, and layoutActive sizes strip, frame and page from the
 * room that page needs.
 */
#include "shell/PropertyView.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionTab>
#include <QStylePainter>

#include "fw/DocumentBase.h"
#include "fw/DocumentWindow.h"
#include "fw/KeyboardFocus.h"
#include "res/CommandIds.h"

namespace lumo::shell {

// ---------------------------------------------------------------- the page

CPropertyViewPage::CPropertyViewPage(int templateId, QWidget* parent) : fw::DialogBase(parent, templateId) {}

// The view acts only on true, so passing false clears this page's own flag but leaves the document
// marked as modified.
void CPropertyViewPage::SetModified(bool modified) {
    if (view_) view_->SetModified(modified);
    modified_ = modified;
}

bool CPropertyViewPage::OnSetActive() {
    // The activation made by AddPage for the first page skips the transfer to the controls;
    // OnInitialUpdate does that later for all pages. The flag is used up here, so every later
    // activation refreshes the controls.
    if (firstActivation_) {
        firstActivation_ = false;
        return true;
    }
    updateData(false);
    return true;
}

// A false result keeps the page active: SetActivePage gives up before anything on screen has
// changed.
bool CPropertyViewPage::OnKillActive() { return updateData(true); }

void CPropertyViewPage::OnInitialUpdate() {
    updateData(false);
    onUpdate(nullptr, ChangeHint::everything());
}

bool CPropertyViewPage::OnApply() {
    const bool ok = updateData(true);
    onOk();
    return ok;
}

// ---------------------------------------------------------------- the tab strip

CEnableTabCtrl::CEnableTabCtrl(QWidget* parent) : QTabBar(parent) {
    setFocusPolicy(Qt::NoFocus);
    setDrawBase(true);
    setExpanding(false);
    setObjectName(QStringLiteral("CEnableTabCtrl"));
}

int CEnableTabCtrl::AddTab(QWidget* page, const QString& text, int image, const std::vector<QIcon>& images) {
    // An image number outside the list gives a tab without an icon.
    const int index = addTab(image >= 0 && image < int(images.size()) ? images[std::size_t(image)] : QIcon(), text);
    setTabData(index, QVariant::fromValue<QObject*>(page));
    enabled_.push_back(1);
    if (page) page->setVisible(index == 0);
    return index;
}

// The flags are the strip's own, and QTabBar is not told of them. They affect the drawing, clicks
// and keys; a tab disabled while it is current stays current.
void CEnableTabCtrl::EnableTab(int index, bool enable) {
    if (index < 0 || index >= int(enabled_.size()) || enabled_[std::size_t(index)] == int(enable)) return;
    enabled_[std::size_t(index)] = enable;
    update(tabRect(index));
}

bool CEnableTabCtrl::IsTabEnabled(int index) const {
    return index >= 0 && index < int(enabled_.size()) && enabled_[std::size_t(index)];
}

// The base class is not called, since QTabBar would switch the tab by itself before the pages had
// agreed.
void CEnableTabCtrl::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const int index = tabAt(event->position().toPoint());
    // The view decides (and switches the tab itself when the change goes through).
    if (index >= 0 && index != currentIndex() && canSelect) canSelect(index);
    // Runs for each left press, also on the current tab or beside the tabs, and after the
    // selection, so that the keyboard goes to the page that is active by then.
    if (clicked) clicked();
}

// QTabBar would change the current tab on a wheel turn without asking canSelect. Ignoring the
// event leaves it to the parent widget.
void CEnableTabCtrl::wheelEvent(QWheelEvent* event) { event->ignore(); }

void CEnableTabCtrl::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    for (int i = 0; i < count(); ++i) {
        QStyleOptionTab option;
        initStyleOption(&option, i);
        const QString text = option.text.left(63);
        option.text.clear();
        painter.drawControl(QStyle::CE_TabBarTabShape, option);
        QRect area = option.rect;
        if (!option.icon.isNull()) {
            const int space = fontMetrics().horizontalAdvance(QLatin1Char(' '));
            const QSize size = option.iconSize.isValid() ? option.iconSize : QSize(16, 16);
            const QRect iconRect(area.left() + space, area.top() + style()->pixelMetric(QStyle::PM_DefaultFrameWidth),
                                 size.width(), size.height());
            option.icon.paint(&painter, iconRect);
            // The text is centred in what the icon leaves free, not in the whole tab.
            area.setLeft(iconRect.right() + 1);
        }
        // The chosen tab's text stands in place; the others are drawn 2 pixels lower, grey
        // when disabled.
        const bool selected = i == currentIndex();
        QColor colour = palette().color(QPalette::ButtonText);
        if (!selected && !IsTabEnabled(i)) colour = palette().color(QPalette::Disabled, QPalette::WindowText);
        if (!selected) area.translate(0, 2);
        painter.setPen(colour);
        painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, text);
    }
}

// ---------------------------------------------------------------- the view

CPropertyView::CPropertyView(QWidget* parent)
    : fw::ScrollView(parent), tabs_(new CEnableTabCtrl(content())), frame_(new QFrame(content())) {
    // A provisional size, replaced by the first layoutActive.
    setScrollSizes(QSize(1000, 1000));
    tabs_->setProperty("controlId", IDC_PROPERTY_TABS);
    tabs_->setFont(QApplication::font("QMenu"));
    tabs_->canSelect = [this](int index) { return selectFromTab(index); };
    tabs_->clicked = [this] { activateFromTab(); };
    frame_->setFrameShape(QFrame::StyledPanel);
    // Frame and pages are siblings within the content widget, so the frame has to lie beneath
    // them.
    frame_->lower();
    // Installed on the application because key presses go to the controls inside the pages, not to
    // this view. eventFilter sorts out the ones that belong here.
    qApp->installEventFilter(this);
}

CPropertyView::~CPropertyView() { qApp->removeEventFilter(this); }

// Refuses a null page and one that is already a child page. The first page added becomes the
// active one; the others are added hidden and disabled.
bool CPropertyView::AddPage(CPropertyViewPage* page, int image) {
    if (!page || page->isChildPage()) return false;
    page->firstActivation_ = false;
    // Set before createChild, so that a page calling SetModified while it is being created reaches
    // the view; taken back if the creation fails.
    page->view_ = this;
    if (!page->createChild(content())) {
        page->view_ = nullptr;
        return false;
    }
    // The size the page was made with is the room it keeps.
    page->creationSize_ = page->testAttribute(Qt::WA_Resized) ? page->size() : page->sizeHint();
    // The size is noted before any layout stretches the page; layoutActive would otherwise take
    // the stretched size as the room needed.
    page->creationSize_ = page->creationSize_.expandedTo(page->minimumSize());
    pages_.push_back(page);
    tabs_->AddTab(page, page->windowTitle(), image, images_);
    if (sized_) layoutActive();
    if (active_ < 0) {
        tabs_->setCurrentIndex(0);
        // Set before ShowPage, whose layout step looks up the active page.
        active_ = 0;
        page->firstActivation_ = true;
        page->OnSetActive();
        ShowPage(page, true);
    } else {
        ShowPage(page, false);
    }
    return true;
}

// Returns true at once for the page already active, without storing its controls. If the new page
// refuses, the old one stays active and visible although its OnKillActive has already run.
bool CPropertyView::SetActivePage(int index) {
    if (index < 0 || index >= int(pages_.size())) return false;
    if (index == active_) return true;
    CPropertyViewPage* old = GetPage(active_);
    CPropertyViewPage* next = pages_[std::size_t(index)];
    if (old && !old->OnKillActive()) return false;
    if (!next->OnSetActive()) return false;
    // The new page first: the keyboard goes over to it before the old one hides.
    ShowPage(next, true);
    if (old) ShowPage(old, false);
    {
        // The pages have been switched by now; the strip only has to follow, so its currentChanged
        // signal is held back.
        QSignalBlocker block(tabs_);
        tabs_->setCurrentIndex(index);
    }
    active_ = index;
    return true;
}

// The enabled flag is checked here and not in SetActivePage, so code may still activate a page
// whose tab is disabled.
bool CPropertyView::selectFromTab(int index) {
    if (!tabs_->IsTabEnabled(index)) return false;
    return SetActivePage(index);
}

// The strip takes no focus, so a click on it alone would leave the keyboard, and with it the
// commands (套用装材 among them), with the view worked in before.
void CPropertyView::activateFromTab() {
    fw::DocumentWindow* window = documentWindow();
    if (!window || isDetached()) return;
    const QWidget* focus = QApplication::focusWidget();
    // Nothing to do when the keyboard is already in this view; activating again could move the
    // focus away from the control in use.
    if (window->activeView() == this && focus && isAncestorOf(focus)) return;
    window->setActiveView(this, true);
}

CPropertyViewPage* CPropertyView::GetPage(int index) const {
    return index >= 0 && index < int(pages_.size()) ? pages_[std::size_t(index)] : nullptr;
}

// Changes the tab only: the page itself is neither hidden nor left. The result is 0 in every case.
int CPropertyView::EnablePage(int index, bool enable) {
    tabs_->EnableTab(index, enable);
    return 0;
}

void CPropertyView::SetModified(bool modified) {
    if (modified && document()) document()->setModifiedFlag(true);
}

void CPropertyView::ShowPage(CPropertyViewPage* page, bool show) {
    if (!page) return;
    if (show) {
        // A hidden page is kept disabled, so it must be enabled before it can take the keyboard
        // further down.
        page->setEnabled(true);
        page->show();
        page->raise();
        LayoutPage(page);
        // The page takes the keyboard when the view has it; a page shown while the person
        // works in the tree leaves the focus there.
        const QWidget* focus = QApplication::focusWidget();
        if (focus && isAncestorOf(focus)) fw::focusIntoArea(page, Qt::OtherFocusReason);
    } else {
        page->hide();
        page->setEnabled(false);
    }
}

void CPropertyView::LayoutPage(CPropertyViewPage* page) {
    // Page and frame are placed in content coordinates, so the view is scrolled back to the origin
    // first.
    scrollToPosition(QPoint(0, 0));
    // SetActivePage shows the new page while active_ still names the old one; that page takes the
    // second branch and is fitted into the frame as it stands.
    if (page == GetPage(active_) || active_ < 0) layoutActive();
    else if (page) page->setGeometry(frame_->geometry().adjusted(2, 2, -2, -2));
}

void CPropertyView::layoutActive() {
    const QSize client = clientSize();
    const int tabHeight = tabs_->sizeHint().height();
    CPropertyViewPage* page = GetPage(active_);
    if (!page) {
        setScrollSizes(client);
        tabs_->setGeometry(0, 1, client.width(), tabHeight);
        frame_->setGeometry(0, tabHeight, client.width(), std::max(0, client.height() - tabHeight - 1));
        return;
    }
    // The room the page needs: its size when made, with the tab strip and a frame around it.
    const QSize need(page->creationSize().width() + 4, page->creationSize().height() + tabHeight + 5);
    // The larger of window and need counts in each direction. A page made 600 by 400 under a 24
    // high strip needs 604 by 429; in a client area of 500 by 300 the view scrolls over 604 by
    // 429, the frame is 604 by 404, and the page gets exactly 600 by 400.
    const QSize area = client.expandedTo(need);
    setScrollSizes(area);
    tabs_->setGeometry(0, 1, area.width(), tabHeight);
    frame_->setGeometry(0, tabHeight + 1, area.width(), area.height() - tabHeight - 1);
    page->setGeometry(frame_->geometry().adjusted(2, 2, -2, -2));
    if (!sized_ && tabs_->count() > 0) {
        sized_ = true;
        page->raise();
    }
}

void CPropertyView::viewportResized() { layoutActive(); }

void CPropertyView::onInitialUpdate() {
    // Hidden pages are filled too, not just the active one.
    for (CPropertyViewPage* page : pages_) page->OnInitialUpdate();
}

bool CPropertyView::isRowCommand(int id) {
    return (id >= ID_RECORD_FIRST && id <= ID_RECORD_DELETE) || id == ID_RECORD_NEW || id == ID_DATA_IMPORT ||
           id == ID_DATA_EXPORT || id == ID_GRID_SETTINGS;
}

// Only the row commands take the way through the active page; others go straight to the base
// class. A row command the page does not run is not offered to the base class either.
bool CPropertyView::onCommandMessage(fw::CommandMessage& message) {
    if (isDetached() || !isRowCommand(message.id)) return fw::ScrollView::onCommandMessage(message);
    CPropertyViewPage* page = GetPage(active_);
    if (page && page->onCommandMessage(message)) return true;
    if (message.kind != fw::CommandMessage::Kind::Update) return false;
    // The page has no update handler: enabled when it runs the command, else disabled.
    fw::CommandMessage probe{fw::CommandMessage::Kind::Probe, message.id, nullptr};
    // Without an active page the command is disabled.
    message.state->enable(page && page->onCommandMessage(probe));
    return true;
}

bool CPropertyView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || pages_.empty()) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // The filter sees the key presses of the whole application; those outside this view pass on
    // untouched.
    if (!widget || (widget != this && !isAncestorOf(widget))) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!(key->modifiers() & Qt::ControlModifier)) return false;
    int step = 0;
    switch (key->key()) {
    case Qt::Key_Tab: step = (key->modifiers() & Qt::ShiftModifier) ? -1 : 1; break;
    // Qt can report Tab with Shift held as Backtab, so both forms step backwards.
    case Qt::Key_Backtab: step = -1; break;
    case Qt::Key_PageDown: step = 1; break;
    case Qt::Key_PageUp: step = -1; break;
    default: return false;
    }
    // The keys pass over disabled tabs, as a click on one is refused.
    const int count = int(pages_.size());
    int index = active_ < 0 ? 0 : active_;
    for (int tried = 1; tried < count; ++tried) {
        // Adding count keeps the remainder from going negative: with 4 pages, a step back from 0
        // gives (0 - 1 + 4) % 4 = 3. At most count - 1 steps are tried, so the search ends before
        // it comes round to the starting page.
        index = (index + step + count) % count;
        if (tabs_->IsTabEnabled(index)) {
            // If a page refuses the change the search stops here too, and no further tab is tried.
            SetActivePage(index);
            break;
        }
    }
    // The key is consumed even when no other page could be shown, so the focused control does not
    // act on it.
    return true;
}

}  // namespace lumo::shell
