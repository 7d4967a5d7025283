// What the safe writer (model/SafeFile.cpp) shares with the recovery of the saves into a file
// itself that were interrupted (model/InterruptedSave.cpp): the names of its temporary files,
// and its writing into the file. Not for other callers.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "model/ProcessOwner.h"

namespace lumo {

// The part of a file's name that the names of its temporary files carry.
std::string tempNamePart(const std::string& leaf);
// The computer's name as the names of temporary files carry it.
std::string tempHostPart(std::string host);
// The 16 hexadecimal digits that tell the file `leaf` from others whose names begin alike, in
// the names of the files kept beside it whose names carry only the first part of a long one.
std::string leafDigits(std::string_view leaf);
// The file and the writer a temporary file names; false for a name of another form (an
// older temporary file, which says nothing of its writer and is left alone).
bool parseTempName(std::string_view leaf, std::string& file, ProcessOwner& writer);

// The file a save of `path` writes: where `path` is a symbolic link, the file it leads to
// (a private copy replaces the link itself, and is not asked for this).
std::filesystem::path fileSavedAs(const std::string& path);

// Makes the folder's entries (a rename, a new name, a removed one) reach the disk.
void syncFolder(const std::filesystem::path& folder);

// Two saves that wrote into a file at once would leave each other's bytes in it: each holds
// it alone while it writes (model/SaveTurn.h), and a save that finds another still writing is
// refused with this.
constexpr const char* kAnotherWriter = "另一次保存正在写入这个文件。请稍后再试。";

// Makes the file `out` hold what `in` holds from its start, and syncs it to the disk; 0, or
// the error of the system call that failed. `changed` tells whether the file was changed.
int copyIntoFile(int in, int out, bool& changed);

}  // namespace lumo
