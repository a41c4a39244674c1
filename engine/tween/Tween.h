// Tweens: handles to timed changes of a value (float, Vector2, Vector3, Color, Quaternion) made
// through a getter and a setter, and to sequences of them. A tween reads as a sentence:
//
//   Tween::To(getter, setter, end, 0.4f).SetEase(Ease::OutBack).SetDelay(0.1f).OnComplete(fn);
//   Sequence s = Sequence::Create();
//   s.Append(a).Join(b).AppendInterval(0.2f).AppendCallback(fn).SetLoops(2, LoopType::Yoyo);
//
// Sections: ids and options (LoopType), TweenHandle (control and queries, valid on dead tweens),
// TweenOptions (the fluent setters shared by tweens and sequences), Tween (value tweens and the
// static helpers), Sequence.
//
// Tweens play on their own from the next tween pass after they are made (the same frame when made in
// an Update; the next frame when made inside a tween callback), in the engine's tween phase (after
// routines), in game time unless SetUnscaledTime. Start values are read when the tween starts (after
// its delay). A finished tween sets exactly its end value and is then killed (unless SetAutoKill
// false). A handle is an id: once its tween is gone every call on it does nothing and queries say
// "not active". Tweens may be made, killed or completed from inside any tween callback.
#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Curve.h"
#include "engine/tween/Ease.h"

namespace pw::engine::tween {

using math::Color;
using math::Quaternion;
using math::Vector2;
using math::Vector3;

enum class LoopType : uint8_t {
    Restart,      // each loop starts again from the start value
    Yoyo,         // every second loop plays backwards
    Incremental,  // each loop continues from where the previous one ended (tweens only)
};

// Identifies one tween record: its pool slot and a serial number never reused.
struct TweenId {
    uint32_t slot = 0;
    uint64_t serial = 0;
    constexpr bool operator==(const TweenId&) const = default;
};

class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(TweenId id) : id_(id) {}

    TweenId id() const { return id_; }
    bool IsActive() const;    // alive (not killed, not finished and auto-killed)
    bool IsPlaying() const;   // active and not paused
    bool IsComplete() const;  // reached its end (only observable with SetAutoKill(false))
    bool IsNested() const;    // owned by a sequence
    float Duration(bool includeLoops = true) const;  // seconds without delay; -1: infinite loops
    float Delay() const;
    float Elapsed(bool includeLoops = true) const;  // seconds played after the delay
    int CompletedLoops() const;

    void Kill(bool complete = false);  // OnKill fires; with `complete`, OnComplete fires first
    void Complete();                   // jumps to the end (firing what it passes), then dies
    void Pause();
    void Play();
    void TogglePause();
    void Restart(bool includeDelay = true);       // back to the start values and playing
    void Goto(float time, bool andPlay = false);  // to `time` seconds after the delay (loops included)

    bool operator==(const TweenHandle& o) const { return id_ == o.id_; }

protected:
    void DoSetDelay(float seconds);
    void DoSetEase(Ease ease, float overshoot, float period);
    void DoSetCustomEase(std::function<float(float)> curve);
    void DoSetLoops(int loops, LoopType type);
    void DoSetUnscaledTime(bool unscaled);
    void DoSetAutoKill(bool autoKill);
    void DoSetTarget(const core::Object* target);
    void DoSetTimeScale(float scale);
    enum class Callback { Start, Update, StepComplete, Complete, Kill };
    void DoSetCallback(Callback which, std::function<void()> fn);

    TweenId id_{};
};

