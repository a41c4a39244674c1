/*
 * Builds the mesh of an image from its sprite, or from plain colour when it has none. PopulateMesh
 * resolves the sprite, fits the rect and hands both to the builder for the image type. The filled
 * builder works in a unit square that is mapped onto rect and uv alike, so a partial fill crops
 * the picture instead of squeezing it; bordered sprites in straight fills are sliced instead.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace pw::engine::ui {

using math::Rect;
using math::Vector2;

namespace {

constexpr float kReferencePixelsPerUnit = 100.0f;

Vector2 Lerp2(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }

// Exit point of the ray from `c` at `deg` degrees out of the unit square (c is inside or on it).
Vector2 SquareExit(Vector2 c, float deg) {
    // The nearer of the two sides the ray heads for wins. From (0.5, 0.5), 0 degrees ends at (1,
    // 0.5) and 45 degrees at the corner (1, 1).
    const float a = deg * math::kDeg2Rad;
    const Vector2 d{std::cos(a), std::sin(a)};
    float t = INFINITY;
    // A ray almost parallel to this axis would divide by nearly zero; the other axis decides then.
    if (std::fabs(d.x) > 1e-6f) {
        float tx = ((d.x > 0 ? 1.0f : 0.0f) - c.x) / d.x;
        if (tx >= 0) t = std::min(t, tx);
    }
    if (std::fabs(d.y) > 1e-6f) {
        float ty = ((d.y > 0 ? 1.0f : 0.0f) - c.y) / d.y;
        if (ty >= 0) t = std::min(t, ty);
    }
    if (!std::isfinite(t)) t = 0;
    Vector2 p = c + d * t;
    return {std::clamp(p.x, 0.0f, 1.0f), std::clamp(p.y, 0.0f, 1.0f)};
}

}  // namespace

void Image::Reflect(core::Fields<Image>& f) {
    f.Base<Graphic>()
        .Field("sprite", &Image::spriteName)
        .Field("type", &Image::type)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("fillCenter", &Image::fillCenter)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier);
}

// A sprite set directly wins over the name. Otherwise the name is looked up again only when it has
// changed; a lookup that found nothing is remembered too.
std::shared_ptr<Sprite> Image::sprite() const {
    if (explicit_) return sprite_;
    if (!resolved_ || resolvedName_ != spriteName) {
        resolvedName_ = spriteName;
        resolved_ = true;
        sprite_ = Sprite::Named(spriteName);
    }
    return sprite_;
}

void Image::SetSprite(std::shared_ptr<Sprite> s) {
    sprite_ = std::move(s);
    // Passing null returns the image to lookup by name. While a sprite is set directly, changing
    // spriteName has no effect on what is drawn.
    explicit_ = sprite_ != nullptr;
    if (!explicit_) {
        spriteName.clear();
        resolved_ = false;
    } else {
        spriteName = sprite_->name;
    }
}

void Image::SetFillAmount(float v) { fillAmount = std::clamp(v, 0.0f, 1.0f); }

void Image::SetNativeSize() {
    auto s = sprite();
    RectTransform* rt = rectTransform();
    if (!s || !rt) return;
    // Canvas units per sprite pixel: 64 pixels at 200 pixels per unit become 32 units. A value of
    // zero or less counts as 100.
    const float k = kReferencePixelsPerUnit / (s->pixelsPerUnit > 0 ? s->pixelsPerUnit : kReferencePixelsPerUnit);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, s->rect.width * k);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, s->rect.height * k);
}

// Shrinks the longer side to the sprite's aspect and shares out the spare room by the pivot. A
// square sprite in a 200x100 rect with pivot 0.5 is drawn 100 wide, moved right by 50.
Rect Image::DrawRect(const Sprite* s) const {
    const RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    if (!preserveAspect || !s || s->rect.width <= 0 || s->rect.height <= 0 || r.width <= 0 || r.height <= 0) return r;
    const float spriteAspect = s->rect.width / s->rect.height;
    const Vector2 pivot = rt->pivot();
    if (r.width / r.height > spriteAspect) {
        const float w = r.height * spriteAspect;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    } else {
        const float h = r.width / spriteAspect;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    }
    return r;
}

void Image::AddSimple(MeshBuilder& mesh, const Sprite* s, Rect r) const {
    const Rect uv = s ? s->uvRect() : Rect{0, 0, 1, 1};
    mesh.AddQuad(s ? s->texture.get() : nullptr, r.min(), r.max(), uv.min(), uv.max(), color);
}

void Image::AddSliced(MeshBuilder& mesh, const Sprite& s, Rect r) const {
    const float mult = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.0f;
    const float k = kReferencePixelsPerUnit / (s.pixelsPerUnit > 0 ? s.pixelsPerUnit : kReferencePixelsPerUnit) / mult;
    // The border is stored as left, bottom, right, top in sprite pixels. A border of 20 at 100
    // pixels per unit with a multiplier of 2 gives 10 units.
    float l = s.border.x * k, b = s.border.y * k, rr = s.border.z * k, t = s.border.w * k;
    // Borders wider than the rect shrink together.
    if (l + rr > r.width && l + rr > 0) {
        // Both sides keep their proportion: 30 and 10 in a width of 20 become 15 and 5. The middle
        // column is then empty and is skipped below.
        const float f = std::max(0.0f, r.width) / (l + rr);
        l *= f;
        rr *= f;
    }
    if (b + t > r.height && b + t > 0) {
        const float f = std::max(0.0f, r.height) / (b + t);
        b *= f;
        t *= f;
    }
    const Rect uv = s.uvRect();
    const float tw = s.texture && s.texture->width > 0 ? static_cast<float>(s.texture->width) : 1.0f;
    const float th = s.texture && s.texture->height > 0 ? static_cast<float>(s.texture->height) : 1.0f;
    const float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - rr, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + b, r.yMax() - t, r.yMax()};
    // The uv cuts use the unshrunk border in texture pixels, so narrow rects squeeze the corners
    // without cropping them.
    const float us[4] = {uv.xMin(), uv.xMin() + s.border.x / tw, uv.xMax() - s.border.z / tw, uv.xMax()};
    const float vs[4] = {uv.yMin(), uv.yMin() + s.border.y / th, uv.yMax() - s.border.w / th, uv.yMax()};
    for (int iy = 0; iy < 3; ++iy)
        for (int ix = 0; ix < 3; ++ix) {
            if (ix == 1 && iy == 1 && !fillCenter) continue;
            if (xs[ix + 1] - xs[ix] <= 0 || ys[iy + 1] - ys[iy] <= 0) continue;
            mesh.AddQuad(s.texture.get(), {xs[ix], ys[iy]}, {xs[ix + 1], ys[iy + 1]}, {us[ix], vs[iy]},
                         {us[ix + 1], vs[iy + 1]}, color);
        }
}

void Image::AddFilled(MeshBuilder& mesh, const Sprite* s, Rect r) const {
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0) return;
    const Rect uv = s ? s->uvRect() : Rect{0, 0, 1, 1};
    const Texture* tex = s ? s->texture.get() : nullptr;
    auto vertexAt = [&](Vector2 n) {
        return MeshVertex{Lerp2(r.min(), r.max(), n), Lerp2(uv.min(), uv.max(), n), color};
    };
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        Vector2 n0{0, 0}, n1{1, 1};
        const bool horizontal = fillMethod == FillMethod::Horizontal;
        // References into n0 and n1 let the same two lines below serve both axes.
        float& lo = horizontal ? n0.x : n0.y;
        float& hi = horizontal ? n1.x : n1.y;
        // Origin 1 is the right or top edge: an amount of 0.25 covers 0.75 to 1. Other values fill
        // from the left or bottom.
        if (fillOrigin == 1) lo = 1 - amount;
        else hi = amount;
        const MeshVertex a = vertexAt(n0), b = vertexAt(n1);
        if (s && s->HasBorder()) {
            AddSliced(
                mesh, *s,
                Rect(a.position.x, a.position.y, b.position.x - a.position.x, b.position.y - a.position.y));
            return;
        }
        mesh.AddQuad(tex, a.position, b.position, a.uv, b.uv, color);
        return;
    }
    // Radial: a fan around the centre point over the swept angles.
    Vector2 c{0.5f, 0.5f};
    // Angles are in degrees, counter-clockwise from the right.
    float rangeStart = 0, range = 360;
    const int o = std::clamp(fillOrigin, 0, 3);
    if (fillMethod == FillMethod::Radial90) {
        static const Vector2 centres[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        // The lowest angle of the quadrant that faces into the square from each corner: from the
        // top left it runs from -90 to 0.
        static const float starts[4] = {0, -90, 180, 90};
        c = centres[o];
        rangeStart = starts[o];
        range = 90;
    } else if (fillMethod == FillMethod::Radial180) {
        static const Vector2 centres[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        // Each half turn faces inwards from the middle of its edge: from the left edge it runs
        // from -90 to 90.
        static const float starts[4] = {0, -90, 180, 90};
        c = centres[o];
        rangeStart = starts[o];
        range = 180;
    } else {
        static const float starts[4] = {-90, 0, 90, 180};
        rangeStart = starts[o];
        range = 360;
    }
    float lo, hi;
    if (fillMethod == FillMethod::Radial360) {
        // Clockwise means falling angles, so the sweep ends at the start direction. From the
        // bottom with an amount of 0.25 it covers -180 to -90, the lower left quarter.
        lo = fillClockwise ? rangeStart - 360 * amount : rangeStart;
        hi = fillClockwise ? rangeStart : rangeStart + 360 * amount;
    } else {
        // Clockwise fills start at the high end of the range: Radial90 from the bottom left with
        // 0.25 covers 67.5 to 90.
        lo = fillClockwise ? rangeStart + range * (1 - amount) : rangeStart;
        hi = fillClockwise ? rangeStart + range : rangeStart + range * amount;
    }
    // Corners inside the sweep become rim points too; without them the fan would cut straight
    // across them. In the -180 to -90 example only the lower left corner, at -135, is added.
    std::vector<float> angles{lo};
    static const Vector2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const Vector2& k : corners) {
        const Vector2 d = k - c;
        // A corner that is the centre itself has no direction.
        if (d.SqrMagnitude() < 1e-8f) continue;
        float a = std::atan2(d.y, d.x) * math::kRad2Deg;
        while (a <= lo) a += 360;
        while (a - 360 > lo) a -= 360;
        if (a < hi) angles.push_back(a);
    }
    // The corners were added in table order; the rim has to run by angle from lo to hi.
    std::sort(angles.begin() + 1, angles.end());
    angles.push_back(hi);
    std::vector<MeshVertex> poly{vertexAt(c)};
    // Angles are measured in the unit square, so in a wide rect 45 degrees from the centre still
    // meets the corner.
    for (float a : angles) poly.push_back(vertexAt(SquareExit(c, a)));
    mesh.AddFan(tex, poly);
}

void Image::PopulateMesh(MeshBuilder& mesh) const {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    auto s = sprite();
    switch (type) {
        case ImageType::Sliced:
            // Slicing uses the full rect, so preserveAspect counts only when the sprite has no
            // border and is drawn as a simple image.
            if (s && s->HasBorder()) AddSliced(mesh, *s, rt->rect());
            else AddSimple(mesh, s.get(), DrawRect(s.get()));
            break;
        case ImageType::Filled: AddFilled(mesh, s.get(), DrawRect(s.get())); break;
        case ImageType::Simple:
        default: AddSimple(mesh, s.get(), DrawRect(s.get())); break;
    }
}

}  // namespace pw::engine::ui
