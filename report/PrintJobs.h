// The print-job list of a budget and continuous printing, without a window: the text of a
// job's line, the list commands, the check that every job's print object still exists, and
// the page numbering of a continuous run over the checked jobs. The report printing dialog
// shows the list and hands the run a target that loads, generates and prints each job.
#pragma once

#include <string>
#include <vector>

#include "model/ReportListRecords.h"

namespace lumo {
class CVordDoc;
template <class T> class ObjArray;
}  // namespace lumo

namespace report {

// The line of a job in the list: "报表名-[对象名],附(装材表)" and the like.
std::string printJobLineText(const lumo::PrintList& job);

// Whether the object a job prints is still in the document: its extended unit project (by
// id when `dxlx` is set, else an item of any level), or its material table. Kinds that print
// no object always pass.
bool printObjectExists(const lumo::CVordDoc& doc, const lumo::PrintList& job);

// The message shown when a checked job's object is gone.
std::string missingObjectMessage(const lumo::PrintList& job);
inline constexpr const char* kMissingObjectTitle = "打印数据生成错误";

// The document's print jobs and the job loaded in the dialog (-1 when none). Every command
// that changes a job marks the document modified.
class PrintJobList {
public:
    explicit PrintJobList(lumo::CVordDoc& doc);

    int count() const;
    const lumo::PrintList* job(int index) const;
    std::string lineText(int index) const;

    // Appends a checked job holding `choice` (every field of it); returns its index.
    int add(const lumo::PrintList& choice);
    // The check mark; stored when it changes.
    void setChecked(int index, bool checked);
    void checkAll();
    // Deletes a job; nothing for an index outside the list. The loaded job keeps being
    // denoted by currentJob(), -1 when it was the one deleted.
    bool remove(int index);
    void clear();
    // Exchanges a job with the one above (below); returns the moved job's new index, or -1
    // when it cannot move. The loaded job keeps being denoted by currentJob().
    int moveUp(int index);
    int moveDown(int index);
    // Stores a new print object into a job (after the print-object dialog).
    void setObject(int index, const lumo::PrintList& choice);
    // Stores the template text of the loaded layout into a job.
    void setTemplate(int index, const std::string& text);

    int currentJob() const { return m_nCurJob; }
    void setCurrentJob(int index) { m_nCurJob = index; }

    // The first checked job whose print object is gone; -1 when every one is there.
    int firstMissingObject() const;

private:
    lumo::PrintList* mutableJob(int index) const;
    int exchange(int index, int other);
    void modified();

    lumo::CVordDoc& m_doc;
    int m_nCurJob = -1;
};

// What the settings of a continuous run ask for.
struct BatchPrintSettings {
    int startPage = 1;      // the number of the run's first page
    int totalPages = 0;     // the fixed total, when the total is not counted
    bool countTotal = true; // count the total pages over the checked jobs
    int copies = 1;
    int pageSelection = 0;  // 0 all pages, 1 odd pages, 2 even pages of the run
    std::string pageFormat; // the text given to the box 页码; empty: the box keeps its own
};

// The numbers one job prints with.
struct JobNumbering {
    int job = 0;            // index in the job list
    int copy = 1;           // from 1
    int pageBase = 0;       // pages before the job's first one (the parameter 页号)
    int totalPages = 0;     // the parameter 总页号
    int printerPages = 1;   // the printer's page selection: 1 all, 2 odd, 3 even of the job
    std::string pageFormat;
};

// What a job's report came to once generated.
struct GeneratedJob {
    int pages = 0;
    bool hasPageBox = false;  // the template has the box 页码
    bool failed = false;      // the print failed or was cancelled: the run ends there
};

// Loads, generates and prints jobs for a continuous run.
class BatchPrintTarget {
public:
    virtual ~BatchPrintTarget() = default;
    // Loads the job and generates it, to count its pages.
    virtual GeneratedJob count(const lumo::PrintList& job) = 0;
    // Loads the job with the numbers set, prints it and tells what it came to.
    virtual GeneratedJob print(const lumo::PrintList& job, const JobNumbering& numbering) = 0;
};

// The printer's page selection for a job whose pages follow `pageBase` pages of the run, so
// that the odd (even) pages printed are the odd (even) pages of the run.
int printerPageSelection(int runSelection, int pageBase);

// Prints the checked jobs, every copy numbered from the start page again; a job advances the
// numbering, and counts in a counted total, unless it is the notes without a box 页码.
// A job whose print failed ends the run; the jobs printed before stay printed. Returns the
// index of the last job printed, -1 when none was.
int runContinuousPrint(const lumo::ObjArray<lumo::PrintList>& jobs, const BatchPrintSettings& settings,
                       BatchPrintTarget& target);

}  // namespace report
