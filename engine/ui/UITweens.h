// Tween shortcuts for the UI, built on Tween::To: fades of canvas groups and graphics, colours,
// image fill amounts, and rect moves and resizes. Each binds the tween to the component (SetTarget),
// so it dies with it and Tween::KillAll(&component) stops it.
#pragma once
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Tween.h"

namespace pw::engine::ui {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

namespace UITweens {

tween::Tween Fade(CanvasGroup& group, float endAlpha, float duration);
tween::Tween Fade(Graphic& graphic, float endAlpha, float duration);
tween::Tween Color(Graphic& graphic, math::Color end, float duration);
tween::Tween FillAmount(Image& image, float end, float duration);
tween::Tween AnchorPos(RectTransform& rect, math::Vector2 end, float duration);
tween::Tween AnchorPosX(RectTransform& rect, float end, float duration);
tween::Tween AnchorPosY(RectTransform& rect, float end, float duration);
tween::Tween SizeDelta(RectTransform& rect, math::Vector2 end, float duration);

}  // namespace UITweens
}  // namespace pw::engine::ui
