// The overhead-line budget template that the build writes into the program folder, read
// back with the document's own open: listed in filek.dat, holding the grids and terrain rows
// of a new budget, a fee schedule whose formulas compute in order over the sums an item
// publishes, and a project breakdown whose formulas find every name they use.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/Expression.h"
#include "model/FormulaEvaluator.h"
#include "model/Numbers.h"
#include "model/ProgramFolder.h"
#include "model/ScriptedPrompter.h"
#include "model/SystemData.h"
#include "model/VordDoc.h"
#include "report/ReportTemplate.h"

namespace lumo {
namespace {

const char* const kName = "架空输电线路工程";

class ShippedTemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearSystemData();
        ScriptedPrompter loading;
        LoadSystemData(GetAppDir(), loading);
        ASSERT_TRUE(loading.shown.empty());
        path = appPath("Templet/" + LookupValue(g_filek_TempletKeys, g_filek_TempletValues, kName));
        doc.setPrompter(&prompter);
        ASSERT_TRUE(doc.OnOpenDocument(path)) << path;
        ASSERT_TRUE(prompter.shown.empty());
        ASSERT_TRUE(prompter.asked.empty()) << "a template without a password asks nothing";
    }
    void TearDown() override { ClearSystemData(); }

    std::string path;
    ScriptedPrompter prompter;
    CVordDoc doc;
};

// Every item of a list, children before their parent, as the calculation visits them.
void walk(const xms& list, std::vector<const xm*>& out) {
    list.items.forEach([&](const xm& item) {
        walk(item.Axm, out);
        out.push_back(&item);
    });
}

TEST_F(ShippedTemplateTest, IsListedAndHoldsTheGridsAndTerrainOfANewBudget) {
    EXPECT_EQ(LookupValue(g_filek_TempletKeys, g_filek_TempletValues, kName), std::string(kName) + ".lmt");
    EXPECT_EQ(doc.m_nDocType, 0) << "a line budget";
    EXPECT_EQ(doc.m_strPassword, "");

    CVordDoc fresh;
    fresh.setPrompter(&prompter);
    ASSERT_TRUE(fresh.LoadGridsFromGridDat());
    for (int i = 0; i < CVordDoc::kGridCount; ++i) {
        const GridSet& got = doc.m_gridSets[i];
        const GridSet& want = fresh.m_gridSets[i];
        SCOPED_TRACE(CVordDoc::GridSectionName(i + 1));
        EXPECT_EQ(got.mc, CVordDoc::GridSectionName(i + 1));
        EXPECT_EQ(got.djls, want.djls);
        ASSERT_GT(got.Alayout.count(), 0);
        ASSERT_EQ(got.Alayout.count(), want.Alayout.count());
        for (int c = 0; c < got.Alayout.count(); ++c) {
            const GridLayout &g = *got.Alayout.at(c), &w = *want.Alayout.at(c);
            EXPECT_EQ(g.bt, w.bt);
            EXPECT_EQ(g.sjl, w.sjl);
            EXPECT_EQ(g.bjlx, w.bjlx);
            EXPECT_EQ(g.kd, w.kd);
            EXPECT_EQ(g.zd, w.zd);
            EXPECT_EQ(g.bjys, w.bjys);
        }
    }

    // The terrain rows of vord.dat, numbered 1, 2, 3 ... in order, so a norm row's terrain
    // reference means the same row whether it is read as an id or as a position.
    ASSERT_EQ(doc.m_aDxxs.size(), g_vord_TerrainKeys.size());
    for (int i = 0; i < doc.m_aDxxs.count(); ++i) {
        EXPECT_EQ(doc.m_aDxxs.at(i)->mc, g_vord_TerrainKeys[i]);
        EXPECT_EQ(doc.m_aDxxs.at(i)->id, i + 1);
    }
}

