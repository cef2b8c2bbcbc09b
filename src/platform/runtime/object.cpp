#include "platform/runtime/object.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace platform {

Object::Object() {
    using namespace detail;
    if (!free_slots.empty()) {
        slot_ = free_slots.back();
        free_slots.pop_back();
    } else {
        slot_ = static_cast<std::uint32_t>(slots.size());
        slots.push_back({});
    }
    slots[slot_].object = this;
    generation_ = slots[slot_].generation;
}

Object::~Object() {
    using namespace detail;
    slots[slot_].object = nullptr;
    ++slots[slot_].generation;
    free_slots.push_back(slot_);
}

std::string demangled_name(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                               std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace platform
