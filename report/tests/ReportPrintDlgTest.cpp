// The report printing dialog and its dialogs on the sample budget, offscreen: choosing,
// laying out, saving and batch-printing reports through the controls.
#include <gtest/gtest.h>

#include <optional>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTextCursor>
#include <QTabBar>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>

#include "fw/CommandIds.h"
#include "fw/ScriptedUiService.h"
#include "model/Numbers.h"
#include "model/ProgramFolder.h"
#include "model/Text.h"
#include "model/VordDoc.h"
#include "model/tests/TempFolder.h"
#include "report/PageSetupDlg.h"
#include "report/ReportCommandIds.h"
#include "report/ReportDataKind.h"
#include "report/ReportDesignerDialog.h"
#include "report/ReportOutput.h"
#include "report/ReportPrintDlg.h"
#include "report/ReportTemplate.h"
#include "report/tests/CommandOutput.h"
#include "report/tests/FeedFixture.h"
#include "report/tests/RecordingCanvas.h"
#include "report/tests/SampleBudget.h"
#include "controls/FormatRichEdit.h"
#include "controls/OptionTree.h"

namespace report {
namespace {

using testing::SampleBudget;

// The pages of a PDF file as Qt writes it.
int pdfPageCount(const std::string& path) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) return -1;
    const QByteArray bytes = file.readAll();
    return static_cast<int>(bytes.count("/Type /Page\n"));
}

// Picks the first object of the print-object dialog.
int chooseFirst(fw::DialogBase& dialog) {
    auto& target = dynamic_cast<PrintTargetDlg&>(dialog);
    target.tree()->setCurrentItem(target.tree()->topLevelItem(0));
    dialog.clickButton(fw::IDOK);
    return dialog.endResult();
}

// The sample budget, a folder for what is written, the questions answered by a script, and
// the printing dialog on the budget as it is when the test opens it (a test may change the
// budget first).
class ReportPrintDlgTest : public ::testing::Test {
protected:
    // The dialog, ready as it opens.
    ReportPrintDlg& openDialog() {
        dialog_.emplace(b.doc);
        dialog_->prepareModal();
        return *dialog_;
    }
    // The open dialog shown, and active as the window manager makes it; false when it is not.
    bool showActive() {
        dialog_->show();
        return QTest::qWaitForWindowActive(&*dialog_);
    }
    // The open dialog loads the report list's entry `row`, as a double-click does.
    void loadReport(int row) { emit dialog_->reportList()->itemDoubleClicked(dialog_->reportList()->item(row)); }
    // The dialog is gone, and with it whatever it keeps until then.
    void closeDialog() { dialog_.reset(); }

    SampleBudget b;
    lumo::testing::TempFolder folder;  // for what the dialog writes
    fw::ScriptedUiService ui;
    fw::UiScope scope{ui};

private:
    std::optional<ReportPrintDlg> dialog_;
};

TEST_F(ReportPrintDlgTest, ChooseLayOutSaveAndBatchPrintOnTheSampleBudget) {
    const int summary = b.entryOfKind(RDK_ITEM_TOTALS);
    const int towers = b.entryOfKind(RDK_TOWERS);
    ASSERT_GE(summary, 0);
    ASSERT_GE(towers, 0);

    // The print object: OK without a choice is refused, then the first project.
    ui.answerDialog([](fw::DialogBase& dialog) {
        dialog.clickButton(fw::IDOK);
        EXPECT_FALSE(dialog.hasEnded());
        return chooseFirst(dialog);
    });

    ReportPrintDlg& dialog = openDialog();
    dialog.printerHost().outputFile = QString::fromStdString(folder.file("batch.pdf"));
    // The window keeps at least its first size.
    EXPECT_GT(dialog.minimumWidth(), 519);
    EXPECT_GT(dialog.minimumHeight(), 355);
    dialog.resize(200, 150);
    EXPECT_GE(dialog.width(), dialog.minimumWidth());
    ASSERT_EQ(dialog.reportList()->count(), b.doc.m_aReports.count());
    EXPECT_EQ(dialog.jobList()->count(), 0);

    loadReport(summary);
    EXPECT_EQ(dialog.controller().currentReport(), summary);
    const int summaryPages = dialog.printViewer()->pageCount();
    EXPECT_GT(summaryPages, 0);
    const QImage summaryPage = dialog.printViewer()->pageView()->pageImage();
    dialog.clickButton(ReportPrintDlg::kAddJob);
    loadReport(towers);
    // The preview shows the report just loaded, not the picture of the one before.
    EXPECT_NE(dialog.printViewer()->pageView()->pageImage(), summaryPage);
    const int towerPages = dialog.printViewer()->pageCount();
    dialog.clickButton(ReportPrintDlg::kAddJob);
    ASSERT_EQ(dialog.jobList()->count(), 2);
    EXPECT_TRUE(dialog.jobList()->item(0)->text().contains(QStringLiteral("-[")));
    EXPECT_EQ(dialog.jobList()->item(1)->checkState(), Qt::Checked);

    dialog.tabs()->setCurrentIndex(1);
    EXPECT_EQ(dialog.controller().shown(), ReportPrintController::Shown::DisplayViewer);

    // 设置打印列, cancelled after unchecking a column: every column still prints.
    const std::size_t printed = dialog.report().generatedColumns().size();
    ui.answerDialog([](fw::DialogBase& columns) {
        auto* list = columns.controlAs<QListWidget>(PrintColDlg::kList);
        EXPECT_GT(list->count(), 1);
        list->item(0)->setCheckState(Qt::Unchecked);
        return fw::IDCANCEL;
    });
    dialog.clickButton(ReportPrintDlg::kPrintColumns);
    EXPECT_EQ(dialog.report().generatedColumns().size(), printed);

    // The batch settings: odd pages from page 3.
    ui.answerDialog([](fw::DialogBase& dialog) {
        dialog.controlAs<QSpinBox>(BatchPrintDlg::kStartPage)->setValue(3);
        dialog.controlAs<QComboBox>(BatchPrintDlg::kPages)->setCurrentIndex(1);
        dialog.clickButton(fw::IDOK);
        return dialog.endResult();
    });
    dialog.clickButton(ReportPrintDlg::kBatchPrint);
    EXPECT_TRUE(ui.scriptUsed());
    // Both jobs went into the one file, the odd pages of the run's numbering (from 3).
    auto oddPages = [](int pages, int base) {
        int odd = 0;
        for (int page = 1; page <= pages; ++page) odd += (base + page) % 2;
        return odd;
    };
    EXPECT_EQ(pdfPageCount(folder.file("batch.pdf")), oddPages(summaryPages, 2) + oddPages(towerPages, 2 + summaryPages));
    EXPECT_EQ(b.doc.m_nBatchStartPage, 3);
    EXPECT_TRUE(b.doc.IsModified());
    EXPECT_EQ(dialog.controller().currentJob(), -1);

    // A file that cannot be written: said once, and the run stops.
    dialog.printerHost().outputFile = QString::fromStdString(folder.file("没有的目录/batch.pdf"));
    ui.answerDialog([](fw::DialogBase& settings) {
        settings.clickButton(fw::IDOK);
        return settings.endResult();
    });
    const qsizetype said = ui.messages().size();
    dialog.clickButton(ReportPrintDlg::kBatchPrint);
    EXPECT_EQ(ui.messages().mid(said), QStringList{QStringLiteral("无法开始打印。请检查打印机是否可用，或换一台打印机。")});
    dialog.clickButton(fw::IDCANCEL);
}

