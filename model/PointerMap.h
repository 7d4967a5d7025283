// A map from the addresses of objects to small values, for the passes that number records
// (the classes and records a save writes, a budget indexed for a calculation): one flat
// array probed in place, so that a lookup touches one or two cache lines and an insertion
// allocates nothing until the array doubles. A node-based hash map spends most of such a
// pass allocating, rehashing and freeing its nodes.
#pragma once

#include <cstddef>
#include <cstdint>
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

}  // namespace lumo
