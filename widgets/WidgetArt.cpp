/*
 * Draws sprites pixel by pixel from distance formulas. Each shape function passes Paint a shading
 * lambda; the lambda builds signed distances, joins parts with min, turns them into coverage with
 * Cover and layers colours from the outermost to the innermost, applying the silhouette's coverage
 * as alpha last. Most measurements are fractions of the sprite size, so shapes scale with it, and
 * y grows upward. Label works differently: it copies glyph coverage from the font atlas into a
 * buffer, then derives the outline and colour ramp from that.
 */
#include "widgets/WidgetArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Font.h"
#include "engine/ui/Texture.h"

namespace Tandrel::UI::Widgets::WidgetArt {

using namespace pw::engine;
using math::Color;
using math::Vector2;

namespace {

// Signed distance helpers in pixels (negative inside).
float Circle(Vector2 p, Vector2 c, float r) {
    return (p - c).Magnitude() - r;
}
// Distance to a line with round ends: p is projected on a-b and the projection clamped to the
// ends. For a = (0, 0), b = (10, 0), r = 2 and p = (13, 4), h is cut from 1.3 to 1 and the result
// is 5 - 2 = 3. The 1e-6 floor avoids dividing by zero when a equals b.
float Segment(Vector2 p, Vector2 a, Vector2 b, float r) {
    const Vector2 pa = p - a, ba = b - a;
    const float h = math::Clamp01(Vector2::Dot(pa, ba) / std::max(1e-6f, Vector2::Dot(ba, ba)));
    return (pa - ba * h).Magnitude() - r;
}
// Rounded rectangle whose `half` already includes the corners, so radius must not exceed the
// smaller half extent. With half (10, 5), radius 2 and p 14 to the right of c, d is (6, -3) and
// the result is 6 - 2 = 4.
float Box(Vector2 p, Vector2 c, Vector2 half, float radius) {
    const Vector2 d{std::fabs(p.x - c.x) - half.x + radius, std::fabs(p.y - c.y) - half.y + radius};
    const Vector2 outside{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
    return outside.Magnitude() + std::min(std::max(d.x, d.y), 0.0f) - radius;
}
// Spreads an edge over one pixel: d = -0.5 is fully covered, 0 is half covered, 0.5 is empty.
float Cover(float d) {
    return math::Clamp01(0.5f - d);
}

// Source-over blending for colours not multiplied by their alpha, hence the division by the
// combined alpha and the early exit when that is zero.
Color Over(Color dst, Color src) {
    const float a = src.a + dst.a * (1 - src.a);
    if (a <= 0) return Color::clear();
    return {(src.r * src.a + dst.r * dst.a * (1 - src.a)) / a,
            (src.g * src.a + dst.g * dst.a * (1 - src.a)) / a,
            (src.b * src.a + dst.b * dst.a * (1 - src.a)) / a, a};
}
Color WithAlpha(Color c, float a) {
    return {c.r, c.g, c.b, c.a * a};
}

// Paints every pixel centre through `shade` (2x2 supersampled), bottom row first.
SpritePtr Paint(int w, int h, const std::string& name, const std::function<Color(Vector2)>& shade) {
    auto tex = std::make_shared<ui::Texture>(w, h, name);
    const float offs[2] = {0.25f, 0.75f};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (float oy : offs)
                for (float ox : offs) {
                    const Color c = shade({static_cast<float>(x) + ox, static_cast<float>(y) + oy});
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            // Colours were summed weighted by alpha, so clear samples do not darken edges. Two
            // opaque red samples and two clear ones give r = 2 / 2 = 1 and alpha 2 / 4 = 0.5.
            tex->SetPixel(x, y, a > 0 ? Color{r / a, g / a, b / a, a / 4} : Color::clear());
        }
    tex->MarkChanged();
    return ui::Sprite::Create(tex, {}, name);
}

float StarDistance(Vector2 p, Vector2 c, float outer, float inner) {
    // Inside test by angle: the star's edge radius at this angle, between outer and inner points.
    const Vector2 d = p - c;
    // With x and y swapped, the angle is zero straight up, which puts a tip at the top.
    float ang = std::atan2(d.x, d.y);
    const float sector = 2 * math::kPi / 5;
    // Adding 10 pi is exactly 25 sectors, so it makes the angle positive for fmod without turning
    // the star.
    ang = std::fmod(ang + 10 * math::kPi, sector) / sector;  // 0..1 within a point
    const float t = std::fabs(ang - 0.5f) * 2;               // 1 at the point tips, 0 between
    // Straight edges: interpolate in a way that keeps the sides nearly straight.
    const float edge = inner + (outer - inner) * std::pow(t, 2.2f);
    // Measured along the ray from the centre, not square to the edge, so slanted sides get a ramp
    // narrower than a pixel.
    return d.Magnitude() - edge;
}

}  // namespace

SpritePtr Star(int size, Color fill, Color rim) {
    const float s = static_cast<float>(size);
    // The top tip reaches 0.48 s above the centre, the lower tips only about 0.39 s below it, so
    // the centre sits slightly low to balance the shape.
    const Vector2 c{s / 2, s / 2 - s * 0.02f};
    return Paint(size, size, "Art/Star", [=](Vector2 p) {
        const float d = StarDistance(p, c, s * 0.48f, s * 0.21f);
        const float dInner = StarDistance(p, c, s * 0.40f, s * 0.16f);
        Color col = rim;
        const float shine = math::Clamp01((p.y - c.y) / s + 0.5f);
        const Color inside = Color::Lerp(fill * 0.85f, fill, shine);
        // Alpha is forced to 1 here, so the fill's own alpha has no effect.
        col = Color::Lerp(col, Color{inside.r, inside.g, inside.b, 1}, Cover(dInner));
        return WithAlpha(col, Cover(d));
    });
}

SpritePtr Check(int size, Color color) {
    const float s = static_cast<float>(size);
    return Paint(size, size, "Art/Check", [=](Vector2 p) {
        // Two strokes sharing the corner at (0.42, 0.26); min makes them one shape.
        const float d = std::min(Segment(p, {s * 0.18f, s * 0.52f}, {s * 0.42f, s * 0.26f}, s * 0.085f),
                                 Segment(p, {s * 0.42f, s * 0.26f}, {s * 0.82f, s * 0.74f}, s * 0.085f));
        // Subtracting from a distance grows the shape: at size 100 the stroke's half width goes
        // from 8.5 to 13 pixels, leaving a dark border of 4.5.
        const float outline = d - s * 0.045f;
        Color col = Color::Lerp(Color{0.10f, 0.22f, 0.10f, 1}, color, Cover(d));
        return WithAlpha(col, Cover(outline));
    });
}

SpritePtr Hand(int size) {
    const float s = static_cast<float>(size);
    const Color skin{1.0f, 0.86f, 0.72f, 1}, shade{0.93f, 0.72f, 0.58f, 1}, line{0.35f, 0.22f, 0.16f, 1};
    return Paint(size, size, "Art/Hand", [=](Vector2 p) {
        // The fingertip sits at the top centre: the point that touches.
        const float finger = Segment(p, {s * 0.5f, s * 0.90f}, {s * 0.5f, s * 0.50f}, s * 0.085f);
        const float palm = Box(p, {s * 0.58f, s * 0.30f}, {s * 0.22f, s * 0.22f}, s * 0.10f);
        const float k1 = Segment(p, {s * 0.66f, s * 0.52f}, {s * 0.66f, s * 0.40f}, s * 0.07f);
        const float k2 = Segment(p, {s * 0.79f, s * 0.46f}, {s * 0.79f, s * 0.34f}, s * 0.065f);
        const float thumb = Segment(p, {s * 0.36f, s * 0.30f}, {s * 0.24f, s * 0.45f}, s * 0.07f);
        // Joined before outlining, so no outline is drawn where the fingers meet the palm.
        const float body = std::min({finger, palm, k1, k2, thumb});
        const float outline = body - s * 0.025f;
        Color col = Color::Lerp(shade, skin, math::Clamp01((p.x - s * 0.3f) / (s * 0.5f)));
        col = Color::Lerp(line, col, Cover(body));
        return WithAlpha(col, Cover(outline));
    });
}

SpritePtr Ring(int size, float thickness, Color color) {
    const float s = static_cast<float>(size);
    return Paint(size, size, "Art/Ring", [=](Vector2 p) {
        // Taking fabs of a circle's distance leaves a band around its line. Thickness is in
        // pixels: size 64 and thickness 6 put the line at radius 28 and the band from 25 to 31,
        // one pixel clear of the border.
        const float d =
            std::fabs(Circle(p, {s / 2, s / 2}, s * 0.5f - thickness * 0.5f - 1)) - thickness * 0.5f;
        return WithAlpha(color, Cover(d));
    });
}

SpritePtr Disc(int size, Color inner, Color outer, Color rim) {
    const float s = static_cast<float>(size);
    return Paint(size, size, "Art/Disc", [=](Vector2 p) {
        const float d = Circle(p, {s / 2, s / 2}, s * 0.5f - 1);
        // The gradient starts up and to the left of the centre, like a highlight.
        const float t = math::Clamp01((p - Vector2{s * 0.42f, s * 0.6f}).Magnitude() / (s * 0.6f));
        Color col = Color::Lerp(inner, outer, t);
        // Moves the edge inward by 0.07 s, so the rim colour shows only in the ring outside it.
        col = Color::Lerp(rim, col, Cover(d + s * 0.07f));
        return WithAlpha(col, Cover(d));
    });
}

SpritePtr Coin(int size) {
    const float s = static_cast<float>(size);
    return Paint(size, size, "Art/Coin", [=](Vector2 p) {
        const Vector2 c{s / 2, s / 2};
        const float d = Circle(p, c, s * 0.47f);
        const float face = Circle(p, c, s * 0.36f);
        const float mark = Box(p, c, {s * 0.07f, s * 0.19f}, s * 0.05f);
        Color col{0.80f, 0.50f, 0.08f, 1};
        // Each layer covers part of the one before, so the base colour remains as the rim and the
        // mark must come after the face.
        col = Color::Lerp(col, Color{1.0f, 0.80f, 0.20f, 1}, Cover(face));
        col = Color::Lerp(col, Color{0.85f, 0.55f, 0.10f, 1}, Cover(mark));
        return WithAlpha(col, Cover(d));
    });
}

SpritePtr Arrow(int size, Color color) {
    const float s = static_cast<float>(size);
    return Paint(size, size, "Art/Arrow", [=](Vector2 p) {
        const float shaft = Segment(p, {s * 0.5f, s * 0.18f}, {s * 0.5f, s * 0.62f}, s * 0.09f);
        // Both head strokes start at the tip (0.5, 0.84), so the arrow points up.
        const float left = Segment(p, {s * 0.5f, s * 0.84f}, {s * 0.26f, s * 0.58f}, s * 0.09f);
        const float right = Segment(p, {s * 0.5f, s * 0.84f}, {s * 0.74f, s * 0.58f}, s * 0.09f);
        return WithAlpha(color, Cover(std::min({shaft, left, right})));
    });
}

SpritePtr SunRays(int size, int rays, Color color) {
    const float s = static_cast<float>(size);
    return Paint(size, size, "Art/SunRays", [=](Vector2 p) {
        const Vector2 d = p - Vector2{s / 2, s / 2};
        const float r = d.Magnitude() / (s * 0.5f);
        // Angle counted in rays: with 12 rays, 30 degrees is 1, on an axis, and 15 degrees is 0.5,
        // midway between two.
        const float a = std::atan2(d.y, d.x) / (2 * math::kPi) * static_cast<float>(rays);
        const float wedge = std::fabs(a - std::round(a));  // 0 on a ray's axis, 0.5 between rays
        // A ray fills up to 0.22 on either side of its axis; scaling by s makes its edge sharper
        // in larger sprites.
        const float inside = math::Clamp01((0.22f - wedge) * s * 0.08f);
        // Fades in over the inner quarter of the radius and out over the last third.
        const float fade = math::Clamp01((1 - r) * 3) * math::Clamp01(r * 4);
        return WithAlpha(color, inside * fade);
    });
}

SpritePtr Face(int size, bool happy, Color skin) {
    const float s = static_cast<float>(size);
    return Paint(size, size, happy ? "Art/HappyFace" : "Art/SadFace", [=](Vector2 p) {
        const Vector2 c{s / 2, s / 2};
        const float head = Circle(p, c, s * 0.46f);
        const float eyes = std::min(Box(p, {s * 0.36f, s * 0.60f}, {s * 0.05f, s * 0.08f}, s * 0.05f),
                                    Box(p, {s * 0.64f, s * 0.60f}, {s * 0.05f, s * 0.08f}, s * 0.05f));
        // Mouth: an arc below (smile) or above (frown) a centre.
        const Vector2 mc = happy ? Vector2{s * 0.5f, s * 0.50f} : Vector2{s * 0.5f, s * 0.16f};
        float arc = std::fabs(Circle(p, mc, s * 0.24f)) - s * 0.04f;
        // Keeps only the part of the circle at least 0.08 s beyond its centre, below for a smile
        // and above for a frown.
        const bool lower = happy ? p.y < mc.y - s * 0.08f : p.y > mc.y + s * 0.08f;
        // A huge distance gives zero coverage, which removes the rest of the circle.
        if (!lower) arc = 1e6f;
        Color col = Color::Lerp(skin * 0.85f, skin, math::Clamp01((p.y - s * 0.2f) / (s * 0.6f)));
        col.a = 1;
        const Color ink{0.35f, 0.18f, 0.05f, 1};
        col = Color::Lerp(col, ink, Cover(std::min(eyes, arc)));
        col = Color::Lerp(Color{0.55f, 0.30f, 0.05f, 1}, col, Cover(head + s * 0.03f));
        return WithAlpha(col, Cover(head));
    });
}

SpritePtr SpinnerFrame(int size, int index, int count, Color color) {
    const float s = static_cast<float>(size);
    const int dots = 8;
    return Paint(size, size, "Art/Spinner" + std::to_string(index), [=](Vector2 p) {
        Color out = Color::clear();
        for (int d = 0; d < dots; ++d) {
            const float a = 2 * math::kPi * static_cast<float>(d) / dots;
            const Vector2 c{s / 2 + std::sin(a) * s * 0.36f, s / 2 + std::cos(a) * s * 0.36f};
            // The head steps round the dots as index grows, and age counts how far a dot trails
            // it. With count 8 and index 2, dot 2 has age 0, dot 1 age 1 and dot 3 age 7. Index
            // should not be negative; above 8 frames, some neighbours share a head position.
            const int age = ((index * dots / std::max(1, count)) - d + dots) % dots;  // 0: the head
            // Runs from 1 at the head to 1/8 at the tail and drives both size and colour; the tail
            // turns pale, not transparent.
            const float k = 1.0f - static_cast<float>(age) / dots;
            const float r = s * (0.05f + 0.06f * k);
            out = Over(
                out, WithAlpha(Color::Lerp(Color{0.85f, 0.85f, 0.92f, 1}, color, k), Cover(Circle(p, c, r))));
        }
        return out;
    });
}

SpritePtr Label(const std::string& text, int pixelSize, Color top, Color bottom) {
    std::shared_ptr<ui::Font> font = ui::Font::Default();
    // Never less than the outline's reach computed below, so the outline fits: pixelSize 64 gives
    // a pad of 6 and a reach of 4.
    const int pad = std::max(4, pixelSize / 10);
    // Without a font the caller still gets a sprite, small and fully clear.
    if (!font) return Paint(8, 8, "Art/Label", [](Vector2) { return Color::clear(); });
    // Coverage of the glyphs, then outline and ramp.
    struct Placed {
        ui::AtlasGlyph g;
        float pen;
    };
    std::vector<Placed> glyphs;
    float pen = 0;
    for (unsigned char ch : text) {
        ui::AtlasGlyph g = font->GetGlyph(ch, pixelSize, true);
        glyphs.push_back({g, pen});
        pen += g.advance;
    }
    const float ascent = font->Ascent(static_cast<float>(pixelSize), true);
    const float descent = font->Descent(static_cast<float>(pixelSize), true);
    const int w = static_cast<int>(std::ceil(pen)) + pad * 2;
    const int h = static_cast<int>(std::ceil(ascent + descent)) + pad * 2;
    std::vector<float> cover(static_cast<size_t>(w * h), 0.0f);
    const auto& pages = font->atlasPages();
    for (const Placed& pl : glyphs) {
        // A glyph with no valid page draws nothing, but its advance has already moved the pen.
        if (pl.g.page < 0 || pl.g.page >= static_cast<int>(pages.size())) continue;
        const ui::Texture& page = *pages[static_cast<size_t>(pl.g.page)];
        const int gw = static_cast<int>(std::lround(pl.g.x1 - pl.g.x0));
        const int gh = static_cast<int>(std::lround(pl.g.y1 - pl.g.y0));
        const int px0 = static_cast<int>(std::lround(pl.g.uv.x * static_cast<float>(page.width)));
        const int py0 = static_cast<int>(std::lround(pl.g.uv.y * static_cast<float>(page.height)));
        const int ox = pad + static_cast<int>(std::lround(pl.pen + pl.g.x0));
        // Rows count from the bottom, so the baseline lies at pad + descent.
        const int oy = pad + static_cast<int>(std::lround(descent + pl.g.y0));
        for (int y = 0; y < gh; ++y)
            for (int x = 0; x < gw; ++x) {
                const int tx = ox + x, ty = oy + y;
                if (tx < 0 || ty < 0 || tx >= w || ty >= h) continue;
                float& c = cover[static_cast<size_t>(ty * w + tx)];
                // Max keeps a neighbour's pixels where glyph boxes overlap.
                c = std::max(c, page.GetPixel(px0 + x, py0 + y).a);
            }
    }
    const int reach = std::max(2, pixelSize / 16);
    auto at = [&](int x, int y) {
        // Reading 0 outside the buffer lets the outline scan run past the borders.
        return x < 0 || y < 0 || x >= w || y >= h ? 0.0f : cover[static_cast<size_t>(y * w + x)];
    };
    auto tex = std::make_shared<ui::Texture>(w, h, "Art/Label " + text);
    const Color edge{0.12f, 0.08f, 0.20f, 1};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float outline = 0;
            // Takes the strongest coverage within a disc of radius reach, which widens the glyphs
            // evenly. The work per pixel grows with the square of reach.
            for (int dy = -reach; dy <= reach; ++dy)
                for (int dx = -reach; dx <= reach; ++dx)
                    if (dx * dx + dy * dy <= reach * reach) outline = std::max(outline, at(x + dx, y + dy));
            const float c = at(x, y);
            const Color ramp =
                Color::Lerp(bottom, top, static_cast<float>(y) / static_cast<float>(std::max(1, h - 1)));
            Color col = Over(WithAlpha(edge, outline), WithAlpha(ramp, c));
            tex->SetPixel(x, y, col);
        }
    tex->MarkChanged();
    return ui::Sprite::Create(tex, {}, "Art/Label " + text);
}

}  // namespace Tandrel::UI::Widgets::WidgetArt
