// A file of a name that no file has yet, for a temporary file beside another: the safe
// writer's copy of a file being saved, a lock's replacement.
#pragma once

#include <string>
#include <sys/types.h>

namespace lumo {

// Creates and opens a new file named `stem` followed by eight random hexadecimal digits,
// tried again with other digits while a file (or anything else) of that name is there; a
// name that is taken is never opened. `flags` are open(2)'s (O_WRONLY, O_RDWR, ...), to which
// O_CREAT, O_EXCL and O_CLOEXEC are added; the system applies the umask to `mode`. Returns
// the descriptor and puts the file's name in `name`, or -1 with errno set (EEXIST when every
// name tried was taken).
int createUniqueFile(const std::string& stem, int flags, mode_t mode, std::string& name);

}  // namespace lumo
