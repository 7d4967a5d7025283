// Every report kind, fed from a calculated budget through its default template, renders to a
// PDF whose text layer holds the report's title and its data.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <algorithm>

#include "model/ProgramFolder.h"
#include "model/tests/TempFolder.h"
#include "report/QtReportCanvas.h"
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
    lumo::testing::TempFolder folder;
    for (int i = 0; i < doc.m_aReports.count(); ++i) {
        const lumo::PrintList& entry = *doc.m_aReports.at(i);
        SCOPED_TRACE(entry.bbmc);
        const ReportPrintChoice choice = testing::sampleChoiceOf(doc, entry.bbxh);
        if (printObjectOf(entry.bbxh) == PrintObjectKind::MaterialTable) {
            ASSERT_NE(choice.objectId, 0);
        }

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

// A text without the spaces and line ends where lines may break.
std::string withoutBreaks(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != ' ' && c != '\n' && c != '\t') out += c;
    return out;
}

// Checks a placed cell against its text with the canvas's own measures: its lines hold all
// of the text, each as wide as the cell allows, all of them as high; a number stands on
// one line. Returns true when the text is set smaller than `font`.
bool expectWhole(ReportCanvas& dc, const PlacedCell& cell, const std::string& text, const DeviceFont& font) {
    std::string lines;
    for (const std::string& line : cell.text.lines) {
        lines += line;
        EXPECT_LE(dc.measure(cell.text.font, line).cx, cell.inner.width()) << line << " in " << text;
    }
    EXPECT_EQ(withoutBreaks(lines), withoutBreaks(text));
    EXPECT_LE(cell.text.height(), cell.inner.height()) << text;
    EXPECT_GE(cell.text.lineHeight, dc.measure(cell.text.font, "0").cy);
    if (isNumberText(text)) {
        EXPECT_EQ(cell.text.lines.size(), 1u) << text;
    }
    return cell.text.font.height < font.height;
}

// The money columns of each kind's default template: an amount of ten digits fits them.
const std::map<int, std::vector<std::string>>& amountColumns() {
    static const std::map<int, std::vector<std::string>> columns = {
        {RDK_SUMMARY, {"建筑", "设备", "安装", "其它", "合计"}},
        {RDK_ITEM_TOTALS, {"总价"}},
        {RDK_ITEM_COSTS, {"建筑", "设备", "装材", "安装", "人工", "材料", "机械", "小计", "其它", "合计"}},
        {RDK_NORM_BUDGET, {"azh", "rgh", "clh", "jxh", "zch", "sbh"}},
        {RDK_FEE_CALC, {"基数", "金额", "人工", "装材", "设备", "材料", "机械"}},
        {RDK_ITEM_MATERIALS, {"总价"}},
        {RDK_MATERIAL_TABLE, {"总价", "材差"}},
        {RDK_FEE_SUMMARY, {"合计", "单位投资"}},
        {RDK_MATERIAL_QUANTITIES, {"总价"}},
    };
    return columns;
}

// One row that holds an amount of ten digits in the named columns.
class TenDigitAmounts : public CellSource {
public:
    std::vector<bool> amount;
    std::string text;
    std::size_t rowCount() const override { return 1; }
    std::string cellText(std::size_t, std::size_t column) const override {
        return column < amount.size() && amount[column] ? text : std::string();
    }
};

