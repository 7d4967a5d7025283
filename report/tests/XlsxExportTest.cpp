#include <gtest/gtest.h>

#include "model/tests/TempFolder.h"
#include "report/ReportEventSink.h"
#include "report/XlsxExport.h"
#include "report/tests/CommandOutput.h"
#include "report/tests/FeedFixture.h"
#include "report/tests/FeedRun.h"

namespace report {
namespace {

TEST(XlsxExport, ColumnLetters) {
    struct Case {
        int column;
        const char* letters;
    };
    for (const Case& c : {Case{1, "A"}, Case{26, "Z"}, Case{27, "AA"}, Case{52, "AZ"}, Case{53, "BA"}, Case{702, "ZZ"},
                          Case{703, "AAA"}})
        EXPECT_EQ(columnLetters(c.column), c.letters);
}

TEST(XlsxExport, ReportWithoutColumnsIsRefused) {
    lumo::testing::TempFolder folder;
    Report r;
    std::string error;
    EXPECT_FALSE(exportToXlsx(r, folder.file("a.xlsx"), error));
    EXPECT_EQ(error, "报表没有列，无法导出到电子表格。请先添加列。");
    // The notes are text, not a table: the estimator is sent to the PDF, not to add columns.
    r.richBody.push_back({0, {{"本工程为示例线路。", {}}}});
    EXPECT_FALSE(exportToXlsx(r, folder.file("a.xlsx"), error));
    EXPECT_EQ(error, "这张报表是文字说明，没有表格，无法导出到电子表格。请用“导出PDF”。");
    EXPECT_TRUE(folder.entries().empty());
}

// Runs Debian's Python (where python3-openpyxl installs) with openpyxl on a workbook and
// returns what it prints. A reader that cannot run or prints nothing fails the test: a
// workbook nobody read back proves nothing.
std::string readBack(const std::string& path, const std::string& script) {
    const std::string out = testing::commandOutput("/usr/bin/python3 -c '" + script + "' '" + path + "'");
    EXPECT_FALSE(out.empty()) << "the workbook was not read back (python3-openpyxl, which test.sh installs)";
    return out;
}

TEST(XlsxExport, WorkbookReadsBackWithMergesStringsAndColumns) {
    // A group over the first two leaves, then 51 top-level leaves: 53 columns, A to BA.
    Report r;
    r.title.centre.text = "安装工程预算表";
    r.title.centre.bold = 1;
    r.brow.left.text = "工程名称：&[工程名称]";
    r.projectName = "某工程";
    r.brow.right.text = "单位：元";
    TableHeader* group = r.AddColumn(kRootColumnId);
    group->caption.text = "=合计";
    group->hasChildren = 1;
    for (int i = 1; i <= 53; ++i) {
        TableHeader* c = r.AddColumn(i <= 2 ? group->id : kRootColumnId);
        c->caption.text = "C" + std::to_string(i);
        c->widthUnits = 2;
        c->bodyAlignment = i == 3 ? 2 : 0;
    }
    r.dataRows = {{"=1+2", "+x", "-y", "@z", "力工页"}, {"1"}};
    lumo::testing::TempFolder folder;
    const std::string path = folder.file("报表.xlsx");
    std::string error;
    ASSERT_TRUE(exportToXlsx(r, path, error)) << error;

    const std::string script =
        "import sys, openpyxl\n"
        "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
        "merges = set(str(m) for m in ws.merged_cells.ranges)\n"
        "print(len(merges), [m in merges for m in [\"A1:BA1\", \"A3:B3\", \"C3:C4\", \"BA3:BA4\"]])\n"
        "for a in [\"A1\", \"A2\", \"BA2\", \"A3\", \"A4\", \"C3\", \"Z3\", \"AA3\", \"AZ3\", \"BA3\", \"A5\", \"B5\", \"C5\", \"D5\", \"E5\", \"A6\"]:\n"
        "    c = ws[a]\n"
        "    print(a, c.data_type, c.value)\n"
        "print(ws.page_setup.orientation, ws.page_setup.paperSize, ws.print_title_rows, ws.print_options.horizontalCentered)\n"
        "print(ws[\"C5\"].alignment.horizontal, ws[\"A5\"].border.left.style, ws[\"A1\"].font.b)\n";
    const std::string out = readBack(path, script);
    const std::string expected =
        "53 [True, True, True, True]\n"
        "A1 s 安装工程预算表\n"
        "A2 s 工程名称：某工程\n"
        "BA2 s 单位：元\n"
        "A3 s =合计\n"
        "A4 s C1\n"
        "C3 s C3\n"
        "Z3 s C26\n"
        "AA3 s C27\n"
        "AZ3 s C52\n"
        "BA3 s C53\n"
        "A5 s =1+2\n"
        "B5 s +x\n"
        "C5 s -y\n"
        "D5 s @z\n"
        "E5 s 力工页\n"
        "A6 s 1\n"
        "landscape 9 $1:$4 True\n"
        "right thin True\n";
    EXPECT_EQ(out, expected);
}

TEST(XlsxExport, NumbersAsPrinted) {
    struct Case {
        const char* mask;
        const char* printed;
        double value;
        const char* format;
    };
    for (const Case& c : {Case{"0.0000", "149.8074", 149.8074, "0.0000"}, Case{"0", "166453", 166453, "0"},
                          Case{"0.###", "16844.8", 16844.8, "0.0"}, Case{"0.###", "2", 2, "0"},
                          Case{"#.###", ".3", 0.3, "#.0"}, Case{"", "83666", 83666, "0"},
                          Case{"", "0.714", 0.714, "0.000"}, Case{"#,##0.00", "-1,234.50", -1234.5, "#,##0.00"},
                          Case{"0.00万元", "14.98万元", 14.98, "0.00\"万元\""},
                          Case{"¥0", "¥-5", -5, "\"¥\"0;\"¥\"-0"}}) {
        SCOPED_TRACE(c.printed);
        const auto number = spreadsheetNumber(c.mask, c.printed);
        ASSERT_TRUE(number.has_value());
        EXPECT_DOUBLE_EQ(number->value, c.value);
        EXPECT_EQ(number->format, c.format);
    }
    // A mask without a digit place prints itself, not the number, and a zero may print as
    // nothing: the text printed is kept.
    EXPECT_FALSE(spreadsheetNumber("合计", "合计").has_value());
    EXPECT_FALSE(spreadsheetNumber("#", "").has_value());
}

// The workbook of one report of the feed budget through its default template.
std::string exportedReport(const lumo::CVordDoc& doc, const ReportPrintChoice& choice, const std::string& path) {
    testing::FeedRun feed(&doc, choice);
    feed.report.connectEvents(feed.sink.get());
    feed.report.generate();
    std::string error;
    EXPECT_TRUE(exportToXlsx(*feed.report.layout(), path, error)) << error;
    return path;
}

// Every body cell that holds something, row by row: "A5 s 一" for a text, "C5 n 0.1302 0.0000"
// for a number with its format.
const char* const kBodyCells =
    "import sys, openpyxl\n"
    "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
    "first = int(sys.argv[2])\n"
    "for row in ws.iter_rows(min_row=first):\n"
    "    for c in row:\n"
    "        if c.value is None: continue\n"
    "        print(c.coordinate, c.data_type, c.value, c.number_format if c.data_type == \"n\" else \"\")\n";

// The data feed's small budget, calculated, and a folder for its workbooks.
class XlsxOfTheFeedBudget : public ::testing::Test {
protected:
    void SetUp() override {
        testing::loadShippedSystemData();
        testing::fillFeedBudget(doc);
        ASSERT_TRUE(doc.CalcBudget().empty());
    }
    lumo::CVordDoc doc;
    lumo::testing::TempFolder folder;
};

TEST_F(XlsxOfTheFeedBudget, SummaryTableHoldsNumbersInTheFormatsItPrints) {
    const std::string path = exportedReport(doc, testing::choiceOf(RDK_SUMMARY), folder.file("总预算表.xlsx"));
    // Amounts in ten thousands of yuan with four decimals, the share with two, the unit
    // investment whole; empty amounts stay empty cells.
    EXPECT_EQ(readBack(path + "' '5", kBodyCells),
              "A5 s 一 \n"
              "B5 s 线路本体 \n"
              "D5 n 0.1302 0.0000\n"
              "E5 n 0.5826 0.0000\n"
              "G5 n 0.7128 0.0000\n"
              "H5 n 2945.45 0.00\n"
              "I5 n 891 0\n"
              "A6 s 二 \n"
              "B6 s 辅助工程 \n"
              "C6 n 0.0242 0.0000\n"
              "G6 n 0.0242 0.0000\n"
              "H6 n 100 0.00\n"
              "I6 n 30 0\n");
}

TEST_F(XlsxOfTheFeedBudget, MaterialQuantitiesKeepThePerBaseQuantityAndItsTotalApart) {
    ReportPrintChoice choice = testing::choiceOf(RDK_MATERIAL_QUANTITIES, 1);
    choice.columnIds = {0, 1};  // ZM1 of 2 bases, NJ1 of 1
    choice.askObject = true;
    const std::string path = exportedReport(doc, choice, folder.file("材料数量统计表.xlsx"));
    const std::string header =
        "import sys, openpyxl\n"
        "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
        "print(sorted(str(m) for m in ws.merged_cells.ranges if m.min_row > 2))\n"
        "print([ws.cell(3, c).value for c in range(1, ws.max_column + 1)])\n"
        "print([ws.cell(4, c).value for c in range(1, ws.max_column + 1)])\n";
    // Each per-base column's header spans its two sheet columns.
    EXPECT_EQ(readBack(path, header),
              "['A3:A4', 'B3:B4', 'C3:C4', 'D3:E3', 'D4:E4', 'F3:G3', 'F4:G4', 'H3:H4', 'I3:I4', 'J3:J4', 'K3:K4', "
              "'L3:L4', 'M3:M4', 'N3:N4']\n"
              "['编码', '材料名称', '单位', 'ZM1', None, 'NJ1', None, '数量', '损耗(%)', '加损数量', '单价(元)', "
              "'合价(元)', '单重(kg)', '总重(kg)']\n"
              "[None, None, None, '2基', None, '1基', None, None, None, None, None, None, None, None]\n");
    // The quantity per base, then the quantity of all bases (ZM1 × 2, NJ1 × 1); a zero
    // printed as nothing stays an empty cell, as in the 小计 row.
    EXPECT_EQ(readBack(path + "' '5", kBodyCells),
              "A5 s C001 \n"
              "B5 s 钢筋 \n"
              "C5 s t \n"
              "D5 n 0.3 #.0\n"
              "E5 n 0.6 #.0\n"
              "F5 n 0.1 #.0\n"
              "G5 n 0.1 #.0\n"
              "H5 n 0.7 0.0\n"
              "I5 n 2 0\n"
              "J5 n 0.714 0.000\n"
              "K5 n 4000 0.00\n"
              "L5 n 2856 #\n"
              "M5 n 1000 0\n"
              "N5 n 714 #\n"
              "A6 s S001 \n"
              "B6 s 接地装置 \n"
              "C6 s 套 \n"
              "D6 n 1 #\n"
              "E6 n 2 #\n"
              "H6 n 2 0\n"
              "I6 n 0 0\n"
              "J6 n 2 0\n"
              "K6 n 100 0.00\n"
              "L6 n 200 #\n"
              "M6 n 5 0\n"
              "N6 n 10 #\n"
              "A7 s C003 \n"
              "B7 s 螺栓 \n"
              "C7 s kg \n"
              "D7 n 5 #\n"
              "E7 n 10 #\n"
              "H7 n 10 0\n"
              "I7 n 1 0\n"
              "J7 n 10.1 0.0\n"
              "K7 n 12 0.00\n"
              "L7 n 121 #\n"
              "M7 n 1 0\n"
              "N7 n 10 #\n"
              "B8 s   小  计 \n"
              "L8 n 3177 #\n"
              "N8 n 734 #\n");
}

TEST(XlsxExport, ATitleTheDesignerPlacedIsTheHeading) {
    Report r;
    PlacedBox title;
    title.style.text = "杆塔明细表";
    title.style.bold = 1;
    title.left = 5000;
    r.title.placed.push_back(title);
    r.AddColumn(kRootColumnId)->widthUnits = 2;
    lumo::testing::TempFolder folder;
    const std::string path = folder.file("placed.xlsx");
    std::string error;
    ASSERT_TRUE(exportToXlsx(r, path, error)) << error;
    const std::string out = readBack(path,
                                     "import sys, openpyxl\n"
                                     "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                                     "print(ws[\"A1\"].value, ws[\"A1\"].font.b)\n");
    EXPECT_EQ(out, "杆塔明细表 True\n");
}

}  // namespace
}  // namespace report
