// What the toolbars and the menu bars hold, as the customisation (自定义) edits it: each bar
// a list of menu items (commands, separators, menus with items of their own). A toolbar
// holds all three; a menu bar holds menus only. The edits check their place and change
// nothing when it is not a valid one. The layout goes into the profile as text, only the
// bars that differ from the ones the program ships.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fw/MenuTable.h"

namespace fw {

// A bar is known by its key: a toolbar by its resource id, a menu bar by the negative of
// its menu's id (menu 128 and toolbar 128 share their number).
constexpr int toolbarKey(int resourceId) { return resourceId; }
constexpr int menuBarKey(int resourceId) { return -resourceId; }

// One bar: a toolbar or a menu bar.
struct BarContent {
    int key = 0;
    std::string title;
    bool menuBar = false;
    std::vector<MenuItem> items;
};

// The place of an item: its index in the bar, then in each menu on the way down. As a place
// to insert, the last index may be one past the end.
using ItemPath = std::vector<int>;

class CommandBarLayout {
public:
    // Menus inside menus go this deep at most (the bar's own items are level 1).
    static constexpr std::size_t kMaxDepth = 4;

    explicit CommandBarLayout(std::vector<BarContent> bars = {}) : bars_(std::move(bars)) {}

    const std::vector<BarContent>& bars() const { return bars_; }
    const BarContent* bar(int key) const;
    const MenuItem* itemAt(int bar, const ItemPath& at) const;

    // A command, a menu (with its items) or a separator at a place. A list holds a command
    // once: one it holds already moves to the place. A separator starts a group, so it goes
    // only between two items that are no separators. `landed` (when given) gets the item's
    // place after it.
    bool insert(int bar, const ItemPath& at, MenuItem item, ItemPath* landed = nullptr);
    // Takes an item away; a separator it leaves at an end of its list or beside another
    // goes with it.
    bool remove(int bar, const ItemPath& at);
    // An item to another place, in the same bar or another; `to` is the place as it is
    // before the item leaves `from`, `landed` (when given) gets the place it has after.
    bool move(int fromBar, const ItemPath& from, int toBar, const ItemPath& to, ItemPath* landed = nullptr);
    // 开始一组: a separator before the item, or none when there is one already. Not for the
    // first item of a bar or menu, nor for the menus of a menu bar. `landed` (when given)
    // gets the item's place after it.
    bool toggleGroup(int bar, const ItemPath& at, ItemPath* landed = nullptr);
    // Renames a menu (a command keeps its own text).
    bool rename(int bar, const ItemPath& at, std::string caption);

    // The profile's text: the bars that differ from `shipped` (an empty text when none does).
    std::string toText(const CommandBarLayout& shipped) const;
    // `shipped` with the bars of a profile's text in place of its own. A bar the program does
    // not ship, a command for which `known` says no and a separator at an end of its list or
    // beside another are left out; commands take their text from `caption`. Nothing when the
    // text is damaged.
    static std::optional<CommandBarLayout> fromText(std::string_view text, const CommandBarLayout& shipped,
                                                    const std::function<bool(int id)>& known,
                                                    const std::function<std::string(int id)>& caption);

    friend bool operator==(const CommandBarLayout& a, const CommandBarLayout& b);

private:
    BarContent* findBar(int key);
    MenuItem* findItem(int bar, const ItemPath& at);
    // Takes an item out and nothing else.
    bool erase(int bar, const ItemPath& at);
    // Takes out the separators of a bar that start no group; `keep`, a place in the bar,
    // follows what is taken out before it.
    void tidy(int bar, ItemPath* keep);
    std::vector<BarContent> bars_;
};

// A category of the customisation's commands page and what it offers to drag onto a bar:
// commands, or whole menus.
struct CommandCategory {
    std::string name;
    std::vector<MenuItem> items;
};

// The titles of the three categories that follow the menus' own.
inline constexpr const char* kAllCommandsTitle = "所有命令";
inline constexpr const char* kBuiltInMenusTitle = "内置菜单";
inline constexpr const char* kNewMenuTitle = "新菜单";

// The categories of a menu table: one per menu, with the commands in it and in its inner
// menus, each once; then 所有命令 (every command of the menus, once, in menu order), 内置菜单
// (the menus themselves) and 新菜单 (one empty menu of that name). The place of the recent
// files is no command.
std::vector<CommandCategory> commandCategories(const MenuTable& menus);

// Whether two item lists hold the same commands, separators and menus (commands compared
// by id only).
bool sameItems(const std::vector<MenuItem>& a, const std::vector<MenuItem>& b);

}  // namespace fw
