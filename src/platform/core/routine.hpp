#pragma once

#include <coroutine>
#include <exception>

namespace platform {

class Component;

// What a suspended routine waits for.
enum class WaitKind { None, Seconds, NextFrame, NextRunFrame, EndOfFrame };

// A resumable routine: a coroutine that co_awaits one of the four waits below. It is started
// with Component::startRoutine, which runs it up to its first wait; the engine resumes it.
class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double wakeTime = 0;          // for Seconds: the game time at which it may go on
        long long earliestFrame = 0;  // never resumed before this frame number
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }

private:
    Handle handle_;
};

// co_await WaitForSeconds{0.5}: resumes in the first frame at least that much later (never in
// the frame that waited, so a wait of 0 resumes in the next frame).
struct WaitForSeconds {
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept;
    void await_resume() const noexcept {}
};

// co_await NextFrame{}: resumes after the per-frame step of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept;
    void await_resume() const noexcept {}
};

// co_await NextRunFrame{}: resumes after the per-frame step of the next frame that runs, but
// asks for none: a waiting loop may sleep until something else is due. For work that follows
// what other steps change (which asks for its frame itself), done every frame there is.
struct NextRunFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept;
    void await_resume() const noexcept {}
};

// co_await EndOfFrame{}: resumes after this frame has been drawn.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept;
    void await_resume() const noexcept {}
};

}  // namespace platform
