// The calculation of a whole budget (command 计算): every extended unit project in
// document order, in each its unit projects and sub-items depth first, children before
// their parent; items without sub-items through their fee calculation (`xm::CalcFees`),
// items and projects with a formula from it. Every item and project publishes its results
// into one `Expression` under its name and under its name, a point and one of 33 suffixes
// ("甲.安装"), so the formulas of later items and projects can use them.
//
// A formula that names a variable not defined yet makes the following items (or projects)
// be computed ahead until it can be found ("forward computation"). The items and projects
// after the waiting one are computed again when the loop reaches them.
//
// The document's calculation (CVordDoc::CalcBudget) is this class over the document's
// arrays; it is plain C++ so a budget can be calculated without a window.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/CalcFailure.h"
#include "model/ItemFees.h"
#include "model/PointerMap.h"
#include "model/Record.h"

namespace lumo {

class Expression;
class docinfo;
class qfb;
class xm;
class zxm;
class Zcb;
class Dxxs;

// What a calculation reads and writes of a document.
struct BudgetData {
    ObjArray<zxm>& projects;        // the extended unit projects, in document order
    const ObjArray<qfb>& schemes;   // the fee schedules
    ObjArray<Zcb>& tables;          // the installed-material tables (their sums are recomputed)
    const ObjArray<Dxxs>& terrain;  // the terrain coefficient rows
    docinfo& info;                  // receives each project's total in turn (docinfo::hj)
};

class BudgetCalculator {
public:
    // The names published for an item or project besides its bare name, in publishing
    // order: "%s.设备费" ... "%s.调试工日".
    static constexpr int kSuffixCount = 33;
    static const char* const kSuffixes[kSuffixCount];

    // How many forward computations may wait inside each other. Chains of formulas that
    // each name a later item are a few long in real budgets; the bound keeps a file whose
    // every item names the next from exhausting the stack.
    static constexpr int kMaxForwardDepth = 256;

    explicit BudgetCalculator(const BudgetData& data);
    ~BudgetCalculator();
    BudgetCalculator(const BudgetCalculator&) = delete;
    BudgetCalculator& operator=(const BudgetCalculator&) = delete;

    // Recalculates the budget and returns every formula that failed and every total that
    // does not fit its stored field. One run per object: each run starts without variables.
    CalcFailures CalcBudget();

private:
    struct Node {
        int parent;       // position of the owning item or project; -1 for a project
        int end;          // last position of the subtree
        bool hasFormula;  // an item whose own formula gives its total
    };

    // The steps of the run.
    void CalcProject(int index, bool writeInfo);
    void CalcZxm(zxm& project);
    void CalcItemTree(xm& item);
    void CalcChild(xm& child, ObjArray<xm>& list, int index, int ownerPos);
    void ItemFormula(xm& item, ObjArray<xm>& list, int index, int ownerPos);
    void ProjectFormula(zxm& project, int index, const std::string& formula, int& field, const char* label);
    // The forward computations; true, with the waiting formula's value, once it resolves.
    bool CalcItemsFrom(ObjArray<xm>& list, int index, int ownerPos, double& value);
    bool CalcBudgetFrom(int index, double& value);

    void SetItemTotal(xm& item, double value);
    void PublishItem(const xm& item);
    void PublishProject(const zxm& project);
    void Publish(std::string_view name, double total, const double (&values)[kSuffixCount]);

    // Which later items or projects can publish the names a waiting formula lacks.
    void BuildIndex();
    void NoteReferences(Expression& expression, const std::string& formula);
    int IndexTree(const Record* record, std::string_view name, int parent, bool hasFormula, const ObjArray<xm>& children);
    bool CanResolveInList(const std::vector<std::string>& missing, const ObjArray<xm>& list, int index, int ownerPos) const;
    bool CanResolveAfterProject(const std::vector<std::string>& missing, int index) const;
    bool Publishable(const std::string& name, int lo, int hi, int ownerPos) const;
    int PositionOf(const Record* record) const;

    // Failures are noted only outside forward computations: what a forward computation
    // meets is computed again, and noted then, when the loop reaches it. A forward
    // computation cut short by the depth bound is noted wherever it happens.
    void Note(CalcFailure::Kind kind, std::string field, std::string formula, std::string message,
              const char* outcome, bool always = false);
    CalcFailures& FeeFailureList() { return forwardDepth_ == 0 ? failures_ : scratch_; }
    std::string Owner() const;
    std::string UnassignedMessage(const std::string& formula);

    BudgetData data_;
    FeeSources sources_;
    std::unique_ptr<Expression> expr_;
    CalcFailures failures_;
    CalcFailures scratch_;
    // Names from the project down to the item being computed (views of the records' names,
    // which a calculation does not change).
    std::vector<std::string_view> path_;
    int forwardDepth_ = 0;
    bool ran_ = false;

    // The item and project names that some formula of the budget names, bare or with a
    // suffix. Only these are published: a variable no formula names cannot change a result,
    // and a large budget would otherwise publish hundreds of thousands. One table serves the
    // publishing and the forward computations, so that each item's name is looked up once
    // when the tree is indexed and once when it is published.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct ReferencedName {
        // What formulas read under the name: bit i the suffix kSuffixes[i], bit kSuffixCount
        // the bare name.
        std::uint64_t read = 0;
        std::vector<int> positions;  // the items and projects of this trimmed name, ascending
    };
    std::unordered_map<std::string, ReferencedName, NameHash, std::equal_to<>> referenced_;
    static_assert(kSuffixCount < 64);

    std::vector<Node> nodes_;  // projects and items in document order (parents first)
    PointerMap<int> positions_;
};

}  // namespace lumo
