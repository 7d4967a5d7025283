// The rules of the terrain, earthwork, transport and line information forms, over a
// document with a small system data of the test's own.
#include <gtest/gtest.h>

#include <array>

#include "line/EarthworkTable.h"
#include "line/GenerationChoices.h"
#include "line/LineInfoController.h"
#include "line/LineQuestions.h"
#include "line/TerrainTable.h"
#include "line/TransportTable.h"
#include "line/tests/RefusedEdits.h"
#include "model/Numbers.h"
#include "model/ScriptedPrompter.h"
#include "model/SystemData.h"
#include "model/VordDoc.h"

namespace lumo::line {
namespace {

class LineForms : public ::testing::Test {
protected:
    void SetUp() override {
        ClearSystemData();
        g_vord_VolumeTypeKeys = {"直柱", "接地槽", "尖峰"};
        g_vord_VolumeTypeValues = {"1,1,2.0,2.0,2.5,0.6,4", "20,3,10,0.4,0.8,0,1", "60,1,1,1,1,0,1"};
        g_vord_CalcTypeKeys = {"方坑", "接地槽"};
        g_vord_CalcTypeField1 = {"1", "3"};
        g_vord_CalcTypeField2 = {"l*w*h", "l*w*h/2"};
        g_vord_SoilKeys = {"普通土", "坚土"};
        g_vord_SoilField1 = {"1", "2"};
        g_vord_GroundingSoilKeys = {"接地普通土", "接地岩石"};
        g_vord_GroundingSoilValues = {"1", "5"};
        g_vord_PeakBaseSoilKeys = {"尖峰松砂石"};
        g_vord_PeakBaseSoilValues = {"3"};
        g_vord_TransportClassKeys = {"塔材", "水", "水泥"};
        g_vord_TransportClassField1 = {"510", "650", "660"};
        g_vord_TransportClassField2 = {"1.01", "0", "1.05"};
        doc.setPrompter(&prompter);
    }
    void TearDown() override { ClearSystemData(); }

