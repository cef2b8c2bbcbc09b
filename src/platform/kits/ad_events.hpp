// Events of the ad and analytics services. Every handler belongs to a component (or to nobody,
// for handlers that live as long as the service): once its owner is gone the handler is dropped,
// so a callback never runs on a destroyed object. Handlers run under the host's guard.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/component.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/object.hpp"

namespace platform::kits {

template <class... Args>
class ServiceEvent {
public:
    using Handler = std::function<void(Args...)>;

    explicit ServiceEvent(std::string name) : name_(std::move(name)) {}

    // Adds a handler; `owner` null means it never goes stale. Returns an id for remove().
    std::uint64_t add(const Component* owner, Handler handler) {
        entries_.push_back({next_id_, Ref<Component>(const_cast<Component*>(owner)), owner != nullptr,
                            std::move(handler)});
        return next_id_++;
    }
    void remove(std::uint64_t id) {
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }
    // Live handlers only.
    std::size_t size() const {
        std::size_t n = 0;
        for (const auto& e : entries_) n += !e.owned || e.owner;
        return n;
    }

    // Calls every live handler, in the order they were added. Handlers added meanwhile wait for
    // the next raise.
    void raise(Engine& engine, Args... args) {
        std::erase_if(entries_, [](const Entry& e) { return e.owned && !e.owner; });
        auto snapshot = entries_;
        for (auto& e : snapshot) {
            if (e.owned && !e.owner) continue;
            engine.guarded(e.owner.get(), name_, [&] { e.handler(args...); });
        }
    }

private:
    struct Entry {
        std::uint64_t id;
        Ref<Component> owner;
        bool owned;
        Handler handler;
    };
    std::string name_;
    std::vector<Entry> entries_;
    std::uint64_t next_id_ = 1;
};

}  // namespace platform::kits
