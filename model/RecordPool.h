// Storage for the records a budget holds by the hundred thousand: norm rows and their
// consumption lines. Loading a large budget makes some 700,000 of them, and the general
// allocator spends more time finding room for them among the blocks the previous budget left
// than the archive spends reading them. A pool hands out blocks of one size from large
// chunks and keeps released blocks on a list for the next records of that class, handed out
// in the order they were released: a budget closed releases its records in the order they
// were made, and the next one opened gets them in that order, in memory as in a fresh program.
//
// The chunks stay with the program: a budget closed leaves its blocks for the next one
// opened, and the peak memory is that of the largest budget open at once.
//
// Under AddressSanitizer the records use the general allocator, so that a use after delete
// is still found; the pool itself is tested in every build.
#pragma once

#include <cstddef>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define LUMO_RECORD_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMO_RECORD_POOL 0
#endif
#endif
#ifndef LUMO_RECORD_POOL
#define LUMO_RECORD_POOL 1
#endif

namespace lumo {

// Blocks of one size. Safe to use from several threads (budget generation makes norm rows on
// a worker thread; the window deletes them).
class BlockPool {
public:
    // The chunks of a pool with `largePages` are whole large pages of the system (2 MB, as
    // many blocks as fit), mapped on their boundary and marked for the system to back with
    // large pages where it can: a budget opened in a fresh program then takes one page fault
    // for every 2 MB of its records instead of one for every 4 KB (on a virtual machine a
    // fault can cost tens of microseconds, and 700,000 records take some 130 MB).
    static constexpr std::size_t kLargePage = std::size_t{2} << 20;
    explicit BlockPool(std::size_t blockSize, std::size_t blocksPerChunk = 1024, bool largePages = false);
    ~BlockPool();
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    void* allocate();
    void release(void* block) noexcept;

    std::size_t blockSize() const { return size_; }
    std::size_t chunkCount() const;

private:
    struct FreeBlock {
        FreeBlock* next;
    };

    mutable std::mutex mutex_;
    FreeBlock* free_ = nullptr;    // released blocks, the first released first
    FreeBlock* lastFree_ = nullptr;  // the last released, where the next one goes
    char* unused_ = nullptr;       // the part of the newest chunk never handed out
    char* unusedEnd_ = nullptr;
    std::vector<char*> chunks_;
    const std::size_t size_;      // the size asked for
    const std::size_t stride_;    // the size handed out: room for a link, aligned for any object
    const bool largePages_;
    const std::size_t chunkBytes_;
    const std::size_t perChunk_;
};

// The pool of a record class: made on first use and never destroyed, so that a record
// deleted while the program ends (a static document) still finds it.
template <class T>
BlockPool& recordPool() {
    static BlockPool& pool = *new BlockPool(sizeof(T), 1024, true);
    return pool;
}

// Readies the general heap for a budget read from `fileBytes` bytes of file, whose texts and
// lists take up to as much memory again beside its pooled records (about half as much in a
// budget of 100,000 norm rows): the heap is grown by the file's size at once and marked for large pages, as the pools are, so that a budget opened in a
// fresh program takes a page fault for every 2 MB of them rather than one for every 4 KB.
// What a budget closed frees stays in the heap for the next one, as the pools' chunks do.
// Does nothing where the records use the general allocator unpooled (sanitizer builds) or the
// C library is not glibc.
void prepareHeapForBudget(std::size_t fileBytes);

// A block for an object of `bytes` bytes; an object of another size (a derived class) takes
// the general allocator.
inline void* allocateRecord(BlockPool& pool, std::size_t bytes) {
    return bytes == pool.blockSize() ? pool.allocate() : ::operator new(bytes);
}
inline void releaseRecord(BlockPool& pool, void* p, std::size_t bytes) noexcept {
    if (!p) return;
    if (bytes == pool.blockSize()) pool.release(p);
    else ::operator delete(p);
}

}  // namespace lumo

// Gives a record class its pool: in the class, LUMO_POOLED_RECORD(Class); in its source file,
// LUMO_IMPLEMENT_POOLED_RECORD(Class).
#if LUMO_RECORD_POOL
#define LUMO_POOLED_RECORD(Class)                              \
public:                                                        \
    static void* operator new(std::size_t bytes);              \
    static void operator delete(void* p, std::size_t bytes) noexcept;

#define LUMO_IMPLEMENT_POOLED_RECORD(Class)                                                           \
    void* Class::operator new(std::size_t bytes) { return ::lumo::allocateRecord(::lumo::recordPool<Class>(), bytes); } \
    void Class::operator delete(void* p, std::size_t bytes) noexcept {                                \
        ::lumo::releaseRecord(::lumo::recordPool<Class>(), p, bytes);                                 \
    }
#else
#define LUMO_POOLED_RECORD(Class)
#define LUMO_IMPLEMENT_POOLED_RECORD(Class)
#endif
