// SPDX-License-Identifier: MIT
#pragma once
// Timed routines: C++20 coroutines owned by a component.
//
//   engine::Routine Blink::run() {
//       co_await engine::wait(0.5);   // resumes at the first frame after 0.5 s have passed
//       co_await engine::nextFrame(); // resumes in the next frame
//   }
//   startRoutine(run());              // runs the first step at once
//
// Make routines member functions or pass values as parameters: a coroutine lambda's
// captures live in the lambda object, which is usually gone by the second step.
#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

namespace detail {
double routineClock();
long long routineFrame();
}  // namespace detail

class Routine {
public:
    struct promise_type {
        double wakeTime = 0;        // resume no earlier than this game time
        long long wakeFrame = 0;    // and no earlier than this frame
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { reset(); handle_ = std::exchange(o.handle_, {}); }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    // Hands the coroutine to the scheduler, which owns it from then on.
    Handle release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

private:
    void reset() { if (handle_) handle_.destroy(); handle_ = {}; }
    Handle handle_;
};

struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wakeTime = detail::routineClock() + seconds;
        h.promise().wakeFrame = detail::routineFrame() + 1;
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wakeTime = 0;
        h.promise().wakeFrame = detail::routineFrame() + 1;
    }
    void await_resume() const noexcept {}
};

// Wait t seconds of game time: the routine resumes at the first frame after t have passed
// (never in the frame that started the wait).
inline WaitSeconds wait(double seconds) { return WaitSeconds{seconds}; }
// Wait for the next frame, counted in frames, not time.
inline NextFrame nextFrame() { return NextFrame{}; }

}  // namespace engine
