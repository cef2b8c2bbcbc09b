// Generational handles. Every scene object and component takes a slot in one process-wide table;
// destroying it bumps the slot's generation, so a handle taken earlier reads as empty instead of
// dangling. Scene-data references, queued events and pending sequences all hold handles.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

namespace platform {

class Object;

namespace detail {
struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};
// Slot 0 is never used, so a default handle (slot 0) is always empty. Main thread only.
inline std::vector<Slot> slots(1);
inline std::vector<std::uint32_t> free_slots;
}  // namespace detail

// Thrown when code uses an empty or stale reference (a scene field left unset, or an object that
// has been destroyed). The host's guard logs it with the hook that raised it.
class NullReference : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Base of everything a handle can point to.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint32_t slot() const { return slot_; }
    std::uint32_t generation() const { return generation_; }

private:
    std::uint32_t slot_;
    std::uint32_t generation_;
};

std::string demangled_name(const std::type_info& type);

// A checked reference: `get()` is null once the target is gone; `->` and `*` throw NullReference.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            slot_ = target->slot();
            generation_ = target->generation();
        }
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
        requires std::is_base_of_v<T, U>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const {
        const detail::Slot& s = detail::slots[slot_];
        return (slot_ != 0 && s.generation == generation_) ? static_cast<T*>(s.object) : nullptr;
    }
    T* operator->() const { return &checked(); }
    T& operator*() const { return checked(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    void reset() { slot_ = generation_ = 0; }

private:
    T& checked() const {
        T* target = get();
        if (!target)
            throw NullReference("empty or destroyed reference to " + demangled_name(typeid(T)));
        return *target;
    }

    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace platform
