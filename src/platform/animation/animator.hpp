// The Animator component: runs an animation controller on its object. It keeps the parameter
// values, plays the states of each layer, blends between them, runs their state behaviours,
// poses the objects its clips name and calls the clips' events on the object's components.
// All of that happens in the engine's animation phase (after the frame steps and sequences);
// game code sets parameters at any time.
//
//   int speed = Animator::string_to_hash("Speed");      // once, e.g. before the first frame
//   animator->set_float(speed, blend);                  // by hash
//   animator->set_trigger("Punch");                     // or by name
//
// Frame order per layer: a queued play or cross-fade; else the playing states advance, a running
// blend moves on (its source state is left when it ends) or the first transition whose
// conditions (and exit time) hold is taken; then the playing states get their frame call.
// A state entered in a frame starts its clock in the next one. Poses blend the states of a layer
// by their crossfade weights, and each layer over the ones below by its weight, on the values
// its clips name; objects no clip names are never written. Events fire once per pass through
// their time with weight = state weight × layer weight; a state blended out, or a layer at
// weight 0, fires none.
//
// Disabling the component pauses it where it is. Switching its object off and on again starts
// it from the default states and parameter values (state behaviours keep their own fields).
//
// Sections: parameters · layers and states · internals.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animator_controller.hpp"
#include "platform/animation/state_behaviour.hpp"
#include "platform/runtime/component.hpp"
#include "platform/runtime/object.hpp"

namespace platform::animation {

class AnimationSystem;

class Animator : public Component {
public:
    // Scene fields.
    std::shared_ptr<const AnimatorController> controller;
    float speed = 1;             // multiplies every state's speed; below 0 counts as 0
    bool unscaled_time = false;  // run on real frame time (menus that animate while time stands still)

    Animator();
    ~Animator() override;

    static int string_to_hash(std::string_view name);

    void set_controller(std::shared_ptr<const AnimatorController> new_controller);
    bool has_controller() const { return controller != nullptr; }

    // ---- parameters --------------------------------------------------------------------------
    // An unknown name or hash, or a parameter of another type, logs a warning (once per animator
    // and parameter) naming the parameter and the controller, and changes nothing.
    void set_bool(std::string_view name, bool value);
    void set_bool(int hash, bool value);
    bool get_bool(std::string_view name);
    bool get_bool(int hash);
    void set_integer(std::string_view name, int value);
    void set_integer(int hash, int value);
    int get_integer(std::string_view name);
    int get_integer(int hash);
    void set_float(std::string_view name, float value);
    void set_float(int hash, float value);
    float get_float(std::string_view name);
    float get_float(int hash);
    // A trigger stays set until a transition that tests it is taken, or until reset.
    void set_trigger(std::string_view name);
    void set_trigger(int hash);
    void reset_trigger(std::string_view name);
    void reset_trigger(int hash);
    bool is_parameter(std::string_view name);
    // How many times the trigger has been set on this animator since it was made (consumed or
    // not); tests read it to see that an attack or throw really fired.
    int trigger_fired_count(std::string_view name) const;

    // ---- layers and states -------------------------------------------------------------------
    int layer_count();
    // Layer 0 always weighs 1; other weights are clamped to 0 … 1.
    void set_layer_weight(int layer, float weight);
    float get_layer_weight(int layer);
    // The state playing on the layer (during a transition, the one being left).
    StateInfo current_state(int layer = 0);
    // The state being blended in, or an empty info when no transition runs.
    StateInfo next_state(int layer = 0);
    bool is_in_transition(int layer = 0);
    // Switches to the state at the next animation update, without blending. `layer` -1 picks the
    // first layer that has the state. Unknown states log a warning.
    void play(std::string_view state_name, int layer = -1, float normalized_time = 0);
    void play(int state_hash, int layer = -1, float normalized_time = 0);
    // Blends into the state over `duration` seconds, starting at the next animation update.
    void cross_fade(std::string_view state_name, float duration, int layer = -1, float normalized_time = 0);
    // Finds the objects the clips name again (after children were added or replaced).
    void rebind();

    // Advances by `dt` seconds of the animator's clock (before its own speed). The animation
    // system calls this every frame for each active, enabled animator.
    void advance(float dt);

