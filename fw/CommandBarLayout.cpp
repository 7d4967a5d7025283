/*
 * Edits the tree of items in each menu and toolbar and turns it into JSON text and back. An item
 * is addressed by a path of indexes, one per menu level, and every edit that shifts items also has
 * to shift the paths still in use. Public edits look up the bar, check the path, change one list,
 * then tidy separators. The saved text holds just the bars that differ from the shipped layout, so
 * reading starts from a copy of the shipped layout and replaces the bars named in the text.
 */
#include "fw/CommandBarLayout.h"

#include <algorithm>
#include <utility>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include "fw/CommandIds.h"

namespace fw {

namespace {

// A profile is outside input: bars and menus hold this many items at most.
constexpr int kMaxItems = 500;

// Where a menu lists the recent files.
constexpr int kRecentFilesPlace = ID_FILE_MRU_FIRST;

// The list the last index of `at` points into, or nullptr when a step on the way is no menu.
std::vector<MenuItem>* listAt(std::vector<MenuItem>& items, const ItemPath& at) {
    std::vector<MenuItem>* list = &items;
    // Only the steps before the last are checked here. The last index is left to the caller,
    // because an insert may point one past the end while a lookup may not. A path of one index
    // gives the bar's own list.
    for (std::size_t level = 0; level + 1 < at.size(); ++level) {
        const int index = at[level];
        if (index < 0 || index >= int(list->size()) || !(*list)[std::size_t(index)].isPopup()) return nullptr;
        list = &(*list)[std::size_t(index)].items;
    }
    return list;
}

// The depth of the menus inside an item (0 for a command or separator, 1 for a menu of
// commands).
std::size_t menuDepth(const MenuItem& item) {
    if (!item.isPopup()) return 0;
    std::size_t deepest = 0;
    for (const MenuItem& child : item.items) deepest = std::max(deepest, menuDepth(child));
    // An empty menu counts as 1 too, since its empty list is still a level that the reader will
    // count.
    return deepest + 1;
}

bool isCommand(const MenuItem& item) { return !item.isSeparator() && !item.isPopup(); }

// A place moves up when an item before it in the same list is taken out.
void follow(ItemPath& place, const ItemPath& erased) {
    // `erased` must not be empty, or the subtraction wraps round. With {2,1} erased, {2,3,0}
    // becomes {2,2,0}, while {3,0} stays because it does not run through the same list.
    const std::size_t level = erased.size() - 1;
    if (place.size() > level && std::equal(erased.begin(), erased.begin() + std::ptrdiff_t(level), place.begin()) &&
        place[level] > erased[level])
        --place[level];
}

// A separator starts a group of the items after it: one at the start or the end of a list, or
// right after another, starts none and is taken out (with those in the menus inside). `at` is
// the list's place, `keep` a place that follows what goes before it.
void dropStraySeparators(std::vector<MenuItem>& items, ItemPath& at, ItemPath* keep) {
    auto take = [&](std::size_t index) {
        // The path handed to `follow` is completed with the index just for the call, so `at` names
        // the list itself again afterwards.
        items.erase(items.begin() + std::ptrdiff_t(index));
        at.push_back(int(index));
        if (keep) follow(*keep, at);
        at.pop_back();
    };
    // The index stays put after a removal, because the next item has slid into it. For example,
    // separator, A, separator, separator, B, separator leaves A, separator, B.
    for (std::size_t i = 0; i < items.size();) {
        if (items[i].isSeparator() && (i == 0 || items[i - 1].isSeparator())) {
            take(i);
            continue;
        }
        if (items[i].isPopup()) {
            // Strays before this menu are already gone and `keep` has followed them, so the index
            // pushed here and `keep` count the same list.
            at.push_back(int(i));
            dropStraySeparators(items[i].items, at, keep);
            at.pop_back();
        }
        ++i;
    }
    // The loop has left no two separators side by side, so at most one can remain at the end.
    if (!items.empty() && items.back().isSeparator()) take(items.size() - 1);
}

bool validInsert(const BarContent& bar, const ItemPath& at, const MenuItem& item) {
    if (at.empty()) return false;
    if (bar.menuBar && at.size() == 1 && !item.isPopup()) return false;  // a menu bar holds menus
    // The item's own menus count below the place it goes: the items of a menu lie a level
    // below it, as the profile's reader counts them.
    const std::size_t depth = at.size() + menuDepth(item);
    // Keeping to the reader's bound here matters: a menu nested deeper could be saved, but the
    // whole text would then be refused when read.
    return depth <= CommandBarLayout::kMaxDepth;
}

QJsonArray itemsToJson(const std::vector<MenuItem>& items) {
    QJsonArray array;
    for (const MenuItem& item : items) {
        QJsonObject object;
        if (item.isSeparator()) {
            object.insert(QStringLiteral("separator"), true);
        } else if (item.isPopup()) {
            object.insert(QStringLiteral("menu"), QString::fromStdString(item.caption));
            object.insert(QStringLiteral("items"), itemsToJson(item.items));
        } else {
            // A command is stored by its id alone; its caption is asked for anew on reading. A
            // menu's caption is stored, since no id leads to it.
            object.insert(QStringLiteral("id"), item.id);
        }
        array.append(object);
    }
    return array;
}

// Turns a JSON array into items, going down into menus by recursion. Malformed structure at any
// level gives nullopt, which passes up and refuses the whole text, whereas a well-formed command
// the program does not know is merely left out. It holds references to the two callbacks, so it
// must not outlive them.
struct Reader {
    const std::function<bool(int)>& known;
    const std::function<std::string(int)>& caption;

