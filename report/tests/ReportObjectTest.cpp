/*
 * Takes a ReportObject along its whole path: a template text is loaded, a sink is connected,
 * generate has the sink set parameters and write records, and the resulting Report layout is
 * compared or drawn on a recording canvas. Tests that draw call BeginPrinting first and then clear
 * the recorded operations, so that what they search belongs to one page. Others change the detail
 * grid as a data feed would, write a template out and read it back, or load templates that must be
 * refused. The notes report takes its body from rich text in place of records.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "report/ReportDataKind.h"
#include "report/ReportObject.h"
#include "report/ReportTemplate.h"
#include "report/tests/RecordingCanvas.h"

namespace report {
namespace {

using testing::RecordingCanvas;

// A sink that writes down the events and answers them as a data feed does.
class FeedSink : public ReportEvents {
public:
    // The sink holds a reference to the report and the report is given a pointer to the sink, so
    // both must be alive during each generate call.
    explicit FeedSink(ReportObject& r, std::string name = "sink") : report(r), name(std::move(name)) {}
    void initializeReport() override {
        log.push_back(name + ":1");
        if (Parameter* p = report.parameterByName("工程名称")) p->setText("某110kV线路工程");
        // The fields are looked up again on each generation. A name the template lacks gives null,
        // and fetchRecords then skips that field, so one sink serves templates of several kinds.
        seq = report.fieldByName("序号");
        title = report.fieldByName("名称");
        amount = report.fieldByName("合计");
    }
    void fetchRecords() override {
        log.push_back(name + ":2");
        Recordset& rs = report.detailGrid()->recordset();
        for (int i = 1; i <= rows; ++i) {
            // Field values go into the record that append opens and post completes, so they are
            // set between the two. The second pass writes 2, 项目2 and 2000.
            rs.append();
            if (seq) seq->setText(std::to_string(i));
            if (title) title->setText("项目" + std::to_string(i));
            if (amount) amount->setInteger(i * 1000);
            rs.post();
        }
    }
    ReportObject& report;
    std::string name;
    std::vector<std::string> log;
    Field *seq = nullptr, *title = nullptr, *amount = nullptr;
    int rows = 3;
};

// Reads one body row of the layout, a text for each leaf column; the row index starts at 0.
std::vector<std::string> row(const Report& r, int index) {
    std::vector<std::string> cells;
    for (int c = 0; c < r.GetTotalLeafCount(); ++c) cells.push_back(r.GetCellText(index, c));
    return cells;
}

// Lists the captions of all columns in stored order, groups included, and marks a group with a
// slash: 线路本体 over 项8 and 项9 gives "线路本体/,项8,项9".
std::string leafCaptions(const Report& r) {
    std::string out;
    for (const auto& c : r.columns) out += (out.empty() ? "" : ",") + c->caption.text + (c->hasChildren ? "/" : "");
    return out;
}

TEST(ReportObject, EventsComeInOrderOnEveryGeneration) {
    ReportObject r;
    ASSERT_TRUE(r.loadTemplateText(defaultTemplateText(2)));
    FeedSink a(r, "a"), b(r, "b");
    // The number returned here is what disconnectEvents needs to take out this one sink.
    const int ca = r.connectEvents(&a);
    r.connectEvents(&b);
    r.generate();
    r.generate();
    EXPECT_EQ(a.log, (std::vector<std::string>{"a:1", "a:2", "a:1", "a:2"}));
    EXPECT_EQ(b.log, (std::vector<std::string>{"b:1", "b:2", "b:1", "b:2"}));
    // Records are written anew every time, not added to the last ones.
    EXPECT_EQ(r.layout()->RowCount(), 6u);  // two sinks of three rows
    r.disconnectEvents(ca);
    r.generate();
    // The third generation no longer reaches sink a, whose log stays at two events for each of two
    // generations; the three rows left are those of b.
    EXPECT_EQ(a.log.size(), 4u);
    EXPECT_EQ(r.layout()->RowCount(), 3u);
}

TEST(ReportObject, GeneratedLayoutFromTheDefaultTemplate) {
    ReportObject r;
    ASSERT_TRUE(r.loadTemplateText(defaultTemplateText(2)));
    FeedSink sink(r);
    r.connectEvents(&sink);
    r.generate();
    const Report& layout = *r.layout();
    EXPECT_EQ(leafCaptions(layout), "序号,工程或费用名称,编制依据及计算说明,合价(元),备注");
    ASSERT_EQ(layout.RowCount(), 3u);
    EXPECT_EQ(row(layout, 1), (std::vector<std::string>{"2", "项目2", "", "", ""}));  // kind 2 has no 合计
    EXPECT_EQ(layout.title.centre.text, "单项工程汇总表");
    EXPECT_EQ(layout.bottomMargin, 15);
    // Band expressions are filled when the page is drawn.
    RecordingCanvas dc(2970, 2100);
    PrintInfo info;
    r.layout()->BeginPrinting(dc, info);
    dc.ops.clear();
    r.layout()->DrawPage(dc, info);
    // The second text on the page is the brow's, after the title. A recorded operation ends with
    // the drawn text, so the part after its last space is that text, provided it holds no space
    // itself.
    EXPECT_EQ(dc.with("text")[1].substr(dc.with("text")[1].rfind(' ') + 1), "工程名称：某110kV线路工程");
}

TEST(ReportObject, BoxesPlacedInABandPrintWhereTheyStand) {
    ReportObject r;
    ASSERT_TRUE(r.loadTemplateText(defaultTemplateText(2)));
    struct Place {
        int kind;
        double left, top, width, height;  // cm from the band's top left
        const char* content;              // text, field or rich text
        // A printf pattern of the recorded operation: its four numbers are the left, top, right
        // and bottom of the box on the canvas.
        const char* drawn;                // what the page shows of it
    } places[] = {
        {Box::TextBox, 1, 0.5, 5, 0.6, "[#工程名称#]", "text (%d,%d,%d,%d) h35 f548 某110kV线路工程"},
        {Box::FieldBox, 8, 0, 3, 0.5, "名称", "text (%d,%d,%d,%d) h35 f548 项目1"},  // the first record's
        {Box::LineBox, 0, 1.5, 10, 0, "", "line w2 %d,%d %d,%d"},
        {Box::RichTextBox, 0, 2, 10, 1, "说明文字", "text (%d,%d,%d,%d) h35 f528 说明文字"},
    };
    for (const Place& p : places) {
        // The content goes into the member that the kind of box prints from: dataField for a field
        // box, rtf for a rich text box, and text for the other two.
        Box* b = r.addBandBox(ReportObject::TitleBand, p.kind);
        b->left = p.left, b->top = p.top, b->width = p.width, b->height = p.height;
        (p.kind == Box::FieldBox ? b->dataField : p.kind == Box::RichTextBox ? b->rtf : b->text) = p.content;
    }
    // The template keeps them: its text reads back to the same boxes.
    ReportObject reread;
    // Comparing the texts shows that nothing is lost on the way. The band holds seven boxes: the
    // four added here and three of the template's own.
    ASSERT_TRUE(reread.loadTemplateText(r.templateText()));
    EXPECT_EQ(reread.templateText(), r.templateText());
    EXPECT_EQ(reread.bandBoxCount(ReportObject::TitleBand), 7);

    FeedSink sink(r);
    r.connectEvents(&sink);
    r.generate();
    RecordingCanvas dc(2970, 2100);  // 254 dpi: a centimetre is 100 units
    PrintInfo info;
    r.layout()->BeginPrinting(dc, info);
    dc.ops.clear();
    r.layout()->DrawPage(dc, info);
    // Margins and spacings are in millimetres, which are 10 units each on this canvas, while box
    // places are in centimetres of 100 units. The title band starts below the top margin and the
    // title spacing.
    const int left = r.layout()->leftMargin * 10, top = (r.layout()->topMargin + r.layout()->titleSpacing) * 10;
    for (const Place& p : places) {
        SCOPED_TRACE(p.content);
        const int x = left + static_cast<int>(p.left * 100), y = top + static_cast<int>(p.top * 100);
        char expected[200];
        // The first box, at 1 and 0.5 cm and 5 by 0.6 cm in size, is expected from left + 100, top
        // + 50 to 500 units further right and 60 further down. Rich text is recorded line by line,
        // so its rectangle ends after one line of 35 units and not at the box's full 100.
        std::snprintf(expected, sizeof expected, p.drawn, x, y, x + static_cast<int>(p.width * 100),
                      p.kind == Box::RichTextBox ? y + 35 : y + static_cast<int>(p.height * 100));  // one line
        EXPECT_NE(std::find(dc.ops.begin(), dc.ops.end(), expected), dc.ops.end()) << expected;
    }
    // The band reaches down to its lowest box: the brow's first text starts below 3 cm.
    const auto brow = std::find_if(dc.ops.begin(), dc.ops.end(), [](const std::string& op) {
        return op.find("工程名称：某110kV线路工程") != std::string::npos;
    });
    ASSERT_NE(brow, dc.ops.end());
    int l = 0, t = 0;
    std::sscanf(brow->c_str(), "text (%d,%d", &l, &t);
    // The rich text box starts at 2 cm and is 1 cm high, so the title band ends 300 units below
    // its top; the brow follows after its own spacing.
    EXPECT_EQ(t, top + 300 + r.layout()->browSpacing * 10) << *brow;
}

// A font of 10.5 points (五号, the body size of Chinese documents) or of 7.5 prints at that
// size, in a designer's box and in the notes: at 254 dpi 10.5 points are 37 units high
// (10.5 x 254 / 72 = 37.04), 7.5 points 26 (26.46), 11 points 39 (38.81).
TEST(ReportObject, SizesWithADecimalPrintAtTheirSize) {
    const struct {
        double points;
        int height;
    } cases[] = {{10.5, 37}, {7.5, 26}, {11, 39}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        ReportObject r;
        ASSERT_TRUE(r.loadTemplateText(defaultTemplateText(2)));
        Box* b = r.addBandBox(ReportObject::TitleBand, Box::TextBox);
        b->left = 1, b->top = 0.5, b->width = 5, b->height = 0.6;
        b->text = "五号字";
        b->font.size = c.points;
        FeedSink sink(r);
        r.connectEvents(&sink);
        r.generate();
        RecordingCanvas dc(2970, 2100);
        PrintInfo info;
        r.layout()->BeginPrinting(dc, info);
        dc.ops.clear();
        r.layout()->DrawPage(dc, info);
        const auto drawn = std::find_if(dc.ops.begin(), dc.ops.end(), [](const std::string& op) { return op.find("五号字") != std::string::npos; });
        ASSERT_NE(drawn, dc.ops.end());
        // The spaces on both sides keep a height such as h37 from matching part of a longer
        // number.
        EXPECT_NE(drawn->find(" h" + std::to_string(c.height) + " "), std::string::npos) << *drawn;
    }

    // The notes: \fs21 is 21 half points.
    ReportObject notes;
    ASSERT_TRUE(notes.loadTemplateText(defaultTemplateText(100)));
    notes.boxByName("说明")->setRtfText("{\\rtf1\\ansi\\ansicpg936\\fs21 note\\par}");
    notes.generate();
    ASSERT_EQ(notes.layout()->richBody.size(), 1u);
    // The size has to stay a fraction: 21 half points are 10.5 points, and an integer would lose
    // the half.
    EXPECT_EQ(notes.layout()->richBody[0].runs[0].style.fontSize, 10.5);
}

TEST(ReportObject, PageNumberBoxCountsFromThePageParameter) {
    ReportObject r;
    ASSERT_TRUE(r.loadTemplateText(defaultTemplateText(2)));
    FeedSink sink(r);
    // Enough records to fill more than two pages, so that the page drawn below is neither the
    // first nor the last.
    sink.rows = 200;
    r.connectEvents(&sink);
    r.parameterByName("页号")->setInteger(4);
    r.generate();
    RecordingCanvas dc(2970, 2100);
    PrintInfo info;
    r.layout()->BeginPrinting(dc, info);
    ASSERT_GT(info.maxPage, 2);
    info.currentPage = 2;
    dc.ops.clear();
    r.layout()->DrawPage(dc, info);
    // The page number is the last text drawn. It adds the parameter to the page: 4 + 2 = 6.
    EXPECT_EQ(dc.ops.back().substr(dc.ops.back().rfind(' ') + 1), "第6页");
}

TEST(ReportObject, ColumnsTitlesAndGroupsAsTheDataFeedBuildsThem) {
    ReportObject r;
    ASSERT_TRUE(r.loadTemplateText(defaultTemplateText(13)));
    DetailGrid& g = *r.detailGrid();
    ASSERT_EQ(g.columnCount(), 6);
    // Two item columns under a group, one plain item column, then the totals to the end.
    ColumnTitle* group = g.addTitleGroup("7", "线路本体");
    for (const char* id : {"8", "9"}) {
        // The field must be in the recordset for the column to show it: the column names it in its
        // third argument, after its own name and its title, and before its width in centimetres.
        g.recordset().addField(id, FieldType::Integer)->setFormat("#");
        g.addColumn(id, std::string("项") + id, id, 1.6);
        // A new column's title stands at the top level until it is put into a group.
        EXPECT_TRUE(g.addColumnToGroup(group, id));
    }
    g.addColumn("10", "辅助设施", "10", 1.6);
    // The order of the two moves decides the order at the end: 合计 goes last first, then 单位投资 goes
    // behind it.
    EXPECT_TRUE(g.moveColumnToEnd("合计"));
    EXPECT_TRUE(g.moveColumnToEnd("单位投资"));
    EXPECT_FALSE(g.moveColumnToEnd("无此列"));
    r.generate();
    EXPECT_EQ(leafCaptions(*r.layout()), "序号,费用名称,运输土方费率(%),其它费率(%),线路本体/,项8,项9,辅助设施,合计,单位投资(元/km)");
    // The group over 项8 and 项9 adds the second header level.
    EXPECT_EQ(r.layout()->GetHeaderLevels(), 2);

    // Print columns: a hidden leaf is left out; a group whose leaves are all hidden too.
    g.titleOf("8")->visible = false;
    g.titleOf("9")->visible = false;
    g.titleOf("序号")->visible = false;
    r.generate();
    EXPECT_EQ(leafCaptions(*r.layout()), "费用名称,运输土方费率(%),其它费率(%),辅助设施,合计,单位投资(元/km)");

    // Removing the columns after the sixth takes the emptied group with them.
    while (g.columnCount() > 6) EXPECT_TRUE(g.removeColumn(7));
    EXPECT_EQ(g.titles().count(), 6);
    // Positions count from 1. Nine columns lost their seventh three times, and with six left there
    // is no seventh to remove.
    EXPECT_FALSE(g.removeColumn(7));
}

TEST(ReportObject, BoxLayoutCellsStackTheirTexts) {
    ReportObject r;
    ASSERT_TRUE(r.loadTemplateText(defaultTemplateText(14)));
    DetailGrid& g = *r.detailGrid();
    Field* f = g.recordset().addField("Field0", FieldType::Float);
    f->setFormat("#.###");
    Column* c = g.addColumn("Field0", "3基", "Field0", 1.2);
    c->contentCell.boxLayout = 1;
    c->contentCell.addBox(Box::FieldBox)->dataField = "Field0";
    // The line box stands between the two texts but adds nothing to the cell's text, which is the
    // field and the product on two lines.
    c->contentCell.addBox(Box::LineBox);
    // An expression with its own format after the colon, up to four decimals where the field shows
    // up to three.
    c->contentCell.addBox(Box::TextBox)->text = "[#Field0*3:#.####]";
    g.recordset().append();
    f->setFloat(2.5);
    g.recordset().post();
    r.generate();  // no sink: the records written above stay until the next generation clears them
    EXPECT_EQ(r.layout()->RowCount(), 0u);
    // Writes two records during generation, the only time they reach the layout here. Its two
    // pointers must be set before generate runs.
    class Writer : public ReportEvents {
    public:
        Field* f;
        Recordset* rs;
        void fetchRecords() override {
            rs->append();
            f->setFloat(2.5);
            // Marks the record being written, so it comes after append and before post.
            rs->keepWithNext();
            rs->post();
            rs->append();
            f->setFloat(8422.400390625);  // 8422.4 as a stored float holds it
            rs->post();
        }
    } writer;
    writer.f = f;
    writer.rs = &g.recordset();
    r.connectEvents(&writer);
    r.generate();
    ASSERT_EQ(r.layout()->RowCount(), 2u);
    // The new column is the last leaf. 2.5 x 3 gives 7.5, and the formats print no trailing zeros.
    EXPECT_EQ(row(*r.layout(), 0).back(), "2.5\n7.5");
    // The total is worked from the quantity as printed, not from the float's noise
    // (25267.2012).
    EXPECT_EQ(row(*r.layout(), 1).back(), "8422.4\n25267.2");
    // The page breaks see the heading, and measure the boxed cell but not a number.
    const CellSource& cells = *r.layout()->cellSource();
    EXPECT_TRUE(cells.keepsWithNext(0));
    EXPECT_FALSE(cells.keepsWithNext(1));
    EXPECT_TRUE(cells.mayWrap(0, static_cast<std::size_t>(r.layout()->GetTotalLeafCount() - 1)));
    // The records went over to the layout; the next generation writes them anew.
    EXPECT_EQ(g.recordset().recordCount(), 0);
}

TEST(ReportObject, TemplateTextRoundTrip) {
    for (int kind : {1, 4, 7, 13, 14, 100, 15}) {
        SCOPED_TRACE(kind);
        const std::string text = defaultTemplateText(kind);
        ReportObject r;
        ASSERT_TRUE(r.loadTemplateText(text));
        // Loading and writing must give the same text to the last character, so that a template
        // does not change by being opened and stored.
        EXPECT_EQ(r.templateText(), text);
    }
    ReportObject r;
    ASSERT_TRUE(r.loadTemplateText(defaultTemplateText(13)));
    ColumnTitle* g = r.detailGrid()->addTitleGroup("G", "组");
    // The equals sign in the title and the hidden column below are values that must come back
    // unchanged from the written text.
    r.detailGrid()->addColumn("X", "甲=1", "X", 1.5);
    r.detailGrid()->addColumnToGroup(g, "X");
    r.detailGrid()->titleOf("序号")->visible = false;
    ReportObject copy;
    ASSERT_TRUE(copy.loadTemplateText(r.templateText()));
    EXPECT_EQ(copy.templateText(), r.templateText());
    EXPECT_FALSE(copy.detailGrid()->titleOf("序号")->visible);
    EXPECT_EQ(copy.detailGrid()->titleOf("X")->text, "甲=1");
}

TEST(ReportObject, ForeignTemplateFallsBackToTheDefaultOfItsKind) {
    struct Case {
        const char* what;
        std::string text;
    };
    const std::string good = defaultTemplateText(7);
    std::string newer = good;
    // The replaced text is 12 characters long. Should the template ever spell its version
    // otherwise, find fails and replace throws, so the case cannot pass unnoticed with an
    // unchanged template.
    newer.replace(newer.find("\"version\": 1"), 12, "\"version\": 2");
    std::string orphan = good;
    // The template text holds Chinese characters as escapes, so 序号 is looked for in that form. One
    // reference to the column now names 无此, which the grid does not have.
    orphan.replace(orphan.find("\"column\": \"\\u5e8f\\u53f7\""), 24, "\"column\": \"\\u65e0\\u6b64\"");
    // The length of 6 is given because the text begins with a zero byte, at which a plain C string
    // would end.
    for (const Case& c : {Case{"a foreign kit's binary template", std::string("\x00\x01GRF3", 6)},
                          Case{"a foreign kit's text template", "Object Report\n  Version='5.8.0.6'\nEnd\n"},
                          Case{"json of another program", "{\"version\": 1}"}, Case{"a newer version", newer},
                          Case{"a title without its column", orphan}, Case{"truncated", good.substr(0, good.size() / 2)}}) {
        SCOPED_TRACE(c.what);
        ReportObject r;
        // A template of another kind is loaded first, so that its title can show whether the
        // failed load left the report as it was.
        ASSERT_TRUE(r.loadTemplateText(defaultTemplateText(2)));
        std::string error;
        EXPECT_FALSE(r.loadTemplateText(c.text, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(r.title, "单项工程汇总表");  // a failed load changes nothing
        std::string message;
        r.loadTemplateOrDefault(c.text, 7, message);
        EXPECT_NE(message.find("默认模板"), std::string::npos);
        EXPECT_EQ(r.title, "装置性材料表");
        // The field shows that the whole default template of kind 7 was loaded, not just its
        // title.
        EXPECT_NE(r.fieldByName("市场价"), nullptr);
    }
    ReportObject r;
    std::string message;
    // A template that can be read is taken without a message, even though this one belongs to kind
    // 7 and is passed with kind 1.
    r.loadTemplateOrDefault(good, 1, message);
    EXPECT_TRUE(message.empty());
    // An entry without a template prints with the default of its kind, without a message.
    for (const char* none : {"", " \r\n"}) {
        ReportObject blank;
        blank.loadTemplateOrDefault(none, 12, message);
        EXPECT_TRUE(message.empty());
        EXPECT_EQ(blank.title, "杆塔明细表");
        EXPECT_NE(blank.fieldByName("杆塔形式"), nullptr);
    }
}

// Joins the runs of a paragraph, since a change of style or an expression may split its text into
// several.
std::string paragraphText(const RichParagraph& p) {
    std::string text;
    for (const auto& run : p.runs) text += run.text;
    return text;
}

TEST(ReportObject, NotesReportPrintsTheRichTextWithItsExpressions) {
    ReportObject r;
    ASSERT_TRUE(r.loadTemplateText(defaultTemplateText(100)));
    r.parameterByName("工程名称")->setText("某工程");
    Box* notes = r.boxByName("说明");
    ASSERT_NE(notes, nullptr);
    notes->setRtfText("{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fnil \\'cb\\'ce\\'cc\\'e5;}}"
                      "{\\colortbl;\\red255\\green0\\blue0;}"
                      "\\qc\\f0\\fs32\\b \\'b9\\'a4\\'b3\\'cc\\'a3\\'ba[#\\'b9\\'a4\\'b3\\'cc\\'c3\\'fb\\'b3\\'c6#]\\b0\\par"
                      "\\pard\\fs24\\cf1 \\u21147?\\u24037?\\u39029?\\par}");
    r.generate();
    const Report& layout = *r.layout();
    ASSERT_EQ(layout.richBody.size(), 2u);
    EXPECT_EQ(paragraphText(layout.richBody[0]), "工程：某工程");
    EXPECT_EQ(layout.richBody[0].alignment, 1);
    EXPECT_EQ(layout.richBody[0].runs[0].style.fontSize, 16);
    EXPECT_EQ(layout.richBody[0].runs[0].style.bold, 1);
    EXPECT_EQ(paragraphText(layout.richBody[1]), "力工页");
    EXPECT_EQ(layout.richBody[1].runs[0].style.colour, 0x0000FF);  // red as a Windows colour
    // Generating leaves the expressions of the page box as they are, because the page number
    // differs from page to page.
    EXPECT_EQ(r.boxByName("页码")->text, "第[#{页号}+[#SystemVar(PageNumber)#]#]页 共[#{页号}+[#SystemVar(PageCount)#]#]页");
    EXPECT_EQ(r.boxByName("无"), nullptr);

    // Notes that are no RTF print as the text they are, one paragraph per line.
    notes->setRtfText("第一段 [#工程名称#]\n第二段");
    r.generate();
    ASSERT_EQ(r.layout()->richBody.size(), 2u);
    EXPECT_EQ(paragraphText(r.layout()->richBody[0]), "第一段 某工程");
}

TEST(ReportObject, NotesOfAnEarlierBudgetNameTheLastPage) {
    ReportObject stored;
    ASSERT_TRUE(stored.loadTemplateText(defaultTemplateText(RDK_NOTES)));
    Box* number = stored.boxByName("页码");
    ASSERT_NE(number, nullptr);
    // The current default text, which names the page count too, is kept before the loop overwrites
    // the box.
    const std::string today = number->text;
    struct Case {
        const char* stored;
        std::string printed;
    };
    for (const Case& c : {// as earlier budgets stored it: the page alone
                          Case{"第[#{页号}+[#SystemVar(PageNumber)#]#]页", today},
                          // a number the estimator set stays
                          Case{"- [#{页号}+[#SystemVar(PageNumber)#]#] -", "- [#{页号}+[#SystemVar(PageNumber)#]#] -"},
                          Case{"第[#SystemVar(PageNumber)#]页", "第[#SystemVar(PageNumber)#]页"}}) {
        SCOPED_TRACE(c.stored);
        // The box belongs to the stored report, whose template text then plays the part of an
        // earlier budget's entry and is loaded into a fresh report.
        number->text = c.stored;
        ReportObject notes;
        std::string message;
        notes.loadTemplateOrDefault(stored.templateText(), RDK_NOTES, message);
        EXPECT_EQ(message, "");
        ASSERT_NE(notes.boxByName("页码"), nullptr);
        // Only the exact earlier default is exchanged for the current one. The other two texts
        // differ from it, in the dashes or the missing parameter, and come through untouched.
        EXPECT_EQ(notes.boxByName("页码")->text, c.printed);
    }
}

}  // namespace
}  // namespace report