// The dialog opens with the keyboard in the report list and its first report (编制说明)
// selected, so Return loads it, as a double-click does. Return on the report chosen with the
// keys loads it (with its print object asked first); Down alone loads nothing, nor does
// Return on a row whose selection was taken away (Ctrl+Space).
TEST_F(ReportPrintDlgTest, ReturnOnTheSelectedReportLoadsIt) {
    const int towers = b.entryOfKind(RDK_TOWERS);
    const int items = b.entryOfKind(RDK_ITEM_TOTALS);
    ASSERT_EQ(b.entryOfKind(RDK_NOTES), 0);
    ASSERT_GT(towers, 0);
    ASSERT_GE(items, 0);
    ReportPrintDlg& dialog = openDialog();
    ASSERT_TRUE(showActive());
    QListWidget* list = dialog.reportList();
    ASSERT_EQ(QApplication::focusWidget(), list);
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_TRUE(list->item(0)->isSelected());
    EXPECT_FALSE(dialog.controller().loaded());
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(dialog.controller().loaded());
    EXPECT_EQ(dialog.controller().currentReport(), 0);
    EXPECT_EQ(QApplication::focusWidget(), list);

    for (int row = 0; row < towers; ++row) QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(list->currentRow(), towers);
    EXPECT_EQ(dialog.controller().currentReport(), 0);
    QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier);
    ASSERT_FALSE(list->currentItem()->isSelected());
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(dialog.controller().currentReport(), 0);
    QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(list->currentItem()->isSelected());
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(dialog.controller().currentReport(), towers);
    EXPECT_GT(dialog.printViewer()->pageCount(), 0);
    // A report that prints an object asks for it first; the keypad's Enter does the same.
    ui.answerDialog(chooseFirst);
    list->setCurrentRow(items);
    QTest::keyClick(list, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(ui.scriptUsed());
    EXPECT_EQ(dialog.controller().currentReport(), items);
    EXPECT_FALSE(dialog.controller().choice().objectName.empty());
    dialog.clickButton(fw::IDCANCEL);
}

// A key pressed where the keyboard is, with the modifiers given.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// The first line of the sheet of a workbook as openpyxl reads it: the report's title.
std::string xlsxTitle(const std::string& path) {
    const std::string out = testing::commandOutput(
        "/usr/bin/python3 -c 'import sys, openpyxl; print(openpyxl.load_workbook(sys.argv[1]).active.cell(1, 1).value)' '" +
        path + "'");
    EXPECT_FALSE(out.empty()) << "the workbook was not read back (python3-openpyxl, which test.sh installs)";
    return out;
}

// The PDF file and the workbook exported from a viewer hold the report shown, read back: the
// PDF its `pages` pages and its title, the workbook's first line the title.
void expectExported(const ReportObject& report, const std::string& pdf, const std::string& xlsx, int pages) {
    const std::string title = report.title;
    ASSERT_FALSE(title.empty());
    const std::string text = testing::pdfText(pdf);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), pages);
    EXPECT_NE(text.find(title), std::string::npos) << text;
    EXPECT_EQ(xlsxTitle(xlsx), title + "\n");
}

