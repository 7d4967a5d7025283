// The calculation members of the budget document, over the document's own records.
#include "model/VordDoc.h"

#include "model/BudgetCalculator.h"
#include "model/NormQuantity.h"

namespace lumo {

CalcFailures CVordDoc::CalcBudget() {
    return BudgetCalculator({ZXMArray, m_aQfb, m_aZcb, m_aDxxs, m_docInfo}).CalcBudget();
}

CalcFailures CVordDoc::CalcNormQuantity(de& row) {
    return lumo::CalcNormQuantity(row, {m_gcInfo, m_aYsl, m_aTsf, m_gtList});
}

}  // namespace lumo
