// The layout editor dialog offscreen: a layout made through its controls, saved and opened.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTreeWidget>

#include "fw/CommandIds.h"
#include "fw/ScriptedUiService.h"
#include "model/tests/TempFolder.h"
#include "report/RepFile.h"
#include "report/ReportCommandIds.h"
#include "report/ReportDetailDlg.h"
#include "report/ReportPreviewDialog.h"

namespace report {
namespace {

// The dialog as it opens, its questions answered by a script.
class ReportDetailDlgTest : public ::testing::Test {
protected:
    ReportDetailDlgTest() { dialog.prepareModal(); }

    // A new layout with one column (102), made by the buttons.
    void newLayoutWithAColumn() {
        dialog.clickButton(ReportDetailDlg::kNewFile);
        dialog.tree()->setCurrentItem(dialog.itemOf(kRootColumnId));
        dialog.clickButton(ReportDetailDlg::kAddChild);
    }

    fw::ScriptedUiService ui;
    fw::UiScope scope{ui};
    ReportDetailDlg dialog;
};

// A width or size is the whole text: "1,500" is 1500; "15a" was read as 15 and "abc" as 0,
// and now the box shows the value kept again and the person is told.
TEST_F(ReportDetailDlgTest, AWidthIsTheWholeTextOrTheOldOneIsKept) {
    newLayoutWithAColumn();
    auto* width = dialog.controlAs<QLineEdit>(ReportDetailDlg::kWidth);
    const struct {
        const char* typed;
        const char* shown;  // when the column is shown again
        const char* told;   // empty: nothing
    } cases[] = {
        {"1,500", "1500", ""},
        {"15a", "1500", "“15a”不是整数，请输入整数。"},
        {"2.5", "1500", "“2.5”不是整数，请输入整数。"},
        {"20", "20", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        dialog.tree()->setCurrentItem(dialog.itemOf(102));
        const qsizetype told = ui.messages().size();
        width->setText(QString::fromUtf8(c.typed));
        dialog.tree()->setCurrentItem(dialog.itemOf(2));  // leaving the column stores it
        if (*c.told) {
            ASSERT_EQ(ui.messages().size(), told + 1);
            EXPECT_EQ(ui.messages().back(), QString::fromUtf8(c.told));
        } else {
            EXPECT_EQ(ui.messages().size(), told);
        }
        dialog.tree()->setCurrentItem(dialog.itemOf(102));
        EXPECT_EQ(width->text(), QString::fromUtf8(c.shown));
    }
}

// A column's name is kept in the .rep file, in GBK: a character it cannot keep is refused as it
// is typed, named, and the box keeps what it had.
TEST_F(ReportDetailDlgTest, ANameTheFileCannotKeepIsRefusedAsItIsTyped) {
    newLayoutWithAColumn();
    dialog.tree()->setCurrentItem(dialog.itemOf(102));
    auto* name = dialog.controlAs<QLineEdit>(ReportDetailDlg::kName);
    name->setText(QStringLiteral("杆塔"));
    name->end(false);
    name->insert(QStringLiteral("𠮷"));
    QApplication::processEvents();
    EXPECT_EQ(name->text(), QStringLiteral("杆塔"));
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("“𠮷”不在 GBK 字符集中，文件中无法保存，请删去或换用其它字。")});
}

TEST_F(ReportDetailDlgTest, MakeSaveAndOpenALayoutThroughTheControls) {
    lumo::testing::TempFolder folder;
    const QString path = QString::fromStdString(folder.file("明细.rep"));

    dialog.clickButton(ReportDetailDlg::kExcel);  // nothing to export yet
    EXPECT_EQ(ui.messages().back(), QStringLiteral("报表格式指针=NULL，无法进行打印预览！"));

    dialog.clickButton(ReportDetailDlg::kNewFile);
    EXPECT_EQ(dialog.tree()->topLevelItemCount(), 4);
    // A layout without a column cannot be exported, which is said before a file name is asked.
    const std::size_t asked = ui.shown.size();
    dialog.clickButton(ReportDetailDlg::kExcel);
    ASSERT_EQ(ui.shown.size(), asked + 1);
    EXPECT_EQ(ui.shown.back().kind, fw::ScriptedUiService::Kind::Message);
    EXPECT_EQ(ui.messages().back(), QStringLiteral("报表没有列，无法导出到电子表格。请先添加列。"));
    dialog.tree()->setCurrentItem(dialog.itemOf(kRootColumnId));
    dialog.clickButton(ReportDetailDlg::kAddChild);
    dialog.tree()->setCurrentItem(dialog.itemOf(102));
    auto* name = dialog.controlAs<QLineEdit>(ReportDetailDlg::kName);
    name->setText(QStringLiteral("杆塔"));
    emit name->textEdited(name->text());
    EXPECT_EQ(dialog.itemOf(102)->text(0), QStringLiteral("杆塔"));
    dialog.controlAs<QLineEdit>(ReportDetailDlg::kWidth)->setText(QStringLiteral("15"));
    dialog.tree()->setCurrentItem(dialog.itemOf(2));  // leaving the column stores it
    name->setText(QStringLiteral("标题"));

    ui.answerFile(path);
    dialog.clickButton(ReportDetailDlg::kSaveAs);  // the title typed last is saved too
    const auto saved = readRepFile(path.toStdString());
    ASSERT_EQ(saved->columns.size(), 1u);
    EXPECT_EQ(saved->columns[0]->caption.text, "杆塔");
    EXPECT_EQ(saved->columns[0]->widthUnits, 15);
    EXPECT_EQ(saved->title.centre.text, "标题");

    // Cancelling the open dialog changes nothing; opening the file shows its column.
    ui.answerFile(QString());
    dialog.clickButton(ReportDetailDlg::kOpenFile);
    EXPECT_EQ(dialog.editor().report()->columns.size(), 1u);
    ui.answerFile(path);
    dialog.clickButton(ReportDetailDlg::kOpenFile);
    ASSERT_NE(dialog.itemOf(102), nullptr);
    EXPECT_EQ(dialog.itemOf(102)->text(0), QStringLiteral("杆塔"));
    EXPECT_TRUE(ui.scriptUsed());

    // The previews: the first form runs modally; the second stays beside the editor, one at a
    // time, and goes before the layout changes.
    ui.answerDialog([](fw::DialogBase& preview) {
        EXPECT_NE(dynamic_cast<ReportPreviewDialog*>(&preview), nullptr);
        EXPECT_EQ(preview.windowTitle(), QStringLiteral("打印预览"));
        return fw::IDCANCEL;
    });
    dialog.clickButton(ReportDetailDlg::kPreview1);
    dialog.clickButton(ReportDetailDlg::kPreview2Buttons);
    QPointer<ReportPreviewDialog> beside = dialog.besidePreview();
    ASSERT_NE(beside, nullptr);
    EXPECT_TRUE(beside->isVisible());
    EXPECT_NE(beside->control(ID_PREVIEW_NUMPAGE), nullptr);
    dialog.clickButton(ReportDetailDlg::kPreview2);
    EXPECT_EQ(dialog.besidePreview(), beside);
    dialog.clickButton(ReportDetailDlg::kAddChild);
    EXPECT_TRUE(beside.isNull());

    // A right click names the selected node, wherever the cursor is.
    dialog.tree()->setCurrentItem(dialog.itemOf(102));
    emit dialog.tree()->customContextMenuRequested(QPoint(1, 1));
    ASSERT_FALSE(ui.shown.empty());
    EXPECT_EQ(ui.shown.back().title, QStringLiteral("选择信息"));
    EXPECT_EQ(ui.shown.back().text, QStringLiteral("厂家:杆塔 编号102"));
    // The controls the layout does not use are there and greyed.
    for (int id : {ReportDetailDlg::kShowMembers, ReportDetailDlg::kHeaderUniform, ReportDetailDlg::kHeaderLine,
                   ReportDetailDlg::kBodyRowUnit, ReportDetailDlg::kVerticalSize})
        EXPECT_FALSE(dialog.control(id)->isEnabled()) << id;
}

}  // namespace
}  // namespace report
