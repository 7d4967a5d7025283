// The tower list and the tower pages: erection forms, round steel, new towers, the current
// tower through the row commands, foundations' cushions, shared material rows and stay wires.
#include <gtest/gtest.h>

#include "line/FittingTable.h"
#include "line/FoundationTable.h"
#include "line/LineQuestions.h"
#include "line/MaterialRowsTable.h"
#include "line/StayWireTable.h"
#include "line/TowerTable.h"
#include "line/tests/RefusedEdits.h"
#include "model/SystemData.h"
#include "model/VordDoc.h"

namespace lumo::line {
namespace {

class TowerData : public ::testing::Test {
protected:
    void SetUp() override {
        ClearSystemData();
        g_vord_ErectionMethodKeys = {"双杆", "其它"};
        g_vord_ErectionMethodValues = {"22", "40"};
        g_xl2001_RoundSteelKeys = {"Φ10"};
        g_xl2001_RoundSteelValues = {"0.617"};
        g_vord_CushionTypeKeys = {"碎石垫层", "砂浆垫层", "混凝土垫层"};
        g_vord_CushionTypeValues = {"1,100", "2,60", "3,40"};
        g_xl2001_ConcreteGradeKeys = {"C20"};
        g_xl2001_ConcreteGradeField1 = {"20"};
        g_xl2001_MortarGradeKeys = {"M10"};
        g_xl2001_MortarGradeField1 = {"10"};
        g_vord_CalcTypeKeys = {"方坑"};
        g_vord_CalcTypeField1 = {"1"};
        g_vord_MaterialClassKeys = {"钢材"};
        g_vord_MaterialClassValues = {"1"};
        g_vord_MaterialLossKeys = {"钢材"};
        g_vord_MaterialLossValues = {"2.5"};
    }
    void TearDown() override { ClearSystemData(); }

    Gt* tower(int i) { return doc.m_gtList.Agt.at(i); }

