// Generational handles. Every scene object and component takes a slot in its engine's handle
// table; destroying it bumps the slot's generation, so a handle taken earlier reads as empty instead
// of dangling. Scene-data references, queued events and pending sequences all hold handles.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

namespace platform {

class Object;
class GameObject;
class HandleTable;

namespace detail {
struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};
// What a handle reads through: where its table keeps its slots right now. It outlives the table
// (a few bytes for each engine ever made), so a handle kept after its engine is gone finds no slots
// and reads empty.
struct SlotView {
    const Slot* slots = nullptr;
    HandleTable* table = nullptr;
};
// Where empty handles look: no slots at all.
inline constexpr SlotView no_slots{};
}  // namespace detail

// The slots of one engine's objects and components. Each engine owns one, so engines never share
// slots and a destroyed engine frees its table. Main thread only.
class HandleTable {
public:
    HandleTable();
    ~HandleTable();
    HandleTable(const HandleTable&) = delete;
    HandleTable& operator=(const HandleTable&) = delete;

    // Slots held by living objects.
    std::size_t in_use() const { return slots_.size() - free_.size(); }
    const detail::SlotView* view() const { return view_; }

    // The table of the current engine, or, while none is running, one that belongs to no engine
    // (components made on their own in tests); attaching a component moves it to its object's table.
    static HandleTable& for_new_objects();

private:
    friend class Object;
    std::uint32_t take(Object& object);
    void release(std::uint32_t slot);

    std::vector<detail::Slot> slots_;
    std::vector<std::uint32_t> free_;
    detail::SlotView* view_;  // never freed: handles may outlive the table
};

// Thrown when code uses an empty or stale reference (a scene field left unset, or an object that
// has been destroyed). The host's guard logs it with the hook that raised it.
class NullReference : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Base of everything a handle can point to.
class Object {
public:
    // Takes a slot in HandleTable::for_new_objects().
    Object();
    explicit Object(HandleTable& table);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const detail::SlotView* handle_view() const { return view_; }
    std::uint32_t slot() const { return slot_; }
    std::uint32_t generation() const { return generation_; }

private:
    friend class GameObject;
    // Moves to another table; handles taken before read as empty. For components joining an
    // object of another engine than the one current when they were made.
    void move_to(HandleTable& table);

    const detail::SlotView* view_;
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
            view_ = target->handle_view();
            slot_ = target->slot();
            generation_ = target->generation();
        }
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
        requires std::is_base_of_v<T, U>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const {
        const detail::Slot* slots = view_->slots;
        if (!slots) return nullptr;
        const detail::Slot& s = slots[slot_];
        return s.generation == generation_ ? static_cast<T*>(s.object) : nullptr;
    }
    T* operator->() const { return &checked(); }
    T& operator*() const { return checked(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    void reset() {
        view_ = &detail::no_slots;
        slot_ = generation_ = 0;
    }

private:
    T& checked() const {
        T* target = get();
        if (!target)
            throw NullReference("empty or destroyed reference to " + demangled_name(typeid(T)));
        return *target;
    }

    const detail::SlotView* view_ = &detail::no_slots;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace platform
