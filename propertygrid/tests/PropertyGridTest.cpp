#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fw/InputMethodReset.h"
#include "fw/PendingInput.h"
#include "fw/tests/FakeInputMethod.h"
#include "propertygrid/PropertyGrid.h"

namespace lumo::shell {
namespace {

// A grid laid out as the line information form lays out a few of its items: one item of
// every kind, a read-only one, and a second category.
struct PropertyGridTest : ::testing::Test {
    QWidget window;
    PropertyGrid* grid = new PropertyGrid(&window);
    PropertyGridModel& model = grid->model();
    PropertyGridCategory& line = model.addCategory("线路");
    PropertyGridItem& length = line.addItem(0, "线路长度");
    PropertyGridItem& circuits = line.addItem(1, "回路数", PropertyKind::List);
    PropertyGridItem& conductor = line.addItem(2, "导线型号", PropertyKind::EditableList);
    CheckBoxItem& direct = line.addCheckBox(3, "直流");
    PropertyGridItem& note = line.addItem(4, "备注", PropertyKind::Button);
    PropertyGridItem& total = line.addItem(5, "合计");
    PropertyGridCategory& crossings = model.addCategory("跨越");
    PropertyGridItem& railway = crossings.addItem(6, "跨越铁路");

    std::vector<PropertyGridItem*> changed;
    std::vector<PropertyGridItem*> pressed;

    PropertyGridTest() {
        QFont font(QStringLiteral("Noto Sans CJK SC"));
        font.setPixelSize(13);
        grid->setFont(font);
        window.resize(320, 400);
        grid->setGeometry(0, 0, 320, 400);
        circuits.setOptions({"单回路", "双回路"});
        circuits.setValue("单回路");
        conductor.setOptions({"LGJ-95/15", "LGJ-120/20"});
        total.setReadOnly(true);
        QObject::connect(grid, &PropertyGrid::valueChanged, grid, [this](PropertyGridItem* i) { changed.push_back(i); });
        QObject::connect(grid, &PropertyGrid::buttonClicked, grid, [this](PropertyGridItem* i) { pressed.push_back(i); });
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        grid->setFocus();
    }

    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : grid;
        QTest::keyClick(target, Qt::Key(k), modifiers);
    }
    void click(QPoint at) { QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at); }
    QLineEdit* lineEditor() const { return qobject_cast<QLineEdit*>(grid->editor()); }
    QComboBox* comboEditor() const { return qobject_cast<QComboBox*>(grid->editor()); }
};

TEST_F(PropertyGridTest, APersonsEditRaisesTheSignalOnceAndEscapeCancels) {
    length.select();
    key(Qt::Key_F2);
    ASSERT_NE(lineEditor(), nullptr);
    lineEditor()->selectAll();
    QTest::keyClicks(lineEditor(), "12.5");
    key(Qt::Key_Return);
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(length.value(), "12.5");
    EXPECT_EQ(changed, std::vector<PropertyGridItem*>{&length});

    // Enter again with the text unchanged, then a typed text that Escape throws away.
    key(Qt::Key_Return);
    ASSERT_NE(lineEditor(), nullptr);
    key(Qt::Key_Return);
    click(grid->valueRect(length).center());
    ASSERT_NE(lineEditor(), nullptr);
    QTest::keyClicks(lineEditor(), "99");
    key(Qt::Key_Escape);
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(length.value(), "12.5");
    EXPECT_EQ(changed.size(), 1u);
    EXPECT_TRUE(grid->hasFocus());
}

TEST_F(PropertyGridTest, LeavingTheEditorCommitsWhatWasTyped) {
    QLineEdit other(&window);
    other.setGeometry(0, 380, 100, 20);
    other.show();
    length.select();
    key(Qt::Key_F2);
    ASSERT_NE(lineEditor(), nullptr);
    QTest::keyClicks(lineEditor(), "7");
    other.setFocus();
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(length.value(), "7");
    EXPECT_EQ(changed, std::vector<PropertyGridItem*>{&length});

    // Down out of a line edit stores the text and moves on.
    length.select();
    grid->setFocus();
    key(Qt::Key_F2);
    QTest::keyClicks(lineEditor(), "8");
    key(Qt::Key_Down);
    EXPECT_EQ(length.value(), "8");
    EXPECT_EQ(model.selectedItem(), &circuits);
    EXPECT_EQ(changed.size(), 2u);
}

