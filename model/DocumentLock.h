// The lock of an open budget, as desktop programs keep it: a small hidden file beside the
// budget, ".~lock.<file name>#", that names the user, the computer and the process that has
// the budget open and since when. Another copy of the program that opens the budget reads it
// and can say who has it open before two people change it at once (whoever saves last would
// win). The lock goes when the budget is closed; one left by a process that has ended (a
// crash) is ignored and replaced.
#pragma once

#include <optional>
#include <string>

#include "model/ProcessOwner.h"

namespace lumo {

struct LockHolder {
    ProcessOwner owner;
    std::string since;  // when it opened the budget, as localTimeText() gives it
};

// The lock file of `document`.
std::string lockFileOf(const std::string& document);

// The holder of the lock beside `document` when it is another process that may still have
// the budget open; none when there is no lock, it cannot be read, it is this process's own
// or its process has ended.
std::optional<LockHolder> otherLockHolder(const std::string& document);

// The lock this process keeps on one open budget.
class DocumentLock {
public:
    DocumentLock() = default;
    ~DocumentLock() { release(); }
    DocumentLock(const DocumentLock&) = delete;
    DocumentLock& operator=(const DocumentLock&) = delete;

    // Locks `document`, after letting go of the budget locked before. A lock that cannot be
    // written (a read-only folder, a CD) is no error: the budget is then open without one.
    // A lock of another process is replaced: the person chose to open the budget all the
    // same, and the lock now names the one who opened it last.
    void hold(const std::string& document);
    // Removes the lock, when it still names this process.
    void release();

    // The budget locked, empty when none.
    const std::string& document() const { return document_; }

private:
    std::string document_;
    std::string lockFile_;
};

}  // namespace lumo