// The item fee calculation over one set of sums: the variables it publishes before the
// fees, then every fee in order, each amount published under its code. Returns the amount
// of the total fee.
int computeFees(const qfb& schedule, bool earthworkRates) {
    CFormulaEvaluator e;
    const double derg = 100000, decl = 20000, dejx = 30000, zc = 50000, dxrg = 5000, dxcl = 1000, dxjx = 1500;
    const double sums[][2] = {{derg, 0}, {decl, 0}, {dejx, 0}, {derg + decl + dejx, 0}, {zc, 0}, {0, 0}, {0, 0},
                              {dxrg, 0}, {dxcl, 0}, {dxjx, 0}, {dxrg + dxcl + dxjx, 0}};
    const char* names[] = {"DERG", "DECL", "DEJX", "DEAZ", "ZC", "CC", "JG", "DXRG", "DXCL", "DXJX", "DXAZ"};
    for (std::size_t i = 0; i < std::size(names); ++i) e.SetVariable(sums[i][0], names[i]);
    for (const char* n : {"SBF", "SB", "SBYZF", "TSF", "ZSB", "QTSB", "JKSB", "XXSB", "ZSBYZF", "QTSBYZF",
                          "JKSBYZF", "XXSBYZF", "ZSBF", "QTSBF", "JKSBF", "XXSBF", "TSGR"})
        e.SetVariable(0, n);
    e.SetVariable(500, "GR");
    const int qtrg = roundToInt((dxrg + derg) * schedule.rgtz * 0.01);
    const int qtcl = roundToInt((dxcl + decl) * schedule.cltz * 0.01);
    const int qtjx = roundToInt((dxjx + dejx) * schedule.jxtz * 0.01);
    const int dqtrg = roundToInt((qtrg + dxrg + derg) * schedule.dqrgtz * 0.01);
    const double rg = derg + dqtrg + qtrg + dxrg, cl = qtcl + dxcl + decl, jx = dxjx + qtjx + dejx;
    e.SetVariable(qtrg, "QTRG");
    e.SetVariable(qtcl, "QTCL");
    e.SetVariable(qtjx, "QTJX");
    e.SetVariable(qtrg + qtcl + qtjx, "QTAZ");
    e.SetVariable(dqtrg, "DQTRG");
    e.SetVariable(rg, "RG");
    e.SetVariable(cl, "CL");
    e.SetVariable(jx, "JX");
    e.SetVariable(rg + cl + jx, "AZ");
    e.SetVariable(derg + decl + dejx + dxrg + dxcl + dxjx + qtrg + qtcl + qtjx + dqtrg + zc, "AZF");

    int total = 0;
    schedule.Aqf.forEach([&](const qf& fee) {
        const double rate = earthworkRates ? fee.tsfl : fee.azfl;
        e.SetFormula("(" + fee.gs + ")*" + formatRate(rate * 0.01));
        const double result = e.Evaluate();
        EXPECT_EQ(e.GetErrorFlag(), 0) << fee.qfmc << ": " << fee.gs;
        e.SetVariable(roundToInt(result), fee.bm);
        if (fee.hjx) total = roundToInt(result);
    });
    return total;
}

// One report entry for every report of report.dat, in its order, each holding the default
// template of its kind, so a new budget has every report ready to print.
TEST_F(ShippedTemplateTest, CarriesAReportEntryForEveryKind) {
    ASSERT_EQ(doc.m_aReports.size(), g_report_ReportKeys.size());
    std::set<int> kinds;
    for (int i = 0; i < doc.m_aReports.count(); ++i) {
        const PrintList& entry = *doc.m_aReports.at(i);
        SCOPED_TRACE(entry.bbmc);
        EXPECT_EQ(entry.bbmc, g_report_ReportKeys[static_cast<std::size_t>(i)]);
        EXPECT_EQ(entry.bbxh, parseInt(g_report_ReportField1[static_cast<std::size_t>(i)]));
        EXPECT_EQ(entry.mbwb, report::defaultTemplateText(entry.bbxh));
        EXPECT_EQ(entry.dxid, 0);
        kinds.insert(entry.bbxh);
    }
    EXPECT_EQ(kinds, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 100}));
    EXPECT_TRUE(doc.m_aPrintJobs.empty());
}

TEST_F(ShippedTemplateTest, FeeScheduleComputesInOrderOverThePublishedSums) {
    ASSERT_EQ(doc.m_aQfb.count(), 1);
    const qfb& schedule = *doc.m_aQfb.at(0);
    EXPECT_LT(schedule.id, doc.m_nNextQfbId);
    ASSERT_GT(schedule.Aqf.count(), 0);

    std::set<std::string> codes;
    int totals = 0, priceDifferences = 0;
    const std::set<std::string> marks(g_ysdata_ClassMarkValues.begin(), g_ysdata_ClassMarkValues.end());
    schedule.Aqf.forEach([&](const qf& fee) {
        EXPECT_NE(fee.bm, "") << fee.qfmc;
        EXPECT_TRUE(codes.insert(fee.bm).second) << "code " << fee.bm << " twice";
        EXPECT_NE(fee.gs, "") << fee.qfmc;
        EXPECT_TRUE(marks.count(formatInt(fee.glbj))) << fee.qfmc;
        totals += fee.hjx;
        priceDifferences += fee.njcx;
    });
    EXPECT_EQ(totals, 1);
    EXPECT_EQ(schedule.Aqf.at(schedule.Aqf.count() - 1)->hjx, 1) << "the total closes the schedule";
    EXPECT_EQ(priceDifferences, 1);

    // Sums of 212,500 yuan before fees (installed material 50,000 included): the fees add
    // to them, less than double.
    const double beforeFees = 100000 + 20000 + 30000 + 5000 + 1000 + 1500 + 50000;
    for (bool earthwork : {false, true}) {
        SCOPED_TRACE(earthwork ? "earthwork rates" : "installation rates");
        const int total = computeFees(schedule, earthwork);
        EXPECT_GT(total, beforeFees);
        EXPECT_LT(total, 2 * beforeFees);
    }
    EXPECT_LT(computeFees(schedule, true), computeFees(schedule, false)) << "earthwork is charged less";
}

