// Menus and toolbars as tables of command ids, from which the command bars are built.
#pragma once

#include <string>
#include <vector>

namespace fw {

// One entry of a menu: a command, a separator, or a popup with entries of its own.
// Captions are UTF-8; "&" marks the access key. The recent-file entries of the File menu
// go where an entry with ID_FILE_MRU_FIRST stands (its caption shows while the list is
// empty).
struct MenuItem {
    MenuItem() = default;
    MenuItem(int id, std::string caption, std::vector<MenuItem> items = {})
        : id(id), caption(std::move(caption)), items(std::move(items)) {}

    int id = 0;
    std::string caption;
    std::vector<MenuItem> items;

    bool isSeparator() const { return id == 0 && caption.empty(); }
    bool isPopup() const { return id == 0 && !caption.empty(); }
};

inline MenuItem separator() { return MenuItem{}; }
inline MenuItem popup(std::string caption, std::vector<MenuItem> items) {
    return MenuItem{0, std::move(caption), std::move(items)};
}

using MenuTable = std::vector<MenuItem>;

// A toolbar: its title and its command ids in order, 0 for a separator; `id` is its
// resource number, under which a customised toolbar is kept.
struct ToolbarTable {
    std::string title;
    std::vector<int> ids;
    int id = 0;
};

// A keyboard shortcut of a command, in Qt's portable text form ("Ctrl+N", "F5").
struct Accelerator {
    int id;
    std::string keys;
};

}  // namespace fw
