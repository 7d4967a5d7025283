#include <gtest/gtest.h>

#include "report/ReportTemplate.h"
#include "report/ReportViewer.h"
#include "report/TemplateDesigner.h"

namespace report {
namespace {

class CountingSink : public ReportEvents {
public:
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
    EXPECT_EQ(sink.events, (std::vector<int>{1, 2, 1, 2}));
    viewer.stop();
    viewer.refresh();
    EXPECT_EQ(viewer.generations(), 2);
    EXPECT_EQ(viewer.pageCount(), 0);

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
    viewer.setEditedWidth("无此列", 3);
    EXPECT_TRUE(viewer.commitLayoutEdits());
    EXPECT_FALSE(viewer.hasEdits());
    EXPECT_EQ(r.detailGrid()->columnByName("名称")->width, 7.5);
    EXPECT_NE(r.templateText().find("\"width\": 7.5"), std::string::npos);
    EXPECT_FALSE(viewer.commitLayoutEdits());
}

TEST(TemplateDesigner, PropertyTableEditsReachTheReportOnPost) {
    ReportObject r;
    ASSERT_TRUE(r.loadTemplateText(defaultTemplateText(2)));
    TemplateDesigner designer;
    designer.setReport(&r);
    const int title = designer.find("bands.title[1].text");
    const int width = designer.find("detailGrid.columns[1].width");
    const int shown = designer.find("pageFooterShown");
    ASSERT_GE(title, 0);
    ASSERT_GE(width, 0);
    ASSERT_GE(shown, 0);
    EXPECT_EQ(designer.properties()[static_cast<std::size_t>(title)].value, "单项工程汇总表");
    EXPECT_EQ(designer.properties()[static_cast<std::size_t>(shown)].value, "是");

    designer.setValue(static_cast<std::size_t>(title), "汇总表（修改）");
    designer.setValue(static_cast<std::size_t>(width), "6.5");
    designer.setValue(static_cast<std::size_t>(shown), "否");
    EXPECT_TRUE(designer.modified());
    EXPECT_EQ(r.bandBox(ReportObject::TitleBand, 1).text, "单项工程汇总表");  // not before Post
    std::string error;
    ASSERT_TRUE(designer.post(error)) << error;
    EXPECT_EQ(r.bandBox(ReportObject::TitleBand, 1).text, "汇总表（修改）");
    EXPECT_EQ(r.detailGrid()->column(2)->width, 6.5);
    EXPECT_FALSE(r.pageBandShown[1]);
    EXPECT_FALSE(designer.modified());
}

TEST(TemplateDesigner, BadValuesAreRefusedAndChangeNothing) {
    ReportObject r;
    ASSERT_TRUE(r.loadTemplateText(defaultTemplateText(2)));
    const std::string before = r.templateText();
    struct Case {
        const char* path;
        const char* value;
    };
    for (const Case& c : {Case{"detailGrid.columns[1].width", "宽"}, Case{"pageFooterShown", "也许"},
                          Case{"format", "another program"}, Case{"detailGrid.titles[0].column", "无此列"}}) {
        SCOPED_TRACE(c.path);
        TemplateDesigner designer;
        designer.setReport(&r);
        ASSERT_GE(designer.find(c.path), 0);
        designer.setValue(static_cast<std::size_t>(designer.find(c.path)), c.value);
        std::string error;
        EXPECT_FALSE(designer.post(error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(r.templateText(), before);
    }
}

}  // namespace
}  // namespace report
