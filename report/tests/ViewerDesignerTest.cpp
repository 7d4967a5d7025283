/*
 * Checks when the print viewer makes its report generate, seen through the events a sink records,
 * and how the display viewer holds column width edits until they are committed to the template.
 */
#include <gtest/gtest.h>

#include "report/ReportTemplate.h"
#include "report/ReportViewer.h"

namespace report {
namespace {

class CountingSink : public ReportEvents {
public:
    // One generation appends 1 and then 2, so the list shows both the count and the order of the
    // calls.
    std::vector<int> events;
    void initializeReport() override { events.push_back(1); }
    void fetchRecords() override { events.push_back(2); }
};

class Pages : public PrintViewerState {
public:
    int pageCount() const override { return running() ? 1 : 0; }
};

TEST(ReportViewer, StartRefreshStopGenerateAsTheDialogExpects) {
    ReportObject r;
    ASSERT_TRUE(r.loadTemplateText(defaultTemplateText(2)));
    CountingSink sink;
    r.connectEvents(&sink);
    Pages viewer;
    viewer.refresh();  // nothing attached, not running
    viewer.start();
    EXPECT_TRUE(sink.events.empty());
    viewer.attach(&r);
    viewer.refresh();  // not running yet
    EXPECT_TRUE(sink.events.empty());
    viewer.start();
    viewer.refresh();
    // One generation from start and one from refresh. The start before attach had no lasting
    // effect, or the refresh after attach would have generated.
    EXPECT_EQ(sink.events, (std::vector<int>{1, 2, 1, 2}));
    viewer.stop();
    viewer.refresh();
    EXPECT_EQ(viewer.generations(), 2);
    EXPECT_EQ(viewer.pageCount(), 0);

    // Added items stay pending until applyToolbar, which keeps the order of adding.
    for (int kind : {2, 3, 4, 1, 5}) viewer.addToolbarItem(kind);
    EXPECT_TRUE(viewer.toolbar().empty());
    viewer.applyToolbar();
    EXPECT_EQ(viewer.toolbar(), (std::vector<int>{2, 3, 4, 1, 5}));
}

TEST(ReportViewer, DisplayViewerCommitsWidthEditsIntoTheTemplate) {
    ReportObject r;
    ASSERT_TRUE(r.loadTemplateText(defaultTemplateText(2)));
    DisplayViewerState viewer;
    viewer.attach(&r);
    viewer.setEditedWidth("名称", 7.5);
    // An edit for a column the template lacks is dropped without failing the commit.
    viewer.setEditedWidth("无此列", 3);
    EXPECT_TRUE(viewer.commitLayoutEdits());
    EXPECT_FALSE(viewer.hasEdits());
    EXPECT_EQ(r.detailGrid()->columnByName("名称")->width, 7.5);
    EXPECT_NE(r.templateText().find("\"width\": 7.5"), std::string::npos);
    EXPECT_FALSE(viewer.commitLayoutEdits());
}

}  // namespace
}  // namespace report
