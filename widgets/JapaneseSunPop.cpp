/*
 * Grows the object from a hundredth of its size to full size while its ray images turn. OnCreate
 * hides it, PlayPop reveals it and starts the clock, and Update scales it until the duration has
 * passed; the rays turn whether or not a pop is running.
 */
#include "widgets/JapaneseSunPop.h"

#include <limits>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace Tandrel::UI::Widgets {

using namespace pw::engine;

void JapaneseSunPop::Reflect(core::Fields<JapaneseSunPop>& f) {
    f.Field("parentCanvasGroup", &JapaneseSunPop::parentCanvasGroup)
        .Field("sunImages", &JapaneseSunPop::sunImages)
        .Field("playPopOnActivate", &JapaneseSunPop::playPopOnActivate)
        .Field("popDuration", &JapaneseSunPop::popDuration)
        .Field("turnSpeed", &JapaneseSunPop::turnSpeed);
}

void JapaneseSunPop::OnCreate() {
    // Without a pop duration the object keeps its scale and alpha until PlayPop is called.
    if (popDuration > std::numeric_limits<float>::denorm_min()) {
        transform().SetLocalScale(math::Vector3::one() * 0.01f);
        if (ui::CanvasGroup* g = parentCanvasGroup.get()) g->alpha = 0;
    }
}

void JapaneseSunPop::OnEnable() {
    if (playPopOnActivate) PlayPop();
}

void JapaneseSunPop::PlayPop() {
    transform().SetLocalScale(math::Vector3::one() * 0.01f);
    if (ui::CanvasGroup* g = parentCanvasGroup.get()) g->alpha = 1;
    isPopAnimationActive = true;
    popAnimationStartTime = core::Time::time();
}

void JapaneseSunPop::Update() {
    if (isPopAnimationActive) {
        // Halfway through, the scale is 0.01 + 0.99 * 0.5 = 0.505; a duration of 0 or less
        // finishes in the first Update.
        const float t = popDuration > 0 ? (core::Time::time() - popAnimationStartTime) / popDuration : 1.0f;
        transform().SetLocalScale(math::Vector3::one() * math::Lerp(0.01f, 1.0f, math::Clamp01(t)));
        if (t >= 1) isPopAnimationActive = false;
    }
    const float step = turnSpeed * core::Time::deltaTime();
    // Neighbouring rays turn in opposite directions; an empty entry still counts towards the
    // alternation.
    for (size_t i = 0; i < sunImages.size(); ++i)
        if (ui::Image* ray = sunImages[i].get())
            ray->transform().Rotate(math::Vector3{0, 0, i % 2 == 0 ? step : -step});
}

}  // namespace Tandrel::UI::Widgets
