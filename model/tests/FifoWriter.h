// The other end of a FIFO, for a test of code that must not open it: if the code does open it
// after all, it finds a writer that hands it a few bytes and closes, so that it reads to an
// end and the test fails instead of waiting for ever. When nothing opened the FIFO, the
// writer is let go at the end of the test by a reader that opens it without waiting.
#pragma once

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <thread>

namespace lumo::testing {

class FifoWriter {
public:
    // Makes the FIFO at `path` and starts its writer.
    explicit FifoWriter(std::string path) : path_(std::move(path)) {
        made_ = ::mkfifo(path_.c_str(), 0600) == 0;
        if (!made_) return;
        writer_ = std::thread([path = path_] {
            // A reader that opened the FIFO only to refuse it has gone when the bytes come: the
            // write then fails (EPIPE) instead of ending the test program.
            sigset_t pipe;
            sigemptyset(&pipe);
            sigaddset(&pipe, SIGPIPE);
            pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
            const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);  // waits for a reader
            if (fd < 0) return;
            [[maybe_unused]] const ssize_t written = ::write(fd, "not a budget", 12);
            ::close(fd);
        });
    }
    ~FifoWriter() {
        if (!made_) return;
        const int reader = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        writer_.join();
        if (reader >= 0) ::close(reader);
    }
    FifoWriter(const FifoWriter&) = delete;
    FifoWriter& operator=(const FifoWriter&) = delete;

    bool made() const { return made_; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    bool made_ = false;
    std::thread writer_;
};

}  // namespace lumo::testing
