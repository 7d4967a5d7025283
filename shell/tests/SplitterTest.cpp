// The budget window's flat splitter and the dialogs' control splitters, offscreen.
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "fw/DialogBase.h"
#include "fw/tests/QtTestEnvironment.h"
#include "shell/ControlSplitter.h"
#include "shell/FlatSplitterWnd.h"

namespace lumo::shell {
namespace {

// A view with nothing added. Both panes are made from it through the view factory, so these tests
// see only what the splitter itself does.
class Pane : public fw::ViewBase {};

TEST(FlatSplitter, ARowHidesAndComesBackWithItsView) {
    // The constructor's flag picks the direction: false stacks the panes as rows, as here, and
    // true sets them side by side as columns.
    FlatSplitterWnd rows(false);
    rows.resize(300, 400);
    ASSERT_TRUE(rows.CreateTwoPane(fw::ViewFactory::of<Pane>(), fw::ViewFactory::of<Pane>()));
    fw::ViewBase* lower = rows.viewAt(1, 0);
    ASSERT_NE(lower, nullptr);
    // The name marks this one object. Together with the pointer comparisons below it shows that
    // hiding and showing keeps the same view and does not build a new one.
    lower->setObjectName(QStringLiteral("state kept"));
    // The loop runs from -1 to 2, one step outside the two rows at either end, so an index out of
    // range has to answer false.
    for (int i = -1; i < 3; ++i) EXPECT_FALSE(rows.IsHidden(i)) << i;

    rows.TogglePane(1);
    EXPECT_TRUE(rows.IsHidden(1));
    EXPECT_EQ(rows.hiddenIndex(), 1);
    // A hidden row keeps its index: its view is still found at row 1, and only the height drops to
    // 0.
    EXPECT_EQ(rows.viewAt(1, 0), lower);
    EXPECT_EQ(rows.rowHeight(1), 0);
    rows.TogglePane(0);  // another row while one is hidden: nothing
    EXPECT_FALSE(rows.IsHidden(0));
    rows.TogglePane(1);
    EXPECT_FALSE(rows.IsHidden(1));
    EXPECT_EQ(rows.viewAt(1, 0), lower);
    EXPECT_EQ(lower->objectName(), QStringLiteral("state kept"));
}

TEST(FlatSplitter, RequestsItCannotMeetAreRefused) {
    FlatSplitterWnd columns(true);
    ASSERT_TRUE(columns.CreateTwoPane(fw::ViewFactory::of<Pane>(), fw::ViewFactory::of<Pane>()));
    // With two columns the valid indexes are 0 and 1. A refused request must leave the splitter
    // usable, which the successful call below shows.
    EXPECT_FALSE(columns.HideColumn(2));
    EXPECT_FALSE(columns.HideColumn(-1));
    EXPECT_FALSE(columns.HideRow(0));  // a column splitter has no rows to hide
    // This has to come before the next check: column 1 is refused only because column 0 is already
    // hidden.
    EXPECT_TRUE(columns.HideColumn(0));
    EXPECT_FALSE(columns.HideColumn(1));  // the last column that shows
    EXPECT_FALSE(columns.isColumnHidden(1));
    // No index is passed. One column at most can be hidden here, so the splitter knows which one
    // to bring back.
    columns.ShowColumn();
    EXPECT_FALSE(columns.IsHidden(0));
    EXPECT_FALSE(columns.isColumnHidden(0));
}

// A dialog with a list left of a bar and one right of it.
class SplitDialog : public fw::DialogBase {
public:
    // Across the dialog the left list covers 10 to 99, the bar 100 to 103 and the right list 105
    // to 289. The expected positions in the tests below are worked out from these numbers.
    SplitDialog() {
        resize(300, 200);
        auto* left = new QListWidget(this);
        auto* bar = new QFrame(this);
        auto* right = new QListWidget(this);
        left->setGeometry(10, 10, 90, 180);
        bar->setGeometry(100, 10, 4, 180);
        right->setGeometry(105, 10, 185, 180);
        addControl(kLeft, left);
        addControl(kBar, bar);
        addControl(kRight, right);
    }
    static constexpr int kLeft = 10, kBar = 11, kRight = 12;
};

class ControlSplitterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Bar and lists are named by their dialog ids, so the dialog must have registered them
        // with addControl first, as its constructor does.
        ASSERT_TRUE(splitter.Attach(&dialog, SplitDialog::kBar));
        splitter.AddFirstItem(SplitDialog::kLeft);
        splitter.AddSecondItem(SplitDialog::kRight);
        dialog.show();
    }
    // Sends one mouse event to the bar. dx counts from the press point at x = 2 in the bar's own
    // coordinates, so press, move and release of one drag share the same origin.
    void mouse(QEvent::Type type, int dx, Qt::MouseButton button = Qt::LeftButton) {
        QWidget* bar = splitter.bar();
        const QPoint local(2 + dx, 50);
        // Follows Qt's convention: the held buttons of a release no longer include the button let
        // go, while a move reports the left button as held and is itself sent with NoButton.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
        QMouseEvent event(type, local, bar->mapToGlobal(local), button, held, Qt::NoModifier);
        QApplication::sendEvent(bar, &event);
    }
    void escape() {
        // The key goes straight to the bar, so the test does not depend on which widget has the
        // keyboard focus.
        QKeyEvent event(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(splitter.bar(), &event);
    }
    QWidget* item(int id) { return dialog.control(id); }

    SplitDialog dialog;
    // Declared after the dialog and therefore destroyed before it, while the bar and lists it was
    // attached to still exist.
    CControlSplitterV splitter;
};

TEST_F(ControlSplitterTest, ADragMovesTheBarAndFitsTheControls) {
    QSignalSpy moved(&splitter, &ControlSplitter::moved);
    mouse(QEvent::MouseButtonPress, 0);
    EXPECT_TRUE(splitter.isDragging());
    mouse(QEvent::MouseMove, 40, Qt::NoButton);
    mouse(QEvent::MouseButtonRelease, 40);
    EXPECT_FALSE(splitter.isDragging());
    // The bar goes from 100 to 140. The left list keeps its start at 10 and ends one pixel short
    // of the bar (10 + 129 = 139). The right list starts one pixel after it (140 + 4 + 1 = 145)
    // and keeps its right edge.
    EXPECT_EQ(splitter.bar()->x(), 140);
    EXPECT_EQ(item(SplitDialog::kLeft)->geometry(), QRect(10, 10, 129, 180));
    EXPECT_EQ(item(SplitDialog::kRight)->geometry().left(), 145);
    EXPECT_EQ(item(SplitDialog::kRight)->geometry().right(), 289);
    // The whole drag gives one signal, carrying the distance moved and the id of the bar.
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved.at(0).at(0).toInt(), 40);
    EXPECT_EQ(moved.at(0).at(1).toInt(), SplitDialog::kBar);
}

