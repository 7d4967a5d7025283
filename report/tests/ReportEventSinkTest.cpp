// The data feed's events: the report parameters, the fields each kind looks up, the fields
// and columns kinds 13 and 14 make, the notes, and what a template lacks.
#include <gtest/gtest.h>

#include "model/VordDoc.h"
#include "report/ReportDataKind.h"
#include "report/ReportEventSink.h"
#include "report/ReportTemplate.h"
#include "report/tests/FeedFixture.h"
#include "report/tests/FeedRun.h"

namespace report {
namespace {

using testing::choiceOf;
using testing::FeedRun;

std::string parameter(const ReportObject& r, const char* name) { return r.parameterByName(name)->text(); }

TEST(ReportEventSink, ParametersFromTheDocumentInformation) {
    struct Case {
        int docType;
        double length, capacity, total;
        const char *lengthText, *capacityText, *totalText, *totalWan, *unit, *unitWan;
    } cases[] = {
        {0, 8, 0, 123456, "8.000 Km", "", "123456元", "12.346万元", "15432.000元", "1.54万元"},
        // A zero line length prints empty and divides nothing.
        {0, 0, 2500, 123456, "", "2500.000 KVA", "123456元", "12.346万元", "", ""},
        {1, 8, 2500, 123456, "8.000 Km", "2500.000 KVA", "123456元", "12.346万元", "49.382元", "0.00万元"},
        {1, 8, 0, 123456, "8.000 Km", "", "123456元", "12.346万元", "", ""},
        // Other document types have no unit investment, whatever their length and capacity.
        {2, 8, 2500, 123456, "8.000 Km", "2500.000 KVA", "123456元", "12.346万元", "", ""},
        {0, 12.3456, 0, 0.5, "12.346 Km", "", "1元", "0.000万元", "0.041元", "0.00万元"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.docType);
        lumo::CVordDoc doc;
        doc.m_nDocType = c.docType;
        doc.m_docInfo.xlcd = c.length;
        doc.m_docInfo.byqrl = c.capacity;
        doc.m_docInfo.hj = c.total;
        FeedRun feed(&doc, choiceOf(RDK_TOWERS));
        // The template's own texts are replaced, the empty ones included.
        feed.report.parameterByName("线路长度")->setText("模板原文");
        feed.run();
        EXPECT_EQ(parameter(feed.report, "线路长度"), c.lengthText);
        EXPECT_EQ(parameter(feed.report, "变压器容量"), c.capacityText);
        EXPECT_EQ(parameter(feed.report, "总造价(元)"), c.totalText);
        EXPECT_EQ(parameter(feed.report, "总造价(万元)"), c.totalWan);
        EXPECT_EQ(parameter(feed.report, "单位投资(元)"), c.unit);
        EXPECT_EQ(parameter(feed.report, "单位投资(万元)"), c.unitWan);
    }
}

TEST(ReportEventSink, TextParametersAndTheChosenObjectsName) {
    lumo::CVordDoc doc;
    testing::fillFeedBudget(doc);
    ReportPrintChoice choice = choiceOf(RDK_ITEM_TOTALS, 1);
    choice.objectName = "一 线路本体";
    FeedRun feed(&doc, choice);
    feed.run();
    const std::pair<const char*, const char*> expected[] = {
        {"检索编号", "JS-01"}, {"工程名称", "示例线路工程"}, {"造价类型", "预"},     {"编制日期", "2024-05-01"},
        {"施工单位", "施工公司"}, {"设计单位", "设计院"},   {"编制单位", "编制单位"}, {"建设单位", "建设单位"},
        {"编制人", "张三"},      {"审核人", "李四"},       {"负责人", "王五"},       {"电压等级", "110kV"},
        {"项目名称", "一 线路本体"}};
    for (const auto& [name, text] : expected) EXPECT_EQ(parameter(feed.report, name), text) << name;
    // The page numbers are the printing dialog's.
    EXPECT_TRUE(feed.report.parameterByName("页号")->value().isNull());
    EXPECT_TRUE(feed.sink->problems().empty());
}

TEST(ReportEventSink, ATemplateWithoutParametersOrFieldsPrintsWithoutAnError) {
    lumo::CVordDoc doc;
    testing::fillFeedBudget(doc);
    ReportObject report;  // an empty template: no parameters, a grid without fields
    ReportPrintChoice choice = choiceOf(999);
    ReportEventSink sink(report, &doc, choice);
    report.connectEvents(&sink);
    report.generate();
    EXPECT_TRUE(sink.problems().empty());
    EXPECT_EQ(report.layout()->RowCount(), 0u);
}

TEST(ReportEventSink, NotesGoIntoTheRichTextBoxAndAppendNoRecord) {
    lumo::CVordDoc doc;
    testing::fillFeedBudget(doc);
    FeedRun notes(&doc, choiceOf(RDK_NOTES));
    EXPECT_EQ(notes.run(), "");
    EXPECT_EQ(notes.report.boxByName("说明")->rtf, doc.m_strNotes);
    EXPECT_EQ(parameter(notes.report, "工程名称"), "示例线路工程");
    // An unknown kind sets the parameters only.
    FeedRun unknown(&doc, choiceOf(15));
    EXPECT_EQ(unknown.run(), "");
    EXPECT_EQ(parameter(unknown.report, "工程名称"), "示例线路工程");
    EXPECT_TRUE(unknown.sink->problems().empty());
}

TEST(ReportEventSink, AMissingFieldIsToldOnceAndEndsTheWriterWhereItIsNeeded) {
    lumo::CVordDoc doc;
    testing::fillFeedBudget(doc);
    ASSERT_TRUE(doc.CalcBudget().empty());

    // Kind 1 without 建筑: the first project (installation only) prints, the second, a
    // building, stops the writer before its record.
    FeedRun summary(&doc, choiceOf(RDK_SUMMARY));
    Recordset& fields = summary.report.detailGrid()->recordset();
    for (int i = 1; i <= fields.fieldCount(); ++i)
        if (fields.field(i)->name() == "建筑") fields.removeField(i);
    int told = 0;
    std::string message;
    summary.sink->setProblemHandler([&](const std::string& m) {
        ++told;
        message = m;
    });
    summary.report.connectEvents(summary.sink.get());
    summary.report.generate();
    summary.report.generate();
    EXPECT_EQ(told, 1);
    EXPECT_NE(message.find("报表模板缺少字段：建筑。"), std::string::npos) << message;
    ASSERT_EQ(summary.report.layout()->RowCount(), 1u);
    EXPECT_EQ(summary.report.layout()->GetCellText(0, 1), "线路本体");

    // Kind 7 sets its four price-difference fields on every row: without 材差 nothing prints.
    FeedRun table(&doc, choiceOf(RDK_MATERIAL_TABLE, 1));
    Recordset& tableFields = table.report.detailGrid()->recordset();
    tableFields.removeField(tableFields.fieldCount());  // 材差, the last field of the template
    EXPECT_EQ(table.run(), "");
    ASSERT_EQ(table.sink->problems().size(), 1u);
    EXPECT_NE(table.sink->problems()[0].find("材差"), std::string::npos);

    // Kind 6 never sets them: its template needs only the first nine.
    FeedRun materials(&doc, choiceOf(RDK_ITEM_MATERIALS, 10));
    ASSERT_EQ(materials.report.fieldByName("加损数量"), nullptr);
    EXPECT_NE(materials.run(), "");
    EXPECT_TRUE(materials.sink->problems().empty());
}

TEST(ReportEventSink, ATemplateWithoutAGridIsTold) {
    lumo::CVordDoc doc;
    testing::fillFeedBudget(doc);
    FeedRun feed(&doc, choiceOf(RDK_TOWERS));
    ASSERT_TRUE(feed.report.loadTemplateText(defaultTemplateText(RDK_NOTES)));
    feed.report.connectEvents(feed.sink.get());
    feed.report.generate();
    ASSERT_EQ(feed.sink->problems().size(), 1u);
    EXPECT_NE(feed.sink->problems()[0].find("明细表格"), std::string::npos);
}

// The header of a generated report: leaf captions left to right, a group as "text/" before
// its leaves.
std::string header(const ReportObject& r) {
    std::string out;
    for (const auto& c : r.layout()->columns) out += (out.empty() ? "" : ",") + c->caption.text + (c->hasChildren ? "/" : "");
    return out;
}

// The summary's unit investment names its unit, and per kVA it keeps two decimals: 7128 yuan
// over 8 km, over 800 kVA.
TEST(ReportEventSink, UnitInvestmentCarriesItsUnit) {
    const struct {
        int docType;
        const char *caption, *value;
    } cases[] = {{0, "单位投资(元/km)", "891"}, {1, "单位投资(元/kVA)", "8.91"}, {2, "单位投资(元)", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.docType);
        lumo::CVordDoc doc;
        testing::fillFeedBudget(doc);
        ASSERT_TRUE(doc.CalcBudget().empty());
        doc.m_nDocType = c.docType;
        doc.m_docInfo.byqrl = 800;
        FeedRun feed(&doc, choiceOf(RDK_SUMMARY));
        feed.report.connectEvents(feed.sink.get());
        feed.report.generate();
        const std::string captions = header(feed.report);
        EXPECT_EQ(captions.substr(captions.rfind(',') + 1), c.caption);
        EXPECT_EQ(feed.report.layout()->GetCellText(0, 8), c.value);
    }
}

TEST(ReportEventSink, FeeSummaryColumnsFollowTheItemTree) {
    lumo::CVordDoc doc;
    testing::fillFeedBudget(doc);
    ASSERT_TRUE(doc.CalcBudget().empty());
    FeedRun feed(&doc, choiceOf(RDK_FEE_SUMMARY, 1, true, 1, 2));
    feed.report.connectEvents(feed.sink.get());
    for (int generation = 0; generation < 2; ++generation) {
        feed.report.generate();
        EXPECT_EQ(header(feed.report), "序号,费用名称,运输土方费率(%),其它费率(%),基础工程,杆塔工程/,杆塔组立,杆塔土方,合计,"
                                       "单位投资(元/km)");
        EXPECT_EQ(feed.report.detailGrid()->columnCount(), 9);
    }
    const DetailGrid& grid = *feed.report.detailGrid();
    const Field* amount = grid.recordset().fieldByName("12");
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->type(), FieldType::Integer);
    EXPECT_EQ(amount->format(), "#");
    const Column* column = grid.columnByName("12");
    EXPECT_EQ(column->width, 1.6);
    EXPECT_EQ(column->titleCell.alignment, 34);
    EXPECT_EQ(column->contentCell.alignment, 36);
    EXPECT_EQ(grid.titleOf("11"), nullptr);  // the inner item is a group, not a column
    EXPECT_EQ(grid.titles().item(6)->text, "杆塔工程");

