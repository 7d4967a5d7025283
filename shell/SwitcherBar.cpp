/*
 * Keeps two parallel lists, the button widgets in buttons_ and their places in layout_, where one
 * index means the same window in both. Adding, removing, resizing and activating change layout_
 * first, and place() then copies its positions, visibility and active index to the widgets. A
 * click runs from the button's clicked signal through activate() to the window, while a window
 * activated elsewhere arrives through followActiveWindow(). Code that changes one list must change
 * the other before place() runs, since place() reads a layout entry for each button.
 */
#include "shell/SwitcherBar.h"

#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include "fw/DocumentBase.h"
#include "fw/DocumentWindow.h"
#include "fw/FileNames.h"
#include "fw/TabWorkspace.h"
#include "fw/ViewBase.h"
#include "shell/LinkStatic.h"
#include "shell/ShellIds.h"

namespace lumo::shell {

// ---------------------------------------------------------------- a button

SwitcherButton::SwitcherButton(fw::ViewBase* view, QWidget* bar) : QWidget(bar), view_(view) {
    QFont f = font();
    f.setPixelSize(13);
    setFont(f);
    setAttribute(Qt::WA_Hover);
    refreshCaption();
}

// Null once the view has been destroyed, because view_ is a QPointer; activate() then only moves
// the pressed look.
fw::DocumentWindow* SwitcherButton::window() const { return view_ ? view_->documentWindow() : nullptr; }

void SwitcherButton::refreshCaption() {
    fw::DocumentBase* document = view_ ? view_->document() : nullptr;
    const QString full = !document                         ? QString()
                         : !document->pathName().isEmpty() ? fw::readableFileName(document->pathName())
                                                           : document->title();
    // A full name without a file part, such as one ending in a slash, is shown whole instead of as
    // an empty caption. The tooltip keeps the full name in either case.
    caption_ = QFileInfo(full).fileName().isEmpty() ? full : QFileInfo(full).fileName();
    setToolTip(full);
    update();
}

void SwitcherButton::setState(State state) {
    // place() sets the state of each button on every pass, so this test limits repainting to the
    // buttons that really change.
    if (state_ == state) return;
    state_ = state;
    update();
}

void SwitcherButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    const QRect r = rect();
    p.fillRect(r, pal.button());
    // The raised edge at the left that separates the buttons.
    p.setPen(pal.light().color());
    p.drawLine(0, 0, 0, r.height() - 1);
    p.setPen(pal.dark().color());
    p.drawLine(1, 0, 1, r.height() - 1);
    // Both MouseDown and Active are drawn sunken, with the dark edge at the top and left, and
    // shift moves icon and text one pixel to match. Only Active gets the light fill, and hovering
    // shows on a Normal button alone.
    int shift = 0;
    const QRect inner = r.adjusted(2, 0, 0, 0);
    if (state_ != Normal) {
        p.fillRect(inner, state_ == Active ? pal.light() : pal.button());
        p.setPen(pal.shadow().color());
        p.drawLine(inner.topLeft(), inner.topRight());
        p.drawLine(inner.topLeft(), inner.bottomLeft());
        p.setPen(pal.light().color().lighter(110));
        p.drawLine(inner.bottomLeft(), inner.bottomRight());
        p.drawLine(inner.topRight(), inner.bottomRight());
        shift = 1;
    } else if (hover_) {
        p.setPen(pal.light().color());
        p.drawLine(inner.topLeft(), inner.topRight());
        p.drawLine(inner.topLeft(), inner.bottomLeft());
        p.setPen(pal.dark().color());
        p.drawLine(inner.bottomLeft(), inner.bottomRight());
        p.drawLine(inner.topRight(), inner.bottomRight());
    }
    const QIcon icon = windowIcon().isNull() ? style()->standardIcon(QStyle::SP_FileIcon) : windowIcon();
    // The 16-pixel icon is centred vertically: in a button 20 high it starts at 10 - 8 = 2. It
    // covers x 4 to 19, so the text can begin at 22.
    icon.paint(&p, QRect(4 + shift, r.height() / 2 - 8 + shift, 16, 16));
    p.setPen(pal.buttonText().color());
    const QRect textRect = r.adjusted(22, shift, -2, shift);
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               fontMetrics().elidedText(caption_, Qt::ElideRight, textRect.width()));
}

void SwitcherButton::mousePressEvent(QMouseEvent* event) {
    // The active button ignores the press, so its release finds no MouseDown and emits nothing.
    if (event->button() == Qt::LeftButton && state_ != Active) setState(MouseDown);
}

void SwitcherButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || state_ != MouseDown) return;
    // Qt sends the release to the widget that took the press even when the pointer has left it, so
    // dragging off the button before letting go cancels the click.
    if (rect().contains(event->position().toPoint())) {
        setState(Active);
        emit clicked();
    } else {
        setState(Normal);
    }
}

void SwitcherButton::enterEvent(QEnterEvent* event) {
    hover_ = true;
    update();
    QWidget::enterEvent(event);
}

void SwitcherButton::leaveEvent(QEvent* event) {
    hover_ = false;
    update();
    QWidget::leaveEvent(event);
}

// ---------------------------------------------------------------- the bar

