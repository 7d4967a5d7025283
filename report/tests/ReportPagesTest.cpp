#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <sstream>
#include <utility>
#include <vector>

#include "report/Report.h"
#include "report/tests/RecordingCanvas.h"

namespace report {
namespace {

using testing::RecordingCanvas;

class FixedClock : public Clock {
public:
    std::tm now() const override {
        std::tm t{};
        t.tm_year = 2024 - 1900;
        t.tm_mon = 2;  // March
        t.tm_mday = 9;
        t.tm_hour = 7;
        t.tm_min = 5;
        t.tm_sec = 3;
        return t;
    }
};

TEST(PageMacros, TableOfMacros) {
    Report r;
    FixedClock clock;
    r.setClock(&clock);
    r.startPageNumber = 5;
    r.setTotalPages = 40;
    r.itemName = "线路本体";
    r.projectName = "某110kV线路工程";
    r.compilingCompany = "设计院";
    r.compiler = "张";
    r.fileName = "a.lmd";
    r.fullFileName = "/home/a.lmd";
    r.budgetText = "预";
    r.lineLength = 12.3456;
    PrintInfo info;
    info.currentPage = 2;
    info.maxPage = 3;
    struct Case {
        const char* text;
        const char* expanded;
    };
    for (const Case& c : {
             Case{"第&[页码]页,共&[总页数]页", "第2页,共3页"},
             Case{"&[设页码]", "6"},
             Case{"&[设总页数]", "40"},
             Case{"&[年]-&[月]-&[日] &[时]:&[分]:&[秒]", "2024-3-9 7:5:3"},
             Case{"&[项目名称]|&[工程名称]|&[编制单位]|&[编制人]", "线路本体|某110kV线路工程|设计院|张"},
             Case{"&[文件名] &[文件全名] &[预]", "a.lmd /home/a.lmd 预"},
             Case{"全长&[线路全长]", "全长12.346KM"},
             Case{"&[页码]&[页码]", "22"},
             Case{"&[未知]", "&[未知]"},
         }) {
        std::string text = c.text;
        r.ExpandMacros(text, &info);
        EXPECT_EQ(text, c.expanded);
    }
}

// The macros are replaced in the order 设页码, 设总页数, 页码, 总页数, 年 ... 秒, 项目名称,
// 工程名称, 编制单位, 编制人, 文件名, 文件全名, 线路全长, 预, each everywhere in the text
// as it stands by then: a value that holds a later macro, or makes one with the text
// beside it, has that macro replaced too; an earlier macro, or its own, stays as typed.
TEST(PageMacros, OddTextsExpandAsEachMacroInTurn) {
    struct Case {
        const char* text;
        const char* expanded;
        std::string item = "线路本体", project = "某工程", compiler = "张", file = "a.lmd", fullFile = "/home/a.lmd";
        bool withPage = true;
    };
    const Case cases[] = {
        // Cut, unclosed, unknown and stray brackets stay as typed.
        {"第&[页码", "第&[页码"},
        {"第&[页码]页&[", "第2页&["},
        {"&[页码]]", "2]"},
        {"&[[页码]", "&[[页码]"},
        {"&&[页码]", "&2"},
        {"&[ 页码]", "&[ 页码]"},
        {"&[未知]&[页码]", "&[未知]2"},
        {"&[]", "&[]"},
        // Nested and adjacent: the inner macro goes, the outer brackets stay.
        {"&[&[页码]]", "&[2]"},
        {"&[页码]&[总页数]&[设页码]", "236"},
        {"&[设&[页码]页码]", "&[设2页码]"},
        // Without the print information the page macros stay, the others do not.
        {.text = "&[页码]/&[设总页数]", .expanded = "&[页码]/40", .withPage = false},
        // A value holding a later macro has it replaced, once per copy.
        {.text = "&[项目名称]", .expanded = "某工程", .item = "&[工程名称]"},
        {.text = "&[项目名称]", .expanded = "张张", .item = "&[工程名称]&[工程名称]", .project = "&[编制人]"},
        {.text = "<&[文件名]>", .expanded = "</home/a.lmd>", .file = "&[文件全名]"},
        // An earlier macro, or the macro itself, in a value stays as typed.
        {.text = "&[工程名称]", .expanded = "&[项目名称]", .project = "&[项目名称]"},
        {.text = "&[项目名称]", .expanded = "&[项目名称]", .item = "&[项目名称]"},
        {.text = "&[编制人]", .expanded = "第&[页码]页", .compiler = "第&[页码]页"},
        // A value that completes a later macro with the text around it.
        {.text = "&[项目名称]编制人]", .expanded = "张", .item = "&["},
        {.text = "&[工程&[项目名称]称]", .expanded = "某工程", .item = "名"},
        {.text = "&[文件全名&[文件名]", .expanded = "/home/a.lmd", .file = "]"},
        // ... but not an earlier one.
        {.text = "&[项目&[工程名称]称]", .expanded = "&[项目名称]", .project = "名"},
        {.text = "&[编制人&[文件名]", .expanded = "&[编制人]", .file = "]"},
        // A later macro that leaves nothing does not join what stood around it into an
        // earlier one.
        {"&[项目&[线路全长]名称]", "&[项目名称]"},
        {.text = "&[项目&[编制人]名称]", .expanded = "&[项目名称]", .compiler = ""},
        {.text = "&[编制&[项目名称]人]", .expanded = "张", .item = ""},
    };
    FixedClock clock;
    PrintInfo info;
    info.currentPage = 2;
    info.maxPage = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Report r;
        r.setClock(&clock);
        r.startPageNumber = 5;
        r.setTotalPages = 40;
        r.itemName = c.item;
        r.projectName = c.project;
        r.compiler = c.compiler;
        r.fileName = c.file;
        r.fullFileName = c.fullFile;
        std::string text = c.text;
        r.ExpandMacros(text, c.withPage ? &info : nullptr);
        EXPECT_EQ(text, c.expanded);
    }
}

// The rule itself, as slow as it reads: each macro in turn, replaced everywhere in the text,
// the search going on after the value it put in.
std::string replacedInTurn(std::string text, const std::vector<std::pair<std::string, std::string>>& macros) {
    for (const auto& [macro, value] : macros)
        for (std::size_t pos = 0; (pos = text.find(macro, pos)) != std::string::npos; pos += value.size())
            text.replace(pos, macro.size(), value);
    return text;
}

// Texts and values made of pieces of macros, brackets and names, some of them empty, give
// what the rule gives.
TEST(PageMacros, PiecesOfMacrosExpandAsTheRuleSays) {
    const std::vector<std::string> pieces = {
        "&[", "]", "&", "[", "设", "页码", "总页数", "项目", "名称", "工程", "名", "称", "编制", "人", "单位",
        "文件", "全", "线路全长", "预", "年", "x", "&[设页码]", "&[设总页数]", "&[页码]", "&[总页数]", "&[年]",
        "&[月]", "&[日]", "&[时]", "&[分]", "&[秒]", "&[项目名称]", "&[工程名称]", "&[编制单位]", "&[编制人]",
        "&[文件名]", "&[文件全名]", "&[线路全长]", "&[预]", "&[项目", "&[工程", "&[编制", "&[文件", "&[设",
        "名称]", "称]", "人]", "名]", "全名]", "页码]", "",
    };
    std::mt19937 random(20240309);
    const auto made = [&](std::uint32_t most) {
        std::string s;
        for (std::uint32_t n = random() % (most + 1); n > 0; --n) s += pieces[random() % pieces.size()];
        return s;
    };
    FixedClock clock;
    PrintInfo info;
    info.currentPage = 2;
    info.maxPage = 3;
    for (int i = 0; i < 5000; ++i) {
        Report r;
        r.setClock(&clock);
        r.startPageNumber = 5;
        r.setTotalPages = 40;
        std::string* names[] = {&r.itemName, &r.projectName, &r.compilingCompany, &r.compiler,
                                &r.fileName, &r.fullFileName, &r.budgetText};
        for (std::string* name : names) *name = made(3);
        r.lineLength = random() % 2 ? 1.5 : 0.0;
        const bool withPage = random() % 4 != 0;
        std::vector<std::pair<std::string, std::string>> macros;
        if (withPage) macros.push_back({"&[设页码]", "6"});
        macros.push_back({"&[设总页数]", "40"});
        if (withPage) macros.insert(macros.end(), {{"&[页码]", "2"}, {"&[总页数]", "3"}});
        macros.insert(macros.end(), {{"&[年]", "2024"}, {"&[月]", "3"}, {"&[日]", "9"}, {"&[时]", "7"},
                                     {"&[分]", "5"}, {"&[秒]", "3"}, {"&[项目名称]", r.itemName},
                                     {"&[工程名称]", r.projectName}, {"&[编制单位]", r.compilingCompany},
                                     {"&[编制人]", r.compiler}, {"&[文件名]", r.fileName},
                                     {"&[文件全名]", r.fullFileName},
                                     {"&[线路全长]", r.lineLength != 0.0 ? "1.500KM" : ""}, {"&[预]", r.budgetText}});
        std::string text = made(12);
        const std::string expected = replacedInTurn(text, macros);
        r.ExpandMacros(text, withPage ? &info : nullptr);
        ASSERT_EQ(text, expected) << "case " << i;
    }
}

TEST(PageMacros, WithoutPrintInformationPageMacrosStay) {
    Report r;
    std::string text = "第&[页码]页,共&[总页数]页 &[设页码] &[设总页数] [&[线路全长]]";
    r.ExpandMacros(text, nullptr);
    EXPECT_EQ(text, "第&[页码]页,共&[总页数]页 &[设页码] 1 []");
}

// A two-level table on A4 at ten device units per millimetre: a group "金额" over "单价"
// and "合价", and a top-level leaf "名称" beside it.
std::unique_ptr<Report> twoLevels(std::size_t rows) {
    auto r = std::make_unique<Report>();
    r->title.centre.text = "第&[页码]页,共&[总页数]页";
    TableHeader* name = r->AddColumn(kRootColumnId);
    name->caption.text = "名称";
    name->widthUnits = 4;
    TableHeader* g = r->AddColumn(kRootColumnId);
    g->caption.text = "金额";
    g->hasChildren = 1;
    TableHeader* a = r->AddColumn(g->id);
    a->caption.text = "单价";
    a->widthUnits = 3;
    TableHeader* b = r->AddColumn(g->id);
    b->caption.text = "合价";
    b->widthUnits = 3;
    for (std::size_t i = 0; i < rows; ++i) r->dataRows.push_back({"行" + std::to_string(i), "1", "2"});
    return r;
}

TEST(PageMetrics, RowsPerPageAndPageCount) {
    // Page area 2570 high; spacings 100; title text 42 (12 pt at 254 dpi); two header
    // levels of 100: 2228 left for rows of 80.
    struct Case {
        std::size_t rows;
        int pages;
    };
    for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{27, 1}, Case{28, 2}, Case{54, 2}, Case{100, 4}}) {
        SCOPED_TRACE(c.rows);
        auto r = twoLevels(c.rows);
        RecordingCanvas dc;
        PrintInfo info;
        r->BeginPrinting(dc, info);
        EXPECT_EQ(r->rowsPerPage, 27);
        EXPECT_EQ(r->bodyRowHeightDevice, 80);
        EXPECT_EQ(info.maxPage, c.pages);
        EXPECT_EQ(info.drawRect, (Rect{0, 0, 2100, 2970}));
        EXPECT_EQ(r->leafColumns.size(), 3u);
    }
}

