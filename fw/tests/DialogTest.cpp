/*
 * Tests dialogs with nobody at the screen: a scripted service answers doModal with a lambda that
 * works the controls by id, presses a button and returns the dialog's result. A dialog ties
 * members to control ids in exchangeData, which serves both loading and storing, so the tests
 * compare the members before and after with what the controls showed in between. Members must be
 * set before doModal, prepareModal or createChild, since the controls are loaded there. The
 * window-size test shows real windows, and the number test calls the two parsers directly.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "fw/Application.h"
#include "fw/CommandIds.h"
#include "fw/DialogBase.h"
#include "fw/ScriptedUiService.h"
#include "fw/tests/QtTestEnvironment.h"

namespace fw::test {
namespace {

// A dialog with one control of each common kind. Its starting values are repeated as literals in
// the tests below, so a change here must be made there too.
class ProjectDialog : public WithCommands<ProjectDialog, DialogBase> {
public:
    // Seven characters, inside the limit of 10 that exchangeData sets, so an untouched name passes
    // its checks.
    QString name = QStringLiteral("新建电力概预算");
    int count = 3;
    double length = 12.5;
    int lit = 1;
    // A position in the list given to dx.radio, not a control id: 1 stands for button 1331.
    int mode = 1;
    QString voltage = QStringLiteral("35KV");
    // Counts the runs of onGenerate, so a test can tell a click that ran the handler from one that
    // did not.
    int generated = 0;

    explicit ProjectDialog(QWidget* parent = nullptr) : WithCommands(parent, 315) {
        setWindowTitle(QStringLiteral("新建文档"));
        auto* layout = new QVBoxLayout(this);
        // The layout makes each widget a child of the dialog, which then deletes it. Registering
        // the id is a separate step, and without it neither exchangeData nor controlAs could find
        // the control.
        auto add = [&](int id, QWidget* w) {
            layout->addWidget(w);
            addControl(id, w);
        };
        add(1010, new QLineEdit);
        add(1011, new QLineEdit);
        add(1012, new QLineEdit);
        add(1013, new QCheckBox(QStringLiteral("亮")));
        add(1330, new QRadioButton(QStringLiteral("追加生成")));
        add(1331, new QRadioButton(QStringLiteral("重新生成")));
        auto* combo = new QComboBox;
        combo->addItems({QStringLiteral("10KV"), QStringLiteral("35KV"), QStringLiteral("110KV")});
        add(1020, combo);
        add(1755, new QPushButton(QStringLiteral("生成")));
        layout->addWidget(createOkCancel());
    }

    // Order matters: a field is read first and its checks follow, and a refusal ends the pass with
    // one message. "150" in 1011 is read as a number and then refused by the range.
    void exchangeData(DataExchange& dx) override {
        dx.text(1010, name);
        dx.maxChars(1010, name, 10);
        dx.keptInGbk(1010, name);
        dx.number(1011, count);
        dx.range(1011, count, 1, 99);
        // Three decimals are for showing, so 12.5 appears as 12.500.
        dx.number(1012, length, 3);
        dx.check(1013, lit);
        dx.radio({1330, 1331}, mode);
        dx.comboText(1020, voltage);
    }

    void onGenerate() { ++generated; }
    // Generating needs something to generate.
    void onUpdateGenerate(CommandState& s) { s.enable(count > 0); }
    // The table is made on the first call and shared by all dialogs of this class. It holds member
    // pointers, not objects, so one table serves them all.
    static const CommandTable& commands() {
        // Both entries carry the button's id: on gives what a click runs, onUpdate what decides
        // whether the button is enabled.
        static const CommandTable t =
            handlers().on(1755, &ProjectDialog::onGenerate).onUpdate(1755, &ProjectDialog::onUpdateGenerate);
        return t;
    }

    // The id must belong to a line edit, because the result of controlAs is used without a check.
    QString textOf(int id) const { return controlAs<QLineEdit>(id)->text(); }
    void type(int id, const QString& text) { controlAs<QLineEdit>(id)->setText(text); }
};

// Gives each test its own scripted service, so answers and messages do not carry over from one
// test to the next.
class DialogTest : public ::testing::Test {
protected:
    ScriptedUiService ui;
    // Declared after ui because it refers to it: members are destroyed in reverse order, so the
    // scope ends while the service still exists.
    UiScope scope{ui};
};

TEST_F(DialogTest, DataGoesIntoTheControlsAndBackOnOk) {
    ProjectDialog dialog;
    // The answer has to be queued before doModal, which runs it once the controls are loaded. The
    // cast inside holds because this test opens no other kind of dialog.
    ui.answerDialog([](DialogBase& d) {
        auto& p = static_cast<ProjectDialog&>(d);
        EXPECT_EQ(p.textOf(1010), QStringLiteral("新建电力概预算"));
        EXPECT_EQ(p.textOf(1011), QStringLiteral("3"));
        EXPECT_EQ(p.textOf(1012), QStringLiteral("12.500"));
        EXPECT_TRUE(p.controlAs<QCheckBox>(1013)->isChecked());
        EXPECT_FALSE(p.controlAs<QRadioButton>(1330)->isChecked());
        EXPECT_TRUE(p.controlAs<QRadioButton>(1331)->isChecked());
        EXPECT_EQ(p.controlAs<QComboBox>(1020)->currentIndex(), 1);

        p.type(1010, QStringLiteral("线路工程"));
        // Spaces around a number are accepted, and so is an exponent: " 42 " is stored as 42 and
        // -3.25e1 as -32.5.
        p.type(1011, QStringLiteral(" 42 "));
        p.type(1012, QStringLiteral("-3.25e1"));
        p.controlAs<QCheckBox>(1013)->setChecked(false);
        p.controlAs<QRadioButton>(1330)->setChecked(true);
        p.controlAs<QComboBox>(1020)->setCurrentIndex(2);
        p.clickButton(IDOK);
        // What the lambda returns is what doModal returns to the test.
        return p.endResult();
    });
    EXPECT_EQ(dialog.doModal(), IDOK);
    EXPECT_EQ(dialog.name, QStringLiteral("线路工程"));
    EXPECT_EQ(dialog.count, 42);
    EXPECT_DOUBLE_EQ(dialog.length, -32.5);
    EXPECT_EQ(dialog.lit, 0);
    EXPECT_EQ(dialog.mode, 0);
    EXPECT_EQ(dialog.voltage, QStringLiteral("110KV"));
    EXPECT_TRUE(ui.unanswered.empty());
}

TEST_F(DialogTest, AValueThatFailsItsCheckKeepsTheDialogOpenWithAMessage) {
    // Each text fails one particular check. 99999999999 does not fit an int, so it is refused as
    // no whole number before the range is looked at. The first name has eleven characters against
    // a limit of 10. The last takes six UTF-16 units, two for each character outside the basic
    // plane, so it passes the length check and reaches the GBK one.
    const struct {
        int id;
        const char* typed;
        const char* message;
    } cases[] = {
        {1011, "abc", "请输入一个整数。"},
        {1011, "12x", "请输入一个整数。"},
        {1011, "", "请输入一个整数。"},
        {1011, "150", "请输入一个介于 1 和 99 之间的整数。"},
        {1011, "99999999999", "请输入一个整数。"},
        {1012, "1,5", "请输入一个数字。"},
        {1012, "1e", "请输入一个数字。"},
        {1010, "一二三四五六七八九十一", "请输入不超过 10 个字符。"},
        {1012, "12abc", "请输入一个数字。"},
        {1010, "线路😀𠮷", "“😀”“𠮷”不在 GBK 字符集中，文件中无法保存，请删去或换用其它字。"},
    };
    for (const auto& c : cases) {
        ProjectDialog dialog;
        // A service for this case alone, put in place over the fixture's, so that the messages and
        // shown windows counted below belong to one text.
        ScriptedUiService local;
        UiScope inner(local);
        local.answerDialog([&c](DialogBase& d) {
            auto& p = static_cast<ProjectDialog&>(d);
            p.type(c.id, QString::fromUtf8(c.typed));
            p.clickButton(IDOK);
            EXPECT_FALSE(p.hasEnded()) << c.typed;
            // Still open with the text as typed; a good value then ends it.
            EXPECT_EQ(p.textOf(c.id), QString::fromUtf8(c.typed));
            // 7 suits both number fields, as it is whole and lies within 1 to 99; the name needs a
            // text of its own.
            p.type(c.id, c.id == 1010 ? QStringLiteral("短名") : QStringLiteral("7"));
            p.clickButton(IDOK);
            EXPECT_TRUE(p.hasEnded());
            return p.endResult();
        });
        EXPECT_EQ(dialog.doModal(), IDOK) << c.typed;
        // Exactly one message: the first OK gives it and the second, with a good value, adds none.
        EXPECT_EQ(local.messages(), QStringList{QString::fromUtf8(c.message)}) << c.typed;
        // The dialog comes first and the message second. The count is asserted because the next
        // line indexes the list.
        ASSERT_EQ(local.shown.size(), 2u);
        EXPECT_EQ(local.shown[1].title, QStringLiteral("LUMO"));
    }
}

TEST_F(DialogTest, CancelLeavesTheMembersAlone) {
    ProjectDialog dialog;
    ui.answerDialog([](DialogBase& d) {
        // This text could not be read as a number, so the absence of a message shows that Cancel
        // does not check the fields.
        static_cast<ProjectDialog&>(d).type(1011, QStringLiteral("not a number"));
        d.clickButton(IDCANCEL);
        return d.endResult();
    });
    EXPECT_EQ(dialog.doModal(), IDCANCEL);
    EXPECT_EQ(dialog.count, 3);
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(DialogTest, AnUnscriptedDialogIsCancelledAndListed) {
    ProjectDialog dialog;
    // With no answer queued the service cancels instead of waiting, so a forgotten script shows up
    // in unanswered and does not hang the test.
    EXPECT_EQ(dialog.doModal(), IDCANCEL);
    ASSERT_EQ(ui.unanswered.size(), 1u);
    EXPECT_EQ(ui.unanswered[0].title, QStringLiteral("新建文档"));
}

TEST_F(DialogTest, AChildDialogIsInitialisedAndItsButtonsRunTheirHandlers) {
    QWidget host;
    ProjectDialog page;
    // A child dialog never goes through doModal, so createChild has to load the controls itself.
    page.createChild(&host);
    EXPECT_FALSE(page.isWindow());
    EXPECT_EQ(page.textOf(1011), QStringLiteral("3"));
    page.clickButton(1755);
    EXPECT_EQ(page.generated, 1);
    // A widget deletes its children, and page lives on the stack, so it is taken from host before
    // either is destroyed.
    page.setParent(nullptr);
}

// Members a control cannot show exactly: a value missing from a fixed list, indexes past
// the lists, a number rounded to three decimals, and spin boxes whose range or decimals
// clamp or round the value. Two tabs, the second hidden.
class LimitsDialog : public DialogBase {
public:
    QString voltage = QStringLiteral("66KV");  // not in the fixed list
    int terrain = 7;                           // past the three entries
    int mode = 5;                              // past the two radio buttons
    int row = 9;                               // past the list's two rows
    double length = 12.34567;                  // shown with 3 decimals
    int towers = 150;                          // past the spin box's 0..99
    double rate = 1.2345;                      // shown with 2 decimals
    QString name = QStringLiteral("线路工程");
    // Kept so that a test can ask which page is in front; the dialog's layout makes the dialog its
    // owner.
    QTabWidget* tabs = nullptr;

    LimitsDialog() {
        auto* layout = new QVBoxLayout(this);
        tabs = new QTabWidget;
        layout->addWidget(tabs);
        auto* first = new QWidget;
        auto* second = new QWidget;
        tabs->addTab(first, QStringLiteral("概况"));
        tabs->addTab(second, QStringLiteral("数量"));
        auto* firstLayout = new QVBoxLayout(first);
        auto* secondLayout = new QVBoxLayout(second);
        // Takes the layout as well, since controls go on either page while their ids are all
        // registered with the one dialog.
        auto add = [this](QVBoxLayout* on, int id, QWidget* w) {
            on->addWidget(w);
            addControl(id, w);
        };
        auto* voltages = new QComboBox;
        voltages->addItems({QStringLiteral("10KV"), QStringLiteral("35KV"), QStringLiteral("110KV")});
        add(firstLayout, 1020, voltages);
        auto* terrains = new QComboBox;
        terrains->addItems({QStringLiteral("平地"), QStringLiteral("丘陵"), QStringLiteral("山地")});
        add(firstLayout, 1021, terrains);
        add(firstLayout, 1330, new QRadioButton(QStringLiteral("追加生成")));
        add(firstLayout, 1331, new QRadioButton(QStringLiteral("重新生成")));
        auto* rows = new QListWidget;
        rows->addItems({QStringLiteral("甲"), QStringLiteral("乙")});
        add(firstLayout, 1016, rows);
        add(firstLayout, 1010, new QLineEdit);
        add(secondLayout, 1012, new QLineEdit);
        auto* spin = new QSpinBox;
        // Wider than the exchange's range of 1 to 99 on purpose: 0 can be entered here and is then
        // refused on OK.
        spin->setRange(0, 99);
        add(secondLayout, 1014, spin);
        auto* rateSpin = new QDoubleSpinBox;
        rateSpin->setDecimals(2);
        add(secondLayout, 1015, rateSpin);
        layout->addWidget(createOkCancel());
    }

    // The name and the indexes come before the two checked numbers. The refusal test relies on
    // this: those fields have already been read when a later one fails.
    void exchangeData(DataExchange& dx) override {
        dx.comboText(1020, voltage);
        dx.comboIndex(1021, terrain);
        dx.radio({1330, 1331}, mode);
        dx.listIndex(1016, row);
        dx.text(1010, name);
        dx.number(1012, length, 3);
        dx.range(1012, length, 0.0, 1000.0);
        dx.number(1014, towers);
        dx.range(1014, towers, 1, 99);
        dx.number(1015, rate);
    }

    template <class T>
    T* at(int id) const {
        return controlAs<T>(id);
    }
};

TEST_F(DialogTest, OkWithNothingTouchedLeavesEveryMemberAsItWas) {
    LimitsDialog dialog;
    ui.answerDialog([](DialogBase& d) {
        auto& l = static_cast<LimitsDialog&>(d);
        // What the controls could show.
        EXPECT_EQ(l.at<QComboBox>(1020)->currentIndex(), -1);
        EXPECT_EQ(l.at<QComboBox>(1021)->currentIndex(), -1);
        EXPECT_FALSE(l.at<QRadioButton>(1330)->isChecked() || l.at<QRadioButton>(1331)->isChecked());
        // Storing what is shown would turn 12.34567 into 12.346, 150 into 99 and 1.2345 into 1.23.
        // The checks after doModal would catch each of these.
        EXPECT_EQ(l.at<QLineEdit>(1012)->text(), QStringLiteral("12.346"));
        EXPECT_EQ(l.at<QSpinBox>(1014)->value(), 99);
        EXPECT_DOUBLE_EQ(l.at<QDoubleSpinBox>(1015)->value(), 1.23);
        l.clickButton(IDOK);
        return l.endResult();
    });
    EXPECT_EQ(dialog.doModal(), IDOK);
    EXPECT_EQ(dialog.voltage, QStringLiteral("66KV"));
    EXPECT_EQ(dialog.terrain, 7);
    EXPECT_EQ(dialog.mode, 5);
    EXPECT_EQ(dialog.row, 9);
    // Compared exactly, not within a tolerance, because an untouched member must not have been
    // through text and back.
    EXPECT_EQ(dialog.length, 12.34567);
    EXPECT_EQ(dialog.towers, 150) << "and its range check concerns only what the person entered";
    EXPECT_EQ(dialog.rate, 1.2345);
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(DialogTest, WhatThePersonChangesIsStoredEvenWhereItLooksAsLoaded) {
    LimitsDialog dialog;
    ui.answerDialog([](DialogBase& d) {
        auto& l = static_cast<LimitsDialog&>(d);
        l.at<QComboBox>(1020)->setCurrentIndex(0);
        l.at<QComboBox>(1021)->setCurrentIndex(2);
        l.at<QRadioButton>(1331)->setChecked(true);
        l.at<QListWidget>(1016)->setCurrentRow(1);
        l.at<QLineEdit>(1012)->setText(QStringLiteral("12.3"));
        l.at<QSpinBox>(1014)->setValue(98);
        l.at<QDoubleSpinBox>(1015)->setValue(2.5);
        l.clickButton(IDOK);
        return l.endResult();
    });
    EXPECT_EQ(dialog.doModal(), IDOK);
    EXPECT_EQ(dialog.voltage, QStringLiteral("10KV"));
    EXPECT_EQ(dialog.terrain, 2);
    EXPECT_EQ(dialog.mode, 1);
    EXPECT_EQ(dialog.row, 1);
    EXPECT_EQ(dialog.length, 12.3);
    EXPECT_EQ(dialog.towers, 98);
    EXPECT_EQ(dialog.rate, 2.5);

    // The next exchange starts from what was stored: the spin box back at 99 is a change.
    dialog.at<QSpinBox>(1014)->setValue(99);
    // 98 was stored, so 99 differs from it and is read. Compared with the first load, where 150
    // was also shown as 99, it would seem untouched.
    EXPECT_TRUE(dialog.updateData(true));
    EXPECT_EQ(dialog.towers, 99);
}

TEST_F(DialogTest, ARefusedOkStoresNothingAndCancelThenChangesNothing) {
    LimitsDialog dialog;
    ui.answerDialog([](DialogBase& d) {
        auto& l = static_cast<LimitsDialog&>(d);
        l.at<QLineEdit>(1010)->setText(QStringLiteral("新的名字"));  // read before the refused field
        l.at<QComboBox>(1021)->setCurrentIndex(0);
        l.at<QLineEdit>(1012)->setText(QStringLiteral("1,5"));
        l.at<QSpinBox>(1014)->setValue(0);  // refused by its range after the number above
        l.clickButton(IDOK);
        EXPECT_FALSE(l.hasEnded());
        // Name and terrain were changed and read before the bad number, yet the members keep their
        // old values: a pass stores everything or nothing.
        EXPECT_EQ(l.name, QStringLiteral("线路工程"));
        EXPECT_EQ(l.terrain, 7);
        // With the number mended, the next OK gets as far as the spin box, where 0 is below 1.
        l.at<QLineEdit>(1012)->setText(QStringLiteral("20"));
        l.clickButton(IDOK);
        EXPECT_FALSE(l.hasEnded());
        l.clickButton(IDCANCEL);
        return l.endResult();
    });
    EXPECT_EQ(dialog.doModal(), IDCANCEL);
    EXPECT_EQ(dialog.name, QStringLiteral("线路工程"));
    EXPECT_EQ(dialog.terrain, 7);
    EXPECT_EQ(dialog.length, 12.34567);
    EXPECT_EQ(dialog.towers, 150);
    // One message for each refused OK, in the order of the exchange. The first OK says nothing of
    // the spin box, although that was wrong already.
    EXPECT_EQ(ui.messages(), (QStringList{QStringLiteral("请输入一个数字。"), QStringLiteral("请输入一个介于 1 和 99 之间的整数。")}));
}

TEST_F(DialogTest, ARefusedValueOnAHiddenTabBringsItsPageForward) {
    LimitsDialog dialog;
    // Loads the controls without running the dialog, so the test can call updateData itself and
    // look at the result.
    dialog.prepareModal();
    ASSERT_EQ(dialog.tabs->currentIndex(), 0);
    // Counts page changes that listeners hear of. A listener that reloads its page would overwrite
    // the text the person has to correct.
    int activations = 0;
    QObject::connect(dialog.tabs, &QTabWidget::currentChanged, [&] { ++activations; });
    dialog.at<QLineEdit>(1012)->setText(QStringLiteral("abc"));
    EXPECT_FALSE(dialog.updateData(true));
    EXPECT_EQ(dialog.tabs->currentIndex(), 1);
    // focusWidget remembers the child last given the focus even in a window that is not shown, as
    // here.
    EXPECT_EQ(dialog.focusWidget(), dialog.at<QLineEdit>(1012));
    EXPECT_EQ(dialog.at<QLineEdit>(1012)->text(), QStringLiteral("abc")) << "shown as typed";
    EXPECT_EQ(activations, 0) << "no page activation reloads it";
}

TEST_F(DialogTest, AButtonFollowsItsUpdateHandlerAndTakesTheRoute) {
    ProjectDialog dialog;
    dialog.prepareModal();
    auto* generate = dialog.controlAs<QPushButton>(1755);
    dialog.count = 0;
    // count is a plain member, so changing it does nothing to the button until this call runs
    // onUpdateGenerate.
    dialog.updateCommandUi();
    EXPECT_FALSE(generate->isEnabled());
    dialog.clickButton(1755);
    EXPECT_EQ(dialog.generated, 0);
    dialog.count = 2;
    dialog.updateCommandUi();
    EXPECT_TRUE(generate->isEnabled());
    // OK has no update handler in this class's table and must stay enabled all the same.
    EXPECT_TRUE(dialog.controlAs<QPushButton>(IDOK)->isEnabled());
    dialog.clickButton(1755);
    EXPECT_EQ(dialog.generated, 1);
}

// A window whose layout asks for more than its screen has (large texts on a dense or small
// screen) is held to the screen's available area, frame and all, where the person can reach
// every part of it and make it smaller; a window that fits keeps its own sizes.
TEST(ScreenFit, AWindowNeverGetsLargerThanItsScreen) {
    // Holds the settings file, so the test leaves the person's own settings alone.
    QTemporaryDir dir;
    Application app(QStringLiteral("LUMO"), 4,
                    std::make_unique<QSettings>(dir.filePath(QStringLiteral("p.ini")), QSettings::IniFormat));
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    // The first window is too large both ways, the second only in height, by 10, and the third
    // fits. On an available area of 1920 by 1040 the first control would ask for at least 2320 by
    // 1340.
    const struct {
        QSize minimum;  // of the dialog's one control
        QSize size;     // the dialog's own, before it shows
        bool fits;
    } cases[] = {
        {screen + QSize(400, 300), screen + QSize(500, 400), false},
        {QSize(screen.width() / 2, screen.height() + 10), QSize(screen.width() / 2, screen.height() + 10), false},
        {QSize(200, 100), QSize(400, 300), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minimum.width() << "x" << c.minimum.height());
        DialogBase dialog;
        auto* layout = new QVBoxLayout(&dialog);
        auto* wide = new QListWidget;
        wide->setMinimumSize(c.minimum);
        layout->addWidget(wide);
        layout->addWidget(new QPushButton(QStringLiteral("关闭")));
        dialog.resize(c.size);
        dialog.show();
        // The frame's size is known only once the window system has shown the window, so measuring
        // earlier could miss the title bar.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        const QRect available = dialog.screen()->availableGeometry();
        EXPECT_TRUE(available.contains(dialog.frameGeometry()))
            << dialog.frameGeometry().width() << "x" << dialog.frameGeometry().height() << " on " << available.width() << "x"
            << available.height();
        // A layout normally imposes its own minimum on the window. Unless that is lowered too, the
        // person could not make the window smaller.
        EXPECT_LE(dialog.minimumWidth(), available.width());
        EXPECT_LE(dialog.minimumHeight(), available.height());
        if (c.fits) {
            EXPECT_EQ(dialog.size(), c.size);
            EXPECT_EQ(dialog.minimumSize(), layout->totalMinimumSize());
        }
    }
}

TEST(NumberText, WholeAndDecimalNumbersAreReadStrictly) {
    // One text goes to both parsers, which may differ: 2147483648 is one past the largest int but
    // a good decimal, and 1e999 is too large even for a double. Commas count only between proper
    // groups of three, so 1,234 is 1234 while 1,5 and 1,23,4 are refused.
    const struct {
        const char* text;
        bool whole;
        int wholeValue;
        bool decimal;
        double decimalValue;
    } cases[] = {
        {"42", true, 42, true, 42},        {" -7 ", true, -7, true, -7},     {"+3", true, 3, true, 3},
        {"2147483647", true, 2147483647, true, 2147483647.0},               {"2147483648", false, 0, true, 2147483648.0},
        {"1.5", false, 0, true, 1.5},      {".5", false, 0, true, 0.5},      {"5.", false, 0, true, 5},
        {"1e3", false, 0, true, 1000},     {"1e", false, 0, false, 0},       {"-", false, 0, false, 0},
        {"1 2", false, 0, false, 0},       {"0x10", false, 0, false, 0},     {"１２", false, 0, false, 0},
        {"1e999", false, 0, false, 0},
        // Digits grouped as a spreadsheet copies them are the number; anything else is none.
        {"1,234", true, 1234, true, 1234},  {"-1,234.5", false, 0, true, -1234.5}, {"1,5", false, 0, false, 0},
        {"12abc", false, 0, false, 0},      {"1,23,4", false, 0, false, 0},
    };
    for (const auto& c : cases) {
        // No row expects -1, so a parser that reports success without storing a value fails the
        // comparison.
        int w = -1;
        double d = -1;
        EXPECT_EQ(parseWholeNumber(QString::fromUtf8(c.text), w), c.whole) << c.text;
        // The value is compared only after success; what a refused text leaves in the variable is
        // not tested.
        if (c.whole) {
            EXPECT_EQ(w, c.wholeValue) << c.text;
        }
        EXPECT_EQ(parseDecimalNumber(QString::fromUtf8(c.text), d), c.decimal) << c.text;
        if (c.decimal) {
            EXPECT_DOUBLE_EQ(d, c.decimalValue) << c.text;
        }
    }
}

}  // namespace
}  // namespace fw::test