    std::optional<std::vector<MenuItem>> items(const QJsonValue& value, std::size_t depth) const {
        if (!value.isArray() || depth > CommandBarLayout::kMaxDepth) return std::nullopt;
        const QJsonArray array = value.toArray();
        if (array.size() > kMaxItems) return std::nullopt;
        std::vector<MenuItem> out;
        for (const QJsonValue& entry : array) {
            if (!entry.isObject()) return std::nullopt;
            const QJsonObject object = entry.toObject();
            if (object.value(QStringLiteral("separator")).toBool()) {
                out.push_back(separator());
            } else if (object.contains(QStringLiteral("menu"))) {
                const QString title = object.value(QStringLiteral("menu")).toString().trimmed();
                std::optional<std::vector<MenuItem>> children = items(object.value(QStringLiteral("items")), depth + 1);
                if (title.isEmpty() || !children) return std::nullopt;
                out.push_back(popup(title.left(100).toStdString(), std::move(*children)));
            } else {
                const QJsonValue id = object.value(QStringLiteral("id"));
                if (!id.isDouble()) return std::nullopt;
                // A number with a fraction gives 0 from `toInt`, and the test below then drops it
                // like an unknown command.
                const int command = id.toInt();
                if (command > 0 && known(command)) out.emplace_back(command, caption(command));
            }
        }
        return out;
    }
};

}  // namespace

namespace {

// Flattens nested menus into one list, keeping the first item with a given id. The check covers
// what `out` held before the call, so several menus can be gathered into the same list without
// duplicates.
void collectCommands(const std::vector<MenuItem>& items, std::vector<MenuItem>& out) {
    for (const MenuItem& item : items) {
        if (item.isPopup()) {
            collectCommands(item.items, out);
        } else if (!item.isSeparator() && item.id != kRecentFilesPlace &&
                   std::none_of(out.begin(), out.end(), [&](const MenuItem& known) { return known.id == item.id; })) {
            out.push_back(item);
        }
    }
}

std::string withoutAccessKey(const std::string& caption) {
    std::string text = caption;
    // Removes a whole bracketed key first, so "Open(&O)..." becomes "Open...". Any '&' left over
    // is then dropped, so "&File" becomes "File".
    if (const auto open = text.find("(&"); open != std::string::npos && text.find(')', open) != std::string::npos)
        text.erase(open, text.find(')', open) - open + 1);
    std::erase(text, '&');
    return text;
}

}  // namespace

std::vector<CommandCategory> commandCategories(const MenuTable& menus) {
    std::vector<CommandCategory> categories;
    CommandCategory all{kAllCommandsTitle, {}};
    CommandCategory builtIn{kBuiltInMenusTitle, {}};
    for (const MenuItem& menu : menus) {
        if (!menu.isPopup()) continue;
        CommandCategory category{withoutAccessKey(menu.caption), {}};
        collectCommands(menu.items, category.items);
        // Gathered separately from the menu's own category: a command found in two menus is listed
        // under both, but once among all commands.
        collectCommands(menu.items, all.items);
        categories.push_back(std::move(category));
        builtIn.items.push_back(menu);
    }
    categories.push_back(std::move(all));
    categories.push_back(std::move(builtIn));
    categories.push_back({kNewMenuTitle, {popup(kNewMenuTitle, {})}});
    return categories;
}

// Captions count for menus only. A command's caption is not part of the saved text, so a
// difference there is no change to the layout.
bool sameItems(const std::vector<MenuItem>& a, const std::vector<MenuItem>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].id != b[i].id || a[i].isPopup() != b[i].isPopup()) return false;
        if (a[i].isPopup() && (a[i].caption != b[i].caption || !sameItems(a[i].items, b[i].items))) return false;
    }
    return true;
}

