// Inside the tween engine: the pooled record behind every tween and sequence handle, and the items of
// a sequence's timeline. Only the tween sources include this.
#pragma once
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"

namespace pw::engine::tween {

template <class T>
struct Access {
    std::function<T()> get;
    std::function<void(T)> set;
};

// Euler angles travel as a Vector3 but interpolate per axis, unlike a Vector3 value only in name.
struct EulerAccess {
    std::function<Vector3()> get;
    std::function<void(Vector3)> set;
};

struct ProgressAccess {
    std::function<void(float)> apply;
    std::function<void()> startup;
};

using Accessor = std::variant<std::monostate, Access<float>, Access<Vector2>, Access<Vector3>, Access<Color>,
                              Access<Quaternion>, EulerAccess, ProgressAccess>;

// Four floats hold any tweened value (a float in [0], vectors in [0..2], colours and rotations in all).
struct Value4 {
    float v[4] = {0, 0, 0, 0};
};

// A value into its four floats, and back.
template <class T>
Value4 Pack(T v) {
    Value4 o;
    if constexpr (std::is_same_v<T, float>) {
        o.v[0] = v;
    } else if constexpr (std::is_same_v<T, Vector2>) {
        o.v[0] = v.x, o.v[1] = v.y;
    } else if constexpr (std::is_same_v<T, Vector3>) {
        o.v[0] = v.x, o.v[1] = v.y, o.v[2] = v.z;
    } else if constexpr (std::is_same_v<T, Color>) {
        o.v[0] = v.r, o.v[1] = v.g, o.v[2] = v.b, o.v[3] = v.a;
    } else {
        o.v[0] = v.x, o.v[1] = v.y, o.v[2] = v.z, o.v[3] = v.w;
    }
    return o;
}

template <class T>
T Unpack(const Value4& o) {
    if constexpr (std::is_same_v<T, float>)
        return o.v[0];
    else if constexpr (std::is_same_v<T, Vector2>)
        return {o.v[0], o.v[1]};
    else if constexpr (std::is_same_v<T, Vector3>)
        return {o.v[0], o.v[1], o.v[2]};
    else if constexpr (std::is_same_v<T, Color>)
        return {o.v[0], o.v[1], o.v[2], o.v[3]};
    else
        return Quaternion{o.v[0], o.v[1], o.v[2], o.v[3]};
}

// One entry of a sequence's timeline: a nested tween, or a callback (no child serial) whose function
// is the sequence's `callbacks[ref]`. Small, so two sit in the line after a sequence's first. Plain
// (made with `{}`), so it can share that line with a tween's values.
struct TweenManager::Item {
    double start;          // seconds into the sequence
    double length;         // the child's delay plus all its loops; 0 for callbacks
    uint64_t childSerial;  // 0 for callbacks
    uint32_t ref;          // the child's slot, or the callback's index
    int order : 31;        // insertion order, breaks ties of `start`
    // The timeline last moved the child to its end and it had started: a forward pass that ends past
    // the item leaves it without reading the child.
    bool atEnd : 1;
    bool IsCallback() const { return childSerial == 0; }
    TweenId child() const { return {ref, childSerial}; }
};
static_assert(sizeof(TweenManager::Item) * 2 <= 64, "a sequence's two inline items share one cache line");

// The transform property a shortcut tween moves, set and read directly instead of through a getter
// and a setter (`None`: the tween uses `access`).
enum class TransformMember : uint8_t {
    None,
    Position,
    LocalPosition,
    Rotation,
    LocalRotation,
    LocalScale,
    Euler,
    LocalEuler
};

// What a tween moves: its transform (TransformMember) and the values it runs between.
struct TweenValue {
    core::Transform* transform = nullptr;
    Value4 start, end;
};

// What a record keeps that a frame does not read: the accessor of a tween that moves no transform
// member, a long timeline, callbacks and ease shapes. They live apart from the records, in blocks of
// their own with the same slots, so the records of one frame's work lie close together.
struct TweenManager::Extras {
    std::vector<Item> moreItems;  // all the items of a longer timeline
    float overshoot = kDefaultOvershoot;
    float period = kDefaultPeriod;
    Accessor access;
    double lastStart = 0;  // where Join puts the next item
    int nextOrder = 0;
    int prependCount = 0;
    std::vector<std::function<void()>> callbacks;  // the timeline's callback items
    std::function<float(float)> customEase;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;
};

// Records sit side by side in the pool's blocks, two cache lines each. Line 0 holds what the pass
// over the top-level records, finding a record and moving it read; line 1 a tween's values, or a
// sequence's timeline when it has two items at most (longer ones live in the extras). So a step of a
// short sequence or of a tween reads two lines, a finished child's one.
struct alignas(64) TweenManager::Record {
    // Line 0.
    uint64_t serial = 0;  // 0 while the slot is free
    double position = 0;  // seconds since made playing, delay included
    double delay = 0;
    double duration = 0;
    uint32_t targetSlot = 0;  // the target's liveness slot and generation (SetTarget)
    uint32_t targetGeneration = 0;
    float timeScale = 1;
    int loops = 1;
    int completedLoops = 0;
    bool alive : 1 = false;
    bool isSequence : 1 = false;
    bool nested : 1 = false;
    bool paused : 1 = false;
    bool initialized : 1 = false;  // start values read / timeline locked
    bool startFired : 1 = false;
    bool complete : 1 = false;
    bool autoKill : 1 = true;
    bool unscaled : 1 = false;
    bool relative : 1 = false;
    bool speedBased : 1 = false;
    bool fromApplied : 1 = false;
    bool seqRewound : 1 = true;  // the next forward move of a sequence starts its loop (callbacks at 0 fire)
    bool hasCustomEase : 1 = false;  // the extras' `customEase` is set
    // A bit per callback that may be set (Call checks the function itself), so that a tween
    // without one never reads its extras.
    uint32_t callbackBits : 5 = 0;
    bool hasTarget : 1 = false;
    TransformMember member : 3 = TransformMember::None;
    LoopType loopType : 2 = LoopType::Restart;
    Ease ease : 5 = kDefaultEase;
    uint32_t itemCount = 0;
    uint32_t slot = 0;
    // Line 1.
    static constexpr uint32_t kInlineItems = 2;
    union {
        TweenValue value{};
        Item inlineItems[kInlineItems];
    };

