// A set of body pairs for the contact pass: open addressing over a flat table, so a step's
// inserts and look-ups cost the same whichever body a pair involves (a floor under a thousand
// boxes included) and clearing it for the next step allocates nothing once warm.
#pragma once

#ifndef AXESTORM_PLATFORM_INTERNALS
#error "platform/physics/internal/pair_set.hpp is internal to the engine host"
#endif

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::physics::detail {

class PairSet {
public:
    // The key of two body ids, the same whichever comes first. Ids start at 1, so no key is 0.
    static std::uint64_t key(std::uint32_t a, std::uint32_t b) {
        return a < b ? (std::uint64_t(a) << 32) | b : (std::uint64_t(b) << 32) | a;
    }

    bool contains(std::uint64_t key) const {
        if (slots_.empty()) return false;
        for (std::size_t i = slot(key);; i = (i + 1) & mask()) {
            if (slots_[i] == key) return true;
            if (slots_[i] == 0) return false;
        }
    }

    // True when the key was not there yet.
    bool insert(std::uint64_t key) {
        if ((size_ + 1) * 2 > slots_.size()) grow();
        for (std::size_t i = slot(key);; i = (i + 1) & mask()) {
            if (slots_[i] == key) return false;
            if (slots_[i] == 0) {
                slots_[i] = key;
                ++size_;
                return true;
            }
        }
    }

    void clear() {
        if (size_ == 0) return;
        // A table left much larger than what it held shrinks back, so clearing stays in step
        // with the pairs of recent steps rather than with the busiest step ever seen.
        if (slots_.size() > 64 && size_ * 8 < slots_.size()) slots_.assign(slots_.size() / 2, 0);
        else std::fill(slots_.begin(), slots_.end(), 0);
        size_ = 0;
    }

    std::size_t size() const { return size_; }

    void swap(PairSet& other) noexcept {
        slots_.swap(other.slots_);
        std::swap(size_, other.size_);
    }

private:
    std::size_t mask() const { return slots_.size() - 1; }
    std::size_t slot(std::uint64_t key) const {
        key ^= key >> 29;
        key *= 0xbf58476d1ce4e5b9ull;
        key ^= key >> 32;
        return std::size_t(key) & mask();
    }
    void grow() {
        std::vector<std::uint64_t> old(std::max<std::size_t>(16, slots_.size() * 2), 0);
        old.swap(slots_);
        size_ = 0;
        for (std::uint64_t k : old)
            if (k) insert(k);
    }

    std::vector<std::uint64_t> slots_;
    std::size_t size_ = 0;
};

}  // namespace platform::physics::detail