bool operator==(const CommandBarLayout& a, const CommandBarLayout& b) {
    if (a.bars_.size() != b.bars_.size()) return false;
    for (std::size_t i = 0; i < a.bars_.size(); ++i)
        if (a.bars_[i].key != b.bars_[i].key || !sameItems(a.bars_[i].items, b.bars_[i].items)) return false;
    return true;
}

const BarContent* CommandBarLayout::bar(int key) const {
    for (const BarContent& b : bars_)
        if (b.key == key) return &b;
    return nullptr;
}

BarContent* CommandBarLayout::findBar(int key) {
    for (BarContent& b : bars_)
        if (b.key == key) return &b;
    return nullptr;
}

// The pointer leads into the bar's own vectors, so it holds only until the list, or one that
// contains it, is changed.
MenuItem* CommandBarLayout::findItem(int barId, const ItemPath& at) {
    BarContent* b = findBar(barId);
    if (!b || at.empty()) return nullptr;
    std::vector<MenuItem>* list = listAt(b->items, at);
    if (!list || at.back() < 0 || at.back() >= int(list->size())) return nullptr;
    return &(*list)[std::size_t(at.back())];
}

const MenuItem* CommandBarLayout::itemAt(int barId, const ItemPath& at) const {
    // The cast is sound because `findItem` itself changes nothing; it just returns a pointer that
    // is not const.
    return const_cast<CommandBarLayout*>(this)->findItem(barId, at);
}

bool CommandBarLayout::insert(int barId, const ItemPath& at, MenuItem item, ItemPath* landed) {
    BarContent* b = findBar(barId);
    // This check comes first because it refuses an empty path, and `at.back()` below needs at
    // least one index.
    if (!b || !validInsert(*b, at, item)) return false;
    std::vector<MenuItem>* list = listAt(b->items, at);
    if (!list || at.back() < 0 || at.back() > int(list->size()) || int(list->size()) >= kMaxItems) return false;
    const std::size_t index = std::size_t(at.back());
    // A separator is refused where tidying would take it out again: at either end of the list or
    // beside another separator.
    if (item.isSeparator() &&
        (index == 0 || index == list->size() || (*list)[index - 1].isSeparator() || (*list)[index].isSeparator()))
        return false;
    const int id = isCommand(item) ? item.id : 0;
    list->insert(list->begin() + at.back(), std::move(item));
    ItemPath place = at;
    if (id != 0) {
        // The command the list held already goes from its old place.
        for (std::size_t i = 0; i < list->size(); ++i) {
            // The new copy is skipped by its index. Inserting A at 3 into A, B, C gives A, B, C,
            // A; the one at 0 is erased and `place` moves from 3 to 2.
            if (i == index || !isCommand((*list)[i]) || (*list)[i].id != id) continue;
            ItemPath held = at;
            held.back() = int(i);
            erase(barId, held);
            follow(place, held);
            tidy(barId, &place);
            break;
        }
    }
    if (landed) *landed = place;
    return true;
}

// Leaves stray separators alone, so that callers can still use their paths before tidying.
// `findItem` has checked every index, so the list below exists and the last index is within it.
bool CommandBarLayout::erase(int barId, const ItemPath& at) {
    BarContent* b = findBar(barId);
    if (!b || !findItem(barId, at)) return false;
    std::vector<MenuItem>* list = listAt(b->items, at);
    list->erase(list->begin() + at.back());
    return true;
}

void CommandBarLayout::tidy(int barId, ItemPath* keep) {
    if (BarContent* b = findBar(barId)) {
        ItemPath at;
        dropStraySeparators(b->items, at, keep);
    }
}

bool CommandBarLayout::remove(int barId, const ItemPath& at) {
    if (!erase(barId, at)) return false;
    tidy(barId, nullptr);
    return true;
}

