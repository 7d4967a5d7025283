#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "model/Amounts.h"
#include "model/LineRecords.h"
#include "model/MaterialTableRecords.h"
#include "model/ProjectInfoRecords.h"
#include "model/RowGenerators.h"
#include "model/SystemData.h"
#include "model/ScriptedPrompter.h"
#include "model/TowerRecords.h"
#include "model/VordDoc.h"

namespace lumo {
namespace {

// A small line project: two selected tower types with foundations of every cushion kind, one
// tower type left out, a guy-wire type, tower-material and foundation-material rows, and two
// fittings of which one is selected. The system data holds only what the generators read,
// with round mix figures so that the expected values can be worked out by hand.
class RowGenerators : public ::testing::Test {
protected:
    void SetUp() override {
        ClearSystemData();
        g_vord_CalcTypeKeys = {"方坑", "接地槽"};
        g_vord_CalcTypeField1 = {"1", "3"};
        g_vord_CalcTypeField2 = {"l*w*h", "l*w*h"};
        g_vord_TransportClassKeys = {"钢筋 地脚螺栓 接地钢材", "塔材", "水泥", "砂"};
        g_vord_TransportClassField1 = {"440", "510", "660", "620"};
        g_vord_TransportClassField2 = {"1.00", "1.01", "1.01", "0"};
        // grade 3: cement 0.3 t, sand 0.5 m3, stone 0.8 m3, water 0.2 t per m3
        g_xl2001_ConcreteGradeValues = {"1,0.2,0.6,0.9,0.18", "3,0.3,0.5,0.8,0.2"};
        // grade 2: cement 0.25 t, sand 1.1 m3, water 0.3 t per m3
        g_xl2001_MortarGradeValues = {"2,0.25,1.1,0.3"};

        // ZM1: bored piles (51, 23 % overpour), grounding set.
        Gt* zm1 = addTower("ZM1", 5, 51);
        zm1->tz = 2, zm1->jdc = 10, zm1->jdk = 0.4, zm1->jds = 0.8, zm1->jdygkg = 12.5;
        zm1->a3f = 1000, zm1->m16mn = 200, zm1->ls = 50;
        GtJc* f1 = addFoundation(*zm1, "主柱", 4, 2, 2, 3, 4);
        f1->hntfl = 1.5, f1->hntbh = 3, f1->jcxs = 4, f1->bhmfl = 0.1, f1->bhmbh = 2, f1->jcgj = 100, f1->djls = 20;
        f1->dclx = 1, f1->dcbl = 100, f1->dch = 0.1, f1->dcxs = 4;  // stone cushion: 4 x 0.1 x 2 x 2 = 1.6 m3
        GtJc* f2 = addFoundation(*zm1, "拉线盘", 3, 1, 1, 2, 2);
        f2->dclx = 3, f2->dcbh = 3, f2->dcbl = 60, f2->dch = 0.2, f2->dcxs = 2;  // 0.4 m3: 60 % concrete
        zm1->Alx.add(std::make_unique<GtLx>())->gs = 4;
        zm1->Alx.at(0)->cd = 20;
        zm1->Agtsl = {3};
        zm1->Ajcsl = {2};

        // J1: no overpour (47), no grounding depth, shorter arrays than the list's.
        Gt* j1 = addTower("J1", 2, 47);
        j1->jds = 0, j1->a3f = 300, j1->ls = 20;
        GtJc* f3 = addFoundation(*j1, "基础", 1, 3, 3, 2.5, 4);
        f3->hntfl = 2, f3->hntbh = 3, f3->jcxs = 4, f3->jcgj = 50;
        f3->dclx = 2, f3->dcbh = 2, f3->dcbl = 50, f3->dch = 0.1, f3->dcxs = 4;  // 3.6 m3: half mortar
        GtJc* f4 = addFoundation(*j1, "灰土", 2, 2, 2, 1.5, 1);
        f4->dclx = 4, f4->dcbl = 70, f4->dch = 0.3, f4->dcxs = 1;  // 1.2 m3: 30 % lime
        j1->Ajcsl = {1};

        Gt* z2 = addTower("Z2", 9, 51);  // not selected
        z2->scbj = 0;
        addFoundation(*z2, "主柱", 4, 2, 2, 2, 4)->hntfl = 5;
        z2->jdc = 1;

        towers.Agtzc.add(std::make_unique<Zc>())->mc = "角钢";
        towers.Ajczc.add(std::make_unique<Zc>())->mc = "底盘";
        GtLx* guyWire = towers.Alx.add(std::make_unique<GtLx>());
        guyWire->mc = "GJ-50", guyWire->dz = 0.4, guyWire->ysdj = 6;

        Jj* fitting = fittings.Ajj.add(std::make_unique<Jj>());
        fitting->jjth = "XGU-5", fitting->sl = 10, fitting->dw = "套", fitting->bz = "悬垂", fitting->xz = 1;
        fitting->Azcsl = {2, 0.5};
        Jj* other = fittings.Ajj.add(std::make_unique<Jj>());
        other->jjth = "NLD-2", other->sl = 4, other->Azcsl = {9, 9};
        fittings.Ajjzc.add(std::make_unique<Zc>())->mc = "挂板";
        fittings.Ajjzc.add(std::make_unique<Zc>())->mc = "U型环";
    }
    void TearDown() override { ClearSystemData(); }

