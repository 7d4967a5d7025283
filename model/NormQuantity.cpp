/*
 * Turns line data into the quantity of one norm row by feeding it to an expression evaluator as
 * named variables. The range text of the row picks one of four paths: transport rows, earthwork
 * rows, the stringing data, or the towers. Outside the stringing path, the variables of each
 * record are set first, a condition is tested against them, and records that pass are summed. The
 * sums then become variables too, and the row's formula is evaluated into `sl`. The evaluator and
 * the failure list are shared by all steps of a run, so a variable must be set before the
 * condition or formula that names it.
 */
#include "model/NormQuantity.h"

#include <string>
#include <string_view>

#include "model/Expression.h"
#include "model/LineRecords.h"
#include "model/NormRecords.h"
#include "model/Numbers.h"
#include "model/ProjectInfoRecords.h"
#include "model/Text.h"
#include "model/TowerRecords.h"

namespace lumo {

namespace {

// The per-base values of one tower that the tower ranges sum.
struct PerBase {
    double guyWires = 0;      // 单基拉线根数
    double materialQty = 0;   // 单基装材数量
    double materialWt = 0;    // 单基装材重量
    double cushion = 0;       // 单基垫层体积
    double sandLoam = 0;      // 单基砂土亚粘土深
    double clay = 0;          // 单基粘土深
    double gravel = 0;        // 单基砂砾石深
    double pileConcrete = 0;  // 单基灌注桩方量
};

// The work for one row. It keeps references to the row and the line data, so both must outlive it.
class NormQuantityRun {
public:
    NormQuantityRun(de& row, const LineData& line) : row_(row), line_(line) {}

    // The common variables go in first because any condition or the formula may name them. The
    // list is moved out at the end, so an object is good for one run.
    CalcFailures run() {
        setCommon();
        const std::string& range = row_.scfw;
        // The range is compared exactly, without trimming. Any other text, an empty one included,
        // goes to the tower path, where `perBase` knows four sub-ranges and leaves its values at 0
        // for the rest.
        if (range == "运输") transport();
        else if (range == "土方") earthwork();
        else if (range == "架线") stringing();
        else towers(range);
        return std::move(failures_);
    }

private:
    // The values index both `noted_` and the field names in `note`, so all three must keep the
    // same order and size.
    enum Formula { kMain, kSub, kQuantity };

    // A value set here stays in force for later expressions until the same name is set again; the
    // loops below rely on that.
    void set(const char* name, double value) { expr_.SetVariable(name, value); }

    // A condition holds when it is empty or computes to exactly 1.
    bool holds(const std::string& condition, Formula which) {
        if (condition.empty()) return true;
        expr_.SetExpression(condition);
        double value = expr_.Evaluate();
        // The flag is tested before the value, because a failed evaluation still returns a number.
        if (expr_.GetErrorFlag() != 0) {
            note(which, condition);
            return false;
        }
        // Exact comparison: a condition that computes to 2 or 0.5 does not hold.
        return value == 1.0;
    }
    bool mainHolds() { return holds(row_.ztj, kMain); }
    bool subHolds() { return holds(row_.zitj, kSub); }

    // The quantity, "%.3f" read back. A formula that cannot be computed gives 0 and is
    // noted: the failure value 9999999 must never become a quantity.
    void quantity() {
        // No formula is not a failure: the old quantity is replaced by 0 and nothing is noted.
        if (row_.scgs.empty()) {
            row_.sl = 0.0;
            return;
        }
        expr_.SetExpression(row_.scgs);
        const double value = expr_.Evaluate();
        if (expr_.GetErrorFlag() != 0) {
            row_.sl = 0.0;
            note(kQuantity, row_.scgs);
            return;
        }
        // For example, 12.34567 is stored as 12.346.
        row_.sl = roundTo(value, 3);
    }

