/*
 * Ties the tree's node types to the view classes that show them. Each entry gives the node types,
 * the pane the view sits in and, for some views, the method that refreshes it. The library panes
 * and the norm editor pane are registered by functions of their own at the end.
 */
#include "project/ProjectViews.h"

#include "project/DeEditDlg.h"
#include "project/FirstPropertyView.h"
#include "project/FyBrowView.h"
#include "project/JsbView.h"
#include "project/LibraryPanes.h"
#include "project/QfbView.h"
#include "project/XmPropertyView.h"
#include "project/ZbBrowForm.h"
#include "project/ZxmPropertyView.h"
#include "shell/NodeTypes.h"
#include "shell/NodeViews.h"

namespace lumo::project {

void registerProjectViews() {
    using namespace shell;
    registerNodeView<XmPropertyView>({NODE_XM_NOT_SUMMED, NODE_XM_CATEGORY0, NODE_XM_CATEGORY1, NODE_XM_CATEGORY2,
                                      NODE_XM_CATEGORY3},
                                     ViewPane::Upper, &XmPropertyView::RefreshPages);
    registerNodeView<ZbBrowForm>({NODE_ESTIMATE}, ViewPane::Content);
    registerNodeView<ZxmPropertyView>({NODE_ZXM, NODE_ZXM_EXCLUDED}, ViewPane::Content, &ZxmPropertyView::RefreshPages);
    // The same five node types as for XmPropertyView above, but in another pane, so these nodes
    // have two views at once. A type added to one list and not to the other would get only half of
    // the pair.
    registerNodeView<FyBrowView>({NODE_XM_NOT_SUMMED, NODE_XM_CATEGORY0, NODE_XM_CATEGORY1, NODE_XM_CATEGORY2,
                                  NODE_XM_CATEGORY3},
                                 ViewPane::FeeBelow, &FyBrowView::LoadFromDocument);
    registerNodeView<FirstPropertyView>({NODE_ROOT}, ViewPane::Content);
    registerNodeView<QfbView>({NODE_QFB}, ViewPane::Content, &QfbView::RefreshScheme);
    registerNodeView<JsbView>({NODE_ZCB_LIST, NODE_QFB_LIST}, ViewPane::Content);
    registerLibraryPanes();
    registerNormEditorPane();
}

}  // namespace lumo::project