TEST(PageMetrics, NoRoomForARowStillGivesOneRowPerPage) {
    auto r = twoLevels(3);
    r->bodyRowHeight = 500;
    RecordingCanvas dc(2100, 600);
    PrintInfo info;
    r->BeginPrinting(dc, info);
    EXPECT_EQ(r->rowsPerPage, 1);
    EXPECT_EQ(info.maxPage, 3);

    r->bodyRowHeight = 0;  // a damaged layout: no division by zero
    r->BeginPrinting(dc, info);
    EXPECT_GE(r->rowsPerPage, 1);
}

TEST(PageDrawing, TwoLevelHeaderLayout) {
    auto r = twoLevels(0);
    r->emptyRowLines = 0;
    RecordingCanvas dc;
    PrintInfo info;
    r->BeginPrinting(dc, info);
    dc.ops.clear();
    r->DrawPage(dc, info);
    // Page area from (200, 200); unit width 1700 / 10 units = 170. Title at 230, 42 high;
    // brow spacing to 302; header from 312, two rows of 100. A caption is centred in its
    // cell less the padding (6 across, 4 down).
    const std::vector<std::string> expected = {
        "text (200,230,1900,272) h42 f549 第1页,共1页",
        "line w2 200,512 200,312 1900,312",
        "line w2 200,512 880,512 880,312",
        "text (206,391,874,433) h42 f549 名称",
        "line w2 880,412 1900,412 1900,312",
        "text (886,341,1894,383) h42 f549 金额",
        "line w2 880,512 1390,512 1390,412",
        "text (886,441,1384,483) h42 f549 单价",
        "line w2 1390,512 1900,512 1900,412",
        "text (1396,441,1894,483) h42 f549 合价",
        "line w2 200,312 200,2672 1900,2672 1900,312 200,312",
    };
    EXPECT_EQ(dc.ops, expected);
}