// The preview's bar by keys alone, as the main window's commands are reached: Ctrl+P prints,
// Alt and the underlined letter sets up the page and exports from anywhere in the window, the
// page keys turn the pages in the page that Tab reaches (in the report list they move in the
// list), Ctrl++ and Ctrl+- zoom. What is exported is the report shown, read back.
TEST_F(ReportPrintDlgTest, ThePreviewBarIsReachedByKeys) {
    const int materials = b.entryOfKind(RDK_ITEM_MATERIALS);  // of the first project: 3 pages
    ASSERT_GE(materials, 0);
    ReportPrintDlg& dialog = openDialog();
    ASSERT_TRUE(showActive());
    QListWidget* list = dialog.reportList();
    ASSERT_EQ(QApplication::focusWidget(), list);
    list->setCurrentRow(materials);
    ui.answerDialog(chooseFirst);
    press(Qt::Key_Return);
    ASSERT_EQ(dialog.controller().currentReport(), materials);
    PrintViewerWidget* viewer = dialog.printViewer();
    const int pages = viewer->pageCount();
    ASSERT_GT(pages, 2);

    press(Qt::Key_PageDown);
    EXPECT_NE(list->currentRow(), materials) << "PageDown in the list moves in the list";
    EXPECT_EQ(viewer->navigator().page(), 1);
    for (int i = 0; i < 40 && QApplication::focusWidget() != viewer->pageArea(); ++i) press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), viewer->pageArea()) << "Tab does not reach the page";
    // The page shows that it has the keyboard in a frame of the text's colour.
    const auto frameColour = [viewer] {
        const QImage page = viewer->pageArea()->grab().toImage();
        return page.pixelColor(0, page.height() / 2);
    };
    const QColor textColour = QApplication::palette().color(QPalette::WindowText);
    EXPECT_EQ(frameColour(), textColour);
    press(Qt::Key_PageDown);
    EXPECT_EQ(viewer->navigator().page(), 2);
    press(Qt::Key_End);
    EXPECT_EQ(viewer->navigator().page(), pages);
    press(Qt::Key_PageUp);
    EXPECT_EQ(viewer->navigator().page(), pages - 1);
    press(Qt::Key_Home);
    EXPECT_EQ(viewer->navigator().page(), 1);
    const int zoom = viewer->navigator().zoom();
    press(Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_GT(viewer->navigator().zoom(), zoom);
    press(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(viewer->navigator().zoom(), zoom);

    ui.answerPrinter(false);
    press(Qt::Key_P, Qt::ControlModifier);
    ASSERT_FALSE(ui.shown.empty());
    EXPECT_EQ(ui.shown.back().kind, fw::ScriptedUiService::Kind::Printer) << "Ctrl+P does not print";
    bool pageSetUp = false;
    ui.answerDialog([&](fw::DialogBase& d) {
        pageSetUp = dynamic_cast<PageSetupDlg*>(&d) != nullptr;
        return fw::IDCANCEL;
    });
    press(Qt::Key_U, Qt::AltModifier);
    EXPECT_TRUE(pageSetUp) << "Alt+U does not set up the page";

    list->setFocus();
    const std::string pdf = folder.file("装材.pdf");
    const std::string xlsx = folder.file("装材.xlsx");
    ui.answerFile(QString::fromStdString(pdf)).answerFile(QString::fromStdString(xlsx));
    press(Qt::Key_D, Qt::AltModifier);
    press(Qt::Key_E, Qt::AltModifier);
    EXPECT_TRUE(ui.scriptUsed()) << ui.messages().join('\n').toStdString();
    expectExported(dialog.report(), pdf, xlsx, pages);
    EXPECT_EQ(QApplication::focusWidget(), list);
    EXPECT_NE(frameColour(), textColour);
    dialog.clickButton(fw::IDCANCEL);
}

TEST_F(ReportPrintDlgTest, CancelledQuestionsChangeNothing) {
    const int items = b.entryOfKind(RDK_ITEM_TOTALS);
    const std::string before = b.doc.m_aReports.at(items)->mbwb;
    ui.answerDialog([](fw::DialogBase&) { return fw::IDCANCEL; });
    ReportPrintDlg& dialog = openDialog();
    loadReport(items);
    EXPECT_FALSE(dialog.controller().loaded());
    dialog.clickButton(ReportPrintDlg::kBatchPrint);  // no jobs: nothing asked
    dialog.clickButton(fw::IDCANCEL);
    closeDialog();
    EXPECT_TRUE(ui.scriptUsed());
    EXPECT_FALSE(b.doc.IsModified());
    EXPECT_EQ(b.doc.m_aReports.at(items)->mbwb, before);

    // The batch settings cancelled: the budget keeps its numbering.
    BatchPrintSettings settings;
    ReportObject report;
    report.pageSettings().topMargin = 1.55;
    ui.answerDialog([](fw::DialogBase& dialog) {
        // The page of the report now loaded, greyed: each report prints on its own template's.
        EXPECT_EQ(dialog.controlAs<QLineEdit>(BatchPrintDlg::kTop)->text(), QStringLiteral("15.5"));
        EXPECT_TRUE(dialog.control(BatchPrintDlg::kPortraitPicture)->isVisibleTo(&dialog));
        EXPECT_FALSE(dialog.control(BatchPrintDlg::kLandscapePicture)->isVisibleTo(&dialog));
        for (int id : {BatchPrintDlg::kPaperSetup, BatchPrintDlg::kTop, BatchPrintDlg::kBottom, BatchPrintDlg::kLeft,
                       BatchPrintDlg::kRight, BatchPrintDlg::kPortrait, BatchPrintDlg::kLandscape})
            EXPECT_FALSE(dialog.control(id)->isEnabled()) << id;
        bool captioned = false;
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            captioned = captioned || label->text() == QString::fromUtf8(BatchPrintDlg::kPageNote);
        EXPECT_TRUE(captioned);
        EXPECT_TRUE(dialog.control(BatchPrintDlg::kChangePrinter)->isEnabled());
        dialog.controlAs<QSpinBox>(BatchPrintDlg::kStartPage)->setValue(9);
        dialog.clickButton(fw::IDCANCEL);
        return dialog.endResult();
    });
    BatchPrintDlg batch(b.doc, report, {"第{页号}页"}, {"样式一"});
    EXPECT_NE(batch.doModal(), fw::IDOK);
    EXPECT_EQ(b.doc.m_nBatchStartPage, 1);
    EXPECT_DOUBLE_EQ(report.pageSettings().topMargin, 1.55);
    EXPECT_FALSE(b.doc.IsModified());
}

// 连续打印's 当前打印机 shows a name the field must cut whole as its tip, where a person
// rests the mouse on it; a name the field shows whole, or the same name once the window is
// wide enough, has no tip.
TEST_F(ReportPrintDlgTest, APrinterNameTheFieldCutsShowsWholeAsItsTip) {
    const QString cut = QStringLiteral("打印到文件 /home/estimator/文档/工程预算/2024年/35kV示例线路工程/连续打印的全部报表.pdf");
    // The tip a resting mouse brings up over the field, or empty.
    auto tipOver = [](QLineEdit& field) {
        QHelpEvent rest(QEvent::ToolTip, field.rect().center(), field.mapToGlobal(field.rect().center()));
        QApplication::sendEvent(&field, &rest);
        const QString tip = QToolTip::isVisible() ? QToolTip::text() : QString();
        QToolTip::hideText();
        return tip;
    };
    for (const QString& name : {cut, QStringLiteral("LUMO-PDF")}) {
        SCOPED_TRACE(name.toStdString());
        ReportObject report;
        report.pageSettings().printerName = name.toStdString();
        BatchPrintDlg batch(b.doc, report, {}, {});
        batch.prepareModal();
        batch.setVisible(true);
        auto& field = *batch.controlAs<QLineEdit>(BatchPrintDlg::kPrinter);
        EXPECT_EQ(field.text(), name);
        EXPECT_EQ(tipOver(field), name == cut ? cut : QString());
        if (name == cut) {
            // The field takes a share of the room the window gains.
            batch.resize(batch.width() + 4 * field.fontMetrics().horizontalAdvance(cut), batch.height());
            QApplication::processEvents();
            EXPECT_EQ(tipOver(field), QString());
        }
        batch.close();
    }
}

TEST_F(ReportPrintDlgTest, TheNotesAreEditedInTheBrowseTab) {
    const int notes = b.entryOfKind(RDK_NOTES);
    ASSERT_GE(notes, 0);
    ReportPrintDlg& dialog = openDialog();
    loadReport(notes);
    dialog.tabs()->setCurrentIndex(1);
    EXPECT_EQ(dialog.controller().shown(), ReportPrintController::Shown::NotesEditor);
    QTextCursor typing = dialog.notesEditor()->textCursor();
    typing.insertText(QStringLiteral("新的编制说明"));  // as typed
    dialog.tabs()->setCurrentIndex(0);
    EXPECT_TRUE(b.doc.IsModified());
    lumo::CFormatRichEdit reread;
    reread.streamInFromString(lumo::utf8ToGbk(b.doc.m_strNotes));
    EXPECT_TRUE(reread.toPlainText().contains(QStringLiteral("新的编制说明")));
    dialog.clickButton(fw::IDCANCEL);
}

}  // namespace
}  // namespace report

