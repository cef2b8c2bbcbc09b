// The animator's frame: layers' state machines (transitions, blends, state behaviours), the pose
// written to the animated objects, and the clip events handed to the object's components.
#include <algorithm>
#include <cmath>

#include "platform/animation/animation_event.hpp"
#include "platform/animation/animator.hpp"
#include "platform/math/helpers.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/services/log.hpp"

namespace platform::animation {
namespace {

Vec4 as_vec4(Vec3 v) { return {v.x, v.y, v.z, 0}; }
Vec4 as_vec4(Quat q) { return {q.x, q.y, q.z, q.w}; }
Vec3 as_vec3(Vec4 v) { return {v.x, v.y, v.z}; }
// Weighted sums of quaternions are not of unit length, so the way back to a Quat normalises.
Quat as_quat(Vec4 v) { return normalized(Quat{v.x, v.y, v.z, v.w}); }
float dot4(Vec4 a, Vec4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

// Passes one frame may run through, so absurd speeds in data cannot stall the frame.
constexpr double max_passes_per_frame = 1000;

}  // namespace

// ---- binding ------------------------------------------------------------------------------------

void Animator::bind_scene() {
    // Resolves every channel to an object and records that object's transform value at this moment
    // as the rest value. pose() falls back to it wherever clips or layers do not supply the full
    // weight.
    scene_bound_ = true;
    std::size_t n = bound_->channels.size();
    // bindings_ runs parallel to the controller's channels. A path that is not found therefore
    // leaves an empty entry in its place, which pose() skips, and later indices do not shift.
    bindings_.assign(n, {});
    for (std::size_t i = 0; i < n; ++i) {
        const Channel& channel = bound_->channels[i];
        GameObject* target = &game_object();
        if (!channel.path.empty()) {
            Transform* found = transform().find(channel.path);
            if (!found) {
                warn_once(name_hash("path:" + channel.path),
                          fmt::format("controller '{}' animates '{}', which is not below it", bound_->label(),
                                      channel.path));
                continue;
            }
            target = &found->game_object();
        }
        const Transform& t = target->transform();
        bindings_[i].target = Ref<GameObject>(target);
        switch (channel.kind) {
            case ChannelKind::position: bindings_[i].rest = as_vec4(t.local_position()); break;
            case ChannelKind::rotation: bindings_[i].rest = as_vec4(t.local_rotation()); break;
            case ChannelKind::scale: bindings_[i].rest = as_vec4(t.local_scale()); break;
        }
    }
    // Work buffers for pose(), one entry per channel. They are sized here because pose() only
    // refills them and indexes them by channel.
    layer_sum_.assign(n, {});
    final_.assign(n, {});
    layer_weight_sum_.assign(n, 0);
    layer_touched_.assign(n, 0);
    final_touched_.assign(n, 0);
}

// ---- the frame ----------------------------------------------------------------------------------

bool Animator::still_running(const Ref<Animator>& self) const {
    // The reference is tested first, so the object is not asked for once the animator is gone.
    return self.get() != nullptr && game_object().active_in_hierarchy();
}

void Animator::advance(float dt) {
    if (!ensure_values()) return;
    if (!scene_bound_) bind_scene();
    Ref<Animator> self(this);
    std::shared_ptr<const AnimatorController> keep = bound_;  // a handler may swap the controller
    // A negative speed counts as 0: the layers then stand still, but transitions and state hooks
    // still run with a step of 0.
    float step = dt * std::max(0.0f, speed);
    // A frame that stopped early can leave events gathered by its earlier layers, and they must
    // not fire now.
    events_.clear();
    updating_ = true;
    for (int l = 0; l < int(layers_.size()); ++l)
        if (!update_layer(l, step)) {
            // The animator may have been destroyed by a hook, so the member is written only if it
            // still exists. Either way the frame ends here without a pose or events.
            if (self) updating_ = false;
            return;
        }
    pose();
    // Events go out after the pose is written, so handlers see this frame's transforms, and with
    // updating_ already off.
    updating_ = false;
    dispatch_events();
}

Animator::Playback Animator::entered(int state, float normalized) const {
    Playback p;
    p.state = state;
    // With previous equal to time, the entered state has not yet passed over any stretch of its
    // clips.
    p.time = p.previous = normalized;
    return p;
}

float Animator::blend_fraction(const LayerRun& run) const {
    // The result is the share of the next state; the current state gets the rest. With 0.1 s
    // elapsed of a 0.4 s blend it is 0.25, leaving 0.75 for the current state. Without a next
    // state it is 0, and a blend without duration counts as complete.
    if (run.next.state < 0) return 0;
    return run.blend_duration > 0 ? clamp01(float(run.blend_elapsed / run.blend_duration)) : 1.0f;
}

bool Animator::update_layer(int layer, float dt) {
    // A layer does one of three things per frame: start a queued play, enter its default state, or
    // advance and look for a transition. A false result means that a hook destroyed or deactivated
    // the animator, so the caller must stop without touching the layer again.
    LayerRun& run = layers_[std::size_t(layer)];
    const Layer& desc = bound_->layers[std::size_t(layer)];
    // Clearing the flags keeps a state that does not advance this frame from getting an update
    // hook or firing events again. This matters for the current state when a queued cross-fade
    // starts, since it stays in place without being advanced.
    run.current.advanced = run.next.advanced = false;

    if (run.pending) {
        if (!start_pending(layer)) return false;
    } else if (!run.started) {
        run.started = true;
        run.current = entered(desc.default_state, 0);
        if (!notify(layer, run.current, phase_enter)) return false;
    } else {
        advance_playback(layer, run.current, dt);
        if (run.next.state >= 0) {
            advance_playback(layer, run.next, dt);
            run.blend_elapsed += dt;
            // The next state is promoted with its time and flags intact, so it still gets its
            // update hook and events this frame. The exit hook runs after the swap and receives
            // the copy of the state that was left. No transition is looked for while a blend runs,
            // nor in the frame that ends it; only a queued play can cut in.
            if (run.blend_elapsed >= run.blend_duration) {
                Playback left = run.current;
                run.current = run.next;
                run.next = Playback{};
                if (!notify(layer, left, phase_exit)) return false;
            }
        } else if (const Transition* t = choose_transition(layer)) {
            if (!begin_transition(layer, *t)) return false;
        }
    }

    // Copies: a behaviour may start a play or cross-fade, which only queues.
    Playback current = run.current, next = run.next;
    if (current.advanced && !notify(layer, current, phase_update)) return false;
    if (next.state >= 0 && next.advanced && !notify(layer, next, phase_update)) return false;

    // The base layer ignores its weight. A higher layer at weight 0 still advances and runs its
    // hooks, but fires no events.
    float layer_weight = layer == 0 ? 1.0f : run.weight;
    if (layer_weight > 0) {
        float f = blend_fraction(run);
        // The event weight combines blend and layer: at f = 0.25 and a layer weight of 0.5, the
        // current state's events get 0.375 and the next state's 0.125.
        if (run.current.advanced) gather_events(layer, run.current, (1 - f) * layer_weight);
        if (run.next.state >= 0 && run.next.advanced) gather_events(layer, run.next, f * layer_weight);
    }
    return true;
}

bool Animator::start_pending(int layer) {
    LayerRun& run = layers_[std::size_t(layer)];
    // Cleared before the hooks run, so that a play queued by one of them stays queued for a later
    // frame.
    run.pending = false;
    Playback old_current = run.current, old_next = run.next;
    bool was_started = run.started;
    run.started = true;
    // A fade needs a state to fade from, so a layer that has not started yet jumps straight to the
    // target. Otherwise the current state stays as the source, and the target of an interrupted
    // blend is dropped at once and gets its exit hook here.
    if (run.pending_fade > 0 && was_started) {
        run.next = entered(run.pending_state, run.pending_time);
        run.blend_elapsed = 0;
        run.blend_duration = run.pending_fade;
        if (!notify(layer, run.next, phase_enter)) return false;
        if (old_next.state >= 0 && !notify(layer, old_next, phase_exit)) return false;
        return true;
    }
    run.current = entered(run.pending_state, run.pending_time);
    // A jump ends a running blend as well, so both the old current and the old next state are told
    // that they were left, after the new state was entered.
    run.next = Playback{};
    if (!notify(layer, run.current, phase_enter)) return false;
    if (was_started && !notify(layer, old_current, phase_exit)) return false;
    if (old_next.state >= 0 && !notify(layer, old_next, phase_exit)) return false;
    return true;
}

float Animator::state_length(int layer, int state) const {
    const State& s = bound_->layers[std::size_t(layer)].states[std::size_t(state)];
    if (s.clip >= 0) return bound_->clips[std::size_t(s.clip)].length;
    if (s.blend_parameter < 0) return 1;
    float length = 0;
    // A blend tree's length is the average of its playing clips, weighted by the parameter's
    // present value: lengths 1 and 2 at shares 0.75 and 0.25 give 1.25. It can therefore change
    // from frame to frame.
    for (auto [clip, w] : motions(layer, state)) length += w * bound_->clips[std::size_t(clip)].length;
    return length > 0 ? length : 1;
}

bool Animator::state_loops(int layer, int state) const {
    const State& s = bound_->layers[std::size_t(layer)].states[std::size_t(state)];
    if (s.clip >= 0) return bound_->clips[std::size_t(s.clip)].loop;
    // One looping child is enough for the whole blend tree to count as looping.
    for (const BlendChild& child : s.blend_children)
        if (bound_->clips[std::size_t(child.clip)].loop) return true;
    return false;
}

void Animator::advance_playback(int layer, Playback& playback, float dt) {
    const State& s = bound_->layers[std::size_t(layer)].states[std::size_t(playback.state)];
    // inclusive holds for this one step and tells whether the starting point itself belongs to the
    // range just played. Later steps leave it out, because the step before already ended on that
    // point.
    playback.inclusive = playback.fresh;
    playback.fresh = false;
    playback.advanced = true;
    playback.previous = playback.time;
    // Time is counted in passes through the state, not seconds: 0.1 s at speed 2 over a length of
    // 0.5 s adds 0.4. The sum is not wrapped, so 2.25 means a quarter into the third pass, which
    // the exit time and event code rely on.
    double passes = double(dt) * s.speed / state_length(layer, playback.state);
    playback.time += std::min(passes, max_passes_per_frame);
}

bool Animator::conditions_hold(const Transition& t) const {
    // All conditions must hold. An empty list holds at once, which leaves the exit time, if there
    // is one, as the only gate.
    for (const Condition& c : t.conditions) {
        const ParameterValue& v = values_[std::size_t(c.parameter)];
        bool integer = bound_->parameters[std::size_t(c.parameter)].type == ParameterType::integer;
        // In doubles, ints and their whole-number thresholds compare exactly.
        double value = integer ? double(v.i) : double(v.f);
        double threshold = c.threshold;
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::if_true: ok = v.b; break;
            case ConditionMode::if_false: ok = !v.b; break;
            case ConditionMode::greater: ok = value > threshold; break;
            case ConditionMode::less: ok = value < threshold; break;
            case ConditionMode::equals: ok = value == threshold; break;
            case ConditionMode::not_equal: ok = value != threshold; break;
        }
        if (!ok) return false;
    }
    return true;
}

// A looping state with an exit time below 1 may leave at that point of every pass, when the
// conditions hold as the point goes by; otherwise the state may leave any time after it.
bool Animator::exit_time_reached(const Transition& t, int layer, const Playback& source) const {
    double e = t.exit_time;
    if (e < 1 && state_loops(layer, source.state)) {
        // Without a step this frame there is no stretch in which the point could have gone by.
        if (!source.advanced) return false;
        double p = source.previous;
        // k picks the first pass whose exit point is not before the previous time. For an exit
        // time of 0.75 and a step from 1.7 to 1.8, k is 1 and the point 1.75 was crossed. In the
        // next step, from 1.8 to 1.9, k is 2 and 2.75 is still ahead.
        double k = std::max(0.0, std::ceil(p - e));
        double x = e + k;
        // A point exactly at the start of the step was already covered by the step before, so the
        // next pass counts, unless this step includes its start.
        if (x <= p && !source.inclusive) x += 1;
        return x <= source.time;
    }
    // Whole passes count here: an exit time of 2.5 waits for two and a half passes.
    return source.time >= e;
}

const Transition* Animator::choose_transition(int layer) const {
    const LayerRun& run = layers_[std::size_t(layer)];
    const Layer& desc = bound_->layers[std::size_t(layer)];
    // Any-state transitions come before the state's own, and within each list the first one that
    // qualifies wins, so the stored order is the priority.
    for (const Transition& t : desc.any_state_transitions) {
        // Without this check, a condition that stays true would restart the same state again and
        // again.
        if (!t.can_transition_to_self && t.destination == run.current.state) continue;
        if (conditions_hold(t) && (!t.has_exit_time || exit_time_reached(t, layer, run.current))) return &t;
    }
    for (const Transition& t : desc.states[std::size_t(run.current.state)].transitions)
        if (conditions_hold(t) && (!t.has_exit_time || exit_time_reached(t, layer, run.current))) return &t;
    return nullptr;
}

bool Animator::begin_transition(int layer, const Transition& t) {
    LayerRun& run = layers_[std::size_t(layer)];
    // Taking a transition uses up the triggers it tests. Values are shared by all layers, so a
    // layer updated later in the same frame finds them already reset. The reset comes before the
    // enter hook, so a trigger set in that hook survives.
    for (const Condition& c : t.conditions)
        if (bound_->parameters[std::size_t(c.parameter)].type == ParameterType::trigger)
            values_[std::size_t(c.parameter)].b = false;
    if (t.duration <= 0) {
        // A transition without duration swaps the states at once and never sets a next state. The
        // copy is kept for the exit hook, which follows the enter hook.
        Playback left = run.current;
        run.current = entered(t.destination, t.offset);
        if (!notify(layer, run.current, phase_enter)) return false;
        return notify(layer, left, phase_exit);
    }
    // The source stays current while the blend runs; its exit hook comes from update_layer when
    // the blend ends.
    run.next = entered(t.destination, t.offset);
    run.blend_elapsed = 0;
    run.blend_duration = t.duration;
    return notify(layer, run.next, phase_enter);
}

StateInfo Animator::info(int layer, const Playback& playback) const {
    StateInfo i;
    // A playback without a state, such as the next slot outside a blend, yields a default
    // StateInfo.
    if (playback.state < 0) return i;
    const State& s = bound_->layers[std::size_t(layer)].states[std::size_t(playback.state)];
    i.name = s.name;
    i.name_hash = s.hash;
    i.layer = layer;
    i.normalized_time = float(playback.time);
    i.length = state_length(layer, playback.state);
    i.speed = s.speed;
    i.loop = state_loops(layer, playback.state);
    return i;
}

bool Animator::notify(int layer, const Playback& playback, Phase phase) {
    auto& list = behaviours_[std::size_t(layer)][std::size_t(playback.state)];
    if (list.empty()) return true;
    Ref<Animator> self(this);
    // Taken once before the loop, so every behaviour of the state sees the same values even if an
    // earlier one changes parameters.
    StateInfo state = info(layer, playback);
    for (std::size_t i = 0; i < list.size(); ++i) {
        StateBehaviour& b = *list[i];
        try {
            switch (phase) {
                case phase_enter: b.on_state_enter(*this, state, layer); break;
                case phase_update: b.on_state_update(*this, state, layer); break;
                case phase_exit: b.on_state_exit(*this, state, layer); break;
            }
        } catch (...) {
            // The hook may have destroyed the animator before it threw, and then there is no
            // object left to report the exception for.
            if (!self) return false;
            // Indexed by phase, so the order of these names must match the values of Phase.
            static constexpr const char* hooks[] = {"on_state_enter", "on_state_update", "on_state_exit"};
            engine().report_exception(this, fmt::format("{} {}", state.name, hooks[phase]));
        }
        // Checked after every hook, before the list is touched again, since any of them may
        // destroy or deactivate the animator. The false travels up through update_layer and makes
        // advance() stop.
        if (!still_running(self)) return false;
    }
    return true;
}

// ---- pose ---------------------------------------------------------------------------------------

Animator::Motions Animator::motions(int layer, int state) const {
    // Returns the clips that play in a state with their shares: one clip at full share, two
    // neighbours of a blend tree, or nothing for a state without motion.
    Motions out;
    const State& s = bound_->layers[std::size_t(layer)].states[std::size_t(state)];
    if (s.clip >= 0) {
        out.add(s.clip, 1.0f);
        return out;
    }
    if (s.blend_parameter < 0) return out;
    const auto& children = s.blend_children;
    float v = values_[std::size_t(s.blend_parameter)].f;
    // Below the first and above the last threshold the end clips play alone. A blend tree must
    // have at least one child for front() and back() to be valid.
    if (v <= children.front().threshold) {
        out.add(children.front().clip, 1.0f);
        return out;
    }
    if (v >= children.back().threshold) {
        out.add(children.back().clip, 1.0f);
        return out;
    }
    for (std::size_t i = 0; i + 1 < children.size(); ++i) {
        float a = children[i].threshold, b = children[i + 1].threshold;
        // The half-open test passes over neighbours with equal thresholds, so b - a is not zero
        // below. With thresholds 2 and 6, a value of 3 gives w = 0.25, hence shares of 0.75 and
        // 0.25.
        if (v >= a && v < b) {
            float w = (v - a) / (b - a);
            if (w < 1) out.add(children[i].clip, 1 - w);
            if (w > 0) out.add(children[i + 1].clip, w);
            break;
        }
    }
    return out;
}

void Animator::pose() {
    // Works layer by layer: sums the weighted curve values per channel, completes them with the
    // rest value, then mixes the result over what lower layers left in final_. Transforms are
    // written only after the last layer.
    std::size_t n = bindings_.size();
    std::fill(final_touched_.begin(), final_touched_.end(), 0);
    bool any = false;
    for (int l = 0; l < int(layers_.size()); ++l) {
        const LayerRun& run = layers_[std::size_t(l)];
        float layer_weight = l == 0 ? 1.0f : run.weight;
        if (layer_weight <= 0 || !run.started) continue;
        std::fill(layer_touched_.begin(), layer_touched_.end(), 0);
        std::fill(layer_weight_sum_.begin(), layer_weight_sum_.end(), 0.0f);
        std::fill(layer_sum_.begin(), layer_sum_.end(), Vec4{});
        float f = blend_fraction(run);
        const Playback* playing[2] = {&run.current, &run.next};
        float weights[2] = {1 - f, f};
        bool layer_any = false;
        for (int k = 0; k < 2; ++k) {
            const Playback& p = *playing[k];
            if (p.state < 0 || weights[k] <= 0) continue;
            for (auto [clip_index, share] : motions(l, p.state)) {
                float w = weights[k] * share;
                const AnimationClip& clip = bound_->clips[std::size_t(clip_index)];
                float t = clip.local_time(float(p.time));
                for (const Curve& curve : clip.curves) {
                    std::size_t ch = std::size_t(curve.channel);
                    if (!bindings_[ch].target) continue;
                    Vec4 v;
                    if (curve.property == CurveProperty::euler || curve.property == CurveProperty::quaternion) {
                        v = as_vec4(curve.sample_rotation(t));
                        // A quaternion and its negative are the same rotation. Turning each sample
                        // to the side of the rest rotation keeps opposite signs from cancelling
                        // out in the sum.
                        if (dot4(v, bindings_[ch].rest) < 0) v = -v;
                    } else {
                        v = curve.sample(t);
                    }
                    layer_sum_[ch] = layer_sum_[ch] + v * w;
                    layer_weight_sum_[ch] += w;
                    layer_touched_[ch] = 1;
                    layer_any = true;
                }
            }
        }
        if (!layer_any) continue;
        any = true;
        for (std::size_t ch = 0; ch < n; ++ch) {
            if (!layer_touched_[ch]) continue;
            const Vec4& rest = bindings_[ch].rest;
            Vec4 v = layer_sum_[ch];
            // Clips of the blend that leave this value alone hold it at its rest value.
            if (layer_weight_sum_[ch] < 1) v = v + rest * (1 - layer_weight_sum_[ch]);
            bool rotation = bound_->channels[ch].kind == ChannelKind::rotation;
            if (rotation) v = as_vec4(as_quat(v));
            if (layer_weight < 1) {
                // A partly weighted layer mixes with the result of the layers below, or with the
                // rest value if none of them touched this channel. Base 4 and value 8 at weight
                // 0.5 give 6. At full weight the layer replaces the lower result.
                Vec4 base = final_touched_[ch] ? final_[ch] : rest;
                v = rotation ? as_vec4(rotation_blend(as_quat(base), as_quat(v), layer_weight))
                             : base + (v - base) * layer_weight;
            }
            final_[ch] = v;
            final_touched_[ch] = 1;
        }
    }
    if (!any) return;
    for (std::size_t ch = 0; ch < n; ++ch) {
        // A channel that no playing clip drives is left alone, so its transform keeps whatever
        // value it has.
        if (!final_touched_[ch]) continue;
        GameObject* target = bindings_[ch].target.get();
        if (!target) continue;
        Transform& t = target->transform();
        // Unchanged values are not written, so still poses do not disturb physics.
        switch (bound_->channels[ch].kind) {
            case ChannelKind::position:
                if (t.local_position() != as_vec3(final_[ch])) t.set_local_position(as_vec3(final_[ch]));
                break;
            case ChannelKind::rotation: {
                Quat q = as_quat(final_[ch]);
                if (t.local_rotation() != q) t.set_local_rotation(q);
                break;
            }
            case ChannelKind::scale:
                if (t.local_scale() != as_vec3(final_[ch])) t.set_local_scale(as_vec3(final_[ch]));
                break;
        }
    }
}

// ---- events -------------------------------------------------------------------------------------

// Every pass through an event's time fires it once, also when a frame jumps over it.
void Animator::gather_events(int layer, const Playback& playback, float weight) {
    if (weight <= 0) return;
    double p = playback.previous, n = playback.time;
    for (auto [clip_index, share] : motions(layer, playback.state)) {
        float w = weight * share;
        const AnimationClip& clip = bound_->clips[std::size_t(clip_index)];
        if (clip.events.empty() || w <= 0) continue;
        // The range leaves out its start and includes its end, so an event on the border of two
        // frames fires in just one of them. The start counts only on an inclusive step.
        auto in_range = [&](double x) { return (x > p || (playback.inclusive && x == p)) && x <= n; };
        if (!clip.loop) {
            // Event times are in seconds and playback in passes, hence the division: an event at
            // 0.5 s in a 2 s clip sits at 0.25.
            for (const ClipEvent& e : clip.events)
                if (in_range(e.time / clip.length)) events_.push_back({&e, &clip, w});
            continue;
        }
        // The scan begins one pass early because an event at the very end of a clip lies at k + 1:
        // on an inclusive step starting at 2 it is found with k = 1. For a step from 0.9 to 2.1
        // and an event halfway through the clip, the candidates are 0.5, 1.5 and 2.5, and only 1.5
        // fires.
        for (double k = std::max(0.0, std::floor(p) - 1); k <= std::floor(n); ++k)
            for (const ClipEvent& e : clip.events)
                if (in_range(k + e.time / clip.length)) events_.push_back({&e, &clip, w});
    }
}

void Animator::dispatch_events() {
    if (events_.empty()) return;
    // A handler registered before the event record names it by its C++ name.
    static const std::string event_kind = FieldCodec<AnimationEvent>::kind();
    static const std::string event_cpp_kind = "record " + demangled_name(typeid(AnimationEvent));
    Ref<Animator> self(this);
    std::shared_ptr<const AnimatorController> keep = bound_;  // the events point into it
    std::vector<PendingEvent> events;
    // The list is moved out before any handler runs, so changes to events_ during a handler cannot
    // disturb this loop.
    events.swap(events_);
    for (const PendingEvent& pending : events) {
        if (!still_running(self)) return;
        AnimationEvent event;
        event.clip_weight = pending.weight;
        event.float_parameter = pending.event->float_parameter;
        event.int_parameter = pending.event->int_parameter;
        event.string_parameter = pending.event->string_parameter;
        event.function_name = pending.event->function;
        event.clip_name = pending.clip->name;
        event.time = pending.event->time;
        // Collected anew for each event and held by reference, since a handler may add or destroy
        // components while the list is walked. A component that is gone by its turn reads as null
        // and is skipped.
        std::vector<Ref<Component>> receivers;
        for (const auto& c : game_object().components()) receivers.emplace_back(c.get());
        bool received = false;
        for (auto& ref : receivers) {
            Component* c = ref.get();
            if (!c || !c->type()) continue;
            const MethodInfo* method = c->type()->find_method(event.function_name);
            if (!method) continue;
            // Every component with a method of this name gets the event, not just the first, and
            // finding the method is enough to suppress the warning below.
            received = true;
            Value argument;
            // A handler with one parameter gets what its declared kind asks for: the whole event,
            // or just the float, int or text value. With any other kind or arity the argument
            // stays a default Value.
            if (method->arity == 1) {
                if (method->parameter == event_kind || method->parameter == event_cpp_kind ||
                    method->parameter == "any value") argument = FieldCodec<AnimationEvent>::to_value(event);
                else if (method->parameter == "float") argument = double(event.float_parameter);
                else if (method->parameter == "int") argument = std::int64_t(event.int_parameter);
                else if (method->parameter == "text") argument = event.string_parameter;
            }
            engine().guarded(c, event.function_name, [&] { method->call(c, argument); });
            if (!still_running(self)) return;
        }
        if (!received)
            warn_once(name_hash("event:" + event.function_name),
                      fmt::format("animation event '{}' of clip '{}' has no receiver", event.function_name,
                                  event.clip_name));
    }
}

// Registered here, beside the code that sends it, so that every program using animators has it.
AXESTORM_REGISTER_TYPE_NAMED(AnimationEvent, "AnimationEvent") {
    // dispatch_events fills all seven of these fields by hand, so a field added here needs a line
    // there too, or it arrives with its default value.
    type.field("clip_weight", &AnimationEvent::clip_weight)
        .field("float_parameter", &AnimationEvent::float_parameter)
        .field("int_parameter", &AnimationEvent::int_parameter)
        .field("string_parameter", &AnimationEvent::string_parameter)
        .field("function_name", &AnimationEvent::function_name)
        .field("clip_name", &AnimationEvent::clip_name)
        .field("time", &AnimationEvent::time);
}

}  // namespace platform::animation
