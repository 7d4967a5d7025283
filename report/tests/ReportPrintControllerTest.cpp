/*
 * Drives ReportPrintController against a real document and a real ReportObject, with the user's
 * answers, the page count and the printer replaced by test doubles. A test queues its answers in
 * the scripted interface, opens a report or a job through the controller, and then reads the
 * outcome from the document, the viewer states or the recorded prints. Answers have to be queued
 * before the call that asks for them, because each question takes the next one from the front.
 * Template edits are checked by loading the stored text into a separate ReportObject, so they are
 * seen as a later load would see them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "model/VordDoc.h"
#include "model/tests/TempFolder.h"
#include "report/ReportDataKind.h"
#include "report/ReportPrintController.h"
#include "report/ReportTemplate.h"
#include "report/tests/FeedFixture.h"

namespace report {
namespace {

// One page per row of the report as generated (the notes: one page).
class OnePagePerRow : public PrintViewerState {
public:
    // Without a running report or a layout the count is 0; otherwise it is the row count raised to
    // at least 1, so a report with no rows still takes one page number. The numbering checks rely
    // on this: a job of 4 rows moves the next job's page base on by 4.
    int pageCount() const override {
        if (!running() || !report()->layout()) return 0;
        return std::max(1, static_cast<int>(report()->layout()->RowCount()));
    }
};

// Answers the controller's questions from fields set by the test and keeps what was asked, so a
// test can check both that a question came and that it did not.
class ScriptedUi : public ReportPrintUi {
public:
    struct ObjectAnswer {
        bool ok;
        int id;
        std::string name;
        std::vector<int> columns = {};  // the material quantities' columns
    };
    // The kind is recorded before the queue is looked at, so a question nobody expected still
    // shows in askedKinds. An empty queue acts as a cancelled dialog and leaves the choice
    // untouched. An answer with ok false does fill the choice before returning false, so the
    // caller must go by the result and not by the changed values.
    bool choosePrintObject(int kind, lumo::PrintList& choice) override {
        askedKinds.push_back(kind);
        if (objects.empty()) return false;
        const ObjectAnswer a = objects.front();
        objects.pop_front();
        choice.dxid = a.id;
        choice.dxlx = 1;
        choice.dxmc = a.name;
        choice.Aid = a.columns;
        return a.ok;
    }
    // The settings are handed over even when batchOk is false, so a cancelled dialog is told apart
    // by the return value alone.
    bool batchSettings(BatchPrintSettings& s) override {
        ++batchAsked;
        s = settings;
        return batchOk;
    }
    // Shares the list with showMessage, so messages holds questions and notices in the order they
    // came. It agrees each time, which lets the controller go on to ask for another print object.
    bool confirmMissingObject(const std::string& message) override {
        messages.push_back(message);
        return true;
    }
    std::string templateFileName() override { return fileName; }
    void showMessage(const std::string& text) override { messages.push_back(text); }
    bool notesModified() const override { return notesEdited; }
    std::string notesRtf() const override { return notes; }
    // Loading text clears the edited mark, so a test has to set notesEdited itself after the notes
    // are shown to stand for typing.
    void setNotes(const std::string& rtf) override {
        notes = rtf;
        notesEdited = false;
    }

    std::deque<ObjectAnswer> objects;
    std::vector<int> askedKinds;
    BatchPrintSettings settings;
    bool batchOk = true;
    int batchAsked = 0;
    std::string fileName;
    std::vector<std::string> messages;
    std::string notes;
    bool notesEdited = false;
};

// What each print saw: the numbering the job carried and its rows.
class RecordingHost : public ReportPrinterHost {
public:
    // A copy of the values at the moment of printing. The report is reused for the following job,
    // so reading it after the run would show the last state only.
    struct Print {
        long long pageBase, total;
        std::string pageBox;
        int pageSelection;
        int rows;
    };
    // A request to show the printer dialog fails the test. The report must have been started
    // before, since its layout is dereferenced to count the rows.
    bool print(ReportObject& report, bool showDialog) override {
        EXPECT_FALSE(showDialog);
        const Parameter* base = report.parameterByName("页号");
        const Parameter* total = report.parameterByName("总页号");
        const Box* box = report.boxByName("页码");
        // A page base or total of -1 means that the template has no such parameter, and an empty
        // pageBox that it has no such box or one without text.
        prints.push_back({base ? base->value().integer : -1, total ? total->value().integer : -1, box ? box->text : "",
                          report.printerSettings().pageSelection, static_cast<int>(report.layout()->RowCount())});
        events.push_back("print");
        return true;
    }
    bool choosePrinter(PageSettings&, PrinterSettings&) override { return true; }
    bool choosePaper(PageSettings&) override { return true; }
    void beginRun() override { events.push_back("begin"); }
    // The end is recorded even when endOk is false, so a failing run still shows its complete
    // order of events.
    bool endRun() override {
        events.push_back("end");
        return endOk;
    }
    std::vector<Print> prints;
    std::vector<std::string> events;
    bool endOk = true;
};

// Holds everything the controller works on. The controller is declared last because it takes the
// members above it as arguments: they are built before it and destroyed after it.
struct Dialog {
    // With the default kinds, entry 0 is the summary, entry 1 the item totals and entry 2 the
    // notes; the tests open them by these indexes.
    explicit Dialog(std::initializer_list<int> kinds = {RDK_SUMMARY, RDK_ITEM_TOTALS, RDK_NOTES}) {
        testing::fillFeedBudget(doc);
        doc.m_aReports.clear();
        doc.m_aPrintJobs.clear();
        for (int kind : kinds) {
            auto entry = std::make_unique<lumo::PrintList>();
            entry->bbxh = kind;
            entry->bbmc = "报表" + std::to_string(kind);
            doc.m_aReports.add(std::move(entry));
        }
        // The host is in place before the controller starts, so a print is recorded from the first
        // call on.
        report.setPrinterHost(&host);
        controller.initialize();
        // Filling the document and initializing come first and the mark is cleared last, so a
        // later IsModified() that is true comes from the action under test.
        doc.SetModifiedFlag(false);
    }
    // Widens the first column of the report shown, as a drag in the browse tab does.
    void editLayout() {
        // The layout tab has to be in front before the width is changed. The new width is not
        // stored here: it reaches the entry, the job or the file with the next switch, save or
        // close.
        controller.clickTab(ReportPrintController::Tab::Layout);
        const Column* first = report.detailGrid()->column(1);
        // The width is taken relative to the present one, so two edits of the same column would
        // add up to 3.
        displayViewer.setEditedWidth(first->name, first->width + 1.5);
    }
    const lumo::PrintList& entry(int i) const { return *doc.m_aReports.at(i); }

    lumo::CVordDoc doc;
    ReportObject report;
    OnePagePerRow printViewer;
    DisplayViewerState displayViewer;
    ScriptedUi ui;
    RecordingHost host;
    ReportPrintController controller{&doc, report, printViewer, displayViewer, ui, {"第{页号}页", "- {页号} -"}};
};

TEST(ReportPrintDialog, ThePrintObjectIsAskedOnlyForTheKindsThatPrintOne) {
    Dialog d({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 100});
    for (int i = 0; i < 15; ++i) {
        const int kind = d.entry(i).bbxh;
        SCOPED_TRACE(kind);
        d.ui.askedKinds.clear();
        // The queue is replaced on each pass, so an answer left over from a kind that asks nothing
        // cannot serve the next one.
        d.ui.objects = {{true, 1, "1、线路"}};
        d.controller.openReport(i);
        // Of the fifteen kinds, 2 to 7, 13 and 14 ask; 1, 8 to 12 and 100 must open with an empty
        // object name.
        const bool asks = (kind >= 2 && kind <= 7) || kind == 13 || kind == 14;
        EXPECT_EQ(d.ui.askedKinds, asks ? std::vector<int>{kind} : std::vector<int>{});
        EXPECT_EQ(d.controller.currentReport(), i);
        EXPECT_EQ(d.controller.choice().kind, kind);
        EXPECT_EQ(d.controller.choice().objectName, asks ? "1、线路" : "");
        EXPECT_EQ(d.controller.reportName(), d.entry(i).bbmc);
    }
    // Entries only looked at keep their (empty) texts; the fee summary built its columns for
    // the project chosen, which is a layout of its own.
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(d.entry(i).mbwb.empty(), d.entry(i).bbxh != RDK_FEE_SUMMARY) << d.entry(i).bbxh;
}

TEST(ReportPrintDialog, CancellingThePrintObjectKeepsTheEntryShown) {
    Dialog d;
    d.controller.openReport(0);
    // Taken before the cancelled switch: an unchanged count afterwards shows that the first report
    // was left running and not quietly started again.
    const int generations = d.printViewer.generations();
    d.ui.objects = {{false, 2, "变电"}};
    d.controller.openReport(1);
    EXPECT_EQ(d.controller.currentReport(), 0);
    EXPECT_EQ(d.controller.choice().kind, RDK_SUMMARY);
    EXPECT_TRUE(d.controller.loaded());
    EXPECT_TRUE(d.printViewer.running());
    EXPECT_EQ(d.printViewer.generations(), generations);
}

// Covers both moments at which a pending width is written back: opening another entry stores the
// one being left, and close() stores the one still shown.
TEST(ReportPrintDialog, AnEditedLayoutIsStoredOnASwitchAndOnClose) {
    Dialog d;
    d.controller.openReport(0);
    d.editLayout();
    d.ui.objects = {{true, 1, "线路"}};
    d.controller.openReport(1);
    const std::string edited = d.entry(0).mbwb;
    EXPECT_NE(edited, "");
    EXPECT_TRUE(d.doc.IsModified());

    // The stored text is read into a fresh object because d.report holds the next entry by now.
    ReportObject reread;
    ASSERT_TRUE(reread.loadTemplateText(edited));
    ReportObject shipped;
    ASSERT_TRUE(shipped.loadTemplateText(defaultTemplateText(RDK_SUMMARY)));
    // Comparing with the shipped template shows that the stored width is the default plus exactly
    // one edit of 1.5.
    EXPECT_DOUBLE_EQ(reread.detailGrid()->column(1)->width, shipped.detailGrid()->column(1)->width + 1.5);

    d.editLayout();
    // Entry 1 is the one shown at this point, so its text is the one that close() has to fill.
    d.controller.close();
    EXPECT_NE(d.entry(1).mbwb, "");
    EXPECT_FALSE(d.controller.loaded());
}

TEST(ReportPrintDialog, SavingTheFormatTwiceGivesTwoEntriesAndJobsTakeTheChoice) {
    Dialog d;
    d.controller.addToPrintList();  // nothing shown yet
    d.controller.saveReportFormat();
    EXPECT_EQ(d.doc.m_aPrintJobs.count(), 0);
    EXPECT_EQ(d.doc.m_aReports.count(), 3);

    d.ui.objects = {{true, 1, "线路"}};
    d.controller.openReport(1);
    d.editLayout();
    d.controller.saveReportFormat();
    d.controller.saveReportFormat();
    // Both saves append under the same name and leave the original in place: three entries become
    // five, and no name is made unique or overwritten.
    EXPECT_EQ(d.controller.reportNames(), (std::vector<std::string>{"报表1", "报表2", "报表100", "报表2", "报表2"}));
    EXPECT_EQ(d.entry(3).mbwb, d.entry(4).mbwb);
    EXPECT_EQ(d.entry(3).bbxh, RDK_ITEM_TOTALS);
    EXPECT_TRUE(d.doc.IsModified());

    d.controller.addToPrintList();
    ASSERT_EQ(d.controller.jobLines(), std::vector<std::string>{"报表2-[线路]"});
    const lumo::PrintList& job = *d.doc.m_aPrintJobs.at(0);
    EXPECT_EQ(job.dxid, 1);
    EXPECT_EQ(job.dxlx, 1);
    // The job carries its own template text, equal to the layout just saved, with the width edit
    // included.
    EXPECT_EQ(job.mbwb, d.entry(3).mbwb);
}

TEST(ReportPrintDialog, SavingTheTemplateFileReportsItsResult) {
    Dialog d;
    lumo::testing::TempFolder folder;
    d.ui.fileName = folder.file("汇总.rpt");
    d.controller.saveReportFile();  // nothing loaded: nothing asked, nothing written
    EXPECT_FALSE(std::filesystem::exists(d.ui.fileName));

    d.controller.openReport(0);
    d.editLayout();
    d.controller.saveReportFile();
    EXPECT_TRUE(d.ui.messages.empty());
    ReportObject saved;
    // Read as binary so that the bytes reach the parser as they were written, without line-end
    // conversion.
    std::ifstream in(d.ui.fileName, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(saved.loadTemplateText(text));
    // Both sides go through templateText(), so the check is on the content of the template and not
    // on how the file happens to be laid out.
    EXPECT_EQ(saved.templateText(), d.report.templateText());  // the widened column included

    // The folder does not exist, so the file cannot be opened for writing. The earlier successful
    // save gave no message, which makes this failure the only one in the list.
    d.ui.fileName = folder.file("没有的文件夹/汇总.rpt");
    d.controller.saveReportFile();
    EXPECT_EQ(d.ui.messages.size(), 1u);
}

TEST(ReportPrintDialog, PrintColumnsFollowTheGroupedHeader) {
    Dialog d({RDK_SUMMARY});
    EXPECT_TRUE(d.controller.printColumns().empty());  // nothing loaded

    // The first two columns go under a group, which stands last.
    ReportObject shaped;
    ASSERT_TRUE(shaped.loadTemplateText(defaultTemplateText(RDK_SUMMARY)));
    DetailGrid& grid = *shaped.detailGrid();
    std::vector<std::string> titles;
    // Columns count from 1, unlike the vector of titles. The titles are collected before the
    // grouping changes the order.
    for (int c = 1; c <= grid.columnCount(); ++c) titles.push_back(grid.titleOf(grid.column(c)->name)->text);
    // Two columns go into the group, so a third is needed for the group to have something to stand
    // behind.
    ASSERT_GE(titles.size(), 3u);
    const std::string first = grid.column(1)->name, second = grid.column(2)->name;
    ColumnTitle* group = grid.addTitleGroup("金额", "金额");
    ASSERT_TRUE(grid.addColumnToGroup(group, first));
    ASSERT_TRUE(grid.addColumnToGroup(group, second));
    // The shaped template is put into the entry before it is opened, because opening is what loads
    // the text.
    d.doc.m_aReports.at(0)->mbwb = shaped.templateText();
    // Moves the first two titles to the end, where the group stands: A, B, C, D becomes C, D, A,
    // B.
    std::rotate(titles.begin(), titles.begin() + 2, titles.end());

    d.controller.openReport(0);
    std::vector<ReportPrintController::PrintColumn> columns = d.controller.printColumns();
    std::vector<std::string> listed;
    for (const auto& c : columns) {
        listed.push_back(c.title);
        EXPECT_TRUE(c.visible);
    }
    EXPECT_EQ(listed, titles);

    // The group's two columns are the last two leaves, so size() - 2 is its first: with C, D, A, B
    // that is index 2, A.
    columns[columns.size() - 2].visible = false;  // the first column of the group
    d.controller.setPrintColumns(columns);
    const std::vector<std::string>& printed = d.report.generatedColumns();
    EXPECT_EQ(std::count(printed.begin(), printed.end(), first), 0);
    EXPECT_EQ(std::count(printed.begin(), printed.end(), second), 1);
    d.controller.close();
    ReportObject stored;
    ASSERT_TRUE(stored.loadTemplateText(d.doc.m_aReports.at(0)->mbwb));
    // The unticked mark must survive in the stored text too, not just in the report that was on
    // show.
    EXPECT_FALSE(stored.detailGrid()->titleOf(first)->visible);
    EXPECT_TRUE(d.doc.IsModified());
}

// The fee summary and the material quantities make their columns again at every start of
// the report: a column unticked in 设置打印列 stays unprinted and a width dragged in the
// browse tab stays, as for the columns of any other report.
TEST(ReportPrintDialog, GeneratedColumnsKeepTheirPrintMarkAndWidth) {
    const struct {
        int kind;
        int firstGenerated;  // the template's own columns come first
    } cases[] = {{RDK_FEE_SUMMARY, 7}, {RDK_MATERIAL_QUANTITIES, 11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Dialog d({c.kind});
        d.ui.objects = {{true, 1, "对象", {0, 1}}};
        d.controller.openReport(0);
        // Column firstGenerated and the one after it are both used below, so the count has to be
        // greater than firstGenerated.
        ASSERT_GT(d.report.detailGrid()->columnCount(), c.firstGenerated);
        const std::string name = d.report.detailGrid()->column(c.firstGenerated)->name;
        const std::string other = d.report.detailGrid()->column(c.firstGenerated + 1)->name;
        // Fetches the list anew at each call, since the report makes its columns again between the
        // checks.
        const auto printed = [&](const std::string& column) {
            const std::vector<std::string>& names = d.report.generatedColumns();
            return std::count(names.begin(), names.end(), column);
        };
        ASSERT_EQ(printed(name), 1);

        // Untick the first generated column: the leaves are listed in the printed order.
        std::vector<ReportPrintController::PrintColumn> columns = d.controller.printColumns();
        // A copy, because setPrintColumns() changes the report's own list. The position found in
        // it is also used as the index into printColumns(), while every column is still printed.
        const std::vector<std::string> before = d.report.generatedColumns();
        const auto at = std::find(before.begin(), before.end(), name) - before.begin();
        ASSERT_LT(static_cast<std::size_t>(at), columns.size());
        columns[static_cast<std::size_t>(at)].visible = false;
        d.controller.setPrintColumns(columns);
        EXPECT_EQ(printed(name), 0);
        EXPECT_EQ(printed(other), 1);

        // Widen another one in the browse tab; back on the preview the report starts again.
        d.controller.clickTab(ReportPrintController::Tab::Layout);
        // The width goes to a different column than the untick, so the test shows that the two
        // kinds of change do not undo each other.
        d.displayViewer.setEditedWidth(other, 3.25);
        d.controller.clickTab(ReportPrintController::Tab::Preview);
        // The second round trip edits nothing: the width and the mark now have to come from what
        // was kept, not from an edit still pending.
        d.controller.clickTab(ReportPrintController::Tab::Layout);
        d.controller.clickTab(ReportPrintController::Tab::Preview);
        EXPECT_DOUBLE_EQ(d.report.detailGrid()->columnByName(other)->width, 3.25);
        EXPECT_EQ(printed(name), 0);
        EXPECT_FALSE(d.controller.printColumns()[static_cast<std::size_t>(at)].visible);
    }
}

TEST(ReportPrintDialog, TabsAndTheNotes) {
    Dialog d;
    d.controller.clickTab(ReportPrintController::Tab::Layout);  // nothing shown: stays on the preview
    EXPECT_EQ(d.controller.tab(), ReportPrintController::Tab::Preview);
    EXPECT_FALSE(d.printViewer.firstShownCalled());

    d.controller.openReport(2);
    EXPECT_TRUE(d.printViewer.firstShownCalled());
    EXPECT_EQ(d.controller.shown(), ReportPrintController::Shown::PrintViewer);
    d.controller.clickTab(ReportPrintController::Tab::Layout);
    // The same layout tab shows the notes editor for the notes and the display viewer for other
    // reports, as the last check of this test confirms with the summary.
    EXPECT_EQ(d.controller.shown(), ReportPrintController::Shown::NotesEditor);
    d.ui.notes = "{\\rtf1 新的说明}";
    d.ui.notesEdited = true;
    // Leaving the layout tab is what carries the edited notes into the document; no separate save
    // is called.
    d.controller.clickTab(ReportPrintController::Tab::Preview);
    EXPECT_EQ(d.doc.m_strNotes, "{\\rtf1 新的说明}");
    EXPECT_TRUE(d.doc.IsModified());
    EXPECT_EQ(d.controller.shown(), ReportPrintController::Shown::PrintViewer);

    d.controller.openReport(0);
    d.controller.clickTab(ReportPrintController::Tab::Layout);
    EXPECT_EQ(d.controller.shown(), ReportPrintController::Shown::DisplayViewer);
}

// Prints one job alone, then both in a run, then the last one alone again, to check the numbering
// across jobs as well as that the run leaves none of it behind.
TEST(ReportPrintDialog, ContinuousPrintingNumbersTheJobsThroughTheEngine) {
    Dialog d;
    d.controller.openReport(0);
    d.controller.addToPrintList();
    d.ui.objects = {{true, 1, "线路"}};
    d.controller.openReport(1);
    d.controller.addToPrintList();
    // The second job printed alone, before the run.
    d.controller.selectJob(1);
    ASSERT_TRUE(d.report.print(false));
    // Copied out before the list is cleared, as the reference for the print after the run.
    const RecordingHost::Print alone = d.host.prints.back();
    d.host.prints.clear();
    d.host.events.clear();
    d.controller.selectJob(0);
    EXPECT_EQ(d.controller.currentJob(), 0);

    // A run that starts on page 3 has a page base of 2, the number of pages counted as lying
    // before it. The total below is still the sum of the two jobs and does not include those 2.
    d.ui.settings.startPage = 3;
    d.ui.settings.pageSelection = 1;
    d.ui.settings.pageFormat = "第{页号}页";
    d.controller.continuousPrint();
    ASSERT_EQ(d.host.prints.size(), 2u);
    // One print job for the run.
    EXPECT_EQ(d.host.events, (std::vector<std::string>{"begin", "print", "print", "end"}));
    EXPECT_TRUE(d.ui.messages.empty());
    const RecordingHost::Print& first = d.host.prints[0];
    const RecordingHost::Print& second = d.host.prints[1];
    EXPECT_EQ(first.pageBase, 2);
    EXPECT_EQ(second.pageBase, 2 + first.rows);
    EXPECT_EQ(first.total, first.rows + second.rows);
    EXPECT_EQ(second.total, first.total);
    EXPECT_EQ(first.pageBox, "第{页号}页");
    EXPECT_EQ(first.pageSelection, 2);  // odd pages: the first job starts on an odd page
    // The choice of odd pages follows the running number, not the job's own. If the first job has
    // 4 pages, the second starts on page 7 and prints its own odd pages (2); with 5 it starts on
    // page 8, and its even pages (3) carry the odd numbers.
    EXPECT_EQ(second.pageSelection, (2 + first.rows) % 2 == 0 ? 2 : 3);
    // The value set for each job during the run, 2 or 3, must not stay in the report's printer
    // settings.
    EXPECT_EQ(d.report.printerSettings().pageSelection, 1);
    // After the run no job counts as current, though the list still has the last one selected.
    EXPECT_EQ(d.controller.currentJob(), -1);
    EXPECT_EQ(d.controller.selectedJob(), 1);
    EXPECT_TRUE(d.controller.loaded());  // the last job printed stays shown
    // and printed alone it is numbered as before the run, not as the run numbered it.
    ASSERT_TRUE(d.report.print(false));
    const RecordingHost::Print after = d.host.prints.back();
    EXPECT_EQ(after.pageBase, alone.pageBase);
    EXPECT_EQ(after.total, alone.total);
    EXPECT_EQ(after.pageBox, alone.pageBox);
    EXPECT_EQ(after.rows, alone.rows);
}

TEST(ReportPrintDialog, ARunWithoutAPageNumberFormatKeepsTheTemplatesPageNumber) {
    Dialog d;
    d.controller.openReport(2);  // 编制说明
    d.controller.addToPrintList();
    d.ui.settings.pageFormat = "";  // report.dat offers no format
    d.controller.continuousPrint();
    ASSERT_EQ(d.host.prints.size(), 1u);
    ReportObject notes;
    ASSERT_TRUE(notes.loadTemplateText(defaultTemplateText(RDK_NOTES)));
    // Compared with the shipped template, so an empty format has to leave the box's text alone
    // instead of blanking it.
    EXPECT_EQ(d.host.prints[0].pageBox, notes.boxByName("页码")->text);
}

// A run loads each job to count its pages and again for every copy: a job whose template
// cannot be read, or lacks a field its kind needs, is told about once for the run.
TEST(ReportPrintDialog, AJobsTemplateProblemIsToldOnceInARun) {
    ReportObject lacking;
    ASSERT_TRUE(lacking.loadTemplateText(defaultTemplateText(RDK_SUMMARY)));
    lacking.detailGrid()->recordset().removeField(1);  // 序号
    const struct {
        const char* name;
        std::string text;
        const char* told;  // the start of the one message
    } cases[] = {
        {"foreign", "<Report/>", "报表模板无法读取："},
        {"lacking a field", lacking.templateText(), "报表模板缺少字段：序号"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Dialog d;
        d.controller.openReport(0);
        d.controller.addToPrintList();
        // Only the job's own text is replaced, so the report entry still opens normally and the
        // message can come from the run alone.
        d.doc.m_aPrintJobs.at(0)->mbwb = c.text;
        d.ui.messages.clear();
        // With the total counted and two copies, the job is loaded three times in the run, yet one
        // message is expected.
        d.ui.settings.copies = 2;
        d.ui.settings.countTotal = true;
        d.controller.continuousPrint();
        // A template problem does not stop the run: both copies still reach the printer.
        EXPECT_EQ(d.host.prints.size(), 2u);
        ASSERT_EQ(d.ui.messages.size(), 1u);
        // rfind with position 0 tests for a prefix, so the rest of the message may vary.
        EXPECT_EQ(d.ui.messages[0].rfind(c.told, 0), 0u) << d.ui.messages[0];
        // The next run tells it again.
        d.controller.continuousPrint();
        // The list was not cleared in between: one message from each of the two runs.
        EXPECT_EQ(d.ui.messages.size(), 2u);
    }
}

TEST(ReportPrintDialog, ARunThatCouldNotBeFinishedIsReported) {
    Dialog d;
    d.controller.openReport(0);
    d.controller.addToPrintList();
    // Printing itself succeeds and only the end of the run fails, so one print is recorded and the
    // message must come from the result of endRun().
    d.host.endOk = false;
    d.controller.continuousPrint();
    EXPECT_EQ(d.host.prints.size(), 1u);
    EXPECT_EQ(d.ui.messages, std::vector<std::string>{ReportPrintController::kRunNotFinished});
}

// Opening a report and adding it to the list accept an object that is not in the budget; the run
// is where its absence is found.
TEST(ReportPrintDialog, AMissingPrintObjectStopsContinuousPrinting) {
    Dialog d;
    d.ui.objects = {{true, 99, "已删除的工程"}};
    d.controller.openReport(1);
    d.controller.addToPrintList();
    // Serves the question that follows the message, so the job gets a new object in place of the
    // missing one.
    d.ui.objects = {{true, 2, "变电"}};
    d.controller.continuousPrint();
    EXPECT_TRUE(d.host.prints.empty());
    // The check on objects comes before the settings dialog, so the first run ends without asking
    // for them.
    EXPECT_EQ(d.ui.batchAsked, 0);
    ASSERT_FALSE(d.ui.messages.empty());
    EXPECT_EQ(d.ui.messages.back(),
              "[打印列表]中的当前选项所设置的打印对象已经不存在!\n\n[报表名称]:报表2\n[打印对象]:已删除的工程\n\n"
              "请重新选择打印对象!");
    EXPECT_EQ(d.controller.jobLines(), std::vector<std::string>{"报表2-[变电]"});

    // The job now names an existing object, so the second run gets as far as the settings and
    // stops there.
    d.ui.batchOk = false;  // the settings cancelled: nothing printed
    d.controller.continuousPrint();
    EXPECT_EQ(d.ui.batchAsked, 1);
    EXPECT_TRUE(d.host.prints.empty());
}

}  // namespace
}  // namespace report
