#include "model/RecordPool.h"

#include <algorithm>

namespace lumo {

namespace {

// Every block can hold a free-list link and is aligned for any object.
std::size_t roundedBlockSize(std::size_t bytes) {
    const std::size_t align = alignof(std::max_align_t);
    bytes = std::max(bytes, sizeof(void*));
    return (bytes + align - 1) / align * align;
}

}  // namespace

BlockPool::BlockPool(std::size_t blockSize, std::size_t blocksPerChunk)
    : size_(blockSize), stride_(roundedBlockSize(blockSize)), perChunk_(std::max<std::size_t>(blocksPerChunk, 1)) {}

BlockPool::~BlockPool() {
    for (char* chunk : chunks_) ::operator delete(chunk);
}

void* BlockPool::allocate() {
    std::lock_guard lock(mutex_);
    if (free_) {
        FreeBlock* block = free_;
        free_ = block->next;
        return block;
    }
    if (unused_ == unusedEnd_) {
        chunks_.reserve(chunks_.size() + 1);  // may throw: before the chunk is made
        char* chunk = static_cast<char*>(::operator new(stride_ * perChunk_));
        chunks_.push_back(chunk);
        unused_ = chunk;
        unusedEnd_ = chunk + stride_ * perChunk_;
    }
    void* block = unused_;
    unused_ += stride_;
    return block;
}

void BlockPool::release(void* block) noexcept {
    std::lock_guard lock(mutex_);
    free_ = ::new (block) FreeBlock{free_};
}

std::size_t BlockPool::chunkCount() const {
    std::lock_guard lock(mutex_);
    return chunks_.size();
}

}  // namespace lumo
