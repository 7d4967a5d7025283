/*
 * Exercises a set of custom controls one by one, without the rest of the application around them.
 * Input reaches them as synthetic mouse and hover events or as direct calls, and the checks read
 * widget state, geometry or rendered pixels. Commands and links are caught by a recording target
 * and a scripted UI service, so their effects can be checked inside the test.
 */
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTabBar>

#include <gtest/gtest.h>

#include "fw/CommandTarget.h"
#include "fw/ScriptedUiService.h"
#include "controls/DockBarEx.h"
#include "controls/FlatPushButton.h"
#include "controls/FlatToolBar.h"
#include "controls/FormatRichEdit.h"
#include "controls/PageTabCtrl.h"
#include "controls/RichForm.h"
#include "controls/SplitterBar.h"

namespace lumo {
namespace {

void mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    // The left button is the one that changes; buttons holds what is still down after the event,
    // hence NoButton for a release.
    QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

TEST(UnwiredControlsTest, PageTabShowsThePageOfTheChosenTab) {
    QWidget host;
    PageTabCtrl tabs(&host);
    QWidget a(&host), b(&host), c(&host);
    tabs.addPage("a", &a);
    tabs.addPage("b", &b);
    tabs.addPage("c", &c);
    // A child widget counts as visible once its parent is shown, so the host must be shown before
    // the checks.
    host.show();
    tabs.resize(300, 30);
    EXPECT_TRUE(a.isVisible());
    EXPECT_FALSE(c.isVisible());
    mouse(&tabs, QEvent::MouseButtonPress, tabs.tabRect(2).center(), Qt::LeftButton);
    EXPECT_EQ(tabs.shownIndex(), 2);
    EXPECT_FALSE(a.isVisible());
    EXPECT_TRUE(c.isVisible());
    // Three pages exist already, so the loop fills the places from 3 up to the limit, and the next
    // page must be refused. A tab may have no page widget.
    for (int i = 3; i < PageTabCtrl::kMaxPages; ++i) EXPECT_TRUE(tabs.addPage("x", nullptr));
    EXPECT_FALSE(tabs.addPage("too many", nullptr));
}

TEST(UnwiredControlsTest, SplitterBarMovesWithinItsParentAndFitsTheWindows) {
    QWidget parent;
    parent.resize(200, 200);
    QWidget top(&parent), bottom(&parent);
    top.setGeometry(0, 0, 200, 100);
    bottom.setGeometry(0, 104, 200, 96);
    CSplitterBar bar(&parent, &top, &bottom, true);
    parent.show();
    EXPECT_EQ(bar.position(), 100);
    int moved = 0;
    QObject::connect(&bar, &CSplitterBar::moved, [&moved] { ++moved; });
    // Points are relative to the bar: dragging from y 2 to y 52 moves it 50 down, from 100 to 150.
    // The whole drag must report one move.
    mouse(&bar, QEvent::MouseButtonPress, QPoint(10, 2), Qt::LeftButton);
    mouse(&bar, QEvent::MouseMove, QPoint(10, 52), Qt::LeftButton);
    mouse(&bar, QEvent::MouseButtonRelease, QPoint(10, 52), Qt::NoButton);
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(bar.position(), 150);
    EXPECT_EQ(top.geometry().bottom(), 150);   // overlaps the bar by its border
    // The bar is 4 high and covers rows 150 to 153, so the lower window shares the last row with
    // it.
    EXPECT_EQ(bottom.geometry().top(), 153);
    EXPECT_EQ(bottom.geometry().bottom(), 199);
    bar.moveTo(1000);
    // The bar must stay inside its parent: 200 less its own height of 4 gives 196.
    EXPECT_EQ(bar.position(), 196);
    bar.moveTo(-5);
    EXPECT_EQ(bar.position(), 0);
}

// Records the last command id it receives; 0 means none yet, as the handled range starts at 1.
class Target : public fw::WithCommands<Target, fw::CommandTarget> {
public:
    int received = 0;
    static const fw::CommandTable& commands() {
        static const fw::CommandTable table = handlers().onRange(1, 99999, &Target::on);
        return table;
    }
    void on(int id) { received = id; }
};

TEST(UnwiredControlsTest, FlatPushButtonModes) {
    FlatPushButton check;
    check.setCheckMode(true);
    check.click();
    EXPECT_EQ(check.getCheck(), 1);
    check.click();
    EXPECT_EQ(check.getCheck(), 0);
    // Values other than 0 and 1 are accepted but read back as one of those: 2 gives 1, and 5 gives
    // 0.
    check.setCheck(2);
    EXPECT_EQ(check.getCheck(), 1);
    check.setCheck(5);
    EXPECT_EQ(check.getCheck(), 0);

    Target target;
    FlatPushButton menu;
    menu.setMenu(fw::popup("m", {{4242, "命令"}}), &target);
    menu.onClicked(4242);
    EXPECT_EQ(target.received, 0);  // posted, not sent
    // The command waits in the event queue until this call. The target is declared before the
    // button and must still exist when the event is delivered.
    QCoreApplication::processEvents();
    EXPECT_EQ(target.received, 4242);

    fw::ScriptedUiService ui;
    // The scope has to be in place before the click, so that the link request is recorded in ui.
    fw::UiScope scope(ui);
    FlatPushButton link;
    link.setLink("mailto:someone@example.com");
    link.click();
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].kind, fw::ScriptedUiService::Kind::Link);

    FlatPushButton flat;
    flat.setFlatMode(true);
    flat.setTrackInactive(true);
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    // The button is never shown, so it has to follow the pointer without being in an active
    // window.
    QApplication::sendEvent(&flat, &enter);
    EXPECT_TRUE(flat.isHovered());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&flat, &leave);
    EXPECT_FALSE(flat.isHovered());
}

TEST(UnwiredControlsTest, FlatToolBarDrawsItsBorders) {
    FlatToolBar bar;
    bar.resize(100, 30);
    bar.setFlatStyle(true);
    bar.setBorders(FlatToolBar::BorderBottom | FlatToolBar::BorderLeft, false);
    QImage image(bar.size(), QImage::Format_RGB32);
    bar.render(&image);
    const QRgb shadow = bar.palette().color(QPalette::Dark).rgb();
    // Row 29 is the last of 30 and column 0 the first; both samples lie halfway along their side,
    // away from the corners.
    EXPECT_EQ(image.pixel(50, 29), shadow);
    EXPECT_EQ(image.pixel(0, 15), shadow);  // without 3-D the left side is shadow too
    CDockBarEx dock;
    EXPECT_FALSE(dock.isVisible());
}

TEST(UnwiredControlsTest, RichFormPutsTheTabsUnderTheEditor) {
    RichForm form;
    form.resize(400, 300);
    // The tabs are looked up after this call, and the checks on their geometry depend on them
    // being there.
    form.onInitialUpdate();
    form.show();
    ASSERT_NE(form.folderTabs(), nullptr);
    EXPECT_EQ(form.control(RichForm::IDC_FOLDER_TABS), form.folderTabs());
    EXPECT_EQ(form.control(RichForm::IDC_RICHEDIT), &form.editor());
    EXPECT_EQ(form.folderTabs()->geometry().bottom(), form.rect().bottom());
    // The editor may touch the top row of the tabs but must not reach further down.
    EXPECT_LE(form.editor().geometry().bottom(), form.folderTabs()->geometry().top());
}

}  // namespace
}  // namespace lumo