TEST(PageDrawing, BodyRowsOfAPageAndEmptyRowLines) {
    auto r = twoLevels(30);
    RecordingCanvas dc;
    PrintInfo info;
    r->BeginPrinting(dc, info);
    info.currentPage = 2;
    dc.ops.clear();
    r->DrawPage(dc, info);
    // Page 2 holds rows 27 to 29; the other 24 rows of the page get their grid lines.
    const auto texts = dc.with("text (");
    EXPECT_EQ(texts.front(), "text (200,230,1900,272) h42 f549 第2页,共2页");
    EXPECT_EQ(texts[5], "text (206,531,874,573) h42 f548 行27");
    EXPECT_EQ(dc.with("line w2 200,").size(), 3u + 27u);  // header, first caption, frame, 27 rows
    EXPECT_EQ(dc.with("line w2 200,592 1900,592").size(), 1u);  // under row 27, across the table
    EXPECT_EQ(dc.with("line w2 880,2672 880,512").size(), 1u);  // right of 名称, down to the foot

    r->emptyRowLines = 0;
    dc.ops.clear();
    r->DrawPage(dc, info);
    EXPECT_EQ(dc.with("line w2 200,").size(), 3u + 3u);
}

TEST(PageDrawing, TextWiderThanItsCellWrapsAndItsRowGrows) {
    auto r = twoLevels(0);
    RecordingCanvas dc;
    PrintInfo info;
    r->BeginPrinting(dc, info);
    // 名称 is 680 wide, 668 inside its padding: 66 characters fit on one line, 67 do not.
    r->dataRows = {{std::string(66, 'x')}, {std::string(67, 'y')}, {"z"}};
    dc.ops.clear();
    r->DrawPage(dc, info);
    const auto texts = dc.with("text (");
    EXPECT_EQ(texts[5], "text (206,531,874,573) h42 f548 " + std::string(66, 'x'));
    // Two lines of 42 and the padding: the second row is 92 high.
    EXPECT_EQ(texts[6], "text (206,596,874,638) h42 f548 " + std::string(66, 'y'));
    EXPECT_EQ(texts[7], "text (206,638,874,680) h42 f548 y");
    EXPECT_EQ(texts[8], "text (206,703,874,745) h42 f548 z");
    EXPECT_EQ(dc.with("line w2 200,684 1900,684").size(), 1u);
}

