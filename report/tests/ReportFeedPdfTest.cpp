// Every report kind, fed from a calculated budget through its default template, renders to a
// PDF whose text layer holds the report's title and its data.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "model/tests/TempFolder.h"
#include "report/ReportEventSink.h"
#include "report/ReportOutput.h"
#include "report/ReportTemplate.h"
#include "report/tests/FeedFixture.h"
#include "report/tests/FeedRun.h"

namespace report {
namespace {

std::string pdfText(const std::string& path) {
    if (std::system("pdftotext -v >/dev/null 2>&1") != 0) return {};
    std::string out;
    if (FILE* p = popen(("pdftotext -enc UTF-8 '" + path + "' -").c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
        pclose(p);
    }
    return out;
}

// Generates the report of `choice` from `doc` and writes it to a PDF; returns its text layer
// (empty when pdftotext is missing).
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
    return pdfText(path);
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
        if (text.empty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
        EXPECT_NE(text.find(r.title), std::string::npos) << text.substr(0, 400);
        EXPECT_NE(text.find(r.data), std::string::npos) << text.substr(0, 800);
        EXPECT_NE(text.find("第1页"), std::string::npos);
    }
}

}  // namespace
}  // namespace report
