#include "fw/CommandRouter.h"

#include <algorithm>

#include "fw/CommandIds.h"
#include "fw/PendingInput.h"

namespace fw {

std::vector<CommandTarget*> CommandRouter::route() const {
    std::vector<CommandTarget*> targets = route_ ? route_() : std::vector<CommandTarget*>{};
    // A target appears once, at its first place; empty places are dropped.
    std::vector<CommandTarget*> unique;
    for (CommandTarget* t : targets)
        if (t && std::find(unique.begin(), unique.end(), t) == unique.end()) unique.push_back(t);
    return unique;
}

bool CommandRouter::hasHandler(int id) const {
    for (CommandTarget* t : route()) {
        CommandMessage probe{CommandMessage::Kind::Probe, id, nullptr};
        if (t->onCommandMessage(probe)) return true;
    }
    return false;
}

CommandState CommandRouter::query(int id, bool* decided) const {
    CommandState state(id);
    for (CommandTarget* t : route()) {
        CommandMessage update{CommandMessage::Kind::Update, id, &state};
        if (t->onCommandMessage(update)) break;
    }
    bool known = true;
    if (!state.enableWasSet()) state.enable(known = hasHandler(id));
    if (decided) *decided = known;
    return state;
}

bool CommandRouter::execute(int id) const {
    // A cell still being edited is stored before any command runs (a save must write it);
    // a value its owner refuses stops the command. Cancel drops it instead.
    if (id != IDCANCEL && !commitFocusedInput()) return false;
    if (!query(id).isEnabled()) return false;
    bool ran = false;
    for (CommandTarget* t : route()) {
        CommandMessage run{CommandMessage::Kind::Execute, id, nullptr};
        // The handler may close windows or documents further along the route; nothing
        // after the first taker is touched.
        if (t->onCommandMessage(run)) {
            ran = true;
            break;
        }
    }
    if (ran && afterExecute_) afterExecute_(id);
    return ran;
}

}  // namespace fw
