/*
 * Each shortcut hands Tween::To a getter for the current value, a setter for the interpolated one,
 * the end value and the duration, then binds the tween to its component. The lambdas capture a Ref
 * rather than the reference passed in and test it on every call. A call made with the component
 * gone therefore reads a fixed fallback and writes nothing.
 */
#include "engine/ui/UITweens.h"

#include <algorithm>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace pw::engine::ui::UITweens {

using core::Ref;
using tween::Tween;

Tween Fade(CanvasGroup& group, float endAlpha, float duration) {
    Ref<CanvasGroup> g(&group);
    // The clamp is on the write, so the tween itself still runs towards the raw endAlpha. A linear
    // fade from 0 to 1.5 reaches alpha 1 after two thirds of the duration and stays there.
    return Tween::To([g] { return g ? g->alpha : 0.0f; },
                     [g](float a) { if (g) g->alpha = std::clamp(a, 0.0f, 1.0f); }, endAlpha, duration)
        .SetTarget(&group);
}

Tween Fade(Graphic& graphic, float endAlpha, float duration) {
    Ref<Graphic> g(&graphic);
    // Writes only the alpha channel, so red, green and blue keep whatever other code sets
    // meanwhile. Unlike the group fade, the value is not clamped.
    return Tween::To([g] { return g ? g->color.a : 0.0f; }, [g](float a) { if (g) g->color.a = a; }, endAlpha, duration)
        .SetTarget(&graphic);
}

Tween Color(Graphic& graphic, math::Color end, float duration) {
    Ref<Graphic> g(&graphic);
    // Writes all four channels, alpha included, so a Fade running on the same graphic is
    // overwritten by whichever tween steps later.
    return Tween::To([g] { return g ? g->color : math::Color::white(); }, [g](math::Color c) { if (g) g->color = c; },
                     end, duration)
        .SetTarget(&graphic);
}

Tween FillAmount(Image& image, float end, float duration) {
    Ref<Image> i(&image);
    // Here the end value is clamped before the tween starts, so an end of 1.5 becomes 1 and the
    // full duration is spent getting there.
    return Tween::To([i] { return i ? i->fillAmount : 0.0f; }, [i](float v) { if (i) i->SetFillAmount(v); },
                     std::clamp(end, 0.0f, 1.0f), duration)
        .SetTarget(&image);
}

Tween AnchorPos(RectTransform& rect, math::Vector2 end, float duration) {
    Ref<RectTransform> r(&rect);
    return Tween::To([r] { return r ? r->anchoredPosition() : math::Vector2{}; },
                     [r](math::Vector2 v) { if (r) r->SetAnchoredPosition(v); }, end, duration)
        .SetTarget(&rect);
}

Tween AnchorPosX(RectTransform& rect, float end, float duration) {
    Ref<RectTransform> r(&rect);
    // The setter reads y afresh at each step instead of capturing it, so an AnchorPosY tween can
    // run on the same rect at the same time.
    return Tween::To([r] { return r ? r->anchoredPosition().x : 0.0f; },
                     [r](float x) { if (r) r->SetAnchoredPosition({x, r->anchoredPosition().y}); }, end, duration)
        .SetTarget(&rect);
}

Tween AnchorPosY(RectTransform& rect, float end, float duration) {
    Ref<RectTransform> r(&rect);
    return Tween::To([r] { return r ? r->anchoredPosition().y : 0.0f; },
                     [r](float y) { if (r) r->SetAnchoredPosition({r->anchoredPosition().x, y}); }, end, duration)
        .SetTarget(&rect);
}

Tween SizeDelta(RectTransform& rect, math::Vector2 end, float duration) {
    Ref<RectTransform> r(&rect);
    return Tween::To([r] { return r ? r->sizeDelta() : math::Vector2{}; },
                     [r](math::Vector2 v) { if (r) r->SetSizeDelta(v); }, end, duration)
        .SetTarget(&rect);
}

}  // namespace pw::engine::ui::UITweens
