// The report printing dialog (301 "报表打印") and the dialogs it opens: the print object
// (304 "选择打印对象") with the fee rates of the fee summary (351), the settings of
// continuous printing (307 "连续打印") and the stand-alone preview (310 "打印预览"). Each is a
// thin window on a plain class (ReportPrintController, PrintTargetForm, BatchPrintForm, the
// print viewer's state).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fw/DialogBase.h"
#include "report/BatchPrintForm.h"
#include "report/PrintTargetForm.h"
#include "report/ReportPrintController.h"
#include "report/ReportPrinting.h"
#include "report/ReportWidgets.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QSpinBox;
class QStackedWidget;
class QTabBar;
class QTreeWidget;

namespace lumo {
class CFormatRichEdit;
class COptionTree;
class COptionTreeData;
class CVordDoc;
}  // namespace lumo

namespace report {

class ReportPrintDlg : public fw::WithCommands<ReportPrintDlg, fw::DialogBase>, public ReportPrintUi {
    Q_OBJECT
public:
    enum {
        kReportList = 1680, kJobList = 1681, kAddReport = 1686, kDeleteReport = 1689, kReloadReport = 1682,
        kAddJob = 1690, kDesigner = 1741, kPreview = 1062, kSaveFormat = 1695, kSaveFile = 1696,
        kCheckAll = 1731, kDeleteJob = 1732, kClearJobs = 1733, kJobUp = 1687, kJobDown = 1688,
        kBatchPrint = 1694, kTabs = 1710, kPrintColumns = 1712, kPageNumbers = 1713, kPageFormat = 1736, kStartPage = 1692,
        kTotalPages = 1737, kDisplayViewer = 1678, kPrintViewer = 1706, kNotes = 1132
    };

    ReportPrintDlg(lumo::CVordDoc& doc, QWidget* parent = nullptr);
    ~ReportPrintDlg() override;

    ReportPrintController& controller() { return *controller_; }
    ReportObject& report() { return report_; }
    PrintViewerWidget* printViewer() const { return printViewer_; }
    DisplayViewerWidget* displayViewer() const { return displayViewer_; }
    lumo::CFormatRichEdit* notesEditor() const { return notes_; }
    QListWidget* reportList() const { return reports_; }
    QListWidget* jobList() const { return jobs_; }
    QTabBar* tabs() const { return tabs_; }
    // Where printing goes instead of the printer (tests name a PDF file).
    QtPrinterHost& printerHost() { return host_; }

    bool onInitDialog() override;
    // The dialog has no OK: Enter does nothing; Esc and the close box end it.
    void onOk() override {}
    void onCancel() override;

    // ---- commands ----
    void onAddJob();
    void onDesigner();
    void onPreview();
    void onSaveFormat();
    void onSaveFile();
    void onCheckAll();
    void onDeleteJob();
    void onClearJobs();
    void onJobUp();
    void onJobDown();
    void onBatchPrint();
    void onPageNumbers();
    void onPrintColumns();

    static const fw::CommandTable& commands();

    // ---- what the controller asks ----
    bool choosePrintObject(int kind, lumo::PrintList& choice) override;
    bool batchSettings(BatchPrintSettings& settings) override;
    bool confirmMissingObject(const std::string& message) override;
    std::string templateFileName() override;
    void showMessage(const std::string& text) override;
    bool notesModified() const override;
    std::string notesRtf() const override;
    void setNotes(const std::string& rtf) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillLists();
    void showState();

    lumo::CVordDoc& doc_;
    ReportObject report_;
    QtPrinterHost host_;
    std::vector<std::string> formats_;
    QListWidget* reports_;
    QListWidget* jobs_;
    QTabBar* tabs_;
    QComboBox* format_;
    QSpinBox* startPage_;
    QSpinBox* totalPages_;
    QStackedWidget* stack_;
    PrintViewerWidget* printViewer_;
    DisplayViewerWidget* displayViewer_;
    lumo::CFormatRichEdit* notes_;
    std::unique_ptr<ReportPrintController> controller_;
    bool filling_ = false;
    bool closed_ = false;
};

// Dialog 304: the object a report prints.
class PrintTargetDlg : public fw::WithCommands<PrintTargetDlg, fw::DialogBase> {
    Q_OBJECT
public:
    enum { kTree = 1716, kTableTree = 1632, kAppendMaterials = 1713, kAppendFees = 1714 };
    PrintTargetDlg(const lumo::CVordDoc& doc, int kind, QWidget* parent = nullptr);
    ~PrintTargetDlg() override;

