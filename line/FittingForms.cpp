/*
 * Builds the tables for the two grids of the fitting branch and links them: when the current
 * record of the upper list changes, the lower view loads again from the document.
 */
#include "line/FittingForms.h"

#include "line/LineIds.h"
#include "model/VordDoc.h"
#include "shell/ChildFrame.h"

namespace lumo::line {

JjListForm::JjListForm() : LineGridForm(IDD_JJLIST_FORM, kFittingGridId, IDC_JJLIST_GRID) {}

std::unique_ptr<GridTable> JjListForm::makeTable(CVordDoc& document) {
    auto table = std::make_unique<FittingTable>(document);
    table->hints = viewHints();
    return table;
}

const void* JjListForm::rowsContainer() const { return budget() ? &budget()->m_jjList.Ajj : nullptr; }

void JjListForm::currentRecordChanged() {
    auto* frame = qobject_cast<shell::CChildFrame*>(documentWindow());
    // Either cast can give null, for another kind of frame or lower view; then nothing is
    // reloaded.
    if (auto* below = frame ? qobject_cast<ZcView*>(frame->GetLowerView()) : nullptr) below->LoadFromDocument();
}

ZcView::ZcView() : LineGridForm(IDD_ZC_VIEW, kFittingMaterialGridId, IDC_ZC_GRID) {}

std::unique_ptr<GridTable> ZcView::makeTable(CVordDoc& document) {
    return std::make_unique<MaterialRowsTable>(document, MaterialRowsKind::FittingMaterials);
}

}  // namespace lumo::line
