// Small support code of the widget kit (outside its namespace): a tween of an image colour's alpha
// and a circle drawn with gizmo lines.
#pragma once
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"

class Utilities {
public:
    // Alpha from its value when the tween starts to `alpha`, keeping red, green and blue; bound to
    // the graphic.
    static pw::engine::tween::Tween DOColorAlpha(pw::engine::ui::Graphic& image, float alpha, float duration);
    // Nothing when segmentCount <= 0; else from center + right * radius round to the same point.
    static void DrawCircleGizmo(pw::engine::math::Vector3 center, float radius,
                                pw::engine::math::Vector3 forward, pw::engine::math::Vector3 right,
                                int segmentCount);
};
