// A disk that fills up in the middle of a write, for the tests of what a failed write keeps.
#pragma once

#include <csignal>
#include <string>
#include <sys/resource.h>

#include "model/SafeFile.h"

namespace lumo::testing {

// While it lives, no file this process writes grows past `bytes`, for root too: a write
// beyond fails with EFBIG (SIGXFSZ is ignored meanwhile). The limit and the signal's handler
// before it are restored when it goes, also when a test ends early.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        if (::getrlimit(RLIMIT_FSIZE, &old_) != 0) return;
        handler_ = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old_;
        small.rlim_cur = bytes;
        set_ = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit() {
        if (set_) ::setrlimit(RLIMIT_FSIZE, &old_);
        if (handler_ != SIG_ERR) std::signal(SIGXFSZ, handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // Whether the limit holds.
    bool set() const { return set_; }

private:
    struct rlimit old_ {};
    void (*handler_)(int) = SIG_ERR;
    bool set_ = false;
};

// Saves `bytes` as `path` through the safe writer, the disk filling half way through what the
// save writes when it is committed. Returns what the writer said of it: "saved" when it went
// through, "no limit" when the disk could not be made to fill.
inline std::string saveFillingTheDiskHalfWay(const std::string& path, const std::string& bytes) {
    SafeFileWriter file(path);
    file.write(bytes);
    FileSizeLimit full(bytes.size() / 2);
    if (!full.set()) return "no limit";
    file.commit();
    return "saved";
}

}  // namespace lumo::testing
