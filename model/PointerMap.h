// A map from the addresses of objects to small values, for the passes that number every
// record of a budget (saving it, indexing it for a calculation): one flat array probed in
// place, so that a lookup touches one or two cache lines and an insertion allocates nothing
// until the array doubles. A node-based hash map spends most of such a pass allocating,
// rehashing and freeing its nodes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace lumo {

template <class Value>
class PointerMap {
public:
    // Room for `count` keys before the array grows.
    void reserve(std::size_t count) {
        std::size_t capacity = kMinCapacity;
        while (capacity / 2 < count) capacity *= 2;
        if (capacity > slots_.size()) rehash(capacity);
    }

    // The value of `key` (never null), inserted as `value` when the key is new; true when it
    // was inserted.
    std::pair<Value*, bool> insert(const void* key, Value value) {
        if ((size_ + 1) * 2 > slots_.size()) rehash(slots_.empty() ? kMinCapacity : slots_.size() * 2);
        Slot* slot = probe(key);
        if (slot->key) return {&slot->value, false};
        slot->key = key;
        slot->value = value;
        ++size_;
        return {&slot->value, true};
    }

    // The value of `key`, or null.
    const Value* find(const void* key) const {
        if (slots_.empty()) return nullptr;
        const Slot* slot = const_cast<PointerMap*>(this)->probe(key);
        return slot->key ? &slot->value : nullptr;
    }

    std::size_t size() const { return size_; }

    void clear() {
        slots_.clear();
        size_ = 0;
    }

private:
    static constexpr std::size_t kMinCapacity = 64;

    struct Slot {
        const void* key = nullptr;  // null: empty
        Value value{};
    };

    // The slot of `key`, or the empty slot where it goes. At most half the slots are full, so
    // linear probing ends soon.
    Slot* probe(const void* key) {
        const std::size_t mask = slots_.size() - 1;
        // Addresses are aligned and close together: a multiplication spreads their middle bits.
        std::size_t i = static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(key) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
        while (slots_[i].key && slots_[i].key != key) i = (i + 1) & mask;
        return &slots_[i];
    }

    void rehash(std::size_t capacity) {
        std::vector<Slot> old(capacity);
        old.swap(slots_);
        for (const Slot& s : old)
            if (s.key) *probe(s.key) = s;
    }

    std::vector<Slot> slots_;  // a power of two in size
    std::size_t size_ = 0;
};

// A set of object addresses, for a pass that must tell whether it met an object before (a
// save asks once per record). One bit stands for eight bytes of memory, in blocks that each
// cover 64 KB of it and are made only where objects lie. The records of a budget lie close
// together, so the set takes about a sixty-fourth of the memory they take (a map of a large
// budget's records takes tens of megabytes), and one record after the next touches the same
// block.
// Every address must be a multiple of eight, as that of any record is.
class AddressSet {
public:
    // Adds `address`; true when it was not in the set before.
    bool insert(const void* address) {
        const auto a = reinterpret_cast<std::uintptr_t>(address);
        const std::uintptr_t block = a >> kBlockShift;
        if (block != lastBlock_ || !lastBits_) {
            lastBits_ = bitsOf(block);
            lastBlock_ = block;
        }
        const std::size_t bit = static_cast<std::size_t>(a >> 3) & (kBitsPerBlock - 1);
        std::uint64_t& word = lastBits_[bit >> 6];
        const std::uint64_t mask = std::uint64_t{1} << (bit & 63);
        if (word & mask) return false;
        word |= mask;
        ++size_;
        return true;
    }

    std::size_t size() const { return size_; }

private:
    static constexpr int kBlockShift = 16;
    static constexpr std::size_t kBitsPerBlock = std::size_t{1} << (kBlockShift - 3);

    std::uint64_t* bitsOf(std::uintptr_t block) {
        // Block numbers are keys of the pointer map; one more keeps block 0 from being null.
        auto [slot, added] = blocks_.insert(reinterpret_cast<const void*>(block + 1), 0);
        if (added) {
            *slot = static_cast<std::uint32_t>(bits_.size());
            bits_.push_back(std::make_unique<std::uint64_t[]>(kBitsPerBlock / 64));
        }
        return bits_[*slot].get();
    }

    PointerMap<std::uint32_t> blocks_;                    // block number + 1 -> its bits
    std::vector<std::unique_ptr<std::uint64_t[]>> bits_;  // zeroed when made
    std::uintptr_t lastBlock_ = 0;
    std::uint64_t* lastBits_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace lumo
