// `piecewise levels check [--assets DIR] [--no-play]`: checks every level of the catalogue (and any
// template file no entry names), one line per level, and exits 1 when any of them fails.
// `piecewise levels shot NAME --at SECONDS --out PNG [--assets DIR]`: plays one level headless with
// the autoplayer and saves the frame at that time (offscreen GL), to look at a level.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Commands.h"
#include "app/Game.h"
#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/GlContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "game/BaseMiniGame.h"
#include "puzzle/LevelCheck.h"
#include "puzzle/LevelSandbox.h"
#include "puzzle/RenderSettingsChanger.h"

namespace pw::app {

void RegisterAllTypes();

namespace {

const char* kUsage =
    "usage: piecewise levels check [--assets DIR] [--no-play] [--json]\n"
    "       piecewise levels shot NAME --at SECONDS --out PNG [--size WxH] [--no-play] [--assets DIR]\n"
    "  Builds every level template of the catalogue, checks its references, pieces, colliders,\n"
    "  layers, outline materials, order groups and ending, proves a tap order exists and plays the\n"
    "  level through headless. Prints one line per level; exits 1 when any level fails.\n"
    "  Each plan is proven under every rule of play (targets, snapping, sub-assemblies, the send-back\n"
    "  of a flight that touches another piece); 200 seeded random tap orders (every movable piece\n"
    "  tapped once) are tried, and the object is framed on 9:16 to 9:21 phones and a 3:4 tablet at\n"
    "  every spin angle. A piece outside the HUD-safe area fails its level.\n"
    "  --no-play  skip the play-through (shot: nobody taps, the object stays exploded)\n"
    "  --json     print one JSON array: id, template, pieces, solution, ending, playThrough,\n"
    "             randomSuccess, sendBacks, framing, ok, reason per level\n";

// Plays or just steps one level offscreen and writes a single PNG. Returns 2 when GL cannot start,
// 1 when the level cannot be built or the picture cannot be saved, 0 on success; Run passes this
// on as the exit status.
int Shot(const std::string& name, double at, const std::string& out, int width, int height, bool play) {
    std::string error;
    auto context = engine::render::OffscreenContext::Create(error);
    if (!context) {
        std::fprintf(stderr, "piecewise levels shot: no offscreen GL: %s\n", error.c_str());
        return 2;
    }
    // Declared after `context`, so it is destroyed first, while the GL context still exists.
    LevelSandbox box;
    // Set before the renderer starts and the level is built, so both can already see the asked
    // size.
    engine::core::Screen::Set(width, height, 0);
    auto& renderer = box.engine().GetOrAddService<engine::render::Renderer>();
    if (!renderer.InitGl(error)) {
        std::fprintf(stderr, "piecewise levels shot: the renderer failed to start: %s\n", error.c_str());
        return 2;
    }
    auto* changer = box.scene().CreateGameObject("RenderSettings")->AddComponent<RenderSettingsChanger>();
    box.Step();
    BaseMiniGame* level = box.Build(name);
    if (!level) {
        std::fprintf(stderr, "piecewise levels shot: '%s' has no level to play\n", name.c_str());
        return 1;
    }
    // The defaults go in first, so the level's own settings are applied on top of them.
    changer->SetDefaultRenderSettings();
    changer->ChangeRenderSettings(level->renderSettings);
    box.Prepare();
    box.Start();
    // Gets the play time left before the shot: with --at 3 and 0.5 s already stepped, 2.5. The
    // loop below then steps up to `at`, which covers a level finished early as well as --no-play.
    if (play) box.PlayToFinish(static_cast<float>(at - box.seconds()));
    while (box.seconds() < at) box.Step();
    renderer.RenderFrame();
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    // A failed read skips the write. ReadPixels takes no error text, so the reason printed is
    // WritePng's.
    if (!renderer.ReadPixels(rgba, w, h) || !engine::render::WritePng(out, rgba, w, h, error)) {
        std::fprintf(stderr, "piecewise levels shot: cannot save '%s' %s\n", out.c_str(), error.c_str());
        return 1;
    }
    // The time printed is the one reached, which can lie a little past --at because time moves in
    // whole steps.
    std::printf("%s at %.2f s -> %s (%dx%d)\n", name.c_str(), box.seconds(), out.c_str(), w, h);
    return 0;
}

// Parses the line, then either takes one shot or checks the catalogue. argv[0] is the command's
// own name, since main shifts the arguments by one, so parsing starts at 1.
int Run(int argc, char** argv) {
    std::string assets;
    std::string shotName, shotOut;
    double shotAt = 3;
    int shotWidth = 1080, shotHeight = 1920;
    bool play = true;
    bool check = false;
    bool json = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // Just one mode word is accepted: in `check check` or `check shot NAME` the second one
        // falls through to the unexpected-argument error. An option given last without its value
        // ends there too.
        if (a == "check" && !check && shotName.empty()) {
            check = true;
        } else if (a == "shot" && !check && shotName.empty() && i + 1 < argc) {
            shotName = argv[++i];
        } else if (a == "--at" && i + 1 < argc) {
            if (!ParseSeconds(argv[++i], shotAt)) {
                std::fprintf(stderr, "piecewise levels: --at wants seconds >= 0, not '%s'\n", argv[i]);
                return 2;
            }
        } else if (a == "--out" && i + 1 < argc) {
            shotOut = argv[++i];
        } else if (a == "--size" && i + 1 < argc) {
            std::string v = argv[++i];
            size_t x = v.find('x');
            char* end = nullptr;
            // For "1080x1920" the 'x' is at index 4 and strtol stops right there, so wOk holds and
            // the height is read from index 5. For "10a0x1920" it stops at 'a', wOk is false and
            // the height is not parsed.
            long w = x == std::string::npos ? 0 : std::strtol(v.c_str(), &end, 10);
            bool wOk = end == v.c_str() + x;
            long h = wOk ? std::strtol(v.c_str() + x + 1, &end, 10) : 0;
            // wOk is tested before `*end`, because `end` is still null when there is no 'x'.
            // "x1920" gives width 0 and an overflowing number gives LONG_MAX, so the range rejects
            // both, and the casts to int below lose nothing.
            if (!wOk || *end != '\0' || w < 16 || h < 16 || w > 8192 || h > 8192) {
                std::fprintf(stderr, "piecewise levels: --size wants WIDTHxHEIGHT (16..8192), not '%s'\n",
                             v.c_str());
                return 2;
            }
            shotWidth = static_cast<int>(w);
            shotHeight = static_cast<int>(h);
        } else if (a == "--assets" && i + 1 < argc) {
            assets = argv[++i];
        } else if (a == "--no-play") {
            play = false;
        } else if (a == "--json") {
            json = true;
        } else {
            std::fprintf(stderr, "piecewise levels: unexpected '%s'\n%s", a.c_str(), kUsage);
            return 2;
        }
    }
    // A missing mode word also lands here, as shotName is then empty.
    if (!check && (shotName.empty() || shotOut.empty())) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    engine::core::Application::SetHeadless(true);
    engine::core::Assets::SetRoot(assets.empty() ? DefaultAssetsDir() : assets);
    // Must come before any level is built, because templates name these types.
    RegisterAllTypes();
    if (!check) return Shot(shotName, shotAt, shotOut, shotWidth, shotHeight, play);
    std::string error;
    auto results = LevelCheck::CheckAll(play, error);
    if (!error.empty()) {
        std::printf("FAIL  catalogue: %s\n", error.c_str());
        return 1;
    }
    int failed = 0;
    nlohmann::json out = nlohmann::json::array();
    for (const LevelCheckResult& r : results) {
        failed += r.ok ? 0 : 1;
        if (!json) {
            std::printf("%s\n", r.Line().c_str());
            continue;
        }
        // Rounded as double so the dump stays short: a float 12.35 widened to double would print
        // as 12.3500003..., while rounding gives 12.35. Time keeps two decimals, the success rate
        // three, framing one.
        out.push_back({{"id", r.levelId},
                       {"template", r.templateName},
                       {"pieces", r.pieces},
                       {"solution", r.solutionLength},
                       {"ending", r.testLevel ? std::string("test") : r.ending},
                       {"playThrough", std::round(double(r.secondsToFinish) * 100) / 100},
                       {"randomSuccess", std::round(double(r.randomSuccess) * 1000) / 1000},
                       {"sendBacks", r.sendBacks},
                       {"framing", std::round(double(r.framing) * 10) / 10},
                       {"ok", r.ok},
                       {"reason", r.reason}});
        // With --json, failing levels are reported on stderr, so that stdout gets just the array.
        if (!r.ok) std::fprintf(stderr, "%s\n", r.Line().c_str());
    }
    if (json)
        std::printf("%s\n", out.dump(1).c_str());
    else
        std::printf("%zu levels checked, %d failed\n", results.size(), failed);
    return failed == 0 ? 0 : 1;
}

// main finds the command by this name and calls Run through it; the second text is what the usage
// listing shows.
CommandRegistrar registrar(Command{"levels", "check every level template (levels check)", Run});

}  // namespace

}  // namespace pw::app
