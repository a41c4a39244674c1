// Text layout with DejaVu Sans at fixed sizes: line breaks for wrapping, alignment, bounds, best fit.
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"

namespace pw::test {
namespace {

namespace ui = engine::ui;
using engine::math::Rect;

// Runs text through ui::LayoutText and checks the lines, positions, bounds, chosen size and fit
// flag that come back, plus UTF-8 decoding on its own. The fixture holds the default font and
// hands out settings that point at it. Expected sizes are measured with that same font, so most
// rects are derived from measured text rather than fixed widths. Results hold UTF-32 text, which
// is narrowed one code point to one char for comparison; that is correct only for ASCII. The y
// axis points up, so the first line has the highest baseline.
std::string Utf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) out.push_back(static_cast<char>(c));  // the tests use ASCII
    return out;
}

std::vector<std::string> Lines(const ui::TextLayoutResult& r) {
    std::vector<std::string> out;
    for (const auto& l : r.lines) out.push_back(Utf8(l.text));
    return out;
}

class UITextLayoutTest : public ::testing::Test {
protected:
    // Settings() passes this font on as a raw pointer, so the fixture's shared pointer is what
    // keeps it alive during a layout.
    std::shared_ptr<ui::Font> font = ui::Font::Default();
    ui::TextSettings Settings(float size = 36) {
        ui::TextSettings s;
        s.font = font.get();
        s.fontSize = size;
        return s;
    }
    // Measures text on a single line: wrapping is off, so the width of the rect cannot break it.
    // Only the first line is read, so text with a hard break would give the width of its first
    // part.
    float Width(const std::string& text, float size = 36) {
        auto s = Settings(size);
        s.horizontalOverflow = ui::HorizontalWrapMode::Overflow;
        return ui::LayoutText(text, s, Rect(0, 0, 10000, 1000)).lines.at(0).width;
    }
};

TEST_F(UITextLayoutTest, DefaultFontHasDejaVuMetrics) {
    ASSERT_TRUE(font);
    EXPECT_TRUE(font->HasBold());
    // DejaVu Sans: 2048 units per em, ascent 1901, descent 483, "M" advances 1767.
    EXPECT_NEAR(font->Ascent(36), 36 * 1901 / 2048.0f, 0.01f);
    // 36 * 483 / 2048 is about 8.49 units, and the "M" advance below comes to about 31.06.
    EXPECT_NEAR(font->Descent(36), 36 * 483 / 2048.0f, 0.01f);
    EXPECT_NEAR(font->Advance(U'M', 36), 36 * 1767 / 2048.0f, 0.01f);
    EXPECT_GT(font->Advance(U'M', 36, true), font->Advance(U'M', 36));  // the bold face is wider
    // Two glyphs have one pair between them, so kerning is added once while the advance counts
    // twice.
    EXPECT_NEAR(Width("MM"), 2 * font->Advance(U'M', 36) + font->Kerning(U'M', U'M', 36), 1e-3f);
}

TEST_F(UITextLayoutTest, WrappingBreaksAtSpacesGreedily) {
    const std::string text = "The quick brown fox jumps over the lazy dog";
    // The extra unit keeps float rounding from pushing "fox" to the next line, yet is far too
    // little for another word.
    const float w = Width("The quick brown fox") + 1;
    auto r = ui::LayoutText(text, Settings(), Rect(0, 0, w, 500));
    EXPECT_EQ(Lines(r), (std::vector<std::string>{"The quick brown fox", "jumps over the lazy", "dog"}));
    EXPECT_TRUE(r.fits);
    for (const auto& l : r.lines) EXPECT_LE(l.width, w);
    // Each line is full: the next word would not have fitted.
    EXPECT_GT(Width("The quick brown fox jumps"), w);
    EXPECT_GT(Width("jumps over the lazy dog"), w);

    // Hard breaks, blank lines and a word longer than the line.
    r = ui::LayoutText("ab\n\nSupercalifragilistic", Settings(), Rect(0, 0, Width("Supercali") + 0.5f, 500));
    // At least four lines: "ab", the blank one, "Supercali" and one or more for the rest of the
    // long word. The exact number depends on the glyph widths, so it is left open; the assert
    // protects the indexing below.
    ASSERT_GE(r.lines.size(), 4u);
    EXPECT_EQ(Utf8(r.lines[0].text), "ab");
    EXPECT_EQ(Utf8(r.lines[1].text), "");
    EXPECT_EQ(Utf8(r.lines[2].text), "Supercali");
    EXPECT_FALSE(r.fits);  // a word had to be split

    // No wrapping: one line, wider than the rect, reported as not fitting.
    auto s = Settings();
    s.horizontalOverflow = ui::HorizontalWrapMode::Overflow;
    r = ui::LayoutText(text, s, Rect(0, 0, w, 500));
    EXPECT_EQ(r.lines.size(), 1u);
    EXPECT_FALSE(r.fits);
}

struct AlignCase {
    ui::TextAnchor anchor;
    int column;  // 0 left, 1 centre, 2 right
    int row;     // 0 top, 1 middle, 2 bottom
};

