/*
 * Keeps the process-wide registry from which views are looked up by node type and pane, and pane
 * dialogs and frame commands by id. The first call of any function here fills in the placeholder
 * views. Later registrations under the same key replace what was there, so a real view takes over
 * from its placeholder simply by registering. Lookups hand out copies, and an unknown key gives an
 * empty object rather than an error, so callers test the result before using it.
 */
#include "shell/NodeViews.h"

#include <map>
#include <utility>

#include "shell/NodeTypes.h"
#include "shell/PlaceholderView.h"

namespace lumo::shell {

namespace {

using enum PlaceholderKind;

constexpr std::initializer_list<int> kItemTypes = {NODE_XM_NOT_SUMMED, NODE_XM_CATEGORY0, NODE_XM_CATEGORY1,
                                                   NODE_XM_CATEGORY2, NODE_XM_CATEGORY3};

struct Registry {
    bool ready = false;
    std::map<std::pair<int, ViewPane>, NodeView> views;
    std::map<int, PaneDialogMaker> panes;
    std::map<int, FrameCommand> commands;
};

template <PlaceholderKind K>
void placeholder(std::initializer_list<int> types, ViewPane pane) {
    registerNodeView<PlaceholderFor<K>>(types, pane, &PlaceholderView::reload);
}

// Goes through registerNodeView and so back into registry(). This works only because registry()
// sets its ready flag before calling here.
void registerPlaceholders() {
    placeholder<FirstPropertyView>({NODE_ROOT}, ViewPane::Content);
    placeholder<GtListForm>({NODE_TOWERS}, ViewPane::Upper);
    placeholder<GtView>({NODE_TOWERS}, ViewPane::Lower);
    placeholder<JjListForm>({NODE_FITTINGS}, ViewPane::Upper);
    placeholder<ZcView>({NODE_FITTINGS}, ViewPane::Lower);
    placeholder<XlInfoForm>({NODE_LINE_INFO}, ViewPane::Content);
    placeholder<JsbView>({NODE_ZCB_LIST, NODE_QFB_LIST}, ViewPane::Content);
    placeholder<ZcbView>({NODE_ZCB}, ViewPane::Content);
    placeholder<TsfForm>({NODE_EARTHWORK}, ViewPane::Content);
    placeholder<YslForm>({NODE_TRANSPORT}, ViewPane::Content);
    placeholder<DxxsForm>({NODE_TERRAIN}, ViewPane::Content);
    placeholder<QfbView>({NODE_QFB}, ViewPane::Content);
    placeholder<ZbBrowForm>({NODE_ESTIMATE}, ViewPane::Content);
    placeholder<ZxmPropertyView>({NODE_ZXM, NODE_ZXM_EXCLUDED}, ViewPane::Content);
    placeholder<XmPropertyView>(kItemTypes, ViewPane::Upper);
    placeholder<FyBrowView>(kItemTypes, ViewPane::FeeBelow);
    placeholder<ZcbView>(kItemTypes, ViewPane::MaterialBelow);
}

Registry& registry() {
    static Registry r;
    if (!r.ready) {
        // Set before the placeholders are registered: each registration calls registry() again,
        // and with the flag still false that would recurse without end.
        r.ready = true;
        registerPlaceholders();
    }
    return r;
}

}  // namespace

void registerNodeView(std::initializer_list<int> nodeTypes, ViewPane pane, fw::ViewFactory factory,
                      std::function<void(fw::ViewBase&)> reload) {
    Registry& r = registry();
    // Factory and reload are copied, not moved, because the same pair is stored under each type of
    // the list.
    for (int type : nodeTypes) r.views[{type, pane}] = NodeView{factory, reload};
}

NodeView nodeView(int nodeType, ViewPane pane) {
    const Registry& r = registry();
    auto it = r.views.find({nodeType, pane});
    return it == r.views.end() ? NodeView{} : it->second;
}

void registerPaneDialog(int paneId, PaneDialogMaker make) { registry().panes[paneId] = std::move(make); }

PaneDialogMaker findPaneDialog(int paneId) {
    const Registry& r = registry();
    auto it = r.panes.find(paneId);
    return it == r.panes.end() ? PaneDialogMaker{} : it->second;
}

void registerFrameCommand(int commandId, FrameCommand run) { registry().commands[commandId] = std::move(run); }

FrameCommand findFrameCommand(int commandId) {
    const Registry& r = registry();
    auto it = r.commands.find(commandId);
    return it == r.commands.end() ? FrameCommand{} : it->second;
}

// The ready flag stays set after the clearing, so the placeholders must be registered again
// explicitly.
void resetNodeViews() {
    Registry& r = registry();
    r.views.clear();
    r.panes.clear();
    r.commands.clear();
    registerPlaceholders();
}

}  // namespace lumo::shell
