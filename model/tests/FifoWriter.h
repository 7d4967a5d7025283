// The other end of a FIFO, for a test of code that must not open it and wait: a FIFO without a
// writer holds a reader's plain open for ever. The writer comes only when a reader waits in
// such an open: the test's thread (the system shows it waiting for its partner), or, once the
// FIFO has been there a moment (`patience`), any thread that holds the FIFO open while the
// test's thread sleeps (waiting for that thread, say). It notes that a reader waited, which
// fails the test, and hands it a few bytes and closes, so that the code goes on to an end
// instead of waiting for ever; and so each time a reader waits again. Where the system does
// not say where a thread waits, any reader is handed the bytes, and nothing is noted. It looks
// about every millisecond, sleeping at least one between two looks, until the test ends.
#pragma once

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <string_view>
#include <thread>

#include <gtest/gtest.h>

namespace lumo::testing {

class FifoWriter {
public:
    // Makes the FIFO at `path` and starts its writer.
    explicit FifoWriter(std::string path, std::chrono::milliseconds patience = std::chrono::seconds(2))
        : path_(std::move(path)) {
        made_ = ::mkfifo(path_.c_str(), 0600) == 0;
        if (!made_) return;
        writer_ = std::thread([this, path = path_, reader = ::gettid(), patience] {
            // A reader that opened the FIFO only to refuse it has gone when the bytes come: the
            // write then fails (EPIPE) instead of ending the test program.
            sigset_t pipe;
            sigemptyset(&pipe);
            sigaddset(&pipe, SIGPIPE);
            pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
            // Where the test's thread waits in the system ("0" while it runs); a thread that
            // waits in the open of a FIFO for its other end waits in wait_for_partner.
            const std::string waitsIn = "/proc/self/task/" + std::to_string(reader) + "/wchan";
            const auto since = std::chrono::steady_clock::now();
            bool handed = false;  // to a reader that may still hold the FIFO open
            while (!ending_) {
                ++looks_;
                char place[64] = {};
                const int fd = ::open(waitsIn.c_str(), O_RDONLY | O_CLOEXEC);
                const ssize_t n = fd >= 0 ? ::read(fd, place, sizeof place - 1) : -1;
                if (fd >= 0) ::close(fd);
                const std::string_view shown(place, n > 0 ? static_cast<std::size_t>(n) : 0);
                const bool told = n > 0;  // else the system does not say: any reader is let go
                const bool inOpen = shown == "wait_for_partner" || shown == "fifo_open";
                const bool asleep = told && shown != "0";
                if (!told || inOpen || (asleep && std::chrono::steady_clock::now() - since > patience)) {
                    // Opens only where a reader has the FIFO open (ENXIO otherwise), and lets
                    // a reader that waits in its open go on. A reader that still holds it, once
                    // handed the bytes, is not handed them again.
                    const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                    if (writer < 0) {
                        handed = false;
                    } else {
                        if (inOpen || !handed) {
                            if (told) waited_ = true;
                            [[maybe_unused]] const ssize_t written = ::write(writer, "not a budget", 12);
                            handed = true;
                        }
                        ::close(writer);
                    }
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    ~FifoWriter() {
        if (!made_) return;
        ending_ = true;
        writer_.join();
        EXPECT_FALSE(waited_) << path_ << ": a reader opened the FIFO and waited for a writer";
    }
    FifoWriter(const FifoWriter&) = delete;
    FifoWriter& operator=(const FifoWriter&) = delete;

    bool made() const { return made_; }
    const std::string& path() const { return path_; }
    // How many times it has looked so far.
    long looks() const { return looks_; }

private:
    std::string path_;
    bool made_ = false;
    std::atomic<bool> ending_ = false;
    std::atomic<bool> waited_ = false;
    std::atomic<long> looks_ = 0;
    std::thread writer_;
};

}  // namespace lumo::testing
