// The sample budget that the build writes into the program folder, opened as the program
// opens a budget: it recalculates with no failure to the totals it was saved with, its
// generated norm rows refresh to the quantities they were generated with, and it holds the
// line data an overhead line has. Also the generation of norm rows, and the clear message,
// with its line, for each kind of wrong line of the sample's source.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/LineRecords.h"
#include "model/Numbers.h"
#include "model/ProgramFolder.h"
#include "model/ScriptedPrompter.h"
#include "model/SystemData.h"
#include "model/VordDoc.h"
#include "tools/make-sample-data/LibrarySource.h"
#include "tools/make-sample-data/SampleBudgetSource.h"

namespace lumo {
namespace {

const char* const kSample = "examples/35kV示例线路工程.lmo";

class SystemDataFixture : public ::testing::Test {
protected:
    // Each test loads the system data afresh from the program folder. The clear comes first so
    // that nothing left by an earlier test can stand in for a file that failed to load, and
    // TearDown clears it again because the data is global. A message caught by the loading
    // prompter fails the setup.
    void SetUp() override {
        ClearSystemData();
        ScriptedPrompter loading;
        LoadSystemData(GetAppDir(), loading);
        ASSERT_TRUE(loading.shown.empty());
    }
    void TearDown() override { ClearSystemData(); }
};

class SampleBudgetTest : public SystemDataFixture {
protected:
    void SetUp() override {
        SystemDataFixture::SetUp();
        // The prompter must be in place before the open, since the checks below rely on it
        // catching every message and question. Both lists have to stay empty: a sample that opens
        // but warns still fails here.
        doc.setPrompter(&prompter);
        ASSERT_TRUE(doc.OnOpenDocument(appPath(kSample)));
        ASSERT_TRUE(prompter.shown.empty());
        ASSERT_TRUE(prompter.asked.empty()) << "the sample has no password";
    }

    // Pointers into doc in the order ForEachItem visits, not copies. They see what a later
    // calculation writes, and two calls on an unchanged budget give the same order, which lets the
    // totals test compare by index.
    std::vector<xm*> items() {
        std::vector<xm*> all;
        ForEachItem(doc, [&](xm& item) { all.push_back(&item); });
        return all;
    }

    // Finds an item by its exact name, the first match winning. A missing name is recorded as a
    // failure without stopping the test, and the first item stands in for it because a reference
    // has to be returned.
    xm& item(const std::string& name) {
        for (xm* i : items())
            if (i->mc == name) return *i;
        ADD_FAILURE() << "no item " << name;
        return *items().front();
    }

    ScriptedPrompter prompter;
    CVordDoc doc;
};

TEST_F(SampleBudgetTest, RecalculatesWithNoFailureToTheTotalsItWasSavedWith) {
    // Plain ints copied out before CalcBudget runs. The calculation works on the same records, so
    // holding pointers instead would compare each result with itself and could never fail.
    struct Totals {
        int hj, jz, sb, az, qt;
    };
    std::vector<Totals> projects;
    doc.ZXMArray.forEach([&](const zxm& p) { projects.push_back({p.hj, p.jz, p.sb, p.az, p.qt}); });
    std::vector<int> itemTotals;
    for (const xm* i : items()) itemTotals.push_back(i->fy);

    const CalcFailures failures = doc.CalcBudget();
    // The streamed text is evaluated only when the expectation fails, so front() is not reached on
    // an empty list.
    EXPECT_TRUE(failures.empty()) << failures.front().owner << " " << failures.front().field << " "
                                  << failures.front().formula << ": " << failures.front().message;

    // An assertion rather than an expectation, because the loop below uses the same index for both
    // lists and must not run if their lengths differ.
    ASSERT_EQ(doc.ZXMArray.count(), static_cast<int>(projects.size()));
    for (int i = 0; i < doc.ZXMArray.count(); ++i) {
        const zxm& p = *doc.ZXMArray.at(i);
        SCOPED_TRACE(p.mc);
        EXPECT_EQ(p.hj, projects[i].hj);
        EXPECT_EQ(p.jz, projects[i].jz);
        EXPECT_EQ(p.sb, projects[i].sb);
        EXPECT_EQ(p.az, projects[i].az);
        EXPECT_EQ(p.qt, projects[i].qt);
    }
    const std::vector<xm*> after = items();
    ASSERT_EQ(after.size(), itemTotals.size());
    for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i]->fy, itemTotals[i]) << after[i]->mc;

