/*
 * Holds the categories and items of a grid and tells observers of each change. A program set
 * stores the new state and then sends itemChanged; the user operations editValue and toggleCheck
 * go through the same sets and afterwards send valueChangedByUser, so an owner that is told
 * already finds the new value in the item. Items reach the observer list through their category's
 * pointer back to the model. Notifications are plain nested calls: an observer may call into the
 * model again before the operation that told it has returned, and the refusal flag depends on
 * that.
 */
#include "propertygrid/PropertyGridModel.h"

#include <algorithm>
#include <utility>

namespace lumo::shell {

PropertyKind propertyKindNamed(std::string_view word) {
    if (word == "check") return PropertyKind::Check;
    if (word == "list") return PropertyKind::List;
    if (word == "listbox") return PropertyKind::EditableList;
    if (word == "button") return PropertyKind::Button;
    return PropertyKind::Text;
}

// An observer added during a delivery is not in the copy, so it hears from the next notification
// on. The live list is searched by pointer value before each call, so a removed observer is not
// dereferenced even if it has been destroyed.
template <class Call>
void PropertyGridModel::notify(Call call) {
    // A copy, so that an observer may remove itself or another one while it is told; one
    // removed meanwhile is skipped.
    const std::vector<PropertyGridObserver*> observers = observers_;
    for (PropertyGridObserver* o : observers) {
        if (std::find(observers_.begin(), observers_.end(), o) != observers_.end()) call(*o);
    }
}

// ---- PropertyGridItem ------------------------------------------------------------------

PropertyGridItem::PropertyGridItem(PropertyGridCategory& category, int id, std::string caption,
                                   PropertyKind kind)
    : category_(&category), id_(id), caption_(std::move(caption)), kind_(kind) {}

PropertyGridModel& PropertyGridItem::model() const { return category_->model(); }

void PropertyGridItem::changed() {
    model().notify([this](PropertyGridObserver& o) { o.itemChanged(*this); });
}

void PropertyGridItem::setValue(std::string text) {
    // An equal text sends nothing. This also ends the recursion when an observer sets the same
    // text again while it is told.
    if (text == value_) return;
    value_ = std::move(text);
    changed();
}

void PropertyGridItem::setReadOnly(bool readOnly) {
    if (readOnly == readOnly_) return;
    readOnly_ = readOnly;
    changed();
}

// Notifies even when the options are the same as before. The current value is not checked against
// the new options, so a List item may go on showing a text that is not among them.
void PropertyGridItem::setOptions(std::vector<std::string> options) {
    options_ = std::move(options);
    changed();
}

void PropertyGridItem::addOption(std::string option) {
    // Each call notifies once: three options added here send three itemChanged, while setOptions
    // with all three sends one.
    options_.push_back(std::move(option));
    changed();
}

bool PropertyGridItem::acceptsTyping() const {
    return !readOnly_ &&
           (kind_ == PropertyKind::Text || kind_ == PropertyKind::EditableList || kind_ == PropertyKind::Button);
}

// A List item is editable though it takes no typing, because its value is picked from the options.
// A Check item is neither; it changes through toggleCheck.
bool PropertyGridItem::isEditable() const { return acceptsTyping() || (!readOnly_ && kind_ == PropertyKind::List); }

// Only CheckBoxItem is made with the kind Check (addItem turns that kind into one).
CheckBoxItem* PropertyGridItem::checkBox() {
    return kind_ == PropertyKind::Check ? static_cast<CheckBoxItem*>(this) : nullptr;
}

const CheckBoxItem* PropertyGridItem::checkBox() const {
    return kind_ == PropertyKind::Check ? static_cast<const CheckBoxItem*>(this) : nullptr;
}

bool PropertyGridItem::select() { return model().select(this); }

bool PropertyGridItem::isSelected() const { return model().selectedItem() == this; }

// ---- CheckBoxItem ----------------------------------------------------------------------

CheckBoxItem::CheckBoxItem(PropertyGridCategory& category, int id, std::string caption)
    : PropertyGridItem(category, id, std::move(caption), PropertyKind::Check) {}

void CheckBoxItem::SetCheck(int state) {
    // Reduced to a bool before the comparison, so SetCheck(5) on a box that is already checked
    // changes nothing and sends nothing.
    const bool checked = state != 0;
    if (checked == checked_) return;
    checked_ = checked;
    changed();
}

// ---- PropertyGridCategory --------------------------------------------------------------

PropertyGridCategory::PropertyGridCategory(PropertyGridModel& model, std::string caption)
    : model_(&model), caption_(std::move(caption)) {}

PropertyGridItem& PropertyGridCategory::addItem(int id, std::string caption, PropertyKind kind) {
    // checkBox() casts by kind alone, so a plain item of kind Check would be cast to a type it is
    // not. This branch prevents that.
    if (kind == PropertyKind::Check) return addCheckBox(id, std::move(caption));
    // The constructor is protected so that every item belongs to a category; this is the
    // one place that makes plain items.
    struct PlainItem : PropertyGridItem {
        PlainItem(PropertyGridCategory& c, int i, std::string s, PropertyKind k)
            : PropertyGridItem(c, i, std::move(s), k) {}
    };
    items_.push_back(std::make_unique<PlainItem>(*this, id, std::move(caption), kind));
    // Taken before the notification: an observer that adds an item while it is told would make
    // back() another item. The reference outlives growth of the vector, since the vector holds
    // pointers.
    PropertyGridItem& item = *items_.back();
    model_->notify([](PropertyGridObserver& o) { o.layoutChanged(); });
    return item;
}

CheckBoxItem& PropertyGridCategory::addCheckBox(int id, std::string caption) {
    auto owned = std::make_unique<CheckBoxItem>(*this, id, std::move(caption));
    CheckBoxItem& item = *owned;
    items_.push_back(std::move(owned));
    model_->notify([](PropertyGridObserver& o) { o.layoutChanged(); });
    return item;
}

void PropertyGridCategory::setExpanded(bool expanded) {
    if (expanded == expanded_) return;
    expanded_ = expanded;
    PropertyGridItem* selected = model_->selected_;
    // The selection is cleared after expanded_ is stored and before layoutChanged is sent, so
    // observers that lay out again do not find the selected item in a folded category.
    if (!expanded && selected && &selected->category() == this) model_->select(nullptr);
    model_->notify([](PropertyGridObserver& o) { o.layoutChanged(); });
}

// ---- PropertyGridModel -----------------------------------------------------------------

PropertyGridModel::~PropertyGridModel() = default;

PropertyGridCategory& PropertyGridModel::addCategory(std::string caption) {
    categories_.push_back(std::make_unique<PropertyGridCategory>(*this, std::move(caption)));
    PropertyGridCategory& category = *categories_.back();
    notify([](PropertyGridObserver& o) { o.layoutChanged(); });
    return category;
}

PropertyGridItem* PropertyGridModel::findItemById(int id) const {
    for (const auto& c : categories_) {
        for (std::size_t i = 0; i < c->itemCount(); ++i) {
            if (c->item(i).id() == id) return &c->item(i);
        }
    }
    return nullptr;
}

PropertyGridItem* PropertyGridModel::findItemByCaption(const std::string& caption) const {
    for (const auto& c : categories_) {
        for (std::size_t i = 0; i < c->itemCount(); ++i) {
            if (c->item(i).caption() == caption) return &c->item(i);
        }
    }
    return nullptr;
}

// Compares the model the item points back to instead of searching the categories, so the item must
// still be alive.
bool PropertyGridModel::owns(const PropertyGridItem& item) const { return &item.model() == this; }

bool PropertyGridModel::select(PropertyGridItem* item) {
    // Null passes this test and clears the selection. Selecting the item that is already selected
    // returns true without a notification.
    if (item && (!owns(*item) || !item->category().isExpanded())) return false;
    if (item != selected_) {
        selected_ = item;
        notify([item](PropertyGridObserver& o) { o.selectionChanged(item); });
    }
    return true;
}

bool PropertyGridModel::editValue(PropertyGridItem& item, const std::string& text) {
    if (!owns(item) || item.isReadOnly() || item.kind() == PropertyKind::Check) return false;
    // The match is exact, so a text that differs from an option by one space is refused.
    if (item.kind() == PropertyKind::List &&
        std::find(item.options_.begin(), item.options_.end(), text) == item.options_.end()) {
        return false;
    }
    if (text == item.value_) return false;
    // Kept before setValue overwrites it, for the case that the owner refuses.
    const std::string before = item.value_;
    item.setValue(text);
    // An owner may edit another item while it is told: each edit hears its own refusal.
    const bool outer = std::exchange(refused_, false);
    notify([&item](PropertyGridObserver& o) { o.valueChangedByUser(item); });
    // Reads the verdict on this edit and puts the outer one back. If the owner refuses A and then
    // edits B while still being told of A, outer is true; B is judged from false, and A then still
    // finds its own true.
    const bool refused = std::exchange(refused_, outer);
    if (!refused) return true;
    // The old value returns only while the item still shows the refused text; anything the owner
    // has put there instead stays. The way back is a program set, so it sends itemChanged and no
    // second valueChangedByUser.
    if (item.value_ == text) item.setValue(before);
    return false;
}

bool PropertyGridModel::toggleCheck(PropertyGridItem& item) {
    CheckBoxItem* box = item.checkBox();
    if (!owns(item) || !box || item.isReadOnly()) return false;
    // The state is inverted, so SetCheck does change it and itemChanged goes out before the owner
    // is told.
    box->SetCheck(box->GetCheck() ? 0 : 1);
    notify([&item](PropertyGridObserver& o) { o.valueChangedByUser(item); });
    return true;
}

bool PropertyGridModel::pressButton(PropertyGridItem& item) {
    if (!owns(item) || item.kind() != PropertyKind::Button || item.isReadOnly()) return false;
    notify([&item](PropertyGridObserver& o) { o.buttonClicked(item); });
    return true;
}

void PropertyGridModel::addObserver(PropertyGridObserver* observer) {
    // Null and repeated observers are ignored, so one registered twice is still told once and one
    // removal is enough.
    if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) {
        observers_.push_back(observer);
    }
}

void PropertyGridModel::removeObserver(PropertyGridObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

}  // namespace lumo::shell
