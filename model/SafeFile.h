// Writing a file so that a failure never costs the last good copy.
//
// The bytes go to a temporary file in the target's folder, are flushed to the disk, and the
// temporary file is then renamed over the target in one step: a reader, a crash or a full
// disk sees either the old file or the new one, never a half-written one. The temporary
// file's name says which file it is for and which process writes it; one that a killed
// writer left behind is removed by the next save of the same file (and by
// removeStaleTemporaries, when the file is opened).
//
// A file that is replaced keeps what it had besides its bytes: its owner and group, its
// permissions, its access control list and its other extended attributes, so that a save
// takes the file from nobody who could open or save it before. Where the new file cannot be
// given the old one's owner or group (a user saves a budget another user made, in a folder
// they share), a rename would hand the file to whoever saved it; where the file has other
// names (hard links), a rename would leave them with the old bytes. The bytes then go into the
// existing file itself, which keeps everything, from the complete new copy, which is synced
// first and kept, under a name that no sweep removes, until the file is written and synced
// (whoever may read the file may read the copy, model/AccessList.h). The file is emptied
// before it is written from its start, so that whatever a save cut short leaves in it is the
// first part of the copy; a file that is not is one the save had not begun to write, or one a
// later save wrote whole. The budget's next opening tells them apart by their bytes alone:
//
//   a kill ...                              leaves                      the next opening
//   while the new copy is written or        the old file, whole; a      opens the old file and
//   synced, or before it takes its kept     temporary                   says nothing; the sweep
//   name                                                                removes the temporary
//   after the copy took its kept name,      the old file, whole; the    opens the old file and
//   before the file is emptied              complete copy               says that it is the one
//                                                                       from before that save,
//                                                                       and where the copy is
//   after the file is emptied, while it     the copy's first part (or   writes the copy into the
//   is written                              nothing); the copy          file, says so, removes it
//   after the file is written, before or    the new file, whole; the    removes the copy, says
//   after it is synced, or before the copy  copy, equal to it           nothing
//   is removed
//
// (findInterruptedSave and restoreInterruptedSave, model/InterruptedSave.h, do what the last
// column says; a budget's opening uses them.) A save that succeeds later removes the copies
// that interrupted saves of the same file left: the file it wrote is whole and newer. Where
// it could not (a folder where only a file's owner may remove it), the opening says that the
// file was saved again since.
//
// A save that is still running (its writer a process of this computer that has not ended, or
// one of another computer that the budget's lock names) is left alone: its copy is neither
// judged nor removed, by an opening or by another save. Two saves into the file take turns,
// on one computer or on several that share its folder (model/SaveTurn.h): the second waits a
// second and is then refused, told who writes, the file as the first leaves it. A
// save whose file another save replaced meanwhile (by a rename), or someone moved or removed,
// wrote into a file that no longer has the name: it says so and keeps its copy.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lumo {

enum class FileAccess {
    Usual,      // an existing file keeps its permissions; a new one gets the usual ones (umask)
    OwnerOnly,  // readable and writable by the user alone (auto-save copies)
};

// Writes a file safely in parts: the bytes go to the temporary file as they come, and
// commit() puts the file in place. Without a commit (an error on the way) the temporary
// file is removed and the old file stays. Every failure throws FileError (model/Archive.h)
// with a message that names the file and says why.
//
// A large file is flushed to the disk in parts while it is written: every few megabytes a
// thread of the writer's own asks the system to flush what has been written so far, so that
// the disk takes it while the caller makes and writes the rest, and the commit waits only for
// the last part. The caller's thread does the writing itself: the bytes it has just made are
// copied to the system from where they are, and it never waits for the disk but at the
// commit. A failed flush is thrown by the write that next asks for one, or by the commit.
//
// A folder under the mount point of a share that dropped (isUnderDroppedShare,
// model/MountTable.h) is the local disk's now: nothing is written there, and the writer throws
// as for the lost connection, whichever command asked for the file.
class SafeFileWriter {
public:
    explicit SafeFileWriter(const std::string& path, FileAccess access = FileAccess::Usual);
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    void write(std::string_view bytes);
    void commit();

