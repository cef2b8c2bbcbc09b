// The scheduler of timed sequences: starting, stepping when their wait is over, and stopping the
// coroutines components own, plus the awaiters that record what a sequence waits for.
#include "platform/runtime/engine.hpp"
#include "platform/services/log.hpp"

namespace platform {

// ---- sequences ------------------------------------------------------------------------------------

SequenceId Engine::start_sequence(Component& owner, Sequence sequence) {
    // From here the coroutine frame belongs to this function, so the refusal below has to destroy
    // it. A result of 0 means that nothing was started.
    Sequence::Handle handle = sequence.release();
    if (!handle) return 0;
    if (!owner.game_object().active_in_hierarchy()) {
        log::error("Sequence could not be started on {} because '{}' is inactive", owner.type_name(),
                   owner.game_object().path());
        handle.destroy();
        return 0;
    }
    handle.promise().engine = this;
    auto entry = std::make_unique<SequenceEntry>();
    entry->id = next_sequence_++;
    entry->owner = Ref<Component>(&owner);
    entry->handle = handle;
    SequenceEntry& ref = *entry;
    // The entry is listed before its first step, which runs inside this call, so code in that step
    // can already stop its owner's sequences. The entry lives on the heap, so ref stays valid if
    // the step starts others and the vector grows.
    sequences_.push_back(std::move(entry));
    SequenceId id = ref.id;
    resume_sequence(ref, handle);
    return id;
}

void Engine::stop_sequence(SequenceId id) {
    for (auto& entry : sequences_)
        if (entry->id == id && entry->handle) stop_sequence_entry(*entry);
}

void Engine::stop_sequences_of(const Component& owner) {
    for (auto& entry : sequences_)
        if (entry->handle && entry->owner.get() == &owner) stop_sequence_entry(*entry);
}

// A coroutine must not be destroyed while it is executing, so a sequence that stops itself is
// merely flagged and resume_sequence destroys it. The emptied handle marks a finished entry, which
// stays in the list until run_sequences erases it.
void Engine::stop_sequence_entry(SequenceEntry& entry) {
    if (entry.running) {
        entry.cancelled = true;  // destroyed as soon as it suspends
        return;
    }
    entry.handle.destroy();
    entry.handle = {};
}

bool Engine::sequence_due(Sequence::promise_type& p, const Component* owner) {
    // A wait recorded in frame 10 is not due before frame 11, even a wait of zero seconds.
    if (time_.frame_count() <= p.frame) return false;
    switch (p.wait) {
        case WaitKind::none:
        case WaitKind::frame: return true;
        case WaitKind::scaled_seconds: return time_.time() + time_epsilon >= p.deadline;
        case WaitKind::real_seconds: return time_.real_time() + time_epsilon >= p.deadline;
        case WaitKind::condition: {
            bool ready = false;
            try {
                ready = p.condition();
            } catch (...) {
                report_exception(owner, "sequence condition");
                // Rethrown so that step_sequence stops the sequence after the report.
                throw;
            }
            return ready;
        }
        // A sequence waiting for a child is continued by resume_sequence when the child ends, not
        // by the clock.
        case WaitKind::nested: return false;
    }
    return false;
}

// Resumes h, the innermost coroutine, and climbs to its parent each time one finishes. If A awaits
// B and B ends, A continues in the same call, without losing a frame.
void Engine::resume_sequence(SequenceEntry& entry, Sequence::Handle h) {
    entry.running = true;
    // Cleared before resuming, because the next awaiter writes the new wait while the coroutine
    // runs.
    h.promise().wait = WaitKind::none;
    h.resume();
    while (!entry.cancelled && h.done()) {
        Sequence::Handle parent = h.promise().parent;
        if (!parent) break;
        parent.promise().nested = {};
        parent.promise().wait = WaitKind::none;
        h = parent;
        h.resume();  // the parent's await rethrows the child's exception, if any
    }
    entry.running = false;
    // The outermost coroutine is suspended at a new wait, so the entry is kept for a later frame.
    if (!entry.cancelled && !entry.handle.done()) return;
    // Only the outermost error is left to report here, since a child's error has been rethrown
    // into its parent.
    if (!entry.cancelled && entry.handle.promise().error) {
        try {
            std::rethrow_exception(entry.handle.promise().error);
        } catch (...) {
            report_exception(entry.owner.get(), "sequence");
        }
    }
    entry.handle.destroy();
    entry.handle = {};
}

void Engine::step_sequence(SequenceEntry& entry) {
    // The wait that counts is that of the deepest child; its parents are marked nested.
    Sequence::Handle innermost = entry.handle;
    while (innermost.promise().nested) innermost = innermost.promise().nested;
    bool due = false;
    try {
        due = sequence_due(innermost.promise(), entry.owner.get());
    } catch (...) {
        stop_sequence_entry(entry);
        return;
    }
    if (due) resume_sequence(entry, innermost);
}

void Engine::run_sequences() {
    // The count is fixed up front: sequences started during this pass are appended and have
    // already taken their first step. Erasing waits until the loop ends, so the indices stay
    // valid.
    const std::size_t count = sequences_.size();
    for (std::size_t i = 0; i < count; ++i) {
        SequenceEntry& entry = *sequences_[i];
        if (!entry.handle) continue;
        if (!entry.owner) {
            stop_sequence_entry(entry);
            continue;
        }
        step_sequence(entry);
    }
    std::erase_if(sequences_, [](const auto& e) { return !e->handle; });
}

// ---- awaiters -------------------------------------------------------------------------------------

void WaitAwaiter::await_suspend(Sequence::Handle h) {
    auto& p = h.promise();
    Engine& engine = p.engine ? *p.engine : Engine::current();
    p.wait = kind;
    p.frame = engine.time().frame_count();
    p.condition = std::move(condition);
    if (kind == WaitKind::scaled_seconds) p.deadline = engine.time().time() + seconds;
    if (kind == WaitKind::real_seconds) p.deadline = engine.time().real_time() + seconds;
}

// The child runs at once up to its first wait. If it finishes there, false lets the parent carry
// on without suspending; otherwise the two are linked so that step_sequence can descend to the
// child and resume_sequence can climb back.
bool Sequence::await_suspend(Handle awaiting) {
    auto& child = handle_.promise();
    child.engine = awaiting.promise().engine;
    child.parent = awaiting;
    handle_.resume();
    if (handle_.done()) return false;
    awaiting.promise().wait = WaitKind::nested;
    awaiting.promise().nested = handle_;
    return true;
}

}  // namespace platform
