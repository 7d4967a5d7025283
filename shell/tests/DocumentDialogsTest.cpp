/*
 * Drives the password, template-name, new-budget, default-library and concrete-conversion dialogs
 * through their own controls, with no person at the screen. A test queues a lambda with
 * answerDialog, and the modal call that follows runs it on the open dialog, where it types, clicks
 * and checks. What the dialog hands back and the messages the scripted service recorded are
 * checked afterwards. Answers therefore have to be queued before the modal call. The lists the
 * dialogs offer come from global system data, which has to be filled before a dialog is
 * constructed here.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

#include <gtest/gtest.h>

#include "fw/CommandIds.h"
#include "fw/ScriptedUiService.h"
#include "fw/tests/QtTestEnvironment.h"
#include "model/ProgramFolder.h"
#include "model/SystemData.h"
#include "shell/BudgetDocument.h"
#include "shell/DocumentDialogs.h"
#include "shell/ShellIds.h"

namespace lumo::shell {
namespace {

class DocumentDialogsTest : public ::testing::Test {
protected:
    // The g_ lists are shared by the whole process, so they are emptied on both sides of a test;
    // otherwise one test's templates or libraries would turn up in the next.
    void SetUp() override { ClearSystemData(); }
    void TearDown() override { ClearSystemData(); }
    fw::ScriptedUiService ui;
    // Declared after ui, so it is constructed with a live service and destroyed before that
    // service goes.
    fw::UiScope scope{ui};
};

// setText replaces the whole content, so a second call on the same field stands for retyping it,
// not for adding to it.
void type(fw::DialogBase& dialog, int id, const QString& text) { dialog.controlAs<QLineEdit>(id)->setText(text); }

TEST_F(DocumentDialogsTest, APasswordMismatchKeepsTheDialogOpenWithTheConfirmationSelected) {
    DocPasswordDlg dialog;
    ui.answerDialog([](fw::DialogBase& d) {
        type(d, IDC_PASSWORD, QStringLiteral("甲乙123"));
        type(d, IDC_PASSWORD_CONFIRM, QStringLiteral("甲乙124"));
        d.clickButton(fw::IDOK);
        EXPECT_FALSE(d.hasEnded());
        auto* confirmation = d.controlAs<QLineEdit>(IDC_PASSWORD_CONFIRM);
        // The whole confirmation is selected, so the person's next keystroke replaces it.
        EXPECT_EQ(confirmation->selectedText(), QStringLiteral("甲乙124"));
        EXPECT_EQ(confirmation->echoMode(), QLineEdit::Password);
        // Only the confirmation is corrected. The second OK can succeed only if the refusal left
        // 甲乙123 in the first field.
        type(d, IDC_PASSWORD_CONFIRM, QStringLiteral("甲乙123"));
        d.clickButton(fw::IDOK);
        EXPECT_TRUE(d.hasEnded());
        return d.endResult();
    });
    EXPECT_EQ(dialog.doModal(), fw::IDOK);
    EXPECT_EQ(dialog.password, QStringLiteral("甲乙123"));
    // Exactly one message: the first OK gives it and the second adds none.
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("两次密码输入的不一致,请重新输入确认密码!")});
}

TEST_F(DocumentDialogsTest, ClearEmptiesThePasswordAndEndsWithOk) {
    DocPasswordDlg dialog;
    ui.answerDialog([](fw::DialogBase& d) {
        type(d, IDC_PASSWORD, QStringLiteral("abc"));
        // The confirmation was never typed, so Clear has to end the dialog without the match that
        // OK asks for.
        d.clickButton(IDC_PASSWORD_CLEAR);
        return d.endResult();
    });
    EXPECT_EQ(dialog.doModal(), fw::IDOK);
    EXPECT_TRUE(dialog.password.isEmpty());
}

TEST_F(DocumentDialogsTest, ATemplateNameInUseIsRefusedWithItsMessage) {
    g_filek_TempletKeys = {"送电线路"};
    TempletSaveDlg dialog;
    ui.answerDialog([](fw::DialogBase& d) {
        type(d, IDC_TEMPLATE_NAME, QStringLiteral("送电线路"));
        d.clickButton(fw::IDOK);
        EXPECT_FALSE(d.hasEnded());
        // The blanks around the name are trimmed before it is kept: "  山区线路 " comes back as
        // "山区线路".
        type(d, IDC_TEMPLATE_NAME, QStringLiteral("  山区线路 "));
        d.clickButton(fw::IDOK);
        return d.endResult();
    });
    EXPECT_EQ(dialog.doModal(), fw::IDOK);
    EXPECT_EQ(dialog.templateName, QStringLiteral("山区线路"));
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("相同的模板名称已存在，请重新输入!")});
}

// A name the budget or the template list keeps, typed with a character the files cannot keep,
// is refused with the character named, and the dialog stays open.
TEST_F(DocumentDialogsTest, ANameWithACharacterTheFilesCannotKeepIsRefused) {
    TempletSaveDlg templet;
    NewDocDlg budget;
    const struct {
        fw::DialogBase* dialog;
        int name;
    } cases[] = {{&templet, IDC_TEMPLATE_NAME}, {&budget, IDC_PROJECT_NAME}};
    for (const auto& c : cases) {
        ui.answerDialog([&](fw::DialogBase& d) {
            // 𠮷 lies outside the Basic Multilingual Plane and takes two UTF-16 units, so the
            // message can name it only if the check goes by whole characters.
            type(d, c.name, QStringLiteral("山区𠮷线路"));
            d.clickButton(fw::IDOK);
            EXPECT_FALSE(d.hasEnded());
            // The refused name is still in the field; Cancel has to end the dialog without
            // checking it.
            d.clickButton(fw::IDCANCEL);
            return d.endResult();
        });
        EXPECT_EQ(c.dialog->doModal(), fw::IDCANCEL);
    }
    const QString refusal = QStringLiteral("“𠮷”不在 GBK 字符集中，文件中无法保存，请删去或换用其它字。");
    EXPECT_EQ(ui.messages(), (QStringList{refusal, refusal}));
}

TEST_F(DocumentDialogsTest, NewBudgetTakesTheListsAndAsksForAFileForTheQuestionMark) {
    // Keys and values are matched by position: row 1 shows 其他模板... and its value is the question
    // mark that stands for asking.
    g_filek_TempletKeys = {"架空线路", "其他模板..."};
    g_filek_TempletValues = {"架空线路.lmt", "?"};
    g_filek_DekKeys = {"送电定额", "安装定额"};
    g_filek_DekField1 = {"SD", "AZ"};
    g_filek_ZckKeys = {"装材"};
    g_filek_ZckField1 = {"ZC"};
    g_ysdata_DocTypeKeys = {"送电线路工程", "变电站工程"};
    g_ysdata_DocTypeValues = {"0", "1"};

    NewDocDlg dialog;
    ui.answerDialog([](fw::DialogBase& d) {
        EXPECT_EQ(d.controlAs<QLineEdit>(IDC_PROJECT_NAME)->text(), QStringLiteral("新建电力概预算"));
        EXPECT_EQ(d.controlAs<QLineEdit>(IDC_TEMPLATE_TEXT)->text(), QStringLiteral("架空线路"));
        d.controlAs<QComboBox>(IDC_DOC_TYPE)->setCurrentIndex(1);
        d.controlAs<QComboBox>(IDC_NORM_LIBRARY)->setCurrentIndex(1);
        d.controlAs<QComboBox>(IDC_COST_TYPE)->setCurrentText(QStringLiteral("预"));
        // The request comes while the row is being selected, so the path is already in the text
        // field on the next line.
        d.controlAs<QListWidget>(IDC_TEMPLATE_LIST)->setCurrentRow(1);  // asks for the file
        EXPECT_EQ(d.controlAs<QLineEdit>(IDC_TEMPLATE_TEXT)->text(), QStringLiteral("/tmp/山区.lmt"));
        d.clickButton(fw::IDOK);
        return d.endResult();
    });
    // Queued after the dialog's answer but still before doModal, which is when the lambda runs and
    // the file is asked for.
    ui.answerFile(QStringLiteral("/tmp/山区.lmt"));
    ASSERT_EQ(dialog.doModal(), fw::IDOK);
    EXPECT_EQ(dialog.choices.templatePath, "/tmp/山区.lmt");
    EXPECT_EQ(dialog.choices.normLibrary, "AZ");
    // The material box was not touched; its only entry is taken as the default.
    EXPECT_EQ(dialog.choices.materialLibrary, "ZC");
    EXPECT_EQ(dialog.choices.docType, 1);
    EXPECT_EQ(dialog.choices.costType, "预");
    EXPECT_EQ(dialog.choices.projectName, "新建电力概预算");
    // Entry 0 is the dialog itself and entry 1 the file request it made. The size is asserted
    // first because the next lines index into the list.
    ASSERT_EQ(ui.shown.size(), 2u);
    EXPECT_EQ(ui.shown[1].title, QStringLiteral("选择模板文件"));
    EXPECT_TRUE(ui.shown[1].text.contains(QStringLiteral("*.lmt")));
}

TEST_F(DocumentDialogsTest, DefaultLibrariesShowTheCurrentCodesAndKeepTheEquipmentLibrary) {
    g_filek_DekKeys = {"送电定额", "安装定额"};
    g_filek_DekField1 = {"SD", "AZ"};
    g_filek_ZckKeys = {"装材A", "装材B"};
    g_filek_ZckField1 = {"ZA", "ZB"};
    DefaultLibDlg dialog;
    dialog.normLibrary = "AZ";
    // A code that is in no list leaves its box with nothing selected, index -1, instead of falling
    // back to the first library.
    dialog.materialLibrary = "unknown";
    dialog.equipmentLibrary = "EQ";
    ui.answerDialog([](fw::DialogBase& d) {
        EXPECT_EQ(d.controlAs<QComboBox>(IDC_NORM_LIBRARY)->currentText(), QStringLiteral("安装定额"));
        EXPECT_EQ(d.controlAs<QComboBox>(IDC_MATERIAL_LIBRARY)->currentIndex(), -1);
        d.controlAs<QComboBox>(IDC_MATERIAL_LIBRARY)->setCurrentIndex(1);
        // Whatever is done to this box, the equipment code EQ has to come back unchanged.
        d.controlAs<QComboBox>(IDC_EQUIPMENT_LIBRARY)->setCurrentIndex(1);
        d.clickButton(fw::IDOK);
        return d.endResult();
    });
    ASSERT_EQ(dialog.doModal(), fw::IDOK);
    EXPECT_EQ(dialog.normLibrary, "AZ");
    EXPECT_EQ(dialog.materialLibrary, "ZB");
    EXPECT_EQ(dialog.equipmentLibrary, "EQ");
}

TEST_F(DocumentDialogsTest, TheConcreteConversionAsksWithItsDefaults) {
    BudgetPrompter prompter;
    // Only one answer is queued, so the second ask at the end finds none and counts as cancelled.
    ui.answerDialog([](fw::DialogBase& d) {
        EXPECT_TRUE(d.controlAs<QRadioButton>(IDC_LOSSES_OTHER)->isChecked());
        EXPECT_TRUE(d.controlAs<QRadioButton>(IDC_SAND_YELLOW)->isChecked());
        EXPECT_TRUE(d.controlAs<QRadioButton>(IDC_WATER_500)->isChecked());
        // Changes one of the three choices; sand and water have to keep their defaults in the
        // result.
        d.controlAs<QRadioButton>(IDC_LOSSES_MOUNTAIN)->setChecked(true);
        d.clickButton(fw::IDOK);
        return d.endResult();
    });
    const auto chosen = prompter.askConcreteConversion();
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->losses, ConcreteConversion::Losses::Mountains);
    EXPECT_EQ(chosen->sand, ConcreteConversion::Sand::Yellow);
    EXPECT_EQ(chosen->water, ConcreteConversion::Water::PerCubicMetre500);
    EXPECT_FALSE(prompter.askConcreteConversion().has_value());  // cancelled: nothing generated
}

}  // namespace
}  // namespace lumo::shell