    // Each formula is noted once per refresh, however many rows it failed for.
    void note(Formula which, const std::string& formula) {
        // The message kept is that of the first failure; a later record may have failed for
        // another reason.
        if (noted_[which]) return;
        noted_[which] = true;
        static const char* const kFields[] = {"主条件", "子条件", "生成公式"};
        std::string owner(trimSpace(row_.deh));
        const std::string_view name = trimSpace(row_.demc);
        // The space is added only between two non-empty parts, so a row with just a number or just
        // a name gets no stray blank.
        if (!owner.empty() && !name.empty()) owner += ' ';
        owner += name;
        // The outcome tells the reader what the failure led to: a quantity of 0, or a condition
        // taken as false.
        noteFailure(failures_, CalcFailure::Kind::NormRow, owner, kFields[which], formula, expr_.GetMessage(),
                    which == kQuantity ? calc_outcome::kZero : calc_outcome::kConditionFalse);
    }

    // Set once per run. None of the range methods reuses these names, so the values hold through
    // their loops.
    void setCommon() {
        const GcInfo& g = line_.info;
        set("塔材代用", g.tcdy);
        set("代用计入铁塔重量", g.dyjrtz);
        set("灌注桩超灌量", g.gzzcgl);
        set("陶挖超灌量", g.twcgl);
        set("钻孔爆破超灌量", g.zkbpcgl);
        set("岩石灌浆超灌量", g.ysgjcgl);
        set("降阻剂槽宽", g.jzjck);
    }

    // Only the main condition selects rows here; the sub-condition is not consulted. With weights
    // 10 and 5 and a condition that holds for the first row only, ∑重量 is 10.
    void transport() {
        double weight = 0, manual = 0, truck = 0, tractor = 0, ship = 0;
        line_.transport.forEach([&](const Ysl& r) {
            set("运输类型", r.id);
            set("人力运距", r.rlyj);
            set("汽车运距", r.qcyj);
            set("拖位机运距", r.tljyj);
            set("船舶运距", r.cbyj);
            // The row's variables are set before this test, also for a row that is left out. After
            // the loop they still hold the last row's values, so only the ∑ variables describe the
            // selection.
            if (!mainHolds()) return;
            weight += r.yszl;
            manual += r.rlyl;
            truck += r.qcyl;
            tractor += r.tljyl;
            ship += r.cbyl;
        });
        set("∑重量", weight);
        set("∑人力运量", manual);
        set("∑汽车运量", truck);
        set("∑拖拉机运量", tractor);
        set("∑船舶运量", ship);
        // The formula is evaluated even when no row passed; the sums are then 0, but a constant in
        // the formula still counts.
        quantity();
    }

    // The two conditions work independently: the main one picks rows for the volume, the
    // sub-condition rows for the frozen volume. A row may count in both, in one or in neither.
    void earthwork() {
        double volume = 0, frozen = 0;
        line_.earthwork.forEach([&](const Tsf& r) {
            set("土质", r.tz);
            set("方量类型", r.fllx);
            set("坑深", r.s);
            set("坑径", r.c);
            set("冻土层", r.dth);
            if (mainHolds()) volume += r.zfl;
            if (subHolds()) frozen += r.zdtl;
        });
        set("∑方量", volume);
        set("∑冻土方量", frozen);
        quantity();
    }

