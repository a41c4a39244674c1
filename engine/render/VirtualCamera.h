// Virtual cameras: poses (position, rotation from their transform, and a field of view) that the
// CameraBrain on the real camera follows. The live virtual camera is the enabled one of highest
// priority (ties: the one enabled last). A change of live camera blends from the pose the brain
// shows to the new camera over the brain's blend (ease and duration); when the camera that was live
// has gone away (a new level's cameras appearing) or at the brain's first camera, it cuts.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Types.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"

namespace pw::engine::core {
class Camera;
}

namespace pw::engine::render {

class VirtualCamera : public core::Component {
public:
    int priority = 10;
    float fieldOfView = 60.0f;
    core::Ref<core::Transform> lookAt;  // optional: aims at this target

    static void Reflect(core::Fields<VirtualCamera>& f);

    int Priority() const { return priority; }
    void SetPriority(int p) { priority = p; }
    math::Vector3 position() const;
    math::Quaternion rotation() const;

    void OnEnable() override;
    void OnDisable() override;
    // Highest priority, latest enabled on ties; null when none is enabled.
    static VirtualCamera* Live();
    static const std::vector<VirtualCamera*>& All() { return live_; }

private:
    uint64_t enabledOrder_ = 0;
    static inline uint64_t counter_ = 0;
    static inline std::vector<VirtualCamera*> live_{};
};

enum class BlendStyle { Cut = 0, EaseInOut = 1, EaseIn = 2, EaseOut = 3, Linear = 4 };

class CameraBrain : public core::Component {
public:
    BlendStyle blendStyle = BlendStyle::EaseInOut;
    float blendTime = 2.0f;
    bool ignoreTimeScale = false;

    static void Reflect(core::Fields<CameraBrain>& f);

    VirtualCamera* activeCamera() const { return active_.get(); }
    bool IsBlending() const { return blending_; }
    float blendProgress() const { return blending_ ? blendElapsed_ / blendTime : 1.0f; }

    void PostUpdate() override;
    int ExecutionOrder() const override { return 1000; }  // after whatever moves the cameras

private:
    void Apply(math::Vector3 p, math::Quaternion r, float fov);

    core::Ref<VirtualCamera> active_;
    bool blending_ = false;
    float blendElapsed_ = 0;
    math::Vector3 fromPos_;
    math::Quaternion fromRot_;
    float fromFov_ = 60;
    math::Vector3 shownPos_;
    math::Quaternion shownRot_;
    float shownFov_ = 60;
    bool hasShown_ = false;
};

}  // namespace pw::engine::render

PW_ENUM_NAMES(pw::engine::render::BlendStyle, {"Cut", 0}, {"EaseInOut", 1}, {"EaseIn", 2}, {"EaseOut", 3},
              {"Linear", 4})
