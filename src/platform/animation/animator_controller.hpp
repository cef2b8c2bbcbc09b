// An animation controller asset: parameters, layers of states with clips or 1D blend trees,
// transitions with conditions, exit times and blend durations, and the state behaviours to run.
// Loaded from JSON under data/animation (the format is described in controller_loader.cpp).
// Immutable once loaded; every Animator that uses it keeps its own parameter values and states.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_clip.hpp"
#include "platform/runtime/assets.hpp"
#include "platform/runtime/value.hpp"

namespace platform::animation {

// The stable 32-bit hash of a name (FNV-1a), the same in every run.
int name_hash(std::string_view name);

enum class ParameterType { boolean, integer, real, trigger };
std::string_view parameter_type_name(ParameterType type);

struct Parameter {
    std::string name;
    int hash = 0;
    ParameterType type = ParameterType::boolean;
    float default_float = 0;
    int default_int = 0;
    bool default_bool = false;
};

enum class ConditionMode { if_true, if_false, greater, less, equals, not_equal };

struct Condition {
    int parameter = -1;
    ConditionMode mode = ConditionMode::if_true;
    float threshold = 0;
};

struct Transition {
    int destination = -1;  // state index in the layer
    std::vector<Condition> conditions;
    bool has_exit_time = false;
    float exit_time = 0;  // normalised time of the source state
    float duration = 0;   // blend seconds
    float offset = 0;     // normalised start time in the destination
    bool can_transition_to_self = false;  // for any-state transitions
};

struct BlendChild {
    int clip = -1;
    float threshold = 0;
};

struct BehaviourDesc {
    std::string type;
    Value::Record fields;
};

struct State {
    std::string name;
    int hash = 0;
    int clip = -1;                   // a clip state
    int blend_parameter = -1;        // a 1D blend tree when >= 0 (children by ascending threshold)
    std::vector<BlendChild> blend_children;
    float speed = 1;
    std::vector<Transition> transitions;
    std::vector<BehaviourDesc> behaviours;
};

struct Layer {
    std::string name;
    float weight = 1;
    int default_state = 0;
    std::vector<State> states;
    std::vector<Transition> any_state_transitions;
};

// One animated value: a property of the object at `path` below the animator ("" is the
// animator's own object).
struct Channel {
    std::string path;
    ChannelKind kind = ChannelKind::position;
};

class AnimatorController : public Asset {
public:
    std::vector<Parameter> parameters;
    std::vector<AnimationClip> clips;
    std::vector<Channel> channels;
    std::vector<Layer> layers;
    std::string source;  // what it was read from (for messages when it has no asset path)

    int find_parameter(int hash) const;
    int find_clip(std::string_view name) const;
    // State index in `layer`, or -1.
    int find_state(int layer, int hash) const;
    // A label for messages: the asset path, else the source, else "(unnamed controller)".
    std::string label() const;

    // Reads the JSON text of a controller; throws AssetError naming `source` and the fault.
    static std::shared_ptr<AnimatorController> parse(const std::string& json_text, const std::string& source);
    // Reads a controller file (the asset loader).
    static std::shared_ptr<AnimatorController> load(const std::filesystem::path& file);
};

}  // namespace platform::animation
