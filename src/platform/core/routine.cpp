/*
 * Owns a coroutine's frame and records, at each wait, when it may go on. The awaiters resume
 * nothing themselves: they write the kind, wake time and earliest frame into the promise, for the
 * engine to act on.
 */
#include "platform/core/routine.hpp"

#include "platform/core/engine.hpp"

namespace platform {

Routine& Routine::operator=(Routine&& other) noexcept {
    // A self-move would otherwise destroy the routine it is meant to keep.
    if (this != &other) {
        if (handle_) {
            handle_.destroy();
        }
        handle_ = other.handle_;
        other.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) {
        handle_.destroy();
    }
}

namespace {

// Every wait resumes no earlier than the next frame, whatever part of this frame it was made in.
void suspendUntil(Routine::Handle handle, WaitKind kind, double wakeTime) {
    auto& promise = handle.promise();
    const Engine& engine = Engine::current();
    promise.wait = kind;
    promise.wakeTime = wakeTime;
    // In frame 7 this gives 8, but 7 for EndOfFrame, which may go on within the same frame.
    promise.earliestFrame = engine.frameCount() + (kind == WaitKind::EndOfFrame ? 0 : 1);
}

}  // namespace

void WaitForSeconds::await_suspend(Routine::Handle handle) const noexcept {
    suspendUntil(handle, WaitKind::Seconds, Engine::current().time() + seconds);
}

void NextFrame::await_suspend(Routine::Handle handle) const noexcept {
    suspendUntil(handle, WaitKind::NextFrame, 0);
}

void NextRunFrame::await_suspend(Routine::Handle handle) const noexcept {
    suspendUntil(handle, WaitKind::NextRunFrame, 0);
}

void EndOfFrame::await_suspend(Routine::Handle handle) const noexcept {
    suspendUntil(handle, WaitKind::EndOfFrame, 0);
}

}  // namespace platform