TEST(PageDrawing, NumbersStayWholeOnOneLine) {
    auto r = twoLevels(0);
    RecordingCanvas dc;
    dc.widthFollowsFont = true;
    PrintInfo info;
    r->BeginPrinting(dc, info);
    // 单价 is 510 wide, 498 inside: 49 digits fit at 12 points; 59 are set smaller, on one line
    // and in the row's height; a text of the same width wraps instead.
    const std::string fits(49, '1'), wide = "-" + std::string(55, '2') + ".5%";
    r->dataRows = {{"", fits}, {"", wide}, {"", std::string(60, 'a')}};
    dc.ops.clear();
    r->DrawPage(dc, info);
    const auto texts = dc.with("text (");
    EXPECT_EQ(texts[5], "text (886,531,1384,573) h42 f548 " + fits);
    EXPECT_EQ(texts[6], "text (886,614,1384,649) h35 f548 " + wide);
    EXPECT_EQ(texts[7], "text (886,676,1384,718) h42 f548 " + std::string(49, 'a'));
    EXPECT_EQ(texts[8], "text (886,718,1384,760) h42 f548 " + std::string(11, 'a'));
}

// Widths typed in the layout editor or read from a damaged file: a negative width is a
// column of no width, and widths whose sum passes the int range leave no width to any
// column, without an overflow; no line of the table leaves the page area (200 to 1900).
TEST(PageDrawing, WidthsOutOfRangeKeepTheTableOnThePage) {
    constexpr int kMax = std::numeric_limits<int>::max();
    const struct Case {
        int name, price, amount;
        int tableRight;  // where the header's top line ends
    } cases[] = {
        {4, 3, 3, 1900},
        {-4, 3, 3, 1898},  // 6 units of 283
        {kMax, 3, 3, 200},
        {kMax, kMax, kMax, 200},
        {kMax - 3, 1, 2, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.name) + " " + std::to_string(c.price) + " " + std::to_string(c.amount));
        auto r = twoLevels(2);
        r->columns[0]->widthUnits = c.name;
        r->columns[2]->widthUnits = c.price;
        r->columns[3]->widthUnits = c.amount;
        RecordingCanvas dc;
        PrintInfo info;
        r->BeginPrinting(dc, info);
        dc.ops.clear();
        r->DrawPage(dc, info);
        ASSERT_FALSE(dc.ops.empty());
        // The title spans the table, as wide as its units allow.
        const std::string right = std::to_string(c.tableRight);
        EXPECT_EQ(dc.ops[0], "text (200,230," + right + ",272) h42 f549 第1页,共1页");
        EXPECT_EQ(dc.ops[1], "line w2 200,512 200,312 " + right + ",312");
        for (const std::string& op : dc.with("line")) {
            std::istringstream points(op.substr(op.find(' ', 5) + 1));
            std::string point;
            while (points >> point) {
                const int x = std::stoi(point.substr(0, point.find(',')));
                EXPECT_GE(x, 200) << op;
                EXPECT_LE(x, 1900) << op;
            }
        }
    }
}