SwitcherBar::SwitcherBar(fw::TabWorkspace* tabs, QWidget* parent)
    : QWidget(parent), tabs_(tabs), more_(new CHoverButton(this)) {
    setObjectName(QStringLiteral("SwitcherBar"));
    setWindowTitle(QStringLiteral("文件切换"));
    more_->hide();
    connect(more_, &QAbstractButton::released, this, &SwitcherBar::showMore);
    if (tabs_) connect(tabs_, &fw::TabWorkspace::subWindowActivated, this, &SwitcherBar::followActiveWindow);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

SwitcherBar::~SwitcherBar() {
    // Ends the link to the tab area before the members go, so that a late activation cannot reach
    // a half-destroyed bar. tabs_ is null if the tab area went first.
    if (tabs_) disconnect(tabs_, nullptr, this, nullptr);
}

QSize SwitcherBar::sizeHint() const { return {400, SwitcherLayout::kTop + SwitcherLayout::kHeight + 2}; }

int SwitcherBar::indexOf(const fw::ViewBase* view) const {
    for (int i = 0; i < count(); ++i)
        if (buttons_[std::size_t(i)]->view() == view) return i;
    return -1;
}

bool SwitcherBar::addWindow(fw::ViewBase* view) {
    if (!view || indexOf(view) >= 0) return false;
    auto* b = new SwitcherButton(view, this);
    b->setWindowIcon(windowIcon());
    if (fw::DocumentBase* document = view->document())
        connect(document, &fw::DocumentBase::titleChanged, b, &SwitcherButton::refreshCaption);
    // The index is looked up at the time of the click, because removing an earlier button shifts
    // those after it; a captured index would go stale.
    connect(b, &SwitcherButton::clicked, this, [this, b] {
        for (int i = 0; i < count(); ++i)
            if (buttons_[std::size_t(i)] == b) activate(i);
    });
    if (layout_.active() >= 0) buttons_[std::size_t(layout_.active())]->setState(SwitcherButton::Normal);
    buttons_.push_back(b);
    // add() also makes the new entry the active one, so place() below shows the new button
    // pressed.
    layout_.add();
    b->setState(SwitcherButton::Active);
    place();
    return true;
}

bool SwitcherBar::removeWindow(fw::ViewBase* view) {
    const int index = indexOf(view);
    if (index < 0) return false;
    SwitcherButton* b = buttons_[std::size_t(index)];
    buttons_.erase(buttons_.begin() + index);
    // The layout moves its active index along: with button 2 active, removing 0 makes it 1, and
    // removing the active one leaves none pressed until a window is activated.
    layout_.remove(index);
    delete b;
    place();
    return true;
}

void SwitcherBar::place() {
    for (int i = 0; i < count(); ++i) {
        SwitcherButton* b = buttons_[std::size_t(i)];
        const SwitcherLayout::Button& g = layout_.button(i);
        b->setGeometry(g.x, SwitcherLayout::kTop, layout_.width(), SwitcherLayout::kHeight);
        b->setVisible(g.visible);
        b->setState(i == layout_.active() ? SwitcherButton::Active : SwitcherButton::Normal);
    }
    more_->setGeometry(width() - 15, SwitcherLayout::kTop, 13, SwitcherLayout::kHeight);
    more_->setVisible(layout_.dropButtonVisible());
}

void SwitcherBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The new width decides the common button width: at 400 pixels five buttons get (400 - 5 - 14)
    // / 5 = 76 each, and the result is held between 60 and 110.
    layout_.setClientWidth(width());
    place();
}

void SwitcherBar::activate(int index) {
    if (index < 0 || index >= count()) return;
    // The layout is set before the window is activated, so when the activation comes back through
    // followActiveWindow() the index already matches and it stops there.
    layout_.setActive(index);
    place();
    fw::DocumentWindow* window = buttons_[std::size_t(index)]->window();
    if (window) window->activate();
}

void SwitcherBar::followActiveWindow(QMdiSubWindow* sub) {
    // The pressed button follows the active window, however it became active (a tab, the
    // keyboard, a button), and its caption follows a save under a new name.
    QWidget* active = sub ? sub->widget() : nullptr;
    // Stays -1 when no button belongs to the active window or there is no active window; then no
    // button is shown pressed.
    int found = -1;
    for (int i = 0; i < count(); ++i)
        if (active && buttons_[std::size_t(i)]->window() == active) found = i;
    // Done before the early return below, so a new file name shows even when the active button
    // stays the same.
    if (found >= 0) buttons_[std::size_t(found)]->refreshCaption();
    if (found == layout_.active()) return;
    layout_.setActive(found);
    place();
}

void SwitcherBar::showMore() {
    QMenu menu(this);
    // When all buttons fit, the first hidden index equals count(), the menu stays empty and
    // nothing opens.
    const int first = layout_.firstHidden();
    for (int i = first; i < count(); ++i) {
        QAction* item = menu.addAction(buttons_[std::size_t(i)]->caption());
        // Carries the button index, since the menu position starts at 0 for the first hidden
        // button.
        item->setData(i);
        item->setCheckable(true);
        item->setChecked(i == layout_.active());
    }
    if (menu.isEmpty()) return;
    QAction* chosen = menu.exec(more_->mapToGlobal(QPoint(more_->width(), 0)));
    if (chosen && chosen->data().toInt() != layout_.active()) activate(chosen->data().toInt());
}

}  // namespace lumo::shell