namespace report {
namespace {

TEST_F(ReportPrintDlgTest, TheFeeSummaryAsksForTheTwoFeeSchedules) {
    int transport = 0, install = 0;
    ui.answerDialog([&](fw::DialogBase& dialog) {
        auto& rates = dynamic_cast<QfRateDlg&>(dialog);
        EXPECT_GT(rates.transport()->count(), 0);
        EXPECT_EQ(rates.transportScheme(), 0);  // nothing chosen yet
        rates.transport()->setCurrentIndex(0);
        rates.install()->setCurrentIndex(rates.install()->count() - 1);
        transport = rates.transport()->currentData().toInt();
        install = rates.install()->currentData().toInt();
        return fw::IDOK;
    });
    PrintTargetDlg dialog(b.doc, RDK_FEE_SUMMARY);
    dialog.prepareModal();
    EXPECT_FALSE(dialog.controlAs<QWidget>(PrintTargetDlg::kAppendFees)->isVisibleTo(&dialog));
    dialog.tree()->setCurrentItem(dialog.tree()->topLevelItem(0));
    dialog.clickButton(fw::IDOK);
    ASSERT_EQ(dialog.endResult(), fw::IDOK);
    EXPECT_EQ(dialog.result().fzcb, transport);
    EXPECT_EQ(dialog.result().fqfb, install);
    EXPECT_EQ(dialog.result().dxlx, 1);
    EXPECT_EQ(dialog.result().dxmc.find("×"), std::string::npos);
}

TEST_F(ReportPrintDlgTest, TheColumnsKindChoosesATableAndItsColumnsOnTheOptionTree) {
    ASSERT_GT(b.doc.m_aZcb.count(), 0);
    const lumo::Zcb& table = *b.doc.m_aZcb.at(0);
    ASSERT_GT(table.Adj.count(), 0);
    PrintTargetDlg dialog(b.doc, RDK_MATERIAL_QUANTITIES);
    dialog.prepareModal();
    EXPECT_FALSE(dialog.tree()->isVisibleTo(&dialog));
    lumo::COptionTree& tree = *dialog.tableTree();
    ASSERT_TRUE(tree.isVisibleTo(&dialog));
    ASSERT_EQ(tree.topLevelItemCount(), b.doc.m_aZcb.count());
    EXPECT_EQ(tree.treeItem(0)->text(0).toStdString(), table.mc);
    // No table is chosen yet: its columns are dimmed and ignore clicks; OK is refused.
    tree.clickIcon(1);
    EXPECT_EQ(dialog.tableOptions().GetValue(std::to_string(table.id) + ":0"), std::nullopt);
    dialog.clickButton(fw::IDOK);
    EXPECT_FALSE(dialog.hasEnded());
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("请选择一个装材表。")});
    tree.clickIcon(0);
    tree.clickIcon(1);
    dialog.clickButton(fw::IDOK);
    ASSERT_EQ(dialog.endResult(), fw::IDOK);
    EXPECT_EQ(dialog.result().dxid, table.id);
    EXPECT_EQ(dialog.result().dxmc, table.mc);
    EXPECT_EQ(dialog.result().Aid, std::vector<int>{0});
}

