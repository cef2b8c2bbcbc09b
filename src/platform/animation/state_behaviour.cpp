/*
 * Keeps the single shared table from behaviour name to entry: adding a name again replaces the
 * earlier entry, and looking up an unknown name gives null.
 */
#include "platform/animation/state_behaviour.hpp"

namespace platform::animation {

StateBehaviourRegistry& StateBehaviourRegistry::instance() {
    static StateBehaviourRegistry registry;
    return registry;
}

void StateBehaviourRegistry::add(Entry entry) {
    // Copied first because the entry itself is moved in the next call.
    std::string name = entry.name;
    entries_.insert_or_assign(std::move(name), std::move(entry));
}

const StateBehaviourRegistry::Entry* StateBehaviourRegistry::find(std::string_view name) const {
    auto it = entries_.find(std::string(name));
    return it == entries_.end() ? nullptr : &it->second;
}

}  // namespace platform::animation
