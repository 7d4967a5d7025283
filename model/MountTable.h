// Which folders lie on another computer, as the system's table of mounts says.
#pragma once

#include <string>

namespace lumo {

// Whether `folder` lies on a file system that reaches another computer (a share: NFS, SMB,
// sshfs and the like), as the mount table says: `mountInfo` in the form of
// /proc/self/mountinfo, which is read when it is empty.
bool isNetworkFolder(const std::string& folder, const std::string& mountInfo = {});

}  // namespace lumo
