// Small helpers for tests that work with real files: a scratch folder and file contents.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

namespace lumo::testing {

// A fresh folder below the system's temporary folder, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(std::string_view name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

void writeBytes(const std::string& path, std::string_view bytes);
std::string readBytes(const std::string& path);

// Runs `body` on a thread that has given up the capabilities that let root write any
// file, so that a file without write permission is read-only to it as it is to any user.
// Returns false (without running `body`) when the file at `path` is still writable there.
bool runWithFileReadOnly(const std::string& path, const std::function<void()>& body);

}  // namespace lumo::testing
