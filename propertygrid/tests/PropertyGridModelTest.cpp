/*
 * Tests the model through its public calls, with observers standing in for the owner and no
 * widget. The fixture supplies a model with two expanded categories and a Recorder that hears
 * every test's changes unless the test removes it. Tests add the items they need, act as the
 * program or as the person, and then compare the item's state with what was recorded. Where an
 * owner must react while it is told, the test defines a small observer of its own and registers it
 * after the Recorder, or in its place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "propertygrid/PropertyGridModel.h"

namespace lumo::shell {
namespace {

// Records what an owner hears.
struct Recorder : PropertyGridObserver {
    // Items are recorded by address, so the comparisons below check which item was reported and
    // not merely one with an equal value.
    std::vector<const PropertyGridItem*> userChanges;
    std::vector<const PropertyGridItem*> buttons;
    // Counts itemChanged only; adding items sends layoutChanged, which does not show up here.
    int repaints = 0;
    void itemChanged(PropertyGridItem&) override { ++repaints; }
    void valueChangedByUser(PropertyGridItem& item) override { userChanges.push_back(&item); }
    void buttonClicked(PropertyGridItem& item) override { buttons.push_back(&item); }
};

// The order of the members matters: they are built as declared, and the two categories are made by
// calls on model, which must exist by then.
struct ModelTest : ::testing::Test {
    PropertyGridModel model;
    Recorder owner;
    PropertyGridCategory& line = model.addCategory("线路");
    PropertyGridCategory& crossings = model.addCategory("跨越");
    ModelTest() { model.addObserver(&owner); }
};

TEST_F(ModelTest, TheProgramsOwnSetsRepaintButNeverTellTheOwner) {
    PropertyGridItem& text = line.addItem(0, "线路长度");
    CheckBoxItem& check = line.addCheckBox(1, "直流");
    PropertyGridItem& list = line.addItem(2, "回路数", PropertyKind::List);

    text.setValue("12.346");
    check.SetCheck(1);
    list.setOptions({"单回路", "双回路"});
    list.setValue("ID=7,Can't found 回路数");  // the program may show a text that is no option
    text.setReadOnly(true);

    // One for each of the five sets above, as each of them changes something.
    EXPECT_EQ(owner.repaints, 5);
    EXPECT_TRUE(owner.userChanges.empty());
    EXPECT_EQ(text.value(), "12.346");
    EXPECT_EQ(check.GetCheck(), 1);
    EXPECT_EQ(list.value(), "ID=7,Can't found 回路数");
}

// Each case starts from the value "old", which is not among the options. That is allowed because
// only the text of a person's edit is checked against them.
TEST_F(ModelTest, APersonsEditIsTakenOrRefusedByKindAndFlag) {
    struct Case {
        const char* name;
        PropertyKind kind;
        bool readOnly;
        std::string typed;
        bool taken;
    };
    const Case cases[] = {
        {"typed text", PropertyKind::Text, false, "12.5", true},
        {"the same text again", PropertyKind::Text, false, "old", false},
        {"read-only text", PropertyKind::Text, true, "12.5", false},
        {"an option of a list", PropertyKind::List, false, "双回路", true},
        {"no option of a list", PropertyKind::List, false, "三回路", false},
        {"no option of an editable list", PropertyKind::EditableList, false, "LGJ-999", true},
        {"read-only list", PropertyKind::List, true, "双回路", false},
        {"text of a button item", PropertyKind::Button, false, "a", true},
        {"text for a check item", PropertyKind::Check, false, "1", false},
    };
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so the comparison at the end of the loop sees only the current
        // item.
        owner.userChanges.clear();
        PropertyGridItem& item = line.addItem(id++, c.name, c.kind);
        item.setOptions({"单回路", "双回路"});
        item.setValue("old");
        item.setReadOnly(c.readOnly);

        EXPECT_EQ(model.editValue(item, c.typed), c.taken);
        EXPECT_EQ(item.value(), c.taken ? c.typed : std::string("old"));
        // A taken edit is reported exactly once and a refused one not at all, not even as an
        // attempt.
        EXPECT_EQ(owner.userChanges, c.taken ? std::vector<const PropertyGridItem*>{&item}
                                             : std::vector<const PropertyGridItem*>{});
    }
}

TEST_F(ModelTest, ACheckToggledByThePersonTellsTheOwnerEachTime) {
    CheckBoxItem& check = line.addCheckBox(0, "同塔架设");
    EXPECT_EQ(check.GetCheck(), 0);
    EXPECT_TRUE(model.toggleCheck(check));
    EXPECT_EQ(check.GetCheck(), 1);
    EXPECT_TRUE(model.toggleCheck(check));
    EXPECT_EQ(check.GetCheck(), 0);
    EXPECT_EQ(owner.userChanges.size(), 2u);

    // This set changes the box from 0 to 1 but is the program's, so the count of user changes is
    // still 2 at the end of the test.
    check.SetCheck(5);  // any state but 0 checks
    EXPECT_EQ(check.GetCheck(), 1);

    check.setReadOnly(true);
    EXPECT_FALSE(model.toggleCheck(check));
    EXPECT_EQ(check.GetCheck(), 1);

    // A plain item is no check box, whatever the owner's layout calls it.
    PropertyGridItem& plain = line.addItem(1, "同时架设");
    EXPECT_EQ(plain.checkBox(), nullptr);
    EXPECT_FALSE(model.toggleCheck(plain));
    EXPECT_EQ(owner.userChanges.size(), 2u);
    // addItem returns the base type; checkBox() gives a pointer here because the kind Check was
    // turned into a CheckBoxItem.
    EXPECT_EQ(line.addItem(2, "直流", PropertyKind::Check).checkBox()->GetCheck(), 0);
}

TEST_F(ModelTest, OnlyAnEditableButtonItemHasAButtonToPress) {
    PropertyGridItem& button = line.addItem(0, "备注", PropertyKind::Button);
    PropertyGridItem& text = line.addItem(1, "名称");
    EXPECT_TRUE(model.pressButton(button));
    EXPECT_FALSE(model.pressButton(text));
    button.setReadOnly(true);
    EXPECT_FALSE(model.pressButton(button));
    // Three presses were tried and one counts: the text item has the wrong kind and the last press
    // meets a read-only button.
    EXPECT_EQ(owner.buttons, std::vector<const PropertyGridItem*>{&button});
    // A press alone changes no value, so it is not reported as a user change.
    EXPECT_TRUE(owner.userChanges.empty());
}

TEST_F(ModelTest, ItemsAreFoundByIdAndCaptionInLayoutOrder) {
    PropertyGridItem& length = line.addItem(0, "线路长度");
    PropertyGridItem& first = line.addItem(3, "合计");
    PropertyGridItem& railway = crossings.addItem(1, "跨越铁路");
    // Same id and same caption as first. The search walks the categories in the order they were
    // added, so it stops at the item in line and does not reach this one.
    PropertyGridItem& again = crossings.addItem(3, "合计");  // one layout entry under two categories

    EXPECT_EQ(model.findItemById(0), &length);
    EXPECT_EQ(model.findItemById(1), &railway);
    EXPECT_EQ(model.findItemById(3), &first);
    EXPECT_EQ(model.findItemByCaption("跨越铁路"), &railway);
    EXPECT_EQ(model.findItemByCaption("合计"), &first);
    EXPECT_NE(model.findItemByCaption("合计"), &again);
    EXPECT_EQ(model.findItemById(9), nullptr);
    EXPECT_EQ(model.findItemByCaption("线路"), nullptr);  // a category is no item
    EXPECT_EQ(&railway.category(), &crossings);
}

TEST_F(ModelTest, TheSelectionStaysInsideExpandedCategories) {
    PropertyGridItem& length = line.addItem(0, "线路长度");
    PropertyGridItem& railway = crossings.addItem(1, "跨越铁路");

    EXPECT_TRUE(length.select());
    EXPECT_TRUE(length.isSelected());
    // The selected item lies in the other category, so this fold leaves the selection alone.
    crossings.setExpanded(false);
    // A refused selection does not clear the present one: length is still selected afterwards.
    EXPECT_FALSE(railway.select());
    EXPECT_EQ(model.selectedItem(), &length);

    line.setExpanded(false);  // folds the selected item away
    EXPECT_EQ(model.selectedItem(), nullptr);

    PropertyGridModel other;
    PropertyGridItem& stranger = other.addCategory("其他").addItem(0, "x");
    // Its category is expanded, so the refusal comes only from the item belonging to another
    // model.
    EXPECT_FALSE(model.select(&stranger));
    EXPECT_FALSE(model.editValue(stranger, "y"));
    EXPECT_EQ(stranger.value(), "");
}

// An owner stores the typed value and shows it again in its own format, as the windows do
// for numbers; its re-show is a program set, so it hears of the edit exactly once.
TEST_F(ModelTest, AnOwnerThatShowsTheValueAgainHearsOfTheEditOnce) {
    struct Reformatting : PropertyGridObserver {
        int heard = 0;
        void valueChangedByUser(PropertyGridItem& item) override {
            ++heard;
            // Runs inside editValue, after "12.5" has been stored. setValue sends itemChanged
            // only, so heard stays at 1 and the edit does not loop.
            item.setValue("12.500");
        }
    } formatter;
    model.addObserver(&formatter);
    PropertyGridItem& length = line.addItem(0, "线路长度");
    // True although the item ends with another text than the one typed: the result tells whether
    // the owner refused, not what is shown.
    EXPECT_TRUE(model.editValue(length, "12.5"));
    EXPECT_EQ(formatter.heard, 1);
    EXPECT_EQ(length.value(), "12.500");
}

// An owner refuses a text as it is told of it (the windows refuse what is no number): the
// edit reports nothing taken, and the item shows the value it had unless the owner showed
// another; the next edit is judged afresh.
TEST_F(ModelTest, AnOwnerMayRefuseTheTextItIsToldOf) {
    struct Refusing : PropertyGridObserver {
        PropertyGridModel* model = nullptr;
        std::string shows;  // what the owner shows in the item as it refuses; empty: nothing
        void valueChangedByUser(PropertyGridItem& item) override {
            // Digits and points alone are accepted, so "7.25" returns here, while "七" has bytes
            // outside the set and goes on to be refused.
            if (item.value().find_first_not_of("0123456789.") == std::string::npos) return;
            // Shown before the refusal is handled: editValue then finds "0.000" instead of the
            // typed "七" and does not put the former value back.
            if (!shows.empty()) item.setValue(shows);
            model->refuseEdit();
        }
    } refusing;
    refusing.model = &model;
    model.addObserver(&refusing);
    PropertyGridItem& length = line.addItem(0, "线路长度");
    length.setValue("6.5");

    // Here shows is empty, so the item still holds the typed text when the owner returns, and
    // editValue restores "6.5".
    EXPECT_FALSE(model.editValue(length, "六点五"));
    EXPECT_EQ(length.value(), "6.5");
    refusing.shows = "0.000";
    EXPECT_FALSE(model.editValue(length, "七"));
    EXPECT_EQ(length.value(), "0.000");
    // The refusal before this must not carry over: editValue clears the flag before it tells the
    // owner. The text is accepted before shows is looked at, so "0.000" plays no part.
    EXPECT_TRUE(model.editValue(length, "7.25"));
    EXPECT_EQ(length.value(), "7.25");
    // The Recorder hears the two refused edits as well as the accepted one, since a refusal is
    // only known after the observers have been told.
    EXPECT_EQ(owner.userChanges.size(), 3u);
}

TEST_F(ModelTest, AnObserverRemovedWhileOthersAreToldHearsNothingMore) {
    struct Remover : PropertyGridObserver {
        PropertyGridModel* model = nullptr;
        PropertyGridObserver* victim = nullptr;
        void valueChangedByUser(PropertyGridItem&) override { model->removeObserver(victim); }
    };
    Recorder later;
    Remover remover;
    remover.model = &model;
    remover.victim = &later;
    // Leaves remover first and later second, so the removal happens before later's turn in the
    // same delivery.
    model.removeObserver(&owner);
    model.addObserver(&remover);
    model.addObserver(&later);

    PropertyGridItem& length = line.addItem(0, "线路长度");
    model.editValue(length, "1");
    // later was in the copied list when the delivery began; the check against the live list is
    // what keeps it from being called.
    EXPECT_TRUE(later.userChanges.empty());
}

}  // namespace
}  // namespace lumo::shell