// Every report of the sample budget laid out with the printing font's own measures: every
// caption and cell shows all its text, no number breaks or leaves its cell, each row is on
// one page, and the templates' columns are wide enough that none of the sample's figures,
// and no amount of up to ten digits, is set smaller.
TEST(ReportFeedPdf, EveryCellOfTheSampleBudgetsReportsIsPrintedWhole) {
    testing::loadShippedSystemData();
    lumo::CVordDoc doc;
    ASSERT_NO_THROW(doc.LoadFile(lumo::appPath("examples/35kV示例线路工程.lmo")));
    for (int i = 0; i < doc.m_aReports.count(); ++i) {
        const lumo::PrintList& entry = *doc.m_aReports.at(i);
        if (entry.bbxh == RDK_NOTES) continue;
        SCOPED_TRACE(entry.bbmc);
        testing::SampleRun run(doc, entry);
        ReportObject& report = run.report;
        Report& r = *report.layout();
        ReportPages pages(r, pageSizeOf(report));
        QtReportCanvas dc(nullptr, pages.widthUnits(), pages.heightUnits());

        std::vector<std::string> smaller;
        int headerHeight = 0;
        for (const PlacedCell& cell : r.HeaderCells(dc, r.LayoutColumns(), 0, 0, headerHeight)) {
            const PrintObject& caption = r.columns[static_cast<std::size_t>(cell.column)]->caption;
            if (expectWhole(dc, cell, caption.text, Report::MakeFont(dc, caption))) smaller.push_back(caption.text);
        }
        const std::vector<std::size_t>& starts = r.PageStarts();
        ASSERT_EQ(starts.size(), static_cast<std::size_t>(pages.pageCount()));
        // No heading stands alone at the foot of a page.
        for (std::size_t page = 1; page < starts.size(); ++page) {
            EXPECT_FALSE(r.cellSource()->keepsWithNext(starts[page] - 1)) << "page " << page << ": " << r.GetCellText(static_cast<int>(starts[page] - 1), 1);
        }
        for (int page = 1; page <= pages.pageCount(); ++page) {
            PrintInfo info;
            info.currentPage = page;
            int bottom = 0;
            for (const PlacedCell& cell : r.BodyCells(dc, info, 0, 0, bottom)) {
                const auto row = static_cast<std::size_t>(cell.row);
                EXPECT_GE(row, starts[static_cast<std::size_t>(page) - 1]);
                EXPECT_LT(row, static_cast<std::size_t>(page) < starts.size() ? starts[static_cast<std::size_t>(page)] : r.RowCount());
                const std::string text = r.GetCellText(cell.row, cell.column);
                const DeviceFont font = Report::MakeFont(dc, r.leafColumns[static_cast<std::size_t>(cell.column)]->cellStyle);
                // The data feed makes the columns of kinds 13 and 14 one per item or per
                // material table column, in a width of its own: they hold what fits and set the
                // rest smaller, as any column.
                const std::string& name = report.generatedColumns()[static_cast<std::size_t>(cell.column)];
                const bool made = name.rfind("Field", 0) == 0 || name.find_first_not_of("0123456789") == std::string::npos;
                if (expectWhole(dc, cell, text, font) && !made) smaller.push_back(text);
            }
            EXPECT_LE(bottom, r.rowsPerPage * r.bodyRowHeightDevice);
        }
        EXPECT_TRUE(smaller.empty()) << "set smaller: " << smaller.front();

        // The money columns hold ten digits in their own font.
        const auto amounts = amountColumns().find(entry.bbxh);
        if (amounts == amountColumns().end()) continue;
        TenDigitAmounts ten;
        ten.text = entry.bbxh == RDK_SUMMARY ? "999999.9999" : "9999999999";  // the summary shows ten thousands
        for (const std::string& name : report.generatedColumns()) {
            const Column* column = report.detailGrid()->columnByName(name);
            ten.amount.push_back(column && std::find(amounts->second.begin(), amounts->second.end(), column->dataField) !=
                                                  amounts->second.end());
        }
        EXPECT_EQ(std::count(ten.amount.begin(), ten.amount.end(), true), static_cast<long>(amounts->second.size()));
        r.setCellSource(&ten);
        PrintInfo first;
        int bottom = 0;
        for (const PlacedCell& cell : r.BodyCells(dc, first, 0, 0, bottom)) {
            const DeviceFont font = Report::MakeFont(dc, r.leafColumns[static_cast<std::size_t>(cell.column)]->cellStyle);
            EXPECT_EQ(cell.text.font.height, font.height) << report.generatedColumns()[static_cast<std::size_t>(cell.column)];
        }
    }
}

// A measuring canvas that writes down where each line of text goes: the part of its
// rectangle its text takes, by the canvas's own measures and the text's alignment.
class TextPlaces : public QtReportCanvas {
public:
    struct Placed {
        std::string text;
        Rect rect;  // the rectangle it was drawn in
        int left, right;  // what its text takes of it
    };
    using QtReportCanvas::QtReportCanvas;
    void drawText(const DeviceFont& font, int, const Rect& r, std::string_view text, unsigned flags) override {
        if (text.empty() || !(flags & TextFlags::SingleLine)) return;
        const int width = measure(font, text).cx;
        const int left = flags & TextFlags::Center ? (r.left + r.right - width) / 2 : flags & TextFlags::Right ? r.right - width : r.left;
        placed.push_back({std::string(text), r, left, left + width});
    }
    std::vector<Placed> placed;
};

// Every report of the sample budget drawn page by page in the families its templates ask
// for (宋体 and 黑体 in the CJK families that stand for them): every line of text stays
// within the rectangle it is drawn in (a designer's box, a band, a cell) and clear of
// every other text beside it.
TEST(ReportFeedPdf, EveryTextOfTheSampleBudgetsReportsStaysInItsBoxAndClearOfTheOthers) {
    testing::loadShippedSystemData();
    lumo::CVordDoc doc;
    ASSERT_NO_THROW(doc.LoadFile(lumo::appPath("examples/35kV示例线路工程.lmo")));
    int texts = 0;
    for (int i = 0; i < doc.m_aReports.count(); ++i) {
        const lumo::PrintList& entry = *doc.m_aReports.at(i);
        SCOPED_TRACE(entry.bbmc);
        testing::SampleRun run(doc, entry);
        Report& r = *run.report.layout();
        ReportPages pages(r, pageSizeOf(run.report));
        const int count = pages.pageCount();
        for (int page = 1; page <= count; ++page) {
            SCOPED_TRACE("page " + std::to_string(page));
            TextPlaces dc(nullptr, pages.widthUnits(), pages.heightUnits());
            PrintInfo info;
            info.maxPage = count;
            info.currentPage = page;
            info.drawRect = Rect{0, 0, pages.widthUnits(), pages.heightUnits()};
            r.DrawPage(dc, info);
            texts += static_cast<int>(dc.placed.size());
            for (std::size_t a = 0; a < dc.placed.size(); ++a) {
                const TextPlaces::Placed& t = dc.placed[a];
                EXPECT_TRUE(t.left >= t.rect.left && t.right <= t.rect.right)
                    << t.text << " takes " << t.left << " to " << t.right << " of " << t.rect.left << " to " << t.rect.right;
                for (std::size_t b = a + 1; b < dc.placed.size(); ++b) {
                    const TextPlaces::Placed& u = dc.placed[b];
                    const bool sameLines = t.rect.top < u.rect.bottom && u.rect.top < t.rect.bottom;
                    EXPECT_FALSE(sameLines && t.left < u.right && u.left < t.right) << t.text << " runs into " << u.text;
                }
            }
        }
    }
    EXPECT_GT(texts, 1000);
}

}  // namespace
}  // namespace report
