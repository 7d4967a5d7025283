#include "line/LineViews.h"

#include "line/LineForms.h"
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
}

}  // namespace lumo::line
