/*
 * Draws the game's simple sprites in code, from signed distances to circles, strokes and boxes.
 * Each shape function gives a distance in pixels, negative inside; Coverage turns it into an
 * alpha, and Over stacks the coloured layers from back to front. Paint wraps such a per-pixel
 * function in a deferred texture, so asking for a sprite costs little until its pixels are needed.
 * The painted sprites go through one cache, so each key is built once and then shared.
 */
#include "ui/GameArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "engine/math/Mathf.h"

namespace GameArt {

using pw::engine::math::Color;
using pw::engine::ui::Sprite;
using pw::engine::ui::Texture;

namespace {

std::map<std::string, SpritePtr>& Cache() {
    static std::map<std::string, SpritePtr> cache;
    return cache;
}

// The key alone decides what is returned: on a hit `make` is not called, so anything that changes
// the picture has to be part of the key.
SpritePtr Cached(const std::string& key, const std::function<SpritePtr()>& make) {
    auto& c = Cache();
    auto it = c.find(key);
    if (it != c.end()) return it->second;
    SpritePtr s = make();
    c[key] = s;
    return s;
}

// Gives edges a ramp one pixel wide: a distance of -0.5 or less is 1, 0 is 0.5, and 0.5 or more is
// 0.
float Coverage(float signedDistance) {
    return std::clamp(0.5f - signedDistance, 0.0f, 1.0f);
}

// Source-over blend of `top` onto `base` (straight alpha). Most layers cover a pixel fully or not
// at all, so those two cases return at once.
Color Over(Color base, Color top) {
    if (top.a <= 0) return base;
    if (top.a >= 1) return top;
    float a = top.a + base.a * (1 - top.a);
    if (a <= 0) return Color(0, 0, 0, 0);
    // Straight alpha needs the division by the combined alpha. White at 0.5 over black at 0.5
    // gives a = 0.75 and a grey of 0.5 / 0.75, about 0.67.
    auto mix = [&](float b, float t) { return (t * top.a + b * base.a * (1 - top.a)) / a; };
    return Color(mix(base.r, top.r), mix(base.g, top.g), mix(base.b, top.b), a);
}

Color WithAlpha(Color c, float a) {
    return Color(c.r, c.g, c.b, c.a * a);
}

// A w x h sprite; `shade(x, y)` gets pixel centres with y up and returns the colour. The pixels are
// painted the first time a renderer (or a reader of the pixels) needs them.
template <typename Shade>
SpritePtr Paint(const std::string& name, int w, int h, const Shade& shade,
                pw::engine::math::Vector4 border = {}) {
    // `shade` is captured by value because painting happens after Paint has returned; a shade
    // function must not hold references to its caller's locals.
    auto tex = Texture::Deferred(w, h, name, [shade](Texture& t) {
        for (int y = 0; y < t.height; ++y)
            for (int x = 0; x < t.width; ++x) t.SetPixel(x, y, shade(x + 0.5f, y + 0.5f));
    });
    return Sprite::Create(tex, border, name);
}

float Length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

float Circle(float x, float y, float cx, float cy, float r) {
    return Length(x - cx, y - cy) - r;
}

float Segment(float x, float y, float ax, float ay, float bx, float by, float r) {
    float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    // Nearest point along the stroke, clamped to its ends so that they come out round. The two end
    // points must differ, or this divides by zero.
    float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return Length(px - dx * t, py - dy * t) - r;
}

SpritePtr Face(bool happy) {
    const int n = 256;
    const float c = n / 2.0f;
    const Color skin(1.0f, 0.82f, 0.22f, 1), rim(0.93f, 0.62f, 0.10f, 1), ink(0.36f, 0.22f, 0.12f, 1);
    return Paint(happy ? "GameArt/HappyFace" : "GameArt/SadFace", n, n, [=](float x, float y) {
        Color out(0, 0, 0, 0);
        out = Over(out, WithAlpha(rim, Coverage(Circle(x, y, c, c, c - 2))));
        // The skin circle sits 4 pixels higher than the rim, leaving 16 pixels of rim below and 8
        // above, like shading from overhead.
        out = Over(out, WithAlpha(skin, Coverage(Circle(x, y, c, c + 4, c - 14))));
        // Cheek glow and a highlight.
        out = Over(out, WithAlpha(Color(1, 1, 1, 0.35f), Coverage(Circle(x, y, c - 50, c + 62, 26))));
        out = Over(out, WithAlpha(ink, Coverage(Circle(x, y, c - 40, c + 22, 15))));
        out = Over(out, WithAlpha(ink, Coverage(Circle(x, y, c + 40, c + 22, 15))));
        // Mouth: an arc below (smile) or above (frown) its centre.
        float my = happy ? c - 10 : c - 78;
        // A ring of radius 52 and width 16 around the mouth centre; the test on y below keeps just
        // one part of it.
        float d = std::fabs(Length(x - c, y - my) - 52) - 8;
        bool lower = happy ? y < my - 12 : y > my + 12;
        if (lower) out = Over(out, WithAlpha(ink, Coverage(d)));
        if (happy)
            out = Over(out,
                       WithAlpha(Color(1, 0.45f, 0.45f, 0.55f), Coverage(Circle(x, y, c - 72, c - 12, 16))));
        if (happy)
            out = Over(out,
                       WithAlpha(Color(1, 0.45f, 0.45f, 0.55f), Coverage(Circle(x, y, c + 72, c - 12, 16))));
        if (!happy)
            out =
                Over(out, WithAlpha(Color(0.35f, 0.65f, 1, 0.9f), Coverage(Circle(x, y, c + 58, c - 8, 11))));
        return out;
    });
}

}  // namespace

SpritePtr Coin() {
    return Cached("Coin", [] {
        const int n = 128;
        const float c = n / 2.0f;
        return Paint("GameArt/Coin", n, n, [=](float x, float y) {
            const Color rim(0.86f, 0.55f, 0.06f, 1), face(1.0f, 0.80f, 0.18f, 1),
                inner(0.97f, 0.69f, 0.10f, 1);
            Color out(0, 0, 0, 0);
            out = Over(out, WithAlpha(rim, Coverage(Circle(x, y, c, c, c - 1))));
            out = Over(out, WithAlpha(face, Coverage(Circle(x, y, c, c + 2, c - 9))));
            // Taking the absolute distance to a circle turns it into an outline, here 6 pixels
            // wide at radius 40.
            float ring = std::fabs(Circle(x, y, c, c + 2, c - 24)) - 3;
            out = Over(out, WithAlpha(inner, Coverage(ring)));
            // A star-like glint and a soft highlight.
            out = Over(out, WithAlpha(Color(1, 1, 0.9f, 0.55f), Coverage(Circle(x, y, c - 18, c + 20, 12))));
            float bar = Segment(x, y, c - 6, c - 20, c + 6, c + 20, 5);
            out = Over(out, WithAlpha(inner, Coverage(bar)));
            return out;
        });
    });
}

SpritePtr Gear() {
    return Cached("Gear", [] {
        const int n = 128;
        const float c = n / 2.0f;
        return Paint("GameArt/Gear", n, n, [=](float x, float y) {
            float dx = x - c, dy = y - c;
            float r = Length(dx, dy), a = std::atan2(dy, dx);
            // Eight teeth: the outline swells where the cosine of 8 angles is high.
            float tooth = std::clamp(std::cos(a * 8) * 2.2f, -1.0f, 1.0f) * 0.5f + 0.5f;
            // The outline runs from radius 44 between teeth to 58 on a tooth. At radius 50 a pixel
            // is filled at angle 0, where the cosine is 1, and empty at 22.5 degrees, where it is
            // -1.
            float outer = 44 + tooth * 14;
            float body = r - outer;
            float hole = 18 - r;
            // The larger distance keeps only what is inside the outline and also outside the hole
            // of radius 18.
            float d = std::max(body, hole);
            return Color(1, 1, 1, Coverage(d));
        });
    });
}

SpritePtr Balloon() {
    return Cached("Balloon", [] {
        const int w = 160, h = 220;
        return Paint("GameArt/Balloon", w, h, [=](float x, float y) {
            const float cx = w / 2.0f, cy = 130;
            // An egg shape: wider at the top.
            float ny = (y - cy) / (y > cy ? 82.0f : 92.0f), nx = (x - cx) / 70.0f;
            // Scaling by the half width of 70 turns the normalised radius back into roughly
            // pixels, which Coverage expects.
            float d = (std::sqrt(nx * nx + ny * ny) - 1) * 70;
            Color out(0, 0, 0, 0);
            // Brightest at a point up and to the left of the centre, fading to 0.78 at 110 pixels
            // from it.
            float shade = 0.78f + 0.22f * std::clamp(1 - Length(x - cx + 22, y - cy - 30) / 110, 0.0f, 1.0f);
            out = Over(out, Color(shade, shade, shade, Coverage(d)));
            // Knot and string.
            float knot = Segment(x, y, cx - 9, 34, cx + 9, 34, 5);
            out = Over(out, Color(0.8f, 0.8f, 0.8f, Coverage(knot)));
            float sx = cx + 6 * std::sin(y * 0.12f);
            if (y < 32) out = Over(out, Color(0.95f, 0.95f, 0.95f, Coverage(std::fabs(x - sx) - 1.6f)));
            out = Over(out, Color(1, 1, 1, 0.7f * Coverage(Circle(x, y, cx - 28, cy + 36, 14))));
            return out;
        });
    });
}

SpritePtr HappyFace() {
    return Cached("HappyFace", [] { return Face(true); });
}

SpritePtr SadFace() {
    return Cached("SadFace", [] { return Face(false); });
}

SpritePtr PlayTriangle() {
    return Cached("PlayTriangle", [] {
        const int n = 64;
        return Paint("GameArt/PlayTriangle", n, n, [=](float x, float y) {
            // Triangle pointing right, its edges as half-planes.
            float d1 = 14 - x;
            // Dividing by 1.118, the length of the normal (0.5, 1), makes this a distance in
            // pixels, so slanted edges are as soft as the upright one.
            float d2 = (0.5f * (x - 14) + (y - 58)) / 1.118f;
            float d3 = (0.5f * (x - 14) - (y - 6)) / 1.118f;
            return Color(1, 1, 1, Coverage(std::max({d1, d2, d3}) - 0.0f));
        });
    });
}

SpritePtr CheckMark() {
    return Cached("CheckMark", [] {
        const int n = 64;
        return Paint("GameArt/CheckMark", n, n, [=](float x, float y) {
            // The smaller distance joins the two strokes, which share the point (26, 18) and so
            // meet in a round corner.
            float d = std::min(Segment(x, y, 12, 34, 26, 18, 5), Segment(x, y, 26, 18, 52, 48, 5));
            return Color(1, 1, 1, Coverage(d));
        });
    });
}

SpritePtr Gift() {
    return Cached("Gift", [] {
        const int n = 256;
        return Paint("GameArt/Gift", n, n, [=](float x, float y) {
            // Distance to a rounded box: how far the pixel lies beyond the box shrunk by r, minus
            // r. For the body at x = 216 and mid height, 88 - 74 = 14, and 14 - 14 = 0, exactly on
            // the edge.
            auto box = [&](float x0, float y0, float x1, float y1, float r) {
                float qx = std::max(std::fabs(x - (x0 + x1) / 2) - ((x1 - x0) / 2 - r), 0.0f);
                float qy = std::max(std::fabs(y - (y0 + y1) / 2) - ((y1 - y0) / 2 - r), 0.0f);
                return Length(qx, qy) - r;
            };
            const Color body(0.36f, 0.55f, 0.98f, 1), lid(0.30f, 0.47f, 0.92f, 1),
                ribbon(1.0f, 0.80f, 0.2f, 1);
            Color out(0, 0, 0, 0);
            out = Over(out, WithAlpha(body, Coverage(box(40, 24, 216, 150, 14))));
            out = Over(out, WithAlpha(lid, Coverage(box(28, 144, 228, 190, 12))));
            out = Over(out, WithAlpha(ribbon, Coverage(box(114, 24, 142, 190, 3))));
            // Two rings form the bow; they reach down to y 176, overlapping the lid's top at 190
            // so no gap shows.
            float bowL = std::fabs(Circle(x, y, 100, 206, 22)) - 8,
                  bowR = std::fabs(Circle(x, y, 156, 206, 22)) - 8;
            out = Over(out, WithAlpha(ribbon, Coverage(std::min(bowL, bowR))));
            out = Over(out, WithAlpha(Color(1, 1, 1, 0.25f), Coverage(box(52, 40, 84, 134, 10))));
            return out;
        });
    });
}

SpritePtr Gradient(Color bottom, Color top) {
    // Colours equal to three decimals share one sprite. Alpha is left out of the key because the
    // gradient is painted opaque.
    char key[160];
    std::snprintf(key, sizeof key, "Gradient/%.3f,%.3f,%.3f/%.3f,%.3f,%.3f", bottom.r, bottom.g, bottom.b,
                  top.r, top.g, top.b);
    return Cached(key, [=] {
        const int h = 256;
        return Paint(key, 4, h, [=](float, float y) {
            float t = y / h;
            return Color(bottom.r + (top.r - bottom.r) * t, bottom.g + (top.g - bottom.g) * t,
                         bottom.b + (top.b - bottom.b) * t, 1);
        });
    });
}

SpritePtr Shadow() {
    return Cached("Shadow", [] {
        const int n = 96;
        const float r = 30, blur = 16;
        return Paint("GameArt/Shadow", n, n,
                     [=](float x, float y) {
                         // The flat core is only 4 pixels wide (48 - 30 - 16 = 2 each way),
                         // matching what the 46 pixel borders leave of the 96, so stretching the
                         // middle does not distort the blur.
                         float qx = std::max(std::fabs(x - n / 2.0f) - (n / 2.0f - r - blur), 0.0f);
                         float qy = std::max(std::fabs(y - n / 2.0f) - (n / 2.0f - r - blur), 0.0f);
                         float d = Length(qx, qy) - r;
                         // Falls from 1 at 16 pixels inside the rounded edge to 0 at 16 outside,
                         // which is where the texture ends; the smoothstep below softens both
                         // ends.
                         float a = 1 - std::clamp((d + blur) / (2 * blur), 0.0f, 1.0f);
                         return Color(0, 0, 0, a * a * (3 - 2 * a));
                     },
                     {46, 46, 46, 46});
    });
}

SpritePtr Rounded(int radius) {
    // The 4 extra pixels leave a straight stretch between the corners: radius 10 gives a 24 pixel
    // square.
    return Sprite::RoundedRect(radius * 2 + 4, radius * 2 + 4, radius);
}

}  // namespace GameArt
