// The base price of the norm entry dialog (增加定额): labour, material and machinery prices
// each times its adjustment coefficient. A price counts to three decimals and a coefficient
// to two, as the dialog shows them.
#pragma once

#include <string>

namespace lumo::project {

struct NormEntryPrices {
    double labour = 0, material = 0, machinery = 0;        // 人工费, 材料费, 机械费
    double labourCoef = 1, materialCoef = 1, machineryCoef = 1;  // 调整系数
};

// The prices and coefficients as the dialog shows them again (rounded), and the base price
// ("%.3f").
NormEntryPrices roundedNormEntry(const NormEntryPrices& typed);
std::string normBasePrice(const NormEntryPrices& typed);

}  // namespace lumo::project
