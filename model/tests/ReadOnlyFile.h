// Tests of files that may be read but not written, also when the tests run as root.
#pragma once

#include <functional>
#include <string>

namespace lumo::testing {

// Runs `body` on a thread that has given up the capabilities that let root write any
// file, so that a file without write permission is read-only to it as it is to any user.
// Returns false (without running `body`) when the file at `path` is still writable there.
bool runWithFileReadOnly(const std::string& path, const std::function<void()>& body);

}  // namespace lumo::testing
