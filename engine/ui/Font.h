// A TrueType font read with stb_truetype: a regular face and an optional bold face, metrics at any
// size, and glyphs rasterised on demand into atlas pages (Textures, white with coverage in alpha,
// so a vertex colour tints them).
//
// Sizes are em sizes in the caller's units (canvas units for Text); metrics scale linearly, so text
// layout does not depend on rasterisation. Glyphs are rasterised at an integer pixel size (the size
// on screen) and kept until the atlas is cleared; pages never move a glyph once placed, so uv
// coordinates handed out stay valid until generation() changes.
//
// Font::Default() is DejaVu Sans (regular and bold): assets/fonts/DejaVuSans.ttf and
// DejaVuSans-Bold.ttf when present, else the system copy in /usr/share/fonts/truetype/dejavu/.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/ui/Texture.h"

namespace pw::engine::ui {

// A glyph placed in an atlas page at one pixel size.
struct AtlasGlyph {
    int page = 0;             // index into atlasPages(); -1 for blank glyphs (space)
    math::Rect uv;            // in the page, normalised (origin bottom left)
    // Quad relative to the pen on the baseline, in pixels at the rasterised size, y up.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float advance = 0;        // pixels at the rasterised size
};

class Font {
public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Shared default font (loaded once); null only when no face can be read (logged).
    static std::shared_ptr<Font> Default();
    // From TTF files; `boldPath` may be empty (bold then falls back to the regular face).
    // Null (error logged) when the regular face cannot be read or parsed.
    static std::shared_ptr<Font> Load(const std::string& regularPath, const std::string& boldPath = {});
    static std::shared_ptr<Font> FromBytes(std::string regular, std::string bold, std::string name);

    const std::string& name() const { return name_; }
    bool HasBold() const;

    // Metrics at em size `size` (positive numbers; descent is the depth below the baseline).
    float Ascent(float size, bool bold = false) const;
    float Descent(float size, bool bold = false) const;
    float LineGap(float size, bool bold = false) const;
    float LineHeight(float size, bool bold = false) const { return Ascent(size, bold) + Descent(size, bold) + LineGap(size, bold); }
    float Advance(char32_t c, float size, bool bold = false) const;
    float Kerning(char32_t left, char32_t right, float size, bool bold = false) const;
    bool HasGlyph(char32_t c, bool bold = false) const;

    // The glyph rasterised at `pixelSize` (clamped to 1..512), placing it in the atlas when new.
    AtlasGlyph GetGlyph(char32_t c, int pixelSize, bool bold = false);
    const std::vector<std::shared_ptr<Texture>>& atlasPages() const { return pages_; }
    // Bumped whenever the atlas is cleared (too many pages); glyphs fetched before are stale.
    uint64_t generation() const { return generation_; }
    // Atlas clears of every font so far (the draw list rebuilds when one happens mid-build).
    static uint64_t totalAtlasResets() { return resets_; }

    static constexpr int kPageSize = 1024;
    static constexpr int kMaxPages = 4;

private:
    struct Face;
    Font();
    const Face& FaceFor(bool bold) const;
    void ClearAtlas();
    bool Place(int w, int h, int& outX, int& outY);

    std::string name_;
    std::unique_ptr<Face> regular_;
    std::unique_ptr<Face> bold_;
    std::vector<std::shared_ptr<Texture>> pages_;
    std::unordered_map<uint64_t, AtlasGlyph> glyphs_;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    uint64_t generation_ = 0;
    static inline uint64_t resets_ = 0;
};

}  // namespace pw::engine::ui