TEST(PageDrawing, WideCaptionWrapsAndTheHeaderGrows) {
    Report r;
    TableHeader* c = r.AddColumn(kRootColumnId);
    c->widthUnits = 1;
    r.headerRowHeight = 30;  // a 300 high cell, 1700 wide, 1688 inside its padding
    RecordingCanvas dc;
    dc.charWidth = 500;      // three characters to a line
    c->caption.text = "一二三四";
    PrintInfo info;
    r.BeginPrinting(dc, info);
    dc.ops.clear();
    r.DrawPage(dc, info);
    // Two lines, centred in the cell from 270 to 570.
    EXPECT_EQ(dc.with("text (")[0], "text (206,378,1894,420) h42 f549 一二三");
    EXPECT_EQ(dc.with("text (")[1], "text (206,420,1894,462) h42 f549 四");

    // Fourteen lines of 42 and the padding: the header is 596 high, and so many fewer rows
    // fit below it.
    c->caption.text = std::string(40, 'x');
    r.BeginPrinting(dc, info);
    EXPECT_EQ(r.rowsPerPage, (2570 - 100 - 596) / 80);
    dc.ops.clear();
    r.DrawPage(dc, info);
    const auto texts = dc.with("text (");
    ASSERT_EQ(texts.size(), 14u);
    EXPECT_EQ(texts[0], "text (206,274,1894,316) h42 f549 xxx");
    EXPECT_EQ(texts[13], "text (206,820,1894,862) h42 f549 x");
    EXPECT_EQ(dc.with("line w2 200,866 200,270 1900,270").size(), 1u);
}

// Rows of text that need two lines, with headings among them.
class HeadedRows : public CellSource {
public:
    std::size_t rows = 0;
    std::vector<std::size_t> headings;
    std::size_t rowCount() const override { return rows; }
    std::string cellText(std::size_t row, std::size_t column) const override {
        if (column != 0) return std::to_string(row);
        return row % 5 == 4 ? std::string(67, 'w') : "行" + std::to_string(row);
    }
    bool mayWrap(std::size_t, std::size_t column) const override { return column == 0; }
    bool keepsWithNext(std::size_t row) const override {
        return std::find(headings.begin(), headings.end(), row) != headings.end();
    }
};

