#include "platform/runtime/object.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <deque>
#include <memory>

#include "platform/runtime/engine.hpp"

namespace platform {

namespace {
// Every view ever handed out; kept (and reachable) for the life of the process.
detail::SlotView* new_view(HandleTable* table) {
    static auto* const views = new std::deque<detail::SlotView>;
    return &views->emplace_back(detail::SlotView{nullptr, table});
}
}  // namespace

HandleTable::HandleTable() : view_(new_view(this)) {}

HandleTable::~HandleTable() {
    // Objects still alive (a component made on its own and never attached) keep their memory but
    // lose their handles: their own destruction then finds no table to give the slot back to.
    view_->slots = nullptr;
    view_->table = nullptr;
}

HandleTable& HandleTable::for_new_objects() {
    if (Engine::has_current()) return Engine::current().handles();
    static HandleTable* const unowned = new HandleTable;  // lives as long as the process
    return *unowned;
}

std::uint32_t HandleTable::take(Object& object) {
    std::uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
        view_->slots = slots_.data();
    }
    slots_[slot].object = &object;
    return slot;
}

void HandleTable::release(std::uint32_t slot) {
    slots_[slot].object = nullptr;
    ++slots_[slot].generation;
    free_.push_back(slot);
}

Object::Object() : Object(HandleTable::for_new_objects()) {}

Object::Object(HandleTable& table) : view_(table.view()) {
    slot_ = table.take(*this);
    generation_ = view_->slots[slot_].generation;
}

Object::~Object() {
    if (HandleTable* table = view_->table) table->release(slot_);
}

void Object::move_to(HandleTable& table) {
    if (view_ == table.view()) return;
    if (HandleTable* old = view_->table) old->release(slot_);
    view_ = table.view();
    slot_ = table.take(*this);
    generation_ = view_->slots[slot_].generation;
}

std::string demangled_name(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                               std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace platform
