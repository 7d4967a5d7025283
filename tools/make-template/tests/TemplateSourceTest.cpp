// The readable template source: what a small source puts into a document, and the clear
// message, with its line, for each kind of wrong line.
#include <string>

#include <gtest/gtest.h>

#include "model/Numbers.h"
#include "model/SystemData.h"
#include "model/VordDoc.h"
#include "report/ReportTemplate.h"
#include "tools/make-template/TemplateSource.h"

namespace lumo {
namespace {

// Gives each test the same small lookup tables in the global system data and clears them
// afterwards, so no test depends on what another left there.
class TemplateSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearSystemData();
        // Names and codes pair up by position. 其它费用 sits at index 2 but has code 3, so the lb
        // check on the fee line would catch an index used in place of the code.
        g_ysdata_ItemAttrKeys = {"建筑工程", "线路安装工程", "其它费用"};
        g_ysdata_ItemAttrValues = {"0", "1", "3"};
        g_ysdata_RateSchemeKeys = {"安装工程费率", "土石方工程费率"};
        g_ysdata_RateSchemeValues = {"0", "1"};
        g_ysdata_ClassMarkKeys = {"合计", "人工费", "其它费用"};
        g_ysdata_ClassMarkValues = {"1", "2", "7"};
    }
    void TearDown() override { ClearSystemData(); }
};

TEST_F(TemplateSourceTest, FillsTheDocumentWithIdsFromItsCounters) {
    CVordDoc doc;
    // Different starting values show which counter an id came from: the 扩大单位工程 takes 6000, while
    // 单位工程 and 子目 share the other and take 7000, 7001 and 7002 in source order.
    doc.m_nNextZxmId = 6000;
    doc.m_nNextXmId = 7000;
    // The text also tries the layout rules: a comment ending in \r\n, a blank line, padded fields,
    // empty fields between bars and optional fields left off the end.
    ApplyTemplateSource(
        "// a comment\r\n"
        "文档类型: 0\n"
        "\n"
        "取费方案: 线路取费 | 示例 | 1 | 2 | 3 | 4.5\n"
        "费用: 1 | 人工费 | RGF | DERG+DXRG | 100 | 100 | 人工费\n"
        "费用: 二 | 合计 | HJ | RGF | 12.5 | -1 | 合计 | 合计项 | 说明\n"
        "扩大单位工程: 一 | 本体工程 | 线路本体 | | | | 本体工程.其它 | 本体工程*2\n"
        "单位工程: 1 | 基础工程 | 线路安装工程\n"
        "子目: (1) | 基础土石方 | 线路安装工程 | 线路取费 | 土石方工程费率 | | 按土石方费率\n"
        "单位工程: 2 | 管理费 | 其它费用 | | | 本体工程*0.01\n"
        "报表: 取费汇总表 | 13\n"
        "报表: 编制说明 | 100\n",
        doc);

    ASSERT_EQ(doc.m_aQfb.count(), 1);
    const qfb& s = *doc.m_aQfb.at(0);
    EXPECT_EQ(s.id, 1);
    EXPECT_EQ(doc.m_nNextQfbId, 2);
    EXPECT_EQ(s.mc, "线路取费");
    EXPECT_EQ(s.bz, "示例");
    EXPECT_EQ(s.rgtz, 1);
    EXPECT_EQ(s.cltz, 2);
    EXPECT_EQ(s.jxtz, 3);
    EXPECT_EQ(s.dqrgtz, 4.5);
    ASSERT_EQ(s.Aqf.count(), 2);
    const qf& labour = *s.Aqf.at(0);
    EXPECT_EQ(labour.bm, "RGF");
    EXPECT_EQ(labour.gs, "DERG+DXRG");
    // The class mark is stored as its code, so 人工费 gives 2. This line has no flag field, hence hjx
    // 0; 合计项 on the next one gives 1.
    EXPECT_EQ(labour.glbj, 2);
    EXPECT_EQ(labour.hjx, 0);
    const qf& total = *s.Aqf.at(1);
    EXPECT_EQ(total.xh, "二");
    EXPECT_EQ(total.azfl, 12.5);
    EXPECT_EQ(total.tsfl, -1);
    EXPECT_EQ(total.glbj, 1);
    EXPECT_EQ(total.hjx, 1);
    EXPECT_EQ(total.sm, "说明");

    ASSERT_EQ(doc.ZXMArray.count(), 1);
    const zxm& p = *doc.ZXMArray.at(0);
    EXPECT_EQ(p.id, 6000);
    EXPECT_EQ(p.xh, "一");
    EXPECT_EQ(p.mc, "本体工程");
    EXPECT_EQ(p.sm, "线路本体");
    EXPECT_EQ(p.qtgs, "本体工程.其它");
    EXPECT_EQ(p.gs, "本体工程*2");
    // Expected to be 1 where the line brings its own formula, as here and on the fee line.
    EXPECT_EQ(p.ygs, 1);
    // Two, not three: the 子目 goes under the 单位工程 before it, not directly under the 扩大单位工程.
    ASSERT_EQ(p.Axm.GetSize(), 2);
    const xm& foundation = *p.Axm.items.at(0);
    EXPECT_EQ(foundation.id, 7000);
    EXPECT_EQ(foundation.lb, 1);
    EXPECT_EQ(foundation.qffa, 0) << "no schedule";
    ASSERT_EQ(foundation.Axm.GetSize(), 1);
    const xm& earth = *foundation.Axm.items.at(0);
    EXPECT_EQ(earth.id, 7001);
    EXPECT_EQ(earth.xh, "(1)");
    // The schedule named in the source is stored as its id, the rate scheme as its code from the
    // system data.
    EXPECT_EQ(earth.qffa, s.id);
    EXPECT_EQ(earth.flfa, 1);
    EXPECT_EQ(earth.sm, "按土石方费率");
    const xm& fee = *p.Axm.items.at(1);
    EXPECT_EQ(fee.id, 7002);
    EXPECT_EQ(fee.lb, 3);
    EXPECT_EQ(fee.gs, "本体工程*0.01");
    EXPECT_EQ(fee.ygs, 1);
    EXPECT_EQ(doc.m_nNextXmId, 7003);

    // Report entries carry the default template of their kind.
    ASSERT_EQ(doc.m_aReports.count(), 2);
    const PrintList& summary = *doc.m_aReports.at(0);
    EXPECT_EQ(summary.bbmc, "取费汇总表");
    EXPECT_EQ(summary.bbxh, 13);
    EXPECT_EQ(summary.mbwb, report::defaultTemplateText(13));
    EXPECT_EQ(summary.dy, 1);
    EXPECT_EQ(doc.m_aReports.at(1)->mbwb, report::defaultTemplateText(100));
}

