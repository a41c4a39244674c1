/*
 * Plays procedural clips by computing a complete local pose from the clip time and writing it to a
 * target transform. A trigger id is compared with the hashed clip names and leads to Play, which
 * stores the rest pose once, restarts the clock and applies the pose. Update then advances the
 * clock and either reapplies the pose or hands over to the default clip. Poses start from the
 * stored rest pose, not from the previous frame, so rounding errors do not build up.
 */
#include "engine/render/Animator.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace pw::engine::render {

using math::Quaternion;
using math::Vector3;

void AnimatorClip::Reflect(core::Fields<AnimatorClip>& f) {
    f.Field("trigger", &AnimatorClip::trigger)
        .Field("kind", &AnimatorClip::kind)
        .Field("speed", &AnimatorClip::speed)
        .Field("amplitude", &AnimatorClip::amplitude)
        .Field("loop", &AnimatorClip::loop)
        .Field("duration", &AnimatorClip::duration);
}

void Animator::Reflect(core::Fields<Animator>& f) {
    f.Field("clips", &Animator::clips)
        .Field("defaultClip", &Animator::defaultClip)
        .Field("target", &Animator::target)
        .Field("speed", &Animator::speed);
}

int Animator::StringToHash(const std::string& name) {
    uint32_t h = 2166136261u;
    // Reading bytes as unsigned keeps characters above 127 from sign-extending into the upper
    // bits, which would change the hash.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

core::Transform* Animator::Target() {
    if (core::Transform* t = target.get()) return t;
    if (transform().childCount() > 0) return transform().GetChild(0);
    return &transform();
}

const AnimatorClip* Animator::Find(const std::string& name) const {
    for (const AnimatorClip& c : clips)
        if (c.trigger == name) return &c;
    return nullptr;
}

void Animator::OnStart() {
    if (!current_.empty()) return;  // a trigger came before the first frame
    // A default name without a clip is ignored here. No rest pose has been stored then, so
    // ApplyPose leaves the target alone.
    if (!defaultClip.empty() && Find(defaultClip)) Play(defaultClip);
}

void Animator::Play(const std::string& name) {
    core::Transform* t = Target();
    // Stored on the first Play only: taking it again in the middle of a clip would make a
    // displaced pose the new rest, and the offsets would pile up.
    if (!haveRest_) {
        restPos_ = t->localPosition();
        restRot_ = t->localRotation();
        restScale_ = t->localScale();
        haveRest_ = true;
    }
    current_ = name;
    time_ = 0;
    ApplyPose();
}

void Animator::SetTrigger(int id) {
    // The first matching clip wins when triggers repeat. Triggering the clip already playing
    // restarts it from time zero.
    for (const AnimatorClip& c : clips)
        if (StringToHash(c.trigger) == id) {
            Play(c.trigger);
            return;
        }
    ++unknownTriggers_;
    core::Log::Warning("Animator on '" + gameObject().Name() + "' has no clip for trigger " +
                       std::to_string(id) + ".");
}

void Animator::ResetTrigger(int id) {
    // A reset for a clip that is not playing does nothing. Otherwise the target goes to the rest
    // pose, not to the default clip.
    if (!current_.empty() && StringToHash(current_) == id) {
        current_.clear();
        ApplyPose();
    }
}

void Animator::Update() {
    if (current_.empty()) return;
    time_ += core::Time::deltaTime() * speed;
    const AnimatorClip* c = Find(current_);
    if (c && c->duration > 0 && time_ >= c->duration && !c->loop) {
        std::string next = defaultClip != current_ && Find(defaultClip) ? defaultClip : std::string();
        // Clamping makes the end pose independent of the frame step: with duration 2 and time
        // 2.03, the pose is the one at 2. If no other default clip follows, current_ is cleared
        // without another ApplyPose, so the target holds this end pose.
        time_ = c->duration;
        ApplyPose();
        if (!next.empty())
            Play(next);
        else
            current_.clear();
        return;
    }
    ApplyPose();
}

void Animator::ApplyPose() {
    if (!haveRest_) return;
    core::Transform* t = Target();
    const AnimatorClip* c = current_.empty() ? nullptr : Find(current_);
    Vector3 pos = restPos_;
    Quaternion rot = restRot_;
    Vector3 scale = restScale_;
    if (c) {
        float a = c->amplitude, s = c->speed, x = time_;
        const float tau = 2 * math::kPi;
        switch (c->kind) {
            case ClipKind::Idle:
                break;
            case ClipKind::Turn:
                rot = Quaternion::AngleAxis(360.0f * s * x, Vector3::up()) * restRot_;
                break;
            case ClipKind::Bob:
                pos = restPos_ + Vector3::up() * (std::sin(x * s * tau) * 0.15f * a);
                break;
            case ClipKind::Dance: {
                float phase = x * s * tau;
                float hop = std::fabs(std::sin(phase)) * 0.35f * a;
                float sway = std::sin(phase * 0.5f) * 12.0f * a;
                float twist = std::sin(phase * 0.5f + 1.0f) * 20.0f * a;
                // Height runs from 0.94 at the bottom of a hop to 1.06 at its top for amplitude 1.
                // Dividing both widths by the square root of it keeps the volume constant.
                float squash = 1.0f - 0.12f * a * std::cos(phase * 2.0f) * 0.5f;
                pos = restPos_ + Vector3::up() * hop;
                rot = Quaternion::Euler(0, twist, sway) * restRot_;
                scale =
                    Vector3::Scale(restScale_, {1.0f / std::sqrt(squash), squash, 1.0f / std::sqrt(squash)});
                break;
            }
            case ClipKind::Drive: {
                // The direction comes from the rest rotation, so the pitching below does not bend
                // the path. Amplitude scales the bounce and pitch, not the distance.
                Vector3 fwd = restRot_ * Vector3::forward();
                pos = restPos_ + fwd * (s * x) + Vector3::up() * (std::fabs(std::sin(x * 9.0f)) * 0.04f * a);
                rot = Quaternion::Euler(std::sin(x * 7.0f) * 1.5f * a, 0, 0) * restRot_;
                break;
            }
        }
    }
    // Position, rotation and scale are written together, so whatever the last clip changed and
    // this one does not use returns to rest.
    t->SetLocalPosition(pos);
    t->SetLocalRotation(rot);
    t->SetLocalScale(scale);
}

}  // namespace pw::engine::render
