// Blocks of bytes handed from one thread to another, in order, a few at a time: a file read
// ahead of the work on its bytes, or a budget's blocks written behind the work that makes them.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace lumo {

// At most `depth` blocks are on the way at once, so that a large file is never held whole; the
// blocks taken come back as spares for the putting side to fill, and no block is made anew
// once the pipe runs.
class BlockPipe {
public:
    explicit BlockPipe(std::size_t depth) : depth_(depth) {}
    BlockPipe(const BlockPipe&) = delete;
    BlockPipe& operator=(const BlockPipe&) = delete;

    // Hands `block` on, waiting while `depth` blocks are on the way, and leaves in its place a
    // block to fill next, whose bytes do not matter. False where the taking side has stopped:
    // nothing more is taken.
    bool put(std::string& block);
    // No more blocks come.
    void end();
    // The next block, into `block` (whose old bytes go back as a spare), waiting for it; false
    // once the blocks have ended and all are taken.
    bool take(std::string& block);
    // The taking side takes nothing more: a put that waits, and every later one, returns false.
    void stop();

private:
    const std::size_t depth_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> blocks_;   // on the way, in order
    std::vector<std::string> spares_;  // taken, to be filled again
    bool ended_ = false;
    bool stopped_ = false;
};

}  // namespace lumo
