// What the melee enemy's state behaviours look up when a state starts: the object with a tag and
// components on the enemy. A scene that lacks one gets an error naming the enemy and what is
// missing, which the animator's guard logs, instead of a null dereference later.
#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/engine.hpp"
#include "platform/runtime/game_object.hpp"
#include "platform/runtime/object.hpp"

namespace melee {

inline platform::GameObject& tagged(platform::Engine& engine, std::string_view tag, const platform::GameObject& enemy) {
    platform::GameObject* found = engine.find_with_tag(tag);
    if (!found)
        throw platform::NullReference("'" + enemy.path() + "': no object tagged \"" + std::string(tag) +
                                      "\" in the scene");
    return *found;
}

template <class T> T& required(const platform::GameObject& owner, const char* what, const platform::GameObject& enemy) {
    T* found = owner.get_component<T>();
    if (!found) throw platform::NullReference("'" + enemy.path() + "': '" + owner.path() + "' has no " + what);
    return *found;
}

}  // namespace melee