// Fluent setters common to tweens and sequences; each returns the handle for chaining. Timing
// options (delay, loops, ease, time) must be set before the tween starts.
template <class Self>
class TweenOptions : public TweenHandle {
public:
    using TweenHandle::TweenHandle;
    Self& SetDelay(float seconds) {
        DoSetDelay(seconds);
        return self();
    }
    Self& SetEase(Ease ease, float overshoot = kDefaultOvershoot, float period = kDefaultPeriod) {
        DoSetEase(ease, overshoot, period);
        return self();
    }
    // A custom curve over normalised time: 0 should give 0 and 1 should give 1.
    Self& SetEase(std::function<float(float)> curve) {
        DoSetCustomEase(std::move(curve));
        return self();
    }
    Self& SetEase(const Curve& curve) {
        DoSetCustomEase(curve);
        return self();
    }
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        DoSetLoops(loops, type);
        return self();
    }
    // Real time: unaffected by Time::timeScale (and still moving at time scale 0).
    Self& SetUnscaledTime(bool unscaled = true) {
        DoSetUnscaledTime(unscaled);
        return self();
    }
    Self& SetAutoKill(bool autoKill) {
        DoSetAutoKill(autoKill);
        return self();
    }
    // Binds the tween to an object: Tween::KillAll(target) kills it, and once the object is destroyed
    // the tween dies silently (no callbacks at all).
    Self& SetTarget(const core::Object* target) {
        DoSetTarget(target);
        return self();
    }
    Self& SetTimeScale(float scale) {
        DoSetTimeScale(scale);
        return self();
    }  // own speed factor
    Self& OnStart(std::function<void()> fn) {
        DoSetCallback(Callback::Start, std::move(fn));
        return self();
    }
    Self& OnUpdate(std::function<void()> fn) {
        DoSetCallback(Callback::Update, std::move(fn));
        return self();
    }
    Self& OnStepComplete(std::function<void()> fn) {
        DoSetCallback(Callback::StepComplete, std::move(fn));
        return self();
    }
    Self& OnComplete(std::function<void()> fn) {
        DoSetCallback(Callback::Complete, std::move(fn));
        return self();
    }
    Self& OnKill(std::function<void()> fn) {
        DoSetCallback(Callback::Kill, std::move(fn));
        return self();
    }
    Self& Paused() {
        Pause();
        return self();
    }  // made paused; Play() starts it

private:
    Self& self() { return static_cast<Self&>(*this); }
};

class Tween : public TweenOptions<Tween> {
public:
    using TweenOptions::TweenOptions;

    // The generic form every shortcut builds on.
    static Tween To(std::function<float()> get, std::function<void(float)> set, float end, float duration);
    static Tween To(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end,
                    float duration);
    static Tween To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end,
                    float duration);
    static Tween To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);
    // Rotations move along the shortest arc (slerp).
    static Tween To(std::function<Quaternion()> get, std::function<void(Quaternion)> set, Quaternion end,
                    float duration);
    // Euler angles in degrees, interpolated per axis (turns beyond 360 degrees are kept).
    static Tween ToEuler(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end,
                         float duration);
    // A value with no owner: `onValue` receives each step's value from `from` to `to`.
    static Tween Value(float from, float to, float duration, std::function<void(float)> onValue);
    // Eased progress 0..1 handed to `apply` each step; `onStartup` runs when the tween starts (after its
    // delay), before `apply` first runs, to read start values. For shapes that are not a lerp (punch,
    // shake, jump) built on top of tweens.
    static Tween Progress(float duration, std::function<void(float)> apply,
                          std::function<void()> onStartup = nullptr);
    // Calls `fn` once after `seconds`; by default in real time, ignoring the time scale.
    static Tween DelayedCall(float seconds, std::function<void()> fn, bool ignoreTimeScale = true);

    // Every tween bound to `target` (SetTarget); returns how many were affected.
    static int KillAll(const core::Object* target, bool complete = false);
    static int CompleteAll(const core::Object* target);
    static int PauseAll(const core::Object* target);
    static int PlayAll(const core::Object* target);
    static bool IsTweening(const core::Object* target, bool alsoPaused = false);
    // Every tween there is.
    static int KillAll(bool complete = false);
    static int ActiveCount();  // live top-level tweens and sequences
    static int PlayingCount();

    // Options for value tweens (ignored on sequences); set them before the tween starts.
    Tween& SetRelative(bool relative = true);      // the end is an offset from the start value
    Tween& SetSpeedBased(bool speedBased = true);  // the duration is units (or degrees) per second
    // Plays from the given end value to the current one; the value is set to it at once. With
    // `relative`, the from value is an offset from the current one.
    Tween& From(bool relative = false);
};

class Sequence : public TweenOptions<Sequence> {
public:
    using TweenOptions::TweenOptions;
    static Sequence Create();

    // Adds a tween or a sequence (which then belongs to this sequence; its own control calls are
    // ignored). Add before the sequence starts; a tween already nested elsewhere is refused.
    Sequence& Append(const TweenHandle& tween);   // after everything so far
    Sequence& Join(const TweenHandle& tween);     // at the start of the last appended/inserted
    Sequence& Prepend(const TweenHandle& tween);  // at the start, moving everything later
    Sequence& Insert(float atTime, const TweenHandle& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& PrependCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atTime, std::function<void()> fn);
};

}  // namespace pw::engine::tween
