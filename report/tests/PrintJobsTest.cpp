/*
 * Checks a budget's print list from the text of its lines to the numbering of a continuous print
 * run. The entries live in the document's m_aPrintJobs; PrintJobList edits them there, keeps track
 * of the loaded job and marks the document modified. Before printing, a job's object is looked up
 * in the budget by id. runContinuousPrint then works on the same entries through a
 * BatchPrintTarget, asking it for page counts when the total is to be counted and then to print
 * each checked job. RecordingTarget takes the printer's place and keeps the numbering it was
 * handed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "model/VordDoc.h"
#include "report/PrintJobs.h"
#include "report/ReportDataKind.h"

namespace report {
namespace {

// A non-zero subProject makes objectId the id of a project, zero that of an item; kinds that print
// a material table or no object ignore it. The check mark, dy, is left at its default, so tests
// that depend on it set it themselves.
std::unique_ptr<lumo::PrintList> makeJob(int kind, std::string name, int objectId = 0, int subProject = 0,
                                         std::string object = {}) {
    auto job = std::make_unique<lumo::PrintList>();
    job->bbxh = kind;
    job->bbmc = std::move(name);
    job->dxid = objectId;
    job->dxlx = subProject;
    job->dxmc = std::move(object);
    return job;
}

TEST(PrintJobs, LineText) {
    struct Case {
        const char* object;
        int fzcb, fqfb;
        const char* text;
    };
    // The bracketed part follows the object's name, not its id, which is 1 in every case. Any
    // non-zero flag adds its table, as 7 and 9 show, and the lead-in word appears once even when
    // both tables are added.
    for (const Case& c : {Case{"", 0, 0, "预算表"}, Case{"线路", 0, 0, "预算表-[线路]"},
                          Case{"线路", 1, 0, "预算表-[线路],附(装材表)"}, Case{"线路", 0, 1, "预算表-[线路],附(取费表)"},
                          Case{"", 1, 1, "预算表,附(装材表),(取费表)"}, Case{"线路", 7, 9, "预算表-[线路],附(装材表),(取费表)"}}) {
        auto job = makeJob(RDK_NORM_BUDGET, "预算表", 1, 1, c.object);
        job->fzcb = c.fzcb;
        job->fqfb = c.fqfb;
        EXPECT_EQ(printJobLineText(*job), c.text);
    }
}

// A budget with a project 线路 (id 5) holding an item three levels down (id 42), and a
// material table (id 8).
struct ObjectBudget {
    // Built from the inside out, because each std::move leaves its pointer null: an item has to
    // receive its children before it is handed to its parent.
    ObjectBudget() {
        auto project = std::make_unique<lumo::zxm>(5, "1", "线路", 0, "");
        auto top = std::make_unique<lumo::xm>(40, "本体");
        auto middle = std::make_unique<lumo::xm>(41, "基础");
        middle->Axm.Add(std::make_unique<lumo::xm>(42, "土方"));
        top->Axm.Add(std::move(middle));
        project->Axm.Add(std::move(top));
        doc.ZXMArray.add(std::move(project));
        auto table = std::make_unique<lumo::Zcb>();
        table->id = 8;
        doc.m_aZcb.add(std::move(table));
    }
    lumo::CVordDoc doc;
};

TEST(PrintJobs, ObjectCheckForEveryKindThatPrintsOne) {
    ObjectBudget b;
    struct Case {
        int kind, id, subProject;
        bool exists;
    };
    // The same id is tried in the wrong role as well: 5 exists as a project but not as an item or
    // a material table, and 42 as an item but not as a project. Kinds that print no object pass
    // even with the unknown id 99.
    for (const Case& c : {Case{RDK_ITEM_TOTALS, 5, 1, true}, Case{RDK_ITEM_TOTALS, 6, 1, false},
                          Case{RDK_NORM_BUDGET, 42, 0, true}, Case{RDK_FEE_CALC, 5, 0, false},
                          Case{RDK_ITEM_MATERIALS, 42, 1, false}, Case{RDK_FEE_SUMMARY, 5, 1, true},
                          Case{RDK_FEE_SUMMARY, 9, 1, false}, Case{RDK_MATERIAL_TABLE, 8, 1, true},
                          Case{RDK_MATERIAL_QUANTITIES, 5, 1, false}, Case{RDK_SUMMARY, 99, 0, true},
                          Case{RDK_NOTES, 99, 0, true}}) {
        // Puts kind and id into one number for the failure message; the ids are below 1000, so
        // kind 2 with id 42 would read 2042.
        SCOPED_TRACE(c.kind * 1000 + c.id);
        EXPECT_EQ(printObjectExists(b.doc, *makeJob(c.kind, "表", c.id, c.subProject)), c.exists);
    }
}

TEST(PrintJobs, FirstMissingObjectSkipsUncheckedJobsAndNamesTheJob) {
    ObjectBudget b;
    auto gone = makeJob(RDK_ITEM_TOTALS, "总价表", 6, 1, "变电");
    gone->dy = 0;
    b.doc.m_aPrintJobs.add(std::move(gone));
    b.doc.m_aPrintJobs.add(makeJob(RDK_NORM_BUDGET, "预算表", 42, 0, "土方"));
    PrintJobList jobs(b.doc);
    // Job 0 points to project 6, which the budget lacks, but it is unchecked and so passed over;
    // job 1 finds its item three levels down.
    EXPECT_EQ(jobs.firstMissingObject(), -1);
    jobs.setChecked(0, true);
    EXPECT_EQ(jobs.firstMissingObject(), 0);
    EXPECT_EQ(missingObjectMessage(*jobs.job(0)),
              "[打印列表]中的当前选项所设置的打印对象已经不存在!\n\n[报表名称]:总价表\n[打印对象]:变电\n\n请重新选择打印对象!");
    // Only the object is taken over from the job passed in: its report name is empty, yet the line
    // text below still starts with the old name.
    jobs.setObject(0, *makeJob(RDK_ITEM_TOTALS, "", 5, 1, "1、线路"));
    EXPECT_EQ(jobs.firstMissingObject(), -1);
    EXPECT_EQ(jobs.lineText(0), "总价表-[1、线路]");
}

TEST(PrintJobs, MovesKeepTheLoadedJobAndEveryChangeMarksTheBudget) {
    lumo::CVordDoc doc;
    for (const char* name : {"甲", "乙", "丙"}) doc.m_aPrintJobs.add(makeJob(RDK_SUMMARY, name));
    PrintJobList jobs(doc);
    jobs.setCurrentJob(1);

    // A move returns the line's new index, or -1 at the end of the list; a refused move leaves the
    // budget unmarked, and so does choosing the loaded job.
    EXPECT_EQ(jobs.moveUp(0), -1);
    EXPECT_EQ(jobs.moveDown(2), -1);
    EXPECT_FALSE(doc.IsModified());

    EXPECT_EQ(jobs.moveUp(1), 0);  // the loaded job moves with its line
    EXPECT_EQ(jobs.currentJob(), 0);
    EXPECT_EQ(jobs.job(0)->bbmc, "乙");
    EXPECT_TRUE(doc.IsModified());

    EXPECT_EQ(jobs.moveDown(1), 2);  // another pair: the loaded job stays where it is
    EXPECT_EQ(jobs.currentJob(), 0);
    EXPECT_EQ(jobs.moveDown(0), 1);  // the job below the loaded one takes its place
    EXPECT_EQ(jobs.currentJob(), 1);
    // From the order 1 2 3, moveUp(1) gives 2 1 3, moveDown(1) gives 2 3 1 and moveDown(0) gives 3
    // 2 1. The loaded job, 2, ends at index 1.
    std::vector<std::string> order;
    for (int i = 0; i < jobs.count(); ++i) order.push_back(jobs.job(i)->bbmc);
    EXPECT_EQ(order, (std::vector<std::string>{"丙", "乙", "甲"}));
    EXPECT_EQ(jobs.job(jobs.currentJob())->bbmc, "乙");
}

TEST(PrintJobs, ChecksAddDeleteAndClear) {
    lumo::CVordDoc doc;
    PrintJobList jobs(doc);
    auto choice = makeJob(RDK_MATERIAL_QUANTITIES, "装材表", 8, 1, "材料");
    choice->Aid = {0, 2};
    choice->mbwb = "{template}";
    choice->dy = 0;
    EXPECT_EQ(jobs.add(*choice), 0);
    // A job is added checked, even though the choice it was made from had dy at 0.
    EXPECT_EQ(jobs.job(0)->dy, 1);
    EXPECT_EQ(jobs.job(0)->Aid, (std::vector<int>{0, 2}));
    EXPECT_EQ(jobs.job(0)->mbwb, "{template}");
    EXPECT_TRUE(doc.IsModified());

    // Adding has already marked the budget, so the flag is cleared to let the next checks see
    // their own effect.
    doc.SetModifiedFlag(false);
    jobs.setChecked(0, true);  // no change: nothing to store
    EXPECT_FALSE(doc.IsModified());
    jobs.setChecked(0, false);
    EXPECT_EQ(jobs.job(0)->dy, 0);
    EXPECT_TRUE(doc.IsModified());
    jobs.add(*choice);
    jobs.checkAll();
    EXPECT_EQ(jobs.job(0)->dy + jobs.job(1)->dy, 2);

    jobs.setCurrentJob(1);
    EXPECT_FALSE(jobs.remove(-1));  // no line selected
    EXPECT_EQ(jobs.count(), 2);
    // The loaded index has to drop from 1 to 0 with the removal, or it would point past the single
    // job left.
    EXPECT_TRUE(jobs.remove(0));  // the job above the loaded one
    EXPECT_EQ(jobs.count(), 1);
    EXPECT_EQ(jobs.currentJob(), 0);
    jobs.add(*choice);
    // No neighbour takes over when the loaded job is removed: the index becomes -1 although one
    // job remains.
    EXPECT_TRUE(jobs.remove(0));  // the loaded one
    EXPECT_EQ(jobs.currentJob(), -1);
    jobs.setCurrentJob(0);
    jobs.clear();
    EXPECT_EQ(jobs.count(), 0);
    EXPECT_EQ(jobs.currentJob(), -1);
}

// Records what each job printed with; a job's pages and 页码 box are given.
class RecordingTarget : public BatchPrintTarget {
public:
    struct Shape {
        int pages;
        bool pageBox;
    };
    explicit RecordingTarget(std::vector<Shape> shapes) : shapes_(std::move(shapes)) {}

    GeneratedJob count(const lumo::PrintList& job) override {
        ++counted;
        return generated(job);
    }
    // The numbering is stored before the failure test, so a failed attempt is recorded too, and
    // printed.size() is the number of this print counted from 1. A failAt of 0 therefore never
    // matches.
    GeneratedJob print(const lumo::PrintList& job, const JobNumbering& numbering) override {
        printed.push_back(numbering);
        GeneratedJob g = generated(job);
        g.failed = failAt == static_cast<int>(printed.size());
        return g;
    }

    int counted = 0;
    int failAt = 0;  // the print (from 1) that fails
    std::vector<JobNumbering> printed;

private:
    GeneratedJob generated(const lumo::PrintList& job) const {
        // Only works for jobs whose dxid was set to their place in shapes_; at() throws for an id
        // outside it.
        const Shape& s = shapes_.at(static_cast<std::size_t>(job.dxid));  // the job's shape by its index
        return {s.pages, s.pageBox};
    }
    std::vector<Shape> shapes_;
};

TEST(ContinuousPrint, Numbering) {
    struct Printed {
        // pageBase is the number of the page before the job's first, so start page 10 gives 9.
        // printerPages picks among the job's own pages: 1 for all, 2 for odd, 3 for even.
        int job, copy, pageBase, total, printerPages;
        bool operator==(const Printed&) const = default;
    };
    struct Case {
        const char* what;
        std::vector<int> kinds;  // one job each; a negative kind is unchecked
        std::vector<RecordingTarget::Shape> shapes;
        BatchPrintSettings settings;
        std::vector<Printed> printed;
        int failAt = 0;
    };
    // Odd and even refer to the run. After a job of 3 pages the next holds run pages 4 and 5, so
    // an odd run prints its second page, hence 3 there and 2 for the first job. With start page 10
    // the bases are 9 and 9 + 3 = 12, the unchecked job of 4 pages adding nothing. The pageBox
    // flag matters only for notes: 2 pages of notes and 3 of another kind total 5 with it, 3
    // without.
    const std::vector<Case> cases = {
        {"3+2 pages, counted total", {1, 1}, {{3, false}, {2, false}}, {}, {{0, 1, 0, 5, 1}, {1, 1, 3, 5, 1}}},
        {"odd pages of the run",
         {1, 1},
         {{3, false}, {2, false}},
         {.pageSelection = 1, .pageFormat = {}},
         {{0, 1, 0, 5, 2}, {1, 1, 3, 5, 3}}},
        {"even pages of the run",
         {1, 1},
         {{3, false}, {2, false}},
         {.pageSelection = 2, .pageFormat = {}},
         {{0, 1, 0, 5, 3}, {1, 1, 3, 5, 2}}},
        {"two copies numbered alike",
         {1, 1},
         {{3, false}, {2, false}},
         {.copies = 2, .pageSelection = 0, .pageFormat = {}},
         {{0, 1, 0, 5, 1}, {1, 1, 3, 5, 1}, {0, 2, 0, 5, 1}, {1, 2, 3, 5, 1}}},
        {"fixed total and start page",
         {1, -1, 1},
         {{3, false}, {4, false}, {2, false}},
         {.startPage = 10, .totalPages = 40, .countTotal = false, .copies = 1, .pageSelection = 0, .pageFormat = {}},
         {{0, 1, 9, 40, 1}, {2, 1, 12, 40, 1}}},
        {"notes with 页码 count and advance",
         {RDK_NOTES, 1},
         {{2, true}, {3, false}},
         {},
         {{0, 1, 0, 5, 1}, {1, 1, 2, 5, 1}}},
        {"notes without 页码 neither count nor advance",
         {RDK_NOTES, 1},
         {{2, false}, {3, false}},
         {},
         {{0, 1, 0, 3, 1}, {1, 1, 0, 3, 1}}},
        {"no checked job", {-1}, {{3, false}}, {}, {}},
        {"a failed print ends the run", {1, 1, 1}, {{3, false}, {2, false}, {1, false}}, {}, {{0, 1, 0, 6, 1}, {1, 1, 3, 6, 1}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lumo::CVordDoc doc;
        for (std::size_t i = 0; i < c.kinds.size(); ++i) {
            // The list index goes in as the object id, which is how RecordingTarget finds the
            // job's shape.
            auto job = makeJob(c.kinds[i] < 0 ? -c.kinds[i] : c.kinds[i], "表", static_cast<int>(i));
            job->dy = c.kinds[i] < 0 ? 0 : 1;
            doc.m_aPrintJobs.add(std::move(job));
        }
        BatchPrintSettings settings = c.settings;
        settings.pageFormat = "第{页号}页";
        RecordingTarget target(c.shapes);
        target.failAt = c.failAt;
        const int last = runContinuousPrint(doc.m_aPrintJobs, settings, target);

        std::vector<Printed> printed;
        for (const JobNumbering& n : target.printed) {
            printed.push_back({n.job, n.copy, n.pageBase, n.totalPages, n.printerPages});
            EXPECT_EQ(n.pageFormat, "第{页号}页");
        }
        EXPECT_EQ(printed, c.printed);
        // Index of the last print that succeeded: a failed one is recorded last, so it is stepped
        // over. Two prints with the second failing give 2 - 2 = 0; no prints give -1.
        const int lastPrinted = static_cast<int>(c.printed.size()) - (c.failAt ? 2 : 1);
        // The run returns a job's index in the list, not its place among the prints: with the
        // middle job unchecked, the second print returns 2.
        EXPECT_EQ(last, lastPrinted < 0 ? -1 : c.printed[static_cast<std::size_t>(lastPrinted)].job);
        // Each checked job is counted once, however many copies are made and even if a later print
        // fails; a fixed total needs no counting.
        EXPECT_EQ(target.counted, settings.countTotal ? static_cast<int>(std::count(c.kinds.begin(), c.kinds.end(), 1) +
                                                                             std::count(c.kinds.begin(), c.kinds.end(), RDK_NOTES))
                                                      : 0);
    }
}

}  // namespace
}  // namespace report
