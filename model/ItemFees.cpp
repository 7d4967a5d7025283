#include "model/ItemFees.h"

#include <climits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/Amounts.h"
#include "model/FeeRecords.h"
#include "model/FormulaEvaluator.h"
#include "model/LineRecords.h"
#include "model/MaterialTableRecords.h"
#include "model/NormRecords.h"
#include "model/Numbers.h"
#include "model/PointerMap.h"
#include "model/ProjectRecords.h"
#include "model/Text.h"

namespace lumo {

// ---------------------------------------------------------------- FeeSources

namespace {

// The names under which an item publishes its sums to its fee formulas.
enum SumName {
    kDERG, kDECL, kDEJX, kDEAZ, kZC, kCC, kJG, kDXRG, kDXCL, kDXJX, kDXAZ, kSBF, kSB, kSBYZF, kTSF,
    kZSB, kQTSB, kJKSB, kXXSB, kZSBYZF, kQTSBYZF, kJKSBYZF, kXXSBYZF, kZSBF, kQTSBF, kJKSBF, kXXSBF,
    kGR, kTSGR, kQTRG, kQTCL, kQTJX, kQTAZ, kDQTRG, kRG, kCL, kJX, kAZ, kAZF, kSumNameCount,
};

constexpr const char* kSumNames[kSumNameCount] = {
    "DERG", "DECL", "DEJX", "DEAZ", "ZC", "CC", "JG", "DXRG", "DXCL", "DXJX", "DXAZ", "SBF", "SB", "SBYZF", "TSF",
    "ZSB", "QTSB", "JKSB", "XXSB", "ZSBYZF", "QTSBYZF", "JKSBYZF", "XXSBYZF", "ZSBF", "QTSBF", "JKSBF", "XXSBF",
    "GR", "TSGR", "QTRG", "QTCL", "QTJX", "QTAZ", "DQTRG", "RG", "CL", "JX", "AZ", "AZF",
};

using Symbol = FormulaCache::Symbol;

// One fee of a schedule as an item with a given rate scheme evaluates it.
struct PlannedFee {
    const qf* fee;
    double rate;                       // the applied rate (percent)
    const CompiledFormula* withRate;   // "(formula)*rate", null for an empty formula
    const CompiledFormula* base;       // the formula alone, null for an empty one
    Symbol code;                       // the code, trimmed
    Symbol storedCode;                 // the code as stored
};

// Whole yuan as the amounts are kept: "%.0f", halves away from zero.
double whole(double value) { return static_cast<double>(roundToInt64(value)); }

}  // namespace

// The fee formulas of every schedule in use, compiled once per run for each of the two rate
// schemes, and the symbols of the sums' names. Every item of a budget uses one of a few
// schedules, so an item only evaluates.
class FeeSources::Shared {
public:
    Shared() {
        for (int k = 0; k < kSumNameCount; ++k) sums[k] = formulas.symbol(kSumNames[k]);
    }

    // The rate of a fee that an item applies: its installation rate under rate scheme 0,
    // else its earthwork rate (percent).
    static double appliedRate(const qf& fee, int rateScheme) { return rateScheme == 0 ? fee.azfl : fee.tsfl; }

    const std::vector<PlannedFee>& plan(const qfb& scheme, int rateScheme) {
        auto [it, added] = plans_.try_emplace({&scheme, rateScheme != 0});
        std::vector<PlannedFee>& fees = it->second;
        if (!added) return fees;
        scheme.Aqf.forEach([&](qf& fee) {
            PlannedFee p{&fee, appliedRate(fee, rateScheme), nullptr, nullptr, 0, 0};
            if (!fee.gs.empty()) {
                p.withRate = &formulas.compile("(" + fee.gs + ")*" + formatRate(p.rate * 0.01));
                p.base = &formulas.compile(fee.gs);
            }
            p.code = formulas.symbol(trimSpace(fee.bm));
            p.storedCode = formulas.symbol(fee.bm);
            fees.push_back(p);
        });
        return fees;
    }