    // Every part of the line body costs something; the equipment, the other fees and the
    // investment totals are not empty either.
    const zxm& body = *doc.ZXMArray.at(0);
    EXPECT_GT(body.az, 0);
    // Visits the direct parts of the first project only, not the sub-items under them.
    body.Axm.items.forEach([](const xm& part) { EXPECT_GT(part.fy, 0) << part.mc; });
    for (const char* name : {"基础砌筑", "杆塔组立", "导地线架设", "绝缘子串及金具安装"})
        EXPECT_GT(item(name).zc, 0) << name << " takes its installed-material table";
    EXPECT_GT(doc.ZXMArray.at(1)->sb, 0) << "the monitoring equipment";
    // The investment total is the last project, whatever the number of projects before it. Its hj
    // must be the exact integer sum of its four parts, and the document's own hj must repeat it.
    const zxm& total = *doc.ZXMArray.at(doc.ZXMArray.count() - 1);
    EXPECT_GT(total.hj, body.hj);
    EXPECT_EQ(total.hj, total.jz + total.sb + total.az + total.qt);
    EXPECT_EQ(doc.m_docInfo.hj, total.hj);
}

// Recalculates each generated row on its own, through CalcNormQuantity instead of the whole
// budget, so a difference is traced to one row and its scgs.
TEST_F(SampleBudgetTest, GeneratedRowsRefreshToTheQuantitiesTheyWereGeneratedWith) {
    int generated = 0;
    for (xm* i : items()) {
        i->Ade.forEach([&](de& row) {
            // An empty scgs marks a row that was not generated. The return leaves the lambda only,
            // so the walk goes on with the next row.
            if (row.scgs.empty()) return;
            SCOPED_TRACE(i->mc + ": " + row.deh + " " + row.scgs);
            ++generated;
            // Taken before CalcNormQuantity, which works on the row itself. The comparison
            // afterwards is exact, with no tolerance, so the value has to come through the refresh
            // unchanged.
            const double stored = row.sl;
            EXPECT_GT(stored, 0) << "only rows with a quantity are generated";
            EXPECT_EQ(row.gs, formatQuantity(stored));
            const CalcFailures failures = doc.CalcNormQuantity(row);
            EXPECT_TRUE(failures.empty()) << failures.front().field << ": " << failures.front().message;
            EXPECT_EQ(row.sl, stored);
        });
    }
    // Keeps the test from passing on nothing: with no generated rows, none of the checks in the
    // lambda would run.
    EXPECT_GT(generated, 50);
}

