// Lays text out in a rectangle: line breaks (at '\n', and at spaces when wrapping; a word longer
// than the line is broken between letters), horizontal and vertical alignment, line spacing, and
// best fit (the largest whole size between a minimum and a maximum whose lines fit the rect).
// Positions are in the rect's local units; y grows upwards.
#pragma once
#include <string>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/ui/Font.h"

namespace pw::engine::ui {

enum class TextAnchor {
    UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
    MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
    LowerLeft = 6, LowerCenter = 7, LowerRight = 8
};
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

struct TextSettings {
    const Font* font = nullptr;
    float fontSize = 36;
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;  // multiplies the font's line height
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
};

struct LaidGlyph {
    char32_t codepoint = 0;
    float x = 0;         // pen position on the baseline
    float baseline = 0;
    int line = 0;
};

struct TextLine {
    std::u32string text;  // without the break (and without trailing spaces)
    float x = 0;          // left end after alignment
    float width = 0;
    float baseline = 0;
    float top = 0, bottom = 0;  // the line's box (ascent above, descent below the baseline)
};

struct TextLayoutResult {
    std::vector<TextLine> lines;
    std::vector<LaidGlyph> glyphs;  // visible glyphs (no spaces or breaks)
    float fontSize = 0;             // after best fit
    math::Rect bounds;              // union of the line boxes
    bool fits = true;               // every line fits the rect (width when wrapping off, and height)
};

// UTF-8 to code points; a malformed byte becomes U+FFFD.
std::u32string DecodeUtf8(const std::string& text);

TextLayoutResult LayoutText(const std::u32string& text, const TextSettings& settings, const math::Rect& rect);
inline TextLayoutResult LayoutText(const std::string& utf8, const TextSettings& settings, const math::Rect& rect) {
    return LayoutText(DecodeUtf8(utf8), settings, rect);
}

// Width and height the text needs at `settings.fontSize` with no wrapping.
math::Vector2 PreferredTextSize(const std::u32string& text, const TextSettings& settings);

}  // namespace pw::engine::ui
