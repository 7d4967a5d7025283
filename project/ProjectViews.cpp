#include "project/ProjectViews.h"

#include "project/XmPropertyView.h"
#include "shell/NodeTypes.h"
#include "shell/NodeViews.h"

namespace lumo::project {

void registerProjectViews() {
    using namespace shell;
    registerNodeView<XmPropertyView>({NODE_XM_NOT_SUMMED, NODE_XM_CATEGORY0, NODE_XM_CATEGORY1, NODE_XM_CATEGORY2,
                                      NODE_XM_CATEGORY3},
                                     ViewPane::Upper, &XmPropertyView::RefreshPages);
}

}  // namespace lumo::project
