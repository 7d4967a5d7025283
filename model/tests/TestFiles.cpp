/*
 * Gives tests a folder on disk that lives as long as its object, whole-file reads and writes of
 * raw bytes, and a way to meet a file's permissions even when run as root. The last works on a
 * separate thread, which lowers its own rights, probes the file and then runs the body, while the
 * caller waits for it to end.
 */
#include "TestFiles.h"

#include <cstdlib>
#include <fcntl.h>
#include <iterator>
#include <linux/capability.h>
#include <stdexcept>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace lumo::testing {

ScratchFolder::ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "lumo-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("no scratch folder");
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

void writeBytes(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool runWithFileReadOnly(const std::string& path, const std::function<void()>& body) {
    bool readOnly = false;
    // Capabilities belong to a thread: dropping them here leaves the rest of the tests alone.
    std::thread worker([&] {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        // Version 3 splits the capability sets over two 32-bit words; the three cleared below have
        // numbers under 32, so they sit in data[0].
        __user_cap_data_struct data[2]{};
        if (::syscall(SYS_capget, &header, data) == 0) {
            data[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
            ::syscall(SYS_capset, &header, data);
        }
        // This open decides, not the result of capset: if it succeeds, the body is skipped and
        // false is returned.
        int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
            return;
        }
        readOnly = true;
        // An exception that escapes body here would end the process, since it leaves the thread's
        // function.
        body();
    });
    // The thread uses readOnly, path and body by reference, so it must finish before this returns.
    worker.join();
    return readOnly;
}

}  // namespace lumo::testing
