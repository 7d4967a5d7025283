// A generated line budget for tests and benchmarks: every family of records the document
// holds, with values that differ from the defaults, at any size.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "model/Numbers.h"
#include "model/VordDoc.h"

namespace lumo::testing {

// The defaults make a small plain budget: 200 norm rows fill four unit projects of one project.
// With normRows 0 one project is still made, empty of unit projects, and with towers 0 the tower
// list keeps its materials but has no tower.
struct SampleSize {
    int normRows = 200;        // norm rows over all unit projects
    int towers = 10;           // tower types of the tower list
    int linesPerRow = 0;       // consumption lines (labour, materials, machines) of each norm row
    bool variedText = false;   // names, units and notes differ from row to row, as an estimator's do
};

// The number is appended without padding, so numbered("ZM1-", 3) gives "ZM1-3".
inline std::string numbered(const char* stem, int n) { return stem + formatInt(n); }

// Texts of a norm row that differ from row to row, made of the words a line budget uses.
struct VariedNormText {
    // The row's place in the variety, the same for every run; wide enough for 8x the bench's
    // budget (800,000 rows and more).
    static int variety(int row) { return static_cast<int>(static_cast<long long>(row) * 7919 % 100003); }
    // Wraps n around the list, so a caller may pass any index, but the list must not be empty, as
    // the remainder divides by its size. The pointer returned is to a string literal, which
    // outlives the temporary list.
    static const char* pick(const std::initializer_list<const char*>& words, int n) {
        return words.begin()[static_cast<std::size_t>(n) % words.size()];
    }
    static std::string number(int n) {
        // Dividing by 3 keeps one prefix for three neighbouring values of n, while the number runs
        // from 1 to 97. For n = 2944, 2944 / 3 = 981 picks the second prefix and 2944 % 97 = 34
        // gives "YX2-35".
        return std::string(pick({"YX1-", "YX2-", "YT3-", "YX4-", "YD5-", "YJ6-", "YF7-"}, n / 3)) + formatInt(1 + n % 97);
    }
    static std::string name(int n) {
        // The first part changes with each n and the second with every eleventh. Both lists have
        // 11 entries, so 121 values of n in a row give each pair once; another length in the first
        // list needs the same change in the divisor below.
        std::string text = pick({"人力运输", "汽车运输", "铁塔组立", "基础开挖", "导线架设", "绝缘子串安装",
                                 "接地体敷设", "混凝土浇制", "拉线制作安装", "跨越架搭拆", "基础防护"}, n);
        text += ' ';
        text += pick({"线材", "塔材、钢材、螺栓", "金具、绝缘子", "砂、石、水泥、水", "混凝土杆及预制品",
                      "自立塔 塔全高 50m 以内", "JL/G1A-240/30 导线", "普通土 坑深 3m 以内", "坚土 坑深 2m 以内",
                      "悬垂串 单联", "耐张串 双联 220kV"}, n / 11);
        // Only multiples of 3 come here, so n % 9 is 0, 3 or 6 and the distance is 1, 4 or 7 km.
        if (n % 3 == 0) text += " 每增加 " + formatInt(1 + n % 9) + "km";
        return text;
    }
    static const char* unit(int n) { return pick({"t·km", "t", "基", "km", "m³", "组", "个", "处", "单相公里"}, n / 5); }
    static std::string note(int n) {
        // One n in four has no note, so empty notes occur among the filled ones.
        switch (n % 4) {
        case 0: return "";
        // n / 4 moves through the terrains as n steps by 4 within this case; n % 4 itself would be
        // 1 each time. For n = 5 the text is the second terrain with the factor 1.05.
        case 1: return std::string("地形调整：") + pick({"平地", "丘陵", "山地", "高山", "泥沼"}, n / 4) + " 系数 " +
                       formatFixed(1 + (n % 30) * 0.01, 2);
        case 2: return "人工、机械乘以系数 " + formatFixed(1 + (n % 20) * 0.05, 2) + "，材料不调整";
        default: return "按设计图纸工程量计列，运距 " + formatInt(n % 50) + "km";
        }
    }
    // Entry k here belongs with entry k of lineUnit: both lists have ten entries and wrap alike,
    // so an entry added to one needs its partner at the same place in the other.
    static const char* lineName(int k) {
        return pick({"普通工", "技术工", "钢丝绳 φ11", "其他材料费", "汽车式起重机 8t", "载重汽车 5t", "机动绞磨 3t",
                     "水泥 42.5", "镀锌铁丝 8号", "板枋材"}, k);
    }
    static const char* lineUnit(int k) { return pick({"工日", "工日", "kg", "元", "台班", "台班", "台班", "t", "kg", "m³"}, k); }
};

// Builds the records from the top down: each is made in a unique_ptr, filled, then moved into its
// parent's array, after which the local pointer is null and must not be used. Ids of projects,
// unit projects, norm rows, schedules, material tables and towers come from the document's own
// counters, which move on with them. Nothing is random, so one size gives the same values each
// time.
inline void fillSampleBudget(CVordDoc& doc, SampleSize size = {}) {
    doc.m_nDocType = 0;
    doc.m_strDefaultNormLib = "XL2018";
    doc.m_strDefaultMaterialLib = "ZC2018";
    doc.m_strDefaultEquipLib = "送电线路";
    doc.m_strSpare4 = "spare text four";
    doc.m_strNotes = "{\\rtf1\\ansi 编制说明: 本工程为110kV架空线路。}";
    doc.m_strSpare6 = "六";
    doc.m_strSpare8 = "八";
    doc.m_nSpare1 = -7;
    doc.m_nSpare3 = 33;
    doc.m_nSpare4 = 44;
    doc.m_nBatchStartPage = 5;
    doc.m_nBatchTotalPages = 120;
    doc.m_nBatchPageMode = 1;
    doc.m_docInfo.gcmc = "110kV 示例线路工程";
    doc.m_docInfo.jsbh = "XL-2024-001";
    doc.m_docInfo.dydj = "110KV";
    doc.m_docInfo.zjlx = "概";
    doc.m_docInfo.bzdw = "某电力设计院";
    doc.m_gcInfo.xlcd = 12.456;
    doc.m_gcInfo.dy = 110;
    doc.m_gcInfo.dxxh = "JL/G1A-240/30";

    // The project breakdown: unit projects of 50 norm rows each, 20 to a project, every
    // other one with a sub-item.
    constexpr int kRowsPerItem = 50;
    constexpr int kItemsPerProject = 20;
    // Both counters run on across projects: rows ends the loops at exactly normRows, and item
    // numbers the unit projects and decides by its parity which get a sub-item.
    int rows = 0;
    int item = 0;
    // The test for an empty array makes one project even when no norm rows are asked for. A
    // project takes at most 20 * 50 = 1000 rows, so 2500 rows make three projects, the last with
    // ten unit projects.
    while (rows < size.normRows || doc.ZXMArray.empty()) {
        auto project = std::make_unique<zxm>();
        project->id = doc.m_nNextZxmId++;
        project->xh = formatInt(doc.ZXMArray.count() + 1);
        project->mc = numbered("架空线路本体工程", doc.ZXMArray.count() + 1);
        project->hj = 1234567;
        project->gs = "安装工程费+设备购置费";
        std::string total;  // the estimator's formula of a varied budget: the sum of its unit projects
        for (int i = 0; i < kItemsPerProject && rows < size.normRows; ++i, ++item) {
            auto unit = std::make_unique<xm>(doc.m_nNextXmId++, numbered("基础工程", item));
            // The name is read here, while unit still owns the object. Two unit projects give
            // "基础工程0+基础工程1", with no plus sign in front.
            total += (total.empty() ? "" : "+") + unit->mc;
            unit->xh = formatInt(i + 1);
            unit->qffa = 1;
            unit->zcb = 1;
            unit->fy = 100000 + item;
            // In a varied budget the norm rows of a unit project with a sub-item are the
            // sub-item's, as a unit project with sub-items sums them and not rows of its own.
            std::unique_ptr<xm> sub;
            // The sub-item must exist before the rows are made, as they go straight into it. Its
            // id directly follows its unit project's, as it does in a plain budget, where the
            // sub-item is made after the rows.
            if (item % 2 == 0 && size.variedText) {
                sub = std::make_unique<xm>(doc.m_nNextXmId++, "子项");
                sub->qffa = unit->qffa;
                sub->zcb = unit->zcb;
            }
            // The rows have one owner, chosen here for the whole inner loop; the fee below goes to
            // the unit project in either case.
            xm& holder = sub ? *sub : *unit;
            for (int r = 0; r < kRowsPerItem && rows < size.normRows; ++r, ++rows) {
                // The code number restarts with each unit project, so plain rows repeat YX1-0 to
                // YX1-49, while their ids stay different.
                auto row = std::make_unique<de>(doc.m_nNextDeId++, numbered("YX1-", r), "人力运输 线材");
                row->dw = "t·km";
                // Grows by 0.001 a row over the whole budget, so quantities differ even where
                // codes and names repeat: row 200 has 1.7.
                row->sl = 1.5 + rows * 0.001;
                row->rg = 52.36;
                row->cl = 3.1;
                row->jx = 0.5;
                row->gs = "线路长度*3";
                // Replaces the fixed texts and prices set above; the quantity and the formula stay
                // as they are in a plain budget.
                if (size.variedText) {
                    // Row 13 gives 13 * 7919 = 102947, less 100003 = 2944. As 100003 is prime, the
                    // first 100003 rows get different values, and then the sequence repeats.
                    const int n = VariedNormText::variety(rows);
                    row->deh = VariedNormText::number(n);
                    row->demc = VariedNormText::name(n);
                    row->dw = VariedNormText::unit(n);
                    row->tzsm = VariedNormText::note(n);
                    // n / 4 + 1 separates this note from the one above: n = 2944 leaves that one
                    // empty and gives this one, from 737, the fifth terrain with 1.17.
                    row->bz = VariedNormText::note(n / 4 + 1);
                    // The remainder is taken before the product, so n = 2944 gives 20 + 244 * 0.37
                    // = 110.28.
                    row->rg = 20 + n % 300 * 0.37;
                    row->cl = n % 53 * 1.25;
                    row->jx = n % 17 * 3.5;
                    row->zhgr = 0.1 + n % 40 * 0.05;
                }
                for (int k = 0; k < size.linesPerRow; ++k) {
                    auto line = std::make_unique<rcj>();
                    line->id = k + 1;
                    // Adding rows shifts the list by one from row to row, so neighbouring norm
                    // rows start with different lines; the unit below must use the same index.
                    line->str1 = VariedNormText::lineName(k + rows);
                    line->str2 = VariedNormText::lineUnit(k + rows);
                    line->num1 = 0.05 + (rows + k) % 97 * 0.013;
                    line->num2 = 1 + (rows * 3 + k) % 211 * 0.5;
                    // The kind goes by the place in the row: of six lines, the first two get 0,
                    // the next three 1 and the sixth 2.
                    line->int1 = k < 2 ? 0 : k < 5 ? 1 : 2;  // labour, material, machine
                    row->Arcj.add(std::move(line));
                }
                holder.Ade.add(std::move(row));
            }
            auto fee = std::make_unique<qf>();
            fee->xh = "1";
            fee->qfmc = "直接费";
            fee->gs = "AZF";
            fee->je = 5000 + item;
            unit->Aqf.add(std::move(fee));
            // Adding the sub-item comes after its rows are in, since sub gives up its object here.
            // A plain budget has none yet and makes an empty one for even items.
            if (sub) unit->Axm.Add(std::move(sub));
            else if (item % 2 == 0) unit->Axm.Add(std::make_unique<xm>(doc.m_nNextXmId++, "子项"));
            project->Axm.Add(std::move(unit));
        }
        // Can only be set once the loop has named all unit projects. A varied budget of no rows
        // gets an empty formula here.
        if (size.variedText) project->gs = total;
        doc.ZXMArray.add(std::move(project));
    }

    for (int s = 0; s < 2; ++s) {
        auto schedule = std::make_unique<qfb>(doc.m_nNextQfbId++, numbered("送电线路取费", s));
        for (int f = 0; f < 10; ++f) {
            auto fee = std::make_unique<qf>();
            fee->xh = formatInt(f + 1);
            fee->qfmc = numbered("措施费", f);
            fee->gs = "RG*0.1";
            fee->azfl = 3.5;
            fee->bm = numbered("F", f);
            schedule->Aqf.add(std::move(fee));
        }
        doc.m_aQfb.add(std::move(schedule));
    }

    for (int t = 0; t < 2; ++t) {
        auto table = std::make_unique<Zcb>();
        table->id = doc.m_nNextZcbId++;
        table->mc = numbered("基础材料表", t);
        table->lx = 2;
        for (int c = 0; c < 3; ++c) {
            auto column = std::make_unique<Dj>();
            column->mc = numbered("ZM", c);
            column->dw = "基";
            column->js = 4 + c;
            // One quantity for each of the 20 materials added to this table below; the two counts
            // belong together.
            column->djsl.assign(20, 1.25f);
            table->Adj.add(std::move(column));
        }
        for (int r = 0; r < 20; ++r) {
            auto material = std::make_unique<Zc>();
            material->id = r + 1;
            material->mc = numbered("钢筋 Φ", 10 + r);
            material->dw = "t";
            material->sl = 2.5 * r;
            table->Azc.add(std::move(material));
        }
        doc.m_aZcb.add(std::move(table));
    }

    for (int r = 0; r < 10; ++r) {
        auto material = std::make_unique<Zc>();
        material->id = r + 1;
        material->mc = numbered("塔材 ", r);
        doc.m_gtList.Agtzc.add(std::move(material));
    }
    for (int r = 0; r < 5; ++r) {
        auto material = std::make_unique<Zc>();
        material->mc = numbered("基础材料 ", r);
        doc.m_gtList.Ajczc.add(std::move(material));
    }
    for (int g = 0; g < 2; ++g) {
        auto guy = std::make_unique<GtLx>();
        guy->mc = numbered("GJ-", 50 + g);
        doc.m_gtList.Alx.add(std::move(guy));
    }
    // The lengths assigned to each tower follow the lists filled above: 10 quantities for the 10
    // tower materials, 5 for the 5 foundation materials, and two guy entries for the two guy
    // types.
    for (int t = 0; t < size.towers; ++t) {
        auto tower = std::make_unique<Gt>();
        tower->id = doc.m_nNextGtId++;
        tower->mc = numbered("ZM1-", t);
        tower->gh = numbered("N", t);
        tower->js = 1 + t % 5;
        for (int f = 0; f < 3; ++f) {
            auto foundation = std::make_unique<GtJc>();
            foundation->id = f + 1;
            foundation->jcmc = numbered("台阶式基础", f);
            foundation->jkdc = 2.4;
            foundation->hntfl = 3.75;
            tower->Ajc.add(std::move(foundation));
        }
        for (int g = 0; g < 2; ++g) tower->Alx.add(std::make_unique<GtLx>());
        tower->Agtsl.assign(10, 0.5f);
        tower->Ajcsl.assign(5, 0.25f);
        doc.m_gtList.Agt.add(std::move(tower));
    }

    for (int r = 0; r < 5; ++r) {
        auto material = std::make_unique<Zc>();
        material->mc = numbered("金具材料 ", r);
        doc.m_jjList.Ajjzc.add(std::move(material));
    }
    for (int j = 0; j < 10; ++j) {
        auto fitting = std::make_unique<Jj>();
        fitting->id = j + 1;
        fitting->jjth = numbered("XGU-", j);
        fitting->sl = 12;
        // Five quantities, one for each fitting material added above.
        fitting->Azcsl.assign(5, 2.0);
        doc.m_jjList.Ajj.add(std::move(fitting));
    }

    for (int r = 0; r < 20; ++r) {
        auto earth = std::make_unique<Tsf>();
        // Uses the same names as the towers: with the default ten towers, the first ten of these
        // 20 rows match one and the rest do not.
        earth->mc = numbered("ZM1-", r);
        earth->gs = "l*w*h";
        earth->c = 3;
        doc.m_aTsf.add(std::move(earth));
    }
    for (int r = 0; r < 5; ++r) {
        auto transport = std::make_unique<Ysl>();
        transport->id = 510 + 10 * r;
        transport->zclb = numbered("运输类别", r);
        doc.m_aYsl.add(std::move(transport));
    }
    const char* terrain[] = {"平地", "丘陵", "山地", "高山", "泥沼"};
    // The bound must not pass the five names of the array above.
    for (int r = 0; r < 5; ++r) {
        auto row = std::make_unique<Dxxs>();
        row->id = r + 1;
        row->xh = formatInt(r + 1);
        row->mc = terrain[r];
        row->qlbl = 20;
        doc.m_aDxxs.add(std::move(row));
    }

    for (int r = 0; r < 3; ++r) {
        auto report = std::make_unique<PrintList>();
        report->bbxh = r + 1;
        report->bbmc = numbered("总概算表", r);
        report->mbwb = "<report template text>";
        report->Aid = {1, 2, 3};
        doc.m_aReports.add(std::move(report));
    }
    auto job = std::make_unique<PrintList>();
    job->bbmc = "打印任务";
    doc.m_aPrintJobs.add(std::move(job));

    // The grid sets already exist in the document, so they are filled in place by reference and
    // not added.
    for (int g = 0; g < CVordDoc::kGridCount; ++g) {
        GridSet& grid = doc.m_gridSets[g];
        grid.id = 1;
        // Section names count from 1 while the array counts from 0. The name must be set before
        // Load is called, because the text passed there ends with it.
        grid.mc = CVordDoc::GridSectionName(g + 1);
        grid.Load(1, "65,26,18,0,1,1,1,0,0,0,255,255,255," + grid.mc, {"序号", "名称", "数量"},
                  {"40,2,2,1,#,textbox,1", "160,0,2,1,名称,textbox,0", "80,1,2,1,数量,textbox,0,0,0,255"});
    }
}

// The bytes of a sample budget of `size`, as a save writes them.
inline std::string sampleBudgetBytes(SampleSize size) {
    CVordDoc doc;
    fillSampleBudget(doc, size);
    return doc.StoreBytes();
}

}  // namespace lumo::testing
