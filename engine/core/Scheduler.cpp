/*
 * Runs routines and delayed calls against the game clock, the real clock and the frame count.
 * Start runs a routine up to its first wait and stores it; Tick then resumes those whose wait is
 * over, in a normal or an end-of-frame pass. Stopping only marks an entry, and Compact destroys
 * marked ones once depth_ is back to 0, so no frame is freed while it may be running. DelayedCalls
 * likewise marks entries and erases them at the end of its own Tick.
 */
#include "engine/core/Scheduler.h"

#include "engine/core/Component.h"
#include "engine/core/Time.h"

namespace pw::engine::core {

namespace {

// Set by Tick and read by Start, which treats an end-of-frame wait differently during that pass.
bool g_inEndOfFrame = false;

bool WaitOver(const RoutineWait& w, bool endOfFrame) {
    using K = RoutineWait::Kind;
    // The two passes share no waits: the end-of-frame pass ends only this kind, the normal pass
    // only the others.
    if (w.kind == K::EndOfFrame) return endOfFrame;
    if (endOfFrame) return false;
    int64_t frame = Time::frameCount();
    switch (w.kind) {
        case K::None: return frame > w.frame;
        // The frame test keeps a zero wait from ending in the frame it began. The tolerance
        // absorbs rounding: a wait until 2.0 is over at 1.9999995.
        case K::GameTime: return frame > w.frame && Time::timeAsDouble() >= w.until - 1e-6;
        case K::RealTime: return frame > w.frame && Time::unscaledTimeAsDouble() >= w.until - 1e-6;
        case K::Frames: return frame >= w.frame;
        case K::Until: return frame > w.frame && w.predicate && w.predicate();
        default: return false;
    }
}

// Resumes `h` (or the routine it awaits) when its wait is over; true once `h` has finished.
bool Advance(Routine::Handle h, bool endOfFrame) {
    auto& p = h.promise();
    if (p.done) return true;
    if (p.wait.kind == RoutineWait::Kind::Child) {
        // Recursion reaches the innermost awaited routine. When the child finishes, its awaiter
        // resumes in the same tick.
        if (!Advance(p.child, endOfFrame)) return false;
        p.child.destroy();
        p.child = nullptr;
        p.wait = RoutineWait{};
        h.resume();
        return p.done;
    }
    if (!WaitOver(p.wait, endOfFrame)) return false;
    // Reset before resuming, because the routine records its next wait while it runs.
    p.wait = RoutineWait{};
    h.resume();
    return p.done;
}

}  // namespace

RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return 0;
    RoutineHandle id = ++nextId_;
    // Holds Compact back, since the routine may stop others or itself while a frame is running.
    ++depth_;
    h.resume();
    --depth_;
    if (h.promise().done) {
        h.destroy();
        Compact();
        return id;
    }
    // An end-of-frame wait begun during the end-of-frame pass belongs to the next frame.
    if (g_inEndOfFrame && h.promise().wait.kind == RoutineWait::Kind::EndOfFrame) {
        // Begun at the end of frame 10, the wait ends in the normal pass of frame 11.
        h.promise().wait.kind = RoutineWait::Kind::Frames;
        h.promise().wait.frame = Time::frameCount() + 1;
    }
    entries_.push_back(Entry{id, owner, owner ? owner->AliveToken() : nullptr, h});
    Compact();
    return id;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& e : entries_)
        if (e.id == handle) e.stopped = true;
    Compact();
}

void RoutineScheduler::StopOwnedBy(const Component* owner) {
    for (auto& e : entries_)
        if (e.owner == owner) e.stopped = true;
    Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    for (auto& e : entries_)
        if (e.id == handle) return !e.stopped && !e.handle.promise().done;
    return false;
}

int RoutineScheduler::Count() const {
    int n = 0;
    for (auto& e : entries_) n += e.stopped ? 0 : 1;
    return n;
}

void RoutineScheduler::Tick(bool endOfFrame) {
    ++depth_;
    g_inEndOfFrame = endOfFrame;
    // Routines started during this pass are appended past the count and wait for a later tick.
    size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        if (entries_[i].stopped) continue;
        if (entries_[i].ownerAlive && !*entries_[i].ownerAlive) {
            entries_[i].stopped = true;
            continue;
        }
        Routine::Handle h = entries_[i].handle;  // the vector may grow while it runs
        if (Advance(h, endOfFrame)) entries_[i].stopped = true;
    }
    g_inEndOfFrame = false;
    --depth_;
    Compact();
}

void RoutineScheduler::Compact() {
    if (depth_ > 0) return;
    std::vector<Routine::Handle> dead;
    std::erase_if(entries_, [&](const Entry& e) {
        if (e.stopped) dead.push_back(e.handle);
        return e.stopped;
    });
    // Destroyed only after the erase: a frame's destructors may call back into the scheduler,
    // which must find entries_ consistent.
    for (auto h : dead) h.destroy();
}

void RoutineScheduler::Clear() {
    for (auto& e : entries_) e.stopped = true;
    depth_ = 0;
    Compact();
}

DelayedCallHandle DelayedCalls::Schedule(float seconds, std::function<void()> fn, const Object* owner, bool realTime) {
    double now = realTime ? Time::unscaledTimeAsDouble() : Time::timeAsDouble();
    DelayedCallHandle id = ++nextId_;
    // The stored frame keeps even a delay of 0 from firing before the next frame.
    entries_.push_back(Entry{id, now + seconds, Time::frameCount(), realTime, owner,
                             owner ? owner->AliveToken() : nullptr, std::move(fn)});
    return id;
}

void DelayedCalls::Cancel(DelayedCallHandle handle) {
    for (auto& e : entries_)
        if (e.id == handle) e.cancelled = true;
}

void DelayedCalls::CancelOwnedBy(const Object* owner) {
    for (auto& e : entries_)
        if (e.owner == owner) e.cancelled = true;
}

bool DelayedCalls::IsPending(DelayedCallHandle handle) const {
    for (auto& e : entries_)
        if (e.id == handle) return !e.cancelled;
    return false;
}

void DelayedCalls::Tick() {
    size_t count = entries_.size();
    int64_t frame = Time::frameCount();
    // Calls run in the order they were scheduled, not by due time: if both 2.0 and 1.5 have
    // passed, the one scheduled first goes first.
    for (size_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        if (e.cancelled || frame <= e.frame) continue;
        if (e.ownerAlive && !*e.ownerAlive) { e.cancelled = true; continue; }
        double now = e.realTime ? Time::unscaledTimeAsDouble() : Time::timeAsDouble();
        if (now < e.due - 1e-6) continue;
        // Marked before the call, so IsPending is already false inside it.
        e.cancelled = true;
        auto fn = std::move(e.fn);  // `e` may move when fn schedules more calls
        fn();
    }
    std::erase_if(entries_, [](const Entry& e) { return e.cancelled; });
}

}  // namespace pw::engine::core
