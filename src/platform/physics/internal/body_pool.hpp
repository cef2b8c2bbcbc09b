// Storage for the physics world's bodies: fixed chunks of slots handed out in order, so bodies
// made together (a level's crates, a wave of enemies) sit one after another in memory the way
// Bullet's own loops over them like, rather than scattered among the objects and components
// made in between. A freed slot is the first one handed out again, so bullets that come and go
// every frame keep reusing the same few slots instead of growing the pool.
#pragma once

#ifndef AXESTORM_PLATFORM_INTERNALS
#error "platform/physics/internal/body_pool.hpp is internal to the engine host"
#endif

#include <cassert>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define AXESTORM_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define AXESTORM_POOL_ASAN 1
#endif
#endif
#ifdef AXESTORM_POOL_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace platform::physics::detail {

template <typename T, std::size_t ChunkSize = 64>
class SlabPool {
public:
    SlabPool() = default;
    SlabPool(const SlabPool&) = delete;
    SlabPool& operator=(const SlabPool&) = delete;
    // Every object must have been handed back: the pool frees memory, it does not run destructors.
    ~SlabPool() {
        assert(live_ == 0);
        for (auto& chunk : chunks_)
            for (std::size_t i = 0; i < ChunkSize; ++i) unpoison(&chunk[i]);
    }

    template <typename... Args>
    T& make(Args&&... args) {
        if (!free_) add_chunk();
        Slot* slot = free_;
        unpoison(slot);
        free_ = slot->next;
        T* object;
        try {
            object = ::new (static_cast<void*>(slot->bytes)) T(std::forward<Args>(args)...);
        } catch (...) {
            slot->next = free_;  // a constructor that throws leaves the slot free
            free_ = slot;
            poison(slot);
            throw;
        }
        ++live_;
        return *object;
    }

    void free(T& object) {
        object.~T();
        Slot* slot = reinterpret_cast<Slot*>(&object);
        slot->next = free_;
        free_ = slot;
        --live_;
        poison(slot);
    }

    std::size_t live() const { return live_; }
    std::size_t capacity() const { return chunks_.size() * ChunkSize; }

private:
    union Slot {
        Slot* next;
        alignas(T) unsigned char bytes[sizeof(T)];
    };

    void add_chunk() {
        chunks_.push_back(std::make_unique<Slot[]>(ChunkSize));
        Slot* chunk = chunks_.back().get();
        // Threaded back to front, so the chunk is handed out from its first slot on.
        for (std::size_t i = ChunkSize; i-- > 0;) {
            chunk[i].next = free_;
            free_ = &chunk[i];
            poison(&chunk[i]);
        }
    }

    // Under the address sanitizer a freed slot reads as freed memory until it is handed out
    // again, so a pointer kept to a body that has left the world is still caught.
    static void poison(Slot* slot) {
#ifdef AXESTORM_POOL_ASAN
        ASAN_POISON_MEMORY_REGION(slot->bytes + sizeof(Slot*), sizeof(Slot) - sizeof(Slot*));
#else
        (void)slot;
#endif
    }
    static void unpoison(Slot* slot) {
#ifdef AXESTORM_POOL_ASAN
        ASAN_UNPOISON_MEMORY_REGION(slot, sizeof(Slot));
#else
        (void)slot;
#endif
    }

    std::vector<std::unique_ptr<Slot[]>> chunks_;
    Slot* free_ = nullptr;
    std::size_t live_ = 0;
};

}  // namespace platform::physics::detail
