/*
 * Keeps windows in an ordered list of groups, with one active group and one current window in
 * each. Additions go to the active group, and splitting and moving both pass through moveActiveTo.
 * Whenever a group loses its last window, dropEmptyGroup erases it and corrects active_, so no
 * empty group remains after a public call.
 */
#include "fw/TabGroups.h"

#include <algorithm>

namespace fw {

namespace {

// Takes the window out of its group; the tab beside it (the next, else the previous)
// becomes the group's current one when it was.
template <class Group>
void takeOut(Group& group, TabGroups::Window window) {
    // The window must be in the group, since erasing end() is undefined; the callers make sure of
    // it.
    auto it = std::find(group.windows.begin(), group.windows.end(), window);
    const std::size_t index = std::size_t(it - group.windows.begin());
    group.windows.erase(it);
    // After the erase, index names the next window: taking the last of three (index 2) leaves two,
    // and min(2, 1) picks the previous one.
    if (group.current == window)
        group.current = group.windows.empty() ? nullptr : group.windows[std::min(index, group.windows.size() - 1)];
}

}  // namespace

int TabGroups::groupOf(Window window) const {
    for (std::size_t g = 0; g < groups_.size(); ++g)
        if (std::find(groups_[g].windows.begin(), groups_[g].windows.end(), window) != groups_[g].windows.end())
            return int(g);
    return -1;
}

void TabGroups::add(Window window) {
    if (!window || groupOf(window) >= 0) return;
    if (groups_.empty()) {
        groups_.emplace_back();
        active_ = 0;
    }
    Group& group = groups_[active_];
    group.windows.push_back(window);
    group.current = window;
}

void TabGroups::remove(Window window) {
    const int found = groupOf(window);
    if (found < 0) return;
    takeOut(groups_[std::size_t(found)], window);
    if (groups_[std::size_t(found)].windows.empty()) dropEmptyGroup(std::size_t(found));
}

void TabGroups::dropEmptyGroup(std::size_t group) {
    // Indexes after the erased group shift down by one: with active_ 2 and group 0 gone, active_
    // becomes 1. If group 0 was itself active, active_ stays 0 and names the group that followed.
    groups_.erase(groups_.begin() + std::ptrdiff_t(group));
    // The group before the one that went becomes active in its place.
    if (active_ > group || (active_ == group && active_ > 0)) --active_;
    if (groups_.size() <= 1) split_ = Split::None;
}

void TabGroups::activate(Window window) {
    const int found = groupOf(window);
    if (found < 0) return;
    active_ = std::size_t(found);
    groups_[active_].current = window;
}

bool TabGroups::canSplit(Split split) const {
    if (split == Split::None || groups_.empty() || groups_[active_].windows.size() < 2) return false;
    // The split in force is compared through split(), which reads None while there is a single
    // group.
    return this->split() == Split::None || this->split() == split;
}

bool TabGroups::splitActive(Split split) {
    if (!canSplit(split)) return false;
    groups_.insert(groups_.begin() + std::ptrdiff_t(active_ + 1), Group{});
    split_ = split;
    // canSplit required two windows, so the old group keeps at least one and is not dropped.
    return moveActiveTo(active_ + 1);
}

bool TabGroups::moveActiveTo(std::size_t target) {
    const std::size_t from = active_;
    Window window = groups_[from].current;
    if (!window) return false;
    takeOut(groups_[from], window);
    groups_[target].windows.push_back(window);
    groups_[target].current = window;
    // Set before the drop, so that dropEmptyGroup corrects the target's index: moving from group 0
    // to 1 and emptying 0 leaves active_ at 0.
    active_ = target;
    if (groups_[from].windows.empty()) dropEmptyGroup(from);
    return true;
}

}  // namespace fw
