// The record writer of one installed-material table (kind 7): its rows with quantities,
// prices, weights, loss and price difference, then the table's stored subtotal.
#include "model/VordDoc.h"
#include "report/ReportEventSink.h"
#include "report/ReportFeedRows.h"

namespace report {

void ReportEventSink::FetchMaterialTable() {
    enum { XH, MC, DW, DZ, DJ, SL, SH, ZZ, ZJ, JSSL, YJ, SCJ, CC };
    const lumo::Zcb* table = FindTable(m_choice.objectId);
    if (!table) return;
    for (int i = 0; i < table->Azc.count(); ++i) {
        const lumo::Zc* row = table->Azc.at(i);
        if (!row) continue;
        Set(XH, lumo::formatInt(i + 1));
        Set(MC, row->mc);
        Set(DW, row->dw);
        SetFloat(DZ, row->dz);
        SetFloat(DJ, row->ysdj * row->zcxs);
        if (row->sl != 0.0) SetFloat(SL, row->sl);
        SetFloat(SH, row->sh);
        Set(ZZ, feed::materialWeight(*row));
        Set(ZJ, feed::materialAmount(*row));
        SetFloat(JSSL, row->GetLossQuantity());
        SetFloat(YJ, row->yj);
        SetFloat(SCJ, row->scj);
        Set(CC, row->GetPriceDifference());
        Post();
    }
    // The stored sums, as the table's last recalculation left them.
    if (table->zcje != 0 || table->zzl != 0) {
        Set(MC, std::string("  装置性材料 小 计"));
        Set(DW, std::string());
        Set(ZJ, table->zcje);
        Set(ZZ, table->zzl);
        Post();
    }
}

}  // namespace report
