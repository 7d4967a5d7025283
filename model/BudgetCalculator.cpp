/*
 * Computes a budget in tree order: the fees of the lowest items, the sums of the items above them,
 * then the projects' columns and totals, with formulas replacing the sums where there are any.
 * Finished records publish their amounts by name into one shared Expression, from which later
 * formulas read them. A formula that names something not yet computed makes its later siblings be
 * computed ahead, after a check in an index of the tree that they can supply the name. BuildIndex
 * therefore has to run before the first record is computed. Failures are gathered with the path of
 * names leading to the record.
 */
#include "model/BudgetCalculator.h"

#include <algorithm>
#include <cassert>
#include <climits>

#include "model/Amounts.h"
#include "model/Expression.h"
#include "model/FeeRecords.h"
#include "model/LineRecords.h"
#include "model/MaterialTableRecords.h"
#include "model/Numbers.h"
#include "model/ProjectInfoRecords.h"
#include "model/ProjectRecords.h"
#include "model/Text.h"

namespace lumo {

// The position in this table is the index of the values in PublishItem and PublishProject and the
// bit number in the `read` masks. A suffix added or moved here needs the same change in both value
// lists. The bit after the last suffix stands for the bare name, so the masks' 64 bits limit the
// table to 63 suffixes.
const char* const BudgetCalculator::kSuffixes[kSuffixCount] = {
    "设备费", "建筑", "安装", "其它", "电气", "线路", "调试费", "材差", "装材",
    "定额人工", "定额材料", "定额机械", "人工", "材料", "机械", "设备原价", "设备运杂费",
    "甲供", "年价差", "主设备", "其它设备", "进口设备", "新型设备",
    "主设备运杂费", "其它设备运杂费", "进口设备运杂费", "新型设备运杂费",
    "主设备费", "其它设备费", "进口设备费", "新型设备费", "综合工日", "调试工日",
};

namespace {

constexpr const char* kTooDeep = "公式之间向后引用的层次太深，未再向后计算";
constexpr const char* kUnassigned = "存在没有付值的变量";
constexpr const char* kDefinedLater = "公式引用了后面才计算的工程，本项保留汇总值";

bool fitsInt(long long value) { return value >= INT_MIN && value <= INT_MAX; }

// Adds a child's amounts into its parent, as the tree's sums are built: all or nothing, so
// a sum that would not fit leaves the parent as it was.
void addChildSums(xm& parent, const xm& child) {
    int* sums[] = {
        &parent.fy, &parent.jzl, &parent.sbl, &parent.azl, &parent.qtl, &parent.dql, &parent.xll,
        &parent.derg, &parent.decl, &parent.dejx, &parent.dxrg, &parent.dxcl, &parent.dxjx,
        &parent.qtrg, &parent.qtcl, &parent.qtjx, &parent.dqtrg, &parent.sb, &parent.sbyzf,
        &parent.zc, &parent.cc, &parent.jg, &parent.tsf, &parent.njc,
        &parent.zsb, &parent.qtsb, &parent.jksb, &parent.xxsb,
        &parent.zsbyzf, &parent.qtsbyzf, &parent.jksbyzf, &parent.xxsbyzf,
    };
    // Pairs with `sums` by position: the assertion below compares only the lengths, so two fields
    // swapped in one list would silently add one amount to another's column.
    const int amounts[] = {
        child.fy, child.jzl, child.sbl, child.azl, child.qtl, child.dql, child.xll,
        child.derg, child.decl, child.dejx, child.dxrg, child.dxcl, child.dxjx,
        child.qtrg, child.qtcl, child.qtjx, child.dqtrg, child.sb, child.sbyzf,
        child.zc, child.cc, child.jg, child.tsf, child.njc,
        child.zsb, child.qtsb, child.jksb, child.xxsb,
        child.zsbyzf, child.qtsbyzf, child.jksbyzf, child.xxsbyzf,
    };
    constexpr std::size_t n = sizeof amounts / sizeof amounts[0];
    static_assert(sizeof sums / sizeof sums[0] == n);
    int results[n];
    for (std::size_t i = 0; i < n; ++i) {
        const long long total = static_cast<long long>(*sums[i]) + amounts[i];
        if (!fitsInt(total)) {
            // The total is out of range here, so the call is made for its exception: the
            // AmountOverflow that CalcItemTree catches leaves the loop before any sum is written
            // back.
            storedAmount(total, "“" + std::string(trimSpace(parent.mc)) + "”各子项的合计");
        }
        results[i] = static_cast<int>(total);
    }
    for (std::size_t i = 0; i < n; ++i) *sums[i] = results[i];
    parent.zhgr += child.zhgr;
    parent.tsgr += child.tsgr;
}

// The names a published variable can come from, each with what it publishes under that
// name: the name itself (its total, kSuffixCount), or the item or project name in front of
// ".<suffix>" (the suffix's index).
std::vector<std::pair<std::string, int>> publishingNames(const std::string& variable) {
    // The dot test keeps a short suffix from matching inside a longer one. "A.主设备费" also ends with
    // "设备费", but the character before that is no dot, so the result is the whole name with
    // kSuffixCount and "A" with 27, the index of "主设备费". The whole name stays in the list because
    // a record may itself be called that.
    std::vector<std::pair<std::string, int>> names{{variable, BudgetCalculator::kSuffixCount}};
    for (int i = 0; i < BudgetCalculator::kSuffixCount; ++i) {
        const std::string_view s(BudgetCalculator::kSuffixes[i]);
        if (variable.size() > s.size() && variable.ends_with(s) && variable[variable.size() - s.size() - 1] == '.')
            names.emplace_back(variable.substr(0, variable.size() - s.size() - 1), i);
    }
    return names;
}

// Keeps the path of names in step with the recursion.
class PathEntry {
public:
    // The path holds views, not copies, so the record's name must stay unchanged while the entry
    // lives.
    PathEntry(std::vector<std::string_view>& path, std::string_view name) : path_(path) { path_.push_back(name); }
    ~PathEntry() { path_.pop_back(); }
    PathEntry(const PathEntry&) = delete;
    PathEntry& operator=(const PathEntry&) = delete;

private:
    std::vector<std::string_view>& path_;
};

// While a forward computation runs, the items or projects it computes stand in the path in
// place of the waiting one, their sibling.
class SiblingPath {
public:
    // With the path at "P / A" and A waiting, B is computed as "P / B" and not as "P / A / B". The
    // path must not be empty here; the destructor puts A back once the entries of its siblings are
    // gone.
    explicit SiblingPath(std::vector<std::string_view>& path) : path_(path), waiting_(path.back()) { path_.pop_back(); }
    ~SiblingPath() { path_.push_back(waiting_); }
    SiblingPath(const SiblingPath&) = delete;
    SiblingPath& operator=(const SiblingPath&) = delete;

private:
    std::vector<std::string_view>& path_;
    std::string_view waiting_;
};

// One more forward computation waiting inside the others.
class ForwardLevel {
public:
    explicit ForwardLevel(int& depth) : depth_(depth) { ++depth_; }
    ~ForwardLevel() { --depth_; }
    ForwardLevel(const ForwardLevel&) = delete;
    ForwardLevel& operator=(const ForwardLevel&) = delete;

private:
    int& depth_;
};

}  // namespace

BudgetCalculator::BudgetCalculator(const BudgetData& data)
    : data_(data), sources_(data.terrain, data.tables, data.schemes) {}

BudgetCalculator::~BudgetCalculator() = default;

// ---------------------------------------------------------------- the run

CalcFailures BudgetCalculator::CalcBudget() {
    assert(!ran_ && "one run per BudgetCalculator");
    ran_ = true;
    expr_ = std::make_unique<Expression>();
    // Needs the expression made just above, and must come before the first amount is published: it
    // finds the variables by their having no value yet, so one that already had a value would be
    // missed.
    BuildIndex();
    for (int i = 0; i < data_.projects.count(); ++i)
        if (data_.projects.at(i)) CalcProject(i, true);
    expr_.reset();
    return std::move(failures_);
}

void BudgetCalculator::CalcProject(int index, bool writeInfo) {
    zxm& project = *data_.projects.at(index);
    PathEntry entry(path_, trimSpace(project.mc));
    // A project may already have been computed ahead for an earlier one. Starting from zero again
    // keeps its items from being counted twice.
    project.ClearSums();
    // The items come before the project's own formulas, which may name them and which replace the
    // column sums made here. A column formula without a result because a name has no value falls
    // back on that sum.
    CalcZxm(project);
    if (project.bjs) {
        project.ClearSums();  // publishes zeros under its name
    } else {
        ProjectFormula(project, index, project.jzgs, project.jz, "建筑");
        ProjectFormula(project, index, project.azgs, project.az, "安装");
        ProjectFormula(project, index, project.sbgs, project.sb, "设备");
        ProjectFormula(project, index, project.qtgs, project.qt, "其它");
        if (!project.gs.empty()) {
            ProjectFormula(project, index, project.gs, project.hj, "合计");
        } else {
            // The leading 0LL makes the addition 64 bits wide, so four columns that each fit an
            // int cannot overflow before the range is tested. Columns of 100, 200, 0 and 50 give a
            // total of 350.
            const long long total = 0LL + project.jz + project.az + project.sb + project.qt;
            if (fitsInt(total)) {
                project.hj = static_cast<int>(total);
            } else {
                project.hj = 0;
                Note(CalcFailure::Kind::Project, "合计", "", AmountOverflow("合计", total).what(), calc_outcome::kZero);
            }
        }
    }
    PublishProject(project);
    // Computing a project ahead passes false and leaves this value alone. In the main run each
    // project overwrites it, so the last one's total remains.
    if (writeInfo) data_.info.hj = project.hj;
}

void BudgetCalculator::CalcZxm(zxm& project) {
    const int ownerPos = PositionOf(&project);
    ObjArray<xm>& items = project.Axm.items;
    for (int k = 0; k < items.count(); ++k) {
        xm* item = items.at(k);
        if (!item) continue;
        PathEntry entry(path_, trimSpace(item->mc));
        item->ClearSums();
        // The tree below is computed even when the item has a formula: the items in it publish
        // their names, which that formula or a later one may read.
        CalcItemTree(*item);
        if (!item->gs.empty()) {
            item->ClearSums();  // the formula alone gives the item's amount
            ItemFormula(*item, items, k, ownerPos);
        }
        // An item with bjs set is left out of the project's sums but is still published below, so
        // formulas can read its amounts.
        if (!item->bjs) {
            try {
                project.AddItemSums(*item);
            } catch (const AmountOverflow& overflow) {
                // All or nothing: none of the item's amounts went into the project.
                Note(CalcFailure::Kind::Project, "合计", "", overflow.what(), calc_outcome::kLeftOut);
            }
        }
        PublishItem(*item);
    }
}

void BudgetCalculator::CalcItemTree(xm& item) {
    ObjArray<xm>& children = item.Axm.items;
    bool hasChildren = false;
    // Empty slots do not count, so an item whose list holds nothing but empty slots is computed
    // from its own fees like one without children.
    children.forEach([&hasChildren](xm&) { hasChildren = true; });
    if (!hasChildren) {
        CalcFailures& list = FeeFailureList();
        const std::size_t before = list.size();
        item.CalcFees(sources_, list);
        // CalcFees only appends, so the entries from `before` on are this item's and get its path
        // as owner. During a forward computation they are dropped instead: the main run reaches
        // the item later and collects them then.
        if (forwardDepth_ == 0) {
            if (list.size() > before) {
                const std::string owner = printableText(Owner());
                for (std::size_t i = before; i < list.size(); ++i) list[i].owner = owner;
            }
        } else {
            list.clear();
        }
        return;
    }
    const int ownerPos = PositionOf(&item);
    for (int c = 0; c < children.count(); ++c) {
        xm* child = children.at(c);
        if (!child) continue;
        PathEntry entry(path_, trimSpace(child->mc));
        child->ClearSums();
        CalcItemTree(*child);
        if (!child->gs.empty()) {
            child->ClearSums();
            ItemFormula(*child, children, c, ownerPos);
        }
        if (!child->bjs) {
            try {
                addChildSums(item, *child);
            } catch (const AmountOverflow& overflow) {
                Note(CalcFailure::Kind::Item, "合计", "", overflow.what(), calc_outcome::kLeftOut);
            }
        }
        PublishItem(*child);
    }
}

// Expects an item just cleared, because the failure paths write no amounts and rely on the zeros.
// A formula that lacks only values is tried again through CalcItemsFrom, but just when
// CanResolveInList finds a later source for every missing name; that check spares computing
// siblings that could not help.
void BudgetCalculator::ItemFormula(xm& item, ObjArray<xm>& list, int index, int ownerPos) {
    expr_->SetExpression(item.gs);
    const double value = expr_->Evaluate();
    if (expr_->GetErrorFlag() == 0) {
        SetItemTotal(item, value);
        return;
    }
    if (expr_->GetStatus() != Expression::kUnassignedVariable) {
        // fy and the six columns stay 0, as ClearSums left them.
        Note(CalcFailure::Kind::Item, "计算公式", item.gs, expr_->GetMessage(), calc_outcome::kZero);
        return;
    }
    // Fetched before anything else is compiled: the expression is shared, and a forward
    // computation replaces the formula in it.
    const std::vector<std::string> missing = expr_->GetUnassignedVariables();
    if (!CanResolveInList(missing, list, index, ownerPos)) {
        Note(CalcFailure::Kind::Item, "计算公式", item.gs, UnassignedMessage(item.gs), calc_outcome::kZero);
        return;
    }
    if (forwardDepth_ >= kMaxForwardDepth) {
        // Noted even inside a forward computation: the items waiting on this one took its 0.
        Note(CalcFailure::Kind::Item, "计算公式", item.gs, kTooDeep, calc_outcome::kZero, true);
        return;
    }
    double resolved;
    if (CalcItemsFrom(list, index, ownerPos, resolved)) SetItemTotal(item, resolved);
    else Note(CalcFailure::Kind::Item, "计算公式", item.gs, UnassignedMessage(item.gs), calc_outcome::kZero);
}

// Handles the four column formulas and the total formula alike; `field` is the amount the formula
// replaces. An error in the formula or a result out of range sets it to 0, while a name without a
// value leaves the sum of the items in place and starts a search through the later projects.
void BudgetCalculator::ProjectFormula(zxm& project, int index, const std::string& formula, int& field,
                                      const char* label) {
    if (formula.empty()) return;  // the field keeps its summed value
    expr_->SetExpression(formula);
    const double value = expr_->Evaluate();
    if (expr_->GetErrorFlag() == 0) {
        const long long rounded = roundToInt64(value);
        if (fitsInt(rounded)) {
            field = static_cast<int>(rounded);
        } else {
            field = 0;
            Note(CalcFailure::Kind::Project, label, formula, AmountOverflow("公式的值", rounded).what(), calc_outcome::kZero);
        }
        return;
    }
    if (expr_->GetStatus() != Expression::kUnassignedVariable) {
        field = 0;
        Note(CalcFailure::Kind::Project, label, formula, expr_->GetMessage(), calc_outcome::kZero);
        return;
    }
    // The field keeps its summed value; a forward computation may give the total its value.
    const std::vector<std::string> missing = expr_->GetUnassignedVariables();
    bool resolvedThis = false;
    if (!CanResolveAfterProject(missing, index)) {
        // nothing later defines what the formula lacks
    } else if (forwardDepth_ >= kMaxForwardDepth) {
        Note(CalcFailure::Kind::Project, label, formula, kTooDeep, calc_outcome::kSumOfItems, true);
        return;
    } else {
        double total;
        // This retries the project's total formula even when a column formula is the one waiting,
        // so the result goes to hj. The column keeps its sum and is still noted, and CalcProject
        // then works out hj again from the finished columns.
        if (CalcBudgetFrom(index, total)) {
            const long long rounded = roundToInt64(total);
            if (fitsInt(rounded)) {
                project.hj = static_cast<int>(rounded);
                // Compares addresses, not amounts: true only when the caller passed hj itself,
                // which means that the formula being handled is the one just resolved.
                resolvedThis = &field == &project.hj;
            } else {
                project.hj = 0;
                Note(CalcFailure::Kind::Project, "合计", project.gs, AmountOverflow("公式的值", rounded).what(),
                     calc_outcome::kZero);
                return;
            }
        }
    }
    if (!resolvedThis) Note(CalcFailure::Kind::Project, label, formula, UnassignedMessage(formula), calc_outcome::kSumOfItems);
}

// Computes the siblings after `index` one at a time and retries the waiting formula after each,
// stopping at the first success. If item 0 needs item 2, then items 1 and 2 are computed and item
// 3 is not. Nothing is added to the parent here; its sums come from the main loop, which clears
// and computes these items again. `value` is meaningful only when true is returned.
bool BudgetCalculator::CalcItemsFrom(ObjArray<xm>& list, int index, int ownerPos, double& value) {
    ForwardLevel level(forwardDepth_);
    SiblingPath siblings(path_);
    const std::string waiting = list.at(index)->gs;
    for (int j = index + 1; j < list.count(); ++j) {
        xm* item = list.at(j);
        if (!item) continue;
        PathEntry entry(path_, trimSpace(item->mc));
        item->ClearSums();
        // A sibling with a formula is computed from that alone, without the items below it, so
        // their names are not published. Publishable applies the same rule, and the two must
        // change together.
        if (!item->gs.empty()) ItemFormula(*item, list, j, ownerPos);
        else CalcItemTree(*item);
        PublishItem(*item);
        // Compiled again on each turn, because computing the sibling may have left another formula
        // in the shared expression.
        expr_->SetExpression(waiting);
        value = expr_->Evaluate();
        if (expr_->GetErrorFlag() == 0) return true;
    }
    return false;
}

bool BudgetCalculator::CalcBudgetFrom(int index, double& value) {
    ForwardLevel level(forwardDepth_);
    SiblingPath siblings(path_);
    const std::string waiting = data_.projects.at(index)->gs;
    for (int j = index + 1; j < data_.projects.count(); ++j) {
        if (!data_.projects.at(j)) continue;
        // The whole project is computed, including what lies below items with formulas. That is
        // why CanResolveAfterProject accepts a name found anywhere in the later projects, unlike
        // the check for items.
        CalcProject(j, false);
        // Only the total formula is tried again; an empty one never succeeds.
        expr_->SetExpression(waiting);
        value = expr_->Evaluate();
        if (expr_->GetErrorFlag() == 0) return true;
    }
    return false;
}

void BudgetCalculator::SetItemTotal(xm& item, double value) {
    const long long rounded = roundToInt64(value);
    if (!fitsInt(rounded)) {
        item.fy = 0;
        Note(CalcFailure::Kind::Item, "计算公式", item.gs, AmountOverflow("公式的值", rounded).what(), calc_outcome::kZero);
        return;
    }
    const int total = static_cast<int>(rounded);
    item.fy = total;
    // The single amount also goes to the column that lb selects, so that the columns above include
    // it. For lb 2 a result of 1200 is put into fy, dql and azl, since 电气 is counted within 安装 as
    // well; any other lb than 0 to 3 sets fy alone.
    switch (item.lb) {
    case 0: item.jzl = total; break;
    case 1: item.xll = item.azl = total; break;
    case 2: item.dql = item.azl = total; break;
    case 3: item.qtl = total; break;
    default: break;
    }
}

// ---------------------------------------------------------------- publishing

void BudgetCalculator::PublishItem(const xm& item) {
    auto d = [](long long v) { return static_cast<double>(v); };
    // In the order of kSuffixes: "A.安装" has index 2 and reads azl. The combined amounts start with
    // 0LL, so that several large ints are added in 64 bits before they become a double.
    const double values[kSuffixCount] = {
        d(item.sbl), d(item.jzl), d(item.azl), d(item.qtl), d(item.dql), d(item.xll), d(item.tsf),
        d(item.cc), d(item.zc), d(item.derg), d(item.decl), d(item.dejx),
        d(0LL + item.derg + item.dqtrg + item.qtrg + item.dxrg),
        d(0LL + item.qtcl + item.dxcl + item.decl),
        d(0LL + item.dxjx + item.qtjx + item.dejx),
        d(item.sb), d(item.sbyzf), d(item.jg), d(item.njc),
        d(item.zsb), d(item.qtsb), d(item.jksb), d(item.xxsb),
        d(item.zsbyzf), d(item.qtsbyzf), d(item.jksbyzf), d(item.xxsbyzf),
        d(0LL + item.zsb + item.zsbyzf), d(0LL + item.qtsb + item.qtsbyzf),
        d(0LL + item.jksb + item.jksbyzf), d(0LL + item.xxsb + item.xxsbyzf),
        item.zhgr, item.tsgr,
    };
    Publish(trimSpace(item.mc), item.fy, values);
}

void BudgetCalculator::PublishProject(const zxm& project) {
    auto d = [](long long v) { return static_cast<double>(v); };
    const zxm& p = project;
    // The same order as in PublishItem, taken from the project's own fields. The columns may
    // already hold the results of their formulas, so other formulas read those and not the sums of
    // the items.
    const double values[kSuffixCount] = {
        d(p.sb), d(p.jz), d(p.az), d(p.qt), d(p.dq), d(p.xl), d(p.tsf),
        d(p.cc), d(p.zc), d(p.derg), d(p.decl), d(p.dejx),
        d(0LL + p.derg + p.dxrg + p.qtrg + p.dqtrg),
        d(0LL + p.decl + p.dxcl + p.qtcl),
        d(0LL + p.dejx + p.dxjx + p.qtjx),
        d(p.sbyj), d(p.sbyzf), d(p.jg), d(p.njc),
        d(p.zsb), d(p.qtsb), d(p.jksb), d(p.xxsb),
        d(p.zsbyzf), d(p.qtsbyzf), d(p.jksbyzf), d(p.xxsbyzf),
        d(0LL + p.zsb + p.zsbyzf), d(0LL + p.qtsb + p.qtsbyzf),
        d(0LL + p.jksb + p.jksbyzf), d(0LL + p.xxsb + p.xxsbyzf),
        p.zhgr, p.tsgr,
    };
    Publish(trimSpace(p.mc), p.hj, values);
}

void BudgetCalculator::Publish(std::string_view name, double total, const double (&values)[kSuffixCount]) {
    const auto found = referenced_.find(name);
    if (found == referenced_.end()) return;
    // Only the variables some formula reads take a value (most suffixes of a name are read
    // nowhere and can never change a result). Every formula of the run was compiled before
    // the first item was computed (BuildIndex), so the expression knows each of them. A
    // later item of the same name replaces these values: the variables are found by name.
    const std::uint64_t read = found->second.read;
    if (read & (std::uint64_t{1} << kSuffixCount)) expr_->SetKnownVariable(name, total);
    std::string variable(name);
    variable += '.';
    const std::size_t stem = variable.size();
    for (int i = 0; i < kSuffixCount; ++i) {
        // For a name "A" with bits 2 and kSuffixCount set, only "A" and "A.安装" are given values.
        // `stem` marks the end of "A." so that the one string is cut back and used again for each
        // suffix.
        if (!(read & (std::uint64_t{1} << i))) continue;
        variable.resize(stem);
        variable += kSuffixes[i];
        expr_->SetKnownVariable(variable, values[i]);
    }
}

// ---------------------------------------------------------------- what a forward computation can find

void BudgetCalculator::BuildIndex() {
    nodes_.clear();
    positions_.clear();
    referenced_.clear();

    // Every variable that a formula names, found the way the run compiles the formula: in the
    // run's expression, where nothing has a value yet, all its variables are unassigned. The
    // formulas stay compiled for the run.
    std::vector<const ObjArray<xm>*> lists;
    std::size_t records = 0;
    data_.projects.forEach([&](zxm& project) {
        for (const std::string* f : {&project.jzgs, &project.azgs, &project.sbgs, &project.qtgs, &project.gs})
            NoteReferences(*expr_, *f);
        lists.push_back(&project.Axm.items);
        ++records;
    });
    while (!lists.empty()) {
        const ObjArray<xm>* list = lists.back();
        lists.pop_back();
        list->forEach([&](xm& item) {
            NoteReferences(*expr_, item.gs);
            lists.push_back(&item.Axm.items);
            ++records;
        });
    }

    nodes_.reserve(records);
    positions_.reserve(records);
    data_.projects.forEach([this](zxm& project) {
        IndexTree(&project, trimSpace(project.mc), -1, !project.gs.empty(), project.Axm.items);
    });
}

void BudgetCalculator::NoteReferences(Expression& expression, const std::string& formula) {
    if (formula.empty()) return;
    expression.SetExpression(formula);
    // One variable may mark several names, since the tree alone decides which record supplies it:
    // "A.安装" sets bit kSuffixCount for a record called "A.安装" and bit 2 for one called "A".
    for (const std::string& variable : expression.GetUnassignedVariables())
        for (auto& [name, what] : publishingNames(variable)) referenced_[std::move(name)].read |= std::uint64_t{1} << what;
}

int BudgetCalculator::IndexTree(const Record* record, std::string_view name, int parent, bool hasFormula,
                                const ObjArray<xm>& children) {
    // Positions are given to a record before its children, so a record and everything below it
    // fill one unbroken range from pos to end. A project at 0 with an item at 1, whose children
    // are 2 and 3, and a second item at 4 gives the first item the end 3 and the project the end
    // 4.
    const int pos = static_cast<int>(nodes_.size());
    nodes_.push_back({parent, pos, hasFormula});
    positions_.insert(record, pos);
    // Ascending: positions are handed out in order.
    if (const auto found = referenced_.find(name); found != referenced_.end()) found->second.positions.push_back(pos);
    children.forEach([&](xm& child) { IndexTree(&child, trimSpace(child.mc), pos, !child.gs.empty(), child.Axm.items); });
    nodes_[pos].end = static_cast<int>(nodes_.size()) - 1;
    return pos;
}

int BudgetCalculator::PositionOf(const Record* record) const {
    // Only records present when BuildIndex ran have a position, so the tree must not gain or move
    // records during the run.
    const int* pos = positions_.find(record);
    assert(pos);
    return *pos;
}

// The items after `index` in the list publish their names; those without a formula also
// publish everything below them (a forward computation takes an item with a formula from
// its formula alone).
bool BudgetCalculator::CanResolveInList(const std::vector<std::string>& missing, const ObjArray<xm>& list, int index,
                                        int ownerPos) const {
    // Empty slots have no position, so both ends of the range move inward to the nearest real
    // items. If none is left after `index`, nothing can be resolved.
    int first = index + 1;
    while (first < list.count() && !list.at(first)) ++first;
    int last = list.count() - 1;
    while (last >= first && !list.at(last)) --last;
    if (first > last || missing.empty()) return false;
    const int lo = PositionOf(list.at(first));
    // The range ends with the last item's whole subtree, not at the item itself. Every missing
    // name needs a source in it, as one name without a value is enough to make the formula fail
    // again.
    const int hi = nodes_[PositionOf(list.at(last))].end;
    return std::all_of(missing.begin(), missing.end(),
                       [&](const std::string& name) { return Publishable(name, lo, hi, ownerPos); });
}

// The projects after `index` and everything in them publish their names.
bool BudgetCalculator::CanResolveAfterProject(const std::vector<std::string>& missing, int index) const {
    int first = index + 1;
    while (first < data_.projects.count() && !data_.projects.at(first)) ++first;
    if (first >= data_.projects.count() || missing.empty()) return false;
    const int lo = PositionOf(data_.projects.at(first));
    const int hi = static_cast<int>(nodes_.size()) - 1;
    return std::all_of(missing.begin(), missing.end(),
                       [&](const std::string& name) { return Publishable(name, lo, hi, -1); });
}

// Tells only that a source exists in the range, not that computing it will succeed, so callers
// still have to handle a retry that fails. The positions of a name are ascending, which the binary
// search needs.
bool BudgetCalculator::Publishable(const std::string& variable, int lo, int hi, int ownerPos) const {
    for (const auto& [name, what] : publishingNames(variable)) {
        auto found = referenced_.find(name);
        if (found == referenced_.end()) continue;
        const std::vector<int>& positions = found->second.positions;
        for (auto it = std::lower_bound(positions.begin(), positions.end(), lo); it != positions.end() && *it <= hi;
             ++it) {
            if (ownerPos < 0) return true;
            int top = *it;  // the list's item that holds this one
            while (nodes_[top].parent != ownerPos) top = nodes_[top].parent;
            if (top == *it || !nodes_[top].hasFormula) return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- failures

void BudgetCalculator::Note(CalcFailure::Kind kind, std::string field, std::string formula, std::string message,
                            const char* outcome, bool always) {
    // Messages from computing ahead are dropped because the main run comes to the same record
    // later and notes what still fails. `always` is for the depth limit, whose 0 or plain sum has
    // already gone into the results of the formulas waiting on it.
    if (forwardDepth_ > 0 && !always) return;
    noteFailure(failures_, kind, Owner(), field, formula, message, outcome);
}

std::string BudgetCalculator::Owner() const {
    std::string owner;
    for (const std::string_view name : path_) {
        if (!owner.empty()) owner += " / ";
        owner += name;
    }
    return owner;
}

std::string BudgetCalculator::UnassignedMessage(const std::string& formula) {
    // After a forward computation the formula may lack other names, fail for another
    // reason, or (a project's column formula, which a forward computation does not apply)
    // compute now: the message says which.
    expr_->SetExpression(formula);
    // Evaluated only for its state, as the value is not used. With B and C still missing the text
    // becomes "存在没有付值的变量：B、C". The shared expression holds this formula afterwards.
    expr_->Evaluate();
    if (expr_->GetErrorFlag() == 0) return kDefinedLater;
    if (expr_->GetStatus() != Expression::kUnassignedVariable) return expr_->GetMessage();
    std::string message = kUnassigned;
    const char* separator = "：";
    for (const std::string& name : expr_->GetUnassignedVariables()) {
        message += separator;
        message += name;
        separator = "、";
    }
    return message;
}

}  // namespace lumo
