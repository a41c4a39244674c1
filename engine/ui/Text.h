// A text label: UTF-8 text in a font (DejaVu Sans by default; `fontName` may name a TTF under the
// assets root, "fonts/MyFont", with an optional "-Bold" sibling), size, bold, alignment, colour,
// line spacing, wrapping, and best fit between resizeTextMinSize and resizeTextMaxSize. Outline
// and shadow come from the Outline and Shadow components on the same object.
//
// Layout happens in canvas units (TextLayout.h) and is cached until the text, settings or rect
// change; glyphs are rasterised at the size they appear on screen, so text stays sharp at any
// canvas scale.
#pragma once
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace pw::engine::ui {

enum class FontStyle { Normal = 0, Bold = 1 };

class Text : public Graphic {
public:
    std::string text;
    std::string fontName;  // empty: the default font
    int fontSize = 36;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    static void Reflect(core::Fields<Text>& f);

    void SetText(std::string value) { text = std::move(value); }
    std::shared_ptr<Font> font() const;
    void SetFont(std::shared_ptr<Font> f);

    // The layout for the current rect (cached).
    const TextLayoutResult& Layout() const;
    // The size the text needs unwrapped at fontSize.
    float preferredWidth() const;
    float preferredHeight() const;

    void PopulateMesh(MeshBuilder& mesh) const override;

private:
    TextSettings Settings() const;

    mutable std::shared_ptr<Font> font_;
    mutable std::string resolvedFont_;
    mutable bool fontResolved_ = false;
    bool explicitFont_ = false;

    struct CacheKey {
        std::string text;
        TextSettings settings;
        math::Rect rect;
        uint64_t fontId = 0;
        bool operator==(const CacheKey& o) const;
    };
    mutable CacheKey cacheKey_;
    mutable TextLayoutResult cache_;
    mutable bool cacheValid_ = false;
};

}  // namespace pw::engine::ui

PW_ENUM_NAMES(pw::engine::ui::FontStyle, {"Normal", 0}, {"Bold", 1})
PW_ENUM_NAMES(pw::engine::ui::TextAnchor, {"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3},
              {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8})
PW_ENUM_NAMES(pw::engine::ui::HorizontalWrapMode, {"Wrap", 0}, {"Overflow", 1})
PW_ENUM_NAMES(pw::engine::ui::VerticalWrapMode, {"Truncate", 0}, {"Overflow", 1})
