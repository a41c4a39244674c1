/*
 * Implements how routines own their coroutine frames and how each kind of wait is recorded.
 * Awaiting something stores a RoutineWait in the promise and suspends; these functions do not
 * resume the routine later, they only leave the condition for whoever ticks it.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace pw::engine::core {

// Rethrows the current exception to reach its message, logs it and marks the routine done, so a
// failure ends the routine without spreading to the code that resumed it.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("A routine stopped on an exception: ") + e.what());
    } catch (...) {
        Log::Error("A routine stopped on an unknown exception.");
    }
    done = true;
}

Routine::promise_type::~promise_type() {
    // A waiting routine owns its child, so destroying the outer one frees the whole chain.
    if (child) child.destroy();
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

// Runs the child at once up to its first wait. Returning false resumes the awaiter immediately;
// returning true leaves it suspended, with the child's frame now owned by its promise.
bool Routine::await_suspend(CoroutineHandle<promise_type> awaiter) {
    Handle child = Release();
    if (!child) return false;
    child.resume();
    if (child.promise().done) {
        child.destroy();
        return false;  // finished without waiting: carry on at once
    }
    awaiter.promise().child = child;
    awaiter.promise().wait = RoutineWait{RoutineWait::Kind::Child, 0, Time::frameCount(), {}};
    return true;
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    // The deadline is absolute: waiting 1.5 seconds at time 10 stores 11.5.
    h.promise().wait = RoutineWait{RoutineWait::Kind::GameTime, Time::timeAsDouble() + seconds, Time::frameCount(), {}};
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const {
    h.promise().wait =
        RoutineWait{RoutineWait::Kind::RealTime, Time::unscaledTimeAsDouble() + seconds, Time::frameCount(), {}};
}

void WaitFrames::await_suspend(Routine::Handle h) const {
    // Zero or negative counts become 1, so the wait ends no earlier than the next frame; 3 frames
    // from frame 10 stores 13.
    h.promise().wait = RoutineWait{RoutineWait::Kind::Frames, 0, Time::frameCount() + (frames < 1 ? 1 : frames), {}};
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    h.promise().wait = RoutineWait{RoutineWait::Kind::Until, 0, Time::frameCount(), predicate};
}

void WaitEndOfFrame::await_suspend(Routine::Handle h) const {
    h.promise().wait = RoutineWait{RoutineWait::Kind::EndOfFrame, 0, Time::frameCount(), {}};
}

}  // namespace pw::engine::core
