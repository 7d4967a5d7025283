// The document timer: one list of every live budget document, which the shell's
// one-second timer walks to send each document the auto-save tick.
#pragma once

#include <cstdint>
#include <list>

namespace lumo {

// The command the timer sends to every document once a second.
inline constexpr int ID_AUTOSAVE_TICK = 87;

// What the timer can send a command to: a budget document's command routing.
class TimerTarget {
public:
    virtual ~TimerTarget() = default;
    // Handles the command; false when the target has no handler for it.
    virtual bool OnCmdMsg(int commandId) = 0;
};

class DocTimerList {
public:
    // The program's one list. Every budget document adds itself on construction and leaves
    // on destruction, also the documents built only to read a library.
    static DocTimerList& global();

    DocTimerList() = default;
    DocTimerList(const DocTimerList&) = delete;
    DocTimerList& operator=(const DocTimerList&) = delete;

    // At the head of the list, so that the newest document is notified first.
    void add(TimerTarget* document);
    void remove(TimerTarget* document);
    bool contains(const TimerTarget* document) const;
    int count() const { return static_cast<int>(documents_.size()); }

    // Sends the command to every document, newest first, and returns how many were reached.
    // A document that a handler closes is not notified afterwards, and one that a handler
    // opens waits for the next tick.
    int NotifyAll(int commandId);

    // Records the interval and the command; the shell runs the timer and calls TimerProc.
    void StartTimer(unsigned elapseMs, int commandId);
    unsigned elapse() const { return elapseMs_; }
    int commandId() const { return commandId_; }
    // One tick: NotifyAll with the recorded command.
    int TimerProc() { return NotifyAll(commandId_); }

private:
    // A document is known by its address and the number it got when it was added: a
    // document opened during a tick may be given the address of one closed in it, and must
    // still wait for the next tick.
    struct Member {
        TimerTarget* document;
        std::uint64_t serial;
    };
    bool isMember(const Member& member) const;

    std::list<Member> documents_;
    std::uint64_t nextSerial_ = 0;
    unsigned elapseMs_ = 0;
    int commandId_ = ID_AUTOSAVE_TICK;
};

}  // namespace lumo
