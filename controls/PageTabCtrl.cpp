/*
 * Pairs each added tab with a window by index and, after the base class has handled a mouse press,
 * hides the window of shown_ and shows that of the new current tab.
 */
#include "controls/PageTabCtrl.h"

#include <QMouseEvent>

namespace lumo {

PageTabCtrl::PageTabCtrl(QWidget* parent) : QTabBar(parent) {}

bool PageTabCtrl::addPage(const QString& caption, QWidget* page) {
    const int index = count();
    if (index >= kMaxPages) return false;
    addTab(caption);
    pages_[index] = page;
    if (page) page->setVisible(index == shown_);
    return true;
}

QWidget* PageTabCtrl::page(int index) const {
    // The QPointer is null once its window has been deleted.
    return index >= 0 && index < kMaxPages ? pages_[index].data() : nullptr;
}

void PageTabCtrl::mousePressEvent(QMouseEvent* event) {
    QTabBar::mousePressEvent(event);
    const int now = currentIndex();
    if (now == shown_ || now < 0) return;
    if (QWidget* old = page(shown_)) old->hide();
    if (QWidget* next = page(now)) next->show();
    shown_ = now;
}

}  // namespace lumo
