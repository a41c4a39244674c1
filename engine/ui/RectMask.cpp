/*
 * Takes the mask's clip area from its RectTransform, or a default rect without one.
 */
#include "engine/ui/RectMask.h"

#include "engine/ui/RectTransform.h"

namespace pw::engine::ui {

math::Rect RectMask::ScreenClipRect() const {
    auto* rt = dynamic_cast<const RectTransform*>(&transform());
    return rt ? rt->ScreenRect() : math::Rect{};
}

}  // namespace pw::engine::ui
