#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// A timed routine: a coroutine a component starts with StartRoutine. It runs its first
// step at once and is resumed once per frame (after the per-frame updates) when what it
// waits for has come:
//
//     engine::Routine Level::RotateAnimation() {
//         co_await engine::WaitSeconds{0.1f};
//         while (true) { ...; co_await engine::WaitFrame{}; }
//     }
//
// It stops when it returns, when its component stops it, or when the component's scene
// object is deactivated or destroyed.
class Routine {
  public:
    enum class WaitKind { None, Frame, Seconds, Until };

    struct promise_type {
        WaitKind waitKind = WaitKind::None;
        std::int64_t resumeFrame = 0;
        double wakeTime = 0.0;
        std::function<bool()> condition;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using HandleType = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(HandleType handle) : handle(handle) {}
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle) {
                handle.destroy();
            }
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle) {
            handle.destroy();
        }
    }

    // Hands the coroutine to the scheduler.
    HandleType Release() { return std::exchange(handle, {}); }

  private:
    HandleType handle;
};

// Identifies a started routine so that its component can stop it.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

namespace detail {
std::int64_t CurrentFrameForRoutines();
double CurrentTimeForRoutines();
}  // namespace detail

// Resumes in the next frame.
struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType h) const {
        auto& p = h.promise();
        p.waitKind = Routine::WaitKind::Frame;
        p.resumeFrame = detail::CurrentFrameForRoutines() + 1;
    }
    void await_resume() const noexcept {}
};

// Resumes in the first frame at which the scaled time has advanced by the seconds given
// (at least one frame later).
struct WaitSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType h) const {
        auto& p = h.promise();
        p.waitKind = Routine::WaitKind::Seconds;
        p.resumeFrame = detail::CurrentFrameForRoutines() + 1;
        p.wakeTime = detail::CurrentTimeForRoutines() + seconds;
    }
    void await_resume() const noexcept {}
};

// Resumes in the first later frame in which the condition holds.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType h) const {
        auto& p = h.promise();
        p.waitKind = Routine::WaitKind::Until;
        p.resumeFrame = detail::CurrentFrameForRoutines() + 1;
        p.condition = condition;
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
