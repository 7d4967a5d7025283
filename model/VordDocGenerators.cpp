// The budget document's generation of derived rows: the line forms call these after their
// generation dialogs; the work is done by model/RowGenerators.
#include "model/VordDoc.h"

#include <optional>

#include "model/Amounts.h"
#include "model/Prompter.h"

namespace lumo {

namespace {

// Runs a material generation; a sum too large to store leaves the new rows in the table and
// the sums as they were, which the estimator is told.
template <class F>
bool generateTable(Prompter& prompter, F&& generate) {
    try {
        return generate();
    } catch (const AmountOverflow& e) {
        prompter.message(e.what());
        return true;
    }
}

}  // namespace

EarthworkResult CVordDoc::GenerateEarthwork(GenerationWay way) {
    return lumo::GenerateEarthwork(m_gtList, m_aTsf, way);
}

bool CVordDoc::GenerateTransport(GenerationWay way) {
    try {
        return lumo::GenerateTransport(m_aZcb, m_aYsl, way);
    } catch (const AmountOverflow& e) {
        prompter().message(e.what());  // nothing was changed
        return false;
    }
}

bool CVordDoc::GenerateFoundationMaterials(Zcb& table, GenerationWay way) {
    std::optional<ConcreteConversion> conversion = prompter().askConcreteConversion();
    if (!conversion) return false;
    return generateTable(prompter(), [&] {
        return lumo::GenerateFoundationMaterials(table, m_gtList, m_gcInfo, *conversion, way);
    });
}

bool CVordDoc::GenerateTowerMaterials(Zcb& table, GenerationWay way) {
    return generateTable(prompter(), [&] { return lumo::GenerateTowerMaterials(table, m_gtList, m_gcInfo, way); });
}

bool CVordDoc::GenerateStringingMaterials(Zcb& table, bool higherLosses, GenerationWay way) {
    return generateTable(prompter(),
                         [&] { return lumo::GenerateStringingMaterials(table, m_gcInfo, higherLosses, way); });
}

bool CVordDoc::GenerateFittingMaterials(Zcb& table, GenerationWay way) {
    return generateTable(prompter(), [&] { return lumo::GenerateFittingMaterials(table, m_jjList, way); });
}

}  // namespace lumo
