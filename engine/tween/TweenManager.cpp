/*
 * Advances tweens and sequences by time and manages the pool their records come from. Update walks
 * the top-level list and hands each playing record to MoveTo, which reads start values on first
 * reaching the delay, locates the loop, then writes a value or plays a sequence's timeline, which
 * calls MoveTo again for the children. Callbacks run in the middle of this and may kill, create or
 * clear tweens. So killed slots wait in a list until the depth count returns to zero, and code
 * that has run a callback checks serial and alive before it touches the record again.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenRecord.h"

namespace pw::engine::tween {

using Record = TweenManager::Record;
using Extras = TweenManager::Extras;

// ---- pool --------------------------------------------------------------------------------------

TweenManager::TweenManager() = default;

// The cache is static and outlives the manager, so it is dropped here; otherwise Instance would
// return a destroyed object if it saw the same engine pointer again.
TweenManager::~TweenManager() {
    if (cached_ == this) {
        cached_ = nullptr;
        cachedEngine_ = nullptr;
    }
}

TweenManager& TweenManager::Instance() {
    core::Engine* e = core::Engine::Current();
    if (!e) {
        static TweenManager standalone;
        return standalone;
    }
    // The service lookup is repeated only when the current engine changes or the cached manager
    // has been destroyed.
    if (cachedEngine_ != e || !cached_) {
        cached_ = &e->GetOrAddService<TweenManager>();
        cachedEngine_ = e;
    }
    return *cached_;
}

TweenManager::Record* TweenManager::Find(TweenId id) const {
    // Serial 0 marks a free slot, so it must be refused before the comparison below could match
    // it. The slot check keeps At within the blocks that exist.
    if (id.serial == 0 || id.slot >= count_) return nullptr;
    Record* r = &At(id.slot);
    return r->serial == id.serial ? r : nullptr;
}

TweenManager::Record& TweenManager::Allocate() {
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        // A new block is needed when every slot of the existing ones has been handed out: at
        // count_ 128, 128 & 127 is 0, so block 1 is added and slot 128 becomes its entry 0. Both
        // arrays grow together because they share slot numbers.
        if ((count_ & kBlockMask) == 0) {
            blocks_.push_back(std::make_unique<Record[]>(kBlockMask + 1));
            extraBlocks_.push_back(std::make_unique<Extras[]>(kBlockMask + 1));
        }
        slot = count_++;
    }
    Record& r = At(slot);
    // The counter is static and starts at 1, so no record gets the free mark 0, and a handle made
    // by one manager does not match a record of another.
    r.serial = nextSerial_++;
    r.slot = slot;
    r.alive = true;
    active_.push_back({slot, r.serial});
    return r;
}

void TweenManager::MarkNested(Record& r) {
    r.nested = true;
    // The entry stays in active_ for now, so it is counted as dead weight here; Kill skips nested
    // records to avoid counting it twice.
    ++deadInActive_;
}

void TweenManager::Kill(Record& r, bool fireKill) {
    if (!r.alive) return;
    // The guard keeps the slot from being freed while onKill runs. Clearing alive before the
    // callback makes a second Kill from inside it return at once, so a slot enters dying_ only
    // once.
    DepthGuard guard(*this);
    r.alive = false;
    if (!r.nested) ++deadInActive_;
    Extras& x = ExtrasOf(r);
    // A callback is skipped when the target is gone, since it may well refer to that target. The
    // function is moved out first, so it survives whatever it does to its own slot.
    if (fireKill && r.MayHave(&Extras::onKill) && x.onKill && !r.TargetGone()) {
        auto fn = std::move(x.onKill);
        try {
            fn();
        } catch (const std::exception& e) {
            core::Log::Error(std::string("Tween OnKill callback failed: ") + e.what());
        } catch (...) {
            core::Log::Error("Tween OnKill callback failed.");
        }
    }
    // Children die with their sequence. Callback items have child serial 0, for which Find returns
    // null.
    for (const Item& it : r.TimelineItems(x))
        if (Record* child = Find(it.child())) Kill(*child, fireKill);
    dying_.push_back(r.slot);
}

void TweenManager::Release() {
    // Runs when the outermost DepthGuard ends. Until then a caller further up may still hold a
    // reference to a dying record.
    if (depth_ > 0) return;
    for (uint32_t slot : dying_) {
        Record& r = At(slot);
        Extras& x = ExtrasOf(r);
        // The two vectors are emptied but put back after the reset, so their capacity serves the
        // slot's next user without a new allocation.
        auto items = std::move(x.moreItems);
        auto callbacks = std::move(x.callbacks);
        items.clear();
        callbacks.clear();
        x = Extras{};
        x.moreItems = std::move(items);
        x.callbacks = std::move(callbacks);
        // The reset sets the serial to 0, which makes old handles miss. The slot number must be
        // restored, because ExtrasOf finds the extras through it.
        r = Record{};
        r.slot = slot;
        free_.push_back(slot);
    }
    dying_.clear();
    // Compaction waits until more than 64 entries are dead and they make up over half the list: 70
    // dead of 130 compacts, 70 of 200 does not. This spreads its cost over many kills.
    if (deadInActive_ > 64 && static_cast<size_t>(deadInActive_) * 2 > active_.size()) CompactActive();
}

void TweenManager::CompactActive() {
    // remove_if keeps the order of what stays, so tweens still step in creation order.
    active_.erase(std::remove_if(active_.begin(), active_.end(),
                                 [&](TweenId id) {
                                     Record* r = Find(id);
                                     return !r || !r->alive || r->nested;
                                 }),
                  active_.end());
    deadInActive_ = 0;
}

void TweenManager::Clear() {
    DepthGuard guard(*this);
    // Walks the whole pool rather than active_, so nested children are reached too. Records
    // already dead are skipped, as they are in dying_ already.
    for (uint32_t slot = 0; slot < count_; ++slot)
        if (Record& r = At(slot); r.serial != 0 && r.alive) {
            r.alive = false;
            dying_.push_back(r.slot);
        }
    active_.clear();
    deadInActive_ = 0;
    // Tells a running Update that active_ was emptied beneath it, so it stops before reading an
    // index that may no longer exist.
    ++clears_;
}

int TweenManager::ActiveCount() const {
    int n = 0;
    for (TweenId id : active_)
        if (Record* r = Find(id); r && r->alive && !r->nested) ++n;
    return n;
}

// A tween still waiting out its delay counts as playing, since only paused and complete are
// tested.
int TweenManager::PlayingCount() const {
    int n = 0;
    for (TweenId id : active_)
        if (Record* r = Find(id); r && r->alive && !r->nested && !r->paused && !r->complete) ++n;
    return n;
}

// ---- stepping ----------------------------------------------------------------------------------

void TweenManager::Step(core::Phase phase) {
    if (phase == core::Phase::Tweens) Update(core::Time::deltaTime(), core::Time::unscaledDeltaTime());
}

void TweenManager::Update(double delta, double unscaledDelta) {
    {
        // Holding the depth for the whole pass keeps Release from compacting active_ under the
        // index or reusing a slot that was killed during it.
        DepthGuard guard(*this);
        // Tweens made during this pass wait for the next one: they are listed past `n`, or, after a
        // Clear, in the place of tweens that are gone, where the pass stops.
        const size_t n = active_.size();
        const uint64_t clears = clears_;
        for (size_t i = 0; i < n && clears_ == clears; ++i) {
            Record* r = Find(active_[i]);
            if (!r || !r->alive || r->nested) continue;
            // Tested before paused, so a paused tween whose target is gone is also removed,
            // without callbacks.
            if (r->TargetGone()) {
                Kill(*r, false);
                continue;
            }
            if (r->paused || r->complete) continue;
            double dt = (r->unscaled ? unscaledDelta : delta) * r->timeScale;
            // Written as a negation so that NaN is rejected along with zero and negative steps. A
            // time scale of 0 therefore freezes the tween without firing onUpdate.
            if (!(dt > 0)) continue;
            Runner::Guarded(*this, *r, [&] { Runner::MoveTo(*this, *r, r->position + dt, Fire::All); });
        }
    }
    // The guard above has ended by now. The depth is still above zero if Update was called from a
    // callback, and then an outer pass may be walking the list.
    if (deadInActive_ > 0 && depth_ == 0) CompactActive();
}

// ---- runner ------------------------------------------------------------------------------------

namespace {

// Tells whether the record is still the same tween and not killed. Reading it is valid even after
// a kill, because blocks do not move.
bool Live(const Record& r, uint64_t serial) {
    return r.serial == serial && r.alive;
}

template <class T>
constexpr int Components() {
    if constexpr (std::is_same_v<T, float>) return 1;
    if constexpr (std::is_same_v<T, Vector2>) return 2;
    if constexpr (std::is_same_v<T, Vector3>) return 3;
    return 4;
}

// Applies `q` k times by repeated multiplication, normalizing each time so rounding does not build
// up. Above 4096 repeats the result stops changing, which bounds the cost.
Quaternion Power(Quaternion q, int64_t k) {
    Quaternion r = Quaternion::identity();
    for (int64_t i = 0; i < k && i < 4096; ++i) r = (q * r).Normalized();
    return r;
}

float Distance(const Value4& a, const Value4& b, int n) {
    float s = 0;
    for (int i = 0; i < n; ++i) s += (b.v[i] - a.v[i]) * (b.v[i] - a.v[i]);
    return std::sqrt(s);
}

// Loop index, time into that loop, whether the end is reached and how many loops are complete at
// `t` seconds after the delay.
struct Where {
    int64_t loop = 0;
    double local = 0;
    bool finished = false;
    int64_t done = 0;
};

// With a duration of 2 and 3 loops, t = 5 gives loop 2, local 1, done 2. At t = 6 it gives loop 2,
// local 2, done 3, so the end stays on the last loop's final value instead of the start of a
// fourth.
Where Locate(const Record& r, double t) {
    Where w;
    const double dur = r.duration;
    // A zero duration is finished at once and avoids the division below. Endless loops (-1) give
    // loop 0 and one completed loop.
    if (dur <= 0) {
        w.finished = true;
        w.loop = std::max(0, r.loops - 1);
        w.done = std::max(1, r.loops);
        return w;
    }
    if (!r.Infinite() && t >= dur * r.loops) {
        w.finished = true;
        w.loop = r.loops - 1;
        w.local = dur;
        w.done = r.loops;
        return w;
    }
    w.loop = static_cast<int64_t>(std::floor(t / dur));
    // The clamp absorbs rounding from the floor and the multiplication, which could leave the time
    // just outside the loop.
    w.local = std::clamp(t - static_cast<double>(w.loop) * dur, 0.0, dur);
    w.done = w.loop;
    return w;
}

float EaseAt(const TweenManager& m, const Record& r, double fraction) {
    auto f = static_cast<float>(fraction);
    if (r.hasCustomEase) return m.ExtrasOf(r).customEase(f);
    // Only Back and Elastic read their shape, which sits with the record's extras.
    if (r.ease >= Ease::InBack && r.ease <= Ease::InOutElastic) {
        const Extras& x = m.ExtrasOf(r);
        return Evaluate(r.ease, f, x.overshoot, x.period);
    }
    return Evaluate(r.ease, f);
}

}  // namespace

bool TweenManager::Runner::Call(TweenManager& m, Record& r, std::function<void()> Extras::*slot) {
    const uint64_t serial = r.serial;
    if (!r.MayHave(slot)) return Live(r, serial);
    Extras& x = m.ExtrasOf(r);
    if (!(x.*slot)) return Live(r, serial);
    // Moved out so that a callback which replaces or clears its own slot does not destroy the
    // function being run. The slot is empty meanwhile, so a nested move does not fire the same
    // callback again.
    auto fn = std::move(x.*slot);
    {
        DepthGuard guard(m);
        try {
            fn();
        } catch (const std::exception& e) {
            core::Log::Error(std::string("A tween callback failed: ") + e.what());
        } catch (...) {
            core::Log::Error("A tween callback failed.");
        }
    }
    // Put back unless the callback set the slot meanwhile: to another function, or to none (which
    // clears the flag).
    if (r.serial == serial && !(x.*slot) && r.MayHave(slot)) x.*slot = std::move(fn);
    return Live(r, serial);
}

// Runs once, when the delay is first reached, so start values are those of that moment rather than
// of the tween's creation.
void TweenManager::Runner::Init(TweenManager& m, Record& r) {
    r.initialized = true;
    Extras& x = m.ExtrasOf(r);
    if (r.isSequence) {
        // Timeline relies on items being sorted by start time, with insertion order deciding ties.
        std::stable_sort(r.Items(x), r.Items(x) + r.itemCount, [](const Item& a, const Item& b) {
            return a.start != b.start ? a.start < b.start : a.order < b.order;
        });
    } else {
        float distance = 0;
        VisitAccess(r, x, [&](auto& acc) {
            using A = std::decay_t<decltype(acc)>;
            if constexpr (std::is_same_v<A, ProgressAccess>) {
                if (acc.startup) acc.startup();
                // Progress runs from 0 to 1, so a speed-based one lasts 1 / speed seconds.
                distance = 1;
            } else if constexpr (kEuler<A>) {
                if (!r.fromApplied) {
                    r.value.start = Pack(acc.get());
                    // A relative end is an offset until now: a start of 10 and an end of 5 give an
                    // end of 15. When fromApplied is set, the stored start is kept and neither
                    // value changes.
                    if (r.relative)
                        for (int i = 0; i < 3; ++i) r.value.end.v[i] += r.value.start.v[i];
                }
                distance = Distance(r.value.start, r.value.end, 3);
            } else if constexpr (!std::is_same_v<A, std::monostate>) {
                using T = decltype(acc.get());
                if (!r.fromApplied) {
                    r.value.start = Pack(acc.get());
                    if (r.relative) {
                        if constexpr (std::is_same_v<T, Quaternion>)
                            r.value.end =
                                Pack((Unpack<Quaternion>(r.value.start) * Unpack<Quaternion>(r.value.end))
                                         .Normalized());
                        else
                            for (int i = 0; i < Components<T>(); ++i) r.value.end.v[i] += r.value.start.v[i];
                    }
                }
                if constexpr (std::is_same_v<T, Quaternion>)
                    distance =
                        Quaternion::Angle(Unpack<Quaternion>(r.value.start), Unpack<Quaternion>(r.value.end));
                else
                    distance = Distance(r.value.start, r.value.end, Components<T>());
            }
        });
        // Until here a speed-based tween holds its speed in `duration`: a distance of 10 at speed
        // 5 becomes 2 seconds. A speed of 0 gives duration 0, which finishes at once.
        if (r.speedBased) r.duration = r.duration > 0 ? distance / r.duration : 0.0;
    }
    if (r.duration <= 0 && r.Infinite()) {
        core::Log::Warning("A tween of no duration cannot loop forever; it plays once.");
        r.loops = 1;
    }
}

void TweenManager::Runner::ApplyValue(TweenManager& m, Record& r, int64_t loop, double local) {
    double fraction = r.duration > 0 ? local / r.duration : 1.0;
    // Mirrored before easing, so an odd loop retraces the same curve backwards: a quarter into
    // loop 1 is eased as 0.75.
    if (r.loopType == LoopType::Yoyo && (loop % 2) == 1) fraction = 1.0 - fraction;
    const float e = EaseAt(m, r, fraction);
    // Incremental loops continue from where the last one ended: 0 to 10 runs from 20 to 30 in loop
    // 2. Progress tweens ignore this and receive only the eased value.
    const int64_t step = r.loopType == LoopType::Incremental ? loop : 0;
    VisitAccess(r, m.ExtrasOf(r), [&](auto& acc) {
        using A = std::decay_t<decltype(acc)>;
        if constexpr (std::is_same_v<A, ProgressAccess>) {
            if (acc.apply) acc.apply(e);
        } else if constexpr (!std::is_same_v<A, std::monostate>) {
            using T = decltype(acc.get());
            if (!HasSetter(acc)) return;
            if constexpr (std::is_same_v<T, Quaternion>) {
                Quaternion a = Unpack<Quaternion>(r.value.start), b = Unpack<Quaternion>(r.value.end);
                if (step > 0) {
                    // `b` times the inverse of `a` is the rotation that leads from `a` to `b`;
                    // repeating it once per completed loop carries both ends forward.
                    Quaternion k = Power((b * Quaternion::Inverse(a)).Normalized(), step);
                    a = (k * a).Normalized();
                    b = (k * b).Normalized();
                }
                // The ends bypass the slerp, so the tween lands on the stored rotation without
                // rounding.
                acc.set(e == 0.0f ? a : (e == 1.0f ? b : Quaternion::SlerpUnclamped(a, b, e)));
            } else {
                Value4 out;
                const auto s = static_cast<float>(step);
                for (int i = 0; i < Components<T>(); ++i) {
                    float a = r.value.start.v[i], b = r.value.end.v[i];
                    if (step > 0) {
                        float change = b - a;
                        a += change * s;
                        b += change * s;
                    }
                    out.v[i] = a * (1.0f - e) + b * e;  // exact at both ends
                }
                acc.set(Unpack<T>(out));
            }
        }
    });
}

// Moves the record to an absolute position in seconds, delay included, and fires what `fire`
// allows. A false return means the caller must not use the record again.
bool TweenManager::Runner::MoveTo(TweenManager& m, Record& r, double pos, Fire fire) {
    const uint64_t serial = r.serial;
    const bool all = fire == Fire::All;
    // Catches NaN as well as negative positions.
    if (!(pos > 0)) pos = 0;
    const double oldPos = r.position;
    if (!r.initialized) {
        // Within the delay only the position is kept; no value is read or written and no callback
        // fires.
        if (pos < r.delay) {
            r.position = pos;
            return true;
        }
        Init(m, r);
        if (!Live(r, serial)) return false;
    }
    // Must follow Init, which may turn a speed into a duration or an endless loop into a single
    // one. With delay 1, duration 2 and 3 loops the limit is 7.
    if (!r.Infinite()) pos = std::min(pos, r.Length());
    r.position = pos;
    if (all && !r.startFired && pos >= r.delay) {
        r.startFired = true;
        if (!Call(m, r, &Extras::onStart)) return false;
    }
    const double t = std::max(0.0, pos - r.delay);
    const Where w = Locate(r, t);
    if (r.isSequence) {
        // A sequence fires its own onStepComplete inside MoveSequence, because it has to fall
        // between the children of one loop and those of the next.
        if (!MoveSequence(m, r, std::max(0.0, oldPos - r.delay), t, fire)) return false;
        if (all && r.MayHave(&Extras::onUpdate) && !Call(m, r, &Extras::onUpdate)) return false;
    } else {
        ApplyValue(m, r, w.loop, w.local);
        if (all && r.MayHave(&Extras::onUpdate) && !Call(m, r, &Extras::onUpdate)) return false;
        // A long frame may finish several loops, and onStepComplete fires once for each.
        if (all)
            for (int64_t k = r.completedLoops; k < w.done; ++k)
                if (!Call(m, r, &Extras::onStepComplete)) return false;
        r.completedLoops = w.done;
    }
    // The complete flag makes onComplete fire once; moving back before the end clears it.
    if (w.finished && !r.complete) {
        r.complete = true;
        const bool end = fire != Fire::None;
        if (end && !Call(m, r, &Extras::onComplete)) return false;
        // Nested tweens are kept at their end because the sequence may rewind and play them again.
        if (!r.nested && r.autoKill) {
            m.Kill(r, end);
            return false;
        }
    } else if (!w.finished) {
        r.complete = false;
    }
    return Live(r, serial);
}

bool TweenManager::Runner::MoveSequence(TweenManager& m, Record& r, double tOld, double tNew, Fire fire) {
    const uint64_t serial = r.serial;
    const double dur = r.duration;
    const Where to = Locate(r, tNew);
    const Fire childFire = fire == Fire::All ? Fire::All : Fire::None;
    if (tNew >= tOld) {
        // Starts from the stored loop count rather than one derived from tOld, so a loop that
        // ended exactly at tOld is not played again.
        int64_t k = r.completedLoops;
        if (!r.Infinite() && k >= r.loops) return true;
        double local = dur > 0 ? std::clamp(tOld - static_cast<double>(k) * dur, 0.0, dur) : 0.0;
        // Plays loop by loop. With a duration of 2, going from 1.5 to 4.5 plays 1.5 to 2, then 0
        // to 2, then 0 to 0.5, and leaves two loops complete.
        while (true) {
            const bool last = k == to.loop;
            const double end = last ? to.local : dur;
            if (!Segment(m, r, k, local, end, childFire)) return false;
            if (last && !to.finished) break;
            r.completedLoops = k + 1;
            if (fire == Fire::All && !Call(m, r, &Extras::onStepComplete)) return false;
            if (last) break;
            ++k;
            local = 0;
            if (r.loopType != LoopType::Yoyo) {
                // Children are silently returned to their start before the next loop. Yoyo skips
                // this, as its next loop plays back from where this one ended.
                if (!Timeline(m, r, dur, 0, true, Fire::None, false)) return false;
                r.seqRewound = true;
            }
        }
        r.completedLoops = to.done;
        return Live(r, serial);
    }
    // Backwards (restart, goto): silent, within the mapped timeline.
    const Where from = Locate(r, tOld);
    auto mapped = [&](const Where& w) {
        return r.loopType == LoopType::Yoyo && (w.loop % 2) == 1 ? dur - w.local : w.local;
    };
    const double a = mapped(from), b = mapped(to);
    // Earlier in time is not always earlier on the timeline. In a yoyo of duration 4, going from 7
    // to 3 maps to 1 and 3, so the children move forward.
    if (!Timeline(m, r, a, b, b < a || dur <= 0, Fire::None, false)) return false;
    r.completedLoops = to.done;
    r.seqRewound = b == 0;
    return Live(r, serial);
}

bool TweenManager::Runner::Segment(TweenManager& m, Record& r, int64_t loop, double from, double to,
                                   Fire fire) {
    const bool reversed = r.loopType == LoopType::Yoyo && (loop % 2) == 1;
    // Timeline normally leaves out its starting point, so a callback at time 0 would be missed. It
    // is included once after a rewind, and the flag is used up here.
    const bool inclusive = r.seqRewound && from == 0 && !reversed;
    r.seqRewound = false;
    if (reversed) return Timeline(m, r, r.duration - from, r.duration - to, true, fire, false);
    return Timeline(m, r, from, to, false, fire, inclusive);
}

// Moves the sequence's timeline from `a` to `b`, stopping at every item start, item end and callback
// between them so that everything happens in time order even when one frame spans many items.
bool TweenManager::Runner::Timeline(TweenManager& m, Record& s, double a, double b, bool backward, Fire fire,
                                    bool inclusive) {
    const uint64_t serial = s.serial;
    const size_t n = s.itemCount;
    Extras& extras = m.ExtrasOf(s);
    Item* const items = s.Items(extras);
    double cur = a;
    bool incl = inclusive;
    while (true) {
        // The next stop strictly between cur and b, else b itself.
        double stop = b;
        // With items at 0 to 1 and 1 to 2, a move from 0.5 to 1.8 stops at 1, then at 1.8. When
        // `a` equals `b` one pass is still made, which rewinds and callbacks at 0 depend on.
        for (size_t i = 0; i < n; ++i) {
            const Item& it = items[i];
            for (double x : {it.start, it.start + it.length})
                if (backward ? (x < cur && x > stop) : (x > cur && x < stop)) stop = x;
        }
        for (size_t j = 0; j < n; ++j) {
            // Going backward the items are visited in reverse, so where several drive the same
            // property the earliest one writes last and its start value stays.
            Item& it = items[backward ? n - 1 - j : j];
            if (it.IsCallback()) {
                // The range excludes the point left and includes the point reached, so a callback
                // lying on a stop fires once, not in both neighbouring steps.
                bool crossed = backward ? (it.start < cur && it.start >= stop)
                                        : ((it.start > cur || (incl && it.start == cur)) && it.start <= stop);
                if (crossed && fire == Fire::All && extras.callbacks[it.ref]) {
                    auto fn = std::move(extras.callbacks[it.ref]);
                    {
                        DepthGuard guard(m);
                        try {
                            fn();
                        } catch (const std::exception& e) {
                            core::Log::Error(std::string("A sequence callback failed: ") + e.what());
                        } catch (...) {
                            core::Log::Error("A sequence callback failed.");
                        }
                    }
                    if (!Live(s, serial)) return false;
                    // Put back so that it can fire again in later loops, unless the slot was
                    // filled in the meantime.
                    if (!extras.callbacks[it.ref]) extras.callbacks[it.ref] = std::move(fn);
                }
                continue;
            }
            if (it.atEnd && !backward && std::clamp(stop - it.start, 0.0, it.length) == it.length) continue;
            Record* child = m.Find(it.child());
            if (!child || !child->alive) continue;
            if (child->TargetGone()) {
                m.Kill(*child, false);
                continue;
            }
            // Going forward, items not yet reached are left alone so they do not read their start
            // values early. Going backward, a child that has not started has nothing to undo.
            if (!backward && stop < it.start) continue;
            if (backward && !child->initialized) continue;
            const double local = std::clamp(stop - it.start, 0.0, it.length);
            // A child already in place is skipped, except that a completed one writes its value
            // again on the way back; a child of zero length has the same position at both ends.
            if (child->initialized && child->position == local && !(backward && child->complete)) continue;
            MoveTo(m, *child, local, fire);
            if (!Live(s, serial)) return false;
            // The child is looked up again because its callbacks may have killed it. The mark is
            // set only if it really rests at its end, since later forward passes trust it without
            // reading the record.
            it.atEnd = local == it.length && m.Find(it.child()) == child && child->initialized &&
                       child->position == local;
        }
        cur = stop;
        incl = false;
        if (stop == b) break;
    }
    return true;
}

void TweenManager::Runner::Restart(TweenManager& m, Record& r, double position) {
    if (r.initialized && r.duration > 0) {
        // May still end the tween if `position` is at its end, hence the alive check further down.
        MoveTo(m, r, position, Fire::None);
    } else if (r.initialized) {
        // A zero duration always counts as finished, so MoveTo could complete and kill the tween
        // here. The state is reset by hand instead.
        if (r.isSequence) Timeline(m, r, 0, 0, true, Fire::None, false);
        r.position = position;
        r.completedLoops = 0;
    } else {
        r.position = position;
    }
    if (r.serial == 0 || !r.alive) return;
    // Lets onComplete fire again and callbacks at 0 run. startFired is left as it is, so an
    // onStart that has fired does not repeat.
    r.complete = false;
    r.seqRewound = true;
    r.paused = false;
}

void TweenManager::Runner::Complete(TweenManager& m, Record& r) {
    // Starts the tween first, so that Length below uses the final duration and loop count.
    if (!r.initialized) MoveTo(m, r, std::max(r.delay, r.position), Fire::All);
    // A tween of zero duration may already have completed and been killed by the move above.
    if (!r.alive) return;
    if (r.Infinite()) {
        // Finish the loop in progress.
        r.loops = static_cast<int>(std::min<int64_t>(r.completedLoops + 1, 1 << 30));
    }
    MoveTo(m, r, r.Length(), Fire::All);
}

}  // namespace pw::engine::tween
