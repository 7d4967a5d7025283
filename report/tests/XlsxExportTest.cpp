#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "model/tests/TempFolder.h"
#include "report/ReportEventSink.h"
#include "report/XlsxExport.h"
#include "report/tests/CommandOutput.h"
#include "report/tests/FeedFixture.h"
#include "report/tests/FeedRun.h"
#include "report/tests/SampleBudget.h"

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
                          Case{"#.###", "0.3", 0.3, "0.0"}, Case{"#.##", "-0.48", -0.48, "0.00"},
                          Case{"#.00", "0.00", 0, "0.00"}, Case{"#,###.##", "0.5", 0.5, "#,##0.0"},
                          Case{"00,000", "00,012", 12, "00,000"}, Case{"#,#00", "05", 5, "#,#00"},
                          Case{"", "83666", 83666, "0"},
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

// The summary table's body: amounts in ten thousands of yuan with four decimals, the share
// with two, the unit investment whole; empty amounts stay empty cells.
const char* const kSummaryBody = "A5 s 一 \n"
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
              "I6 n 30 0\n";

TEST_F(XlsxOfTheFeedBudget, SummaryTableHoldsNumbersInTheFormatsItPrints) {
    const std::string path = exportedReport(doc, testing::choiceOf(RDK_SUMMARY), folder.file("总预算表.xlsx"));
    EXPECT_EQ(readBack(path + "' '5", kBodyCells), kSummaryBody);
}

TEST_F(XlsxOfTheFeedBudget, NumbersAreWrittenWithAPointUnderALocaleOfDecimalCommas) {
    const char* german = std::setlocale(LC_ALL, "de_DE.UTF-8");
    if (!german) german = std::setlocale(LC_ALL, "de_DE");
    if (!german) GTEST_SKIP() << "no German locale (test.sh generates de_DE.UTF-8)";
    std::string path;
    {
        // The program runs under the person's locale, as Qt sets it at start.
        struct Restore {
            ~Restore() { std::setlocale(LC_ALL, "C"); }
        } restore;
        path = exportedReport(doc, testing::choiceOf(RDK_SUMMARY), folder.file("总预算表.xlsx"));
    }
    EXPECT_EQ(readBack(path + "' '5", kBodyCells), kSummaryBody);
    // Every number the sheet's XML holds (cell values, column widths, margins) reads as one.
    EXPECT_EQ(readBack(path,
                       "import sys, zipfile, re\n"
                       "xml = zipfile.ZipFile(sys.argv[1]).read(\"xl/worksheets/sheet1.xml\").decode()\n"
                       "found = re.findall(r\"<v>([^<]*)</v>|\\b(?:width|left|right|top|bottom|header|footer)=\\\"([^\\\"]*)\\\"\", xml)\n"
                       "values = [a or b for a, b in found]\n"
                       "print(len(values) > 20, [v for v in values if \",\" in v])\n"),
              "True []\n");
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
              "D5 n 0.3 0.0\n"
              "E5 n 0.6 0.0\n"
              "F5 n 0.1 0.0\n"
              "G5 n 0.1 0.0\n"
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

// Every body cell of a workbook as a spreadsheet shows it, one per line: "row<TAB>column<TAB>
// text" with a backslash, tab and line end escaped; a number rendered with its number format
// by the rules of the spreadsheet's format codes (sections for positive and negative
// numbers, quoted and escaped literals, "0" a digit always shown, "#" one shown when it
// matters, so that ".48" is what "#.00" shows of 0.48, "," thousands, "." the point, halves
// away from zero), written here from those rules. A code outside them shows "?" and the code.
// The last line is the count of numeric cells.
const char* const kShownBodyCells = R"PY(
import sys, openpyxl
from decimal import Decimal, ROUND_HALF_UP
def sections(code):
    out, cur, quoted, escaped = [], "", False, False
    for ch in code:
        if escaped: cur += ch; escaped = False
        elif ch == "\\" and not quoted: cur += ch; escaped = True
        elif ch == "\"": cur += ch; quoted = not quoted
        elif ch == ";" and not quoted: out.append(cur); cur = ""
        else: cur += ch
    return out + [cur]
def tokens(section):
    out, i = [], 0
    while i < len(section):
        ch = section[i]
        if ch == "\"":
            j = section.index("\"", i + 1); out.append(("lit", section[i + 1:j])); i = j + 1
        elif ch == "\\": out.append(("lit", section[i + 1])); i += 2
        elif ch in "0#,.": out.append(("pic", ch)); i += 1
        else: out.append(("lit", ch)); i += 1
    return out
def render(value, code):
    if code == "General": return None
    parts = sections(code)
    negative = value < 0
    section = parts[1] if negative and len(parts) > 1 else parts[0]
    toks = tokens(section)
    pics = [i for i, t in enumerate(toks) if t[0] == "pic"]
    if not pics or pics != list(range(pics[0], pics[-1] + 1)): return None
    pattern = "".join(t[1] for t in toks if t[0] == "pic")
    whole, _, fraction = pattern.partition(".")
    decimals, least = len(fraction), fraction.count("0")
    digits = format(Decimal(repr(abs(value))).quantize(Decimal(1).scaleb(-decimals), rounding=ROUND_HALF_UP), "f")
    ipart, _, fpart = digits.partition(".")
    while len(fpart) > least and fpart.endswith("0"): fpart = fpart[:-1]
    if ipart == "0": ipart = ""
    ipart = ipart.rjust(whole.count("0"), "0")
    if "," in whole.strip(","):
        head, groups = ipart, []
        while len(head) > 3: groups.insert(0, head[-3:]); head = head[:-3]
        ipart = ",".join([head] + groups)
    number = ipart + ("." + fpart if "." in pattern else "")
    before = "".join(t[1] for t in toks[:pics[0]])
    after = "".join(t[1] for t in toks[pics[-1] + 1:])
    text = before + number + after
    return "-" + text if negative and len(parts) == 1 and Decimal(digits) != 0 else text
def escaped(text):
    return text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")
ws = openpyxl.load_workbook(sys.argv[1]).active
numbers = 0
for row in ws.iter_rows(min_row=int(sys.argv[2])):
    for c in row:
        if c.data_type == "n" and c.value is not None:
            numbers += 1
            shown = render(c.value, c.number_format)
            if shown is None: shown = "?" + c.number_format
        else:
            shown = "" if c.value is None else str(c.value)
        print(c.row, c.column, escaped(shown), sep="\t")
print(numbers)
)PY";