TEST_F(ControlSplitterTest, TheBarStopsAtTheMinimumRoomOfEachSide) {
    mouse(QEvent::MouseButtonPress, 0);
    mouse(QEvent::MouseMove, -500, Qt::NoButton);
    mouse(QEvent::MouseButtonRelease, -500);
    EXPECT_EQ(splitter.bar()->x(), 20);  // the left list begins at 10, and keeps 10
    // This drag starts with the bar at 20, where the first one left it, and 500 is again far more
    // than the room there is.
    mouse(QEvent::MouseButtonPress, 0);
    mouse(QEvent::MouseMove, 500, Qt::NoButton);
    mouse(QEvent::MouseButtonRelease, 500);
    EXPECT_EQ(splitter.bar()->geometry().right() + 1, 280);  // the right list ends at 290
}

TEST_F(ControlSplitterTest, EscapeTakesTheDragBack) {
    QSignalSpy moved(&splitter, &ControlSplitter::moved);
    mouse(QEvent::MouseButtonPress, 0);
    mouse(QEvent::MouseMove, 30, Qt::NoButton);
    escape();
    EXPECT_FALSE(splitter.isDragging());
    // The button is still down when Escape is pressed, so a release always follows. It must not
    // finish the drag that was taken back.
    mouse(QEvent::MouseButtonRelease, 30);
    EXPECT_EQ(splitter.bar()->x(), 100);
    // The width is the one the dialog set. Fitting the list again to a bar at 100 would leave the
    // one pixel gap and give 89.
    EXPECT_EQ(item(SplitDialog::kLeft)->width(), 90);
    EXPECT_EQ(moved.count(), 0);
}

TEST_F(ControlSplitterTest, AClickWithoutMovingMovesNothing) {
    QSignalSpy moved(&splitter, &ControlSplitter::moved);
    mouse(QEvent::MouseButtonPress, 0);
    mouse(QEvent::MouseButtonRelease, 0);
    EXPECT_EQ(splitter.bar()->x(), 100);
    EXPECT_EQ(moved.count(), 0);
}

TEST_F(ControlSplitterTest, ADialogTooNarrowLetsNoDragStart) {
    // Both sides together ask for 300 pixels, but from the left list's start at 10 to the right
    // list's end at 290 there are only 280, so no bar position would do.
    splitter.SetMinSizes(150, 150);
    mouse(QEvent::MouseButtonPress, 0);
    EXPECT_FALSE(splitter.isDragging());
    // From here on bar() is null, so the mouse and escape helpers, which use it, must not be
    // called any more.
    splitter.Detach();
    EXPECT_EQ(splitter.bar(), nullptr);
}

}  // namespace
}  // namespace lumo::shell
