/*
 * Runs the report printing dialog without widgets: it loads a report entry or print job into one
 * shared report object, connects a data sink to it, and drives a print viewer and a display viewer
 * over that object. Loading follows a fixed path: store the old layout, move the current indices,
 * load the template, take the print choice, connect a new sink, show the tab. The sink doubles as
 * the mark that something is loaded, so releasing it also stops later layout saves. Continuous
 * printing sends each job through the same report object by way of a batch target.
 */
#include "report/ReportPrintController.h"

#include <algorithm>
#include <set>
#include <utility>

#include "model/VordDoc.h"
#include "report/ReportDataKind.h"

namespace report {

namespace {

// Decides whether a kind needs a print object: openReport and openJob ask for one on this answer,
// and takeChoice copies the object's fields on it.
bool printsObject(int kind) { return printObjectOf(kind) != PrintObjectKind::None; }

}  // namespace

// Loads each job of a continuous run into the dialog's report object, with a sink of its own.
class EngineBatchTarget : public BatchPrintTarget {
public:
    explicit EngineBatchTarget(ReportPrintController& c) : c_(c) {}

    // Generates the job with the template's own page numbering and reports its pages; nothing goes
    // to the printer. continuousPrint also uses this to leave the last job on show after the run.
    GeneratedJob count(const lumo::PrintList& job) override {
        load(job);
        show();
        return generated();
    }

    // The numbering goes in between load and show: load would overwrite it with a fresh template,
    // and show generates the pages that must carry it.
    GeneratedJob print(const lumo::PrintList& job, const JobNumbering& numbering) override {
        load(job);
        ReportObject& report = c_.m_report;
        // A template without one of these parameters is still printed; the number is just not set.
        if (Parameter* total = report.parameterByName("总页号")) total->setInteger(numbering.totalPages);
        if (Parameter* base = report.parameterByName("页号")) base->setInteger(numbering.pageBase);
        // Without a page-number format to give (report.dat offers none) a report keeps the
        // page number of its own template rather than printing none.
        if (Box* box = report.boxByName("页码"); box && !numbering.pageFormat.empty()) box->text = numbering.pageFormat;
        show();
        report.printerSettings().pageSelection = numbering.printerPages;
        // The page count is taken from the pages just generated, and the outcome of the print is
        // then written over the default of not failed.
        GeneratedJob result = generated();
        result.failed = !report.print(false);
        return result;
    }

private:
    // The old sink is disconnected and both viewers are stopped before the template changes under
    // them. The job serves as both entry and object, since it carries its own stored print choice.
    void load(const lumo::PrintList& job) {
        c_.releaseSink();
        c_.m_printViewer.stop();
        c_.m_displayViewer.stop();
        std::string message;
        c_.m_report.loadTemplateOrDefault(job.mbwb, job.bbxh, message);
        if (!message.empty()) c_.tell(message);
        c_.takeChoice(job, job);
    }
    // Expects load to have run: connectSink builds the sink from the choice that load took. The
    // print viewer is refreshed last, so the page count read next belongs to this job.
    void show() {
        c_.connectSink();
        c_.m_displayViewer.attach(&c_.m_report);
        c_.m_displayViewer.start();
        c_.m_printViewer.start();
        c_.m_printViewer.refresh();
    }
    GeneratedJob generated() const {
        return {c_.m_printViewer.pageCount(), c_.m_report.boxByName("页码") != nullptr, false};
    }