// The same by the keyboard alone, as the dialog opens: Space on a table sets its radio, Space
// on a column ticks and clears its check (on a column of a table not chosen it does
// nothing), Return is OK.
TEST_F(ReportPrintDlgTest, TheColumnsKindIsAnsweredByKeys) {
    ASSERT_GT(b.doc.m_aZcb.count(), 1);
    const lumo::Zcb& table = *b.doc.m_aZcb.at(0);
    ASSERT_GT(table.Adj.count(), 1);
    PrintTargetDlg dialog(b.doc, RDK_MATERIAL_QUANTITIES);
    dialog.prepareModal();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    lumo::COptionTree* tree = dialog.tableTree();
    ASSERT_EQ(QApplication::focusWidget(), tree);
    const auto value = [&](const std::string& key) { return dialog.tableOptions().GetValue(key); };
    const std::string tableKey = PrintTargetForm::kTableKey;
    const std::string firstColumn = std::to_string(table.id) + ":0";
    const auto key = [&](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };

    key(Qt::Key_Home);
    key(Qt::Key_Down);  // the first table's first column, not yet to be ticked
    key(Qt::Key_Space);
    EXPECT_EQ(value(firstColumn), std::nullopt);
    key(Qt::Key_Up);
    key(Qt::Key_Space);
    EXPECT_EQ(value(tableKey), table.id);
    key(Qt::Key_Down);
    key(Qt::Key_Space);
    EXPECT_EQ(value(firstColumn), lumo::OPTION_CHECK);
    key(Qt::Key_Down);
    key(Qt::Key_Space);
    key(Qt::Key_Space);  // the second column ticked and cleared again
    key(Qt::Key_Return);
    ASSERT_EQ(dialog.endResult(), fw::IDOK);
    EXPECT_EQ(dialog.result().dxid, table.id);
    EXPECT_EQ(dialog.result().Aid, std::vector<int>{0});
}

// 导出Excel of 编制说明, a text without a table, says so at once: no file name is asked for.
TEST_F(ReportPrintDlgTest, TheNotesSayTheyCannotBeExportedBeforeAFileIsAskedFor) {
    ReportPrintDlg& dialog = openDialog();
    loadReport(b.entryOfKind(RDK_NOTES));
    ASSERT_TRUE(dialog.controller().loaded());
    dialog.printViewer()->runItem(5);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].kind, fw::ScriptedUiService::Kind::Message);
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("这张报表是文字说明，没有表格，无法导出到电子表格。请用“导出PDF”。")});
    dialog.clickButton(fw::IDCANCEL);
}

TEST_F(ReportPrintDlgTest, ThePreviewDrawsOnWhileThePrintGeneratesTheReportAgain) {
    ReportPrintDlg& dialog = openDialog();
    loadReport(b.entryOfKind(RDK_TOWERS));
    ASSERT_FALSE(dialog.printViewer()->pageView()->pageImage().isNull());
    // A print (or the other viewer) lays the report out anew while the preview still shows
    // the pages it laid out; the preview is painted in between, as the print loop lets it.
    dialog.report().generate();
    dialog.printViewer()->runItem(11);
    EXPECT_FALSE(dialog.printViewer()->pageView()->pageImage().isNull());
    dialog.clickButton(fw::IDCANCEL);
}

TEST_F(ReportPrintDlgTest, TheDesignerAndThePreviewWorkOnTheLoadedReport) {
    ReportPrintDlg& dialog = openDialog();
    loadReport(b.entryOfKind(RDK_TOWERS));
    const std::string before = dialog.report().templateText();
    bool stoppedWhileDesigning = false;
    ui.answerDialog([&](fw::DialogBase& d) {
        stoppedWhileDesigning = !dialog.printViewer()->running() && !dialog.displayViewer()->running();
        auto& designer = dynamic_cast<ReportDesignerDialog&>(d);
        EXPECT_LE(designer.minimumSizeHint().width(), 1280) << "the designer fits a screen 1280 wide";
        // 取消 asks first when something changed: Cancel keeps the designer open, OK closes it
        // and leaves the report as it was.
        designer.clickButton(ID_DESIGNER_ADD_PARAMETER);
        designer.clickButton(IDC_DESIGNER_DISCARD);
        EXPECT_FALSE(designer.hasEnded());
        designer.clickButton(IDC_DESIGNER_DISCARD);
        EXPECT_TRUE(designer.hasEnded());
        return designer.endResult();
    });
    ui.answer(fw::IDCANCEL).answer(fw::IDOK);
    dialog.clickButton(ReportPrintDlg::kDesigner);
    EXPECT_TRUE(stoppedWhileDesigning);
    EXPECT_EQ(dialog.report().templateText(), before);
    EXPECT_TRUE(dialog.printViewer()->running());
    ui.answerDialog([](fw::DialogBase& preview) {
        EXPECT_NE(dynamic_cast<ReportPreviewDlg*>(&preview), nullptr);
        EXPECT_TRUE(preview.windowState() & Qt::WindowMaximized) << "独立预览窗口 opens maximised";
        return fw::IDCANCEL;
    });
    dialog.clickButton(ReportPrintDlg::kPreview);
    EXPECT_TRUE(ui.scriptUsed());
    dialog.clickButton(fw::IDCANCEL);
}

