// The tab groups of the main frame's tabbed area, as a plain model: every document window
// has a tab in one group; the groups stand side by side (split by a vertical line) or one
// above the other, never both at once. The active window's tab can leave its group for a
// new group after it, or move to the group before or after it; a group whose last tab
// leaves goes away.
#pragma once

#include <cstddef>
#include <vector>

namespace fw {

class TabGroups {
public:
    // A window, known only by its address.
    using Window = const void*;
    enum class Split { None, SideBySide, Stacked };

    // The window joins the active group (the first group when there is none) and becomes
    // its current window. A window already in a group stays where it is.
    void add(Window window);
    // The window leaves its group; the group goes when it was the last window in it, and
    // the group before it (else the one after) becomes active.
    void remove(Window window);
    // The window becomes its group's current window and its group the active group.
    void activate(Window window);

    std::size_t groupCount() const { return groups_.size(); }
    const std::vector<Window>& windows(std::size_t group) const { return groups_.at(group).windows; }
    // The group of a window, or -1.
    int groupOf(Window window) const;
    // -1 while there is no window.
    int activeGroup() const { return groups_.empty() ? -1 : int(active_); }
    // The current window of a group, and of the active group (nullptr while there is none).
    Window current(std::size_t group) const { return groups_.at(group).current; }
    Window activeWindow() const { return groups_.empty() ? nullptr : groups_[active_].current; }
    Split split() const { return groups_.size() > 1 ? split_ : Split::None; }

    // A new group after the active one, holding the active window: possible while the
    // active group holds another window too, and the groups do not stand the other way.
    bool canSplit(Split split) const;
    bool splitActive(Split split);
    // The active window into the group before or after its own.
    bool canMoveToPrevious() const { return !groups_.empty() && active_ > 0; }
    bool canMoveToNext() const { return !groups_.empty() && active_ + 1 < groups_.size(); }
    bool moveToPrevious() { return canMoveToPrevious() && moveActiveTo(active_ - 1); }
    bool moveToNext() { return canMoveToNext() && moveActiveTo(active_ + 1); }

private:
    struct Group {
        std::vector<Window> windows;
        Window current = nullptr;
    };
    bool moveActiveTo(std::size_t target);
    void dropEmptyGroup(std::size_t group);

    std::vector<Group> groups_;
    std::size_t active_ = 0;
    Split split_ = Split::None;
};

}  // namespace fw
