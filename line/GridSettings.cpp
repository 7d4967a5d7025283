/*
 * Finds a grid's settings in the document and stores column widths and frozen counts there; an
 * unknown grid or column is skipped.
 */
#include "line/GridSettings.h"

#include "model/VordDoc.h"

namespace lumo::line {

GridSet* gridSetting(CVordDoc& document, int gridId) {
    if (gridId < 1 || gridId > CVordDoc::kGridCount) return nullptr;
    // Ids start at 1 and the array at 0, so grid 6 is element 5.
    return &document.m_gridSets[static_cast<std::size_t>(gridId - 1)];
}

void storeColumnWidth(CVordDoc& document, int gridId, int column, int width) {
    if (GridSet* set = gridSetting(document, gridId))
        if (GridLayout* layout = set->Alayout.at(column)) layout->kd = width;
}

void storeFrozenCount(CVordDoc& document, int gridId, int frozenCount) {
    if (GridSet* set = gridSetting(document, gridId)) set->djls = frozenCount;
}

}  // namespace lumo::line
