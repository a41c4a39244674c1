/*
 * Turns code points into positioned lines and glyphs. One pass at a fixed size, LayoutAt, breaks
 * the text, drops lines that overflow if asked to, then aligns each remaining line and walks a pen
 * along it. LayoutText runs that pass once, or repeatedly to search for the best-fitting size, and
 * PreferredTextSize runs it unwrapped to measure. Nothing is kept between calls, so callers do
 * their own caching.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace pw::engine::ui {

namespace {

// Slack in canvas units, so rounding in summed advances does not wrap or reject text that exactly
// fills the rect.
constexpr float kEps = 1e-3f;

struct Measure {
    const Font& font;
    float size;
    bool bold;
    // Kerning is added from the second character on, so a pair that straddles `from` does not
    // count. The pen walk in LayoutAt adds up the same way; change both together or alignment
    // drifts from the glyphs.
    float Width(const std::u32string& s, size_t from, size_t to) const {
        float w = 0;
        for (size_t i = from; i < to; ++i) {
            w += font.Advance(s[i], size, bold);
            if (i > from) w += font.Kerning(s[i - 1], s[i], size, bold);
        }
        return w;
    }
};

// Never goes below `from`, so a line of spaces becomes empty. Dropping '\r' makes "\r\n" text
// measure like "\n" text.
size_t TrimEnd(const std::u32string& s, size_t from, size_t to) {
    while (to > from && (s[to - 1] == U' ' || s[to - 1] == U'\t' || s[to - 1] == U'\r')) --to;
    return to;
}

// Breaks `text` into lines; sets `brokeWord` when a word had to be split between letters.
std::vector<std::u32string> BreakLines(const std::u32string& text, const Measure& m, bool wrap, float width,
                                       bool& brokeWord) {
    std::vector<std::u32string> lines;
    brokeWord = false;
    // The loop runs while start <= size, so empty text still gives one empty line and "a\n" gives
    // two: "a" and "".
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(U'\n', start);
        if (end == std::u32string::npos) end = text.size();
        // One paragraph: [start, end).
        size_t lineStart = start;
        if (wrap) {
            size_t lastSpace = std::u32string::npos;  // the last space in the current line
            float penX = 0;
            size_t i = lineStart;
            while (i < end) {
                const char32_t c = text[i];
                float adv = m.font.Advance(c, m.size, m.bold);
                if (i > lineStart) adv += m.font.Kerning(text[i - 1], c, m.size, m.bold);
                const bool isSpace = c == U' ' || c == U'\t';
                // Spaces never cause a break; they may hang past the edge and are trimmed.
                // Requiring i > lineStart puts at least one character on each line, so the loop
                // advances even in a zero-width rect.
                if (!isSpace && penX + adv > width + kEps && i > lineStart) {
                    size_t breakAt = i, resume = i;
                    if (lastSpace != std::u32string::npos) {
                        // The word after the space moves down whole and is measured again from its
                        // first letter. With advances of 1, no kerning and width 5, "aaa bbb"
                        // overflows at index 5, breaks at the space at 3 and resumes at 4.
                        breakAt = lastSpace;
                        resume = lastSpace + 1;
                    } else {
                        brokeWord = true;
                    }
                    lines.push_back(text.substr(lineStart, TrimEnd(text, lineStart, breakAt) - lineStart));
                    while (resume < end && (text[resume] == U' ' || text[resume] == U'\t')) ++resume;
                    lineStart = i = resume;
                    penX = 0;
                    lastSpace = std::u32string::npos;
                    continue;
                }
                if (isSpace) lastSpace = i;
                penX += adv;
                ++i;
            }
        }
        // The rest of the paragraph, or an empty line for an empty paragraph.
        lines.push_back(text.substr(lineStart, TrimEnd(text, lineStart, end) - lineStart));
        if (end >= text.size()) break;
        start = end + 1;
    }
    return lines;
}

TextLayoutResult LayoutAt(const std::u32string& text, const TextSettings& st, const math::Rect& rect, float size) {
    TextLayoutResult out;
    out.fontSize = size;
    // Without a font or a positive size the result has no lines, and `fits` keeps its default of
    // true.
    if (!st.font || size <= 0) return out;
    const Font& font = *st.font;
    const Measure m{font, size, st.bold};
    const bool wrap = st.horizontalOverflow == HorizontalWrapMode::Wrap;
    bool brokeWord = false;
    std::vector<std::u32string> raw = BreakLines(text, m, wrap, rect.width, brokeWord);

    const float asc = font.Ascent(size, st.bold), desc = font.Descent(size, st.bold);
    const float lineHeight = font.LineHeight(size, st.bold) * st.lineSpacing;
    // Line spacing counts only between baselines: ascent 30, descent 8 and line height 40 give 38
    // for one line and 118 for three.
    auto blockHeight = [&](size_t n) { return n == 0 ? 0.0f : asc + desc + static_cast<float>(n - 1) * lineHeight; };

    // Judged before truncation, so best fit looks for a size at which no line has to be dropped
    // and no word split.
    out.fits = !brokeWord && blockHeight(raw.size()) <= rect.height + kEps;
    if (st.verticalOverflow == VerticalWrapMode::Truncate) {
        size_t keep = 0;
        while (keep < raw.size() && blockHeight(keep + 1) <= rect.height + kEps) ++keep;
        raw.resize(keep);
    }

    // Relies on TextAnchor being numbered in rows of three: MiddleRight is 5, giving column 2 and
    // row 1.
    const int a = static_cast<int>(st.alignment);
    const int col = a % 3, row = a / 3;
    const float h = blockHeight(raw.size());
    float top = rect.yMax();
    if (row == 1) top = rect.y + rect.height / 2 + h / 2;
    else if (row == 2) top = rect.yMin() + h;

    bool first = true;
    for (size_t li = 0; li < raw.size(); ++li) {
        TextLine line;
        line.text = raw[li];
        line.width = m.Width(line.text, 0, line.text.size());
        if (!wrap && line.width > rect.width + kEps) out.fits = false;
        line.baseline = top - asc - static_cast<float>(li) * lineHeight;
        line.top = line.baseline + asc;
        line.bottom = line.baseline - desc;
        line.x = rect.xMin();
        if (col == 1) line.x = rect.x + (rect.width - line.width) / 2;
        else if (col == 2) line.x = rect.xMax() - line.width;
        float pen = line.x;
        for (size_t i = 0; i < line.text.size(); ++i) {
            const char32_t c = line.text[i];
            if (i > 0) pen += font.Kerning(line.text[i - 1], c, size, st.bold);
            // Whitespace moves the pen but produces no glyph.
            if (c != U' ' && c != U'\t' && c != U'\r')
                out.glyphs.push_back(LaidGlyph{c, pen, line.baseline, static_cast<int>(li)});
            pen += font.Advance(c, size, st.bold);
        }
        const math::Rect box = math::Rect::MinMax(line.x, line.bottom, line.x + line.width, line.top);
        // The first box replaces the default bounds instead of joining them, which would pull the
        // union towards the default rect.
        if (first) out.bounds = box;
        else
            out.bounds = math::Rect::MinMax(std::min(out.bounds.xMin(), box.xMin()), std::min(out.bounds.yMin(), box.yMin()),
                                            std::max(out.bounds.xMax(), box.xMax()), std::max(out.bounds.yMax(), box.yMax()));
        first = false;
        out.lines.push_back(std::move(line));
    }
    return out;
}

}  // namespace

std::u32string DecodeUtf8(const std::string& s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // Catches stray continuation bytes and sequences cut off by the end of the string. Only
        // one byte is skipped on an error, so decoding picks up again at the next byte: E2 28 A1
        // gives U+FFFD, '(', U+FFFD.
        if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte; each continuation byte adds six. C3 A9 gives 3,
        // then (3 << 6) | 0x29 = 0xE9.
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(len);
    }
    return out;
}

TextLayoutResult LayoutText(const std::u32string& text, const TextSettings& st, const math::Rect& rect) {
    if (!st.bestFit) return LayoutAt(text, st, rect, st.fontSize);
    // Accepts the two limits in either order and never goes below size 1.
    int lo = std::max(1, std::min(st.minSize, st.maxSize)), hi = std::max(lo, std::max(st.minSize, st.maxSize));
    // Binary search that takes for granted that sizes below a fitting one fit too. For 10 to 40 it
    // tries 25, then 33 if that fits or 17 if not. When nothing fits, the minimum stays and the
    // result reports fits = false.
    int best = lo;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (LayoutAt(text, st, rect, static_cast<float>(mid)).fits) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return LayoutAt(text, st, rect, static_cast<float>(best));
}

math::Vector2 PreferredTextSize(const std::u32string& text, const TextSettings& st) {
    TextSettings s = st;
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    s.bestFit = false;
    s.alignment = TextAnchor::UpperLeft;
    // The empty rect is harmless because both overflow modes are on; only line widths and the
    // height of the bounds are read, not `fits`.
    TextLayoutResult r = LayoutAt(text, s, math::Rect(0, 0, 0, 0), st.fontSize);
    float w = 0;
    for (const auto& l : r.lines) w = std::max(w, l.width);
    return {w, r.lines.empty() ? 0.0f : r.bounds.height};
}

}  // namespace pw::engine::ui
