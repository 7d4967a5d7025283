// What a line form writes back into its grid setting when the estimator resizes a column or
// drags the frozen edge. Both are stored with the budget at its next save and, alone of all
// changes, do not mark it modified (a layout is no change of the budget's data).
#pragma once

namespace lumo {
class CVordDoc;
class GridSet;
}  // namespace lumo

namespace lumo::line {

// The grid setting of grid `gridId` (1 to 20); null for another id.
GridSet* gridSetting(CVordDoc& document, int gridId);

// The new width of column `column`, kept only for a column that has a layout (the per-base
// columns of a material table have none and are 60 wide again at the next build).
void storeColumnWidth(CVordDoc& document, int gridId, int column, int width);
// The new frozen-column count.
void storeFrozenCount(CVordDoc& document, int gridId, int frozenCount);

}  // namespace lumo::line