TEST_F(UITextLayoutTest, AlignmentPlacesLinesAndBounds) {
    // Spans x 100 to 700 and y 200 to 600 with its centre at (400, 400). The offset from the
    // origin exposes any placement that ignores the rect's position.
    const Rect rect(100, 200, 600, 400);
    const AlignCase cases[] = {
        {ui::TextAnchor::UpperLeft, 0, 0},   {ui::TextAnchor::UpperCenter, 1, 0}, {ui::TextAnchor::UpperRight, 2, 0},
        {ui::TextAnchor::MiddleLeft, 0, 1},  {ui::TextAnchor::MiddleCenter, 1, 1}, {ui::TextAnchor::MiddleRight, 2, 1},
        {ui::TextAnchor::LowerLeft, 0, 2},   {ui::TextAnchor::LowerCenter, 1, 2}, {ui::TextAnchor::LowerRight, 2, 2},
    };
    const float asc = font->Ascent(36), desc = font->Descent(36), lineH = font->LineHeight(36);
    // The first baseline lies one ascent below the top, the second one line height lower, and the
    // last descent ends the block.
    const float blockH = asc + desc + lineH;  // two lines
    for (const AlignCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        auto s = Settings();
        s.alignment = c.anchor;
        auto r = ui::LayoutText("Play again\nNo thanks!", s, rect);
        ASSERT_EQ(r.lines.size(), 2u);
        for (const auto& l : r.lines) {
            const float expectX = c.column == 0 ? rect.xMin() : c.column == 1 ? rect.center().x - l.width / 2
                                                                              : rect.xMax() - l.width;
            EXPECT_NEAR(l.x, expectX, 1e-3f);
        }
        // Top edge of the text block: 600 for the upper row, 400 + blockH / 2 for the middle row
        // and 200 + blockH for the lower row. Baselines and bounds are then measured down from it.
        const float top = c.row == 0 ? rect.yMax() : c.row == 1 ? rect.center().y + blockH / 2 : rect.yMin() + blockH;
        EXPECT_NEAR(r.lines[0].baseline, top - asc, 1e-3f);
        EXPECT_NEAR(r.lines[1].baseline, top - asc - lineH, 1e-3f);
        EXPECT_NEAR(r.bounds.yMax(), top, 1e-3f);
        EXPECT_NEAR(r.bounds.yMin(), top - blockH, 1e-3f);
        const float widest = std::max(r.lines[0].width, r.lines[1].width);
        EXPECT_NEAR(r.bounds.width, widest, 1e-3f);
        // Glyphs: spaces are not drawn; the first glyph sits at the line's left end.
        EXPECT_EQ(r.glyphs.size(), std::string("Playagain").size() + std::string("Nothanks!").size());
        EXPECT_NEAR(r.glyphs[0].x, r.lines[0].x, 1e-3f);
    }
}

TEST_F(UITextLayoutTest, BestFitPicksTheLargestSizeThatFits) {
    auto s = Settings();
    s.bestFit = true;
    s.minSize = 10;
    s.maxSize = 80;
    const std::string text = "Watch a video to get the special level";
    auto r = ui::LayoutText(text, s, Rect(0, 0, 400, 120));
    EXPECT_TRUE(r.fits);
    EXPECT_LT(r.fontSize, 80);
    EXPECT_GE(r.fontSize, 10);
    // A copy with best fit off and a size one larger must overflow the same rect, which proves
    // that the chosen size is the largest to within one unit. The original settings stay unchanged
    // for the checks below.
    auto bigger = s;
    bigger.bestFit = false;
    bigger.fontSize = r.fontSize + 1;
    EXPECT_FALSE(ui::LayoutText(text, bigger, Rect(0, 0, 400, 120)).fits);
    // Short text gets the maximum; text that never fits gets the minimum.
    EXPECT_EQ(ui::LayoutText("OK", s, Rect(0, 0, 400, 120)).fontSize, 80);
    // At size 10 a line is about 11.6 units tall (10 * 2384 / 2048), so a height of 12 holds one
    // line, far too little for this text at a width of 40.
    EXPECT_EQ(ui::LayoutText(text + text + text, s, Rect(0, 0, 40, 12)).fontSize, 10);
}

TEST_F(UITextLayoutTest, TruncationDropsLinesThatDoNotFit) {
    auto s = Settings();
    s.verticalOverflow = ui::VerticalWrapMode::Truncate;
    // A third line would need another full line height, so the spare unit only absorbs rounding.
    const float h = font->Ascent(36) + font->Descent(36) + font->LineHeight(36) + 1;  // room for two lines
    auto r = ui::LayoutText("one\ntwo\nthree", s, Rect(0, 0, 500, h));
    EXPECT_EQ(Lines(r), (std::vector<std::string>{"one", "two"}));
    EXPECT_FALSE(r.fits);
}

TEST_F(UITextLayoutTest, Utf8DecodingReplacesBrokenBytes) {
    // Covers sequences of one, two and three bytes: C3 A9 gives E9 and E2 82 AC gives 20AC.
    EXPECT_EQ(ui::DecodeUtf8("a\xC3\xA9\xE2\x82\xAC"), (std::u32string{U'a', 0xE9, 0x20AC}));
    // C3 announces a second byte, but the string ends, so one replacement character stands for the
    // cut sequence.
    EXPECT_EQ(ui::DecodeUtf8("\xC3"), std::u32string{0xFFFD});
    // The literal is split because "b" is a hex digit and would otherwise be read as part of the
    // escape. Decoding must resume right after the bad byte and keep the "b".
    EXPECT_EQ(ui::DecodeUtf8("\xFF" "b"), (std::u32string{0xFFFD, U'b'}));
}

}  // namespace
}  // namespace pw::test
