#include "report/Report.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <limits>
#include <optional>
#include <unordered_map>

#include "model/Numbers.h"

namespace report {

namespace {

class SystemClock : public Clock {
public:
    std::tm now() const override {
        std::time_t t = std::time(nullptr);
        std::tm local{};
        localtime_r(&t, &local);
        return local;
    }
};

// The page macros in the order they are replaced.
constexpr std::string_view kMacros[] = {
    "&[设页码]", "&[设总页数]", "&[页码]", "&[总页数]", "&[年]", "&[月]", "&[日]", "&[时]", "&[分]",
    "&[秒]", "&[项目名称]", "&[工程名称]", "&[编制单位]", "&[编制人]", "&[文件名]", "&[文件全名]",
    "&[线路全长]", "&[预]",
};
enum Macro {
    kSetPage, kSetPages, kPage, kPages, kYear, kMonth, kDay, kHour, kMinute, kSecond, kItemName,
    kProjectName, kCompany, kCompiler, kFileName, kFullFileName, kLineLength, kBudgetText, kMacroCount,
};
static_assert(std::size(kMacros) == kMacroCount);

// Replaces every `macro` in `text` with `value`, left to right, going on after each value
// put in (a value is not searched again for this macro). The text is built anew in one pass:
// replacing in place would move the rest of the text at every macro, which a text made of
// macros pays for quadratically.
void replaceAll(std::string& text, std::string_view macro, const std::string& value) {
    std::size_t at = text.find(macro);
    if (at == std::string::npos) return;
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    for (; at != std::string::npos; at = text.find(macro, from)) {
        out.append(text, from, at - from);
        out += value;
        from = at + macro.size();
    }
    out.append(text, from);
    text = std::move(out);
}

}  // namespace

const Clock& systemClock() {
    static const SystemClock clock;
    return clock;
}

TableHeader::TableHeader(const TableHeader* source) : TableHeader() {
    cellStyle = source->cellStyle;
    cellStyle.text.clear();
    bodyAlignment = source->bodyAlignment;
    bodyBackground = source->bodyBackground;
    widthUnits = source->widthUnits;
    spareText = source->spareText;
}

Report::Report() : clock_(&systemClock()) {}
Report::~Report() = default;

int Report::FindColumn(int id) const {
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i]->id == id) return static_cast<int>(i);
    return -1;
}

ColumnLayout Report::LayoutColumns() const {
    ColumnLayout out;
    const std::size_t n = columns.size();
    out.parent.assign(n, -1);
    out.depth.assign(n, 1);
    out.widthUnits.assign(n, 0);
    out.leafCount.assign(n, 0);
    // The children of each column (and of the root), left to right, as linked lists.
    std::vector<int> firstChild(n, -1), lastChild(n, -1), nextSibling(n, -1);
    int rootFirst = -1, rootLast = -1;
    const auto append = [&](int& first, int& last, int at) {
        (last < 0 ? first : nextSibling[static_cast<std::size_t>(last)]) = at;
        last = at;
    };
    std::unordered_map<int, int> latest;  // id -> its last position so far
    latest.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const TableHeader& c = *columns[i];
        const int at = static_cast<int>(i);
        if (c.parentId == kRootColumnId) {
            append(rootFirst, rootLast, at);
        } else if (auto it = latest.find(c.parentId); it != latest.end()) {
            const auto p = static_cast<std::size_t>(it->second);
            out.parent[i] = it->second;
            out.depth[i] = out.depth[p] + 1;
            append(firstChild[p], lastChild[p], at);
        }
        latest[c.id] = at;
        out.levels = std::max(out.levels, out.depth[i]);
    }
    // Widths and leaves bottom-up: every child stands after its parent.
    constexpr long long kMax = std::numeric_limits<int>::max();
    for (std::size_t i = n; i-- > 0;) {
        const TableHeader& c = *columns[i];
        if (!c.hasChildren) {
            out.widthUnits[i] = LayoutWidthUnits(c);
            out.leafCount[i] = 1;
        }
        const int p = out.parent[i];
        if (p >= 0 && columns[static_cast<std::size_t>(p)]->hasChildren) {
            auto& w = out.widthUnits[static_cast<std::size_t>(p)];
            w = static_cast<int>(std::min<long long>(kMax, static_cast<long long>(w) + out.widthUnits[i]));
            out.leafCount[static_cast<std::size_t>(p)] += out.leafCount[i];
        }
    }
    // The shown columns depth first, in list order, with an explicit stack of the next
    // sibling to visit at each level.
    long long total = 0;
    std::vector<int> stack{rootFirst};
    while (!stack.empty()) {
        const int at = stack.back();
        if (at < 0) {
            stack.pop_back();
            continue;
        }
        const auto i = static_cast<std::size_t>(at);
        stack.back() = nextSibling[i];
        out.shown.push_back({at, out.depth[i], static_cast<int>(out.leaves.size()), total});
        if (columns[i]->hasChildren) {
            stack.push_back(firstChild[i]);
        } else {
            out.leaves.push_back(at);
            total = std::min(kMax, total + out.widthUnits[i]);
        }
    }
    out.totalWidthUnits = static_cast<int>(total);
    return out;
}