    // A project that is gone keeps the six columns of the template and no others.
    feed.choice.objectId = 99;
    feed.report.generate();
    EXPECT_EQ(feed.report.detailGrid()->columnCount(), 6);
    EXPECT_EQ(feed.report.detailGrid()->recordset().fieldCount(), 6);
    EXPECT_EQ(feed.report.layout()->RowCount(), 0u);
}

TEST(ReportEventSink, MaterialQuantityColumnsAreMadeForAFreshChoiceOnly) {
    lumo::CVordDoc doc;
    testing::fillFeedBudget(doc);
    ReportPrintChoice choice = choiceOf(RDK_MATERIAL_QUANTITIES, 1);
    choice.columnIds = {0, 1, 5};  // position 5 is past the table's two columns
    choice.askObject = true;
    FeedRun feed(&doc, choice);
    feed.report.connectEvents(feed.sink.get());
    feed.report.generate();
    EXPECT_EQ(header(feed.report),
              "编码,材料名称,单位,ZM1/,2基,NJ1/,1基,数量,损耗(%),加损数量,单价(元),合价(元),单重(kg),总重(kg)");
    const DetailGrid& grid = *feed.report.detailGrid();
    const Column* first = grid.columnByName("Field0");
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->contentCell.boxes.size(), 3u);
    EXPECT_EQ(first->contentCell.boxLayout, 1);
    EXPECT_EQ(first->contentCell.boxes[0]->dataField, "Field0");
    EXPECT_EQ(first->contentCell.boxes[1]->kind, Box::LineBox);
    EXPECT_EQ(first->contentCell.boxes[2]->text, "[#Field0*2:#.####]");
    EXPECT_EQ(grid.recordset().fieldByName("Field0")->format(), "#.###");
    EXPECT_EQ(grid.recordset().fieldByName("Field2"), nullptr);
    // The row of 钢筋: 0.3 per base of ZM1 over its 2 bases, 0.1 of NJ1.
    EXPECT_EQ(feed.report.layout()->GetCellText(0, 3), "0.3\n0.6");  // the masks "#.###" and "#.####"

