// A file open for a scope, and the turn to change a file alone among the copies of the
// program that take turns on it (a budget saved into, a lock rewritten).
#pragma once

namespace lumo {

// A file descriptor, closed when it goes.
struct Descriptor {
    explicit Descriptor(int descriptor) : fd(descriptor) {}
    ~Descriptor() { close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    // Closes it now: 0, or -1 with errno set.
    int close();

    int fd;
};

// Waits, a second at most, until no other process holds the file open at `fd` alone (flock:
// each holds it only while it changes the file), and holds it so until `fd` is closed. False
// when another still holds it; a file system that keeps no such locks lets everyone through.
bool waitForTurn(int fd);

}  // namespace lumo
