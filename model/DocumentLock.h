// The lock of an open budget, as desktop programs keep it: a small hidden file beside the
// budget, ".~lock.<file name>#", that names the user, the computer and the process that has
// the budget open and since when. Another copy of the program that opens the budget reads it
// and can say who has it open before two people change it at once (whoever saves last would
// win). When a second copy opens the budget all the same, it adds itself after the first; a
// copy that closes the budget takes out only itself, so that the budget stays locked while
// any copy still has it open. A copy that has ended (a crash) holds nothing and is dropped.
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

// Another process that may still have `document` open: the one that has had it longest of
// those the lock names. None when there is no lock, it cannot be read, or it names only this
// process and processes that have ended.
std::optional<LockHolder> otherLockHolder(const std::string& document);

// What the program says of a budget another copy has open: the file, who has it open, on
// which computer and since when ("“线路.lmo”已经在另一个LUMO中打开：...").
std::string describeLockHolder(const std::string& document, const LockHolder& holder);

// Why a save may not write over `target`: another copy of the program has it open, and the
// two would overwrite each other's saves. Says who has it, as opening it does. Empty when
// `target` is free, or when it is `ownFile`, the file this document was opened from (opened
// all the same, each copy saves its own).
std::string lockedSaveTargetRefusal(const std::string& target, const std::string& ownFile);

// What the program says when the lock of `document` is no lock file of its own and stays
// as it is: the budget is open, but another copy of the program will not hear of it.
std::string foreignLockNotice(const std::string& document);

// The lock this process keeps on one open budget.
class DocumentLock {
public:
    DocumentLock() = default;
    ~DocumentLock() { release(); }
    DocumentLock(const DocumentLock&) = delete;
    DocumentLock& operator=(const DocumentLock&) = delete;

    // Locks `document`, after letting go of the budget locked before. A lock that cannot be
    // written (a read-only folder, a CD) is no error: the budget is then open without one.
    // One that is also another file's name (a hard link) is replaced, and that file keeps its
    // bytes. One that is no lock file of this program's (a symbolic link, a pipe, a device or
    // a folder in its place, or a file longer than any lock) stays as it is, and the budget is
    // open without one: false then, so that the person is told (foreignLockNotice).
    // Another process that has the budget open (the person chose to open it all the same)
    // keeps its place in the lock, before this one.
    bool hold(const std::string& document);
    // Takes this process out of the lock; the lock goes with the last process in it.
    void release();

    // The budget locked, empty when none.
    const std::string& document() const { return document_; }

private:
    std::string document_;
    std::string lockFile_;
};

}  // namespace lumo
