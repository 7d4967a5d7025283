/*
 * Edits the print-job list held in the document and runs its checked jobs as one numbered print.
 * The list commands work on the document's own array, and each one that changes it ends in
 * modified(). The index of the loaded job is kept here, so commands that move or delete jobs must
 * adjust it too. The continuous run is separate from the list class: it takes the jobs in list
 * order, passes each with its numbers to the target, and builds the next job's numbers from the
 * page count that comes back.
 */
#include "report/PrintJobs.h"

#include <memory>
#include <utility>

#include "model/VordDoc.h"
#include "report/ReportDataKind.h"

namespace report {

std::string printJobLineText(const lumo::PrintList& job) {
    // For the fee summary both options hold scheme ids, so its line reads
    // ",附(装材表),(取费表)" when both schemes are chosen.
    std::string suffix;
    // Whichever option comes first carries the "附", so with only `fqfb` set the suffix is
    // ",附(取费表)".
    if (job.fzcb != 0) {
        suffix = ",附(装材表)";
        if (job.fqfb != 0) suffix += ",(取费表)";
    } else if (job.fqfb != 0) {
        suffix = ",附(取费表)";
    }
    if (!job.dxmc.empty()) return job.bbmc + "-[" + job.dxmc + "]" + suffix;
    return job.bbmc + suffix;
}

namespace {

// Item trees may be deep: walked with a stack of lists, not by recursion.
bool itemExists(const lumo::ObjArray<lumo::xm>& top, int id) {
    std::vector<const lumo::ObjArray<lumo::xm>*> lists{&top};
    while (!lists.empty()) {
        const auto* list = lists.back();
        lists.pop_back();
        for (int i = 0; i < list->count(); ++i) {
            const lumo::xm* item = list->at(i);
            if (!item) continue;
            if (item->id == id) return true;
            // Lists are taken from the back, so items are not met in document order; that is
            // enough for a yes or no.
            lists.push_back(&item->Axm.items);
        }
    }
    return false;
}

}  // namespace

bool printObjectExists(const lumo::CVordDoc& doc, const lumo::PrintList& job) {
    switch (printObjectOf(job.bbxh)) {
    case PrintObjectKind::None: return true;
    case PrintObjectKind::MaterialTable:
        for (int i = 0; i < doc.m_aZcb.count(); ++i)
            if (const lumo::Zcb* table = doc.m_aZcb.at(i); table && table->id == job.dxid) return true;
        return false;
    case PrintObjectKind::Project:
    case PrintObjectKind::ProjectOrItem: break;
    }
    for (int i = 0; i < doc.ZXMArray.count(); ++i) {
        const lumo::zxm* project = doc.ZXMArray.at(i);
        if (!project) continue;
        // `dxlx` decides which ids are compared: a project's id never satisfies a job that names
        // an item, nor the reverse. An item is looked for under every project, because the job
        // does not store which one holds it.
        if (job.dxlx != 0) {
            if (project->id == job.dxid) return true;
        } else if (itemExists(project->Axm.items, job.dxid)) {
            return true;
        }
    }
    return false;
}

std::string missingObjectMessage(const lumo::PrintList& job) {
    return "[打印列表]中的当前选项所设置的打印对象已经不存在!\n\n[报表名称]:" + job.bbmc + "\n[打印对象]:" + job.dxmc +
           "\n\n请重新选择打印对象!";
}

PrintJobList::PrintJobList(lumo::CVordDoc& doc) : m_doc(doc) {}

int PrintJobList::count() const { return m_doc.m_aPrintJobs.count(); }

const lumo::PrintList* PrintJobList::job(int index) const { return m_doc.m_aPrintJobs.at(index); }

lumo::PrintList* PrintJobList::mutableJob(int index) const { return m_doc.m_aPrintJobs.at(index); }

std::string PrintJobList::lineText(int index) const {
    const lumo::PrintList* j = job(index);
    return j ? printJobLineText(*j) : std::string();
}

void PrintJobList::modified() { m_doc.SetModifiedFlag(); }

int PrintJobList::add(const lumo::PrintList& choice) {
    auto j = std::make_unique<lumo::PrintList>();
    j->CopyFrom(&choice);
    // Set after the copy, which would otherwise bring in the choice's own check mark.
    j->dy = 1;
    m_doc.m_aPrintJobs.add(std::move(j));
    modified();
    return count() - 1;
}

void PrintJobList::setChecked(int index, bool checked) {
    lumo::PrintList* j = mutableJob(index);
    // Any nonzero `dy` counts as checked. An unchanged mark returns here, so that checkAll() on a
    // fully checked list leaves the document unmodified.
    if (!j || (j->dy != 0) == checked) return;
    j->dy = checked ? 1 : 0;
    modified();
}

void PrintJobList::checkAll() {
    for (int i = 0; i < count(); ++i) setChecked(i, true);
}

bool PrintJobList::remove(int index) {
    if (index < 0 || index >= count()) return false;
    m_doc.m_aPrintJobs.removeAt(static_cast<std::size_t>(index));
    // Jobs behind the deleted one move up a place: with job 4 loaded, deleting job 2 makes it job
    // 3.
    if (m_nCurJob == index) m_nCurJob = -1;
    else if (m_nCurJob > index) --m_nCurJob;
    modified();
    return true;
}

void PrintJobList::clear() {
    // Reset even when the list is already empty, where the document is not marked modified.
    m_nCurJob = -1;
    if (m_doc.m_aPrintJobs.empty()) return;
    m_doc.m_aPrintJobs.clear();
    modified();
}

int PrintJobList::exchange(int index, int other) {
    if (index < 0 || other < 0 || index >= count() || other >= count()) return -1;
    m_doc.m_aPrintJobs.swapItems(static_cast<std::size_t>(index), static_cast<std::size_t>(other));
    // The loaded index follows its job, whichever of the two places it was in.
    if (m_nCurJob == index) m_nCurJob = other;
    else if (m_nCurJob == other) m_nCurJob = index;
    modified();
    return other;
}

int PrintJobList::moveUp(int index) { return index <= 0 ? -1 : exchange(index, index - 1); }

// The last job has no neighbour below, and exchange() turns that index away with -1.
int PrintJobList::moveDown(int index) { return exchange(index, index + 1); }

void PrintJobList::setObject(int index, const lumo::PrintList& choice) {
    lumo::PrintList* j = mutableJob(index);
    if (!j) return;
    // Only the fields of the print object are taken over; the job keeps its report, its template
    // text and its check mark.
    j->dxid = choice.dxid;
    j->dxlx = choice.dxlx;
    j->dxmc = choice.dxmc;
    j->fzcb = choice.fzcb;
    j->fqfb = choice.fqfb;
    j->Aid = choice.Aid;
    modified();
}

void PrintJobList::setTemplate(int index, const std::string& text) {
    lumo::PrintList* j = mutableJob(index);
    if (!j || j->mbwb == text) return;
    j->mbwb = text;
    modified();
}

int PrintJobList::firstMissingObject() const {
    for (int i = 0; i < count(); ++i)
        if (const lumo::PrintList* j = job(i); j && j->dy != 0 && !printObjectExists(m_doc, *j)) return i;
    return -1;
}

int printerPageSelection(int runSelection, int pageBase) {
    // An odd base swaps odd and even. After 3 pages the job's page 1 is page 4 of the run, so the
    // run's odd pages are the job's even ones, selection 3.
    const bool evenBase = pageBase % 2 == 0;
    switch (runSelection) {
    case 1: return evenBase ? 2 : 3;
    case 2: return evenBase ? 3 : 2;
    default: return 1;
    }
}

namespace {

// Asked both when counting and when printing, so that the total and the page bases leave out the
// same jobs.
bool advancesNumbering(const lumo::PrintList& job, const GeneratedJob& generated) {
    return job.bbxh != RDK_NOTES || generated.hasPageBox;
}

}  // namespace

int runContinuousPrint(const lumo::ObjArray<lumo::PrintList>& jobs, const BatchPrintSettings& settings,
                       BatchPrintTarget& target) {
    // Indexes are kept for the whole run, so the target must not add, delete or move jobs
    // meanwhile.
    std::vector<int> checked;
    for (int i = 0; i < jobs.count(); ++i)
        if (const lumo::PrintList* j = jobs.at(i); j && j->dy != 0) checked.push_back(i);

    int total = settings.totalPages;
    if (settings.countTotal) {
        // The total needs its own pass before printing, since the first job already receives it.
        // It covers one copy, whatever the number of copies.
        total = 0;
        for (int i : checked) {
            const lumo::PrintList& j = *jobs.at(i);
            const GeneratedJob generated = target.count(j);
            if (advancesNumbering(j, generated)) total += generated.pages;
        }
    }

    int last = -1;
    for (int copy = 1; copy <= settings.copies; ++copy) {
        // Every copy is a complete set, numbered like the first.
        int pageBase = settings.startPage - 1;
        for (int i : checked) {
            const lumo::PrintList& j = *jobs.at(i);
            JobNumbering numbering;
            numbering.job = i;
            numbering.copy = copy;
            // With jobs of 3 and 4 pages and start page 1, the bases are 0 and 3.
            numbering.pageBase = pageBase;
            numbering.totalPages = total;
            numbering.printerPages = printerPageSelection(settings.pageSelection, pageBase);
            numbering.pageFormat = settings.pageFormat;
            const GeneratedJob printed = target.print(j, numbering);
            // `last` still names the job printed before this one, which may belong to the previous
            // copy.
            if (printed.failed) return last;
            if (advancesNumbering(j, printed)) pageBase += printed.pages;
            last = i;
        }
    }
    return last;
}

}  // namespace report