// Showing a record must not store it back: a set on the selected check item included.
TEST_F(PropertyGridTest, TheProgramsSetsRaiseNoSignal) {
    direct.select();
    direct.SetCheck(1);
    length.setValue("3.000");
    circuits.setValue("ID=9,Can't found 回路数");
    conductor.setOptions({"LGJ-240/30"});
    note.setReadOnly(true);
    EXPECT_TRUE(changed.empty());
    EXPECT_TRUE(pressed.empty());
    EXPECT_EQ(direct.GetCheck(), 1);
}

TEST_F(PropertyGridTest, ReadOnlyItemsRefuseEditing) {
    total.setValue("100");
    total.select();
    key(Qt::Key_F2);
    key(Qt::Key_Return);
    click(grid->valueRect(total).center());
    EXPECT_FALSE(grid->isEditing());

    direct.setReadOnly(true);
    click(grid->checkBoxRect(direct).center());
    key(Qt::Key_Space);
    EXPECT_EQ(direct.GetCheck(), 0);

    note.setReadOnly(true);
    note.select();
    EXPECT_FALSE(grid->ellipsisButton()->isVisible());
    key(Qt::Key_F4);
    EXPECT_TRUE(changed.empty());
    EXPECT_TRUE(pressed.empty());
    EXPECT_EQ(total.value(), "100");

    // An item made read-only while it is edited loses its editor.
    length.select();
    key(Qt::Key_F2);
    ASSERT_TRUE(grid->isEditing());
    length.setReadOnly(true);
    EXPECT_FALSE(grid->isEditing());
}

TEST_F(PropertyGridTest, AListTakesAChoiceButNoTyping) {
    circuits.select();
    key(Qt::Key_F2);
    QComboBox* combo = comboEditor();
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->isEditable());
    QTest::keyClicks(combo, "abc");
    key(Qt::Key_Return);
    EXPECT_EQ(circuits.value(), "单回路");
    EXPECT_TRUE(changed.empty());

    // A choice from the closed list (Down picks the next option) is stored at once.
    key(Qt::Key_F2);
    ASSERT_NE(comboEditor(), nullptr);
    QTest::keyClick(comboEditor(), Qt::Key_Down);
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(circuits.value(), "双回路");
    EXPECT_EQ(changed, std::vector<PropertyGridItem*>{&circuits});

    // The editable list takes a model that is none of its options.
    conductor.select();
    key(Qt::Key_F2);
    ASSERT_NE(comboEditor(), nullptr);
    EXPECT_TRUE(comboEditor()->isEditable());
    comboEditor()->lineEdit()->selectAll();
    QTest::keyClicks(comboEditor()->lineEdit(), "LGJ-999");
    key(Qt::Key_Return);
    EXPECT_EQ(conductor.value(), "LGJ-999");
    EXPECT_EQ(changed.size(), 2u);

    // A value that is none of the options shows no choice: a command finds nothing chosen
    // and goes on, and the value stays.
    circuits.setValue("ID=7,Can't found 回路数");
    circuits.select();
    key(Qt::Key_F2);
    ASSERT_NE(comboEditor(), nullptr);
    EXPECT_TRUE(fw::commitFocusedInput());
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(circuits.value(), "ID=7,Can't found 回路数");
    EXPECT_EQ(changed.size(), 2u);
}

// The drop list is a window of its own: a window manager that activates it moves the
// focus there (for another reason than the popup's). The editor stays open with its list,
// from a click on the arrow, Alt+Down or F4, for both list kinds.
TEST_F(PropertyGridTest, TheDropListStaysOpenWhenItsWindowTakesTheFocus) {
    for (PropertyGridItem* item : {&circuits, &conductor}) {
        for (int way = 0; way < 3; ++way) {
            item->select();
            if (way == 0) {
                click(grid->valueRect(*item).center());
                ASSERT_NE(comboEditor(), nullptr);
                QStyleOptionComboBox option;
                option.initFrom(comboEditor());
                option.editable = comboEditor()->isEditable();
                const QRect arrow = comboEditor()->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                                           QStyle::SC_ComboBoxArrow, comboEditor());
                QTest::mouseClick(comboEditor(), Qt::LeftButton, {}, arrow.center());
            } else {
                key(way == 1 ? Qt::Key_Down : Qt::Key_F4, way == 1 ? Qt::AltModifier : Qt::NoModifier);
            }
            QComboBox* combo = comboEditor();
            ASSERT_NE(combo, nullptr) << way;
            ASSERT_TRUE(combo->view()->isVisible()) << way;
            // What the window manager does when it activates the list's window.
            QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
            combo->view()->setFocus(Qt::PopupFocusReason);
            QApplication::sendEvent(combo->isEditable() ? static_cast<QWidget*>(combo->lineEdit()) : combo, &out);
            EXPECT_TRUE(grid->isEditing()) << way;
            EXPECT_TRUE(combo->view()->isVisible()) << way;
            combo->hidePopup();
            grid->cancelEdit();
        }
    }
    EXPECT_TRUE(changed.empty());
}

