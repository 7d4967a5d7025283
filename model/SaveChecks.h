// What 保存 looks at before it writes over the file a budget was opened from or last saved
// to: whether that file can be written where it is at all, and whether it is still the file
// the budget came from.
//
// On a local disk the file's identity tells (FileIdentity, model/SafeFile.h). A share does
// not: sshfs answers a file's size and time from what it heard last, for some 20 seconds, so
// that another user's save through another mount goes unseen; and a share mounted again
// numbers its device (and sshfs its files) anew, though the file is the same. On a share the
// file is therefore looked at through a fresh opening, which makes the system ask the server,
// and by what a mounting keeps: its size, its time and, where those agree but the time cannot
// tell a later write (SeenFile::timeTells), its bytes (their digest) against those read or
// written. A share that is no longer mounted leaves its mount point as a folder of the local
// disk: that is told apart from a file that went.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "model/SafeFile.h"

namespace lumo {

// The SHA-256 digest of bytes given in parts.
class BytesDigest {
public:
    BytesDigest();
    ~BytesDigest();
    BytesDigest(const BytesDigest&) = delete;
    BytesDigest& operator=(const BytesDigest&) = delete;

    void add(std::string_view bytes);
    // The digest of all the bytes added; nothing may be added after.
    std::string finish();

private:
    void* context_;  // OpenSSL's digest context
};

// The file a budget was opened from or last saved to, as it was then.
struct SeenFile {
    std::string path;                       // the budget's name for it
    std::string folder;                     // the folder of the file it leads to (links followed)
    std::uint64_t folderDevice = 0;         // the device that folder was on
    bool onShare = false;                   // that folder was on a share (isNetworkFolder)
    std::optional<FileIdentity> identity;   // none when the file could not be looked at
    std::string digest;                     // on a share: of the bytes read or written; else empty
    // On a share: whether the size and the time alone tell any change from now on, so that the
    // check before 保存 reads no bytes where they agree. So for a file an opening finds written
    // long before; never for one a save has just written, which another user's save within
    // the same seconds would leave with the same time.
    bool timeTells = false;
};

// Whether the file a save of `path` writes lies in a folder on a share: the save then hands
// the digest of what it wrote to seeSavedFile.
bool fileIsOnShare(const std::string& path);

// Looks at the file at `path` before a budget is read from it; on a share, the caller adds the
// digest of the bytes it reads. Looked at first, a file replaced meanwhile is taken for changed
// at the next 保存, never a changed one for the file that was read.
SeenFile seeFileBeforeReading(const std::string& path);

// The file at `path` just after a save wrote it; `digest` is that of the bytes written where
// the file is on a share (fileIsOnShare), empty elsewhere.
SeenFile seeSavedFile(const std::string& path, std::string digest);

enum class FileSince {
    Same,       // the file seen, or nothing to compare it with
    Changed,    // replaced or written since
    Gone,       // no file of that name
    ShareGone,  // the share it was on is not mounted (its mount point is a local folder now), or
                // its connection was lost while it was looked at
    Untold,     // it cannot be looked at for another reason: the save says why
};

// What became of the file `seen` since.
FileSince compareWithSeen(const SeenFile& seen);

// compareWithSeen for a save that writes its new copy meanwhile. What the file's size and time
// tell is known as the check is made; where only its bytes can tell, they are read on a thread
// of its own, beside the save, and result() waits for them. A check dropped before its result
// stops reading.
class FileCheck {
public:
    explicit FileCheck(const SeenFile& seen);
    ~FileCheck();
    FileCheck(const FileCheck&) = delete;
    FileCheck& operator=(const FileCheck&) = delete;

    // Whether the bytes are being read, so that result() may wait for them.
    bool readsBytes() const { return reading_ != nullptr; }
    FileSince result();

private:
    struct Reading;
    std::unique_ptr<Reading> reading_;
    FileSince since_ = FileSince::Same;
};

// Whether the share the file `seen` lay on is no longer mounted (FileSince::ShareGone): looked
// at again just before a save writes, since the share may drop while 保存 asks its question.
bool shareIsGone(const SeenFile& seen);

// Why 保存 cannot write the file at `path` where it is, in one sentence for the person before
// it saves under another name: a read-only disk or mount, the file's immutable flag, or its
// rights (on a share, as its server answers an opening for writing). Empty when the file may
// be written, or is not there.
std::string saveInPlaceRefusal(const std::string& path);

}  // namespace lumo
