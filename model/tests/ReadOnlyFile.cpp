#include "model/tests/ReadOnlyFile.h"

#include <cstdlib>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace lumo::testing {

namespace {

// Whether this thread may write the file at `path`, or create a file in the folder at `path`.
bool writable(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::string probe = path + "/.probe-XXXXXX";
        int fd = ::mkstemp(probe.data());
        if (fd < 0) return false;
        ::close(fd);
        ::unlink(probe.c_str());
        return true;
    }
    int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

}  // namespace

bool runWithFileReadOnly(const std::string& path, const std::function<void()>& body) {
    bool readOnly = false;
    // Capabilities belong to a thread: dropping them here leaves the rest of the tests alone.
    std::thread worker([&] {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2]{};
        if (::syscall(SYS_capget, &header, data) == 0) {
            data[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
            ::syscall(SYS_capset, &header, data);
        }
        if (writable(path)) return;
        readOnly = true;
        body();
    });
    worker.join();
    return readOnly;
}

}  // namespace lumo::testing