// Both list kinds open their list on the value they hold: Down gives the entry after it,
// with F2, F4 or Alt+Down alike.
TEST_F(PropertyGridTest, AListStartsOnItsValue) {
    PropertyGridItem& voltage = line.addItem(7, "电压等级(kV)", PropertyKind::EditableList);
    voltage.setOptions({"10", "20", "35", "66"});
    struct Case {
        PropertyGridItem* item;
        const char* from;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* next;
    };
    const Case cases[] = {
        {&voltage, "35", Qt::Key_F2, Qt::NoModifier, "66"},
        {&voltage, "20", Qt::Key_F4, Qt::NoModifier, "35"},
        {&circuits, "单回路", Qt::Key_Down, Qt::AltModifier, "双回路"},
    };
    for (const Case& c : cases) {
        c.item->setValue(c.from);
        c.item->select();
        key(c.key, c.modifiers);
        QComboBox* combo = comboEditor();
        ASSERT_NE(combo, nullptr) << c.from;
        EXPECT_EQ(combo->currentText().toStdString(), c.from);
        EXPECT_EQ(combo->currentIndex(), combo->findText(QString::fromUtf8(c.from))) << c.from;
        combo->hidePopup();
        QTest::keyClick(combo->isEditable() ? static_cast<QWidget*>(combo->lineEdit()) : combo, Qt::Key_Down);
        grid->commitEdit();
        EXPECT_EQ(c.item->value(), c.next) << c.from;
    }
}

// A number too long for the value column shows as "###", never as a part of it; a text
// ends with "…"; the tip shows either whole.
TEST_F(PropertyGridTest, ANumberThatDoesNotFitShowsHashes) {
    grid->setGeometry(0, 0, 150, 400);
    QApplication::processEvents();
    length.setValue("1234567890.123");
    total.setValue("架空输电线路本体工程架空输电线路本体工程");
    railway.setValue("3");
    EXPECT_EQ(grid->shownValue(length), QStringLiteral("###"));
    EXPECT_TRUE(grid->shownValue(total).endsWith(QChar(0x2026)));
    EXPECT_EQ(grid->shownValue(railway), QStringLiteral("3"));
}

TEST_F(PropertyGridTest, ACheckItemTogglesByClickAndBySpace) {
    click(grid->checkBoxRect(direct).center());
    EXPECT_EQ(direct.GetCheck(), 1);
    EXPECT_EQ(model.selectedItem(), &direct);
    key(Qt::Key_Space);
    EXPECT_EQ(direct.GetCheck(), 0);
    EXPECT_EQ(changed, (std::vector<PropertyGridItem*>{&direct, &direct}));

    // A click on its caption only selects it; F2 opens nothing on a check item.
    click(grid->rowRect(direct).topLeft() + QPoint(30, 4));
    key(Qt::Key_F2);
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(changed.size(), 2u);
}

TEST_F(PropertyGridTest, AButtonItemsButtonRaisesTheButtonSignal) {
    EXPECT_FALSE(grid->ellipsisButton()->isVisible());
    note.select();
    ASSERT_TRUE(grid->ellipsisButton()->isVisible());
    EXPECT_TRUE(grid->valueRect(note).contains(grid->ellipsisButton()->geometry()));
    QTest::mouseClick(grid->ellipsisButton(), Qt::LeftButton);
    key(Qt::Key_F4);
    EXPECT_EQ(pressed, (std::vector<PropertyGridItem*>{&note, &note}));

    // Its text is typed as any other; the button stores what was typed first.
    key(Qt::Key_F2);
    ASSERT_NE(lineEditor(), nullptr);
    lineEditor()->insert(QStringLiteral("见附表"));  // as an input method would
    QTest::mouseClick(grid->ellipsisButton(), Qt::LeftButton);
    EXPECT_EQ(note.value(), "见附表");
    EXPECT_EQ(changed, std::vector<PropertyGridItem*>{&note});
    EXPECT_EQ(pressed.size(), 3u);
}

