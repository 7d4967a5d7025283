/*
 * Drives a FormatBar with synthetic keys and checks the traffic with its owner in both directions.
 * Enter in a box sends the owner a format, if the box holds a usable one, and then NM_RETURN;
 * syncToOwner() asks the owner for the selection's format and shows it in the boxes. FakeOwner
 * stands at the other end: it keeps what it is told in `notes` and answers questions from
 * `answer`, which the tests set before each sync.
 */
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopeGuard>

#include <vector>

#include <gtest/gtest.h>

#include "res/CommandIds.h"
#include "controls/FlatComboBox.h"
#include "controls/FormatBar.h"
#include "fw/tests/ShowFocused.h"

namespace lumo {
namespace {

// An owner that records what the bar tells it and answers a fixed format.
class FakeOwner : public FormatBarOwner {
public:
    struct Note {
        int code;
        CharFormatRecord format;
    };
    std::vector<Note> notes;
    CharFormatRecord answer;
    bool answers = true;
    int asked = 0;

    int onFormatBarNotify(int code, CharFormatRecord& format) override {
        // Questions are only counted, not added to `notes`, so the tests can check the exact
        // number of notes whatever the bar asks in between.
        if (code == FBN_GETFORMAT) {
            ++asked;
            if (!answers) return 0;
            format = answer;
            return 1;
        }
        notes.push_back({code, format});
        return 0;
    }
};

// sendEvent() delivers the key before it returns, so the owner's notes can be read on the next
// line without running an event loop.
void press(QWidget* target, int key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

class FormatBarTest : public ::testing::Test {
protected:
    // Declared before the bar, which is built with a reference to it, and so also destroyed after
    // it.
    FakeOwner owner;
    FormatBar bar{owner, nullptr};
};

TEST_F(FormatBarTest, HasItsButtonsAndBoxes) {
    EXPECT_NE(bar.action(32773), nullptr);
    EXPECT_NE(bar.action(32851), nullptr);
    EXPECT_EQ(bar.fontSizeBox().count(), 16);
    EXPECT_EQ(bar.fontSizeBox().itemText(15), "72");
    EXPECT_GT(bar.fontNameBox().count(), 0);
    EXPECT_EQ(bar.fontSizeBox().lineEdit()->maxLength(), 4);
}

TEST_F(FormatBarTest, EnterHandsTheOwnerAFace) {
    bar.fontNameBox().setCurrentIndex(0);
    const std::string face = bar.fontNameBox().currentText().toStdString();
    press(&bar.fontNameBox(), Qt::Key_Return);
    ASSERT_EQ(owner.notes.size(), 2u);
    EXPECT_EQ(owner.notes[0].code, FBN_SETFORMAT);
    EXPECT_EQ(owner.notes[0].format.mask, CFM_FACE);
    EXPECT_EQ(owner.notes[0].format.faceName, face);
    EXPECT_EQ(owner.notes[1].code, NM_RETURN);
}

TEST_F(FormatBarTest, EnterHandsTheOwnerATypedSize) {
    struct Case {
        const char* text;
        // Twenty twips make a point: 36 gives 720 and 10.5 gives 210.
        int twips;  // 0: nothing applied
    } cases[] = {{"12a", 0}, {"0", 0}, {"abc", 0}, {"-3", 0}, {"36", 720}, {"7", 140}, {"10.5", 210}, {"10.3", 0}};
    for (const Case& c : cases) {
        owner.notes.clear();
        bar.fontSizeBox().setEditText(c.text);
        press(bar.fontSizeBox().lineEdit(), Qt::Key_Enter);
        // Stops here if nothing came, since back() on an empty vector is undefined.
        ASSERT_FALSE(owner.notes.empty()) << c.text;
        EXPECT_EQ(owner.notes.back().code, NM_RETURN);
        if (c.twips) {
            ASSERT_EQ(owner.notes.size(), 2u) << c.text;
            EXPECT_EQ(owner.notes[0].format.mask, CFM_SIZE);
            EXPECT_EQ(owner.notes[0].format.heightTwips, c.twips);
        } else {
            EXPECT_EQ(owner.notes.size(), 1u) << c.text;
        }
    }
    owner.notes.clear();
    // Escape also ends in NM_RETURN, but with no format before it.
    press(bar.fontSizeBox().lineEdit(), Qt::Key_Escape);
    ASSERT_EQ(owner.notes.size(), 1u);
    EXPECT_EQ(owner.notes[0].code, NM_RETURN);
}

TEST_F(FormatBarTest, IdleUpdateShowsTheSelectionsFormat) {
    // Taken from the bar's own list, so the test does not depend on which fonts the machine has.
    const QString face = bar.fontNameBox().itemText(bar.fontNameBox().count() - 1);
    owner.answer.mask = CFM_FACE | CFM_CHARSET | CFM_SIZE;
    owner.answer.faceName = face.toStdString();
    owner.answer.heightTwips = 280;
    bar.syncToOwner();
    EXPECT_EQ(bar.fontNameBox().currentText(), face);
    EXPECT_EQ(bar.fontSizeBox().currentText(), "14");
    owner.answer.heightTwips = 210;
    bar.syncToOwner();
    EXPECT_EQ(bar.fontSizeBox().currentText(), "10.5");

    owner.answer.mask = CFM_SIZE;  // mixed faces
    bar.syncToOwner();
    EXPECT_EQ(bar.fontNameBox().currentIndex(), -1);
    owner.answer.mask = 0;  // mixed sizes too
    bar.syncToOwner();
    EXPECT_EQ(bar.fontSizeBox().currentText(), "");

    owner.answers = false;  // an owner without a selection: the boxes stay
    // The height is still 210, so a bar that used this answer would show 10.5 instead of staying
    // empty.
    owner.answer.mask = CFM_SIZE;
    bar.syncToOwner();
    EXPECT_EQ(bar.fontSizeBox().currentText(), "");
}

TEST_F(FormatBarTest, IdleUpdateLeavesTypingAlone) {
    QWidget window;
    bar.setParent(&window);
    // The bar is the fixture's: the window gives it back however the test ends.
    const auto giveBack = qScopeGuard([this] { bar.setParent(nullptr); });
    // The size box's line edit hands its focus to the box (its focus proxy), which holds the
    // keyboard for it.
    ASSERT_TRUE(fw::test::showFocused(window, &bar.fontSizeBox()));
    EXPECT_TRUE(bar.fontSizeBox().lineEdit()->hasFocus());
    bar.fontSizeBox().setEditText("1");
    owner.answer.mask = CFM_SIZE;
    owner.answer.heightTwips = 240;
    // While the size box has the keyboard the bar must not even ask, so the count stays the same,
    // and the half-typed 1 is not replaced by 12 until the focus goes.
    const int asked = owner.asked;
    bar.syncToOwner();
    EXPECT_EQ(owner.asked, asked);
    EXPECT_EQ(bar.fontSizeBox().currentText(), "1");
    bar.fontSizeBox().lineEdit()->clearFocus();
    bar.syncToOwner();
    EXPECT_EQ(bar.fontSizeBox().currentText(), "12");
}

}  // namespace
}  // namespace lumo
