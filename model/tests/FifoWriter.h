// The other end of a FIFO, for a test of code that must not open it and wait: a FIFO without a
// writer holds a reader's plain open for ever. The writer comes only when the test's thread
// waits in such an open (the system shows the thread waiting for its partner): it notes that
// the thread waited, which fails the test, and hands it a few bytes and closes, so that the
// code goes on to an end instead of waiting for ever. When no thread waited, the writer is let
// go at the end of the test by a reader that opens the FIFO without waiting.
#pragma once

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <string_view>
#include <thread>

#include <gtest/gtest.h>

namespace lumo::testing {

class FifoWriter {
public:
    // Makes the FIFO at `path` and starts its writer.
    explicit FifoWriter(std::string path) : path_(std::move(path)) {
        made_ = ::mkfifo(path_.c_str(), 0600) == 0;
        if (!made_) return;
        writer_ = std::thread([this, path = path_, reader = ::gettid()] {
            // A reader that opened the FIFO only to refuse it has gone when the bytes come: the
            // write then fails (EPIPE) instead of ending the test program.
            sigset_t pipe;
            sigemptyset(&pipe);
            sigaddset(&pipe, SIGPIPE);
            pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
            // Where the test's thread waits in the system ("0" while it runs); a thread that
            // waits in the open of a FIFO for its other end waits in wait_for_partner.
            const std::string waitsIn = "/proc/self/task/" + std::to_string(reader) + "/wchan";
            while (!ending_) {
                char place[64] = {};
                const int fd = ::open(waitsIn.c_str(), O_RDONLY | O_CLOEXEC);
                if (fd < 0) break;  // the system does not say: come at once
                const ssize_t n = ::read(fd, place, sizeof place - 1);
                ::close(fd);
                const std::string_view shown(place, n > 0 ? static_cast<std::size_t>(n) : 0);
                if (shown == "wait_for_partner" || shown == "fifo_open") {
                    waited_ = true;
                    break;
                }
                std::this_thread::yield();
            }
            const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);  // waits for a reader
            if (fd < 0) return;
            [[maybe_unused]] const ssize_t written = ::write(fd, "not a budget", 12);
            ::close(fd);
        });
    }
    ~FifoWriter() {
        if (!made_) return;
        ending_ = true;
        const int reader = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        writer_.join();
        if (reader >= 0) ::close(reader);
        EXPECT_FALSE(waited_) << path_ << ": the test's thread opened the FIFO and waited for a writer";
    }
    FifoWriter(const FifoWriter&) = delete;
    FifoWriter& operator=(const FifoWriter&) = delete;

    bool made() const { return made_; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    bool made_ = false;
    std::atomic<bool> ending_ = false;
    std::atomic<bool> waited_ = false;
    std::thread writer_;
};

}  // namespace lumo::testing
