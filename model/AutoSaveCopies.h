// The auto-save copies of budgets and what is known of each: which budget it was written
// from and which process keeps it.
//
// A copy "~xlNNNNNN.tmp" is the budget's own archive, byte for byte. Beside it lies its
// information file "~xlNNNNNN.tmp.info": a few lines that name the process that keeps the copy
// (as a lock of an open budget names its holder, see model/ProcessOwner.h) and the budget's
// 工程名称 and file. It is written before the copy's first bytes and again when the budget's
// name or file changes, so that a copy with bytes in it always says whose it is.
//
// A copy whose process has ended without closing its budget (the program was killed, the
// computer went down) is left behind. The program keeps it and lists it at the next start,
// so that the person can open it as an unsaved budget or delete it. Two copies of the program
// may run at once: the copies of a running one are never listed, and a copy that one of them
// took over since it was listed is neither opened nor deleted by another.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/ProcessOwner.h"

namespace lumo {

// The budget a copy was written from.
struct CopyOrigin {
    std::string projectName;  // 工程名称
    std::string budgetFile;   // its file, empty when it has not been saved yet

    bool operator==(const CopyOrigin&) const = default;
};

// The folder the copies go to: `folder` (empty: AuSave in the data folder the program
// writes), made when it is missing and `make` is set, or the folder above it when something
// that is not a folder is in the way.
std::string autoSaveFolder(const std::string& folder = {}, bool make = true);

// Whether `leaf` is the name of a copy ("~xl", six characters the system drew, ".tmp").
bool isAutoSaveCopyName(std::string_view leaf);

// The information file of `copy`.
std::string copyInfoPath(const std::string& copy);

// The largest information file read: a few lines, so a longer file is none this program wrote.
inline constexpr std::size_t kMaxCopyInfoBytes = 64 * 1024;

// The text of an information file, and reading one; false when `text` is none.
std::string copyInfoText(const ProcessOwner& keeper, const CopyOrigin& origin);
bool parseCopyInfo(std::string_view text, ProcessOwner& keeper, CopyOrigin& origin);

// Writes the information file of `copy` for this process; false when it could not be written.
bool writeCopyInfo(const std::string& copy, const CopyOrigin& origin);

// Removes a copy and its information file.
void removeCopy(const std::string& copy);

struct LeftCopy {
    std::string path;     // the copy
    CopyOrigin origin;    // as the information file names it, ready to be shown on one line
    ProcessOwner keeper;  // the process that wrote it, which has ended
    std::uint64_t size = 0;
    std::int64_t savedAt = 0;  // when it was last written, seconds since 1970
};

// The copies in `folder` (as autoSaveFolder gives it) that this user's processes which have
// ended left behind, the latest first. A copy of a running process (this one or another copy
// of the program), of another computer's process, without an information file (nothing says
// whose it is), or of another user (the copy or its information file owned by another user,
// or naming another user's process) stays as it is and is not listed. An empty copy of an
// ended process of this user (killed before its first write) holds nothing and is removed.
std::vector<LeftCopy> copiesLeftBehind(const std::string& folder);

// Whether `copy` is still left behind as it was listed: there, still this user's, and no
// running process has taken it over since.
bool isStillLeftBehind(const LeftCopy& copy);

// Deletes a copy left behind, its information file and what a write of it cut short left
// beside it. False with the reason, in the program's words, when it is no longer left behind
// or could not be deleted.
bool deleteLeftCopy(const LeftCopy& copy, std::string& error);

}  // namespace lumo
