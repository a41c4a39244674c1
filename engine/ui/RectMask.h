// Clips everything below it (graphics and ray casts) to its rect on screen. Nested masks clip to
// the overlap. A rotated mask clips to its screen-space bounds.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Types.h"
#include "engine/math/Rect.h"

namespace pw::engine::ui {

class RectMask : public core::Component {
public:
    static void Reflect(core::Fields<RectMask>& f) { (void)f; }
    // This mask's clip rect in screen pixels.
    math::Rect ScreenClipRect() const;
};

}  // namespace pw::engine::ui