    // The bit of a callback slot.
    static uint8_t CallbackBit(std::function<void()> Extras::*fn) {
        if (fn == &Extras::onStart) return 1;
        if (fn == &Extras::onUpdate) return 2;
        if (fn == &Extras::onStepComplete) return 4;
        if (fn == &Extras::onComplete) return 8;
        return 16;  // onKill
    }
    bool MayHave(std::function<void()> Extras::*fn) const { return (callbackBits & CallbackBit(fn)) != 0; }
    void SetMayHave(std::function<void()> Extras::*fn, bool set) {
        const uint8_t bit = CallbackBit(fn);
        callbackBits = (set ? callbackBits | bit : callbackBits & ~uint32_t{bit}) & 31u;
    }
    bool TargetGone() const {
        return hasTarget && core::detail::Generations()[targetSlot] != targetGeneration;
    }
    bool TargetIs(const core::Object& o) const {
        return hasTarget && targetSlot == o.LivenessSlot() && targetGeneration == o.LivenessGeneration();
    }
    bool Infinite() const { return loops < 0; }
    Item* Items(Extras& x) { return itemCount <= kInlineItems ? inlineItems : x.moreItems.data(); }
    std::span<Item> TimelineItems(Extras& x) { return {Items(x), itemCount}; }
    void AddItem(Extras& x, const Item& it) {
        if (itemCount < kInlineItems) {
            inlineItems[itemCount] = it;
        } else {
            if (itemCount == kInlineItems) x.moreItems.assign(inlineItems, inlineItems + kInlineItems);
            x.moreItems.push_back(it);
        }
        ++itemCount;
    }
    double Length() const { return delay + duration * (loops < 0 ? 1 : loops); }  // finite loops only
};
static_assert(sizeof(TweenManager::Record) == 128, "a record is its two cache lines");

// The typed accessors of TransformMember, shaped like Access<T> (EulerAccess for the Euler members).
template <class T, T (core::Transform::*Get)() const, void (core::Transform::*Set)(T)>
struct MemberAccess {
    core::Transform* t;
    T get() const { return (t->*Get)(); }
    void set(T v) const { (t->*Set)(v); }
};
template <class A>
inline constexpr bool kEuler = std::is_same_v<A, EulerAccess>;
using EulerMember = MemberAccess<Vector3, &core::Transform::eulerAngles, &core::Transform::SetEulerAngles>;
using LocalEulerMember =
    MemberAccess<Vector3, &core::Transform::localEulerAngles, &core::Transform::SetLocalEulerAngles>;
template <>
inline constexpr bool kEuler<EulerMember> = true;
template <>
inline constexpr bool kEuler<LocalEulerMember> = true;

template <class A>
bool HasSetter(const A& acc) {
    if constexpr (requires { static_cast<bool>(acc.set); })
        return static_cast<bool>(acc.set);
    else
        return true;
}

// Calls `fn` with the record's accessor: the typed one of its transform member, else `access`.
template <class A, class F>
void VisitMember(core::Transform* t, F& fn) {
    A acc{t};
    fn(acc);
}

// Calls `fn` with the record's accessor: the typed one of its transform member, else `access`.
template <class F>
void VisitAccess(TweenManager::Record& r, TweenManager::Extras& x, F&& fn) {
    using core::Transform;
    switch (r.member) {
        case TransformMember::None:
            std::visit(fn, x.access);
            return;
        case TransformMember::Position:
            return VisitMember<MemberAccess<Vector3, &Transform::position, &Transform::SetPosition>>(
                r.value.transform, fn);
        case TransformMember::LocalPosition:
            return VisitMember<
                MemberAccess<Vector3, &Transform::localPosition, &Transform::SetLocalPosition>>(
                r.value.transform, fn);
        case TransformMember::Rotation:
            return VisitMember<MemberAccess<Quaternion, &Transform::rotation, &Transform::SetRotation>>(
                r.value.transform, fn);
        case TransformMember::LocalRotation:
            return VisitMember<
                MemberAccess<Quaternion, &Transform::localRotation, &Transform::SetLocalRotation>>(
                r.value.transform, fn);
        case TransformMember::LocalScale:
            return VisitMember<MemberAccess<Vector3, &Transform::localScale, &Transform::SetLocalScale>>(
                r.value.transform, fn);
        case TransformMember::Euler:
            return VisitMember<EulerMember>(r.value.transform, fn);
        case TransformMember::LocalEuler:
            return VisitMember<LocalEulerMember>(r.value.transform, fn);
    }
}

// A tween of transform `t`'s `member` to `end`, bound to `t` (Transforms builds on these).
Tween MemberTween(core::Transform& t, TransformMember member, Vector3 end, float duration);
Tween MemberTween(core::Transform& t, TransformMember member, Quaternion end, float duration);

inline TweenManager::Record& TweenManager::At(uint32_t slot) const {
    return blocks_[slot >> kBlockShift][slot & kBlockMask];
}

inline TweenManager::Extras& TweenManager::ExtrasOf(const Record& r) const {
    return extraBlocks_[r.slot >> kBlockShift][r.slot & kBlockMask];
}

// How much of a move fires callbacks: all of them, none, or only the completion (OnComplete, OnKill).
enum class Fire { All, None, CompletionOnly };

// The stepping logic, shared by the manager's Update and the handles' control calls. Every function
// returning bool returns false once the record it moves is gone (killed by a callback).
class TweenManager::Runner {
public:
    static bool MoveTo(TweenManager& m, Record& r, double position, Fire fire);
    static void Init(TweenManager& m, Record& r);
    static void ApplyValue(TweenManager& m, Record& r, int64_t loop, double local);
    static bool Call(TweenManager& m, Record& r, std::function<void()> Extras::*slot);
    static void Restart(TweenManager& m, Record& r, double position);
    static void Complete(TweenManager& m, Record& r);
    // Runs `fn` for `r` with the manager's callback depth held, logging and killing the tween when a
    // getter, setter or callback throws.
    template <class F>
    static void Guarded(TweenManager& m, Record& r, F&& fn);

private:
    static bool MoveSequence(TweenManager& m, Record& r, double tOld, double tNew, Fire fire);
    static bool Segment(TweenManager& m, Record& r, int64_t loop, double from, double to, Fire fire);
    static bool Timeline(TweenManager& m, Record& s, double a, double b, bool backward, Fire fire,
                         bool inclusive);
};

// Holds the manager's callback depth so records killed meanwhile are freed only afterwards.
struct TweenManager::DepthGuard {
    explicit DepthGuard(TweenManager& m) : m_(m) { ++m_.depth_; }
    ~DepthGuard() {
        if (--m_.depth_ == 0) m_.Release();
    }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
    TweenManager& m_;
};

template <class F>
inline void TweenManager::Runner::Guarded(TweenManager& m, Record& r, F&& fn) {
    const uint64_t serial = r.serial;
    DepthGuard guard(m);
    try {
        fn();
    } catch (const std::exception& e) {
        core::Log::Error(std::string("A tween failed and was killed: ") + e.what());
        if (r.serial == serial) m.Kill(r, false);
    } catch (...) {
        core::Log::Error("A tween failed and was killed.");
        if (r.serial == serial) m.Kill(r, false);
    }
}

}  // namespace pw::engine::tween