int Report::GetColumnDepth(int id) const {
    const int pos = FindColumn(id);
    return pos < 0 ? 1 : LayoutColumns().depth[static_cast<std::size_t>(pos)];
}

int Report::GetHeaderLevels() const { return LayoutColumns().levels; }

int Report::GetColumnWidthUnits(int id) const {
    const int pos = FindColumn(id);
    return pos < 0 ? 0 : LayoutColumns().widthUnits[static_cast<std::size_t>(pos)];
}

int Report::GetTotalWidthUnits() const { return LayoutColumns().totalWidthUnits; }

int Report::GetColumnLeafCount(int id) const {
    const int pos = FindColumn(id);
    return pos < 0 ? 0 : LayoutColumns().leafCount[static_cast<std::size_t>(pos)];
}

int Report::GetTotalLeafCount() const { return static_cast<int>(LayoutColumns().leaves.size()); }

void Report::RebuildLeafColumns() { RebuildLeafColumns(LayoutColumns()); }

void Report::RebuildLeafColumns(const ColumnLayout& layout) {
    leafColumns.clear();
    leafColumns.reserve(layout.leaves.size());
    for (int at : layout.leaves) leafColumns.push_back(std::make_unique<TableHeader>(columns[static_cast<std::size_t>(at)].get()));
}

std::string Report::GetCellText(int row, int column) const {
    if (row < 0 || column < 0 || static_cast<std::size_t>(row) >= RowCount()) return {};
    if (cells_) return cells_->cellText(static_cast<std::size_t>(row), static_cast<std::size_t>(column));
    const auto& cells = dataRows[static_cast<std::size_t>(row)];
    if (static_cast<std::size_t>(column) >= cells.size()) return {};
    return cells[static_cast<std::size_t>(column)];
}

TableHeader* Report::AddColumn(int parentId) {
    columns.push_back(std::make_unique<TableHeader>(nextColumnId++, parentId));
    return columns.back().get();
}

void Report::ExpandMacros(std::string& text, const PrintInfo* info) const {
    if (text.find("&[") != std::string::npos) {
        std::optional<std::string> values[kMacroCount];
        std::optional<std::tm> now;
        // The value of a macro, or null when it stays as it is; made when first needed (the
        // clock is read only for a text that names the time).
        const auto valueOf = [&](Macro macro) -> const std::string* {
            std::optional<std::string>& value = values[macro];
            if (value) return &*value;
            const auto time = [&](int std::tm::*field, int offset) {
                if (!now) now = clock_->now();
                return lumo::formatInt((*now).*field + offset);
            };
            switch (macro) {
            case kSetPage:
                if (!info) return nullptr;
                value = lumo::formatInt(static_cast<long long>(startPageNumber) + info->currentPage - 1);
                break;
            case kSetPages: value = lumo::formatInt(setTotalPages); break;
            case kPage:
                if (!info) return nullptr;
                value = lumo::formatInt(info->currentPage);
                break;
            case kPages:
                if (!info) return nullptr;
                value = lumo::formatInt(info->maxPage);
                break;
            case kYear: value = time(&std::tm::tm_year, 1900); break;
            case kMonth: value = time(&std::tm::tm_mon, 1); break;
            case kDay: value = time(&std::tm::tm_mday, 0); break;
            case kHour: value = time(&std::tm::tm_hour, 0); break;
            case kMinute: value = time(&std::tm::tm_min, 0); break;
            case kSecond: value = time(&std::tm::tm_sec, 0); break;
            case kItemName: value = itemName; break;
            case kProjectName: value = projectName; break;
            case kCompany: value = compilingCompany; break;
            case kCompiler: value = compiler; break;
            case kFileName: value = fileName; break;
            case kFullFileName: value = fullFileName; break;
            case kLineLength: value = lineLength != 0.0 ? lumo::formatFixed(lineLength, 3) + "KM" : std::string(); break;
            case kBudgetText: value = budgetText; break;
            case kMacroCount: return nullptr;
            }
            return &*value;
        };
        // Each macro in turn, everywhere in the text as it stands by then: a value that holds
        // a later macro, or makes one with the text beside it, has that macro replaced too.
        for (int m = 0; m < kMacroCount; ++m) {
            const auto macro = static_cast<Macro>(m);
            if (text.find(kMacros[macro]) == std::string::npos) continue;
            if (const std::string* value = valueOf(macro)) replaceAll(text, kMacros[macro], *value);
        }
    }
    if (resolver_) resolver_->resolve(text, info);
}

int pageCountFor(std::size_t rows, int rowsPerPage) {
    if (rowsPerPage < 1) rowsPerPage = 1;
    std::size_t pages = rows / static_cast<std::size_t>(rowsPerPage);
    if (rows % static_cast<std::size_t>(rowsPerPage)) ++pages;
    if (pages < 1) pages = 1;
    return static_cast<int>(std::min<std::size_t>(pages, 0x7FFFFFFF));
}

}  // namespace report
