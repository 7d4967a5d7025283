#include "model/DocTimerList.h"

#include <algorithm>
#include <vector>

namespace lumo {

DocTimerList& DocTimerList::global() {
    static DocTimerList list;
    return list;
}

void DocTimerList::add(TimerTarget* document) {
    if (document && !contains(document)) documents_.push_front(Member{document, nextSerial_++});
}

void DocTimerList::remove(TimerTarget* document) {
    documents_.remove_if([document](const Member& m) { return m.document == document; });
}

bool DocTimerList::contains(const TimerTarget* document) const {
    return std::any_of(documents_.begin(), documents_.end(),
                       [document](const Member& m) { return m.document == document; });
}

bool DocTimerList::isMember(const Member& member) const {
    return std::any_of(documents_.begin(), documents_.end(), [&member](const Member& m) {
        return m.document == member.document && m.serial == member.serial;
    });
}

int DocTimerList::NotifyAll(int commandId) {
    // A handler may close documents (its own or another) or open new ones, so the walk goes
    // over a snapshot and reaches only those still in the list under the same serial.
    std::vector<Member> snapshot(documents_.begin(), documents_.end());
    int notified = 0;
    for (const Member& member : snapshot) {
        if (!isMember(member)) continue;
        member.document->OnCmdMsg(commandId);
        ++notified;
    }
    return notified;
}

void DocTimerList::StartTimer(unsigned elapseMs, int commandId) {
    elapseMs_ = elapseMs;
    commandId_ = commandId;
}

}  // namespace lumo
