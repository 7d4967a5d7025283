// The property-view framework offscreen: page switching by keyboard and by tab, disabled
// tabs, pages that refuse to be left, data exchange on activation, row commands forwarded to
// the active page, the modified flag, and the page filling the view as it is shown and resized.
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include "fw/DataExchange.h"
#include "fw/tests/QtTestEnvironment.h"
#include "res/CommandIds.h"
#include "shell/BudgetDocument.h"
#include "shell/PropertyView.h"

namespace lumo::shell {
namespace {

constexpr int IDC_TEXT = 1001;

// A page with one text field; it can refuse to be left, and counts its exchanges.
class TextPage : public fw::WithCommands<TextPage, CPropertyViewPage> {
public:
    explicit TextPage(const QString& title) {
        setWindowTitle(title);
        edit = new QLineEdit(this);
        addControl(IDC_TEXT, edit);
        resize(300, 200);
    }
    void exchangeData(fw::DataExchange& dx) override {
        ++exchanges;
        dx.text(IDC_TEXT, text);
    }
    bool OnKillActive() override { return !refuse && CPropertyViewPage::OnKillActive(); }

    static const fw::CommandTable& commands() {
        static const fw::CommandTable table =
            handlers().on(ID_RECORD_NEW, &TextPage::onRecordNew).onUpdate(ID_RECORD_DELETE, &TextPage::onUpdateDelete);
        return table;
    }
    void onRecordNew() { ++newRecords; }
    void onUpdateDelete(fw::CommandState& state) { state.enable(deletable); }

    QLineEdit* edit;
    QString text;
    int exchanges = 0;
    int newRecords = 0;
    bool refuse = false;
    bool deletable = true;
};

class PropertyViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        view.setDocument(&budget);
        for (TextPage* p : pages) ASSERT_TRUE(view.AddPage(p));
        view.resize(400, 300);
        view.show();
    }
    void key(int k, Qt::KeyboardModifiers modifiers) {
        QKeyEvent press(QEvent::KeyPress, k, modifiers);
        QApplication::sendEvent(pages[std::size_t(view.GetActiveIndex())]->edit, &press);
    }
    void clickTab(int index) {
        CEnableTabCtrl* tabs = view.tabStrip();
        const QPoint at = tabs->tabRect(index).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, tabs->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(tabs, &press);
    }
    fw::CommandState query(int id) {
        fw::CommandState state(id);
        fw::CommandMessage update{fw::CommandMessage::Kind::Update, id, &state};
        view.onCommandMessage(update);
        return state;
    }

    BudgetDocument budget;
    CPropertyView view;
    TextPage first{QStringLiteral("基本")}, second{QStringLiteral("定额")}, third{QStringLiteral("取费")};
    std::vector<TextPage*> pages{&first, &second, &third};
};

TEST_F(PropertyViewTest, TheFirstPageIsActiveAndItsControlsAreNotOverwritten) {
    EXPECT_EQ(view.GetActiveIndex(), 0);
    EXPECT_EQ(view.GetPageCount(), 3);
    EXPECT_EQ(view.tabStrip()->tabText(2), QStringLiteral("取费"));
    EXPECT_TRUE(first.isVisible());
    EXPECT_FALSE(second.isVisible());
    EXPECT_EQ(first.GetView(), &view);
    const int before = first.exchanges;
    // Its first activation left the controls as the page's own initialisation filled them.
    first.edit->setText(QStringLiteral("typed"));
    EXPECT_EQ(first.exchanges, before);
    EXPECT_FALSE(view.AddPage(&first));  // a page is added once
}