    // A print job's stored choice keeps the columns as the template holds them.
    feed.choice.askObject = false;
    feed.choice.columnIds = {1};
    feed.report.generate();
    EXPECT_EQ(feed.report.detailGrid()->columnCount(), 12);
    // Chosen anew, the earlier columns go first.
    feed.choice.askObject = true;
    feed.report.generate();
    EXPECT_EQ(header(feed.report), "编码,材料名称,单位,NJ1/,1基,数量,损耗(%),加损数量,单价(元),合价(元),单重(kg),总重(kg)");
    EXPECT_EQ(feed.report.detailGrid()->recordset().fieldCount(), 11);
    EXPECT_TRUE(feed.sink->problems().empty());
}

TEST(ReportEventSink, NothingEscapesIntoTheEngine) {
    lumo::CVordDoc doc;
    testing::fillFeedBudget(doc);
    ASSERT_TRUE(doc.CalcBudget().empty());
    // A norm amount too large for whole yuan fails the norm budget after the rows before it.
    doc.ZXMArray.at(0)->Axm.items.at(0)->Ade.at(1)->sl = 1e12;
    FeedRun feed(&doc, choiceOf(RDK_NORM_BUDGET, 10));
    feed.report.connectEvents(feed.sink.get());
    EXPECT_NO_THROW(feed.report.generate());
    ASSERT_EQ(feed.sink->problems().size(), 1u);
    EXPECT_NE(feed.sink->problems()[0].find("超出了可以保存的范围"), std::string::npos) << feed.sink->problems()[0];
    EXPECT_EQ(feed.report.layout()->RowCount(), 1u);  // the first norm row
    // Without a document the sink writes nothing.
    FeedRun empty(nullptr, choiceOf(RDK_SUMMARY));
    EXPECT_EQ(empty.run(), "");
}

