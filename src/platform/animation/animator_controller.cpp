/*
 * Looks up parts of a loaded animation controller and supplies text for messages about it. The
 * finders scan their vector from the front and return the index of the first match, or -1 when
 * nothing matches. Parameters and states are matched by an integer hash, clips by their name text.
 */
#include "platform/animation/animator_controller.hpp"

namespace platform::animation {

int name_hash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    // Reading bytes as unsigned char keeps values above 127 from sign-extending into the upper
    // bits of the hash.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

std::string_view parameter_type_name(ParameterType type) {
    switch (type) {
        case ParameterType::boolean: return "bool";
        case ParameterType::integer: return "int";
        case ParameterType::real: return "float";
        case ParameterType::trigger: return "trigger";
    }
    return "?";
}

int AnimatorController::find_parameter(int hash) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].hash == hash) return int(i);
    return -1;
}

int AnimatorController::find_clip(std::string_view name) const {
    for (std::size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == name) return int(i);
    return -1;
}

int AnimatorController::find_state(int layer, int hash) const {
    if (layer < 0 || layer >= int(layers.size())) return -1;
    const auto& states = layers[std::size_t(layer)].states;
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].hash == hash) return int(i);
    return -1;
}

std::string AnimatorController::label() const {
    if (!path().empty()) return path();
    return source.empty() ? "(unnamed controller)" : source;
}

}  // namespace platform::animation
