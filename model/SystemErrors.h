// What the program says of a failed system call: the reason in an estimator's words, never
// the system's English.
#pragma once

#include <string>

namespace lumo {

// The reason for a failed system call, in the program's words (said of a save). The errors
// of a folder on another computer whose connection was lost say so; one that no save or
// opening meets is named by its number.
std::string describeSystemError(int error);
// The reason a file could not be opened for reading.
std::string describeReadError(int error);
// The reason a save into `folder` failed: as describeSystemError, and a read or write error
// (EIO) of a folder shared over the network is its lost connection.
std::string describeSaveError(int error, const std::string& folder);

// Whether `error`, met in `folder`, says that the connection to the computer the folder is
// on was lost: an error only a share gives, or a read or write error (EIO) of a folder
// shared over the network.
bool lostConnection(int error, const std::string& folder);

}  // namespace lumo