// Every shipped template loads and holds what the feed of its kind needs.
TEST(ShippedTemplates, HoldTheFieldsOfTheirKind) {
    for (int kind : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 100, 0}) {
        SCOPED_TRACE(kind);
        ReportObject r;
        std::string error;
        ASSERT_TRUE(r.loadTemplateText(defaultTemplateText(kind), &error)) << error;
        ASSERT_NE(r.boxByName("页码"), nullptr);
        ASSERT_NE(r.parameterByName("工程名称"), nullptr);
        if (kind == RDK_NOTES || kind == 0) {
            EXPECT_EQ(r.detailGrid(), nullptr);
            EXPECT_EQ(kind == RDK_NOTES, r.boxByName("说明") != nullptr);
            continue;
        }
        const DetailGrid& grid = *r.detailGrid();
        const auto& names = lookedUpFields(kind);
        for (int i = 0; i < requiredFieldCount(kind); ++i) {
            const std::string_view name = names[static_cast<std::size_t>(i)];
            EXPECT_NE(grid.recordset().fieldByName(name), nullptr) << name;
            EXPECT_NE(grid.titleOf(name), nullptr) << name;
        }
        // Kind 6 has no use for the price-difference fields; the generated kinds start from
        // their base columns.
        if (kind == RDK_ITEM_MATERIALS) {
            EXPECT_EQ(grid.recordset().fieldCount(), 9);
        }
        if (kind == RDK_FEE_SUMMARY) {
            EXPECT_EQ(grid.columnCount(), 6);
            EXPECT_NE(grid.columnByName("合计"), nullptr);
            EXPECT_NE(grid.columnByName("单位投资"), nullptr);
        }
        if (kind == RDK_MATERIAL_QUANTITIES) {
            EXPECT_EQ(grid.columnCount(), 10);
        }
    }
}

}  // namespace
}  // namespace report
