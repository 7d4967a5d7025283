/*
 * Closes a descriptor at most once, and polls for an exclusive flock.
 */
#include "model/FileDescriptor.h"

#include <cerrno>
#include <ctime>
#include <sys/file.h>
#include <unistd.h>

namespace lumo {

int Descriptor::close() {
    const int result = fd >= 0 ? ::close(fd) : 0;
    // Cleared even on failure, so the destructor cannot close a reused number.
    fd = -1;
    return result;
}

bool waitForTurn(int fd) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        // An interrupted try still counts among the 100, without the pause.
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return true;
        const timespec pause{0, 10'000'000};
        ::nanosleep(&pause, nullptr);
    }
    return false;
}

}  // namespace lumo
