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
#include <vector>

#include "model/ProcessOwner.h"

namespace lumo {

struct LockHolder {
    ProcessOwner owner;
    std::string since;  // when it opened the budget, as localTimeText() gives it
};

// The lock file of `document`: beside the file its name leads to (a symbolic link followed),
// so that a budget has one lock by whatever name it is opened, and a save, which writes the
// file the link leads to, is seen by every copy that has it open.
std::string lockFileOf(const std::string& document);

// Another process that may still have `document` open: the one that has had it longest of
// those the lock names. None when there is no lock, it cannot be read, or it names only this
// process and processes that have ended.
std::optional<LockHolder> otherLockHolder(const std::string& document);

// Every process the lock of `document` names, in the order they opened the budget (this
// process too, where it is named), without those of this computer that have ended. A process
// of another computer is kept: nothing here can see it end. Empty when there is no lock or it
// cannot be read.
std::vector<LockHolder> lockHolders(const std::string& document);

// The processes other than this one that may still have `document` open (lockHolders without
// this process), in the order they opened it.
std::vector<LockHolder> otherLockHolders(const std::string& document);

// What the program says of a budget other copies have open: the file, as a person reads its
// name, and each copy on a line of its own, in the lock's order: who has it open, on which
// computer and since when ("“线路.lmo”已经在另一个LUMO中打开：..."). Of more than ten copies,
// the first nine and how many more.
std::string describeLockHolders(const std::string& document, const std::vector<LockHolder>& holders);
std::string describeLockHolder(const std::string& document, const LockHolder& holder);
// One holder as those messages name it: "用户 …，计算机 …（进程 …），自 … 起".
std::string describeHolder(const LockHolder& holder);

// What opening `document` asks when other copies have it open (otherLockHolders): every one of
// them, and that whoever saves last overwrites the others' saves. Empty when nobody else has
// it open.
std::string openedElsewhereQuestion(const std::string& document);

// Why a save may not write over `target`: other copies of the program have it open, and they
// would overwrite each other's saves. Says who has it, as opening it does. Empty when
// `target` is free, or when it is `ownFile`, the file this document was opened from (opened
// all the same, each copy saves its own).
std::string lockedSaveTargetRefusal(const std::string& target, const std::string& ownFile);

// What the program says when the lock of `document` is no lock file of its own and stays
// as it is: the budget is open, but another copy of the program will not hear of it.
std::string foreignLockNotice(const std::string& document);

// Whether the lock of `document` has no room for this process: it is longer than any lock
// this program writes, or as full as a lock may be. Whoever opens the budget all the same is
// then not named to the next one who opens it.
bool lockIsFull(const std::string& document);

// For the mark a save leaves beside a budget while it writes into it (model/SaveTurn.h), which
// names its writer as a lock names a holder: the lines that name `holders` in a lock; the
// holders that the lines of the file open at `fd` name (read afresh, as far as a lock may
// reach); and the access of `budget`, given to the file open at `fd` that this process has
// just made beside it, so that whoever may save the budget may read and write that file.
std::string lockText(const std::vector<LockHolder>& holders);
std::vector<LockHolder> lockHoldersIn(int fd);
void giveBudgetAccess(int fd, const std::string& budget);

// Calls `step` while a lock that is also another file's name is replaced by a new file: once
// the new file (`replacement`) is made, and once it is `written`, before it is put in place.
// For tests of what another copy does in between; nullptr for none.
using LockReplacementStep = void (*)(const std::string& replacement, bool written);
void setLockReplacementStepForTesting(LockReplacementStep step);

// The lock this process keeps on one open budget.
class DocumentLock {
public:
    DocumentLock() = default;
    ~DocumentLock() { release(); }
    DocumentLock(const DocumentLock&) = delete;
    DocumentLock& operator=(const DocumentLock&) = delete;

    // Locks `document`, after letting go of the budget locked before; asked again for the
    // same budget, does nothing. Only a process that may write the budget takes a place in its
    // lock (one that may only read it cannot undo another's save); a read-only budget, or one
    // on a CD, is open without one. A lock this process makes is given the budget's
    // owner (where this process may give it: as root), group, permissions and access list, so
    // that everyone who may save the budget can add themselves to it; where it cannot have the
    // budget's owner or group, its access list names them.
    // Another process that has the budget open (the person chose to open it all the same)
    // keeps its place in the lock, before this one. A lock that is also another file's name
    // (a hard link) is replaced, and that file keeps its bytes.
    // False when the budget is open without this process in its lock and the person is to be
    // told (notice()): the lock is no lock file of this program's (a symbolic link, a pipe, a
    // device or a folder in its place, or a file longer than any lock that names nobody still
    // holding the budget) and stays as it is, or it cannot be written (another user's lock
    // this one may not write, a folder that takes no new file, a name too long for a file, the
    // mount point of a share that dropped, model/MountTable.h).
    // A full lock that names another process still holding the budget is not told of here:
    // whoever opens the budget is asked about that process first, and told then that the lock
    // is full (lockIsFull).
    bool hold(const std::string& document);
    // Takes this process out of the lock; the lock goes with the last process in it.
    void release();

    // The budget locked, empty when none.
    const std::string& document() const { return document_; }
    // What the person is told when hold() returned false.
    const std::string& notice() const { return notice_; }

private:
    std::string asked_;     // the budget hold() was last asked for, locked or not
    std::string document_;
    std::string budget_;    // its file, as the name leads to it
    std::string lockFile_;
    std::string notice_;
};

}  // namespace lumo