TEST_F(ShippedTemplateTest, ProjectBreakdownOfAnOverheadLine) {
    ASSERT_GT(doc.ZXMArray.count(), 0);
    const int scheduleId = doc.m_aQfb.at(0)->id;

    // The line body in its usual parts, each with sub-items that take the fee schedule.
    const zxm& body = *doc.ZXMArray.at(0);
    std::vector<std::string> parts;
    body.Axm.items.forEach([&](const xm& part) {
        parts.push_back(part.mc);
        EXPECT_GT(part.Axm.GetSize(), 0) << part.mc;
        part.Axm.items.forEach([&](const xm& leaf) {
            SCOPED_TRACE(leaf.mc);
            EXPECT_EQ(leaf.qffa, scheduleId);
            EXPECT_EQ(LookupKey(g_ysdata_ItemAttrKeys, g_ysdata_ItemAttrValues, formatInt(leaf.lb)), "线路安装工程");
            const bool earthwork = leaf.mc.find("土石方") != std::string::npos || leaf.mc.find("开方") != std::string::npos;
            EXPECT_EQ(LookupKey(g_ysdata_RateSchemeKeys, g_ysdata_RateSchemeValues, formatInt(leaf.flfa)),
                      earthwork ? "土石方工程费率" : "安装工程费率");
        });
    });
    EXPECT_EQ(parts, (std::vector<std::string>{"基础工程", "杆塔工程", "接地工程", "架线工程", "附件安装工程", "辅助工程"}));

    // Ids below the counters and never twice; names never twice, since the calculation
    // publishes every item and project under its name.
    std::set<int> itemIds, projectIds;
    std::set<std::string> names;
    doc.ZXMArray.forEach([&](const zxm& p) {
        EXPECT_TRUE(projectIds.insert(p.id).second);
        EXPECT_LT(p.id, doc.m_nNextZxmId);
        EXPECT_TRUE(names.insert(p.mc).second) << p.mc;
        std::vector<const xm*> items;
        walk(p.Axm, items);
        for (const xm* item : items) {
            EXPECT_TRUE(itemIds.insert(item->id).second);
            EXPECT_LT(item->id, doc.m_nNextXmId);
            EXPECT_TRUE(names.insert(item->mc).second) << item->mc;
        }
    });

    // Every formula finds its names among those published before it, in the calculation's
    // order: items after their children, a project after its items.
    Expression ex;
    const auto publish = [&](const std::string& name) {
        ex.SetVariable(name, 1000);
        for (const std::string& suffix : g_bl_ProjectKeys) ex.SetVariable(name + "." + suffix, 1000);
    };
    const auto evaluates = [&](const std::string& formula, const std::string& owner) {
        if (formula.empty()) return;
        ex.SetExpression(formula);
        ex.Evaluate();
        EXPECT_EQ(ex.GetErrorFlag(), 0) << owner << ": " << formula << " (" << ex.GetMessage() << ")";
    };
    int formulas = 0;
    doc.ZXMArray.forEach([&](const zxm& p) {
        std::vector<const xm*> items;
        walk(p.Axm, items);
        for (const xm* item : items) {
            evaluates(item->gs, item->mc);
            formulas += !item->gs.empty();
            publish(item->mc);
        }
        for (const std::string* f : {&p.jzgs, &p.sbgs, &p.azgs, &p.qtgs, &p.gs}) {
            evaluates(*f, p.mc);
            formulas += !f->empty();
        }
        publish(p.mc);
    });
    EXPECT_GT(formulas, 10) << "the other fees, the contingency and the investment totals are formulas";
}

TEST_F(ShippedTemplateTest, NewBudgetFromTheTemplateTakesTheDialogsChoices) {
    CVordDoc budget;
    ScriptedPrompter p;
    budget.setPrompter(&p);
    NewDocumentChoices choices;
    choices.projectName = "某220kV线路工程";
    choices.costType = "概";
    choices.templatePath = path;
    choices.templateText = kName;
    p.newDocuments.push_back(choices);
    ASSERT_TRUE(budget.OnNewDocument());
    EXPECT_TRUE(p.shown.empty());
    EXPECT_EQ(budget.m_docInfo.gcmc, "某220kV线路工程");
    EXPECT_EQ(budget.m_docInfo.zjlx, "概");
    EXPECT_EQ(budget.ZXMArray.count(), doc.ZXMArray.count());
    EXPECT_EQ(budget.m_aQfb.count(), 1);
    EXPECT_EQ(budget.m_aDxxs.count(), doc.m_aDxxs.count());
    EXPECT_EQ(budget.m_gridSets[17].Alayout.count(), doc.m_gridSets[17].Alayout.count());
    EXPECT_EQ(budget.m_nNextXmId, doc.m_nNextXmId) << "new items go on from the template's counters";
    EXPECT_FALSE(budget.IsModified());
}

}  // namespace
}  // namespace lumo