    // There is one information record and so no loop or sum: the main condition is tested once and
    // decides about the whole quantity.
    void stringing() {
        const GcInfo& g = line_.info;
        set("放线方式", g.fxfs);
        set("电压等级", g.dy);
        set("导线截面", g.dxjm);
        set("分裂数", g.fls);
        set("地线截面", g.dixjm);
        set("地线类型", g.dixlx);
        set("地线根数", g.dixgs);
        set("屏蔽线根数", g.pbxgs);
        set("屏蔽线截面", g.pbxjm);
        set("屏蔽线类型", g.pbxlx);
        set("直流", g.zl);
        set("回路数", g.hls);
        set("同塔架设", g.ttjs);
        set("同时架设", g.tsjs);
        set("连接方式", g.ljfs);
        set("重锤每相重量", g.zhcmxzl);
        set("线路长度", g.xlcd);
        set("感应线路长度", g.gydycd);
        set("地线长度", g.dixcd);
        set("跨越铁路", g.kytl);
        set("跨越公路", g.kygl);
        set("跨越高速", g.kygs);
        set("跨越高压", g.kygy);
        set("跨越低压", g.kydy);
        set("跨越弱电", g.kyrd);
        set("跨越房屋", g.kyfw);
        set("跨越果园", g.kygyu);
        set("跨越经济作物", g.kyjjzw);
        set("跨越河流50米以内", g.kyhl50);
        set("跨越河流150米以内", g.kyhl150);
        set("跨越河流300米以内", g.kyhl300);
        set("场地平整", g.qzcd);
        set("钢板铺设", g.gbfs);
        set("屏蔽线长度", g.pbxcd);
        set("拦河线安装河宽150以内", g.lhx150);
        set("拦河线安装河宽300以内", g.lhx300);
        set("拦河线安装河宽300以上", g.lhx300w);
        set("悬垂单串", g.czdc);
        set("悬垂双串", g.czsc);
        set("悬垂线夹", g.czxj);
        set("预绞丝", g.yjs);
        set("护线条", g.hxt);
        set("招弧环", g.zhh);
        set("均压环直线", g.jyhzx);
        set("均压环耐张", g.jyhnz);
        set("屏蔽环直线", g.pbhzx);
        set("屏蔽环耐张", g.pbhnz);
        set("重锤", g.zhc);
        set("阻尼线", g.znx);
        set("超长阻尼线", g.cczzx);
        set("防震锤", g.fzc);
        set("间隔棒", g.jgb);
        set("阻冰环", g.zbh);
        // Without a formula the condition is not evaluated, so a faulty condition is not reported
        // for such a row; `quantity` then gives 0.
        if (!row_.scgs.empty() && !mainHolds()) row_.sl = 0.0;
        else quantity();
    }

    // The per-base values of a tower for the sub-range the range names; 0 for the others.
    PerBase perBase(const Gt& tower, const std::string& range) {
        PerBase b;
        GtList& list = line_.towers;
        if (range == "拉线") {
            // Index k means the same guy-wire type in the list and in the tower, so empty slots
            // are skipped but still counted.
            for (int k = 0; k < list.Alx.count(); ++k) {
                const GtLx* type = list.Alx.at(k);
                if (!type) continue;
                set("拉线类型", type->lx);
                set("拉线截面", type->jm);
                // The tower's use of guy-wire type k; a tower without that entry has none.
                const GtLx* use = tower.Alx.at(k);
                // The condition comes first, so it is evaluated, and a failure noted, even for a
                // type this tower does not use.
                if (subHolds() && use) b.guyWires += use->gs;
            }
        } else if (range == "基础装材") {
            // The material rows of the tower list with the tower's quantities per row.
            for (int k = 0; k < list.Agtzc.count(); ++k) {
                const Zc* material = list.Agtzc.at(k);
                if (!material) continue;
                const double qty = tower.towerMaterialQuantity(k);
                set("装材类别", material->zclb);
                set("装材单重", material->dz);
                set("装材数量", qty);
                if (subHolds()) {
                    b.materialQty += qty;
                    // Weight is quantity times unit weight: 3 pieces of 2.5 add 7.5.
                    b.materialWt += qty * material->dz;
                }
            }
        } else if (range == "垫层") {
            tower.Ajc.forEach([&](const GtJc& f) {
                set("垫层类型", f.dclx);
                set("坑底面积", f.jkdk * f.jkdc);
                // Count times thickness times the two sides of the pit bottom: 4 x 0.1 x 2 x 3
                // adds 2.4.
                if (subHolds()) b.cushion += f.dcxs * f.dch * f.jkdk * f.jkdc;
            });
        } else if (range == "灌注桩") {
            tower.Ajc.forEach([&](const GtJc& f) {
                set("孔径", f.spare2);  // the pile diameter
                set("孔深", f.slssd + f.ntsd + f.stytsd);
                if (!subHolds()) return;
                // Each depth is the layer's depth times the number `jksl`. With `jksl` 4 and
                // layers of 2, 3 and 1, 孔深 is 6 and the three sums grow by 8, 12 and 4. The
                // concrete is multiplied by `jcxs` instead.
                b.sandLoam += f.jksl * f.stytsd;
                b.clay += f.jksl * f.ntsd;
                b.gravel += f.jksl * f.slssd;
                b.pileConcrete += f.jcxs * f.hntfl;
            });
        }
        return b;
    }

