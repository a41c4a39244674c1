/*
 * Makes sprites from image bytes or from coverage formulas and shares them through a cache keyed
 * by name. Named is the entry point for text names: it tries the built-in forms first and hands
 * the rest to Load, which reads and decodes a file. The shape functions clamp their arguments,
 * build a key from the result and go through Cached, with Painted putting off the pixel work until
 * the texture is used. Files and shapes live in the same map, while failed paths are remembered in
 * a second one; ClearCache empties both.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace pw::engine::ui {

namespace {

// The map holds shared pointers, so a cached sprite stays alive until ClearCache even when nothing
// else uses it.
std::map<std::string, std::shared_ptr<Sprite>>& Cache() {
    static std::map<std::string, std::shared_ptr<Sprite>> cache;
    return cache;
}

// Files that failed once: reported once, not read again.
std::map<std::string, bool>& Failed() {
    static std::map<std::string, bool> failed;
    return failed;
}

// Eases from 0 at e0 to 1 at e1, flat at both ends: SmoothStep(0, 1, 0.25) is 0.0625 * 2.5 =
// 0.156. The two edges must differ, as their distance is the divisor.
float SmoothStep(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// A w x h texture of white with the alpha of `coverage(px, py)` sampled at pixel centres, painted
// when first used.
template <class F>
std::shared_ptr<Texture> Painted(int w, int h, const std::string& name, F coverage) {
    // Coverage is copied into the closure because it runs after Painted has returned. For the same
    // reason the coverage functions passed in must capture by value.
    return Texture::Deferred(w, h, name, [coverage](Texture& t) {
        for (int y = 0; y < t.height; ++y) {
            uint8_t* row = t.Row(y);
            for (int x = 0; x < t.width; ++x) {
                float a = std::clamp(coverage(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
                // Colour stays white even where alpha is 0; the shape is carried by alpha alone.
                row[x * 4 + 0] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
                row[x * 4 + 3] = static_cast<uint8_t>(std::lround(a * 255.0f));
            }
        }
    });
}

// Runs make only on a miss, and before returning, so the callers' outer lambdas can capture their
// locals by reference.
std::shared_ptr<Sprite> Cached(const std::string& key, const std::function<std::shared_ptr<Sprite>()>& make) {
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto s = make();
    cache[key] = s;
    return s;
}

}  // namespace

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, math::Vector4 border, std::string name) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    // The size has to be read before the texture pointer is moved away below. Without a texture
    // the rect stays at its default.
    if (texture) s->rect = math::Rect(0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height));
    s->texture = std::move(texture);
    s->border = border;
    return s;
}

math::Rect Sprite::uvRect() const {
    // With no usable size the whole 0..1 range is returned, which also avoids dividing by zero.
    if (!texture || texture->width <= 0 || texture->height <= 0) return {0, 0, 1, 1};
    const float w = static_cast<float>(texture->width), h = static_cast<float>(texture->height);
    // A 64 x 64 rect at (64, 32) in a 256 x 128 texture gives x 0.25, y 0.25, width 0.25, height
    // 0.5.
    return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

std::shared_ptr<Sprite> Sprite::Decode(const std::string& bytes, const std::string& name) {
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever channels the image has; the row copies below rely on four
    // bytes per pixel.
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                          &w, &h, &channels, 4);
    if (!data) {
        core::Log::Error("Couldn't decode image " + name + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "?"));
        return nullptr;
    }
    auto tex = std::make_shared<Texture>(w, h, name);
    // Files are top row first; textures bottom row first.
    for (int y = 0; y < h; ++y)
        std::memcpy(tex->Row(h - 1 - y), data + static_cast<size_t>(y) * w * 4, static_cast<size_t>(w) * 4);
    stbi_image_free(data);
    tex->MarkChanged();
    return Create(std::move(tex), {}, name);
}

std::shared_ptr<Sprite> Sprite::Load(const std::string& path) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    // A path that failed is not tried again, even if the file appears later, until ClearCache.
    if (Failed().count(path)) return nullptr;
    std::shared_ptr<Sprite> s;
    if (auto bytes = core::Assets::LoadBytes(path + ".png")) s = Decode(*bytes, path);
    if (!s) {
        Failed()[path] = true;
        core::Log::Error("Couldn't load sprite " + path);
        return nullptr;
    }
    cache[path] = s;
    return s;
}

std::shared_ptr<Sprite> Sprite::Named(const std::string& name) {
    if (name.empty()) return nullptr;
    if (name == "Builtin/White") return White();
    if (name == "Builtin/RoundedRect") return RoundedRect();
    if (name == "Builtin/Circle") return Circle();
    // The sized forms, as the built-in sprites name themselves: "Builtin/RoundedRect/256x256/96".
    int w = 0, h = 0, r = 0, n = 0;
    // %n stores how many characters were read and isn't part of sscanf's count. Comparing it with
    // the length rejects trailing text: "Builtin/Circle/64x" stops at 17 of 18 characters, so it
    // is treated as an asset path.
    if (std::sscanf(name.c_str(), "Builtin/RoundedRect/%dx%d/%d%n", &w, &h, &r, &n) == 3 &&
        n == static_cast<int>(name.size()))
        return RoundedRect(w, h, r);
    if (std::sscanf(name.c_str(), "Builtin/Circle/%d%n", &w, &n) == 1 && n == static_cast<int>(name.size()))
        return Circle(w);
    if (name == "Builtin/Glow") return Glow();
    return Load(name);
}

std::shared_ptr<Sprite> Sprite::RoundedRect(int width, int height, int radius) {
    width = std::clamp(width, 2, 2048);
    height = std::clamp(height, 2, 2048);
    // Clamping comes before the key is built, so equivalent requests share one sprite: radius 100
    // on a 64 x 64 shape becomes 32 and uses that key.
    radius = std::clamp(radius, 0, std::min(width, height) / 2);
    const std::string key = "Builtin/RoundedRect/" + std::to_string(width) + "x" + std::to_string(height) + "/" +
                            std::to_string(radius);
    return Cached(key, [&] {
        const float r = static_cast<float>(radius), w = static_cast<float>(width), h = static_cast<float>(height);
        auto tex = Painted(width, height, key, [=](float px, float py) {
            // Distance outside the rounded rectangle (signed distance to a box with round corners).
            float qx = std::max(std::fabs(px - w / 2) - (w / 2 - r), 0.0f);
            float qy = std::max(std::fabs(py - h / 2) - (h / 2 - r), 0.0f);
            float d = std::sqrt(qx * qx + qy * qy) - r;
            // Turns distance into a one-pixel ramp centred on the outline. For 64 x 64 with radius
            // 24, the pixel centre (0.5, 32.5) has qx 23.5, qy 0 and d -0.5, so coverage is 1; the
            // corner pixel has d of about 9.2 and clamps to 0.
            return 0.5f - d;
        });
        const float b = static_cast<float>(radius);
        return Create(tex, {b, b, b, b}, key);
    });
}

std::shared_ptr<Sprite> Sprite::Circle(int diameter) {
    diameter = std::clamp(diameter, 2, 2048);
    const std::string key = "Builtin/Circle/" + std::to_string(diameter);
    return Cached(key, [&] {
        const float c = diameter / 2.0f;
        auto tex = Painted(diameter, diameter, key, [=](float px, float py) {
            // For diameter 4, the pixel centre (0.5, 1.5) lies 1.58 from the middle, so d is -0.42
            // and coverage 0.92.
            float d = std::sqrt((px - c) * (px - c) + (py - c) * (py - c)) - c;
            return 0.5f - d;
        });
        return Create(tex, {}, key);
    });
}

std::shared_ptr<Sprite> Sprite::Glow(int size, float falloff) {
    size = std::clamp(size, 2, 2048);
    // The lower bound has to stay above 0: pow(0, 0) is 1, which would make the area outside the
    // circle opaque.
    falloff = std::clamp(falloff, 0.1f, 16.0f);
    // to_string writes six decimals, so falloffs that differ only beyond that share a sprite.
    const std::string key = "Builtin/Glow/" + std::to_string(size) + "/" + std::to_string(falloff);
    return Cached(key, [&] {
        const float c = size / 2.0f;
        auto tex = Painted(size, size, key, [=](float px, float py) {
            float d = std::sqrt((px - c) * (px - c) + (py - c) * (py - c)) / c;
            float a = 1.0f - SmoothStep(0.0f, 1.0f, d);
            // Halfway to the edge a is 0.5, and falloff 2 lowers it to 0.25. In the corners d
            // exceeds 1, which SmoothStep clamps, so alpha is 0.
            return std::pow(a, falloff);
        });
        return Create(tex, {}, key);
    });
}

std::shared_ptr<Sprite> Sprite::White() {
    return Cached("Builtin/White", [] { return Create(Texture::White(), {}, "Builtin/White"); });
}

// Sprites still held elsewhere stay valid, but the next request by name builds a new object.
void Sprite::ClearCache() {
    Cache().clear();
    Failed().clear();
}

}  // namespace pw::engine::ui