    CVordDoc doc;
    ScriptedLineQuestions questions;
    TowerTable towers{doc};
    RowEngine towerRows{towers, questions, &doc};
};

TEST_F(TowerData, ErectionFormsAndRoundSteel) {
    struct Case {
        int form;
        int rings, caps;
    } cases[] = {{11, 0, 1}, {12, 0, 1}, {13, 1, 1}, {21, 0, 2}, {22, 2, 2}, {31, 0, 3}, {32, 0, 3}, {33, 3, 3}, {40, 0, 0}};
    for (const Case& c : cases) EXPECT_EQ(TowerTable::ringsAndCapsOf(c.form), std::make_pair(c.rings, c.caps)) << c.form;

    towerRows.run(RowCommand::New, {-1});
    EXPECT_EQ(towers.cellText("钢环数量", 0), "2");
    towers.setCellText("组立形式", 0, "其它");
    EXPECT_EQ(towers.cellText("钢环数量", 0), "");
    EXPECT_EQ(towers.cellText("封头数量", 0), "");
    towers.setCellText("组立形式", 0, "双杆");
    EXPECT_EQ(towers.cellText("组立形式", 0), "双杆");
    EXPECT_EQ(towers.cellText("钢环数量", 0), "2");
    EXPECT_EQ(towers.cellText("封头数量", 0), "2");
    towers.setCellText("组立形式", 0, "不存在");  // a name the list lacks changes nothing
    EXPECT_EQ(tower(0)->zlxs, 22);

    towers.setCellText("接地长", 0, "10");
    towers.setCellText("接地圆钢", 0, "Φ10");
    EXPECT_EQ(towers.cellText("圆钢单重", 0), "0.617");
    EXPECT_EQ(towers.cellText("接地圆钢kg", 0), "6.170");
    towers.setCellText("接地圆钢kg", 0, "7");  // typed over
    towers.setCellText("接地圆钢", 0, "Φ12");  // not in the list: the name only
    EXPECT_EQ(towers.cellText("接地圆钢", 0), "Φ12");
    EXPECT_EQ(towers.cellText("接地圆钢kg", 0), "7.000");
    towers.setCellText("接地长", 0, "10.0004");  // shown as stored
    EXPECT_EQ(towers.cellText("接地长", 0), "10.000");
    EXPECT_EQ(towers.cellText("接地圆钢kg", 0), "6.170");

    tower(0)->gtzl = 12.5;
    EXPECT_EQ(towers.setCellText("杆塔重量", 0, "99").kind, EditOutcome::Kind::Ignored);
    EXPECT_EQ(towers.cellText("杆塔重量", 0), "12.500");
    tower(0)->tz = 4;
    EXPECT_EQ(towers.cellText("土质", 0), "ID=4,Can't found 土质");
}

TEST_F(TowerData, NewTowersAndTheCurrentTowerThroughTheCommands) {
    doc.m_gtList.Agtzc.add(std::make_unique<Zc>());
    doc.m_gtList.Agtzc.add(std::make_unique<Zc>());
    doc.m_gtList.Ajczc.add(std::make_unique<Zc>());
    doc.m_gtList.Alx.add(std::make_unique<GtLx>());
    doc.m_nNextGtId = 3;

    RowCommandResult r = towerRows.run(RowCommand::New, {-1});
    ASSERT_EQ(towers.rowCount(), 1);
    EXPECT_EQ(tower(0)->id, 3);
    EXPECT_EQ(doc.m_nNextGtId, 4);
    EXPECT_EQ(tower(0)->Agtsl.size(), 2u);
    EXPECT_EQ(tower(0)->Ajcsl.size(), 1u);
    EXPECT_EQ(tower(0)->Alx.size(), 1u);
    EXPECT_EQ(doc.m_pCurGt, tower(0));
    EXPECT_TRUE(r.currentRecordChanged);

    towers.setCellText("杆塔名称", 0, "A");
    towerRows.run(RowCommand::Copy, {0});  // A, A'
    EXPECT_EQ(tower(1)->id, 4);
    EXPECT_EQ(tower(1)->mc, "A");
    EXPECT_EQ(doc.m_pCurGt, tower(0));
    towerRows.run(RowCommand::InsertAfter, {0});  // A, new, A'
    EXPECT_EQ(doc.m_pCurGt, tower(0));
    towerRows.run(RowCommand::InsertBefore, {1});  // A, new2, new, A': the new tower is current
    EXPECT_EQ(doc.m_pCurGt, tower(1));
    EXPECT_EQ(tower(1)->id, 6);

    // A move keeps the tower, its id and the current pointer.
    Gt* moved = tower(1);
    r = towerRows.run(RowCommand::MoveDown, {1});
    EXPECT_EQ(r.currentRow, 2);
    EXPECT_EQ(tower(2), moved);
    EXPECT_EQ(doc.m_pCurGt, moved);
    EXPECT_EQ(moved->id, 6);

    // Deleting the current tower at the end leaves the new last one current.
    questions.answer(true);
    r = towerRows.run(RowCommand::Delete, {3, 3, 3});
    EXPECT_EQ(questions.shown.back().text, kDeleteCurrentQuestion);
    EXPECT_EQ(r.currentRow, 2);
    EXPECT_EQ(doc.m_pCurGt, tower(2));
    // Deleting the current tower by selection never leaves the pointer on a deleted tower.
    questions.answer(true);
    r = towerRows.run(RowCommand::Delete, {0, 0, 2});
    EXPECT_EQ(towers.rowCount(), 0);
    EXPECT_EQ(r.currentRow, -1);
    EXPECT_EQ(doc.m_pCurGt, nullptr);
    EXPECT_FALSE(RowEngine::isEnabled(RowCommand::DeleteAll, towers.rowCount(), r.currentRow));
}

TEST_F(TowerData, MovesAndDeletionsGoThroughTheDocument) {
    towerRows.run(RowCommand::New, {-1});
    towerRows.run(RowCommand::New, {0});
    doc.m_pCurGt = tower(1);
    std::vector<ChangeKind> hints;
    towers.hints = [&](const ChangeHint& h) { hints.push_back(h.kind); };
    towerRows.run(RowCommand::MoveUp, {1});
    EXPECT_EQ(doc.m_pCurGt, tower(0));
    questions.answer(true);
    towerRows.run(RowCommand::DeleteAll, {0});
    EXPECT_EQ(doc.m_pCurGt, nullptr);
    EXPECT_EQ(hints, (std::vector<ChangeKind>{ChangeKind::RecordsMoved, ChangeKind::RecordRemoved}));
}

TEST_F(TowerData, FoundationCushionAndGradeRules) {
    FoundationTable foundations(doc);
    RowEngine engine(foundations, questions, &doc);
    EXPECT_FALSE(foundations.available());
    EXPECT_FALSE(engine.run(RowCommand::New, {-1}).changedRows);  // no current tower

    towerRows.run(RowCommand::New, {-1});
    engine.run(RowCommand::New, {-1});
    ASSERT_EQ(foundations.rowCount(), 1);
    EXPECT_EQ(foundations.cellText("计算类型", 0), "方坑");
    EXPECT_EQ(foundations.cellText("基础系数", 0), "1");
    EXPECT_EQ(foundations.cellText("垫层系数", 0), "4");

    foundations.setCellText("垫层类型", 0, "砂浆垫层");
    EXPECT_EQ(foundations.cellText("垫层比例", 0), "60");
    EXPECT_FALSE(foundations.isCellReadOnly("垫层标号", 0));
    EXPECT_EQ(foundations.cellEditor("垫层标号", 0)->list, (std::vector<std::string>{"M10"}));
    EXPECT_TRUE(foundations.setCellText("垫层标号", 0, "M10").isStored());
    EXPECT_EQ(foundations.cellText("垫层标号", 0), "M10");
    // Another type clears the grade; concrete offers the concrete grades.
    foundations.setCellText("垫层类型", 0, "混凝土垫层");
    EXPECT_EQ(foundations.cellText("垫层标号", 0), "");
    EXPECT_EQ(foundations.cellText("垫层比例", 0), "40");
    EXPECT_EQ(foundations.cellEditor("垫层标号", 0)->list, (std::vector<std::string>{"C20"}));
    EXPECT_EQ(foundations.setCellText("垫层标号", 0, "M10").kind, EditOutcome::Kind::Ignored);
    // Stone takes no grade: read-only, typing changes nothing; a stored grade is shown as missing.
    foundations.setCellText("垫层类型", 0, "碎石垫层");
    EXPECT_TRUE(foundations.isCellReadOnly("垫层标号", 0));
    EXPECT_EQ(foundations.setCellText("垫层标号", 0, "C20").kind, EditOutcome::Kind::Ignored);
    doc.m_pCurGt->Ajc.at(0)->dcbh = 20;
    EXPECT_EQ(foundations.cellText("垫层标号", 0), "ID=20,Can't found 垫层标号");
}

TEST_F(TowerData, SharedMaterialRowsFollowTheCurrentTowerAndAskTwice) {
    towerRows.run(RowCommand::New, {-1});
    towerRows.run(RowCommand::New, {0});
    MaterialRowsTable materials(doc, MaterialRowsKind::TowerMaterials);
    RowEngine engine(materials, questions, &doc);
    engine.run(RowCommand::New, {-1});
    engine.run(RowCommand::New, {0});
    EXPECT_EQ(tower(0)->Agtsl, (std::vector<float>{0, 0}));

    doc.m_pCurGt = tower(1);
    materials.setCellText("数量", 1, "1.23456");
    materials.setCellText("名称", 1, "角钢");
    materials.setCellText("损耗", 1, "钢材");
    EXPECT_EQ(materials.cellText("数量", 1), "1.235");
    EXPECT_EQ(materials.cellText("损耗", 1), "2.500");
    // A tower keeps the quantity as a float: a number beyond one is refused, not made infinite.
    EXPECT_TRUE(materials.setCellText("数量", 1, "1e39").isRefused());
    EXPECT_EQ(materials.cellText("数量", 1), "1.235");
    doc.m_pCurGt = tower(0);  // another tower: only 数量 changes
    EXPECT_EQ(materials.cellText("数量", 1), "");
    EXPECT_EQ(materials.cellText("名称", 1), "角钢");
    doc.m_pCurGt = nullptr;
    EXPECT_EQ(materials.setCellText("数量", 1, "3").kind, EditOutcome::Kind::Ignored);

    // Computed columns are computed from the row; showing them writes no cache.
    Zc* row = doc.m_gtList.Agtzc.at(1);
    row->sl = 10;
    row->ysdj = 2.5;
    EXPECT_EQ(materials.cellText("总价", 1), "26");  // 10 x 1.025 x 2.5 = 25.625
    EXPECT_EQ(row->zj, 0);

    // The row tower 1 uses: asked twice; Cancel at the second keeps everything.
    questions.answers({true, false});
    EXPECT_FALSE(engine.run(RowCommand::Delete, {1}).changedRows);
    EXPECT_EQ(questions.shown.back().text, "在其它杆塔中已设置了该装材的数量!\n请确认：真的删除当前行吗？");
    questions.answers({true, true});
    engine.run(RowCommand::Delete, {1});
    EXPECT_EQ(tower(1)->Agtsl, (std::vector<float>{0}));
    questions.answer(true);
    engine.run(RowCommand::Delete, {0});  // nobody uses it: one question
    EXPECT_EQ(questions.questionCount(), 5);

    // The material selection pane appends a row with a 0 for every tower.
    auto picked = std::make_unique<Zc>();
    picked->mc = "螺栓";
    EXPECT_EQ(materials.appendRow(std::move(picked)), 0);
    EXPECT_EQ(materials.cellText("名称", 0), "螺栓");
    EXPECT_EQ(tower(1)->Agtsl.size(), 1u);
}

TEST_F(TowerData, StayWireLengths) {
    struct Case {
        double height;
        int angle;
        const char* shown;
    } cases[] = {{10, 30, "20.0"}, {10, 0, ""}, {10, 90, "10.0"}, {0, 45, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(fixedText(StayWireTable::stayLength(c.height, c.angle), 1), c.shown) << c.angle;

    StayWireTable stays(doc);
    RowEngine engine(stays, questions, &doc);
    engine.run(RowCommand::New, {-1});
    EXPECT_EQ(stays.cellText("拉线类型", 0), "ID=1,Can't found 拉线类型");
    EXPECT_EQ(stays.setCellText("拉线高度", 0, "10").kind, EditOutcome::Kind::Ignored);  // no current tower
    towerRows.run(RowCommand::New, {-1});
    ASSERT_EQ(tower(0)->Alx.size(), 1u);
    stays.setCellText("拉线高度", 0, "10");
    stays.setCellText("对地角度", 0, "30");
    EXPECT_EQ(stays.cellText("拉线长度", 0), "20.0");
    EXPECT_TRUE(stays.setCellText("对地角度", 0, "91").isRefused());
    EXPECT_EQ(stays.cellText("对地角度", 0), "30");
    EXPECT_EQ(stays.cellText("拉线长度", 0), "20.0");
    stays.setCellText("拉线长度", 0, "25");
    EXPECT_EQ(stays.cellText("拉线长度", 0), "25.0");
    stays.setCellText("对地角度", 0, "0");
    EXPECT_EQ(stays.cellText("拉线长度", 0), "");

    // A type some tower uses is asked about twice.
    questions.answers({true, true});
    engine.run(RowCommand::Delete, {0});
    EXPECT_EQ(questions.shown.back().text, "在其它杆塔中已设置了该拉线的数量!\n请确认：真的删除当前行吗？");
    EXPECT_EQ(tower(0)->Alx.size(), 0u);
}

TEST_F(TowerData, EveryTowerWindowRefusesNegativeSizesAndFractionalCounts) {
    towerRows.run(RowCommand::New, {-1});
    FoundationTable foundations(doc);
    StayWireTable stays(doc);
    MaterialRowsTable materials(doc, MaterialRowsKind::TowerMaterials);
    doc.m_jjList.Ajjzc.add(std::make_unique<Zc>());
    FittingTable fittings(doc);
    for (RowList* rows : std::initializer_list<RowList*>{&foundations, &stays, &materials, &fittings})
        RowEngine(*rows, questions, &doc).run(RowCommand::New, {-1});

    const std::string negative = "是负数，请输入 0 或正数。";
    const std::string fraction = "不是整数，请输入整数。";
    test::expectRefused({
        {&towers, "全高", "30.5", "-5", "“-5”" + negative},
        {&towers, "基数", "7", "3.7", "“3.7”" + fraction},
        {&towers, "基数", "7", "-1", "“-1”" + negative},
        {&towers, "接地长", "10", "-0.5", "“-0.5”" + negative},
        {&towers, "A3F", "1230", "-1230", "“-1230”" + negative},
        {&foundations, "基坑深", "2.8", "-2.8", "“-2.8”" + negative},
        {&foundations, "混凝土方量", "3.2", "-3.2", "“-3.2”" + negative},
        {&foundations, "基坑数量", "4", "2.5", "“2.5”" + fraction},
        {&stays, "拉线单重", "0.35", "-0.35", "“-0.35”" + negative},
        {&stays, "拉线高度", "12", "-12", "“-12”" + negative},
        {&stays, "拉线根数", "4", "-4", "“-4”" + negative},
        {&stays, "对地角度", "45", "95", "对地角度须在 0 到 90 度之间，请重新输入。"},
        {&materials, "数量", "12.5", "-12.5", "“-12.5”" + negative},
        {&materials, "单重", "0.8", "-0.8", "“-0.8”" + negative},
        {&fittings, "数量", "6", "3.7", "“3.7”" + fraction},
    });
    // Prices may be negative: a deduction.
    EXPECT_TRUE(stays.setCellText("预算单价", 0, "-2.5").isStored());
    EXPECT_EQ(stays.cellText("预算单价", 0), "-2.500");
    EXPECT_TRUE(materials.setCellText("预算单价", 0, "-7.35").isStored());
    EXPECT_EQ(materials.cellText("预算单价", 0), "-7.350");
}

// A number typed or pasted (from a spreadsheet, say) is the whole text: digits grouped by
// commas are one number, and a text that is only partly a number is refused. Its leading part
// was stored: "1,234.00" as 1 base, "12abc" as 12.
TEST_F(TowerData, ATypedNumberIsTheWholeTextNeverItsLeadingPart) {
    towerRows.run(RowCommand::New, {-1});
    const struct {
        const char* key;
        const char* typed;
        bool stored;        // else refused, with the message of "abc"
        const char* shown;  // after it: the number stored, or the 7 typed before it
    } cases[] = {
        {"基数", "1,234.00", true, "1234"},  {"基数", "12abc", false, "7"},  {"基数", "1,5", false, "7"},
        {"基数", "1,23,4", false, "7"},      {"全高", "1,234.5", true, "1234.5"}, {"全高", "12.5m", false, "7.0"},
        {"全高", "1.234,5", false, "7.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(towers.setCellText(c.key, 0, "7").isStored());
        const EditOutcome outcome = towers.setCellText(c.key, 0, c.typed);
        EXPECT_EQ(outcome.isStored(), c.stored);
        if (!c.stored) {
            EXPECT_EQ(outcome.message, "“" + std::string(c.typed) + "”不是数字，请输入数字。");
        }
        EXPECT_EQ(towers.cellText(c.key, 0), c.shown);
    }
}

TEST_F(TowerData, FittingsKeepTheirUnitAndQuantitiesWhenCopied) {
    doc.m_jjList.Ajjzc.add(std::make_unique<Zc>());
    FittingTable fittings(doc);
    RowEngine engine(fittings, questions, &doc);
    engine.run(RowCommand::New, {-1});
    fittings.setCellText("单位", 0, "串");
    fittings.setCellText("数量", 0, "3");
    EXPECT_EQ(fittings.cellText("数量", 0), "3");
    doc.m_jjList.Ajj.at(0)->Azcsl = {0.5};
    engine.run(RowCommand::Copy, {0});
    const Jj* copy = doc.m_jjList.Ajj.at(1);
    EXPECT_EQ(copy->dw, "串");
    EXPECT_EQ(copy->Azcsl, (std::vector<double>{0.5}));
    EXPECT_NE(copy->id, doc.m_jjList.Ajj.at(0)->id);
    EXPECT_EQ(doc.m_pCurJj, doc.m_jjList.Ajj.at(0));
    engine.run(RowCommand::InsertBefore, {0});
    EXPECT_EQ(doc.m_pCurJj, doc.m_jjList.Ajj.at(0));
    EXPECT_EQ(doc.m_jjList.Ajj.at(0)->Azcsl, (std::vector<double>{0}));
}

}  // namespace
}  // namespace lumo::line
