/*
 * Keeps a flat list of option items beside a map of key values, and derives from the leading tabs
 * of the item texts a tree that decides which items are enabled. The tree is built once, in the
 * layout's constructor, from the items present then, so items have to be added first;
 * propagateTopLevel() then spreads the enabled state downwards. A click writes a value into the
 * data and propagates again from the nodes concerned. The layout holds a reference to the data,
 * which must outlive it, and rewrites the items' kinds in place.
 */
#include "controls/OptionTreeData.h"

#include "model/Text.h"
#include "controls/CharFormatRecord.h"

namespace lumo {

namespace {
// The record's fixed fields: a 52-byte key and a 100-byte text, each with its terminator.
constexpr std::size_t kKeyBytes = 51;
constexpr std::size_t kTextBytes = 99;

bool follows(int kind) { return kind == OPTION_DISABLED_FOLLOWS || kind == OPTION_ENABLED_FOLLOWS; }
bool enabled(int kind) { return kind == OPTION_ENABLED_FIXED || kind == OPTION_ENABLED_FOLLOWS; }
}  // namespace

COptionTreeData::COptionTreeData(BitmapLoader loader) : loader_(std::move(loader)) {}

COptionTreeData::~COptionTreeData() = default;

OptionItem* COptionTreeData::AddItem(std::string_view key, std::string_view text, int data, int bitmap1, int bitmap2,
                                     int state, int kind) {
    // Held through a pointer so that the address returned to the caller stays valid when items_
    // grows.
    auto item = std::make_unique<OptionItem>();
    item->key = truncateGbk(key, kKeyBytes);
    item->text = truncateGbk(text, kTextBytes);
    item->data = data;
    item->state = state;
    item->kind = kind;
    item->image1 = imageIndex(bitmap1);
    item->image2 = imageIndex(bitmap2);
    items_.push_back(std::move(item));
    return items_.back().get();
}

int COptionTreeData::imageIndex(int bitmapId) {
    if (bitmapId == 0) return -1;
    auto it = imageOfBitmap_.find(bitmapId);
    if (it != imageOfBitmap_.end()) return it->second;
    // A failed load is not recorded, so the same id asks the loader again next time. Successful
    // ids are numbered in order of first use: ids 7, 9, 7 give 0, 1, 0.
    if (!loader_ || !loader_(bitmapId)) return -1;
    int index = static_cast<int>(imageBitmaps_.size());
    imageBitmaps_.push_back(bitmapId);
    imageOfBitmap_[bitmapId] = index;
    return index;
}

void COptionTreeData::SetValue(std::string_view key, int value) {
    auto it = values_.find(key);
    if (it != values_.end())
        it->second = value;
    else
        values_.emplace(std::string(key), value);
}

std::optional<int> COptionTreeData::GetValue(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void COptionTreeData::SaveValues() { savedValues_ = values_; }

std::optional<int> COptionTreeData::GetSavedValue(std::string_view key) const {
    auto it = savedValues_.find(key);
    if (it == savedValues_.end()) return std::nullopt;
    return it->second;
}

bool COptionTreeData::isChosen(const OptionItem& item) const { return GetValue(item.key) == item.data; }

// ---------------------------------------------------------------------------------------

OptionTreeLayout::OptionTreeLayout(COptionTreeData& data) : data_(data) {
    const auto& items = data.items();
    parents_.assign(items.size(), kRoot);
    children_.resize(items.size());
    int previous = kRoot;
    int previousDepth = 0;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        int depth = depthOf(items[i]->text);
        int parent;
        if (previous == kRoot) {
            parent = kRoot;  // the first item hangs under the root, however deep
        } else if (depth == previousDepth) {
            parent = parents_[previous];
        } else if (depth > previousDepth) {
            parent = previous;  // one level deeper, however many tabs more
        } else {
            // The previous item's grandparent, one more level up for each further tab less.
            parent = parents_[previous];
            // With depths 0, 1, 2, 0 the last item starts at parent 1, and its two steps lead to
            // item 0 and then to the root, where the climb has to stop because kRoot is no valid
            // index.
            for (int up = 0; up < previousDepth - depth && parent != kRoot; ++up) parent = parents_[parent];
        }
        parents_[i] = parent;
        (parent == kRoot ? roots_ : children_[parent]).push_back(i);
        previous = i;
        previousDepth = depth;
    }
}

const std::vector<int>& OptionTreeLayout::children(int node) const {
    return node == kRoot ? roots_ : children_[node];
}

int OptionTreeLayout::depthOf(std::string_view text) {
    int depth = 0;
    while (depth < static_cast<int>(text.size()) && text[depth] == '\t') ++depth;
    return depth;
}

std::string_view OptionTreeLayout::displayText(std::string_view text) { return text.substr(depthOf(text)); }

std::optional<int> OptionTreeLayout::find(std::string_view text) const {
    for (int i = 0; i < count(); ++i)
        if (equalsIgnoreAsciiCase(item(i).text, text)) return i;
    return std::nullopt;
}

void OptionTreeLayout::propagateTopLevel() {
    for (int node : roots_)
        if (!children_[node].empty()) propagate(node, OPTION_ENABLED_FOLLOWS, true);
}

void OptionTreeLayout::propagate(int node, int value, bool changeItself) {
    OptionItem& it = item(node);
    if (changeItself && follows(it.kind)) it.kind = value;
    // A heading counts as on when enabled, a keyed item only when also chosen; the kind is
    // therefore updated first. An unchosen check box passes OPTION_DISABLED_FOLLOWS down: a
    // following child takes it, while an OPTION_ENABLED_FIXED heading below keeps its kind and
    // passes OPTION_ENABLED_FOLLOWS to its own children.
    bool on = enabled(it.kind) && (it.key.empty() || data_.isChosen(it));
    int passed = on ? OPTION_ENABLED_FOLLOWS : OPTION_DISABLED_FOLLOWS;
    for (int child : children_[node]) {
        if (!children_[child].empty())
            propagate(child, passed, true);
        else if (follows(item(child).kind))
            item(child).kind = passed;
    }
}

std::vector<int> OptionTreeLayout::clickIcon(int node) {
    OptionItem& it = item(node);
    if (it.key.empty() || !enabled(it.kind)) return {};
    if (it.data == OPTION_CHECK) {
        data_.SetValue(it.key, data_.GetValue(it.key) == OPTION_CHECK ? 0 : OPTION_CHECK);
        propagate(node, data_.isChosen(it) ? OPTION_ENABLED_FOLLOWS : OPTION_DISABLED_FOLLOWS, false);
        return {node};
    }
    // Setting the shared key is what unchooses the other radio buttons, so it has to come before
    // the propagation. With K at 1, clicking the item with data 2 sets K to 2; the sibling with
    // data 1 then disables its following children.
    data_.SetValue(it.key, it.data);
    std::vector<int> repaint;
    for (int sibling : children(parents_[node])) {
        propagate(sibling, data_.isChosen(item(sibling)) ? OPTION_ENABLED_FOLLOWS : OPTION_DISABLED_FOLLOWS, false);
        repaint.push_back(sibling);
    }
    return repaint;
}

bool OptionTreeLayout::isDimmed(int node) const { return !enabled(item(node).kind); }

int OptionTreeLayout::image(int node, bool selected) const {
    const OptionItem& it = item(node);
    // For an item with a key, image1 means chosen and image2 not chosen, and the selection plays
    // no part; a heading uses image2 while it is selected.
    if (!it.key.empty()) return data_.isChosen(it) ? it.image1 : it.image2;
    return selected ? it.image2 : it.image1;
}

}  // namespace lumo