std::string escapedCell(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\\') out += "\\\\";
        else if (c == '\t') out += "\\t";
        else if (c == '\n') out += "\\n";
        else out += c;
    }
    return out;
}

// Exports a laid-out report and compares each body cell of the workbook, as the
// spreadsheet shows it, with what the page prints in that cell (a stacked cell's values one
// per line on the page, one per sheet column). Returns the count of numeric cells.
int expectWorkbookShowsThePage(Report& r, const std::string& path) {
    std::string error;
    EXPECT_TRUE(exportToXlsx(r, path, error)) << error;
    const int firstRow = r.LayoutColumns().levels + 3;
    std::string expected;
    for (std::size_t row = 0; row < r.RowCount(); ++row) {
        int column = 1;
        for (int leaf = 0; leaf < r.GetTotalLeafCount(); ++leaf) {
            const std::string text = r.GetCellText(static_cast<int>(row), leaf);
            const std::size_t parts = r.cellSource()->valueCount(static_cast<std::size_t>(leaf));
            std::size_t from = 0;
            for (std::size_t part = 0; part < parts; ++part) {
                const std::size_t end = part + 1 < parts ? text.find('\n', from) : std::string::npos;
                expected += std::to_string(firstRow + static_cast<int>(row)) + "\t" + std::to_string(column++) + "\t" +
                            escapedCell(std::string_view(text).substr(from, end == std::string::npos ? end : end - from)) +
                            "\n";
                from = end == std::string::npos ? text.size() : end + 1;
            }
        }
    }
    std::string shown = readBack(path + "' '" + std::to_string(firstRow), kShownBodyCells);
    const std::size_t last = shown.size() < 2 ? 0 : shown.rfind('\n', shown.size() - 2) + 1;
    const int numbers = std::atoi(shown.c_str() + last);
    shown.erase(last);
    EXPECT_EQ(shown, expected);
    return numbers;
}

