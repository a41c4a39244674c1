/*
 * Lays out a string in its rect and turns the glyphs into textured quads. PopulateMesh gets the
 * font from font(), the glyph positions from Layout() and the glyph images from the font's atlas.
 * Both font() and Layout() work lazily: they compare the current public fields with what they last
 * used and redo the work only on a difference, so the fields can be set directly without notifying
 * anything.
 */
#include "engine/ui/Text.h"

#include <cmath>
#include <map>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace pw::engine::ui {

namespace {

// Fonts named by asset path, loaded once each (null remembered for missing ones).
std::shared_ptr<Font> NamedFont(const std::string& name) {
    static std::map<std::string, std::shared_ptr<Font>> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::shared_ptr<Font> f;
    if (auto regular = core::Assets::Resolve(name, ".ttf")) {
        // The bold face is optional; when it isn't found, Font::Load gets an empty path for it.
        auto bold = core::Assets::Resolve(name + "-Bold", ".ttf", true);
        f = Font::Load(regular->string(), bold ? bold->string() : std::string());
    }
    if (!f) core::Log::Error("Font '" + name + "' not found; using the default font.");
    // Stored even when null, so the error above is logged once per name; font() then falls back to
    // the default font.
    cache[name] = f;
    return f;
}

}  // namespace

void Text::Reflect(core::Fields<Text>& f) {
    f.Base<Graphic>()
        .Field("text", &Text::text)
        .Field("font", &Text::fontName)
        .Field("fontSize", &Text::fontSize)
        .Field("fontStyle", &Text::fontStyle)
        .Field("alignment", &Text::alignment)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("horizontalOverflow", &Text::horizontalOverflow)
        .Field("verticalOverflow", &Text::verticalOverflow)
        .Field("resizeTextForBestFit", &Text::resizeTextForBestFit)
        .Field("resizeTextMinSize", &Text::resizeTextMinSize)
        .Field("resizeTextMaxSize", &Text::resizeTextMaxSize);
}

// Each setting that Settings() fills in has to be compared here, or changing it would keep the old
// layout. Colour is absent because PopulateMesh reads it directly.
bool Text::CacheKey::operator==(const CacheKey& o) const {
    const TextSettings& a = settings;
    const TextSettings& b = o.settings;
    return text == o.text && rect == o.rect && fontId == o.fontId && a.font == b.font && a.fontSize == b.fontSize &&
           a.bold == b.bold && a.alignment == b.alignment && a.lineSpacing == b.lineSpacing &&
           a.horizontalOverflow == b.horizontalOverflow && a.verticalOverflow == b.verticalOverflow &&
           a.bestFit == b.bestFit && a.minSize == b.minSize && a.maxSize == b.maxSize;
}

std::shared_ptr<Font> Text::font() const {
    if (explicitFont_) return font_;
    // The name is compared on each call because fontName is a plain field that may change at any
    // time. A font given to SetFont takes precedence over it.
    if (!fontResolved_ || resolvedFont_ != fontName) {
        fontResolved_ = true;
        resolvedFont_ = fontName;
        font_ = fontName.empty() ? nullptr : NamedFont(fontName);
        if (!font_) font_ = Font::Default();
    }
    return font_;
}

void Text::SetFont(std::shared_ptr<Font> f) {
    font_ = std::move(f);
    explicitFont_ = font_ != nullptr;
    // After SetFont(nullptr) this makes the next font() call resolve fontName again.
    fontResolved_ = false;
}

TextSettings Text::Settings() const {
    TextSettings s;
    // Only a raw pointer goes into the settings; font_ keeps the font alive.
    s.font = font().get();
    s.fontSize = static_cast<float>(fontSize);
    s.bold = fontStyle == FontStyle::Bold;
    s.alignment = alignment;
    s.lineSpacing = lineSpacing;
    s.horizontalOverflow = horizontalOverflow;
    s.verticalOverflow = verticalOverflow;
    s.bestFit = resizeTextForBestFit;
    s.minSize = resizeTextMinSize;
    s.maxSize = resizeTextMaxSize;
    return s;
}

// The reference points into cache_, so a later call that finds a change overwrites what it refers
// to.
const TextLayoutResult& Text::Layout() const {
    CacheKey key;
    key.text = text;
    key.settings = Settings();
    const RectTransform* rt = rectTransform();
    key.rect = rt ? rt->rect() : math::Rect{};
    key.fontId = reinterpret_cast<uintptr_t>(key.settings.font);
    if (!cacheValid_ || !(key == cacheKey_)) {
        cache_ = LayoutText(key.text, key.settings, key.rect);
        // The key is moved only after LayoutText has read its text and settings.
        cacheKey_ = std::move(key);
        cacheValid_ = true;
    }
    return cache_;
}

// Measured without the rect and not cached: each call decodes and measures the whole text again.
float Text::preferredWidth() const { return PreferredTextSize(DecodeUtf8(text), Settings()).x; }
float Text::preferredHeight() const { return PreferredTextSize(DecodeUtf8(text), Settings()).y; }

void Text::PopulateMesh(MeshBuilder& mesh) const {
    std::shared_ptr<Font> f = font();
    if (!f || text.empty()) return;
    const TextLayoutResult& layout = Layout();
    if (layout.glyphs.empty() || layout.fontSize <= 0) return;
    const bool bold = fontStyle == FontStyle::Bold;
    // Glyphs are rasterised at a whole pixel size and scaled back by k. Font size 15 at 1.25
    // pixels per unit is 18.75, rounded to 19, and k = 15 / 19 keeps the laid-out size at 15. The
    // minimum of 1 keeps the divisor above zero.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(layout.fontSize * mesh.pixelsPerUnit)));
    const float k = layout.fontSize / static_cast<float>(pixelSize);  // raster pixels -> local units
    for (const LaidGlyph& g : layout.glyphs) {
        const AtlasGlyph a = f->GetGlyph(g.codepoint, pixelSize, bold);
        // A glyph whose page index is outside the atlas is skipped, and the rest of the text is
        // still drawn.
        if (a.page < 0 || a.page >= static_cast<int>(f->atlasPages().size())) continue;
        const Texture* page = f->atlasPages()[static_cast<size_t>(a.page)].get();
        // Glyph offsets are in raster pixels and the pen position in local units, so only the
        // offsets are scaled: g.x = 10, x0 = 4 and k = 0.5 put the left edge at 12.
        mesh.AddQuad(page, {g.x + a.x0 * k, g.baseline + a.y0 * k}, {g.x + a.x1 * k, g.baseline + a.y1 * k},
                     a.uv.min(), a.uv.max(), color);
    }
}

}  // namespace pw::engine::ui
