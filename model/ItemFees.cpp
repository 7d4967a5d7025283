#include "model/ItemFees.h"

#include <climits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/Amounts.h"
#include "model/FeeRecords.h"
#include "model/FormulaEvaluator.h"
#include "model/LineRecords.h"
#include "model/MaterialTableRecords.h"
#include "model/NormRecords.h"
#include "model/Numbers.h"
#include "model/ProjectRecords.h"
#include "model/Text.h"

namespace lumo {

// ---------------------------------------------------------------- FeeSources

FeeSources::FeeSources(const ObjArray<Dxxs>& terrain, ObjArray<Zcb>& tables, const ObjArray<qfb>& schemes)
    : terrain_(terrain) {
    // emplace keeps the first record of an id, which is the one the lookups must find.
    tables.forEach([this](Zcb& table) { tables_.emplace(table.id, &table); });
    schemes.forEach([this](qfb& scheme) { schemes_.emplace(scheme.id, &scheme); });
}

const Dxxs* FeeSources::terrainRow(int position) const {
    if (position < 1 || position > terrain_.count()) return nullptr;
    return terrain_.at(position - 1);
}

Zcb* FeeSources::table(int id) const {
    auto it = tables_.find(id);
    return it == tables_.end() ? nullptr : it->second;
}

const qfb* FeeSources::scheme(int id) const {
    auto it = schemes_.find(id);
    return it == schemes_.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------- the fee formulas

namespace {

// What the estimator reads when a fee formula cannot be computed: the fee evaluator has no
// message of its own.
constexpr const char* kFeeFormulaFailed = "公式无法计算：语法有误、数值超出范围或引用了未定义的变量";

// Whole yuan as the amounts are kept: "%.0f", halves away from zero.
double whole(double value) { return static_cast<double>(roundToInt64(value)); }

// The fee formulas of one item's schedule, evaluated in one evaluator.
//
// A fee formula that names a code not yet defined makes the following fees be evaluated
// ahead until it can be computed. Done naively that costs 2^n evaluations when n fees wait
// on a code that never appears. Every evaluation depends only on the evaluator's variables,
// so each result is kept together with a version of those variables that changes whenever
// a variable is defined or changes its value; an evaluation or a forward evaluation asked
// for again at the same version would repeat itself exactly and is skipped. The results are
// those of the naive order; the cost grows with the number of times a code changes.
class FeeFormulas {
public:
    FeeFormulas(CFormulaEvaluator& evaluator, const std::vector<const qf*>& fees, int rateScheme)
        : evaluator_(evaluator), fees_(fees) {
        const std::size_t n = fees.size();
        formulas_.resize(n);
        results_.resize(n);
        for (int kind = 0; kind < 2; ++kind) forwardDone_[kind].assign(n, kNever);
        for (std::size_t i = 0; i < n; ++i) {
            const qf& fee = *fees[i];
            if (fee.gs.empty()) continue;
            formulas_[i] = "(" + fee.gs + ")*" + formatRate(appliedRate(fee, rateScheme) * 0.01);
        }
    }

    // The rate of a fee that the item applies: its installation rate under rate scheme 0,
    // else its earthwork rate (percent).
    static double appliedRate(const qf& fee, int rateScheme) { return rateScheme == 0 ? fee.azfl : fee.tsfl; }

    // The fee's formula times its rate text; false when it cannot be computed.
    bool evaluate(std::size_t i, double& value) {
        Result& r = results_[i];
        if (r.version != version_) {
            evaluator_.SetFormula(formulas_[i]);
            evaluator_.Evaluate();
            r = {version_, evaluator_.GetErrorFlag() == 0, evaluator_.GetResult()};
        }
        value = r.value;
        return r.ok;
    }

    // The fee code takes a value; the version moves only when that changes something.
    void define(std::string_view code, double value) {
        double old;
        if (evaluator_.GetVariable(code, old) && old == value) return;
        evaluator_.SetVariable(value, code);
        ++version_;
    }

    // The forward evaluation for fee `failed`, whose formula could not be computed: each
    // following fee in order is evaluated (an empty formula sets its code to 0, a failing
    // one starts the same forward evaluation for itself), and after each that succeeds the
    // failed formula is tried again; once it succeeds, `failedCode` takes its value. The
    // main loop passes the trimmed code, the nested evaluations the code as stored.
    //
    // Iterative, so that no number of fees in a schedule can exhaust the stack.
    void EvalFollowingFees(std::size_t failed, std::string_view failedCode, bool nested) {
        struct Frame {
            std::size_t failed;
            std::string_view code;
            bool nested;
            std::size_t next;
            unsigned startVersion;
        };
        std::vector<Frame> frames;
        auto start = [&](std::size_t i, std::string_view code, bool isNested) {
            if (forwardDone_[isNested][i] == version_) return;  // would repeat itself exactly
            frames.push_back({i, code, isNested, i + 1, version_});
        };
        auto finish = [&] {
            const Frame& f = frames.back();
            if (version_ == f.startVersion) forwardDone_[f.nested][f.failed] = version_;
            frames.pop_back();
        };
        start(failed, failedCode, nested);
        while (!frames.empty()) {
            Frame& f = frames.back();
            if (f.next >= fees_.size()) {  // the following fees ran out: the code stays undefined
                finish();
                continue;
            }
            const std::size_t j = f.next++;
            const qf& fee = *fees_[j];
            if (fee.gs.empty()) {
                define(fee.bm, 0.0);
                continue;
            }
            double value;
            if (!evaluate(j, value)) {
                start(j, fee.bm, true);  // invalidates f; the loop takes frames.back() again
                continue;
            }
            define(fee.bm, whole(value));
            double resolved;
            if (evaluate(f.failed, resolved)) {
                define(f.code, whole(resolved));
                finish();
            }
        }
    }

private:
    static constexpr unsigned kNever = UINT_MAX;

    struct Result {
        unsigned version = kNever;
        bool ok = false;
        double value = 0.0;
    };

    CFormulaEvaluator& evaluator_;
    const std::vector<const qf*>& fees_;
    std::vector<std::string> formulas_;
    std::vector<Result> results_;
    // The version at which a forward evaluation for a fee last ran without changing
    // anything, for the main loop's call and for the nested ones (they define different
    // codes when the stored code has blanks around it).
    std::vector<unsigned> forwardDone_[2];
    unsigned version_ = 0;
};

// The sums of one item, added up in 64 bits and checked when they are stored.
struct ItemTotals {
    long long zc = 0, cc = 0, jg = 0;
    long long sb = 0, sbyzf = 0, tsf = 0;
    long long derg = 0, decl = 0, dejx = 0;
    long long dxrg = 0, dxcl = 0, dxjx = 0;
    long long equipment[4] = {};  // ZSB, QTSB, JKSB, XXSB
    long long freight[4] = {};    // ZSBYZF, QTSBYZF, JKSBYZF, XXSBYZF
    double gr = 0, tsgr = 0;
};

class ItemFeeCalculation {
public:
    ItemFeeCalculation(xm& item, const FeeSources& sources, CalcFailures& failures)
        : item_(item), sources_(sources), failures_(failures) {}

    int run() {
        ItemTotals t = sumRows();
        storeSums(t);
        publishSums(t);
        const long long deaz = t.derg + t.decl + t.dejx;
        const long long dxaz = t.dxrg + t.dxcl + t.dxjx;

        long long fy = 0;
        long long njc = 0;
        const qfb* scheme = sources_.scheme(item_.qffa);
        if (!scheme) {
            fy = deaz + dxaz + t.zc + t.tsf;  // AZF without schedule adjustments, plus TSF
        } else {
            item_.rgtz = scheme->rgtz;
            item_.cltz = scheme->cltz;
            item_.jxtz = scheme->jxtz;
            item_.dqrgtz = scheme->dqrgtz;
            const long long qtrg = roundToInt64(static_cast<double>(t.dxrg + t.derg) * scheme->rgtz * 0.01);
            const long long qtcl = roundToInt64(static_cast<double>(t.dxcl + t.decl) * scheme->cltz * 0.01);
            const long long qtjx = roundToInt64(static_cast<double>(t.dxjx + t.dejx) * scheme->jxtz * 0.01);
            const long long dqtrg =
                roundToInt64(static_cast<double>(qtrg + t.dxrg + t.derg) * scheme->dqrgtz * 0.01);
            item_.qtrg = store(qtrg, "QTRG");
            item_.qtcl = store(qtcl, "QTCL");
            item_.qtjx = store(qtjx, "QTJX");
            item_.dqtrg = store(dqtrg, "DQTRG");
            const long long qtaz = qtrg + qtcl + qtjx;
            const long long rg = t.derg + dqtrg + qtrg + t.dxrg;
            const long long cl = qtcl + t.dxcl + t.decl;
            const long long jx = t.dxjx + qtjx + t.dejx;
            const long long azf = deaz + dxaz + qtaz + dqtrg + t.zc;
            set("QTRG", qtrg);
            set("QTCL", qtcl);
            set("QTJX", qtjx);
            set("QTAZ", qtaz);
            set("DQTRG", dqtrg);
            set("RG", rg);
            set("CL", cl);
            set("JX", jx);
            set("AZ", cl + jx + rg);
            set("AZF", azf);

            std::vector<const qf*> fees;
            scheme->Aqf.forEach([&fees](qf& fee) { fees.push_back(&fee); });
            if (fees.empty()) fy = azf + t.tsf;
            else computeFees(fees, fy, njc);
        }

        const int total = store(fy, "合计");
        item_.fy = total;
        item_.njc = store(njc, "年价差");
        switch (item_.lb) {
        case 0: item_.jzl = total; break;
        case 1: item_.xll = item_.azl = total; break;
        case 2: item_.dql = item_.azl = total; break;
        case 3: item_.qtl = total; break;
        default: break;
        }
        item_.sbl = store(t.sb + t.sbyzf, "设备费");
        return total;
    }

private:
    ItemTotals sumRows() {
        ItemTotals t;
        if (Zcb* table = sources_.table(item_.zcb)) {
            table->CalcTotals();
            t.zc = table->zcje;
            t.cc = table->ccje;
            t.jg = table->jgje;
            t.sb = table->sbje;
            t.equipment[1] = table->sbje;  // the table's equipment counts as other equipment
        }
        item_.Ade.forEach([&](de& row) {
            if (row.bjs) return;
            t.zc += row.GetMaterialTotal();
            const int price = row.GetEquipmentPrice();
            const int freight = row.GetEquipmentFreight();
            t.sb += price;
            t.sbyzf += freight;
            if (row.sblx >= 0 && row.sblx <= 3) {
                t.equipment[row.sblx] += price;
                t.freight[row.sblx] += freight;
            }
            if (row.lb == 0) {  // commissioning
                t.tsf += row.GetInstallAmount();
                t.tsgr += row.GetWorkdays();
                return;
            }
            const int labour = row.GetLabourAmount();
            const int material = row.GetMaterialAmount();
            const int machinery = row.GetMachineryAmount();
            t.derg += labour;
            t.decl += material;
            t.dejx += machinery;
            t.gr += row.GetWorkdays();
            if (const Dxxs* terrain = sources_.terrainRow(row.dxtzlx)) {
                // Rounded per row before it is summed, as the printed rows show it.
                const double k = terrain->tzxshj;
                if (row.rgdx) t.dxrg += roundToInt64(labour * k * 0.01);
                if (row.cldx) t.dxcl += roundToInt64(material * k * 0.01);
                if (row.jxdx) t.dxjx += roundToInt64(machinery * k * 0.01);
            }
        });
        return t;
    }

    void storeSums(const ItemTotals& t) {
        item_.zc = store(t.zc, "ZC");
        item_.cc = store(t.cc, "CC");
        item_.jg = store(t.jg, "JG");
        item_.derg = store(t.derg, "DERG");
        item_.decl = store(t.decl, "DECL");
        item_.dejx = store(t.dejx, "DEJX");
        item_.dxrg = store(t.dxrg, "DXRG");
        item_.dxcl = store(t.dxcl, "DXCL");
        item_.dxjx = store(t.dxjx, "DXJX");
        item_.sb = store(t.sb, "SB");
        item_.sbyzf = store(t.sbyzf, "SBYZF");
        item_.tsf = store(t.tsf, "TSF");
        item_.zsb = store(t.equipment[0], "ZSB");
        item_.qtsb = store(t.equipment[1], "QTSB");
        item_.jksb = store(t.equipment[2], "JKSB");
        item_.xxsb = store(t.equipment[3], "XXSB");
        item_.zsbyzf = store(t.freight[0], "ZSBYZF");
        item_.qtsbyzf = store(t.freight[1], "QTSBYZF");
        item_.jksbyzf = store(t.freight[2], "JKSBYZF");
        item_.xxsbyzf = store(t.freight[3], "XXSBYZF");
        item_.zhgr = t.gr;
        item_.tsgr = t.tsgr;
    }

    void publishSums(const ItemTotals& t) {
        set("DERG", t.derg);
        set("DECL", t.decl);
        set("DEJX", t.dejx);
        set("DEAZ", t.derg + t.decl + t.dejx);
        set("ZC", t.zc);
        set("CC", t.cc);
        set("JG", t.jg);
        set("DXRG", t.dxrg);
        set("DXCL", t.dxcl);
        set("DXJX", t.dxjx);
        set("DXAZ", t.dxrg + t.dxcl + t.dxjx);
        set("SBF", t.sb + t.sbyzf);
        set("SB", t.sb);
        set("SBYZF", t.sbyzf);
        set("TSF", t.tsf);
        static const char* const kEquipment[4] = {"ZSB", "QTSB", "JKSB", "XXSB"};
        static const char* const kFreight[4] = {"ZSBYZF", "QTSBYZF", "JKSBYZF", "XXSBYZF"};
        static const char* const kEquipmentFee[4] = {"ZSBF", "QTSBF", "JKSBF", "XXSBF"};
        for (int i = 0; i < 4; ++i) set(kEquipment[i], t.equipment[i]);
        for (int i = 0; i < 4; ++i) set(kFreight[i], t.freight[i]);
        for (int i = 0; i < 4; ++i) set(kEquipmentFee[i], t.equipment[i] + t.freight[i]);
        evaluator_.SetVariable(t.gr, "GR");
        evaluator_.SetVariable(t.tsgr, "TSGR");
    }

    // Every fee of the schedule in order; each leaves a computed copy in the item.
    void computeFees(const std::vector<const qf*>& fees, long long& fy, long long& njc) {
        FeeFormulas formulas(evaluator_, fees, item_.flfa);
        bool haveTotalFee = false;
        long long lastAmount = 0;
        for (std::size_t i = 0; i < fees.size(); ++i) {
            const qf& fee = *fees[i];
            const std::string code(trimSpace(fee.bm));
            if (fee.gs.empty()) {
                formulas.define(code, 0.0);
            } else {
                double value;
                if (formulas.evaluate(i, value)) formulas.define(code, whole(value));
                else formulas.EvalFollowingFees(i, code, false);
            }

            auto copy = std::make_unique<qf>(&fee);
            copy->azfl = FeeFormulas::appliedRate(fee, item_.flfa);
            bool ok = false;
            double base = 0.0;
            if (!fee.gs.empty()) {  // an empty formula counts as failed: base -1
                evaluator_.SetFormula(fee.gs);
                base = evaluator_.Evaluate();
                ok = evaluator_.GetErrorFlag() == 0;
            }
            copy->js = ok ? store(roundToInt64(base), "基数") : -1;
            double codeValue;
            const long long amount =
                evaluator_.GetVariable(code, codeValue) ? roundToInt64(codeValue) : roundToInt64(ok ? base : 0.0);
            copy->je = store(amount, "金额");
            if (!fee.gs.empty() && !ok) {
                noteFailure(failures_, CalcFailure::Kind::Fee, trimSpace(item_.mc), feeField(fee), fee.gs,
                            kFeeFormulaFailed);
            }
            if (fee.hjx) {
                fy = copy->je;
                haveTotalFee = true;
            }
            if (fee.njcx) njc += copy->je;
            lastAmount = copy->je;
            item_.Aqf.add(std::move(copy));
        }
        if (!haveTotalFee) fy = lastAmount;
    }

    static std::string feeField(const qf& fee) {
        // The fee's name with its code, "安装费 (AZF1)"; either alone when the other is empty.
        std::string field(trimSpace(fee.qfmc));
        const std::string_view code = trimSpace(fee.bm);
        if (field.empty()) field = code;
        else if (!code.empty()) field.append(" (").append(code).append(")");
        return field;
    }

    void set(const char* name, long long value) { evaluator_.SetVariable(static_cast<double>(value), name); }

    // The amount as the 4-byte field stores it; AmountOverflow names the item and the sum.
    int store(long long value, const char* what) const {
        if (value >= INT_MIN && value <= INT_MAX) return static_cast<int>(value);
        return storedAmount(value, "单位工程“" + std::string(trimSpace(item_.mc)) + "”的" + what);
    }

    xm& item_;
    const FeeSources& sources_;
    CalcFailures& failures_;
    CFormulaEvaluator evaluator_;
};

}  // namespace

// ---------------------------------------------------------------- xm::CalcFees

int xm::CalcFees(const ObjArray<Dxxs>& terrain, ObjArray<Zcb>& tables, const ObjArray<qfb>& schemes,
                 CalcFailures& failures) {
    return CalcFees(FeeSources(terrain, tables, schemes), failures);
}

int xm::CalcFees(const FeeSources& sources, CalcFailures& failures) {
    ClearSums();
    Aqf.clear();
    try {
        return ItemFeeCalculation(*this, sources, failures).run();
    } catch (const AmountOverflow& overflow) {
        // Nothing half-computed stays behind: the item shows 0 and the list says why.
        ClearSums();
        Aqf.clear();
        noteFailure(failures, CalcFailure::Kind::Item, trimSpace(mc), "合计", "", overflow.what());
        return 0;
    }
}

}  // namespace lumo
