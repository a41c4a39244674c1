// Scenery that slides into place at the level end: to the local position of a marker in 0.75 s.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Types.h"
#include "engine/tween/Tween.h"

class LevelEndEnvironment : public pw::engine::core::Component {
public:
    pw::engine::core::Ref<pw::engine::core::Transform> finalTransform;

    static void Reflect(pw::engine::core::Fields<LevelEndEnvironment>& f) {
        f.Field("finalTransform", &LevelEndEnvironment::finalTransform);
    }
    // A second call restarts the slide from where the environment is.
    void GoToFinalTransform();

private:
    pw::engine::tween::Tween _slide;
};