    // For scene bindings (buttons, scenario steps): "SetTrigger", "ResetTrigger", "Play".
    void set_trigger_by_name(std::string name);
    void reset_trigger_by_name(std::string name);
    void play_by_name(std::string state_name);

    // ---- hooks -------------------------------------------------------------------------------
    void on_enable() override;
    void on_disable() override;

private:
    struct ParameterValue {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct Playback {
        int state = -1;
        double time = 0;      // normalised
        double previous = 0;  // normalised time before this frame's advance
        bool advanced = false;   // moved this frame (a state entered this frame has not)
        bool fresh = true;       // has not moved since it was entered
        bool inclusive = false;  // this frame's range includes its lower end
    };
    struct LayerRun {
        Playback current;
        Playback next;  // state >= 0 while blending into it
        double blend_elapsed = 0;
        double blend_duration = 0;
        float weight = 1;
        bool started = false;
        bool pending = false;  // a play or cross-fade waits for the next update
        int pending_state = -1;
        float pending_time = 0;
        float pending_fade = 0;
    };
    struct Binding {
        Ref<GameObject> target;
        Vec4 rest;  // the value before animation: xyz, or a rotation as xyzw
    };
    struct PendingEvent {
        const ClipEvent* event;
        const AnimationClip* clip;
        float weight;
    };
    enum Phase { phase_enter, phase_update, phase_exit };
    // The clips a state plays and their shares: one clip, or two neighbours of a 1D blend.
    struct Motions {
        int count = 0;
        std::pair<int, float> items[2];
        const std::pair<int, float>* begin() const { return items; }
        const std::pair<int, float>* end() const { return items + count; }
        void add(int clip, float share) { items[count++] = {clip, share}; }
    };

    bool ensure_values();
    void bind_values();
    void bind_scene();
    ParameterValue* parameter(int hash, std::string_view name, ParameterType type, bool trigger_ok);
    void warn_once(int hash, const std::string& message);
    void fire(int hash, std::string_view name);
    std::string describe_name(int hash, std::string_view name) const;
    int resolve_layer(int hash, std::string_view name, int layer);
    bool valid_layer(int layer, const char* action);
    void queue_play(int hash, std::string_view name, int layer, float normalized_time, float fade);

    // state machine
    bool update_layer(int layer, float dt);
    bool start_pending(int layer);
    Playback entered(int state, float normalized) const;
    bool notify(int layer, const Playback& playback, Phase phase);
    float state_length(int layer, int state) const;
    bool state_loops(int layer, int state) const;
    void advance_playback(int layer, Playback& playback, float dt);
    bool conditions_hold(const Transition& t) const;
    bool exit_time_reached(const Transition& t, int layer, const Playback& source) const;
    const Transition* choose_transition(int layer) const;
    bool begin_transition(int layer, const Transition& t);
    StateInfo info(int layer, const Playback& playback) const;
    bool still_running(const Ref<Animator>& self) const;
    float blend_fraction(const LayerRun& run) const;

    // pose and events
    Motions motions(int layer, int state) const;
    void pose();
    void gather_events(int layer, const Playback& playback, float weight);
    void dispatch_events();

    std::shared_ptr<const AnimatorController> bound_;  // the controller the values belong to
    std::vector<ParameterValue> values_;
    std::vector<LayerRun> layers_;
    std::vector<std::vector<std::vector<std::unique_ptr<StateBehaviour>>>> behaviours_;  // [layer][state]
    std::vector<Binding> bindings_;
    bool scene_bound_ = false;
    bool reset_on_enable_ = false;
    bool updating_ = false;
    std::vector<std::pair<int, int>> fired_;  // trigger hash, times set
    std::vector<int> warned_;  // hashes (or event names' hashes) already warned about
    std::vector<PendingEvent> events_;
    // Pose scratch, one entry per channel.
    std::vector<Vec4> layer_sum_, final_;
    std::vector<float> layer_weight_sum_;
    std::vector<char> layer_touched_, final_touched_;

    friend class AnimationSystem;
    std::int32_t system_index_ = -1;
};

}  // namespace platform::animation
