// Which folders lie on another computer, as the system's table of mounts says, and which lie
// where a share was mounted and is no longer.
#pragma once

#include <string>

namespace lumo {

// Whether `folder` lies on a file system that reaches another computer (a share: NFS, SMB,
// sshfs and the like), as the mount table says: `mountInfo` in the form of
// /proc/self/mountinfo, which is read when it is empty. The share found is remembered for the
// rest of the process (isUnderDroppedShare).
bool isNetworkFolder(const std::string& folder, const std::string& mountInfo = {});

// Whether `folder` lies at or under the mount point of a share this process has met
// (isNetworkFolder) that the mount table (`mountInfo`, as above) no longer lists there. A share
// that drops (unmounted, its server or its connection gone) leaves its mount point as a folder
// of the local disk: what is written there lands on this computer, and is hidden once the share
// is mounted again. Nothing is to be written there. An automounter's point (autofs) is no such
// folder: it mounts the share again when it is entered. Where no share was met, or `folder`
// lies under none, the answer costs nothing.
bool isUnderDroppedShare(const std::string& folder, const std::string& mountInfo = {});

// Whether this process may write the file at `path` where it is: 0, or the error that says
// why not (EACCES, EROFS, ...). On a share (`onShare`) the server decides, and the system does
// not ask it before the file is opened (sshfs lets every check of rights pass): the file is
// opened for writing there, and closed unwritten. Elsewhere the system's check of rights
// answers.
int fileWriteError(const std::string& path, bool onShare);

}  // namespace lumo
