// A small calculated line budget for the data feed's tests: two extended unit projects with
// nested items, norm rows, two fee schedules, a terrain row, an installed-material table with
// per-base columns, tower types, earthwork and transport rows. The figures are small so
// that every printed value can be worked out by hand (the tests say how).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/ProgramFolder.h"
#include "model/ScriptedPrompter.h"
#include "model/SystemData.h"
#include "model/VordDoc.h"
#include "report/ReportEventSink.h"

namespace report::testing {

inline std::unique_ptr<lumo::qf> feeRow(const char* xh, const char* name, const char* code, const char* formula,
                                        double installRate, double earthRate, int mark, bool total = false) {
    auto f = std::make_unique<lumo::qf>();
    f->xh = xh;
    f->qfmc = name;
    f->bm = code;
    f->gs = formula;
    f->azfl = installRate;
    f->tsfl = earthRate;
    f->glbj = mark;
    f->hjx = total ? 1 : 0;
    f->sm = std::string(name) + "说明";
    return f;
}

inline std::unique_ptr<lumo::de> normRow(const char* deh, const char* name, const char* unit, double quantity,
                                         double labour, double material, double machinery) {
    auto d = std::make_unique<lumo::de>(0, deh, name);
    d->dw = unit;
    d->sl = quantity;
    d->rg = labour;
    d->cl = material;
    d->jx = machinery;
    return d;
}

inline std::unique_ptr<lumo::Zc> materialRow(const char* code, const char* name, const char* unit, double manual,
                                             double loss, double price, double weight, int transport = 1) {
    auto z = std::make_unique<lumo::Zc>();
    z->bm = code;
    z->mc = name;
    z->dw = unit;
    z->sgsl = manual;
    z->sh = loss;
    z->ysdj = price;
    z->dz = weight;
    z->yslb = transport;
    return z;
}

// Ids: projects 1 and 2; items 10 (基础工程), 11 (杆塔工程, the parent of 12 and 13) and 20
// (巡线站); fee schedules 1 (安装取费) and 2 (土方取费); material tables 1 and 2 (no rows).
inline void fillFeedBudget(lumo::CVordDoc& doc) {
    using namespace lumo;
    doc.m_nDocType = 0;
    doc.m_strNotes = "{\\rtf1\\ansi\\ansicpg936 本工程为示例线路。}";
    docinfo& info = doc.m_docInfo;
    info.jsbh = "JS-01";
    info.gcmc = "示例线路工程";
    info.zjlx = "预";
    info.bzrq = "2024-05-01";
    info.sgdw = "施工公司";
    info.sjdw = "设计院";
    info.bzdw = "编制单位";
    info.jsdw = "建设单位";
    info.bzr = "张三";
    info.shr = "李四";
    info.fzr = "王五";
    info.dydj = "110kV";
    info.xlcd = 8;
    doc.m_gcInfo.xlcd = 8;

    // Terrain row 1: hills 20 % of 30 %, mountains 50 % of 10 %: 6 + 5 = 11 %.
    auto terrain = std::make_unique<Dxxs>();
    terrain->id = 1;
    terrain->xh = "1";
    terrain->mc = "线路本体";
    terrain->qlxs = 20;
    terrain->qlbl = 30;
    terrain->sdxs = 50;
    terrain->sdbl = 10;
    terrain->CalcTotal();
    doc.m_aDxxs.add(std::move(terrain));

    // Schedule 1: labour, the direct cost, temporary works at 10 % (5 % on earthwork), the
    // total; labour is raised by 10 % before the fees.
    auto install = std::make_unique<qfb>(1, "安装取费");
    install->rgtz = 10;
    install->Aqf.add(feeRow("1", "人工费", "RGF", "RG", 100, 100, 2));
    install->Aqf.add(feeRow("2", "直接费", "ZJF", "AZ+ZC", 100, 100, 1));
    install->Aqf.add(feeRow("3", "临时设施费", "LSSS", "RGF", 10, 5, 1));
    install->Aqf.add(feeRow("4", "不打印的行", "BDY", "RGF", 100, 100, 0));
    install->Aqf.add(feeRow("5", "合计", "HJ", "ZJF+LSSS", 100, 100, 1, true));
    doc.m_aQfb.add(std::move(install));
    // Schedule 2: the same fees in another order, without the row that is not printed.
    auto earth = std::make_unique<qfb>(2, "土方取费");
    earth->Aqf.add(feeRow("1", "人工费", "RGF", "RG", 100, 100, 2));
    earth->Aqf.add(feeRow("2", "临时设施费", "LSSS", "RGF", 8, 4, -1));
    earth->Aqf.add(feeRow("3", "直接费", "ZJF", "AZ+ZC", 100, 100, 1));
    earth->Aqf.add(feeRow("4", "合计", "HJ", "ZJF+LSSS", 100, 100, 1, true));
    doc.m_aQfb.add(std::move(earth));

    // Material table 1: two columns (2 and 1 bases); the second column is short of entries.
    auto table = std::make_unique<Zcb>();
    table->id = 1;
    table->mc = "基础材料";
    auto steel = materialRow("C001", "钢筋", "t", 0.5, 2, 4000, 1000);
    steel->yj = 3800;
    steel->scj = 4200;
    steel->ccbj = 1;
    table->Azc.add(std::move(steel));
    auto cement = materialRow("C002", "水泥", "t", 1, 0, 400, 1000, 2);
    cement->zcxs = 1.1;
    cement->yj = 380;
    cement->scj = 420;  // without the price-difference flag
    table->Azc.add(std::move(cement));
    table->Azc.add(materialRow("S001", "接地装置", "套", 0, 0, 100, 5, -1));  // an equipment row
    auto bolts = materialRow("C003", "螺栓", "kg", 0, 1, 10, 1);
    bolts->zcxs = 1.2;
    table->Azc.add(std::move(bolts));
    auto straight = std::make_unique<Dj>();
    straight->mc = "ZM1";
    straight->dw = "基";
    straight->js = 2;
    straight->djsl = {0.3f, 0.0f, 1.0f, 5.0f};
    table->Adj.add(std::move(straight));
    auto tension = std::make_unique<Dj>();
    tension->mc = "NJ1";
    tension->dw = "基";
    tension->js = 1;
    tension->djsl = {0.1f, 0.0f};
    table->Adj.add(std::move(tension));
    table->CalcTotals();
    doc.m_aZcb.add(std::move(table));
    // Table 2: no rows left, its stored sums from an earlier calculation.
    auto emptied = std::make_unique<Zcb>();
    emptied->id = 2;
    emptied->mc = "已清空的表";
    emptied->zcje = 100;
    doc.m_aZcb.add(std::move(emptied));
    doc.m_nNextZcbId = 3;

    // Project 1: 基础工程 (norms with terrain, material, equipment; table 1) and 杆塔工程 with
    // two sub-items, one on the earthwork rates of schedule 2.
    auto body = std::make_unique<zxm>(1, "一", "线路本体", 0, "");
    auto foundation = std::make_unique<xm>(10, "基础工程");
    foundation->xh = "1";
    foundation->lb = 1;
    foundation->qffa = 1;
    foundation->zcb = 1;
    auto haul = normRow("YX1-1", "人力运输", "t·km", 2, 10, 5, 10);
    haul->dxtzlx = 1;
    foundation->Ade.add(std::move(haul));
    auto pit = normRow("YX2-3", "基坑开挖", "m3", 4, 20, 0, 0);
    pit->bj = "换";
    pit->zc = 3;
    pit->zcsh = 2;
    pit->zcdz = 1.5;
    pit->sbdj = 12.9;
    foundation->Ade.add(std::move(pit));
    auto ignored = normRow("YX3-1", "不计算的定额", "t", 1, 100, 0, 0);
    ignored->zc = 50;
    ignored->zcdz = 2;
    ignored->bjs = 1;
    foundation->Ade.add(std::move(ignored));
    body->Axm.Add(std::move(foundation));

    auto towers = std::make_unique<xm>(11, "杆塔工程");
    towers->xh = "2";
    auto erection = std::make_unique<xm>(12, "杆塔组立");
    erection->xh = "(1)";
    erection->lb = 1;
    erection->qffa = 1;
    auto set = normRow("YX4-1", "铁塔组立", "t", 1, 100, 20, 30);
    set->sbdj = 1000;
    set->yzfl = 5;
    erection->Ade.add(std::move(set));
    towers->Axm.Add(std::move(erection));
    auto dig = std::make_unique<xm>(13, "杆塔土方");
    dig->xh = "(2)";
    dig->lb = 1;
    dig->qffa = 2;
    dig->flfa = 1;
    dig->Ade.add(normRow("YX2-1", "坑挖方", "m3", 3, 10, 0, 0));
    towers->Axm.Add(std::move(dig));
    body->Axm.Add(std::move(towers));
    doc.ZXMArray.add(std::move(body));

    // Project 2: one building item.
    auto extra = std::make_unique<zxm>(2, "二", "辅助工程", 0, "");
    auto station = std::make_unique<xm>(20, "巡线站");
    station->xh = "1";
    station->lb = 0;
    station->qffa = 1;
    station->sm = "砖混";
    station->Ade.add(normRow("TJ1-1", "砌筑", "m3", 1, 200, 0, 0));
    extra->Axm.Add(std::move(station));
    doc.ZXMArray.add(std::move(extra));
    doc.m_nNextZxmId = 3;
    doc.m_nNextXmId = 21;

    // Tower types: ZM1 of known erection form and pole type, NJ1 of an unknown form.
    auto zm = std::make_unique<Gt>();
    zm->id = 5;
    zm->mc = "ZM1";
    zm->gh = "N1-N5";
    zm->js = 5;
    zm->zlxs = 11;
    zm->gx = 1;
    zm->hcg = 15;
    zm->gtzl = 1234.5;
    zm->hntzl = 3.2;
    zm->jcgjzl = 150;
    zm->djlszl = 40;
    zm->bz = "直线";
    doc.m_gtList.Agt.add(std::move(zm));
    auto nj = std::make_unique<Gt>();
    nj->id = 9;
    nj->mc = "NJ1";
    nj->gh = "N6";
    nj->js = 1;
    nj->zlxs = 99;
    nj->gx = 3;
    nj->hcg = 18;
    doc.m_gtList.Agt.add(std::move(nj));

    // Earthwork: pits of the four depth classes; a grounding trench; a peak of a soil that
    // [尖峰基面土质] does not list.
    const struct {
        const char* name;
        int type, soil;
        double length, width, depth;
        int bases;
        double total;
    } pits[] = {{"ZM1", 1, 1, 0.8, 0.8, 2.0, 5, 10.5},
                {"NJ1", 4, 2, 0, 1.5, 3.0, 1, 8},
                {"ZM1接地", 20, 8, 0, 0, 4.0, 6, 3},
                {"尖峰", 60, 5, 2, 2, 4.0001, 1, 2}};
    for (const auto& p : pits) {
        auto t = std::make_unique<Tsf>();
        t->mc = p.name;
        t->fllx = p.type;
        t->tz = p.soil;
        t->c = p.length;
        t->k = p.width;
        t->s = p.depth;
        t->mkfl = p.total / p.bases;
        t->mjks = 1;
        t->mjfl = p.total / p.bases;
        t->js = p.bases;
        t->zfl = p.total;
        doc.m_aTsf.add(std::move(t));
    }
    Tsf& frozen = *doc.m_aTsf.at(3);
    frozen.dth = 0.3;
    frozen.mddtl = 1;
    frozen.mjdtl = 0.5;
    frozen.zdtl = 0.5;

    auto steelHaul = std::make_unique<Ysl>("钢材", 440, 1.0);
    steelHaul->clz = "一号材料站";
    steelHaul->dw = "kg";
    steelHaul->jc = 1224;
    steelHaul->gt = 500;
    steelHaul->rlyj = 0.5;
    steelHaul->qcyj = 10;
    steelHaul->Calc();
    doc.m_aYsl.add(std::move(steelHaul));
}

// Loads the shipped system data once (the earthwork and tower writers name codes from it).
inline void loadShippedSystemData() {
    static const bool loaded = [] {
        lumo::ScriptedPrompter prompter;
        lumo::LoadSystemData(lumo::GetAppDir(), prompter);
        return true;
    }();
    (void)loaded;
}

}  // namespace report::testing
