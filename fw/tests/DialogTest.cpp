#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "fw/CommandIds.h"
#include "fw/DialogBase.h"
#include "fw/ScriptedUiService.h"
#include "fw/tests/QtTestEnvironment.h"

namespace fw::test {
namespace {

class ProjectDialog : public WithCommands<ProjectDialog, DialogBase> {
public:
    QString name = QStringLiteral("新建电力概预算");
    int count = 3;
    double length = 12.5;
    int lit = 1;
    int mode = 1;
    QString voltage = QStringLiteral("35KV");
    int generated = 0;

    explicit ProjectDialog(QWidget* parent = nullptr) : WithCommands(parent, 315) {
        setWindowTitle(QStringLiteral("新建文档"));
        auto* layout = new QVBoxLayout(this);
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

    void exchangeData(DataExchange& dx) override {
        dx.text(1010, name);
        dx.maxChars(1010, name, 10);
        dx.number(1011, count);
        dx.range(1011, count, 1, 99);
        dx.number(1012, length, 3);
        dx.check(1013, lit);
        dx.radio({1330, 1331}, mode);
        dx.comboText(1020, voltage);
    }

    void onGenerate() { ++generated; }
    static const CommandTable& commands() {
        static const CommandTable t = handlers().on(1755, &ProjectDialog::onGenerate);
        return t;
    }

    QString textOf(int id) const { return controlAs<QLineEdit>(id)->text(); }
    void type(int id, const QString& text) { controlAs<QLineEdit>(id)->setText(text); }
};

class DialogTest : public ::testing::Test {
protected:
    ScriptedUiService ui;
    UiScope scope{ui};
};

TEST_F(DialogTest, DataGoesIntoTheControlsAndBackOnOk) {
    ProjectDialog dialog;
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
        p.type(1011, QStringLiteral(" 42 "));
        p.type(1012, QStringLiteral("-3.25e1"));
        p.controlAs<QCheckBox>(1013)->setChecked(false);
        p.controlAs<QRadioButton>(1330)->setChecked(true);
        p.controlAs<QComboBox>(1020)->setCurrentIndex(2);
        p.clickButton(IDOK);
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
    };
    for (const auto& c : cases) {
        ProjectDialog dialog;
        ScriptedUiService local;
        UiScope inner(local);
        local.answerDialog([&c](DialogBase& d) {
            auto& p = static_cast<ProjectDialog&>(d);
            p.type(c.id, QString::fromUtf8(c.typed));
            p.clickButton(IDOK);
            EXPECT_FALSE(p.hasEnded()) << c.typed;
            // Still open with the text as typed; a good value then ends it.
            EXPECT_EQ(p.textOf(c.id), QString::fromUtf8(c.typed));
            p.type(c.id, c.id == 1010 ? QStringLiteral("短名") : QStringLiteral("7"));
            p.clickButton(IDOK);
            EXPECT_TRUE(p.hasEnded());
            return p.endResult();
        });
        EXPECT_EQ(dialog.doModal(), IDOK) << c.typed;
        EXPECT_EQ(local.messages(), QStringList{QString::fromUtf8(c.message)}) << c.typed;
        ASSERT_EQ(local.shown.size(), 2u);
        EXPECT_EQ(local.shown[1].title, QStringLiteral("LUMO"));
    }
}

TEST_F(DialogTest, CancelLeavesTheMembersAlone) {
    ProjectDialog dialog;
    ui.answerDialog([](DialogBase& d) {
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
    EXPECT_EQ(dialog.doModal(), IDCANCEL);
    ASSERT_EQ(ui.unanswered.size(), 1u);
    EXPECT_EQ(ui.unanswered[0].title, QStringLiteral("新建文档"));
}

TEST_F(DialogTest, AChildDialogIsInitialisedAndItsButtonsRunTheirHandlers) {
    QWidget host;
    ProjectDialog page;
    page.createChild(&host);
    EXPECT_FALSE(page.isWindow());
    EXPECT_EQ(page.textOf(1011), QStringLiteral("3"));
    page.clickButton(1755);
    EXPECT_EQ(page.generated, 1);
    page.setParent(nullptr);
}

TEST(NumberText, WholeAndDecimalNumbersAreReadStrictly) {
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
    };
    for (const auto& c : cases) {
        int w = -1;
        double d = -1;
        EXPECT_EQ(parseWholeNumber(QString::fromUtf8(c.text), w), c.whole) << c.text;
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