// 独立预览窗口 has the printing dialog's bar, working the same way by the same keys: it
// prints, sets up the page and exports the report shown (read back), turns its pages; Esc
// closes it. It shows the report as laid out, without generating it again.
TEST_F(ReportPrintDlgTest, TheStandAlonePreviewHasTheBarOfTheDialog) {
    const int materials = b.entryOfKind(RDK_ITEM_MATERIALS);  // of the first project: 3 pages
    ASSERT_GE(materials, 0);
    ReportPrintDlg& dialog = openDialog();
    ui.answerDialog(chooseFirst);
    loadReport(materials);
    const int pages = dialog.printViewer()->pageCount();
    ASSERT_GT(pages, 2);
    const int generations = dialog.printViewer()->generations();
    const std::string pdf = folder.file("预览.pdf");
    const std::string xlsx = folder.file("预览.xlsx");
    const std::string printed = folder.file("打印.pdf");
    bool shown = false;
    ui.answerDialog([&](fw::DialogBase& d) {
        auto* preview = dynamic_cast<ReportPreviewDlg*>(&d);
        if (!preview) {
            ADD_FAILURE() << "not the stand-alone preview";
            return fw::IDCANCEL;
        }
        PrintViewerWidget* viewer = preview->printViewer();
        EXPECT_EQ(viewer->toolbar(), dialog.printViewer()->toolbar());
        EXPECT_EQ(viewer->pageCount(), pages);
        EXPECT_EQ(viewer->generations(), 0) << "the preview generated the report again";
        preview->show();
        if (!QTest::qWaitForWindowActive(preview)) {
            ADD_FAILURE() << "the preview is not active";
            return fw::IDCANCEL;
        }
        viewer->pageArea()->setFocus();
        ui.answerPrinterWith([&](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(printed));
            return true;
        });
        press(Qt::Key_P, Qt::ControlModifier);
        // The window's keyboard is back in the page; the window manager activates the preview
        // again when the job's progress window goes.
        EXPECT_EQ(preview->focusWidget(), viewer->pageArea()) << "the keyboard is not back in the page after printing";
        preview->activateWindow();
        if (!QTest::qWaitForWindowActive(preview)) {
            ADD_FAILURE() << "the preview is not active again";
            return fw::IDCANCEL;
        }
        press(Qt::Key_End);
        EXPECT_EQ(viewer->navigator().page(), pages);
        ui.answerDialog([&](fw::DialogBase& setup) {
            EXPECT_NE(dynamic_cast<PageSetupDlg*>(&setup), nullptr);
            return fw::IDCANCEL;
        });
        press(Qt::Key_U, Qt::AltModifier);
        ui.answerFile(QString::fromStdString(pdf)).answerFile(QString::fromStdString(xlsx));
        press(Qt::Key_D, Qt::AltModifier);
        press(Qt::Key_E, Qt::AltModifier);
        shown = true;
        press(Qt::Key_Escape);
        EXPECT_TRUE(preview->hasEnded()) << "Esc does not close the preview";
        return preview->endResult();
    });
    dialog.clickButton(ReportPrintDlg::kPreview);
    EXPECT_TRUE(ui.scriptUsed()) << ui.messages().join('\n').toStdString();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(ui.unanswered.empty());
    // The page set-up may have changed in the preview: the dialog shows the report anew.
    EXPECT_EQ(dialog.printViewer()->generations(), generations + 1);
    expectExported(dialog.report(), pdf, xlsx, pages);
    const std::string printedText = testing::pdfText(printed);
    EXPECT_EQ(std::count(printedText.begin(), printedText.end(), '\f'), pages);
    dialog.clickButton(fw::IDCANCEL);
}

// 清空 releases the job shown; the designer opened then shows its edits on that report in
// the preview afterwards, with the report's data as before, not a blank page.
TEST_F(ReportPrintDlgTest, AfterClearingTheJobsTheDesignerLeavesTheReportShown) {
    ReportPrintDlg& dialog = openDialog();
    loadReport(b.entryOfKind(RDK_TOWERS));
    QTest::mouseClick(dialog.controlAs<QPushButton>(ReportPrintDlg::kAddJob), Qt::LeftButton);
    ASSERT_EQ(dialog.jobList()->count(), 1);
    dialog.jobList()->setCurrentRow(0);
    ASSERT_EQ(dialog.controller().currentJob(), 0);
    const int rows = static_cast<int>(dialog.report().layout()->RowCount());
    ASSERT_GT(rows, 0);
    const QImage shown = dialog.printViewer()->pageView()->pageImage();
    QTest::mouseClick(dialog.controlAs<QPushButton>(ReportPrintDlg::kClearJobs), Qt::LeftButton);
    EXPECT_EQ(dialog.jobList()->count(), 0);
    ui.answerDialog([](fw::DialogBase& designer) {
        designer.clickButton(fw::IDCANCEL);  // nothing changed: it closes
        return designer.endResult();
    });
    QTest::mouseClick(dialog.controlAs<QPushButton>(ReportPrintDlg::kDesigner), Qt::LeftButton);
    EXPECT_TRUE(ui.scriptUsed());
    EXPECT_TRUE(dialog.printViewer()->running());
    EXPECT_GT(dialog.printViewer()->pageCount(), 0);
    ASSERT_NE(dialog.report().layout(), nullptr);
    EXPECT_EQ(static_cast<int>(dialog.report().layout()->RowCount()), rows);
    EXPECT_EQ(dialog.printViewer()->pageView()->pageImage(), shown);
    // No entry is loaded: closing writes nothing into the budget's reports.
    const std::string stored = b.doc.m_aReports.at(b.entryOfKind(RDK_TOWERS))->mbwb;
    dialog.clickButton(fw::IDCANCEL);
    EXPECT_EQ(b.doc.m_aReports.at(b.entryOfKind(RDK_TOWERS))->mbwb, stored);
}

