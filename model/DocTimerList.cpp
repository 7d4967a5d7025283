#include "DocTimerList.h"

#include <algorithm>
#include <vector>

namespace lumo {

DocTimerList& DocTimerList::global() {
    static DocTimerList list;
    return list;
}

void DocTimerList::add(CommandTarget* document) {
    if (document && !contains(document)) documents_.push_front(document);
}

void DocTimerList::remove(CommandTarget* document) { documents_.remove(document); }

bool DocTimerList::contains(const CommandTarget* document) const {
    return std::find(documents_.begin(), documents_.end(), document) != documents_.end();
}

int DocTimerList::NotifyAll(int commandId) {
    // A handler may close documents (its own or another) or open new ones, so the walk goes
    // over a snapshot and reaches only those still in the list.
    std::vector<CommandTarget*> snapshot(documents_.begin(), documents_.end());
    int notified = 0;
    for (CommandTarget* document : snapshot) {
        if (!contains(document)) continue;
        document->OnCmdMsg(commandId);
        ++notified;
    }
    return notified;
}

void DocTimerList::StartTimer(unsigned elapseMs, int commandId) {
    elapseMs_ = elapseMs;
    commandId_ = commandId;
}

}  // namespace lumo
