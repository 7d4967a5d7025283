// What a property grid shows, without pixels: categories of items, each item a caption and a
// value text of one kind (typed text, a fixed list, a list with typing, a check box, typed
// text with a "..." button), some read-only. The norm editor pane and the line information
// form lay their grids out from Grid.dat, show record fields in the items and store what the
// estimator changes; their plain classes drive this model, and the PropertyGrid widget shows
// it and turns clicks and keys into the user operations below.
//
// Two ways to change a value, kept apart on purpose: the program's own sets (setValue,
// SetCheck, setReadOnly, setOptions) only repaint, while the user operations (editValue,
// toggleCheck, pressButton) also tell the owner. An owner that stores a field on every user
// change must never be told of its own refresh: showing a record must not mark it modified.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lumo::shell {

class PropertyGridModel;
class PropertyGridCategory;
class CheckBoxItem;

enum class PropertyKind {
    Text,          // typed text
    List,          // a choice among the options, no typing
    EditableList,  // typed text with the options in a drop list
    Button,        // typed text with a "..." button that the owner answers
    Check,         // a check box (a CheckBoxItem); its value text is shown beside the box
};

// The kind an editor word of the grid layouts (Grid.dat) names: "check", "list", "listbox",
// "button"; any other word is typed text.
PropertyKind propertyKindNamed(std::string_view word);

class PropertyGridItem {
public:
    virtual ~PropertyGridItem() = default;
    PropertyGridItem(const PropertyGridItem&) = delete;
    PropertyGridItem& operator=(const PropertyGridItem&) = delete;

    // The number the owner gave the item (the grid layouts use the entry's index).
    int id() const { return id_; }
    const std::string& caption() const { return caption_; }
    PropertyKind kind() const { return kind_; }
    PropertyGridCategory& category() const { return *category_; }
    PropertyGridModel& model() const;

    const std::string& value() const { return value_; }
    // The program's set: repaints, never tells the owner.
    void setValue(std::string text);

    bool isReadOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly);

    // The drop list of List and EditableList items, in the order given.
    const std::vector<std::string>& options() const { return options_; }
    void setOptions(std::vector<std::string> options);
    void addOption(std::string option);

    // Whether the person can type a value (not read-only, a kind that takes typing).
    bool acceptsTyping() const;
    // Whether an in-place editor can open on the item (typing or a choice from the list).
    bool isEditable() const;

    // The check box item this is, or nullptr for any other kind: an owner asks this
    // before treating an item as a check box.
    CheckBoxItem* checkBox();
    const CheckBoxItem* checkBox() const;

    // Makes the item the grid's selected one (nothing when its category is collapsed).
    bool select();
    bool isSelected() const;

protected:
    PropertyGridItem(PropertyGridCategory& category, int id, std::string caption, PropertyKind kind);
    void changed();

private:
    friend class PropertyGridModel;
    PropertyGridCategory* category_;
    int id_;
    std::string caption_;
    PropertyKind kind_;
    std::string value_;
    bool readOnly_ = false;
    std::vector<std::string> options_;
};

// A property-grid item with a check box; it starts unchecked.
class CheckBoxItem : public PropertyGridItem {
public:
    CheckBoxItem(PropertyGridCategory& category, int id, std::string caption);

    // 1 checked, 0 not.
    int GetCheck() const { return checked_ ? 1 : 0; }
    // The program's set (any state other than 0 checks): repaints, never tells the owner.
    void SetCheck(int state);

private:
    friend class PropertyGridModel;
    bool checked_ = false;
};

// A titled group of items that folds away. Its caption is never edited.
class PropertyGridCategory {
public:
    PropertyGridCategory(PropertyGridModel& model, std::string caption);
    PropertyGridCategory(const PropertyGridCategory&) = delete;
    PropertyGridCategory& operator=(const PropertyGridCategory&) = delete;

    const std::string& caption() const { return caption_; }
    PropertyGridModel& model() const { return *model_; }

    // Adds an item at the end; kind Check makes a CheckBoxItem.
    PropertyGridItem& addItem(int id, std::string caption, PropertyKind kind = PropertyKind::Text);
    CheckBoxItem& addCheckBox(int id, std::string caption);

    std::size_t itemCount() const { return items_.size(); }
    PropertyGridItem& item(std::size_t index) const { return *items_.at(index); }

    // Categories start expanded. Collapsing the category of the selected item leaves no
    // item selected.
    bool isExpanded() const { return expanded_; }
    void setExpanded(bool expanded);

private:
    PropertyGridModel* model_;
    std::string caption_;
    std::vector<std::unique_ptr<PropertyGridItem>> items_;
    bool expanded_ = true;
};

// Told of every change of a model. The owner listens for the two user notifications; the
// widget for everything.
class PropertyGridObserver {
public:
    virtual ~PropertyGridObserver() = default;
    // Categories or items were added, or a category was expanded or collapsed.
    virtual void layoutChanged() {}
    // The value, check state, read-only flag or options of the item changed (by anyone).
    virtual void itemChanged(PropertyGridItem&) {}
    // The selected item is now `item` (nullptr: none).
    virtual void selectionChanged(PropertyGridItem* /*item*/) {}
    // The person changed the item's value or check state.
    virtual void valueChangedByUser(PropertyGridItem&) {}
    // The person pressed the "..." button of a Button item.
    virtual void buttonClicked(PropertyGridItem&) {}
};

class PropertyGridModel {
public:
    PropertyGridModel() = default;
    PropertyGridModel(const PropertyGridModel&) = delete;
    PropertyGridModel& operator=(const PropertyGridModel&) = delete;
    ~PropertyGridModel();

    PropertyGridCategory& addCategory(std::string caption);
    std::size_t categoryCount() const { return categories_.size(); }
    PropertyGridCategory& category(std::size_t index) const { return *categories_.at(index); }

    // The first item with the id or the caption, over all categories in order (an item the
    // layout puts under two categories is found in the first); nullptr when there is none.
    PropertyGridItem* findItemById(int id) const;
    PropertyGridItem* findItemByCaption(const std::string& caption) const;

    // The selected item; it always lies in an expanded category. Selecting an item of a
    // collapsed category (or of another model) changes nothing and returns false.
    PropertyGridItem* selectedItem() const { return selected_; }
    bool select(PropertyGridItem* item);

    // What the person does; each tells the owner only when it changed something, and
    // returns whether it did. Refused: any change of a read-only item, text for a check
    // item, a List item's text that is not one of its options, a button of another kind;
    // and a text the owner refuses while it is told (refuseEdit).
    bool editValue(PropertyGridItem& item, const std::string& text);
    bool toggleCheck(PropertyGridItem& item);
    bool pressButton(PropertyGridItem& item);
    // Said by an owner while it is told of the person's edit (valueChangedByUser), once it
    // has told the person why: the text is not taken. editValue returns false, and the item
    // shows the value it had unless the owner has shown another.
    void refuseEdit() { refused_ = true; }

    // Observers are not owned; one may be removed while a notification is delivered.
    void addObserver(PropertyGridObserver* observer);
    void removeObserver(PropertyGridObserver* observer);

private:
    friend class PropertyGridItem;
    friend class PropertyGridCategory;
    template <class Call>
    void notify(Call call);
    bool owns(const PropertyGridItem& item) const;

    std::vector<std::unique_ptr<PropertyGridCategory>> categories_;
    PropertyGridItem* selected_ = nullptr;
    std::vector<PropertyGridObserver*> observers_;
    bool refused_ = false;  // the owner refused the edit it is being told of
};

}  // namespace lumo::shell
