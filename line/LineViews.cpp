#include "line/LineViews.h"

#include "line/FittingForms.h"
#include "line/LineForms.h"
#include "line/TowerForms.h"
#include "line/XlInfoForm.h"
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

}  // namespace lumo::line
