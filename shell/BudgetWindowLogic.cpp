#include "shell/BudgetWindowLogic.h"

#include <algorithm>
#include <string_view>

#include "model/Numbers.h"
#include "model/Text.h"
#include "model/VordDoc.h"

namespace lumo::shell {

bool hasNoSubItems(const xm& item) {
    bool none = true;
    item.Axm.items.forEach([&none](xm&) { none = false; });
    return none;
}

namespace {

bool enabledForLowerPane(const LowerPaneState& s) { return s.currentItemWithoutSubItems && s.nestedSplitter; }

}  // namespace

CommandLook sameScreenMaterialLook(const LowerPaneState& s) {
    if (!enabledForLowerPane(s)) return {};
    return {true, s.lowerShown && s.lowerIsMaterial};
}

CommandLook sameScreenFeeLook(const LowerPaneState& s) {
    if (!enabledForLowerPane(s)) return {};
    return {true, s.lowerShown && s.lowerIsFee};
}

CommandLook normEditorLook(const LowerPaneState& s) {
    if (!enabledForLowerPane(s)) return {};
    return {true, s.normEditorShown};
}

std::string failureKindText(CalcFailure::Kind kind) {
    switch (kind) {
    case CalcFailure::Kind::Project: return "工程";
    case CalcFailure::Kind::Item: return "项目";
    case CalcFailure::Kind::Fee: return "取费";
    case CalcFailure::Kind::NormRow: return "定额";
    }
    return {};
}

std::array<int, 5> failureColumnWidths(const std::array<int, 6>& wanted, int room, int narrowest) {
    enum { kKind, kPlace, kField, kFormula, kOutcome, kReason };
    std::array<int, 5> widths{};
    int left = room;
    for (int c : {kKind, kField, kOutcome}) {
        widths[c] = wanted[c];
        left -= wanted[c];
    }
    left -= std::min(wanted[kReason], room / 2);
    const int place = wanted[kPlace], formula = wanted[kFormula];
    const int share = std::max(left / 2, narrowest);
    if (place + formula <= left) {
        widths[kPlace] = place;
        widths[kFormula] = formula;
    } else if (place <= share) {
        widths[kPlace] = place;
        widths[kFormula] = std::max(left - place, narrowest);
    } else if (formula <= share) {
        widths[kFormula] = formula;
        widths[kPlace] = std::max(left - formula, narrowest);
    } else {
        widths[kPlace] = share;
        widths[kFormula] = share;
    }
    return widths;
}

std::string failureSummary(const CalcFailures& failures) {
    std::string text = "有 " + formatInt(static_cast<long long>(failures.size())) + " 处公式或合计未能计算，";
    const bool alike = std::all_of(failures.begin(), failures.end(),
                                   [&](const CalcFailure& f) { return f.outcome == failures.front().outcome; });
    if (!failures.empty() && alike && !failures.front().outcome.empty()) text += "均" + failures.front().outcome + "。";
    else text += "各处如何计入见“处理”一栏。";
    return text + "双击一行转到该项目，改正后再计算。";
}

namespace {

constexpr std::string_view kSeparator = " / ";

// The rest of `path` after `name` and the separator; false when the path does not go on
// with that name. A name may itself hold the separator, so every name is tried in full.
bool consume(std::string_view path, std::string_view name, std::string_view* rest, bool* complete) {
    if (path.substr(0, name.size()) != name) return false;
    path.remove_prefix(name.size());
    if (path.empty()) {
        *complete = true;
        return true;
    }
    if (path.substr(0, kSeparator.size()) != kSeparator) return false;
    *complete = false;
    *rest = path.substr(kSeparator.size());
    return true;
}

// The owner path names items by their trimmed names as messages show them.
std::string pathName(const std::string& name) { return printableText(trimSpace(name)); }

Record* findInItems(const ObjArray<xm>& items, std::string_view path) {
    // Depth first over the items that the path can still name; items nest to any depth, so
    // the walk keeps its own stack.
    std::vector<std::pair<const ObjArray<xm>*, std::string_view>> pending{{&items, path}};
    while (!pending.empty()) {
        auto [list, rest] = pending.back();
        pending.pop_back();
        std::vector<std::pair<const ObjArray<xm>*, std::string_view>> deeper;
        for (int i = 0; i < list->count(); ++i) {
            xm* item = list->at(i);
            if (!item) continue;
            std::string_view after;
            bool complete = false;
            if (!consume(rest, pathName(item->mc), &after, &complete)) continue;
            if (complete) return item;
            deeper.emplace_back(&item->Axm.items, after);
        }
        // Keep document order: the first candidate is tried first.
        for (auto it = deeper.rbegin(); it != deeper.rend(); ++it) pending.push_back(*it);
    }
    return nullptr;
}

}  // namespace

Record* findFailureOwner(const CVordDoc& doc, const CalcFailure& failure) {
    if (failure.kind == CalcFailure::Kind::NormRow) return nullptr;
    const std::string_view path = failure.owner;
    for (int i = 0; i < doc.ZXMArray.count(); ++i) {
        zxm* project = doc.ZXMArray.at(i);
        if (!project) continue;
        std::string_view rest;
        bool complete = false;
        if (!consume(path, pathName(project->mc), &rest, &complete)) continue;
        if (complete) {
            if (failure.kind == CalcFailure::Kind::Project) return project;
            continue;
        }
        // A project's total can fail while one of its items is added in: the path then goes
        // on to that item, and the failure still belongs to the project.
        if (Record* item = findInItems(project->Axm.items, rest))
            return failure.kind == CalcFailure::Kind::Project ? static_cast<Record*>(project) : item;
    }
    return nullptr;
}

}  // namespace lumo::shell
