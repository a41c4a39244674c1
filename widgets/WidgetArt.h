// Procedural art for the widget kit, drawn on the CPU so the widgets look finished without drawn
// assets: a star, a check mark, a pointing hand, a touch ring, knob discs, a coin, an arrow, sun
// rays, emoji faces and text rendered into sprites (countdown numbers). Shapes are white or
// coloured with anti-aliased edges; each call draws a fresh sprite, so callers keep what they use.
#pragma once
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/ui/Sprite.h"

namespace Tandrel::UI::Widgets::WidgetArt {

using SpritePtr = std::shared_ptr<pw::engine::ui::Sprite>;

SpritePtr Star(int size, pw::engine::math::Color fill, pw::engine::math::Color rim);
SpritePtr Check(int size, pw::engine::math::Color color);
SpritePtr Hand(int size);
SpritePtr Ring(int size, float thickness, pw::engine::math::Color color);
SpritePtr Disc(int size, pw::engine::math::Color inner, pw::engine::math::Color outer,
               pw::engine::math::Color rim);
SpritePtr Coin(int size);
SpritePtr Arrow(int size, pw::engine::math::Color color);
SpritePtr SunRays(int size, int rays, pw::engine::math::Color color);
SpritePtr Face(int size, bool happy, pw::engine::math::Color skin);
// Frame `index` of `count` of a busy spinner: a ring of dots with a bright head and a fading tail.
SpritePtr SpinnerFrame(int size, int index, int count, pw::engine::math::Color color);
// Bold text with a dark outline and a vertical colour ramp, sized to the text.
SpritePtr Label(const std::string& text, int pixelSize, pw::engine::math::Color top,
                pw::engine::math::Color bottom);

}  // namespace Tandrel::UI::Widgets::WidgetArt
