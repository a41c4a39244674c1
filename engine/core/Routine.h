// Routines: C++20 coroutines that wait in game time, real time, frames, on a condition or for the
// end of the frame. A component owns each one (Component::StartRoutine); it stops with its owner.
//   Routine Blink() { co_await WaitSeconds(0.5f); ...; co_await WaitUntil([&]{ return done; }); }
// A routine may co_await another routine: it resumes once that one has finished.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Coroutine.h"

namespace pw::engine::core {

struct RoutineWait {
    enum class Kind { None, GameTime, RealTime, Frames, Until, EndOfFrame, Child };
    Kind kind = Kind::None;
    double until = 0;              // game or real clock value to reach
    int64_t frame = 0;             // frame to reach (Frames) or the frame the wait began
    std::function<bool()> predicate;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        CoroutineHandle<promise_type> child;  // awaited routine, owned by this frame
        bool done = false;
        Routine get_return_object() { return Routine(CoroutineHandle<promise_type>::from_promise(*this)); }
        SuspendAlways initial_suspend() noexcept { return {}; }
        SuspendAlways final_suspend() noexcept { done = true; return {}; }
        void return_void() {}
        void unhandled_exception();
        ~promise_type();
    };
    using Handle = CoroutineHandle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    Handle Release() { Handle h = handle_; handle_ = nullptr; return h; }
    bool Valid() const { return static_cast<bool>(handle_); }

    // Awaiting a routine runs it at once until its first wait; the awaiter resumes when it ends.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(CoroutineHandle<promise_type> awaiter);
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

using RoutineHandle = uint64_t;

// Awaitables. Times of 0 or less resume on the next frame.
struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};
struct WaitSeconds : WaitBase {  // game time: stands still while the time scale is 0
    float seconds;
    explicit WaitSeconds(float s) : seconds(s) {}
    void await_suspend(Routine::Handle h) const;
};
struct WaitRealSeconds : WaitBase {
    float seconds;
    explicit WaitRealSeconds(float s) : seconds(s) {}
    void await_suspend(Routine::Handle h) const;
};
struct WaitFrames : WaitBase {
    int frames;
    explicit WaitFrames(int n) : frames(n) {}
    void await_suspend(Routine::Handle h) const;
};
inline WaitFrames NextFrame() { return WaitFrames(1); }
struct WaitUntil : WaitBase {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h) const;
};
struct WaitWhile : WaitUntil {
    explicit WaitWhile(std::function<bool()> p) : WaitUntil([p = std::move(p)] { return !p(); }) {}
};
struct WaitEndOfFrame : WaitBase {
    void await_suspend(Routine::Handle h) const;
};

}  // namespace pw::engine::core
