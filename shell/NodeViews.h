// What the budget window shows, registered by the subsystems that build it.
//
// The budget window (CChildFrame) shows a view for the selected tree node; which view class
// that is, is registered here by node type and pane:
//
//   ViewPane::Content        the single view in the content column (NODE_ROOT, NODE_ZCB, ...)
//   ViewPane::Upper / Lower  the two views of the nested splitter (NODE_TOWERS, NODE_FITTINGS),
//                            and the item view above (NODE_XM_*: Upper)
//   ViewPane::FeeBelow       under the item view: 同屏显示[取费计算] (NODE_XM_*)
//   ViewPane::MaterialBelow  under the item view: 同屏显示[装材] (NODE_XM_*)
//
// A view that is shown again for the next node of its kind can be reloaded in place instead
// of being made anew (the material table, fee scheme, project and item views, and the lower
// views): register its reload operation with it. Every view finds its record through the
// document's current objects, which the tree has set before the view is made or reloaded.
//
//     registerNodeView<ZcbView>({NODE_ZCB}, ViewPane::Content, &ZcbView::RefreshPages);
//     registerNodeView<XmPropertyView>({NODE_XM_NOT_SUMMED, NODE_XM_CATEGORY0, NODE_XM_CATEGORY1,
//                                       NODE_XM_CATEGORY2, NODE_XM_CATEGORY3}, ViewPane::Upper,
//                                      &XmPropertyView::RefreshPages);
//
// Until a subsystem registers its view, a placeholder stands in that names the node and the
// view to come (PlaceholderView); the placeholders are registered through this same call.
//
// Two more things a budget window hosts come from elsewhere: the dialogs of its docking panes
// (112 定额编辑器, 129 套用定额, 130 套用装材), made when a pane first shows, and the report
// commands (32845 打印报表..., 32771 报表生成器). Register them once at start-up.
#pragma once

#include <functional>
#include <initializer_list>

#include "fw/ViewBase.h"

class QWidget;

namespace lumo::shell {

class CChildFrame;

enum class ViewPane { Content, Upper, Lower, FeeBelow, MaterialBelow };

struct NodeView {
    fw::ViewFactory factory;
    // Reloads a view of this class already shown, for the document's new current object;
    // empty: the view is made anew each time.
    std::function<void(fw::ViewBase&)> reload;
};

// Registers the view of `pane` for each node type, replacing what was registered before.
void registerNodeView(std::initializer_list<int> nodeTypes, ViewPane pane, fw::ViewFactory factory,
                      std::function<void(fw::ViewBase&)> reload = {});

template <class V>
void registerNodeView(std::initializer_list<int> nodeTypes, ViewPane pane, void (V::*reload)() = nullptr) {
    std::function<void(fw::ViewBase&)> reloadView;
    if (reload) reloadView = [reload](fw::ViewBase& view) { (static_cast<V&>(view).*reload)(); };
    registerNodeView(nodeTypes, pane, fw::ViewFactory::of<V>(), std::move(reloadView));
}

// The view registered for the node type and pane; an empty factory for a pair that shows
// nothing.
NodeView nodeView(int nodeType, ViewPane pane);

// The dialog of docking pane `paneId`, made on the pane's first showing (the frame gives the
// norm editor itself, the two selection panes its document).
using PaneDialogMaker = std::function<QWidget*(CChildFrame& frame)>;
void registerPaneDialog(int paneId, PaneDialogMaker make);
PaneDialogMaker findPaneDialog(int paneId);

// What a report command of the budget window runs (the report dialogs).
using FrameCommand = std::function<void(CChildFrame& frame)>;
void registerFrameCommand(int commandId, FrameCommand run);
FrameCommand findFrameCommand(int commandId);

// Puts back the placeholders and forgets every pane dialog and command (tests).
void resetNodeViews();

}  // namespace lumo::shell
