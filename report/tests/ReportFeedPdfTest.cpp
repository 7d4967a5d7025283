// Every report kind, fed from a calculated budget through its default template, renders to a
// PDF whose text layer holds the report's title and its data.
#include <gtest/gtest.h>

#include "model/ProgramFolder.h"
#include "model/tests/TempFolder.h"
#include "report/ReportEventSink.h"
#include "report/ReportOutput.h"
#include "report/ReportTemplate.h"
#include "report/tests/CommandOutput.h"
#include "report/tests/FeedFixture.h"
#include "report/tests/FeedRun.h"

namespace report {
namespace {

// Generates the report of `choice` from `doc` and writes it to a PDF; returns its text layer.
std::string renderPdf(const lumo::CVordDoc& doc, const ReportPrintChoice& choice, const std::string& path) {
    ReportObject report;
    std::string message;
    report.loadTemplateOrDefault(defaultTemplateText(choice.kind), choice.kind, message);
    EXPECT_EQ(message, "");
    ReportEventSink sink(report, &doc, choice);
    report.connectEvents(&sink);
    report.generate();
    EXPECT_TRUE(sink.problems().empty()) << sink.problems().front();
    std::string error;
    EXPECT_TRUE(exportPdf(*report.layout(), pageSizeOf(report), path, QString::fromStdString(report.title), error)) << error;
    return testing::pdfText(path);
}

TEST(ReportFeedPdf, EveryKindOfACalculatedBudgetRenders) {
    testing::loadShippedSystemData();
    lumo::CVordDoc doc;
    testing::fillFeedBudget(doc);
    ASSERT_TRUE(doc.CalcBudget().empty());
    lumo::testing::TempFolder folder;
    ReportPrintChoice quantities = testing::choiceOf(RDK_MATERIAL_QUANTITIES, 1);
    quantities.columnIds = {0, 1};
    quantities.askObject = true;
    const struct {
        ReportPrintChoice choice;
        const char* title;
        const char* data;  // a text of the records
    } reports[] = {
        {testing::choiceOf(RDK_SUMMARY), "总预算表", "线路本体"},
        {testing::choiceOf(RDK_ITEM_TOTALS, 1), "单项工程汇总表", "杆塔组立"},
        {testing::choiceOf(RDK_ITEM_COSTS, 1), "单项工程费用表", "杆塔土方"},
        {testing::choiceOf(RDK_NORM_BUDGET, 1, true, 1, 1), "安装工程预算表", "基坑开挖"},
        {testing::choiceOf(RDK_FEE_CALC, 1, true), "安装工程取费表", "临时设施费"},
        {testing::choiceOf(RDK_ITEM_MATERIALS, 1, true), "装置性材料汇总表", "螺栓"},
        {testing::choiceOf(RDK_MATERIAL_TABLE, 1), "装置性材料表", "水泥"},
        {testing::choiceOf(RDK_EARTHWORK), "土石方工程量计算表", "接地槽"},
        {testing::choiceOf(RDK_TRANSPORT_WEIGHT), "工地运输重量计算表", "钢材"},
        {testing::choiceOf(RDK_TRANSPORT_DISTANCE), "工地运输工程量计算表", "一号材料站"},
        {testing::choiceOf(RDK_TERRAIN), "地形增加系数计算表", "线路本体"},
        {testing::choiceOf(RDK_TOWERS), "杆塔明细表", "N1-N5"},
        {testing::choiceOf(RDK_FEE_SUMMARY, 1, true, 1, 2), "取费汇总表", "临时设施费"},
        {quantities, "材料数量统计表", "C003"},
        {testing::choiceOf(RDK_NOTES), "编制说明", "本工程为示例线路。"},
    };
    for (const auto& r : reports) {
        SCOPED_TRACE(r.title);
        const std::string text = renderPdf(doc, r.choice, folder.file(std::string(r.title) + ".pdf"));
        EXPECT_NE(text.find(r.title), std::string::npos) << text.substr(0, 400);
        EXPECT_NE(text.find(r.data), std::string::npos) << text.substr(0, 800);
        EXPECT_NE(text.find("第1页"), std::string::npos);
    }
}

// The sample budget that ships (made at build time from the overhead-line template, which
// carries a report entry for every kind) prints every one of its reports: each entry's own
// template, its print object the first one of its kind.
TEST(ReportFeedPdf, EveryReportOfTheSampleBudgetRenders) {
    testing::loadShippedSystemData();
    lumo::CVordDoc doc;
    ASSERT_NO_THROW(doc.LoadFile(lumo::appPath("examples/35kV示例线路工程.lmo")));
    ASSERT_EQ(doc.m_aReports.count(), 15);
    const lumo::zxm& project = *doc.ZXMArray.at(0);
    const lumo::Zcb* table = nullptr;
    doc.m_aZcb.forEach([&](const lumo::Zcb& t) {
        if (!table && !t.Azc.empty() && !t.Adj.empty()) table = &t;
    });
    ASSERT_NE(table, nullptr);
    lumo::testing::TempFolder folder;
    for (int i = 0; i < doc.m_aReports.count(); ++i) {
        const lumo::PrintList& entry = *doc.m_aReports.at(i);
        SCOPED_TRACE(entry.bbmc);
        ReportPrintChoice choice = testing::choiceOf(entry.bbxh);
        switch (printObjectOf(entry.bbxh)) {
        case PrintObjectKind::Project:
        case PrintObjectKind::ProjectOrItem:
            choice.objectId = project.id;
            choice.subProject = true;
            choice.objectName = project.mc;
            choice.option1 = choice.option2 = 1;  // kind 4: both tables appended
            break;
        case PrintObjectKind::MaterialTable:
            choice.objectId = table->id;
            choice.objectName = table->mc;
            for (int c = 0; c < table->Adj.count(); ++c) choice.columnIds.push_back(c);
            choice.askObject = true;
            break;
        case PrintObjectKind::None:
            break;
        }
        if (entry.bbxh == RDK_FEE_SUMMARY) choice.option1 = choice.option2 = doc.m_aQfb.at(0)->id;

        ReportObject report;
        std::string message;
        report.loadTemplateOrDefault(entry.mbwb, entry.bbxh, message);
        EXPECT_EQ(message, "");
        ReportEventSink sink(report, &doc, choice);
        report.connectEvents(&sink);
        report.generate();
        EXPECT_TRUE(sink.problems().empty()) << sink.problems().front();
        if (entry.bbxh != RDK_NOTES) {
            EXPECT_GT(report.layout()->RowCount(), 0u);
        }
        const std::string path = folder.file(entry.bbmc + ".pdf");
        std::string error;
        ASSERT_TRUE(exportPdf(*report.layout(), pageSizeOf(report), path, QString::fromStdString(entry.bbmc), error)) << error;
        const std::string text = testing::pdfText(path);
        EXPECT_NE(text.find(entry.bbmc), std::string::npos) << text.substr(0, 400);
        if (entry.bbxh != RDK_NOTES) {
            EXPECT_NE(text.find("工程名称：35kV示例线路工程"), std::string::npos) << text.substr(0, 400);
        }
        // The notes print with the report parameters they name filled in.
        if (entry.bbxh == RDK_NOTES) {
            EXPECT_NE(text.find("35kV示例线路工程，电压等级35kV，线路长度6.500 Km。"), std::string::npos) << text;
        }
    }
}

}  // namespace
}  // namespace report
