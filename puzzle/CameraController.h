// Circles the camera around a target while `turn` is set: it keeps looking at the target along the
// horizontal and slides along its own right axis at 5 units per second.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Types.h"

class CameraController : public pw::engine::core::Component {
public:
    pw::engine::core::Ref<pw::engine::core::Transform> target;
    bool turn = false;

    static void Reflect(pw::engine::core::Fields<CameraController>& f) {
        f.Field("target", &CameraController::target).Field("turn", &CameraController::turn);
    }
    void Update() override;
};