TEST(PageBreaks, TallRowsAndHeadingsKeptWithTheirRow) {
    // 27 rows of 80 make the body 2160 high; every fifth row needs two lines (92).
    struct Case {
        std::vector<std::size_t> headings;
        std::vector<std::size_t> starts;
    };
    for (const Case& c : {
             Case{{}, {0, 26, 52}},
             Case{{25}, {0, 25, 51}},       // a heading at the foot goes over
             Case{{24, 25}, {0, 24, 50}},   // so do two
             Case{{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25},
                  {0, 26, 52}},  // a page of nothing but headings keeps them
         }) {
        auto r = twoLevels(0);
        HeadedRows rows;
        rows.rows = 60;
        rows.headings = c.headings;
        r->setCellSource(&rows);
        RecordingCanvas dc;
        PrintInfo info;
        r->BeginPrinting(dc, info);
        EXPECT_EQ(r->PageStarts(), c.starts);
        EXPECT_EQ(info.maxPage, static_cast<int>(c.starts.size()));
        // Page 2 draws exactly its rows.
        info.currentPage = 2;
        int bottom = 0;
        const auto cells = r->BodyCells(dc, info, 200, 512, bottom);
        ASSERT_FALSE(cells.empty());
        EXPECT_EQ(cells.front().row, static_cast<int>(c.starts[1]));
        EXPECT_EQ(cells.back().row, static_cast<int>(c.starts[2]) - 1);
        EXPECT_LE(bottom, 512 + 2160);
    }
}

// A body broken a slice at a time, as a preview breaks it while the person looks at its
// first page, ends up with the breaks of the body broken whole, wherever the slices end
// (inside a run of headings too); each call stops as soon as the page it asks for is known.
TEST(PageBreaks, ABodyBrokenInSlicesBreaksAsWhole) {
    HeadedRows rows;
    rows.rows = 3000;
    rows.headings = {24, 25, 51, 1500, 1501, 1502, 2999};
    auto whole = twoLevels(0);
    whole->setCellSource(&rows);
    RecordingCanvas wholeDc;
    PrintInfo all;
    whole->BeginPrinting(wholeDc, all);
    ASSERT_TRUE(whole->AllPagesBroken());
    ASSERT_EQ(all.maxPage, static_cast<int>(whole->PageStarts().size()));
    ASSERT_GT(all.maxPage, 100);
    for (std::size_t slice : {std::size_t(1), std::size_t(7), std::size_t(26), std::size_t(1000)}) {
        SCOPED_TRACE(slice);
        auto r = twoLevels(0);
        r->setCellSource(&rows);
        RecordingCanvas dc;
        PrintInfo info;
        r->BeginPaging(dc, info);
        // Not all of it at once: the first page's end is known, the count is not.
        EXPECT_FALSE(r->AllPagesBroken());
        EXPECT_EQ(info.maxPage, PrintInfo::kUnknownLength);
        ASSERT_GE(r->PageStarts().size(), 2u);
        EXPECT_LT(r->PageStarts().size(), static_cast<std::size_t>(all.maxPage));
        // Page 60 asked for: broken up to its end and no further.
        EXPECT_FALSE(r->BreakPages(dc, 60, SIZE_MAX));
        EXPECT_EQ(r->PageStarts().size(), 61u);
        while (!r->BreakPages(dc, SIZE_MAX, slice)) {
        }
        EXPECT_TRUE(r->AllPagesBroken());
        EXPECT_EQ(r->PageStarts(), whole->PageStarts());
    }
}

