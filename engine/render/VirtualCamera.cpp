/*
 * Chooses which virtual camera the real one shows and moves it there once per update. Enabled
 * virtual cameras put themselves in a static list, which Live searches. CameraBrain::PostUpdate
 * compares the winner with the camera it followed before, decides between a cut and a blend, and
 * passes the resulting pose to Apply. Apply also remembers that pose, and the next blend starts
 * from it.
 */
#include "engine/render/VirtualCamera.h"

#include <algorithm>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace pw::engine::render {

using math::Quaternion;
using math::Vector3;

void VirtualCamera::Reflect(core::Fields<VirtualCamera>& f) {
    f.Field("priority", &VirtualCamera::priority)
        .Field("fieldOfView", &VirtualCamera::fieldOfView)
        .Field("lookAt", &VirtualCamera::lookAt);
}

Vector3 VirtualCamera::position() const {
    return transform().position();
}

Quaternion VirtualCamera::rotation() const {
    if (core::Transform* t = lookAt.get()) {
        // The aim is worked out anew on each call, so it follows a moving target. Nearer than 1e-5
        // there is no usable direction to normalize, and the transform's own rotation is returned.
        Vector3 d = t->position() - position();
        if (d.Magnitude() > 1e-5f) return Quaternion::LookRotation(d.Normalized());
    }
    return transform().rotation();
}

void VirtualCamera::OnEnable() {
    // Enabling again takes a new, higher number, so a camera switched off and on wins ties against
    // others of its priority.
    enabledOrder_ = ++counter_;
    live_.push_back(this);
}

void VirtualCamera::OnDisable() {
    std::erase(live_, this);
}

VirtualCamera* VirtualCamera::Live() {
    VirtualCamera* best = nullptr;
    // With (priority, order) of (10, 1), (10, 3) and (5, 4), the second wins: priority is compared
    // first, order only on a tie.
    for (VirtualCamera* v : live_)
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->enabledOrder_ > best->enabledOrder_))
            best = v;
    return best;
}

void CameraBrain::Reflect(core::Fields<CameraBrain>& f) {
    f.Field("blendStyle", &CameraBrain::blendStyle)
        .Field("blendTime", &CameraBrain::blendTime)
        .Field("ignoreTimeScale", &CameraBrain::ignoreTimeScale);
}

void CameraBrain::Apply(Vector3 p, Quaternion r, float fov) {
    transform().SetPositionAndRotation(p, r);
    if (auto* cam = gameObject().GetComponent<core::Camera>()) cam->fieldOfView = fov;
    shownPos_ = p;
    shownRot_ = r;
    shownFov_ = fov;
    hasShown_ = true;
}

void CameraBrain::PostUpdate() {
    VirtualCamera* live = VirtualCamera::Live();
    if (!live) return;  // hold the last pose
    if (live != active_.get()) {
        // Disabling the old camera leads to a cut, just as destroying it does. To get a blend,
        // keep it enabled and let another outrank it.
        bool previousStillLive = active_.get() && active_->IsActiveAndEnabled();
        if (hasShown_ && previousStillLive && blendStyle != BlendStyle::Cut && blendTime > 0) {
            blending_ = true;
            blendElapsed_ = 0;
            // Starting from the shown pose, not the old camera's, keeps a change in mid-blend from
            // jumping.
            fromPos_ = shownPos_;
            fromRot_ = shownRot_;
            fromFov_ = shownFov_;
        } else {
            blending_ = false;
        }
        active_ = core::Ref<VirtualCamera>(live);
    }
    if (!blending_) {
        Apply(live->position(), live->rotation(), live->fieldOfView);
        return;
    }
    blendElapsed_ += ignoreTimeScale ? core::Time::unscaledDeltaTime() : core::Time::deltaTime();
    // With blendTime 2 and 0.5 elapsed, t is 0.25; a Linear blend from a field of view of 60 to 40
    // then gives 55.
    float t = std::clamp(blendElapsed_ / blendTime, 0.0f, 1.0f);
    float k = t;
    switch (blendStyle) {
        case BlendStyle::EaseInOut:
            k = tween::Evaluate(tween::Ease::InOutSine, t);
            break;
        case BlendStyle::EaseIn:
            k = tween::Evaluate(tween::Ease::InSine, t);
            break;
        case BlendStyle::EaseOut:
            k = tween::Evaluate(tween::Ease::OutSine, t);
            break;
        default:
            break;
    }
    // Only the starting pose is frozen. The target is read every time, so the blend ends on the
    // camera even if it moves meanwhile.
    Apply(Vector3::LerpUnclamped(fromPos_, live->position(), k),
          Quaternion::Slerp(fromRot_, live->rotation(), k), fromFov_ + (live->fieldOfView - fromFov_) * k);
    if (t >= 1) blending_ = false;
}

}  // namespace pw::engine::render
