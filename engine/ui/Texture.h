// A CPU-side RGBA8 image that UI graphics draw from. Rows are stored bottom row first, so pixel
// (x, y) has its origin at the bottom left like screen points, and uv (0, 0) is the bottom-left
// corner. Whoever changes `pixels` calls MarkChanged(), which bumps `version`; the renderer keeps
// its GPU copy in `rendererData` and re-uploads when the version it saw differs.
// A deferred texture knows its size at once and paints its pixels the first time they are read
// (EnsurePixels: the renderer's upload, GetPixel), so art that a run never draws is never painted.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace pw::engine::ui {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };

class Texture {
public:
    Texture() : id_(NextId()) {}
    Texture(int w, int h, std::string textureName = {});
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    std::string name;
    int width = 0;
    int height = 0;
    // width * height * 4 bytes, RGBA, bottom row first; empty until painted for a deferred texture.
    mutable std::vector<uint8_t> pixels;
    uint64_t version = 1;         // bumped by MarkChanged(); starts at 1
    FilterMode filter = FilterMode::Bilinear;
    WrapMode wrap = WrapMode::Clamp;
    bool premultiplied = false;   // colour channels already multiplied by alpha

    // Opaque slot owned by the renderer (its GPU texture and the version it uploaded). Released
    // with the texture; the UI never reads it.
    mutable std::shared_ptr<void> rendererData;

    // Unique for the life of the process; never reused (batching and cache keys).
    uint64_t id() const { return id_; }

    // A w x h texture whose pixels `paint` fills (starting from transparent) on first use.
    static std::shared_ptr<Texture> Deferred(int w, int h, std::string textureName,
                                             std::function<void(Texture&)> paint);
    // Paints a deferred texture now; nothing otherwise. Readers of `pixels` call it first.
    void EnsurePixels() const;

    void Resize(int w, int h);  // clears to transparent
    void Fill(math::Color c);
    void SetPixel(int x, int y, math::Color c);
    math::Color GetPixel(int x, int y) const;  // transparent when outside
    uint8_t* Row(int y) {
        EnsurePixels();
        return pixels.data() + static_cast<size_t>(y) * width * 4;
    }
    void MarkChanged() { ++version; }

    // A shared 4x4 opaque white texture: what untextured graphics sample.
    static const std::shared_ptr<Texture>& White();

private:
    static uint64_t NextId();
    uint64_t id_;
    mutable std::function<void(Texture&)> paint_;  // a deferred texture's painter, until it runs
};

}  // namespace pw::engine::ui
