/*
 * Stores and edits pixel images in memory, with painting put off for deferred ones. The accessors
 * here call EnsurePixels() before touching the bytes, which runs the stored painter once; Resize()
 * instead discards it and starts from transparent.
 */
#include "engine/ui/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace pw::engine::ui {

namespace {
// Rounds to nearest after clamping: 0.5 becomes 127.5, then 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

uint64_t Texture::NextId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

Texture::Texture(int w, int h, std::string textureName) : name(std::move(textureName)), id_(NextId()) { Resize(w, h); }

std::shared_ptr<Texture> Texture::Deferred(int w, int h, std::string textureName,
                                           std::function<void(Texture&)> paint) {
    // Uses the default constructor because the sized one goes through Resize(), which would
    // allocate the pixels at once.
    auto t = std::make_shared<Texture>();
    t->name = std::move(textureName);
    t->width = std::max(0, w);
    t->height = std::max(0, h);
    t->paint_ = std::move(paint);
    return t;
}

void Texture::EnsurePixels() const {
    if (!paint_) return;
    auto paint = std::move(paint_);
    // Cleared before the painter runs: painters call Fill() or Row(), which come back here and
    // must find nothing left to do.
    paint_ = nullptr;
    auto& self = const_cast<Texture&>(*this);
    self.pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    paint(self);
    self.MarkChanged();
}

void Texture::Resize(int w, int h) {
    paint_ = nullptr;
    width = std::max(0, w);
    height = std::max(0, h);
    pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    MarkChanged();
}

void Texture::Fill(math::Color c) {
    EnsurePixels();
    const uint8_t px[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) std::copy(px, px + 4, pixels.begin() + static_cast<long>(i));
    MarkChanged();
}

void Texture::SetPixel(int x, int y, math::Color c) {
    // Tested before EnsurePixels(), so a point outside does not trigger painting. The version is
    // not bumped here; after a batch of pixels the caller calls MarkChanged() once.
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    EnsurePixels();
    uint8_t* p = Row(y) + x * 4;
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

math::Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return math::Color::clear();
    EnsurePixels();
    const uint8_t* p = pixels.data() + (static_cast<size_t>(y) * width + x) * 4;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

const std::shared_ptr<Texture>& Texture::White() {
    static const std::shared_ptr<Texture> white = [] {
        auto t = std::make_shared<Texture>(4, 4, "White");
        t->Fill(math::Color::white());
        return t;
    }();
    return white;
}

}  // namespace pw::engine::ui