    PrintTargetForm& form() { return form_; }
    QTreeWidget* tree() const { return tree_; }
    // The material tables with their columns (the columns kind).
    lumo::COptionTree* tableTree() const { return tables_; }
    lumo::COptionTreeData& tableOptions() { return *options_; }
    // The choice after OK.
    const lumo::PrintList& result() const { return result_; }

    void onOk() override;

private:
    PrintTargetForm form_;
    QTreeWidget* tree_;
    std::unique_ptr<lumo::COptionTreeData> options_;
    lumo::COptionTree* tables_;
    QCheckBox* appendMaterials_;
    QCheckBox* appendFees_;
    lumo::PrintList result_;
};

// Dialog 305: which columns are printed, one checked line per column.
class PrintColDlg : public fw::WithCommands<PrintColDlg, fw::DialogBase> {
    Q_OBJECT
public:
    enum { kList = 1676 };
    PrintColDlg(std::vector<ReportPrintController::PrintColumn> columns, QWidget* parent = nullptr);
    QListWidget* list() const { return list_; }
    const std::vector<ReportPrintController::PrintColumn>& columns() const { return columns_; }

private:
    std::vector<ReportPrintController::PrintColumn> columns_;
    QListWidget* list_;
};

// Dialog 351: the two fee schedules whose rates the fee summary shows.
class QfRateDlg : public fw::WithCommands<QfRateDlg, fw::DialogBase> {
    Q_OBJECT
public:
    enum { kTransport = 1770, kInstall = 1771 };
    QfRateDlg(const std::vector<PrintTargetForm::FeeRateLine>& lines, QWidget* parent = nullptr);
    int transportScheme() const;
    int installScheme() const;
    QComboBox* transport() const { return transport_; }
    QComboBox* install() const { return install_; }

private:
    QComboBox* transport_;
    QComboBox* install_;
};

// Dialog 307: the settings of one continuous printing run.
class BatchPrintDlg : public fw::WithCommands<BatchPrintDlg, fw::DialogBase> {
    Q_OBJECT
public:
    enum {
        kPrinter = 1480, kChangePrinter = 1489, kPaper = 1483, kPaperSetup = 1490, kTop = 1486, kBottom = 1487,
        kLeft = 1336, kRight = 1488, kPortrait = 1481, kLandscape = 1482, kLandscapePicture = 1485,
        kPortraitPicture = 1484, kPages = 1691, kFormat = 1738,
        kCountTotal = 1724, kFixedTotal = 1725, kTotal = 1694, kStartPage = 1692, kCopies = 1693
    };
    BatchPrintDlg(lumo::CVordDoc& doc, ReportObject& report, std::vector<std::string> formats,
                  const std::vector<std::string>& formatNames, QWidget* parent = nullptr);

    BatchPrintForm& form() { return form_; }
    const BatchPrintSettings& settings() const { return settings_; }

    bool onInitDialog() override;
    void onOk() override;
    void onChangePrinter();

    static const fw::CommandTable& commands();

    // The caption under the page settings, which each report keeps from its template.
    static constexpr const char* kPageNote = "连续打印时，每张报表按其模板中的纸张、页边距和方向打印；请在报表设计器中修改。";

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show(const BatchPrintForm& form);
    void tipPrinter();
    // The controls into the form.
    void take();

    BatchPrintForm form_;
    BatchPrintSettings settings_;
};

// Dialog 310 "打印预览", the printing dialog's 独立预览窗口: the report object of the printing
// dialog in a print viewer of its own that fills the window, with the same bar working the
// same way (print, page set-up, the exports, the pages). Not the preview of a report layout
// of 报表明细设置 (ReportPreviewDialog.h).
class ReportPreviewDlg : public fw::WithCommands<ReportPreviewDlg, fw::DialogBase> {
    Q_OBJECT
public:
    enum { kPrintViewer = 1706 };
    // The report object must outlive the dialog.
    explicit ReportPreviewDlg(ReportObject& report, QWidget* parent = nullptr);
    PrintViewerWidget* printViewer() const { return viewer_; }

    bool onInitDialog() override;

private:
    PrintViewerWidget* viewer_;
};

// Runs the report printing dialog on a budget.
void runReportPrintDialog(lumo::CVordDoc& doc, QWidget* parent = nullptr);

}  // namespace report