// Spacings and heights as a damaged or hand-made file may hold them: the layout stays on
// the page, a row is at least one device unit high and a page never holds more rows than
// the page area has units (2570 here), whatever the values; nothing overflows.
TEST(PageMetrics, ValuesFromAFileAreHeldToThePage) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    const struct Case {
        int spacing, rowHeight;
    } cases[] = {{-2000000000, 0}, {kMin, kMin}, {kMax, kMax}, {kMin, -1}, {kMax, 0}, {3, kMax}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.spacing) + " " + std::to_string(c.rowHeight));
        auto r = twoLevels(2);
        r->titleSpacing = r->browSpacing = r->headerSpacing = r->footerSpacing = r->bottomReserve = c.spacing;
        r->bodyRowHeight = c.rowHeight;
        r->headerRowHeight = c.rowHeight;
        // A box placed in the title band, far out and as large as the file says.
        PlacedBox box;
        box.kind = PlacedBox::Line;
        box.left = box.width = c.spacing;
        box.top = box.height = c.rowHeight;
        r->title.placed.push_back(box);
        RecordingCanvas dc;
        PrintInfo info;
        Rect page{0, 0, dc.pageWidth(), dc.pageHeight()};
        EXPECT_LE(r->DrawTitle(dc, &info, page, true), dc.pageHeight());
        r->BeginPrinting(dc, info);
        EXPECT_GE(r->rowsPerPage, 1);
        EXPECT_LE(r->rowsPerPage, 2570);
        EXPECT_GE(r->bodyRowHeightDevice, 1);
        EXPECT_LE(r->bodyRowHeightDevice, 2570);
        EXPECT_GE(info.maxPage, 1);
        EXPECT_LE(info.maxPage, 2);
        info.currentPage = info.maxPage;
        dc.ops.clear();
        r->DrawPage(dc, info);
        EXPECT_LE(dc.ops.size(), 2570u + 20u);
    }
}

TEST(PageDrawing, BandsPageHeaderAndFooter) {
    Report r;
    r.title.centre.text = "标题";
    r.title.centre.fontSize = 24;
    r.pageHeader.shown = 1;
    r.pageHeader.separatorLine = 1;
    r.pageHeader.right.text = "&[工程名称]";
    r.projectName = "工程";
    r.pageFooter.shown = 1;
    r.pageFooter.separatorLine = 1;
    r.pageFooter.lineWidth = 4;
    r.pageFooter.tableWidth = 0;
    r.pageFooter.centre.text = "第&[页码]页";
    RecordingCanvas dc;
    PrintInfo info;
    Rect area{0, 0, 100, 1000};
    EXPECT_EQ(r.DrawBrow(dc, &info, area, true), 0);  // empty band: no height, spacing only
    EXPECT_EQ(area.top, 30);
    EXPECT_EQ(r.DrawTitle(dc, &info, area, true), 85);  // 24 pt at 254 dpi
    EXPECT_EQ(area.top, 30 + 30 + 85);

    r.BeginPrinting(dc, info);
    dc.ops.clear();
    r.DrawPage(dc, info);
    const std::vector<std::string> tail(dc.ops.end() - 4, dc.ops.end());
    // The table has no columns, so its right edge is its left edge: the page header spans
    // nothing; the footer spans to the right margin.
    const std::vector<std::string> expected = {
        "line w2 200,200 200,200",
        "text (200,0,200,200) h42 f554 工程",
        "line w4 200,2770 1900,2770",
        "text (200,2775,1900,2970) h42 f545 第1页",
    };
    EXPECT_EQ(tail, expected);
}

TEST(PageDrawing, RichBodyBreaksIntoLinesAndPages) {
    Report r;
    RichParagraph title;
    title.alignment = 1;
    PrintObject big;
    big.fontSize = 24;  // 85 units high, lines of 106
    title.runs.push_back({"说明", big});
    RichParagraph text;
    PrintObject small;  // 12 pt: 42 units high, lines of 52; 170 characters fit in 1700
    text.runs.push_back({std::string(200, 'x'), small});
    r.richBody = {title, text};
    RecordingCanvas dc;
    PrintInfo info;
    r.BeginPrinting(dc, info);
    EXPECT_EQ(info.maxPage, 1);
    dc.ops.clear();
    r.DrawPage(dc, info);
    // No grid: below the spacings (270) the centred title (20 wide), then 170 characters
    // and the 30 left over, each line in its own height below the last.
    const std::vector<std::string> expected = {
        "text (1040,270,1145,376) h85 f552 说明",
        "text (200,376,1942,428) h42 f552 " + std::string(170, 'x'),
        "text (200,428,542,480) h42 f552 " + std::string(30, 'x'),
    };
    EXPECT_EQ(dc.ops, expected);

    // Enough paragraphs for three pages: 2470 units of body hold 47 lines of 52.
    r.richBody.assign(100, text);
    r.BeginPrinting(dc, info);
    EXPECT_EQ(info.maxPage, 5);
    info.currentPage = 5;
    dc.ops.clear();
    r.DrawPage(dc, info);
    EXPECT_EQ(dc.ops.size(), 200u - 4u * 47u);
}

}  // namespace
}  // namespace report