    ScriptedPrompter prompter;
    CVordDoc doc;
    ScriptedLineQuestions questions;
};

TEST_F(LineForms, TerrainTotals) {
    doc.m_aDxxs.add(std::make_unique<Dxxs>());
    TerrainTable terrain(doc);
    EXPECT_EQ(terrain.cellText("调整系数合计", 0), "");  // all 0: empty cells
    terrain.setCellText("增加系数丘陵", 0, "20");
    terrain.setCellText("比例丘陵", 0, "50");
    EXPECT_EQ(terrain.cellText("调整系数丘陵", 0), "10.00");
    EXPECT_EQ(terrain.cellText("调整系数合计", 0), "10.00");
    terrain.setCellText("增加系数山地", 0, "30");
    terrain.setCellText("比例山地", 0, "50");
    EXPECT_EQ(terrain.cellText("调整系数合计", 0), "25.00");
    terrain.setCellText("比例高山", 0, "33.333");
    EXPECT_EQ(terrain.cellText("比例高山", 0), "33.33");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(terrain.setCellText("比例河网", 0, "abc").isRefused());
    EXPECT_EQ(terrain.setCellText("调整系数合计", 0, "9").kind, EditOutcome::Kind::Ignored);
    EXPECT_EQ(terrain.cellText("调整系数合计", 0), "25.00");
    EXPECT_EQ(terrain.cellText("未知", 0), "");
}

TEST_F(LineForms, EarthworkPicksAndTheSoilListOfTheVolumeType) {
    EarthworkTable earthwork(doc);
    RowEngine engine(earthwork, questions, &doc);
    engine.run(RowCommand::New, {-1});
    engine.run(RowCommand::New, {0});
    ASSERT_EQ(earthwork.rowCount(), 2);

    // Sizes all 0: taken from the volume type; ramp, pits, types and formula in any case.
    EXPECT_TRUE(earthwork.setCellText("方量类型", 0, "直柱").isStored());
    EXPECT_EQ(earthwork.cellText("长", 0), "2.000");
    EXPECT_EQ(earthwork.cellText("深", 0), "2.500");
    EXPECT_EQ(earthwork.cellText("马道方量", 0), "0.600");
    EXPECT_EQ(earthwork.cellText("每基坑数", 0), "4");
    EXPECT_EQ(earthwork.cellText("计算类型", 0), "方坑");
    EXPECT_EQ(earthwork.cellText("每坑方量", 0), "10.000");      // 2 x 2 x 2.5
    EXPECT_EQ(earthwork.cellText("每基方量", 0), "42.400");      // (10 + 0.6) x 4

    // A size typed first is kept.
    earthwork.setCellText("长", 1, "1.23456");
    EXPECT_EQ(earthwork.cellText("长", 1), "1.235");
    earthwork.setCellText("方量类型", 1, "接地槽");
    EXPECT_EQ(earthwork.cellText("长", 1), "1.235");
    EXPECT_EQ(earthwork.cellText("宽", 1), "");
    EXPECT_EQ(earthwork.cellText("计算类型", 1), "接地槽");

    // Volume type 20: the grounding soils, offered, shown and stored.
    ASSERT_TRUE(earthwork.cellEditor("土质", 1));
    EXPECT_EQ(earthwork.cellEditor("土质", 1)->list, (std::vector<std::string>{"接地普通土", "接地岩石"}));
    EXPECT_EQ(earthwork.setCellText("土质", 1, "坚土").kind, EditOutcome::Kind::Ignored);
    EXPECT_TRUE(earthwork.setCellText("土质", 1, "接地岩石").isStored());
    EXPECT_EQ(earthwork.cellText("土质", 1), "接地岩石");
    // The same id in the row of another volume type names that list's soil, or none.
    earthwork.setCellText("方量类型", 1, "尖峰");
    EXPECT_EQ(earthwork.cellEditor("土质", 1)->list, (std::vector<std::string>{"尖峰松砂石"}));
    EXPECT_EQ(earthwork.cellText("土质", 1), "ID=5,Can't found 土质");
    EXPECT_EQ(earthwork.cellEditor("土质", 0)->list, (std::vector<std::string>{"普通土", "坚土"}));

    EXPECT_EQ(earthwork.cellText("冻土厚", 0), "");
    earthwork.setCellText("冻土厚", 0, "0.456");
    EXPECT_EQ(earthwork.cellText("冻土厚", 0), "0.46");
    EXPECT_EQ(earthwork.setCellText("公式", 0, "l*w").kind, EditOutcome::Kind::Ignored);
    EXPECT_FALSE(earthwork.rowColours(0));
    earthwork.toggleCheck("自动生成", 0);
    EXPECT_EQ(earthwork.rowColours(0)->background, EarthworkTable::kGeneratedColours.background);
}

TEST_F(LineForms, RegeneratingEarthworkAsksBeforeRowsTypedByHandGo) {
    auto tower = std::make_unique<Gt>();
    tower->mc = "ZM1";
    tower->js = 5;
    tower->jdc = 10;
    doc.m_gtList.Agt.add(std::move(tower));
    doc.m_aTsf.add(std::make_unique<Tsf>());  // typed by hand
    EarthworkTable earthwork(doc);

    GenerationChoices choices = GenerationChoices::forTowerTypes(doc);
    EXPECT_EQ(choices.entries(), (std::vector<std::string>{"ZM1[5基]"}));
    EXPECT_EQ(choices.way, GenerationWay::Regenerate);
    EXPECT_EQ(doc.m_gtList.Agt.at(0)->scbj, 0);  // opening the dialog changes nothing stored
    choices.apply(doc);

    questions.answer(false);
    EXPECT_FALSE(earthwork.generate(choices.way, questions));
    EXPECT_EQ(earthwork.rowCount(), 1);
    EXPECT_FALSE(doc.IsModified());
    questions.answer(true);
    EXPECT_TRUE(earthwork.generate(choices.way, questions));
    EXPECT_EQ(earthwork.rowCount(), 1);  // the grounding row only
    EXPECT_EQ(earthwork.cellText("名称", 0), "ZM1接地");
    EXPECT_TRUE(doc.IsModified());
    // Every row now generated: regenerating asks nothing.
    EXPECT_TRUE(earthwork.generate(GenerationWay::Regenerate, questions) || earthwork.rowCount() == 1);
    EXPECT_EQ(questions.questionCount(), 2);
}

TEST_F(LineForms, EarthworkGenerationNamesTheTowerTypesWithoutASoilClassInOneWarning) {
    for (auto [name, soil] : {std::pair{"ZM1", 0}, std::pair{"J1", 1}, std::pair{"ZM2", 0}}) {
        auto tower = std::make_unique<Gt>();
        tower->mc = name;
        tower->js = 2;
        tower->tz = soil;
        tower->jdc = 10;  // a grounding row each
        tower->scbj = 1;
        doc.m_gtList.Agt.add(std::move(tower));
    }
    EarthworkTable earthwork(doc);
    EXPECT_TRUE(earthwork.generate(GenerationWay::Append, questions));
    EXPECT_EQ(earthwork.rowCount(), 3);  // generated all the same
    ASSERT_EQ(questions.shown.size(), 1u);
    EXPECT_FALSE(questions.shown[0].question);
    EXPECT_EQ(questions.shown[0].text,
              "以下杆塔类型没有设置土质：ZM1、ZM2。\n它们的基坑已按无操作裕度、无放坡计算，也不会套入按土质区分"
              "的定额。请在杆塔列表中设置土质后重新生成。");

    // With every soil set nothing is said.
    doc.m_gtList.Agt.forEach([](Gt& t) { t.tz = 2; });
    questions.shown.clear();
    EXPECT_TRUE(earthwork.generate(GenerationWay::Append, questions));
    EXPECT_TRUE(questions.shown.empty());
}

TEST_F(LineForms, TransportWeightsPackingAndDistances) {
    TransportTable transport(doc);
    RowEngine engine(transport, questions, &doc);
    engine.run(RowCommand::New, {-1});
    transport.setCellText("包装系数", 0, "1.05");
    transport.setCellText("基础工程", 0, "1200");
    transport.setCellText("杆塔工程", 0, "800");
    EXPECT_EQ(transport.cellText("合计", 0), "2000");
    EXPECT_EQ(transport.cellText("运输重量", 0), "2.100");
    transport.setCellText("人力运距", 0, "0.5");
    EXPECT_EQ(transport.cellText("人力运量", 0), "1.050");

    // A class sets the code and the packing coefficient, and the row follows it.
    EXPECT_TRUE(transport.setCellText("装材类别", 0, "水泥").isStored());
    EXPECT_EQ(transport.cellText("ID", 0), "660");
    EXPECT_EQ(transport.cellText("运输重量", 0), "2.100");
    transport.setCellText("装材类别", 0, "塔材");
    EXPECT_EQ(transport.cellText("包装系数", 0), "1.01");
    EXPECT_EQ(transport.cellText("运输重量", 0), "2.020");
    transport.setCellText("装材类别", 0, "水");  // packing 0 in the list
    EXPECT_EQ(transport.cellText("包装系数", 0), "1.00");
    EXPECT_EQ(transport.cellText("运输重量", 0), "2.000");
    transport.setCellText("装材类别", 0, "自定义");
    EXPECT_EQ(transport.cellText("装材类别", 0), "自定义");
    EXPECT_EQ(transport.cellText("ID", 0), "650");

    // A total too large to store is refused and the row stays as it was.
    transport.setCellText("土石方工程", 0, "2147480000");
    EditOutcome tooLarge = transport.setCellText("光缆工程", 0, "2000000");
    EXPECT_TRUE(tooLarge.isRefused());
    EXPECT_EQ(transport.cellText("光缆工程", 0), "");

    // The row now weighs 1200 + 800 + 2147480000 = 2147482000 kg, at packing 1.00 (水, kept
    // by 自定义) 2147482.000 t; 10 km by truck carry 21474820.000 t·km.
    EXPECT_EQ(transport.cellText("运输重量", 0), "2147482.000");
    TransportDistances start = transport.distancesOf(0);
    EXPECT_EQ(start.manual, 0.5);
    transport.setDistances({1, 10, 0, 0});
    EXPECT_EQ(transport.cellText("人力运距", 0), "1.000");
    EXPECT_EQ(transport.cellText("人力运量", 0), "2147482.000");
    EXPECT_EQ(transport.cellText("汽车运量", 0), "21474820.000");
    EXPECT_EQ(transport.cellText("船舶运距", 0), "");
}

TEST_F(LineForms, EarthworkAndTransportRefuseNegativeSizesAndFractionalCounts) {
    EarthworkTable earthwork(doc);
    TransportTable transport(doc);
    TerrainTable terrain(doc);
    for (RowList* rows : std::initializer_list<RowList*>{&earthwork, &transport})
        RowEngine(*rows, questions, &doc).run(RowCommand::New, {-1});
    doc.m_aDxxs.add(std::make_unique<Dxxs>());
    test::expectRefused({
        {&earthwork, "深", "2.5", "-2.5", "“-2.5”是负数，请输入 0 或正数。"},
        {&earthwork, "冻土厚", "0.3", "-0.3", "“-0.3”是负数，请输入 0 或正数。"},
        {&earthwork, "基数", "7", "7.5", "“7.5”不是整数，请输入整数。"},
        {&earthwork, "每基坑数", "4", "-4", "“-4”是负数，请输入 0 或正数。"},
        {&transport, "杆塔工程", "800", "-800", "“-800”是负数，请输入 0 或正数。"},
        {&transport, "杆塔工程", "800", "800.5", "“800.5”不是整数，请输入整数。"},
        {&transport, "汽车运距", "12", "-12", "“-12”是负数，请输入 0 或正数。"},
        {&terrain, "增加系数丘陵", "20", "20.5", "“20.5”不是整数，请输入整数。"},
    });
    // A percentage keeps its sign.
    EXPECT_TRUE(terrain.setCellText("增加系数丘陵", 0, "-10").isStored());
}

// The rules of the line information form in the order an estimator meets them.
class LineInformation : public LineForms {
protected:
    void SetUp() override {
        LineForms::SetUp();
        g_grid_XlPropertyGridKeys = {"线路", "地线"};
        g_grid_XlPropertyGridValues = {"1", "3"};
        const std::vector<std::array<const char*, 4>> items = {
            {"1", "线路长度(km)", "线路长度", ""},   {"1", "电压等级", "电压", "listbox"},
            {"1", "直流线路", "直流", "check"},       {"1", "感应长度", "感应电压线路长度", ""},
            {"3", "地线型号", "地线型号", "listbox"}, {"3", "地线截面", "地线截面", ""},
            {"3", "地线单重", "地线单重", ""},        {"3", "地线单价", "地线单价", ""},
            {"3", "地线长度", "地线长度", ""},        {"3", "地线根数", "地线根数", "list"},
            {"3", "回路数", "回路数", "list"},        {"9", "无分类", "线路长度", ""},
            {"1", "未知", "没有的作用", ""},          {"1", "塔材代用", "塔材代用", ""},
            {"3", "跨越低压线(处)", "跨越低压", ""},  {"3", "跨越弱电线(处)", "跨越弱电", ""},
        };
        for (const auto& [category, caption, role, kind] : items) {
            g_grid_XlPropertyGridItemKeys.push_back(category);
            g_grid_XlPropertyGridItemField1.push_back(caption);
            g_grid_XlPropertyGridItemField2.push_back(role);
            g_grid_XlPropertyGridItemField3.push_back(kind);
            g_grid_XlPropertyGridItemField5.push_back("1");
        }
        g_vord_VoltageKeys = {"35", "110"};
        g_vord_GroundWireCountKeys = {"无地线", "单地线", "双地线"};
        g_vord_GroundWireCountValues = {"0", "1", "2"};
        g_vord_CircuitCountKeys = {"单回路"};
        g_vord_CircuitCountValues = {"1"};
        g_xl2001_GroundWireModelKeys = {"GJ-50"};
        g_xl2001_GroundWireModelValues = {"50,423.7,6.8456"};
    }

