// The two timer services of the scene: routines owned by components, and delayed calls bound to an
// owner. Each is flushed at one point of the frame (see Engine::Step).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace pw::engine::core {

class Component;
class Object;

class RoutineScheduler {
public:
    ~RoutineScheduler();
    // Runs the routine at once until its first wait; it is resumed by Tick from then on.
    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopOwnedBy(const Component* owner);
    bool IsRunning(RoutineHandle handle) const;
    int Count() const;
    // Resumes every routine whose wait is over (endOfFrame: the end-of-frame waits only).
    void Tick(bool endOfFrame);
    void Clear();

private:
    struct Entry {
        RoutineHandle id;
        const Component* owner;
        std::shared_ptr<bool> ownerAlive;
        Routine::Handle handle;
        bool stopped = false;
    };
    void Compact();
    std::vector<Entry> entries_;
    RoutineHandle nextId_ = 0;
    int depth_ = 0;
};

using DelayedCallHandle = uint64_t;

class DelayedCalls {
public:
    // Calls `fn` after `seconds` of real time (or of game time when `realTime` is false), unless it
    // is cancelled first or its owner (when given) is gone by then.
    DelayedCallHandle Schedule(float seconds, std::function<void()> fn, const Object* owner = nullptr,
                               bool realTime = true);
    void Cancel(DelayedCallHandle handle);
    void CancelOwnedBy(const Object* owner);
    bool IsPending(DelayedCallHandle handle) const;
    void Tick();
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        DelayedCallHandle id;
        double due;
        int64_t frame;  // frame it was scheduled on; fires on a later frame
        bool realTime;
        const Object* owner;
        std::shared_ptr<bool> ownerAlive;
        std::function<void()> fn;
        bool cancelled = false;
    };
    std::vector<Entry> entries_;
    DelayedCallHandle nextId_ = 0;
};

}  // namespace pw::engine::core
