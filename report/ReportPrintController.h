// The report printing dialog without a window: the budget's report list and print jobs, the
// entry loaded into the report object with the print choice its data feed reads, the two
// tabs (preview, and browse with the layout) with the viewer each shows, the notes, saving
// layouts, page numbers and continuous printing. The dialog's widgets call the commands and
// show the state; what must be asked goes through ReportPrintUi.
//
// Nothing the estimator does is lost: the layout of the entry shown is stored into it when
// another entry is loaded, when continuous printing starts and when the dialog closes, and
// every change to the budget's entries, jobs, templates and notes marks it modified. A
// layout that was only looked at is not written back, so a template that could not be read
// (and was shown with the default of its kind) stays as it was in the budget.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "report/PrintJobs.h"
#include "report/ReportEventSink.h"
#include "report/ReportViewer.h"

namespace lumo {
class CVordDoc;
}

namespace report {

class ReportPrintUi {
public:
    virtual ~ReportPrintUi() = default;
    // The print-object dialog for a report of `kind`: true on OK, with the object in
    // `choice` (dxid, dxlx, dxmc, fzcb, fqfb, Aid).
    virtual bool choosePrintObject(int kind, lumo::PrintList& choice) = 0;
    // The continuous-printing settings: false on Cancel.
    virtual bool batchSettings(BatchPrintSettings& settings) = 0;
    // The message that a job's print object is gone: true on OK.
    virtual bool confirmMissingObject(const std::string& message) = 0;
    // Where to save the template; empty when cancelled.
    virtual std::string templateFileName() = 0;
    virtual void showMessage(const std::string& text) = 0;
    // The notes editor: its RTF text and modified flag; setNotes clears the flag.
    virtual bool notesModified() const = 0;
    virtual std::string notesRtf() const = 0;
    virtual void setNotes(const std::string& rtf) = 0;
};

class ReportPrintController {
public:
    static constexpr const char* kRunNotFinished = "连续打印没有完成，打印的内容可能不全。请检查打印机或磁盘空间后重新打印。";
    enum class Tab { Preview = 0, Layout = 1 };
    enum class Shown { PrintViewer, DisplayViewer, NotesEditor };

    // `doc` may be null: the lists stay empty. `pageFormats` are the values of [页码].
    ReportPrintController(lumo::CVordDoc* doc, ReportObject& report, PrintViewerState& printViewer,
                          DisplayViewerState& displayViewer, ReportPrintUi& ui, std::vector<std::string> pageFormats);
    ~ReportPrintController();
    ReportPrintController(const ReportPrintController&) = delete;
    ReportPrintController& operator=(const ReportPrintController&) = delete;

    // Sets up the report object and the viewers and puts the notes into the editor.
    void initialize();

    std::vector<std::string> reportNames() const;
    std::vector<std::string> jobLines() const;
    const PrintJobList* jobs() const { return m_jobs.get(); }

    // ---- the report list ----
    // A double-click: asks for the print object when the kind prints one (Cancel leaves
    // everything as it was), then loads the entry.
    void openReport(int index);

    // ---- the job list ----
    void selectJob(int index);        // loads the job with its stored choice
    void openJob(int index);          // asks for its object anew, stores it and loads it
    void setJobChecked(int index, bool checked);
    void checkAllJobs();
    void deleteJob(int index);
    void clearJobs();
    void moveJobUp(int index);
    void moveJobDown(int index);
    // The job line to select after a command; -1 none.
    int selectedJob() const { return m_selectedJob; }

    // ---- the loaded entry ----
    void addToPrintList();
    void saveReportFormat();   // appends the layout as a new report entry
    void saveReportFile();     // writes the template to a file the estimator names
    // Sets the page-number parameters and the box 页码 (format index into the page formats,
    // -1 none), then shows the report again. A total of 0 is the report's own last page
    // number (start page - 1 + its pages).
    void setPageNumbers(int startPage, int totalPages, int format);
    void clickTab(Tab tab);
    // The printed columns: the leaf titles of the loaded report's table, groups walked depth
    // first, with their visible flags; empty when nothing is loaded or the report has no
    // table. Pending width edits are committed first.
    struct PrintColumn {
        std::string title;
        bool visible = true;
    };
    std::vector<PrintColumn> printColumns();
    // Writes the flags back, leaf by leaf in the same order, and shows the report again.
    void setPrintColumns(const std::vector<PrintColumn>& columns);
    void continuousPrint();
    // The designer edits the report object: both viewers stop while it runs and show the
    // edited report after it (the report the preview showed, with its data, also when its
    // job was deleted meanwhile).
    void beforeDesigner();
    void afterDesigner();
    // Closing: the notes and the layout of the entry shown are kept.
    void close();

    // ---- state ----
    const ReportPrintChoice& choice() const { return m_choice; }
    const std::string& reportName() const { return m_strReportName; }
    int currentReport() const { return m_nCurReport; }
    int currentJob() const { return m_jobs ? m_jobs->currentJob() : -1; }
    bool loaded() const { return m_pSink != nullptr; }
    bool nothingShown() const { return m_bNothingShown; }
    Tab tab() const { return m_tab; }
    Shown shown() const { return m_shown; }
    int startPage() const { return m_nStartPage; }
    int totalPages() const { return m_nTotalPages; }

private:
    friend class EngineBatchTarget;
    void loadEntry(const lumo::PrintList& entry, const lumo::PrintList* asked);
    void saveCurrentLayout();
    void storeLayout();
    // Both viewers show the loaded report: a click on a tab generates it again in each;
    // otherwise they start afresh, the pages before the table.
    void runViewers(bool fromClick);
    void showTab(bool fromClick);
    void connectSink();
    void releaseSink();
    bool commitNotes();
    void takeChoice(const lumo::PrintList& entry, const lumo::PrintList& object);
    lumo::PrintList* loadedEntry() const;
    void modified();
    void tell(const std::string& message);

    lumo::CVordDoc* m_pDoc;
    ReportObject& m_report;
    PrintViewerState& m_printViewer;
    DisplayViewerState& m_displayViewer;
    ReportPrintUi& m_ui;
    std::vector<std::string> m_pageFormats;
    std::unique_ptr<PrintJobList> m_jobs;

    std::set<std::string>* m_runTold = nullptr;  // during a continuous run: the messages told
    std::unique_ptr<ReportEventSink> m_pSink;
    int m_sinkCookie = 0;
    std::string m_loadedText;  // the template as loaded, to tell an edited layout

    ReportPrintChoice m_choice;
    std::string m_strReportName;
    int m_nCurReport = -1;
    bool m_bFromReportList = false;
    bool m_bNothingShown = true;
    bool m_shownBeforeDesigner = false;
    int m_selectedJob = -1;
    Tab m_tab = Tab::Preview;
    Shown m_shown = Shown::PrintViewer;
    int m_nStartPage = 1;
    int m_nTotalPages = 0;
};

}  // namespace report
