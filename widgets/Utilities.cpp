/*
 * Builds an alpha tween for a graphic and draws a circle out of straight gizmo lines.
 */
#include "widgets/Utilities.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/math/Mathf.h"
#include "utility/DebugUtilities.h"

using namespace pw::engine;

tween::Tween Utilities::DOColorAlpha(ui::Graphic& image, float alpha, float duration) {
    // Both lambdas hold this Ref and test it on each call, so a step that finds it empty reads 0
    // and writes nothing.
    core::Ref<ui::Graphic> ref(&image);
    return tween::Tween::To([ref] { return ref ? ref->color.a : 0.0f; },
                            [ref](float a) {
                                if (ref) ref->color.a = a;
                            },
                            alpha, duration)
        .SetTarget(&image);
}

void Utilities::DrawCircleGizmo(math::Vector3 center, float radius, math::Vector3 forward,
                                math::Vector3 right, int segmentCount) {
    if (segmentCount <= 0) return;
    math::Vector3 previous = center + right * radius;
    for (int i = 1; i <= segmentCount; ++i) {
        // With four segments, i = 1 is a quarter turn and lands on center + forward * radius; i =
        // 4 closes the circle.
        const float theta = static_cast<float>(i) / static_cast<float>(segmentCount) * 2.0f * math::kPi;
        const math::Vector3 point = center + (forward * std::sin(theta) + right * std::cos(theta)) * radius;
        Tandrel::Utility::GenericUtilities::TandrelHelpers::Gizmo::DrawLine(previous, point);
        previous = point;
    }
}