    ReportPrintController& c_;
};

ReportPrintController::ReportPrintController(lumo::CVordDoc* doc, ReportObject& report, PrintViewerState& printViewer,
                                             DisplayViewerState& displayViewer, ReportPrintUi& ui,
                                             std::vector<std::string> pageFormats)
    : m_pDoc(doc), m_report(report), m_printViewer(printViewer), m_displayViewer(displayViewer), m_ui(ui),
      m_pageFormats(std::move(pageFormats)) {
    // Without a document there is no job list, which is why the job commands test m_jobs first.
    // The other way round, a non-null document guarantees a job list.
    if (doc) m_jobs = std::make_unique<PrintJobList>(*doc);
}

// The report object is only referenced here and outlives the controller, so the sink must be
// disconnected from it and not merely deleted.
ReportPrintController::~ReportPrintController() { releaseSink(); }

void ReportPrintController::initialize() {
    m_printViewer.attach(&m_report);
    fillReportToolbar(m_printViewer);
    PageSettings& page = m_report.pageSettings();
    page.orientation = 2;
    page.bottomMargin = 1.5;
    page.leftMargin = page.rightMargin = page.topMargin = 2.0;
    m_printViewer.refresh();
    // Loading the notes through setNotes clears the editor's modified flag, so commitNotes does
    // nothing until the estimator really edits them.
    if (m_pDoc) m_ui.setNotes(m_pDoc->m_strNotes);
    m_shown = Shown::PrintViewer;
}

// A continuous run loads every job once to count its pages and once per copy: what a job's
// template lacks is told once for the run, not at every load.
void ReportPrintController::tell(const std::string& message) {
    // During a run m_runTold points to a set of the messages already shown; insert reports false
    // for a repeat, which is dropped. Outside a run the pointer is null and every message is
    // shown.
    if (m_runTold && !m_runTold->insert(message).second) return;
    m_ui.showMessage(message);
}

void ReportPrintController::modified() {
    if (m_pDoc) m_pDoc->SetModifiedFlag();
}

std::vector<std::string> ReportPrintController::reportNames() const {
    std::vector<std::string> names;
    if (m_pDoc)
        m_pDoc->m_aReports.forEach([&](const lumo::PrintList& entry) { names.push_back(entry.bbmc); });
    return names;
}

// The lines come in job order, so a line's index is the job index that the other commands expect.
std::vector<std::string> ReportPrintController::jobLines() const {
    std::vector<std::string> lines;
    if (m_jobs)
        for (int i = 0; i < m_jobs->count(); ++i) lines.push_back(m_jobs->lineText(i));
    return lines;
}

// ---- loading ----

void ReportPrintController::takeChoice(const lumo::PrintList& entry, const lumo::PrintList& object) {
    // Starting from an empty choice keeps the object of the previous report from leaking into a
    // kind that prints none. Kind and name come from the entry, the rest from the object, which
    // may be a different record when the estimator was just asked.
    m_choice = ReportPrintChoice();
    m_choice.kind = entry.bbxh;
    m_strReportName = entry.bbmc;
    if (!printsObject(entry.bbxh)) return;
    m_choice.objectId = object.dxid;
    // Any nonzero dxlx counts as a sub-project; addToPrintList writes it back as 1, so a 2 read
    // here would be stored as 1.
    m_choice.subProject = object.dxlx != 0;
    m_choice.option1 = object.fzcb;
    m_choice.option2 = object.fqfb;
    m_choice.objectName = object.dxmc;
    m_choice.columnIds = object.Aid;
}

// Callers save the previous layout first, because this replaces both the template and the text
// that storeLayout compares against. A non-null asked is an object just chosen in the dialog; null
// means the entry's own stored choice.
void ReportPrintController::loadEntry(const lumo::PrintList& entry, const lumo::PrintList* asked) {
    std::string message;
    m_report.loadTemplateOrDefault(entry.mbwb, entry.bbxh, message);
    if (!message.empty()) m_ui.showMessage(message);
    // The text is read back from the report rather than copied from the entry: if a default
    // template was loaded instead, it compares equal to itself and is not written over the entry.
    m_loadedText = m_report.templateText();
    takeChoice(entry, asked ? *asked : entry);
    // Must follow takeChoice, which resets the whole choice, and precede connectSink, which hands
    // the choice to the new sink.
    m_choice.askObject = asked != nullptr;
    connectSink();
    m_displayViewer.attach(&m_report);
    showTab(false);
}

// Releasing first keeps at most one sink connected. The problem handler captures this, which holds
// because the controller owns the sink.
void ReportPrintController::connectSink() {
    releaseSink();
    m_pSink = std::make_unique<ReportEventSink>(m_report, m_pDoc, m_choice);
    m_pSink->setProblemHandler([this](const std::string& problem) { tell(problem); });
    m_sinkCookie = m_report.connectEvents(m_pSink.get());
}

// Does nothing when no sink is held, so it may be called repeatedly. The report was given a raw
// pointer, so it is disconnected before the sink is destroyed.
void ReportPrintController::releaseSink() {
    if (!m_pSink) return;
    m_report.disconnectEvents(m_sinkCookie);
    m_pSink.reset();
    m_sinkCookie = 0;
}

// Which list is consulted depends on m_bFromReportList, together with m_nCurReport or the current
// job. Those must still describe the old entry while its layout is being stored.
lumo::PrintList* ReportPrintController::loadedEntry() const {
    if (!m_pDoc) return nullptr;
    return m_bFromReportList ? m_pDoc->m_aReports.at(m_nCurReport) : m_pDoc->m_aPrintJobs.at(currentJob());
}

// Pending width edits are committed first so that the template text includes them. An unchanged
// text returns early and leaves the budget unmodified; after a write the new text becomes the
// reference, so a second call writes nothing.
void ReportPrintController::storeLayout() {
    m_displayViewer.commitLayoutEdits();
    const std::string text = m_report.templateText();
    lumo::PrintList* entry = loadedEntry();
    if (!entry || text == m_loadedText) return;
    entry->mbwb = text;
    m_loadedText = text;
    modified();
}

// For the notes report the edit lives in the notes editor, not in the template, so the notes are
// committed instead. Without a sink nothing is stored, which is how deleteJob and clearJobs
// discard a layout.
void ReportPrintController::saveCurrentLayout() {
    if (m_pSink) {
        if (m_choice.kind == RDK_NOTES) commitNotes();
        else storeLayout();
    }
    releaseSink();
    m_printViewer.stop();
    m_displayViewer.stop();
}

// Returns true only when the budget's notes really changed, which showTab takes as the signal to
// feed the report again. Putting the text back with setNotes clears the modified flag even when
// the text turns out equal.
bool ReportPrintController::commitNotes() {
    if (!m_pDoc || !m_ui.notesModified()) return false;
    const std::string rtf = m_ui.notesRtf();
    m_ui.setNotes(rtf);
    if (rtf == m_pDoc->m_strNotes) return false;
    m_pDoc->m_strNotes = rtf;
    modified();
    return true;
}

void ReportPrintController::runViewers(bool fromClick) {
    if (fromClick) {
        m_printViewer.refresh();
        m_displayViewer.refresh();
        return;
    }
    m_printViewer.stop();
    m_displayViewer.stop();
    m_printViewer.start();
    m_printViewer.refresh();
    m_displayViewer.start();
}

// Besides running the viewers this decides which widget the dialog shows, through m_shown.
// fromClick is true for a tab click on a report already shown, false after a load or the designer.
void ReportPrintController::showTab(bool fromClick) {
    if (m_tab == Tab::Layout) {
        runViewers(fromClick);
        m_shown = m_choice.kind == RDK_NOTES ? Shown::NotesEditor : Shown::DisplayViewer;
        return;
    }
    if (m_choice.kind == RDK_NOTES) {
        // The notes print from the budget: an edit is taken over and the report fed again.
        if (commitNotes()) {
            // The sink is rebuilt so that the data feed starts over with the notes just committed;
            // the viewers stop before that and start again below.
            releaseSink();
            m_printViewer.stop();
            m_displayViewer.stop();
            connectSink();
            m_displayViewer.attach(&m_report);
        }
        m_printViewer.start();
        m_printViewer.refresh();
        m_displayViewer.start();
    } else {
        // Coming from the layout tab, widths just dragged must be in the report before the preview
        // is generated. After a fresh load there is nothing pending.
        if (fromClick) m_displayViewer.commitLayoutEdits();
        runViewers(fromClick);
        // The preview's pages are generated last, after the table's start.
        if (!fromClick) m_printViewer.refresh();
    }
    m_shown = Shown::PrintViewer;
    // The layout branch returns before this point, yet the first load always gets here: clickTab
    // holds the tab on Preview until something has been shown.
    if (m_bNothingShown) {
        m_printViewer.firstReportShown();
        m_bNothingShown = false;
    }
}

// With nothing shown the click is refused by setting the tab back to Preview; the dialog then
// resets its tab bar from tab().
void ReportPrintController::clickTab(Tab tab) {
    if (m_bNothingShown) {
        m_tab = Tab::Preview;
        return;
    }
    m_tab = tab;
    showTab(true);
}

// ---- the report list ----

void ReportPrintController::openReport(int index) {
    const lumo::PrintList* entry = m_pDoc ? m_pDoc->m_aReports.at(index) : nullptr;
    if (!entry) return;
    lumo::PrintList object;
    // The object is asked for before anything is touched, so Cancel can simply return.
    if (printsObject(entry->bbxh) && !m_ui.choosePrintObject(entry->bbxh, object)) return;
    saveCurrentLayout();
    // Changing the indices has to wait until saveCurrentLayout has found the old entry through
    // them. m_jobs needs no test here: a found entry means there is a document, and so a job list.
    m_jobs->setCurrentJob(-1);
    m_bFromReportList = true;
    m_nCurReport = index;
    loadEntry(*entry, printsObject(entry->bbxh) ? &object : nullptr);
}

// ---- the job list ----

void ReportPrintController::selectJob(int index) {
    const lumo::PrintList* job = m_jobs ? m_jobs->job(index) : nullptr;
    if (!job) return;
    // Stores the old layout before the indices move to the new job. Selecting the same job again
    // therefore loads it with the edits just stored.
    saveCurrentLayout();
    m_nCurReport = -1;
    m_bFromReportList = false;
    m_jobs->setCurrentJob(index);
    m_selectedJob = index;
    loadEntry(*job, nullptr);
}

void ReportPrintController::openJob(int index) {
    const lumo::PrintList* job = m_jobs ? m_jobs->job(index) : nullptr;
    if (!job) return;
    if (!printsObject(job->bbxh)) {
        selectJob(index);
        return;
    }
    lumo::PrintList object;
    if (!m_ui.choosePrintObject(job->bbxh, object)) return;
    saveCurrentLayout();
    m_nCurReport = -1;
    m_bFromReportList = false;
    // The new object is written into the job before it is loaded, and the job is fetched again
    // afterwards so that the load sees the stored values.
    m_jobs->setObject(index, object);
    m_jobs->setCurrentJob(index);
    m_selectedJob = index;
    loadEntry(*m_jobs->job(index), &object);
}

void ReportPrintController::setJobChecked(int index, bool checked) {
    if (m_jobs) m_jobs->setChecked(index, checked);
}

void ReportPrintController::checkAllJobs() {
    if (m_jobs) m_jobs->checkAll();
}

void ReportPrintController::deleteJob(int index) {
    if (!m_jobs || !m_jobs->job(index)) return;
    // The layout of a deleted job goes with it; any other entry shown stays loaded.
    if (!m_bFromReportList && index == m_jobs->currentJob()) releaseSink();
    m_jobs->remove(index);
    m_selectedJob = -1;
}

void ReportPrintController::clearJobs() {
    if (!m_jobs) return;
    if (!m_bFromReportList && m_jobs->currentJob() >= 0) releaseSink();
    m_jobs->clear();
    m_selectedJob = -1;
}

void ReportPrintController::moveJobUp(int index) {
    if (!m_jobs) return;
    // A negative result means the job did not move, and the selection stays where it was.
    if (int moved = m_jobs->moveUp(index); moved >= 0) m_selectedJob = moved;
}

void ReportPrintController::moveJobDown(int index) {
    if (!m_jobs) return;
    if (int moved = m_jobs->moveDown(index); moved >= 0) m_selectedJob = moved;
}

// ---- the loaded entry ----

void ReportPrintController::addToPrintList() {
    // Tests whether a report was ever shown, not whether a sink is held, so a report whose job was
    // deleted can be added again from the choice still kept.
    if (m_bNothingShown || !m_jobs) return;
    m_displayViewer.commitLayoutEdits();
    lumo::PrintList job;
    // The reverse of takeChoice: the choice is spread back over a job record, so that selecting
    // the job later rebuilds it. The template is the layout as it stands, edits included.
    job.bbxh = m_choice.kind;
    job.bbmc = m_strReportName;
    job.dxid = m_choice.objectId;
    job.dxlx = m_choice.subProject ? 1 : 0;
    job.fzcb = m_choice.option1;
    job.fqfb = m_choice.option2;
    job.dxmc = m_choice.objectName;
    job.Aid = m_choice.columnIds;
    job.mbwb = m_report.templateText();
    m_jobs->add(job);
}

// Only kind, name and template are saved, without the print object, because opening an entry from
// the report list asks for one anew.
void ReportPrintController::saveReportFormat() {
    if (!m_pDoc || !m_pSink) return;
    m_displayViewer.commitLayoutEdits();
    auto entry = std::make_unique<lumo::PrintList>();
    entry->bbxh = m_choice.kind;
    entry->bbmc = m_strReportName;
    entry->mbwb = m_report.templateText();
    m_pDoc->m_aReports.add(std::move(entry));
    modified();
}

void ReportPrintController::saveReportFile() {
    if (!m_pSink) return;
    const std::string path = m_ui.templateFileName();
    if (path.empty()) return;
    // The file holds what is shown, widths just changed included.
    m_displayViewer.commitLayoutEdits();
    std::string error;
    if (!m_report.saveTemplateFile(path, &error)) m_ui.showMessage(error);
}

void ReportPrintController::setPageNumbers(int startPage, int totalPages, int format) {
    // Out-of-range values are pulled in: a start page of 0 becomes 1, a total of 250 becomes 100.
    // A total of 0 passes through and means counting. With a negative format the two numbers are
    // remembered but the report is left as it is.
    m_nStartPage = std::clamp(startPage, 1, 100);
    m_nTotalPages = std::clamp(totalPages, 0, 100);
    if (format < 0) return;
    if (m_pSink) {
        if (Parameter* total = m_report.parameterByName("总页号")) total->setInteger(m_nTotalPages);
        // The base is the number before the first page: a start page of 5 gives 4.
        if (Parameter* base = m_report.parameterByName("页号")) base->setInteger(m_nStartPage - 1);
        if (Box* box = m_report.boxByName("页码"))
            box->text = format < static_cast<int>(m_pageFormats.size()) ? m_pageFormats[static_cast<std::size_t>(format)]
                                                                        : std::string();
    }
    m_displayViewer.stop();
    m_printViewer.stop();
    m_displayViewer.start();
    m_printViewer.start();
    // A total of 0 counts the report's own pages: "共Y页" then names the last page number,
    // never "共0页".
    if (Parameter* total = m_pSink && m_nTotalPages == 0 ? m_report.parameterByName("总页号") : nullptr) {
        // Can only be worked out after the pages were generated above: starting at 3 with 4 pages
        // gives 3 - 1 + 4 = 6. The viewers are then refreshed to print that total.
        total->setInteger(m_nStartPage - 1 + m_printViewer.pageCount());
        m_displayViewer.refresh();
        m_printViewer.refresh();
    }
}

void ReportPrintController::continuousPrint() {
    if (!m_jobs) return;
    if (m_jobs->count() == 0) {
        m_jobs->setCurrentJob(-1);
        return;
    }
    const int remembered = m_selectedJob;
    // A job whose object is gone stops the command before any printing. Its line is selected, and
    // even after a new object is chosen the method returns, so the estimator starts the run again.
    if (const int missing = m_jobs->firstMissingObject(); missing >= 0) {
        m_selectedJob = missing;
        const lumo::PrintList& job = *m_jobs->job(missing);
        lumo::PrintList object;
        if (m_ui.confirmMissingObject(missingObjectMessage(job)) && m_ui.choosePrintObject(job.bbxh, object))
            m_jobs->setObject(missing, object);
        return;
    }
    BatchPrintSettings settings;
    if (!m_ui.batchSettings(settings)) {
        m_selectedJob = remembered;
        m_jobs->setCurrentJob(-1);
        return;
    }
    // Must happen before the first load of the run: the jobs print from the budget, so an edited
    // layout or edited notes would otherwise be missing from the paper.
    if (m_pSink) {
        if (m_choice.kind == RDK_NOTES) commitNotes();
        else storeLayout();
        releaseSink();
    }
    m_displayViewer.stop();
    m_printViewer.stop();

    EngineBatchTarget target(*this);
    std::set<std::string> told;
    // Points at a local set, so it has to be cleared on every way out of the run, the exception
    // path included.
    m_runTold = &told;
    // The whole run goes to the printer chosen: one file when printing to a file, pages in
    // order; on a printer a job for each paper in turn.
    m_report.beginPrintRun();
    int last = -1;
    try {
        last = runContinuousPrint(m_pDoc->m_aPrintJobs, settings, target);
        // The last job printed stays shown, numbered as it is when printed alone: loaded
        // again without the run's page numbers (what its template lacks was told already).
        if (const lumo::PrintList* shown = last >= 0 ? m_pDoc->m_aPrintJobs.at(last) : nullptr) target.count(*shown);
    } catch (...) {
        // An exception still closes the print run and drops the pointer to the local set before it
        // is passed on.
        m_runTold = nullptr;
        m_report.endPrintRun();
        throw;
    }
    m_runTold = nullptr;
    if (!m_report.endPrintRun()) m_ui.showMessage(kRunNotFinished);
    // Each printed job put the run's page selection into the shared printer settings; it is set
    // back so that the run's choice does not stay in force.
    m_report.printerSettings().pageSelection = 1;
    if (last >= 0) {
        // The last job printed stays shown.
        m_selectedJob = last;
        m_displayViewer.start();
        m_printViewer.start();
        m_printViewer.refresh();
    }
    m_jobs->setCurrentJob(-1);
    m_nCurReport = -1;
}

namespace {

// Calls f on every leaf title, groups walked depth first, without recursion.
template <class F>
void forEachLeafTitle(ColumnTitles& titles, F&& f) {
    // Each stack entry holds a list and the position last visited in it. Items are numbered from
    // 1, hence the increment before the fetch. For A, a group of B and C, then D, the order is A,
    // B, C, D; the group itself is not passed to f.
    std::vector<std::pair<ColumnTitles*, int>> stack{{&titles, 0}};
    while (!stack.empty()) {
        auto& [list, next] = stack.back();
        if (next >= list->count()) {
            stack.pop_back();
            continue;
        }
        ColumnTitle* title = list->item(++next);
        if (!title) continue;
        // Pushing may move the stack's storage and invalidate the references list and next, so
        // neither is used after this point.
        if (title->isGroup) stack.push_back({&title->subTitles, 0});
        else f(*title);
    }
}

}  // namespace

std::vector<ReportPrintController::PrintColumn> ReportPrintController::printColumns() {
    std::vector<PrintColumn> columns;
    if (!m_pSink) return columns;
    m_displayViewer.commitLayoutEdits();
    DetailGrid* grid = m_report.detailGrid();
    if (!grid) return columns;
    forEachLeafTitle(grid->titles(), [&](ColumnTitle& title) { columns.push_back({title.text, title.visible}); });
    return columns;
}

void ReportPrintController::setPrintColumns(const std::vector<PrintColumn>& columns) {
    DetailGrid* grid = m_pSink ? m_report.detailGrid() : nullptr;
    if (!grid) return;
    // Flags are matched by position, so the walk must be the same as in printColumns. Leaves
    // beyond the end of the list keep their flag, and surplus flags are ignored.
    std::size_t k = 0;
    forEachLeafTitle(grid->titles(), [&](ColumnTitle& title) {
        if (k < columns.size()) title.visible = columns[k].visible;
        ++k;
    });
    m_report.touch();
    m_displayViewer.refresh();
    m_displayViewer.start();
    m_printViewer.refresh();
    m_printViewer.start();
}

void ReportPrintController::beforeDesigner() {
    // Read before the viewers stop; afterDesigner needs to know whether the preview was running.
    m_shownBeforeDesigner = m_printViewer.running();
    m_displayViewer.stop();
    m_printViewer.stop();
}

// With an entry still loaded the designer's edits are not stored here: the template text now
// differs from m_loadedText, so the next storeLayout writes them into the entry.
void ReportPrintController::afterDesigner() {
    // A report the preview showed is shown again with the designer's edits, fed from the
    // print choice it was shown with, also when its job was deleted meanwhile (清空, 删除):
    // no entry is loaded then, so nothing is written back, but 另存报表格式 keeps the edits.
    if (!m_pSink && m_shownBeforeDesigner && !m_bNothingShown) {
        connectSink();
        m_displayViewer.attach(&m_report);
    }
    if (m_pSink) showTab(false);
    else m_printViewer.refresh();
}

void ReportPrintController::close() {
    // Called separately because saveCurrentLayout commits the notes only when the notes report is
    // the one loaded, while the editor may hold an edit under any report.
    commitNotes();
    saveCurrentLayout();
}

}  // namespace report
