// The saves into a file itself that were interrupted (model/SafeFile.h has the table of what a
// kill at each of its steps leaves): judging what a save left beside the file and in it, and
// making the file good with the complete copy the save kept.
#pragma once

#include <filesystem>
#include <string>

namespace lumo {

// A complete copy that a save which wrote into the file itself kept, and the save did not
// remove: it was interrupted (see above).
struct InterruptedSave {
    std::string copy;          // its name; empty when there is none
    bool fileWritten = false;  // a save had begun to write the file: restoreInterruptedSave
                               // makes it whole
    bool savedSince = false;   // (not begun) the file was written after the copy was made
};

// Looks beside `path` for the complete copies that saves which wrote into the file itself
// left when they were interrupted. While a save that may still run has kept its copy there,
// none is looked at (it may be writing the file), and none is found. Otherwise a copy equal
// to the file is removed: its save had written the file whole. A save had begun to write the
// file where the file is the first part of its copy and was changed after the copy was
// written. Where a save had, returns the latest copy of a save that had, or of a later one
// that had not begun yet (the file as the earlier left it); where none had, the latest copy.
InterruptedSave findInterruptedSave(const std::string& path);

// Whether a save into the file at `path` itself may still run: it kept its complete copy beside
// the file, and its writer may not have ended (as findInterruptedSave leaves such a copy alone).
// The file may then be in the middle of being written, and read as a budget cut short.
bool saveIntoFileMayRun(const std::string& path);

// Writes the complete copy `copy` into the file at `path`, as the interrupted save would have,
// keeping the copy until the file is written and synced, and then removes it and the copies
// other interrupted saves left; where the file is gone, the copy takes its name. It takes the
// turn to write the file first, as a save does (model/SaveTurn.h), and judges the file again
// then: where a save has run since `copy` was found, and it is no longer the copy that makes
// the file good, nothing is written and it returns false. Throws FileError, with the reason,
// when it cannot (another writer has the turn); the copy then stays.
bool restoreInterruptedSave(const std::string& path, const std::string& copy);

// For the safe writer (model/SafeFile.cpp): the name under which a save keeps its complete
// copy `temporary` of the file `leaf`, and the removal of the copies interrupted saves of
// `file` left, once a save has written it whole.
std::string completeCopyName(const std::string& temporary, const std::string& leaf);
void removeCompleteCopiesOf(const std::filesystem::path& file);

}  // namespace lumo
