// The font of a report box in the designer of 报表打印, chosen in the real font dialog with
// keys and clicks, and read back from the template the budget stores.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <ostream>

#include "fw/CommandIds.h"
#include "fw/FontDialog.h"
#include "fw/ScriptedUiService.h"
#include "report/ReportDataKind.h"
#include "report/ReportDesignerDialog.h"
#include "report/ReportPrintDlg.h"
#include "report/tests/SampleBudget.h"

namespace report {

// Failed expectations print a font as the designer shows it.
static void PrintTo(const FontStyle& f, std::ostream* out) {
    *out << f.name << ' ' << f.size << (f.bold ? " 粗" : "") << (f.italic ? " 斜" : "") << (f.underline ? " 下划线" : "");
}

namespace {

using testing::SampleBudget;

QPushButton* okButton(QDialog& dialog) {
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        if (b->isVisible() && b->text() == QStringLiteral("确定")) return b;
    ADD_FAILURE() << "no 确定";
    return nullptr;
}

// The font of the title 总预算表 in the template the budget stores for its entry.
FontStyle storedTitleFont(const lumo::CVordDoc& doc, int entry) {
    ReportObject stored;
    std::string message;
    stored.loadTemplateOrDefault(doc.m_aReports.at(entry)->mbwb, doc.m_aReports.at(entry)->bbxh, message);
    EXPECT_EQ(stored.bandBox(ReportObject::TitleBand, 1).text, "总预算表");
    return stored.bandBox(ReportObject::TitleBand, 1).font;
}

// Opens the designer on the loaded report, selects the title 总预算表, clicks its 字体 and
// answers the font dialog with `font`; the designer's 确定 closes it. Returns what the
// property shows after the font dialog.
std::string designTitleFont(ReportPrintDlg& dialog, fw::ScriptedUiService& ui, const std::function<void(QDialog&)>& font) {
    std::string shown;
    ui.answerDialog([&](fw::DialogBase& d) {
        auto& designer = dynamic_cast<ReportDesignerDialog&>(d);
        EXPECT_TRUE(designer.selectNode(QStringLiteral("中：总预算表")));
        auto* button = qobject_cast<QPushButton*>(designer.editorFor("font"));
        EXPECT_NE(button, nullptr);
        if (!button) return fw::IDCANCEL;
        EXPECT_EQ(button->text().toStdString(), "黑体 18 粗");
        button->click();
        if (auto* after = qobject_cast<QPushButton*>(designer.editorFor("font"))) shown = after->text().toStdString();
        designer.clickButton(fw::IDOK);
        return designer.endResult();
    });
    ui.answerFontDialog(font);
    dialog.clickButton(ReportPrintDlg::kDesigner);
    EXPECT_TRUE(ui.scriptUsed());
    return shown;
}

TEST(DesignerFont, TheFontDialogKeepsTheBoxsFontAndTakesWhatIsChanged) {
    SampleBudget b;
    const int summary = b.entryOfKind(RDK_SUMMARY);
    const int towers = b.entryOfKind(RDK_TOWERS);
    ASSERT_GE(summary, 0);
    ASSERT_GE(towers, 0);
    const FontStyle heiti{"黑体", 18, true, false, false, 0};
    ASSERT_EQ(storedTitleFont(b.doc, summary), heiti);  // a family this machine lacks

    fw::ScriptedUiService ui;
    fw::UiScope scope(ui);
    ReportPrintDlg dialog(b.doc);
    dialog.prepareModal();
    emit dialog.reportList()->itemDoubleClicked(dialog.reportList()->item(summary));

    // 确定 with nothing changed: the dialog showed 黑体 18 bold, and nothing changed.
    const std::string unchanged = designTitleFont(dialog, ui, [](QDialog& fonts) {
        auto* family = fonts.findChild<QLineEdit*>(QLatin1String(fw::kFontFamilyFieldName));
        auto* style = fonts.findChild<QLineEdit*>(QLatin1String(fw::kFontStyleFieldName));
        auto* size = fonts.findChild<QLineEdit*>(QLatin1String(fw::kFontSizeFieldName));
        ASSERT_TRUE(family && style && size);
        EXPECT_EQ(family->text().toStdString(), "黑体");
        EXPECT_EQ(style->text(), QStringLiteral("粗体"));
        EXPECT_EQ(size->text().toStdString(), "18");
        // 黑体 offers the bold face it prints with, chosen; of the effects only what a
        // report's font keeps.
        auto* styles = fonts.findChild<QListView*>(QLatin1String(fw::kFontStyleListName));
        ASSERT_NE(styles, nullptr);
        EXPECT_TRUE(styles->selectionModel()->hasSelection());
        EXPECT_EQ(styles->currentIndex().data().toString(), QStringLiteral("Bold"));
        QStringList effects;
        for (QCheckBox* box : fonts.findChildren<QCheckBox*>())
            if (box->isVisibleTo(&fonts)) effects << box->text().remove(QLatin1Char('&'));
        EXPECT_EQ(effects.join(QLatin1Char(',')).toStdString(), "Underline");
        QTest::mouseClick(okButton(fonts), Qt::LeftButton);
    });
    EXPECT_EQ(unchanged, "黑体 18 粗");
    emit dialog.reportList()->itemDoubleClicked(dialog.reportList()->item(towers));
    EXPECT_EQ(storedTitleFont(b.doc, summary), heiti);
    EXPECT_FALSE(b.doc.IsModified());

    // A size of Chinese documents (五号) typed and Enter in the size field: the family and
    // the bold stay.
    emit dialog.reportList()->itemDoubleClicked(dialog.reportList()->item(summary));
    bool ended = false;
    const std::string typed = designTitleFont(dialog, ui, [&](QDialog& fonts) {
        auto* size = fonts.findChild<QLineEdit*>(QLatin1String(fw::kFontSizeFieldName));
        ASSERT_NE(size, nullptr);
        QTest::mouseClick(size, Qt::LeftButton);
        QTest::keyClick(size, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(size, QStringLiteral("10.5"));
        QTest::keyClick(size, Qt::Key_Return);
        ended = !fonts.isVisible();
    });
    EXPECT_EQ(typed, "黑体 10.5 粗");
    EXPECT_TRUE(ended) << "Enter in the size field left the font dialog open";
    emit dialog.reportList()->itemDoubleClicked(dialog.reportList()->item(towers));
    EXPECT_EQ(storedTitleFont(b.doc, summary), (FontStyle{"黑体", 10.5, true, false, false, 0}));
    EXPECT_TRUE(b.doc.IsModified());
    dialog.clickButton(fw::IDCANCEL);
}

}  // namespace
}  // namespace report
