// The access that a file made for another file takes over from it: the lock of a budget, the
// complete copy that a save writing into the budget itself keeps. Whoever may read or write the
// budget must be able to read or write these too, whoever made them: the budget's owner must
// find out from the lock who else has it open, and must be able to read the copy that makes
// good a save another user's crash cut short.
#pragma once

#include <string>
#include <sys/stat.h>

namespace lumo {

// Gives the file open at `fd`, which this process made for the file at `of` (`ofStat` as stat()
// saw it), the access `of` has, as a POSIX access control list: the rights `of`'s list or
// permissions give, none to execute. Where `fd` cannot belong to `of`'s owner or group (a user
// may give a file neither to another user nor to a group not their own), the list names that
// owner and that group with the rights they have on `of`, and the group `fd` belongs to instead
// gets nothing. Its owner, who made it, may read and write it. False when the file system keeps
// no access lists (an sshfs share) or the list cannot be read or given: `fd` then keeps what it had.
bool giveAccessOf(int fd, const std::string& of, const struct stat& ofStat);

}  // namespace lumo
