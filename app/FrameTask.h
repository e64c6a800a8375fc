#pragma once

#include <coroutine>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace app {

// A piece of the autoplay written as straight-line code that runs one frame at a time: a
// coroutine that `co_await`s its sub-steps (other FrameTasks) and suspends after each frame
// with `co_await FrameDone{}`. Whoever holds the outermost task resumes it once per frame:
// a loop of its own on the desktop, the browser's frames in the page (which cannot block).
//
//     FrameTask<bool> Autoplayer::StepUntil(...) {
//         while (!condition()) { Frame(); co_await FrameDone{}; }
//         co_return true;
//     }
template <typename T>
class FrameTask;

struct FrameDone;

namespace detail {

// Where the outermost task resumes: the coroutine to run next (the innermost one waiting for
// a frame, or the task a finished one returns to). Tasks hand over to each other through it
// rather than by resuming one another, so no call chain grows (and WebAssembly without tail
// calls needs none).
struct FrameTaskDriver {
    std::coroutine_handle<> next;
    bool frameDone = false;
};

struct FrameTaskPromiseBase {
    FrameTaskDriver* driver = nullptr;
    FrameTaskDriver ownDriver;  // used when this is the outermost task
    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    std::suspend_always initial_suspend() noexcept { return {}; }
    auto final_suspend() noexcept {
        struct ToContinuation {
            bool await_ready() noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) noexcept {
                if (continuation) {
                    driver->next = continuation;
                }
            }
            void await_resume() noexcept {}
            FrameTaskDriver* driver;
            std::coroutine_handle<> continuation;
        };
        return ToContinuation{driver, continuation};
    }
    void unhandled_exception() { error = std::current_exception(); }
};

template <typename T>
struct FrameTaskPromise : FrameTaskPromiseBase {
    std::optional<T> value;
    FrameTask<T> get_return_object();
    void return_value(T result) { value = std::move(result); }
};

template <>
struct FrameTaskPromise<void> : FrameTaskPromiseBase {
    FrameTask<void> get_return_object();
    void return_void() {}
};

}  // namespace detail

// Suspends the whole chain of tasks until the next frame.
struct FrameDone {
    bool await_ready() const noexcept { return false; }
    template <typename Promise>
    void await_suspend(std::coroutine_handle<Promise> handle) const noexcept {
        handle.promise().driver->next = handle;
        handle.promise().driver->frameDone = true;
    }
    void await_resume() const noexcept {}
};

template <typename T>
class FrameTask {
  public:
    using promise_type = detail::FrameTaskPromise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    explicit FrameTask(Handle handle) : handle(handle) {}
    FrameTask(FrameTask&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    FrameTask& operator=(FrameTask&&) = delete;
    FrameTask(const FrameTask&) = delete;
    ~FrameTask() {
        if (handle) {
            handle.destroy();
        }
    }

    // Outermost use: runs up to the end of the next frame (or to the end). False once done.
    bool Resume() {
        if (handle.done()) {
            return false;
        }
        auto& promise = handle.promise();
        if (promise.driver == nullptr) {
            promise.driver = &promise.ownDriver;
            promise.ownDriver.next = handle;
        }
        detail::FrameTaskDriver& driver = *promise.driver;
        driver.frameDone = false;
        while (!handle.done() && !driver.frameDone) {
            driver.next.resume();
        }
        return !handle.done();
    }
    bool Done() const { return handle.done(); }
    // Outermost use, once done: the result (an exception the task threw is thrown here).
    T Result() {
        if (handle.promise().error) {
            std::rethrow_exception(handle.promise().error);
        }
        if constexpr (!std::is_void_v<T>) {
            return std::move(*handle.promise().value);
        }
    }
    // Runs to the end (a blocking loop: tests, the headless game).
    T RunToEnd() {
        while (Resume()) {
        }
        return Result();
    }

    // Inner use: `co_await task` runs it inside the awaiting task's frames.
    bool await_ready() const noexcept { return false; }
    template <typename Promise>
    void await_suspend(std::coroutine_handle<Promise> awaiting) noexcept {
        handle.promise().continuation = awaiting;
        handle.promise().driver = awaiting.promise().driver;
        handle.promise().driver->next = handle;
    }
    T await_resume() { return Result(); }

  private:
    Handle handle;
};

namespace detail {
template <typename T>
FrameTask<T> FrameTaskPromise<T>::get_return_object() {
    return FrameTask<T>(std::coroutine_handle<FrameTaskPromise<T>>::from_promise(*this));
}
inline FrameTask<void> FrameTaskPromise<void>::get_return_object() {
    return FrameTask<void>(std::coroutine_handle<FrameTaskPromise<void>>::from_promise(*this));
}
}  // namespace detail

}  // namespace app
