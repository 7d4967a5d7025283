#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "model/tests/TempFolder.h"
#include "report/XlsxExport.h"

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
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(folder.entries().empty());
}

// Runs Debian's Python (where python3-openpyxl installs) with openpyxl on a workbook and returns what it prints; empty
// when Python or openpyxl is missing.
std::string readBack(const std::string& path, const std::string& script) {
    if (std::system("/usr/bin/python3 -c 'import openpyxl' >/dev/null 2>&1") != 0) return {};
    const std::string command = "/usr/bin/python3 -c '" + script + "' '" + path + "'";
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
        pclose(p);
    }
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
    if (out.empty()) GTEST_SKIP() << "python3-openpyxl is not installed";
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
    if (out.empty()) GTEST_SKIP() << "python3-openpyxl is not installed";
    EXPECT_EQ(out, "杆塔明细表 True\n");
}

}  // namespace
}  // namespace report