    Gt* addTower(const char* name, int count, int foundationType) {
        Gt* t = towers.Agt.add(std::make_unique<Gt>());
        t->mc = name, t->js = count, t->jclx = foundationType, t->scbj = 1;
        return t;
    }
    static GtJc* addFoundation(Gt& t, const char* name, int volumeType, double c, double k, double s, int pits) {
        GtJc* f = t.Ajc.add(std::make_unique<GtJc>());
        f->jcmc = name, f->fllx = volumeType, f->jslx = 1, f->jkdc = c, f->jkdk = k, f->jks = s, f->jksl = pits;
        return f;
    }

    GtList towers;
    JjList fittings;
    GcInfo gc;
};

// ---------------------------------------------------------------- earthwork

TEST_F(RowGenerators, EarthworkRowsFromFoundationsAndGrounding) {
    ObjArray<Tsf> rows;
    rows.add(std::make_unique<Tsf>())->mc = "手工录入";

    EarthworkResult result = GenerateEarthwork(towers, rows, GenerationWay::Regenerate);
    EXPECT_EQ(result.towerTypes, 2);  // Z2 is not selected
    EXPECT_TRUE(result.changed);

    struct Row {
        const char* name;
        int volumeType, calcType, pits, bases;
        double ramp, perPit, total;
    } expected[] = {
        {"ZM1", 4, 1, 4, 5, 0, 12, 240},             // volume type 4: the tower's name; 2x2x3, x4 pits x5
        {"ZM1拉线盘", 3, 1, 2, 5, 0, 2, 20},         // other types add the foundation's name
        {"ZM1接地", 20, 3, 1, 5, 0, 3.2, 16},        // grounding trench 10 x 0.4 x 0.8
        {"J1", 1, 1, 4, 2, 0.6, 22.5, 184.8},        // ramp 0.6: (22.5 + 0.6) x 4 x 2
        {"J1", 2, 1, 1, 2, 0.6, 6, 13.2},            // (6 + 0.6) x 1 x 2; J1 has no grounding depth
    };
    ASSERT_EQ(rows.count(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const Tsf* r = rows.at(i);
        const Row& e = expected[i];
        EXPECT_EQ(r->mc, e.name);
        EXPECT_EQ(r->fllx, e.volumeType);
        EXPECT_EQ(r->jslx, e.calcType);
        EXPECT_EQ(r->gs, "l*w*h");
        EXPECT_EQ(r->mjks, e.pits);
        EXPECT_EQ(r->js, e.bases);
        EXPECT_EQ(r->zdsc, 1);
        EXPECT_EQ(r->mdfl, e.ramp);
        EXPECT_NEAR(r->mkfl, e.perPit, 1e-9);
        EXPECT_NEAR(r->zfl, e.total, 1e-9);
    }
    EXPECT_EQ(rows.at(0)->tz, 2);
    EXPECT_EQ(rows.at(2)->tz, 2);
}

TEST_F(RowGenerators, EarthworkNamesTheTowerTypesGeneratedWithoutASoilClass) {
    // 坚土 (code 2): working margin 0.2, slope 0.35 for pits deeper than 2 m up to 3.5 m.
    g_vord_SoilKeys = {"普通土", "坚土"};
    g_vord_SoilField1 = {"1", "2"};
    g_vord_SoilField2 = {"0.2", "0.2"};
    g_vord_SoilField3 = {"0.30", "0.25"};
    g_vord_SoilField4 = {"0.45", "0.35"};
    g_vord_SoilField5 = {"0.60", "0.50"};
    g_vord_CalcTypeField2 = {"h*(a*b+(a+a1)*(b+b1)+a1*b1)/6", "l*w*h"};
    towers.Agt.at(1)->tz = 0;  // J1: no soil
    Gt* z2 = towers.Agt.at(2);
    z2->scbj = 1, z2->tz = 9;  // a code [土质] lacks
    Gt* bare = addTower("空杆", 1, 47);  // no foundation, no grounding: no rows, not named
    bare->tz = 0;

    ObjArray<Tsf> rows;
    EarthworkResult result = GenerateEarthwork(towers, rows, GenerationWay::Regenerate);
    EXPECT_EQ(result.withoutSoil, (std::vector<std::string>{"J1", "Z2"}));

    // ZM1's 2 x 2 x 3 pit in 坚土: a = b = 2 + 2 x 0.2 = 2.4, a1 = b1 = 2.4 + 2 x 3 x 0.35 = 4.5,
    // 3 x (2.4 x 2.4 + 6.9 x 6.9 + 4.5 x 4.5) / 6 = 36.81. Z2's pit of the same size without a
    // soil class is the bare 2 x 2 x 2 = 8: no margin, no slope.
    ASSERT_GE(rows.count(), 1);
    EXPECT_EQ(rows.at(0)->mc, "ZM1");
    EXPECT_NEAR(rows.at(0)->mkfl, 36.81, 1e-9);
    const Tsf* z2Pit = nullptr;
    rows.forEach([&](const Tsf& r) {
        if (r.mc == "Z2" && !z2Pit) z2Pit = &r;
    });
    ASSERT_NE(z2Pit, nullptr);
    EXPECT_NEAR(z2Pit->mkfl, 8, 1e-9);
}

TEST_F(RowGenerators, EarthworkAppendsAfterTheRowsThereAre) {
    ObjArray<Tsf> rows;
    rows.add(std::make_unique<Tsf>())->mc = "手工录入";
    towers.Agt.at(1)->scbj = 0;  // J1 left out this time

    EarthworkResult result = GenerateEarthwork(towers, rows, GenerationWay::Append);
    EXPECT_EQ(result.towerTypes, 1);
    ASSERT_EQ(rows.count(), 4);  // the typed row, then ZM1's two foundations and its grounding; no marker
    EXPECT_EQ(rows.at(0)->mc, "手工录入");
    EXPECT_EQ(rows.at(1)->mc, "ZM1");
    EXPECT_EQ(rows.at(3)->mc, "ZM1接地");
}

TEST_F(RowGenerators, EarthworkWithNoTowerTypeSelected) {
    towers.Agt.forEach([](Gt& t) { t.scbj = 0; });
    ObjArray<Tsf> rows;
    rows.add(std::make_unique<Tsf>());

    EarthworkResult appended = GenerateEarthwork(towers, rows, GenerationWay::Append);
    EXPECT_FALSE(appended.changed);
    EXPECT_EQ(rows.count(), 1);

    EarthworkResult regenerated = GenerateEarthwork(towers, rows, GenerationWay::Regenerate);
    EXPECT_TRUE(regenerated.changed);
    EXPECT_EQ(regenerated.towerTypes, 0);
    EXPECT_TRUE(rows.empty());
}

// ---------------------------------------------------------------- transport

class Transport : public RowGenerators {
protected:
    void SetUp() override {
        RowGenerators::SetUp();
        Zcb* foundation = addTable(2, true);
        addRow(*foundation, 440, 1000);
        addRow(*foundation, 660, 500);
        addRow(*foundation, 999, 300);  // a class the system data does not have
        addRow(*foundation, 440, 200);
        Zcb* tower = addTable(3, true);
        addRow(*tower, 510, 2000);
        addRow(*tower, 440, 100);
        addRow(*addTable(2, false), 440, 7777);  // not selected
        addRow(*addTable(9, true), 440, 5);      // a type that is no work group
    }
    Zcb* addTable(int type, bool selected) {
        Zcb* table = tables.add(std::make_unique<Zcb>());
        table->lx = type, table->scbj = selected ? 1 : 0;
        return table;
    }
    static void addRow(Zcb& table, int transportClass, int weight) {
        Zc* row = table.Azc.add(std::make_unique<Zc>());
        row->yslb = transportClass, row->zz = weight;
    }
    ObjArray<Zcb> tables;
};

TEST_F(Transport, OneRowPerClassThatCarriesWeight) {
    ObjArray<Ysl> rows;
    rows.add(std::make_unique<Ysl>("旧行", 440, 1.0))->jc = 99;

    EXPECT_TRUE(GenerateTransport(tables, rows, GenerationWay::Regenerate));
    struct Row {
        int id;
        const char* name;
        int foundation, tower, total;
        double packing, tonnes;
    } expected[] = {
        {440, "钢筋 地脚螺栓 接地钢材", 1200, 100, 1300, 1.0, 1.3},
        {510, "塔材", 0, 2000, 2000, 1.01, 2.02},
        {660, "水泥", 500, 0, 500, 1.01, 0.505},
        // 砂 (620) carries nothing and leaves no row; 999, the unselected table and the table
        // of type 9 add nothing.
    };
    ASSERT_EQ(rows.count(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Ysl* r = rows.at(i);
        EXPECT_EQ(r->id, expected[i].id);
        EXPECT_EQ(r->zclb, expected[i].name);
        EXPECT_EQ(r->jc, expected[i].foundation);
        EXPECT_EQ(r->gt, expected[i].tower);
        EXPECT_EQ(r->hj, expected[i].total);
        EXPECT_EQ(r->bzxs, expected[i].packing);
        EXPECT_DOUBLE_EQ(r->yszl, expected[i].tonnes);
        EXPECT_EQ(r->zdsc, 1);
    }
    tables.forEach([](Zcb& t) { EXPECT_EQ(t.scbj, 0); });
}

TEST_F(Transport, AppendingLeavesEarlierRowsAlone) {
    ObjArray<Ysl> rows;
    Ysl* typed = rows.add(std::make_unique<Ysl>("人工录入", 440, 1.0));
    typed->zdsc = 0, typed->jc = 50, typed->hj = 50;
    Ysl* earlier = rows.add(std::make_unique<Ysl>("塔材", 510, 1.01));
    earlier->gt = 2000, earlier->hj = 2000;
    Ysl* distancesOnly = rows.add(std::make_unique<Ysl>("运距", 620, 1.0));
    distancesOnly->zdsc = 0, distancesOnly->qcyj = 12;  // total 0, typed by the estimator

    EXPECT_TRUE(GenerateTransport(tables, rows, GenerationWay::Append));
    ASSERT_EQ(rows.count(), 6);
    // The earlier rows keep their weights: nothing is added to them, none is deleted.
    EXPECT_EQ(rows.at(0)->jc, 50);
    EXPECT_EQ(rows.at(1)->gt, 2000);
    EXPECT_EQ(rows.at(2)->zclb, "运距");
    EXPECT_EQ(rows.at(2)->qcyj, 12);
    // The new rows hold this run's weights once.
    EXPECT_EQ(rows.at(3)->id, 440);
    EXPECT_EQ(rows.at(3)->hj, 1300);
    EXPECT_EQ(rows.at(4)->id, 510);
    EXPECT_EQ(rows.at(4)->gt, 2000);
    EXPECT_EQ(rows.at(5)->id, 660);
}

TEST_F(Transport, NothingSelected) {
    tables.forEach([](Zcb& t) { t.scbj = 0; });
    ObjArray<Ysl> rows;
    rows.add(std::make_unique<Ysl>("人工录入", 440, 1.0));
    EXPECT_FALSE(GenerateTransport(tables, rows, GenerationWay::Append));
    EXPECT_EQ(rows.count(), 1);
    EXPECT_TRUE(GenerateTransport(tables, rows, GenerationWay::Regenerate));
    EXPECT_TRUE(rows.empty());
}

TEST_F(Transport, TooLargeATotalChangesNothing) {
    addRow(*tables.at(0), 440, INT_MAX);
    ObjArray<Ysl> rows;
    rows.add(std::make_unique<Ysl>("旧行", 440, 1.0));
    EXPECT_THROW(GenerateTransport(tables, rows, GenerationWay::Regenerate), AmountOverflow);
    ASSERT_EQ(rows.count(), 1);
    EXPECT_EQ(rows.at(0)->zclb, "旧行");
}

// ---------------------------------------------------------------- material tables

struct ExpectedRow {
    const char* name;
    const char* unit;
    int transportClass;
    double loss, unitWeight;
    std::vector<double> perBase;  // one per column
};

void expectRows(const Zcb& table, int first, const std::vector<ExpectedRow>& expected) {
    ASSERT_GE(table.Azc.count(), first + static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const ExpectedRow& e = expected[i];
        int row = first + static_cast<int>(i);
        SCOPED_TRACE(std::string("row ") + std::to_string(row) + " " + e.name);
        const Zc* r = table.Azc.at(row);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->mc, e.name);
        EXPECT_EQ(r->dw, e.unit);
        EXPECT_EQ(r->yslb, e.transportClass);
        EXPECT_EQ(r->sh, e.loss);
        EXPECT_EQ(r->dz, e.unitWeight);
        ASSERT_EQ(table.Adj.count(), static_cast<int>(e.perBase.size()));
        double quantity = 0;
        for (std::size_t c = 0; c < e.perBase.size(); ++c) {
            const Dj* column = table.Adj.at(static_cast<int>(c));
            EXPECT_NEAR(column->quantity(row), e.perBase[c], 1e-4 * (1 + e.perBase[c])) << "column " << c;
            quantity += column->js * column->quantity(row);
        }
        EXPECT_NEAR(r->sl, quantity, 1e-3);  // the table was recomputed
    }
}

TEST_F(RowGenerators, FoundationMaterials) {
    Zcb table;
    ConcreteConversion defaults;  // other areas, yellow sand, 500 kg water
    EXPECT_TRUE(GenerateFoundationMaterials(table, towers, gc, defaults, GenerationWay::Regenerate));
    EXPECT_EQ(table.lx, 2);
    ASSERT_EQ(table.Adj.count(), 2);  // Z2 is not selected
    EXPECT_EQ(table.Adj.at(0)->mc, "ZM1");
    EXPECT_EQ(table.Adj.at(0)->dw, "基");
    EXPECT_EQ(table.Adj.at(0)->js, 5);
    EXPECT_EQ(table.Adj.at(1)->js, 2);

    // The foundation totals, with ZM1's 23 % bored-pile overpour on its concrete.
    EXPECT_NEAR(towers.Agt.at(0)->hntzl, 7.38, 1e-9);  // 1.23 x 4 x 1.5
    EXPECT_NEAR(towers.Agt.at(1)->hntzl, 8, 1e-9);     // 4 x 2, no overpour for type 47

    expectRows(table, 0, {
        {"底盘", "", 0, 0, 0, {2, 1}},
        {"基础钢筋", "kg", 440, 8, 1, {400, 200}},     // 4 x 100; 4 x 50
        {"地脚螺栓", "kg", 440, 0.5, 1, {80, 0}},      // 4 x 20
        // Concrete: ZM1 7.38 m3 (1.5 x 4 x 1.23), J1 8 m3 (2 x 4), grade 3.
        {"  基础混凝土", "m3", 0, 0, 0, {7.38, 8}},
        {"水泥", "kg", 660, 5, 1, {2214, 2400}},       // 0.3 t x volume x 1000
        {"黄沙(干中砂)", "m3", 620, 15, 1550, {3.69, 4}},
        {"碎石", "m3", 630, 10, 1600, {5.904, 6.4}},
        {"水", "kg", 650, 0, 1, {3690, 4000}},         // 500 kg per m3
        // Caps: ZM1 4 caps of 0.1 m3, mortar grade 2.
        {"  沙浆保护帽", "m3", 0, 0, 0, {0.4, 0}},
        {"水泥", "kg", 660, 5, 1, {100, 0}},           // 0.25 x 0.4 x 1000
        {"黄沙(干中砂)", "m3", 620, 15, 1550, {0.44, 0}},
        {"水", "kg", 650, 0, 1, {200, 0}},
        // Stone: ZM1 1.6 (stone cushion) + 0.16 (the 40 % of its concrete cushion);
        // J1 1.8 (the other half of its mortar cushion).
        {"垫层铺石", "m3", 630, 10, 1600, {1.76, 1.8}},
        // Concrete cushion 0.24 m3 (ZM1, grade 3) and mortar cushion 1.8 m3 (J1, grade 2).
        {"  垫层 混凝土(砂浆)", "m3", 0, 0, 0, {0.24, 1.8}},
        {"水泥", "kg", 660, 5, 1, {72, 450}},
        {"黄沙(干中砂)", "m3", 620, 15, 1550, {0.12, 1.98}},
        {"碎石", "m3", 630, 10, 1600, {0.192, 0}},
        {"水", "kg", 650, 0, 1, {120, 900}},
        {"垫层 石灰", "m3", 670, 5, 1200, {0, 0.36}},  // 30 % of 1.2 m3
    });
    EXPECT_EQ(table.Azc.count(), 19);
    EXPECT_GT(table.zzl, 0);
}

TEST_F(RowGenerators, FoundationMaterialsWithTheOtherConversion) {
    Zcb table;
    ConcreteConversion conversion;
    conversion.losses = ConcreteConversion::Losses::Mountains;
    conversion.sand = ConcreteConversion::Sand::Natural;
    conversion.water = ConcreteConversion::Water::MixTable;
    GenerateFoundationMaterials(table, towers, gc, conversion, GenerationWay::Regenerate);
    expectRows(table, 3, {
        {"  基础混凝土", "m3", 0, 0, 0, {7.38, 8}},
        {"水泥", "kg", 660, 7, 1, {2214, 2400}},
        {"自然砂", "m3", 620, 18, 1280, {3.69, 4}},
        {"碎石", "m3", 630, 15, 1600, {5.904, 6.4}},
        {"水", "kg", 650, 0, 1, {1476, 1600}},         // the mix's 0.2 t per m3
    });
    expectRows(table, 11, {{"水", "kg", 650, 0, 1, {120, 0}}});  // cap water: 0.3 x 0.4
    expectRows(table, 18, {{"垫层 石灰", "m3", 670, 7, 1200, {0, 0.36}}});
}

TEST_F(RowGenerators, OverpourByFoundationType) {
    gc.twcgl = 7, gc.zkbpcgl = 9, gc.gzzcgl = 23, gc.ysgjcgl = 8;
    struct Case {
        int foundationType;
        double volume;  // 1 m3 of concrete with its overpour
    } cases[] = {{45, 1.07}, {46, 1.09}, {50, 1.23}, {59, 1.23}, {60, 1.08}, {75, 1.08}, {47, 1}, {0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.foundationType);
        GtList list;
        Gt* t = list.Agt.add(std::make_unique<Gt>());
        t->scbj = 1, t->js = 1, t->jclx = c.foundationType;
        GtJc* f = t->Ajc.add(std::make_unique<GtJc>());
        f->hntfl = 1, f->jcxs = 1, f->hntbh = 3;
        Zcb table;
        GenerateFoundationMaterials(table, list, gc, ConcreteConversion{}, GenerationWay::Append);
        ASSERT_EQ(table.Azc.at(0)->mc, "  基础混凝土");
        EXPECT_NEAR(table.Adj.at(0)->quantity(0), c.volume, 1e-6);
    }
}

TEST_F(RowGenerators, TowerMaterials) {
    gc.tcdy = 5;
    Zcb table;
    EXPECT_TRUE(GenerateTowerMaterials(table, towers, gc, GenerationWay::Regenerate));
    EXPECT_EQ(table.lx, 3);
    expectRows(table, 0, {
        {"角钢", "", 0, 0, 0, {3, 0}},                     // J1 has no quantity for the row
        {"GJ-50", "kg", 341, 2, 1, {0.032, 0}},            // 0.4 kg x 4 wires x 20 m x 0.001; J1 uses none
        {"接地体", "kg", 440, 8, 1, {12.5, 0}},
        {"塔材 A3F", "kg", 510, 0.5, 1, {1000, 300}},
        {"塔材 16Mn", "kg", 510, 0.5, 1, {200, 0}},
        {"塔材 螺栓", "kg", 520, 3, 1, {50, 20}},
        {"塔材代用5%", "kg", 510, 0.5, 1, {60, 15}},      // (A3F + 16Mn) x 5 %
    });
    EXPECT_EQ(table.Azc.count(), 7);
    EXPECT_EQ(table.Azc.at(1)->ysdj, 6);
}

// The first row of a name in a table (null when none).
Zc* rowNamed(Zcb& table, const std::string& name, int skip = 0) {
    for (int i = 0; i < table.Azc.count(); ++i)
        if (Zc* row = table.Azc.at(i); row && row->mc == name && skip-- == 0) return row;
    return nullptr;
}

TEST_F(RowGenerators, RegeneratedRowsKeepThePricesTheEstimatorGave) {
    Zcb table;
    GenerateTowerMaterials(table, towers, gc, GenerationWay::Regenerate);
    // The estimator prices the rows the generator left without a price, and adds a row.
    rowNamed(table, "接地体")->ysdj = 5.2;
    Zc* a3f = rowNamed(table, "塔材 A3F");
    a3f->ysdj = 7.35, a3f->yj = 7, a3f->scj = 7.6, a3f->bm = "0201001";
    table.Azc.add(std::make_unique<Zc>())->mc = "手工录入";
    table.AddRowToColumns();
    // A price the line data gives (the guy wire's 6) is changed there.
    towers.Alx.at(0)->ysdj = 6.8;

    ASSERT_TRUE(GenerateTowerMaterials(table, towers, gc, GenerationWay::Regenerate));
    EXPECT_EQ(rowNamed(table, "手工录入"), nullptr);
    // 接地体: 5 x 12.5 = 62.5 kg, + 8 % = 67.5 kg, x 5.2 = 351.
    ASSERT_NE(rowNamed(table, "接地体"), nullptr);
    EXPECT_EQ(rowNamed(table, "接地体")->ysdj, 5.2);
    EXPECT_EQ(rowNamed(table, "接地体")->zj, 351);
    // 塔材 A3F: 5 x 1000 + 2 x 300 = 5600 kg, + 0.5 % = 5628 kg, x 7.35 = 41365.8.
    a3f = rowNamed(table, "塔材 A3F");
    ASSERT_NE(a3f, nullptr);
    EXPECT_EQ(a3f->ysdj, 7.35);
    EXPECT_EQ(a3f->yj, 7);
    EXPECT_EQ(a3f->scj, 7.6);
    EXPECT_EQ(a3f->bm, "0201001");
    EXPECT_EQ(a3f->zj, 41366);
    EXPECT_EQ(rowNamed(table, "GJ-50")->ysdj, 6.8);     // the line data's price stays
    EXPECT_EQ(rowNamed(table, "塔材 16Mn")->ysdj, 0);   // never priced
    EXPECT_EQ(table.zcje, 351 + 41366 + rowNamed(table, "GJ-50")->zj);
}

TEST_F(RowGenerators, RowsOfOneNamePricedApartKeepTheirPricesInOrder) {
    // Cement of the concrete, of the caps and of the cushions: three rows "水泥" kg.
    Zcb table;
    GenerateFoundationMaterials(table, towers, gc, {}, GenerationWay::Regenerate);
    const double prices[] = {0.45, 0.40, 0.42};
    for (int k = 0; k < 3; ++k) {
        Zc* cement = rowNamed(table, "水泥", k);
        ASSERT_NE(cement, nullptr) << k;
        cement->ysdj = prices[k];
    }
    ASSERT_EQ(rowNamed(table, "水泥", 3), nullptr);
    GenerateFoundationMaterials(table, towers, gc, {}, GenerationWay::Regenerate);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(rowNamed(table, "水泥", k)->ysdj, prices[k]) << k;
}

TEST_F(RowGenerators, RowsARegenerationWouldNotBringBack) {
    Zcb table;
    GenerateTowerMaterials(table, towers, gc, GenerationWay::Regenerate);  // 7 rows
    table.Azc.add(std::make_unique<Zc>())->mc = "手工录入";
    Zc* picked = table.Azc.add(std::make_unique<Zc>());
    picked->mc = "接地体", picked->dw = "t";  // another unit: another material
    GenerateTowerMaterials(table, towers, gc, GenerationWay::Append);  // the marker and the 7 again
    Zcb regenerated;
    GenerateTowerMaterials(regenerated, towers, gc, GenerationWay::Regenerate);
    EXPECT_EQ(RowsNotRegenerated(table, regenerated), 2);
    EXPECT_EQ(RowsNotRegenerated(regenerated, regenerated), 0);
}

TEST_F(RowGenerators, TowerMaterialsWithoutTowers) {
    GtList empty;
    Zcb table;
    GenerateTowerMaterials(table, empty, gc, GenerationWay::Regenerate);
    ASSERT_EQ(table.Azc.count(), 1);
    EXPECT_EQ(table.Azc.at(0)->mc, "接地体");
    EXPECT_TRUE(table.Adj.empty());
}

TEST_F(RowGenerators, StringingMaterialsKeepTheirQuantity) {
    gc.dxxh = "LGJ-240/30", gc.xlcd = 10, gc.dxdz = 922.2, gc.fls = 2, gc.dxdj = 20;
    gc.dixxh = "GJ-50", gc.dixgs = 2, gc.dixcd = 10, gc.dixdz = 423.7, gc.dixdj = 6;
    gc.pbxxh = "OPGW", gc.pbxgs = 0;  // no shield wire: no row
    Zcb table;
    EXPECT_TRUE(GenerateStringingMaterials(table, gc, false, GenerationWay::Regenerate));
    EXPECT_EQ(table.lx, 4);
    ASSERT_EQ(table.Azc.count(), 2);

    const Zc* conductor = table.Azc.at(0);
    EXPECT_EQ(conductor->mc, "导线 LGJ-240/30");
    EXPECT_EQ(conductor->gs, "3*10.000*922.200*2");
    EXPECT_NEAR(conductor->sl, 55332, 1e-6);  // 2 x 922.2 x 10 x 3
    EXPECT_EQ(conductor->sh, 1.4);
    EXPECT_EQ(conductor->yslb, 352);
    EXPECT_EQ(conductor->ysdj, 20);
    const Zc* groundWire = table.Azc.at(1);
    EXPECT_EQ(groundWire->mc, "地线 GJ-50");
    EXPECT_EQ(groundWire->gs, "2*10.000*423.700");
    EXPECT_NEAR(groundWire->sl, 8474, 1e-6);
    EXPECT_EQ(groundWire->sh, 1.2);
    EXPECT_EQ(groundWire->yslb, 341);

    // Recomputing the table (the fee calculation does) keeps the quantities; the weights are
    // cached for the transport generation: 55332 x 1.014 = 56106.648.
    table.CalcTotals();
    EXPECT_NEAR(table.Azc.at(0)->sl, 55332, 1e-6);
    EXPECT_EQ(table.Azc.at(0)->zz, 56107);

    Zcb higher;
    gc.pbxgs = 1, gc.pbxcd = 10, gc.pbxdz = 100;
    GenerateStringingMaterials(higher, gc, true, GenerationWay::Regenerate);
    ASSERT_EQ(higher.Azc.count(), 3);
    EXPECT_EQ(higher.Azc.at(0)->sh, 2.5);
    EXPECT_EQ(higher.Azc.at(1)->sh, 1.5);
    EXPECT_EQ(higher.Azc.at(2)->mc, "屏蔽线 OPGW");
    EXPECT_EQ(higher.Azc.at(2)->gs, "1*10.000*100.000");
    EXPECT_EQ(higher.Azc.at(2)->sh, 1.5);
}

TEST_F(RowGenerators, FittingMaterials) {
    Zcb table;
    EXPECT_TRUE(GenerateFittingMaterials(table, fittings, GenerationWay::Regenerate));
    EXPECT_EQ(table.lx, 5);
    ASSERT_EQ(table.Adj.count(), 1);  // NLD-2 is not selected
    const Dj* column = table.Adj.at(0);
    EXPECT_EQ(column->mc, "XGU-5");
    EXPECT_EQ(column->dw, "套");
    EXPECT_EQ(column->js, 10);
    EXPECT_EQ(column->bz, "悬垂");
    expectRows(table, 0, {{"挂板", "", 0, 0, 0, {2}}, {"U型环", "", 0, 0, 0, {0.5}}});
}

// Every material generator appends after the rows a table has: the marker row first, earlier
// columns 0 for the new rows, new columns 0 for the earlier rows; regenerating starts afresh.
TEST_F(RowGenerators, MaterialGeneratorsAppendAfterAMarkerRow) {
    struct Case {
        const char* kind;
        int type;
        std::function<bool(Zcb&, GenerationWay)> generate;
    } cases[] = {
        {"foundation", 2, [&](Zcb& t, GenerationWay w) { return GenerateFoundationMaterials(t, towers, gc, {}, w); }},
        {"tower", 3, [&](Zcb& t, GenerationWay w) { return GenerateTowerMaterials(t, towers, gc, w); }},
        {"stringing", 4,
         [&](Zcb& t, GenerationWay w) {
             gc.xlcd = 1, gc.dxdz = 1, gc.dixcd = 1, gc.dixdz = 1;
             return GenerateStringingMaterials(t, gc, false, w);
         }},
        {"fitting", 5, [&](Zcb& t, GenerationWay w) { return GenerateFittingMaterials(t, fittings, w); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Zcb table;
        Zc* typed = table.Azc.add(std::make_unique<Zc>());
        typed->mc = "手工录入", typed->sgsl = 3;
        Dj* own = table.Adj.add(std::make_unique<Dj>());
        own->mc = "自设", own->js = 1, own->djsl = {7};

        EXPECT_TRUE(c.generate(table, GenerationWay::Append));
        EXPECT_EQ(table.lx, c.type);
        ASSERT_GE(table.Azc.count(), 3);
        EXPECT_EQ(table.Azc.at(0)->mc, "手工录入");
        EXPECT_EQ(table.Azc.at(1)->mc, kRegeneratedRowsMarker);
        for (int col = 0; col < table.Adj.count(); ++col) {
            const Dj* column = table.Adj.at(col);
            ASSERT_EQ(column->djsl.size(), table.Azc.size()) << column->mc;
            EXPECT_EQ(column->quantity(1), 0) << column->mc;  // the marker row
            if (col > 0) {
                EXPECT_EQ(column->quantity(0), 0) << column->mc;  // new columns, earlier row
            }
        }
        for (int row = 1; row < table.Azc.count(); ++row) EXPECT_EQ(own->quantity(row), 0);
        EXPECT_EQ(own->quantity(0), 7);
        EXPECT_EQ(table.Azc.at(0)->sl, 10);  // 3 + 1 x 7, recomputed

        int firstRun = table.Azc.count();
        c.generate(table, GenerationWay::Append);  // a second run: another marker
        EXPECT_EQ(table.Azc.at(firstRun)->mc, kRegeneratedRowsMarker);

        EXPECT_TRUE(c.generate(table, GenerationWay::Regenerate));
        EXPECT_NE(table.Azc.at(0)->mc, kRegeneratedRowsMarker);
        EXPECT_NE(table.Azc.at(0)->mc, "手工录入");
        table.Adj.forEach([&](Dj& column) { EXPECT_NE(column.mc, "自设"); });
    }
}

TEST_F(RowGenerators, ColumnsFromFilesStayInStepWithTheRows) {
    // A table from a file whose column holds fewer quantities than the table has rows.
    Zcb table;
    table.Azc.add(std::make_unique<Zc>());
    table.Azc.add(std::make_unique<Zc>());
    Dj* shortColumn = table.Adj.add(std::make_unique<Dj>());
    shortColumn->js = 1, shortColumn->djsl = {4};
    GenerateFittingMaterials(table, fittings, GenerationWay::Append);
    ASSERT_EQ(shortColumn->djsl.size(), table.Azc.size());
    EXPECT_EQ(shortColumn->quantity(0), 4);
    EXPECT_EQ(table.Adj.at(1)->quantity(3), 2);  // XGU-5's 挂板, after the marker at row 2
}

// ---------------------------------------------------------------- on the document

TEST_F(RowGenerators, DocumentAsksForTheConcreteConversion) {
    CVordDoc doc;
    ScriptedPrompter prompter;
    doc.setPrompter(&prompter);
    doc.m_gtList.Agt = std::move(towers.Agt);
    Zcb* table = doc.m_aZcb.add(std::make_unique<Zcb>());
    table->Azc.add(std::make_unique<Zc>())->mc = "手工录入";

    ConcreteConversion natural;
    natural.sand = ConcreteConversion::Sand::Natural;
    prompter.concreteConversions = {std::nullopt, natural};

    // Cancelled: nothing is generated.
    EXPECT_FALSE(doc.GenerateFoundationMaterials(*table, GenerationWay::Append));
    EXPECT_EQ(table->Azc.count(), 1);
    EXPECT_EQ(table->lx, 0);
    EXPECT_EQ(prompter.asked, (std::vector<std::string>{"concreteConversion"}));

    EXPECT_TRUE(doc.GenerateFoundationMaterials(*table, GenerationWay::Append));
    EXPECT_EQ(table->lx, 2);
    bool naturalSand = false;
    table->Azc.forEach([&](Zc& row) { naturalSand |= row.mc == "自然砂"; });
    EXPECT_TRUE(naturalSand);
}

TEST_F(RowGenerators, DocumentTellsOfATransportTotalTooLarge) {
    CVordDoc doc;
    ScriptedPrompter prompter;
    doc.setPrompter(&prompter);
    Zcb* table = doc.m_aZcb.add(std::make_unique<Zcb>());
    table->lx = 2, table->scbj = 1;
    for (int i = 0; i < 2; ++i) {
        Zc* row = table->Azc.add(std::make_unique<Zc>());
        row->yslb = 440, row->zz = INT_MAX;
    }
    doc.m_aYsl.add(std::make_unique<Ysl>("旧行", 440, 1.0));

    EXPECT_FALSE(doc.GenerateTransport(GenerationWay::Regenerate));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_NE(prompter.shown[0].text.find("超出了可以保存的范围"), std::string::npos) << prompter.shown[0].text;
    ASSERT_EQ(doc.m_aYsl.count(), 1);
    EXPECT_EQ(doc.m_aYsl.at(0)->zclb, "旧行");
}

}  // namespace
}  // namespace lumo