TEST_F(TemplateSourceTest, AWrongLineIsNamedWithItsReason) {
    const std::string scheme = "取费方案: 甲||0|0|0|0\n";
    struct Case {
        std::string source;
        // Counted from 1 with blank lines included, so the case that opens with two empty lines
        // expects 3.
        int line;
        std::string reason;
    } cases[] = {
        {"\n\n未知: 1\n", 3, "不认识的关键字“未知”"},
        {"文档类型 0\n", 1, "应为“关键字: 字段|字段|...”"},
        {"文档类型: 零\n", 1, "文档类型“零”不是数"},
        {"取费方案: 甲||0|0|0|0|0\n", 1, "取费方案有7个字段，最多6个"},
        {"取费方案: 甲||0|0|0\n", 1, "取费方案缺少地区人工调整"},
        {"费用: 1|人工费|RGF|DERG|100|100|人工费\n", 1, "费用前没有取费方案"},
        {scheme + "费用: 1|人工费|RGF|DERG|百|100|人工费\n", 2, "安装费率“百”不是数"},
        {scheme + "费用: 1|人工费|RGF|DERG|100|100|人力\n", 2, "归类标记“人力”不在系统数据中"},
        {scheme + "费用: 1|人工费|RGF|DERG|100|100|人工费|合计\n", 2, "标志“合计”应为空、合计项或年价差项"},
        {scheme + "费用: 1|人工费||DERG|100|100|人工费\n", 2, "费用缺少编码"},
        {scheme + "费用: 1|甲|A|DERG|100|100|合计\n费用: 2|乙|A|A|100|100|合计\n", 3, "编码“A”重复"},
        {scheme + scheme, 2, "取费方案“甲”重复"},
        {"单位工程: 1|基础|线路安装工程\n", 1, "单位工程前没有扩大单位工程"},
        {"扩大单位工程: 一|本体\n子目: 1|基础|线路安装工程\n", 2, "子目前没有单位工程"},
        {"扩大单位工程: 一|本体\n单位工程: 1|基础|电缆\n", 2, "项目属性“电缆”不在系统数据中"},
        {"扩大单位工程: 一|本体\n单位工程: 1|基础|线路安装工程|乙\n", 2, "取费方案“乙”未定义"},
        {"扩大单位工程: 一|本体\n单位工程: 1|基础|线路安装工程||快速\n", 2, "费率方案“快速”不在系统数据中"},
        {"扩大单位工程: 一\n", 1, "扩大单位工程缺少名称"},
        {"报表: 总表|15\n", 1, "报表数据类型应为1到14或100"},
        {"报表: 总表|1.5\n", 1, "报表数据类型应为1到14或100"},
        {"报表: |1\n", 1, "报表缺少报表名称"},
    };
    // Each case gets a new document, so a schedule defined by one cannot count as a duplicate or a
    // known name in the next.
    for (const Case& c : cases) {
        CVordDoc doc;
        try {
            ApplyTemplateSource(c.source, doc);
            ADD_FAILURE() << "accepted: " << c.source;
        } catch (const TemplateSourceError& e) {
            EXPECT_EQ(e.line(), c.line) << c.source;
            // Compares the whole message, line prefix included, so a change of wording in the
            // parser has to be made here too.
            EXPECT_EQ(std::string(e.what()), "第" + formatInt(c.line) + "行: " + c.reason) << c.source;
        }
    }
}

}  // namespace
}  // namespace lumo
