// The two kinds whose fields and columns the data feed makes itself:
//   kind 13, the fee summary of one extended unit project: one record per fee row of two
//   chosen fee schedules, one amount column per leaf item (inner items become title groups
//   over their leaves), the total and the unit investment per km;
//   kind 14, the material quantities of some chosen per-base columns of one material table:
//   one generated column per chosen column (the quantity per base above, times the number
//   of bases below), then the quantities, prices and weights of the rows that have a
//   quantity in those columns, and a subtotal.
#include <algorithm>
#include <map>

#include "model/Numbers.h"
#include "model/Text.h"
#include "model/VordDoc.h"
#include "report/ReportEventSink.h"
#include "report/ReportFeedRows.h"

namespace report {

using feed::hasChildren;

namespace {

enum FeeSummarySlot { S_XH, S_MC, S_TSFL, S_QTFL, S_HJ, S_DWTZ };
enum QuantitySlot { Q_XH, Q_MC, Q_DW, Q_SL, Q_SH, Q_JSSL, Q_DJ, Q_ZJ, Q_DZ, Q_ZZ };

void styleTitle(Cell& cell) {
    cell.alignment = 34;
    cell.backColour = kWhite;
    cell.wordWrap = 1;
    cell.font.size = 10;
}

// The schedule of `id`; when several carry it, the last one in the list.
const lumo::qfb* scheduleOf(const lumo::CVordDoc& doc, int id) {
    const lumo::qfb* found = nullptr;
    doc.m_aQfb.forEach([&](const lumo::qfb& s) {
        if (s.id == id) found = &s;
    });
    return found;
}

// The fee of a list that stands for a schedule's fee row: the one with the same code (the
// name under which the calculation publishes its amount), or with the same name when the row
// has no code. An item's computed fees come from its own schedule, and the two schedules
// printed need not list their fees in the same order, so a position says nothing.
const lumo::qf* sameFee(const lumo::ObjArray<lumo::qf>& fees, const lumo::qf* row) {
    if (!row) return nullptr;
    const std::string_view code = lumo::trimSpace(row->bm);
    const std::string_view name = lumo::trimSpace(row->qfmc);
    if (code.empty() && name.empty()) return nullptr;
    const lumo::qf* match = nullptr;
    fees.forEach([&](const lumo::qf& fee) {
        if (match) return;
        if (code.empty() ? lumo::trimSpace(fee.bm).empty() && lumo::trimSpace(fee.qfmc) == name
                         : lumo::trimSpace(fee.bm) == code)
            match = &fee;
    });
    return match;
}

// What the estimator set on a column the feed makes: its width (dragged in the layout view)
// and whether it prints (设置打印列). The feed makes its columns again at every start of the
// report, so these are kept by the column's name across the rebuild.
struct ColumnLook {
    double width;
    bool visible;
};
using ColumnLooks = std::map<std::string, ColumnLook, std::less<>>;

ColumnLooks looksFrom(const DetailGrid& grid, int firstColumn) {
    ColumnLooks looks;
    for (int i = firstColumn; i <= grid.columnCount(); ++i)
        if (const Column* c = grid.column(i)) {
            const ColumnTitle* title = grid.titleOf(c->name);
            looks[c->name] = {c->width, !title || title->visible};
        }
    return looks;
}

void applyLooks(DetailGrid& grid, const ColumnLooks& looks) {
    for (const auto& [name, look] : looks)
        if (Column* c = grid.columnByName(name)) {
            c->width = look.width;
            if (ColumnTitle* title = grid.titleOf(name)) title->visible = look.visible;
        }
}

}  // namespace

// ------------------------------------------------------------------ kind 13, event 1

void ReportEventSink::BuildFeeSummaryColumns() {
    DetailGrid* grid = m_report.detailGrid();
    if (!grid) return;
    Recordset& records = grid->recordset();
    records.clearFields();
    for (Field*& slot : m_fields) slot = nullptr;
    const struct {
        const char* name;
        FieldType type;
        const char* format;
    } base[] = {{"序号", FieldType::String, ""},         {"费用名称", FieldType::String, ""},
                {"运输土方费率", FieldType::Float, "#.##"}, {"其它费率", FieldType::Float, "#.##"},
                {"合计", FieldType::Integer, "#"},        {"单位投资", FieldType::Integer, "#"}};
    m_slotNames.clear();
    for (std::size_t i = 0; i < std::size(base); ++i) {
        m_fields[i] = records.addField(base[i].name, base[i].type);
        m_fields[i]->setFormat(base[i].format);
        m_slotNames.push_back(base[i].name);
    }
    // The template's own six columns stay; the item columns of the last generation go. An
    // item's column is named by the item's id, so it keeps its width and print mark.
    const ColumnLooks looks = looksFrom(*grid, 7);
    while (grid->columnCount() > 6) grid->removeColumn(7);
    const lumo::zxm* project = m_pDoc ? FindProject(m_choice.objectId) : nullptr;
    if (!project) return;
    project->Axm.items.forEach([&](const lumo::xm& item) {
        if (hasChildren(item)) BuildFeeSummaryGroup(item, nullptr);
        else AddFeeSummaryColumn(item, nullptr);
    });
    applyLooks(*grid, looks);
    grid->moveColumnToEnd("合计");
    grid->moveColumnToEnd("单位投资");
}

// An inner item is a title group over the columns of its leaves.
void ReportEventSink::BuildFeeSummaryGroup(const lumo::xm& item, ColumnTitle* parentGroup) {
    DetailGrid& grid = *m_report.detailGrid();
    ColumnTitle* group = grid.addTitleGroup(lumo::formatInt(item.id), item.mc, parentGroup);
    styleTitle(group->style);
    item.Axm.items.forEach([&](const lumo::xm& child) {
        if (hasChildren(child)) BuildFeeSummaryGroup(child, group);
        else AddFeeSummaryColumn(child, group);
    });
}

// A leaf item gets an amount field and column named by its id.
void ReportEventSink::AddFeeSummaryColumn(const lumo::xm& item, ColumnTitle* group) {
    DetailGrid& grid = *m_report.detailGrid();
    const std::string name = lumo::formatInt(item.id);
    grid.recordset().addField(name, FieldType::Integer)->setFormat("#");
    Column* column = grid.addColumn(name, item.mc, name, 1.6);
    styleTitle(column->titleCell);
    column->contentCell.alignment = 36;
    column->contentCell.font.size = 10;
    if (group) grid.addColumnToGroup(group, name);
}

// ------------------------------------------------------------------ kind 13, event 2

void ReportEventSink::FetchFeeSummary() {
    const lumo::zxm* project = FindProject(m_choice.objectId);
    if (!project) return;
    const lumo::qfb* a = scheduleOf(*m_pDoc, m_choice.option1);  // transport and earthwork rates
    const lumo::qfb* b = scheduleOf(*m_pDoc, m_choice.option2);  // installation rates
    const int rowsA = a ? a->Aqf.count() : 0;
    const int rowsB = b ? b->Aqf.count() : 0;
    // The longer schedule gives the rows, their numbers and names; A when they are as long.
    const lumo::qfb* source = rowsB > rowsA ? b : a;
    const int rows = std::max(rowsA, rowsB);
    const double length = m_pDoc->m_docInfo.xlcd;
    const auto rate = [](double r) { return r == 100.0 ? 0.0 : r; };
    for (int r = 0; r < rows; ++r) {
        const lumo::qf* row = source->Aqf.at(r);
        if (row) {
            Set(S_XH, row->xh);
            Set(S_MC, row->qfmc);
        }
        // Each schedule's rate of this fee; the row source's is the row itself.
        const auto feeOf = [&](const lumo::qfb* schedule) {
            return !schedule ? nullptr : schedule == source ? row : sameFee(schedule->Aqf, row);
        };
        if (const lumo::qf* fee = feeOf(a)) SetFloat(S_TSFL, rate(fee->tsfl));
        if (const lumo::qf* fee = feeOf(b)) SetFloat(S_QTFL, rate(fee->azfl));
        long long sum = 0;
        project->Axm.items.forEach([&](const lumo::xm& item) {
            sum += hasChildren(item) ? FetchFeeSummaryItem(item, row) : WriteFeeSummaryAmount(item, row);
        });
        Set(S_HJ, sum);
        if (length != 0) Set(S_DWTZ, lumo::roundToInt64(sum / length));
        Post();
    }
}

long long ReportEventSink::FetchFeeSummaryItem(const lumo::xm& item, const lumo::qf* row) {
    long long sum = 0;
    item.Axm.items.forEach([&](const lumo::xm& child) {
        sum += hasChildren(child) ? FetchFeeSummaryItem(child, row) : WriteFeeSummaryAmount(child, row);
    });
    return sum;
}

// Writes a leaf's amount of the fee row into the leaf's own field and returns it.
long long ReportEventSink::WriteFeeSummaryAmount(const lumo::xm& leaf, const lumo::qf* row) {
    const lumo::qf* fee = sameFee(leaf.Aqf, row);
    const int amount = fee ? fee->je : 0;
    const std::string name = lumo::formatInt(leaf.id);
    SetField(m_report.fieldByName(name), name, Value::ofInteger(amount));
    return amount;
}

// ------------------------------------------------------------------ kind 14, event 1

void ReportEventSink::BuildMaterialQuantityColumns() {
    DetailGrid* grid = m_report.detailGrid();
    const bool rebuild = m_choice.askObject && grid;
    // The columns of an earlier choice go first, so the fields looked up below stay. Columns
    // this sink made itself (same choice) keep their widths and print marks; the columns of
    // another choice share only their names with the new ones.
    ColumnLooks looks;
    if (rebuild && m_bQuantityColumnsBuilt) looks = looksFrom(*grid, 11);
    if (rebuild) {
        Recordset& records = grid->recordset();
        while (records.fieldCount() > 10) records.removeField(11);
        while (grid->columnCount() > 10) grid->removeColumn(11);
    }
    for (Field*& slot : m_fields) slot = nullptr;
    const auto& names = lookedUpFields(RDK_MATERIAL_QUANTITIES);
    m_slotNames.assign(names.begin(), names.end());
    for (std::size_t i = 0; i < names.size(); ++i) m_fields[i] = m_report.fieldByName(names[i]);
    // A print job's template holds the columns made when its object was chosen.
    if (!rebuild) return;
    const lumo::Zcb* table = m_pDoc ? FindTable(m_choice.objectId) : nullptr;
    if (!table) return;
    const double h = grid->contentRowHeight;
    for (std::size_t k = 0; k < m_choice.columnIds.size(); ++k) {
        const int p = m_choice.columnIds[k];
        const lumo::Dj* d = p >= 0 ? table->Adj.at(p) : nullptr;
        if (!d) continue;  // the table changed since the choice: the names keep their gaps
        const std::string name = "Field" + lumo::formatInt(static_cast<long long>(k));
        grid->recordset().addField(name, FieldType::Float)->setFormat("#.###");
        Column* column = grid->addColumn(name, lumo::formatInt(d->js) + d->dw, name, 1.2);
        styleTitle(column->titleCell);
        // The quantity per base above, the quantity of all bases below.
        Cell& cell = column->contentCell;
        cell.boxLayout = 1;
        // The boxes are drawn as the lines of the cell, so the cell takes their alignment:
        // quantities to the right, where the eye compares them down the column. A size
        // smaller than the rows' lets a total of five digits and a decimal fit the narrow column.
        cell.alignment = 36;
        cell.font.size = 9;
        Box* quantity = cell.addBox(Box::FieldBox);
        quantity->dataField = name;
        quantity->width = 1.2;
        quantity->height = h * 0.5;
        quantity->dock = 4;
        quantity->alignment = 36;
        Box* line = cell.addBox(Box::LineBox);
        line->top = h * 0.5;
        line->left = 0;
        line->width = 1.2;
        line->dock = 5;
        Box* total = cell.addBox(Box::TextBox);
        total->width = 1.2;
        total->dock = 5;
        total->alignment = 36;
        total->wordWrap = 1;
        total->height = h * 0.5;
        total->top = h * 0.5;
        total->left = 0;
        total->text = "[#" + name + "*" + lumo::formatInt(d->js) + ":#.####]";
        ColumnTitle* group = grid->addTitleGroup("Title" + lumo::formatInt(static_cast<long long>(k)), d->mc);
        group->style.alignment = 34;
        group->style.backColour = kWhite;
        grid->addColumnToGroup(group, name);
    }
    applyLooks(*grid, looks);
    m_bQuantityColumnsBuilt = true;
    for (const char* name : {"数量", "损耗", "加损数量", "单价", "总价", "单重", "总重"}) grid->moveColumnToEnd(name);
}

// ------------------------------------------------------------------ kind 14, event 2

void ReportEventSink::FetchMaterialQuantities() {
    const lumo::Zcb* table = FindTable(m_choice.objectId);
    if (!table) return;
    // The chosen columns that the table still has, with their place in the chosen list.
    std::vector<std::pair<std::size_t, const lumo::Dj*>> columns;
    for (std::size_t k = 0; k < m_choice.columnIds.size(); ++k) {
        const int p = m_choice.columnIds[k];
        if (const lumo::Dj* d = p >= 0 ? table->Adj.at(p) : nullptr) columns.emplace_back(k, d);
    }
    long long amountTotal = 0, weightTotal = 0;
    for (int r = 0; r < table->Azc.count(); ++r) {
        const lumo::Zc* row = table->Azc.at(r);
        if (!row) continue;
        // Only the chosen columns count: the table's manual quantities are not theirs.
        double quantity = 0;
        bool any = false;
        for (const auto& [k, d] : columns) {
            const double perBase = d->quantity(r);
            quantity += d->js * perBase;
            any = any || perBase != 0;
        }
        if (!any) continue;
        const double f = 1 + row->sh * 0.01;
        // The total price takes the material coefficient, as the table's own total does, and
        // so does the unit price printed beside it.
        const double price = row->ysdj * row->zcxs;
        const long long amount = lumo::roundToInt64(f * price * quantity);
        const long long weight = lumo::roundToInt64(f * row->dz * quantity);
        Set(Q_XH, row->bm);
        Set(Q_MC, row->mc);
        Set(Q_DW, row->dw);
        SetFloat(Q_SL, quantity);
        SetFloat(Q_SH, row->sh);
        SetFloat(Q_JSSL, f * quantity);
        SetFloat(Q_DJ, price);
        Set(Q_ZJ, amount);
        SetFloat(Q_DZ, row->dz);
        Set(Q_ZZ, weight);
        for (const auto& [k, d] : columns)
            if (Field* field = m_report.fieldByName("Field" + lumo::formatInt(static_cast<long long>(k))))
                SetField(field, {}, Value::ofFloat(d->quantity(r)));
        Post();
        amountTotal += amount;
        weightTotal += weight;
    }
    if (amountTotal != 0 || weightTotal != 0) {
        Set(Q_MC, std::string("  小  计"));
        Set(Q_ZJ, amountTotal);
        Set(Q_ZZ, weightTotal);
        Post();
    }
}

}  // namespace report
