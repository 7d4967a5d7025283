/*
 * Checks the print-target chooser against a small budget built in memory. A form is made from the
 * document and a report kind, and the kind decides what it offers: projects, projects with their
 * items, material tables, or tables with columns to tick. The tests set a choice on the form,
 * directly or through option values, and accept() then either fills a PrintList or returns a
 * message. The fee-rate test needs no choice and just reads lines for a project id.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/VordDoc.h"
#include "report/PrintTargetForm.h"

namespace report {
namespace {

// Project 1 "1、线路" (not computed, with a formula) holding 基础 (id 10, with 坑 11 and 回填
// 12 below) and 接地 (13); project 2 变电 without a sequence number; three fee schedules;
// a material table with two columns.
struct TargetBudget {
    // Children are moved into their parent before the parent itself is moved on, because a
    // moved-from unique_ptr is null: pit and fill go into base, base into line, and line into the
    // document.
    TargetBudget() {
        auto line = std::make_unique<lumo::zxm>(1, "1", "线路", 0, "A+B");
        line->bjs = 1;
        auto base = std::make_unique<lumo::xm>(10, "基础");
        base->xh = "一";
        base->qffa = 2;
        auto pit = std::make_unique<lumo::xm>(11, "坑");
        pit->qffa = 1;
        pit->gs = "2*3";
        auto fill = std::make_unique<lumo::xm>(12, "回填");
        fill->qffa = 2;
        base->Axm.Add(std::move(pit));
        base->Axm.Add(std::move(fill));
        auto earth = std::make_unique<lumo::xm>(13, "接地");
        earth->qffa = 9;  // no such schedule
        line->Axm.Add(std::move(base));
        line->Axm.Add(std::move(earth));
        doc.ZXMArray.add(std::move(line));
        doc.ZXMArray.add(std::make_unique<lumo::zxm>(2, "", "变电", 0, ""));

        // Schedule 5 stands first, so place and id differ: id 1 is second in the list and id 2 is
        // third. The fee-rate test depends on this order.
        doc.m_aQfb.add(std::make_unique<lumo::qfb>(5, "其它取费"));
        doc.m_aQfb.add(std::make_unique<lumo::qfb>(1, "安装取费"));
        doc.m_aQfb.add(std::make_unique<lumo::qfb>(2, "土方取费"));

        auto table = std::make_unique<lumo::Zcb>();
        table->id = 3;
        table->mc = "材料表";
        for (const char* name : {"ZM1", "NJ1"}) {
            auto column = std::make_unique<lumo::Dj>();
            column->mc = name;
            column->js = 4;
            column->dw = "基";
            table->Adj.add(std::move(column));
        }
        doc.m_aZcb.add(std::move(table));
    }
    // The forms are given a pointer to this document, so the budget is declared before them in
    // each test and outlives them.
    lumo::CVordDoc doc;
};

// Flattens the tree in node order with two spaces per level, so shape and text are compared
// together: 坑 at depth 2 gets four spaces.
std::vector<std::string> texts(const PrintTargetForm& form) {
    std::vector<std::string> out;
    for (const auto& n : form.nodes()) out.push_back(std::string(static_cast<std::size_t>(n.depth) * 2, ' ') + n.text);
    return out;
}

TEST(PrintTargetForm, TreesByKind) {
    TargetBudget b;
    struct Case {
        int kind;
        std::vector<std::string> tree;
    };
    const std::vector<std::string> projects = {"1、× [∑]线路", "变电"};
    // The position in this list is also the node index used for selectedNode: 线路 0, 基础 1, 坑 2, 回填
    // 3, 接地 4, 变电 5. Rows without a sequence number get no "、".
    const std::vector<std::string> items = {"1、× [∑]线路", "  一、基础", "    [∑]坑", "    回填", "  接地", "变电"};
    for (const Case& c : {Case{2, projects}, Case{3, projects}, Case{13, projects}, Case{4, items}, Case{6, items},
                          Case{7, {"材料表"}}, Case{14, {}}, Case{1, {}}, Case{100, {}}}) {
        SCOPED_TRACE(c.kind);
        PrintTargetForm form(&b.doc, c.kind);
        EXPECT_EQ(texts(form), c.tree);
        // Kind 4 must start with both flags on; for the other kinds this shows just that they are
        // not both on.
        EXPECT_EQ(form.appendMaterials && form.appendFees, c.kind == 4);
    }
}

TEST(PrintTargetForm, TheChoiceNamesTheObjectWithoutMarks) {
    TargetBudget b;
    struct Case {
        int kind, node;
        bool appendMaterials;
        int id, subProject;
        const char* name;
        int fzcb, fqfb;
    };
    for (const Case& c : {Case{2, 0, true, 1, 1, "1、线路", 0, 0}, Case{5, 2, true, 11, 0, "坑", 0, 0},
                          Case{4, 1, false, 10, 0, "一、基础", 0, 1}, Case{4, 5, true, 2, 1, "变电", 1, 1},
                          Case{7, 0, true, 3, 1, "材料表", 0, 0}}) {
        SCOPED_TRACE(c.kind * 100 + c.node);
        PrintTargetForm form(&b.doc, c.kind);
        form.selectedNode = c.node;
        // The other kinds ignore the case's flag and still expect 0 in fzcb and fqfb. With kind 4,
        // switching materials off clears fzcb and leaves fqfb at 1.
        if (c.kind == 4) form.appendMaterials = c.appendMaterials;
        lumo::PrintList result;
        ASSERT_EQ(form.accept(result), "");
        EXPECT_EQ(result.dxid, c.id);
        // Projects and the material table give 1 here, items give 0.
        EXPECT_EQ(result.dxlx, c.subProject);
        EXPECT_EQ(result.dxmc, c.name);
        EXPECT_EQ(result.fzcb, c.fzcb);
        EXPECT_EQ(result.fqfb, c.fqfb);
    }
}

TEST(PrintTargetForm, TableColumnsAndOkNeedsAChoice) {
    TargetBudget b;
    PrintTargetForm form(&b.doc, 14);
    ASSERT_EQ(form.tables().size(), 1u);
    EXPECT_EQ(form.tables()[0].columns[1].text, "NJ1[4基]");
    lumo::PrintList result;
    result.dxmc = "旧的";
    EXPECT_EQ(form.accept(result), "请选择一个装材表。");
    // A refused accept() must leave the caller's result as it was.
    EXPECT_EQ(result.dxmc, "旧的");
    form.selectedTable = 0;
    form.tables()[0].columns[1].checked = true;
    ASSERT_EQ(form.accept(result), "");
    EXPECT_EQ(result.dxid, 3);
    EXPECT_EQ(result.dxmc, "材料表");
    // Aid holds zero-based column positions, so 1 is NJ1.
    EXPECT_EQ(result.Aid, std::vector<int>{1});

    PrintTargetForm none(&b.doc, 3);
    EXPECT_EQ(none.accept(result), "请选择打印对象。");
    EXPECT_EQ(result.dxid, 3);
}

TEST(PrintTargetForm, TheColumnsKindOnAnOptionTree) {
    TargetBudget b;
    PrintTargetForm form(&b.doc, 14);
    std::vector<std::string> lines;
    for (const auto& line : form.optionLines())
        lines.push_back(line.key + "|" + line.text + "|" + std::to_string(line.data));
    // Leading tabs give the level. The table's line carries its id as data, while a column's key
    // joins table id and column position: "3:1" is the second column of table 3.
    EXPECT_EQ(lines, (std::vector<std::string>{"zcb|\t材料表|3", "3:0|\t\tZM1[4基]|-1", "3:1|\t\tNJ1[4基]|-1"}));

    struct Case {
        std::map<std::string, int> values;
        int table;
        std::vector<int> columns;
    };
    // A check is on when its value is the check's data (-1); "zcb" names the table by id.
    for (const Case& c : {Case{{{"zcb", 3}, {"3:0", 0}, {"3:1", -1}}, 0, {1}}, Case{{{"zcb", 3}}, 0, {}},
                          Case{{{"zcb", 0}, {"3:0", -1}}, -1, {}}, Case{{{"3:0", -1}}, -1, {}}}) {
        // One form serves all the cases, so a call must drop what the former one set. The second
        // case gives no column values and expects none ticked although the first ticked column 1;
        // the third takes selectedTable from 0 back to -1, as no table has id 0.
        form.takeOptionValues([&](const std::string& key) -> std::optional<int> {
            auto it = c.values.find(key);
            return it == c.values.end() ? std::nullopt : std::optional<int>(it->second);
        });
        EXPECT_EQ(form.selectedTable, c.table);
        lumo::PrintList result;
        if (c.table < 0) {
            EXPECT_EQ(form.accept(result), "请选择一个装材表。");
            continue;
        }
        ASSERT_EQ(form.accept(result), "");
        EXPECT_EQ(result.dxid, 3);
        EXPECT_EQ(result.Aid, c.columns);
    }
}

TEST(PrintTargetForm, FeeRatesListEachScheduleOfTheLeavesOnce) {
    TargetBudget b;
    PrintTargetForm form(&b.doc, 13);
    std::vector<std::string> lines;
    std::vector<int> ids;
    // 坑 uses schedule 1 and 回填 schedule 2, while 接地 names schedule 9, which does not exist and
    // gives no line. The group 基础 also names 2, yet that schedule is listed once.
    for (const auto& line : form.feeRateLines(1)) {
        lines.push_back(line.text);
        ids.push_back(line.schemeId);
    }
    // The bracketed number is the one-based place in the document's list, not the id: 安装取费 shows
    // (2) but keeps schemeId 1.
    EXPECT_EQ(lines, (std::vector<std::string>{"(2) 安装取费", "(3) 土方取费"}));
    EXPECT_EQ(ids, (std::vector<int>{1, 2}));
    EXPECT_TRUE(form.feeRateLines(2).empty());   // no items
    EXPECT_TRUE(form.feeRateLines(77).empty());  // no such project
}

}  // namespace
}  // namespace report