// Every report of the sample budget: each body cell of its workbook shows what the page
// prints, numbers included: below 1, zero, whole, with one to four decimals.
TEST(XlsxExport, EveryCellOfTheSampleBudgetsWorkbooksShowsWhatThePagePrints) {
    const testing::SampleBudget sample;
    const lumo::CVordDoc& doc = sample.doc;
    ASSERT_EQ(doc.m_aReports.count(), 15);
    lumo::testing::TempFolder folder;
    int numbers = 0;
    for (int i = 0; i < doc.m_aReports.count(); ++i) {
        const lumo::PrintList& entry = *doc.m_aReports.at(i);
        if (entry.bbxh == RDK_NOTES) continue;
        SCOPED_TRACE(entry.bbmc);
        testing::SampleRun run(doc, entry);
        numbers += expectWorkbookShowsThePage(*run.report.layout(), folder.file(entry.bbmc + ".xlsx"));
    }
    EXPECT_GT(numbers, 1000);
}

// A report laid out from a template's detail grid: one record per value, each numeric field
// holding it.
class ValueRecords : public ReportEvents {
public:
    ValueRecords(ReportObject& report, std::vector<double> values) : report_(report), values_(std::move(values)) {}
    bool generate(const std::string& templateText) {
        std::string error;
        if (!report_.loadTemplateText(templateText, &error)) {
            ADD_FAILURE() << error;
            return false;
        }
        report_.connectEvents(this);
        report_.generate();
        return report_.layout()->RowCount() == values_.size();
    }
    void fetchRecords() override {
        Recordset& rs = report_.detailGrid()->recordset();
        for (double v : values_) {
            rs.append();
            for (int f = 1; f <= rs.fieldCount(); ++f) rs.field(f)->setFloat(v);
            rs.post();
        }
    }

private:
    ReportObject& report_;
    std::vector<double> values_;
};

// A column per display mask, a row per value: negative numbers, zero, numbers below 1, with
// thousands separators, with text around them ("%" and "¥"), with three and four decimals;
// the field's value also times 3 in a box under it, worked from the number as printed.
TEST(XlsxExport, EveryMaskShowsInTheWorkbookWhatThePagePrints) {
    const char* const masks[] = {"#.##", "#,##0.00", "#,###", "0.00%", "¥0.00", "0.000", "0.0000",
                                 "#",    "0",        "00,000", "#.00", "0.###", "共#.#个", "#,###.####"};
    std::string fields, columns, titles;
    for (std::size_t i = 0; i < std::size(masks); ++i) {
        const std::string name = "F" + std::to_string(i), comma = i ? ", " : "";
        fields += comma + "{\"name\": \"" + name + "\", \"type\": 5, \"format\": \"" + masks[i] + "\"}";
        columns += comma + "{\"name\": \"" + name + "\", \"field\": \"" + name +
                   "\", \"width\": 2, \"contentCell\": {\"boxLayout\": 1, \"boxes\": [{\"kind\": 4, \"field\": \"" +
                   name + "\"}, {\"kind\": 8, \"text\": \"[#" + name + "*3:" + masks[i] + "#]\"}]}}";
        titles += comma + "{\"column\": \"" + name + "\", \"text\": \"" + masks[i] + "\"}";
    }
    ReportObject report;
    ValueRecords records(report, {-1234.5, -0.48, 0, 0.48, 0.005, 12345.678, 1234567, 5, -7, 99.99951});
    ASSERT_TRUE(records.generate("{\"format\": \"LUMO report template\", \"version\": 1, \"detailGrid\": "
                                 "{\"fields\": [" + fields + "], \"columns\": [" + columns + "], \"titles\": [" + titles +
                                 "]}}"));
    lumo::testing::TempFolder folder;
    EXPECT_GT(expectWorkbookShowsThePage(*report.layout(), folder.file("masks.xlsx")), 200);
}

