#include "line/LineViews.h"

#include "line/FittingForms.h"
#include "line/LineForms.h"
#include "line/TowerForms.h"
#include "line/XlInfoForm.h"
#include "model/MaterialTableRecords.h"
#include "shell/NodeTypes.h"
#include "shell/NodeViews.h"

namespace lumo::line {

void registerLineViews() {
    using shell::ViewPane;
    shell::registerNodeView<XlInfoForm>({shell::NODE_LINE_INFO}, ViewPane::Content);
    shell::registerNodeView<TsfForm>({shell::NODE_EARTHWORK}, ViewPane::Content);
    shell::registerNodeView<YslForm>({shell::NODE_TRANSPORT}, ViewPane::Content);
    shell::registerNodeView<DxxsForm>({shell::NODE_TERRAIN}, ViewPane::Content);
    shell::registerNodeView<GtListForm>({shell::NODE_TOWERS}, ViewPane::Upper);
    shell::registerNodeView<GtView>({shell::NODE_TOWERS}, ViewPane::Lower, &GtView::RefreshPages);
    shell::registerNodeView<JjListForm>({shell::NODE_FITTINGS}, ViewPane::Upper);
    shell::registerNodeView<ZcView>({shell::NODE_FITTINGS}, ViewPane::Lower, &ZcView::LoadFromDocument);
}

int MaterialTarget::append(std::unique_ptr<Zc> row) const {
    const int index = rows->appendRow(std::move(row));
    form->showAppendedRow(index);
    return index;
}

std::optional<MaterialTarget> materialTarget(fw::ViewBase* view) {
    if (auto* fittingMaterials = qobject_cast<ZcView*>(view))
        if (MaterialRowsTable* rows = fittingMaterials->materials()) return MaterialTarget{fittingMaterials, rows};
    auto* towers = qobject_cast<GtView*>(view);
    if (!towers) return std::nullopt;
    LineGridPage* page = towers->activeMaterialPage();
    auto* rows = page ? static_cast<MaterialRowsTable*>(page->form()->table()) : nullptr;
    if (!rows) return std::nullopt;
    return MaterialTarget{page->form(), rows};
}

}  // namespace lumo::line