TEST_F(PropertyGridTest, TheKeysWalkFoldAndUnfold) {
    key(Qt::Key_Down);  // no current line yet: the first category
    EXPECT_EQ(model.selectedItem(), nullptr);
    key(Qt::Key_Down);
    EXPECT_EQ(model.selectedItem(), &length);
    key(Qt::Key_End);
    EXPECT_EQ(model.selectedItem(), &railway);
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    EXPECT_EQ(model.selectedItem(), &total);

    key(Qt::Key_Left);  // an item's Left goes to its category, the next one folds it
    EXPECT_EQ(model.selectedItem(), nullptr);
    key(Qt::Key_Left);
    EXPECT_FALSE(line.isExpanded());
    EXPECT_TRUE(grid->rowRect(length).isEmpty());
    key(Qt::Key_Down);  // the next line is now the second category
    key(Qt::Key_Down);
    EXPECT_EQ(model.selectedItem(), &railway);
    key(Qt::Key_Home);
    key(Qt::Key_Return);
    EXPECT_TRUE(line.isExpanded());
    key(Qt::Key_Down);
    EXPECT_EQ(model.selectedItem(), &length);

    // Folding the category of an item being edited drops the editor.
    key(Qt::Key_F2);
    ASSERT_TRUE(grid->isEditing());
    line.setExpanded(false);
    EXPECT_FALSE(grid->isEditing());
    EXPECT_TRUE(changed.empty());
}

TEST_F(PropertyGridTest, AClickOnACategoryBoxFoldsIt) {
    const QRect row = grid->rowRect(crossings);
    click(QPoint(row.left() + 8, row.center().y()));
    EXPECT_FALSE(crossings.isExpanded());
    EXPECT_TRUE(grid->rowRect(railway).isEmpty());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, QPoint(row.center().x(), row.center().y()));
    EXPECT_TRUE(crossings.isExpanded());
    EXPECT_FALSE(grid->rowRect(railway).isEmpty());
}

// The owner answers an edit by showing the stored value and selecting another item, as the
// line information form does after a line length; the grid takes both and raises no second
// signal.
TEST_F(PropertyGridTest, AnOwnerMayRefreshAndSelectWhileItAnswers) {
    QObject::connect(grid, &PropertyGrid::valueChanged, grid, [this](PropertyGridItem* item) {
        if (item != &length) return;
        length.setValue("12.346");
        railway.setValue("12.346");
        railway.select();
    });
    length.select();
    key(Qt::Key_F2);
    QTest::keyClicks(lineEditor(), "12.3456");
    key(Qt::Key_Return);
    EXPECT_EQ(length.value(), "12.346");
    EXPECT_EQ(model.selectedItem(), &railway);
    EXPECT_EQ(changed.size(), 1u);
    EXPECT_FALSE(grid->isEditing());
}