    // Sums over the towers that meet the main condition, once weighted with `js` and, for part of
    // the values, again with `tyjs` (the names ending in T).
    void towers(const std::string& range) {
        // Integer sums stay integers (64 bits); the others are doubles.
        long long bases = 0, jumps = 0, downLeads = 0, reducer50 = 0, reducer100 = 0, rings = 0, caps = 0;
        long long rodsIn = 0, rodsOver = 0, guyWires = 0;
        long long ringsT = 0, capsT = 0, rodsInT = 0, rodsOverT = 0, guyWiresT = 0;
        double grounding = 0, antiCorrosion = 0, rebar = 0, concrete = 0;
        double materials = 0, cushion = 0, sandLoam = 0, clay = 0, gravel = 0, pileConcrete = 0;
        double rebarT = 0, concreteT = 0, materialsT = 0, cushionT = 0;
        double sandLoamT = 0, clayT = 0, gravelT = 0, pileConcreteT = 0;

        const GcInfo& g = line_.info;
        GtList& list = line_.towers;
        for (int t = 0; t < list.Agt.count(); ++t) {
            Gt* tower = list.Agt.at(t);
            if (!tower) continue;
            // Widened before multiplying, so that products with integer fields are formed in 64
            // bits: 100000 x 30000 would not fit a 32-bit int.
            const long long js = tower->js;
            const long long T = tower->tyjs;
            const double weight = list.CalcTowerWeight(t);
            set("组立方式", tower->zlxs);
            set("杆型", tower->gx);
            set("呼称高", tower->hcg);
            set("全高", tower->qg);
            set("杆塔重", weight);
            set("基础类型", tower->jclx);
            set("岩石孔径", tower->ysjckj);
            set("岩石孔深", tower->ysjcks);
            set("接地方式", tower->jdfs);
            set("接地土质", tower->jdtz);
            set("接地长", tower->jdc);
            set("接地圆钢", tower->jdygkg);
            set("高空引下线", tower->gkyxx);
            set("降阻剂50M以内", tower->jzj50);
            set("降阻剂100M以内", tower->jzj100);
            set("钢环焊接", tower->ghhj);
            set("钢环数量", tower->ghsl);
            set("钢环直径", tower->ghzj);
            set("封头数量", tower->ftsl);
            set("封头尺寸", tower->ftcc);
            set("拉线棒防腐", tower->lxbff);
            set("拉线棒4M以内", tower->lxb30n);
            set("拉线棒4M以上", tower->lxb30w);
            // Must run before the foundation fields are read, both for the variables below and for
            // the sums further down; otherwise they would carry totals from an earlier
            // computation.
            tower->CalcFoundationTotals(g.gzzcgl, g.twcgl, g.zkbpcgl, g.ysgjcgl);
            set("基础方量", tower->hntzl);
            set("保护帽方量", tower->bhmzl);
            set("基础钢筋", tower->jcgjzl);
            set("地脚螺栓", tower->djlszl);
            set("防腐面积", tower->ffmjzl);
            set("高低腿基础", tower->gdtjc);
            set("锥形基础", tower->zxjc);
            set("搭设浇注平台", tower->dsjzpt);

            // Called between the tower's variables and the main condition: the sub-conditions can
            // name the former, and the main condition can name the per-base results.
            const PerBase b = perBase(*tower, range);
            set("单基拉线根数", b.guyWires);
            set("单基装材数量", b.materialQty);
            set("单基装材重量", b.materialWt);
            set("单基垫层体积", b.cushion);
            set("单基砂土亚粘土深", b.sandLoam);
            set("单基粘土深", b.clay);
            set("单基砂砾石深", b.gravel);
            set("单基灌注桩方量", b.pileConcrete);
            // Tested last, so a tower that is left out has had its weight and totals recomputed
            // all the same.
            if (!mainHolds()) continue;

            // The guy-wire count per base is a sum of whole counts.
            const long long perBaseGuyWires = static_cast<long long>(b.guyWires);
            // A tower with `js` 10, `tyjs` 2 and `ghsl` 3 adds 30 to `rings` and 6 to `ringsT`.
            bases += js;
            jumps += T;
            grounding += js * tower->jdygkg;
            downLeads += js * tower->gkyxx;
            reducer50 += js * tower->jzj50;
            reducer100 += js * tower->jzj100;
            antiCorrosion += js * tower->ffmjzl;
            rebar += js * tower->jcgjzl;
            concrete += js * tower->hntzl;
            rings += js * tower->ghsl;
            caps += js * tower->ftsl;
            rodsIn += js * tower->lxb30n;
            rodsOver += js * tower->lxb30w;
            guyWires += js * perBaseGuyWires;
            materials += js * b.materialQty;
            cushion += js * b.cushion;
            sandLoam += js * b.sandLoam;
            clay += js * b.clay;
            gravel += js * b.gravel;
            pileConcrete += js * b.pileConcrete;
            // The grounding, down-lead, reducer and anti-corrosion sums have no counterpart
            // weighted with T.
            rebarT += T * tower->jcgjzl;
            concreteT += T * tower->hntzl;
            ringsT += T * tower->ghsl;
            capsT += T * tower->ftsl;
            rodsInT += T * tower->lxb30n;
            rodsOverT += T * tower->lxb30w;
            guyWiresT += T * perBaseGuyWires;
            materialsT += T * b.materialQty;
            cushionT += T * b.cushion;
            sandLoamT += T * b.sandLoam;
            clayT += T * b.clay;
            gravelT += T * b.gravel;
            pileConcreteT += T * b.pileConcrete;
        }

        // The evaluator takes doubles; whole numbers up to 2^53 convert exactly.
        auto d = [](long long v) { return static_cast<double>(v); };
        set("∑基数", d(bases));
        set("∑跳跃基数", d(jumps));
        set("∑接地体", grounding);
        set("∑高空引下线", d(downLeads));
        set("∑降阻剂50M", d(reducer50));
        set("∑降阻剂100M", d(reducer100));
        set("∑防腐面积", antiCorrosion);
        set("∑基础钢筋", rebar);
        set("∑基础方量", concrete);
        set("∑钢环数量", d(rings));
        set("∑封头数量", d(caps));
        set("∑拉线棒4M以内", d(rodsIn));
        set("∑拉线棒4M以上", d(rodsOver));
        set("∑拉线数量", d(guyWires));
        set("∑装材数量", materials);
        set("∑垫层体积", cushion);
        set("∑砂土亚粘土深", sandLoam);
        set("∑粘土深", clay);
        set("∑砂砾石深", gravel);
        set("∑灌注桩方量", pileConcrete);
        set("∑基础钢筋T", rebarT);
        set("∑基础方量T", concreteT);
        set("∑钢环数量T", d(ringsT));
        set("∑封头数量T", d(capsT));
        set("∑拉线棒4M以内T", d(rodsInT));
        set("∑拉线棒4M以上T", d(rodsOverT));
        set("∑拉线数量T", d(guyWiresT));
        set("∑装材数量T", materialsT);
        set("∑垫层体积T", cushionT);
        set("∑砂土亚粘土深T", sandLoamT);
        set("∑粘土深T", clayT);
        set("∑砂砾石深T", gravelT);
        set("∑灌注桩方量T", pileConcreteT);
        quantity();
    }

    de& row_;
    const LineData& line_;
    // Shared by the conditions and the formula, which is how the formula sees the variables set in
    // the loops.
    Expression expr_;
    CalcFailures failures_;
    // One flag for each `Formula` value, all false at the start of a run.
    bool noted_[3] = {};
};

}  // namespace

// A new run object for each call, so no variable or noted flag carries over from one row to the
// next.
CalcFailures CalcNormQuantity(de& row, const LineData& line) { return NormQuantityRun(row, line).run(); }

}  // namespace lumo