TEST_F(SampleBudgetTest, HoldsTheLineDataOfASmallOverheadLine) {
    // The defaults must be the codes of the first norm and material libraries listed in filek.dat,
    // the same entries the sources in the tests below are built from.
    EXPECT_EQ(doc.m_strDefaultNormLib, ListedLibraryCode(LibraryKind::Norm, g_filek_DekKeys.front()));
    EXPECT_EQ(doc.m_strDefaultMaterialLib, ListedLibraryCode(LibraryKind::Material, g_filek_ZckKeys.front()));
    EXPECT_GT(doc.m_gcInfo.xlcd, 0);
    EXPECT_NE(doc.m_gcInfo.dxxh, "");

    // Towers with foundations, grounding and stay wires, their lists index for index.
    const GtList& towers = doc.m_gtList;
    EXPECT_GE(towers.Agt.count(), 4);
    int stayed = 0;
    towers.Agt.forEach([&](const Gt& t) {
        SCOPED_TRACE(t.mc);
        EXPECT_GT(t.js, 0);
        EXPECT_GT(t.Ajc.count(), 0);
        EXPECT_GT(t.jdygkg, 0);
        // These lists are parallel: entry n in the tower belongs to entry n in the shared list.
        // Adding or removing a shared column therefore means changing every tower too, or later
        // entries would be read against the wrong column.
        EXPECT_EQ(t.Alx.count(), towers.Alx.count());
        EXPECT_EQ(t.Agtsl.size(), towers.Agtzc.size());
        EXPECT_EQ(t.Ajcsl.size(), towers.Ajczc.size());
        // Adds 1 for each use with a positive gs, summed over all the towers, so one tower with
        // stay wires is enough.
        t.Alx.forEach([&](const GtLx& use) { stayed += use.gs > 0; });
    });
    EXPECT_GT(stayed, 0);
    EXPECT_GT(doc.m_jjList.Ajj.count(), 0);
    doc.m_jjList.Ajj.forEach([&](const Jj& j) { EXPECT_EQ(j.Azcsl.size(), doc.m_jjList.Ajjzc.size()); });

    // Earthwork generated from the towers beside a typed row; transport with its distances.
    int generatedEarthwork = 0, typedEarthwork = 0;
    doc.m_aTsf.forEach([&](const Tsf& r) {
        EXPECT_GT(r.zfl, 0) << r.mc;
        (r.zdsc ? generatedEarthwork : typedEarthwork) += 1;
    });
    EXPECT_GT(generatedEarthwork, 0);
    EXPECT_GT(typedEarthwork, 0);
    EXPECT_GT(doc.m_aYsl.count(), 5);
    doc.m_aYsl.forEach([](const Ysl& r) {
        EXPECT_GT(r.yszl, 0) << r.zclb;
        EXPECT_GT(r.rlyl, 0) << r.zclb;
    });

    // The four generated tables, each an item's, every row that weighs something priced.
    std::vector<int> kinds;
    doc.m_aZcb.forEach([&](const Zcb& table) {
        kinds.push_back(table.lx);
        int users = 0;
        // Counts the items that refer to this table by id. Exactly one is expected: zero would
        // leave the table unused, and two would share it.
        for (const xm* i : items()) users += i->zcb == table.id;
        EXPECT_EQ(users, 1) << table.mc;
        table.Azc.forEach([&](const Zc& row) {
            // Rows without weight are let through unpriced, since there is nothing to transport.
            if (row.zz > 0) {
                EXPECT_GT(row.ysdj, 0) << table.mc << ": " << row.mc;
            }
        });
    });
    // Compared as a vector, so the kinds must also stand in this order in the document, each once.
    EXPECT_EQ(kinds, (std::vector<int>{2, 3, 4, 5}));

    // Materials and equipment applied on norm pages.
    int materials = 0, equipment = 0;
    for (const xm* i : items())
        i->Ade.forEach([&](const de& row) {
            // Each comparison adds 0 or 1. Equipment counts only when it also has a price, so an
            // unpriced row does not satisfy the check below.
            materials += row.lb == 2;
            equipment += row.lb == 3 && row.sbdj > 0;
        });
    EXPECT_GT(materials, 0);
    EXPECT_GT(equipment, 0);
}

// ---- the sample's source

class SampleBudgetSourceTest : public SystemDataFixture {};

