// Timed sequences: C++20 coroutines owned by a component. A sequence waits with
//   co_await next_frame();            co_await wait_seconds(1.5f);      (scaled game time)
//   co_await wait_real_seconds(4);    co_await wait_until([&] { return done; });
//   co_await other_sequence();        (runs a nested sequence to its end)
// The engine resumes it in the frame's sequence phase; deactivating or destroying the owner
// destroys the coroutine frame at once.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace platform {

class Engine;

using SequenceId = std::uint64_t;

enum class WaitKind { none, frame, scaled_seconds, real_seconds, condition, nested };

class Sequence {
public:
    struct promise_type {
        WaitKind wait = WaitKind::none;
        double deadline = 0;  // scaled or real time, by wait kind
        double duration = 0;
        std::uint64_t frame = 0;  // frame number at the wait
        std::function<bool()> condition;
        std::coroutine_handle<promise_type> nested;  // child being awaited
        std::coroutine_handle<promise_type> parent;
        Engine* engine = nullptr;
        std::exception_ptr error;

        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Sequence() {
        if (handle_) handle_.destroy();
    }
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a sequence runs it as a nested step of the awaiting one.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    bool await_suspend(Handle awaiting);
    void await_resume() {
        if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
    }

private:
    Handle handle_;
};

struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h);
    void await_resume() const noexcept {}
};

inline WaitAwaiter next_frame() { return {WaitKind::frame, 0, {}}; }
inline WaitAwaiter wait_seconds(double seconds) { return {WaitKind::scaled_seconds, seconds, {}}; }
inline WaitAwaiter wait_real_seconds(double seconds) { return {WaitKind::real_seconds, seconds, {}}; }
inline WaitAwaiter wait_until(std::function<bool()> condition) { return {WaitKind::condition, 0, std::move(condition)}; }
inline WaitAwaiter wait_while(std::function<bool()> condition) {
    return {WaitKind::condition, 0, [c = std::move(condition)] { return !c(); }};
}

}  // namespace platform
