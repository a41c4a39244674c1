// An animator with named triggers playing procedural clips on a child object, so tweens on the
// root keep working. Triggers are identified by StringToHash(name); SetTrigger starts the clip bound
// to that trigger (a looping clip keeps playing until another trigger). Clips: Idle (rest pose),
// Turn (spin about Y), Bob (up and down), Dance (hop, sway and squash), Drive (forward along local
// Z with a little bounce). Each clip moves the target relative to the pose it had when the
// animator started; `target` defaults to the first child (or the object itself when it has none).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Types.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace pw::engine::render {

enum class ClipKind { Idle = 0, Turn = 1, Bob = 2, Dance = 3, Drive = 4 };

struct AnimatorClip {
    std::string trigger;  // e.g. "Dance"
    ClipKind kind = ClipKind::Idle;
    float speed = 1.0f;      // cycles per second (Turn: turns per second; Drive: units per second)
    float amplitude = 1.0f;  // scales the motion
    bool loop = true;
    float duration = 0.0f;  // > 0: the clip ends after this many seconds and the default plays
    static void Reflect(core::Fields<AnimatorClip>& f);
};

class Animator : public core::Component {
public:
    std::vector<AnimatorClip> clips;
    std::string defaultClip;  // trigger name of the clip played at start ("" = rest pose)
    core::Ref<core::Transform> target;
    float speed = 1.0f;  // playback speed of every clip

    static void Reflect(core::Fields<Animator>& f);

    // The name hash triggers are identified by (FNV-1a, 32-bit, as a signed int).
    static int StringToHash(const std::string& name);
    void SetTrigger(int id);
    void SetTrigger(const std::string& name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    // The clip playing ("" for the rest pose) and for how long it has played.
    const std::string& currentClip() const { return current_; }
    float clipTime() const { return time_; }
    // Unknown trigger ids are remembered here (and nothing plays).
    int pendingUnknownTriggers() const { return unknownTriggers_; }

    void OnStart() override;
    void Update() override;

private:
    core::Transform* Target();
    const AnimatorClip* Find(const std::string& name) const;
    void Play(const std::string& name);
    void ApplyPose();

    std::string current_;
    float time_ = 0;
    bool haveRest_ = false;
    math::Vector3 restPos_;
    math::Quaternion restRot_;
    math::Vector3 restScale_{1, 1, 1};
    int unknownTriggers_ = 0;
};

}  // namespace pw::engine::render

PW_ENUM_NAMES(pw::engine::render::ClipKind, {"Idle", 0}, {"Turn", 1}, {"Bob", 2}, {"Dance", 3}, {"Drive", 4})
