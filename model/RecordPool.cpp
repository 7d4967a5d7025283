#include "model/RecordPool.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace lumo {

namespace {

// Every block can hold a free-list link and is aligned for any object.
std::size_t roundedBlockSize(std::size_t bytes) {
    const std::size_t align = alignof(std::max_align_t);
    bytes = std::max(bytes, sizeof(void*));
    return (bytes + align - 1) / align * align;
}

std::size_t chunkSize(std::size_t stride, std::size_t blocks, bool largePages) {
    const std::size_t bytes = stride * std::max<std::size_t>(blocks, 1);
    if (!largePages) return bytes;
    return (bytes + BlockPool::kLargePage - 1) / BlockPool::kLargePage * BlockPool::kLargePage;
}

#if defined(__linux__)
// Whole large pages on their boundary: more is mapped than asked for, and what lies before the
// first boundary and after the chunk is given back.
char* mapLargePages(std::size_t bytes) {
    const std::size_t span = bytes + BlockPool::kLargePage;
    void* mapped = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    char* const start = static_cast<char*>(mapped);
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(start);
    char* const chunk = start + ((BlockPool::kLargePage - at % BlockPool::kLargePage) % BlockPool::kLargePage);
    if (chunk != start) ::munmap(start, static_cast<std::size_t>(chunk - start));
    if (char* const after = chunk + bytes; after != start + span)
        ::munmap(after, static_cast<std::size_t>(start + span - after));
    // A request: where the system has no large page to give, the chunk is backed by small ones.
    ::madvise(chunk, bytes, MADV_HUGEPAGE);
    return chunk;
}
#endif

}  // namespace

BlockPool::BlockPool(std::size_t blockSize, std::size_t blocksPerChunk, bool largePages)
    : size_(blockSize),
      stride_(roundedBlockSize(blockSize)),
#if defined(__linux__)
      largePages_(largePages),
#else
      largePages_(false),
#endif
      chunkBytes_(chunkSize(stride_, blocksPerChunk, largePages_)),
      perChunk_(chunkBytes_ / stride_) {
}

BlockPool::~BlockPool() {
    for (char* chunk : chunks_) {
#if defined(__linux__)
        if (largePages_) {
            ::munmap(chunk, chunkBytes_);
            continue;
        }
#endif
        ::operator delete(chunk);
    }
}

void* BlockPool::allocate() {
    std::lock_guard lock(mutex_);
    if (free_) {
        FreeBlock* block = free_;
        free_ = block->next;
        if (!free_) lastFree_ = nullptr;
        return block;
    }
    if (unused_ == unusedEnd_) {
        chunks_.reserve(chunks_.size() + 1);  // may throw: before the chunk is made
#if defined(__linux__)
        char* chunk = largePages_ ? mapLargePages(chunkBytes_) : static_cast<char*>(::operator new(chunkBytes_));
#else
        char* chunk = static_cast<char*>(::operator new(chunkBytes_));
#endif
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
    FreeBlock* const released = ::new (block) FreeBlock{nullptr};
    if (lastFree_) lastFree_->next = released;
    else free_ = released;
    lastFree_ = released;
}

std::size_t BlockPool::chunkCount() const {
    std::lock_guard lock(mutex_);
    return chunks_.size();
}

void prepareHeapForBudget(std::size_t fileBytes) {
#if LUMO_RECORD_POOL && defined(__GLIBC__) && defined(__linux__)
    static std::mutex mutex;
    static std::size_t prepared = 0;  // bytes of heap grown and marked so far
    std::lock_guard lock(mutex);
    if (fileBytes <= prepared) return;
    if (prepared == 0) {
        // A freed top of the heap is kept rather than given back at once, and blocks of up to
        // 32 MB come from the heap rather than from mappings of their own.
        ::mallopt(M_TRIM_THRESHOLD, 1 << 30);
        ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
    }
    // The heap grows in pieces a little under the largest block it hands out itself; each is
    // marked on its whole large pages and given back to the heap at once.
    constexpr std::size_t kPiece = std::size_t{30} << 20;
    std::vector<void*> pieces;
    for (std::size_t grown = prepared; grown < fileBytes; grown += kPiece) {
        void* piece = std::malloc(kPiece);
        if (!piece) break;
        pieces.push_back(piece);
        const auto at = reinterpret_cast<std::uintptr_t>(piece);
        const std::uintptr_t first = (at + BlockPool::kLargePage - 1) / BlockPool::kLargePage * BlockPool::kLargePage;
        const std::uintptr_t last = (at + kPiece) / BlockPool::kLargePage * BlockPool::kLargePage;
        if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
    for (void* piece : pieces) std::free(piece);
    prepared = std::max(prepared, fileBytes);
#else
    (void)fileBytes;
#endif
}

}  // namespace lumo
