/*
 * Carries a component's requests through its owner to the engine, which keeps the sequences and
 * the list of delayed calls. Delayed calls are added, cancelled and queried in that one shared
 * list, matched by component and method name. Only the enabled state can be set or read without an
 * owner.
 */
#include "platform/runtime/component.hpp"

#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflection.hpp"
#include "platform/services/log.hpp"

namespace platform {

Transform& Component::transform() const { return owner_->transform(); }
Engine& Component::engine() const { return owner_->engine(); }

std::string Component::type_name() const { return type_ ? type_->name : demangled_name(typeid(*this)); }

bool Component::is_active_and_enabled() const { return enabled_ && owner_ && owner_->active_in_hierarchy(); }

void Component::set_enabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On an inactive object or before waking, only the flag changes; the engine isn't told.
    if (!owner_ || !owner_->active_in_hierarchy() || !awake_) return;
    if (enabled)
        engine().enable_component(*this);
    else
        engine().disable_component(*this);
}

SequenceId Component::start_sequence(Sequence sequence) { return engine().start_sequence(*this, std::move(sequence)); }
void Component::stop_sequence(SequenceId id) { engine().stop_sequence(id); }
void Component::stop_all_sequences() { engine().stop_sequences_of(*this); }

void Component::invoke(std::string_view method, float seconds) { invoke_repeating(method, seconds, 0); }

void Component::invoke_repeating(std::string_view method, float seconds, float rate) {
    // An unregistered component has no method table, so its calls are refused here too.
    if (!type_ || !type_->find_method(method)) {
        log::error("Trying to Invoke method: {}.{} couldn't be called.", type_name(), method);
        return;
    }
    Engine& e = engine();
    // Negative times become 0: at time 10, a delay of -2 is due at 10.
    e.delayed_calls_.push_back(
        {Ref<Component>(this), std::string(method), e.time().time() + (seconds > 0 ? seconds : 0), rate > 0 ? rate : 0});
}

void Component::cancel_invoke(std::string_view method) {
    // Entries are marked, not erased, so the list keeps its size; an empty name cancels all of
    // this component's calls.
    for (auto& call : engine().delayed_calls_)
        if (call.owner.get() == this && (method.empty() || call.method == method)) call.cancelled = true;
}

bool Component::is_invoking(std::string_view method) const {
    for (const auto& call : engine().delayed_calls_)
        if (!call.cancelled && call.owner.get() == this && (method.empty() || call.method == method)) return true;
    return false;
}

}  // namespace platform