// The texts page 1 of a laid-out report draws in the column whose title reads `title`,
// top to bottom, the title first.
std::vector<std::string> columnOnPage(Report& layout, const std::string& title) {
    testing::RecordingCanvas dc(2970, 2100);
    PrintInfo info;
    layout.BeginPrinting(dc, info);
    dc.ops.clear();
    layout.DrawPage(dc, info);
    struct Text {
        int left, right;
        std::string text;
    };
    std::vector<Text> texts;
    for (const std::string& op : dc.with("text (")) {
        int l = 0, t = 0, r = 0, b = 0;
        std::sscanf(op.c_str(), "text (%d,%d,%d,%d)", &l, &t, &r, &b);
        const std::size_t flags = op.find(" f");
        texts.push_back({l, r, op.substr(op.find(' ', flags + 1) + 1)});
    }
    std::vector<std::string> column;
    for (const Text& head : texts)
        if (head.text == title) {
            for (const Text& cell : texts)
                if (cell.left >= head.left && cell.right <= head.right) column.push_back(cell.text);
            break;
        }
    return column;
}

TEST_F(ReportPrintDlgTest, AFieldAndAColumnAddedInTheDesignerPrintTheFieldsValues) {
    const int towers = b.entryOfKind(RDK_TOWERS);
    ASSERT_GE(towers, 0);
    // The entry's template lacks the field 全线基数 and its column.
    ReportObject lacking;
    ASSERT_TRUE(lacking.loadTemplateText(defaultTemplateText(RDK_TOWERS)));
    DetailGrid& grid = *lacking.detailGrid();
    for (int i = 1; i <= grid.columnCount(); ++i)
        if (grid.column(i)->dataField == "全线基数") grid.removeColumn(i);
    for (int i = 1; i <= grid.recordset().fieldCount(); ++i)
        if (grid.recordset().field(i)->name() == "全线基数") grid.recordset().removeField(i);
    b.doc.m_aReports.at(towers)->mbwb = lacking.templateText();
    std::vector<std::string> counts{"全线基数"};
    // The field's mask "#" leaves a count of 0 empty.
    b.doc.m_gtList.Agt.forEach([&](const lumo::Gt& tower) {
        if (tower.js) counts.push_back(lumo::formatInt(tower.js));
    });
    ASSERT_GT(counts.size(), 2u);

    ReportPrintDlg& dialog = openDialog();
    loadReport(towers);
    ASSERT_FALSE(ui.messages().isEmpty());
    EXPECT_TRUE(ui.messages().back().contains(QStringLiteral("缺少字段：全线基数"))) << ui.messages().back().toStdString();

    ui.answerDialog([&](fw::DialogBase& d) {
        auto& designer = dynamic_cast<ReportDesignerDialog&>(d);
        EXPECT_TRUE(designer.selectNode(QStringLiteral("字段（11） 缺少：全线基数")));
        designer.clickButton(ID_DESIGNER_ADD_FIELD);
        EXPECT_TRUE(designer.selectNode(QStringLiteral("全线基数（整数）")));
        designer.clickButton(ID_DESIGNER_ADD_COLUMN);
        // Under the group of the foundation's columns, through the inspector.
        auto* group = qobject_cast<QComboBox*>(designer.editorFor("group"));
        EXPECT_NE(group, nullptr);
        if (!group) return fw::IDCANCEL;
        group->setCurrentText(QStringLiteral("基础（每基）"));
        emit group->activated(group->currentIndex());
        auto* title = qobject_cast<QLineEdit*>(designer.editorFor("title"));
        EXPECT_EQ(title ? title->text() : QString(), QStringLiteral("全线基数"));
        designer.clickButton(fw::IDCANCEL);  // the window closes, the edits go into the report
        EXPECT_TRUE(designer.hasEnded());
        return designer.endResult();
    });
    const int told = static_cast<int>(ui.messages().size());
    dialog.clickButton(ReportPrintDlg::kDesigner);
    EXPECT_TRUE(ui.scriptUsed());
    EXPECT_EQ(static_cast<int>(ui.messages().size()), told);  // nothing lacks any more
    ASSERT_NE(dialog.report().layout(), nullptr);
    EXPECT_EQ(columnOnPage(*dialog.report().layout(), "全线基数"), counts);
    EXPECT_EQ(dialog.report().generatedColumns().back(), "备注");

    // Loading another entry writes the edited template into the towers entry.
    loadReport(b.entryOfKind(RDK_EARTHWORK));
    ReportObject stored;
    ASSERT_TRUE(stored.loadTemplateText(b.doc.m_aReports.at(towers)->mbwb));
    EXPECT_EQ(stored.detailGrid()->columnByName("全线基数")->dataField, "全线基数");
    EXPECT_TRUE(b.doc.IsModified());
    dialog.clickButton(fw::IDCANCEL);
}

