#include "shell/SwitcherLayout.h"

#include <algorithm>

namespace lumo::shell {

int SwitcherLayout::fittingWidth(int buttonCount) const {
    // No buttons: any width fits, so the widest.
    return buttonCount > 0 ? (clientWidth_ - kDropRoom) / buttonCount - 1 : kMaxWidth;
}

void SwitcherLayout::relayout(int w) {
    if (w < kMinWidth || w > kMaxWidth) return;
    width_ = w;
    int x = kLeft;
    firstHidden_ = count();
    dropVisible_ = false;
    for (int i = 0; i < count(); ++i) {
        Button& b = buttons_[std::size_t(i)];
        if (dropVisible_) {
            b.visible = false;
            continue;
        }
        b.x = x;
        b.visible = true;
        x += w + 1;
        // As soon as a button reaches the drop button's room, the rest are hidden.
        if (x > clientWidth_ - kDropRoom && i + 1 < count()) {
            dropVisible_ = true;
            firstHidden_ = i + 1;
        }
    }
    nextX_ = x;
}

void SwitcherLayout::setClientWidth(int width) {
    clientWidth_ = width;
    if (buttons_.empty()) return;
    const int n = count();
    const int w = std::clamp((clientWidth_ - n - 14) / n, kMinWidth, kMaxWidth);
    relayout(w);  // also at the same width: hidden buttons may fit now, or shown ones no longer
}

int SwitcherLayout::add() {
    // Too narrow for one more button of at least 61 pixels: the new one waits behind the
    // drop button.
    const bool hidden = fittingWidth(count() + 1) <= kMinWidth;
    Button b;
    b.x = nextX_;
    b.visible = !hidden;
    if (hidden)
        dropVisible_ = true;
    else if (firstHidden_ == count())
        ++firstHidden_;
    buttons_.push_back(b);
    nextX_ += width_ + 1;
    if (nextX_ <= clientWidth_ - kDropRoom)
        dropVisible_ = firstHidden_ < count();
    else
        relayout(fittingWidth(count()));
    active_ = count() - 1;
    return active_;
}

void SwitcherLayout::remove(int index) {
    if (index < 0 || index >= count()) return;
    if (active_ == index)
        active_ = -1;
    else if (active_ > index)
        --active_;
    buttons_.erase(buttons_.begin() + index);
    if (firstHidden_ > index) --firstHidden_;
    nextX_ -= width_ + 1;
    if (width_ < kMaxWidth) {
        const int wider = std::min(kMaxWidth, fittingWidth(count()));
        if (wider > width_) width_ = wider;
    }
    if (buttons_.empty()) {
        firstHidden_ = 0;
        nextX_ = kLeft;
        dropVisible_ = false;
        return;
    }
    relayout(width_);
}

}  // namespace lumo::shell
