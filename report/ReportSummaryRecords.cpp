// The record writers of the summary tables: kind 1 (one record per extended unit project),
// kind 2 (the items of a project with their totals) and kind 3 (the items with their cost
// parts). They print the sums of the last calculation.
#include "model/VordDoc.h"
#include "report/ReportEventSink.h"
#include "report/ReportFeedRows.h"

namespace report {

namespace {

// The label of the total rows: two spaces, 合, two spaces, 计.
constexpr const char* kTotalLabel = "  合  计";

// The slots of kind 2.
enum TotalsSlot { T_XH, T_MC, T_YJ, T_ZJ, T_BZ };

}  // namespace

// The unit investment is yuan per km of line or per kVA of capacity: the shipped caption
// "单位投资(元)" is printed with the unit, and per kVA, a figure of a few yuan, the template's
// whole yuan become two decimals. The template stays as it is, and so does a caption or
// mask the estimator changed.
void ReportEventSink::LabelUnitInvestment() {
    const DetailGrid* grid = m_report.detailGrid();
    if (!grid || !m_pDoc || (m_pDoc->m_nDocType != 0 && m_pDoc->m_nDocType != 1)) return;
    const bool perKva = m_pDoc->m_nDocType == 1;
    for (int i = 1; i <= grid->columnCount(); ++i) {
        const Column* column = grid->column(i);
        if (column->dataField != "单位投资") continue;
        if (const ColumnTitle* title = grid->titleOf(column->name); title && title->text == "单位投资(元)")
            m_report.setPrintedCaption(column->name, perKva ? "单位投资(元/kVA)" : "单位投资(元/km)");
    }
    if (const Field* field = m_report.fieldByName("单位投资"); field && perKva && field->format() == "0")
        m_report.setPrintedFormat("单位投资", "0.00");
}

void ReportEventSink::FetchSummary() {
    enum { XH, MC, JZ, SB, AZ, QT, HJ, BL, DWTZ };
    const double total = m_pDoc->m_docInfo.hj;  // the document total of the last calculation
    const double divisor = feed::unitInvestmentDivisor(*m_pDoc);
    m_pDoc->ZXMArray.forEach([&](const lumo::zxm& project) {
        Set(XH, project.xh);
        Set(MC, project.mc);
        // In ten thousands of yuan; a zero amount leaves its cell empty.
        const std::pair<int, int> amounts[] = {{JZ, project.jz}, {SB, project.sb}, {AZ, project.az}, {QT, project.qt},
                                               {HJ, project.hj}};
        for (const auto& [slot, amount] : amounts)
            if (amount != 0) SetFloat(slot, amount * 0.0001);
        if (project.hj != 0 && total != 0) SetFloat(BL, project.hj / total * 100);
        if (divisor != 0) SetFloat(DWTZ, project.hj / divisor);
        Post();
    });
}

void ReportEventSink::FetchItemTotals() {
    const lumo::zxm* project = FindProject(m_choice.objectId);
    if (!project || !feed::hasAnyItem(project->Axm)) return;
    project->Axm.items.forEach([&](const lumo::xm& item) { FetchItemTotalsItem(item); });
    Set(T_MC, std::string(kTotalLabel));
    Set(T_ZJ, project->hj);
    Post();
}

// One record for the item, then its descendants, every item before its children.
void ReportEventSink::FetchItemTotalsItem(const lumo::xm& item) {
    Set(T_XH, item.xh);
    Set(T_MC, item.mc);
    Set(T_YJ, item.gs);
    Set(T_BZ, item.sm);
    Set(T_ZJ, item.fy);
    // An item with items under it heads them.
    PostRecord(feed::hasChildren(item));
    item.Axm.items.forEach([&](const lumo::xm& child) { FetchItemTotalsItem(child); });
}

namespace {
// The slots of kind 3.
enum CostSlot { C_XH, C_MC, C_JZ, C_SB, C_ZC, C_AZ, C_RG, C_CL, C_JX, C_XJ, C_QT, C_HJ };
}  // namespace

void ReportEventSink::FetchItemCosts() {
    const lumo::zxm* project = FindProject(m_choice.objectId);
    if (!project || !feed::hasAnyItem(project->Axm)) return;
    project->Axm.items.forEach([&](const lumo::xm& item) { FetchItemCostsItem(item); });
    // The total row from the project's stored sums: installation without the installed
    // material, which has its own column.
    const long long az = project->az, zc = project->zc;
    Set(C_MC, std::string(kTotalLabel));
    Set(C_JZ, project->jz);
    Set(C_SB, project->sb);
    Set(C_ZC, project->zc);
    Set(C_AZ, az - zc);
    Set(C_RG, static_cast<long long>(project->derg) + project->dxrg + project->qtrg + project->dqtrg);
    Set(C_CL, static_cast<long long>(project->decl) + project->dxcl + project->qtcl);
    Set(C_JX, static_cast<long long>(project->dejx) + project->dxjx + project->qtjx);
    Set(C_XJ, project->az);
    Set(C_QT, project->qt);
    Set(C_HJ, project->hj);
    Post();
}

void ReportEventSink::FetchItemCostsItem(const lumo::xm& item) {
    Set(C_XH, item.xh);
    Set(C_MC, item.mc);
    Set(C_JZ, item.jzl);
    Set(C_SB, item.sbl);
    Set(C_ZC, item.zc);
    Set(C_AZ, item.GetInstallCost());
    Set(C_RG, item.GetLabourCost());
    Set(C_CL, item.GetMaterialCost());
    Set(C_JX, item.GetMachineryCost());
    Set(C_XJ, item.azl);
    Set(C_QT, item.qtl);
    Set(C_HJ, item.fy);
    PostRecord(feed::hasChildren(item));
    item.Axm.items.forEach([&](const lumo::xm& child) { FetchItemCostsItem(child); });
}

}  // namespace report