// The text of each page of a PDF file, as pdftotext reads it. A file that cannot be read
// back fails the test.
std::vector<std::string> pdfPageTexts(const std::string& path) {
    const std::string text = testing::pdfText(path);
    std::vector<std::string> pages;
    for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
        end = text.find('\f', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) pages.push_back(text.substr(start, end - start));
    }
    return pages;
}

// Every page of `pages` names itself and the last page: "第3页 共5页".
void expectNumbered(const std::vector<std::string>& pages, int first, int last, const char* how) {
    SCOPED_TRACE(how);
    EXPECT_EQ(static_cast<int>(pages.size()), last - first + 1);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const std::string number = "第" + std::to_string(first + static_cast<int>(i)) + "页 共" + std::to_string(last) + "页";
        const std::size_t lastNumber = pages[i].rfind("第");
        EXPECT_NE(pages[i].find(number), std::string::npos)
            << "page " << i + 1 << " lacks " << number << "; its last 第: "
            << (lastNumber == std::string::npos ? std::string("none") : pages[i].substr(lastNumber, 60));
    }
}

TEST_F(ReportPrintDlgTest, TheNotesAreNumberedOnEveryPageHoweverTheyArePrinted) {
    std::string notes = "{\\rtf1\\ansi\\ansicpg936 ";
    for (int i = 1; i <= 120; ++i) notes += "本工程为示例线路，编制说明的一段。\\par ";
    b.doc.m_strNotes = notes + "}";
    const int entry = b.entryOfKind(RDK_NOTES);
    ASSERT_GE(entry, 0);
    ReportPrintDlg& dialog = openDialog();
    loadReport(entry);
    const int pages = dialog.printViewer()->pageCount();
    ASSERT_GE(pages, 3);

    // The preview draws each page of the layout; its page footer names the page.
    {
        Report& layout = *dialog.report().layout();
        testing::RecordingCanvas canvas;
        PrintInfo info;
        layout.BeginPrinting(canvas, info);
        std::vector<std::string> drawn;
        for (int page = 1; page <= info.maxPage; ++page) {
            canvas.ops.clear();
            info.currentPage = page;
            layout.DrawPage(canvas, info);
            std::string texts;
            for (const std::string& op : canvas.with("text ")) texts += op + "\n";
            drawn.push_back(texts);
        }
        expectNumbered(drawn, 1, info.maxPage, "preview");
    }
    // 导出PDF.
    ui.answerFile(QString::fromStdString(folder.file("导出.pdf")));
    dialog.printViewer()->runItem(4);
    expectNumbered(pdfPageTexts(folder.file("导出.pdf")), 1, pages, "导出PDF");
    // A print (to a file here).
    dialog.printerHost().outputFile = QString::fromStdString(folder.file("打印.pdf"));
    ASSERT_TRUE(dialog.report().print(false));
    expectNumbered(pdfPageTexts(folder.file("打印.pdf")), 1, pages, "打印");
    // 设置页码 with its first format and the total left at 0 (自动): the numbers start at 3
    // and the total is the last of them.
    dialog.controlAs<QSpinBox>(ReportPrintDlg::kStartPage)->setValue(3);
    dialog.clickButton(ReportPrintDlg::kPageNumbers);
    ui.answerFile(QString::fromStdString(folder.file("设置页码.pdf")));
    dialog.printViewer()->runItem(4);
    expectNumbered(pdfPageTexts(folder.file("设置页码.pdf")), 3, pages + 2, "设置页码");
    // 连续打印 with the settings as they open.
    dialog.clickButton(ReportPrintDlg::kAddJob);
    dialog.printerHost().outputFile = QString::fromStdString(folder.file("连续打印.pdf"));
    ui.answerDialog([](fw::DialogBase& settings) {
        settings.clickButton(fw::IDOK);
        return settings.endResult();
    });
    dialog.clickButton(ReportPrintDlg::kBatchPrint);
    expectNumbered(pdfPageTexts(folder.file("连续打印.pdf")), 1, pages, "连续打印");

    // With the landscape 总预算表 after them in the run, each report prints on its own
    // template's page, whatever page the settings showed.
    loadReport(b.entryOfKind(RDK_SUMMARY));
    dialog.clickButton(ReportPrintDlg::kAddJob);
    dialog.printerHost().outputFile = QString::fromStdString(folder.file("两种方向.pdf"));
    ui.answerDialog([](fw::DialogBase& settings) {
        EXPECT_TRUE(settings.controlAs<QRadioButton>(BatchPrintDlg::kLandscape)->isChecked());
        settings.clickButton(fw::IDOK);
        return settings.endResult();
    });
    dialog.clickButton(ReportPrintDlg::kBatchPrint);
    // pdfinfo gives one line per page: "Page    1 size: 595 x 842 pts (A4)".
    const std::string info = testing::commandOutput("pdfinfo -l 99 '" + folder.file("两种方向.pdf") + "' | grep '^Page .* size'");
    std::string sizes;
    for (std::size_t start = 0, end; (end = info.find('\n', start)) != std::string::npos; start = end + 1)
        sizes += info.substr(start, end - start).find("595 x 842") != std::string::npos ? "纵" : "横";
    std::string expected;
    for (int page = 1; page <= pages; ++page) expected += "纵";
    expected += "横";  // the sample budget's 总预算表: one landscape page
    EXPECT_EQ(sizes, expected);
    EXPECT_TRUE(ui.scriptUsed());
    dialog.clickButton(fw::IDCANCEL);
}

}  // namespace
}  // namespace report
