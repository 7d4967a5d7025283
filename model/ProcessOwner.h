// Who a file left beside a budget belongs to: the user, the computer and the process that
// wrote it. A lock of an open budget and the temporary file of a save carry it, so that
// another copy of the program can say who has the budget open, and can tell a file whose
// writer ended without cleaning up from one that is still in use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace lumo {

struct ProcessOwner {
    std::string user;  // login name
    std::string host;  // computer name
    long pid = 0;      // process number on that computer
    // When the process started, in clock ticks after the computer started (as the system
    // lists its processes); 0 when unknown. A process number is given again once its process
    // has ended: the start time tells the writer from a later process of the same number.
    unsigned long long started = 0;
};

// This process.
ProcessOwner thisProcess();

// Whether `owner` is this process.
bool isThisProcess(const ProcessOwner& owner);

// Whether the process is known to have ended: it ran on this computer and no process of its
// number runs now, or only one that has ended and waits for its parent to notice (it holds
// nothing any more), or one that started at another time than `owner`; or its number is
// one no process of this computer can have (0, or past what a process number holds). A
// process of another computer (a budget in a shared folder) is never taken for ended, since
// nothing here can see it.
bool hasEnded(const ProcessOwner& owner);

// Answers hasEnded for many owners, asking the system about each process number once: a
// folder may hold thousands of files that name the same few processes, and going through
// them must cost no more than reading their names. Made for one pass over them, so that a
// process that ends meanwhile is seen by the next one.
class EndedProcesses {
public:
    bool hasEnded(const ProcessOwner& owner);

private:
    struct Seen {
        bool listed = false;            // the system lists a process of that number
        bool ended = false;             // as a zombie, or (not listed) gone
        unsigned long long started = 0; // when it started; 0 when unknown
    };
    std::unordered_map<long, Seen> seen_;
};

// How many times this process has asked the system whether a process runs (for tests).
unsigned long long processLookupsForTesting();

// A time as the program shows when something happened, in local time: "2024-05-01 09:30".
std::string localTimeText(std::int64_t secondsSince1970);
// The time now, so written.
std::string localTimeText();

}  // namespace lumo