    // A commit lets go of a large file it replaced on a thread of its own, after it returns;
    // this waits until every file replaced so far is let go (for measurements and tests).
    static void waitForReplacedFiles();

private:
    [[noreturn]] void fail(int error);
    [[noreturn]] void failReadOnly();
    [[noreturn]] void fail(const std::string& reason);
    // The file was written in part: the complete copy is kept, and named in the message.
    [[noreturn]] void failWrittenInPart(int error);
    // The reason `error` gives for the file's folder: where a share was unmounted under the
    // save, the connection it lost.
    std::string describe(int error) const;
    void commitInPlace();

    std::string path_;    // as the caller named it, for the messages
    std::string target_;  // the file that is replaced (a symbolic link followed)
    std::string temp_;
    int fd_ = -1;
    bool committed_ = false;
    bool replacing_ = false;      // a file of that name was there (and is kept on a failure)
    bool oldUntold_ = false;      // whether a file of that name was there could not be told
    bool onShare_ = false;        // the file's folder was on a share when the save began
    bool inPlace_ = false;        // the commit writes into that file instead of renaming over it
    std::uint64_t written_ = 0;   // bytes written so far
    std::uint64_t flushAsked_ = 0;  // bytes written when a flush was last asked for

    class Flusher;
    std::unique_ptr<Flusher> flusher_;  // made when a file first grows large enough
};

// Replaces the file at `path` by `bytes`. Throws FileError with a message that names the
// file and says why it failed; the old file is then unchanged and no temporary file is
// left behind. A file without write permission (a read-only file) is never replaced, not
// even by root. A symbolic link is followed, so the file it points to is replaced, except
// for an OwnerOnly file: a private copy replaces the link itself and never writes where a
// link in a shared folder points. A pipe, a device or a socket of that name (or where the
// link leads) is refused and stays as it is.
void writeFileSafely(const std::string& path, std::string_view bytes, FileAccess access = FileAccess::Usual);

// Removes the temporary files that saves of `path` by processes that have ended left beside
// it, and the mark of a turn to write into it that is stale (model/SaveTurn.h). The temporary
// file of a save still running, of any process, stays, and so does one of another computer's
// process, which nothing here can see.
void removeStaleTemporaries(const std::string& path);

// What tells a file from another, and one version of it from the next: the file itself (its
// device and number), its size and when it was last written.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    long modifiedNanoseconds = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file at `path` (a symbolic link followed); none, with `error` set to
// the reason, when it cannot be looked at.
std::optional<FileIdentity> identifyFile(const std::string& path, int& error);

// How a writer flushes what it has written so far to the disk (fdatasync), and a save into the
// file itself the file it has written: 0, or the error of the system call. A test puts in one
// that fails, to see the save fail with it; nullptr
// puts the system's back. Set while no file is being written.
using FileFlush = int (*)(int fd);
void setFileFlushForTesting(FileFlush flush);

// The steps of a save that writes into the file itself (and of restoreInterruptedSave, from
// FileEmptied on), between which a test stops it to see what each leaves.
enum class InPlaceStep {
    CopySynced,   // the complete copy is synced under its temporary name
    CopyKept,     // the copy has its kept name, and is not yet opened back
    FileEmptied,  // the file is cut to nothing, and not yet written
    PartWritten,  // a part of the copy is written into the file (after each part of 1 MB)
    FileWritten,  // the copy is written into the file whole, which is not yet synced
    FileSynced,   // the file is synced, and the copy not yet removed
};
// Called at each step; nullptr (as in the program) calls nothing. Set while no file is being written.
using InPlaceStepHook = void (*)(InPlaceStep step);
void setInPlaceStepHookForTesting(InPlaceStepHook hook);

}  // namespace lumo
