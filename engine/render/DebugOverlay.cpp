/*
 * Keeps a smoothed frame time and draws it with the render figures and GUI labels as a block of
 * quads. Tick measures whether or not the overlay is shown, so the average has settled by the time
 * it is switched on. Draw joins the text into one string, lets stb_easy_font split it into quads,
 * and converts those to UI vertices for a single submission.
 */
#include "engine/render/DebugOverlay.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/UIPass.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/UIDrawList.h"

#define STB_EASY_FONT_IMPLEMENTATION
#include <stb_easy_font.h>

namespace pw::engine::render {

core::Event<bool>& DebugOverlay::OnShownChanged() {
    static core::Event<bool> e;
    return e;
}

void DebugOverlay::SetShown(bool shown) {
    if (shown == shown_) return;
    // Stored before the event is raised, so listeners that call IsShown see the new state.
    shown_ = shown;
    OnShownChanged().Raise(shown);
}

void DebugOverlay::Tick() {
    if (input::Input::GetKeyDown(input::Key::F3)) Toggle();
    float dt = core::Time::unscaledDeltaTime();
    if (dt > 0) {
        float ms = dt * 1000.0f;
        // The first sample seeds the average, and later ones count for a tenth: an average of 16
        // ms and a frame of 26 ms give 17 ms, about 59 fps.
        frameMs_ = frameMs_ <= 0 ? ms : frameMs_ * 0.9f + ms * 0.1f;
        fps_ = frameMs_ > 0 ? 1000.0f / frameMs_ : 0;
    }
}

void DebugOverlay::RecordFrame(const FrameStats& stats) {
    drawCalls_ = stats.drawCalls;
}

void DebugOverlay::Draw(UIPass& pass, int width, int height, const FrameStats& stats) {
    if (!shown_) return;
    char figures[160];
    std::snprintf(figures, sizeof figures, "%.0f fps  %.1f ms\ndraws %d  tris %d", fps_, frameMs_,
                  stats.drawCalls, stats.triangles);
    std::string lines = figures;
    for (const std::string& label : ui::ImmediateGui::RunPass()) lines += "\n" + label;
    char* text = lines.data();
    // A quad takes four 16-byte vertices, so the buffer holds 1024 quads; stb_easy_font cuts off
    // text beyond that.
    static char quads[64 * 1024];
    int n = stb_easy_font_print(0, 0, text, nullptr, quads, sizeof quads);
    // A width of 1080 gives scale 3; widths of 720 or less give 2.
    float scale = std::max(2.0f, static_cast<float>(width) / 360.0f);
    float left = 12 * scale / 2, top = static_cast<float>(height) - 12 * scale / 2;
    std::vector<ui::UIVertex> verts;
    std::vector<uint32_t> idx;
    int textW = stb_easy_font_width(text), textH = stb_easy_font_height(text);
    auto quad = [&](float x0, float y0, float x1, float y1, ui::UIColor32 c) {
        auto base = static_cast<uint32_t>(verts.size());
        verts.push_back({{x0, y0}, {0, 0}, c});
        verts.push_back({{x1, y0}, {1, 0}, c});
        verts.push_back({{x1, y1}, {1, 1}, c});
        verts.push_back({{x0, y1}, {0, 1}, c});
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    float pad = 4 * scale;
    // The backing panel is added first so that the text quads, later in the index order, land on
    // top of it.
    quad(left - pad, top - textH * scale - pad, left + textW * scale + pad, top + pad, {0, 0, 0, 150});
    // Must match the vertex layout stb_easy_font writes: three floats and four colour bytes.
    struct V {
        float x, y, z;
        unsigned char c[4];
    };
    const auto* v = reinterpret_cast<const V*>(quads);
    for (int q = 0; q < n; ++q) {
        const V* a = v + q * 4;
        // The font's y grows downwards while the UI's grows upwards, so y is subtracted from top
        // and corners 0 and 2 swap roles: y from 2 to 3 at scale 3 becomes top - 9 to top - 6.
        quad(left + a[0].x * scale, top - a[2].y * scale, left + a[2].x * scale, top - a[0].y * scale,
             {255, 255, 120, 255});
    }
    pass.DrawVertices(verts, idx, width, height);
}

}  // namespace pw::engine::render
