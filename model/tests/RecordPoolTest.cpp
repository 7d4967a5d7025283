#include "model/RecordPool.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "model/NormRecords.h"

namespace lumo {
namespace {

TEST(BlockPoolTest, HandsOutSeparateAlignedBlocksAndReusesReleasedOnes) {
    BlockPool pool(40, 4);  // four blocks to a chunk: the fifth takes a second chunk
    std::vector<void*> blocks;
    for (int i = 0; i < 5; ++i) blocks.push_back(pool.allocate());
    EXPECT_EQ(pool.chunkCount(), 2u);
    std::set<std::uintptr_t> seen;
    for (void* b : blocks) {
        const auto a = reinterpret_cast<std::uintptr_t>(b);
        EXPECT_EQ(a % alignof(std::max_align_t), 0u);
        for (std::uintptr_t other : seen) EXPECT_GE(a > other ? a - other : other - a, 40u);
        seen.insert(a);
        std::memset(b, 0xAB, 40);  // the whole block is usable
    }
    // Released blocks serve the next requests before any new chunk is made.
    pool.release(blocks[1]);
    pool.release(blocks[3]);
    std::set<void*> again{pool.allocate(), pool.allocate()};
    EXPECT_EQ(again, (std::set<void*>{blocks[1], blocks[3]}));
    EXPECT_EQ(pool.chunkCount(), 2u);
    for (void* b : blocks) pool.release(b);
}

// A closed budget releases its records in the order they were made; the next budget opened
// gets those blocks in the same order, so that its records lie in memory in the order the
// archive and the calculation go through them, as in a fresh program (handed out last
// released first, a save after opening a second budget took 1.7 times as long).
TEST(BlockPoolTest, ReleasedBlocksAreHandedOutAgainInTheOrderTheyWereReleased) {
    BlockPool pool(40, 64);
    std::vector<void*> made;
    for (int i = 0; i < 100; ++i) made.push_back(pool.allocate());
    for (void* b : made) pool.release(b);
    std::vector<void*> again;
    for (int i = 0; i < 100; ++i) again.push_back(pool.allocate());
    EXPECT_EQ(again, made);
    // Released between requests, a block waits behind those released before it.
    pool.release(again[7]);
    void* const next = pool.allocate();
    pool.release(again[3]);
    pool.release(again[5]);
    EXPECT_EQ(next, again[7]);
    EXPECT_EQ(pool.allocate(), again[3]);
    EXPECT_EQ(pool.allocate(), again[5]);
    EXPECT_EQ(pool.chunkCount(), 2u);
    for (void* b : again) pool.release(b);
}

// A pool of large pages fills each 2 MB chunk, which starts on a 2 MB boundary, with as many
// blocks as fit, every one of them usable; the next block takes the next chunk.
TEST(BlockPoolTest, LargePageChunksAreWholeAlignedPages) {
    BlockPool pool(100, 1, true);
    const std::size_t perChunk = BlockPool::kLargePage / 112;  // 100 bytes rounded to 16
    std::vector<char*> blocks;
    for (std::size_t i = 0; i < perChunk; ++i) blocks.push_back(static_cast<char*>(pool.allocate()));
    EXPECT_EQ(pool.chunkCount(), 1u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(blocks.front()) % BlockPool::kLargePage, 0u);
    EXPECT_EQ(blocks.back() - blocks.front(), static_cast<std::ptrdiff_t>((perChunk - 1) * 112));
    for (char* b : blocks) std::memset(b, 0xCD, 100);
    blocks.push_back(static_cast<char*>(pool.allocate()));
    EXPECT_EQ(pool.chunkCount(), 2u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(blocks.back()) % BlockPool::kLargePage, 0u);
    for (char* b : blocks) pool.release(b);
}

// Budget generation makes norm rows on a worker thread while the window deletes others.
TEST(BlockPoolTest, ThreadsNeverGetTheSameBlock) {
    BlockPool pool(sizeof(std::uint64_t) * 4, 64);
    auto work = [&pool](std::uint64_t mark) {
        std::vector<std::uint64_t*> held;
        bool intact = true;
        for (int round = 0; round < 2000; ++round) {
            for (int i = 0; i < 20; ++i) {
                auto* b = static_cast<std::uint64_t*>(pool.allocate());
                for (int k = 0; k < 4; ++k) b[k] = mark;
                held.push_back(b);
            }
            for (std::size_t i = 0; i < held.size(); i += 2) {
                for (int k = 0; k < 4; ++k) intact = intact && held[i][k] == mark;
                pool.release(held[i]);
            }
            std::vector<std::uint64_t*> kept;
            for (std::size_t i = 1; i < held.size(); i += 2) kept.push_back(held[i]);
            held.swap(kept);
        }
        for (auto* b : held) {
            for (int k = 0; k < 4; ++k) intact = intact && b[k] == mark;
            pool.release(b);
        }
        return intact;
    };
    bool intact[4] = {};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) threads.emplace_back([&, t] { intact[t] = work(0x1111111111111111ull * (t + 1)); });
    for (auto& th : threads) th.join();
    for (bool ok : intact) EXPECT_TRUE(ok);
}

// Norm rows and their lines live through the pool (the general allocator under the address
// sanitizer): made, copied and deleted on two threads, every value intact.
TEST(BlockPoolTest, NormRowsMadeOnAWorkerAreDeletedOnAnother) {
    std::vector<std::unique_ptr<de>> rows;
    std::thread worker([&rows] {
        for (int i = 0; i < 500; ++i) {
            auto row = std::make_unique<de>(i, "YX1-" + std::to_string(i), "人力运输 线材");
            for (int k = 0; k < 6; ++k) row->Arcj.add(std::make_unique<rcj>())->id = k;
            rows.push_back(std::move(row));
        }
    });
    worker.join();
    std::vector<std::unique_ptr<de>> copies;
    for (const auto& row : rows) copies.push_back(std::make_unique<de>(row->id + 1000, row.get()));
    rows.clear();
    for (int i = 0; i < 500; ++i) {
        ASSERT_EQ(copies[static_cast<std::size_t>(i)]->id, i + 1000);
        EXPECT_EQ(copies[static_cast<std::size_t>(i)]->deh, "YX1-" + std::to_string(i));
        ASSERT_EQ(copies[static_cast<std::size_t>(i)]->Arcj.count(), 6);
        EXPECT_EQ(copies[static_cast<std::size_t>(i)]->Arcj.at(5)->id, 5);
    }
}

}  // namespace
}  // namespace lumo
