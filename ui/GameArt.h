// The game UI's procedural artwork, drawn on the CPU so the screens look finished without image
// files: a gold coin, a gear, a balloon, happy and sad faces, a play triangle, a check mark, a
// vertical gradient and a soft shadow. Sprites are made once and cached, and their pixels are
// painted only when a renderer first draws them (a headless run paints none); shapes drawn in white
// take the colour of the image that shows them, the others carry their own colours.
#pragma once
#include <memory>

#include "engine/math/Color.h"
#include "engine/ui/Sprite.h"

namespace GameArt {

using SpritePtr = std::shared_ptr<pw::engine::ui::Sprite>;

SpritePtr Coin();          // gold, own colours
SpritePtr Gear();          // white, tintable
SpritePtr Balloon();       // white body with shading and a string, tintable
SpritePtr HappyFace();     // own colours
SpritePtr SadFace();       // own colours
SpritePtr PlayTriangle();  // white, tintable
SpritePtr CheckMark();     // white, tintable
SpritePtr Gift();          // own colours: the picture of a special level without one
SpritePtr Gradient(pw::engine::math::Color bottom, pw::engine::math::Color top);
SpritePtr Shadow();             // soft rounded blur, black, sliced
SpritePtr Rounded(int radius);  // white rounded rectangle, sliced

}  // namespace GameArt
