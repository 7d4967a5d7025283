// The data of an option tree: items that are headings, check boxes or radio buttons, the
// values they switch, and the rules by which the tree places them, dims them and changes
// values when an item's icon is clicked. The tree window (COptionTree) only shows this.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumo {

// Kinds of an item: whether it can be clicked, and whether it follows its parent's state.
inline constexpr int OPTION_DISABLED_FIXED = 0;
inline constexpr int OPTION_ENABLED_FIXED = 1;
inline constexpr int OPTION_DISABLED_FOLLOWS = 2;
inline constexpr int OPTION_ENABLED_FOLLOWS = 3;
// The data of a check box item.
inline constexpr int OPTION_CHECK = -1;

struct OptionItem {
    std::string text;  // each leading tab puts the item one level deeper
    std::string key;   // the value the item switches; empty for a heading
    int data = 0;      // the value the item stands for; OPTION_CHECK for a check box
    int image1 = -1;   // image indexes; -1 none
    int image2 = -1;
    int state = 0;  // kept for the owner
    int kind = OPTION_ENABLED_FIXED;
};

class COptionTreeData {
public:
    // Whether a bitmap can be loaded and added to the image list.
    using BitmapLoader = std::function<bool(int bitmapId)>;

    explicit COptionTreeData(BitmapLoader loader = {});
    virtual ~COptionTreeData();
    COptionTreeData(const COptionTreeData&) = delete;
    COptionTreeData& operator=(const COptionTreeData&) = delete;

    // Appends an item; the key is cut to 51 bytes and the text to 99 (GBK), never inside a
    // character. A bitmap id of 0 means no image.
    OptionItem* AddItem(std::string_view key, std::string_view text, int data, int bitmap1, int bitmap2, int state,
                        int kind);
    void SetValue(std::string_view key, int value);
    // The value under the key; none when the key has none (which equals no item's data).
    std::optional<int> GetValue(std::string_view key) const;
    void SaveValues();
    std::optional<int> GetSavedValue(std::string_view key) const;

    const std::vector<std::unique_ptr<OptionItem>>& items() const { return items_; }
    // The bitmap id of each image index.
    const std::vector<int>& imageBitmaps() const { return imageBitmaps_; }
    // The image index of a bitmap id, adding it on first use; -1 for 0 or a bitmap that
    // cannot be loaded.
    int imageIndex(int bitmapId);

    // Whether the item's option is the chosen one: its key's value equals its data.
    bool isChosen(const OptionItem& item) const;

private:
    BitmapLoader loader_;
    std::map<std::string, int, std::less<>> values_;
    std::map<std::string, int, std::less<>> savedValues_;
    std::map<int, int> imageOfBitmap_;
    std::vector<int> imageBitmaps_;
    std::vector<std::unique_ptr<OptionItem>> items_;
};

// The tree that an option tree shows: the items placed by their tab depth, with the
// rules of its clicks.
class OptionTreeLayout {
public:
    static constexpr int kRoot = -1;

    explicit OptionTreeLayout(COptionTreeData& data);

    int count() const { return static_cast<int>(parents_.size()); }
    int parent(int node) const { return parents_[node]; }
    const std::vector<int>& children(int node) const;
    OptionItem& item(int node) const { return *data_.items()[node]; }

    static int depthOf(std::string_view text);
    // The text shown: without the leading tabs.
    static std::string_view displayText(std::string_view text);

    // The first item whose text, tabs included, equals `text` regardless of ASCII case.
    std::optional<int> find(std::string_view text) const;

    // The state at filling: every top-level item with children propagated as enabled,
    // itself included.
    void propagateTopLevel();
    // Propagation from a node: with `changeItself`, a following item takes `value` as its
    // kind; its children follow what the node now stands for.
    void propagate(int node, int value, bool changeItself);
    // A click on a node's icon; returns the nodes to repaint (with their descendants), or
    // nothing when the click changes nothing (a heading, a dimmed item).
    std::vector<int> clickIcon(int node);

    bool isDimmed(int node) const;
    // The image of a node: normal and selected.
    int image(int node, bool selected) const;

private:
    COptionTreeData& data_;
    std::vector<int> parents_;
    std::vector<std::vector<int>> children_;
    std::vector<int> roots_;
};

}  // namespace lumo