// Runs one faulty source per case and checks both the line number and the full message. The
// reasons are compared word for word, so rewording a message in the source reader means changing
// it here.
TEST_F(SampleBudgetSourceTest, AWrongLineIsNamedWithItsReason) {
    const std::string dek = g_filek_DekKeys.front(), zck = g_filek_ZckKeys.front();
    const std::string start = "新建预算: 架空输电线路工程|示例|||预|" + dek + "|" + zck + "\n";
    const std::string sck = "生成库: " + g_filek_SckKeys.front() + "\n";
    const std::string pole = "杆塔: Z1|N1|1|单杆整根|直线杆塔|12|15|普通土|电杆底盘卡盘\n";
    struct Case {
        std::string source;
        int line;
        std::string reason;
    } cases[] = {
        {"工程信息: 建设单位|甲\n", 1, "第一项应为新建预算"},
        {"", 1, "没有新建预算"},
        {"新建预算: 没有的模板|示例|||预|" + dek + "|" + zck + "\n", 1, "模板“没有的模板”不在filek.dat中"},
        {"新建预算: 架空输电线路工程|示例|||预|没有的库|" + zck + "\n", 1, "“没有的库”不在filek.dat的[dek]中"},
        {start + start, 2, "新建预算只能有一项"},
        {start + "工程信息: 甲方|甲\n", 2, "工程信息没有“甲方”项"},
        {start + "线路信息: 线路长短|1\n", 2, "线路信息没有“线路长短”项"},
        {start + "线路信息: 回路数|五回路\n", 2, "回路数“五回路”不在系统数据中"},
        {start + "线路信息: 导线型号|LGJ-999\n", 2, "导线型号“LGJ-999”不在系统数据中"},
        {start + "线路信息: 线路长度|2\n线路信息: 地线长度|3\n", 3, "地线长度大于线路长度"},
        {start + "地形比例: 60|50\n", 2, "地形比例之和大于100"},
        {start + "杆塔装材: 9999999|钢材\n", 2, "材料编码“9999999”不在装材库中"},
        {start + "杆塔装材: 0202001|钢材\n杆塔装材: 0202001\n", 3, "材料“0202001”重复"},
        {start + "接地: 水平接地|普通土|φ10|30\n", 2, "接地前没有杆塔"},
        {start + pole + "接地: 水平接地|普通土|φ99|30\n", 3, "接地圆钢“φ99”不在系统数据中"},
        {start + pole + "拉线: GJ-50|2|10|45|15\n", 3, "拉线型号“GJ-50”未定义"},
        {start + pole + "杆塔用量: 0301002|1\n", 3, "材料“0301002”不在杆塔装材中"},
        {start + pole + "基础: 坑|1|马道|1|1|1|1\n", 3, "方量类型“马道”不在系统数据中"},
        {start + "金具用量: 0401001|3\n", 2, "金具用量前没有金具"},
        {start + "生成土石方: 全部\n", 2, "生成土石方没有字段"},
        {start + "装材表: 甲|电缆\n", 2, "装材表类型“电缆”应为基础、杆塔、架线或附件"},
        {start + "装材定价: 不存在的行|0201001\n", 2, "装材表中没有“不存在的行”行"},
        {start + "运距: |0.4|18\n", 2, "运输量表是空的"},
        {start + "子目装材表: 基础砌筑|没有的表\n", 2, "没有装材表“没有的表”"},
        {start + "生成预算: 基础砌筑|基础砌筑\n", 2, "生成预算前没有生成库"},
        {start + sck + "生成预算: 不存在|基础砌筑\n", 3, "预算中没有子目“不存在”"},
        {start + sck + "生成预算: 基础砌筑|不存在\n", 3, "生成库中没有单位工程“不存在”"},
        {start + sck + "生成预算: 基础砌筑|基础砌筑\n", 3, "单位工程“基础砌筑”没有生成任何定额"},
        {start + "套用定额: 施工道路|YX0-0|1\n", 2, "定额号“YX0-0”不在定额库中"},
        {start + "套用装材: 施工道路|0601004|多\n", 2, "数量“多”不是数"},
        {start + "未知: 1\n", 2, "不认识的关键字“未知”"},
    };
    for (const Case& c : cases) {
        ScriptedPrompter prompter;
        CVordDoc doc;
        doc.setPrompter(&prompter);
        try {
            ApplySampleBudgetSource(c.source, doc, prompter);
            ADD_FAILURE() << "accepted: " << c.source;
        } catch (const SourceError& e) {
            EXPECT_EQ(e.line(), c.line) << c.source;
            // The message is the line prefix followed by the reason, for example 第2行: 地形比例之和大于100.
            EXPECT_EQ(std::string(e.what()), "第" + formatInt(c.line) + "行: " + c.reason) << c.source;
        }
    }
}

TEST_F(SampleBudgetSourceTest, AFormulaThatFailsInTheCalculationFailsTheSource) {
    ScriptedPrompter prompter;
    CVordDoc doc;
    doc.setPrompter(&prompter);
    try {
        ApplySampleBudgetSource("新建预算: 架空输电线路工程|示例|||预|" + g_filek_DekKeys.front() + "|" +
                                    g_filek_ZckKeys.front() + "\n子目公式: 施工道路|未定义*2\n",
                                doc, prompter);
        ADD_FAILURE() << "accepted";
    } catch (const SourceError& e) {
        const std::string message = e.what();
        EXPECT_EQ(e.line(), 2);
        // Only the prefix, the item's name and the formula are required; the calculation's own
        // wording around them is free to change.
        EXPECT_TRUE(message.starts_with("第2行: 计算失败: ")) << message;
        EXPECT_NE(message.find("施工道路"), std::string::npos) << message;
        EXPECT_NE(message.find("未定义*2"), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace lumo
