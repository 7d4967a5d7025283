// The route a command takes, and what a menu item or button needs to know about it.
//
// The route is a list of targets asked in order; the main frame builds it as: the active
// budget window's active view, that view's document, the budget window, the application,
// the main frame. The buttons of dialogs, pages and forms take the route from where they
// stand (fw/ControlRoute.h). The first target that takes a command ends its journey.
#pragma once

#include <functional>
#include <vector>

#include "fw/CommandTarget.h"

namespace fw {

class CommandRouter {
public:
    using Route = std::function<std::vector<CommandTarget*>()>;

    explicit CommandRouter(Route route) : route_(std::move(route)) {}

    // The state of a command for its menu items and buttons. The first update handler on
    // the route decides; when none decides whether the command is enabled, it is enabled
    // exactly when some target on the route has a handler for it. A command nobody
    // handles is therefore disabled. `decided` (when given) tells whether an update
    // handler or a handler stood on the route at all.
    CommandState query(int id, bool* decided = nullptr) const;

    // Runs the command, unless its state says it is disabled (a button can be clicked or a
    // shortcut pressed before the idle update has caught up with the documents). Returns
    // whether a handler ran.
    bool execute(int id) const;

    bool hasHandler(int id) const;

    // Called after every command that ran, so the bars can catch up at once.
    void setAfterExecute(std::function<void(int id)> hook) { afterExecute_ = std::move(hook); }

    std::vector<CommandTarget*> route() const;

private:
    Route route_;
    std::function<void(int)> afterExecute_;
};

}  // namespace fw
