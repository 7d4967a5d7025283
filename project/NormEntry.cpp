/*
 * Rounds the typed prices and coefficients, then forms the base price from the rounded values.
 */
#include "project/NormEntry.h"

#include "model/Numbers.h"

namespace lumo::project {

NormEntryPrices roundedNormEntry(const NormEntryPrices& typed) {
    NormEntryPrices r;
    r.labour = roundTo(typed.labour, 3);
    r.material = roundTo(typed.material, 3);
    r.machinery = roundTo(typed.machinery, 3);
    r.labourCoef = roundTo(typed.labourCoef, 2);
    r.materialCoef = roundTo(typed.materialCoef, 2);
    r.machineryCoef = roundTo(typed.machineryCoef, 2);
    return r;
}

std::string normBasePrice(const NormEntryPrices& typed) {
    const NormEntryPrices r = roundedNormEntry(typed);
    // Labour 12.3456 with coefficient 1.104 counts as 12.346 × 1.10 = 13.5806, giving "13.581"
    // when the other prices are 0.
    return formatFixed(r.labour * r.labourCoef + r.material * r.materialCoef + r.machinery * r.machineryCoef, 3);
}

}  // namespace lumo::project