bool CommandBarLayout::move(int fromBar, const ItemPath& from, int toBar, const ItemPath& to, ItemPath* landed) {
    const MenuItem* item = itemAt(fromBar, from);
    if (!item || to.empty()) return false;
    ItemPath target = to;
    if (fromBar == toBar) {
        // Into the item itself or one of its own menus: no place to go.
        if (target.size() > from.size() && std::equal(from.begin(), from.end(), target.begin())) return false;
        // The item leaves a place before the target in the same list: the target moves up.
        follow(target, from);
    }
    // The item is put in its new place before the separators it leaves behind are tidied:
    // put back where it was, it keeps its group.
    CommandBarLayout trial = *this;
    // All work is done on the copy, so a refusal at any step leaves this layout as it was. Moving
    // A from 0 to 3 in A, B, C has the target reduced to 2, giving B, C, A.
    MenuItem moving = *item;
    ItemPath place;
    if (!trial.erase(fromBar, from) || !trial.insert(toBar, target, std::move(moving), &place)) return false;
    // The target bar is tidied with `place` following. When both bars are the same, the second
    // tidy finds nothing left to take out, so `place` stays right.
    trial.tidy(toBar, &place);
    trial.tidy(fromBar, nullptr);
    *this = std::move(trial);
    if (landed) *landed = place;
    return true;
}

bool CommandBarLayout::toggleGroup(int barId, const ItemPath& at, ItemPath* landed) {
    const BarContent* b = bar(barId);
    // The first item has nothing before it to be separated from, and the top level of a menu bar
    // holds menus alone.
    if (!b || !itemAt(barId, at) || at.back() == 0 || (b->menuBar && at.size() == 1)) return false;
    ItemPath before = at;
    --before.back();
    const bool removing = itemAt(barId, before)->isSeparator();
    if (!(removing ? remove(barId, before) : insert(barId, at, separator()))) return false;
    if (landed) {
        *landed = at;
        // The item itself shifts by one: a separator put before index 2 moves it to 3, and taking
        // that separator out brings it back to 2.
        if (removing) --landed->back();
        else ++landed->back();
    }
    return true;
}

bool CommandBarLayout::rename(int barId, const ItemPath& at, std::string caption) {
    MenuItem* item = findItem(barId, at);
    // An empty caption is refused because the reader rejects a menu without a title, and with it
    // the whole text.
    if (!item || !item->isPopup() || caption.empty()) return false;
    item->caption = std::move(caption);
    return true;
}

std::string CommandBarLayout::toText(const CommandBarLayout& shipped) const {
    QJsonArray changed;
    for (const BarContent& b : bars_) {
        const BarContent* original = shipped.bar(b.key);
        // A changed bar is written whole rather than as a list of edits, so later changes to its
        // shipped items do not show in it. Unchanged bars go on following the shipped layout.
        if (original && sameItems(original->items, b.items)) continue;
        QJsonObject object;
        object.insert(QStringLiteral("bar"), b.key);
        object.insert(QStringLiteral("items"), itemsToJson(b.items));
        changed.append(object);
    }
    // Empty text stands for the shipped layout, and `fromText` reads it that way.
    if (changed.isEmpty()) return {};
    QJsonObject root;
    root.insert(QStringLiteral("bars"), changed);
    return QJsonDocument(root).toJson(QJsonDocument::Compact).toStdString();
}

std::optional<CommandBarLayout> CommandBarLayout::fromText(std::string_view text, const CommandBarLayout& shipped,
                                                           const std::function<bool(int)>& known,
                                                           const std::function<std::string(int)>& caption) {
    CommandBarLayout layout = shipped;
    if (text.empty()) return layout;
    QJsonParseError error{};
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray(text.data(), qsizetype(text.size())), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    const QJsonValue bars = document.object().value(QStringLiteral("bars"));
    if (!bars.isArray()) return std::nullopt;
    const Reader reader{known, caption};
    for (const QJsonValue& entry : bars.toArray()) {
        if (!entry.isObject()) return std::nullopt;
        const QJsonObject object = entry.toObject();
        BarContent* b = layout.findBar(object.value(QStringLiteral("bar")).toInt());
        if (!b) continue;  // a bar this program does not have
        std::optional<std::vector<MenuItem>> items = reader.items(object.value(QStringLiteral("items")), 1);
        // Bars replaced so far exist only in the local `layout`, so a refusal here hands the
        // caller no half-read result.
        if (!items) return std::nullopt;
        if (b->menuBar) std::erase_if(*items, [](const MenuItem& item) { return !item.isPopup(); });
        b->items = std::move(*items);
        // Commands left out by the reader can strand separators: 1, separator, unknown, separator,
        // 2 is read with two separators in a row, and one is taken out here.
        layout.tidy(b->key, nullptr);
    }
    return layout;
}

}  // namespace fw