// The owner refuses a length that is no number, as the line information form does. Enter,
// Down, a command (which asks the control with the keyboard for its pending input) and the
// menu bar taking the keyboard leave a refused text in the editor, with the keyboard and the
// caret where they were, and the command stops; leaving for another control closes it and
// the item keeps its value. A text the owner takes closes the editor each way. The owner is
// told once each time.
TEST_F(PropertyGridTest, ATextTheOwnerRefusesStaysInTheEditorWhereThePersonIsStillThere) {
    QObject::connect(grid, &PropertyGrid::valueChanged, grid, [this](PropertyGridItem* item) {
        if (item->value().find_first_not_of("0123456789.") != std::string::npos) model.refuseEdit();
    });
    QLineEdit other(&window);
    other.setGeometry(0, 380, 100, 20);
    other.show();
    struct Case {
        const char* how;
        std::function<bool()> end;  // false: a command was stopped
        bool keeps;                 // a refused text stays in the editor
    };
    const Case cases[] = {
        {"Enter", [&] { key(Qt::Key_Return); return true; }, true},
        {"Down", [&] { key(Qt::Key_Down); return true; }, true},
        {"a command", [] { return fw::commitFocusedInput(); }, true},
        {"the menu bar", [&] { other.setFocus(Qt::MenuBarFocusReason); return true; }, true},
        {"another control", [&] { other.setFocus(Qt::MouseFocusReason); return true; }, false},
    };
    for (const Case& c : cases) {
        for (const bool refused : {true, false}) {
            SCOPED_TRACE(std::string(c.how) + (refused ? ", refused" : ", taken"));
            length.setValue("6.5");
            length.select();
            grid->setFocus();
            changed.clear();
            key(Qt::Key_F2);
            ASSERT_NE(lineEditor(), nullptr);
            key(Qt::Key_End);
            QTest::keyClicks(lineEditor(), refused ? "1x" : "12");
            lineEditor()->setCursorPosition(4);  // between 1 and x, or 1 and 2
            const bool went = c.end();
            EXPECT_EQ(changed.size(), 1u);
            if (refused && c.keeps) {
                ASSERT_TRUE(grid->isEditing());
                ASSERT_NE(lineEditor(), nullptr);
                EXPECT_EQ(lineEditor()->text(), "6.51x");
                EXPECT_EQ(lineEditor()->cursorPosition(), 4);
                EXPECT_EQ(QApplication::focusWidget(), lineEditor());
                EXPECT_EQ(model.selectedItem(), &length);
                EXPECT_EQ(length.value(), "6.5");
                EXPECT_EQ(went, std::string(c.how) != "a command");
                key(Qt::Key_Escape);
            } else {
                EXPECT_FALSE(grid->isEditing());
                EXPECT_EQ(length.value(), refused ? "6.5" : "6.512");
                EXPECT_TRUE(went);
            }
            EXPECT_FALSE(grid->isEditing());
        }
    }
}

// A word still being composed when a command comes (a click on the toolbar, which takes no
// focus) is taken into the item with what was typed before it; a composition dropped with
// Esc is not, also in the drop list's box.
TEST_F(PropertyGridTest, ACommandTakesAWordStillBeingComposed) {
    fw::InputMethodReset dropsForGood;
    qApp->installEventFilter(&dropsForGood);
    for (PropertyGridItem* item : {&length, &conductor}) {
        for (const bool dropped : {false, true}) {
            SCOPED_TRACE(item->caption() + (dropped ? ", dropped" : ", composed"));
            item->setValue("LGJ");
            item->select();
            grid->setFocus();
            key(Qt::Key_F2);
            ASSERT_TRUE(grid->isEditing());
            key(Qt::Key_End);
            fw::test::FakeInputMethod ime;
            ime.compose(QStringLiteral("nihao"));
            ime.compose(QStringLiteral("你好"));
            if (dropped) ime.drop();
            EXPECT_TRUE(fw::commitFocusedInput());
            EXPECT_FALSE(grid->isEditing());
            EXPECT_EQ(item->value(), dropped ? "LGJ" : "LGJ你好");
        }
    }
    qApp->removeEventFilter(&dropsForGood);
}

TEST_F(PropertyGridTest, TheSelectedCaptionIsPaintedInTheHighlightColour) {
    length.select();
    const QImage image = grid->viewport()->grab().toImage();
    const QRect row = grid->rowRect(length);
    const QColor highlight = grid->palette().color(QPalette::Active, QPalette::Highlight);
    EXPECT_EQ(image.pixelColor(row.left() + 17, row.top() + 2), highlight);
    const QRect other = grid->rowRect(railway);
    EXPECT_NE(image.pixelColor(other.left() + 17, other.top() + 2), highlight);
}

TEST_F(PropertyGridTest, AHundredItemsScrollToTheSelection) {
    PropertyGridCategory& many = model.addCategory("杂项");
    PropertyGridItem* lastItem = nullptr;
    for (int i = 0; i < 100; ++i) lastItem = &many.addItem(100 + i, "项目" + std::to_string(i));
    lastItem->select();
    EXPECT_GT(grid->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(grid->viewport()->rect().contains(grid->rowRect(*lastItem)));
    key(Qt::Key_Home);
    EXPECT_EQ(grid->verticalScrollBar()->value(), 0);
}

}  // namespace
}  // namespace lumo::shell
