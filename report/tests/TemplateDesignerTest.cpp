// The report designer's editing model: the explorer, adding and removing, regrouping,
// refusals, resizing and moving on the page as drawn, the title, post and cancel, and a
// designed template saved and read back.
#include <gtest/gtest.h>

#include <algorithm>

#include "model/tests/TempFolder.h"
#include "report/ReportDataKind.h"
#include "report/ReportTemplate.h"
#include "report/TemplateDesigner.h"
#include "report/tests/RecordingCanvas.h"

namespace report {
namespace {

using testing::RecordingCanvas;

// A report of a kind's default template, optionally without some of its fields and the
// columns that show them.
std::unique_ptr<ReportObject> reportOf(int kind, std::initializer_list<const char*> without = {}) {
    auto r = std::make_unique<ReportObject>();
    EXPECT_TRUE(r->loadTemplateText(defaultTemplateText(kind)));
    DetailGrid& g = *r->detailGrid();
    for (const char* name : without) {
        for (int i = 1; i <= g.columnCount(); ++i)
            if (g.column(i)->dataField == name) g.removeColumn(i--);
        for (int i = 1; i <= g.recordset().fieldCount(); ++i)
            if (g.recordset().field(i)->name() == name) g.recordset().removeField(i);
    }
    return r;
}

// The explorer node with this text, or the report node.
DesignRef node(const TemplateDesigner& d, std::string_view text) {
    for (const ExplorerNode& n : d.explorer())
        if (n.text == text) return n.ref;
    ADD_FAILURE() << "no node " << text;
    return {};
}

std::string property(const TemplateDesigner& d, std::string_view key) {
    for (const DesignProperty& p : d.properties())
        if (p.key == key) return p.value;
    return "(none)";
}

// The leaf titles of the table in print order, groups in brackets: "a,[g:b,c],d".
std::string titleTree(const ColumnTitles& list) {
    std::string out;
    for (const auto& t : list.items) {
        if (!out.empty()) out += ",";
        out += t->isGroup ? "[" + t->text + ":" + titleTree(t->subTitles) + "]" : t->text;
    }
    return out;
}

// Draws page 1 of the designer's page on a recording canvas, telling the designer where
// things landed; the canvas keeps the drawing.
RecordingCanvas draw(TemplateDesigner& d) {
    RecordingCanvas dc(2970, 2100);
    Report& page = d.page();
    PrintInfo info;
    page.BeginPrinting(dc, info);
    page.setLayoutProbe(&d.pageProbe());
    dc.ops.clear();
    page.DrawPage(dc, info);
    page.setLayoutProbe(nullptr);
    return dc;
}

bool drew(const RecordingCanvas& dc, std::string_view text) {
    return std::any_of(dc.ops.begin(), dc.ops.end(), [&](const std::string& op) {
        return op.size() >= text.size() && op.compare(op.size() - text.size(), text.size(), text) == 0;
    });
}

TEST(TemplateDesigner, TheExplorerShowsTheReportInChinese) {
    auto r = reportOf(RDK_NORM_BUDGET, {"dw"});
    TemplateDesigner d(*r, RDK_NORM_BUDGET);
    std::vector<std::string> texts;
    for (const ExplorerNode& n : d.explorer()) texts.push_back(std::string(static_cast<std::size_t>(n.depth) * 2, ' ') + n.text);
    for (const char* expected : {"报表：安装工程预算表", "  参数（21）", "    工程名称", "  字段（17） 缺少：dw", "    sl（小数）",
                                 "  列（17）", "    dename：项目名称", "  表头", "    组：单价（元）", "      人工费", "  标题栏",
                                 "    中：安装工程预算表", "    左：（空）", "  页脚", "    中：第[#{页号}+[#SystemVar(Page…（页码）"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
    EXPECT_EQ(d.missingFeedFields(), (std::vector<std::string>{"dw"}));
}

TEST(TemplateDesigner, AddsWhatTheEngineKnowsEachWhereTheSelectionSays) {
    auto r = reportOf(RDK_NORM_BUDGET, {"dw"});
    TemplateDesigner d(*r, RDK_NORM_BUDGET);
    const DetailGrid& g = *d.design().detailGrid();

    // The missing field of the data feed first, typed as the kind's default template has it.
    ASSERT_EQ(d.addField(), "");
    EXPECT_EQ(property(d, "name"), "dw");
    EXPECT_EQ(property(d, "type"), "文本");
    ASSERT_EQ(d.addField(), "");
    EXPECT_EQ(property(d, "name"), "字段1");
    ASSERT_TRUE(d.select(node(d, "dw（文本）")));

    struct Case {
        const char* select;  // explorer node selected first
        std::string (TemplateDesigner::*add)();
        const char* titles;  // the title tree afterwards, first groups only
    } cases[] = {
        // Bound to the field selected, titled as the default template titles it.
        {"dw（文本）", &TemplateDesigner::addColumn, "编号,项目名称,数量,[单价（元）:基价,人工费,材料费,机械费,装材费,设备费],"},
        // Into the group selected, at its end.
        {"组：单价（元）", &TemplateDesigner::addColumn, "[单价（元）:基价,人工费,材料费,机械费,装材费,设备费,字段1]"},
        // A group around the column selected, in its place.
        {"数量", &TemplateDesigner::addTitleGroup, "编号,项目名称,[新表头组:数量],[单价（元）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.select);
        ASSERT_TRUE(d.select(node(d, c.select)));
        ASSERT_EQ((d.*c.add)(), "");
        const std::string tree = titleTree(g.titles());
        EXPECT_NE(tree.find(c.titles), std::string::npos) << tree;
    }
    // The first column added, 单位 bound to dw, took its width and fonts from the default
    // template's column.
    const Column* unit = g.columnByName("dw");
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->dataField, "dw");
    EXPECT_EQ(g.titleOf("dw")->text, "单位");
    EXPECT_EQ(unit->width, 0.8);
    EXPECT_EQ(unit->contentCell.font.size, 8);

    ASSERT_EQ(d.addParameter(), "");
    EXPECT_EQ(property(d, "name"), "参数1");

    struct BoxCase {
        const char* band;
        TemplateDesigner::NewBox kind;
        int engineKind;
        const char* text;
        const char* name;
    } boxes[] = {
        {"标题栏", TemplateDesigner::NewBox::Text, Box::TextBox, "文字", ""},
        {"标题栏", TemplateDesigner::NewBox::Parameter, Box::TextBox, "[#参数1#]", ""},
        {"表眉", TemplateDesigner::NewBox::Field, Box::FieldBox, "", ""},
        {"表注脚", TemplateDesigner::NewBox::Line, Box::LineBox, "", ""},
        {"页眉", TemplateDesigner::NewBox::RichText, Box::RichTextBox, "", ""},
        {"页脚", TemplateDesigner::NewBox::PageNumber, Box::TextBox,
         "第[#{页号}+[#SystemVar(PageNumber)#]#]页 共[#SystemVar(PageCount)#]页", "页码2"},
    };
    for (const BoxCase& c : boxes) {
        SCOPED_TRACE(c.band);
        // A parameter box prints the parameter selected, in the title band when no band is.
        const bool parameter = c.kind == TemplateDesigner::NewBox::Parameter;
        ASSERT_TRUE(d.select(node(d, parameter ? "参数1" : c.band)));
        const int band = node(d, c.band).band;
        const int before = d.design().bandBoxCount(static_cast<ReportObject::BandId>(band));
        ASSERT_EQ(d.addBox(c.kind), "");
        ASSERT_EQ(d.design().bandBoxCount(static_cast<ReportObject::BandId>(band)), before + 1);
        const Box& b = d.design().bandBox(static_cast<ReportObject::BandId>(band), before);
        EXPECT_EQ(b.kind, c.engineKind);
        EXPECT_EQ(b.text, c.text);
        EXPECT_EQ(b.name, c.name);
        EXPECT_GT(b.width, 0);  // placed where the designer put it
        EXPECT_EQ(d.selected().object, &b);
    }
    EXPECT_EQ(d.design().bandBox(ReportObject::BrowBand, 3).dataField, "deh");
    EXPECT_NE(d.design().parameterByName("总页号"), nullptr);  // continuous printing counts on it
}

TEST(TemplateDesigner, RemovingAUsedFieldOrParameterAsksAndNamesTheUsers) {
    auto r = reportOf(RDK_ITEM_TOTALS);
    TemplateDesigner d(*r, RDK_ITEM_TOTALS);
    struct Case {
        const char* node;
        const char* question;  // "" when removing needs no question
    } cases[] = {
        {"总价（整数）", "字段“总价”正被列“总价”使用，删除后它们不再显示它的内容。\n确定删除吗？"},
        {"工程名称", "参数“工程名称”正被表眉的框“工程名称：[#工程名称#]”使用，删除后它们不再显示它的内容。\n确定删除吗？"},
        {"检索编号", ""},
        {"名称：工程或费用名称", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        ASSERT_TRUE(d.select(node(d, c.node)));
        EXPECT_TRUE(d.canRemove());
        EXPECT_EQ(d.removalQuestion(), c.question);
    }
    // A field removed leaves its column, printing nothing; a column removed takes its title.
    ASSERT_TRUE(d.select(node(d, "总价（整数）")));
    d.removeSelected();
    EXPECT_EQ(d.selected().kind, DesignKind::Fields);
    EXPECT_EQ(d.design().fieldByName("总价"), nullptr);
    EXPECT_EQ(d.design().detailGrid()->columnByName("总价")->dataField, "总价");
    ASSERT_TRUE(d.select(node(d, "总价：合价(元)")));
    EXPECT_EQ(property(d, "field"), "总价");  // still shown as what the column asks for
    EXPECT_EQ(d.setProperty("field", "总价"), "");
    ASSERT_TRUE(d.select(node(d, "名称：工程或费用名称")));
    d.removeSelected();
    EXPECT_EQ(titleTree(d.design().detailGrid()->titles()), "序号,编制依据及计算说明,合价(元),备注");
    // Neither the report nor the explorer's group nodes can be removed.
    for (const char* fixed : {"报表：单项工程汇总表", "表头", "标题栏"}) {
        ASSERT_TRUE(d.select(node(d, fixed)));
        EXPECT_FALSE(d.canRemove()) << fixed;
    }
}

TEST(TemplateDesigner, BoxesAndGroupsComeOutOfTheirPlaces) {
    auto r = reportOf(RDK_TOWERS);
    TemplateDesigner d(*r, RDK_TOWERS);
    // A group removed gives its titles to its place.
    ASSERT_TRUE(d.select(node(d, "组：基础（每基）")));
    d.removeSelected();
    EXPECT_EQ(titleTree(d.design().detailGrid()->titles()),
              "序号,杆塔形式,杆号,杆塔类型,组立形式,呼称高(m),单基重量(kg),全线基数,混凝土(m³),钢筋(kg),地脚螺栓(kg),备注");
    // A side box becomes empty again; a placed box goes.
    ASSERT_TRUE(d.select(node(d, "中：杆塔明细表")));
    d.removeSelected();
    EXPECT_EQ(d.design().bandBoxCount(ReportObject::TitleBand), 3);
    EXPECT_EQ(d.design().bandBox(ReportObject::TitleBand, 1).text, "");
    ASSERT_TRUE(d.select(node(d, "页脚")));
    ASSERT_EQ(d.addBox(TemplateDesigner::NewBox::Line), "");
    d.removeSelected();
    EXPECT_EQ(d.design().bandBoxCount(ReportObject::PageFooterBand), 3);
}

TEST(TemplateDesigner, RegroupingMovesTitlesBetweenGroups) {
    auto r = reportOf(RDK_TOWERS);
    TemplateDesigner d(*r, RDK_TOWERS);
    const ColumnTitles& titles = d.design().detailGrid()->titles();
    struct Case {
        const char* node;
        const char* group;
        const char* refusal;
        const char* tree;
    } cases[] = {
        {"备注", "基础（每基）", "", "[基础（每基）:混凝土(m³),钢筋(kg),地脚螺栓(kg),备注]"},
        // Out of a group: right after the top-level group it leaves.
        {"混凝土(m³)", "（无）", "", "全线基数,[基础（每基）:钢筋(kg),地脚螺栓(kg),备注],混凝土(m³)"},
        {"全线基数", "无此组", "请从列表中选择表头组。", "全线基数,[基础（每基）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        ASSERT_TRUE(d.select(node(d, c.node)));
        EXPECT_EQ(d.setProperty("group", c.group), c.refusal);
        EXPECT_NE(titleTree(titles).find(c.tree), std::string::npos) << titleTree(titles);
    }
    // A group goes under another group, never under itself or its own children.
    ASSERT_TRUE(d.select(node(d, "全线基数")));
    ASSERT_EQ(d.addTitleGroup(), "");
    ASSERT_EQ(d.setProperty("title", "数量"), "");
    EXPECT_EQ(d.setProperty("group", "数量"), "表头组不能放到它自己下面，请另选一个表头组。");
    ASSERT_EQ(d.setProperty("group", "基础（每基）"), "");
    EXPECT_NE(titleTree(titles).find("[基础（每基）:钢筋(kg),地脚螺栓(kg),备注,[数量:全线基数]]"), std::string::npos);
    ASSERT_TRUE(d.select(node(d, "组：基础（每基）")));
    EXPECT_EQ(d.setProperty("group", "基础（每基） / 数量"), "表头组不能放到它自己下面，请另选一个表头组。");
    // Left and right among neighbours.
    ASSERT_TRUE(d.select(node(d, "序号")));
    EXPECT_FALSE(d.moveTitle(-1));
    EXPECT_TRUE(d.moveTitle(1));
    EXPECT_EQ(titleTree(titles).rfind("杆塔形式,序号,", 0), 0u);
}

TEST(TemplateDesigner, ValuesOutOfRangeAreRefusedAndWriteNothing) {
    auto r = reportOf(RDK_ITEM_TOTALS);
    TemplateDesigner d(*r, RDK_ITEM_TOTALS);
    ASSERT_EQ(d.addParameter(), "");  // 参数1
    const std::string before = d.design().templateText();
    struct Case {
        const char* node;
        const char* key;
        const char* value;
        const char* message;
    } cases[] = {
        {"序号", "width", "宽", "“宽度”应填一个数（厘米）。"},
        {"序号", "width", "0", "“宽度”应在 0.1 到 100 厘米之间，请重新输入。"},
        {"序号", "width", "100.5", "“宽度”应在 0.1 到 100 厘米之间，请重新输入。"},
        {"序号", "width", "1.5cm", "“宽度”应填一个数（厘米）。"},
        {"序号", "width", "1,000", "“宽度”应在 0.1 到 100 厘米之间，请重新输入。"},  // a number, grouped
        {"序号", "name", " ", "列的名称不能为空，请输入名称。"},
        {"序号", "name", "名称", "已有名为“名称”的列，请换一个名称。"},
        {"序号", "field", "无此字段", "请从列表中选择字段。"},
        {"序号", "titleAlignment", "居中", "请从列表中选择对齐方式。"},
        {"报表：单项工程汇总表", "leftMargin", "10.5", "“左边距”应在 0 到 10 厘米之间，请重新输入。"},
        {"报表：单项工程汇总表", "rowHeight", "-1", "“表体行高”应在 0.1 到 20 厘米之间，请重新输入。"},
        {"报表：单项工程汇总表", "orientation", "斜", "请从列表中选择方向。"},
        {"报表：单项工程汇总表", "paper", "A9", "请从列表中选择纸张。"},
        {"参数1", "name", "工程名称", "已有名为“工程名称”的参数，请换一个名称。"},
        {"总价（整数）", "name", "", "字段的名称不能为空，请输入名称。"},
        {"总价（整数）", "type", "日期", "请从列表中选择类型。"},
        {"中：第[#{页号}+[#SystemVar(Page…（页码）", "height", "51", "“高”应在 0 到 50 厘米之间，请重新输入。"},
        {"中：单项工程汇总表", "name", "页码", "已有名为“页码”的框，请换一个名称。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.node) + " " + c.key + "=" + c.value);
        ASSERT_TRUE(d.select(node(d, c.node)));
        EXPECT_EQ(d.setProperty(c.key, c.value), c.message);
        EXPECT_EQ(d.design().templateText(), before);
    }
    // The same properties take values in range, rounded to a tenth of a millimetre.
    ASSERT_TRUE(d.select(node(d, "序号")));
    EXPECT_EQ(d.setProperty("width", " 2.345 "), "");
    EXPECT_EQ(property(d, "width"), "2.35");
}

TEST(TemplateDesigner, RenamingAFieldKeepsWhatShowsIt) {
    auto r = reportOf(RDK_ITEM_TOTALS);
    TemplateDesigner d(*r, RDK_ITEM_TOTALS);
    ASSERT_TRUE(d.select(node(d, "表眉")));
    ASSERT_TRUE(d.select(node(d, "总价（整数）")));
    ASSERT_EQ(d.addBox(TemplateDesigner::NewBox::Field), "");  // no band selected: the title band
    ASSERT_TRUE(d.select(node(d, "总价（整数）")));
    ASSERT_EQ(d.setProperty("name", "合价"), "");
    EXPECT_EQ(d.design().detailGrid()->columnByName("总价")->dataField, "合价");
    EXPECT_EQ(d.design().bandBox(ReportObject::TitleBand, 3).dataField, "合价");
}

TEST(TemplateDesigner, ColumnsWidenByTheirEdgeAndBoxesMoveOnThePage) {
    auto r = reportOf(RDK_ITEM_TOTALS);
    TemplateDesigner d(*r, RDK_ITEM_TOTALS);
    RecordingCanvas dc = draw(d);
    // Page 1 shows the sample record: each cell its field, each brow text its placeholder.
    EXPECT_TRUE(drew(dc, "[#名称#]"));
    EXPECT_TRUE(drew(dc, "工程名称：[#工程名称#]"));

    // The right edge of 名称 (5.6 cm) dragged right by its own width.
    const DesignRef name = node(d, "名称：工程或费用名称");
    const Rect cell = *d.rectOf(name);
    const auto hit = d.hitTest(Point{cell.right, (cell.top + cell.bottom) / 2}, 5);
    EXPECT_EQ(hit.ref, name);
    EXPECT_EQ(hit.part, TemplateDesigner::Part::RightEdge);
    ASSERT_TRUE(d.select(hit.ref));
    EXPECT_EQ(d.widenColumn(cell.width()), "");
    EXPECT_EQ(d.design().detailGrid()->columnByName("名称")->width, 11.2);
    draw(d);
    EXPECT_EQ(d.widenColumn(-100000), "");  // a drag far left stops at the narrowest width
    EXPECT_EQ(d.design().detailGrid()->columnByName("名称")->width, 0.1);

    // The page number box, at the footer's centre, dragged 5 cm to the right and 1 cm down.
    dc = draw(d);
    const DesignRef number = node(d, "中：第[#{页号}+[#SystemVar(Page…（页码）");
    const Rect at = *d.rectOf(number);
    EXPECT_EQ(d.hitTest(Point{at.left + 5, at.top + 5}, 5).ref, number);
    ASSERT_TRUE(d.select(number));
    const int perCm = 100;  // the canvas: 254 dpi
    Rect moved{at.left + 5 * perCm, at.top + perCm, at.right + 5 * perCm, at.bottom + perCm};
    ASSERT_EQ(d.placeBox(moved, 254), "");
    const Box& box = d.design().bandBox(ReportObject::PageFooterBand, 1);
    EXPECT_EQ(box.alignment & 7, 2);  // it keeps its centred text
    dc = draw(d);
    EXPECT_EQ(*d.rectOf(number), moved);
    EXPECT_EQ(property(d, "top"), "1");
    // The arrow keys: a millimetre a press; with Shift the box grows.
    ASSERT_EQ(d.nudgeBox(-1, 0, false, 254), "");
    draw(d);
    EXPECT_EQ(d.rectOf(number)->left, moved.left - 10);
    ASSERT_EQ(d.nudgeBox(0, 2, true, 254), "");
    draw(d);
    EXPECT_EQ(d.rectOf(number)->height(), moved.height() + 20);
    // On a screen's 96 dpi a press moves the box a millimetre and leaves its other sides.
    const std::string left = property(d, "left"), width = property(d, "width"), height = property(d, "height");
    ASSERT_EQ(d.nudgeBox(1, 0, false, 96), "");
    draw(d);
    EXPECT_EQ(property(d, "width"), width);
    EXPECT_EQ(property(d, "height"), height);
    EXPECT_NE(property(d, "left"), left);
    ASSERT_EQ(d.nudgeBox(-1, 0, false, 96), "");
    draw(d);
    EXPECT_EQ(property(d, "left"), left);
    EXPECT_EQ(property(d, "width"), width);
    // The corner of a box resizes it.
    EXPECT_EQ(d.hitTest(Point{d.rectOf(number)->right, d.rectOf(number)->bottom}, 5).part, TemplateDesigner::Part::Corner);
}

// The rectangle a drag shows is the one it places: the corner resizes, never past the
// box's top left; the inside moves the box whole.
TEST(TemplateDesigner, ADraggedBoxGoesWhereTheDragShowedIt) {
    using P = TemplateDesigner::Part;
    const Rect from{100, 200, 300, 260};
    EXPECT_EQ(TemplateDesigner::draggedRect(P::Corner, from, 50, -20), (Rect{100, 200, 350, 240}));
    EXPECT_EQ(TemplateDesigner::draggedRect(P::Corner, from, -500, -500), (Rect{100, 200, 100, 200}));
    EXPECT_EQ(TemplateDesigner::draggedRect(P::Inside, from, -30, 40), (Rect{70, 240, 270, 300}));
}

TEST(TemplateDesigner, ThePrintedTitleIsTheTemplatesTitle) {
    auto r = reportOf(RDK_ITEM_TOTALS);
    TemplateDesigner d(*r, RDK_ITEM_TOTALS);
    ASSERT_EQ(d.setProperty("title", "单项工程汇总表（审定）"), "");
    EXPECT_TRUE(drew(draw(d), "单项工程汇总表（审定）"));
    EXPECT_EQ(d.explorer().front().text, "报表：单项工程汇总表（审定）");
    // Typing the title box's text retitles the report.
    ASSERT_TRUE(d.select(node(d, "中：单项工程汇总表（审定）")));
    ASSERT_EQ(d.setProperty("text", "汇总表"), "");
    EXPECT_EQ(d.design().title, "汇总表");
}

TEST(TemplateDesigner, NothingReachesTheReportBeforePost) {
    auto r = reportOf(RDK_ITEM_TOTALS);
    const std::string before = r->templateText();
    {
        TemplateDesigner cancelled(*r, RDK_ITEM_TOTALS);
        ASSERT_EQ(cancelled.addColumn(), "");
        EXPECT_TRUE(cancelled.modified());
    }
    EXPECT_EQ(r->templateText(), before);
    TemplateDesigner d(*r, RDK_ITEM_TOTALS);
    EXPECT_FALSE(d.modified());
    ASSERT_TRUE(d.select(node(d, "序号")));
    ASSERT_EQ(d.setProperty("width", "1.5"), "");
    std::string error;
    ASSERT_TRUE(d.post(*r, error)) << error;
    EXPECT_FALSE(d.modified());
    EXPECT_EQ(r->detailGrid()->columnByName("序号")->width, 1.5);
}

TEST(TemplateDesigner, ADesignedTemplateSavedReloadsEqual) {
    auto r = reportOf(RDK_NORM_BUDGET, {"dw"});
    TemplateDesigner d(*r, RDK_NORM_BUDGET);
    ASSERT_EQ(d.addField(), "");
    ASSERT_EQ(d.addColumn(), "");
    ASSERT_EQ(d.setProperty("group", "单价（元）"), "");
    ASSERT_EQ(d.addParameter(), "");
    ASSERT_EQ(d.setProperty("text", "张三"), "");
    for (auto kind : {TemplateDesigner::NewBox::Text, TemplateDesigner::NewBox::Line, TemplateDesigner::NewBox::RichText}) {
        ASSERT_TRUE(d.select(node(d, "页眉")));
        ASSERT_EQ(d.addBox(kind), "");
        if (kind == TemplateDesigner::NewBox::Text) {
            ASSERT_EQ(d.setProperty("text", "审核：[#参数1#]"), "");
        }
    }
    ASSERT_TRUE(d.select(node(d, "报表：安装工程预算表")));
    ASSERT_EQ(d.setProperty("pageHeaderShown", "1"), "");
    draw(d);
    ASSERT_TRUE(d.select(node(d, "中：第[#{页号}+[#SystemVar(Page…（页码）")));
    ASSERT_EQ(d.nudgeBox(30, 2, false, 254), "");
    std::string error;
    ASSERT_TRUE(d.post(*r, error)) << error;

    lumo::testing::TempFolder folder;
    ASSERT_TRUE(r->saveTemplateFile(folder.file("designed.json"), &error)) << error;
    ReportObject reloaded;
    ASSERT_TRUE(reloaded.loadTemplateText(lumo::testing::readFile(folder.file("designed.json")), &error)) << error;
    EXPECT_EQ(reloaded.templateText(), d.design().templateText());
    EXPECT_EQ(reloaded.bandBoxCount(ReportObject::PageHeaderBand), 6);
    EXPECT_EQ(reloaded.parameterByName("参数1")->defaultText(), "张三");
    EXPECT_EQ(reloaded.detailGrid()->titleOf("dw")->text, "单位");
    EXPECT_GT(reloaded.bandBox(ReportObject::PageFooterBand, 1).width, 0);
    // And it prints as designed: the parameter's text in the page header.
    TemplateDesigner again(reloaded, RDK_NORM_BUDGET);
    EXPECT_TRUE(drew(draw(again), "审核：张三"));
}

}  // namespace
}  // namespace report
