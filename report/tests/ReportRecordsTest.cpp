// The record writers of every report kind on the small calculated budget of FeedFixture.h:
// the records as text (FeedRun.h), values and unset cells.
#include <algorithm>

#include <gtest/gtest.h>

#include "model/VordDoc.h"
#include "report/ReportDataKind.h"
#include "report/tests/FeedFixture.h"
#include "report/tests/FeedRun.h"

namespace report {
namespace {

using testing::choiceOf;
using testing::FeedRun;

class ReportRecords : public ::testing::Test {
protected:
    void SetUp() override {
        testing::loadShippedSystemData();
        testing::fillFeedBudget(doc);
        ASSERT_TRUE(doc.CalcBudget().empty());
    }
    std::string records(ReportPrintChoice choice) {
        FeedRun feed(&doc, std::move(choice));
        std::string text = feed.run();
        EXPECT_TRUE(feed.sink->problems().empty()) << feed.sink->problems().front();
        return text;
    }
    lumo::CVordDoc doc;
};

// Amounts of the fixture, worked by hand. 基础工程 (10): labour 20 + 80 = 100 (the row that is
// not calculated left out), material 10, machinery 20; terrain 11 % of the first row's labour
// and machinery, 2 and 2; labour +10 % by schedule 1: 10; so RG 112, CL 10, JX 22, AZ 144;
// installed material 12 of its norm rows + 5,457 of table 1 = 5,469; fees RGF 112, ZJF
// 144 + 5,469 = 5,613, LSSS 10 % of 112 = 11, total 5,624. 杆塔组立 (12): RG 100 + 10, CL 20,
// JX 30, equipment 1,000 with 5 % freight; total 160 + 11 = 171. 杆塔土方 (13) on the earthwork
// rates of schedule 2: RG 30, LSSS 4 % = 1, total 31. 巡线站 (20), a building: 200 + 20 labour,
// total 242. The document total is the last project's, as in a real budget, where the last
// project is the grand total.
TEST_F(ReportRecords, SummaryOfEveryProject) {
    // Amounts in ten thousands, zero amounts unset; the share of the document total (242);
    // the unit investment per km of the 8 km line.
    EXPECT_EQ(records(choiceOf(RDK_SUMMARY)), R"x(序号="一" 名称="线路本体" 设备=0.1302 安装=0.5826 合计=0.7128 比例=2945.454545 单位投资=891.0
序号="二" 名称="辅助工程" 建筑=0.0242 合计=0.0242 比例=100.0 单位投资=30.25
)x");
}

TEST_F(ReportRecords, SummaryUnitInvestmentFollowsTheDocumentType) {
    // Per kVA in a substation budget; none without a capacity, nor in any other type.
    const struct {
        int docType;
        double capacity;
        const char* second;  // the record of 辅助工程 (242 yuan)
    } cases[] = {
        {1, 2000, "序号=\"二\" 名称=\"辅助工程\" 建筑=0.0242 合计=0.0242 比例=100.0 单位投资=0.121"},
        {1, 0, "序号=\"二\" 名称=\"辅助工程\" 建筑=0.0242 合计=0.0242 比例=100.0"},
        {2, 2000, "序号=\"二\" 名称=\"辅助工程\" 建筑=0.0242 合计=0.0242 比例=100.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.docType);
        doc.m_nDocType = c.docType;
        doc.m_docInfo.byqrl = c.capacity;
        const std::string text = records(choiceOf(RDK_SUMMARY));
        EXPECT_EQ(text.substr(text.find('\n') + 1), std::string(c.second) + "\n");
    }
}

TEST_F(ReportRecords, ItemsOfAProjectWithTotalsAndCostParts) {
    // Parent before its children; the total row is the project's stored total.
    EXPECT_EQ(records(choiceOf(RDK_ITEM_TOTALS, 1)), R"x(序号="1" 名称="基础工程" 依据="" 总价=5624 备注=""
序号="2" 名称="杆塔工程" 依据="" 总价=202 备注=""
序号="(1)" 名称="杆塔组立" 依据="" 总价=171 备注=""
序号="(2)" 名称="杆塔土方" 依据="" 总价=31 备注=""
名称="  合  计" 总价=7128
)x");
    // Every field of an item row, zeros included; the total row's 安装 leaves out the
    // installed material (5,826 - 5,469).
    EXPECT_EQ(records(choiceOf(RDK_ITEM_COSTS, 1)), R"x(序号="1" 名称="基础工程" 建筑=0 设备=252 装材=5469 安装=144 人工=112 材料=10 机械=22 小计=5624 其它=0 合计=5624
序号="2" 名称="杆塔工程" 建筑=0 设备=1050 装材=0 安装=190 人工=140 材料=20 机械=30 小计=202 其它=0 合计=202
序号="(1)" 名称="杆塔组立" 建筑=0 设备=1050 装材=0 安装=160 人工=110 材料=20 机械=30 小计=171 其它=0 合计=171
序号="(2)" 名称="杆塔土方" 建筑=0 设备=0 装材=0 安装=30 人工=30 材料=0 机械=0 小计=31 其它=0 合计=31
名称="  合  计" 建筑=0 设备=1302 装材=5469 安装=357 人工=252 材料=30 机械=52 小计=5826 其它=0 合计=7128
)x");
    // A project that is gone prints nothing.
    EXPECT_EQ(records(choiceOf(RDK_ITEM_TOTALS, 99)), "");
}

TEST_F(ReportRecords, NormBudgetOfAProjectWithTheMaterialAndFeeTables) {
    // Headings for every item but none for the chosen object; an empty record between
    // top-level items. 12.9 of equipment prints 12. The subtotal's installed material is that
    // of the calculated rows only (12), like its other columns; the row not calculated is
    // printed. Fee rows: 100 % leaves the unit and rate unset, mark 0 is not printed, mark -1
    // has no category column, the total row carries the item's parts.
    EXPECT_EQ(records(choiceOf(RDK_NORM_BUDGET, 1, true, 1, 1)), R"x(deh="1" dename="基础工程"
deh="YX1-1" dename="人力运输" dw="t·km" sl=2.0 az=25.0 rg=10.0 cl=5.0 jx=10.0 zc=0.0 sb=0 azh=50 rgh=20 clh=10 jxh=20 zch=0 sbh=0
deh="换YX2-3" dename="基坑开挖" dw="m3" sl=4.0 az=20.0 rg=20.0 cl=0.0 jx=0.0 zc=3.0 sb=12 azh=80 rgh=80 clh=0 jxh=0 zch=12 sbh=52
deh="YX3-1" dename="不计算的定额" dw="t" sl=1.0 az=100.0 rg=100.0 cl=0.0 jx=0.0 zc=50.0 sb=0 azh=100 rgh=100 clh=0 jxh=0 zch=50 sbh=0
dename="  小  计" dw="元" azh=130 rgh=100 clh=10 jxh=20 zch=12 sbh=252
dename="  地形系数调整" dw="" azh=4 rgh=2 clh=0 jxh=2
dename="  人工系数调整" dw="%" sl=10.0 azh=10 rgh=10
deh="1" dename="钢筋" dw="t" sl=1.224 zc=4000.0 zch=4896 dz=1000.0 zz=1224
deh="2" dename="水泥" dw="t" sl=1.0 zc=440.0 zch=440 dz=1000.0 zz=1000
deh="3" dename="接地装置" dw="套" sl=2.0 zc=100.0 zch=0 dz=5.0 zz=10
deh="4" dename="螺栓" dw="kg" sl=10.1 zc=12.0 zch=121 dz=1.0 zz=10
dename="  装置性材料小计" dw="" zch=5457 zz=2244
dename="  合  计" dw="元" azh=144 rgh=112 clh=10 jxh=22 zch=5469 sbh=252
deh="1" dename="人工费" az=112 azh=112 rgh=112
deh="2" dename="直接费" az=5613 azh=5613
deh="3" dename="临时设施费" dw="%" sl=10.0 az=112 azh=11
deh="5" dename="合计" az=5624 azh=5624 rgh=112 clh=10 jxh=22 zch=5469 sbh=252

deh="2" dename="杆塔工程"
deh="(1)" dename="杆塔组立"
deh="YX4-1" dename="铁塔组立" dw="t" sl=1.0 az=150.0 rg=100.0 cl=20.0 jx=30.0 zc=0.0 sb=1000 azh=150 rgh=100 clh=20 jxh=30 zch=0 sbh=1000
dename="  设备运杂费" dw="元" sbh=50
dename="  小  计" dw="元" azh=150 rgh=100 clh=20 jxh=30 zch=0 sbh=1050
dename="  人工系数调整" dw="%" sl=10.0 azh=10 rgh=10
dename="  合  计" dw="元" azh=160 rgh=110 clh=20 jxh=30 zch=0 sbh=1050
deh="1" dename="人工费" az=110 azh=110 rgh=110
deh="2" dename="直接费" az=160 azh=160
deh="3" dename="临时设施费" dw="%" sl=10.0 az=110 azh=11
deh="5" dename="合计" az=171 azh=171 rgh=110 clh=20 jxh=30 zch=0 sbh=1050
deh="(2)" dename="杆塔土方"
deh="YX2-1" dename="坑挖方" dw="m3" sl=3.0 az=10.0 rg=10.0 cl=0.0 jx=0.0 zc=0.0 sb=0 azh=30 rgh=30 clh=0 jxh=0 zch=0 sbh=0
dename="  小  计" dw="元" azh=30 rgh=30 clh=0 jxh=0 zch=0 sbh=0
deh="1" dename="人工费" az=30 azh=30 rgh=30
deh="2" dename="临时设施费" dw="%" sl=4.0 az=30 azh=1
deh="3" dename="直接费" az=30 azh=30
deh="4" dename="合计" az=31 azh=31 rgh=30 clh=0 jxh=0 zch=0 sbh=0
)x");
}

TEST_F(ReportRecords, NormBudgetOfAChosenItem) {
    // A leaf alone: no heading; the total row follows the adjustments.
    EXPECT_EQ(records(choiceOf(RDK_NORM_BUDGET, 10)), R"x(deh="YX1-1" dename="人力运输" dw="t·km" sl=2.0 az=25.0 rg=10.0 cl=5.0 jx=10.0 zc=0.0 sb=0 azh=50 rgh=20 clh=10 jxh=20 zch=0 sbh=0
deh="换YX2-3" dename="基坑开挖" dw="m3" sl=4.0 az=20.0 rg=20.0 cl=0.0 jx=0.0 zc=3.0 sb=12 azh=80 rgh=80 clh=0 jxh=0 zch=12 sbh=52
deh="YX3-1" dename="不计算的定额" dw="t" sl=1.0 az=100.0 rg=100.0 cl=0.0 jx=0.0 zc=50.0 sb=0 azh=100 rgh=100 clh=0 jxh=0 zch=50 sbh=0
dename="  小  计" dw="元" azh=130 rgh=100 clh=10 jxh=20 zch=12 sbh=252
dename="  地形系数调整" dw="" azh=4 rgh=2 clh=0 jxh=2
dename="  人工系数调整" dw="%" sl=10.0 azh=10 rgh=10
dename="  合  计" dw="元" azh=144 rgh=112 clh=10 jxh=22 zch=5469 sbh=252
)x");
    // A parent: its children, an empty record between them.
    EXPECT_EQ(records(choiceOf(RDK_NORM_BUDGET, 11, false, 0, 1)), R"x(deh="(1)" dename="杆塔组立"
deh="YX4-1" dename="铁塔组立" dw="t" sl=1.0 az=150.0 rg=100.0 cl=20.0 jx=30.0 zc=0.0 sb=1000 azh=150 rgh=100 clh=20 jxh=30 zch=0 sbh=1000
dename="  设备运杂费" dw="元" sbh=50
dename="  小  计" dw="元" azh=150 rgh=100 clh=20 jxh=30 zch=0 sbh=1050
dename="  人工系数调整" dw="%" sl=10.0 azh=10 rgh=10
dename="  合  计" dw="元" azh=160 rgh=110 clh=20 jxh=30 zch=0 sbh=1050
deh="1" dename="人工费" az=110 azh=110 rgh=110
deh="2" dename="直接费" az=160 azh=160
deh="3" dename="临时设施费" dw="%" sl=10.0 az=110 azh=11
deh="5" dename="合计" az=171 azh=171 rgh=110 clh=20 jxh=30 zch=0 sbh=1050

deh="(2)" dename="杆塔土方"
deh="YX2-1" dename="坑挖方" dw="m3" sl=3.0 az=10.0 rg=10.0 cl=0.0 jx=0.0 zc=0.0 sb=0 azh=30 rgh=30 clh=0 jxh=0 zch=0 sbh=0
dename="  小  计" dw="元" azh=30 rgh=30 clh=0 jxh=0 zch=0 sbh=0
deh="1" dename="人工费" az=30 azh=30 rgh=30
deh="2" dename="临时设施费" dw="%" sl=4.0 az=30 azh=1
deh="3" dename="直接费" az=30 azh=30
deh="4" dename="合计" az=31 azh=31 rgh=30 clh=0 jxh=0 zch=0 sbh=0
)x");

    // A leaf without norm rows: an empty record, then the subtotal of nothing.
    lumo::xm& station = *doc.ZXMArray.at(1)->Axm.items.at(0);
    station.Ade.clear();
    ASSERT_TRUE(doc.CalcBudget().empty());
    EXPECT_EQ(records(choiceOf(RDK_NORM_BUDGET, 20)), "\n"
              "dename=\"  小  计\" dw=\"元\" azh=0 rgh=0 clh=0 jxh=0 zch=0 sbh=0\n");
    // Negative equipment prices truncate toward zero too.
    lumo::de& pit = *doc.ZXMArray.at(0)->Axm.items.at(0)->Ade.at(1);
    pit.sbdj = -12.9;
    EXPECT_NE(records(choiceOf(RDK_NORM_BUDGET, 10)).find("zc=3.0 sb=-12 "), std::string::npos);
}

TEST_F(ReportRecords, FeeCalculation) {
    // The applied rate: 10 % on installation rates, 4 % for the item on earthwork rates.
    EXPECT_EQ(records(choiceOf(RDK_FEE_CALC, 1, true)), R"x(序号="1" 名称="基础工程"
序号="1" 编码="RGF" 名称="人工费" 公式="RG" 基数=112 金额=112 说明="人工费说明" 备注="" 人工=112
序号="2" 编码="ZJF" 名称="直接费" 公式="AZ+ZC" 基数=5613 金额=5613 说明="直接费说明" 备注=""
序号="3" 编码="LSSS" 名称="临时设施费" 公式="RGF" 费率=10.0 基数=112 金额=11 说明="临时设施费说明" 备注=""
序号="5" 编码="HJ" 名称="合计" 公式="ZJF+LSSS" 基数=5624 金额=5624 说明="合计说明" 备注="" 人工=112 装材=5469 设备=252 材料=10 机械=22

序号="2" 名称="杆塔工程"
序号="(1)" 名称="杆塔组立"
序号="1" 编码="RGF" 名称="人工费" 公式="RG" 基数=110 金额=110 说明="人工费说明" 备注="" 人工=110
序号="2" 编码="ZJF" 名称="直接费" 公式="AZ+ZC" 基数=160 金额=160 说明="直接费说明" 备注=""
序号="3" 编码="LSSS" 名称="临时设施费" 公式="RGF" 费率=10.0 基数=110 金额=11 说明="临时设施费说明" 备注=""
序号="5" 编码="HJ" 名称="合计" 公式="ZJF+LSSS" 基数=171 金额=171 说明="合计说明" 备注="" 人工=110 装材=0 设备=1050 材料=20 机械=30
序号="(2)" 名称="杆塔土方"
序号="1" 编码="RGF" 名称="人工费" 公式="RG" 基数=30 金额=30 说明="人工费说明" 备注="" 人工=30
序号="2" 编码="LSSS" 名称="临时设施费" 公式="RGF" 费率=4.0 基数=30 金额=1 说明="临时设施费说明" 备注=""
序号="3" 编码="ZJF" 名称="直接费" 公式="AZ+ZC" 基数=30 金额=30 说明="直接费说明" 备注=""
序号="4" 编码="HJ" 名称="合计" 公式="ZJF+LSSS" 基数=31 金额=31 说明="合计说明" 备注="" 人工=30 装材=0 设备=0 材料=0 机械=0
)x");
    EXPECT_EQ(records(choiceOf(RDK_FEE_CALC, 12)), R"x(序号="1" 编码="RGF" 名称="人工费" 公式="RG" 基数=110 金额=110 说明="人工费说明" 备注="" 人工=110
序号="2" 编码="ZJF" 名称="直接费" 公式="AZ+ZC" 基数=160 金额=160 说明="直接费说明" 备注=""
序号="3" 编码="LSSS" 名称="临时设施费" 公式="RGF" 费率=10.0 基数=110 金额=11 说明="临时设施费说明" 备注=""
序号="5" 编码="HJ" 名称="合计" 公式="ZJF+LSSS" 基数=171 金额=171 说明="合计说明" 备注="" 人工=110 装材=0 设备=1050 材料=20 机械=30
)x");
    // A total row keeps the item's parts even when it is also marked as a category.
    doc.m_aQfb.at(0)->Aqf.at(4)->glbj = 3;
    ASSERT_TRUE(doc.CalcBudget().empty());
    EXPECT_NE(records(choiceOf(RDK_FEE_CALC, 12)).find("序号=\"5\" 编码=\"HJ\" 名称=\"合计\" 公式=\"ZJF+LSSS\" 基数=171 金额=171 "
                                                  "说明=\"合计说明\" 备注=\"\" 人工=110 装材=0 设备=1050 材料=20 机械=30\n"),
              std::string::npos);
    // A chosen item whose fees were never computed prints nothing at all.
    doc.ZXMArray.at(1)->Axm.items.at(0)->qffa = -1;
    ASSERT_TRUE(doc.CalcBudget().empty());
    EXPECT_EQ(records(choiceOf(RDK_FEE_CALC, 20)), "");
}

TEST_F(ReportRecords, ItemMaterials) {
    // A direct child of the project: norm rows with material only (numbered 2 and 3 by their
    // place), quantities only when not zero, the labels of the walked list. The norm subtotal
    // takes the row not calculated (50), so the item's material (5,469) brings the total row.
    EXPECT_EQ(records(choiceOf(RDK_ITEM_MATERIALS, 1, true)), R"x(序号="1" 名称="基础工程"
序号="2" 名称="基坑开挖" 单位="m3" 单重=1.5 单价=3.0 数量=4.0 损耗=2.0 总重=6 总价=12
序号="3" 名称="不计算的定额" 单位="t" 单重=2.0 单价=50.0 数量=1.0 损耗=0.0 总重=2 总价=50
名称=" 定额装材 小 计" 单位="元" 总重=8 总价=62
序号="1" 名称="钢筋" 单位="t" 单重=1000.0 单价=4000.0 数量=1.2 损耗=2.0 总重=1224 总价=4896
序号="2" 名称="水泥" 单位="t" 单重=1000.0 单价=440.0 数量=1.0 损耗=0.0 总重=1000 总价=440
序号="3" 名称="接地装置" 单位="套" 单重=5.0 单价=100.0 数量=2.0 损耗=0.0 总重=10 总价=0
序号="4" 名称="螺栓" 单位="kg" 单重=1.0 单价=12.0 数量=10.0 损耗=1.0 总重=10 总价=121
名称="  装置性材料 小 计" 单位="" 总重=2244 总价=5457
名称="  装置性材料 合  计" 单位="元" 总重=2252 总价=5469

序号="2" 名称="杆塔工程"
序号="(1)" 名称="杆塔组立"
序号="(2)" 名称="杆塔土方"
)x");
    // The same item chosen alone: the labels of the recursive writer.
    EXPECT_EQ(records(choiceOf(RDK_ITEM_MATERIALS, 10)), R"x(序号="2" 名称="基坑开挖" 单位="m3" 单重=1.5 单价=3.0 数量=4.0 损耗=2.0 总重=6 总价=12
序号="3" 名称="不计算的定额" 单位="t" 单重=2.0 单价=50.0 数量=1.0 损耗=0.0 总重=2 总价=50
名称="  定额装材   小 计" 单位="元" 总重=8 总价=62
序号="1" 名称="钢筋" 单位="t" 单重=1000.0 单价=4000.0 数量=1.2 损耗=2.0 总重=1224 总价=4896
序号="2" 名称="水泥" 单位="t" 单重=1000.0 单价=440.0 数量=1.0 损耗=0.0 总重=1000 总价=440
序号="3" 名称="接地装置" 单位="套" 单重=5.0 单价=100.0 数量=2.0 损耗=0.0 总重=10 总价=0
序号="4" 名称="螺栓" 单位="kg" 单重=1.0 单价=12.0 数量=10.0 损耗=1.0 总重=10 总价=121
名称="  装料表     小 计" 单位="" 总重=2244 总价=5457
名称="  装置性材料 合 计" 单位="元" 总重=2252 总价=5469
)x");
}

TEST_F(ReportRecords, MaterialTable) {
    // 材差 only with its flag (水泥 has prices but no flag); the equipment row has no price
    // but its weight; the subtotal is the table's stored sums.
    EXPECT_EQ(records(choiceOf(RDK_MATERIAL_TABLE, 1)), R"x(序号="1" 名称="钢筋" 单位="t" 单重=1000.0 单价=4000.0 数量=1.2 损耗=2.0 总重=1224 总价=4896 加损数量=1.224 原价=3800.0 市场价=4200.0 材差=490
序号="2" 名称="水泥" 单位="t" 单重=1000.0 单价=440.0 数量=1.0 损耗=0.0 总重=1000 总价=440 加损数量=1.0 原价=380.0 市场价=420.0 材差=0
序号="3" 名称="接地装置" 单位="套" 单重=5.0 单价=100.0 数量=2.0 损耗=0.0 总重=10 总价=0 加损数量=2.0 原价=0.0 市场价=0.0 材差=0
序号="4" 名称="螺栓" 单位="kg" 单重=1.0 单价=12.0 数量=10.0 损耗=1.0 总重=10 总价=121 加损数量=10.1 原价=0.0 市场价=0.0 材差=0
名称="  装置性材料 小 计" 单位="" 总重=2244 总价=5457
)x");
    // The rows' cached totals stay as the last calculation left them: printing reads only.
    lumo::Zc& steel = *doc.m_aZcb.at(0)->Azc.at(0);
    steel.zj = steel.zz = 1;
    for (int kind : {RDK_MATERIAL_TABLE, RDK_ITEM_MATERIALS, RDK_NORM_BUDGET})
        EXPECT_NE(records(choiceOf(kind, kind == RDK_MATERIAL_TABLE ? 1 : 10, false, 1)).find("4896"), std::string::npos);
    EXPECT_EQ(steel.zj, 1);
    EXPECT_EQ(steel.zz, 1);
    // A table without rows prints its stored subtotal alone; a table that is gone nothing.
    EXPECT_EQ(records(choiceOf(RDK_MATERIAL_TABLE, 2)), "名称=\"  装置性材料 小 计\" 单位=\"\" 总重=0 总价=100\n");
    EXPECT_EQ(records(choiceOf(RDK_MATERIAL_TABLE, 7)), "");
}

TEST_F(ReportRecords, LineTables) {
    // Depths 2.0, 3.0, 4.0 and 4.0001 fall into the pairs of 2, 3, 4 and over 4 m, the
    // other pairs unset; length 0 and width 1.5 print 0.00×1.50, both 0 nothing. A grounding
    // trench names its soil in [接地土质]; a peak of soil 5, which [尖峰基面土质] lacks,
    // prints no soil although [土质] has 5.
    EXPECT_EQ(records(choiceOf(RDK_EARTHWORK)), R"x(土质="普通土" 基础形式="ZM1" 长宽="0.80×0.80" 坑深=2.0 杆塔每坑方量=2.1 马道方量=0.0 每基坑数=1 每基方量=2.1 2米内基数=5 2米内方量=10.5 冻土厚=0.0 含马道=false 单基冻土=0.0 冻土总量=0.0 方量类型="电杆坑"
土质="坚土" 基础形式="NJ1" 长宽="0.00×1.50" 坑深=3.0 杆塔每坑方量=8.0 马道方量=0.0 每基坑数=1 每基方量=8.0 3米内基数=1 3米内方量=8.0 冻土厚=0.0 含马道=false 单基冻土=0.0 冻土总量=0.0 方量类型="铁塔基坑"
土质="岩石" 基础形式="ZM1接地" 长宽="" 坑深=4.0 杆塔每坑方量=0.5 马道方量=0.0 每基坑数=1 每基方量=0.5 4米内基数=6 4米内方量=3.0 冻土厚=0.0 含马道=false 单基冻土=0.0 冻土总量=0.0 方量类型="接地槽"
土质="" 基础形式="尖峰" 长宽="2.00×2.00" 坑深=4.0001 杆塔每坑方量=2.0 马道方量=0.0 每基坑数=1 每基方量=2.0 4米上基数=1 4米上方量=2.0 冻土厚=0.3 含马道=true 单基冻土=0.5 冻土总量=0.5 方量类型="尖峰"
)x");
    EXPECT_EQ(records(choiceOf(RDK_TRANSPORT_WEIGHT)), R"x(材料类别="钢材" 单位="kg" 土石方工程=0 基础工程=1224 杆塔工程=500 架线工程=0 附件工程=0 电缆工程=0 光缆工程=0 合计=1724 包装系数=1.0 运输重量=1.724
)x");
    EXPECT_EQ(records(choiceOf(RDK_TRANSPORT_DISTANCE)), R"x(材料站="一号材料站" 项目名称="钢材" 运输重量=1.724 人力运距=0.5 人力运量=0.862 汽车运距=10.0 汽车运量=17.24 拖拉机运距=0.0 拖拉机运量=0.0 船舶运距=0.0 船舶运量=0.0
)x");
    // Hills 20 % of 30 % give 6, mountains 50 % of 10 % give 5.
    EXPECT_EQ(records(choiceOf(RDK_TERRAIN)), R"x(序号="1" 项目="线路本体" 丘陵(增加系数)=20 山地(增加系数)=50 高山(增加系数)=0 泥沼(增加系数)=0 河网(增加系数)=0 丘陵(地形比例)=30.0 山地(地形比例)=10.0 高山(地形比例)=0.0 泥沼(地形比例)=0.0 河网(地形比例)=0.0 丘陵(综合系数)=6.0 山地(综合系数)=5.0 高山(综合系数)=0.0 泥沼(综合系数)=0.0 河网(综合系数)=0.0 合计=11.0
)x");
    // Numbered by position, whatever the ids (5 and 9); an unknown erection form is empty.
    EXPECT_EQ(records(choiceOf(RDK_TOWERS)), R"x(序号="1" 杆塔形式="ZM1" 高度=15.0 单基重量=1234.5 全线基数=5 备注="直线" 杆号="N1-N5" 组立形式="单杆整根" 杆塔类型="直线杆塔" 基础方量=3.2 基础钢材=150.0 地脚螺栓=40.0
序号="2" 杆塔形式="NJ1" 高度=18.0 单基重量=0.0 全线基数=1 备注="" 杆号="N6" 组立形式="" 杆塔类型="耐张杆塔" 基础方量=0.0 基础钢材=0.0 地脚螺栓=0.0
)x");
}

TEST_F(ReportRecords, FeeSummary) {
    // Schedule 1 (five rows) gives the rows; schedule 2 lists the same fees in another order
    // and lacks 不打印的行. Amounts and rates are matched by the fee's code: 杆塔土方 (13),
    // on schedule 2, shows its 直接费 (30) in the 直接费 row and its 临时设施费 (1) in that
    // row. A rate of 100 prints 0; 单位投资 is the total per km, in whole yuan (252 / 8 =
    // 31.5 gives 32).
    EXPECT_EQ(records(choiceOf(RDK_FEE_SUMMARY, 1, true, 1, 2)), R"x(序号="1" 费用名称="人工费" 运输土方费率=0.0 其它费率=0.0 合计=252 单位投资=32 10=112 12=110 13=30
序号="2" 费用名称="直接费" 运输土方费率=0.0 其它费率=0.0 合计=5803 单位投资=725 10=5613 12=160 13=30
序号="3" 费用名称="临时设施费" 运输土方费率=5.0 其它费率=8.0 合计=23 单位投资=3 10=11 12=11 13=1
序号="4" 费用名称="不打印的行" 运输土方费率=0.0 合计=222 单位投资=28 10=112 12=110 13=0
序号="5" 费用名称="合计" 运输土方费率=0.0 其它费率=0.0 合计=5826 单位投资=728 10=5624 12=171 13=31
)x");
}

TEST_F(ReportRecords, FeeSummaryOfOneScheduleOrAShorterFirst) {
    // Schedule A alone: its rows, 其它费率 unset on every record.
    const std::string aOnly = records(choiceOf(RDK_FEE_SUMMARY, 1, true, 1, 0));
    EXPECT_EQ(aOnly.substr(0, aOnly.find('\n')),
              "序号=\"1\" 费用名称=\"人工费\" 运输土方费率=0.0 合计=252 单位投资=32 10=112 12=110 13=30");
    EXPECT_EQ(aOnly.find("其它费率"), std::string::npos);
    EXPECT_EQ(std::count(aOnly.begin(), aOnly.end(), '\n'), 5);
    // B longer than A: the rows, numbers and names are B's; A has no 不打印的行, so its
    // 运输土方费率 stays unset there.
    const std::string bLonger = records(choiceOf(RDK_FEE_SUMMARY, 1, true, 2, 1));
    EXPECT_EQ(std::count(bLonger.begin(), bLonger.end(), '\n'), 5);
    EXPECT_NE(bLonger.find("序号=\"3\" 费用名称=\"临时设施费\" 运输土方费率=4.0 其它费率=10.0 合计=23 "),
              std::string::npos)
        << bLonger;
    EXPECT_NE(bLonger.find("序号=\"4\" 费用名称=\"不打印的行\" 其它费率=0.0 合计=222 "), std::string::npos) << bLonger;
    // Neither schedule: no records.
    EXPECT_EQ(records(choiceOf(RDK_FEE_SUMMARY, 1, true, 0, 0)), "");
}

TEST_F(ReportRecords, MaterialQuantities) {
    // Columns ZM1 (2 bases) and NJ1 (1 base, short of entries) are chosen, with a position
    // past the table. 水泥 has a manual quantity only and no record. 钢筋: 2 x 0.3 + 0.1 = 0.7,
    // with 2 % loss 0.714. 螺栓: 10 at 10 yuan with the coefficient 1.2 and 1 % loss: 121, as
    // the table's own total has it. The equipment row is priced, as its quantity is.
    ReportPrintChoice choice = choiceOf(RDK_MATERIAL_QUANTITIES, 1);
    choice.columnIds = {0, 1, 5};
    choice.askObject = true;
    EXPECT_EQ(records(choice), R"x(序号="C001" 名称="钢筋" 单位="t" 数量=0.7 损耗=2.0 加损数量=0.714 单价=4000.0 总价=2856 单重=1000.0 总重=714 Field0=0.3 Field1=0.1
序号="S001" 名称="接地装置" 单位="套" 数量=2.0 损耗=0.0 加损数量=2.0 单价=100.0 总价=200 单重=5.0 总重=10 Field0=1.0 Field1=0.0
序号="C003" 名称="螺栓" 单位="kg" 数量=10.0 损耗=1.0 加损数量=10.1 单价=12.0 总价=121 单重=1.0 总重=10 Field0=5.0 Field1=0.0
名称="  小  计" 总价=3177 总重=734
)x");
    // Columns whose quantities are all zero: no record and no subtotal.
    auto emptyColumn = std::make_unique<lumo::Dj>();
    emptyColumn->js = 3;
    doc.m_aZcb.at(0)->Adj.add(std::move(emptyColumn));
    choice.columnIds = {2};
    EXPECT_EQ(records(choice), "");
}


TEST_F(ReportRecords, ZeroQuantitiesAndSumsOfMaterialRows) {
    // 钢筋 without quantity; every price and unit weight of table 1 zero, its stored sums too,
    // as a table of equipment-only rows would leave them.
    lumo::Zcb& table = *doc.m_aZcb.at(0);
    table.Azc.at(0)->sl = 0;
    table.Azc.forEach([](lumo::Zc& row) { row.ysdj = row.dz = 0; });
    table.zcje = table.zzl = 0;

    // The material table: 数量 left empty, 加损数量 0; no subtotal of zero sums.
    const std::string rows = records(choiceOf(RDK_MATERIAL_TABLE, 1));
    EXPECT_EQ(rows.substr(0, rows.find('\n')), "序号=\"1\" 名称=\"钢筋\" 单位=\"t\" 单重=0.0 单价=0.0 损耗=2.0 总重=0 总价=0 "
                                             "加损数量=0.0 原价=3800.0 市场价=4200.0 材差=0");
    EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 4);

    // The item's materials: the walked list leaves the zero quantity empty, the item chosen
    // alone prints it; neither has a table subtotal, both the total of the item's material.
    const std::string walked = records(choiceOf(RDK_ITEM_MATERIALS, 1, true));
    EXPECT_NE(walked.find("序号=\"1\" 名称=\"钢筋\" 单位=\"t\" 单重=0.0 单价=0.0 损耗=2.0 总重=0 总价=0\n"), std::string::npos)
        << walked;
    const std::string alone = records(choiceOf(RDK_ITEM_MATERIALS, 10));
    EXPECT_NE(alone.find("名称=\"钢筋\" 单位=\"t\" 单重=0.0 单价=0.0 数量=0.0 损耗=2.0"), std::string::npos) << alone;
    for (const std::string& text : {walked, alone}) {
        EXPECT_EQ(text.find("装置性材料 小 计"), std::string::npos) << text;
        EXPECT_EQ(text.find("装料表"), std::string::npos) << text;
    }
    EXPECT_NE(alone.find("名称=\"  装置性材料 合 计\" 单位=\"元\" 总重=8 总价=5469\n"), std::string::npos) << alone;

    // The norm budget with the table appended: its rows, no material subtotal, then the total.
    const std::string norms = records(choiceOf(RDK_NORM_BUDGET, 10, false, 1));
    EXPECT_NE(norms.find("deh=\"4\" dename=\"螺栓\" dw=\"kg\" sl=10.1 zc=0.0 zch=0 dz=0.0 zz=0\n"
                         "dename=\"  合  计\""),
              std::string::npos)
        << norms;
    EXPECT_EQ(norms.find("装置性材料小计"), std::string::npos);

    // The quantities of chosen columns: the rows, no subtotal when prices and weights are zero.
    ReportPrintChoice choice = choiceOf(RDK_MATERIAL_QUANTITIES, 1);
    choice.columnIds = {0};
    choice.askObject = true;
    const std::string quantities = records(choice);
    EXPECT_EQ(std::count(quantities.begin(), quantities.end(), '\n'), 3) << quantities;
    EXPECT_EQ(quantities.find("小  计"), std::string::npos) << quantities;
}

}  // namespace
}  // namespace report
