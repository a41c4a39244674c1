/*
 * Parses TrueType data with stb_truetype, answers metrics at any size and packs rasterised glyphs
 * into atlas textures. A metric call picks a face through FaceFor, takes a value in font units and
 * multiplies it by emScale and the size. GetGlyph first looks in glyphs_; on a miss Place reserves
 * a cell, the bitmap is copied into the newest page and the result is cached. When the pages are
 * full, ClearAtlas drops them all and raises generation_, so callers must fetch their glyphs
 * again.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"

#define STB_TRUETYPE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#endif
#include <stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace pw::engine::ui {

namespace {

constexpr const char* kSystemFontDir = "/usr/share/fonts/truetype/dejavu/";

// Files over the asset size limit are refused too. The reason in `why` is dropped; Load logs its
// own message.
std::optional<std::string> ReadFile(const std::string& path) {
    std::string why;
    return core::ReadRegularFile(path, core::Assets::kMaxAssetBytes, why);
}

// An assets override (assets/fonts/<file>) when present, else the system copy.
std::string FontPath(const std::string& file) {
    // Resolve takes the extension separately, so it is cut off here: DejaVuSans-Bold.ttf becomes
    // fonts/DejaVuSans-Bold.
    std::string stem = file.substr(0, file.rfind('.'));
    if (auto p = core::Assets::Resolve("fonts/" + stem, ".ttf", true)) return p->string();
    return std::string(kSystemFontDir) + file;
}

}  // namespace

// One parsed face. stb_truetype keeps a pointer into `data` instead of copying it, so `data` must
// stay unchanged for as long as `info` is used.
struct Font::Face {
    std::string data;
    stbtt_fontinfo info{};
    float emScale = 0;  // font units -> em
    int ascent = 0, descent = 0, lineGap = 0;
    mutable std::unordered_map<char32_t, int> advances;
    mutable std::unordered_map<uint64_t, int> kerning;

    bool Init(std::string bytes) {
        // The bytes move into the member before the pointer is taken; a pointer into the parameter
        // would not outlive this call.
        data = std::move(bytes);
        const auto* d = reinterpret_cast<const unsigned char*>(data.data());
        if (data.size() < 12) return false;
        int offset = stbtt_GetFontOffsetForIndex(d, 0);
        if (offset < 0 || !stbtt_InitFont(&info, d, offset)) return false;
        // One over the units per em: with 2048 units, an advance of 1024 at size 20 comes out as
        // 10.
        emScale = stbtt_ScaleForMappingEmToPixels(&info, 1.0f);
        stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
        return emScale > 0;
    }
    // Cached in font units, so one entry per character serves every size.
    int Advance(char32_t c) const {
        if (auto it = advances.find(c); it != advances.end()) return it->second;
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&info, static_cast<int>(c), &adv, &lsb);
        advances.emplace(c, adv);
        return adv;
    }
    int Kern(char32_t a, char32_t b) const {
        // The left character fills the high 32 bits because the order of a pair matters: A then V
        // gives 0x4100000056, V then A another key.
        const uint64_t key = (static_cast<uint64_t>(a) << 32) | b;
        if (auto it = kerning.find(key); it != kerning.end()) return it->second;
        int k = stbtt_GetCodepointKernAdvance(&info, static_cast<int>(a), static_cast<int>(b));
        kerning.emplace(key, k);
        return k;
    }
};

Font::Font() = default;
Font::~Font() = default;

// The regular face is required, the bold one optional: if bold fails to parse it is reset, so that
// HasBold and FaceFor treat it as absent.
std::shared_ptr<Font> Font::FromBytes(std::string regular, std::string bold, std::string name) {
    // The constructor is private, which rules out make_shared.
    std::shared_ptr<Font> f(new Font());
    f->name_ = std::move(name);
    f->regular_ = std::make_unique<Face>();
    if (!f->regular_->Init(std::move(regular))) {
        core::Log::Error("Couldn't read font " + f->name_);
        return nullptr;
    }
    if (!bold.empty()) {
        f->bold_ = std::make_unique<Face>();
        if (!f->bold_->Init(std::move(bold))) {
            core::Log::Error("Couldn't read the bold face of font " + f->name_ + "; using the regular face.");
            f->bold_.reset();
        }
    }
    return f;
}

std::shared_ptr<Font> Font::Load(const std::string& regularPath, const std::string& boldPath) {
    auto regular = ReadFile(regularPath);
    if (!regular) {
        core::Log::Error("Couldn't open font file " + regularPath);
        return nullptr;
    }
    std::string bold;
    if (!boldPath.empty()) {
        if (auto b = ReadFile(boldPath)) bold = std::move(*b);
        else core::Log::Error("Couldn't open font file " + boldPath + "; bold text uses the regular face.");
    }
    return FromBytes(std::move(*regular), std::move(bold), std::filesystem::path(regularPath).stem().string());
}

std::shared_ptr<Font> Font::Default() {
    // Loaded on the first call only. A failed load is kept as null as well and not tried again.
    static std::shared_ptr<Font> font = Load(FontPath("DejaVuSans.ttf"), FontPath("DejaVuSans-Bold.ttf"));
    return font;
}

bool Font::HasBold() const { return bold_ != nullptr; }

// Dereferences regular_ unchecked: FromBytes hands out a font only once its regular face has
// parsed.
const Font::Face& Font::FaceFor(bool bold) const { return bold && bold_ ? *bold_ : *regular_; }

float Font::Ascent(float size, bool bold) const {
    const Face& f = FaceFor(bold);
    return f.ascent * f.emScale * size;
}
float Font::Descent(float size, bool bold) const {
    const Face& f = FaceFor(bold);
    // The font stores descent as a negative number below the baseline; the sign is flipped, so
    // -512 of 2048 units at size 16 gives 4.
    return -f.descent * f.emScale * size;
}
float Font::LineGap(float size, bool bold) const {
    const Face& f = FaceFor(bold);
    return f.lineGap * f.emScale * size;
}
float Font::Advance(char32_t c, float size, bool bold) const {
    const Face& f = FaceFor(bold);
    return f.Advance(c) * f.emScale * size;
}
float Font::Kerning(char32_t left, char32_t right, float size, bool bold) const {
    const Face& f = FaceFor(bold);
    return f.Kern(left, right) * f.emScale * size;
}
bool Font::HasGlyph(char32_t c, bool bold) const {
    // Glyph index 0 is the font's "missing glyph" box.
    return stbtt_FindGlyphIndex(&FaceFor(bold).info, static_cast<int>(c)) != 0;
}

// Pages, cached glyphs and shelf position go together, since a cached entry holds a page index and
// uv into these pages. generation_ tells users of this font, resets_ counts over all fonts.
void Font::ClearAtlas() {
    pages_.clear();
    glyphs_.clear();
    shelfX_ = shelfY_ = shelfH_ = 0;
    ++generation_;
    ++resets_;
}

// Shelf packing: glyphs go left to right, and a shelf is as high as its tallest cell. The
// one-pixel pad on each side keeps texture filtering from picking up a neighbour. A 30x40 glyph
// takes a 32x42 cell: the first lands at (1, 1) and the next cell starts at x 32.
bool Font::Place(int w, int h, int& outX, int& outY) {
    constexpr int kPad = 1;
    if (w + 2 * kPad > kPageSize || h + 2 * kPad > kPageSize) return false;
    if (pages_.empty()) {
        pages_.push_back(std::make_shared<Texture>(kPageSize, kPageSize, name_ + " atlas 0"));
        shelfX_ = shelfY_ = shelfH_ = 0;
    }
    if (shelfX_ + w + 2 * kPad > kPageSize) {  // next shelf
        shelfY_ += shelfH_;
        shelfX_ = 0;
        shelfH_ = 0;
    }
    // Earlier pages are not revisited, so space left at their ends stays empty. At kMaxPages the
    // caller has to clear the atlas.
    if (shelfY_ + h + 2 * kPad > kPageSize) {  // next page
        if (static_cast<int>(pages_.size()) >= kMaxPages) return false;
        pages_.push_back(std::make_shared<Texture>(kPageSize, kPageSize, name_ + " atlas " + std::to_string(pages_.size())));
        shelfX_ = shelfY_ = shelfH_ = 0;
    }
    outX = shelfX_ + kPad;
    outY = shelfY_ + kPad;
    shelfX_ += w + 2 * kPad;
    shelfH_ = std::max(shelfH_, h + 2 * kPad);
    return true;
}

AtlasGlyph Font::GetGlyph(char32_t c, int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    // Without a bold face, bold requests share the regular entries instead of rasterising twice.
    const bool useBold = bold && bold_;
    // The character takes bits 0-31, the size starts at bit 32 (at most 512, so 10 bits) and bold
    // is bit 62; the parts can't overlap.
    const uint64_t key = (static_cast<uint64_t>(useBold) << 62) | (static_cast<uint64_t>(pixelSize) << 32) | c;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

    const Face& face = FaceFor(useBold);
    const float scale = face.emScale * static_cast<float>(pixelSize);
    AtlasGlyph g;
    // Set before the blank exits below, so a space still moves the pen.
    g.advance = face.Advance(c) * scale;
    int ix0 = 0, iy0 = 0, ix1 = 0, iy1 = 0;
    const int glyphIndex = stbtt_FindGlyphIndex(&face.info, static_cast<int>(c));
    stbtt_GetGlyphBitmapBox(&face.info, glyphIndex, scale, scale, &ix0, &iy0, &ix1, &iy1);
    const int w = ix1 - ix0, h = iy1 - iy0;
    if (w <= 0 || h <= 0 || stbtt_IsGlyphEmpty(&face.info, glyphIndex)) {
        g.page = -1;
        return glyphs_.emplace(key, g).first->second;
    }
    int px = 0, py = 0;
    if (!Place(w, h, px, py)) {
        // Clearing must come before the emplace at the end, or the new entry would be wiped with
        // the old ones.
        ClearAtlas();
        if (!Place(w, h, px, py)) {  // larger than a page: drawn blank
            g.page = -1;
            return glyphs_.emplace(key, g).first->second;
        }
    }
    std::vector<unsigned char> bitmap(static_cast<size_t>(w) * h);
    stbtt_MakeGlyphBitmap(&face.info, bitmap.data(), w, h, w, scale, scale, glyphIndex);
    // Place only ever reserves space in the last page.
    Texture& page = *pages_.back();
    for (int r = 0; r < h; ++r) {  // bitmap rows run top down; pages bottom up
        // With py 1 and h 10, bitmap row 0 goes to page row 10 and row 9 to page row 1.
        uint8_t* dst = page.Row(py + h - 1 - r) + px * 4;
        for (int x = 0; x < w; ++x) {
            dst[x * 4 + 0] = dst[x * 4 + 1] = dst[x * 4 + 2] = 255;
            dst[x * 4 + 3] = bitmap[static_cast<size_t>(r) * w + x];
        }
    }
    page.MarkChanged();
    g.page = static_cast<int>(pages_.size()) - 1;
    const float inv = 1.0f / kPageSize;
    g.uv = math::Rect(px * inv, py * inv, w * inv, h * inv);
    g.x0 = static_cast<float>(ix0);
    g.x1 = static_cast<float>(ix1);
    // The bitmap box has y down from the baseline, the quad y up, so the signs flip and the ends
    // swap: iy0 -12 and iy1 3 become y0 -3 and y1 12.
    g.y0 = static_cast<float>(-iy1);
    g.y1 = static_cast<float>(-iy0);
    return glyphs_.emplace(key, g).first->second;
}

}  // namespace pw::engine::ui