TEST_F(PropertyViewTest, CtrlTabAndCtrlPageKeysWrap) {
    key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(view.GetActiveIndex(), 1);
    key(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(view.GetActiveIndex(), 2);
    key(Qt::Key_Tab, Qt::ControlModifier);  // after the last comes the first
    EXPECT_EQ(view.GetActiveIndex(), 0);
    key(Qt::Key_PageUp, Qt::ControlModifier);  // before the first comes the last
    EXPECT_EQ(view.GetActiveIndex(), 2);
    key(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(view.GetActiveIndex(), 1);
    EXPECT_TRUE(second.isVisible());
    EXPECT_FALSE(third.isVisible());
    EXPECT_EQ(view.tabStrip()->currentIndex(), 1);
    // Data went both ways: the page left took its controls, the page shown got its members.
    first.text = QStringLiteral("from the record");
    view.SetActivePage(0);
    EXPECT_EQ(first.edit->text(), QStringLiteral("from the record"));
    first.edit->setText(QStringLiteral("typed"));
    view.SetActivePage(1);
    EXPECT_EQ(first.text, QStringLiteral("typed"));
}

TEST_F(PropertyViewTest, CtrlTabAndCtrlPageKeysPassOverDisabledTabs) {
    view.EnablePage(1, false);
    const std::pair<int, Qt::KeyboardModifiers> keys[] = {
        {Qt::Key_Tab, Qt::ControlModifier},       {Qt::Key_PageUp, Qt::ControlModifier},
        {Qt::Key_PageUp, Qt::ControlModifier},    {Qt::Key_PageDown, Qt::ControlModifier},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier},
    };
    const int expected[] = {2, 0, 2, 0, 2};
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        key(keys[i].first, keys[i].second);
        EXPECT_EQ(view.GetActiveIndex(), expected[i]) << "key " << i;
        EXPECT_FALSE(second.isVisible());
    }
    // With no other tab to go to, the keys leave the page where it is.
    view.EnablePage(0, false);
    key(Qt::Key_Tab, Qt::ControlModifier);
    key(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(view.GetActiveIndex(), 2);
}

TEST_F(PropertyViewTest, ADisabledTabCannotBeChosen) {
    view.EnablePage(1, false);
    EXPECT_FALSE(view.tabStrip()->IsTabEnabled(1));
    clickTab(1);
    EXPECT_EQ(view.GetActiveIndex(), 0);
    EXPECT_EQ(view.tabStrip()->currentIndex(), 0);
    clickTab(2);
    EXPECT_EQ(view.GetActiveIndex(), 2);
    EXPECT_TRUE(third.isVisible());
    view.EnablePage(1, true);
    clickTab(1);
    EXPECT_EQ(view.GetActiveIndex(), 1);
}

TEST_F(PropertyViewTest, APageThatRefusesToBeLeftStays) {
    first.refuse = true;
    const int exchanges = second.exchanges;
    clickTab(1);
    key(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_FALSE(view.SetActivePage(2));
    EXPECT_EQ(view.GetActiveIndex(), 0);
    EXPECT_EQ(view.tabStrip()->currentIndex(), 0);
    EXPECT_TRUE(first.isVisible());
    EXPECT_EQ(second.exchanges, exchanges);  // never asked
    // The active page again: neither page is asked.
    EXPECT_TRUE(view.SetActivePage(0));
    EXPECT_FALSE(view.SetActivePage(3));
    EXPECT_FALSE(view.SetActivePage(-1));
    first.refuse = false;
    EXPECT_TRUE(view.SetActivePage(2));
}

TEST_F(PropertyViewTest, RowCommandsGoToTheActivePage) {
    EXPECT_TRUE(query(ID_RECORD_NEW).isEnabled());
    EXPECT_TRUE(query(ID_RECORD_DELETE).isEnabled());
    first.deletable = false;
    EXPECT_FALSE(query(ID_RECORD_DELETE).isEnabled());
    // A command the page does not handle is disabled.
    EXPECT_FALSE(query(ID_RECORD_COPY).isEnabled());
    fw::CommandMessage run{fw::CommandMessage::Kind::Execute, ID_RECORD_NEW, nullptr};
    EXPECT_TRUE(view.onCommandMessage(run));
    EXPECT_EQ(first.newRecords, 1);
    view.SetActivePage(1);
    view.onCommandMessage(run);
    EXPECT_EQ(second.newRecords, 1);
    EXPECT_EQ(first.newRecords, 1);
}

TEST_F(PropertyViewTest, APageRaisesTheModifiedFlagAndNeverClearsIt) {
    ASSERT_FALSE(budget.isModified());
    second.SetModified(true);
    EXPECT_TRUE(second.IsModified());
    EXPECT_TRUE(budget.isModified());
    second.SetModified(false);
    EXPECT_FALSE(second.IsModified());
    EXPECT_TRUE(budget.isModified());
}

TEST_F(PropertyViewTest, EnterAndEscapeDoNotClosePages) {
    QTest::keyClick(first.edit, Qt::Key_Return);
    QTest::keyClick(first.edit, Qt::Key_Escape);
    EXPECT_TRUE(first.isVisible());
    EXPECT_FALSE(first.hasEnded());
}

TEST_F(PropertyViewTest, ANarrowViewScrollsAndThePageKeepsItsSize) {
    view.resize(120, 100);
    QApplication::processEvents();
    EXPECT_GE(view.scrollSizes().width(), 300);
    EXPECT_GE(first.width(), 300);
    view.resize(800, 600);
    QApplication::processEvents();
    EXPECT_GE(first.width(), 780);  // a wide view gives the page its room
}

TEST_F(PropertyViewTest, ThePageFillsAViewThatStandsInAWindow) {
    // As in a budget window: the view is a child, sized before its window shows and again
    // after. The page fills the view's visible area less its frame, whatever the order in
    // which the view and the scroll area inside it take their sizes.
    QWidget window;
    CPropertyView inner;
    TextPage page{QStringLiteral("基本")};
    ASSERT_TRUE(inner.AddPage(&page));
    inner.setParent(&window);
    inner.setGeometry(0, 0, 640, 480);
    window.resize(1000, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto fills = [&] { return page.width() == inner.clientSize().width() - 4; };
    EXPECT_TRUE(QTest::qWaitFor(fills)) << page.width() << " in " << inner.clientSize().width();
    for (const QSize size : {QSize(900, 600), QSize(500, 400), QSize(960, 650)}) {
        inner.resize(size);
        EXPECT_TRUE(QTest::qWaitFor(fills)) << size.width() << ": " << page.width() << " in "
                                            << inner.clientSize().width();
        EXPECT_EQ(inner.clientSize(), size);  // no scroll bar once the page fits
    }
}

TEST_F(PropertyViewTest, TheViewPassesTheFocusToTheActivePage) {
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    view.SetActivePage(2);
    view.setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(third.isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == &third);
}

TEST_F(PropertyViewTest, TheInitialUpdateReachesEveryPage) {
    first.text = QStringLiteral("一");
    third.text = QStringLiteral("三");
    view.onInitialUpdate();
    EXPECT_EQ(first.edit->text(), QStringLiteral("一"));
    EXPECT_EQ(third.edit->text(), QStringLiteral("三"));
}

}  // namespace
}  // namespace lumo::shell
