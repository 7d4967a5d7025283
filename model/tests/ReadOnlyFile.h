// Tests of files that may be read but not written, also when the tests run as root.
#pragma once

#include <functional>
#include <string>

namespace lumo::testing {

// Runs `body` on a thread that has given up the capabilities that let root write any
// file, so that a file or folder without write permission is read-only to it as it is to
// any user. Returns false (without running `body`) when the file at `path` can still be
// written there, or the folder at `path` still take a new file.
bool runWithFileReadOnly(const std::string& path, const std::function<void()>& body);

}  // namespace lumo::testing