std::string repeated(std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// The spreadsheet library keeps 127 bytes of a number format and of a font name and cuts
// the rest, inside a character too. A mask with a few dozen Chinese characters around the
// number, or a long font name, must not reach it: the number keeps its value and its
// decimals under the plain format, the font is the workbook's default, and the workbook
// opens. Up to 127 bytes they are kept whole.
TEST(XlsxExport, FormatsAndFontNamesTooLongForTheLibraryFallBackAndTheWorkbookOpens) {
    const std::string han = "费";  // three bytes
    const struct {
        std::string mask, font;
        const char* plain;  // the format when the mask's is too long; nullptr when it is kept
    } columns[] = {
        // 19 characters around the number: 132 bytes with the section for negative numbers.
        {repeated(han, 10) + "0.00" + repeated(han, 9), repeated("宋", 50), "0.00"},
        {repeated(han, 20) + "#,##0.0" + repeated(han, 20), "宋体", "#,##0.0"},
        // After the number only: one section, 127 bytes in the first, 128 in the second.
        {"0.00X" + repeated(han, 40), "S" + repeated(han, 42), nullptr},
        {"0.00XY" + repeated(han, 40), "SS" + repeated(han, 42), "0.00"},
    };
    std::string fields, cells, titles;
    for (std::size_t i = 0; i < std::size(columns); ++i) {
        const std::string name = "F" + std::to_string(i), comma = i ? ", " : "";
        fields += comma + "{\"name\": \"" + name + "\", \"type\": 5, \"format\": \"" + columns[i].mask + "\"}";
        cells += comma + "{\"name\": \"" + name + "\", \"field\": \"" + name +
                 "\", \"width\": 2, \"contentCell\": {\"font\": {\"name\": \"" + columns[i].font + "\", \"size\": 10}}}";
        titles += comma + "{\"column\": \"" + name + "\", \"text\": \"" + name + "\"}";
    }
    ReportObject report;
    ValueRecords records(report, {-1234.5, 12.5});
    ASSERT_TRUE(records.generate("{\"format\": \"LUMO report template\", \"version\": 1, \"detailGrid\": "
                                 "{\"fields\": [" + fields + "], \"columns\": [" + cells + "], \"titles\": [" + titles +
                                 "]}}"));
    lumo::testing::TempFolder folder;
    const std::string path = folder.file("long.xlsx");
    std::string error;
    ASSERT_TRUE(exportToXlsx(*report.layout(), path, error)) << error;

    const std::string shown = readBack(path,
                                       "import sys, openpyxl\n"
                                       "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                                       "for row in ws.iter_rows(min_row=4):\n"
                                       "    for c in row:\n"
                                       "        print(c.coordinate, c.data_type, c.value, c.number_format, c.font.name)\n");
    std::string expected;
    for (const auto& [row, value] : {std::pair{"4", "-1234.5"}, std::pair{"5", "12.5"}})
        for (std::size_t i = 0; i < std::size(columns); ++i) {
            const std::string& mask = columns[i].mask;
            const std::string& font = columns[i].font;
            const std::string format = columns[i].plain ? columns[i].plain : "0.00\"" + mask.substr(4) + "\"";
            expected += std::string(1, char('A' + i)) + row + " n " + value + " " + format + " " +
                        (font.size() > 127 ? "Calibri" : font) + "\n";
        }
    EXPECT_EQ(shown, expected);
}

TEST(XlsxExport, ATitleTheDesignerPlacedIsTheHeading) {
    Report r;
    PlacedBox title;
    title.style.text = "杆塔明细表";
    title.style.bold = 1;
    title.style.fontSize = 10.5;  // 五号: the sheet keeps the size and names the family asked for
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
                                     "print(ws[\"A1\"].value, ws[\"A1\"].font.b, ws[\"A1\"].font.name, ws[\"A1\"].font.sz)\n");
    EXPECT_EQ(out, "杆塔明细表 True 宋体 10.5\n");
}

}  // namespace
}  // namespace report
