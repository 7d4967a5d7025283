/*
 * Both sides wait on one condition variable for different conditions, so every change notifies all
 * waiters, and each tests its own condition again under the shared mutex.
 */
#include "model/BlockPipe.h"

#include <utility>

namespace lumo {

bool BlockPipe::put(std::string& block) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return stopped_ || blocks_.size() < depth_; });
    if (stopped_) return false;
    blocks_.push_back(std::move(block));
    block.clear();
    if (!spares_.empty()) {
        block.swap(spares_.back());
        spares_.pop_back();
    }
    changed_.notify_all();
    return true;
}

void BlockPipe::end() {
    std::lock_guard lock(mutex_);
    ended_ = true;
    changed_.notify_all();
}

bool BlockPipe::take(std::string& block) {
    std::unique_lock lock(mutex_);
    if (block.capacity() > 0) spares_.push_back(std::move(block));
    block.clear();
    changed_.wait(lock, [this] { return ended_ || !blocks_.empty(); });
    // Tested on the queue and not on ended_: blocks still waiting when end() came are handed out
    // first, and false comes once none is left.
    if (blocks_.empty()) return false;
    block.swap(blocks_.front());
    blocks_.pop_front();
    changed_.notify_all();
    return true;
}

void BlockPipe::stop() {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    changed_.notify_all();
}

}  // namespace lumo