    FormulaCache formulas;
    Symbol sums[kSumNameCount];
    // The material tables whose totals this run computed: a table's totals depend on its own
    // rows alone, so each is computed once however many items use it.
    PointerMap<char> totalledTables;
    // One item is calculated at a time: each starts from this evaluator without variables
    // and from this scratch space, which keeps its room from item to item.
    CFormulaEvaluator evaluator{formulas};
    struct Result {
        unsigned version;
        bool ok;
        double value;
    };
    std::vector<Result> results;
    std::vector<unsigned> forwardDone[2];

private:
    using Key = std::pair<const qfb*, bool>;
    struct KeyHash {
        std::size_t operator()(const Key& k) const { return std::hash<const void*>{}(k.first) * 2 + k.second; }
    };
    std::unordered_map<Key, std::vector<PlannedFee>, KeyHash> plans_;
};

FeeSources::FeeSources(const ObjArray<Dxxs>& terrain, ObjArray<Zcb>& tables, const ObjArray<qfb>& schemes)
    : terrain_(terrain), shared_(std::make_unique<Shared>()) {
    // emplace keeps the first record of an id, which is the one the lookups must find.
    tables.forEach([this](Zcb& table) { tables_.emplace(table.id, &table); });
    schemes.forEach([this](qfb& scheme) { schemes_.emplace(scheme.id, &scheme); });
}

FeeSources::~FeeSources() = default;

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
    FeeFormulas(FeeSources::Shared& shared, const std::vector<PlannedFee>& fees)
        : evaluator_(shared.evaluator), fees_(fees), results_(shared.results), forwardDone_(shared.forwardDone) {
        const std::size_t n = fees.size();
        results_.assign(n, {kNever, false, 0.0});
        for (int kind = 0; kind < 2; ++kind) forwardDone_[kind].assign(n, kNever);
    }

    // The fee's formula times its rate text; false when it cannot be computed.
    bool evaluate(std::size_t i, double& value) {
        FeeSources::Shared::Result& r = results_[i];
        if (r.version != version_) {
            evaluator_.SetFormula(*fees_[i].withRate);
            evaluator_.Evaluate();
            r = {version_, evaluator_.GetErrorFlag() == 0, evaluator_.GetResult()};
        }
        value = r.value;
        return r.ok;
    }

