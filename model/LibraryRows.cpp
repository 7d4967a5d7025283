/*
 * Turns library rows into new budget rows or material entries; both norm functions draw the id
 * from the budget's counter, while the material entry takes none.
 */
#include "model/LibraryRows.h"

#include "model/MaterialTableRecords.h"
#include "model/NormRecords.h"
#include "model/VordDoc.h"

namespace lumo {

std::unique_ptr<de> NormFromLibrary(CVordDoc& budget, const de& libraryRow) {
    return std::make_unique<de>(budget.m_nNextDeId++, &libraryRow);
}

std::unique_ptr<de> NormFromLibraryMaterial(CVordDoc& budget, const de& libraryRow) {
    std::unique_ptr<de> row = NormFromLibrary(budget, libraryRow);
    const bool equipment = libraryRow.yslb < 0;
    row->lb = equipment ? 3 : 2;
    // Only an empty name is replaced, so equipment that has its own name keeps it.
    if (equipment && row->demc.empty()) row->demc = row->sbmc;
    return row;
}

std::unique_ptr<Zc> MaterialFromLibrary(const de& libraryRow) {
    auto m = std::make_unique<Zc>();
    m->bm = libraryRow.deh;
    m->mc = libraryRow.demc;
    m->dw = libraryRow.dw;
    // The price and weight fields change names between the records: zc fills ysdj, zcsh fills sh
    // and zcdz fills dz.
    m->ysdj = libraryRow.zc;
    m->yj = libraryRow.yj;
    m->scj = libraryRow.scj;
    m->sh = libraryRow.zcsh;
    m->yslb = libraryRow.yslb;
    m->dz = libraryRow.zcdz;
    return m;
}

}  // namespace lumo
