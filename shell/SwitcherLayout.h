// Where the window switch bar puts its buttons: one button per open budget window, all of
// one width between 60 and 110 pixels, in a row from the left; the buttons that do not fit
// are hidden and the drop button at the right end lists them. The bar widget only places
// its button windows where this class says.
#pragma once

#include <vector>

namespace lumo::shell {

class SwitcherLayout {
public:
    static constexpr int kMinWidth = 60;
    static constexpr int kMaxWidth = 110;
    static constexpr int kTop = 3;
    static constexpr int kHeight = 20;
    static constexpr int kLeft = 2;
    static constexpr int kDropRoom = 12;  // kept free at the right for the drop button

    struct Button {
        int x = kLeft;
        bool visible = true;
    };

    // The bar's client width; a resize relays the buttons out.
    void setClientWidth(int width);
    int clientWidth() const { return clientWidth_; }

    // A button for a new window, at the end; it becomes the active one. Returns its index.
    int add();
    // Removes button `index` (nothing for an index outside the buttons) and widens the
    // others again when there is room.
    void remove(int index);

    int count() const { return int(buttons_.size()); }
    const Button& button(int index) const { return buttons_.at(std::size_t(index)); }
    int width() const { return width_; }
    // The number of buttons shown (the index of the first hidden one).
    int firstHidden() const { return firstHidden_; }
    bool dropButtonVisible() const { return dropVisible_; }

    // The pressed button, -1 for none.
    int active() const { return active_; }
    void setActive(int index) { active_ = index >= 0 && index < count() ? index : -1; }

    // Places every button with width `w`; ignored unless 60 <= w <= 110.
    void relayout(int w);

private:
    // The width that fits `count` buttons into the client width, before clamping.
    int fittingWidth(int buttonCount) const;

    std::vector<Button> buttons_;
    int clientWidth_ = 0;
    int width_ = kMaxWidth;
    int nextX_ = kLeft;
    int firstHidden_ = 0;
    int active_ = -1;
    bool dropVisible_ = false;
};

}  // namespace lumo::shell