    int item(const char* role) { return form.itemOfRole(role); }
    std::string shown(const char* role) { return form.value(item(role)).text; }
    LineInfoChange type(const char* role, const char* text) { return form.store(item(role), text, false); }

    LineInfoController form{doc, questions};
};

TEST_F(LineInformation, LayoutValuesAndLists) {
    EXPECT_EQ(LineInfoController::roleCount(), 67);
    std::vector<LineInfoCategory> categories = form.categories();
    ASSERT_EQ(categories.size(), 2u);
    EXPECT_EQ(categories[0].items.size(), 6u);  // category 9 has no caption entry: its item is not shown
    EXPECT_EQ(categories[0].items[1].options, (std::vector<std::string>{"35", "110"}));
    EXPECT_TRUE(categories[0].items[0].options.empty());
    EXPECT_EQ(shown("塔材代用"), "5.0");
    EXPECT_EQ(shown("地线根数"), "双地线");
    EXPECT_TRUE(form.value(item("直流")).isCheck);
    doc.m_gcInfo.hls = 7;
    EXPECT_EQ(shown("回路数"), "ID=7,Can't found 回路数");
    doc.m_gcInfo.hls = -1;
    EXPECT_EQ(shown("回路数"), "");
    doc.m_gcInfo.dixgs = 9;
    EXPECT_EQ(shown("地线根数"), "ID=9,Can't found ");
    EXPECT_FALSE(doc.IsModified());  // showing changes nothing
}

TEST_F(LineInformation, LengthRulesWithScriptedAnswers) {
    // Ground wires 双地线 (2), ground-wire length 0: the length follows without a question.
    LineInfoChange c = type("线路长度", "12.3456");
    EXPECT_EQ(doc.m_gcInfo.xlcd, 12.346);
    EXPECT_EQ(doc.m_docInfo.xlcd, 12.346);
    EXPECT_EQ(doc.m_gcInfo.dixcd, 12.346);
    EXPECT_EQ(c.select, item("地线长度"));
    type("线路长度", "10");  // the ground wire was longer: lowered without a question
    EXPECT_EQ(doc.m_gcInfo.dixcd, 10);
    questions.answer(false);
    type("线路长度", "15");  // shorter: asked, Cancel keeps it
    EXPECT_EQ(doc.m_gcInfo.dixcd, 10);
    questions.answer(true);
    type("线路长度", "15");  // asked again, OK sets it
    EXPECT_EQ(doc.m_gcInfo.dixcd, 15);
    EXPECT_EQ(questions.questionCount(), 2);
    EXPECT_EQ(questions.shown.back().text, kSetGroundWireLength);

    // A length that is no number is refused and the item shows the old value again.
    c = type("线路长度", "abc");
    EXPECT_EQ(doc.m_gcInfo.xlcd, 15);
    EXPECT_EQ(c.refresh, (std::vector<int>{item("线路长度")}));
    EXPECT_TRUE(c.refused);
    EXPECT_EQ(questions.shown.back().text, "“abc”不是数字，请输入数字。");

    // Induced-voltage length beyond the line: refused; lowered with the line.
    EXPECT_TRUE(type("感应电压线路长度", "16").refused);
    EXPECT_EQ(questions.shown.back().text, kInducedTooLong);
    EXPECT_EQ(questions.shown.back().title, "错误");
    EXPECT_EQ(doc.m_gcInfo.gydycd, 0);
    EXPECT_FALSE(type("感应电压线路长度", "14").refused);
    EXPECT_EQ(doc.m_gcInfo.gydycd, 14);
    type("线路长度", "12");  // the ground wire (15) is longer: lowered, no question
    EXPECT_EQ(doc.m_gcInfo.gydycd, 12);
    EXPECT_EQ(doc.m_gcInfo.dixcd, 12);

    // Ground-wire length beyond the line, then with no ground wire.
    EXPECT_TRUE(type("地线长度", "13").refused);
    EXPECT_EQ(questions.shown.back().text, kGroundWireTooLong);
    EXPECT_EQ(doc.m_gcInfo.dixcd, 12);
    type("地线长度", "11.5");
    EXPECT_EQ(doc.m_gcInfo.dixcd, 11.5);
    c = type("地线根数", "无地线");
    EXPECT_EQ(doc.m_gcInfo.dixcd, 0);
    EXPECT_EQ(c.select, item("地线长度"));
    c = type("地线长度", "5");
    EXPECT_TRUE(c.refused);
    EXPECT_EQ(c.refresh, (std::vector<int>{item("地线长度")}));
    EXPECT_EQ(questions.shown.back().text, kNoGroundWire);
    EXPECT_EQ(doc.m_gcInfo.dixcd, 0);
    // Count back to one ground wire: the length (0, not the line's) is asked about.
    questions.answer(true);
    type("地线根数", "单地线");
    EXPECT_EQ(doc.m_gcInfo.dixcd, 12);
    EXPECT_EQ(questions.questionCount(), 3);
}

TEST_F(LineInformation, VoltageModelsChecksAndMarking) {
    type("电压", "35");
    EXPECT_EQ(doc.m_gcInfo.dy, 35);
    EXPECT_EQ(doc.m_docInfo.dydj, "35Kv");
    type("电压", "110kV");
    EXPECT_EQ(doc.m_gcInfo.dy, 110);
    EXPECT_EQ(doc.m_docInfo.dydj, "110Kv");
    // A whole number too large for the field is refused, as a text that is no number is, and
    // one that is only partly a number; and a text the budget's file cannot keep.
    for (const char* typed : {"abc", "99999999999", "110kV5", "1,10", "110𠮷"}) {
        SCOPED_TRACE(typed);
        const std::size_t shown = questions.shown.size();
        LineInfoChange refused = type("电压", typed);
        EXPECT_EQ(doc.m_gcInfo.dy, 110);
        EXPECT_EQ(doc.m_docInfo.dydj, "110Kv");
        EXPECT_EQ(refused.refresh, std::vector<int>{item("电压")});
        EXPECT_TRUE(refused.refused);
        EXPECT_EQ(questions.shown.size(), shown + 1);
    }

    // Counts, lengths and weights refuse a negative number and counts a fraction, with the
    // grids' messages; the item shows the value it kept. A unit price may be negative.
    type("跨越低压", "3");
    type("跨越弱电", "2");
    type("地线单重", "0.4");
    struct Refusal {
        const char* role;
        const char* typed;
        const char* message;
    } refusals[] = {
        {"跨越弱电", "-5", "“-5”是负数，请输入 0 或正数。"},
        {"跨越低压", "99999999999", "“99999999999”太大了，请输入一个较小的数。"},
        {"跨越低压", "3.7", "“3.7”不是整数，请输入整数。"},
        {"线路长度", "-12", "“-12”是负数，请输入 0 或正数。"},
        {"地线单重", "-0.4", "“-0.4”是负数，请输入 0 或正数。"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.typed);
        const std::string kept = shown(r.role);
        LineInfoChange refused = type(r.role, r.typed);
        EXPECT_EQ(questions.shown.back().text, r.message);
        EXPECT_EQ(refused.refresh, std::vector<int>{item(r.role)});
        EXPECT_EQ(shown(r.role), kept);
    }
    EXPECT_EQ(doc.m_gcInfo.kydy, 3);
    EXPECT_EQ(doc.m_gcInfo.kyrd, 2);
    type("地线单价", "-6.5");
    EXPECT_EQ(doc.m_gcInfo.dixdj, -6.5);

    LineInfoChange c = type("地线型号", "GJ-50");
    EXPECT_EQ(doc.m_gcInfo.dixjm, 50);
    EXPECT_EQ(doc.m_gcInfo.dixdz, 423.7);
    EXPECT_EQ(doc.m_gcInfo.dixdj, 6.846);
    EXPECT_EQ(c.refresh, (std::vector<int>{item("地线截面"), item("地线单重"), item("地线单价")}));
    type("地线型号", "自定义");
    EXPECT_EQ(doc.m_gcInfo.dixxh, "自定义");
    EXPECT_EQ(doc.m_gcInfo.dixjm, 50);
    // A model typed with a character the budget's file cannot keep is refused, named.
    c = type("地线型号", "自定义𠮷");
    EXPECT_EQ(doc.m_gcInfo.dixxh, "自定义");
    ASSERT_FALSE(questions.shown.empty());
    EXPECT_EQ(questions.shown.back().text, "“𠮷”不在 GBK 字符集中，文件中无法保存，请删去或换用其它字。");
    EXPECT_EQ(c.refresh, std::vector<int>{item("地线型号")});

    form.store(item("直流"), "", true);
    EXPECT_EQ(doc.m_gcInfo.zl, 1);
    type("回路数", "三回路");  // not in the list: nothing changes
    EXPECT_EQ(doc.m_gcInfo.hls, 1);

    doc.SetModifiedFlag(false);
    form.store(99, "1", false);  // no such item
    EXPECT_FALSE(doc.IsModified());
    type("没有的作用", "1");  // an unknown role still marks the budget
    EXPECT_TRUE(doc.IsModified());
}

}  // namespace
}  // namespace lumo::line
