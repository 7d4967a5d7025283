/*
 * Lets the exclusive open itself test whether a random name is free, so no other process can take
 * it between check and creation.
 */
#include "model/UniqueFile.h"

#include <cerrno>
#include <fcntl.h>
#include <random>

namespace lumo {

int createUniqueFile(const std::string& stem, int flags, mode_t mode, std::string& name) {
    static const char digits[] = "0123456789abcdef";
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = stem;
        // One draw gives all eight digits, lowest four bits first: 0x1234abcd appends "dcba4321".
        for (unsigned value = random(), i = 0; i < 8; ++i, value >>= 4) name += digits[value & 15];
        const int fd = ::open(name.c_str(), flags | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        // Only a taken name merits another draw; other errors return at once, errno intact.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace lumo
