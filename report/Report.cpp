#include "report/Report.h"

#include <algorithm>
#include <chrono>
#include <limits>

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

void replaceAll(std::string& text, std::string_view macro, const std::string& value) {
    std::size_t pos = 0;
    while ((pos = text.find(macro, pos)) != std::string::npos) {
        text.replace(pos, macro.size(), value);
        pos += value.size();
    }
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

int Report::GetColumnDepth(int id) const {
    int pos = FindColumn(id);
    if (pos < 0) return 1;
    int depth = 1;
    int wanted = columns[static_cast<std::size_t>(pos)]->parentId;
    // Each step looks strictly before the column found last, so the walk ends.
    while (wanted != kRootColumnId) {
        int found = -1;
        for (int i = pos - 1; i >= 0; --i)
            if (columns[static_cast<std::size_t>(i)]->id == wanted) {
                found = i;
                break;
            }
        if (found < 0) break;
        ++depth;
        pos = found;
        wanted = columns[static_cast<std::size_t>(pos)]->parentId;
    }
    return depth;
}

int Report::GetHeaderLevels() const {
    int levels = 0;
    for (const auto& c : columns) levels = std::max(levels, GetColumnDepth(c->id));
    return levels;
}

// The children of a node are the columns after its position that name it as parent; a
// child always follows its parent, so each step of the recursion starts further on and a
// damaged list (ids repeated, a column naming itself) cannot loop. `budget` bounds the
// visits, so repeated ids cannot make the walk explode either: a sound tree visits every
// column at most once.
int Report::sumWidthUnits(int parentId, int from, bool countLeaves) const {
    int budget = static_cast<int>(columns.size());
    struct Walk {
        const Report& r;
        bool leaves;
        int& budget;
        long long run(int parent, int start) {
            long long total = 0;
            for (std::size_t i = static_cast<std::size_t>(std::max(start, 0)); i < r.columns.size(); ++i) {
                const TableHeader& c = *r.columns[i];
                if (c.parentId != parent) continue;
                if (--budget < 0) return total;
                if (c.hasChildren) total += run(c.id, static_cast<int>(i) + 1);
                else total += leaves ? 1 : LayoutWidthUnits(c);
                total = std::min<long long>(total, std::numeric_limits<int>::max());
            }
            return total;
        }
    };
    Walk walk{*this, countLeaves, budget};
    return static_cast<int>(walk.run(parentId, from));
}

int Report::GetColumnWidthUnits(int id) const {
    int pos = FindColumn(id);
    if (pos < 0) return 0;
    const TableHeader& c = *columns[static_cast<std::size_t>(pos)];
    if (!c.hasChildren) return LayoutWidthUnits(c);
    return sumWidthUnits(id, pos + 1, false);
}

int Report::GetTotalWidthUnits() const { return sumWidthUnits(kRootColumnId, 0, false); }

int Report::GetColumnLeafCount(int id) const {
    int pos = FindColumn(id);
    if (pos < 0) return 0;
    if (!columns[static_cast<std::size_t>(pos)]->hasChildren) return 1;
    return sumWidthUnits(id, pos + 1, true);
}

int Report::GetTotalLeafCount() const { return sumWidthUnits(kRootColumnId, 0, true); }

void Report::RebuildLeafColumns() {
    leafColumns.clear();
    int budget = static_cast<int>(columns.size());
    struct Walk {
        Report& r;
        int& budget;
        void run(int parent, int start) {
            for (std::size_t i = static_cast<std::size_t>(start); i < r.columns.size(); ++i) {
                const TableHeader& c = *r.columns[i];
                if (c.parentId != parent) continue;
                if (--budget < 0) return;
                if (c.hasChildren) run(c.id, static_cast<int>(i) + 1);
                else r.leafColumns.push_back(std::make_unique<TableHeader>(&c));
            }
        }
    };
    Walk{*this, budget}.run(kRootColumnId, 0);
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
        if (info) replaceAll(text, "&[设页码]", lumo::formatInt(static_cast<long long>(startPageNumber) + info->currentPage - 1));
        replaceAll(text, "&[设总页数]", lumo::formatInt(setTotalPages));
        if (info) {
            replaceAll(text, "&[页码]", lumo::formatInt(info->currentPage));
            replaceAll(text, "&[总页数]", lumo::formatInt(info->maxPage));
        }
        if (text.find("&[") != std::string::npos) {
            const std::tm t = clock_->now();
            replaceAll(text, "&[年]", lumo::formatInt(t.tm_year + 1900));
            replaceAll(text, "&[月]", lumo::formatInt(t.tm_mon + 1));
            replaceAll(text, "&[日]", lumo::formatInt(t.tm_mday));
            replaceAll(text, "&[时]", lumo::formatInt(t.tm_hour));
            replaceAll(text, "&[分]", lumo::formatInt(t.tm_min));
            replaceAll(text, "&[秒]", lumo::formatInt(t.tm_sec));
        }
        replaceAll(text, "&[项目名称]", itemName);
        replaceAll(text, "&[工程名称]", projectName);
        replaceAll(text, "&[编制单位]", compilingCompany);
        replaceAll(text, "&[编制人]", compiler);
        replaceAll(text, "&[文件名]", fileName);
        replaceAll(text, "&[文件全名]", fullFileName);
        replaceAll(text, "&[线路全长]", lineLength != 0.0 ? lumo::formatFixed(lineLength, 3) + "KM" : std::string());
        replaceAll(text, "&[预]", budgetText);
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
