/*
 * Tween handles are turned into edits of pooled records here. A handle holds only a slot and a
 * serial, so a call first looks its record up and does nothing when that record is gone. Factories
 * allocate a record, pack the end value into it and keep the getter and setter in its Extras; the
 * option setters then fill in fields. Control calls that move a tween in time go through
 * TweenManager::Runner inside Guarded, where user callbacks may end the tween. Sequences are
 * records of the same pool whose items refer to their children by slot and serial, and they must
 * be filled before they start.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/tween/TweenRecord.h"

namespace pw::engine::tween {

using Record = TweenManager::Record;
using Extras = TweenManager::Extras;

namespace {

Extras& ExtrasOf(const Record& r) {
    return TweenManager::Instance().ExtrasOf(r);
}

// The live record of a handle, or null.
Record* Live(TweenId id) {
    Record* r = TweenManager::Instance().Find(id);
    // A record that is found but no longer alive counts as gone.
    return r && r->alive ? r : nullptr;
}

// The live top-level record of a handle; a nested one is refused with a warning.
Record* Controllable(TweenId id, const char* call) {
    Record* r = Live(id);
    // Only a nested tween earns a warning; a dead handle is passed over in silence, because calls
    // on finished tweens are normal.
    if (r && r->nested) {
        core::Log::Warning(std::string("Tween ") + call +
                           ": the tween belongs to a sequence; control the sequence instead.");
        return nullptr;
    }
    return r;
}

Record& MakeRecord(Value4 end, float duration) {
    Record& r = TweenManager::Instance().Allocate();
    r.value.end = end;
    // Infinity would survive the clamp and give a tween with no reachable end, so non-finite input
    // becomes 0 first. 0.4 stays 0.4, while -2 and infinity both give 0.
    r.duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
    return r;
}

template <class A, class T>
Tween Make(A access, T end, float duration) {
    // The end value is stored untyped as a Value4; the accessor's type is what later tells how to
    // unpack it, as From does.
    Record& r = MakeRecord(Pack(end), duration);
    ExtrasOf(r).access = std::move(access);
    return Tween(TweenId{r.slot, r.serial});
}

// Lighter path for transforms: a member tag and a plain, non-owning pointer take the place of the
// getter and setter. Binding the same transform as target lets the control calls see through
// TargetGone that it was destroyed before they run the tween.
template <class T>
Tween MakeMember(core::Transform& t, TransformMember member, T end, float duration) {
    Record& r = MakeRecord(Pack(end), duration);
    r.member = member;
    r.value.transform = &t;
    return Tween(TweenId{r.slot, r.serial}).SetTarget(&t);
}

}  // namespace

Tween MemberTween(core::Transform& t, TransformMember member, Vector3 end, float duration) {
    return MakeMember(t, member, end, duration);
}

Tween MemberTween(core::Transform& t, TransformMember member, Quaternion end, float duration) {
    return MakeMember(t, member, end, duration);
}

// ---- queries and control -----------------------------------------------------------------------

bool TweenHandle::IsActive() const {
    return Live(id_) != nullptr;
}

bool TweenHandle::IsPlaying() const {
    Record* r = Live(id_);
    // A tween still waiting out its delay counts as playing, since only the paused and complete
    // flags are tested.
    return r && !r->paused && !r->complete;
}

bool TweenHandle::IsComplete() const {
    Record* r = Live(id_);
    return r && r->complete;
}

bool TweenHandle::IsNested() const {
    Record* r = Live(id_);
    return r && r->nested;
}

float TweenHandle::Duration(bool includeLoops) const {
    Record* r = Live(id_);
    if (!r) return 0;
    if (!includeLoops) return static_cast<float>(r->duration);
    // A 0.5 s tween with 3 loops gives 1.5 here and 0.5 without loops. Infinite tweens store loops
    // as -1, so the product would mean nothing and -1 is returned instead.
    return r->Infinite() ? -1.0f : static_cast<float>(r->duration * r->loops);
}

float TweenHandle::Delay() const {
    Record* r = Live(id_);
    return r ? static_cast<float>(r->delay) : 0.0f;
}

float TweenHandle::Elapsed(bool includeLoops) const {
    Record* r = Live(id_);
    if (!r) return 0;
    // position counts from the start of the delay, so the delay is taken off and the wait itself
    // reads as 0.
    double t = std::max(0.0, r->position - r->delay);
    // Finished loops are subtracted, but at most loops - 1 of them, so a finished tween reports a
    // full loop and not 0. With duration 2 and 3 loops, t = 5 after 2 loops gives 1, and t = 6
    // after 3 loops gives 6 - 2 * 2 = 2.
    if (!includeLoops && r->duration > 0)
        t = std::min(r->duration, t - static_cast<double>(
                                          std::min<int64_t>(r->completedLoops, std::max(0, r->loops - 1))) *
                                          r->duration);
    return static_cast<float>(std::max(0.0, t));
}

int TweenHandle::CompletedLoops() const {
    Record* r = Live(id_);
    // The 64-bit count is capped at 1 << 30 so that it fits an int however long an endless tween
    // runs.
    return r ? static_cast<int>(std::min<int64_t>(r->completedLoops, 1 << 30)) : 0;
}

void TweenHandle::Kill(bool complete) {
    Record* r = Controllable(id_, "Kill");
    if (!r) return;
    TweenManager& m = TweenManager::Instance();
    // With the target destroyed the tween must not be completed, since that would write its end
    // value to an object that no longer exists.
    if (r->TargetGone()) {
        m.Kill(*r, false);
        return;
    }
    if (complete) TweenManager::Runner::Guarded(m, *r, [&] { TweenManager::Runner::Complete(m, *r); });
    // Completing can run callbacks that kill this tween, so r may be stale by now; the record is
    // looked up again by id before it is used.
    if (Record* still = Live(id_)) m.Kill(*still, true);
}

void TweenHandle::Complete() {
    Record* r = Controllable(id_, "Complete");
    if (!r) return;
    TweenManager& m = TweenManager::Instance();
    if (r->TargetGone()) {
        m.Kill(*r, false);
        return;
    }
    TweenManager::Runner::Guarded(m, *r, [&] { TweenManager::Runner::Complete(m, *r); });
}

void TweenHandle::Pause() {
    if (Record* r = Controllable(id_, "Pause")) r->paused = true;
}

void TweenHandle::Play() {
    if (Record* r = Controllable(id_, "Play")) r->paused = false;
}

void TweenHandle::TogglePause() {
    if (Record* r = Controllable(id_, "TogglePause")) r->paused = !r->paused;
}

void TweenHandle::Restart(bool includeDelay) {
    Record* r = Controllable(id_, "Restart");
    if (!r) return;
    TweenManager& m = TweenManager::Instance();
    if (r->TargetGone()) {
        m.Kill(*r, false);
        return;
    }
    // Position 0 lies before the delay and position delay is where the value starts to move. With
    // a delay of 0.5, restarting goes to 0 or, without the delay, to 0.5.
    double to = includeDelay ? 0.0 : r->delay;
    TweenManager::Runner::Guarded(m, *r, [&] { TweenManager::Runner::Restart(m, *r, to); });
}

void TweenHandle::Goto(float time, bool andPlay) {
    Record* r = Controllable(id_, "Goto");
    if (!r) return;
    TweenManager& m = TweenManager::Instance();
    if (r->TargetGone()) {
        m.Kill(*r, false);
        return;
    }
    // The caller's time excludes the delay and the record's position includes it: with a delay of
    // 0.5, time 2 becomes 2.5. Negative times land on the end of the delay.
    double to = r->delay + std::max(0.0, static_cast<double>(time));
    TweenManager::Runner::Guarded(m, *r,
                                  [&] { TweenManager::Runner::MoveTo(m, *r, to, Fire::CompletionOnly); });
    // Moving can fire callbacks that end the tween, hence the fresh lookup. A tween that was
    // playing is left paused unless andPlay is set.
    if (Record* still = Live(id_)) still->paused = !andPlay;
}

// ---- options -----------------------------------------------------------------------------------

void TweenHandle::DoSetDelay(float seconds) {
    if (Record* r = Live(id_)) r->delay = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
}

void TweenHandle::DoSetEase(Ease ease, float overshoot, float period) {
    if (Record* r = Live(id_)) {
        Extras& x = ExtrasOf(*r);
        r->ease = ease;
        x.overshoot = overshoot;
        x.period = period;
        // Dropping the custom curve makes the last SetEase call win, whichever form it took.
        x.customEase = nullptr;
        r->hasCustomEase = false;
    }
}

void TweenHandle::DoSetCustomEase(std::function<float(float)> curve) {
    if (Record* r = Live(id_)) {
        Extras& x = ExtrasOf(*r);
        x.customEase = std::move(curve);
        // An empty function clears the flag, and the named ease set earlier applies again because
        // r->ease was not touched.
        r->hasCustomEase = static_cast<bool>(x.customEase);
    }
}

void TweenHandle::DoSetLoops(int loops, LoopType type) {
    Record* r = Live(id_);
    if (!r) return;
    // Nest has already worked out the item's length from the loop count, so changing it now would
    // put the sequence's timeline out of step.
    if (r->nested) {
        core::Log::Warning("Tween SetLoops: set loops before adding the tween to a sequence.");
        return;
    }
    // Any negative count is stored as -1, the mark for infinite, and 0 is raised to 1: -5 gives
    // -1, 0 gives 1, 3 gives 3.
    r->loops = loops < 0 ? -1 : std::max(1, loops);
    r->loopType = type;
}

void TweenHandle::DoSetUnscaledTime(bool unscaled) {
    if (Record* r = Live(id_)) r->unscaled = unscaled;
}

void TweenHandle::DoSetAutoKill(bool autoKill) {
    if (Record* r = Live(id_)) r->autoKill = autoKill;
}

void TweenHandle::DoSetTarget(const core::Object* target) {
    if (Record* r = Live(id_)) {
        // The target is remembered by liveness slot and generation and not by pointer, so it can
        // be checked after the object is destroyed. Null unbinds the tween.
        r->hasTarget = target != nullptr;
        r->targetSlot = target ? target->LivenessSlot() : 0;
        r->targetGeneration = target ? target->LivenessGeneration() : 0;
    }
}

void TweenHandle::DoSetTimeScale(float scale) {
    // Non-finite factors fall back to normal speed, 1, while negative ones are clamped to 0.
    if (Record* r = Live(id_)) r->timeScale = std::isfinite(scale) ? std::max(0.0f, scale) : 1.0f;
}

void TweenHandle::DoSetCallback(Callback which, std::function<void()> fn) {
    Record* r = Live(id_);
    if (!r) return;
    // Points at the Extras member to fill; onStart is the initial choice, so the Start case has
    // nothing to do.
    std::function<void()> Extras::*slot = &Extras::onStart;
    switch (which) {
        case Callback::Start:
            break;
        case Callback::Update:
            slot = &Extras::onUpdate;
            break;
        case Callback::StepComplete:
            slot = &Extras::onStepComplete;
            break;
        case Callback::Complete:
            slot = &Extras::onComplete;
            break;
        case Callback::Kill:
            slot = &Extras::onKill;
            break;
    }
    // The record's note of which callbacks may exist has to follow the slot, and it is taken
    // before fn is moved away. Each event holds one function: a second call replaces the first,
    // and an empty one clears it.
    r->SetMayHave(slot, static_cast<bool>(fn));
    ExtrasOf(*r).*slot = std::move(fn);
}

Tween& Tween::SetRelative(bool relative) {
    if (Record* r = Live(id_)) r->relative = relative;
    return *this;
}

Tween& Tween::SetSpeedBased(bool speedBased) {
    if (Record* r = Live(id_)) r->speedBased = speedBased;
    return *this;
}

Tween& Tween::From(bool relative) {
    Record* r = Live(id_);
    // The swap below is made once and only before the start; a second one would exchange the two
    // ends again.
    if (!r || r->initialized || r->fromApplied) return *this;
    TweenManager& m = TweenManager::Instance();
    TweenManager::Runner::Guarded(m, *r, [&] {
        VisitAccess(*r, ExtrasOf(*r), [&](auto& acc) {
            using A = std::decay_t<decltype(acc)>;
            // Delayed calls and progress tweens have no value to read, so From leaves them as they
            // are.
            if constexpr (!std::is_same_v<A, std::monostate> && !std::is_same_v<A, ProgressAccess>) {
                using T = decltype(acc.get());
                Value4 current = Pack<T>(acc.get());
                Value4 from = r->value.end;
                // With a current value of 10 and a given value of 4, the tween runs from 4 to 10,
                // or from 14 to 10 when relative. Rotations are offset by multiplying quaternions,
                // since adding their components would not give a rotation.
                if (relative) {
                    if constexpr (std::is_same_v<T, Quaternion>) {
                        Quaternion c{current.v[0], current.v[1], current.v[2], current.v[3]};
                        Quaternion o{from.v[0], from.v[1], from.v[2], from.v[3]};
                        from = Pack((c * o).Normalized());
                    } else {
                        for (int i = 0; i < 4; ++i) from.v[i] += current.v[i];
                    }
                }
                r->value.start = from;
                r->value.end = current;
                r->fromApplied = true;
                // The start value is written at once so the object does not show its old value
                // until the first tween pass. The setter may be an empty function, and calling
                // that would throw.
                if (HasSetter(acc)) {
                    if constexpr (std::is_same_v<T, float>)
                        acc.set(from.v[0]);
                    else if constexpr (std::is_same_v<T, Vector2>)
                        acc.set({from.v[0], from.v[1]});
                    else if constexpr (std::is_same_v<T, Vector3>)
                        acc.set({from.v[0], from.v[1], from.v[2]});
                    else if constexpr (std::is_same_v<T, Color>)
                        acc.set({from.v[0], from.v[1], from.v[2], from.v[3]});
                    else
                        acc.set(Quaternion{from.v[0], from.v[1], from.v[2], from.v[3]});
                }
            }
        });
    });
    return *this;
}

// ---- making tweens -----------------------------------------------------------------------------

Tween Tween::To(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
    return Make(Access<float>{std::move(get), std::move(set)}, end, duration);
}
Tween Tween::To(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end, float duration) {
    return Make(Access<Vector2>{std::move(get), std::move(set)}, end, duration);
}
Tween Tween::To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, float duration) {
    return Make(Access<Vector3>{std::move(get), std::move(set)}, end, duration);
}
Tween Tween::To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration) {
    return Make(Access<Color>{std::move(get), std::move(set)}, end, duration);
}
Tween Tween::To(std::function<Quaternion()> get, std::function<void(Quaternion)> set, Quaternion end,
                float duration) {
    return Make(Access<Quaternion>{std::move(get), std::move(set)}, end, duration);
}
Tween Tween::ToEuler(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end,
                     float duration) {
    return Make(EulerAccess{std::move(get), std::move(set)}, end, duration);
}

Tween Tween::Value(float from, float to, float duration, std::function<void(float)> onValue) {
    // The getter returns the captured constant, so an ownerless value goes through the same path
    // as a property.
    return To([from] { return from; }, std::move(onValue), to, duration);
}

Tween Tween::Progress(float duration, std::function<void(float)> apply, std::function<void()> onStartup) {
    return Make(ProgressAccess{std::move(apply), std::move(onStartup)}, 1.0f, duration);
}

Tween Tween::DelayedCall(float seconds, std::function<void()> fn, bool ignoreTimeScale) {
    // The tween has no value to change: its duration is the wait and fn is its OnComplete. Killing
    // it without completing means fn does not run.
    Tween t = Make(std::monostate{}, 0.0f, seconds);
    t.SetEase(Ease::Linear).SetUnscaledTime(ignoreTimeScale).OnComplete(std::move(fn));
    return t;
}

// ---- many at once ------------------------------------------------------------------------------

template <class F>
int TweenManager::ForTarget(const core::Object* target, F&& fn) {
    int n = 0;
    DepthGuard guard(*this);
    // The count is read once and entries are reached by index, because fn may run callbacks that
    // make tweens while this loop walks the list.
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        TweenId id = active_[i];
        Record* r = Find(id);
        // Nested tweens are skipped because their sequence controls them; fn would only be refused
        // with a warning.
        if (!r || !r->alive || r->nested) continue;
        // A null target matches everything, which KillAll(bool) relies on. The public calls that
        // take a target therefore turn null away themselves.
        if (target && !r->TargetIs(*target)) continue;
        // Counts the tweens matched, not those changed: pausing one that is already paused still
        // adds one.
        ++n;
        fn(id);
    }
    return n;
}

int Tween::KillAll(const core::Object* target, bool complete) {
    // Without this test a null object would reach ForTarget as "no filter" and kill every
    // top-level tween.
    if (!target) return 0;
    return TweenManager::Instance().ForTarget(target, [&](TweenId id) { TweenHandle(id).Kill(complete); });
}

int Tween::CompleteAll(const core::Object* target) {
    if (!target) return 0;
    return TweenManager::Instance().ForTarget(target, [&](TweenId id) { TweenHandle(id).Complete(); });
}

int Tween::PauseAll(const core::Object* target) {
    if (!target) return 0;
    return TweenManager::Instance().ForTarget(target, [&](TweenId id) { TweenHandle(id).Pause(); });
}

int Tween::PlayAll(const core::Object* target) {
    if (!target) return 0;
    return TweenManager::Instance().ForTarget(target, [&](TweenId id) { TweenHandle(id).Play(); });
}

bool Tween::IsTweening(const core::Object* target, bool alsoPaused) {
    if (!target) return false;
    bool found = false;
    TweenManager::Instance().ForTarget(target, [&](TweenId id) {
        Record* r = Live(id);
        // A finished tween kept by SetAutoKill(false) is still alive but does not count as
        // tweening.
        if (r && !r->complete && (alsoPaused || !r->paused)) found = true;
    });
    return found;
}

int Tween::KillAll(bool complete) {
    return TweenManager::Instance().ForTarget(nullptr, [&](TweenId id) { TweenHandle(id).Kill(complete); });
}

int Tween::ActiveCount() {
    return TweenManager::Instance().ActiveCount();
}
int Tween::PlayingCount() {
    return TweenManager::Instance().PlayingCount();
}

// ---- sequences ---------------------------------------------------------------------------------

namespace {

// The sequence record when items may still be added to it, else null (with a warning).
Record* Building(TweenId id, const char* call) {
    Record* s = Live(id);
    if (!s) return nullptr;
    // Once nested, a sequence has its length fixed in its parent's timeline, so it is closed to
    // new items just like one that has started.
    if (s->initialized || s->nested) {
        core::Log::Warning(std::string("Sequence ") + call +
                           ": the sequence has started or is nested; add items before it plays.");
        return nullptr;
    }
    return s;
}

// The record of a tween that may be added to sequence `s`, prepared for nesting, else null.
Record* Adoptable(Record& s, TweenId id, const char* call) {
    Record* c = Live(id);
    auto refuse = [&](const char* why) {
        core::Log::Warning(std::string("Sequence ") + call + ": " + why);
        return nullptr;
    };
    if (!c) return refuse("the tween is not active.");
    if (c == &s) return refuse("a sequence cannot contain itself.");
    if (c->nested) return refuse("the tween already belongs to a sequence.");
    // The position test also catches a tween that is still in its delay: not yet initialized, but
    // with time already run.
    if (c->initialized || c->position > 0)
        return refuse("the tween has already started; add it before it plays.");
    // Nest needs a finite length. With loops at -1, a 2 s tween would come out as -2.
    if (c->Infinite()) {
        core::Log::Warning(std::string("Sequence ") + call +
                           ": a nested tween cannot loop forever; it plays once.");
        c->loops = 1;
    }
    // A speed-based duration is a rate, and the seconds it stands for depend on a start value not
    // read yet, so no length could be computed.
    if (c->speedBased) {
        core::Log::Warning(std::string("Sequence ") + call +
                           ": a nested tween cannot be speed based; its value is seconds.");
        c->speedBased = false;
    }
    return c;
}

// Prepended items go before others at the same time: they take orders counting down from zero.
void AddItem(Record& s, double at, TweenId child, double length, std::function<void()> cb, bool prepended) {
    Extras& x = ExtrasOf(s);
    TweenManager::Item it{};
    it.start = std::max(0.0, at);
    it.length = length;
    // Serial 0 means there is no child. ref is then an index into the callbacks list; otherwise it
    // is the child's pool slot.
    if (child.serial) {
        it.childSerial = child.serial;
        it.ref = child.slot;
    } else {
        it.ref = static_cast<uint32_t>(x.callbacks.size());
        x.callbacks.push_back(std::move(cb));
    }
    // Prepending A and then B at time 0 gives orders -1 and -2, so B comes before A, and both
    // before items added in the usual way.
    it.order = prepended ? -(++x.prependCount) : x.nextOrder++;
    // An item grows the sequence only when it ends past the current end: in a 3 s sequence, 1 s
    // placed at 1 leaves 3, and placed at 2.5 gives 3.5.
    s.duration = std::max(s.duration, it.start + length);
    // Join places its tween at this time, so callbacks move the join point too.
    x.lastStart = it.start;
    s.AddItem(x, it);
}

void Shift(Record& s, double by) {
    // lastStart is not moved here; both callers set it to 0 afterwards, the start of what they
    // prepend.
    for (auto& it : s.TimelineItems(ExtrasOf(s))) it.start += by;
    s.duration += by;
}

}  // namespace

Sequence Sequence::Create() {
    TweenManager& m = TweenManager::Instance();
    Record& r = m.Allocate();
    r.isSequence = true;
    r.ease = Ease::Linear;
    return Sequence(TweenId{r.slot, r.serial});
}

// Common path of Append, Join, Prepend and Insert; `at` < 0 means "prepend".
static void Nest(TweenId seq, const TweenHandle& tween, double at, const char* call) {
    // Both checks come before any change to the timeline, so a refused call leaves the sequence as
    // it was.
    Record* s = Building(seq, call);
    if (!s) return;
    Record* c = Adoptable(*s, tween.id(), call);
    if (!c) return;
    // Delay runs once and duration once per loop: 0.5 + 1 * 3 gives 3.5. The result is stored in
    // the item, so the child's timing should be set before it is added.
    double length = c->delay + c->duration * c->loops;
    TweenManager::Instance().MarkNested(*c);
    // A nested tween refuses Play, so one added while paused could not be resumed by its own
    // handle.
    c->paused = false;
    const bool prepended = at < 0;
    if (prepended) {
        // Room is made first, then the child goes in at 0. Prepending 1 s to a 2 s sequence moves
        // its items 1 s later and makes it 3 s long.
        Shift(*s, length);
        at = 0;
    }
    AddItem(*s, at, tween.id(), length, nullptr, prepended);
}

Sequence& Sequence::Append(const TweenHandle& tween) {
    Record* s = Live(id_);
    // On a dead sequence the 0 is only a filler, since Nest finds no record and returns.
    Nest(id_, tween, s ? s->duration : 0, "Append");
    return *this;
}

Sequence& Sequence::Join(const TweenHandle& tween) {
    Record* s = Live(id_);
    // After appending a 1 s tween and then a 2 s one, lastStart is 1, so the joined tween starts
    // together with the second.
    Nest(id_, tween, s ? ExtrasOf(*s).lastStart : 0, "Join");
    return *this;
}

Sequence& Sequence::Prepend(const TweenHandle& tween) {
    Nest(id_, tween, -1, "Prepend");
    return *this;
}

Sequence& Sequence::Insert(float atTime, const TweenHandle& tween) {
    // The clamp matters beyond range checking: Nest reads a negative time as "prepend" and would
    // shift the whole timeline.
    Nest(id_, tween, std::max(0.0f, atTime), "Insert");
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (Record* s = Building(id_, "AppendInterval")) {
        // A gap is no item, only extra duration. Setting lastStart to its beginning makes a
        // following Join start with the gap and not after it.
        ExtrasOf(*s).lastStart = s->duration;
        s->duration += std::max(0.0f, seconds);
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (Record* s = Building(id_, "PrependInterval")) {
        Shift(*s, std::max(0.0f, seconds));
        ExtrasOf(*s).lastStart = 0;
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    // An empty id marks the item as a callback. It has length 0, so it sits at the current end
    // without extending the sequence.
    if (Record* s = Building(id_, "AppendCallback")) AddItem(*s, s->duration, {}, 0, std::move(fn), false);
    return *this;
}

Sequence& Sequence::PrependCallback(std::function<void()> fn) {
    // Nothing is shifted, as a callback takes no time; its negative order alone puts it ahead of
    // other items at 0.
    if (Record* s = Building(id_, "PrependCallback")) AddItem(*s, 0, {}, 0, std::move(fn), true);
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> fn) {
    if (Record* s = Building(id_, "InsertCallback"))
        AddItem(*s, std::max(0.0f, atTime), {}, 0, std::move(fn), false);
    return *this;
}

}  // namespace pw::engine::tween
