// The record writers of the items of a chosen project or item: the norm budget (kind 4),
// the fee calculation (kind 5) and the items' installed materials (kind 6). All three walk the
// chosen object's items the same way (WalkChosenObject) and differ in the rows of one item.
// Item sums and computed fee rows are those of the last calculation; single norm and material
// rows are computed from the rows as they stand.
#include "model/VordDoc.h"
#include "report/ReportEventSink.h"
#include "report/ReportFeedRows.h"

namespace report {

using feed::hasChildren;
using feed::hasNormRows;

namespace {

// The slots of kind 4.
enum NormSlot { DEH, DENAME, DW, SL, AZ, RG, CL, JX, ZC, SB, AZH, RGH, CLH, JXH, ZCH, SBH, DZ, ZZ };

// A fee row's amount also shows in the column of its category mark (2 labour, 3 material,
// 4 machinery, 5 equipment, 6 installed material); marks 1 and below show it nowhere else.
int categorySlot(int mark, const int (&slots)[5]) { return mark >= 2 && mark <= 6 ? slots[mark - 2] : -1; }

}  // namespace

// ------------------------------------------------------------------ kind 4

void ReportEventSink::FetchNormBudget() {
    WalkChosenObject(
        [this](const lumo::xm& item) {
            Set(DEH, item.xh);
            Set(DENAME, item.mc);
            PostHeading();
        },
        [this](const lumo::xm& item) { WriteNormBudgetRows(item); },
        [this](const lumo::xm& item) { FetchNormBudgetItem(item); });
}

void ReportEventSink::FetchNormBudgetItem(const lumo::xm& item) {
    // The chosen item itself gets no heading: the parameter 项目名称 names it.
    if (m_bChosenLeaf != 1) {
        Set(DEH, item.xh);
        Set(DENAME, item.mc);
        PostHeading();
    }
    if (m_bChosenLeaf == 1 && !hasNormRows(item)) PostEmpty();
    if (hasChildren(item)) {
        item.Axm.items.forEach([this](const lumo::xm& child) { FetchNormBudgetItem(child); });
        return;
    }
    WriteNormBudgetRows(item);
}

void ReportEventSink::WriteNormBudgetRows(const lumo::xm& item) {
    // 1. The norm rows, all of them, not-calculated ones included. The subtotal's installed
    //    material is taken over the rows the other subtotal columns count: those calculated.
    long long normMaterial = 0;
    item.Ade.forEach([&](const lumo::de& row) {
        const int material = row.GetMaterialTotal();
        if (!row.bjs) normMaterial += material;
        Set(DEH, row.bj + row.deh);
        Set(DENAME, row.demc);
        Set(DW, row.dw);
        if (row.sl != 0.0) SetFloat(SL, row.sl);
        SetFloat(AZ, row.GetBasePrice());
        SetFloat(RG, row.rg * row.rgxs);
        SetFloat(CL, row.cl * row.clxs);
        SetFloat(JX, row.jx * row.jxxs);
        SetFloat(ZC, row.zc * row.zcxs);
        Set(SB, static_cast<long long>(row.sbdj));  // truncated toward zero: 12.9 gives 12
        Set(AZH, row.GetInstallAmount());
        Set(RGH, row.GetLabourAmount());
        Set(CLH, row.GetMaterialAmount());
        Set(JXH, row.GetMachineryAmount());
        Set(ZCH, material);
        Set(SBH, row.GetEquipmentPrice());
        Post();
    });

    // 2. The equipment freight, 3. the subtotal.
    if (item.sbyzf != 0) {
        Set(DENAME, std::string("  设备运杂费"));
        Set(DW, std::string("元"));
        Set(SBH, item.sbyzf);
        Post();
    }
    Set(DENAME, std::string("  小  计"));
    Set(DW, std::string("元"));
    Set(AZH, item.GetNormInstallCost());
    Set(RGH, item.derg);
    Set(CLH, item.decl);
    Set(JXH, item.dejx);
    Set(ZCH, normMaterial);
    Set(SBH, item.sbl);
    Post();

    // 4. The terrain adjustment, 5. the fee schedule's adjustments.
    bool adjusted = false;
    if (const int terrain = item.GetTerrainInstallCost(); terrain != 0) {
        Set(DENAME, std::string("  地形系数调整"));
        Set(DW, std::string());
        Set(AZH, terrain);
        Set(RGH, item.dxrg);
        Set(CLH, item.dxcl);
        Set(JXH, item.dxjx);
        Post();
        adjusted = true;
    }
    const struct {
        const char* label;
        int amount;
        double percent;
        int slot;
    } coefficients[] = {
        {"  人工系数调整", item.qtrg, item.rgtz, RGH},
        {"  材料系数调整", item.qtcl, item.cltz, CLH},
        {"  机械系数调整", item.qtjx, item.jxtz, JXH},
        {"  人工费地区调整", item.dqtrg, item.dqrgtz, RGH},
    };
    for (const auto& c : coefficients) {
        if (c.amount == 0) continue;
        Set(DENAME, std::string(c.label));
        Set(DW, std::string("%"));
        SetFloat(SL, c.percent);
        Set(AZH, c.amount);
        Set(c.slot, c.amount);
        Post();
        adjusted = true;
    }

    // 6. The installed-material table, when asked for.
    bool materialRows = false;
    if (m_choice.option1 != 0)
        if (const lumo::Zcb* table = FindTable(item.zcb)) {
            long long amountSum = 0, weightSum = 0;
            for (int i = 0; i < table->Azc.count(); ++i) {
                const lumo::Zc* row = table->Azc.at(i);
                if (!row) continue;
                const int amount = feed::materialAmount(*row);
                const int weight = feed::materialWeight(*row);
                Set(DEH, lumo::formatInt(i + 1));
                Set(DENAME, row->mc);
                Set(DW, row->dw);
                if (const double quantity = row->GetLossQuantity(); quantity != 0.0) SetFloat(SL, quantity);
                SetFloat(ZC, row->ysdj * row->zcxs);
                Set(ZCH, amount);
                SetFloat(DZ, row->dz);
                Set(ZZ, weight);
                Post();
                amountSum += amount;
                weightSum += weight;
                materialRows = true;
            }
            if (amountSum != 0) {
                Set(DENAME, std::string("  装置性材料小计"));
                Set(DW, std::string());
                Set(ZCH, amountSum);
                Set(ZZ, weightSum);
                Post();
            }
        }

    // 7. The total, when anything was added to the subtotal.
    if (adjusted || materialRows) {
        Set(DENAME, std::string("  合  计"));
        Set(DW, std::string("元"));
        Set(AZH, item.GetInstallCost());
        Set(RGH, item.GetLabourCost());
        Set(CLH, item.GetMaterialCost());
        Set(JXH, item.GetMachineryCost());
        Set(ZCH, item.zc);
        Set(SBH, item.sbl);
        Post();
    }

    // 8. The computed fee rows, when asked for.
    if (m_choice.option2 == 0) return;
    const int categories[5] = {RGH, CLH, JXH, SBH, ZCH};
    item.Aqf.forEach([&](const lumo::qf& fee) {
        if (fee.glbj == 0) return;
        Set(DEH, fee.xh);
        Set(DENAME, fee.qfmc);
        if (const double rate = feed::appliedRate(fee); rate != 100.0) {
            Set(DW, std::string("%"));
            SetFloat(SL, rate);
        }
        Set(AZ, fee.js);
        Set(AZH, fee.je);
        if (const int slot = categorySlot(fee.glbj, categories); slot >= 0) Set(slot, fee.je);
        if (fee.hjx) {
            Set(RGH, item.GetLabourCost());
            Set(CLH, item.GetMaterialCost());
            Set(JXH, item.GetMachineryCost());
            Set(ZCH, item.zc);
            Set(SBH, item.sbl);
        }
        Post();
    });
}

// ------------------------------------------------------------------ kind 5

namespace {
enum FeeSlot { F_XH, F_BM, F_MC, F_GS, F_FL, F_JS, F_JE, F_SM, F_BZ, F_RG, F_ZC, F_SB, F_CL, F_JX };
}  // namespace

void ReportEventSink::FetchFeeCalc() {
    WalkChosenObject(
        [this](const lumo::xm& item) {
            Set(F_XH, item.xh);
            Set(F_MC, item.mc);
            PostHeading();
        },
        [this](const lumo::xm& item) { WriteFeeCalcRows(item); },
        [this](const lumo::xm& item) { FetchFeeCalcItem(item); });
}

void ReportEventSink::FetchFeeCalcItem(const lumo::xm& item) {
    if (m_bChosenLeaf != 1) {
        Set(F_XH, item.xh);
        Set(F_MC, item.mc);
        PostHeading();
    }
    if (hasChildren(item)) {
        item.Axm.items.forEach([this](const lumo::xm& child) { FetchFeeCalcItem(child); });
        return;
    }
    WriteFeeCalcRows(item);
}

void ReportEventSink::WriteFeeCalcRows(const lumo::xm& item) {
    const int categories[5] = {F_RG, F_CL, F_JX, F_SB, F_ZC};
    item.Aqf.forEach([&](const lumo::qf& fee) {
        if (fee.glbj == 0) return;
        Set(F_XH, fee.xh);
        Set(F_BM, fee.bm);
        Set(F_MC, fee.qfmc);
        Set(F_GS, fee.gs);
        if (const double rate = feed::appliedRate(fee); rate != 100.0) SetFloat(F_FL, rate);
        Set(F_JS, fee.js);
        Set(F_JE, fee.je);
        Set(F_SM, fee.sm);
        Set(F_BZ, fee.bz);
        if (const int slot = categorySlot(fee.glbj, categories); slot >= 0) Set(slot, fee.je);
        if (fee.hjx) {
            Set(F_RG, item.GetLabourCost());
            Set(F_ZC, item.zc);
            Set(F_SB, static_cast<long long>(item.sb) + item.sbyzf);
            Set(F_CL, item.GetMaterialCost());
            Set(F_JX, item.GetMachineryCost());
        }
        Post();
    });
}

// ------------------------------------------------------------------ kind 6

namespace {
enum MaterialSlot { M_XH, M_MC, M_DW, M_DZ, M_DJ, M_SL, M_SH, M_ZZ, M_ZJ };
}  // namespace

void ReportEventSink::FetchItemMaterials() {
    WalkChosenObject(
        [this](const lumo::xm& item) {
            Set(M_XH, item.xh);
            Set(M_MC, item.mc);
            PostHeading();
        },
        [this](const lumo::xm& item) { WriteItemMaterialRows(item, false); },
        [this](const lumo::xm& item) { FetchMaterialsOfItem(item); });
}

void ReportEventSink::FetchMaterialsOfItem(const lumo::xm& item) {
    if (m_bChosenLeaf != 1) {
        Set(M_XH, item.xh);
        Set(M_MC, item.mc);
        PostHeading();
    }
    if (m_bChosenLeaf == 1 && !hasNormRows(item)) PostEmpty();
    if (hasChildren(item)) {
        item.Axm.items.forEach([this](const lumo::xm& child) { FetchMaterialsOfItem(child); });
        return;
    }
    WriteItemMaterialRows(item, true);
}

// The rows of an item without children. The writer of the walked list and the recursive
// writer differ in whether a zero quantity is printed and in the labels of the sum rows.
void ReportEventSink::WriteItemMaterialRows(const lumo::xm& item, bool recursive) {
    long long normMaterial = 0, normWeight = 0;
    for (int i = 0; i < item.Ade.count(); ++i) {
        const lumo::de* row = item.Ade.at(i);
        if (!row) continue;
        const int material = row->GetMaterialTotal();
        if (material == 0) continue;
        const int weight = row->GetMaterialWeight();
        // Numbered by the row's place among the norm rows, so rows without material leave gaps.
        Set(M_XH, lumo::formatInt(i + 1));
        Set(M_MC, row->demc);
        Set(M_DW, row->dw);
        SetFloat(M_DZ, row->zcdz);
        SetFloat(M_DJ, row->zc * row->zcxs);
        if (recursive || row->sl != 0.0) SetFloat(M_SL, row->sl);
        SetFloat(M_SH, row->zcsh);
        Set(M_ZZ, weight);
        Set(M_ZJ, material);
        Post();
        normMaterial += material;
        normWeight += weight;
    }
    if (normMaterial != 0) {
        Set(M_MC, std::string(recursive ? "  定额装材   小 计" : " 定额装材 小 计"));
        Set(M_DW, std::string("元"));
        Set(M_ZZ, normWeight);
        Set(M_ZJ, normMaterial);
        Post();
    }

    long long tableWeight = 0;
    if (const lumo::Zcb* table = FindTable(item.zcb)) {
        for (int i = 0; i < table->Azc.count(); ++i) {
            const lumo::Zc* row = table->Azc.at(i);
            if (!row) continue;
            const int weight = feed::materialWeight(*row);
            Set(M_XH, lumo::formatInt(i + 1));
            Set(M_MC, row->mc);
            Set(M_DW, row->dw);
            SetFloat(M_DZ, row->dz);
            SetFloat(M_DJ, row->ysdj * row->zcxs);
            if (recursive || row->sl != 0.0) SetFloat(M_SL, row->sl);
            SetFloat(M_SH, row->sh);
            Set(M_ZZ, weight);
            Set(M_ZJ, feed::materialAmount(*row));
            Post();
            tableWeight += weight;
        }
        if (table->zcje != 0 || table->zzl != 0) {
            const bool besideNorms = recursive && normMaterial != 0;
            Set(M_MC, std::string(besideNorms ? "  装料表     小 计" : "  装置性材料 小 计"));
            Set(M_DW, std::string());
            Set(M_ZJ, table->zcje);
            Set(M_ZZ, table->zzl);
            Post();
        }
    }

    if (item.zc != normMaterial) {
        Set(M_MC, std::string(recursive ? "  装置性材料 合 计" : "  装置性材料 合  计"));
        Set(M_DW, std::string("元"));
        Set(M_ZJ, item.zc);
        Set(M_ZZ, normWeight + tableWeight);
        Post();
    }
}

}  // namespace report