    // The fee code takes a value; the version moves only when that changes something.
    void define(Symbol code, double value) {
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
    void EvalFollowingFees(std::size_t failed, Symbol failedCode, bool nested) {
        struct Frame {
            std::size_t failed;
            Symbol code;
            bool nested;
            std::size_t next;
            unsigned startVersion;
        };
        std::vector<Frame> frames;
        auto start = [&](std::size_t i, Symbol code, bool isNested) {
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
            const PlannedFee& fee = fees_[j];
            if (!fee.withRate) {
                define(fee.storedCode, 0.0);
                continue;
            }
            double value;
            if (!evaluate(j, value)) {
                start(j, fee.storedCode, true);  // invalidates f; the loop takes frames.back() again
                continue;
            }
            define(fee.storedCode, whole(value));
            double resolved;
            if (evaluate(f.failed, resolved)) {
                define(f.code, whole(resolved));
                finish();
            }
        }
    }

private:
    static constexpr unsigned kNever = UINT_MAX;

    CFormulaEvaluator& evaluator_;
    const std::vector<PlannedFee>& fees_;
    std::vector<FeeSources::Shared::Result>& results_;
    // The version at which a forward evaluation for a fee last ran without changing
    // anything, for the main loop's call and for the nested ones (they define different
    // codes when the stored code has blanks around it).
    std::vector<unsigned> (&forwardDone_)[2];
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
        : item_(item), sources_(sources), shared_(sources.shared()), failures_(failures), evaluator_(shared_.evaluator) {
        evaluator_.ClearVariables();
    }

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
            set(kQTRG, qtrg);
            set(kQTCL, qtcl);
            set(kQTJX, qtjx);
            set(kQTAZ, qtaz);
            set(kDQTRG, dqtrg);
            set(kRG, rg);
            set(kCL, cl);
            set(kJX, jx);
            set(kAZ, cl + jx + rg);
            set(kAZF, azf);

            const std::vector<PlannedFee>& fees = shared_.plan(*scheme, item_.flfa);
            if (fees.empty()) fy = azf + t.tsf;
            else computeFees(fees, fy, njc);
        }
        // The computed fee rows of an earlier calculation that this one did not reuse.
        std::vector<std::unique_ptr<Record>>& rows = item_.Aqf.elements();
        while (rows.size() > rowsUsed_) rows.pop_back();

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
            if (!shared_.totalledTables.find(table)) {
                table->CalcTotals();  // a table whose totals do not fit is tried again by each item
                shared_.totalledTables.insert(table, 1);
            }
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
        set(kDERG, t.derg);
        set(kDECL, t.decl);
        set(kDEJX, t.dejx);
        set(kDEAZ, t.derg + t.decl + t.dejx);
        set(kZC, t.zc);
        set(kCC, t.cc);
        set(kJG, t.jg);
        set(kDXRG, t.dxrg);
        set(kDXCL, t.dxcl);
        set(kDXJX, t.dxjx);
        set(kDXAZ, t.dxrg + t.dxcl + t.dxjx);
        set(kSBF, t.sb + t.sbyzf);
        set(kSB, t.sb);
        set(kSBYZF, t.sbyzf);
        set(kTSF, t.tsf);
        for (int i = 0; i < 4; ++i) set(kZSB + i, t.equipment[i]);
        for (int i = 0; i < 4; ++i) set(kZSBYZF + i, t.freight[i]);
        for (int i = 0; i < 4; ++i) set(kZSBF + i, t.equipment[i] + t.freight[i]);
        evaluator_.SetVariable(t.gr, shared_.sums[kGR]);
        evaluator_.SetVariable(t.tsgr, shared_.sums[kTSGR]);
    }

    // Every fee of the schedule in order; each leaves a computed copy in the item.
    void computeFees(const std::vector<PlannedFee>& fees, long long& fy, long long& njc) {
        FeeFormulas formulas(shared_, fees);
        bool haveTotalFee = false;
        long long lastAmount = 0;
        for (std::size_t i = 0; i < fees.size(); ++i) {
            const PlannedFee& planned = fees[i];
            const qf& fee = *planned.fee;
            if (!planned.withRate) {
                formulas.define(planned.code, 0.0);
            } else {
                double value;
                if (formulas.evaluate(i, value)) formulas.define(planned.code, whole(value));
                else formulas.EvalFollowingFees(i, planned.code, false);
            }

            qf& copy = nextRow(fee);
            copy.azfl = planned.rate;
            bool ok = false;
            double base = 0.0;
            if (planned.base) {  // an empty formula counts as failed: base -1
                evaluator_.SetFormula(*planned.base);
                base = evaluator_.Evaluate();
                ok = evaluator_.GetErrorFlag() == 0;
            }
            copy.js = ok ? store(roundToInt64(base), "基数") : -1;
            double codeValue;
            const long long amount = evaluator_.GetVariable(planned.code, codeValue) ? roundToInt64(codeValue)
                                                                                      : roundToInt64(ok ? base : 0.0);
            copy.je = store(amount, "金额");
            if (planned.base && !ok) {
                // The amount is the value its code holds, found ahead or from a fee of the same
                // code, else 0.
                noteFailure(failures_, CalcFailure::Kind::Fee, trimSpace(item_.mc), feeField(fee), fee.gs,
                            kFeeFormulaFailed, "按 " + formatInt(copy.je) + " 计");
            }
            if (fee.hjx) {
                fy = copy.je;
                haveTotalFee = true;
            }
            if (fee.njcx) njc += copy.je;
            lastAmount = copy.je;
        }
        if (!haveTotalFee) fy = lastAmount;
    }

    // The next computed fee row, a copy of every field of the schedule's fee. A row that an
    // earlier calculation left in its place takes the values, so that recalculating a budget
    // does not allocate every row and every text of it again.
    qf& nextRow(const qf& fee) {
        std::vector<std::unique_ptr<Record>>& rows = item_.Aqf.elements();
        const std::size_t i = rowsUsed_++;
        qf* row = i < rows.size() ? recordCast<qf>(rows[i].get()) : nullptr;
        if (!row) {
            auto fresh = std::make_unique<qf>();
            row = fresh.get();
            if (i < rows.size()) rows[i] = std::move(fresh);
            else rows.push_back(std::move(fresh));
        }
        static_cast<FeeRowValues&>(*row) = fee;
        return *row;
    }

    static std::string feeField(const qf& fee) {
        // The fee's name with its code, "安装费 (AZF1)"; either alone when the other is empty.
        std::string field(trimSpace(fee.qfmc));
        const std::string_view code = trimSpace(fee.bm);
        if (field.empty()) field = code;
        else if (!code.empty()) field.append(" (").append(code).append(")");
        return field;
    }

    void set(int name, long long value) { evaluator_.SetVariable(static_cast<double>(value), shared_.sums[name]); }

    // The amount as the 4-byte field stores it; AmountOverflow names the item and the sum.
    int store(long long value, const char* what) const {
        if (value >= INT_MIN && value <= INT_MAX) return static_cast<int>(value);
        return overflow(value, what);
    }
    [[noreturn]] int overflow(long long value, const char* what) const {
        throw AmountOverflow("单位工程“" + std::string(trimSpace(item_.mc)) + "”的" + what, value);
    }

    xm& item_;
    const FeeSources& sources_;
    FeeSources::Shared& shared_;
    CalcFailures& failures_;
    CFormulaEvaluator& evaluator_;
    std::size_t rowsUsed_ = 0;  // computed fee rows written so far
};

}  // namespace

// ---------------------------------------------------------------- xm::CalcFees

int xm::CalcFees(const ObjArray<Dxxs>& terrain, ObjArray<Zcb>& tables, const ObjArray<qfb>& schemes,
                 CalcFailures& failures) {
    return CalcFees(FeeSources(terrain, tables, schemes), failures);
}

int xm::CalcFees(const FeeSources& sources, CalcFailures& failures) {
    ClearSums();
    try {
        return ItemFeeCalculation(*this, sources, failures).run();
    } catch (const AmountOverflow& overflow) {
        // Nothing half-computed stays behind: the item shows 0 and the list says why.
        ClearSums();
        Aqf.clear();
        noteFailure(failures, CalcFailure::Kind::Item, trimSpace(mc), "合计", "", overflow.what(), calc_outcome::kZero);
        return 0;
    }
}

}  // namespace lumo
