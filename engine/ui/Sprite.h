// A sprite: a rectangle of a texture (in texture pixels, origin bottom left), a 9-slice border
// (left, bottom, right, top, in pixels) for sliced images, a pivot and pixels per unit.
//
// Sources: PNG files under the assets root (Sprite::Load("UI/Panel") reads assets/UI/Panel.png
// through stb_image), procedural shapes drawn on the CPU so screens look finished without drawn art
// (rounded rectangle, circle, soft glow, plain white), and Sprite::Named() which resolves the names
// templates use: an asset path or one of "Builtin/White", "Builtin/RoundedRect", "Builtin/Circle",
// "Builtin/Glow", and the sized "Builtin/RoundedRect/WxH/RADIUS" and "Builtin/Circle/DIAMETER"
// (the names those sprites carry). Loaded and built-in sprites are cached by name; a missing or broken file
// logs an error once and gives null (callers draw untextured).
#pragma once
#include <memory>
#include <string>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/ui/Texture.h"

namespace pw::engine::ui {

class Sprite {
public:
    std::string name;
    std::shared_ptr<Texture> texture;
    math::Rect rect;                   // pixels of `texture`, origin bottom left
    math::Vector4 border;              // x left, y bottom, z right, w top (pixels)
    math::Vector2 pivot{0.5f, 0.5f};   // normalised within rect
    float pixelsPerUnit = 100.0f;

    // A sprite covering the whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, math::Vector4 border = {},
                                          std::string name = {});
    math::Vector2 size() const { return rect.size(); }
    bool HasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
    // uv rectangle of `rect` in the texture (x, y = min; width, height).
    math::Rect uvRect() const;

    // PNG at assets/<path>.png; cached. Null (error logged) when missing or undecodable.
    static std::shared_ptr<Sprite> Load(const std::string& path);
    // Decodes PNG (or any stb_image format) bytes; null on failure. `name` is used in messages.
    static std::shared_ptr<Sprite> Decode(const std::string& bytes, const std::string& name);
    // "Builtin/..." names or asset paths; empty gives null without a message.
    static std::shared_ptr<Sprite> Named(const std::string& name);

    // Procedural shapes; white with anti-aliased alpha, so an image's colour tints them.
    // Rounded rectangle: `radius` pixels corners, border = radius on every side (slices cleanly).
    static std::shared_ptr<Sprite> RoundedRect(int width = 64, int height = 64, int radius = 24);
    static std::shared_ptr<Sprite> Circle(int diameter = 128);
    // Radial glow: alpha falls from 1 at the centre to 0 at the edge with a smooth curve;
    // `falloff` > 1 concentrates the light at the centre.
    static std::shared_ptr<Sprite> Glow(int size = 128, float falloff = 2.0f);
    static std::shared_ptr<Sprite> White();

    // Forgets cached files and shapes (tests, asset root changes).
    static void ClearCache();
};

}  // namespace pw::engine::ui
